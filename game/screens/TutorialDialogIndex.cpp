// The recipe index mode of the tutorial dialog: the sorted list of every
// recipe, its two index pages and the stepping through pages and recipes.

#include "game/screens/TutorialDialog.h"

#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "game/app/TozzleProfile.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/resources/StringIds.h"
#include "game/screens/RecipeIndex.h"

#include <algorithm>

namespace Kova {

namespace {

constexpr int kPagesTop = 105;

} // namespace

// Serves both the list entry and the heading above the recipe, so the two agree and the list is
// sorted by the name shown.
DualString RecipeIndexName(const ItemChoice& choice)
{
    return choice.mStringIndex == StringId::kChoiceFruityOs ? GameStrings::Get(StringId::kRecipeIndexFruityOs)
                                                            : choice.mName;
}

// Starts at the most recent entry of mLevelChoices that has a recipe, searching from the back.
// With none, last stays -1, no entry matches and the list opens at position 0.
bool TutorialDialog::BuildRecipeList(TozzleProfile* profile)
{
    mRecipes.clear();
    if (!profile)
        return false;
    int last = -1;
    for (auto it = profile->mLevelChoices.rbegin(); it != profile->mLevelChoices.rend() && last < 0; ++it) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(*it);
        if (choice && choice->mHasRecipe)
            last = choice->mId;
    }
    for (int j = 0; j < gItemChoiceMgr.GetChoiceCount(); ++j) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(j);
        if (choice && choice->mHasRecipe)
            mRecipes.push_back({RecipeIndexName(*choice), choice->mId});
    }
    // Sorting has to come before the search below, because mPosition and the index links count
    // places in the sorted list.
    std::sort(mRecipes.begin(), mRecipes.end(),
              [](const RecipeEntry& a, const RecipeEntry& b) { return a.mName.CompareNoCase(b.mName) < 0; });
    auto found = std::find_if(mRecipes.begin(), mRecipes.end(), [last](const RecipeEntry& e) { return e.mChoice == last; });
    mPosition = found == mRecipes.end() ? 0 : int(found - mRecipes.begin());
    ShowAt(0);
    return true;
}

bool TutorialDialog::ShowRecipeIndex(TozzleProfile* profile)
{
    mTitle = GameStrings::Get(StringId::kRecipeIndexTitle);
    // Set before the list is built, since BuildRecipeList shows a recipe at once and needs the
    // index mode's heading and dialog size.
    mIndexMode = true;
    mPosition = 0;
    if (!BuildRecipeList(profile))
        return false;
    const int n = int(mRecipes.size());
    // Page one takes half the list, rounded up to an even count: 50 recipes give 25, then 26,
    // leaving 24 for page two.
    int k = n / 2;
    if (k % 2 == 1)
        ++k;
    std::vector<uint8_t> chosen(profile->mLevelChoices.begin(), profile->mLevelChoices.end());
    FillIndexPage(*mIndexPage1, 1, 0, k, chosen);
    FillIndexPage(*mIndexPage2, 2, k, n, chosen);
    for (RecipeIndex* page : {mIndexPage1.get(), mIndexPage2.get()}) {
        page->SetVisible(false);
        if (!page->mParent)
            AddChild(page);
    }
    if (mYesButton)
        mYesButton->SetVisible(false);
    for (DialogButton* button : {mPrevButton.get(), mNextButton.get(), mIndexButton.get(), mCloseButton.get()})
        button->SetVisible(true);
    Layout();
    // Needed even after Layout, which skips Resize when the dialog already has the index size.
    PlaceIndexWidgets();
    // With this flag set the dialog opens at mWrapPosition, initially the first index page,
    // instead of on a recipe.
    if (profile->mGames[0].mFinished) {
        mPosition = mWrapPosition;
        ShowAt(0);
    }
    return true;
}

void TutorialDialog::FillIndexPage(RecipeIndex& page, int pageNumber, int first, int end,
                                   const std::vector<uint8_t>& chosen)
{
    page.mPageNumber = pageNumber;
    std::vector<DualString> names;
    std::vector<uint8_t> ticked;
    for (int i = first; i < end; ++i) {
        names.push_back(mRecipes[size_t(i)].mName);
        const int choice = mRecipes[size_t(i)].mChoice;
        ticked.push_back(std::find(chosen.begin(), chosen.end(), choice) != chosen.end() ? 1 : 0);
    }
    // The names count from 0 on either page; first ties them to their positions in mRecipes.
    page.SetLinks(names, first, ticked);
}

// The stepping order is -2, -1, then 0 to n - 1. With 40 recipes, a step of 1 from 39 gives 40 and
// goes to mWrapPosition, while a step of -1 from -2 gives -3 and goes to 39. Landing on an index
// page stores its position and returns null; a failed lookup leaves mPosition as it was.
const ItemChoice* TutorialDialog::SelectRecipe(int delta)
{
    const int n = int(mRecipes.size());
    if (n == 0)
        return nullptr;
    int p = mPosition + delta;
    if (p < n) {
        if (p < kIndexPage1)
            p = n - 1;
    } else {
        p = mWrapPosition;
    }
    if (p < 0) {
        mPosition = p;
        return nullptr;
    }
    const ItemChoice* choice = gItemChoiceMgr.GetChoice(mRecipes[size_t(p)].mChoice);
    if (choice)
        mPosition = p;
    return choice;
}

bool TutorialDialog::ShowAt(int delta)
{
    // Comes first because it updates mPosition, which picks the index page below.
    const ItemChoice* choice = SelectRecipe(delta);
    mIndexPage1->SetVisible(false);
    mIndexPage2->SetVisible(false);
    MarkDirty();
    if (choice) {
        ShowRecipe(*choice);
        return true;
    }
    (mPosition == kIndexPage2 ? mIndexPage2 : mIndexPage1)->SetVisible(true);
    // Without this, Draw would paint the last recipe's rows together with the index page.
    mRows.clear();
    return false;
}

void TutorialDialog::ShowRecipeAtPosition(int position)
{
    if (position < 0 || position > int(mRecipes.size()))
        return;
    mPosition = position;
    ShowAt(0);
}

void TutorialDialog::Resize(int x, int y, int w, int h)
{
    SimpleDialog::Resize(x, y, w, h);
    if (mIndexMode)
        PlaceIndexWidgets();
}

void TutorialDialog::PlaceIndexWidgets()
{
    // Resize can run before the arrows are created, and the yes button serves as the reference for
    // the whole button row.
    if (!mYesButton || !mPrevButton)
        return;
    // The dialog's own button stands beside it in the widget manager, placed absolutely.
    const Rect reference(mYesButton->mX - mX, mYesButton->mY - mY, mYesButton->mWidth, mYesButton->mHeight);
    const int bottom = reference.mY + reference.mHeight - 2;
    // The arrows meet at the dialog's centre: 40 wide in a dialog of 650, they start at 285 and
    // 325.
    mPrevButton->Move(mWidth / 2 - mPrevButton->mWidth, bottom - mPrevButton->mHeight);
    mNextButton->Move(mPrevButton->mX + mPrevButton->mWidth, bottom - mNextButton->mHeight);
    mCloseButton->Move(mWidth - mContentInsets.mRight - mCloseButton->mWidth, reference.mY);
    mIndexButton->Resize(mContentInsets.mLeft, reference.mY, mCloseButton->mWidth, mCloseButton->mHeight);
    const int pageWidth = mWidth - mContentInsets.mRight - mContentInsets.mLeft;
    // The page ends 5 pixels above the arrows: with the arrow at 460 it is 350 high and reaches
    // from 105 to 455.
    for (RecipeIndex* page : {mIndexPage1.get(), mIndexPage2.get()})
        page->Resize(mContentInsets.mLeft, kPagesTop, pageWidth, mPrevButton->mY - 110);
}

} // namespace Kova

// The recipe index on the real game headless: where it opens for a player,
// the sorting of names, the split over two pages in two columns with ticks,
// and the way through the options, the links and the arrows by mouse.

#include "game/screens/RecipeIndex.h"
#include "KovaAppFramework/widgets/controls/HyperlinkWidget.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "game/screens/TutorialDialog.h"
#include "tests/game/app/MenuTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

/// The catalogue's records, changeable for one test and restored after it.
class CatalogueEdit
{
public:
    // Copies the records by value in index order. The destructor writes them back by the same
    // index, so the catalogue must keep its length and order while this object lives.
    CatalogueEdit()
    {
        for (int i = 0; i < gItemChoiceMgr.GetChoiceCount(); ++i)
            mSaved.push_back(*gItemChoiceMgr.GetChoice(i));
    }
    // Also runs when a failed ASSERT leaves the test early, so renamed or unflagged recipes do not
    // reach the next test.
    ~CatalogueEdit()
    {
        for (size_t i = 0; i < mSaved.size(); ++i)
            Edit(int(i)) = mSaved[i];
    }
    // A copy would write the saved records back a second time, at the end of its own life.
    CatalogueEdit(const CatalogueEdit&) = delete;
    CatalogueEdit& operator=(const CatalogueEdit&) = delete;
    // GetChoice hands out read-only records, hence the cast. Being static, it works without an
    // instance, but then nothing undoes the change.
    static ItemChoice& Edit(int i) { return const_cast<ItemChoice&>(*gItemChoiceMgr.GetChoice(i)); }
    /// Only the first n recipes keep their recipe flag; their indexes.
    std::vector<int> KeepRecipes(int n)
    {
        // Can come back shorter than n when the catalogue has fewer recipes, so callers that index
        // it check its size first.
        std::vector<int> kept;
        for (int i = 0; i < gItemChoiceMgr.GetChoiceCount(); ++i) {
            ItemChoice& choice = Edit(i);
            // With n = 0 the size test fails at once and every flag is cleared.
            if (choice.mHasRecipe && int(kept.size()) < n)
                kept.push_back(i);
            else
                choice.mHasRecipe = false;
        }
        return kept;
    }

private:
    std::vector<ItemChoice> mSaved;
};

// Searches from the index behind `after`; the default -1 makes that index 0. Returns -1 when no
// record matches.
int FirstChoice(bool withRecipe, int after = -1)
{
    for (int i = after + 1; i < gItemChoiceMgr.GetChoiceCount(); ++i)
        if (gItemChoiceMgr.GetChoice(i)->mHasRecipe == withRecipe)
            return i;
    return -1;
}

// Adds the flags up, which gives the number of ticked links as long as each flag is 0 or 1.
int Ticks(const RecipeIndex& page)
{
    int n = 0;
    for (uint8_t t : page.mTicked)
        n += t;
    return n;
}

class RecipeIndexTest : public MenuFixture
{
protected:
    // GoogleTest calls this before each test, so each starts its own game. The catalogue is global
    // instead, which is why changes to it go through CatalogueEdit.
    void SetUp() override { StartGame(3); }
};

TEST_F(RecipeIndexTest, WhereTheIndexOpens)
{
    // Without game data in the build there is no application, and the test ends here without
    // checking anything.
    if (!mApp)
        return;
    const int withRecipe = FirstChoice(true);
    const int later = FirstChoice(true, withRecipe);
    const int without = FirstChoice(false);
    ASSERT_GE(without, 0);
    struct Case
    {
        const char* mName;
        std::vector<uint8_t> mChoices;
        bool mFinished;
        int mShownChoice; // -2: index page 1
        int mTicks;
    };
    // In the first case the last pick has no recipe, so the dialog steps back to withRecipe, the
    // pick before it. The list puts the higher index first, so neither the first pick nor the
    // highest index would pass. Three picks give two ticks, because the one without a recipe has
    // no link to tick.
    const Case cases[] = {
        {"last choice without recipe: the one before", {uint8_t(later), uint8_t(withRecipe), uint8_t(without)}, false,
         withRecipe, 2},
        {"never chose: first of the list", {}, false, -1, 0},
        {"finished: index page 1", {uint8_t(withRecipe)}, true, -2, 1},
    };
    for (const Case& c : cases) {
        // Both fields are set for each case, so nothing carries over from the case before.
        mProfile->mLevelChoices = c.mChoices;
        mProfile->mGames[0].mFinished = c.mFinished;
        TutorialDialog dialog(false);
        ASSERT_TRUE(dialog.ShowRecipeIndex(mProfile)) << c.mName;
        EXPECT_EQ(dialog.mWidth, 650) << c.mName;
        EXPECT_EQ(dialog.mHeight, 520) << c.mName;
        // mPosition holds two kinds of value: -2 and -1 are index pages 1 and 2, and from 0 up it
        // is an index into the sorted mRecipes.
        if (c.mShownChoice == -2) {
            EXPECT_EQ(dialog.mPosition, -2) << c.mName;
            EXPECT_TRUE(dialog.mIndexPage1->mVisible) << c.mName;
            EXPECT_TRUE(dialog.mRows.empty()) << c.mName;
        } else {
            // A shown choice of -1 stands for the first entry in sorted order, which is known only
            // once the dialog has built its list.
            const int expected = c.mShownChoice >= 0 ? c.mShownChoice : dialog.mRecipes[0].mChoice;
            EXPECT_EQ(dialog.mRecipes[size_t(dialog.mPosition)].mChoice, expected) << c.mName;
            EXPECT_EQ(dialog.mDevChoice, expected) << c.mName;
            EXPECT_FALSE(dialog.mIndexPage1->mVisible || dialog.mIndexPage2->mVisible) << c.mName;
            EXPECT_FALSE(dialog.mRows.empty()) << c.mName;
        }
        EXPECT_EQ(Ticks(*dialog.mIndexPage1) + Ticks(*dialog.mIndexPage2), c.mTicks) << c.mName;
    }
    TutorialDialog none(false);
    // A null profile makes the call fail, yet the dialog is in index mode afterwards.
    EXPECT_FALSE(none.ShowRecipeIndex(nullptr));
    EXPECT_TRUE(none.mIndexMode);
}

// The note shown after a first pick tells what the book is: every recipe
// from the start, the picked ones ticked. A new player's book holds them all
// with no tick; a pick adds its tick and nothing else.
TEST_F(RecipeIndexTest, TheReminderSaysWhatTheBookHolds)
{
    if (!mApp)
        return;
    // Counted straight from the catalogue, so the dialog's list is held against a number it did
    // not produce.
    int recipes = 0;
    for (int i = 0; i < gItemChoiceMgr.GetChoiceCount(); ++i)
        recipes += gItemChoiceMgr.GetChoice(i)->mHasRecipe ? 1 : 0;
    const int picked = FirstChoice(true);
    for (const bool pickedOne : {false, true}) {
        mProfile->mLevelChoices.clear();
        if (pickedOne)
            mProfile->mLevelChoices.push_back(uint8_t(picked));
        mProfile->mGames[0].mFinished = false;
        TutorialDialog dialog(false);
        ASSERT_TRUE(dialog.ShowRecipeIndex(mProfile));
        EXPECT_EQ(int(dialog.mRecipes.size()), recipes) << "every recipe, picked or not";
        EXPECT_EQ(Ticks(*dialog.mIndexPage1) + Ticks(*dialog.mIndexPage2), pickedOne ? 1 : 0);
    }
    // The phrases are searched exactly, case included, so a rewording or a line break inside one
    // changes the result.
    const std::string note = GameStrings::Get(StringId::kRecipeReminderText).ToNarrow();
    // Sandwiches and breakfast plates are built from parts and have no recipe.
    EXPECT_EQ(note.find("built from parts"), std::string::npos) << note;
    EXPECT_NE(note.find("every other one"), std::string::npos) << note;
    EXPECT_NE(note.find("tick"), std::string::npos) << note;
    EXPECT_EQ(note.find("goes into"), std::string::npos) << note;
}

TEST_F(RecipeIndexTest, NamesSortedWithoutRegardToCase)
{
    if (!mApp)
        return;
    // Declared before the dialog and so destroyed after it: the records stay edited for as long as
    // the dialog lives.
    CatalogueEdit edit;
    const std::vector<int> kept = edit.KeepRecipes(4);
    ASSERT_EQ(kept.size(), 4u);
    // Comparing plain character codes would put both capitals first: A PEAR, B Apricot, a plum, b
    // apple. Ignoring case, "b apple" precedes "B Apricot" because p comes before r.
    const char* names[] = {"b apple", "A PEAR", "a plum", "B Apricot"};
    for (size_t i = 0; i < 4; ++i)
        CatalogueEdit::Edit(kept[i]).mName = names[i];
    TutorialDialog dialog(false);
    mProfile->mLevelChoices.clear();
    ASSERT_TRUE(dialog.ShowRecipeIndex(mProfile));
    std::vector<std::string> sorted;
    for (const RecipeEntry& e : dialog.mRecipes)
        sorted.push_back(e.mName.ToUtf8());
    EXPECT_EQ(sorted, (std::vector<std::string>{"A PEAR", "a plum", "b apple", "B Apricot"}));
}

TEST_F(RecipeIndexTest, PagesAndColumns)
{
    if (!mApp)
        return;
    struct Case
    {
        int mCount, mPage1, mPage2;
    };
    // Page 1 gets half the count rounded down, raised by one if that is odd, and page 2 the rest:
    // 5 gives 2 and 3, while 6 gives 3, raised to 4, and leaves 2.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {5, 2, 3}, {6, 4, 2}, {7, 4, 3}, {8, 4, 4}, {9, 4, 5}};
    for (const Case& c : cases) {
        // Made anew in each round. The previous one has restored the flags by then; otherwise the
        // case of 0 would leave no recipes for those after it.
        CatalogueEdit edit;
        edit.KeepRecipes(c.mCount);
        mProfile->mLevelChoices.clear();
        mProfile->mGames[0].mFinished = false;
        TutorialDialog dialog(false);
        ASSERT_TRUE(dialog.ShowRecipeIndex(mProfile));
        EXPECT_EQ(dialog.mIndexPage1->mLinks.size(), size_t(c.mPage1)) << c.mCount;
        EXPECT_EQ(dialog.mIndexPage2->mLinks.size(), size_t(c.mPage2)) << c.mCount;
        // An empty list still counts as success for ShowRecipeIndex, but neither page opens by
        // itself.
        if (c.mCount == 0) {
            EXPECT_FALSE(dialog.mIndexPage1->mVisible || dialog.mIndexPage2->mVisible);
            dialog.ShowAt(1);
            EXPECT_TRUE(dialog.mIndexPage1->mVisible) << "the arrows bring up the empty first page";
        }
        if (c.mCount != 7)
            continue;
        // Page 2 of 7: two links on the left, one on the right, right-aligned as a block.
        const RecipeIndex& page = *dialog.mIndexPage2;
        const auto& links = page.mLinks;
        EXPECT_EQ(links[0]->mX, 20);
        EXPECT_EQ(links[0]->mY, 40);
        EXPECT_EQ(links[1]->mX, 20);
        EXPECT_EQ(links[1]->mY, 40 + links[0]->mHeight);
        // The right column starts where its widest link ends 20 pixels before the page's edge; its
        // links share that left edge.
        EXPECT_EQ(links[2]->mX, page.mWidth - page.mRightWidth - 20);
        EXPECT_EQ(links[2]->mY, 40);
        // The id counts through the whole list, not the page: four entries are on page 1, so the
        // third link here is 4 + 2 = 6.
        EXPECT_EQ(links[2]->mId, 6);
        EXPECT_EQ(page.mLeftWidth, std::max(links[0]->mWidth, links[1]->mWidth));
    }
}

TEST_F(RecipeIndexTest, ThroughTheOptionsByMouse)
{
    if (!mApp)
        return;
    FinishIntro();
    RecordSounds();
    mApp->ShowOptionsDialog(false);
    auto* options = dynamic_cast<MySimpleOptionsDialog*>(mApp->GetDialog(MySimpleOptionsDialog::kId));
    ASSERT_NE(options, nullptr);
    KovaTest::ClickWidget(*mApp, options->mRecipeButton.get());
    auto* dialog = dynamic_cast<TutorialDialog*>(mApp->GetDialog(TutorialDialog::kId));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, 60)); // the slide from the top
    EXPECT_EQ(dialog->mPosition, 0);
    KovaTest::ClickWidget(*mApp, dialog->mIndexButton.get());
    EXPECT_EQ(dialog->mPosition, -2);
    ASSERT_TRUE(dialog->mIndexPage1->mVisible);
    // Page 2 by the arrow, then its third link.
    KovaTest::ClickWidget(*mApp, dialog->mNextButton.get());
    ASSERT_TRUE(dialog->mIndexPage2->mVisible);
    // The links of page 1 come first in the list, so link 2 of page 2 is entry k + 2; with 7
    // recipes that is 4 + 2 = 6.
    const int k = int(dialog->mIndexPage1->mLinks.size());
    ASSERT_GE(dialog->mIndexPage2->mLinks.size(), 3u);
    // Drops the sounds of the earlier clicks, so the list compared below holds those of the link
    // click alone.
    mSounds->mSounds->Clear();
    KovaTest::ClickWidget(*mApp, dialog->mIndexPage2->mLinks[2]);
    EXPECT_EQ(dialog->mPosition, k + 2);
    EXPECT_EQ(dialog->mDevChoice, dialog->mRecipes[size_t(k + 2)].mChoice);
    EXPECT_FALSE(dialog->mIndexPage2->mVisible);
    EXPECT_EQ(mSounds->mSounds->PlayedIds(), std::vector<int>{SOUND_BUTTON_CLICK});
    // The index button goes back to the page of that link.
    KovaTest::ClickWidget(*mApp, dialog->mIndexButton.get());
    EXPECT_EQ(dialog->mPosition, -1);
    // Step past the last recipe: index page 1.
    const int n = int(dialog->mRecipes.size());
    // The first click goes from index page 2 at -1 to recipe 0, so n clicks end on n - 1, the last
    // recipe.
    for (int i = 0; i < n; ++i)
        KovaTest::ClickWidget(*mApp, dialog->mNextButton.get());
    EXPECT_EQ(dialog->mPosition, n - 1);
    KovaTest::ClickWidget(*mApp, dialog->mNextButton.get());
    EXPECT_EQ(dialog->mPosition, -2);
    EXPECT_TRUE(dialog->mIndexPage1->mVisible);
    KovaTest::ClickWidget(*mApp, dialog->mCloseButton.get());
    ASSERT_TRUE(RunUpdates(*mApp, 60));
    // Looked up by id, since the old pointer may no longer be valid once the dialog has closed.
    EXPECT_EQ(mApp->GetDialog(TutorialDialog::kId), nullptr);
}

} // namespace

/*
 * Shows how a menu item is made as rows of item pictures, machines and signs, and sizes the dialog
 * around them. The piece builders append to mRows; ShowRecipe empties the rows, has BuildFormula
 * fill them again and then calls Layout, which measures the rows, shrinks wide ones and resizes
 * the dialog. Draw relies on the sizes and spacings that Layout stored, so rows added later need
 * another Layout first. In index mode the buttons step through recipes and index pages by way of
 * mPosition.
 */
#include "game/screens/TutorialDialog.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/kitchen/StationFactory.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/ElementText.h"
#include "game/screens/InkFont.h"
#include "game/screens/RecipeIndex.h"

#include <algorithm>
#include <cctype>

namespace Kova {

namespace {

/// Items stand out a little larger than on the counter.
constexpr float kItemScale = 1.25f;
constexpr uint32_t kTextColor = 0xAB4D0F;
/// Gap between the pieces of a row and least space between rows.
constexpr int kPieceGap = 20;
constexpr int kRowGap = 20;
/// Below a text-only first row (the recipe book's recipe name too).
constexpr int kHeadingGap = 10;
constexpr int kMinContentWidth = 400;
/// The widest row: the dialog stays on the 800 px screen, the index page's
/// rows inside its frame.
constexpr int kMaxContentWidth = 700;
// A row of full width leaves (650 - 600) / 2 = 25 pixels on either side of the fixed index dialog.
constexpr int kIndexContentWidth = 600;
constexpr int kIndexWidth = 650;
constexpr int kIndexHeight = 520;
constexpr int kRowsTop = 110;
constexpr int kIndexRowsTop = 105;

/// The row's only piece when it is a text.
Element_Text* SingleText(const FormulaRow& row)
{
    return row.mPieces.size() == 1 ? dynamic_cast<Element_Text*>(row.mPieces.front().Get()) : nullptr;
}

int LabelWidth(const DialogButton& button)
{
    return button.mFont ? button.mFont->StringWidth(button.mLabel) : 0;
}

bool IsOwnLineText(Element* element)
{
    auto* text = dynamic_cast<Element_Text*>(element);
    return text && text->mOwnLine;
}

} // namespace

TutorialDialog::TutorialDialog(bool twoButtons)
    : SimpleDialog(kId, true, GameStrings::Get(StringId::kRecipeTitle), DualString(), DualString(),
                   twoButtons ? OkCancelButtons : FooterButton),
      mInkSmall(MakeInkFont(FONT_SMALL)), mInkLabel(MakeInkFont(FONT_LABEL))
{
    // This runs before the index widgets exist; mIndexMode is still false, so Resize does not try
    // to place them.
    Resize(mX, mY, 300, 300);
    if (mYesButton)
        mYesButton->mLabel = GameStrings::Get(StringId::kRecipeChoose);
    if (twoButtons && mNoButton)
        mNoButton->mLabel = GameStrings::Get(StringId::kRecipeBack);
    mCloseButton.reset(MakeSkinButton(kCloseId, this, GameStrings::Get(StringId::kRecipeClose)));
    mIndexButton.reset(MakeSkinButton(kIndexId, this, GameStrings::Get(StringId::kRecipeIndexButton)));
    mNextButton.reset(MakeArrowButton(kNextId, this, false));
    mPrevButton.reset(MakeArrowButton(kPrevId, this, true));
    const int arrowWidth = std::max(mNextButton->mWidth, mPrevButton->mWidth);
    for (DialogButton* arrow : {mNextButton.get(), mPrevButton.get()})
        arrow->Resize(arrow->mX, arrow->mY, arrowWidth, arrow->mHeight);
    // Close and index buttons share one width, taken from the longer label: labels of 90 and 60
    // give 90 + 50 = 140, and short labels give the minimum of 120.
    const int labelWidth = std::max(LabelWidth(*mIndexButton),
                                    LabelWidth(*mCloseButton));
    const int closeWidth = std::max(120, labelWidth + 50);
    mCloseButton->Resize(mCloseButton->mX, mCloseButton->mY, closeWidth, mCloseButton->mHeight);
    // The index widgets stay hidden until ShowRecipeIndex, so a dialog for a single choice never
    // shows them.
    for (DialogButton* button : {mCloseButton.get(), mIndexButton.get(), mNextButton.get(), mPrevButton.get()}) {
        button->SetVisible(false);
        AddChild(button);
    }
    mIndexPage1 = std::make_unique<RecipeIndex>(this, 1);
    mIndexPage2 = std::make_unique<RecipeIndex>(this, 1);
}

TutorialDialog::~TutorialDialog()
{
    // The index pages become children only in ShowRecipeIndex, so they may have no parent here.
    for (RecipeIndex* page : {mIndexPage1.get(), mIndexPage2.get()})
        if (page->mParent)
            RemoveChild(page);
    for (DialogButton* button : {mCloseButton.get(), mIndexButton.get(), mNextButton.get(), mPrevButton.get()})
        RemoveChild(button);
    // The texts in the rows were built with the ink fonts. Those members are declared after mRows
    // and so are destroyed before it; clearing here releases the rows while the fonts still exist.
    mRows.clear();
}

// ---- Piece builders ----

void TutorialDialog::NewRow()
{
    mRows.emplace_back();
}

// The handle takes a reference at once, so a newly created element is owned while it is examined.
// An own-line text fills an empty row but never joins a filled one, which is why checking the
// front piece is enough to recognise its row.
void TutorialDialog::AddPiece(Element* element)
{
    RefHandle<Element> held(element);
    if (dynamic_cast<Item*>(element))
        element->mScale = kItemScale;
    element->ResetPosition();
    if (mRows.empty())
        NewRow();
    const FormulaRow& last = mRows.back();
    if (!last.mPieces.empty() && (IsOwnLineText(element) || IsOwnLineText(last.mPieces.front().Get())))
        NewRow();
    // The row is fetched again because NewRow may have moved the vector's storage, leaving the
    // earlier reference dangling.
    mRows.back().mPieces.push_back(held);
}

void TutorialDialog::AddTextLine(const DualString& text, bool ownLine, int32_t color, Font* font)
{
    Font* ink = mInkSmall ? mInkSmall.get() : FONT_SMALL;
    AddPiece(new Element_Text(font ? font : ink, text, color == -1 ? kTextColor : uint32_t(color), ownLine));
}

void TutorialDialog::AddSymbol(const DualString& text, uint32_t color)
{
    AddPiece(new Element_Text(mInkLabel ? mInkLabel.get() : FONT_LABEL, text, color, false));
}

void TutorialDialog::AddCombinedItem(ItemType t1, ItemType t2, ItemType t3, ItemType t4, ItemType t5)
{
    RefHandle<Item> item = MakeCombinedItem(t1, t2, t3, t4, t5);
    if (!item)
        return;
    item->InitEffects();
    AddPiece(item.Get());
}

void TutorialDialog::AddMachine(int machineType)
{
    RefHandle<Station> station = CreateStation(machineType);
    if (station)
        AddPiece(station.Get());
}

// ---- Display ----

void TutorialDialog::ShowRecipe(const ItemChoice& choice)
{
    mRows.clear();
    if (mIndexMode) {
        // The name gets a row of its own; the empty row after it receives the first piece of the
        // formula.
        AddSymbol(RecipeIndexName(choice), 0x401500);
        NewRow();
    }
    // Remembered so that StepChoice(0) can rebuild the same recipe and the developer keys step on
    // from it.
    mDevChoice = choice.mId;
    if (BuildFormula(choice))
        Layout();
    MarkDirty();
}

// Works in two passes: the first sets the pieces side by side and finds the row's vertical extent,
// the second centres them on its middle. Pieces 40 and 100 high, both starting at 0, give a middle
// of 50, so the smaller one moves to y 30. An empty row measures 0 by 0.
void TutorialDialog::MeasureRow(FormulaRow& row)
{
    row.mWidth = 0;
    row.mHeight = 0;
    if (row.mPieces.empty())
        return;
    int x = 0;
    int top = 0;
    int bottom = 0;
    bool first = true;
    std::vector<int> lefts;
    for (const RefHandle<Element>& piece : row.mPieces) {
        piece->SetScaledRectPosition(x, 0);
        const Rect r = piece->GetScaledRect();
        top = first ? r.mY : std::min(top, r.mY);
        bottom = first ? r.mY + r.mHeight : std::max(bottom, r.mY + r.mHeight);
        first = false;
        lefts.push_back(x);
        x += r.mWidth + kPieceGap;
    }
    const int middle = (top + bottom) / 2 - top;
    for (size_t i = 0; i < row.mPieces.size(); ++i) {
        Element& piece = *row.mPieces[i];
        piece.SetScaledRectPosition(lefts[i], middle - piece.GetScaledRect().mHeight / 2);
        const Rect r = piece.GetScaledRect();
        row.mWidth = std::max(row.mWidth, r.mX + r.mWidth);
        row.mHeight = std::max(row.mHeight, r.mY + r.mHeight);
    }
}

void TutorialDialog::FitRow(FormulaRow& row, int maxWidth)
{
    // A few rounds: each item's width is rounded on its own.
    for (int round = 0; round < 3 && row.mWidth > maxWidth; ++round) {
        int items = 0;
        for (const RefHandle<Element>& piece : row.mPieces)
            if (dynamic_cast<Item*>(piece.Get()))
                items += piece->GetScaledRect().mWidth;
        const int fixed = row.mWidth - items;
        if (items <= 0 || fixed >= maxWidth)
            return;
        // Only items give way. A row 800 wide with 400 of items and a limit of 700 has 400 fixed,
        // so the items scale by 300 / 400 = 0.75.
        const float shrink = float(maxWidth - fixed) / float(items);
        for (const RefHandle<Element>& piece : row.mPieces)
            if (dynamic_cast<Item*>(piece.Get()))
                piece->mScale *= shrink;
        MeasureRow(row);
    }
}

void TutorialDialog::Layout()
{
    int widest = 0;
    for (FormulaRow& row : mRows) {
        // A text not yet wrapped would widen the dialog by its full length, so it waits until the
        // other rows have set the content width.
        const Element_Text* text = SingleText(row);
        if (text && text->mOwnLine && text->mWrapWidth == 0)
            continue;
        MeasureRow(row);
        FitRow(row, mIndexMode ? kIndexContentWidth : kMaxContentWidth);
        widest = std::max(widest, row.mWidth);
    }
    const int contentWidth = std::max(widest, kMinContentWidth);
    int total = 0;
    for (size_t i = 0; i < mRows.size(); ++i) {
        FormulaRow& row = mRows[i];
        // Later rows get at least 20 below them, the last one included. The smaller heading gap
        // can therefore apply only to the first row: 10 when it is a lone text with rows after it,
        // 0 when it is the only row.
        if (i > 0 && row.mSpacing < kRowGap)
            row.mSpacing = kRowGap;
        Element_Text* text = SingleText(row);
        if (text && row.mSpacing < kRowGap)
            row.mSpacing = i + 1 == mRows.size() ? 0 : kHeadingGap;
        if (text && text->mOwnLine && text->mWrapWidth == 0) {
            text->mWrapWidth = contentWidth;
            MeasureRow(row);
        }
        total += row.mHeight + row.mSpacing;
    }
    mContentHeight = total;
    // Rows 520 wide and 200 high in total give a dialog of 620 by 410 at (90, 95).
    const int width = mIndexMode ? kIndexWidth : contentWidth + 100;
    const int height = mIndexMode ? kIndexHeight : total + 210;
    if (mLaidOut && width == mWidth && height == mHeight)
        return;
    mLaidOut = true;
    Resize((800 - width) / 2, (600 - height) / 2, width, height);
}

// Steps in catalogue order, not in the sorted order of mRecipes, and passes over choices without a
// recipe. If 11 and 12 have none, a step of 1 from 10 shows 13. Running off either end restores
// the starting choice and leaves the display alone.
void TutorialDialog::StepChoice(int delta)
{
    const int start = mDevChoice;
    mDevChoice += delta;
    const ItemChoice* choice = gItemChoiceMgr.GetChoice(mDevChoice);
    if (!choice) {
        mDevChoice = start;
        return;
    }
    // The test for a zero delta keeps a re-show from looping forever on a choice without a recipe.
    while (delta != 0 && choice && !choice->mHasRecipe) {
        mDevChoice += delta;
        choice = gItemChoiceMgr.GetChoice(mDevChoice);
    }
    if (!choice) {
        mDevChoice = start;
        return;
    }
    ShowRecipe(*choice);
}

void TutorialDialog::Update()
{
    // Builds the current choice's rows anew, so new pieces replace the old ones.
    if (gRebuildScreens)
        StepChoice(0);
    SimpleDialog::Update();
    // Pieces stand still while the application lacks focus, though the base dialog has already
    // been updated.
    if (!gKovaApp || !gKovaApp->mHasFocus)
        return;
    for (FormulaRow& row : mRows)
        for (const RefHandle<Element>& piece : row.mPieces)
            piece->Update();
    MarkDirty();
}

void TutorialDialog::Draw(Graphics* g)
{
    SimpleDialog::Draw(g);
    if (IsFadingOrZooming())
        return;
    int y = mIndexMode ? kIndexRowsTop : kRowsTop;
    for (const FormulaRow& row : mRows) {
        // Rows are centred one by one: a row 450 wide in a dialog of 650 starts at 100. The
        // translation is undone after the row, so y stays a distance from the dialog's top.
        const int dx = (mWidth - row.mWidth) / 2;
        g->Translate(dx, y);
        for (const RefHandle<Element>& piece : row.mPieces)
            piece->DrawScaledNoShadow(*g);
        g->Translate(-dx, -y);
        y += row.mHeight + row.mSpacing;
    }
}

void TutorialDialog::KeyChar(uint16_t ch)
{
    if (!IsCheatModeOn())
        return;
    switch (std::tolower(ch)) {
    case 'm': StepChoice(-1); break;
    case 'n': StepChoice(1); break;
    case 'r': StepChoice(0); break;
    // Measures the existing rows again, where 'r' builds them from the choice.
    case 'p': Layout(); break;
    default: break;
    }
}

void TutorialDialog::ButtonActivated(int id)
{
    switch (id) {
    case kNextId: ShowAt(1); break;
    case kPrevId: ShowAt(-1); break;
    case kIndexId:
        // From a recipe, turns to the index page that links to it. On an index page mPosition is
        // already negative and is kept, so ShowAt(0) shows the same page.
        if (mPosition >= 0 && mPosition < int(mRecipes.size())) {
            const bool onPage2 = mIndexPage2->HasLinkFor(mPosition);
            mPosition = onPage2 ? kIndexPage2 : kIndexPage1;
        }
        ShowAt(0);
        break;
    // Close stands in for the dialog's own first button, which index mode hides.
    case kCloseId: SimpleDialog::ButtonActivated(DialogButtonYes); break;
    default: SimpleDialog::ButtonActivated(id); break;
    }
}

} // namespace Kova

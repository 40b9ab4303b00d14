/*
 * Lets the player pick one of the items offered for a level and stores the pick in the profile.
 * Refresh loads the offer into mRows, and ShowPage points the three buttons at the rows of the
 * current page. A click runs through ButtonActivated and PickButton, then goes to ConfirmChoice
 * either directly or by way of the recipe page and reminder, whose answers arrive in
 * DialogButtonActivated. The roulette is stepped from Update and ends in the same ButtonActivated
 * call as a click. The cheat keys reuse the rows and the paging for lists and for a walk through
 * the levels.
 */
#include "game/screens/ItemChooseDialog.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/TextUtil.h"
#include "game/app/BuildSwitches.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/RecipePage.h"

#include <algorithm>
#include <cstdio>

namespace Kova {

namespace {

/// The dialog's width.
constexpr int kWidth = IsSmallScreen() ? 870 : 605;
/// Rows on one page.
constexpr int kPageRows = 3;
/// Ticks of a button fade.
constexpr int kFadeTicks = 20;
/// The roulette: a step every 15 updates until 103, the settle at 104, the
/// jump at 129 to 2130, the pick at 2280.
constexpr int kRouletteStepEvery = 15;
constexpr int kRouletteLastStep = 103;
constexpr int kRouletteSettle = 104;
constexpr int kRouletteJumpFrom = 129;
constexpr int kRouletteJumpTo = 2130;
constexpr int kRoulettePick = 2280;
/// The answer of a dialog's first button.
constexpr int kOkButton = 1000;
/// Layout of the buttons.
constexpr int kButtonX = 60;
constexpr int kButtonHeight = IsSmallScreen() ? 150 : 130;
constexpr int kButtonGap = 10;
constexpr int kRowHeight = IsSmallScreen() ? 160 : 140;
/// The embedded dialog's highest top and lowest bottom on the screen.
constexpr int kEmbeddedTop = IsSmallScreen() ? 20 : 80;
constexpr int kEmbeddedBottom = IsSmallScreen() ? 540 : 600;
/// The highest level index the developer walks reach.
constexpr int kLastWalkLevel = 199;

} // namespace

// The choice and page buttons are created before Resize and Refresh run, because both use them
// without a null check. The profile is fetched once, so the dialog keeps the one that was current
// when it was built.
ItemChooseDialog::ItemChooseDialog(MyApp* app)
    : SimpleDialog(kId, true, GameStrings::Get(StringId::kChoiceDialogHeader), DualString(),
                   GameStrings::Get(StringId::kCancel), 3),
      mApp(app), mProfile(app->GetCurrentProfile())
{
    for (int i = 0; i < 3; ++i) {
        mButtons[i] = std::make_unique<ItemChooseButton>(i, this);
        AddChild(mButtons[i].get());
    }
    mNextPageButton.reset(MakeSkinButton(kNextPageId, this, GameStrings::Get(StringId::kChoiceNextPage)));
    mPrevPageButton.reset(MakeSkinButton(kPrevPageId, this, GameStrings::Get(StringId::kChoicePrevPage)));
    AddChild(mNextPageButton.get());
    AddChild(mPrevPageButton.get());
    Resize(0, 0, kWidth, 300);
    Refresh();
}

// The buttons belong to unique_ptr members, which are destroyed before the base class. They leave
// the widget tree first, so that the base destructor finds no freed buttons among its children.
ItemChooseDialog::~ItemChooseDialog()
{
    for (auto& button : mButtons)
        RemoveChild(button.get());
    RemoveChild(mNextPageButton.get());
    RemoveChild(mPrevPageButton.get());
}

int ItemChooseDialog::PlayLevel() const
{
    return mProfile ? mProfile->mPlayLevel : -1;
}

// A developer walk overrides the play level by setting mLevel to 0 or more. The level is a
// zero-based index here and is passed on plus one, so index 4 asks for the offer of level 5.
// Without a profile the rows stay empty and the result is false.
bool ItemChooseDialog::Refresh()
{
    int level = PlayLevel();
    if (mLevel >= 0) {
        level = mLevel;
        int stage = 0, number = 0;
        if (LevelParser* parser = mApp->GetLevelParser(); parser && parser->GetStageAndLevel(level, stage, number)) {
            char header[64];
            std::snprintf(header, sizeof header, "Choose Item (Level %d-%d)", stage, number);
            mTitle = DualString(header);
        }
        Resize(mX, mY, mWidth, MeasureHeight(mWidth));
    }
    ClearRows();
    if (mProfile)
        gItemChoiceMgr.GetChoicesForLevel(*mProfile, mRows, level + 1);
    mNextPageButton->SetVisible(false);
    mPrevPageButton->SetVisible(false);
    mPage = 0;
    ShowPage();
    mApp->ResetFrameTiming(false);
    // Placing comes after loading because the height depends on the number of rows.
    if (!mRows.empty() && mManager)
        PlaceOnScreen();
    return !mRows.empty();
}

void ItemChooseDialog::ShowPage()
{
    if (mListMode) {
        char header[32];
        std::snprintf(header, sizeof header, "History (Page %d)", mPage + 1);
        mTitle = DualString(header);
    }
    for (int i = 0; i < 3; ++i) {
        // With 7 rows, page 2 starts at row 6: the first button gets row 6, while the other two
        // ask for rows 7 and 8, get null and are hidden.
        const size_t row = size_t(mPage * kPageRows + i);
        ItemChooseButton& button = *mButtons[i];
        // The pointer goes into mRows, so this has to run again whenever the vector has changed.
        button.SetChoice(row < mRows.size() ? &mRows[row] : nullptr);
        button.SetVisible(button.mChoice != nullptr);
    }
}

void ItemChooseDialog::SetFramed(bool framed)
{
    // Height and button positions depend on this flag but are not recomputed here; a PlaceOnScreen
    // or Resize has to follow.
    mFramed = framed;
    mIsModal = framed;
    if (mYesButton)
        mYesButton->SetVisible(framed);
}

int ItemChooseDialog::MeasureHeight(int /*width*/)
{
    // At most one page of rows counts. On the large layout three rows give 3 * 140 + 120 = 540
    // framed and 460 embedded.
    return std::min<int>(int(mRows.size()), kPageRows) * kRowHeight - (mFramed ? 0 : 80) + 120;
}

void ItemChooseDialog::Resize(int x, int y, int w, int h)
{
    SimpleDialog::Resize(x, y, w, h);
    int top = mFramed ? 60 : 40;
    for (auto& button : mButtons) {
        // Once the roulette has set mKeepPositions, a button keeps its own y. Otherwise the
        // buttons are stacked, at 60, 200 and 340 when framed on the large layout.
        const int by = mKeepPositions ? button->mY : top;
        button->Resize(kButtonX, by, w - 2 * kButtonX, kButtonHeight);
        top += kButtonHeight + kButtonGap;
    }
    mNextPageButton->Resize(w - 150, h - 70, 120, mNextPageButton->mHeight);
    // Aligned left of the next-page button's left edge, 30 px apart, at its own width and height (the
    // width-from-reference and left-at bits gave it twice the width at x -150, off the dialog).
    mPrevPageButton->PlaceRelative(0x50C0, mNextPageButton.get(), -30 - 120, 0, 120, mNextPageButton->mHeight);
    if (mYesButton) {
        // The button follows its label but is at least 165 wide: a label of 90 gives 140, which is
        // raised to 165.
        const int bw = std::clamp(mYesButton->GetLabelWidth() + 50, 165, 1000);
        // The footer button stands beside the dialog, in the screen's coordinates.
        mYesButton->Resize(x + (w - bw) / 2, mYesButton->mY, bw, mYesButton->mHeight);
    }
}

void ItemChooseDialog::PlaceOnScreen()
{
    const int height = MeasureHeight(mWidth);
    const int x = (800 - mWidth) / 2;
    if (mFramed) {
        Resize(x, 20, mWidth, height);
        return;
    }
    // Centred on y 300, then kept inside the limits, the lower one last. On the small layout three
    // rows are 520 high: the top starts at 40, the bottom would be at 560, so the top moves up to
    // 540 - 520 = 20.
    const int top = std::max(kEmbeddedTop, 300 - height / 2);
    Resize(x, top + height > kEmbeddedBottom ? kEmbeddedBottom - height : top, mWidth, height);
}

bool ItemChooseDialog::IsHitAt(int x, int y)
{
    if (mFramed)
        return SimpleDialog::IsHitAt(x, y);
    // Embedded, only the visible choice buttons count as part of the dialog; the gaps between them
    // do not register as a hit.
    for (auto& button : mButtons)
        if (button->mVisible && button->Contains(x, y))
            return true;
    return false;
}

void ItemChooseDialog::MouseDown(int x, int y, int button, int clickCount)
{
    if (mFramed)
        SimpleDialog::MouseDown(x, y, button, clickCount);
}

void ItemChooseDialog::Draw(Graphics* g)
{
    Font* font = IsSmallScreen() ? FONT_LABEL : FONT_MEDIUM;
    if (!font)
        return;
    g->SetFont(font);
    if (mFramed) {
        g->SetColor(Color(0x000000));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Color(0xFF00FF));
        DrawStringCentered(*g, mTitle, mWidth / 2, mButtons[0]->mY - 40);
        return;
    }
    g->SetColor(Color(0xDCDCDB));
    DrawStringCentered(*g, GameStrings::Get(StringId::kChoiceDialogEmbedded), mWidth / 2, font->GetAscent() + 4);
}

// --- Picks ---

void ItemChooseDialog::ButtonActivated(int id)
{
    // A running roulette blocks every button. StepRoulette sets the tick to 0 before its own call,
    // so that its pick gets through.
    if (mRouletteTick > 0)
        return;
    if (id == kNextPageId || id == kPrevPageId) {
        // Paging wraps at both ends. With 7 rows, next on page 2 tests 9 >= 7 and returns to page
        // 0, and previous on page 0 goes to (7 - 1) / 3 = 2. With no rows the page stays 0.
        const int rows = int(mRows.size());
        if (id == kNextPageId)
            mPage = (mPage + 1) * kPageRows >= rows ? 0 : mPage + 1;
        else
            mPage = mPage - 1 < 0 ? std::max(0, (rows - 1) / kPageRows) : mPage - 1;
        ShowPage();
        return;
    }
    if (id >= 0 && id < 3) {
        PickButton(id);
        return;
    }
    Report(id);
}

void ItemChooseDialog::PickButton(int index)
{
    const ItemChoice* choice = mButtons[index]->mChoice;
    if (!choice)
        return;
    // Remembered before a page opens, because ConfirmChoice may run only after that page is
    // answered and reads these two fields.
    mChosenId = choice->mId;
    mChosenIndex = index;
    if (IsCheatModeOn() && PickAsDeveloper(index, *choice))
        return;
    // Play level indexes 0 to 3 skip the recipe page. When no page can be made, the pick is
    // confirmed at once.
    if (PlayLevel() > 3 && choice->mHasRecipe && ShowRecipePage(*choice, false))
        return;
    ConfirmChoice();
}

// The choice refers to an element of mRows, and the walk below reaches Refresh, which clears that
// vector. Its id is therefore read before the walk, and the reference must not be used afterwards.
// On false nothing has been stored and PickButton carries on as for a player.
bool ItemChooseDialog::PickAsDeveloper(int index, const ItemChoice& choice)
{
    if (mApp->mWidgetManager && mApp->mWidgetManager->mKeyDown[KEY_CONTROL]) {
        ShowRecipePage(choice, true);
        return true;
    }
    // A pick from the catalogue is stored without telling the listener, and the list stays open
    // for more picks.
    if (mListMode && mStorePicks) {
        // A list opened from the main menu has no play level to store for.
        if (mProfile && PlayLevel() >= 0)
            mProfile->SetLevelChoice(choice.mId, PlayLevel());
        return true;
    }
    if (mLevel >= 0) {
        if (mProfile)
            mProfile->SetLevelChoice(choice.mId, mLevel);
        // The walk tests its starting level too, so the level just answered has to be passed
        // first. The listener hears of a pick only when the walk finds no further offer.
        ++mLevel;
        if (!WalkToLevelWithChoices(kLastWalkLevel))
            Report(index);
        return true;
    }
    return false;
}

void ItemChooseDialog::ConfirmChoice()
{
    if (mProfile)
        mProfile->SetLevelChoice(mChosenId, PlayLevel());
    Report(mChosenIndex);
}

void ItemChooseDialog::Report(int id)
{
    if (mDialogListener)
        mDialogListener->DialogButtonActivated(kId, id);
}

void ItemChooseDialog::FadeButtons(bool fadeIn)
{
    for (auto& button : mButtons)
        if (button->mChoice)
            button->StartFade(fadeIn);
}

bool ItemChooseDialog::ShowRecipePage(const ItemChoice& choice, bool viewOnly)
{
    Dialog* page = MakeRecipePage(choice, !mRandomPick);
    if (!page)
        return false;
    // DialogButtonActivated reads this flag to tell a page opened just for viewing from one whose
    // answer confirms the pick.
    mViewOnly = viewOnly;
    page->Move((800 - page->mWidth) / 2, (600 - page->mHeight) / 2);
    page->mDialogListener = this;
    mApp->AddDialog(kRecipePageId, page);
    mApp->mWidgetManager->SetFocus(page);
    if (viewOnly)
        return true;
    FadeButtons(false);
    if (auto* simple = dynamic_cast<SimpleDialog*>(page))
        simple->ZoomIn();
    PlayGameSound(SOUND_RIGHTCLICK_COMPLETE);
    return true;
}

void ItemChooseDialog::ShowReminder()
{
    Dialog* page = mApp->GetDialog(kRecipePageId);
    auto* reminder = new SimpleDialog(kReminderId, true, GameStrings::Get(StringId::kRecipeReminderTitle),
                                      GameStrings::Get(StringId::kRecipeReminderText), GameStrings::Get(StringId::kOk),
                                      3);
    const int width = 420;
    const int height = reminder->MeasureHeight(width);
    // The recipe page's centre is read before the page is killed below. Without a page the
    // reminder is centred on 400, 300.
    const int cx = page ? page->mX + page->mWidth / 2 : 400;
    const int cy = page ? page->mY + page->mHeight / 2 : 300;
    reminder->Resize(cx - width / 2, cy - height / 2, width, height);
    reminder->mDialogListener = this;
    mApp->KillDialog(kRecipePageId);
    mApp->AddDialog(kReminderId, reminder);
    mApp->mWidgetManager->SetFocus(reminder);
}

// On the first OK of a recipe page the seen flag is missing, so the reminder replaces the page and
// nothing is stored yet. Answering the reminder sets the flag and confirms the pick. Later an OK
// on the recipe page confirms directly, while its other answers bring the choice buttons back. A
// view-only page is simply closed.
void ItemChooseDialog::DialogButtonActivated(int dialogId, int buttonId)
{
    Dialog* reporter = mApp->GetDialog(dialogId);
    // Set once the dialog has started its own zoom or slide, so that it is not also killed below.
    bool gone = false;
    bool reminderNeeded = false;
    const bool ours = (dialogId == kRecipePageId || dialogId == kReminderId) && !mViewOnly;
    if (ours) {
        if (dialogId == kReminderId && mProfile)
            mProfile->AddSeenFlags(kReminderSeenFlag);
        if (buttonId == kOkButton) {
            reminderNeeded = dialogId == kRecipePageId && mProfile && !mProfile->HasSeenFlag(kReminderSeenFlag);
            if (!reminderNeeded && mSlideRecipeOut && reporter) {
                if (auto* simple = dynamic_cast<SimpleDialog*>(reporter)) {
                    simple->SetSlideSteps(19);
                    simple->SlideOutSide(-1);
                    gone = true;
                }
            }
        } else if (reporter) {
            if (auto* simple = dynamic_cast<SimpleDialog*>(reporter)) {
                simple->ZoomOut();
                gone = true;
            }
            // ShowRecipePage faded these buttons out, so they are shown again and faded in for
            // another pick.
            for (auto& button : mButtons)
                if (button->mChoice)
                    button->SetVisible(true);
            FadeButtons(true);
        }
    }
    if (dialogId != kReminderId && reminderNeeded) {
        ShowReminder();
        return;
    }
    if (!gone && reporter)
        mApp->KillDialogAfterTransition(dialogId);
    if (!mApp->mTransition && mApp->mWidgetManager)
        mApp->mWidgetManager->SetFocus(this);
    if (ours && (dialogId == kReminderId || buttonId == kOkButton))
        ConfirmChoice();
}

// --- Roulette ---

void ItemChooseDialog::StartRandomPick()
{
    if (mRandomPick)
        return;
    PlayGameSound(SOUND_SLOTSTART);
    // An empty offer has to stop here, as the modulo below would divide by zero. mRandomPick is
    // still false then, so a later call can start the roulette.
    if (mRows.empty())
        return;
    mRouletteTarget = int(RandomNext() % uint32_t(mRows.size()));
    mRandomPick = true;
    mRouletteTick = 1;
    mKeepPositions = true;
}

// The button already lit is left out of the draw, so with two or more rows the light moves at
// every step. The last button lit is the one picked.
void ItemChooseDialog::RouletteStep()
{
    const int count = std::min<int>(int(mRows.size()), 3);
    std::vector<int> candidates;
    for (int i = 0; i < count; ++i)
        if (mButtons[i]->mHighlight != 1)
            candidates.push_back(i);
    const int lit = candidates.empty() ? 0 : candidates[RandomNext() % uint32_t(candidates.size())];
    for (int i = 0; i < 3; ++i)
        mButtons[i]->mHighlight = i == lit ? 1 : -1;
    mRouletteTarget = lit;
    PlaySoundWithPitch(SOUND_SLOTBEEP, 2.0 * lit);
}

// The tick starts at 1, and the light moves when the next tick is a multiple of 15, which happens
// six times, at ticks 14 to 89. At 104 the losing buttons fade out. Tick 129 jumps to 2130, and
// 150 updates later the tick reaches 2280 and the pick is made.
void ItemChooseDialog::StepRoulette()
{
    if (mRouletteTick <= 0)
        return;
    const int t = mRouletteTick;
    mRouletteTick = t + 1;
    if (t <= kRouletteLastStep) {
        if ((t + 1) % kRouletteStepEvery == 0) {
            RouletteStep();
            // With a single row there is nothing to move between, so the first step leads straight
            // to the settle.
            if (mRows.size() == 1)
                mRouletteTick = kRouletteSettle;
        }
    } else if (t == kRouletteSettle) {
        for (int i = 0; i < 3; ++i) {
            if (i == mRouletteTarget || !mButtons[i]->mChoice)
                continue;
            mButtons[i]->mHighlight = -1;
            mButtons[i]->StartFade(false);
        }
    } else if (t == kRouletteJumpFrom)
        mRouletteTick = kRouletteJumpTo;
    if (mRouletteTick >= kRoulettePick) {
        mRouletteTick = 0;
        ButtonActivated(mRouletteTarget);
    }
}

int ItemChooseDialog::GetIdleUpdates()
{
    return mRouletteTick > 0 || gRebuildScreens ? 0 : SimpleDialog::GetIdleUpdates();
}

void ItemChooseDialog::Update()
{
    SimpleDialog::Update();
    if (gRebuildScreens && !mRows.empty()) {
        // Each row is overwritten in place by its fresh record, so the vector keeps its storage. A
        // row whose id is no longer found keeps its old contents.
        for (ItemChoice& row : mRows)
            if (const ItemChoice* fresh = gItemChoiceMgr.GetChoice(row.mId))
                row = *fresh;
        ShowPage();
        Resize(mX, mY, mWidth, mHeight);
    }
    StepRoulette();
}

// --- Developer lists and keys ---

void ItemChooseDialog::ShowAllChoices(int selectId)
{
    ClearRows();
    const bool filter = mMealFilter && !mApp->mMainMenu;
    // The added 3 keeps the result within 0 to 2 for a negative level: -1 gives 2.
    const int meal = ((PlayLevel() % 3) + 3) % 3;
    int selectRow = 0;
    for (int id = 1; id < std::min(gItemChoiceMgr.GetChoiceCount(), 1000); ++id) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(id);
        if (!choice || choice->mHidden || (filter && !ItemChoiceMgr::IsCategoryInMeal(choice->mCategory, meal)))
            continue;
        // The row is counted after filtering. If the id lands in row 7, page 7 / 3 = 2 opens; an
        // id that is not listed, such as -1, opens page 0.
        if (id == selectId)
            selectRow = int(mRows.size());
        mRows.push_back(*choice);
    }
    mListMode = true;
    mPage = selectRow / kPageRows;
    mNextPageButton->SetVisible(true);
    mPrevPageButton->SetVisible(true);
    Resize(mX, mY, mWidth, MeasureHeight(mWidth));
    ShowPage();
}

// The buttons point into mRows: they let go of their rows before the rows
// change, so a layout in between reads no freed row.
void ItemChooseDialog::ClearRows()
{
    for (auto& button : mButtons)
        button->SetChoice(nullptr);
    mRows.clear();
}

void ItemChooseDialog::ShowHistory()
{
    ClearRows();
    if (mProfile) {
        // Without a play level the history runs to the profile's current level, and in a replay
        // through index 255. Levels with a negative stored id are skipped.
        int last = PlayLevel() == -1 ? mProfile->GetCurrentLevel() : PlayLevel();
        if (mProfile->mReplaying)
            last = 255;
        for (int level = 0; level <= last; ++level) {
            const int id = mProfile->GetLevelChoice(level);
            if (id < 0)
                continue;
            if (const ItemChoice* choice = gItemChoiceMgr.GetChoice(id))
                mRows.push_back(*choice);
        }
    }
    mPage = 0;
    mListMode = true;
    mNextPageButton->SetVisible(mRows.size() > 3);
    mPrevPageButton->SetVisible(mRows.size() > 3);
    Resize(mX, mY, mWidth, MeasureHeight(mWidth));
    ShowPage();
}

// Tests mLevel itself first and leaves it on the level found, with that offer loaded. On false it
// has moved past lastLevel or, when held to the player's progress, past the play level.
bool ItemChooseDialog::WalkToLevelWithChoices(int lastLevel)
{
    for (; mLevel <= lastLevel; ++mLevel) {
        if (mStayWithinProgress && mLevel > PlayLevel())
            return false;
        if (Refresh())
            return true;
    }
    return false;
}

void ItemChooseDialog::WalkToMeal()
{
    if (mMealJump < 0 || mLevel < 0)
        return;
    // Goes on until mLevel % 3 equals mMealJump. With a jump of 2, level 4 gives 5 % 3 = 2 and
    // moves on, and level 5 gives 6 % 3 = 0 and stops. A level already on the right meal stays.
    while ((mLevel + 3 - mMealJump) % 3 != 0 && mLevel < 200) {
        ++mLevel;
        if (!WalkToLevelWithChoices(200))
            return;
    }
}

void ItemChooseDialog::KeyChar(uint16_t ch)
{
    if (!IsCheatModeOn())
        return;
    switch (ch) {
    case '0':
    case '1':
    case '2':
    case '3':
        // Keys '1' to '3' give meals 0 to 2; '0' gives -1, which turns the meal walk off.
        mMealJump = ch - '1';
        WalkToMeal();
        break;
    case 'C':
        mStorePicks = mMealFilter = true;
        ShowAllChoices(-1);
        break;
    case 'a':
        mStorePicks = true;
        ShowAllChoices(-1);
        break;
    case 'd':
        Report(0);
        break;
    case 'h':
        ShowHistory();
        break;
    case 'i':
        // A negative level makes Refresh return to the play level's offer.
        mLevel = -1;
        mListMode = false;
        Refresh();
        break;
    case 'c':
        Refresh();
        break;
    case 'm':
        ButtonActivated(kPrevPageId);
        break;
    case 'n':
        ButtonActivated(kNextPageId);
        break;
    case 'q':
        mApp->KillDialog(kId);
        break;
    case 'r':
        if (!mApp->mMainMenu)
            mStayWithinProgress = true;
        mListMode = false;
        mLevel = 1;
        WalkToLevelWithChoices(19);
        WalkToMeal();
        break;
    default:
        break;
    }
}

} // namespace Kova

/*
 * Shows a level before play on two pages that slide past each other: its goal and customers, and
 * the choice of an item. The board is made here already, because its queue tells which customer
 * types get a box. Attaching decides which page comes first; later, buttons and dialog answers
 * start slides, and Update steps them, closing the dialog or making the board when one ends. A
 * slide direction of 0 means that page is at rest. The choice dialog belongs to the screen until
 * it is shown, and to the app from then on.
 */
#include "game/screens/BeginLevelScreen.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "OruLib/TextUtil.h"
#include "OruLib/Tween.h"
#include "game/app/BuildSwitches.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/app/WidgetMover.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/BeginLevelCharWidget.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"

#include <algorithm>

namespace Kova {

namespace {

/// Colour of the characters page's heading and caption.
constexpr uint32_t kPageTextColor = 0xDCDCDB;
/// The caption's plate: the colour of the wall's dark band, and how far it
/// reaches beside the text.
constexpr uint32_t kCaptionPlateColor = 0x2E2430;
constexpr int kCaptionPlatePadX = 10;
/// The information box's top below the last row of boxes.
constexpr int kInfoBoxBelowBoxes = 35;
/// The information box: width, and the height it has at least.
constexpr int kInfoBoxWidth = 595;
// With two rows of boxes the information box covers at least 289 to 514: 138 + 62 + 54 is the
// boxes' lower edge, 35 more its top, and 225 its height.
constexpr int kInfoBoxMinHeight = 225;
/// How far below the visible row the hidden buttons wait.
constexpr int kHiddenRowDrop = 100;
/// The answer of a dialog's first button.
constexpr int kOkButton = 1000;
/// Grid of the character boxes (the small-screen layout steps down 66).
constexpr int kBoxStepY = 62;
constexpr int kSmallBoxStepY = 66;
constexpr int kFirstRowTop = 158;
constexpr int kFirstRowTopOfTwo = 138;
/// Small-screen layout: the caption's baseline below the boxes.
constexpr int kSmallCaptionBaseline = 40;
/// The heading's baseline without boxes.
constexpr int kHeadingAloneY = 140;
/// Width of the screen frame's bars, and the room the boxes' frames keep
/// inside them.
constexpr int kScreenFrameBar = 12;
constexpr int kBoxRowMargin = 12;

} // namespace

// Appends the value unless a search of the list finds it, so the order of first appearance is
// kept. The answer is true only when the list grew.
bool AddUniqueInt(std::vector<int>& values, int value)
{
    if (std::find(values.begin(), values.end(), value) != values.end())
        return false;
    values.push_back(value);
    return true;
}

// Rounds up to rows of at most 10 boxes, or 5 on the small screen, then spreads the boxes evenly:
// 13 boxes make 2 rows in 7 columns. The lower bounds of 1 keep a count of 0 from leaving BoxAt a
// division by zero.
CharGrid::CharGrid(int count, int screenWidth, bool smallScreen) : mCount(count), mSmallScreen(smallScreen)
{
    mRows = std::max(1, mSmallScreen ? (count + 4) / 5 : (count + 9) / 10);
    mColumns = std::max(1, (count + mRows - 1) / mRows);
    mGap = mSmallScreen ? 20 : 12;
    // The large layout stops at two rows. From 21 boxes on they share these with a smaller gap, so
    // 22 boxes make 11 columns.
    if (mRows >= 3 && !mSmallScreen) {
        mRows = 2;
        mColumns = (count + 1) / 2;
        mGap = 8;
    }
    mTop = mRows >= 2 && !mSmallScreen ? kFirstRowTopOfTwo : kFirstRowTop;
    // A long row (the later levels show up to 22 customers) closes up, the
    // boxes overlapping a little more, rather than run into the screen frame.
    const int room = screenWidth - 2 * (kScreenFrameBar + kBoxRowMargin + BeginLevelCharWidget::kFrameOutset);
    // For 11 columns on a screen 800 wide the room is 800 - 72 = 728 and the boxes take 682, so
    // the gap shrinks to 46 / 10 = 4 and the row starts at 39. A single column has no gap and
    // would divide by zero.
    if (mColumns > 1)
        mGap = std::min(mGap, (room - mColumns * BeginLevelCharWidget::kWidth) / (mColumns - 1));
    mLeft = (screenWidth - mColumns * BeginLevelCharWidget::kWidth - (mColumns - 1) * mGap) / 2;
}

Point CharGrid::BoxAt(int i) const
{
    const int step = BeginLevelCharWidget::kWidth + mGap;
    const int row = i / mColumns;
    // A short last row is centred by half a step for each box it lacks: 11 boxes in 6 columns
    // leave 5 for it, so with a gap of 12 it moves right by 74 / 2 = 37.
    const int inRow = std::min(mColumns, mCount - row * mColumns);
    return Point(mLeft + (i % mColumns) * step + (mColumns - inRow) * step / 2,
                 mTop + row * (mSmallScreen ? kSmallBoxStepY : kBoxStepY));
}

// Missing levels, missing settings and a negative mCustomerIntro all give false, so callers need
// not test for them.
bool IntroducesNewCustomer(const TozzleProfile& profile, const LevelParser* levels, int level)
{
    const LevelSettings* settings = levels ? levels->GetLevel(level) : nullptr;
    return settings && settings->mCustomerIntro >= 0 && profile.GetServedOfType(settings->mCustomerIntro, true) == 0;
}

BeginLevelScreen::BeginLevelScreen(MyApp* app) : LevelScreen(app), mMover(std::make_unique<WidgetMover>())
{
    mLeftButton->mId = kMapId;
    mMiddleButton->mId = kChooseId;
    mRightButton->mId = kPlayId;
    mRandomButton = MakeSkinButton(kRandomId, this, GameStrings::Get(StringId::kBeginRandom));
    mBackButton = MakeSkinButton(kBackId, this, GameStrings::Get(StringId::kBeginBack));
    AddChild(mRandomButton);
    AddChild(mBackButton);
    // Not opened as a dialog: DrawCharactersPage has it draw its content straight into the page.
    mInfoBox = std::make_unique<CustomerIntroDialog>(0);
    mShowDescription = true;
    RefreshDescription();
    // The play level -1 stands for the current level, as on the board; the
    // choice offered and the characters skipped follow the level itself.
    if (mProfile && mProfile->mPlayLevel == -1)
        mProfile->mPlayLevel = mLevel;
}

BeginLevelScreen::~BeginLevelScreen()
{
    // Set only while a dialog waits unshown. ShowItemChoice clears it on handing the dialog to the
    // app, so it is not deleted twice.
    delete mChoiceDialog;
    mChoiceDialog = nullptr;
}

// --- Attaching and the choice ---

void BeginLevelScreen::AttachedToManager(WidgetManager* manager)
{
    // While this is false LayoutButtons returns at once, because the row heights it places the
    // buttons by are not set until further down.
    mAttached = false;
    LevelScreen::AttachedToManager(manager);
    manager->SetFocus(this);
    mAttached = true;
    mRowY = mLeftButton->mY;
    mHiddenRowY = mRowY + kHiddenRowDrop;
    // Has to come before OfferItemChoice, which asks SkipsCharacters, and that reads mNewestLevel.
    mNewestLevel = mProfile && mProfile->IsPlayingNewestLevel();
    // The dialog is made even if it is not shown now, since only the dialog can tell whether there
    // is a choice. An older level starts on its characters and keeps the middle button for asking
    // later; with no choice that button is hidden.
    if (OfferItemChoice(false)) {
        mChoiceOffered = true;
        if (mNewestLevel) {
            ShowItemChoice();
            mChoiceAtStart = true;
        } else {
            delete mChoiceDialog;
            mChoiceDialog = nullptr;
            CreateBoard();
        }
    } else {
        mMiddleButton->SetVisible(false);
        CreateBoard();
    }
    LayoutButtons();
}

void BeginLevelScreen::DetachedFromManager(WidgetManager* manager)
{
    LevelScreen::DetachedFromManager(manager);
    // The dialog has this screen as its listener, so it must not stay up once the screen has left
    // the manager.
    if (mChoiceDialogUp) {
        mApp->KillDialog(ItemChooseDialog::kId);
        mChoiceDialogUp = false;
    }
}

// On the newest level, levels 0 to 14 go from the choice straight to the board, except 6, 9, 12
// and those that introduce a customer not served yet. Level 5 without a newcomer skips the
// characters, level 6 shows them.
bool BeginLevelScreen::SkipsCharacters() const
{
    if (!mNewestLevel || !mProfile)
        return false;
    const int level = mProfile->mPlayLevel;
    return level >= 0 && level <= 14 && level != 6 && level != 9 && level != 12 &&
           !IntroducesNewCustomer(*mProfile, mApp->GetLevelParser(), level);
}

// Makes a choice dialog and keeps it in mChoiceDialog in place of one still waiting there. Without
// a profile, with mCurGame above 0 or with nothing to choose it answers false and leaves a waiting
// dialog alone.
bool BeginLevelScreen::OfferItemChoice(bool showNow)
{
    if (!mProfile || mProfile->mCurGame > 0)
        return false;
    mProfile->mReplaying = false;
    auto* dialog = new ItemChooseDialog(mApp);
    dialog->mDrawPriority = 0;
    dialog->mSlideRecipeOut = !SkipsCharacters();
    if (!dialog->HasChoices()) {
        delete dialog;
        return false;
    }
    delete mChoiceDialog;
    mChoiceDialog = dialog;
    dialog->SetFramed(false);
    if (showNow)
        ShowItemChoice();
    return true;
}

bool BeginLevelScreen::ShowItemChoice()
{
    ItemChooseDialog* dialog = mChoiceDialog;
    if (!dialog)
        return false;
    mChoiceDialog = nullptr;
    dialog->mDialogListener = this;
    dialog->PlaceOnScreen();
    mApp->ResetFrameTiming(false);
    // The app must have the dialog before SlideToChoice runs, which finds it by its id to place it
    // and to shut out the mouse.
    mApp->AddDialog(ItemChooseDialog::kId, dialog);
    if (mManager)
        mManager->SetFocus(dialog);
    mChoiceDialogUp = true;
    // Before the first Update the pages are switched without a slide, and LayoutButtons at the end
    // of attaching sets the button rows to match.
    if (mUpdated)
        SlideToChoice();
    else {
        mRightButton->SetVisible(false);
        SetCharsHidden(true);
    }
    return true;
}

void BeginLevelScreen::CloseChoiceDialog()
{
    mApp->KillDialog(ItemChooseDialog::kId);
    mChoiceDialogUp = false;
    if (mManager)
        mManager->SetFocus(this);
}

bool BeginLevelScreen::RandomPickStarted() const
{
    // With no dialog up, or one of another class, the pointer is null and the answer false.
    auto* dialog = mChoiceDialogUp ? dynamic_cast<ItemChooseDialog*>(mApp->GetDialog(ItemChooseDialog::kId)) : nullptr;
    return dialog && dialog->mRandomPick;
}

// --- The board and the character boxes ---

void BeginLevelScreen::CreateBoard()
{
    delete mBoard;
    mBoard = new Board(mApp, mApp);
    // BuildCharWidgets reads the board's queue, so it must follow the start of the level.
    mBoard->StartLevel();
    BuildCharWidgets();
    mApp->ResetFrameTiming(false);
}

void BeginLevelScreen::ClearCharWidgets()
{
    for (BeginLevelCharWidget* box : mCharWidgets) {
        RemoveChild(box);
        delete box;
    }
    mCharWidgets.clear();
    // The information box may be showing one of the boxes just deleted, so it is told to show
    // none.
    mInfoBox->ShowCharacter(nullptr);
}

// Replaces all boxes by one for each customer type in the queue, sorted by type: a queue of types
// 4, 2, 4 gives boxes 2 and 4. The NEW marks are worked out only here, so a change to the served
// counts needs another call.
void BeginLevelScreen::BuildCharWidgets()
{
    ClearCharWidgets();
    if (!mBoard)
        return;
    std::vector<int> types;
    for (const auto& customer : mBoard->mQueue)
        if (customer)
            AddUniqueInt(types, customer->mType);
    std::sort(types.begin(), types.end());
    const int n = int(types.size());
    if (n == 0) {
        MarkDirty();
        return;
    }
    const CharGrid grid(n, mWidth);
    for (int i = 0; i < n; ++i) {
        const Point at = grid.BoxAt(i);
        auto* box = new BeginLevelCharWidget(this, types[i]);
        box->Move(at.mX, at.mY);
        // The resting place, kept apart because PlaceCharWidgets changes mX during a slide.
        box->mBaseX = at.mX;
        box->mIsNew = !mHideNewMarks && mProfile && mProfile->GetServedOfType(types[i], true) == 0;
        box->SetVisible(!mCharsHidden);
        AddChild(box);
        mCharWidgets.push_back(box);
    }
    // A newcomer is shown first, otherwise a box picked at random. There is at least one box by
    // now, so the modulo has no zero divisor.
    auto firstNew = FirstNewBox();
    BeginLevelCharWidget* shown = firstNew != mCharWidgets.end()
                                      ? *firstNew
                                      : mCharWidgets[RandomNext() % uint32_t(mCharWidgets.size())];
    mInfoBoxHeight = 0;
    mInfoBox->ShowCharacter(shown);
    // Boxes made between two pages must start where the slide stands: with the characters still to
    // come in, that is a screen's width to the right.
    PlaceCharWidgets();
    MarkDirty();
}

// The newcomer the level announces comes first: another customer the player
// has not served yet is marked new too, but the level's text names this one.
std::vector<BeginLevelCharWidget*>::iterator BeginLevelScreen::FirstNewBox()
{
    const LevelParser* levels = mApp->GetLevelParser();
    const LevelSettings* settings = levels && mProfile ? levels->GetLevel(mProfile->mPlayLevel) : nullptr;
    const int announced = settings ? settings->mCustomerIntro : -1;
    // Without settings the announced type is -1 and the second search decides. If no box is new
    // the result is end(), which callers have to test before using it.
    auto found = std::find_if(mCharWidgets.begin(), mCharWidgets.end(),
                              [announced](auto* box) { return box->mIsNew && box->mType == announced; });
    if (found == mCharWidgets.end())
        found = std::find_if(mCharWidgets.begin(), mCharWidgets.end(), [](auto* box) { return box->mIsNew; });
    return found;
}

void BeginLevelScreen::SetCharsHidden(bool hidden)
{
    // Remembered as well as applied, because BuildCharWidgets gives new boxes the same visibility.
    mCharsHidden = hidden;
    for (BeginLevelCharWidget* box : mCharWidgets)
        box->SetVisible(!hidden);
}

void BeginLevelScreen::SelectCharacter(BeginLevelCharWidget* box)
{
    if (IsSliding() || !box)
        return;
    // In cheat mode a Ctrl click flips the type's served count between zero and 1. The rebuild
    // deletes the clicked box, so it must not be used afterwards.
    if (IsCheatModeOn() && mManager && mManager->mKeyDown[KEY_CONTROL]) {
        if (mProfile && box->mType >= 0 && box->mType < int(mProfile->mServedByType.size()))
            mProfile->mServedByType[box->mType] = mProfile->mServedByType[box->mType] == 0 ? 1 : 0;
        BuildCharWidgets();
        return;
    }
    if (box->mType == CUSTOMER_DOGBAG)
        PlayGameSound(SOUND_DOG_MAD);
    else if (box->mType != CUSTOMER_MIMIC)
        PlayGameSound(SOUND_BUTTON_CLICK);
    // Has DrawCharactersPage measure the height again for the new character.
    mInfoBoxHeight = 0;
    if (IsSmallScreen())
        OpenIntroDialog(box->mType);
    else
        mInfoBox->ShowCharacter(box);
    MarkDirty();
}

// Opens an introduction once in the screen's life, even if the characters slide in again after
// another choice.
void BeginLevelScreen::ShowFirstNewIntro()
{
    if (mIntroShown)
        return;
    auto firstNew = FirstNewBox();
    if (firstNew == mCharWidgets.end())
        return;
    mIntroShown = true;
    OpenIntroDialog((*firstNew)->mType);
}

void BeginLevelScreen::OpenIntroDialog(int type)
{
    auto* dialog = new CustomerIntroDialog(type);
    dialog->mIsModal = false;
    dialog->mDialogListener = this;
    // Its bottom stays above the screen's lower edge.
    constexpr int kTop = 100, kBottom = 580;
    // A dialog 300 high stands at 100. One 500 high would end at 600, so it moves up to 80 and
    // ends at 580.
    const int y = dialog->mHeight + kTop >= kBottom ? kBottom - dialog->mHeight : kTop;
    dialog->Move((mWidth - dialog->mWidth) / 2, y);
    mApp->AddDialog(CustomerIntroDialog::kId, dialog);
    if (mManager)
        mManager->SetFocus(dialog);
    // The buttons come back when DialogButtonActivated gets this dialog's answer.
    MoveRowButtons(mHiddenRowY);
}

// --- The two pages ---

void BeginLevelScreen::MoveButton(DialogButton* button, int y, int delay)
{
    mMover->MoveWidget(button, button->mX, y, kSlideTicks, delay);
}

void BeginLevelScreen::MoveRowButtons(int y)
{
    MoveButton(mLeftButton, y, 0);
    MoveButton(mMiddleButton, y, 0);
    MoveButton(mRightButton, y, 0);
}

// Sends the pages opposite ways: 1 brings the characters in and the dialog out, -1 the reverse.
// Both counters start full and are counted down by Update.
void BeginLevelScreen::StartSlide(int towardsCharacters)
{
    // A moving dialog takes no clicks. StepDialogSlide lifts this when the dialog has arrived; one
    // that leaves is closed instead.
    if (Widget* dialog = mApp->GetDialog(ItemChooseDialog::kId))
        dialog->mFlagsMod.mRemoveFlags |= WidgetFlagAllowMouse;
    mCharSlideDir = towardsCharacters;
    mDialogSlideDir = -towardsCharacters;
    mCharSlideTicks = mDialogSlideTicks = kSlideTicks;
}

// The leaving pair sets off at once and the arriving pair after 20 and 30 ticks, so the new
// buttons come up one after the other.
void BeginLevelScreen::SwapButtonRows(DialogButton* first, DialogButton* second, DialogButton* outA, DialogButton* outB)
{
    MoveButton(outA, mHiddenRowY, 0);
    MoveButton(outB, mHiddenRowY, 0);
    MoveButton(first, mRowY, 20);
    MoveButton(second, mRowY, 30);
}

void BeginLevelScreen::SlideToChoice()
{
    StartSlide(-1);
    PlaceChoiceDialog();
    PlaceCharWidgets();
    // An earlier random pick leaves this button disabled.
    mRandomButton->SetDisabled(false);
    SwapButtonRows(mRandomButton, mBackButton, mMiddleButton, mRightButton);
}

void BeginLevelScreen::SlideToCharacters()
{
    StartSlide(1);
    // Comes before the slide so that the boxes are seen moving. A board made when the dialog has
    // gone builds its boxes visible for the same reason.
    SetCharsHidden(false);
    PlaceCharWidgets();
    SwapButtonRows(mMiddleButton, mRightButton, mRandomButton, mBackButton);
}

void BeginLevelScreen::PlaceChoiceDialog()
{
    Widget* dialog = mApp->GetDialog(ItemChooseDialog::kId);
    if (!dialog)
        return;
    const int centred = (mWidth - dialog->mWidth) / 2;
    // The ticks count down, so a slide runs from the tween's second position to its first: a
    // leaving dialog goes from the middle out to the left, an arriving one from the right edge to
    // the middle.
    const int x = mDialogSlideDir < 0 ? TweenInt(mDialogSlideTicks, -dialog->mWidth, centred, kSlideTicks)
                                      : TweenInt(mDialogSlideTicks, centred, mWidth, kSlideTicks);
    dialog->Move(x, dialog->mY);
}

void BeginLevelScreen::PlaceCharWidgets()
{
    // As the ticks fall, on a screen 800 wide leaving characters go from 0 to -800 and arriving
    // ones from 800 to 0. At rest both ends are 0 and the boxes stand at mBaseX.
    const int a = mCharSlideDir < 0 ? -mWidth : 0;
    const int b = mCharSlideDir > 0 ? mWidth : 0;
    mCharOffset = TweenInt(mCharSlideTicks, a, b, kSlideTicks);
    for (BeginLevelCharWidget* box : mCharWidgets)
        box->Move(box->mBaseX + mCharOffset, box->mY);
}

void BeginLevelScreen::StepDialogSlide()
{
    --mDialogSlideTicks;
    PlaceChoiceDialog();
    if (mDialogSlideTicks > 0)
        return;
    if (mDialogSlideDir < 0) {
        // After a new choice the old board has been dropped, and the next is made once the dialog
        // is out of view. After the back button the board is still there and is kept.
        if (!mBoard) {
            mApp->Redraw(false);
            CreateBoard();
        }
        CloseChoiceDialog();
        // ShowItemChoice hides this button when the dialog opens without a slide.
        mRightButton->SetVisible(true);
    } else if (Widget* dialog = mApp->GetDialog(ItemChooseDialog::kId))
        dialog->mFlagsMod.mRemoveFlags &= ~WidgetFlagAllowMouse;
    mDialogSlideDir = 0;
}

void BeginLevelScreen::StepCharSlide()
{
    --mCharSlideTicks;
    PlaceCharWidgets();
    if (mCharSlideTicks > 0)
        return;
    if (mCharSlideDir < 0)
        SetCharsHidden(true);
    else if (IsSmallScreen())
        ShowFirstNewIntro();
    mCharSlideDir = 0;
    UpdateBackButton();
    MarkDirty();
}

void BeginLevelScreen::UpdateBackButton()
{
    // On the newest level there are no characters to go back to until a choice has been made.
    mBackButton->SetVisible(!mNewestLevel || mChoiceMade);
}

void BeginLevelScreen::Update()
{
    LevelScreen::Update();
    mUpdated = true;
    mMover->Update();
    if (mDialogSlideDir != 0)
        StepDialogSlide();
    // Leaving characters move together with the arriving dialog. Arriving ones wait until the
    // dialog has gone, then take their first step in that same update.
    if (mCharSlideDir != 0 && (mDialogSlideDir == 0 || mCharSlideDir < 0))
        StepCharSlide();
}

int BeginLevelScreen::GetIdleUpdates()
{
    // Slides and button moves advance only in Update, so the screen may idle only at rest. The
    // first Update is needed too, as it sets mUpdated.
    if (gRebuildScreens || !mUpdated || IsSliding() || !mMover->GetMoves().empty())
        return 0;
    return kIdleForever;
}

// --- Buttons and dialogs ---

void BeginLevelScreen::ButtonActivated(int id)
{
    // A press during a slide would restart its counters halfway, and one during a random pick
    // could take the dialog away before the pick is done.
    if (IsSliding() || RandomPickStarted())
        return;
    switch (id) {
    case kPlayId:
        PlayBoard();
        break;
    case kMapId:
        mApp->GoToMapOrStory(true, -1);
        break;
    case kChooseId:
        AskChoiceAgain();
        break;
    case kBackId:
        SlideToCharacters();
        break;
    case kRandomId:
        PickRandomChoice();
        break;
    default:
        break;
    }
}

void BeginLevelScreen::PickRandomChoice()
{
    auto* dialog = dynamic_cast<ItemChooseDialog*>(mApp->GetDialog(ItemChooseDialog::kId));
    if (!dialog)
        return;
    dialog->StartRandomPick();
    mRandomButton->SetDisabled(true);
    MoveButton(mRandomButton, mHiddenRowY, 0);
    MoveButton(mBackButton, mHiddenRowY, 0);
}

void BeginLevelScreen::AskChoiceAgain()
{
    // The current level offers its choice at once. For another level the player is asked first,
    // since choosing anew on an earlier level makes DialogButtonActivated call BeginLevel.
    if (mProfile && mProfile->mPlayLevel == mProfile->GetCurrentLevel()) {
        OfferItemChoice(true);
        return;
    }
    Dialog* ask = mApp->DoDialog(kChooseAgainId, true, GameStrings::Get(StringId::kChoiceAgainTitle),
                                 GameStrings::Get(StringId::kChoiceAgainText), DualString(), YesNoButtons);
    if (!ask)
        return;
    if (ask->mYesButton)
        ask->mYesButton->mLabel = GameStrings::Get(StringId::kChoiceAgainYes);
    if (ask->mNoButton)
        ask->mNoButton->mLabel = GameStrings::Get(StringId::kCancel);
    const int height = ask->MeasureHeight(ask->mWidth);
    // Ends 20 above the middle button: with the button at 550 and a height of 200 the dialog's top
    // is at 330.
    ask->Resize(ask->mX, mMiddleButton->mY - 20 - height, ask->mWidth, height);
    if (auto* simple = dynamic_cast<SimpleDialog*>(ask))
        simple->ZoomIn();
    PlayGameSound(SOUND_RIGHTCLICK_COMPLETE);
    ask->mDialogListener = this;
}

// Takes the answers of three dialogs, told apart by id. In the question about choosing again
// kOkButton means yes, but in the choice dialog it turns the choice down, and any other button
// counts as a choice made.
void BeginLevelScreen::DialogButtonActivated(int dialogId, int buttonId)
{
    if (IsSliding())
        return;
    if (dialogId == CustomerIntroDialog::kId) {
        mApp->KillDialog(CustomerIntroDialog::kId);
        MoveRowButtons(mRowY);
        return;
    }
    if (dialogId == kChooseAgainId) {
        mApp->KillDialog(kChooseAgainId);
        if (buttonId == kOkButton)
            OfferItemChoice(true);
        else
            SetCharsHidden(false);
        return;
    }
    if (dialogId != ItemChooseDialog::kId)
        return;
    if (buttonId != kOkButton) {
        if (mProfile && mProfile->mPlayLevel < mProfile->GetCurrentLevel())
            mProfile->BeginLevel();
        if (SkipsCharacters())
            mApp->GoToBoard(nullptr);
        else {
            // This board was started before the choice. The null pointer is what makes
            // StepDialogSlide create a new one when the dialog has left.
            delete mBoard;
            mBoard = nullptr;
            SlideToCharacters();
            mChoiceMade = true;
        }
    } else if (mChoiceAtStart)
        mApp->GoToMapOrStory(true, -1);
    else if (mChoiceDialogUp)
        CloseChoiceDialog();
    mChoiceAtStart = false;
}

// --- Layout, keys and drawing ---

void BeginLevelScreen::LayoutButtons()
{
    if (!mAttached)
        return;
    mLeftButton->mLabel = GameStrings::Get(StringId::kBeginMap);
    mRightButton->mLabel = GameStrings::Get(StringId::kBeginPlay);
    mMiddleButton->mLabel = GameStrings::Get(StringId::kBeginChoose);
    mMiddleButton->mId = kChooseId;
    // The random and back buttons take their places from the middle and right ones, so the base
    // layout has to run first.
    LevelScreen::LayoutButtons();
    mRandomButton->mLabel = GameStrings::Get(StringId::kBeginRandom);
    mBackButton->mLabel = GameStrings::Get(StringId::kBeginBack);
    const int randomWidth = mRandomButton->GetLabelWidth() + 45;
    const int backWidth = mBackButton->GetLabelWidth() + 45;
    // Centred on the middle button: if that stands at 300 and is 200 wide, a button 120 wide
    // starts at 340.
    mRandomButton->Resize(mMiddleButton->mX + (mMiddleButton->mWidth - randomWidth) / 2, mRandomButton->mY, randomWidth,
                          mMiddleButton->mHeight);
    mBackButton->Resize(mRightButton->mX + mRightButton->mWidth - backWidth, mBackButton->mY, backWidth,
                        mRightButton->mHeight);
    // Puts the row of the page now showing at mRowY and the other one kHiddenRowDrop below it.
    const int rowY = mChoiceDialogUp ? mHiddenRowY : mRowY;
    const int choiceY = mChoiceDialogUp ? mRowY : mHiddenRowY;
    mMiddleButton->Move(mMiddleButton->mX, rowY);
    mRightButton->Move(mRightButton->mX, rowY);
    mRandomButton->Move(mRandomButton->mX, choiceY);
    mBackButton->Move(mBackButton->mX, choiceY);
    UpdateBackButton();
}

// In cheat mode s counts all types as served, u none, and N turns the NEW marks off or on. Other
// keys return before the rebuild that brings the marks up to date.
void BeginLevelScreen::KeyChar(uint16_t ch)
{
    if (!IsCheatModeOn() || !mProfile)
        return;
    switch (ch) {
    case 's':
        std::fill(mProfile->mServedByType.begin(), mProfile->mServedByType.end(), 1);
        break;
    case 'u':
        std::fill(mProfile->mServedByType.begin(), mProfile->mServedByType.end(), 0);
        break;
    case 'N':
        mHideNewMarks = !mHideNewMarks;
        break;
    default:
        return;
    }
    BuildCharWidgets();
}

void BeginLevelScreen::Draw(Graphics* g)
{
    LevelScreen::Draw(g);
    DrawBackground(g);
    // Behind a dialog at rest the page is left out, but during a slide either way it is drawn.
    const bool pageOff = mChoiceDialogUp && mCharSlideDir == 0;
    if (!pageOff) {
        int offset = 0;
        // The goal and best boxes move 5 a tick above their place: with 8 ticks left they stand at
        // -60 when leaving and at -40 when arriving.
        if (mCharSlideDir < 0)
            offset = mCharSlideTicks * 5 - 100;
        else if (mCharSlideDir > 0)
            offset = -mCharSlideTicks * 5;
        g->PushState();
        g->Translate(0, offset);
        DrawGoalBox(g, 255);
        DrawBestBox(g);
        g->PopState();
        if (!mCharsHidden) {
            g->PushState();
            g->Translate(mCharOffset, 0);
            DrawCharactersPage(g);
            g->PopState();
        }
    }
    DrawTitle(g);
    DrawCharFrames(g);
}

void BeginLevelScreen::DrawCharFrames(Graphics* g) const
{
    // The boxes draw their portraits after this, as the screen's children:
    // a neighbour's frame reaching into a box lies beneath its portrait.
    for (const BeginLevelCharWidget* box : mCharWidgets) {
        if (!box->mVisible)
            continue;
        g->PushState();
        // DrawFrame draws relative to the box's own corner.
        g->Translate(box->mX, box->mY);
        box->DrawFrame(g);
        g->PopState();
    }
}

// Draw has already shifted the origin by mCharOffset. Only heights are read from the boxes here,
// because their mX includes that offset and would count it twice.
void BeginLevelScreen::DrawCharactersPage(Graphics* g)
{
    Font* captionFont = CaptionFont();
    if (!FONT_TITLE_MEDIUM || !captionFont)
        return;
    const int firstTop = mCharWidgets.empty() ? kHeadingAloneY + 24 : mCharWidgets.front()->mY;
    g->SetFont(FONT_TITLE_MEDIUM);
    g->SetColor(Color(kPageTextColor));
    DrawStringCentered(*g, GameStrings::Get(StringId::kBeginHeading), mWidth / 2, firstTop - 24);
    if (mCharWidgets.empty())
        return;
    // The small-screen layout opens each character's introduction as a dialog instead.
    if (!IsSmallScreen()) {
        const int bottom = mCharWidgets.back()->mY + mCharWidgets.back()->mHeight;
        // 0 stands for not measured yet. Drawing into a separate Graphics yields the height the
        // content needs, which is kept until another character is picked or the boxes are rebuilt.
        if (mInfoBoxHeight == 0) {
            Graphics measure;
            mInfoBoxHeight = std::max(kInfoBoxMinHeight,
                                      mInfoBox->DrawContent(&measure, 0, 0, kInfoBoxWidth, kInfoBoxMinHeight));
        }
        mInfoBox->DrawContent(g, (mWidth - kInfoBoxWidth) / 2, bottom + kInfoBoxBelowBoxes, kInfoBoxWidth,
                              mInfoBoxHeight);
        // Drawn after the information box and before the caption, so that the text lies on top of
        // the plate.
        DrawCaptionPlate(g);
    }
    g->SetFont(captionFont);
    g->SetColor(Color(kPageTextColor));
    DrawStringCentered(*g, GameStrings::Get(StringId::kBeginCaption), mWidth / 2,
                       GetCaptionRect().mY + captionFont->GetAscent());
}

Font* BeginLevelScreen::CaptionFont()
{
    return IsSmallScreen() ? FONT_LABEL : FONT_SMALL;
}

// Works out the caption's place for both its text and its plate. Without boxes or a font it is
// empty, and DrawCaptionPlate then draws nothing.
Rect BeginLevelScreen::GetCaptionRect() const
{
    Font* font = CaptionFont();
    if (mCharWidgets.empty() || !font)
        return Rect();
    const int bottom = mCharWidgets.back()->mY + mCharWidgets.back()->mHeight;
    const int height = font->GetHeight();
    const int width = font->StringWidth(GameStrings::Get(StringId::kBeginCaption));
    // Small-screen layout: on its baseline 40 below the boxes, with no
    // information box under it.
    if (IsSmallScreen())
        return Rect((mWidth - width) / 2, bottom + kSmallCaptionBaseline - font->GetAscent(), width, height);
    // In the middle of the room between the last row's frames and the
    // information box.
    const int room = kInfoBoxBelowBoxes - BeginLevelCharWidget::kFrameOutset;
    // The room is 35 - 12 = 23 high. A font 15 high gets (23 - 15) / 2 = 4 above it and so starts
    // 16 below the boxes.
    return Rect((mWidth - width) / 2, bottom + BeginLevelCharWidget::kFrameOutset + (room - height) / 2, width, height);
}

void BeginLevelScreen::DrawCaptionPlate(Graphics* g) const
{
    const Rect text = GetCaptionRect();
    if (text.IsEmpty())
        return;
    // The caption falls on the windows behind the boxes, whose frames and
    // light skies would cut through the text. The plate fills the room
    // between the boxes' frames and the information box, as a tab on the box.
    const int bottom = mCharWidgets.back()->mY + mCharWidgets.back()->mHeight;
    const int top = bottom + BeginLevelCharWidget::kFrameOutset;
    g->SetColor(Color(kCaptionPlateColor));
    // For a text 200 wide the plate is 220 wide, and its height is 35 - 12 = 23.
    g->FillRect(
        Rect(text.mX - kCaptionPlatePadX, top, text.mWidth + 2 * kCaptionPlatePadX, bottom + kInfoBoxBelowBoxes - top));
}

} // namespace Kova

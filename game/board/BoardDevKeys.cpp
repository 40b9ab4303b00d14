// The developer keys of cheat mode: winning, restarting and picking levels
// and lessons, power-ups, money, the belt spacing and the developer
// dialogs; and the still-background switch, which players have too.

#include "game/board/Board.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/dialogs/ListDialog.h"
#include "OruLib/MiscUtil.h"
#include "OruLib/TextUtil.h"
#include "game/app/TozzleProfile.h"
#include "game/board/BannerPlane.h"
#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/board/FloatingText.h"
#include "game/board/ParticleMgr.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/Item.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/TipMeter.h"
#include "game/kitchen/TozzleTron.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace Kova {

int gPendingLesson = 0;
// Starts at 1 so that Ctrl+Q has a lesson to ask for even before any digit key was pressed.
int gLastLesson = 1;
bool gDebugPreview = false;
bool gOldDinerImages = false;
bool gForceRoomReload = false;

namespace {

// Maps a letter to the control code that arrives when it is pressed with Ctrl: 'a' gives 1, 'q'
// gives 17, 'z' gives 26. All of these lie below 32, the bound DebugKeyChar uses to tell control
// keys from printable ones.
constexpr uint16_t Ctrl(char letter)
{
    return static_cast<uint16_t>(letter - 'a' + 1);
}

constexpr int kLevelListId = 0;
constexpr int kBigMoney = 5000000;
constexpr int kSmallMoney = 500;
// At 100 ticks a second this is 30 seconds.
constexpr int kPowerupTicks = 3000;

} // namespace

void Board::DebugKeyChar(uint16_t ch)
{
    // Case is folded only for ASCII, because tolower is undefined for values that do not fit an
    // unsigned char; a higher code passes through unchanged.
    const uint16_t c = ch < 128 ? static_cast<uint16_t>(std::tolower(ch)) : ch;
    // A control code ends here even when ControlKey has no use for it, so it never reaches the
    // lesson or table keys.
    if (c < 32) {
        (void)ControlKey(c);
        return;
    }
    // Lessons are asked first: while one is active, a digit picks a lesson and must not also put a
    // power-up on the belt.
    if (IsTutorialActive() && LessonKey(ch))
        return;
    // The digit becomes a zero-based power-up kind, so '1' gives 0 and '6' gives 5. There is no
    // return here, which is harmless as the table has no digit keys.
    if (c >= '1' && c <= '6' && mBelt)
        (void)mBelt->AddPowerupToRandomItem(c - '1', kPowerupTicks);
    // The key as typed is tried first, so that capitals with a meaning of their own ('H', 'S',
    // 'T', 'Z') win over their small letters. Only a miss is tried again in lower case: 'A' is not
    // in the table and so acts as 'a'.
    if (!TableKey(ch))
        (void)TableKey(c);
}

bool Board::ControlKey(uint16_t c)
{
    TozzleProfile* profile = GetProfile();
    if (c == Ctrl('b')) {
        mHost->LeaveBoardForLevelStart();
    } else if (c == Ctrl('c')) {
        ShowCustomerIntro(0);
    } else if (c == Ctrl('e')) {
        DebugWinLevel(true, 2);
    } else if (c == Ctrl('n')) {
        // The board's level start falls back to a level the game file has.
        if (profile) {
            profile->mPlayLevel += 1;
            profile->SetCurrentLevel(profile->mPlayLevel);
        }
        mHost->LeaveBoardForMap();
    } else if (c == Ctrl('p')) {
        DebugWinLevel(true, 3);
    } else if (c == Ctrl('q')) {
        // Must be set before StartLevel, since the request is taken up at the level start.
        gPendingLesson = gLastLesson;
        StartLevel();
    } else if (c == Ctrl('r')) {
        if (profile) {
            // The replay mark is cleared and the choices are picked before StartLevel, so that the
            // restarted level begins with them.
            profile->mReplaying = false;
            if (mLevelParser)
                mLevelParser->AutoPickChoices(*profile, profile->mPlayLevel);
        }
        CloseAllDialogs();
        StartLevel();
    } else if (c == Ctrl('s')) {
        // Outside a lesson there is nothing to skip, and the board stays untouched.
        if (!IsTutorialActive())
            return false;
        ClearSlots();
        ClearBeltAndRobot();
        CloseAllDialogs();
        mTutorial->Finish();
    } else if (c == Ctrl('t')) {
        if (profile)
            profile->ResetSeenFlags();
    } else {
        return false;
    }
    return true;
}

// During a lesson a digit (shifted: 11..20) starts that lesson instead.
bool Board::LessonKey(uint16_t ch)
{
    const int n = DigitKeyToNumber(ch, 1000);
    // Anything that is not a lesson digit goes back to the caller, which then tries it as an
    // ordinary key.
    if (n <= 0)
        return false;
    gPendingLesson = n;
    StartLevel();
    // No lesson is active after the start, so the number asked for led to none; Ctrl+Q goes back
    // to lesson 1 instead of repeating it.
    if (!mTutorial->IsActive())
        gLastLesson = 1;
    return true;
}

// The keys of the table; false for a key it does not have.
bool Board::TableKey(uint16_t key)
{
    const int mode = GetLevelMode();
    // Null with an empty hand; the power-up cases below pass it on as it is.
    Item* held = mHeld.Get();
    switch (key) {
    case '$':
        ApplyPowerup(POWERUP_MONEY, nullptr, held, false);
        break;
    case '&':
        AddDebugMoney(-kBigMoney);
        break;
    case '*':
        AddDebugMoney(kBigMoney);
        break;
    case '+':
        AddDebugMoney(kSmallMoney);
        break;
    case '-':
        AddDebugMoney(-kSmallMoney);
        break;
    case '.':
    case '<':
    case '>': {
        const int text = key == '.'   ? StringId::kBannerHints
                         : key == '<' ? StringId::kBannerDogBag
                                      : StringId::kBannerAnnoying;
        RefHandle<TBExit> exit(new TBExit(this, GameStrings::Get(text).ToNarrow(), true));
        mParticles->AddParticle(exit.Get());
        break;
    }
    case '/':
    case '?':
        // Outside Challenge the key still counts as handled but changes nothing.
        if (mode == LEVEL_MODE_CHALLENGE)
            mRound += key == '/' ? 1 : -1;
        break;
    case ':':
        gOldDinerImages = !gOldDinerImages;
        // Without the flag the loader would keep a picture it takes for unchanged. It is raised
        // for this one rebuild only, so later builds load normally.
        gForceRoomReload = true;
        BuildBackground();
        gForceRoomReload = false;
        break;
    case ';':
        ApplyCloseSlot(nullptr, kPowerupTicks);
        break;
    case 'a':
        for (const CustomerSlot& slot : mSlots)
            if (slot.mCustomer)
                slot.mCustomer->ReducePatienceCounter(1000);
        break;
    case 'c':
        RefreshLayoutAll();
        break;
    case 'h':
        // A switch: a running effect is cut off, otherwise it starts. The long timer is written
        // after ApplyPowerup so that it replaces whatever duration that call left; 10000000 ticks
        // are about 28 hours. 'H' applies the power-up with its usual duration.
        if (mAllHappyTimer > 0) {
            mAllHappyTimer = 0;
        } else {
            ApplyPowerup(POWERUP_ALLHAPPY, nullptr, nullptr, false);
            mAllHappyTimer = 10000000;
        }
        break;
    case 'H':
        ApplyPowerup(POWERUP_ALLHAPPY, nullptr, nullptr, false);
        break;
    case 'l':
        CloseAllDialogs();
        ShowLevelSelectDialog();
        break;
    case 'm':
        if (mTipMeter)
            mTipMeter->DebugFill();
        break;
    // 'o' asks for all choices, 'O' for the restricted list.
    case 'o':
    case 'O':
        (void)ShowItemChoiceDialog(true, key == 'o');
        break;
    case 'r':
    case 'R':
        CloseAllDialogs();
        // Only 'r' saves the Challenge session before the restart; 'R' restarts without saving.
        if (key == 'r' && mode == LEVEL_MODE_CHALLENGE)
            SaveSessionToProfile();
        StartLevel();
        break;
    case 's':
        // Also a switch, and it ends a boost that was started in another way, since any timer
        // other than 0 counts as on. The bolts start from the held item; with an empty hand no
        // point is passed and none fly.
        if (mSpeedTimer == 0) {
            mSpeedTimer = 1000000000;
            const FPoint from = held ? held->GetPosition() : FPoint();
            SetSpeedBoost(true, held ? &from : nullptr);
        } else {
            mSpeedTimer = 0;
            SetSpeedBoost(false);
        }
        break;
    case 'S':
        ApplyPowerup(POWERUP_SPEED, nullptr, held, false);
        break;
    case 't':
        ApplyPowerup(POWERUP_COOKIE, nullptr, held, false);
        break;
    case 'T':
        // Set before the win, because DebugWinLevel ends the level and the end-level screen reads
        // the flag.
        gDebugPreview = true;
        DebugWinLevel(true, 0);
        break;
    case 'u':
    case 'U':
        DebugWinLevel(key == 'u', 0);
        break;
    case 'w':
        ToggleStillBackground();
        break;
    case 'z':
    case 'Z':
        ChangeBeltSpacing(key == 'z' ? 5 : -5);
        break;
    case '~':
        LeaveByModeKey();
        break;
    default:
        // Tells DebugKeyChar to try the key again in lower case.
        return false;
    }
    return true;
}

// The money keys add with no bound of their own: the sum stops at the int range.
void Board::AddDebugMoney(int amount)
{
    AddMoney(amount);
    // The counter jumps straight to the new amount instead of counting towards it. The target is
    // the round's earnings in Relax and the level's earnings in the other modes.
    mShownMoney = GetMoneyTarget();
}

void Board::ChangeBeltSpacing(int delta)
{
    // The spacing stays within 50..100 and wraps at both ends: 100 + 5 gives 105 and becomes 50,
    // 50 - 5 gives 45 and becomes 100.
    int spacing = ConveyorBelt::GetSpacing() + delta;
    if (spacing > 100)
        spacing = 50;
    else if (spacing < 50)
        spacing = 100;
    // The spacing belongs to the class, not to one belt, so it changes even on a level without a
    // belt.
    ConveyorBelt::SetSpacing(spacing);
    if (mBelt)
        mBelt->Clear();
    // Older texts go first, so that repeated presses do not pile messages on top of each other.
    mFloatingTexts->Clear();
    char text[40];
    std::snprintf(text, sizeof text, "Belt Spacing: %d", spacing);
    (void)AddFloatingText(text, static_cast<float>(mWidth / 2), static_cast<float>(mHeight / 2), FONT_TITLE_ID);
}

void Board::LeaveByModeKey()
{
    const int mode = GetLevelMode();
    if (mode == LEVEL_MODE_RELAX || mode == LEVEL_MODE_CHALLENGE)
        mHost->LeaveBoardForModeScreen(mode == LEVEL_MODE_CHALLENGE);
    else
        mHost->LeaveBoardForMapFromMenu();
}

// Prepares the results a finished level would have and then ends it. The money, the departed
// customers and their moods must all be in place before EndLevel, which comes last.
void Board::DebugWinLevel(bool full, int moodRule)
{
    mRightClickServes = 100;
    mWonByKey = true;
    CloseAllDialogs();
    ClearSlots();
    const int mode = GetLevelMode();
    if (mode == LEVEL_MODE_ADVENTURE || mode == LEVEL_MODE_TEST) {
        // Customers never seated join the departed ones, so that the mood loop below reaches them
        // too.
        mDeparted.insert(mDeparted.end(), mQueue.begin(), mQueue.end());
        // A result short of the goal, about 83% of it: for a goal of 900, sales 300, tips 360 and
        // power-ups 90 make 750.
        if (!full) {
            mSales = mGoalMoney / 3;
            mTips = static_cast<int>(0.4 * mGoalMoney);
            mPowerupMoney = static_cast<int>(0.1 * mGoalMoney);
            mMoodSum = static_cast<int>(mCustomerCount * 2.3);
            mEarnings = mShownMoney = mSales + mTips + mPowerupMoney;
        } else if (mEarnings < mGoalMoney) {
            mSales = mGoalMoney;
            mTips = static_cast<int>(0.4 * mGoalMoney);
            mPowerupMoney = 0;
            mMoodSum = static_cast<int>(mCustomerCount * 4.0);
            mEarnings = mShownMoney = mSales + mTips;
        }
    }
    // Rule 2 gives each customer a mood of 4 or 5, rule 3 gives 5. Any other rule keeps moods
    // already set and draws 0..5 for those at 0. The mood sum set above is not recalculated from
    // these values.
    for (const auto& customer : mDeparted) {
        if (moodRule == 2)
            customer->mMood = static_cast<int>(RandomNext() & 1) + 4;
        else if (moodRule == 3)
            customer->mMood = 5;
        else if (customer->mMood == 0)
            customer->mMood = static_cast<int>(RandomNext() % 6);
    }
    EndLevel(true);
}

void Board::ShowLevelSelectDialog()
{
    mHost->ResetBoardCursor();
    if (!mApp)
        return;
    auto* dialog = new ListDialog(kLevelListId, true, DualString("Select Level"), DualString(""), DualString(""),
                                  OkCancelButtons);
    dialog->mDialogListener = this;
    if (FONT_SMALL)
        dialog->mList->SetFont(FONT_SMALL);
    LevelSettings level;
    // Counts only the rows shown, while i runs over every level of the parser. Levels of other
    // modes are skipped, so a row number is not a level index.
    int row = 0;
    for (int i = 0; mLevelParser && mLevelParser->GetLevelSettingsAt(i, level); ++i) {
        if (level.mMode != mSettings->mMode)
            continue;
        char text[160];
        std::snprintf(text, sizeof text, "%2d. %d-%02d - %s", ++row, level.mStage, level.mStageLevel,
                      level.mId.c_str());
        const int line = dialog->mList->AddLine(DualString(text), false);
        // The level index travels with the line; OnLevelSelected reads it back, as the row alone
        // does not identify the level.
        dialog->mList->SetLineData(line, level.mLevelIndex);
        if (level.mLevelIndex == mLevel)
            dialog->mList->SetSelect(line);
    }
    dialog->Resize((mWidth - 500) / 2, 100, 500, 400);
    mApp->AddDialog(kLevelListId, dialog);
}

void Board::OnLevelSelected(bool ok)
{
    auto* dialog = mApp ? dynamic_cast<ListDialog*>(mApp->GetDialog(kLevelListId)) : nullptr;
    // Read before KillDialog, after which the dialog must not be used. -1 stands for no dialog or
    // no selected line.
    const int index = dialog && dialog->mList->mSelectIdx >= 0 ? dialog->mList->GetLineData(dialog->mList->mSelectIdx)
                                                               : -1;
    if (mApp)
        mApp->KillDialog(kLevelListId);
    if (ok && index >= 0) {
        mLevel = index;
        TozzleProfile* profile = GetProfile();
        if (profile && mLevelParser && mLevelParser->HasLevel(index)) {
            profile->mPlayLevel = index;
            profile->mDirty = true;
            StartLevel();
        }
    }
    // The keyboard goes back to the board after a cancel too.
    if (mManager)
        mManager->SetFocus(this);
}

bool Board::ShowItemChoiceDialog(bool history, bool showAll)
{
    Dialog* dialog = mHost->MakeItemChooseDialog(history, showAll, gLastChoiceKey);
    if (!dialog || !mApp)
        return false;
    dialog->mDialogListener = this;
    const int w = dialog->mWidth;
    // The dialog keeps its own width, and its height is measured for that width.
    dialog->Resize((mWidth - w) / 2, 20, w, dialog->MeasureHeight(w));
    // The developer's menu list comes down from the top even over a screen transition.
    mHost->SlideDialogInFromTop(dialog);
    mApp->ResetFrameTiming(false);
    mApp->AddDialog(kItemChoiceDialogId, dialog);
    return true;
}

void Board::OnItemChoiceDialogClosed()
{
    // The choice has to be read while the dialog still exists, so this comes before KillDialog.
    const int id = mApp && mHost ? mHost->GetChosenItemChoice(mApp->GetDialog(kItemChoiceDialogId)) : -1;
    if (mApp)
        mApp->KillDialog(kItemChoiceDialogId);
    if (mManager)
        mManager->SetFocus(this);
    // Every negative answer is stored as -1, "none". The key is stored before StartLevel so that
    // the new start can see it; a cancel forgets the earlier choice and leaves the level running.
    gLastChoiceKey = id >= 0 ? id : -1;
    if (id >= 0)
        StartLevel();
}

void Board::ShowCustomerIntro(int type)
{
    // The valid types are 0..20; others are ignored without a message.
    if (type < 0 || type > 20 || !mApp)
        return;
    Dialog* dialog = mHost->MakeCustomerIntroDialog(type);
    if (!dialog)
        return;
    dialog->mDialogListener = this;
    dialog->Resize((mWidth - dialog->mWidth) / 2, 80, dialog->mWidth, dialog->mHeight);
    mHost->SlideInDialog(dialog);
    mApp->AddDialog(dialog);
}

void Board::RefreshLayoutAll()
{
    for (size_t i = 0; i < mTargets.size(); ++i)
        mTargets[i]->RefreshLayout();
    // The held item is refreshed separately, because the loop covers only the drop targets. The
    // tutorial step follows last, once everything has its new layout.
    if (mHeld)
        mHeld->RefreshLayout();
    mTutorial->ReshowStep();
}

void Board::ToggleStillBackground()
{
    TozzleProfile* profile = GetProfile();
    if (!profile)
        return;
    profile->mStillBackground = !profile->mStillBackground;
    profile->mDirty = true;
    // Built by hand because AddFloatingText makes a green text, and this one is white and lives
    // longer.
    RefHandle<FloatingText> text(new FloatingText);
    text->mText = GameStrings::Get(profile->mStillBackground ? StringId::kBackgroundStill : StringId::kBackgroundMoving)
                      .ToNarrow();
    text->mColor = 0xFFFFFF;
    text->mFontId = FONT_TITLE_ID;
    text->mLifetime = 200;
    text->mX = static_cast<float>(mWidth / 2);
    text->mY = static_cast<float>(mHeight / 2 - 100);
    mFloatingTexts->AddText(text.Get());
}

void Board::CloseAllDialogs()
{
    // The front is looked up anew on each pass, so no iterator outlives a removal. The loop ends
    // only because KillDialog takes the dialog with that id off the list.
    while (mApp && !mApp->mDialogList.empty())
        mApp->KillDialog(mApp->mDialogList.front()->mId);
}

} // namespace Kova

// Challenge and Relax rounds on one board: the Challenge settings by round,
// the seat delay's lifetime, the session kept in the profile, the next
// rounds, the end-of-round dialogs and the mode introduction.

#include "game/board/ChallengeSettings.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/KitchenStations.h"
#include "game/kitchen/TreatStation.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "tests/game/board/InputStations.h"
#include "tests/game/harness/BoardHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::InputStation;
using KovaTest::ScriptedLevel;

// Base level with three slots, three waiting customers and an initial delay of 100 ticks. That
// delay comes back as the seat timer of a Challenge round and as the time added to resumed timers.
// `balance` is the Challenge text, and `slotWait` the seat delay that holds when the text sets
// none.
ScriptedLevel ModeLevel(int mode, const std::string& balance = "", int slotWait = 300)
{
    ScriptedLevel level;
    level.mSettings.mMode = mode;
    level.mSettings.mLevelBalance = balance;
    level.mSettings.mSlotWaitMin = slotWait;
    level.mSettings.mCustomerSlots = 3;
    level.mSettings.mInitCustomerDelay = 100;
    level.mBuild = [](Board& b) {
        for (int i = 0; i < 3; ++i)
            b.mQueue.emplace_back(new Customer);
    };
    return level;
}

// Records the texts of the message boxes (the warning pop-up goes through one).
struct MessageBoxes
{
    MessageBoxes()
    {
        // The global hook holds this object's address, so the object must stay where it is and the
        // destructor has to clear the hook. The 0 is returned as the answer of the box.
        gMessageBoxHook = [this](const DualString& text, const DualString&, int) {
            mTexts.push_back(text.ToNarrow());
            return 0;
        };
    }
    ~MessageBoxes() { gMessageBoxHook = nullptr; }
    std::vector<std::string> mTexts;
};

// --- The settings text alone ---

struct TextRow
{
    const char* mText;
    int mRound;
    bool mValid;
    int mSeatDelay, mSlots;
    float mSpeed;
    const char* mBadRest;
};

TEST(ChallengeSettingsTest, TokensApplyByRoundAndTheFirstBadItemStops)
{
    // The rows probe the limits: w takes 1 to 3000, s 1 to 4, and p a finite number above zero, so
    // 1e39 fails as too large for a float. Items before a bad one stay applied: "w200:s5:p0.5"
    // keeps delay 200, leaves the speed alone and reports "s5:p0.5", the token from the bad item
    // on.
    const TextRow rows[] = {
        {"w200:s2, p0.8 s4", 0, true, 200, 2, 1.0f, ""},
        {"w200:s2, p0.8 s4", 1, true, 200, 2, 0.8f, ""},
        {"w200:s2, p0.8 s4", 2, true, 200, 4, 0.8f, ""},
        {"w200:s2, p0.8 s4", 9, true, 200, 4, 0.8f, ""},
        {"w200:s2 s5", 1, false, 200, 2, 1.0f, "s5"},
        {"w200:s5:p0.5", 0, false, 200, 3, 1.0f, "s5:p0.5"},
        {"w12x", 0, false, 50, 3, 1.0f, "w12x"},
        {"p0", 0, false, 50, 3, 1.0f, "p0"},
        {"p-1", 0, false, 50, 3, 1.0f, "p-1"},
        {"pinf", 0, false, 50, 3, 1.0f, "pinf"},
        {"pnan", 0, false, 50, 3, 1.0f, "pnan"},
        {"p1e39", 0, false, 50, 3, 1.0f, "p1e39"},
        {"p1e3", 0, true, 50, 3, 1000.0f, ""},
        {"w0", 0, false, 50, 3, 1.0f, "w0"},
        {"w1:w3000", 0, true, 3000, 3, 1.0f, ""},
        {"w3001", 0, false, 50, 3, 1.0f, "w3001"},
        {"w99999999999999999999", 0, false, 50, 3, 1.0f, "w99999999999999999999"},
        {"s0", 0, false, 50, 3, 1.0f, "s0"},
        {"s1", 0, true, 50, 1, 1.0f, ""},
        {"x5", 0, false, 50, 3, 1.0f, "x5"},
        {"W200", 0, false, 50, 3, 1.0f, "W200"},
        {"w200::s2", 0, false, 200, 3, 1.0f, ":s2"},
        {"s2:", 0, false, 50, 2, 1.0f, ""},
        {"w 5", 0, false, 50, 3, 1.0f, "w"},
        {"", 3, true, 50, 3, 1.0f, ""},
        {" ,\t\n, ", 3, true, 50, 3, 1.0f, ""},
        {"w200:p0.5\ns3", 1, true, 200, 3, 0.5f, ""},
        {"s2,,,s4", 1, true, 50, 4, 1.0f, ""},
        {"s2 s9 s4", 0, true, 50, 2, 1.0f, ""}, // a bad later token is not read in round 0
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(std::string(row.mText) + " round " + std::to_string(row.mRound));
        ChallengeValues values;
        // 50 differs from each delay in the texts, so an untouched field can be told apart. Slots
        // and speed start from the defaults of ChallengeValues, 3 and 1.0.
        values.mSeatDelay = 50;
        // The row "s2:" expects an empty rest. Starting from "unset" proves that the function
        // wrote that empty string.
        std::string bad = "unset";
        EXPECT_EQ(ApplyChallengeText(row.mText, row.mRound, values, &bad), row.mValid);
        EXPECT_EQ(values.mSeatDelay, row.mSeatDelay);
        EXPECT_EQ(values.mSlots, row.mSlots);
        EXPECT_FLOAT_EQ(values.mSpeedFactor, row.mSpeed);
        if (!row.mValid) {
            EXPECT_EQ(bad, row.mBadRest);
        }
    }
}

// --- Settings on the board, round by round ---

TEST(BoardRoundsTest, ChallengeSettingsApplyAtEveryRoundStart)
{
    struct Row
    {
        int mRound, mSlots, mSeatDelay;
        float mSpeed;
    };
    // Rounds 1 and 2 each add a token to the first; round 3 lies past the last token and keeps
    // four slots and speed 0.8.
    const Row rows[] = {{0, 2, 200, 1.0f}, {1, 2, 200, 0.8f}, {2, 4, 200, 0.8f}, {3, 4, 200, 0.8f}};
    BoardHarness h;
    h.Start(h.AddLevel(ModeLevel(LEVEL_MODE_CHALLENGE, "w200:s2, p0.8 s4")));
    Board& b = *h.mBoard;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mRound);
        if (row.mRound > 0) {
            // Stopped by hand, so that the mRunning check below shows the next round starting.
            b.mRunning = false;
            b.StartNextChallengeRound();
        }
        EXPECT_EQ(b.mRound, row.mRound);
        EXPECT_EQ(b.mSlots.size(), size_t(row.mSlots));
        EXPECT_EQ(gSeatDelay, row.mSeatDelay);
        EXPECT_FLOAT_EQ(b.mSpeedFactor, row.mSpeed);
        EXPECT_EQ(b.mRoundTimer, 6000);
        // Each round waits mInitCustomerDelay, 100 ticks, again before it seats anyone.
        EXPECT_EQ(b.mSeatTimer, 100);
        EXPECT_TRUE(b.mRunning);
        // The profile follows at the start of a round, and a resumed Challenge session takes its
        // round from there.
        EXPECT_EQ(h.mApp.mProfile->mRunRound, row.mRound);
    }
}

TEST(BoardRoundsTest, InvalidChallengeSettingsWarnAndKeepTheValuesBeforeTheBadItem)
{
    // Declared before the harness and so destroyed after it, which keeps the hook valid for as
    // long as the board exists.
    MessageBoxes boxes;
    BoardHarness h;
    h.Start(h.AddLevel(ModeLevel(LEVEL_MODE_CHALLENGE, "w200:s2 s5:p0.5")));
    Board& b = *h.mBoard;
    // The bad item sits in the second token, which round 0 does not read, so loading gives no
    // warning. It turns up when round 1 starts.
    EXPECT_TRUE(boxes.mTexts.empty());
    b.StartNextChallengeRound();
    ASSERT_EQ(boxes.mTexts.size(), 1u);
    EXPECT_EQ(boxes.mTexts[0], "Warning: Invalid challenge settings: s5:p0.5");
    // Two slots and delay 200 come from the first token. The speed of 0.5 behind s5 is not
    // applied, and the round runs regardless.
    EXPECT_EQ(b.mSlots.size(), 2u);
    EXPECT_EQ(gSeatDelay, 200);
    EXPECT_FLOAT_EQ(b.mSpeedFactor, 1.0f);
    EXPECT_TRUE(b.mRunning);
}

TEST(BoardRoundsTest, TheSeatDelayOfAChallengeLastsUntilTheNextLevelLoad)
{
    BoardHarness h;
    const int first = h.AddLevel(ModeLevel(LEVEL_MODE_CHALLENGE, "w200", 300));
    const int second = h.AddLevel(ModeLevel(LEVEL_MODE_CHALLENGE, "s2", 450));
    h.Start(first);
    // gSeatDelay is a global that outlives a level. The 200 from the text wins over the level's
    // 300 and lasts into the next round. The second text has no w item, so the 450 shows that
    // loading puts the level's own value back; otherwise the old 200 would carry over.
    EXPECT_EQ(gSeatDelay, 200);
    h.mBoard->StartNextChallengeRound();
    EXPECT_EQ(gSeatDelay, 200);
    h.Start(second);
    EXPECT_EQ(gSeatDelay, 450);
}

TEST(BoardRoundsTest, RelaxRoundsAreNumberedOnFromTheSessionsPlayed)
{
    BoardHarness h;
    h.mApp.mProfile->mRelaxSessions[0] = 5;
    h.Start(h.AddLevel(ModeLevel(LEVEL_MODE_RELAX)));
    Board& b = *h.mBoard;
    EXPECT_EQ(b.mRound, 5);
    // Totals of the finished round, set above zero so that their reset shows.
    b.mRoundServed = 20;
    b.mMoodSum = 100;
    b.mRunning = false;
    b.StartNextRelaxRound();
    EXPECT_EQ(b.mRound, 6);
    // Two counters run apart: mRound goes from 5 to 6, while mRunRound counts within this run and
    // reaches 1.
    EXPECT_EQ(h.mApp.mProfile->mRunRound, 1);
    EXPECT_EQ(b.mRoundServed, 0);
    EXPECT_EQ(b.mMoodSum, 0);
    EXPECT_EQ(b.mSlots.size(), 3u);
    // The next Relax round seats after 10 ticks, not after the level's initial 100.
    EXPECT_EQ(b.mSeatTimer, 10);
    EXPECT_TRUE(b.mRunning);
}

// --- The session in the profile ---

struct SessionBoard
{
    // Writes a half-played session into the profile but leaves Start to the test, which can still
    // change the profile first. The builder captures `this` and sets mMachine during Start, so the
    // object must not be copied or moved, and mMachine is null until then.
    explicit SessionBoard(int mode)
    {
        ScriptedLevel level = ModeLevel(mode);
        level.mBuild = [this](Board& b) {
            b.mQueue.emplace_back(new Customer);
            mMachine = new InputStation(300, 200);
            b.mTargets.emplace_back(mMachine);
            b.mTipMeter = new TipMeter;
            b.mTargets.emplace_back(b.mTipMeter.Get());
            b.mTreatTray = new TreatStation(&b);
            b.mTargets.emplace_back(b.mTreatTray.Get());
        };
        mLevel = h.AddLevel(level);
        TozzleProfile& p = *h.mApp.mProfile;
        p.mRunRound = 2;
        p.mRunEarnings = 1234;
        p.mRunServed = 7;
        p.mRunTipFill = 0.5f;
        p.mRunTreatTray = 4;
        // Slot 1 is 50 ticks into a closing of 500: mRunSlotA is loaded as the elapsed count and
        // mRunSlotB as the duration.
        p.mRunSlotA[1] = 50;
        p.mRunSlotB[1] = 500;
        p.mRunPowerupTicks = 300;
        p.mRunSpeedTicks = 250;
    }
    BoardHarness h;
    int mLevel = 0;
    InputStation* mMachine = nullptr;
};

TEST(BoardRoundsTest, AChallengeSessionResumesItsTimersLengthenedByTheStartDelay)
{
    SessionBoard s(LEVEL_MODE_CHALLENGE);
    s.h.Start(s.mLevel);
    Board& b = *s.h.mBoard;
    EXPECT_EQ(b.mRound, 2);
    EXPECT_EQ(b.mEarnings, 1234);
    EXPECT_EQ(b.mServed, 7);
    EXPECT_FLOAT_EQ(b.mTipMeter->GetFill(), 0.5f);
    EXPECT_EQ(b.mTreatTray->GetTreatCount(), 4);
    // The duration grows by the initial delay, 500 + 100 = 600, and the elapsed count stays 50, so
    // the wait before the first customer costs none of the closing. AllHappy goes from 300 to 400
    // and Speed from 250 to 350 in the same way.
    EXPECT_EQ(b.mSlots[1].mClosedElapsed, 50);
    EXPECT_EQ(b.mSlots[1].mClosedTicks, 600);
    EXPECT_EQ(b.mSlots[0].mClosedTicks, 0);
    EXPECT_EQ(b.mAllHappyTimer, 400);
    EXPECT_EQ(b.mSpeedTimer, 350);
    // A resumed Speed timer must boost the machines again too; restoring the number alone would
    // leave them at their normal pace.
    EXPECT_EQ(s.mMachine->mBoosts, std::vector<bool>{true});
    // Saved again, the values come back as they now run.
    b.SaveSessionToProfile();
    const TozzleProfile& p = *s.h.mApp.mProfile;
    EXPECT_EQ(p.mRunSlotB[1], 600);
    EXPECT_EQ(p.mRunSpeedTicks, 350);
    EXPECT_EQ(p.mRunPowerupTicks, 400);
    EXPECT_EQ(p.mRunTreatTray, 4);
    EXPECT_FALSE(p.mRunTipFull);
    EXPECT_FLOAT_EQ(p.mRunTipFill, 0.5f);
}

TEST(BoardRoundsTest, ARelaxSessionResumesItsTimersAsSavedAndKeepsItsOwnRound)
{
    SessionBoard s(LEVEL_MODE_RELAX);
    // Flag and fraction disagree here, full against 0.5, and the flag wins: the fill comes back as
    // 1.0.
    s.h.mApp.mProfile->mRunTipFull = true;
    s.h.Start(s.mLevel);
    Board& b = *s.h.mBoard;
    // Relax does not take over the saved round 2 or the earnings of 1234; its round number comes
    // from the sessions played.
    EXPECT_EQ(b.mRound, 0);
    EXPECT_EQ(b.mEarnings, 0);
    EXPECT_EQ(b.mSlots[1].mClosedTicks, 500);
    EXPECT_EQ(b.mAllHappyTimer, 300);
    EXPECT_EQ(b.mSpeedTimer, 250);
    EXPECT_FLOAT_EQ(b.mTipMeter->GetFill(), 1.0f);
}

TEST(BoardRoundsTest, SavingWithoutTipMeterOrTrayStoresTheirEmptyValues)
{
    BoardHarness h;
    h.Start(h.AddLevel(ModeLevel(LEVEL_MODE_CHALLENGE)));
    h.mBoard->SaveSessionToProfile();
    // -1 stands for no tray, which 0 could not, since a tray may hold no treats.
    EXPECT_EQ(h.mApp.mProfile->mRunTreatTray, -1);
    EXPECT_FALSE(h.mApp.mProfile->mRunTipFull);
    EXPECT_EQ(h.mApp.mProfile->mRunTipFill, 0.0f);
}

// --- Mode introduction ---

TEST(BoardRoundsTest, TheModeIntroductionShowsOncePerSession)
{
    struct Row
    {
        int mMode, mHeight, mY;
    };
    // At height 300 Challenge sits at 20 and Relax at 100. A Relax dialog of 500 moves up to 50,
    // and 602 and 700 are held at 0, so the top edge of a tall dialog does not leave the screen.
    const Row rows[] = {{LEVEL_MODE_CHALLENGE, 300, 20}, {LEVEL_MODE_RELAX, 300, 100}, {LEVEL_MODE_RELAX, 500, 50},
                        {LEVEL_MODE_CHALLENGE, 700, 0},  {LEVEL_MODE_RELAX, 602, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mHeight);
        BoardHarness h;
        h.mApp.mModeIntroSize = Rect(0, 0, 575, row.mHeight);
        const int level = h.AddLevel(ModeLevel(row.mMode));
        h.Start(level);
        ASSERT_EQ(h.mApp.mModeIntros, 1);
        // Asking count first keeps operator[] from inserting a null entry for 13 when the dialog
        // is missing.
        Dialog* dialog = h.mApp.mDialogMap.count(13) ? h.mApp.mDialogMap[13] : nullptr;
        ASSERT_NE(dialog, nullptr);
        // Integer division: 225 / 2 gives 112.
        EXPECT_EQ(dialog->mX, (800 - 575) / 2);
        EXPECT_EQ(dialog->mY, row.mY);
        EXPECT_EQ(dialog->mDialogListener, h.mBoard);
        EXPECT_EQ(h.mApp.mSlideIns, 1);
        EXPECT_TRUE(h.mBoard->IsPaused());
        h.mBoard->DialogButtonActivated(13, 1000);
        EXPECT_FALSE(h.mBoard->IsPaused());
        // Starting again shows nothing new, as the profile remembers the introduction. Clearing
        // the session stats drops that memory, so the third start brings the count to 2.
        h.Start(level);
        EXPECT_EQ(h.mApp.mModeIntros, 1);
        h.mApp.mProfile->ClearSessionStats();
        h.Start(level);
        EXPECT_EQ(h.mApp.mModeIntros, 2);
        // The dialog from the last start is still open with the board as its listener, so it is
        // removed while the board exists.
        h.mApp.KillDialog(13);
    }
}

TEST(BoardRoundsTest, IncreaseChallengeSpeedsUpThenOpensASlotOrSeatsSooner)
{
    struct Row
    {
        const char* mName;
        int mSlots;
        float mSpeed;
        int mSeatDelay;
        int mSlotsAfter;
        float mSpeedAfter;
        int mSeatDelayAfter;
    };
    // A smaller factor is faster. At three slots 0.45 - 0.4 would fall below 0.1, so a fourth slot
    // opens and the factor returns to 1.0. At two slots 0.3 - 0.25 falls below it as well; the
    // factor stops at 0.1 and the seat delay drops by 50. From 120 that would give 70, so it stops
    // at 100.
    const Row rows[] = {
        {"three slots lose 0.4", 3, 1.0f, 300, 3, 0.6f, 300},
        {"two slots lose 0.25", 2, 1.0f, 300, 2, 0.75f, 300},
        {"three slots past the limit open a fourth", 3, 0.45f, 300, 4, 1.0f, 300},
        {"others past the limit seat sooner", 2, 0.3f, 300, 2, 0.1f, 250},
        {"the seat delay stops at 100", 4, 0.2f, 120, 4, 0.1f, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mName);
        BoardHarness h;
        h.Start(h.AddLevel(ModeLevel(LEVEL_MODE_CHALLENGE)));
        Board& b = *h.mBoard;
        // Slots, speed and seat delay are set after Start, which would replace them with the
        // level's values.
        b.SetupCustomerSlots(row.mSlots);
        b.mSpeedFactor = row.mSpeed;
        gSeatDelay = row.mSeatDelay;
        b.IncreaseChallenge();
        EXPECT_EQ(b.mSlots.size(), size_t(row.mSlotsAfter));
        EXPECT_NEAR(b.mSpeedFactor, row.mSpeedAfter, 1e-5);
        EXPECT_EQ(gSeatDelay, row.mSeatDelayAfter);
    }
}

TEST(BoardRoundsTest, ItemChoiceDialogClosedStartsTheLevelWithThePick)
{
    // 7 is a pick and -1 is none. Both replace the remembered key 3, but just the pick asks for
    // another load.
    for (const int chosen : {7, -1}) {
        SCOPED_TRACE(chosen);
        BoardHarness h;
        const int level = h.AddLevel(ModeLevel(LEVEL_MODE_ADVENTURE));
        h.Start(level);
        gLastChoiceKey = 3;
        h.mApp.mChosenChoice = chosen;
        h.mApp.AddDialog(Board::kItemChoiceDialogId,
                         new Dialog(nullptr, nullptr, Board::kItemChoiceDialogId, true, DualString(""),
                                    DualString(""), DualString(""), 0));
        // Counted after Start, so that just the loads asked for by the button make a difference.
        const size_t loads = h.mApp.mLoadsAsked.size();
        h.mBoard->DialogButtonActivated(Board::kItemChoiceDialogId, 0);
        EXPECT_EQ(h.mApp.GetDialog(Board::kItemChoiceDialogId), nullptr) << "the dialog is closed";
        EXPECT_EQ(gLastChoiceKey, chosen);
        EXPECT_EQ(h.mApp.mLoadsAsked.size(), loads + (chosen >= 0 ? 1u : 0u)) << "a pick restarts the level";
    }
    // The key is a global and would otherwise carry over into later tests.
    gLastChoiceKey = -1;
}

TEST(BoardRoundsTest, TheItemChoiceDialogAlwaysSlidesInFromTheTop)
{
    BoardHarness h;
    h.Start(h.AddLevel(ModeLevel(LEVEL_MODE_ADVENTURE)));
    const int slideIns = h.mApp.mSlideIns;
    EXPECT_FALSE(h.mBoard->ShowItemChoiceDialog(true, true)) << "no dialog without a row";
    h.mApp.mItemChoiceWidth = 500;
    ASSERT_TRUE(h.mBoard->ShowItemChoiceDialog(true, true));
    Dialog* dialog = h.mApp.GetDialog(Board::kItemChoiceDialogId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mX, (800 - 500) / 2);
    EXPECT_EQ(dialog->mY, 20);
    EXPECT_EQ(dialog->mDialogListener, h.mBoard);
    EXPECT_EQ(h.mApp.mTopSlideIns, 1) << "slides in from the top, whether or not a transition runs";
    // The top slide-in has its own counter; the ordinary one must not move as well.
    EXPECT_EQ(h.mApp.mSlideIns, slideIns);
    h.mApp.KillDialog(Board::kItemChoiceDialogId);
}

TEST(BoardRoundsTest, AdventureLevelsShowNoModeIntroduction)
{
    BoardHarness h;
    // The introduction has a size here too, so its absence comes from the mode and not from
    // missing data.
    h.mApp.mModeIntroSize = Rect(0, 0, 575, 300);
    h.Start(h.AddLevel(ModeLevel(LEVEL_MODE_ADVENTURE)));
    EXPECT_EQ(h.mApp.mModeIntros, 0);
    EXPECT_FALSE(h.mApp.mProfile->mRunIntroShown);
}

// --- End-of-round dialogs ---

struct DialogRow
{
    int mMode;
    bool mPassed;
    int mDialog, mButton;
    const char* mOutcome; // "next", "restart", or the screen left for
};

TEST(BoardRoundsTest, EndOfRoundDialogsByModeAndResult)
{
    // Passed Relax and Challenge rounds go on, except that button 1001 on dialog 1 leaves Relax;
    // on dialog 18 the same button continues. A failed Challenge leaves from either dialog.
    // Adventure goes to the map when passed and restarts when failed, while Test restarts even
    // after a pass.
    const DialogRow rows[] = {
        {LEVEL_MODE_RELAX, true, 1, 1000, "next"},          {LEVEL_MODE_RELAX, true, 1, 1001, "relax"},
        {LEVEL_MODE_RELAX, true, 18, 1001, "next"},         {LEVEL_MODE_CHALLENGE, true, 1, 1000, "next"},
        {LEVEL_MODE_CHALLENGE, false, 1, 1000, "challenge"}, {LEVEL_MODE_CHALLENGE, false, 18, 1000, "challenge"},
        {LEVEL_MODE_ADVENTURE, true, 1, 1000, "map"},       {LEVEL_MODE_ADVENTURE, false, 1, 1000, "restart"},
        {LEVEL_MODE_TEST, true, 18, 1000, "restart"},
    };
    for (const DialogRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.mMode) + (row.mPassed ? " passed " : " failed ") +
                     std::to_string(row.mDialog) + "/" + std::to_string(row.mButton));
        BoardHarness h;
        h.Start(h.AddLevel(ModeLevel(row.mMode)));
        Board& b = *h.mBoard;
        b.mRunning = false;
        b.mPassed = row.mPassed;
        // Non-zero totals, so that the sum of 0 below proves all three were reset whatever the
        // outcome.
        b.mRoundEarnings = b.mRoundServed = b.mRoundTicks = 9;
        const int round = b.mRound;
        const size_t loads = h.mApp.mLoadsAsked.size();
        // Both dialogs are opened although one is answered: the answer has to close the pair, or
        // the other would stay over what follows.
        for (int id : {1, 18})
            h.mApp.AddDialog(id, new Dialog(nullptr, nullptr, id, true, DualString(""), DualString(""),
                                            DualString(""), 0));
        b.DialogButtonActivated(row.mDialog, row.mButton);
        EXPECT_EQ(h.mApp.mDialogMap.count(1) + h.mApp.mDialogMap.count(18), 0u);
        EXPECT_EQ(b.mRoundEarnings + b.mRoundServed + b.mRoundTicks, 0);
        const std::string outcome = row.mOutcome;
        // A next round continues on the same board, a restart asks for exactly one more load, and
        // leaving keeps the board stopped.
        if (outcome == "next") {
            EXPECT_EQ(b.mRound, round + 1);
            EXPECT_TRUE(b.mRunning);
            EXPECT_TRUE(h.mApp.mLeaves.empty());
        } else if (outcome == "restart") {
            EXPECT_EQ(h.mApp.mLoadsAsked.size(), loads + 1);
            EXPECT_TRUE(b.mRunning);
            EXPECT_TRUE(h.mApp.mLeaves.empty());
        } else {
            EXPECT_EQ(h.mApp.mLeaves, std::vector<std::string>{outcome});
            EXPECT_FALSE(b.mRunning);
        }
    }
}

} // namespace

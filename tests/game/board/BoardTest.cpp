// The board's level start, tick, money and level end, played through the
// board harness with levels built in code (no customers: those come with the
// customers' own tests).

#include "game/board/FloatingText.h"
#include "game/items/Item.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "tests/game/harness/BoardHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::ScriptedLevel;
using KovaTest::ScriptStation;

// A customer in the queue whose order is worth `price`.
void QueueCustomer(Board& board, int price)
{
    RefHandle<Customer> c(new Customer);
    // The order price is the only field set; the board's start sums these prices when a level
    // states its goal as a negative number.
    c->mOrderPrice = price;
    board.mQueue.push_back(c);
}

// The base level of these tests: an id and stage 1-1. Goals, mode, counter slots and customers
// stay at the defaults of ScriptedLevel, so a test sets whatever else its result depends on.
ScriptedLevel AdventureLevel(const char* id = "Level 1")
{
    ScriptedLevel level;
    level.mSettings.mId = id;
    level.mSettings.mStage = 1;
    level.mSettings.mStageLevel = 1;
    return level;
}

// A station that does a piece of the level's work on one tick, and notes the
// board's tick it did it on.
class FinishingStation : public ScriptStation
{
public:
    // The work is taken by value and moved in, so the station owns it. The board is held by
    // reference and must outlive the station; the tests put the station in that same board's
    // mTargets.
    FinishingStation(Board& board, int tick, std::function<void(Board&)> work)
        : ScriptStation(100, 100), mBoard(board), mTick(tick), mWork(std::move(work))
    {
    }
    void Update() override
    {
        // The base update runs first, on every tick, so the station behaves as a plain
        // ScriptStation apart from the one tick that matters.
        ScriptStation::Update();
        // The trigger reads the global tick, while the note below reads the board's own counter.
        // If the board published the global tick after its stations ran, work planned for tick 5
        // would be noted on board tick 6, and the test would see the difference.
        if (gLevelTick != mTick)
            return;
        mWork(mBoard);
        mDoneOnBoardTick = mBoard.mTick;
    }

    Board& mBoard;
    int mTick;
    std::function<void(Board&)> mWork;
    // Stays -1 until the work has run, so a station that never reached its tick can't be taken for
    // one that did.
    int mDoneOnBoardTick = -1;
};

TEST(BoardStartTest, Goals)
{
    struct Case
    {
        // A goal of zero or more is an amount of money; a negative one is a percentage of what the
        // queued orders are worth.
        int mEarningGoal, mExpertGoal;
        std::vector<int> mPrices;
        int mGoal, mExpert;
    };
    // Percentages are rounded down to a multiple of 5. Orders of 1000 and 234 at 60% give 740.4,
    // so 740; 7 at 100% gives 5; 100 at 1% gives 1, which rounds to 0, and only the earning goal
    // is then lifted to 1. In the last row 20000 times the sum is cut to the largest int.
    const Case cases[] = {
        {100, 100, {}, 100, 100},
        {-60, -60, {1000, 234}, 740, 740},
        {-1, -1, {50, 50}, 1, 0},             // the floor of 1 is the earning goal's only
        {-100, 250, {7}, 5, 250},
        {-2000000, -1, {1000000000, 1000000000}, 2147483647, 20000000}, // 64-bit arithmetic, kept within int
    };
    for (const Case& c : cases) {
        BoardHarness h;
        ScriptedLevel level = AdventureLevel();
        level.mSettings.mEarningGoal = c.mEarningGoal;
        level.mSettings.mExpertGoal = c.mExpertGoal;
        // The build function captures its own copy of the prices, so the level doesn't depend on
        // the case's storage.
        const std::vector<int> prices = c.mPrices;
        // The build function has filled the queue before the goals are worked out, since a
        // percentage goal needs the prices of all the customers.
        level.mBuild = [prices](Board& b) {
            for (int p : prices)
                QueueCustomer(b, p);
        };
        h.Start(h.AddLevel(level));
        EXPECT_EQ(h.mBoard->mGoalMoney, c.mGoal) << c.mEarningGoal;
        EXPECT_EQ(h.mBoard->mExpertMoney, c.mExpert) << c.mExpertGoal;
        EXPECT_EQ(h.mBoard->mCustomerCount, int(c.mPrices.size()));
    }
}

TEST(BoardStartTest, CounterSlotPositions)
{
    // The slot count is kept within 1 to 4: 0 and -3 lay out like 1, and 9 lays out like 4. Two or
    // three slots stand 250 apart and four stand 177 apart; the pair starts at 200 instead of 180.
    const std::pair<int, std::vector<int>> cases[] = {
        {1, {180}}, {2, {200, 450}}, {3, {180, 430, 680}}, {4, {180, 357, 534, 711}},
        {0, {180}}, {-3, {180}},   {9, {180, 357, 534, 711}}};
    for (const auto& [count, xs] : cases) {
        BoardHarness h;
        ScriptedLevel level = AdventureLevel();
        level.mSettings.mCustomerSlots = count;
        h.Start(h.AddLevel(level));
        // An assertion that stops the test, because the loop below indexes mSlots by the expected
        // count.
        ASSERT_EQ(h.mBoard->mSlots.size(), xs.size()) << count;
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(h.mBoard->mSlots[i].mX, xs[i]) << count;
            EXPECT_EQ(h.mBoard->mSlots[i].mY, 460);
            EXPECT_EQ(h.mBoard->mSlots[i].mIndex, int(i));
        }
        // The start sets this timer to 100 whatever the number of slots. Tests that want the
        // customer to stay in the queue overwrite it after Start.
        EXPECT_EQ(h.mBoard->mSeatTimer, 100);
    }
}

TEST(BoardStartTest, StartCallsEveryStationInLayoutOrder)
{
    BoardHarness h;
    std::vector<std::string> log;
    ScriptedLevel level = AdventureLevel();
    // A stage other than 1, so that the song check below shows the song number following the
    // stage.
    level.mSettings.mStage = 3;
    // Both stations write to the same log, which is how the order of calls between them becomes
    // visible.
    level.mBuild = [&log](Board& b) {
        b.mTargets.emplace_back(new ScriptStation(100, 100, &log, "a"));
        b.mTargets.emplace_back(new ScriptStation(200, 100, &log, "b"));
    };
    h.Start(h.AddLevel(level));
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnLevelStart", "b.OnLevelStart"}));
    EXPECT_TRUE(h.mBoard->mRunning);
    EXPECT_EQ(h.mApp.mSong, 3);
    // The station was named "b", so this lookup shows that letter case is ignored. An unknown name
    // gives null, as the next line checks.
    EXPECT_EQ(h.mBoard->FindStationByName("B"), h.mBoard->mTargets[1].Get());
    EXPECT_EQ(h.mBoard->FindStationByName("c"), nullptr);
}

TEST(BoardStartTest, TheBoardMakesItsOpaqueBackgroundWhenBuilt)
{
    BoardHarness h; // the board exists, no level has started
    ASSERT_TRUE(h.mBoard->mBackground);
    EXPECT_EQ(h.mBoard->mBackground->GetWidth(), 800);
    EXPECT_EQ(h.mBoard->mBackground->GetHeight(), 600);
    // Only the address is kept: a start that made a new image would leave the board with a
    // different pointer.
    Image* before = h.mBoard->mBackground.get();
    h.Start(h.AddLevel(AdventureLevel()));
    EXPECT_EQ(h.mBoard->mBackground.get(), before) << "every level start draws into the same image";
}

TEST(BoardStartTest, ASecondStartGivesAFreshBoardsState)
{
    ScriptedLevel level = AdventureLevel();
    // Half of the one order of 80, so the goal has to be worked out again from the second load's
    // customer and not added to the first.
    level.mSettings.mEarningGoal = -50;
    level.mBuild = [](Board& b) {
        b.mTargets.emplace_back(new ScriptStation(100, 100));
        QueueCustomer(b, 80);
    };
    BoardHarness fresh(5);
    fresh.Start(fresh.AddLevel(level));
    // The hash of a board that has started just once is the reference; the used board must come
    // back to the same value.
    const uint64_t want = fresh.StateHash();

    BoardHarness used(5);
    used.Start(used.AddLevel(level));
    // The ticks and the lines after them dirty as many kinds of state as possible: the clock,
    // money, timers, floating texts, particles and statistics. Whatever the second start forgot to
    // reset would show in the hash or in the checks after it.
    used.Tick(37);
    used.mBoard->mEarnings = 55;
    used.mBoard->mGoalZoomTimer = 4;
    used.mBoard->AddFloatingText("+5", 10, 10, 0);
    used.mBoard->GetParticleMgr().AddSparkleLine(FPoint(0, 0), FPoint(50, 0), 10, 0xFFFFFF, 5);
    used.mBoard->GetStats().SetCounter(12, 3);
    // The first run may have drawn random numbers, so the generator goes back to the seed both
    // harnesses were built with. Without this the two starts could differ for a reason that has
    // nothing to do with resetting.
    RandomSeed(5);
    // The level was the first one added, so its index is 0.
    used.Start(0);
    EXPECT_EQ(used.StateHash(), want);
    EXPECT_EQ(used.mBoard->GetStats().GetCounter(12), 0);
    // The build function adds one station at each load. Two here would mean that the first run's
    // station had survived the restart.
    EXPECT_EQ(used.mBoard->mTargets.size(), 1u);
}

TEST(BoardStartTest, MissingPlayLevelFallsBackToTheCurrentLevelThenTheFirst)
{
    BoardHarness h;
    h.AddLevel(AdventureLevel("first"));
    h.AddLevel(AdventureLevel("second"));
    // Only indexes 0 and 1 exist. The log of loads checked below holds just 0, so the missing
    // index is replaced before any load is tried.
    h.Start(7); // a saved play level the game file lacks
    EXPECT_EQ(h.mBoard->mLevelName, "first");
    EXPECT_EQ(h.mApp.mLoadsAsked, std::vector<int>{0});
    // The status is still -1 because nothing asked the program to end: falling back is not a
    // failure.
    EXPECT_EQ(h.mApp.mExitStatus, -1);
}

TEST(BoardStartTest, FailingLoadAsksRetryWithTheParsersText)
{
    std::vector<std::pair<std::string, std::string>> boxes;
    // One Retry, then Cancel: two failed loads and therefore two boxes.
    std::vector<int> answers = {MsgBoxResult_Retry, MsgBoxResult_Cancel};
    // The hook stands in for the real message box, records what would be shown and answers from
    // the list, so the test needs no user.
    gMessageBoxHook = [&](const DualString& text, const DualString& title, int buttons) {
        boxes.emplace_back(title.ToNarrow(), text.ToNarrow());
        EXPECT_EQ(buttons, MsgBoxButtons_RetryCancel);
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    // More failures than the two loads the answers allow, so the second load fails as well and
    // Cancel is really reached.
    level.mFailures = 5;
    h.Start(h.AddLevel(level));
    // The hook captures locals of this test by reference, so it must be gone before they are.
    gMessageBoxHook = nullptr;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].first, "Game.xml error");
    // The text carries the parser's message with the file and the line it stopped at.
    EXPECT_EQ(boxes[0].second, "Bad element (levels/Game.xml:3)");
    // Cancel is a failure: the program ends with a non-zero status.
    EXPECT_EQ(h.mApp.mExitStatus, Board::kLoadFailureStatus);
    EXPECT_NE(Board::kLoadFailureStatus, 0);
    EXPECT_FALSE(h.mBoard->mRunning);
}

TEST(BoardStartTest, FailingLoadWithoutADisplayEndsWithFailure)
{
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    // So many failures that a board retrying by itself would show as a long list of loads; the
    // check below wants exactly one.
    level.mFailures = 1000;
    h.Start(h.AddLevel(level));
    EXPECT_EQ(h.mApp.mExitStatus, Board::kLoadFailureStatus);
    EXPECT_EQ(h.mApp.mLoadsAsked.size(), 1u);
}

// The order of a tick's steps decides on which tick work done by a station
// shows: the tick counter moves first, the stations then see the new tick,
// and the level-end check comes after them. Put the check before the
// stations, or the tick's publication after them, and the level ends a tick late.
TEST(BoardTickTest, AStationsLastWorkEndsTheLevelOnTheSameTick)
{
    struct Case
    {
        // Names the case in failure messages through SCOPED_TRACE.
        const char* mWhat;
        int mMode;
        std::function<void(Board&)> mWork;
    };
    // Each piece of work sets just the field its mode's end check looks at. In adventure the
    // served count reaches the customer count; in challenge a single lost customer is enough.
    const Case cases[] = {
        {"the last customer served (adventure)", LEVEL_MODE_ADVENTURE, [](Board& b) { b.mServed = b.mCustomerCount; }},
        {"a customer lost (challenge)", LEVEL_MODE_CHALLENGE, [](Board& b) { b.mLost = 1; }},
    };
    constexpr int kFinishTick = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        BoardHarness h;
        ScriptedLevel level = AdventureLevel();
        level.mSettings.mMode = c.mMode;
        level.mSettings.mStageLevel = 4;
        // Lets the challenge case fill its queue from batches of three.
        level.mBatchSize = 3;
        level.mBuild = [](Board& b) { QueueCustomer(b, 10); }; // keeps the level running
        h.Start(h.AddLevel(level));
        // The raw pointer stays usable for the checks because mTargets keeps the station. It joins
        // after Start, so it gets updates but no level start call.
        auto* station = new FinishingStation(*h.mBoard, kFinishTick, c.mWork);
        h.mBoard->mTargets.emplace_back(station);
        // Stops one tick short, at tick 4, to prove that nothing but the station's work ends the
        // level.
        h.Tick(kFinishTick - 1);
        EXPECT_TRUE(h.mBoard->mRunning);
        h.Tick();
        EXPECT_EQ(station->mDoneOnBoardTick, kFinishTick) << "the station saw the tick it ran in";
        EXPECT_FALSE(h.mBoard->mRunning) << "ended in the tick the work was done";
        EXPECT_EQ(h.mApp.mEnds.size(), 1u);
        EXPECT_EQ(h.mBoard->mTick, kFinishTick);
    }
    // The tick is a global that outlives the harness, so it is put back for the tests that follow.
    gLevelTick = 0;
}

TEST(BoardTickTest, StationsStopWithTheLevel)
{
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    level.mSettings.mEarningGoal = 0;
    h.Start(h.AddLevel(level));
    std::vector<std::string> log;
    h.mBoard->mTargets.emplace_back(new ScriptStation(50, 50, &log, "a"));
    h.Tick(); // no customers: the level ends in its first tick
    ASSERT_FALSE(h.mBoard->mRunning);
    h.Tick(3);
    // Only the first tick is logged: the station still runs in the tick that ends the level, and
    // the three later ones neither reach it nor move the board's counter.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update@1"}));
    EXPECT_EQ(h.mBoard->mTick, 1);
}

TEST(BoardTickTest, FastForwardOnlyInCheatMode)
{
    const struct
    {
        bool mCheats, mF, mShift;
        // Board ticks expected from a single harness tick: 1 normally, 10 with F held, 100 with
        // Shift as well.
        int mTicks;
    } cases[] = {{false, true, true, 1}, {true, false, false, 1}, {true, true, false, 10}, {true, true, true, 100}};
    for (const auto& c : cases) {
        BoardHarness h;
        ScriptedLevel level = AdventureLevel();
        // A waiting customer keeps the level from ending on its first tick, which would cut the
        // fast-forwarded run short.
        level.mBuild = [](Board& b) { QueueCustomer(b, 10); };
        h.Start(h.AddLevel(level));
        h.mApp.mDebugKeysEnabled = c.mCheats;
        const bool savedSwitch = gCheatSwitch;
        // The global switch is on in every case, so the application's debug key setting alone
        // decides whether the keys count. The old value is restored below for other tests.
        gCheatSwitch = true;
        h.mApp.mWidgetManager->mKeyDown[70] = c.mF;
        h.mApp.mWidgetManager->mKeyDown[16] = c.mShift;
        h.Tick();
        gCheatSwitch = savedSwitch;
        EXPECT_EQ(h.mBoard->mTick, c.mTicks) << c.mCheats << c.mF << c.mShift;
    }
}

TEST(BoardTickTest, NoTickWhilePausedOrADialogIsOpen)
{
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    level.mBuild = [](Board& b) { QueueCustomer(b, 10); };
    h.Start(h.AddLevel(level));
    h.mBoard->SetPaused(true);
    h.Tick(3);
    EXPECT_EQ(h.mBoard->mTick, 0);
    EXPECT_TRUE(h.mBoard->IsPaused());
    // Particles have their own paused flag, and pausing the board has to set it too.
    EXPECT_TRUE(h.mBoard->GetParticleMgr().mPaused);
    h.mBoard->SetPaused(false);
    // Losing focus stops the ticks without the board being paused, and regaining it resumes them
    // at once; the six stopped ticks are not made up, so the counter ends at 3.
    h.mApp.mHasFocus = false;
    h.Tick(3);
    EXPECT_EQ(h.mBoard->mTick, 0);
    h.mApp.mHasFocus = true;
    h.Tick(3);
    EXPECT_EQ(h.mBoard->mTick, 3);
}

// Only a stopped board lets the main loop sleep through its updates.
TEST(BoardTickTest, OnlyAStoppedBoardIsIdle)
{
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    level.mBuild = [](Board& b) { QueueCustomer(b, 10); };
    h.Start(h.AddLevel(level));
    h.Tick(1);
    EXPECT_EQ(h.mBoard->GetIdleUpdates(), 0) << "running";
    h.mBoard->SetPaused(true);
    h.Tick(1);
    EXPECT_EQ(h.mBoard->GetIdleUpdates(), kIdleForever) << "paused";
    h.mBoard->SetPaused(false);
    h.mApp.mHasFocus = false;
    h.Tick(1);
    EXPECT_EQ(h.mBoard->GetIdleUpdates(), kIdleForever) << "out of focus";
    h.mApp.mHasFocus = true;
    // No tick runs after the focus returns, so the answer must come from the current state and not
    // from one stored at the last update.
    EXPECT_EQ(h.mBoard->GetIdleUpdates(), 0) << "running again";
}

TEST(BoardTickTest, MoneyCounterTowardTheGoal)
{
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    level.mSettings.mEarningGoal = 1200;
    level.mBuild = [](Board& b) { QueueCustomer(b, 10); };
    h.Start(h.AddLevel(level));
    Board& b = *h.mBoard;
    b.mSeatTimer = 0; // the customer stays queued: its sounds would count here
    // The real money passes the goal of 1200 here, before any tick. The sound is still due only
    // when the shown amount gets there.
    b.AddMoney(1234);
    std::vector<int> shown;
    int goalSounds = 0, goalTick = -1;
    // The limit of 400 ticks makes a counter that never arrives fail the test instead of hanging
    // it.
    for (int tick = 1; tick <= 400 && b.mShownMoney != 1234; ++tick) {
        // The list of played sounds keeps growing, so only the entries added during this tick are
        // looked at.
        const size_t before = h.mSounds.PlayedIds().size();
        h.Tick();
        shown.push_back(b.mShownMoney);
        const auto ids = h.mSounds.PlayedIds();
        for (size_t i = before; i < ids.size(); ++i)
            if (ids[i] == SOUND_GOAL) {
                ++goalSounds;
                goalTick = tick;
            }
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], 24);                   // 1234 / 50
    EXPECT_EQ(shown[1], 24 + (1234 - 24) / 50); // a fiftieth of the gap
    EXPECT_EQ(shown.back(), 1234);
    for (size_t i = 1; i < shown.size(); ++i) {
        // Whole-number division gives 0 once the gap is under 50, and the counter would stop short
        // of 1234; from there it moves by 1. The second step, for example, is 1210 / 50 = 24,
        // which shows 48.
        const int gap = 1234 - shown[i - 1];
        EXPECT_EQ(shown[i] - shown[i - 1], gap >= 50 ? gap / 50 : 1) << i;
    }
    EXPECT_EQ(goalSounds, 1);
    ASSERT_GT(goalTick, 0);
    // shown[0] belongs to tick 1, so goalTick - 1 is the amount after the sound's tick and
    // goalTick - 2 the one before it. The sound must fall exactly on the crossing.
    EXPECT_LT(shown[size_t(goalTick) - 2], 1200);
    EXPECT_GE(shown[size_t(goalTick) - 1], 1200);
}

TEST(BoardTickTest, NewMachineSoundAtTicks20_60_100_140)
{
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    // The flag is set inside the load because the start clears it first; set before Start it would
    // be lost.
    level.mBuild = [](Board& b) {
        QueueCustomer(b, 10);
        gNewMachine = true;
    };
    h.Start(h.AddLevel(level));
    h.mBoard->mSeatTimer = 0; // the customer stays queued: its sounds would count here
    EXPECT_TRUE(gNewMachine); // cleared by the start, set again by the load
    std::vector<int> ticks;
    // Running to 200 leaves room for a fifth sound at 180, which the spacing of 40 would give if
    // the flag were not dropped.
    for (int tick = 1; tick <= 200; ++tick) {
        const size_t before = h.mSounds.PlayedIds().size();
        h.Tick();
        const auto ids = h.mSounds.PlayedIds();
        for (size_t i = before; i < ids.size(); ++i)
            if (ids[i] == SOUND_NEW_MACHINE)
                ticks.push_back(tick - 1); // the level tick the step sees: the previous one
        // At tick 150 the step still sees level tick 149 and keeps the flag; one tick later it
        // sees 150 and clears it.
        if (tick == 150) {
            EXPECT_TRUE(gNewMachine);
        }
        if (tick == 151) {
            EXPECT_FALSE(gNewMachine);
        }
    }
    EXPECT_EQ(ticks, (std::vector<int>{20, 60, 100, 140}));
}

TEST(BoardEndTest, AdventureWithoutCustomersEndsOnItsFirstTickRatedThree)
{
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    level.mSettings.mEarningGoal = 0;
    h.Start(h.AddLevel(level));
    std::vector<std::string> log;
    h.mBoard->mTargets.emplace_back(new ScriptStation(50, 50, &log));
    h.Tick();
    EXPECT_FALSE(h.mBoard->mRunning);
    EXPECT_EQ(h.mBoard->mTick, 1);
    ASSERT_EQ(h.mApp.mEnds.size(), 1u);
    // The pair holds whether the level was won and its rating. With no customers there are no
    // moods to lower the rating, so it is the full 3.
    EXPECT_EQ(h.mApp.mEnds[0], std::make_pair(true, 3));
    EXPECT_EQ(h.mApp.mTrophyClears, 1);
    EXPECT_EQ(static_cast<ScriptStation*>(h.mBoard->mTargets[0].Get())->mPauses, 1);
    // Further ticks on a stopped board must not report the end a second time.
    h.Tick(5);
    EXPECT_EQ(h.mApp.mEnds.size(), 1u);
}

TEST(BoardEndTest, RatingTable)
{
    struct Case
    {
        std::vector<int> mMoods;
        int mGame, mLost, mEarnings, mRating;
    };
    // An average mood of 4.33 rates 2 in both games, but 4.0 rates 2 in game 0 and only 1 in game
    // 1. One lost customer brings perfect moods down from 3 to 1, and earnings of 99 instead of
    // 100 bring them down to 0.
    const Case cases[] = {
        {{5, 4, 4}, 0, 0, 100, 2}, {{5, 4, 4}, 1, 0, 100, 2}, {{5, 4, 3}, 0, 0, 100, 2}, {{5, 4, 3}, 1, 0, 100, 1},
        {{5, 5, 5}, 0, 0, 100, 3}, {{5, 5, 5}, 0, 1, 100, 1}, {{5, 5, 5}, 0, 0, 99, 0},  {{}, 0, 0, 100, 3},
        {{2, 3}, 0, 0, 100, 1}};
    for (const Case& c : cases) {
        BoardHarness h;
        ScriptedLevel level = AdventureLevel();
        h.Start(h.AddLevel(level));
        Board& b = *h.mBoard;
        h.mApp.mProfile->mCurGame = c.mGame;
        for (int mood : c.mMoods) {
            RefHandle<Customer> customer(new Customer);
            customer->mMood = mood;
            // The rating reads moods from the departed customers, so they are put there directly
            // and no tick is needed.
            b.mDeparted.push_back(customer);
        }
        b.mLost = c.mLost;
        b.mEarnings = c.mEarnings;
        EXPECT_EQ(b.GetLevelRating(), c.mRating) << c.mMoods.size() << " game " << c.mGame;
        h.mApp.mProfile->mCurGame = 0;
    }
}

TEST(BoardEndTest, ChallengeAndRelaxWaitForTheHeldItem)
{
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    level.mSettings.mMode = LEVEL_MODE_RELAX;
    h.Start(h.AddLevel(level));
    Board& b = *h.mBoard;
    b.mRoundServed = 20; // nobody more is seated
    // The item stays in hand for the whole test. The level waits for it through 301 ticks and ends
    // on the next, so a held item delays the end but can't block it for good.
    b.mHeld = new Item(ItemType(5));
    h.Tick(301);
    EXPECT_TRUE(b.mRunning);
    h.Tick();
    EXPECT_FALSE(b.mRunning);
    ASSERT_EQ(h.mApp.mEnds.size(), 1u);
    EXPECT_EQ(h.mApp.mEnds[0], std::make_pair(true, 3)); // no departed customer: every mood was 5
    EXPECT_TRUE(h.mApp.mProfile->HasSeenFlag(0x4000));
}

TEST(BoardEndTest, ChallengeLostCustomerEndsTheSessionWithAScore)
{
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    level.mSettings.mMode = LEVEL_MODE_CHALLENGE;
    level.mSettings.mStageLevel = 4;
    level.mBatchSize = 3;
    h.Start(h.AddLevel(level));
    Board& b = *h.mBoard;
    EXPECT_EQ(b.mRoundTimer, 6000);
    h.Tick();
    // Batches of three are added until ten are waiting: after three batches there are 9, so a
    // fourth brings 12.
    EXPECT_EQ(b.mQueue.size(), 12u); // topped up to at least ten
    EXPECT_EQ(b.mCustomerCount, 12);
    b.mLost = 1;
    b.mEarnings = 70;
    h.Tick();
    EXPECT_FALSE(b.mRunning);
    // The score is filed under the stage level, 4, with the earnings of 70; the end itself is
    // reported as not won, with rating 0.
    EXPECT_EQ(h.mApp.mChallengeScores, (std::vector<std::pair<int, int>>{{4, 70}}));
    EXPECT_EQ(h.mApp.mEnds, (std::vector<std::pair<bool, int>>{{false, 0}}));
}

TEST(BoardTickTest, QueueTopUpStopsWhenABatchAddsNothing)
{
    BoardHarness h;
    ScriptedLevel level = AdventureLevel();
    level.mSettings.mMode = LEVEL_MODE_CHALLENGE;
    // A top-up that waited only for ten customers would ask for ever here; one empty batch has to
    // be enough to stop it.
    level.mBatchSize = 0; // the source reports success but adds nobody
    h.Start(h.AddLevel(level));
    h.Tick();
    EXPECT_EQ(h.mApp.mBatchesAsked, 1);
    EXPECT_TRUE(h.mBoard->mQueue.empty());
}

TEST(BoardQueryTest, CustomersByWaitTimeTieInSeatingOrder)
{
    BoardHarness h;
    h.Start(h.AddLevel(AdventureLevel()));
    Board& b = *h.mBoard;
    std::vector<Customer*> seated;
    // Equal ages are there on purpose. The longest wait comes first, and the two 30s and the two
    // 10s keep the order they were seated in, which an unstable sort would not promise.
    for (int age : {10, 30, 10, 30, 5}) {
        RefHandle<Customer> c(new Customer);
        c->mAge = age;
        // The local handle goes away after each round, so the raw pointers collected here rely on
        // the board's own hold on its seated customers.
        b.AddSeatedCustomer(c.Get());
        seated.push_back(c.Get());
    }
    std::vector<Customer*> order;
    b.GetCustomersByWaitTime(order);
    EXPECT_EQ(order, (std::vector<Customer*>{seated[1], seated[3], seated[0], seated[2], seated[4]}));
    EXPECT_EQ(b.mSeatedCount, 5);
    // Removing a customer takes it out of the seated count and files it with the departed, where
    // the level rating looks for moods.
    b.RemoveCustomer(seated[1]);
    EXPECT_EQ(b.mSeatedCount, 4);
    EXPECT_EQ(b.mDeparted.size(), 1u);
}

// A floating text of the board rises green with a black shadow for 100
// ticks; a paying customer's is made white, without shadow, and starts late.
TEST(BoardMoneyTest, FloatingTextsAndThePaidText)
{
    BoardHarness h;
    h.Start(h.AddLevel(AdventureLevel()));
    Board& b = *h.mBoard;
    FloatingText* text = b.AddFloatingText("+5", 10, 20, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->mText, "+5");
    EXPECT_EQ(text->mColor, 0x00FF00u);
    // The colour bits are zero for black, so the bits above them must be set to tell a black
    // shadow from none.
    EXPECT_NE(text->mShadowColor, 0u) << "0 would mean no shadow";
    EXPECT_EQ(text->mShadowColor & 0xFFFFFFu, 0u) << "black";
    EXPECT_EQ(text->mFontId, 1);
    EXPECT_FLOAT_EQ(text->mVX, 0.0f);
    EXPECT_FLOAT_EQ(text->mVY, -0.3f);
    EXPECT_FLOAT_EQ(text->mX, 10.0f);
    EXPECT_FLOAT_EQ(text->mY, 20.0f);
    EXPECT_EQ(text->mLifetime, 100);
    EXPECT_EQ(text->mAge, 0);

    RefHandle<Customer> c(new Customer);
    c->mPrice = 30;
    c->mTip = 5;
    c->mMood = 4;
    c->SetBasePosition(300, 460);
    // Read before the payment, so the text is compared with where the customer stood when paying.
    const FPoint at = c->GetPosition();
    b.OnCustomerPaid(c.Get(), 7);
    ASSERT_EQ(b.GetFloatingTexts().GetCount(), 2u);
    // The newest text is at the back; the "+5" from above is still in front of it.
    const FloatingText& paid = *b.GetFloatingTexts().mTexts.back();
    EXPECT_EQ(paid.mText.substr(0, 1), "+");
    EXPECT_EQ(paid.mColor, 0xFFFFFFu);
    EXPECT_EQ(paid.mShadowColor, 0u);
    // The delay of 7 is stored as a negative age, so the text has 7 ticks to go before its age
    // reaches 0.
    EXPECT_EQ(paid.mAge, -7);
    EXPECT_FLOAT_EQ(paid.mX, at.mX);
    EXPECT_FLOAT_EQ(paid.mY, at.mY - 50);
    EXPECT_EQ(b.mServed, 1);
    EXPECT_EQ(b.mTips, 5);
    EXPECT_EQ(b.mSales, 30);
    // Earnings take both parts of the payment, 30 for the order and 5 as tip, while sales and tips
    // are also kept apart.
    EXPECT_EQ(b.mEarnings, 35);
    EXPECT_EQ(b.mMoodSum, 4);
}

} // namespace

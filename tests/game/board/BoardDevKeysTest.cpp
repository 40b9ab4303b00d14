// The developer keys of cheat mode as a table of key, mode and effect, the
// still-background switch players have, and the level list.

#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/dialogs/ListDialog.h"
#include "game/app/GameQueries.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Customer.h"
#include "game/board/FloatingText.h"
#include "game/board/TutorialMgr2.h"
#include "game/kitchen/ConveyorBelt.h"
#include "tests/game/harness/BoardHarness.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

using namespace Kova;

// Cheat mode on for a scope.
class ScopedCheatMode {
public:
    // The initialisers copy both flags before the body overwrites them. The app is held by
    // reference and written to again on destruction, so it must outlive this object; in the tests
    // it belongs to the fixture, which goes after the test body's locals.
    ScopedCheatMode(KovaAppBase& app, bool on) : mApp(app), mKeys(app.mDebugKeysEnabled), mSwitch(gCheatSwitch)
    {
        // Both flags get the same value, so passing false forces cheat mode off, whatever state it
        // was in before.
        app.mDebugKeysEnabled = gCheatSwitch = on;
    }
    ~ScopedCheatMode()
    {
        mApp.mDebugKeysEnabled = mKeys;
        gCheatSwitch = mSwitch;
    }
    // Not copyable, because a copy would put the saved flags back a second time, at the end of its
    // own scope.
    ScopedCheatMode(const ScopedCheatMode&) = delete;
    ScopedCheatMode& operator=(const ScopedCheatMode&) = delete;

private:
    KovaAppBase& mApp;
    bool mKeys;
    bool mSwitch;
};

// Gives every test a harness with three levels that are started by index: 0 and 2 are Adventure, 1
// is Challenge. Tests send characters with Type and then read the board, the profile and the calls
// the harness app recorded.
class BoardDevKeysTest : public ::testing::Test {
protected:
    // An Adventure level (goal 1000, ten queued customers) and a Challenge level.
    void SetUp() override
    {
        // The order fixes the indices that the tests pass to Start. Challenge sits in the middle
        // so that a list of Adventure levels has a gap, which makes row numbers and level indices
        // differ.
        for (int mode : {LEVEL_MODE_ADVENTURE, LEVEL_MODE_CHALLENGE, LEVEL_MODE_ADVENTURE}) {
            KovaTest::ScriptedLevel level;
            level.mSettings.mMode = mode;
            level.mSettings.mEarningGoal = 1000;
            level.mSettings.mId = mode == LEVEL_MODE_CHALLENGE ? "rush" : "diner";
            level.mSettings.mStage = 1;
            // Read before AddLevel, so the three levels are numbered 1, 2 and 3 within stage 1;
            // the last one appears as "1-03" in the level list.
            level.mSettings.mStageLevel = int(mHarness.mApp.mLevels.size()) + 1;
            // The queue gives the win keys customers to settle. Ten of them make the sums easy to
            // check: a mood sum of 40 is an average of 4.
            level.mBuild = [](Board& board) {
                for (int i = 0; i < 10; ++i)
                    board.mQueue.emplace_back(new Customer);
            };
            mHarness.AddLevel(level);
        }
    }

    // Sends one character through the widget manager. Focus is set first so that the board is the
    // widget that receives it. Control keys are passed as their character codes, the letter's
    // place in the alphabet: Ctrl+P is 16.
    void Type(uint16_t ch)
    {
        mHarness.mApp.mWidgetManager->SetFocus(mHarness.mBoard);
        mHarness.mApp.mWidgetManager->KeyChar(ch);
    }
    Board& B() { return *mHarness.mBoard; }
    TozzleProfile& Profile() { return *mHarness.mApp.mProfile; }

    KovaTest::BoardHarness mHarness;
};

TEST_F(BoardDevKeysTest, WithoutCheatModeOnlyStillBackground)
{
    ScopedCheatMode cheats(mHarness.mApp, false);
    mHarness.Start(0);
    // Each of these characters does something in cheat mode: win, add money, change the belt
    // spacing, win with moods 4 or 5, leave the level. Here the level must keep running with no
    // money earned.
    for (uint16_t ch : {uint16_t('u'), uint16_t('*'), uint16_t('z'), uint16_t(5), uint16_t('~')})
        Type(ch);
    EXPECT_TRUE(B().mRunning);
    EXPECT_EQ(B().mEarnings, 0);
    EXPECT_TRUE(mHarness.mApp.mLeaves.empty());
    // The same letter has two meanings: without cheat mode it switches the still background, in
    // cheat mode it switches the speed timer and w takes over the background.
    Type('s');
    EXPECT_TRUE(Profile().mStillBackground);
    ASSERT_EQ(B().GetFloatingTexts().GetCount(), 1u);
    const FloatingText& text = *B().GetFloatingTexts().mTexts.back();
    EXPECT_EQ(text.mLifetime, 200);
    EXPECT_EQ(text.mColor, 0xFFFFFFu);
    EXPECT_EQ(text.mX, 400.0f);
    EXPECT_EQ(text.mY, 200.0f);
    // The upper-case letter works like the lower-case one, so this second press turns the switch
    // off again.
    Type('S');
    EXPECT_FALSE(Profile().mStillBackground);
}

TEST_F(BoardDevKeysTest, KeysInCheatMode)
{
    // One row per key: start mLevel, run mBefore if there is one, type mKey, then run mCheck. No
    // update runs between the key and the check, so only immediate effects are seen.
    struct Case {
        const char* mName;
        int mLevel;
        uint16_t mKey;
        std::function<void(Board&)> mBefore;
        std::function<void(Board&, KovaTest::HarnessApp&)> mCheck;
    };
    const Case cases[] = {
        {"u wins with the goal", 0, 'u', nullptr,
         [](Board& b, KovaTest::HarnessApp& app) {
             // Goal plus tips: 1000 in sales and 400 in tips. The shown money has to jump to the
             // same sum at once instead of counting up to it.
             EXPECT_EQ(b.mEarnings, 1400);
             EXPECT_EQ(b.mShownMoney, 1400);
             EXPECT_EQ(b.mTips, 400);
             EXPECT_EQ(b.mSales, 1000);
             EXPECT_EQ(b.mMoodSum, 40);
             EXPECT_EQ(b.mDeparted.size(), 10u);
             EXPECT_TRUE(b.mWonByKey);
             EXPECT_EQ(b.mRightClickServes, 100);
             EXPECT_FALSE(app.mEnds.empty());
         }},
        {"u keeps earnings above the goal", 0, 'u', [](Board& b) { b.mEarnings = 1500; },
         [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mEarnings, 1500); }},
        {"U leaves a third", 0, 'U', nullptr,
         [](Board& b, KovaTest::HarnessApp&) {
             // A third of the goal in whole numbers, 1000 / 3 = 333. With 400 in tips and 100 of
             // power-up money this makes the 833 earned, which stays below the goal of 1000.
             EXPECT_EQ(b.mSales, 333);
             EXPECT_EQ(b.mTips, 400);
             EXPECT_EQ(b.mPowerupMoney, 100);
             EXPECT_EQ(b.mEarnings, 833);
             EXPECT_EQ(b.mMoodSum, 23);
         }},
        {"Ctrl+P: every mood 5", 0, 16, nullptr,
         [](Board& b, KovaTest::HarnessApp&) {
             for (const auto& c : b.mDeparted)
                 EXPECT_EQ(c->mMood, 5);
         }},
        {"Ctrl+E: moods 4 or 5", 0, 5, nullptr,
         [](Board& b, KovaTest::HarnessApp&) {
             // The key may give a customer either mood, so the check accepts both instead of a
             // fixed sum.
             for (const auto& c : b.mDeparted)
                 EXPECT_TRUE(c->mMood == 4 || c->mMood == 5);
         }},
        {"u in Challenge sets no money", 1, 'u', nullptr,
         [](Board& b, KovaTest::HarnessApp& app) {
             // In Challenge the key still ends the level, but sales stay at 0 and no customer is
             // moved to the departed ones.
             EXPECT_EQ(b.mSales, 0);
             EXPECT_TRUE(b.mDeparted.empty());
             EXPECT_FALSE(app.mEnds.empty());
         }},
        {"+ adds 500", 0, '+', nullptr,
         [](Board& b, KovaTest::HarnessApp&) {
             EXPECT_EQ(b.mEarnings, 500);
             EXPECT_EQ(b.mShownMoney, 500);
         }},
        {"- takes 500", 0, '-', nullptr, [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mEarnings, -500); }},
        {"* saturates at the top", 0, '*', [](Board& b) { b.mEarnings = b.mRoundEarnings = INT_MAX - 10; },
         [](Board& b, KovaTest::HarnessApp&) {
             // The case starts 10 below INT_MAX, so a larger gain would overflow a signed int; the
             // sum must stop at the limit, and the shown money with it.
             EXPECT_EQ(b.mEarnings, INT_MAX);
             EXPECT_EQ(b.mShownMoney, INT_MAX);
         }},
        {"& saturates at the bottom", 0, '&', [](Board& b) { b.mEarnings = b.mRoundEarnings = INT_MIN + 10; },
         [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mEarnings, INT_MIN); }},
        {"/ in Challenge", 1, '/', nullptr, [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mRound, 1); }},
        {"? in Challenge", 1, '?', nullptr, [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mRound, -1); }},
        {"/ outside Challenge", 0, '/', nullptr, [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mRound, 0); }},
        {"h: all happy for long", 0, 'h', nullptr,
         [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mAllHappyTimer, 10000000); }},
        {"h again: off", 0, 'h', [](Board& b) { b.mAllHappyTimer = 5; },
         [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mAllHappyTimer, 0); }},
        {"s: speed on", 0, 's', nullptr, [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mSpeedTimer, 1000000000); }},
        {"s again: speed off", 0, 's', [](Board& b) { b.mSpeedTimer = 7; },
         [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mSpeedTimer, 0); }},
        {"w: still background", 0, 'W', nullptr,
         [](Board& b, KovaTest::HarnessApp&) { EXPECT_TRUE(b.GetProfile()->mStillBackground); }},
        {"~ in Adventure: the map", 0, '~', nullptr,
         [](Board&, KovaTest::HarnessApp& app) { EXPECT_EQ(app.mLeaves, std::vector<std::string>{"map"}); }},
        {"~ in Challenge: the mode screen", 1, '~', nullptr,
         [](Board&, KovaTest::HarnessApp& app) { EXPECT_EQ(app.mLeaves, std::vector<std::string>{"challenge"}); }},
        {"Ctrl+R: choices picked, level again", 2, 18, nullptr,
         [](Board& b, KovaTest::HarnessApp& app) {
             EXPECT_EQ(app.mAutoPicks, std::vector<int>{2});
             // Only the last entry counts, because the loop below does not clear mLoadsAsked and
             // it still holds the loads of earlier cases.
             EXPECT_EQ(app.mLoadsAsked.back(), 2);
             EXPECT_TRUE(b.mRunning);
         }},
        {"Ctrl+T: seen flags cleared", 0, 20, nullptr,
         [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.GetProfile()->mSeenFlags, 0); }},
        {"Ctrl+S outside a lesson: nothing", 0, 19, nullptr,
         [](Board& b, KovaTest::HarnessApp&) { EXPECT_EQ(b.mQueue.size(), 10u); }},
        {"digit outside a lesson: no lesson", 0, '1', nullptr,
         [](Board& b, KovaTest::HarnessApp&) { EXPECT_FALSE(b.mTutorial->IsActive()); }},
    };
    ScopedCheatMode cheats(mHarness.mApp, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // All cases share one app, so its records are emptied first. Otherwise the end recorded by
        // the first u would satisfy every later check for an end, and the second ~ case would find
        // two leaves instead of one.
        mHarness.mApp.mEnds.clear();
        mHarness.mApp.mLeaves.clear();
        mHarness.mApp.mAutoPicks.clear();
        // The w case expects the switch to end up on, so it has to start from off.
        Profile().mStillBackground = false;
        // Sets bits 0 to 30 before the level starts, so that no lesson opens and takes over the
        // digit and money keys. It also gives Ctrl+T something to clear.
        Profile().mSeenFlags = 0x7FFFFFFF;
        mHarness.Start(c.mLevel);
        // Runs after Start so that the new level does not undo the values it sets. Rows without
        // preparation hold an empty function, and calling that would throw.
        if (c.mBefore)
            c.mBefore(B());
        Type(c.mKey);
        c.mCheck(B(), mHarness.mApp);
    }
}

TEST_F(BoardDevKeysTest, BeltSpacingWraps)
{
    ScopedCheatMode cheats(mHarness.mApp, true);
    // The spacing is static and outlasts the board, so it is kept here and put back at the end for
    // the tests that follow.
    const int saved = ConveyorBelt::GetSpacing();
    mHarness.Start(0);
    struct Case {
        int mFrom;
        uint16_t mKey;
        int mTo;
    };
    // Steps of 5 within 50 to 100, both ends included. Going up, 100 would become 105 and wraps to
    // 50; going down, 50 would become 45 and wraps to 100, while 55 lands on 50 and stays.
    for (const Case& c : {Case{60, 'z', 65}, Case{100, 'z', 50}, Case{50, 'Z', 100}, Case{55, 'Z', 50}}) {
        ConveyorBelt::SetSpacing(c.mFrom);
        Type(c.mKey);
        EXPECT_EQ(ConveyorBelt::GetSpacing(), c.mTo) << c.mFrom << " " << char(c.mKey);
        // Still one text after each of the four keys: a new message takes the place of the
        // previous one instead of piling up.
        ASSERT_EQ(B().GetFloatingTexts().GetCount(), 1u);
        EXPECT_EQ(B().GetFloatingTexts().mTexts[0]->mText, "Belt Spacing: " + std::to_string(c.mTo));
    }
    ConveyorBelt::SetSpacing(saved);
}

TEST_F(BoardDevKeysTest, LessonKeysDuringALesson)
{
    ScopedCheatMode cheats(mHarness.mApp, true);
    // The flags and the play level must be set before Start, since starting the level is what
    // opens the first lesson for a new player.
    Profile().mSeenFlags = 0;
    Profile().mPlayLevel = 0;
    mHarness.Start(0);
    ASSERT_TRUE(B().mTutorial->IsActive()); // lesson 1 on a new player's first level
    struct Case {
        uint16_t mKey;
        int mLesson;     // the lesson bit running afterwards
        int mLastLesson; // gLastLesson afterwards
    };
    // "$", "&" and "*" are the shifted 4, 7 and 8: lessons 14, 17 and 18 do not exist.
    const Case cases[] = {{'3', LESSON_MACHINE, 3}, {'0', LESSON_SAMPLES, 10}, {'$', 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(char(c.mKey));
        // The keys have their lesson meaning only while a lesson runs, so one is started again if
        // the previous key left none.
        if (!B().mTutorial->IsActive())
            B().mTutorial->StartLessonByIndex(1);
        Type(c.mKey);
        EXPECT_EQ(B().mTutorial->mLesson, c.mLesson);
        EXPECT_EQ(gLastLesson, c.mLastLesson);
        EXPECT_EQ(B().mEarnings, 0); // no money and no power-up
    }
    // Ctrl+Q: the last lesson again; Ctrl+S ends the running lesson.
    gLastLesson = 4;
    Type(17);
    // gLastLesson holds a lesson's index while mLesson holds its bit: index 4 comes back as
    // LESSON_OVEN.
    EXPECT_EQ(B().mTutorial->mLesson, LESSON_OVEN);
    Type(19);
    EXPECT_FALSE(B().mTutorial->IsActive());
    // Ending a lesson by key also marks it as seen; the flags were all clear when this test began.
    EXPECT_TRUE(Profile().HasSeenFlag(LESSON_OVEN));
    gLastLesson = 1;
}

TEST_F(BoardDevKeysTest, CtrlNPastTheLastLevelFallsBack)
{
    ScopedCheatMode cheats(mHarness.mApp, true);
    mHarness.Start(2); // the last level
    Type(14);
    // The levels are 0 to 2, so the play level now points one past the end, and the game goes to
    // the map instead of loading it.
    EXPECT_EQ(Profile().mPlayLevel, 3);
    EXPECT_EQ(mHarness.mApp.mLeaves, std::vector<std::string>{"map"});
    // The next start loads a level the game file has.
    B().StartLevel();
    EXPECT_TRUE(B().mRunning);
    // Asks only that the level exists, so the test does not tie down which one is chosen as the
    // fallback.
    EXPECT_TRUE(mHarness.mApp.HasLevel(mHarness.mApp.mLoadsAsked.back()));
}

TEST_F(BoardDevKeysTest, LevelListOfTheCurrentMode)
{
    ScopedCheatMode cheats(mHarness.mApp, true);
    mHarness.Start(2);
    Type('l');
    auto* dialog = dynamic_cast<ListDialog*>(mHarness.mApp.GetDialog(0));
    ASSERT_NE(dialog, nullptr);
    ListWidget& list = *dialog->mList;
    ASSERT_EQ(list.mLines.size(), 2u); // the two Adventure levels
    EXPECT_EQ(list.mLines[0].ToNarrow(), " 1. 1-01 - diner");
    EXPECT_EQ(list.mLines[1].ToNarrow(), " 2. 1-03 - diner");
    // The row's data is the level index, not the row number: row 1 stands for level 2 because the
    // Challenge level at index 1 is left out. The current level's row is the one selected.
    EXPECT_EQ(list.GetLineData(1), 2);
    EXPECT_EQ(list.mSelectIdx, 1);
    EXPECT_EQ(dialog->mX, 150);
    EXPECT_EQ(dialog->mY, 100);
    EXPECT_EQ(dialog->mWidth, 500);
    EXPECT_EQ(dialog->mHeight, 400);
    // Picking the first row starts that level.
    list.SetSelect(0);
    B().DialogButtonActivated(0, 1000);
    EXPECT_EQ(mHarness.mApp.GetDialog(0), nullptr);
    EXPECT_EQ(Profile().mPlayLevel, 0);
    EXPECT_EQ(mHarness.mApp.mLoadsAsked.back(), 0);
}

} // namespace

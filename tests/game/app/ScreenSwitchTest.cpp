// Screen switching under the bun transition, on the real game headless with
// the application's update count as the clock: when the start sound plays,
// when the screen is covered, switched and uncovered, replaced requests,
// deferred dialog kills, result badges, and the requests' edge cases.

#include "game/app/TransitionScreen.h"
#include "game/board/Board.h"
#include "game/levels/LevelSettings.h"
#include "game/screens/EndLevelScreen.h"
#include "game/screens/ModeScreen.h"
#include "game/screens/StoryScreen.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/graphics/ImageFilters.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/app/MenuTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

// The veil ends as one colour, that of its last band, and stays inside its rectangle.
TEST(TransitionVeilTest, BandsEndInTheLastBandsColour)
{
    // The expected hues fit bands of 50 rows, each 10 further in hue than the one before: 50 rows
    // end in the first band with hue 0, the 51st row already opens a second with hue 10, and 120
    // rows reach into a third with hue 20.
    struct Case
    {
        int mHeight;
        int mLastHue;
    };
    for (const Case& c : {Case{50, 0}, Case{51, 10}, Case{120, 20}})
    {
        auto canvas = KovaTest::MakeSolidImage(30, 200, 0xFF000000u);
        Graphics g(canvas.get());
        TransitionScreen::DrawVeilBands(&g, 5, 5, 20, c.mHeight);
        const uint32_t want = HSLToRGB(c.mLastHue, 255, 128);
        // The rectangle starts at (5, 5) and is 20 wide, so it owns columns 5 to 24 and rows 5 to
        // 4 + mHeight. The first two checks read its opposite corners, the next two the first
        // pixel below it and the first to its right, which must keep the canvas's black.
        EXPECT_EQ(GetImagePixel(canvas.get(), 5, 5), want) << c.mHeight;
        EXPECT_EQ(GetImagePixel(canvas.get(), 24, 4 + c.mHeight), want) << c.mHeight;
        EXPECT_EQ(GetImagePixel(canvas.get(), 5, 5 + c.mHeight), 0xFF000000u) << c.mHeight;
        EXPECT_EQ(GetImagePixel(canvas.get(), 25, 5), 0xFF000000u) << c.mHeight;
    }
}

class ScreenSwitchTest : public MenuFixture
{
protected:
    // A null mTransition stays null through the cast, so tests can check the result before they
    // use it.
    TransitionScreen* Transition() { return static_cast<TransitionScreen*>(mApp->mTransition); }
};

TEST_F(ScreenSwitchTest, PlayRunsTheBunsOverTheSwitch)
{
    StartGame(20);
    FinishIntro();
    RecordSounds();
    // Read before the click, so that the sound's logged update can be given relative to it: the
    // start sound belongs to the first update after the click, start + 1.
    const int start = mApp->mUpdateCount;
    KovaTest::ClickWidget(*mApp, KovaTest::Menu(*mApp)->GetButton(MainMenu::kPlay));
    ASSERT_NE(Transition(), nullptr);

    const int top = IMAGE_SW_GIANTBUN_TOP->mHeight;
    const int bottom = IMAGE_SW_GIANTBUN_BOTTOM->mHeight;
    int switchedAt = -1;
    int goneAt = -1;
    for (int clock = 1; clock <= 50; ++clock)
    {
        ASSERT_TRUE(mApp->UpdateOnce());
        // Only the first sighting is kept; the map screen stays set for the rest of the loop and
        // would otherwise push the value on to 50.
        if (switchedAt < 0 && mApp->mMapScreen)
            switchedAt = clock;
        if (goneAt < 0 && !mApp->mTransition)
            goneAt = clock;
        if (clock == 1)
        {
            // The whole log is compared, so any other sound played by the first update would fail
            // here too.
            EXPECT_EQ(mSounds->mSounds->PlayedLog(),
                      std::to_string(SOUND_TRANSITION_START) + "@" + std::to_string(start + 1) + " ");
        }
        // The transition is gone after update 50, and its clock can't be read then.
        if (mApp->mTransition)
        {
            // Covered means that the top bun rests at y 0 and the bottom bun's lower edge meets
            // row 600. That holds from clock 19 to 31, both included, so the switch at 31 still
            // happens behind closed buns.
            const auto [topY, bottomY] = TransitionScreen_Buns::BunPositions(Transition()->GetClock(), 600, top, bottom);
            const bool covered = topY == 0 && bottomY == 600 - bottom;
            EXPECT_EQ(covered, clock >= 19 && clock <= 31) << "clock " << clock;
            EXPECT_EQ(Transition()->GetClock(), clock);
        }
    }
    EXPECT_EQ(switchedAt, 31) << "a level 20 player goes to the map";
    EXPECT_EQ(goneAt, 50);
    EXPECT_EQ(mApp->mMainMenu, nullptr);
    EXPECT_EQ(mSounds->mSounds->PlayedIds().size(), 1u) << "the start sound plays once";
}

TEST_F(ScreenSwitchTest, ScreensAreFrozenWhileTheTransitionRuns)
{
    StartGame(20);
    FinishIntro();
    mApp->GoToFameScreen();
    // Checked before any update has run: the request itself takes updates and mouse input from the
    // old screen.
    EXPECT_EQ(mApp->mMainMenu->mFlagsMod.mRemoveFlags, WidgetFlagUpdate | WidgetFlagAllowMouse);
    ASSERT_TRUE(RunUpdates(*mApp, 31));
    ASSERT_NE(mApp->mFameScreen, nullptr);
    EXPECT_NE(mApp->mFameScreen->mFlagsMod.mRemoveFlags, 0) << "the new screen is frozen too";
    // 31 + 19 makes 50, the update at which the transition ends and gives the new screen its flags
    // back.
    ASSERT_TRUE(RunUpdates(*mApp, 19));
    EXPECT_EQ(mApp->mTransition, nullptr);
    EXPECT_EQ(mApp->mFameScreen->mFlagsMod.mRemoveFlags, 0);
}

TEST_F(ScreenSwitchTest, SecondRequestReplacesTheFirstWhoseCallbackNeverRuns)
{
    StartGame(20);
    FinishIntro();
    mApp->GoToFameScreen();
    // At clock 20 the buns already cover the screen, but the switch at 31 is still to come, so the
    // first request is pending when the second arrives.
    ASSERT_TRUE(RunUpdates(*mApp, 20));
    mApp->GoToModeScreen(true);
    EXPECT_EQ(Transition()->GetClock(), 0);
    // 60 updates outlast both the 11 the first request still needed and the full 50 of the second,
    // so a surviving first callback would have shown itself.
    ASSERT_TRUE(RunUpdates(*mApp, 60));
    EXPECT_EQ(mApp->mFameScreen, nullptr);
    auto* mode = dynamic_cast<ModeScreen*>(mApp->mModeScreen);
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->mMode);
    EXPECT_EQ(mApp->mTransition, nullptr);
}

TEST_F(ScreenSwitchTest, DeferredDialogsCloseWhenTheScreenIsCovered)
{
    StartGame(20);
    FinishIntro();
    struct Case
    {
        int mHandedAt; // clock when the dialog is handed over
        int mGoneAt;   // clock at which it is closed
    };
    // A dialog handed over before the switch waits for clock 31, whether it came at 0 or 30. From
    // 31 on there is nothing left to wait for, so one handed over at 40 is gone at 40.
    const Case cases[] = {{0, 31}, {5, 31}, {30, 31}, {31, 31}, {40, 40}};
    for (const Case& c : cases)
    {
        mApp->GoToFameScreen();
        ASSERT_TRUE(RunUpdates(*mApp, c.mHandedAt));
        mApp->DoDialog(30, false, DualString("x"), DualString("y"), DualString("OK"), 3);
        mApp->KillDialogAfterTransition(30);
        // A dialog closed within the call itself counts as gone at the hand-over clock, and the
        // loop below is then skipped.
        int goneAt = mApp->GetDialog(30) ? -1 : c.mHandedAt;
        for (int clock = c.mHandedAt + 1; clock <= 50 && goneAt < 0; ++clock)
        {
            ASSERT_TRUE(mApp->UpdateOnce());
            if (!mApp->GetDialog(30))
                goneAt = clock;
        }
        EXPECT_EQ(goneAt, c.mGoneAt) << "handed at " << c.mHandedAt;
        // Runs the rest of the transition out, so that the next case's request starts from clock 0
        // with none under way.
        ASSERT_TRUE(RunUpdates(*mApp, 50));
    }
    mApp->KillDialogAfterTransition(31); // no such dialog: nothing happens
    EXPECT_EQ(mApp->mTransition, nullptr);
}

TEST_F(ScreenSwitchTest, SkippedTransitionRunsTheSwitchAtOnce)
{
    StartGame(20);
    FinishIntro();
    mApp->mSkipNextTransition = true;
    mApp->GoToFameScreen();
    // No update runs between the request and this check, so the switch must happen inside
    // GoToFameScreen. The flag serves one request and is cleared by it.
    EXPECT_NE(mApp->mFameScreen, nullptr);
    EXPECT_EQ(mApp->mTransition, nullptr);
    EXPECT_FALSE(mApp->mSkipNextTransition);
}

struct LevelEndCase
{
    const char* mName;
    int mMode;
    bool mPassed;
    int mBadge;
    ResourceId mSound; // RESOURCE_ID_NONE: none
    int mShownBadge;
    int mStands; // updates the clock stands still
};

// The base is already a test fixture, so only the parameter interface is added.
class LevelEndTest : public ScreenSwitchTest, public ::testing::WithParamInterface<LevelEndCase>
{
};

TEST_P(LevelEndTest, SoundBadgeAndWait)
{
    const LevelEndCase& c = GetParam();
    StartGame(20);
    FinishIntro();
    auto* board = new Board(mApp.get(), mApp.get());
    // The mode is set before the board is handed over, since EndLevel picks sound and badge by it.
    board->mSettings->mMode = c.mMode;
    mApp->mSkipNextTransition = true;
    mApp->GoToBoard(board);
    ASSERT_EQ(mApp->mBoard, board);
    // Recording starts once the board is up, so the list below holds only what EndLevel plays.
    RecordSounds();
    mApp->EndLevel(c.mPassed, c.mBadge);
    const std::vector<int> want =
        c.mSound == RESOURCE_ID_NONE ? std::vector<int>{} : std::vector<int>{ResourceIds::GetSoundById(c.mSound)};
    EXPECT_EQ(mSounds->mSounds->PlayedIds(), want);
    ASSERT_NE(Transition(), nullptr);
    EXPECT_EQ(Transition()->GetBadge(), c.mShownBadge);
    int updates = 0;
    // The clock stays at 0 while the badge stands. The update that moves it to 1 is counted as
    // well, hence the minus one below: a stand of 99 takes 100 updates. The limit of 300 ends the
    // loop if the clock never starts.
    while (Transition()->GetClock() == 0 && updates < 300)
    {
        ASSERT_TRUE(mApp->UpdateOnce());
        ++updates;
    }
    EXPECT_EQ(updates - 1, c.mStands);
    EXPECT_TRUE(mApp->mMusicPausedForEndLevel);
    // The clock is at 1 here, so 30 more updates bring it to 31, where the screens switch.
    ASSERT_TRUE(RunUpdates(*mApp, 30));
    auto* end = dynamic_cast<EndLevelScreen*>(mApp->mEndLevelScreen);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mBoard, board) << "the end-level screen takes the finished board";
    EXPECT_EQ(mApp->mBoard, nullptr);
}

// A shown badge of 0 starts the buns at once, 3 holds them for 149 updates and the other badges
// here for 99. A passed Challenge or Relax level shows 4 in place of a lower badge, as Relax turns
// 2 into 4, but Relax keeps 3. A failed Challenge level stays at 0.
const LevelEndCase kLevelEndCases[] = {
    {"PassedChallengeShowsFour", LEVEL_MODE_CHALLENGE, true, 0, SOUND_LEVELCOMPLETE_ID, 4, 99},
    {"FailedAdventureNoBadge", LEVEL_MODE_ADVENTURE, false, 0, SOUND_LEVELFAIL_ID, 0, 0},
    {"PassedAdventureNoBadge", LEVEL_MODE_ADVENTURE, true, 0, SOUND_LEVELCOMPLETE_ID, 0, 0},
    {"LevelUp", LEVEL_MODE_ADVENTURE, true, 1, SOUND_LEVELCOMPLETE_ID, 1, 99},
    {"Expert", LEVEL_MODE_ADVENTURE, true, 2, SOUND_EXPERTBADGE_ID, 2, 99},
    {"PerfectStandsLonger", LEVEL_MODE_ADVENTURE, true, 3, SOUND_PERFECT_ID, 3, 149},
    {"RelaxKeepsPerfect", LEVEL_MODE_RELAX, true, 3, SOUND_PERFECT_ID, 3, 149},
    {"RelaxPassedBecomesFour", LEVEL_MODE_RELAX, true, 2, SOUND_LEVELCOMPLETE_ID, 4, 99},
    {"FailedChallengeKeepsBadge", LEVEL_MODE_CHALLENGE, false, 0, SOUND_LEVELFAIL_ID, 0, 0},
    {"UnknownBadgeNoSound", LEVEL_MODE_ADVENTURE, true, 7, RESOURCE_ID_NONE, 7, 99},
};

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LevelEndTest, ::testing::ValuesIn(kLevelEndCases),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_F(ScreenSwitchTest, PreloadedBoardIsShownAsItIs)
{
    StartGame(20);
    FinishIntro();
    auto* preloaded = new Board(mApp.get(), mApp.get());
    // An arbitrary mark: it must survive the switch and all 50 updates of the transition.
    preloaded->mTick = 77;
    mApp->GoToBoard(preloaded);
    ASSERT_TRUE(RunUpdates(*mApp, 50));
    EXPECT_EQ(mApp->mBoard, preloaded);
    EXPECT_EQ(preloaded->mTick, 77) << "a preloaded board is not restarted";
    EXPECT_EQ(mApp->mPreloadedBoard, nullptr);
    EXPECT_EQ(mApp->mWidgetManager->mFocusWidget, preloaded);
    EXPECT_TRUE(mApp->mBoxes.empty());
}

TEST_F(ScreenSwitchTest, NewBoardStartsTheProfilesLevel)
{
    StartGame(20);
    FinishIntro();
    mApp->GoToBoard(nullptr);
    // The new board loads the profile's level from the game file and plays it.
    ASSERT_TRUE(RunUpdates(*mApp, 31));
    EXPECT_TRUE(mApp->mBoxes.empty());
    auto* board = dynamic_cast<Board*>(mApp->mBoard);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->mRunning);
    EXPECT_FALSE(board->mTargets.empty());
}

TEST_F(ScreenSwitchTest, StoryAndMapRequests)
{
    StartGame(20);
    FinishIntro();
    // A refused story returns false and starts no transition; 8 is still accepted, 9 is not.
    EXPECT_FALSE(mApp->GoToStory(9, false));
    EXPECT_EQ(mApp->mTransition, nullptr);
    EXPECT_TRUE(mApp->GoToStory(8, true));
    ASSERT_TRUE(RunUpdates(*mApp, 50));
    auto* story = dynamic_cast<StoryScreen*>(mApp->mStoryScreen);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->mStory, 8);

    struct Case
    {
        int mMaxLevel, mCurLevel, mGame;
        bool mPending, mFromMenu;
        int mStage;
        const char* mWant; // "story<page>", "map<reveal>" or "none"
    };
    // A story comes up only on the way from the menu: level 30 with one pending gives story 2, but
    // the map of stage 3 otherwise. Game 0 at level 0 gets story 0 even with none pending, while
    // game 1 goes to the map. At 135 nothing is requested. Stage 0 gives a reveal of -1 and stage
    // 9 one of -100.
    const Case cases[] = {
        {0, 0, 0, false, true, 3, "story0"},     {30, 30, 0, true, true, 3, "story2"},
        {130, 134, 0, true, true, 3, "story8"},  {135, 135, 0, true, true, 3, "none"},
        {30, 30, 0, true, false, 3, "map3"},     {30, 30, 0, false, true, 0, "map-1"},
        {30, 30, 0, false, true, 9, "map-100"},  {0, 0, 1, false, true, 2, "map2"},
    };
    for (const Case& c : cases)
    {
        mProfile->mCurGame = c.mGame;
        mProfile->CurrentGame().mMaxLevel = c.mMaxLevel;
        mProfile->CurrentGame().mCurLevel = c.mCurLevel;
        mProfile->CurrentGame().mStoryPending = c.mPending;
        mApp->GoToMapOrStory(c.mFromMenu, c.mStage);
        std::string got = "none";
        // Without a transition the screen of the case before is still up, story 8 when the "none"
        // case runs, so the screens are read only if a request was made.
        if (mApp->mTransition)
        {
            ASSERT_TRUE(RunUpdates(*mApp, 50));
            if (auto* s = dynamic_cast<StoryScreen*>(mApp->mStoryScreen))
                got = "story" + std::to_string(s->mStory);
            else if (mApp->mMapScreen)
                got = "map" + KovaTest::MapReveal(*mApp);
        }
        EXPECT_EQ(got, c.mWant) << c.mMaxLevel << "/" << c.mCurLevel << " game " << c.mGame;
    }
}

} // namespace

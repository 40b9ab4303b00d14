// The end-level screen on the real game headless: results by mode (expert,
// perfect, bonus, Relax doubling), the progress it writes and saves, the
// step machine's lengths and sounds, the skip, the buttons and where they
// lead in every mode.

#include "game/screens/EndLevelScreen.h"

#include "game/app/GameQueries.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/ParticleMgr.h"
#include "game/kitchen/TipMeter.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelSettings.h"
#include "game/progress/HighScoreMgr.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/BadgeParticle.h"
#include "game/screens/ModeScreen.h"
#include "game/screens/StoryScreen.h"
#include "game/screens/TrophyDialog.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "OruLib/FileUtil.h"
#include "tests/game/screens/LevelScreenFixtures.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cmath>
#include <set>
#include <numeric>

namespace {

using namespace Kova;
using KovaTest::kTransition;
using KovaTest::RunUpdates;

using EndLevelScreenTest = KovaTest::EndLevelFixture;
using KovaTest::BoardSetup;
using KovaTest::Moods;

// --- Results ---

struct ResultCase
{
    const char* mName;
    // 0 is the base game and 1 the second game; the two judge an expert level by different rules,
    // so the same moods can give another result.
    int mGame;
    // The bonus grows with the stage: the cases below expect 50 a stage for an expert level and
    // 100 a stage for a perfect one, so a perfect stage 3 gives 300 and an expert stage 4 gives
    // 200.
    int mStage;
    std::vector<int> mMoods;
    // Whole stars, the average mood with its fraction dropped: two fives and four threes make 22 /
    // 6 = 3.67, which is 3.
    int mRating;
    // Perfect does not imply expert: a level without customers is expected to be perfect with a
    // rating of 0, yet not expert.
    bool mExpert;
    bool mPerfect;
    int mBonus;
};

// Runs a table of customer moods through one app, showing a new screen for each row. The results
// are read straight after Show, because the screen works out rating, badge and bonus before its
// sequence starts.
TEST_F(EndLevelScreenTest, ResultsAndBonusOfAnAdventureLevel)
{
    // In the first row the moods sum to 69 over 15 customers, 4.6, so the average alone would be
    // enough; the single 0 is what denies the expert result. The second row drops that customer
    // and gets 69 / 14 = 4.93 and the bonus.
    const ResultCase cases[] = {
        // Rating 4.6 with one customer who walked out: not expert in the base game.
        {"WalkedOutIsNotExpert", 0, 2, Moods({{5, 13}, {4, 1}, {0, 1}}), 4, false, false, 0},
        {"WithoutThatOneExpert", 0, 2, Moods({{5, 13}, {4, 1}}), 4, true, false, 100},
        {"RatingFourIsExpert", 0, 2, Moods({{5, 6}, {4, 4}}), 4, true, false, 100},
        {"RatingBelowFourIsNot", 0, 2, Moods({{5, 2}, {3, 4}}), 3, false, false, 0},
        {"PerfectStageThree", 0, 3, Moods({{5, 8}}), 5, true, true, 300},
        // The second game: every customer left in mood 4 or 5.
        {"SecondGameFoursAreExpert", 1, 4, Moods({{4, 5}}), 4, true, false, 200},
        {"SecondGameOneThreeIsNot", 1, 4, Moods({{5, 9}, {3, 1}}), 4, false, false, 0},
        // Moods outside 0..5 count as 0 and 5.
        {"MoodsClamped", 0, 1, {9, 7, 6}, 5, true, true, 100},
        {"NoCustomers", 0, 1, {}, 0, false, true, 100},
    };
    if (!Begin(4))
        return;
    for (const ResultCase& c : cases)
    {
        // A passed level moves mPlayLevel on to the next one, so game and level are put back
        // before each row; otherwise later rows would be judged on other levels than 4.
        mProfile->mCurGame = c.mGame;
        mProfile->mPlayLevel = 4;
        BoardSetup setup;
        setup.mStage = c.mStage;
        setup.mMoods = c.mMoods;
        EndLevelScreen* screen = Show(setup);
        ASSERT_NE(screen, nullptr) << c.mName;
        EXPECT_EQ(screen->mRating, c.mRating) << c.mName;
        EXPECT_EQ(screen->mExpert, c.mExpert) << c.mName;
        EXPECT_EQ(screen->mPerfect, c.mPerfect) << c.mName;
        EXPECT_EQ(screen->mBonus, c.mBonus) << c.mName;
        // The default setup earns 550, and the bonus is already added to the board's earnings when
        // the screen appears: the perfect stage 3 row ends at 850. Only the counting up on the
        // screen comes later.
        EXPECT_EQ(screen->mBoard->mEarnings, 550 + c.mBonus) << c.mName;
        EXPECT_EQ(screen->mGroupedCount, int(c.mMoods.size())) << c.mName;
    }
}

// In Relax the bonus does not depend on the stage but equals what the round earned, which is why
// this test sets all three sources of money itself.
TEST_F(EndLevelScreenTest, RelaxPerfectRoundDoublesItsMoney)
{
    if (!Begin(20))
        return;
    BoardSetup setup;
    setup.mMode = LEVEL_MODE_RELAX;
    setup.mMoods = Moods({{5, 4}});
    setup.mSales = 300;
    setup.mTips = 40;
    setup.mPowerupMoney = 10;
    const int before = mProfile->GetRelaxMoney2();
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->mPerfect);
    // 300 sales + 40 tips + 10 power-up money = 350.
    EXPECT_EQ(screen->mBonus, 350);
    // Show adds only the bonus to the profile's sum here: the rise is 350, not the doubled 700.
    EXPECT_EQ(mProfile->GetRelaxMoney2(), before + 350);
    // The best score is taken after the bonus has been added, so it must equal the new sum and not
    // the one read before Show.
    EXPECT_EQ(screen->mBestScore, mProfile->GetRelaxMoney2());
}

// --- Progress ---

TEST_F(EndLevelScreenTest, AdventurePassWritesAndSavesTheProgress)
{
    if (!Begin(4))
        return;
    // The walk through the tips starts from this counter, so the chosen tip is expected at 2 or
    // above, and the saved counter must be one past the tip that was shown.
    mProfile->mEndLevelHint = 2;
    BoardSetup setup;
    setup.mStage = 2;
    setup.mMoods = Moods({{5, 6}, {4, 4}}); // expert: 100 bonus
    // The board is made by hand instead of inside Show because the tip meter has to be full before
    // the screen's results are written; the carry for level 5 is checked below.
    Board* board = MakeBoard(setup);
    board->mTipMeter = RefHandle<TipMeter>(new TipMeter());
    board->mTipMeter->mFill = 1.0f;
    EndLevelScreen* screen = Show(board);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(mProfile->mDirty) << "saved before anything is shown";
    // The expectations that follow read the saved profile, not the one in memory, so they fail if
    // a value was set but did not reach the save.
    const RefHandle<TozzleProfile> saved = Saved();
    // Six fives and four fours make 46 / 10 = 4.6. The profile keeps the fraction, while the
    // screen's mRating holds whole stars only.
    EXPECT_NEAR(saved->GetLevelRating(4), 4.6f, 1e-4);
    EXPECT_TRUE(saved->IsLevelExpert(4));
    // 550 earned plus the expert bonus of 100.
    EXPECT_EQ(saved->GetLevelScore(4), 650);
    EXPECT_EQ(saved->GetCurrentLevel(), 5);
    EXPECT_EQ(saved->GetTipCarryLevel(), 5);
    EXPECT_EQ(saved->mEndLevelHint, screen->mHintIndex + 1);
    EXPECT_GE(screen->mHintIndex, 2);
    EXPECT_EQ(mProfile->mPlayLevel, 5);
    EXPECT_TRUE(screen->mNewLevelReached);
    // -1 means that no story page follows; level 4 does not end a stage.
    EXPECT_EQ(screen->mStoryPage, -1);
}

// The player file could not be opened for reading (a folder stands in its
// place), so the level's save is withheld: the end-level screen says so, and
// the progress stays unsaved in memory.
TEST_F(EndLevelScreenTest, AWithheldSaveOfTheLevelIsToldOnTheScreen)
{
    if (!Begin(4))
        return;
    const std::string file = GetUserDataFolder() + mProfile->GetFileName();
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    mProfile->Load(); // as at the start: left alone, told
    ASSERT_TRUE(mProfile->IsFileKept());
    // The level is set again after Load, so that the test plays level 4 whatever the failed read
    // left in the profile.
    mProfile->mGames[0].mCurLevel = mProfile->mGames[0].mMaxLevel = mProfile->mPlayLevel = 4;
    BoardSetup setup;
    setup.mStage = 2;
    setup.mMoods = Moods({{5, 6}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(mProfile->mDirty) << "the level stays for a later save";
    std::vector<std::string> told;
    // Both notices use the same dialog id, so they are seen one at a time: each is recorded and
    // closed, and later updates bring the next. The limit of 200 updates turns a missing notice
    // into a failed count below instead of an endless loop.
    for (int i = 0; i < 200 && told.size() < 2; ++i)
    {
        ASSERT_TRUE(mApp->UpdateOnce());
        if (Dialog* notice = mApp->GetDialog(MyApp::kSaveNoticeDialogId))
        {
            EXPECT_EQ(mApp->mEndLevelScreen, screen) << "shown on the end-level screen";
            told.push_back(notice->mBody.ToNarrow());
            mApp->KillDialog(MyApp::kSaveNoticeDialogId);
        }
    }
    // This must stop the test when it fails, since the next two lines index both entries. The
    // order matters too: the failed read is told before the withheld save.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], GameStrings::Format(StringId::kSaveNotReadText, DualString(file)).ToNarrow());
    EXPECT_EQ(told[1], GameStrings::Format(StringId::kSaveWithheldText, DualString(file)).ToNarrow());
    EXPECT_TRUE(GetSaveNotices().IsSaveFailing());
    // Standard error heard of the withheld file at the first level's end; the
    // next level's end says nothing more of it.
    testing::internal::CaptureStderr();
    // The second level end repeats the withheld save with the capture already running, so what is
    // captured comes from this second screen alone.
    ASSERT_NE(Show(setup), nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, 5));
    const std::string again = testing::internal::GetCapturedStderr();
    EXPECT_EQ(again.find(mProfile->GetFileName()), std::string::npos) << again;
    // Later tests of the process start on a folder without it.
    std::filesystem::remove(file);
    // The notices are reached through a global accessor, so the failing state is cleared here to
    // keep it out of later tests.
    GetSaveNotices().Clear();
}

TEST_F(EndLevelScreenTest, AdventurePassEntersTheHighScores)
{
    if (!Begin(4))
        return;
    ASSERT_EQ(mProfile->SetLevelScore(0, 900000), 900000); // a total that places first
    BoardSetup setup;
    setup.mMoods = Moods({{3, 4}});
    ASSERT_NE(Show(setup), nullptr);
    const auto& list = mApp->mHighScoreMgr->mAdventureList.mEntries;
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front()->mScore, mProfile->GetTotal());
    EXPECT_EQ(list.front()->mProfileId, mProfile->mId);
    // A second manager loads the list from disk, which shows that the entry was written and is not
    // just held in the app's own manager.
    HighScoreMgr reread(mApp->GetProfileHost());
    ASSERT_TRUE(reread.LoadHighScores()) << "highscores.dat written";
    ASSERT_FALSE(reread.mAdventureList.mEntries.empty());
    EXPECT_EQ(reread.mAdventureList.mEntries.front()->mScore, mProfile->GetTotal());
}

// Level 14 is the last of its stage. The buttons at the left and right are hidden, so the middle
// one, labelled for the story, is the way on; the pending story is saved before the player presses
// it.
TEST_F(EndLevelScreenTest, EndOfAStageOpensItsStoryPage)
{
    if (!Begin(14))
        return;
    BoardSetup setup;
    setup.mMoods = Moods({{3, 5}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mStoryPage, 1);
    EXPECT_TRUE(Saved()->IsStoryPending());
    EXPECT_FALSE(screen->mLeftButton->mVisible);
    EXPECT_FALSE(screen->mRightButton->mVisible);
    EXPECT_TRUE(screen->mMiddleButton->mVisible);
    EXPECT_EQ(screen->mMiddleButton->mLabel, GameStrings::Get(StringId::kEndStory));
    Press(*screen, EndLevelScreen::kMiddleId);
    auto* story = dynamic_cast<StoryScreen*>(mApp->mStoryScreen);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->mStory, 1);
}

TEST_F(EndLevelScreenTest, ReplayOfAStageEndOpensNoStory)
{
    if (!Begin(40))
        return;
    // The same level as in the test above, but the profile has already reached 40. The story
    // depends on reaching a new level, not on the level's number.
    mProfile->mPlayLevel = 14;
    BoardSetup setup;
    setup.mMoods = Moods({{3, 5}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mStoryPage, -1);
    EXPECT_FALSE(screen->mNewLevelReached);
    EXPECT_TRUE(screen->mRightButton->mVisible);
}

// Story page 8 comes after the second game's last level, 119. It is not stored as pending, and the
// middle button leads to the credits instead of a story screen.
TEST_F(EndLevelScreenTest, LastLevelOfTheSecondGameLeadsToTheCredits)
{
    if (!Begin(119, 1))
        return;
    BoardSetup setup;
    setup.mMoods = Moods({{4, 5}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mStoryPage, 8);
    EXPECT_FALSE(Saved()->IsStoryPending());
    Press(*screen, EndLevelScreen::kMiddleId);
    EXPECT_NE(mApp->mCreditsScreen, nullptr);
}

TEST_F(EndLevelScreenTest, FailedLevelShowsAllAtOnceAndRetries)
{
    if (!Begin(7))
        return;
    BoardSetup setup;
    setup.mMoods = Moods({{2, 5}, {0, 2}});
    setup.mSales = 100;
    setup.mPassed = false;
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->mGoalReached);
    // A failed level skips the start, the tally and the stars and begins in its own step.
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepFailed);
    EXPECT_EQ(screen->mRightButton->mLabel, GameStrings::Get(StringId::kEndRetry));
    EXPECT_EQ(screen->mRightButton->mY, screen->mRowY);
    ASSERT_TRUE(mApp->UpdateOnce());
    EXPECT_EQ(screen->mSubStep, 1);
    // The update above already used one tick of the step, so RunStep counts the remaining 20 and
    // the 1 is added back.
    EXPECT_EQ(RunStep(*screen) + 1, 21) << "step 10 follows 21 updates later";
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepDone);
    EXPECT_EQ(mProfile->GetCurrentLevel(), 7);
    // Failing leaves the progress alone: the level stays current and gets no score, although the
    // board sold 100.
    EXPECT_EQ(mProfile->GetLevelScore(7), 0);
    Press(*screen, EndLevelScreen::kContinueId);
    EXPECT_NE(mApp->mBeginLevelScreen, nullptr);
    EXPECT_EQ(mProfile->mPlayLevel, 7);
}

// --- The sequence ---

TEST_F(EndLevelScreenTest, TheFinishedPageLetsTheLoopSleep)
{
    // A failed level goes straight to its last page; a passed one counts up
    // first. Either way, once all is shown the loop may sleep until input.
    for (const bool passed : {false, true})
    {
        SCOPED_TRACE(passed ? "passed" : "failed");
        if (!Begin(7))
            return;
        BoardSetup setup;
        setup.mMoods = passed ? Moods({{3, 5}}) : Moods({{2, 5}, {0, 2}});
        setup.mSales = passed ? 500 : 100;
        setup.mPassed = passed;
        EndLevelScreen* screen = Show(setup);
        ASSERT_NE(screen, nullptr);
        // While the sequence runs the count of idle updates has to be 0, or the loop could sleep
        // in the middle of an animation.
        EXPECT_EQ(mApp->mWidgetManager->GetIdleUpdateCount(), 0) << "the page is still being shown";
        // The limit only keeps a stuck sequence from hanging the test; the assertion after the
        // loop reports it.
        for (int n = 0; n < 3000 && screen->mStep != EndLevelScreen::kStepDone; ++n)
            ASSERT_TRUE(mApp->UpdateOnce());
        ASSERT_EQ(screen->mStep, EndLevelScreen::kStepDone);
        // The extra updates give whatever still moves after the last step time to come to rest
        // before the idle count is read.
        ASSERT_TRUE(RunUpdates(*mApp, 100));
        EXPECT_GT(mApp->mWidgetManager->GetIdleUpdateCount(), 1000) << "nothing on the finished page moves";
        // Called by hand so that the next pass can Begin on a fresh app. The test framework calls
        // TearDown again when the test ends, so the fixture's version has to stand being run twice
        // in a row.
        TearDown();
    }
}

// Walks the sequence step by step. RunStep returns how many updates the current step took, so each
// expectation pins one length, and the next line names the step that must follow.
TEST_F(EndLevelScreenTest, StepLengthsAndSoundsOfAPerfectLevel)
{
    if (!Begin(4))
        return;
    RecordSounds();
    BoardSetup setup;
    setup.mStage = 2;
    setup.mMoods = Moods({{5, 6}});
    // Power-up money adds a fourth row to the tally; without it the step takes 30 updates instead
    // of 40.
    setup.mPowerupMoney = 30;
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->mStep, EndLevelScreen::kStepStart);
    EXPECT_EQ(RunStep(*screen), 10);
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepTally);
    EXPECT_EQ(RunStep(*screen), 4 * 10) << "payments, tips, power-up money, total";
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepStars);
    const size_t soundsBeforeStars = mSounds->mSounds->Records().size();
    // 20 updates of lead-in, then 12 for each of the five stars and 12 more: 20 + 72 = 92.
    EXPECT_EQ(RunStep(*screen), 20 + 12 * (5 + 1));
    std::vector<double> pitches;
    const auto records = mSounds->mSounds->Records();
    // Only sounds recorded since the stars step began are compared, so those of the tally do not
    // matter. The pitch climbs from star to star and reaches 0 at the fifth; the last 0 belongs to
    // the badge.
    for (size_t i = soundsBeforeStars; i < records.size(); ++i)
        pitches.push_back(records[i].mPitch);
    EXPECT_EQ(pitches, (std::vector<double>{-16, -12, -9, -4, 0, 0})) << "five stars, then the badge";
    EXPECT_EQ(mSounds->mSounds->PlayedIds().back(), SOUND_HAPPY_POWERUP);
    ASSERT_EQ(screen->mStep, EndLevelScreen::kStepBadge);
    auto* badge = dynamic_cast<BadgeParticle*>(screen->mParticles->FindParticleOfKind(PARTICLE_MINIBADGE));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->mBadgeKind, BadgeParticle::kPerfect);
    // Runs the badge up to the age at which it throws its sparkles, and no further, so that all of
    // them are still in the particle list when they are counted.
    while (badge->mAge < BadgeParticle::kSparkAge)
        ASSERT_TRUE(mApp->UpdateOnce());
    int sparkles = 0;
    for (const auto& particle : screen->mParticles->mParticles)
        sparkles += particle->mKind == PARTICLE_SPARKLE;
    EXPECT_EQ(sparkles, BadgeParticle::kSparkCount);
    // The loop above already spent kSparkAge updates of this step, so they are added to what
    // RunStep still finds; the whole step lasts 150.
    EXPECT_EQ(RunStep(*screen) + BadgeParticle::kSparkAge, 150);
    EXPECT_EQ(screen->mBonusShown, 200);
    // mTotal stays without the bonus; the shown total counts up past it by the 200 that a perfect
    // stage 2 gives.
    EXPECT_EQ(screen->mShownTotal, screen->mTotal + 200);
    EXPECT_EQ(screen->mBonusAlpha, 255);
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepPanels);
    EXPECT_EQ(RunStep(*screen), 20);
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepDone);
    EXPECT_TRUE(screen->mTrophyButton->mVisible);
}

// Three customers in mood 2 pass the goal but earn no badge. The tally then has three rows, the
// stars take 20 + 12 * 3 = 56 updates, and the badge step is left out.
TEST_F(EndLevelScreenTest, WithoutPowerupMoneyTheTallySkipsItsRow)
{
    if (!Begin(4))
        return;
    BoardSetup setup;
    setup.mMoods = Moods({{2, 3}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    RunStep(*screen);
    EXPECT_EQ(RunStep(*screen), 3 * 10);
    EXPECT_EQ(RunStep(*screen), 20 + 12 * (2 + 1));
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepPanels) << "goal reached, no badge";
}

TEST_F(EndLevelScreenTest, ClickDuringTheTallyShowsEverythingSilently)
{
    if (!Begin(4))
        return;
    BoardSetup setup;
    setup.mMoods = Moods({{5, 6}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    RunStep(*screen);
    ASSERT_EQ(screen->mStep, EndLevelScreen::kStepTally);
    // Recording starts only after the tally has been reached, so an empty list means that the skip
    // itself made no sound.
    RecordSounds();
    // The click goes through the widget manager, so the test also covers the way from the mouse to
    // the screen's skip, not just FastForward.
    mApp->mWidgetManager->MouseDown(400, 200, 1);
    mApp->mWidgetManager->MouseUp(400, 200, 1);
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepDone);
    EXPECT_TRUE(mSounds->mSounds->PlayedIds().empty());
    EXPECT_EQ(screen->mBonusShown, screen->mBonus);
    // The flag is global and outlives the screen, so it must be down again once the skip is over.
    EXPECT_FALSE(gSkippingTally);
}

TEST_F(EndLevelScreenTest, SkipStopsAtTheTrophyStepWhoseSoundPlays)
{
    if (!Begin(4))
        return;
    gDebugPreview = true; // the sample trophies count as new
    BoardSetup setup;
    setup.mMoods = Moods({{4, 6}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->mNewTrophies);
    RecordSounds();
    screen->FastForward();
    // With new trophies the skip does not run on to the last step. It stops where the trophy step
    // begins, and the step's sound comes from the next ordinary update, not from the skip.
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepTrophies);
    EXPECT_TRUE(mSounds->mSounds->PlayedIds().empty());
    ASSERT_TRUE(mApp->UpdateOnce());
    EXPECT_EQ(mSounds->mSounds->PlayedIds(), std::vector<int>{SOUND_HAPPY_POWERUP});
    // The step's first update was spent above on the sound; 20 more lead to the end.
    EXPECT_EQ(RunStep(*screen), 20);
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepDone);
    screen->ButtonActivated(EndLevelScreen::kTrophyId);
    EXPECT_TRUE(screen->mTrophyDialogShown);
    EXPECT_NE(mApp->GetDialog(TrophyDialog::kId), nullptr);
}

TEST_F(EndLevelScreenTest, InactiveWindowHoldsTheSequenceButAClickStillSkips)
{
    if (!Begin(4))
        return;
    BoardSetup setup;
    setup.mMoods = Moods({{3, 4}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    // Update is called on the screen directly, so the check shows that the screen itself holds its
    // ticks without focus. FastForward has no such hold and must finish even then.
    mApp->mHasFocus = false;
    const int ticks = screen->mStepTicks;
    screen->Update();
    screen->Update();
    EXPECT_EQ(screen->mStepTicks, ticks);
    screen->FastForward();
    EXPECT_EQ(screen->mStep, EndLevelScreen::kStepDone);
    mApp->mHasFocus = true;
}

// Cheat mode: F held runs the sequence five updates at a time. The screen only reads the
// key: it once sent itself a key-down, which left F held for the next board, and that board
// then ran at its own fast-forward speed.
TEST_F(EndLevelScreenTest, CheatFastForwardReadsTheKeyAndLeavesItUp)
{
    if (!Begin(4))
        return;
    // gCheatSwitch is a global, so its value is kept and put back before the test ends.
    const bool savedSwitch = gCheatSwitch;
    mApp->mDebugKeysEnabled = true;
    gCheatSwitch = true;
    // Points at the manager's live key table: writing to it stands for the player's finger, and
    // reading it back shows whether the screen has changed it.
    bool* keys = mApp->mWidgetManager->mKeyDown;
    constexpr int kF = 'F';
    // Returns the number of app updates until the last step. A null screen gives 0, which the
    // lower limit on the plain run catches.
    auto updatesToTheEnd = [&](EndLevelScreen* screen) {
        int n = 0;
        for (; screen && screen->mStep != EndLevelScreen::kStepDone && n < 5000; ++n)
            EXPECT_TRUE(mApp->UpdateOnce());
        return n;
    };
    BoardSetup setup;
    setup.mMoods = Moods({{3, 4}});
    keys[kF] = false;
    const int plain = updatesToTheEnd(Show(setup));
    EXPECT_FALSE(keys[kF]) << "the key stays up";
    keys[kF] = true;
    const int held = updatesToTheEnd(Show(setup));
    EXPECT_TRUE(keys[kF]) << "the player's key stays held";
    keys[kF] = false;
    gCheatSwitch = savedSwitch;
    mApp->mDebugKeysEnabled = false;
    // Keeps the comparison below from passing on two runs that hardly did anything.
    EXPECT_GT(plain, 100);
    // Five steps per update should need about a fifth of the updates; asking for a quarter leaves
    // room for rounding up. A plain run of 200 may take at most 50 with the key held, where 40
    // would be ideal.
    EXPECT_LE(held * 4, plain) << plain << " updates with F up, " << held << " with F held";
}

// --- Buttons and where they lead ---

TEST_F(EndLevelScreenTest, ContinueAfterEveryThirdLevelGoesToTheMap)
{
    if (!Begin(5))
        return;
    BoardSetup setup;
    setup.mMoods = Moods({{3, 4}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mRightButton->mLabel, GameStrings::Get(StringId::kEndNextOnMap)) << "the label names the map";
    Press(*screen, EndLevelScreen::kContinueId);
    EXPECT_NE(mApp->mMapScreen, nullptr);
}

TEST_F(EndLevelScreenTest, ContinueOtherwiseStartsTheNextLevel)
{
    if (!Begin(4))
        return;
    BoardSetup setup;
    setup.mMoods = Moods({{3, 4}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mRightButton->mLabel, GameStrings::Get(StringId::kEndNextLevel));
    Press(*screen, EndLevelScreen::kContinueId);
    EXPECT_NE(mApp->mBeginLevelScreen, nullptr);
    EXPECT_EQ(mProfile->mPlayLevel, 5);
}

// A level where everybody walked out has no star: the rating line says so
// instead of ending after its label.
TEST_F(EndLevelScreenTest, RatingWithoutAStarSaysNoStars)
{
    if (!Begin(7))
        return;
    for (const bool anyStar : {false, true}) {
        // The level is failed in both passes, so the profile stays on level 7 and the second
        // screen is shown under the same conditions as the first.
        BoardSetup setup;
        setup.mMoods = anyStar ? Moods({{2, 3}}) : Moods({{0, 3}});
        setup.mPassed = false;
        EndLevelScreen* screen = Show(setup);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->mRating, anyStar ? 2 : 0);
        EXPECT_EQ(screen->RatingLabel(), GameStrings::Get(anyStar ? StringId::kMoodRating : StringId::kMoodRatingNone));
    }
    // Checks the wording itself: the comparison in the loop would still hold if both sides
    // returned the same wrong text.
    EXPECT_NE(GameStrings::Get(StringId::kMoodRatingNone).ToNarrow().find("no stars"), std::string::npos);
}

// The tally's total is the level's or the round's; the panel beside it shows the
// game's or the session's earnings. Each says which it is.
TEST_F(EndLevelScreenTest, TallyTotalAndPanelTotalHaveTheirOwnLabels)
{
    if (!Begin(20))
        return;
    struct Case {
        int mMode;
        int mLabel;
    };
    const Case cases[] = {{LEVEL_MODE_ADVENTURE, StringId::kTallyTotal},
                          {LEVEL_MODE_CHALLENGE, StringId::kTallyRoundTotal},
                          {LEVEL_MODE_RELAX, StringId::kTallyRoundTotal}};
    const DualString& panel = GameStrings::Get(StringId::kPanelTotal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mMode);
        BoardSetup setup;
        setup.mMode = c.mMode;
        if (c.mMode != LEVEL_MODE_ADVENTURE)
            setup.mModeLevel = 2;
        setup.mMoods = Moods({{4, 3}});
        EndLevelScreen* screen = Show(setup);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->TallyTotalLabel(), GameStrings::Get(c.mLabel));
        // Compares the texts and not the ids, so two entries with the same wording fail as well.
        EXPECT_NE(screen->TallyTotalLabel().ToNarrow(), panel.ToNarrow());
    }
    EXPECT_NE(GameStrings::Get(StringId::kTallyTotal).ToNarrow(), GameStrings::Get(StringId::kTallyRoundTotal).ToNarrow());
}

// Few customers make a narrow mood box: the rating line, whatever its stars,
// stays inside it, clear of its rim.
TEST_F(EndLevelScreenTest, RatingLineStaysInsideANarrowMoodBox)
{
    if (!Begin(20))
        return;
    // One customer gives the narrowest box, and the three moods give the line with five stars,
    // with three, and with the text for none.
    for (const int mood : {5, 3, 0}) {
        SCOPED_TRACE(mood);
        BoardSetup setup;
        setup.mMode = LEVEL_MODE_CHALLENGE;
        setup.mModeLevel = 2;
        setup.mMoods = Moods({{mood, 1}});
        EndLevelScreen* screen = Show(setup);
        ASSERT_NO_FATAL_FAILURE(RunToTheEnd(screen));
        (void)KovaTest::Screenshot(*mApp); // lays the mood box out
        // The rectangle is filled in when the page is drawn, so it can be read only after the
        // screenshot above.
        const Rect& box = screen->mMoodBoxRect;
        const int x = screen->RatingLineX();
        EXPECT_GE(x, box.mX + 24);
        EXPECT_LE(x + screen->RatingLineWidth(screen->mRating), box.mX + box.mWidth - 24);
    }
}

// An expert or perfect badge, with its bonus below it, stands in a column of
// its own at the mood box's right: clear of the rows' slots and of the
// rating line, however many customers widen the box.
TEST_F(EndLevelScreenTest, BadgeStandsClearOfTheMoodRowsAndTheRatingLine)
{
    if (!Begin(20))
        return;
    struct Case
    {
        const char* mName;
        int mMode;
        std::vector<int> mMoods;
        int mKind;
    };
    // The third case sums to 40 * 5 + 30 * 4 + 3 = 323 over 71 customers, 4.55. The mood 3 rules
    // out a perfect level but not an expert one, and so many customers push the box to its full
    // width.
    const Case cases[] = {
        {"expert, few customers", LEVEL_MODE_ADVENTURE, Moods({{5, 3}, {4, 2}}), BadgeParticle::kExpert},
        {"perfect, few customers", LEVEL_MODE_ADVENTURE, Moods({{5, 4}}), BadgeParticle::kPerfect},
        {"expert, a box at full width", LEVEL_MODE_ADVENTURE, Moods({{5, 40}, {4, 30}, {3, 1}}),
         BadgeParticle::kExpert},
        {"perfect relax round", LEVEL_MODE_RELAX, Moods({{5, 12}}), BadgeParticle::kPerfect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        BoardSetup setup;
        setup.mMode = c.mMode;
        setup.mMoods = c.mMoods;
        EndLevelScreen* screen = Show(setup);
        ASSERT_NE(screen, nullptr);
        // Stops as soon as the badge step is reached, because the badge particle is looked up in
        // the list right after.
        for (int n = 0; n < 2000 && screen->mStep != EndLevelScreen::kStepBadge; ++n)
            ASSERT_TRUE(mApp->UpdateOnce());
        auto* badge = dynamic_cast<BadgeParticle*>(screen->mParticles->FindParticleOfKind(PARTICLE_MINIBADGE));
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->mBadgeKind, c.mKind);
        (void)KovaTest::Screenshot(*mApp); // lays the mood box out
        const Rect& box = screen->mMoodBoxRect;
        // The badge's mX is its centre, so half the picture's width gives the edges. The bonus
        // text may reach further left than the picture, so the smaller of the two is the limit for
        // the rows and the rating line.
        const int badgeLeft = int(badge->mX) - badge->mImage->GetWidth() / 2;
        const int textLeft = badge->mText.IsEmpty() ? badgeLeft : std::min(badgeLeft, int(badge->mTextX));
        EXPECT_LE(screen->MoodRowsRight(), textLeft) << "the rows run under the badge";
        EXPECT_LE(screen->RatingLineX() + screen->RatingLineWidth(screen->mRating), textLeft);
        EXPECT_LE(int(badge->mX) + badge->mImage->GetWidth() / 2, box.mX + box.mWidth);
        EXPECT_GE(box.mX, 0);
        EXPECT_LE(box.mX + box.mWidth, 800);
    }
}

// A round's title names the meal the board was loaded with: with rotating
// meals that is the mode level's meal (the Saloon, the third, serves
// dinner), whatever meal the Relax screen remembers.
TEST_F(EndLevelScreenTest, RoundTitleNamesTheMealPlayed)
{
    if (!Begin(20))
        return;
    struct Case {
        int mMode;
        int mRunModeMeal;
        int mRunLevel;
        int mMeal;
    };
    // A run meal of 3 stands for rotating meals, where the level decides: level 2 gives meal 2 and
    // level 4 gives meal 1. The third case has a fixed meal 0, which wins over its level.
    const Case cases[] = {{LEVEL_MODE_CHALLENGE, 3, 2, 2}, {LEVEL_MODE_CHALLENGE, 3, 4, 1},
                          {LEVEL_MODE_RELAX, 0, 2, 0}, {LEVEL_MODE_RELAX, 3, 0, 0}};
    for (const Case& c : cases) {
        // The remembered choice is 3 in every case, so a title taken from it would match none of
        // the expected meals.
        mProfile->mModeMeal = 3;
        mProfile->mRunModeMeal = c.mRunModeMeal;
        mProfile->mRunModeLevel = c.mRunLevel;
        BoardSetup setup;
        setup.mMode = c.mMode;
        // The setup counts mode levels from 1 and the profile's run from 0, hence the 1 added.
        setup.mModeLevel = c.mRunLevel + 1;
        setup.mMoods = Moods({{3, 4}});
        EndLevelScreen* screen = Show(setup);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->mMeal, c.mMeal) << c.mMode << " level " << c.mRunLevel;
    }
}

TEST_F(EndLevelScreenTest, ChallengeRoundsContinueOnTheSameBoardOrAFreshOne)
{
    if (!Begin(20))
        return;
    struct Case
    {
        int mMeal;
        bool mSameBoard;
    };
    // With a fixed meal the next round plays on with the same board; with rotating meals (3) a
    // fresh board is needed.
    for (const Case c : {Case{1, true}, Case{3, false}})
    {
        mProfile->mModeMeal = c.mMeal;
        BoardSetup setup;
        setup.mMode = LEVEL_MODE_CHALLENGE;
        setup.mMoods = Moods({{3, 4}});
        Board* board = MakeBoard(setup);
        EndLevelScreen* screen = Show(board);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->mRightButton->mLabel, GameStrings::Get(StringId::kEndNextRound));
        EXPECT_EQ(screen->mMiddleButton->mLabel, GameStrings::Get(StringId::kEndModes));
        screen->ButtonActivated(EndLevelScreen::kContinueId);
        if (c.mSameBoard)
        {
            // Ownership passes from the screen to the app: the screen must give the board up, or
            // it would delete the one that the next round plays on.
            EXPECT_FALSE(screen->mOwnsBoard);
            EXPECT_EQ(mApp->mPreloadedBoard, board);
        }
        else
        {
            EXPECT_EQ(mApp->mPreloadedBoard, nullptr);
            EXPECT_EQ(mProfile->mRunRound, 1) << "the next round is saved for the fresh board";
        }
        // The transition is removed before it runs, so no board screen takes over the preloaded
        // board. The app's pointer is then cleared, and the test deletes the board only where the
        // screen has given it up; in the other case that would delete it twice.
        mApp->RemoveTransition();
        mApp->mPreloadedBoard = nullptr;
        if (c.mSameBoard)
            delete board;
    }
}

TEST_F(EndLevelScreenTest, MiddleButtonOfAModeRoundOpensTheModeScreen)
{
    if (!Begin(20))
        return;
    BoardSetup setup;
    setup.mMode = LEVEL_MODE_RELAX;
    setup.mMoods = Moods({{3, 4}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    Press(*screen, EndLevelScreen::kMiddleId);
    auto* mode = dynamic_cast<ModeScreen*>(mApp->mModeScreen);
    ASSERT_NE(mode, nullptr);
    // False stands for Relax, so the mode screen opens on the mode that was just played.
    EXPECT_FALSE(mode->mMode);
}

} // namespace

// --- Pictures ---

class EndLevelPictureTest : public EndLevelScreenTest
{
protected:
    void ExpectScreen(const std::string& name) { KovaTest::ExpectScreenMatchesGolden(*mApp, name); }
    /// Runs the sequence of a shown screen to its end and compares the picture.
    void ExpectFinishedScreen(EndLevelScreen* screen, const std::string& name)
    {
        // A fatal failure inside a helper ends only the helper. The wrapper ends this method too,
        // so an unfinished page is not compared with the picture.
        ASSERT_NO_FATAL_FAILURE(RunToTheEnd(screen));
        ExpectScreen(name);
    }
};

TEST_F(EndLevelPictureTest, PerfectAdventureLevel)
{
    EndLevelScreen* screen = ShowPerfectLevel();
    // ShowPerfectLevel begins the game itself, so the test looks at the app afterwards instead of
    // calling Begin.
    if (!mApp)
        return;
    ExpectFinishedScreen(screen, "endlevel_perfect");
}

// The power-up row's coin keeps to its row: the picture's cell is 32 px,
// and drawn at that size 13 px above the baseline it covered the bonus
// row's label below it.
TEST_F(EndLevelPictureTest, ThePowerupCoinKeepsToItsRow)
{
    EndLevelScreen* screen = ShowPerfectLevel();
    if (!mApp)
        return;
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd(screen));
    ASSERT_NE(screen->mInkMedium, nullptr);
    const int ascent = screen->mInkMedium->GetAscent();
    const Rect box = EndLevelScreen::GetTallyRect();
    // The first row's baseline lies 56 + ascent below the box's top, and each further row lies 2 +
    // ascent lower; the power-up row is the third. With an ascent of 16 that is 72 + 36 = 108
    // below the top.
    const int coinBaseline = box.mY + 56 + ascent + 2 * (2 + ascent);
    const int bonusTop = coinBaseline + 2;
    auto shot = KovaTest::Screenshot(*mApp);
    int green = 0;
    int lowest = -1;
    for (int y = box.mY; y < box.mY + box.mHeight; ++y)
        for (int x = box.mX; x < box.mX + box.mWidth; ++x) {
            const uint32_t p = shot->GetBits()[y * shot->mWidth + x];
            const int r = int(p >> 16) & 255, gr = int(p >> 8) & 255, b = int(p) & 255;
            // A pixel counts as the coin's when its green exceeds both red and blue by more than
            // 40: (60, 140, 70) counts, (200, 230, 190) does not. Anything else this green in the
            // tally box would be taken for the coin.
            if (gr > r + 40 && gr > b + 40) {
                ++green;
                lowest = std::max(lowest, y);
            }
        }
    // Without this check a coin that is not drawn at all would pass, since lowest would still be
    // -1.
    EXPECT_GT(green, 20) << "the coin is drawn";
    EXPECT_LE(lowest, bonusTop) << "the coin reaches into the bonus row";
}

TEST_F(EndLevelPictureTest, FailedLevel)
{
    if (!Begin(7))
        return;
    // The tip is chosen from this counter, so a fixed value keeps the choice the same from run to
    // run.
    mProfile->mEndLevelHint = 1;
    BoardSetup setup;
    setup.mMoods = Moods({{3, 4}, {2, 5}, {1, 3}, {0, 2}});
    setup.mSales = 180;
    setup.mGoal = 400;
    setup.mPassed = false;
    ExpectFinishedScreen(Show(setup), "endlevel_failed");
}

TEST_F(EndLevelPictureTest, ChallengeRoundWithSilver)
{
    if (!Begin(20))
        return;
    mProfile->mModeMeal = 1;
    BoardSetup setup;
    setup.mMode = LEVEL_MODE_CHALLENGE;
    setup.mModeLevel = 2;
    setup.mMoods = Moods({{5, 6}, {4, 8}, {3, 4}});
    setup.mSales = 560;
    setup.mTips = 40;
    Board* board = MakeBoard(setup);
    // The round has to be set on the board before Show, because the screen takes its results from
    // the board.
    board->mRound = 1;
    EndLevelScreen* screen = Show(board);
    // Medal 1 is silver. The assertion makes sure that the earnings still fall in that range, so
    // changed level settings show up here and not as an unexplained difference in the picture.
    ASSERT_EQ(board->GetSettings().GetMedal(board->mEarnings), 1);
    ExpectFinishedScreen(screen, "endlevel_challenge");
}

TEST_F(EndLevelPictureTest, RelaxRoundWithItsBadge)
{
    if (!Begin(20))
        return;
    mProfile->mModeMeal = 2;
    mProfile->AddRelaxMoney(1, 5000);
    BoardSetup setup;
    setup.mMode = LEVEL_MODE_RELAX;
    setup.mMoods = Moods({{5, 9}, {4, 5}});
    ExpectFinishedScreen(Show(setup), "endlevel_relax");
}

TEST_F(EndLevelPictureTest, BadgeSparklesInFlight)
{
    if (!Begin(4))
        return;
    BoardSetup setup;
    setup.mStage = 3;
    setup.mMoods = Moods({{5, 8}, {4, 3}});
    EndLevelScreen* screen = Show(setup);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->mExpert);
    for (int n = 0; n < 2000 && screen->mStep != EndLevelScreen::kStepBadge; ++n)
        ASSERT_TRUE(mApp->UpdateOnce());
    auto* badge = dynamic_cast<BadgeParticle*>(screen->mParticles->FindParticleOfKind(PARTICLE_MINIBADGE));
    ASSERT_NE(badge, nullptr);
    // The badge's age counts updates, so stopping at 40 takes the picture at the same moment of
    // the flight in each run.
    while (badge->mAge < 40)
        ASSERT_TRUE(mApp->UpdateOnce());
    ExpectScreen("endlevel_badge40");
}

// --- The tips' data ---

TEST_F(EndLevelScreenTest, EveryTipCanBeShownAndEveryRequirementFormIsUsed)
{
    if (!Begin(4))
        return;
    std::set<std::string> forms;
    for (int i = 0; i < StringId::kHintCount; ++i)
    {
        const std::string req = GameStrings::GetParam(StringId::Hint(i), "req");
        if (req.empty())
            forms.insert("always");
        else if (req[0] != '@')
        {
            forms.insert("menu item");
            // A requirement that names no known menu item does not hold, so a misspelt name would
            // quietly keep its tip from the walk.
            EXPECT_GE(gItemChoiceMgr.FindChoiceIndex(req), 0) << "tip " << i << " names no menu item: " << req;
        }
        else if (std::isdigit(static_cast<unsigned char>(req.back())))
            forms.insert("level");
        else
            forms.insert(req);
    }
    // Comparing whole sets works both ways: a form that no tip uses fails, and so does an unknown
    // word. Words are inserted as written, so the data must keep them in lower case.
    EXPECT_EQ(forms, (std::set<std::string>{"always", "menu item", "level", "@adv", "@story", "@expert", "@scroll"}));
}

// A picture badge grows in from a fifth of its size, swells to 1.2 while
// hovered and back when left, and asks for repaints only while it changes;
// a point is on it inside the picture centred on the badge.
TEST(BadgeParticleTest, APictureBadgeGrowsInSwellsWhileHoveredAndIsHitOnItsPicture)
{
    // Declared before the badge, so it is destroyed after it; the badge keeps a pointer to this
    // picture and no copy.
    MemoryImage picture;
    picture.Create(40, 20);
    ParticleMgr manager;
    RefHandle<BadgeParticle> badge(new BadgeParticle(nullptr, BadgeParticle::kPicture, 0, &picture));
    EXPECT_EQ(badge->mBadgeKind, BadgeParticle::kPicture);
    EXPECT_EQ(badge->mSource, &picture);
    EXPECT_FLOAT_EQ(badge->GetScale(), 0.2f);
    while (badge->mAge < 70)
        ASSERT_TRUE(badge->Update(manager));
    EXPECT_FLOAT_EQ(badge->GetScale(), 1.0f);
    // For this badge mVisible says whether it still asks for repaints, not whether it can be seen.
    EXPECT_FALSE(badge->mVisible) << "at rest";
    badge->mHovered = true;
    // The pulse rises by one a tick and stops at kPulseTicks. The badge still asks for a repaint
    // on the tick that reaches the top, and from the next tick on it rests.
    for (int tick = 1; tick <= 12; ++tick) {
        ASSERT_TRUE(badge->Update(manager));
        EXPECT_EQ(badge->mPulse, std::min(tick, BadgeParticle::kPulseTicks)) << tick;
        EXPECT_EQ(badge->mVisible, tick <= BadgeParticle::kPulseTicks) << tick;
    }
    EXPECT_FLOAT_EQ(badge->GetScale(), 1.2f);
    badge->mHovered = false;
    ASSERT_TRUE(badge->Update(manager));
    EXPECT_EQ(badge->mPulse, BadgeParticle::kPulseTicks - 1);

    struct HitCase {
        float mX, mY;
        bool mHit;
    };
    // The picture of 40 by 20 is centred on (120, 190) and covers x from 100 to 140 and y from 180
    // to 200. The left and top edges belong to it, the right and bottom ones do not. The badge is
    // still swollen here, yet 99.5 misses: the hit area does not grow with the scale.
    const HitCase hits[] = {{120, 190, true}, {100, 180, true},  {99.5f, 190, false},
                            {139.5f, 199.5f, true}, {140, 190, false}, {120, 200, false}};
    for (const HitCase& h : hits)
        EXPECT_EQ(badge->HitTest(h.mX, h.mY), h.mHit) << h.mX << "," << h.mY;
}

// A badge that gives way flies small to the side and stays there: the copy
// lives on (lifetime 0) and is drawn at every repaint of the page, and by the
// bare fraction age / 10 it went on past its place and off the panel.
TEST(BadgeParticleTest, AReplacedBadgeFliesToTheSideAndStaysThere)
{
    ParticleMgr manager;
    RefHandle<BadgeParticle> old(new BadgeParticle(nullptr, BadgeParticle::kExpert, 0));
    old->mX = 600;
    old->mY = 400;
    RefHandle<MiniBadgeParticle> mini(new MiniBadgeParticle(*old));
    Graphics g;
    // 30 ticks are three times the length of the flight, so the test covers both the way and the
    // rest after it. Draw is called on each tick as the page does, so a position moved by drawing
    // would show as well.
    for (int tick = 1; tick <= 30; ++tick) {
        ASSERT_TRUE(mini->Update(manager));
        mini->Draw(g);
        if (tick == 5) {
            // At age 5 half the way is done: x goes from 600 to 580 and y from 400 to 220, so the
            // middle is (590, 310).
            EXPECT_FLOAT_EQ(mini->mX, 590.0f);
            EXPECT_FLOAT_EQ(mini->mY, 310.0f);
        }
    }
    // The fraction has to stop at 1. At age 30 a bare age / 10 would be 3 and put the badge at
    // (540, -140).
    EXPECT_FLOAT_EQ(mini->mX, 580.0f);
    EXPECT_FLOAT_EQ(mini->mY, 220.0f);
    EXPECT_FALSE(mini->mVisible) << "at rest";
}

TEST(BadgeParticleTest, LerpPointGoesTheFractionOfTheWay)
{
    const FPoint a(10, 20), b(30, -20);
    EXPECT_EQ(LerpPoint(a, b, 0.0f), a);
    EXPECT_EQ(LerpPoint(a, b, 1.0f), b);
    // x is 10 + 0.25 * 20 = 15 and y is 20 - 0.25 * 40 = 10. These values are exact in binary, so
    // the points can be compared without a tolerance.
    EXPECT_EQ(LerpPoint(a, b, 0.25f), FPoint(15, 10));
}

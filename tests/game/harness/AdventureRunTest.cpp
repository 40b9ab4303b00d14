// The Adventure played from a new installation through the real screens,
// headless: the first player is named, the story opens, and level after
// level goes map -> begin-level (the first offered menu item taken) -> board
// (played by the autoplayer through the mouse) -> end-level -> map. After
// each level the saved player file must hold its score and rating and the
// next level; story pages and trophies must show where due. Seeds are fixed:
// two runs save the same player file.
//
// Stage 1 of each game runs always: the second game from a saved player who
// has finished the first, through its notice on the main menu. The whole of
// both games runs too (under a minute), except under the address sanitizer,
// where it would take many minutes: there the two stage-1 runs are the slice
// it checks. KOVA_FULL_ADVENTURE=1 runs the whole of both games in every
// build, and the whole second game on its own.

#include "tests/game/AddressSanitizer.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/app/TozzleProfileSupport.h"
#include "tests/game/harness/ScreenPlayer.h"

#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/MersenneTwister.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/StringIds.h"
#include "game/screens/ModeScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::EndedLevel;

/// The lessons' seen bits: the lessons are played by their own tests; here
/// the autoplayer plays every level as a player who knows the kitchen.
constexpr int32_t kLessonBits = 0x0FFF;
/// The main menu's notice dialog.
constexpr int kNoticeDialog = 17;
/// Levels of a stage.
constexpr int kStageLevels = 15;
/// Levels of a game.
constexpr int kGameLevels = 120;
/// Challenge rounds the autoplayer plays in a run.
constexpr int kChallengeRounds = 3;
/// Challenge rounds a good player plays: the steps of the level's balance.
constexpr int kBalanceRounds = 9;
/// Updates between the autoplayer's decisions: a quick, an even and a slow player.
constexpr int kQuickPace = 12;
constexpr int kEvenPace = 24;
constexpr int kSlowPace = 40;
/// Whether the address sanitizer slows the run down.
#ifdef KOVA_TEST_ASAN
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
/// Updates a level may take at most, screens included.
constexpr int kUpdatesPerLevel = 40000;
/// Each base-game level's score and rating for a player who starts in the second game.
constexpr int kFirstGameScore = 900;
constexpr float kFirstGameRating = 3.0f;

/// The bytes of the player file in the user-data folder (user<N>.dat).
std::vector<uint8_t> PlayerFileBytes(const std::string& folder)
{
    const std::regex name("user[0-9]+\\.dat");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), name)) {
            std::ifstream in(entry.path(), std::ios::binary);
            return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    return {};
}

class AdventureRunTest : public KovaTest::MenuFixture {
protected:
    /// A new installation started on fixed seeds, run to the named first
    /// player on the main menu; false when the build has no data.
    bool StartFresh() { return Start(-1); }

    /// A new installation whose one player has finished the base game, made
    /// through the profile's own calls (every level passed with a score and a
    /// rating, the game moved past its last level) and saved as the game saves
    /// progress; the modes notice was seen on the way, the second game's not.
    /// The main menu then shows the second game's notice.
    bool StartAfterFirstGame()
    {
        return Start(0, [](TozzleProfile& p) {
            p.mCurGame = 0;
            for (int level = 0; level < kGameLevels; ++level) {
                (void)p.SetLevelScore(level, kFirstGameScore);
                p.SetLevelRating(level, kFirstGameRating);
            }
            p.SetCurrentLevel(kGameLevels);
            p.mExpansionLockSeen = true;
            EXPECT_TRUE(p.SaveIfDirty());
        });
    }

    /// The game started on fixed seeds; with a level of 0 or more a player
    /// of that level plays (made ready by `prepare`, when given, with the
    /// notices it has not seen), else the first player is named on the main menu.
    bool Start(int maxLevel, const std::function<void(TozzleProfile&)>& prepare = nullptr)
    {
        StartGame(maxLevel, prepare != nullptr, prepare);
        if (!mApp)
            return false;
        // The loading thread ends after a number of updates that depends on
        // the machine's load; from here on updates are the only clock.
        RandomSeed(4357);
        std::srand(1);
        mPlayer = std::make_unique<KovaTest::ScreenPlayer>(*mApp);
        mPlayer->mOnLevelEnded = [this](const EndedLevel& level) { CheckSaved(level); };
        const bool named = mPlayer->PlayUntil([this] { return mApp->GetCurrentProfile() != nullptr; }, 2000);
        EXPECT_TRUE(named) << "the first player was not named";
        if (!named)
            return false;
        mApp->GetCurrentProfile()->AddSeenFlags(kLessonBits);
        return true;
    }

    /// Plays on until the base game's newest level is `level` and the map shows.
    bool PlayToLevel(int level, int game = 0)
    {
        const int levels = level - mApp->GetCurrentProfile()->mGames[game].mCurLevel;
        return mPlayer->PlayUntil(
            [this, level, game] {
                TozzleProfile* p = mApp->GetCurrentProfile();
                return mPlayer->mStopped ||
                       (p->mGames[game].mCurLevel >= level && mApp->mMapScreen && !mApp->mTransition);
            },
            std::max(levels, 1) * kUpdatesPerLevel);
    }

    /// Plays on until the game is finished and the main menu shows again.
    bool PlayToGameEnd(int game)
    {
        const int levels = kGameLevels - mApp->GetCurrentProfile()->mGames[game].mCurLevel;
        return mPlayer->PlayUntil(
            [this, game] {
                return mPlayer->mStopped || (mApp->GetCurrentProfile()->mGames[game].mFinished &&
                                             KovaTest::Menu(*mApp) && !mApp->mTransition);
            },
            (levels + 1) * kUpdatesPerLevel);
    }

    /// The saved player file after a level: its score, rating and the next level.
    void CheckSaved(const EndedLevel& level)
    {
        SCOPED_TRACE("game " + std::to_string(level.mGame) + " level " + std::to_string(level.mLevel));
        if (level.mMode != LEVEL_MODE_ADVENTURE)
            return;
        EXPECT_TRUE(level.mPassed) << "served " << level.mServed << " lost " << level.mLost << " earned "
                                   << level.mEarnings;
        if (!level.mPassed)
            return;
        TozzleProfile saved;
        KovaTest::LoadFromBytes(saved, PlayerFileBytes(mUserData));
        const TozzleGameRecord& game = saved.mGames[level.mGame];
        ASSERT_LT(size_t(level.mLevel), game.mLevelScores.size());
        EXPECT_EQ(game.mLevelScores[size_t(level.mLevel)], level.mEarnings);
        ASSERT_LT(size_t(level.mLevel), game.mLevelRatings.size());
        EXPECT_GT(game.mLevelRatings[size_t(level.mLevel)], 0.0f);
        EXPECT_GE(game.mCurLevel, level.mLevel + 1) << "the next level is open";
    }

    /// Every level in [first, last] ended once, passed, in order.
    void ExpectLevelsPassed(int first, int last, int game = 0)
    {
        std::vector<int> played;
        for (const EndedLevel& e : mPlayer->mEnded)
            if (e.mGame == game && e.mMode == LEVEL_MODE_ADVENTURE && e.mLevel >= first && e.mLevel <= last) {
                played.push_back(e.mLevel);
                EXPECT_TRUE(e.mPassed) << e.mLevel;
            }
        std::vector<int> want;
        for (int l = first; l <= last; ++l)
            want.push_back(l);
        EXPECT_EQ(played, want);
    }

    /// Every end-level page with new trophies had its trophy dialog opened.
    void ExpectTrophiesShown()
    {
        int due = 0;
        for (const EndedLevel& e : mPlayer->mEnded)
            due += e.mNewTrophies ? 1 : 0;
        EXPECT_EQ(mPlayer->mTrophyDialogs, due);
    }

    /// A summary line per level, printed when a run fails.
    std::string Summary() const
    {
        std::string text;
        for (const EndedLevel& e : mPlayer->mEnded)
            text += "game " + std::to_string(e.mGame) + " level " + std::to_string(e.mLevel) + ": served " +
                    std::to_string(e.mServed) + " lost " + std::to_string(e.mLost) + " earned " +
                    std::to_string(e.mEarnings) + " rating " + std::to_string(e.mRating) +
                    (e.mPassed ? " passed" : " FAILED") + "\n";
        return text;
    }

    /// Ends the game and removes its user data, as before StartFresh.
    void EndGame()
    {
        mPlayer.reset();
        TearDown();
        mApp.reset();
        mUserData.clear();
    }

    std::unique_ptr<KovaTest::ScreenPlayer> mPlayer;
};

TEST_F(AdventureRunTest, StageOneFromANewInstallation)
{
    if (!StartFresh())
        return;
    ASSERT_TRUE(PlayToLevel(kStageLevels)) << Summary();
    ExpectLevelsPassed(0, kStageLevels - 1);
    EXPECT_EQ(mPlayer->mStories, (std::vector<int>{0, 1})) << "the opening story, then the second restaurant's";
    ExpectTrophiesShown();
    // A menu item is offered before most levels of the base game; the first one was taken each time.
    EXPECT_FALSE(mPlayer->mChoices.empty());
    const TozzleProfile* profile = mApp->GetCurrentProfile();
    for (const auto& [level, choice] : mPlayer->mChoices)
        EXPECT_EQ(profile->GetLevelChoice(level), choice & 0xFF) << level;
}

TEST_F(AdventureRunTest, TwoRunsOfStageOneSaveTheSamePlayerFile)
{
    std::vector<std::vector<uint8_t>> saved;
    for (int run = 0; run < 2; ++run) {
        if (!StartFresh())
            return;
        ASSERT_TRUE(PlayToLevel(kStageLevels)) << Summary();
        saved.push_back(PlayerFileBytes(mUserData));
        ASSERT_FALSE(saved.back().empty());
        EndGame();
    }
    EXPECT_TRUE(saved[0] == saved[1]) << "the player files differ";
}

TEST_F(AdventureRunTest, BothGamesToTheirCredits)
{
    if (kSanitized && !std::getenv("KOVA_FULL_ADVENTURE"))
        GTEST_SKIP() << "the whole run takes many minutes under the sanitizer: set KOVA_FULL_ADVENTURE=1";
    if (!StartFresh())
        return;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PlayToGameEnd(0)) << Summary();
    ExpectLevelsPassed(0, kGameLevels - 1, 0);
    EXPECT_EQ(mPlayer->mStories, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(mPlayer->mCredits, 1) << "the first game ends with the credits";

    // The second game: its notice on the main menu, then its button.
    const size_t dialogsBefore = mPlayer->mDialogs.size();
    mPlayer->mMenuButton = MainMenu::kSecondGame;
    ASSERT_TRUE(PlayToGameEnd(1)) << Summary();
    ExpectLevelsPassed(0, kGameLevels - 1, 1);
    EXPECT_EQ(mPlayer->mCredits, 2) << "the second game ends with the credits";
    EXPECT_GT(mPlayer->mDialogs.size(), dialogsBefore);
    ExpectTrophiesShown();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("both games played in %.1f s\n", seconds);
}

TEST_F(AdventureRunTest, SecondGameOpensFromItsNoticeAfterTheFirst)
{
    if (!StartAfterFirstGame())
        return;
    // What the main menu read back is the saved player: the base game finished.
    TozzleProfile saved;
    KovaTest::LoadFromBytes(saved, PlayerFileBytes(mUserData));
    EXPECT_TRUE(saved.mGames[0].mFinished);
    EXPECT_EQ(saved.mGames[0].mLevelScores.size(), size_t(kGameLevels));
    EXPECT_EQ(saved.mGames[1].mCurLevel, 0);
    const Dialog* notice = mApp->GetDialog(kNoticeDialog);
    ASSERT_NE(notice, nullptr) << "the second game's notice";
    EXPECT_EQ(notice->mBody.ToNarrow(), GameStrings::Get(StringId::kSecondGameNotice).ToNarrow());

    mPlayer->mMenuButton = MainMenu::kSecondGame;
    ASSERT_TRUE(PlayToLevel(kStageLevels, 1)) << Summary();
    ExpectLevelsPassed(0, kStageLevels - 1, 1);
    ExpectTrophiesShown();
    EXPECT_EQ(mPlayer->mDialogs.front(), kNoticeDialog);
    EXPECT_EQ(mPlayer->mCredits, 0);
    const TozzleProfile* profile = mApp->GetCurrentProfile();
    EXPECT_TRUE(profile->mExpansionIntroShown) << "the notice comes once";
    EXPECT_EQ(profile->mGames[0].mCurLevel, kGameLevels) << "the base game is left as it was";
}

TEST_F(AdventureRunTest, SecondGameToItsCredits)
{
    if (!std::getenv("KOVA_FULL_ADVENTURE"))
        GTEST_SKIP() << "the whole run takes minutes: set KOVA_FULL_ADVENTURE=1";
    if (!StartAfterFirstGame())
        return;
    const auto start = std::chrono::steady_clock::now();
    mPlayer->mMenuButton = MainMenu::kSecondGame;
    ASSERT_TRUE(PlayToGameEnd(1)) << Summary();
    ExpectLevelsPassed(0, kGameLevels - 1, 1);
    EXPECT_EQ(mPlayer->mCredits, 1) << "the second game ends with the credits";
    ExpectTrophiesShown();
    EXPECT_EQ(mPlayer->mDialogs.front(), kNoticeDialog);
    // The second game tells no story: only its last level's page leads on, to the credits.
    EXPECT_TRUE(mPlayer->mStories.empty());
    for (const EndedLevel& e : mPlayer->mEnded)
        EXPECT_EQ(e.mStoryPage >= 0, e.mLevel == kGameLevels - 1) << e.mLevel;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("the second game played in %.1f s\n", seconds);
}

/// Plays every box of a mode once from the mode screen, for a player who
/// finished the base game; returns each run's end-level records.
std::vector<std::vector<EndedLevel>> PlayModeBoxes(KovaTest::ScreenPlayer& player, Kova::MyApp& app, int maxRounds)
{
    std::vector<std::vector<EndedLevel>> runs;
    for (int box = 0; box < ModeScreen::kLevelCount; ++box) {
        const size_t before = player.mEnded.size();
        player.mModeBox = box;
        const bool back = player.PlayUntil(
            [&] { return player.mModeBox < 0 && player.mEnded.size() > before && app.mModeScreen && !app.mTransition; },
            maxRounds * kUpdatesPerLevel);
        EXPECT_TRUE(back) << "box " << box << ": " << player.mEnded.size() - before << " rounds ended";
        runs.emplace_back(player.mEnded.begin() + long(before), player.mEnded.end());
        if (!back)
            break;
    }
    return runs;
}

TEST_F(AdventureRunTest, EveryChallengeBoxOnceFromTheModeScreen)
{
    if (!Start(kGameLevels))
        return;
    mPlayer->mMenuButton = MainMenu::kChallenge;
    // The autoplayer loses nobody for many rounds: it walks away after a few.
    mPlayer->mRoundLimit = kChallengeRounds;
    const auto runs = PlayModeBoxes(*mPlayer, *mApp, kChallengeRounds + 2);
    ASSERT_EQ(runs.size(), size_t(ModeScreen::kLevelCount));
    const TozzleProfile* profile = mApp->GetCurrentProfile();
    for (size_t box = 0; box < runs.size(); ++box) {
        SCOPED_TRACE("box " + std::to_string(box));
        ASSERT_FALSE(runs[box].empty());
        int total = 0;
        for (const EndedLevel& round : runs[box]) {
            EXPECT_EQ(round.mMode, LEVEL_MODE_CHALLENGE);
            total += round.mEarnings;
        }
        EXPECT_FALSE(runs[box].back().mPassed) << "a run ends with a failed round";
        std::printf("challenge box %zu: rounds %zu, earned %d, best %d\n", box + 1, runs[box].size(), total,
                    profile->GetChallengeBest(int(box) + 1));
        EXPECT_GT(profile->GetChallengeBest(int(box) + 1), 0);
    }
}

// The Challenge medals follow what a player earns: bronze about two rounds,
// gold about a good player's nine rounds (the balance's steps). The autoplayer
// at an even pace, walking away after nine rounds, earns at least bronze in
// every box. KOVA_MEDAL_TABLE=1 plays a quick, an even and a slow player and
// prints each box's figures, from which the thresholds were set.
TEST_F(AdventureRunTest, EveryChallengeBoxEarnsItsBronzeAtAnEvenPace)
{
    if (kSanitized && !std::getenv("KOVA_FULL_ADVENTURE"))
        GTEST_SKIP() << "nine rounds of eight boxes take minutes under the sanitizer: set KOVA_FULL_ADVENTURE=1";
    const std::vector<int> paces = std::getenv("KOVA_MEDAL_TABLE") ? std::vector<int>{kQuickPace, kEvenPace, kSlowPace}
                                                                   : std::vector<int>{kEvenPace};
    for (const int pace : paces) {
        if (!Start(kGameLevels))
            return;
        mPlayer->mMenuButton = MainMenu::kChallenge;
        mPlayer->mRoundLimit = kBalanceRounds;
        mPlayer->mPace = pace;
        const auto runs = PlayModeBoxes(*mPlayer, *mApp, kBalanceRounds + 2);
        ASSERT_EQ(runs.size(), size_t(ModeScreen::kLevelCount));
        const TozzleProfile* profile = mApp->GetCurrentProfile();
        const LevelParser& levels = *mApp->GetLevelParser();
        for (int box = 0; box < ModeScreen::kLevelCount; ++box) {
            const std::vector<EndedLevel>& rounds = runs[size_t(box)];
            const LevelSettings& level = *levels.GetLevel(levels.GetFirstLevelOfMode(LEVEL_MODE_CHALLENGE) + box);
            const int best = profile->GetChallengeBest(box + 1);
            // A round's earnings count the run's rounds before it too.
            const int twoRounds = rounds.size() > 1 ? rounds[1].mEarnings : -1;
            std::printf("pace %d box %d: rounds %zu, two rounds %d, best %d (medals %d/%d/%d)\n", pace, box + 1,
                        rounds.size(), twoRounds, best, level.mMedalBronze, level.mMedalSilver, level.mMedalGold);
            if (pace == kEvenPace) {
                EXPECT_GE(best, level.mMedalBronze) << "box " << box + 1;
            }
        }
        EndGame();
    }
}

TEST_F(AdventureRunTest, EveryRelaxLevelOnceFromTheModeScreen)
{
    if (!Start(kGameLevels))
        return;
    mPlayer->mMenuButton = MainMenu::kRelax;
    const auto runs = PlayModeBoxes(*mPlayer, *mApp, 2);
    ASSERT_EQ(runs.size(), size_t(ModeScreen::kLevelCount));
    const TozzleProfile* profile = mApp->GetCurrentProfile();
    for (size_t box = 0; box < runs.size(); ++box) {
        SCOPED_TRACE("level " + std::to_string(box));
        ASSERT_EQ(runs[box].size(), 1u);
        EXPECT_EQ(runs[box][0].mMode, LEVEL_MODE_RELAX);
        EXPECT_GT(runs[box][0].mServed, 0);
    }
    EXPECT_EQ(profile->GetRelaxSessions(0), ModeScreen::kLevelCount);
}

} // namespace

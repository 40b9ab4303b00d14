// The players' files survive a crash at any moment. A child process starts
// the game on a folder (the real start: settings, player list, current
// player, high scores), reports what it loaded and then saves round after
// round through the game's own save calls, each round writing its number
// into all four files: the high scores, the player file, the player list and
// the settings. The test kills it with SIGKILL at seeded random moments; the
// next child's start is the check that every file is whole, old or new.

#include "KovaAppFramework/platform/Registry.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/progress/HighScoreMgr.h"
#include "tests/game/AddressSanitizer.h"
#include "tests/game/app/StartAppSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <random>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace KovaTest {
namespace {

namespace fs = std::filesystem;
using namespace Kova;

constexpr char kRoundSetting[] = "SaveRound";
constexpr char kPlayerPrefix[] = "Cook ";
/// Scores above every default entry, so each round's score leads its list.
constexpr int32_t kScoreBase = 1000000;
#ifdef KOVA_TEST_ASAN
// The normal build's 100 kills cover the spread of kill moments; under the
// sanitizer (ten times slower here) a fifth of them checks the memory.
constexpr int kKills = 20;
#else
constexpr int kKills = 100;
#endif
/// A child start takes well under this even on a loaded machine.
constexpr int kStartTimeoutMs = 60000;
/// Exit status of a child whose start or save threw.
constexpr int kChildFailed = 3;

/// The round each file held when the game started, and what went wrong.
struct Rounds {
    int mScores = 0;
    int mProfile = 0;
    int mUsers = 0;
    int mSettings = 0;
    int mDamaged = 0;    ///< files set aside as damaged
    int mPlayerKept = 0; ///< the current player's file could not be read
    int mMessages = 0;   ///< message or retry boxes shown at the start
};

int CountFiles(const std::string& folder, const std::string& part)
{
    int count = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos)
            ++count;
    return count;
}

Rounds ReadRounds(StartApp& app, const std::string& folder)
{
    Rounds rounds;
    const HighScoreList* list = app.mHighScoreMgr->GetChallengeList(1);
    if (list && !list->mEntries.empty())
        rounds.mScores = std::max(list->mEntries.front()->mScore - kScoreBase, 0);
    if (const TozzleProfile* profile = app.GetCurrentProfile()) {
        rounds.mProfile = profile->GetTotal();
        const std::string name = profile->mName.ToNarrow();
        if (name.starts_with(kPlayerPrefix))
            rounds.mUsers = std::atoi(name.c_str() + sizeof(kPlayerPrefix) - 1);
        rounds.mPlayerKept = profile->IsFileKept() ? 1 : 0;
    }
    int setting = 0;
    if (app.ReadRegistryInt(kRoundSetting, setting))
        rounds.mSettings = setting;
    rounds.mDamaged = CountFiles(folder, ".damaged");
    rounds.mMessages = int(app.mMessages.size() + app.mBoxes.size());
    return rounds;
}

/// One round through the game's save calls, in the order the game makes them
/// after a challenge level: the score list, the player and the list, and the
/// settings (which the game writes at its end).
void SaveRound(StartApp& app, int round)
{
    if (!app.GetCurrentProfile()) // a first start: the player takes a name
        app.mProfileMgr->SetCurrentProfile(
            app.mProfileMgr->AddProfile(DualString(kPlayerPrefix + std::string("0")), true));
    TozzleProfile& profile = *app.GetCurrentProfile();
    (void)app.mHighScoreMgr->AddChallengeScore(profile, 1, kScoreBase + round, 1, round);
    profile.CurrentGame().mTotal = round;
    profile.mDirty = true;
    (void)app.mProfileMgr->RenameProfile(&profile, DualString(kPlayerPrefix + std::to_string(round)));
    app.SaveUserState();
    app.WriteRegistryInt(kRoundSetting, round);
    (void)SaveRegistry();
}

/// The child: starts the game on the folder, writes what it loaded to the
/// report pipe, then saves `rounds` rounds (negative: until killed).
[[noreturn]] void RunSaver(const std::string& folder, int rounds, int reportFd)
{
    setenv("KOVA_DATA_DIR", folder.c_str(), 1);
    try {
        StartApp app;
        app.Init();
        const Rounds loaded = ReadRounds(app, folder);
        const std::string line = std::to_string(loaded.mScores) + ' ' + std::to_string(loaded.mProfile) + ' ' +
                                 std::to_string(loaded.mUsers) + ' ' + std::to_string(loaded.mSettings) + ' ' +
                                 std::to_string(loaded.mDamaged) + ' ' + std::to_string(loaded.mPlayerKept) + ' ' +
                                 std::to_string(loaded.mMessages) + '\n';
        if (write(reportFd, line.data(), line.size()) != ssize_t(line.size()))
            _exit(kChildFailed);
        const int first = std::max({loaded.mScores, loaded.mProfile, loaded.mUsers, loaded.mSettings}) + 1;
        for (int round = first; rounds < 0 || round < first + rounds; ++round)
            SaveRound(app, round);
    } catch (...) {
        _exit(kChildFailed);
    }
    _exit(0);
}

/// A started child and its report pipe.
struct Child {
    pid_t mPid = -1;
    int mReportFd = -1;
};

Child StartChild(const std::string& folder, int rounds)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunSaver(folder, rounds, fds[1]);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

/// The child's start report; none when it ended or stayed silent.
std::optional<Rounds> ReadReport(const Child& child)
{
    std::string line;
    char c = 0;
    pollfd poller{child.mReportFd, POLLIN, 0};
    while (line.empty() || line.back() != '\n') {
        if (poll(&poller, 1, kStartTimeoutMs) <= 0 || read(child.mReportFd, &c, 1) != 1)
            return std::nullopt;
        line += c;
    }
    Rounds r;
    std::istringstream in(line);
    in >> r.mScores >> r.mProfile >> r.mUsers >> r.mSettings >> r.mDamaged >> r.mPlayerKept >> r.mMessages;
    return in ? std::optional<Rounds>(r) : std::nullopt;
}

/// Waits for the child; its wait status.
int Reap(Child& child)
{
    int status = 0;
    waitpid(child.mPid, &status, 0);
    close(child.mReportFd);
    child = {};
    return status;
}

std::string Describe(const Rounds& r)
{
    return "scores " + std::to_string(r.mScores) + ", player " + std::to_string(r.mProfile) + ", list " +
           std::to_string(r.mUsers) + ", settings " + std::to_string(r.mSettings);
}

/// Every file loaded whole and holds either what the last start loaded from
/// it (old) or a round the killed child wrote (new, above everything old).
/// The new ones are one round or two neighbouring rounds; an old one beside
/// them means the child was still in its first round. Files are written in
/// a fixed order, so none is ahead of one written before it.
void ExpectWholeOldOrNew(const Rounds& now, const Rounds& before)
{
    EXPECT_EQ(now.mDamaged, 0) << "a file was set aside as damaged";
    EXPECT_EQ(now.mPlayerKept, 0) << "the player file could not be read";
    EXPECT_EQ(now.mMessages, 0) << "the start showed a message";
    const std::string rounds = Describe(now) + " after " + Describe(before);
    EXPECT_GE(now.mScores, now.mProfile) << rounds;
    EXPECT_GE(now.mProfile, now.mUsers) << rounds;
    EXPECT_GE(now.mUsers, now.mSettings) << rounds;
    const int oldMax = std::max({before.mScores, before.mProfile, before.mUsers, before.mSettings});
    const std::pair<int, int> files[] = {{now.mScores, before.mScores},
                                         {now.mProfile, before.mProfile},
                                         {now.mUsers, before.mUsers},
                                         {now.mSettings, before.mSettings}};
    int newMin = INT_MAX;
    int newMax = 0;
    bool anyOld = false;
    for (const auto& [value, old] : files) {
        if (value == old) {
            anyOld = true;
            continue;
        }
        EXPECT_GT(value, oldMax) << "neither old nor new: " << rounds;
        newMin = std::min(newMin, value);
        newMax = std::max(newMax, value);
    }
    if (newMax == 0)
        return;
    EXPECT_LE(newMax - newMin, 1) << rounds;
    if (anyOld) {
        EXPECT_EQ(newMax, oldMax + 1) << "an old file beside later rounds: " << rounds;
    }
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SaveCrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef PELMORRA_TEST_DATA_DIR
        GTEST_SKIP() << "this build makes no game data";
#else
        mWorking.emplace(PELMORRA_TEST_DATA_DIR);
#endif
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    void TearDown() override
    {
        fs::remove_all(mFolder);
        mWorking.reset();
    }

    /// Runs a child that starts and saves `rounds` rounds to its end.
    std::optional<Rounds> RunToEnd(int rounds)
    {
        Child child = StartChild(mFolder, rounds);
        const std::optional<Rounds> report = ReadReport(child);
        const int status = Reap(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        return report;
    }

    std::string mFolder = std::string(::testing::TempDir()) + "save_crash/";
    std::optional<WorkingFolder> mWorking;
};

// Each save puts a new file in place of the old one: a second name linked to
// the old file keeps the old bytes. A writer that wrote into the old file
// would change both names.
TEST_F(SaveCrashTest, EverySaveReplacesItsFileInsteadOfWritingIntoIt)
{
    ASSERT_TRUE(RunToEnd(1));
    std::vector<std::string> files = {"registry.bin", "users/users.dat", "users/highscores.dat"};
    for (const fs::directory_entry& entry : fs::directory_iterator(mFolder + "users"))
        if (std::regex_match(entry.path().filename().string(), std::regex("user[0-9]+\\.dat")))
            files.push_back("users/" + entry.path().filename().string());
    ASSERT_EQ(files.size(), 4u) << "one player file";
    const std::string links = mFolder + "links/";
    fs::create_directories(links);
    std::vector<std::string> old;
    for (size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(fs::exists(mFolder + files[i])) << files[i];
        old.push_back(ReadBytes(mFolder + files[i]));
        fs::create_hard_link(mFolder + files[i], links + std::to_string(i));
    }

    const std::optional<Rounds> loaded = RunToEnd(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->mScores, 1);
    EXPECT_EQ(loaded->mSettings, 1);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string link = links + std::to_string(i);
        EXPECT_TRUE(ReadBytes(link) == old[i]) << files[i] << " was written in place";
        EXPECT_TRUE(ReadBytes(mFolder + files[i]) != old[i]) << files[i] << " was not saved";
        EXPECT_FALSE(fs::equivalent(link, mFolder + files[i])) << files[i];
    }
    EXPECT_EQ(CountFiles(mFolder, ".tmp"), 0) << "a finished save leaves no temporary file";
}

// Killed at random moments while saving, the game always starts again with
// whole files, each from the round in progress or the one before, and loses
// nothing an earlier start had loaded. KOVA_SAVE_CRASH_SEED replays a run.
TEST_F(SaveCrashTest, KilledWhileSavingTheGameStartsWithWholeFiles)
{
    const char* fixed = std::getenv("KOVA_SAVE_CRASH_SEED");
    const uint32_t seed = fixed ? uint32_t(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
    std::printf("SaveCrashTest seed %u (KOVA_SAVE_CRASH_SEED=%u replays it)\n", seed, seed);
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);

    Rounds before;
    int killedMidWrite = 0;
    int leftoversBefore = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        Child child = StartChild(mFolder, -1);
        ASSERT_GT(child.mPid, 0);
        const std::optional<Rounds> report = ReadReport(child);
        if (report) {
            usleep(useconds_t(delayUs(random)));
            ::kill(child.mPid, SIGKILL);
        }
        const int status = Reap(child);
        ASSERT_TRUE(report) << "start " << kill << " did not report (status " << status << "), seed " << seed;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own (status " << status << "), seed " << seed;
        ExpectWholeOldOrNew(*report, before);
        ASSERT_FALSE(HasFailure()) << "start " << kill << ", seed " << seed;
        // A temporary file left by this kill shows it landed inside a write;
        // the leftovers stay, as they would for a player.
        const int leftovers = CountFiles(mFolder, ".tmp");
        killedMidWrite += leftovers > leftoversBefore ? 1 : 0;
        leftoversBefore = leftovers;
        before = *report;
    }
    const std::optional<Rounds> last = RunToEnd(0);
    ASSERT_TRUE(last) << "seed " << seed;
    ExpectWholeOldOrNew(*last, before);
    EXPECT_GT(last->mScores, 0) << "no round was ever saved";
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a write";
    std::printf("SaveCrashTest: %d of %d kills left a temporary file (inside a write); last round %d\n", killedMidWrite,
                kKills, last->mScores);
}

// Killed while a damaged player file is being copied aside (the game's start)
// or replaced by the fresh profile (its first saves), the game loses nothing:
// the damaged bytes are always whole somewhere, in the player file or in a
// copy beside it, and every start finds the other files whole.
TEST_F(SaveCrashTest, KilledWhileSettingADamagedFileAsideLosesNothing)
{
    const char* fixed = std::getenv("KOVA_SAVE_CRASH_SEED");
    const uint32_t seed = fixed ? uint32_t(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
    std::printf("SaveCrashTest recovery seed %u (KOVA_SAVE_CRASH_SEED=%u replays it)\n", seed, seed);
    std::mt19937 random(seed);
    ASSERT_TRUE(RunToEnd(1)); // a player, a list, scores and settings
    const fs::path player = fs::path(mFolder) / "users/user1.dat";
    ASSERT_TRUE(fs::exists(player));

    // How long a start takes here: the kills land before, inside and after it.
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunToEnd(0));
    const auto startUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    std::uniform_int_distribution<int64_t> delayUs(0, startUs.count() * 3 / 2);

    constexpr int kRecoveryKills = 30;
    for (int kill = 0; kill < kRecoveryKills; ++kill) {
        std::string damaged(64 + kill, '\0');
        for (char& c : damaged)
            c = char(random());
        damaged[0] = char(200); // a version no game wrote
        std::ofstream(player, std::ios::binary | std::ios::trunc) << damaged;
        Child child = StartChild(mFolder, -1);
        ASSERT_GT(child.mPid, 0);
        usleep(useconds_t(delayUs(random)));
        ::kill(child.mPid, SIGKILL);
        Reap(child);
        bool kept = ReadBytes(player) == damaged;
        for (const fs::directory_entry& entry : fs::directory_iterator(player.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("user1.dat.damaged") && ReadBytes(entry.path()) == damaged)
                kept = true;
        }
        ASSERT_TRUE(kept) << "kill " << kill << " lost the damaged file, seed " << seed;
    }
    const std::optional<Rounds> last = RunToEnd(0);
    ASSERT_TRUE(last) << "seed " << seed;
    EXPECT_EQ(last->mPlayerKept, 0) << "the player file reads or is set aside";
}

} // namespace
} // namespace KovaTest

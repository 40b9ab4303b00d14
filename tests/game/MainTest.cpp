// The game itself, started as a player starts it: each copy a process of its
// own, from the folder of its pak, on SDL's driver without a screen and with
// no sound device unless a case says otherwise. What the world around the
// game gives it is what these cases change: a second copy on the same save
// folder, a copy killed, no screen, no home folder, no sound device.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "OruLib/FileUtil.h"
#include "tests/oru/files/TempFolder.h"

extern char** environ;

namespace Kova::Test {
namespace {

using namespace std::chrono_literals;

#ifdef PELMORRA_PAK
// Far above a start on a loaded machine; a copy that hangs never gets there.
constexpr auto kStartLimit = 120s;

/// The folder of the game's pak, where the build makes the game too.
std::string GameFolder()
{
    return std::filesystem::path(PELMORRA_PAK).parent_path().string();
}

std::string GameProgram()
{
    return GameFolder() + "/pelmorra2";
}

/// Environment changes of one copy: a value, or nullopt to unset the variable.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

/// One running copy of the game; killed when the object goes, if still running.
class GameCopy {
public:
    GameCopy(const EnvChanges& changes, const std::string& log, uid_t user = 0) : mLog(log)
    {
        std::map<std::string, std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const size_t eq = text.find('=');
            if (eq != std::string::npos)
                env[text.substr(0, eq)] = text.substr(eq + 1);
        }
        env["SDL_VIDEODRIVER"] = "dummy";
        env["SDL_AUDIODRIVER"] = "dummy";
        for (const auto& [name, value] : changes) {
            if (value)
                env[name] = *value;
            else
                env.erase(name);
        }
        std::vector<std::string> texts;
        for (const auto& [name, value] : env)
            texts.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& text : texts)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        const std::string folder = GameFolder();
        const std::string program = GameProgram();
        mPid = fork();
        if (mPid == 0) {
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 || chdir(folder.c_str()) != 0)
                _exit(120);
            if (user != 0 && setuid(user) != 0)
                _exit(121);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            execve(program.c_str(), argv, envp.data());
            _exit(122);
        }
    }
    ~GameCopy()
    {
        if (Running())
            Kill(SIGKILL);
    }
    GameCopy(const GameCopy&) = delete;
    GameCopy& operator=(const GameCopy&) = delete;

    /// Everything the copy printed so far.
    std::string Output() const
    {
        std::ifstream in(mLog);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Running() { return mPid > 0 && !mStatus && !Reap(WNOHANG); }
    /// True once the copy printed the line; false when it ended or the time ran out first.
    bool WaitForLine(const std::string& line)
    {
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (("\n" + Output()).find("\n" + line + "\n") != std::string::npos)
                return true;
            if (!Running())
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    /// The copy's exit status once it ended by itself (-1: by a signal);
    /// nullopt when it still ran after the time limit (it is then killed).
    std::optional<int> WaitForExit()
    {
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (Running()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                Kill(SIGKILL);
                return std::nullopt;
            }
            std::this_thread::sleep_for(50ms);
        }
        return WIFEXITED(*mStatus) ? WEXITSTATUS(*mStatus) : -1;
    }
    void Kill(int signal)
    {
        kill(mPid, signal);
        Reap(0);
    }

private:
    bool Reap(int flags)
    {
        int status = 0;
        if (mStatus || waitpid(mPid, &status, flags) != mPid)
            return mStatus.has_value();
        mStatus = status;
        return true;
    }

    std::string mLog;
    pid_t mPid = -1;
    std::optional<int> mStatus;
};

/// Everything in a folder: each path below it with its kind, times and (a digest of) its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::vector<std::filesystem::path> paths = {folder};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        paths.push_back(entry.path());
    for (const std::filesystem::path& path : paths) {
        struct stat info;
        lstat(path.c_str(), &info);
        std::string state = std::to_string(info.st_mode) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                            std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_ctim.tv_nsec);
        if (S_ISREG(info.st_mode))
            state += " bytes " + std::to_string(std::hash<std::string>()(ReadDiskFile(path.string())));
        files[path.lexically_relative(folder).string()] = state;
    }
    return files;
}

/// A process id that no process has: a child's, after it ended.
pid_t GonePid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

constexpr const char* kMainMenu = "Screen shown: main menu";

class Main : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!FileExists(GameProgram()))
            GTEST_SKIP() << "this build does not make the game";
    }
};

// Two copies on one save folder would each save over the other's progress:
// the second tells the player and ends with status 0 before it reads or
// writes anything there (a stale temporary file, which a start removes, and a
// damaged file, which a start copies aside, stay as they are), while the
// first plays on. A copy on another save folder runs beside it.
TEST_F(Main, ASecondCopyOnTheSameSaveFolderEndsTouchingNothing)
{
    TempFolder scratch;
    const std::string saves = scratch / "saves";
    GameCopy first({{"KOVA_DATA_DIR", saves}}, scratch / "first.log");
    ASSERT_TRUE(first.WaitForLine(kMainMenu)) << first.Output();
    const std::string stale = "registry.bin.tmp" + std::to_string(GonePid()) + "-1";
    scratch.Write("saves/" + stale, "cut short");
    scratch.Write("saves/users/highscores.dat", "damaged");
    const auto before = Snapshot(saves);

    GameCopy second({{"KOVA_DATA_DIR", saves}}, scratch / "second.log");
    EXPECT_EQ(second.WaitForExit(), 0) << second.Output();
    EXPECT_NE(second.Output().find("is already running with this save folder:\n" + saves + "/"), std::string::npos)
        << second.Output();
    EXPECT_EQ(Snapshot(saves), before) << "the second copy touched the save folder";
    EXPECT_TRUE(first.Running()) << first.Output();

    GameCopy other({{"KOVA_DATA_DIR", scratch / "other"}}, scratch / "other.log");
    EXPECT_TRUE(other.WaitForLine(kMainMenu)) << other.Output();
    EXPECT_TRUE(first.Running());
}

// The kernel drops a killed copy's lock: the next start runs as usual, and
// clears what the killed copy left (a stale temporary file).
TEST_F(Main, AStartAfterAKilledCopyRuns)
{
    TempFolder scratch;
    const std::string saves = scratch / "saves";
    {
        GameCopy killed({{"KOVA_DATA_DIR", saves}}, scratch / "killed.log");
        ASSERT_TRUE(killed.WaitForLine(kMainMenu)) << killed.Output();
        killed.Kill(SIGKILL);
    }
    const std::string stale = "registry.bin.tmp" + std::to_string(GonePid()) + "-1";
    scratch.Write("saves/" + stale, "cut short");
    GameCopy next({{"KOVA_DATA_DIR", saves}}, scratch / "next.log");
    EXPECT_TRUE(next.WaitForLine(kMainMenu)) << next.Output();
    EXPECT_FALSE(FileExists(saves + "/" + stale));
}

// Without a screen that can be opened the game says so and ends with status 1,
// rather than run without a window until killed; a driver without a screen
// asked for by name (the tests' own) is not that, but a driver named that
// cannot start is told the same way.
TEST_F(Main, NoScreenIsToldAndEndsTheGame)
{
    TempFolder scratch;
    int free = 90;
    const auto taken = [](int n) {
        const std::string number = std::to_string(n);
        return FileExists("/tmp/.X11-unix/X" + number) || FileExists("/tmp/.X" + number + "-lock");
    };
    while (taken(free))
        ++free;
    const std::optional<std::string> unset;
    const struct {
        const char* mWhat;
        std::optional<std::string> mDisplay, mDriver;
        std::string mTold;
    } cases[] = {
        {"no DISPLAY", unset, unset, "No screen could be opened: DISPLAY is not set"},
        {"a DISPLAY with no server", ":" + std::to_string(free), unset,
         "No screen could be opened: the X display :" + std::to_string(free) + " does not answer"},
        {"a driver that does not exist", unset, "no-such-driver", "SDL video could not start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        GameCopy game({{"KOVA_DATA_DIR", scratch / "saves"},
                       {"SDL_VIDEODRIVER", c.mDriver},
                       {"DISPLAY", c.mDisplay},
                       {"WAYLAND_DISPLAY", unset}},
                      scratch / "game.log");
        EXPECT_EQ(game.WaitForExit(), 1) << game.Output();
        EXPECT_NE(game.Output().find(c.mTold), std::string::npos) << game.Output();
    }
}

// A user with no home folder anywhere (a user id the password database does
// not know, and no HOME) has nowhere to save: the game says so and ends,
// writing nothing, least of all at the root of the file system.
TEST_F(Main, NoHomeIsToldAndNothingIsWrittenAtTheRoot)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can start the game as a user the password database does not know";
    TempFolder scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0777), 0);
    ASSERT_FALSE(FileExists("/.local")) << "left by an earlier run";
    GameCopy game({{"KOVA_DATA_DIR", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}},
                  scratch / "game.log", 54321);
    EXPECT_EQ(game.WaitForExit(), 1) << game.Output();
    EXPECT_NE(game.Output().find("nothing could be saved"), std::string::npos) << game.Output();
    EXPECT_FALSE(FileExists("/.local"));
}

// Settings of the world around the game that it can do without: with no
// sound device it plays silently, and a drawing level it does not know is
// taken as the best the processor has.
TEST_F(Main, WhatItCanDoWithoutStillPlays)
{
    const struct {
        const char* mWhat;
        EnvChanges mChanges;
    } cases[] = {
        {"no sound device", {{"SDL_AUDIODRIVER", "no-such-device"}}},
        {"an unknown drawing level", {{"KOVA_SIMD", "no-such-level"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        TempFolder scratch;
        EnvChanges changes = c.mChanges;
        changes["KOVA_DATA_DIR"] = scratch / "saves";
        GameCopy game(changes, scratch / "game.log");
        EXPECT_TRUE(game.WaitForLine(kMainMenu)) << game.Output();
    }
}
#endif

} // namespace
} // namespace Kova::Test

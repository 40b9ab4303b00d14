// The game itself, started as a player starts it: each copy a process of its
// own, from the folder of its pak, on SDL's driver without a screen and with
// no sound device unless a case says otherwise. What the world around the
// game gives it is what these cases change: a second copy on the same save
// folder, a copy killed, no screen, no home folder, no sound device.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "OruLib/FileUtil.h"
#include "tests/game/AddressSanitizer.h"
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

/// How a copy is started, beyond its environment.
struct Launch {
    std::string mFolder = GameFolder();         ///< holds the program and its pak; the copy starts there
    std::vector<std::string> mArgs = {};        ///< after the program's own path
    uid_t mUser = 0;                            ///< 0: the tests' own user
    std::function<void()> mArrangeInChild = {}; ///< just before the program starts: descriptors, limits
};

/// The game and its pak copied into folder (made when missing), as a player copies them.
void CopyGameInto(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    for (const char* name : {"pelmorra2", "Pelmorra2.pak"})
        std::filesystem::copy_file(GameFolder() + "/" + name, folder + "/" + name);
}

/// A folder below /tmp, which every user can reach wherever the checkout (or
/// TMPDIR) lies; removed with everything in it afterwards.
class FolderForAll {
public:
    FolderForAll()
    {
        std::string pattern = "/tmp/kova-game-XXXXXX";
        mPath = mkdtemp(pattern.data());
        chmod(mPath.c_str(), 0777);
    }
    ~FolderForAll()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    FolderForAll(const FolderForAll&) = delete;
    FolderForAll& operator=(const FolderForAll&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

/// One running copy of the game; killed when the object goes, if still running.
class GameCopy {
public:
    GameCopy(const EnvChanges& changes, const std::string& log, const Launch& launch = {}) : mLog(log)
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
        std::vector<std::string> args = {launch.mFolder + "/pelmorra2"};
        args.insert(args.end(), launch.mArgs.begin(), launch.mArgs.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        mPid = fork();
        if (mPid == 0) {
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 || chdir(launch.mFolder.c_str()) != 0)
                _exit(120);
            if (launch.mArrangeInChild)
                launch.mArrangeInChild();
            if (launch.mUser != 0 && setuid(launch.mUser) != 0)
                _exit(121);
            execve(argv[0], argv.data(), envp.data());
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
    pid_t Pid() const { return mPid; }
    void Kill(int signal)
    {
        kill(mPid, signal);
        Reap(0);
    }
    /// Asks the copy to end as a desktop does, and waits for its exit status (as WaitForExit).
    std::optional<int> Stop()
    {
        kill(mPid, SIGTERM);
        return WaitForExit();
    }
    /// What the copy's descriptor fd is open on ("/dev/null", "socket:[...]"); empty when closed.
    std::string Descriptor(int fd) const
    {
        std::error_code error;
        const auto target = std::filesystem::read_symlink("/proc/" + std::to_string(mPid) + "/fd/" + std::to_string(fd),
                                                          error);
        return error ? std::string() : target.string();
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
    // That user may be unable to reach the build (a checkout in root's home):
    // the game is copied to a folder everyone can reach, as a player would install it.
    FolderForAll place;
    CopyGameInto(place.Path());
    TempFolder scratch;
    ASSERT_FALSE(FileExists("/.local")) << "left by an earlier run";
    GameCopy game({{"KOVA_DATA_DIR", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}},
                  scratch / "game.log", {.mFolder = place.Path(), .mUser = 54321});
    EXPECT_EQ(game.WaitForExit(), 1) << game.Output();
    EXPECT_NE(game.Output().find("nothing could be saved"), std::string::npos) << game.Output();
    EXPECT_FALSE(FileExists("/.local"));
}

// A home that names a folder the save folder cannot be made in: that there
// is nowhere to save, and why, is the first word (not that the folder cannot
// be locked, nor only at the first save that a file could not be written);
// the game plays on, as with any folder it cannot write in.
TEST_F(Main, AHomeWhereNoFolderCanBeMadeIsToldFirst)
{
    TempFolder scratch;
    const std::string plain = scratch.Write("plain", "a file, not a folder");
    GameCopy game({{"KOVA_DATA_DIR", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"HOME", plain}},
                  scratch / "game.log");
    ASSERT_TRUE(game.WaitForLine(kMainMenu)) << game.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    const std::string output = game.Output();
    const std::string told = "There is no folder to save the game in: " + plain + "/.local/share/Kelvo/Pelmorra2/" +
                             " cannot be made (" + std::strerror(ENOTDIR) + ")";
    EXPECT_NE(output.find(told), std::string::npos) << output;
    EXPECT_EQ(output.find(told), output.rfind(told)) << "said once: " << output;
    EXPECT_EQ(output.find("cannot be locked"), std::string::npos) << output;
}

// A player may keep the game in any folder and start it by its full path,
// and every value that names a file or folder reaches the game as it was
// typed: spaces, double quotes, '=' and letters beyond ASCII included. The
// recording, written at the end, shows the name the game took.
TEST_F(Main, FoldersAndFilesNamedWithSpacesAndQuotesAreTakenAsTheyStand)
{
    TempFolder scratch;
    const std::string folder = scratch / "My Games/Pelmorra \"2\" é";
    CopyGameInto(folder);
    const std::string saves = scratch / "saves";
    const std::string demo = "a \"b\" é=c.dmo";
    GameCopy game({{"KOVA_DATA_DIR", saves}}, scratch / "game.log",
                  {.mFolder = folder, .mArgs = {"-changedir=" + folder, "-demofile=" + demo, "-record"}});
    ASSERT_TRUE(game.WaitForLine(kMainMenu)) << game.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    EXPECT_TRUE(FileExists(saves + "/" + demo)) << game.Output();
}

/// Waits until what holds, or the start limit passes; true when it held.
bool WaitUntil(const std::function<bool()>& what)
{
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!what()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Started with standard streams closed (as some launchers do), the game
// finds them open on /dev/null: otherwise the first file or connection it
// opens (the X connection) takes the number, and its printed lines go there.
TEST_F(Main, ClosedStandardStreamsAreOpenedOnNothing)
{
    const struct {
        const char* mWhat;
        std::vector<int> mClosed;
    } cases[] = {
        {"standard output", {1}},
        {"standard error", {2}},
        {"all three", {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        TempFolder scratch;
        const std::string saves = scratch / "saves";
        GameCopy game({{"KOVA_DATA_DIR", saves}}, scratch / "game.log", {.mArrangeInChild = [&c] {
                          for (int fd : c.mClosed)
                              close(fd);
                      }});
        // The save folder's lock is opened after SDL's own connections.
        ASSERT_TRUE(WaitUntil([&] { return FileExists(saves + "/instance.lock") || !game.Running(); }));
        for (int fd : c.mClosed)
            EXPECT_EQ(game.Descriptor(fd), "/dev/null") << fd;
        EXPECT_EQ(game.Stop(), 0) << game.Output();
    }
}

// A reader of the game's output that goes away (a pipe into "head -1", a
// log viewer closed) costs nothing: the next line the game prints fails,
// the game plays on, and the settings it writes at the end are saved.
TEST_F(Main, AReaderThatGoesAwayCostsNothing)
{
    TempFolder scratch;
    const std::string saves = scratch / "saves";
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    GameCopy game({{"KOVA_DATA_DIR", saves}}, scratch / "game.log",
                  {.mArrangeInChild = [&pipeEnds] { dup2(pipeEnds[1], 1); }});
    close(pipeEnds[1]);
    std::string lines;
    char byte = 0;
    while (lines.find(std::string(kMainMenu) + "\n") == std::string::npos && read(pipeEnds[0], &byte, 1) == 1)
        lines += byte;
    close(pipeEnds[0]);
    ASSERT_NE(lines.find(kMainMenu), std::string::npos) << lines << game.Output();
    // On SIGUSR1 the game prints a line at its next frame, into the closed pipe.
    kill(game.Pid(), SIGUSR1);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(game.Running()) << game.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    EXPECT_TRUE(FileExists(saves + "/registry.bin"));
}

// A hang-up (the terminal the game was started from closed) ends the game
// as a desktop's request to end does: with status 0, its settings saved.
TEST_F(Main, AHangUpEndsTheGameAfterSaving)
{
    TempFolder scratch;
    const std::string saves = scratch / "saves";
    GameCopy game({{"KOVA_DATA_DIR", saves}}, scratch / "game.log");
    ASSERT_TRUE(game.WaitForLine(kMainMenu)) << game.Output();
    kill(game.Pid(), SIGHUP);
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
    EXPECT_TRUE(FileExists(saves + "/registry.bin"));
}

#ifndef KOVA_TEST_ASAN // the sanitizer's own reservations exceed any such limit
// Limits the game cannot run under are said, and the game ends with status 1
// before anything is lost: no thread to spare (each thread's stack would be
// larger than all the memory the process may have), or too few files that
// can be open at once (the game would blame the first file it failed to open).
TEST_F(Main, LimitsItCannotRunUnderAreTold)
{
    const auto limit = [](int resource, rlim_t value) {
        const rlimit both{value, value};
        setrlimit(resource, &both);
    };
    const struct {
        const char* mWhat;
        std::function<void()> mLimit;
        std::string mTold;
    } cases[] = {
        {"no thread to spare",
         [&] {
             limit(RLIMIT_STACK, rlim_t(3) << 30);
             limit(RLIMIT_AS, rlim_t(2) << 30);
         },
         "could not start the thread that loads its data"},
        {"ten open files at most", [&] { limit(RLIMIT_NOFILE, 10); },
         "it may have only 10 files open at once (the limit that ulimit -n sets)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        TempFolder scratch;
        GameCopy game({{"KOVA_DATA_DIR", scratch / "saves"}}, scratch / "game.log", {.mArrangeInChild = c.mLimit});
        EXPECT_EQ(game.WaitForExit(), 1) << game.Output();
        EXPECT_NE(game.Output().find(c.mTold), std::string::npos) << game.Output();
    }
}
#endif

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

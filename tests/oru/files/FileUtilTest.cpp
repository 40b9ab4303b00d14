/*
 * Tests folder creation, file replacement, listing, deletion and the start of the system's opener
 * on a real disk, inside TempFolder directories. Writes go through a temporary beside the target,
 * so the tests check both the contents of the target and that nothing else is left in the folder.
 * The name of a temporary holds a process id and a number, and the clean-up may take only those
 * whose process has ended. Child processes provide ended ids and a limited file size, while PATH
 * is changed for a while to control which opener is found.
 */
#include "OruLib/FileUtil.h"
#include "OruLib/FileTemps.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Kova;
using Kova::Test::ReadDiskFile;
using Kova::Test::TempFolder;

namespace {

// The disk returns folder entries in no fixed order, so listings are sorted before they are
// compared.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Folder names come back with a '/' at the end, which tells them from files in the expected lists.
std::vector<std::string> Listing(const std::string& folder, bool withFolders)
{
    std::vector<std::string> names;
    ListFolder(folder, names, withFolders);
    return Sorted(names);
}

} // namespace

TEST(FileUtil, CreateFoldersMakesEveryLevelOnce)
{
    TempFolder folder;
    // The result tells whether something was created, not whether the folder is there, so a false
    // on the second call is no error.
    EXPECT_TRUE(CreateFolders(folder / "a/b/c/"));
    EXPECT_TRUE(FileExists(folder / "a/b/c"));
    EXPECT_FALSE(CreateFolders(folder / "a/b/c/")); // exists already
    EXPECT_TRUE(CreateFolders(folder / "x\\y"));    // either separator
    EXPECT_TRUE(FileExists(folder / "x/y"));
}

TEST(FileUtil, WriteFileBytesCreatesAndReplaces)
{
    TempFolder folder;
    const std::string path = folder / "deep/er/file.bin";
    // The write makes the missing folders deep and er itself.
    ASSERT_TRUE(WriteFileBytes(path, "first version", 13));
    EXPECT_EQ(ReadDiskFile(path), "first version");
    // The new text is shorter than the old one, so any bytes left over from the first version
    // would show in the next check.
    ASSERT_TRUE(WriteFileBytes(path, "2nd", 3));
    EXPECT_EQ(ReadDiskFile(path), "2nd");
    // Null data is accepted with a length of 0 and empties the file; with a positive length it is
    // refused, as the next test checks.
    ASSERT_TRUE(WriteFileBytes(path, nullptr, 0));
    EXPECT_EQ(ReadDiskFile(path), "");
    EXPECT_EQ(Listing(folder / "deep/er", true), std::vector<std::string>{"file.bin"}); // no temporaries
}

TEST(FileUtil, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    TempFolder folder;
    const std::string blocked = folder / "blocked";
    // The file inside makes blocked a folder that is not empty, and both must come through the
    // refused write unchanged.
    folder.Write("blocked/inside", "keep");
    EXPECT_FALSE(WriteFileBytes(blocked, "new", 3)); // cannot replace a folder
    EXPECT_EQ(ReadDiskFile(folder / "blocked/inside"), "keep");
    EXPECT_EQ(Listing(folder.Path(), true), std::vector<std::string>{"blocked/"});
    EXPECT_FALSE(WriteFileBytes(folder / "x", nullptr, 5));
}

TEST(FileUtil, ShortWriteIsReportedAndTheOldFileSurvives)
{
    TempFolder folder;
    const std::string path = folder.Write("settings.bin", "old contents");
    // In a child process, a file-size limit makes the write come up short,
    // as a full disk would.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Growing a file past the limit raises SIGXFSZ, which by default ends the process. With
        // the signal ignored, the write call itself reports the shortfall, and WriteFileBytes has
        // to notice it.
        signal(SIGXFSZ, SIG_IGN);
        // The limit of 64 bytes is far below the 4096 to be written. It also lowers the hard
        // limit, which an ordinary process cannot raise again, so it is set only in the child.
        const rlimit limit = {64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(4096, 'n');
        // _exit leaves without running exit handlers or flushing output buffers copied from the
        // parent. The code is 0 when the write reported failure, which is the wanted outcome here.
        _exit(WriteFileBytes(path, big.data(), int64_t(big.size())) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code has a meaning only if the child ended by itself; one stopped by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the short write was reported as success";
    EXPECT_EQ(ReadDiskFile(path), "old contents");
    EXPECT_EQ(Listing(folder.Path(), false), std::vector<std::string>{"settings.bin"});
}

namespace {

// The id of a process that has ended: a child that exits at once.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child stays in the process table and its id still counts as
    // in use.
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST(FileUtil, SuccessfulWriteRemovesOnlyStaleTemporariesOfItsOwnFile)
{
    TempFolder folder;
    const std::string dead = std::to_string(EndedProcess());
    // The test's own process is certain to be alive while the clean-up runs.
    const std::string alive = std::to_string(getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // A name is a stale temporary only if it consists of the target's name, .tmp, the id of an
    // ended process, a dash and digits up to the very end. Most of the rows marked false break one
    // part of this, such as the number, the id or the name in front.
    const Case cases[] = {
        {"save.dat.tmp" + dead + "-1", true},
        {"save.dat.tmp" + dead + "-204", true},
        {"save.dat.tmp" + alive + "-1", false}, // a live writer's, maybe mid-save
        {"save.dat.tmp" + dead + "-", false},
        {"save.dat.tmp" + dead + "-1x", false},
        {"save.dat.tmp" + dead, false},
        {"save.dat.tmp-1", false},
        {"save.dat.tmp0-1", false},
        {"save.dat.tmpx" + dead + "-1", false},
        {"save.dat.tmp" + dead + "-1.bak", false},
        {"xsave.dat.tmp" + dead + "-1", false},
        {"other.dat.tmp" + dead + "-1", false},
        {"save.dat.old", false},
    };
    for (const Case& c : cases)
        folder.Write(c.name, "temp");
    // Only regular files: a folder or a link of that name stays.
    folder.Write("save.dat.tmp" + dead + "-7/inside", "keep");
    const std::string target = folder.Write("elsewhere", "keep");
    // The name of the link fits the pattern completely, so only its type can save it.
    ASSERT_EQ(symlink(target.c_str(), (folder / ("save.dat.tmp" + dead + "-8")).c_str()), 0);

    // The division binds tighter than the plus, so the folder path is joined first and the id is
    // added to it. The target is the folder made above, which a file cannot replace, so this write
    // has to fail.
    EXPECT_FALSE(WriteFileBytes(folder / "save.dat.tmp" + dead + "-7", "new", 3));
    EXPECT_TRUE(FileExists(folder / cases[0].name)) << "a failed write removed a temporary";

    ASSERT_TRUE(WriteFileBytes(folder / "save.dat", "saved", 5));
    EXPECT_EQ(ReadDiskFile(folder / "save.dat"), "saved");
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(folder / c.name), !c.removed) << c.name;
    EXPECT_EQ(ReadDiskFile(folder / ("save.dat.tmp" + dead + "-7/inside")), "keep");
    EXPECT_EQ(ReadDiskFile(folder / ("save.dat.tmp" + dead + "-8")), "keep");
    EXPECT_EQ(ReadDiskFile(target), "keep");
}

// A start clears the leftovers of its own save files, and nothing else.
TEST(FileUtil, StartRemovesStaleTemporariesOfTheFilesItOwns)
{
    TempFolder folder;
    const std::string dead = std::to_string(EndedProcess());
    const std::string alive = std::to_string(getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // The rows follow the same name pattern as in the previous test, but here two different base
    // names are accepted in a single pass.
    const Case cases[] = {
        {"registry.bin.tmp" + dead + "-1", true},
        {"user12.dat.tmp" + dead + "-3", true},
        {"registry.bin.tmp" + alive + "-1", false}, // a live writer's
        {"notes.txt.tmp" + dead + "-1", false},     // not a file it owns
        {"registry.bin.tmp" + dead + "-1x", false},
        {"registry.bin.tmp" + dead, false},
        {"registry.bin", false},
        {".tmp" + dead + "-1", false},
    };
    for (const Case& c : cases)
        folder.Write(c.name, "temp");
    folder.Write("registry.bin.tmp" + dead + "-2/inside", "keep");
    // The predicate is given the name without its temporary ending, so for a leftover of
    // user12.dat it is asked about "user12.dat".
    const auto owns = [](const std::string& base) { return base == "registry.bin" || base == "user12.dat"; };
    // The result counts the files removed, here the two rows marked true. The folder with a
    // matching name is not counted, and a missing folder gives 0.
    EXPECT_EQ(RemoveStaleTempsIn(folder.Path(), owns), 2);
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(folder / c.name), !c.removed) << c.name;
    EXPECT_EQ(ReadDiskFile(folder / ("registry.bin.tmp" + dead + "-2/inside")), "keep");
    EXPECT_EQ(RemoveStaleTempsIn(folder / "absent", owns), 0);
}

TEST(FileUtil, ExistenceSizeAndTimes)
{
    TempFolder folder;
    const std::string path = folder.Write("f.txt", "12345");
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(FileExists(folder.Path()));
    EXPECT_EQ(FileSize(path), 5u);
    EXPECT_TRUE(SetFileTime(path, 1000000));
    EXPECT_EQ(GetFileTime(path), 1000000);
    // GetFileTime returns 0 for a missing file, so a stored time of 0 is reported as 1 to keep the
    // two cases apart.
    EXPECT_TRUE(SetFileTime(path, 0));
    EXPECT_EQ(GetFileTime(path), 1); // an existing file never reports 0

    const std::string missing = folder / "missing";
    EXPECT_FALSE(FileExists(missing));
    EXPECT_EQ(FileSize(missing), 0u);
    EXPECT_EQ(GetFileTime(missing), 0);
    EXPECT_FALSE(SetFileTime(missing, 5));
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(RemoveFile(path));
}

// A link in a file's place: one to a file is written through, the link
// staying and the temporary made beside the file it leads to (another
// folder, maybe another disk); one that leads nowhere is a name taken that
// nothing is written over.
TEST(FileUtil, ALinkInAFilesPlaceStaysAndOneThatLeadsNowhereIsNotWrittenOver)
{
    TempFolder folder;
    TempFolder elsewhere;
    const std::string target = elsewhere.Write("real.dat", "old");
    struct Case {
        const char* what;
        std::string leadsTo;
        bool written;
    };
    // The second row goes through to-real, so two links have to be followed to reach the target.
    // The last row makes a link that points to itself.
    const Case cases[] = {
        {"a link to a file", target, true},
        {"a link to a link to a file", folder / "to-real", true},
        {"a link to nothing", folder / "gone", false},
        {"a loop", folder / "loop", false},
    };
    ASSERT_EQ(symlink(target.c_str(), (folder / "to-real").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A loop arises only if the link bears the very name it points to, so that row creates
        // "loop" instead of "link".
        const std::string link = c.leadsTo == folder / "loop" ? folder / "loop" : folder / "link";
        (void)RemoveFile(folder / "link");
        ASSERT_EQ(symlink(c.leadsTo.c_str(), link.c_str()), 0);
        // The name itself is what counts: a link that leads nowhere still exists and still has a
        // time, although there is no file behind it.
        EXPECT_TRUE(FileExists(link)) << "the name is taken";
        EXPECT_NE(GetFileTime(link), 0);
        EXPECT_EQ(WriteFileBytes(link, "new", 3), c.written);
        struct stat info;
        // lstat describes the link itself, whereas stat would follow it and could never show that
        // it is still a link.
        ASSERT_EQ(lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "still a link";
        EXPECT_EQ(ReadDiskFile(target), c.written ? "new" : "old");
        // Puts the old contents back, so that the next row starts from the same state.
        ASSERT_TRUE(WriteFileBytes(target, "old", 3));
        std::vector<std::string> names;
        ListFolder(elsewhere.Path(), names, false);
        EXPECT_EQ(names, std::vector<std::string>{"real.dat"}) << "no temporary left";
    }
}

TEST(FileUtil, ListFolderAppendsFilesAndOptionallyFolders)
{
    TempFolder folder;
    folder.Write("a.txt", "");
    folder.Write("sub/b.txt", "");
    EXPECT_EQ(Listing(folder.Path(), false), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(Listing(folder.Path(), true), (std::vector<std::string>{"a.txt", "sub/"}));
    std::vector<std::string> names = {"kept"};
    ListFolder(folder / "sub", names, true);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "b.txt"}));
    // A missing folder adds nothing and leaves the two names already collected in place.
    ListFolder(folder / "none", names, true);
    EXPECT_EQ(names.size(), 2u);
}

TEST(FileUtil, DeleteFolderFilesKeepsFoldersAndDoesNotFollowLinks)
{
    TempFolder folder;
    TempFolder outside;
    const std::string precious = outside.Write("precious.txt", "keep me");
    folder.Write("a.txt", "");
    folder.Write("sub/deeper/b.txt", "");
    // Following this link would delete precious.txt in the other folder. The link itself does go,
    // as the listing below shows only sub.
    ASSERT_EQ(symlink(outside.Path().c_str(), (folder / "link").c_str()), 0);
    EXPECT_TRUE(DeleteFolderFiles(folder.Path()));
    EXPECT_EQ(Listing(folder.Path(), true), std::vector<std::string>{"sub/"});
    EXPECT_EQ(Listing(folder / "sub", true), std::vector<std::string>{"deeper/"});
    EXPECT_EQ(ReadDiskFile(precious), "keep me");
    EXPECT_FALSE(DeleteFolderFiles(folder / "none"));
}

TEST(FileUtil, OpenWithSystemPassesThePathAsOneArgumentWithoutAShell)
{
    TempFolder folder;
    const std::string log = folder / "args.log";
    // A stand-in opener that records its arguments, one per line.
    folder.Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log +
                                     "'; done\nprintf 'done\\n' >> '" + log + "'\n");
    // Without the execute bit the script could not be started through PATH.
    ASSERT_EQ(chmod((folder / "bin/xdg-open").c_str(), 0755), 0);
    // The value is copied into a string because setenv may make the pointer from getenv invalid.
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (folder / "bin:").append(oldPath).c_str(), 1);

    // The opener runs on its own: wait until it has logged its arguments.
    const auto openAndWait = [&](const std::string& path, int runs) {
        if (!OpenWithSystem(path))
            return false;
        // Generous: a loaded machine may take seconds to start a shell.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Each run ends with a done line in the log, so counting them tells how many runs are
        // complete. Running out of time still returns true; the checks of the log below then fail.
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string text = ReadDiskFile(log);
            size_t count = 0;
            for (size_t at = text.find("done\n"); at != std::string::npos; at = text.find("done\n", at + 1))
                ++count;
            if (int(count) >= runs)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    };
    // A shell would run the touch inside this name and create the file pwned. Passed on as one
    // argument, the name appears in the log unchanged and on one line.
    const std::string hostile = "my file $(touch " + folder.Path() + "/pwned); `id` \"q\".txt";
    const bool started = openAndWait(hostile, 1);
    // A path that starts with a dash could be taken for an option, so it has to arrive as ./-h.
    // Two runs are awaited because the log still holds the done line of the first.
    const bool startedDash = openAndWait("-h", 2);
    // PATH is put back before the ASSERT lines, which leave the test at once when they fail.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    ASSERT_TRUE(startedDash);
    const std::string lines = ReadDiskFile(log);
    EXPECT_NE(lines.find(hostile + "\ndone\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("./-h\ndone\n"), std::string::npos) << lines;
    EXPECT_FALSE(FileExists(folder / "pwned"));
}

TEST(FileUtil, OpenWithSystemReportsAMissingOpener)
{
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // No opener can be found through this PATH, and the caller must learn of it from the result.
    setenv("PATH", "/nonexistent-folder", 1);
    const bool started = OpenWithSystem("file.txt");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(started);
}

TEST(FileUtil, HandOffsThatDoNothingHere)
{
    // A false tells the caller that nothing was handed over.
    EXPECT_FALSE(MakeMailLink("subject", "body"));
    EXPECT_FALSE(LaunchBrowser("https://example.invalid/"));
    EXPECT_FALSE(FileWriteHook("x"));
    EXPECT_FALSE(FolderCreatedHook("x"));
}

// The lock a copy of the program holds on its save folder: another process
// on the same folder is refused while it is held, and gets it once the holder
// let go or died; other folders, and places where no lock can be made, are
// never refused.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KovaAppFramework/platform/SaveFolderLock.h"
#include "OruLib/FileUtil.h"
#include "tests/oru/files/TempFolder.h"

namespace Kova::Test {
namespace {

using Result = SaveFolderLock::Result;

// What a lock of folder gives in another process (a copy of the program).
Result TakeInAnotherProcess(const std::string& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        SaveFolderLock lock;
        _exit(static_cast<int>(lock.Take(folder)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? static_cast<Result>(WEXITSTATUS(status)) : Result::Unavailable;
}

std::string Name(Result result)
{
    switch (result) {
    case Result::Held:
        return "held";
    case Result::HeldByAnother:
        return "held by another";
    case Result::Unavailable:
        return "unavailable";
    }
    return "?";
}

TEST(SaveFolderLock, AnotherProcessOnTheFolderIsRefusedWhileItIsHeld)
{
    TempFolder scratch;
    const std::string saves = scratch / "a/saves/";
    SaveFolderLock lock;
    ASSERT_EQ(Name(lock.Take(saves)), "held") << "a missing folder is made for the lock";
    EXPECT_TRUE(FileExists(saves + SaveFolderLock::kFileName));
    EXPECT_EQ(Name(TakeInAnotherProcess(saves)), "held by another");
    EXPECT_EQ(Name(TakeInAnotherProcess(scratch / "b/saves/")), "held") << "another folder";
    SaveFolderLock again;
    EXPECT_EQ(Name(again.Take(saves)), "held") << "a process never refuses itself";
    lock.Release();
    again.Release();
    EXPECT_EQ(Name(TakeInAnotherProcess(saves)), "held") << "after the holder let go";
}

TEST(SaveFolderLock, AKilledHolderLeavesTheFolderFree)
{
    TempFolder scratch;
    const std::string saves = scratch / "saves/";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        SaveFolderLock lock;
        const char held = lock.Take(saves) == Result::Held ? 'y' : 'n';
        [[maybe_unused]] ssize_t told = write(ready[1], &held, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    EXPECT_EQ(held, 'y');
    SaveFolderLock lock;
    EXPECT_EQ(Name(lock.Take(saves)), "held by another") << "while the holder lives";
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(Name(lock.Take(saves)), "held") << "the kill left no lock behind";
}

// Where no lock file can be made or used, the lock is unavailable (the
// program then runs unlocked) and what stands there is left as it was.
TEST(SaveFolderLock, NoLockIsMadeWhereNoneCanBe)
{
    TempFolder scratch;
    scratch.Write("file", "not a folder");
    ASSERT_TRUE(CreateFolders(scratch / "fifo/"));
    ASSERT_EQ(mkfifo((scratch / "fifo/").append(SaveFolderLock::kFileName).c_str(), 0644), 0);
    ASSERT_TRUE(CreateFolders(scratch / "link/"));
    const std::string target = scratch / "elsewhere";
    ASSERT_EQ(symlink(target.c_str(), (scratch / "link/").append(SaveFolderLock::kFileName).c_str()), 0);
    const struct {
        const char* mWhat;
        std::string mFolder;
    } cases[] = {
        {"a file in the folder's place", scratch / "file/saves/"},
        {"a FIFO in the lock file's place", scratch / "fifo/"},
        {"a link in the lock file's place", scratch / "link/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        SaveFolderLock lock;
        EXPECT_EQ(Name(lock.Take(c.mFolder)), "unavailable");
    }
    EXPECT_FALSE(FileExists(target)) << "nothing is made through the link";
}

// A folder the user cannot write in: as root, in a child that drops to "nobody".
TEST(SaveFolderLock, AFolderThatCannotBeWrittenHasNoLock)
{
    TempFolder scratch;
    const std::string saves = scratch / "saves/";
    ASSERT_TRUE(CreateFolders(saves));
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(saves.c_str(), 0555), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(9);
        SaveFolderLock lock;
        _exit(static_cast<int>(lock.Take(saves)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(Name(static_cast<Result>(WEXITSTATUS(status))), "unavailable");
    EXPECT_FALSE(FileExists(saves + SaveFolderLock::kFileName));
}

} // namespace
} // namespace Kova::Test

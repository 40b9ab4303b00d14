// The lock a copy of the program holds on its save folder: another process
// on the same folder is refused while it is held, whatever lies at the lock
// file's name, and gets it once the holder let go or died; other folders, and
// places where no lock can be made, are never refused.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KovaAppFramework/platform/SaveFolderLock.h"
#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"
#include "tests/oru/files/TempFolder.h"

namespace Kova::Test {
namespace {

using Result = SaveFolderLock::Result;

// What a lock of folder gives in another process (a copy of the program);
// as root with asNobody, a process of the user "nobody", whom permissions stop.
Result TakeInAnotherProcess(const std::string& folder, bool asNobody = false)
{
    const pid_t child = fork();
    if (child == 0) {
        if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(9);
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

// Whatever lies at the lock file's name, the folder is held: two copies
// never run on it together. As root the second copy is "nobody", for whom a
// lock file of another user (or of mode 444) cannot be written: it still
// gets the lock when the folder is free, and is refused while it is held.
TEST(SaveFolderLock, WhateverLiesAtTheLockFilesNameTheFolderIsHeld)
{
    const struct {
        const char* mWhat;
        void (*mPlace)(const std::string& lockFile, const std::string& elsewhere);
    } cases[] = {
        {"a folder", [](const std::string& lockFile, const std::string&) { mkdir(lockFile.c_str(), 0755); }},
        {"a FIFO", [](const std::string& lockFile, const std::string&) { mkfifo(lockFile.c_str(), 0644); }},
        {"a link that leads nowhere",
         [](const std::string& lockFile, const std::string& elsewhere) {
             symlink(elsewhere.c_str(), lockFile.c_str());
         }},
        {"a link to another file",
         [](const std::string& lockFile, const std::string& elsewhere) {
             close(open(elsewhere.c_str(), O_CREAT | O_WRONLY, 0666));
             chmod(elsewhere.c_str(), 0666);
             symlink(elsewhere.c_str(), lockFile.c_str());
         }},
        {"a file of mode 444",
         [](const std::string& lockFile, const std::string&) {
             close(open(lockFile.c_str(), O_CREAT | O_WRONLY, 0444));
             chmod(lockFile.c_str(), 0444);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        TempFolder scratch;
        const std::string saves = scratch / "saves/";
        ASSERT_TRUE(CreateFolders(saves));
        ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(saves.c_str(), 0777), 0);
        c.mPlace(saves + SaveFolderLock::kFileName, scratch / "elsewhere");
        EXPECT_EQ(Name(TakeInAnotherProcess(saves, true)), "held") << "a free folder";
        SaveFolderLock lock;
        ASSERT_EQ(Name(lock.Take(saves)), "held");
        EXPECT_EQ(Name(TakeInAnotherProcess(saves, true)), "held by another");
        EXPECT_EQ(Name(TakeInAnotherProcess(saves)), "held by another");
    }
}

// The lock is the holder's own: a cleaner that removes the lock file, or the
// holder opening and closing the file by its name, lets no second copy in.
TEST(SaveFolderLock, TheLockHoldsWhenItsFileIsRemovedOrClosedElsewhere)
{
    TempFolder scratch;
    const std::string saves = scratch / "saves/";
    const std::string lockFile = saves + SaveFolderLock::kFileName;
    SaveFolderLock lock;
    ASSERT_EQ(Name(lock.Take(saves)), "held");
    close(open(lockFile.c_str(), O_RDONLY | O_CLOEXEC));
    Buffer read;
    EXPECT_TRUE(ReadFileToBuffer(lockFile, read));
    EXPECT_EQ(Name(TakeInAnotherProcess(saves)), "held by another") << "after descriptors of the file were closed";
    ASSERT_EQ(unlink(lockFile.c_str()), 0);
    EXPECT_EQ(Name(TakeInAnotherProcess(saves)), "held by another") << "after the file was removed";
}

// A missing folder that cannot be made, and a folder that can neither be
// opened nor given a lock file, have no lock (the player is told); a folder
// that can be searched but not listed is held through its lock file. The
// taker is "nobody", whom permissions stop.
TEST(SaveFolderLock, NoLockIsMadeWhereNoneCanBe)
{
    TempFolder scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    scratch.Write("file", "not a folder");
    EXPECT_EQ(Name(TakeInAnotherProcess(scratch / "file/saves/", true)), "unavailable") << "a file in its place";
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can take the user id of nobody";
    const std::string hidden = scratch / "hidden/";
    ASSERT_TRUE(CreateFolders(hidden));
    ASSERT_EQ(chmod(hidden.c_str(), 0711), 0);
    EXPECT_EQ(Name(TakeInAnotherProcess(hidden, true)), "unavailable") << "neither listed nor written";
    EXPECT_FALSE(FileExists(hidden + SaveFolderLock::kFileName));
    scratch.Write("hidden/instance.lock", "");
    ASSERT_EQ(chmod((hidden + SaveFolderLock::kFileName).c_str(), 0444), 0);
    EXPECT_EQ(Name(TakeInAnotherProcess(hidden, true)), "held") << "through the lock file alone";
    SaveFolderLock lock;
    ASSERT_EQ(Name(lock.Take(hidden)), "held");
    EXPECT_EQ(Name(TakeInAnotherProcess(hidden, true)), "held by another") << "the file's lock is seen";
}

// A folder the user cannot write in is held all the same (nothing can be
// saved there, but a second copy is still told); no lock file is made.
TEST(SaveFolderLock, AFolderThatCannotBeWrittenIsHeldWithoutALockFile)
{
    TempFolder scratch;
    const std::string saves = scratch / "saves/";
    ASSERT_TRUE(CreateFolders(saves));
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(saves.c_str(), 0555), 0);
    EXPECT_EQ(Name(TakeInAnotherProcess(saves, true)), "held");
    EXPECT_FALSE(FileExists(saves + SaveFolderLock::kFileName));
}

// The lock file is known under every name that reaches it, and only it.
TEST(SaveFolderLock, TheLockFileIsKnownUnderEveryName)
{
    TempFolder scratch;
    const std::string saves = scratch / "saves/";
    SaveFolderLock lock;
    ASSERT_EQ(Name(lock.Take(saves)), "held");
    ASSERT_EQ(symlink((saves + SaveFolderLock::kFileName).c_str(), (scratch / "link.dmo").c_str()), 0);
    ASSERT_EQ(symlink(saves.c_str(), (scratch / "saves-link").c_str()), 0);
    const struct {
        std::string mPath;
        bool mIsLock;
    } cases[] = {
        {saves + "instance.lock", true},
        {saves + "./instance.lock", true},
        {saves + "users/../instance.lock", true},
        {scratch / "saves-link/instance.lock", true},
        {scratch / "link.dmo", true},
        {scratch / "instance.lock", false},
        {saves + "registry.bin", false},
        {saves + "instance.lock.dmo", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveFolderLock::IsLockFile(saves, c.mPath), c.mIsLock) << c.mPath;
}

} // namespace
} // namespace Kova::Test

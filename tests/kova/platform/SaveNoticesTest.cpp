// Save folders the game cannot read, places a file cannot be written to, and
// the order in which the player hears about them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KovaAppFramework/platform/SaveNotices.h"
#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"
#include "tests/oru/files/TempFolder.h"

namespace Kova::Test {
namespace {

std::vector<SaveNotice> TakeAll()
{
    std::vector<SaveNotice> notices;
    SaveNotice notice;
    while (GetSaveNotices().TakeNext(notice))
        notices.push_back(notice);
    return notices;
}

// An unreadable folder comes first whatever was noted before it, and from
// then on saves are not written (counted as failing, not told again).
TEST(SaveNotices, AnUnreadableFolderIsToldFirstAndLocksTheSaves)
{
    GetSaveNotices().Clear();
    GetSaveNotices().Damaged("/saves/registry.bin", "/saves/registry.bin.damaged");
    GetSaveNotices().FolderUnreadable("/saves/", EACCES);
    GetSaveNotices().FolderUnreadable("/saves/", EACCES);
    bool wrote = false;
    EXPECT_FALSE(NoteSaveWrite("/saves/users.dat", [&] { return wrote = true; }));
    EXPECT_FALSE(wrote) << "nothing is written over saves that could not be read";
    EXPECT_TRUE(GetSaveNotices().IsSaveFailing());
    const std::vector<SaveNotice> notices = TakeAll();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].mKind, SaveNotice::Kind::FolderUnreadable);
    EXPECT_EQ(notices[0].mFile, "/saves/");
    EXPECT_EQ(notices[0].mDetail, std::strerror(EACCES));
    EXPECT_EQ(notices[1].mKind, SaveNotice::Kind::Damaged);
    GetSaveNotices().Clear();
    EXPECT_FALSE(GetSaveNotices().AreSavesLocked());
}

// A file left alone is met again at every load of its player and every save
// of it: standard error hears of it once per run, as the player does.
TEST(SaveNotices, AFileLeftAloneIsLoggedOnce)
{
    GetSaveNotices().Clear();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        GetSaveNotices().Damaged("/saves/users/user1.dat", "");
        GetSaveNotices().Withheld("/saves/users/user1.dat");
    }
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << logged;
    EXPECT_EQ(TakeAll().size(), 2u);
    GetSaveNotices().Clear();
}

TEST(SaveNotices, FileWriteProblemNamesWhatStandsInTheWay)
{
    TempFolder folder;
    const std::string plain = folder.Write("plain", "a file");
    ASSERT_EQ(mkdir((folder / "dir").c_str(), 0755), 0);
    struct Case {
        std::string file;
        int problem;
    };
    const Case cases[] = {
        {folder / "new.dem", 0},     {folder / "a/b/new.dem", 0}, // the folders are made when it is written
        {folder / "plain", 0},                                    // replaced
        {plain + "/x.dem", ENOTDIR}, {plain + "/deeper/x.dem", ENOTDIR}, {folder / "dir", EISDIR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileWriteProblem(c.file), c.problem) << c.file;
}

// A file left alone (damaged and not copied aside, or not opened for reading
// at all) is told once as what it is; from then on it counts as a failing save
// (the quit dialog must not say "saved"), and the first save withheld from it
// is told once, saying the progress is not saved.
TEST(SaveNotices, AFileLeftAloneIsFailingAndItsWithheldSaveIsToldOnce)
{
    const struct {
        void (*mLeave)(const std::string& file);
        SaveNotice::Kind mKind;
    } cases[] = {
        {[](const std::string& file) { GetSaveNotices().Damaged(file, ""); }, SaveNotice::Kind::Kept},
        {[](const std::string& file) { GetSaveNotices().Unreadable(file); }, SaveNotice::Kind::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mKind));
        GetSaveNotices().Clear();
        c.mLeave("/saves/users/user1.dat");
        c.mLeave("/saves/users/user1.dat"); // met again at the next load of its player
        EXPECT_TRUE(GetSaveNotices().IsSaveFailing()) << "nothing of this run is saved in it";
        GetSaveNotices().Withheld("/saves/users/user1.dat");
        GetSaveNotices().Withheld("/saves/users/user1.dat");
        const std::vector<SaveNotice> notices = TakeAll();
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[0].mKind, c.mKind);
        EXPECT_EQ(notices[0].mFile, "/saves/users/user1.dat");
        EXPECT_EQ(notices[1].mKind, SaveNotice::Kind::Withheld);
        EXPECT_EQ(notices[1].mFile, "/saves/users/user1.dat");
        EXPECT_TRUE(GetSaveNotices().IsSaveFailing());
    }
    GetSaveNotices().Clear();
}

// A save whose folder cannot be made is told with the reason the player can
// act on: the deepest folder that exists refuses new folders, the root of the
// file system too (a home folder such as /nonexistent). As root the saver
// drops to "nobody", for whom the root cannot be written.
TEST(SaveNotices, AFolderThatCannotBeMadeIsToldWithWhyNotEvenAtTheRoot)
{
    TempFolder folder;
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    const std::string missing = "/kova-missing-" + std::to_string(getpid());
    ASSERT_FALSE(FileExists(missing));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        bool told = true;
        for (const std::string& file : {folder / "a/b/registry.bin", missing + "/.local/share/registry.bin"}) {
            GetSaveNotices().Clear();
            (void)NoteSaveWrite(file, [&] { return WriteFileBytes(file, "x", 1); });
            SaveNotice notice;
            told = told && GetSaveNotices().TakeNext(notice) && notice.mDetail == std::strerror(EACCES);
        }
        _exit(told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(folder.Path().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(FileExists(missing));
}

// A folder that cannot be locked is told once, unless nothing is written anyway.
TEST(SaveNotices, AnUnlockedFolderIsToldUnlessNothingIsWritten)
{
    GetSaveNotices().Clear();
    GetSaveNotices().Unlocked("/saves/");
    GetSaveNotices().Unlocked("/saves/");
    std::vector<SaveNotice> notices = TakeAll();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].mKind, SaveNotice::Kind::Unlocked);
    EXPECT_EQ(notices[0].mFile, "/saves/");

    GetSaveNotices().Clear();
    GetSaveNotices().Unlocked("/saves/");
    GetSaveNotices().FolderUnreadable("/saves/", EACCES);
    notices = TakeAll();
    ASSERT_EQ(notices.size(), 1u) << "nothing is written, so a second copy has nothing to save over";
    EXPECT_EQ(notices[0].mKind, SaveNotice::Kind::FolderUnreadable);
    GetSaveNotices().Clear();
}

// A link whose file holds no save is kept by KeepLinkedFile, told once with
// the file it leads to, and counts as a failing save; a plain file is not
// kept (it may be copied aside).
TEST(SaveNotices, OnlyALinkIsKeptAsALinkAndToldOnce)
{
    TempFolder folder;
    const std::string notes = folder.Write("notes.txt", "my notes");
    const std::string plain = folder.Write("saves/registry.bin", "damaged");
    const std::string link = folder / "saves/users.dat";
    ASSERT_EQ(symlink(notes.c_str(), link.c_str()), 0);
    GetSaveNotices().Clear();
    EXPECT_FALSE(KeepLinkedFile(plain));
    EXPECT_FALSE(GetSaveNotices().IsSaveFailing());
    EXPECT_TRUE(KeepLinkedFile(link));
    EXPECT_TRUE(KeepLinkedFile(link)) << "met again at the next load";
    EXPECT_TRUE(GetSaveNotices().IsSaveFailing()) << "nothing of this run is saved through it";
    const std::vector<SaveNotice> notices = TakeAll();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].mKind, SaveNotice::Kind::LinkKept);
    EXPECT_EQ(notices[0].mFile, link);
    EXPECT_EQ(notices[0].mDetail, notes);
    GetSaveNotices().Clear();
}

// A folder may refuse new files that its permissions seem to allow (/proc,
// for root too): the demo recording's place is probed with a real file, which
// is removed at once.
TEST(SaveNotices, FileCreateProblemFindsAFolderThatRefusesNewFiles)
{
    TempFolder folder;
    EXPECT_EQ(FileCreateProblem(folder / "new.dem"), 0);
    EXPECT_EQ(FileCreateProblem(folder / "a/b/new.dem"), 0) << "the folders are made when it is written";
    EXPECT_NE(FileCreateProblem("/proc/x.dem"), 0);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

// The real check needs a user that permissions stop: root reads anything, so
// as root it runs in a child that drops to "nobody". A folder that cannot be
// searched hides its saves: told, and saves are locked. One that can be
// searched but not listed gives its saves by name: the game reads them, so
// nothing is told and saves go on.
TEST(SaveNotices, AFolderWithoutReadPermissionIsUnreadableUnlessItCanBeSearched)
{
    for (const mode_t mode : {mode_t(0000), mode_t(0333)}) {
        SCOPED_TRACE(mode);
        TempFolder folder;
        const std::string saves = folder / "saves";
        folder.Write("saves/registry.bin", "settings");
        ASSERT_EQ(chmod(saves.c_str(), mode), 0);
        ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
        const bool searchable = (mode & 0001) != 0;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
            GetSaveNotices().Clear();
            const bool absentTold = NoteIfFolderUnreadable(folder / "absent");
            const bool told = NoteIfFolderUnreadable(saves);
            SaveNotice notice;
            const bool taken = GetSaveNotices().TakeNext(notice);
            Buffer read;
            const bool fileRead = ReadFileToBuffer(saves + "/registry.bin", read);
            const bool noted = told && taken && notice.mFile == saves && notice.mDetail == std::strerror(EACCES) &&
                               GetSaveNotices().AreSavesLocked();
            const bool quiet = !told && !taken && !GetSaveNotices().AreSavesLocked();
            _exit(!absentTold && (searchable ? quiet && fileRead : noted && !fileRead) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        chmod(saves.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    TempFolder folder;
    const std::string saves = folder / "saves";
    ASSERT_EQ(mkdir(saves.c_str(), 0755), 0);
    GetSaveNotices().Clear();
    EXPECT_FALSE(NoteIfFolderUnreadable(saves)) << "a readable folder";
}

} // namespace
} // namespace Kova::Test

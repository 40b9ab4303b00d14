// User-data files with and without a mirror folder, and "userdatamgr.dat".

#include <unistd.h>

#include <cstdio>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "KovaAppFramework/app/UserDataMgr.h"
#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"
#include "tests/kova/settings/SettingsTestApp.h"

namespace {

using namespace Kova;
using KovaTest::ReadAll;

// Checks where user-data files end up when a second, mirror folder is in use, and how names still
// waiting for it are remembered. With the manager enabled and a mirror set, writes go to the
// mirror. When that fails, the file goes to the user-data folder and its name is tracked until a
// later read can move it. Save and Load carry the tracked names through userdatamgr.dat. SetUp
// creates an empty mirror folder, but it has no effect until a test enables the manager and sets
// it.
class UserDataMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = KovaTest::FreshDataFolder();
        mApp = std::make_unique<KovaTest::SettingsApp>();
        // Borrowed from the application and valid only as long as mApp lives.
        mMgr = mApp->mUserDataMgr.get();
        mMirror = mFolder + "mirror";
        CreateFolders(mMirror + "/");
        // The mirror is emptied separately, so that a file left by an earlier run can't satisfy a
        // check.
        DeleteFolderFiles(mMirror);
    }
    std::string mFolder;
    std::string mMirror;
    std::unique_ptr<KovaTest::SettingsApp> mApp;
    UserDataMgr* mMgr = nullptr;
};

TEST_F(UserDataMgrTest, WithoutAMirrorOnlyTheUserDataFolderIsUsed)
{
    // With no mirror set the getter answers with the user-data folder itself, not with an empty
    // string.
    EXPECT_EQ(mMgr->GetMirrorFolder(), mFolder);
    ASSERT_TRUE(mMgr->WriteFile("users.dat", "abc", 3, true));
    EXPECT_EQ(ReadAll(mFolder + "users.dat"), "abc");
    Buffer buffer;
    // Starts as true to show that the read clears it: the flag tells that a file was found outside
    // the mirror, which can't happen when there is none.
    bool fromUserData = true;
    ASSERT_TRUE(mMgr->ReadFile("users.dat", buffer, &fromUserData, false));
    EXPECT_FALSE(fromUserData);
    EXPECT_EQ(buffer.ByteSize(), 3);
    // Does nothing without a mirror, and the empty listing below confirms it.
    mMgr->CopyToMirror("users.dat");
    std::vector<std::string> names;
    ListFolder(mMirror, names, true);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(mMgr->DeleteFile("users.dat"));
    EXPECT_FALSE(FileExists(mFolder + "users.dat"));
}

TEST_F(UserDataMgrTest, AFailedMirrorWriteLeavesAPendingNameThatTheNextReadMoves)
{
    mMgr->mEnabled = true;
    // Given without a slash at the end; the manager adds one. Another test passes it with the
    // slash.
    mMgr->SetMirrorFolder(mMirror);
    EXPECT_EQ(mMgr->GetMirrorFolder(), mMirror + "/");
    // A file where the mirror folder should be: nothing can be written below it.
    ASSERT_EQ(rmdir(mMirror.c_str()), 0);
    std::ofstream(mMirror) << "in the way";
    // The write still succeeds, because the file goes to the user-data folder instead. The name
    // becomes tracked and the list is marked as needing a save.
    ASSERT_TRUE(mMgr->WriteFile("p1.dat", "data", 4, true));
    EXPECT_EQ(ReadAll(mFolder + "p1.dat"), "data");
    EXPECT_TRUE(mMgr->IsTracked("P1.DAT")) << "names differing only in case are one entry";
    EXPECT_TRUE(mMgr->mDirty);
    // Clears the way again, so the next read can finish the move.
    ASSERT_EQ(std::remove(mMirror.c_str()), 0);
    CreateFolders(mMirror + "/");
    Buffer buffer;
    // No flag is asked for here, so the read itself brings the file to the mirror and drops the
    // name from the list.
    ASSERT_TRUE(mMgr->ReadFile("p1.dat", buffer, nullptr, false));
    EXPECT_EQ(ReadAll(mMirror + "/p1.dat"), "data");
    EXPECT_FALSE(mMgr->IsTracked("p1.dat"));
}

TEST_F(UserDataMgrTest, MirrorWritesAndReads)
{
    mMgr->mEnabled = true;
    mMgr->SetMirrorFolder(mMirror + "/");
    ASSERT_TRUE(mMgr->WriteFile("a.dat", "m", 1, true));
    EXPECT_EQ(ReadAll(mMirror + "/a.dat"), "m");
    EXPECT_FALSE(FileExists(mFolder + "a.dat"));

    // Placed there without the manager, so the name is not tracked. The temporary stream closes at
    // the end of the statement, and the bytes are on disk before the read.
    std::ofstream(mFolder + "old.dat") << "old";
    Buffer buffer;
    bool fromUserData = false;
    ASSERT_TRUE(mMgr->ReadFile("old.dat", buffer, &fromUserData, false));
    EXPECT_TRUE(fromUserData) << "the caller that asks decides what to do with it";
    EXPECT_FALSE(FileExists(mMirror + "/old.dat"));
    mMgr->CopyToMirror("old.dat");
    EXPECT_EQ(ReadAll(mMirror + "/old.dat"), "old");
}

TEST_F(UserDataMgrTest, TrackFileRoundTripsAndIsWrittenOnlyWhenEnabledAndChanged)
{
    mMgr->TrackFile("x.dat");
    mMgr->Save();
    EXPECT_FALSE(FileExists(mFolder + "userdatamgr.dat")) << "not enabled: nothing is tracked or written";

    mMgr->mEnabled = true;
    // The third name differs from the second only in case and is not added again; the first
    // spelling is kept. The names are written sorted, A.dat before b.dat.
    mMgr->TrackFile("b.dat");
    mMgr->TrackFile("A.dat");
    mMgr->TrackFile("a.DAT");
    mMgr->Save();
    EXPECT_FALSE(mMgr->mDirty);
    std::string file = ReadAll(mFolder + "userdatamgr.dat");
    // Four bytes holding 1, four holding the count of 2, then each name as a two-byte length and
    // its letters, low byte first: 4 + 4 + 2 * (2 + 5) = 22. The length is passed because the text
    // contains zero bytes.
    EXPECT_EQ(file, std::string("\x01\0\0\0\x02\0\0\0\x05\0A.dat\x05\0b.dat", 22));

    // A second manager on the same application, so the set can only have come from the file.
    UserDataMgr loaded(mApp.get());
    loaded.mEnabled = true;
    loaded.Load();
    EXPECT_EQ(loaded.mTracked, mMgr->mTracked);
}

TEST_F(UserDataMgrTest, ADamagedListGivesAnEmptySet)
{
    // The first list claims 2147483647 names and ends within its first one. The second announces a
    // name of 64 bytes with nothing behind it, so the good A.dat before it must be dropped too.
    // The third ends inside the leading number.
    const std::string damaged[] = {
        std::string("\x01\0\0\0\xFF\xFF\xFF\x7F\x05\0A.dat", 14),
        std::string("\x01\0\0\0\x02\0\0\0\x05\0A.dat\x40\0b", 17),
        std::string("\x01\0", 2),
    };
    for (const std::string& bytes : damaged) {
        std::ofstream(mFolder + "userdatamgr.dat", std::ios::binary) << bytes;
        UserDataMgr loaded(mApp.get());
        loaded.mEnabled = true;
        // Load has to empty the set even when it fails, or old names would mix with a damaged
        // list.
        loaded.mTracked.insert("stale");
        loaded.Load();
        EXPECT_TRUE(loaded.mTracked.empty()) << bytes.size();
    }
}

// Tracked names become paths under two folders; a list naming a path that
// leaves them is damage, so the whole list is dropped.
TEST_F(UserDataMgrTest, ANameThatWouldLeaveTheFoldersIsRefused)
{
    struct Case {
        std::string name;
        bool safe;
    };
    // Both slashes separate parts. A part that is empty, "." or ".." is refused, but "..a" is an
    // ordinary name. Also refused are a leading slash, a colon, and a zero byte, at which a C path
    // would end early.
    const Case cases[] = {
        {"a.dat", true},
        {"users/1.dat", true},
        {"users\\1.dat", true},
        {"..a", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../a.dat", false},
        {"users/../../a.dat", false},
        {"users\\..\\a.dat", false},
        {"/etc/passwd", false},
        {"users//a.dat", false},
        {"users/", false},
        {"c:a.dat", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserDataMgr::IsSafeTrackedName(c.name), c.safe) << c.name;
        // Builds a list with a single name. The high byte of the length is fixed at zero, which is
        // enough because the longest name here has 17 bytes.
        const std::string bytes = std::string("\x01\0\0\0\x01\0\0\0", 8) + static_cast<char>(c.name.size()) +
                                  std::string(1, '\0') + c.name;
        std::ofstream(mFolder + "userdatamgr.dat", std::ios::binary) << bytes;
        UserDataMgr loaded(mApp.get());
        loaded.mEnabled = true;
        loaded.Load();
        // Goes through Load as well, to show that it applies the check and that a refused name
        // never reaches the set.
        EXPECT_EQ(loaded.mTracked.count(c.name), c.safe ? 1u : 0u) << c.name;
    }
}

} // namespace

// Player files and users.dat: golden bytes, ids and names, and that damaged
// or newer files are copied aside and told, play goes on fresh, and a lost
// list comes back from the player files.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "OruLib/Md5.h"
#include "OruLib/TextUtil.h"
#include "tests/kova/profiles/ProfileTestSupport.h"

namespace Kova::Test {
namespace {

std::string B(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

// Users "Ann" (id 1) and "B" U+0101 (id 2), next id 2.
const std::string kRecords = B({2, 0, 0, 0, 2,    0,    0,   0,                   // next id, count
                                1, 0, 0, 0, 3,    0,    'A', 'n', 'n',            // id 1, 8-bit name
                                2, 0, 0, 0, 0xFF, 0xFF, 2,   0,   'B', 0, 1, 1}); // id 2, wide name
const std::string kUsersFormat2 = B({2, 0, 0, 0}) + kRecords + B({1, 0, 0, 0});
const std::string kUsersFormat1 = B({1, 0, 0, 0}) + kRecords;
const DualString kWideName(U"B\u0101");

// Bytes of a fixed pseudo-random sequence.
std::string RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(static_cast<char>(random() & 0xFF));
    return out;
}

// Score 7, note "hi", version 3.
const std::string kPlayerFile = B({3, 0, 0, 0, 7, 0, 0, 0, 2, 0, 'h', 'i'});

class ProfileTest : public ::testing::Test {
protected:
    ProfileMgr* NewMgr()
    {
        mMgr = new ProfileMgr(&mHost, [] { return new ScoreProfile(); });
        return mMgr.Get();
    }
    ScoreProfile* Current() { return static_cast<ScoreProfile*>(mMgr->mCurrentProfile.Get()); }

    void SetUp() override { GetSaveNotices().Clear(); }
    // Every file of the profile folder removed, the settings and notices forgotten.
    void ClearUsersFolder()
    {
        GetSaveNotices().Clear();
        std::vector<std::string> names;
        ListFolder(GetUserDataFolder() + "users", names, false);
        for (const std::string& name : names)
            mFolder.Remove("users/" + name);
        mHost.mTexts.clear();
        mHost.mInts.clear();
    }
    static std::vector<SaveNotice> TakeNotices()
    {
        std::vector<SaveNotice> notices;
        SaveNotice notice;
        while (GetSaveNotices().TakeNext(notice))
            notices.push_back(notice);
        return notices;
    }

    ProfileFolder mFolder;
    FakeProfileHost mHost;
    RefHandle<ProfileMgr> mMgr;
};

TEST_F(ProfileTest, UsersFileOfEitherFormatReadsAndWritesBackFormat2)
{
    // The players' files are there, as this game writes them with the list.
    mFolder.Write("users/user1.dat", kPlayerFile);
    mFolder.Write("users/user2.dat", kPlayerFile);
    for (const std::string& golden : {kUsersFormat2, kUsersFormat1}) {
        mFolder.Write("users/users.dat", golden);
        ProfileMgr* mgr = NewMgr();
        ASSERT_TRUE(mgr->LoadUsers(""));
        ASSERT_EQ(mgr->mProfiles.size(), 2u);
        EXPECT_EQ(mgr->mProfiles[0]->mName, DualString("Ann"));
        EXPECT_EQ(mgr->mProfiles[1]->mName, kWideName);
        EXPECT_EQ(mgr->mProfiles[1]->mId, 2);
        EXPECT_FALSE(mgr->mUsersDirty);
        mgr->mUsersDirty = true;
        ASSERT_TRUE(mgr->SaveUsers());
        EXPECT_EQ(mFolder.Read("users/users.dat"), kUsersFormat2);
    }
}

TEST_F(ProfileTest, NewInstallationCreatesFirstPlayerAndRemembersIt)
{
    EXPECT_FALSE(NewMgr()->LoadUsers("")) << "no users.dat and no default name";
    ProfileMgr* mgr = NewMgr();
    ASSERT_TRUE(mgr->LoadUsers("Ann"));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->mId, 1);
    EXPECT_EQ(mFolder.Read("users/users.dat"),
              B({2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 'A', 'n', 'n', 1, 0, 0, 0}));
    ASSERT_TRUE(mgr->SaveUsers());
    EXPECT_EQ(mHost.mInts["UserProfileInt"], 1);
    EXPECT_EQ(mHost.mTexts["UserProfile"], DualString("Ann"));
}

TEST_F(ProfileTest, PlayerFileRoundTripsAndDigestIsChecked)
{
    ProfileMgr* mgr = NewMgr();
    ASSERT_TRUE(mgr->LoadUsers("Ann"));
    Current()->mScore = 7;
    Current()->mNote = "hi";
    Current()->mDirty = true;
    ASSERT_TRUE(mgr->SaveUsers());
    EXPECT_FALSE(Current()->mDirty);
    EXPECT_EQ(mFolder.Read("users/user1.dat"), kPlayerFile);

    Current()->mUseDigest = true;
    ASSERT_TRUE(Current()->Save());
    uint8_t digest[16];
    HmacMd5BuiltinKey(kPlayerFile.data(), static_cast<int32_t>(kPlayerFile.size()), digest);
    const std::string signedFile = kPlayerFile + std::string(reinterpret_cast<char*>(digest), 16);
    EXPECT_EQ(mFolder.Read("users/user1.dat"), signedFile);

    std::string tampered = signedFile;
    tampered.back() ^= 1;
    for (const auto& [bytes, digestHolds] : {std::pair{signedFile, true}, std::pair{tampered, false}}) {
        mFolder.Write("users/user1.dat", bytes);
        RefHandle<ScoreProfile> copy(new ScoreProfile());
        copy->mHost = &mHost;
        copy->mId = 1;
        copy->mUseDigest = true;
        copy->Load();
        EXPECT_EQ(copy->mUseDigest, digestHolds);
        EXPECT_EQ(copy->mScore, 7) << "the data read stay";
        EXPECT_EQ(copy->mNote, DualString("hi"));
        EXPECT_FALSE(copy->IsFileKept());
    }
}

TEST_F(ProfileTest, NamesAreUniqueIgnoringCaseAndRenameDoesNotReload)
{
    ProfileMgr* mgr = NewMgr();
    ASSERT_TRUE(mgr->LoadUsers("Ann"));
    EXPECT_EQ(mgr->AddProfile("ANN", true), nullptr);
    EXPECT_EQ(mgr->AddProfile("aNn", false), Current());
    Profile* bob = mgr->AddProfile("Bob", true);
    ASSERT_NE(bob, nullptr);
    EXPECT_FALSE(mgr->RenameProfile(bob, "ann"));
    EXPECT_EQ(bob->mName, DualString("Bob"));

    Current()->mScore = 42; // unsaved progress
    Current()->mDirty = true;
    ASSERT_TRUE(mgr->RenameProfile(Current(), "ANN"));
    EXPECT_EQ(Current()->mName, DualString("ANN"));
    EXPECT_EQ(Current()->mScore, 42);
    EXPECT_TRUE(Current()->mDirty);
    EXPECT_TRUE(mgr->mUsersDirty);
}

TEST_F(ProfileTest, IdsAreNeverReused)
{
    ProfileMgr* mgr = NewMgr();
    for (const char* name : {"A", "B", "C"})
        ASSERT_NE(mgr->AddProfile(name, true), nullptr);
    Profile* c = mgr->FindProfile("c", false);
    c->mDirty = true;
    ASSERT_TRUE(c->Save());
    ASSERT_TRUE(mFolder.Exists("users/user3.dat"));
    mgr->DeleteProfile(c);
    EXPECT_FALSE(mFolder.Exists("users/user3.dat"));
    ASSERT_TRUE(mgr->SaveUsers());

    ProfileMgr* reloaded = NewMgr();
    ASSERT_TRUE(reloaded->LoadUsers(""));
    Profile* d = reloaded->AddProfile("D", true);
    EXPECT_EQ(d->mId, 4);
    EXPECT_EQ(d->GetFileName(), "users/user4.dat");
}

TEST_F(ProfileTest, CurrentPlayerComesFromTheSettings)
{
    ProfileMgr* mgr = NewMgr();
    for (const char* name : {"A", "B", "C"})
        mgr->AddProfile(name, true);
    struct Case {
        const char* text;
        int32_t id;
        int32_t expected;
    };
    const Case cases[] = {{"b", 3, 2}, {"gone", 1, 1}, {nullptr, 2, 2}, {nullptr, 99, 3}};
    for (const Case& c : cases) {
        mHost.mTexts.clear();
        if (c.text)
            mHost.mTexts["UserProfile"] = c.text;
        mHost.mInts["UserProfileInt"] = c.id;
        ProfileMgr* reader = NewMgr();
        ASSERT_TRUE(reader->LoadUsers(""));
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->mId, c.expected);
    }
}

TEST_F(ProfileTest, FailedWritesStayDirtyAndAreToldOncePerFile)
{
    ProfileMgr* mgr = NewMgr();
    ASSERT_TRUE(mgr->LoadUsers("Ann"));
    mHost.mFailWrites = true;
    Current()->mDirty = true;
    mgr->AddProfile("Bob", true);
    EXPECT_FALSE(mgr->SaveUsers());
    EXPECT_FALSE(mgr->SaveUsers());
    EXPECT_TRUE(mgr->mUsersDirty);
    EXPECT_TRUE(Current()->mDirty);
    EXPECT_TRUE(GetSaveNotices().IsSaveFailing());
    const std::vector<SaveNotice> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 3u) << "the player files (Bob's goes with the list) and the list, once each";
    EXPECT_EQ(notices[0].mKind, SaveNotice::Kind::WriteFailed);
    EXPECT_EQ(notices[0].mFile, GetUserDataFolder() + "users/user1.dat");
    EXPECT_EQ(notices[1].mFile, GetUserDataFolder() + "users/user2.dat");
    EXPECT_EQ(notices[2].mFile, GetUserDataFolder() + "users/users.dat");
    mHost.mFailWrites = false;
    EXPECT_TRUE(mgr->SaveUsers());
    EXPECT_FALSE(GetSaveNotices().IsSaveFailing());
    EXPECT_FALSE(mgr->mUsersDirty);
    EXPECT_FALSE(Current()->mDirty);
    EXPECT_TRUE(mFolder.Exists("users/user1.dat"));
}

// A deleted player's file goes only once a list without the player is on the
// disk: while the list cannot be written the file stays (the list on the disk
// still names the player), and the next list that is written takes it away.
TEST_F(ProfileTest, ADeletedPlayersFileGoesOnlyAfterTheListWithoutThePlayer)
{
    ProfileMgr* mgr = NewMgr();
    for (const char* name : {"A", "B"})
        ASSERT_NE(mgr->AddProfile(name, true), nullptr);
    ASSERT_TRUE(mFolder.Exists("users/user1.dat"));
    const std::string listWithA = mFolder.Read("users/users.dat");

    mHost.mFailWrites = true;
    mgr->DeleteProfile(mgr->FindProfile("A", false));
    EXPECT_EQ(mFolder.Read("users/users.dat"), listWithA);
    EXPECT_TRUE(mFolder.Exists("users/user1.dat.deleted")) << "the list on the disk still names A: set aside";
    EXPECT_TRUE(mgr->mUsersDirty);

    mHost.mFailWrites = false;
    ASSERT_TRUE(mgr->SaveUsers());
    EXPECT_FALSE(mFolder.Exists("users/user1.dat"));
    EXPECT_FALSE(mFolder.Exists("users/user1.dat.deleted"));
    ProfileMgr* reloaded = NewMgr();
    ASSERT_TRUE(reloaded->LoadUsers(""));
    ASSERT_EQ(reloaded->mProfiles.size(), 1u);
    EXPECT_EQ(reloaded->mProfiles[0]->mName, DualString("B"));
    EXPECT_EQ(TakeNotices().size(), 1u) << "only the failed write of the list was told";
}

// users.dat lost in every way it can be: the players whose files read
// cleanly come back under "Player <id>", a damaged player file is set aside
// and left out, the damaged list is copied aside, and a new player never
// takes the id of a file on disk.
TEST_F(ProfileTest, LostUsersFileIsRebuiltFromThePlayerFiles)
{
    struct Case {
        const char* what;
        std::optional<std::string> bytes; // none: users.dat is missing
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"random bytes", RandomBytes(64, 11)},
        {"empty", ""},
        {"cut to 1 byte", kUsersFormat2.substr(0, 1)},
        {"cut to 6 bytes", kUsersFormat2.substr(0, 6)},
        {"cut to 20 bytes", kUsersFormat2.substr(0, 20)},
        {"older format 0", B({0, 0, 0, 0}) + kRecords},
        {"newer format 3", B({3, 0, 0, 0}) + kRecords + B({1, 0, 0, 0})},
    };
    const std::string damagedPlayer = kPlayerFile.substr(0, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUsersFolder();
        if (c.bytes)
            mFolder.Write("users/users.dat", *c.bytes);
        mFolder.Write("users/user1.dat", kPlayerFile);
        mFolder.Write("users/user3.dat", damagedPlayer);
        mFolder.Write("users/user5.dat", kPlayerFile);
        mHost.mInts["UserProfileInt"] = 5; // the returning player
        ProfileMgr* mgr = NewMgr();
        ASSERT_TRUE(mgr->LoadUsers("Eve"));
        ASSERT_EQ(mgr->mProfiles.size(), 2u);
        EXPECT_EQ(mgr->mProfiles[0]->mId, 1);
        EXPECT_EQ(mgr->mProfiles[0]->mName, DualString("Player 1"));
        EXPECT_EQ(mgr->mProfiles[1]->mName, DualString("Player 5"));
        ASSERT_EQ(Current()->mId, 5);
        EXPECT_EQ(Current()->mScore, 7) << "the returning player finds the progress";
        EXPECT_EQ(mFolder.Read("users/user3.dat.damaged"), damagedPlayer);
        if (c.bytes)
            EXPECT_EQ(mFolder.Read("users/users.dat.damaged"), *c.bytes);
        else
            EXPECT_FALSE(mFolder.Exists("users/users.dat.damaged"));
        // The damaged player file and list are told; without a list at all
        // each player brought back is told instead.
        EXPECT_EQ(TakeNotices().size(), c.bytes ? 2u : 3u);

        Profile* eve = mgr->AddProfile("Eve", true);
        ASSERT_NE(eve, nullptr);
        EXPECT_EQ(eve->mId, 6) << "ids start above the player files on disk";
        ASSERT_TRUE(mgr->SaveUsers());
        EXPECT_EQ(mFolder.Read("users/user1.dat"), kPlayerFile);
        EXPECT_EQ(mFolder.Read("users/user5.dat"), kPlayerFile);
        ProfileMgr* again = NewMgr();
        ASSERT_TRUE(again->LoadUsers("")) << "the list written in its place reads";
        EXPECT_EQ(again->mProfiles.size(), 3u);
        EXPECT_TRUE(TakeNotices().empty());
    }
}

// A lost list finds the player files by the names in the folder, however far
// apart their numbers lie (ids only grow, so a player added after many adds
// and deletes has a large one); names the game never gives a player file
// are no players.
TEST_F(ProfileTest, ALostListFindsThePlayerFilesWhateverTheirNumbers)
{
    ClearUsersFolder();
    for (const int id : {70, 1000000})
        mFolder.Write(FormatNarrow("users/user%d.dat", id), kPlayerFile);
    for (const char* other : {"user070.dat", "user0.dat", "user-3.dat", "user+4.dat", "user5.dat.damaged",
                              "user6.dat.tmp99999999-1", "userx.dat", "user99999999999.dat", "users.dat.damaged"})
        mFolder.Write(std::string("users/") + other, kPlayerFile);
    ProfileMgr* mgr = NewMgr();
    ASSERT_TRUE(mgr->LoadUsers(""));
    ASSERT_EQ(mgr->mProfiles.size(), 2u);
    EXPECT_EQ(mgr->mProfiles[0]->mName, DualString("Player 70"));
    EXPECT_EQ(static_cast<ScoreProfile*>(mgr->FindProfileById(70, true))->mScore, 7) << "with its progress";
    EXPECT_EQ(mgr->mProfiles[1]->mName, DualString("Player 1000000"));
    EXPECT_EQ(TakeNotices().size(), 2u) << "each player brought back is told";
    Profile* eve = mgr->AddProfile("Eve", true);
    ASSERT_NE(eve, nullptr);
    EXPECT_EQ(eve->mId, 1000001) << "a new player never takes a number on the disk";
}

// The list read cleanly but disagrees with the player files: a file no
// listed player names joins the list and is told, a listed player whose file
// is gone is told and saved afresh, each once; a new player is saved with
// the list that names it.
TEST_F(ProfileTest, PlayerFilesAndTheListAreBroughtToAgree)
{
    struct Case {
        const char* what;
        std::vector<int> files; // player files on disk beside the list of 1 and 2
        std::vector<SaveNotice::Kind> told;
        size_t listed;
    };
    const Case cases[] = {
        {"agree", {1, 2}, {}, 2},
        {"a file no one names", {1, 2, 7}, {SaveNotice::Kind::Restored}, 3},
        {"a file no one names, far above the list", {1, 2, 200}, {SaveNotice::Kind::Restored}, 3},
        {"a listed file gone", {1}, {SaveNotice::Kind::Missing}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUsersFolder();
        mFolder.Write("users/users.dat", kUsersFormat2);
        for (int id : c.files)
            mFolder.Write(FormatNarrow("users/user%d.dat", id), kPlayerFile);
        ProfileMgr* mgr = NewMgr();
        ASSERT_TRUE(mgr->LoadUsers(""));
        EXPECT_EQ(mgr->mProfiles.size(), c.listed);
        std::vector<SaveNotice::Kind> told;
        for (const SaveNotice& notice : TakeNotices())
            told.push_back(notice.mKind);
        EXPECT_EQ(told, c.told);
        if (c.listed == 3) {
            const int32_t back = c.files.back();
            EXPECT_EQ(mgr->mProfiles.back()->mName, FormatText("Player %d", back));
            EXPECT_EQ(static_cast<ScoreProfile*>(mgr->FindProfileById(back, true))->mScore, 7);
        }
        ASSERT_TRUE(mgr->SaveUsers());
        EXPECT_TRUE(mFolder.Exists("users/user1.dat") && mFolder.Exists("users/user2.dat"));
        ASSERT_TRUE(NewMgr()->LoadUsers(""));
        EXPECT_TRUE(TakeNotices().empty()) << "told once";
    }
    ProfileMgr* mgr = NewMgr();
    ASSERT_NE(mgr->AddProfile("Eve", true), nullptr);
    EXPECT_TRUE(mFolder.Exists(FormatNarrow("users/user%d.dat", mgr->mNextId))) << "saved with the list";
}

// A list naming a player whose file is gone while a file it does not name
// is there had ids changed by damage (three bytes make "Ann" of id 1 a
// player of id 65793): it is kept aside as damaged and told as such, no
// progress is told missing, no fresh player takes a listed name, and the
// progress on the disk comes back as a player.
TEST_F(ProfileTest, AListAtOddsWithThePlayerFilesIsKeptAsideAndNoProgressIsToldMissing)
{
    struct Case {
        const char* what;
        std::string list;
        std::vector<int> files;
        std::vector<std::string> names; // the list read back, in order
        int32_t chosen;                 // the player chosen (the settings name Ann of id 1)
    };
    const std::string annMoved = B({2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 3, 0, 'A', 'n', 'n', 1, 0, 0, 0});
    const Case cases[] = {
        {"one player's id changed", annMoved, {1}, {"Player 1"}, 1},
        {"one of two players' file gone, another unlisted", kUsersFormat2, {2, 9}, {"B\u0101", "Player 9"}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUsersFolder();
        mFolder.Write("users/users.dat", c.list);
        for (int id : c.files)
            mFolder.Write(FormatNarrow("users/user%d.dat", id), kPlayerFile);
        mHost.mTexts["UserProfile"] = DualString("Ann");
        mHost.mInts["UserProfileInt"] = 1;
        ProfileMgr* mgr = NewMgr();
        ASSERT_TRUE(mgr->LoadUsers("Ann"));
        std::vector<SaveNotice::Kind> told;
        for (const SaveNotice& notice : TakeNotices())
            told.push_back(notice.mKind);
        EXPECT_EQ(told, std::vector<SaveNotice::Kind>{SaveNotice::Kind::Damaged}) << "nothing told missing";
        EXPECT_EQ(mFolder.Read("users/users.dat.damaged"), c.list);
        std::vector<std::string> names;
        for (const auto& profile : mgr->mProfiles)
            names.push_back(profile->mName.ToUtf8());
        EXPECT_EQ(names, c.names) << "no fresh player under a listed name";
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->mId, c.chosen);
        EXPECT_EQ(Current()->mScore, 7) << "the progress on the disk is played on";
        ASSERT_TRUE(mgr->SaveUsers());
        EXPECT_EQ(mFolder.Read("users/users.dat.damaged"), c.list) << "the copy outlives the rewrite";
        for (int id : c.files)
            EXPECT_EQ(mFolder.Read(FormatNarrow("users/user%d.dat", id)), kPlayerFile);
        ASSERT_TRUE(NewMgr()->LoadUsers(""));
        EXPECT_TRUE(TakeNotices().empty()) << "the list written in its place agrees";
    }
}

// The players' folder lost while the settings still name a player: the
// player is told that the progress could not be found and starts afresh
// under the same name. A first start, or a player the list no longer names
// (deleted before the settings were saved), is not a loss.
TEST_F(ProfileTest, APlayerTheSettingsNameWithNoListLeftIsTold)
{
    struct Case {
        const char* what;
        bool settings;
        bool list;
        std::vector<SaveNotice::Kind> told;
    };
    const Case cases[] = {
        {"folder lost", true, false, {SaveNotice::Kind::Missing}},
        {"first start", false, false, {}},
        {"not in the list", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUsersFolder();
        if (c.list) {
            mFolder.Write("users/users.dat", kUsersFormat2);
            mFolder.Write("users/user1.dat", kPlayerFile);
            mFolder.Write("users/user2.dat", kPlayerFile);
        }
        if (c.settings) {
            mHost.mTexts["UserProfile"] = DualString("Zed");
            mHost.mInts["UserProfileInt"] = 3;
        }
        ProfileMgr* mgr = NewMgr();
        EXPECT_EQ(mgr->LoadUsers(""), c.list);
        EXPECT_EQ(mgr->RecreateLostPlayer(), !c.told.empty());
        const std::vector<SaveNotice> notices = TakeNotices();
        std::vector<SaveNotice::Kind> told;
        for (const SaveNotice& notice : notices)
            told.push_back(notice.mKind);
        EXPECT_EQ(told, c.told);
        if (!c.told.empty()) {
            EXPECT_EQ(notices[0].mFile, GetUserDataFolder() + "users/user3.dat") << "the file the settings named";
            EXPECT_EQ(notices[0].mDetail, "Zed");
            EXPECT_EQ(Current()->mName, DualString("Zed")) << "the player starts afresh under the same name";
            EXPECT_EQ(Current()->mScore, 0);
        }
    }
}

// A list that does not know a player file on disk (written by a copy of the
// game that crashed before saving it): the new player passes over that id.
TEST_F(ProfileTest, NewPlayerNeverTakesTheIdOfAFileOnDisk)
{
    mFolder.Write("users/users.dat", kUsersFormat2); // next id 2
    mFolder.Write("users/user3.dat", kPlayerFile);
    mFolder.Write("users/user4.dat", kPlayerFile);
    ProfileMgr* mgr = NewMgr();
    ASSERT_TRUE(mgr->LoadUsers(""));
    Profile* eve = mgr->AddProfile("Eve", true);
    ASSERT_NE(eve, nullptr);
    EXPECT_EQ(eve->mId, 5);
    EXPECT_EQ(mgr->mNextId, 5);
}

TEST_F(ProfileTest, ADamagedUsersFileAfterAGoodOneLeavesTheGoodList)
{
    mFolder.Write("users/users.dat", kUsersFormat2);
    ProfileMgr* mgr = NewMgr();
    ASSERT_TRUE(mgr->LoadUsers(""));
    ASSERT_EQ(mgr->mProfiles.size(), 2u);
    mFolder.Write("users/users.dat", kUsersFormat2.substr(0, 20));
    EXPECT_TRUE(mgr->LoadUsers("")) << "the list it still holds gives a player";
    ASSERT_EQ(mgr->mProfiles.size(), 2u) << "the list read before stays";
    EXPECT_EQ(mgr->mProfiles[0]->mName, DualString("Ann"));
    EXPECT_EQ(mgr->mProfiles[1]->mName, kWideName);
    EXPECT_EQ(mgr->mNextId, 2);
    EXPECT_EQ(mFolder.Read("users/users.dat.damaged"), kUsersFormat2.substr(0, 20));
}

// A player file that cannot be read is copied aside whole and told; the
// player goes on with a fresh profile that the next save writes in its place.
TEST_F(ProfileTest, DamagedPlayerFileIsCopiedAsideAndPlayGoesOnFresh)
{
    struct Case {
        const char* what;
        std::string bytes;
        ProfileLoadProblem problem;
    };
    const Case cases[] = {
        {"random bytes", RandomBytes(64, 5), ProfileLoadProblem::Damaged},
        {"empty", "", ProfileLoadProblem::Damaged},
        {"cut to 2 bytes", kPlayerFile.substr(0, 2), ProfileLoadProblem::Damaged},
        {"cut to 9 bytes", kPlayerFile.substr(0, 9), ProfileLoadProblem::Damaged},
        {"cut one short", kPlayerFile.substr(0, kPlayerFile.size() - 1), ProfileLoadProblem::Damaged},
        {"bad text length", B({3, 0, 0, 0, 7, 0, 0, 0, 0x40, 0}), ProfileLoadProblem::Damaged},
        {"newer version", B({4, 0, 0, 0}) + kPlayerFile.substr(4), ProfileLoadProblem::Newer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUsersFolder();
        mFolder.Write("users/users.dat", kUsersFormat2);
        mFolder.Write("users/user1.dat", c.bytes);
        mFolder.Write("users/user2.dat", kPlayerFile);
        mHost.mTexts["UserProfile"] = "Ann";
        ProfileMgr* mgr = NewMgr();
        ASSERT_TRUE(mgr->LoadUsers(""));
        ASSERT_EQ(Current()->mId, 1);
        EXPECT_EQ(Current()->mLoadProblem, c.problem);
        EXPECT_EQ(Current()->mScore, 0) << "reset to defaults";
        EXPECT_FALSE(Current()->IsFileKept());
        EXPECT_TRUE(Current()->mDirty) << "the next save writes the fresh profile";
        EXPECT_EQ(mFolder.Read("users/user1.dat.damaged"), c.bytes);
        const std::vector<SaveNotice> notices = TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].mKind, SaveNotice::Kind::Damaged);
        EXPECT_EQ(notices[0].mFile, GetUserDataFolder() + "users/user1.dat");
        EXPECT_EQ(notices[0].mDetail, GetUserDataFolder() + "users/user1.dat.damaged");

        ASSERT_TRUE(mgr->SaveUsers());
        EXPECT_EQ(mFolder.Read("users/user2.dat"), kPlayerFile);
        EXPECT_EQ(mFolder.Read("users/user1.dat.damaged"), c.bytes) << "the copy stays";
        RefHandle<ScoreProfile> reread(new ScoreProfile());
        reread->mHost = &mHost;
        reread->mId = 1;
        reread->Load();
        EXPECT_EQ(reread->mLoadProblem, ProfileLoadProblem::None) << "the saved file reads";
    }
}

// A copy aside already there is never replaced: the next one is numbered.
TEST_F(ProfileTest, ALaterDamagedCopyTakesTheNextNumber)
{
    mFolder.Write("users/users.dat", kUsersFormat2);
    mFolder.Write("users/user1.dat.damaged", "first");
    mFolder.Write("users/user1.dat.damaged2", "second");
    mFolder.Write("users/user1.dat", "third");
    mHost.mTexts["UserProfile"] = "Ann";
    ProfileMgr* mgr = NewMgr();
    ASSERT_TRUE(mgr->LoadUsers(""));
    EXPECT_EQ(mFolder.Read("users/user1.dat.damaged"), "first");
    EXPECT_EQ(mFolder.Read("users/user1.dat.damaged2"), "second");
    EXPECT_EQ(mFolder.Read("users/user1.dat.damaged3"), "third");
}

// When the damaged file cannot even be copied, it is kept: no save replaces
// it until the player chooses to start over, and the player is told.
TEST_F(ProfileTest, PlayerFileThatCannotBeCopiedIsKeptUntilThePlayerChooses)
{
    const std::string damaged = kPlayerFile.substr(0, 9);
    mFolder.Write("users/users.dat", kUsersFormat2);
    mFolder.Write("users/user1.dat", damaged);
    mFolder.Write("users/user2.dat", kPlayerFile);
    mHost.mTexts["UserProfile"] = "Ann";
    mHost.mFailWrites = true;
    ProfileMgr* mgr = NewMgr();
    ASSERT_TRUE(mgr->LoadUsers(""));
    mHost.mFailWrites = false;
    EXPECT_TRUE(Current()->IsFileKept());
    const std::vector<SaveNotice> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].mKind, SaveNotice::Kind::Kept);
    Current()->mScore = 1;
    Current()->mDirty = true;
    EXPECT_FALSE(mgr->SaveUsers());
    EXPECT_EQ(mFolder.Read("users/user1.dat"), damaged);
    EXPECT_TRUE(Current()->mDirty);

    Current()->AllowOverwrite();
    EXPECT_TRUE(mgr->SaveUsers());
    EXPECT_NE(mFolder.Read("users/user1.dat"), damaged);
}

TEST_F(ProfileTest, MissingPlayerFileIsANewPlayer)
{
    mFolder.Write("users/users.dat", kUsersFormat2);
    ProfileMgr* mgr = NewMgr();
    ASSERT_TRUE(mgr->LoadUsers(""));
    EXPECT_EQ(Current()->mId, 2);
    EXPECT_FALSE(Current()->IsFileKept());
    Current()->mDirty = true;
    EXPECT_TRUE(mgr->SaveUsers());
}

TEST_F(ProfileTest, StringTable)
{
    ProfileMgr* mgr = NewMgr();
    const DualString saved[2] = {mgr->GetString(0), mgr->GetString(1)};
    EXPECT_EQ(saved[0], DualString("Delete Player?"));
    EXPECT_EQ(mgr->GetString(12), DualString("Create New Player"));
    for (int32_t index : {13, -1})
        EXPECT_TRUE(mgr->GetString(index).IsEmpty());
    ProfileMgr::LoadProfileStrings([](int32_t id) { return FormatText("s%d", id); }, 647, 648);
    EXPECT_EQ(ProfileMgr::GetProfileString(nullptr, 1), DualString("s648"));
    EXPECT_EQ(ProfileMgr::GetProfileString(mgr, 2), DualString("Delete"));
    ProfileMgr::LoadProfileStrings([](int32_t) { return DualString("x"); }, 5, 4);
    EXPECT_EQ(mgr->GetString(0), DualString("s647"));
    ProfileMgr::LoadProfileStrings([&saved](int32_t id) { return saved[id]; }, 0, 1);
}

TEST_F(ProfileTest, DebugProfiles)
{
    ProfileMgr* mgr = NewMgr();
    mgr->AddProfile("Ann", true);
    const DualString wide(U"DebugProfile\u0100");
    mgr->AddProfile(wide, true);
    mgr->DebugProfiles(true);
    mgr->DebugProfiles(true);
    EXPECT_EQ(mgr->mProfiles.size(), 22u);
    EXPECT_EQ(mgr->mNextId, 22);
    mgr->AddProfile("debugprofileX", true);
    mgr->DebugProfiles(false);
    ASSERT_EQ(mgr->mProfiles.size(), 2u);
    EXPECT_EQ(mgr->mProfiles[0]->mName, DualString("Ann"));
    EXPECT_EQ(mgr->mProfiles[1]->mName, wide);
}

} // namespace
} // namespace Kova::Test

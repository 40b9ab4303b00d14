// The real game on save files it cannot read or write. Each of the four save
// files (player file, player list, high scores, settings) is damaged in every
// way the table lists; the game starts, copies the file aside, tells the
// player once in a message box naming the file and the copy, plays on fresh
// and saves again, and the next start finds the saved file whole. A save
// folder that cannot be written (its path passes through a regular file,
// which fails for every user, root included) is told once per file with the
// system's reason, and the quit dialog does not claim the progress is saved.

#include "KovaAppFramework/platform/SaveFolderLock.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/app/SimpleOptionsDialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "KovaAppFramework/widgets/profiles/ProfileNameDialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileUserDialog.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/progress/HighScoreMgr.h"
#include "game/resources/StringIds.h"
#include "tests/game/app/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include <unistd.h>

namespace KovaTest {
namespace {

namespace fs = std::filesystem;
using namespace Kova;

constexpr int kLevel = 90;
constexpr int32_t kScore = 777777;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string WithVersion(const std::string& whole, int32_t version)
{
    std::string bytes = whole;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
        bytes[i] = char(uint32_t(version) >> (8 * i));
    return bytes;
}

/// One save file: where it lies and the versions on either side of the ones
/// the game reads.
struct SaveFile {
    const char* mName;
    const char* mPath; // in the user-data folder
    int32_t mOlder;
    int32_t mNewer;
};

const SaveFile kFiles[] = {
    {"Player", "users/user1.dat", 101, 112},
    {"Users", "users/users.dat", 0, 3},
    {"HighScores", "users/highscores.dat", 5, 7},
    {"Settings", "registry.bin", 0, 2},
};

/// One kind of damage, made from the whole file.
struct Damage {
    const char* mName;
    std::string (*mMake)(const std::string& whole, const SaveFile& file);
    bool mEmptyTemp; // a zero-length temporary file of a dead writer lies beside it
};

const Damage kDamages[] = {
    {"RandomBytes",
     [](const std::string&, const SaveFile&) {
         std::string bytes;
         for (uint32_t state = 17; bytes.size() < 200;)
             bytes.push_back(char((state = state * 1103515245u + 12345u) >> 16));
         return bytes;
     },
     false},
    {"Empty", [](const std::string&, const SaveFile&) { return std::string(); }, false},
    {"CutToTwoBytes", [](const std::string& whole, const SaveFile&) { return whole.substr(0, 2); }, false},
    {"CutInHalf", [](const std::string& whole, const SaveFile&) { return whole.substr(0, whole.size() / 2); }, false},
    {"CutOneShort", [](const std::string& whole, const SaveFile&) { return whole.substr(0, whole.size() - 1); },
     false},
    {"OlderVersion", [](const std::string& whole, const SaveFile& file) { return WithVersion(whole, file.mOlder); },
     false},
    {"NewerVersion", [](const std::string& whole, const SaveFile& file) { return WithVersion(whole, file.mNewer); },
     false},
    {"CutWithEmptyTempBeside", [](const std::string& whole, const SaveFile&) { return whole.substr(0, 3); }, true},
};

/// A temporary file name of a writer that is gone (no process has this id).
std::string DeadTemp(const std::string& path)
{
    return path + ".tmp99999999-1";
}

class SaveRecoveryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef PELMORRA_TEST_DATA_DIR
        GTEST_SKIP() << "this build makes no game data";
#else
        mWorking = std::make_unique<WorkingFolder>(PELMORRA_TEST_DATA_DIR);
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
#endif
    }
    void TearDown() override
    {
        Stop();
        mWorking.reset();
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    /// Starts the game on the user-data folder; with `toMenu` runs it to the main menu.
    void Start(const std::string& userData, bool toMenu)
    {
        setenv("KOVA_DATA_DIR", userData.c_str(), 1);
        mApp = std::make_unique<StartApp>();
        mApp->Init();
        if (toMenu) {
            ASSERT_TRUE(RunToHandOver(*mApp));
        }
    }
    /// Ends the game the way the player does: its state and settings are saved.
    void Stop()
    {
        if (!mApp)
            return;
        mApp->Shutdown();
        mApp.reset();
        gLanguageFont.store(mSavedLanguageFont);
    }
    /// Runs updates until a message box about the save files is open; its text, or "".
    std::string NextSaveNotice(int updates = 120)
    {
        for (int i = 0; i < updates; ++i) {
            if (Dialog* dialog = mApp->GetDialog(MyApp::kSaveNoticeDialogId)) {
                const std::string text = dialog->mBody.ToNarrow();
                mLastNoticeTitle = dialog->mTitle.ToNarrow();
                mApp->KillDialog(MyApp::kSaveNoticeDialogId);
                return text;
            }
            if (!mApp->UpdateOnce())
                return "";
        }
        return "";
    }

    /// Ann at level kLevel with a high score: every save file written, the game stopped.
    void SaveAnn()
    {
        Start(mUserData, false);
        TozzleProfile* ann = AddPlayer(*mApp, "Ann", kLevel);
        ASSERT_NE(ann, nullptr);
        ann->mExpansionLockSeen = ann->mExpansionIntroShown = true;
        ann->mDirty = true;
        ASSERT_TRUE(mApp->mHighScoreMgr->AddChallengeScore(*ann, 1, kScore, 3, 30));
        Stop();
    }
    /// Progress for every save file (a level finished, saved as the end of a
    /// level does, and a new high score), then a save of the user state.
    void MakeProgress()
    {
        TozzleProfile* current = mApp->GetCurrentProfile();
        ASSERT_NE(current, nullptr);
        current->mGames[0].mMaxLevel = kLevel + 1;
        current->mDirty = true;
        (void)current->SaveIfDirty();
        (void)mApp->mHighScoreMgr->AddChallengeScore(*current, 1, kScore + 1, 3, 30);
        mApp->SaveUserState();
    }

    /// The title of the box NextSaveNotice last found.
    std::string mLastNoticeTitle;
    std::string mRoot = std::string(::testing::TempDir()) + "save_recovery_" + std::to_string(getpid()) + "/";
    std::string mUserData = mRoot + "data/";
    std::unique_ptr<WorkingFolder> mWorking;
    std::unique_ptr<StartApp> mApp;

private:
    Font* mSavedLanguageFont = gLanguageFont.load();
};

class SaveRecoveryTest : public SaveRecoveryFixture,
                         public ::testing::WithParamInterface<std::tuple<SaveFile, Damage>> {
protected:
    /// A player "Ann" at level 90 with a high score, all four files saved.
    /// The game saves them once for the suite; each case damages a copy.
    void MakeSavedPlayer()
    {
        if (fs::exists(SavedPlayer())) {
            fs::copy(SavedPlayer(), mUserData, fs::copy_options::recursive);
            return;
        }
        Start(mUserData, false);
        TozzleProfile* ann = AddPlayer(*mApp, "Ann", kLevel);
        ASSERT_NE(ann, nullptr);
        ASSERT_EQ(ann->mId, 1);
        ann->mExpansionLockSeen = ann->mExpansionIntroShown = true;
        ann->mDirty = true;
        ASSERT_TRUE(mApp->mHighScoreMgr->AddChallengeScore(*ann, 1, kScore, 3, 30));
        Stop();
        fs::copy(mUserData, SavedPlayer(), fs::copy_options::recursive);
    }
    // A folder left by an earlier process of the same id is not this suite's.
    static void SetUpTestSuite() { TearDownTestSuite(); }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(SavedPlayer(), ignored);
    }

private:
    static std::string SavedPlayer()
    {
        return std::string(::testing::TempDir()) + "save_recovery_ann_" + std::to_string(getpid()) + "/";
    }
};

TEST_P(SaveRecoveryTest, DamagedFileIsCopiedAsideToldAndSavedAgain)
{
    const auto& [file, damage] = GetParam();
    MakeSavedPlayer();
    const fs::path path = mUserData + file.mPath;
    const std::string damaged = damage.mMake(ReadBytes(path), file);
    WriteBytes(path, damaged);
    if (damage.mEmptyTemp)
        WriteBytes(DeadTemp(path.string()), "");

    Start(mUserData, true);
    const std::string copy = path.string() + ".damaged";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(ReadBytes(copy), damaged) << "the copy holds the file as it was";
    const std::string told = NextSaveNotice();
    EXPECT_NE(told.find(path.string()), std::string::npos) << told;
    EXPECT_NE(told.find(copy), std::string::npos) << told;
    EXPECT_EQ(told, GameStrings::Format(StringId::kSaveDamagedText, DualString(path.string()), DualString(copy))
                        .ToNarrow());
    EXPECT_EQ(mLastNoticeTitle, GameStrings::Get(StringId::kSaveDamagedTitle).ToNarrow());
    EXPECT_EQ(NextSaveNotice(30), "") << "told once";

    // What survives depends on the file: a lost list comes back from the
    // player files, lost settings fall back to the last player.
    TozzleProfile* current = mApp->GetCurrentProfile();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->mId, 1);
    const bool playerLost = std::string(file.mName) == "Player";
    EXPECT_EQ(current->GetMaxLevel(), playerLost ? 0 : kLevel);
    const HighScoreList* list = mApp->mHighScoreMgr->GetChallengeList(1);
    const bool scoresLost = std::string(file.mName) == "HighScores";
    EXPECT_EQ(list->mEntries.front()->mScore == kScore, !scoresLost);

    current->mDirty = true;
    Stop();
    EXPECT_NE(ReadBytes(path), damaged) << "the next save replaced the damaged file";
    EXPECT_EQ(ReadBytes(copy), damaged) << "the copy stays";
    if (damage.mEmptyTemp) {
        EXPECT_FALSE(fs::exists(DeadTemp(path.string()))) << "the save removed the dead writer's temporary";
    }

    Start(mUserData, false);
    SaveNotice notice;
    EXPECT_FALSE(GetSaveNotices().TakeNext(notice)) << notice.mFile << " at the start after the save";
    EXPECT_FALSE(fs::exists(path.string() + ".damaged2"));
    ASSERT_NE(mApp->GetCurrentProfile(), nullptr);
    EXPECT_EQ(mApp->GetCurrentProfile()->mId, 1);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<SaveFile, Damage>>& info)
{
    return std::string(std::get<0>(info.param).mName) + std::get<1>(info.param).mName;
}

INSTANTIATE_TEST_SUITE_P(FilesAndDamages, SaveRecoveryTest,
                         ::testing::Combine(::testing::ValuesIn(kFiles), ::testing::ValuesIn(kDamages)), CaseName);

/// A player list and player files that disagree, made from Ann's whole
/// users/users.dat (format, next id, count, then Ann's id at byte 12). What
/// the player is told, what Ann's progress (user1.dat) comes back as, and
/// that a second start is quiet.
struct ListMismatch {
    const char* mName;
    void (*mDamage)(const std::string& users);
    std::vector<int> mTold; // string ids of the notices, in order
    const char* mListedAs;  // the list name of player 1's file; "" when it has none
};

void SetByte(const std::string& path, size_t at, char value)
{
    std::string bytes = ReadBytes(path);
    ASSERT_LT(at, bytes.size());
    bytes[at] = value;
    WriteBytes(path, bytes);
}

const ListMismatch kMismatches[] = {
    // One byte: the list names player 254, whose file never was, while Ann's
    // file is there unlisted. The list is at odds with the disk, so it is kept
    // aside as damaged (no progress is told missing) and Ann's file comes back
    // under its number.
    {"IdByteChanged", [](const std::string& users) { SetByte(users + "users.dat", 12, char(254)); },
     {StringId::kSaveDamagedText}, "Player 1"},
    // The count says nobody: both files come back.
    {"CountByteChanged", [](const std::string& users) { SetByte(users + "users.dat", 8, 0); },
     {StringId::kSaveRestoredText, StringId::kSaveRestoredText}, "Player 1"},
    // Ann's file is gone while the list records her as saved.
    {"PlayerFileGone", [](const std::string& users) { fs::remove(users + "user1.dat"); },
     {StringId::kSaveMissingText}, ""},
    // A player made and never played is saved with the list: nothing to tell.
    {"NothingChanged", [](const std::string&) {}, {}, "Ann"},
};

class SaveListMismatchTest : public SaveRecoveryFixture, public ::testing::WithParamInterface<ListMismatch> {};

TEST_P(SaveListMismatchTest, EveryPlayerFileIsListedAndALostOneIsTold)
{
    const ListMismatch& mismatch = GetParam();
    Start(mUserData, false);
    TozzleProfile* ann = AddPlayer(*mApp, "Ann", kLevel);
    ASSERT_NE(ann, nullptr);
    ann->mExpansionLockSeen = ann->mExpansionIntroShown = true;
    ann->mDirty = true;
    ASSERT_NE(mApp->mProfileMgr->AddProfile(DualString("Bob"), true), nullptr) << "made, never played";
    Stop();
    const std::string users = mUserData + "users/";
    EXPECT_TRUE(fs::exists(users + "user2.dat")) << "Bob's file went with the list that names him";
    mismatch.mDamage(users);

    Start(mUserData, true);
    std::vector<std::string> told;
    for (std::string text = NextSaveNotice(); !text.empty(); text = NextSaveNotice(30))
        told.push_back(text);
    ASSERT_EQ(told.size(), mismatch.mTold.size()) << (told.empty() ? "" : told.front());
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_NE(told[i].find(users), std::string::npos) << told[i];
        // "The saved progress of ..." or "The file ... holds a player ..."
        EXPECT_EQ(told[i].substr(0, 9), GameStrings::Get(mismatch.mTold[i]).ToNarrow().substr(0, 9)) << told[i];
    }
    if (*mismatch.mListedAs != '\0') {
        Profile* back = mApp->mProfileMgr->FindProfileById(1, true);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->mName.ToNarrow(), mismatch.mListedAs);
        EXPECT_EQ(static_cast<TozzleProfile*>(back)->GetMaxLevel(), kLevel) << "with its progress";
    }
    Stop();

    Start(mUserData, true);
    EXPECT_EQ(NextSaveNotice(), "") << "told once";
}

INSTANTIATE_TEST_SUITE_P(ListAndFiles, SaveListMismatchTest, ::testing::ValuesIn(kMismatches),
                         [](const ::testing::TestParamInfo<ListMismatch>& info) { return info.param.mName; });

// A save killed mid-write leaves its temporary beside each save file: the
// next start clears them, and leaves every other file alone.
TEST_F(SaveRecoveryFixture, AStartRemovesTheTemporariesOfKilledSaves)
{
    Start(mUserData, false);
    ASSERT_NE(AddPlayer(*mApp, "Ann", kLevel), nullptr);
    Stop();
    std::vector<std::string> leftovers;
    for (const SaveFile& file : kFiles)
        leftovers.push_back(DeadTemp(mUserData + file.mPath));
    const std::string foreign = mUserData + "users/notes.txt.tmp99999999-1";
    for (const std::string& path : leftovers)
        WriteBytes(path, "half a save");
    WriteBytes(foreign, "not the game's");

    Start(mUserData, true);
    for (const std::string& path : leftovers)
        EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_EQ(ReadBytes(foreign), "not the game's");
}

// A save folder the game cannot read (here told as the platform finds it,
// since the tests run as root, whom permissions do not stop) is said before
// anything else, even the first player's name dialog, and nothing is written
// into it.
TEST_F(SaveRecoveryFixture, AnUnreadableSaveFolderIsToldFirstAndNothingIsWritten)
{
    fs::create_directories(mUserData);
    setenv("KOVA_DATA_DIR", mUserData.c_str(), 1);
    mApp = std::make_unique<StartApp>();
    GetSaveNotices().FolderUnreadable(mUserData, EACCES);
    mApp->Init();
    ASSERT_TRUE(RunToHandOver(*mApp));
    ASSERT_TRUE(RunUpdates(*mApp, 5));
    Dialog* notice = mApp->GetDialog(MyApp::kSaveNoticeDialogId);
    ASSERT_NE(notice, nullptr) << "told at once";
    EXPECT_EQ(notice->mBody.ToNarrow(),
              GameStrings::Format(StringId::kSaveUnreadableText, DualString(mUserData),
                                  DualString(std::strerror(EACCES)))
                  .ToNarrow());
    Dialog* name = mApp->GetDialog(ProfileDialogNewName);
    ASSERT_NE(name, nullptr) << "the first player's name is asked beneath it";
    const std::list<Widget*>& drawn = mApp->mWidgetManager->mChildren; // back to front
    const auto at = [&](Widget* widget) { return std::find(drawn.begin(), drawn.end(), widget); };
    ASSERT_NE(at(notice), drawn.end());
    EXPECT_GT(std::distance(at(name), at(notice)), 0) << "the notice is over the name dialog";
    mApp->KillDialog(MyApp::kSaveNoticeDialogId);
    ASSERT_NE(AddPlayer(*mApp, "Ann", kLevel), nullptr);
    mApp->SaveUserState();
    EXPECT_EQ(NextSaveNotice(30), "") << "the failing saves are not told again";
    Stop();
    // Saves; the decoded-sound cache is no save, nor is the running copy's lock
    // (which a folder the game truly cannot read does not get either).
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(mUserData))
        if (entry.is_regular_file() && entry.path().string().find("/cached/") == std::string::npos &&
            entry.path().filename() != SaveFolderLock::kFileName)
            written.push_back(entry.path().string());
    EXPECT_TRUE(written.empty()) << written.front();
    GetSaveNotices().Clear(); // the run is over: later tests save again
}

// The save folder's path passes through a regular file: nothing can be
// written there, for any user. The game runs on, tells each file's failure
// once with the system's reason, and the quit dialog says the progress is not
// saved.
TEST_F(SaveRecoveryFixture, UnwritableSaveFolderIsToldAndTheQuitDialogIsHonest)
{
    WriteBytes(mRoot + "plain", "a file where the save folder's parent should be");
    const std::string userData = mRoot + "plain/data/";
    Start(userData, false);
    TozzleProfile* ann = AddPlayer(*mApp, "Ann", 5);
    ASSERT_NE(ann, nullptr);
    ann->mExpansionLockSeen = ann->mExpansionIntroShown = true;
    (void)mApp->mHighScoreMgr->AddChallengeScore(*ann, 1, kScore, 3, 30);
    ASSERT_TRUE(RunToHandOver(*mApp));
    ASSERT_NE(Menu(*mApp), nullptr);
    mApp->SaveUserState(); // the settings file is saved with the rest

    const std::string reason = "Not a directory";
    std::vector<std::string> told;
    for (std::string text = NextSaveNotice(); !text.empty(); text = NextSaveNotice(30))
        told.push_back(text);
    const std::string users = userData + "users/";
    // The new player's file is written with the list that names it.
    const std::vector<std::string> expected = {
        GameStrings::Format(StringId::kSaveFailedText, DualString(users + "user1.dat"), DualString(reason))
            .ToNarrow(),
        GameStrings::Format(StringId::kSaveFailedText, DualString(users + "users.dat"), DualString(reason))
            .ToNarrow(),
        GameStrings::Format(StringId::kSaveFailedText, DualString(users + "highscores.dat"), DualString(reason))
            .ToNarrow(),
        GameStrings::Format(StringId::kSaveFailedText, DualString(userData + "registry.bin"), DualString(reason))
            .ToNarrow(),
    };
    EXPECT_EQ(told, expected);

    // Later saves fail again and stay quiet.
    ann->mDirty = true;
    mApp->SaveUserState();
    ann->mDirty = true;
    mApp->SaveUserState();
    EXPECT_EQ(NextSaveNotice(30), "");

    ASSERT_TRUE(RunUpdates(*mApp, MainMenu::kIntroEnd + 1));
    ClickWidget(*mApp, Menu(*mApp)->GetButton(MainMenu::kQuit));
    Dialog* quit = mApp->GetDialog(4);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->mBody.ToNarrow(), GameStrings::Get(StringId::kQuitTextUnsaved).ToNarrow());
    EXPECT_TRUE(RunUpdates(*mApp, 10)) << "the game keeps running";
    EXPECT_FALSE(mApp->mShutdown);
}

// A save file that is there but cannot be opened for reading is told as not
// read, not as damaged: nothing says it is. It is left as it is, and every
// save of it is withheld. The first withheld save (the end of a level saves
// the player file the same way) tells the player that the latest progress is
// not saved. A folder in the file's place stops every user; a file without
// permissions stops all but root, so that case runs only where the tests are
// not root.
struct FileLock {
    const char* mName;
    void (*mLock)(const fs::path& path);
};

const FileLock kLocks[] = {
    {"FolderInPlace",
     [](const fs::path& path) {
         fs::remove(path);
         fs::create_directory(path);
     }},
    {"NoPermission", [](const fs::path& path) { fs::permissions(path, fs::perms::none); }},
};

class SaveFolderInPlaceTest : public SaveRecoveryFixture,
                              public ::testing::WithParamInterface<std::tuple<SaveFile, FileLock>> {};

TEST_P(SaveFolderInPlaceTest, AWithheldSaveIsToldAndTheQuitDialogSaysNotSaved)
{
    const auto& [file, lock] = GetParam();
    const bool noPermission = std::string(lock.mName) == "NoPermission";
    if (noPermission && geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its permissions";
    ASSERT_NO_FATAL_FAILURE(SaveAnn());
    const fs::path path = mUserData + file.mPath;
    const std::string before = ReadBytes(path);
    lock.mLock(path);

    Start(mUserData, true);
    ASSERT_NE(Menu(*mApp), nullptr);
    EXPECT_EQ(NextSaveNotice(), GameStrings::Format(StringId::kSaveNotReadText, DualString(path.string())).ToNarrow());
    EXPECT_EQ(mLastNoticeTitle, GameStrings::Get(StringId::kSaveNotReadTitle).ToNarrow());
    ASSERT_NO_FATAL_FAILURE(MakeProgress());
    EXPECT_EQ(NextSaveNotice(30),
              GameStrings::Format(StringId::kSaveWithheldText, DualString(path.string())).ToNarrow());
    mApp->SaveUserState();
    EXPECT_EQ(NextSaveNotice(30), "") << "told once";
    Stop();
    if (noPermission) {
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadBytes(path), before) << "the player's file is not saved over";
    } else {
        EXPECT_TRUE(fs::is_directory(path)) << "left as it is";
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, SaveFolderInPlaceTest,
                         ::testing::Combine(::testing::ValuesIn(kFiles), ::testing::ValuesIn(kLocks)),
                         [](const ::testing::TestParamInfo<std::tuple<SaveFile, FileLock>>& info) {
                             return std::string(std::get<0>(info.param).mName) + std::get<1>(info.param).mName;
                         });

class SaveLinkTest : public SaveRecoveryFixture, public ::testing::WithParamInterface<SaveFile> {};

// A save file that is a link to a file outside the save folder that holds no
// save (the player's notes) is neither copied aside nor written over: it is
// told, naming the file it leads to, every save of it is withheld (told once),
// and the file stays as it was. The same link to a real save (saves kept on
// another disk) is read and saved through, quietly.
TEST_P(SaveLinkTest, ALinkToAFileThatHoldsNoSaveIsLeftAlone)
{
    const SaveFile& file = GetParam();
    ASSERT_NO_FATAL_FAILURE(SaveAnn());
    const fs::path path = mUserData + file.mPath;
    const std::string saved = ReadBytes(path);
    fs::create_directories(mRoot + "elsewhere");
    const std::string notes = mRoot + "elsewhere/notes.txt";
    const std::string text = "my notes, no saved game\n";
    WriteBytes(notes, text);
    fs::remove(path);
    fs::create_symlink(notes, path);

    Start(mUserData, true);
    const std::string target = fs::canonical(notes).string();
    EXPECT_EQ(NextSaveNotice(), GameStrings::Format(StringId::kSaveLinkKeptText, DualString(path.string()),
                                                    DualString(target))
                                    .ToNarrow());
    EXPECT_EQ(mLastNoticeTitle, GameStrings::Get(StringId::kSaveNotReadTitle).ToNarrow());
    ASSERT_NO_FATAL_FAILURE(MakeProgress());
    EXPECT_EQ(NextSaveNotice(30),
              GameStrings::Format(StringId::kSaveWithheldText, DualString(path.string())).ToNarrow());
    Stop();
    EXPECT_EQ(ReadBytes(notes), text) << "the file the link leads to is not written over";
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_FALSE(fs::exists(path.string() + ".damaged")) << "nothing of it is copied into the save folder";

    WriteBytes(notes, saved);
    Start(mUserData, true);
    EXPECT_EQ(NextSaveNotice(), "") << "a link to a save is read through";
    ASSERT_NE(mApp->GetCurrentProfile(), nullptr);
    const bool playerKept = std::string(file.mName) == "Player";
    EXPECT_EQ(mApp->GetCurrentProfile()->GetMaxLevel(), playerKept ? kLevel : kLevel + 1)
        << "the other files were saved as usual";
    mApp->GetCurrentProfile()->mDirty = true;
    Stop();
    EXPECT_TRUE(fs::is_symlink(path)) << "saved through the link";
    Start(mUserData, true);
    EXPECT_EQ(NextSaveNotice(), "") << "what was saved through the link reads";
}

INSTANTIATE_TEST_SUITE_P(EachFile, SaveLinkTest, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<SaveFile>& info) { return info.param.mName; });

/// Copies the user-data folder as it lies on the disk now: what a kill at
/// this moment leaves.
void CopyAsKilled(const std::string& from, const std::string& to)
{
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

/// A change to the player list made through the player dialogs, then the
/// game killed: the next start finds the list as changed, told nothing.
struct PlayerChange {
    const char* mName;
    void (*mChange)(StartApp& app);
    std::vector<const char*> mPlayers; // the list after the kill, in order
    const char* mCurrent;              // the current player after the kill
};

/// Answers the open profile dialog with OK.
void AnswerOk(StartApp& app, int dialogId)
{
    app.mProfileMgr->DialogButtonActivated(dialogId, DialogButtonYes);
}

/// Opens the player list with the named player selected, as a click on it does.
void OpenListAt(StartApp& app, const char* name)
{
    app.mProfileMgr->ShowUserDialog(nullptr);
    auto* list = dynamic_cast<ProfileUserDialog*>(app.GetDialog(ProfileDialogUsers));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->SelectText(DualString(name)));
}

const PlayerChange kPlayerChanges[] = {
    {"DeleteAlice",
     [](StartApp& app) {
         OpenListAt(app, "Alice");
         app.mProfileMgr->ConfirmDelete(DualString("Alice"));
         AnswerOk(app, ProfileDialogConfirmDelete);
         AnswerOk(app, ProfileDialogUsers);
     },
     {"Bob"},
     "Bob"},
    {"RenameAlice",
     [](StartApp& app) {
         OpenListAt(app, "Alice");
         app.mProfileMgr->ShowRenameDialog(DualString("Alice"), nullptr);
         auto* dialog = dynamic_cast<ProfileNameDialog*>(app.GetDialog(ProfileDialogRename));
         ASSERT_NE(dialog, nullptr);
         dialog->mNameEdit->SetText(DualString("Alicia"));
         AnswerOk(app, ProfileDialogRename);
         AnswerOk(app, ProfileDialogUsers);
     },
     {"Alicia", "Bob"},
     "Alicia"},
    {"ChooseAlice",
     [](StartApp& app) {
         OpenListAt(app, "Alice");
         AnswerOk(app, ProfileDialogUsers);
     },
     {"Alice", "Bob"},
     "Alice"},
};

class PlayerChangeKillTest : public SaveRecoveryFixture, public ::testing::WithParamInterface<PlayerChange> {};

TEST_P(PlayerChangeKillTest, AChangeToThePlayersIsOnTheDiskAtOnce)
{
    const PlayerChange& change = GetParam();
    Start(mUserData, false);
    TozzleProfile* alice = AddPlayer(*mApp, "Alice", kLevel);
    ASSERT_NE(alice, nullptr);
    alice->mExpansionLockSeen = alice->mExpansionIntroShown = true;
    alice->mDirty = true;
    ASSERT_NE(AddPlayer(*mApp, "Bob", 3), nullptr); // Bob is the current player
    Stop();

    Start(mUserData, true);
    ASSERT_EQ(NextSaveNotice(), "");
    change.mChange(*mApp);
    const std::string killed = mRoot + "killed/";
    CopyAsKilled(mUserData, killed);
    Stop();

    Start(killed, true);
    EXPECT_EQ(NextSaveNotice(), "") << "nothing lost, nothing brought back";
    std::vector<std::string> players;
    for (const auto& profile : mApp->mProfileMgr->mProfiles)
        players.push_back(profile->mName.ToNarrow());
    EXPECT_EQ(players, std::vector<std::string>(change.mPlayers.begin(), change.mPlayers.end()));
    ASSERT_NE(mApp->GetCurrentProfile(), nullptr);
    EXPECT_EQ(mApp->GetCurrentProfile()->mName.ToNarrow(), change.mCurrent);
    if (Profile* kept = mApp->mProfileMgr->FindProfileById(1, true)) {
        EXPECT_EQ(static_cast<TozzleProfile*>(kept)->GetMaxLevel(), kLevel) << "Alice's progress";
    } else {
        EXPECT_FALSE(fs::exists(killed + "users/user1.dat")) << "a deleted player's file goes";
    }
}

INSTANTIATE_TEST_SUITE_P(ThroughTheDialogs, PlayerChangeKillTest, ::testing::ValuesIn(kPlayerChanges),
                         [](const ::testing::TestParamInfo<PlayerChange>& info) { return info.param.mName; });

// The settings are saved when the options dialog closes with Ok: a volume
// changed there survives a kill, and a settings file that cannot be written
// there is told at once and makes the quit dialog say the progress is not
// saved. Read-only is made with a folder in place of the file, which stops
// every user, root included.
TEST_F(SaveRecoveryFixture, TheOptionsDialogsOkSavesTheSettings)
{
    Start(mUserData, false);
    ASSERT_NE(AddPlayer(*mApp, "Ann", kLevel), nullptr);
    Stop();

    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "a folder in place of registry.bin");
        const std::string registry = mUserData + "registry.bin";
        if (!writable) {
            fs::remove(registry);
            fs::create_directory(registry);
        }
        Start(mUserData, true);
        if (!writable) {
            EXPECT_EQ(NextSaveNotice(),
                      GameStrings::Format(StringId::kSaveNotReadText, DualString(registry)).ToNarrow());
        }
        ASSERT_TRUE(RunUpdates(*mApp, MainMenu::kIntroEnd + 1));
        ClickWidget(*mApp, Menu(*mApp)->GetButton(MainMenu::kOptions));
        auto* options = dynamic_cast<SimpleOptionsDialog*>(mApp->GetDialog(MySimpleOptionsDialog::kId));
        ASSERT_NE(options, nullptr);
        options->SliderMoved(OptionsMusicSlider, 0.25);
        options->ButtonActivated(DialogButtonYes);
        if (writable) {
            const std::string killed = mRoot + "killed/";
            CopyAsKilled(mUserData, killed);
            Stop();
            Start(killed, false);
            int volume = -1;
            EXPECT_TRUE(mApp->ReadRegistryInt("MusicVolume", volume));
            EXPECT_EQ(volume, 25) << "the volume set in the dialog";
            Stop();
            continue;
        }
        EXPECT_EQ(NextSaveNotice(30),
                  GameStrings::Format(StringId::kSaveWithheldText, DualString(registry)).ToNarrow());
        ASSERT_TRUE(RunUpdates(*mApp, 5));
        ClickWidget(*mApp, Menu(*mApp)->GetButton(MainMenu::kQuit));
        Dialog* quit = mApp->GetDialog(4);
        ASSERT_NE(quit, nullptr);
        EXPECT_EQ(quit->mBody.ToNarrow(), GameStrings::Get(StringId::kQuitTextUnsaved).ToNarrow());
        Stop();
    }
}

} // namespace
} // namespace KovaTest

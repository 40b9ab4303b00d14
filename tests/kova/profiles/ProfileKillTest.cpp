// A game killed at any moment of adding or deleting a player: the next start
// finds the player list whole (without the new player, or with the new
// player and the name; with the deleted player whole, or without the player)
// and says nothing about damage. The kill is real: the add or delete runs in
// a child process that ends with _exit just before one of its file changes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "tests/kova/profiles/ProfileTestSupport.h"

namespace Kova::Test {
namespace {

// The disk host whose process ends just before its change number mDieAt
// (a write, rename or removal of a user file); -1 never.
class DyingHost : public FakeProfileHost {
public:
    bool WriteUserFile(const std::string& name, const uint8_t* data, int32_t size) override
    {
        Step();
        return FakeProfileHost::WriteUserFile(name, data, size);
    }
    bool RenameUserFile(const std::string& from, const std::string& to) override
    {
        Step();
        return FakeProfileHost::RenameUserFile(from, to);
    }
    bool DeleteUserFile(const std::string& name) override
    {
        Step();
        return FakeProfileHost::DeleteUserFile(name);
    }

    int mDieAt = -1;
    int mChanges = 0;

private:
    void Step()
    {
        if (mChanges++ == mDieAt)
            _exit(0);
    }
};

class ProfileKillTest : public ::testing::Test {
protected:
    ProfileMgr* NewMgr()
    {
        mMgr = new ProfileMgr(&mHost, [] { return new ScoreProfile(); });
        return mMgr.Get();
    }

    // Players A and B, B with a score of 5, on the disk.
    void SavePlayers()
    {
        ProfileMgr* mgr = NewMgr();
        ASSERT_NE(mgr->AddProfile("A", true), nullptr);
        auto* b = static_cast<ScoreProfile*>(mgr->AddProfile("B", true));
        ASSERT_NE(b, nullptr);
        b->mScore = 5;
        ASSERT_TRUE(b->Save());
    }

    // Runs change on a freshly started manager in a child process that is
    // killed just before its file change number dieAt; false when the change
    // ended before that point.
    bool KilledAt(int dieAt, const std::function<void(ProfileMgr&)>& change)
    {
        const pid_t child = fork();
        if (child == 0) {
            ProfileMgr* mgr = NewMgr();
            if (!mgr->LoadUsers(""))
                _exit(2);
            mHost.mDieAt = mHost.mChanges + dieAt;
            change(*mgr);
            _exit(1);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 2) << "the players did not load";
        return WEXITSTATUS(status) == 0;
    }

    // The next start: the names listed, after the start's clean-up and save.
    std::vector<std::string> Restart(std::vector<SaveNotice>& told)
    {
        GetSaveNotices().Clear();
        ProfileMgr* mgr = NewMgr();
        EXPECT_TRUE(mgr->LoadUsers(""));
        mgr->RemoveLeftoverDeletedFiles();
        EXPECT_TRUE(mgr->SaveUsers());
        std::vector<std::string> names;
        for (const auto& profile : mgr->mProfiles)
            names.push_back(profile->mName.ToUtf8());
        SaveNotice notice;
        while (GetSaveNotices().TakeNext(notice))
            told.push_back(notice);
        return names;
    }

    DyingHost mHost;
    RefHandle<ProfileMgr> mMgr;
};

TEST_F(ProfileKillTest, AnAddKilledAtAnyMomentLeavesNoPlayerOrTheNamedPlayer)
{
    bool killed = true;
    for (int dieAt = 0; killed; ++dieAt) {
        SCOPED_TRACE(testing::Message() << "killed before change " << dieAt);
        ProfileFolder folder; // a fresh user-data folder for each kill
        SavePlayers();
        killed = KilledAt(dieAt, [](ProfileMgr& mgr) { (void)mgr.AddProfile("Eve", true); });
        std::vector<SaveNotice> told;
        const std::vector<std::string> names = Restart(told);
        EXPECT_TRUE(told.empty()) << told.front().mFile;
        if (names.size() == 3)
            EXPECT_EQ(names[2], "Eve");
        else
            EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
        EXPECT_TRUE(killed || names.size() == 3) << "an add that ran to its end keeps the player";
        EXPECT_EQ(folder.Exists("users/user3.dat"), names.size() == 3) << "no file is left of an add undone";
    }
}

TEST_F(ProfileKillTest, ADeleteKilledAtAnyMomentLeavesThePlayerWholeOrGone)
{
    bool killed = true;
    for (int dieAt = 0; killed; ++dieAt) {
        SCOPED_TRACE(testing::Message() << "killed before change " << dieAt);
        ProfileFolder folder; // a fresh user-data folder for each kill
        SavePlayers();
        killed = KilledAt(dieAt, [](ProfileMgr& mgr) { mgr.DeleteProfile(mgr.FindProfile("B", false)); });
        std::vector<SaveNotice> told;
        const std::vector<std::string> names = Restart(told);
        EXPECT_TRUE(told.empty()) << told.front().mFile;
        if (names.size() == 2) {
            EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
            ProfileMgr* mgr = NewMgr();
            ASSERT_TRUE(mgr->LoadUsers(""));
            EXPECT_EQ(static_cast<ScoreProfile*>(mgr->FindProfile("B", true))->mScore, 5) << "B is whole";
        } else {
            EXPECT_EQ(names, (std::vector<std::string>{"A"}));
            EXPECT_FALSE(folder.Exists("users/user2.dat"));
            EXPECT_FALSE(folder.Exists("users/user2.dat.deleted")) << "the next start leaves no file behind";
        }
        EXPECT_TRUE(killed || names.size() == 1) << "a delete that ran to its end removes the player";
    }
}

} // namespace
} // namespace Kova::Test

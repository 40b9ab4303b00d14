// The high-score lists: placing scores, the defaults, renames, and the file
// with its damaged forms.

#include "game/app/TozzleProfile.h"
#include "game/progress/HighScoreMgr.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "tests/kova/profiles/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using Kova::HighScoreInfo;
using Kova::HighScoreList;
using Kova::HighScoreMgr;

// The order matters: the first-start test compares the adventure defaults with this table index by
// index, while the relax and challenge defaults need only draw from it.
const std::vector<std::string> kNames = {"Mira", "Tobias", "Greta", "Anselm", "Lena",
                                         "Ruben", "Ines", "Kasimir", "Nora", "Emil"};

// A fixture that cannot be opened gives an empty vector, not an error, so a test relying on
// offsets into the bytes needs the right file in place.
std::vector<uint8_t> ReadFixture(const char* name)
{
    std::ifstream in(std::string(KOVA_TEST_DIR) + "/game/progress/fixtures/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

/// One line per entry, every field, for comparing whole lists.
std::string Describe(const HighScoreList& list)
{
    std::string text;
    for (const auto& e : list.mEntries)
        text += e->mName.ToUtf8() + " " + std::to_string(e->mScore) + " p" + std::to_string(e->mProfileId) + " t" +
                std::to_string(e->mPlayThrough) + " g" + std::to_string(e->mGame) + " l" + std::to_string(e->mLevel) +
                " s" + std::to_string(e->mServed) + " time" + std::to_string(e->mTime) + " r" +
                std::to_string(e->mRating) + "\n";
    return text;
}

// The bars mark where one list ends, so an entry that moved to a neighbouring list does not
// compare equal.
std::string DescribeAll(const HighScoreMgr& mgr)
{
    std::string text = Describe(mgr.mAdventureList) + "|" + Describe(mgr.mRelaxList);
    for (const HighScoreList& list : mgr.mChallengeLists)
        text += "|" + Describe(list);
    return text;
}

class HighScoreTest : public ::testing::Test
{
protected:
    // A fixed seed makes anything drawn from std::rand repeat from run to run.
    void SetUp() override { std::srand(7); }
    // The C library's starting seed, for whatever runs next.
    void TearDown() override { std::srand(1); }

    /// A player of the adventure: total, restarts and game chosen per case.
    Kova::RefHandle<Kova::TozzleProfile> Player(int id, const char* name, int total, int restarts, int game = 0)
    {
        // The results go into the slot that mCurGame selects, and the level is 33 throughout.
        // Ratings and relax results stay as constructed; a test that needs them sets them itself.
        Kova::RefHandle<Kova::TozzleProfile> p(new Kova::TozzleProfile());
        p->mId = id;
        p->mName = name;
        p->mCurGame = game;
        p->mGames[game].mTotal = total;
        p->mGames[game].mRestartCount = restarts;
        p->mGames[game].mCurLevel = 33;
        return p;
    }

    // Looking the file up with [] creates an empty one if none exists, and an empty file counts as
    // damaged. Tests that ask whether a file exists use count() instead.
    std::vector<uint8_t>& File() { return mHost.mFiles[HighScoreMgr::GetFileName()]; }

    // Must stay above mMgr, which is given its address: members are built in this order and
    // destroyed in reverse, so the host outlives the manager.
    Kova::Test::MemoryProfileHost mHost;
    HighScoreMgr mMgr{&mHost};
};

TEST_F(HighScoreTest, FirstStartFillsEveryListWithDefaults)
{
    EXPECT_FALSE(mMgr.LoadWithDefaults()) << "there is no file yet";
    ASSERT_EQ(mMgr.mAdventureList.mEntries.size(), 10u);
    const int adventureLevels[10] = {120, 109, 99, 89, 79, 69, 59, 49, 39, 29};
    for (size_t i = 0; i < 10; ++i) {
        const HighScoreInfo& e = *mMgr.mAdventureList.mEntries[i];
        EXPECT_EQ(e.mScore, 50000 - 5000 * int(i));
        EXPECT_EQ(e.mName.ToUtf8(), kNames[i]) << "adventure defaults take the names in table order";
        EXPECT_EQ(e.mLevel, adventureLevels[i]);
        EXPECT_EQ(e.mProfileId, -1);
    }
    EXPECT_FLOAT_EQ(mMgr.mAdventureList.mEntries[5]->mRating, 4.4f);

    std::set<std::string> relaxNames;
    ASSERT_EQ(mMgr.mRelaxList.mEntries.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const HighScoreInfo& e = *mMgr.mRelaxList.mEntries[i];
        EXPECT_EQ(e.mScore, 10000 - 1000 * int(i));
        EXPECT_EQ(e.mProfileId, -1);
        // Served customers and time vary within bounds tied to the score. For 10000 points, served
        // lies in 666 to 765; with 666 served, the time runs from 999000 up to but not including
        // 1099000.
        EXPECT_GE(e.mServed, e.mScore / 15);
        EXPECT_LT(e.mServed, e.mScore / 15 + 100);
        EXPECT_GE(e.mTime, e.mServed * 1500);
        EXPECT_LT(e.mTime, (e.mServed * 15 + 1000) * 100);
        relaxNames.insert(e.mName.ToUtf8());
    }
    // Ten entries yielding ten different names means that no name was used twice.
    EXPECT_EQ(relaxNames, std::set<std::string>(kNames.begin(), kNames.end())) << "a permutation of the names";

    for (const HighScoreList& list : mMgr.mChallengeLists) {
        ASSERT_EQ(list.mEntries.size(), 10u);
        for (size_t i = 0; i < 10; ++i) {
            const HighScoreInfo& e = *list.mEntries[i];
            EXPECT_EQ(e.mScore, 1300 - 100 * int(i));
            EXPECT_EQ(e.mProfileId, -1);
            EXPECT_LE(e.mLevel, 11);
            // The lower bound grows with the score: 1300 / 200 gives at least level 6, 400 / 200
            // at least level 2, and 11 caps both ends. Names may repeat here, unlike in the relax
            // list.
            EXPECT_GE(e.mLevel, std::min(e.mScore / 200, 11));
            EXPECT_GE(e.mServed, e.mScore / 13);
            EXPECT_LT(e.mServed, e.mScore / 13 + 10);
            EXPECT_NE(std::find(kNames.begin(), kNames.end(), e.mName.ToUtf8()), kNames.end());
        }
    }
    EXPECT_FALSE(mMgr.mDirty) << "defaults are not a change to save";
}

// Each case starts from the default lists; steps enter adventure results of
// players (id, restarts) or challenge results of level 1.
struct PlaceCase
{
    const char* mName;
    struct Step
    {
        bool mChallenge;
        int mId;
        int mScore;
        // Counts for adventure steps only, where it becomes the play-through that decides between
        // replacing an entry and adding a second one.
        int mRestarts;
        // The expected return value; a refused score must also leave the list as it was.
        bool mPlaced;
    };
    std::vector<Step> mSteps;
    size_t mSize;                ///< entries of the list afterwards
    std::vector<int> mPlayerAt;  ///< indexes holding player 7 (adventure) or the challenger
    std::vector<int> mScoresAt;  ///< their scores
};

TEST_F(HighScoreTest, PlacingScores)
{
    // Defaults run from 1300 down to 400 for a challenge and from 50000 down to 5000 for the
    // adventure. A score ranks below its equals and needs an index under 10, yet placing it drops
    // nothing, so lists grow past ten. In the case that misses the list, player 7's 6000 first
    // takes index 9; player 8's 7000 pushes it to 10. Entering 6000 again would rank no better
    // than index 10, so it is refused, and the old entry must not have been removed by then.
    const std::vector<PlaceCase> cases = {
        {"challenge 1250 goes below 1300", {{true, 7, 1250, 0, true}}, 11, {1}, {1250}},
        {"challenge 400 ranks after the default 400", {{true, 7, 400, 0, false}}, 10, {}, {}},
        {"challenge scores of one player all stay", {{true, 7, 900, 0, true}, {true, 7, 950, 0, true}}, 12,
         {4, 6}, {950, 900}},
        {"equal adventure score replaces, below the other 30000",
         {{false, 7, 30000, 0, true}, {false, 7, 30000, 0, true}}, 11, {5}, {30000}},
        {"lower adventure score is refused, old entry stays",
         {{false, 7, 30000, 0, true}, {false, 7, 20000, 0, false}}, 11, {5}, {30000}},
        {"higher adventure score replaces", {{false, 7, 30000, 0, true}, {false, 7, 42000, 0, true}}, 11, {2},
         {42000}},
        {"a new play-through adds a second entry", {{false, 7, 30000, 0, true}, {false, 7, 25000, 1, true}}, 12,
         {5, 7}, {30000, 25000}},
        {"a replacing score that misses the list keeps the old entry",
         {{false, 7, 6000, 0, true}, {false, 8, 7000, 0, true}, {false, 7, 6000, 0, false}}, 12, {10}, {6000}},
        {"a score below the tenth place is refused", {{false, 7, 4000, 0, false}}, 10, {}, {}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.mName);
        Kova::Test::MemoryProfileHost host; // each case starts without a file
        HighScoreMgr mgr(&host);
        (void)mgr.LoadWithDefaults();
        for (const PlaceCase::Step& s : c.mSteps) {
            bool placed;
            if (s.mChallenge) {
                auto p = Player(s.mId, "Challenger", 0, 0);
                placed = mgr.AddChallengeScore(*p, 1, s.mScore, 4, 77);
            } else {
                placed = mgr.AddAdventureScore(*Player(s.mId, s.mId == 7 ? "Seven" : "Eight", s.mScore, s.mRestarts));
            }
            EXPECT_EQ(placed, s.mPlaced) << s.mScore;
        }
        // The first step picks the list to check, so the steps of one case must all be of the same
        // kind. Challenge level 1 is stored at index 0.
        const HighScoreList& list = c.mSteps[0].mChallenge ? mgr.mChallengeLists[0] : mgr.mAdventureList;
        EXPECT_EQ(list.mEntries.size(), c.mSize) << Describe(list);
        std::vector<int> at, scores;
        for (size_t i = 0; i < list.mEntries.size(); ++i) {
            const HighScoreInfo& e = *list.mEntries[i];
            // Player 8 is left out on purpose: that entry shows only in the size and in how far it
            // pushes player 7 down.
            if (e.mName.ToUtf8() == "Seven" || e.mName.ToUtf8() == "Challenger") {
                at.push_back(int(i));
                scores.push_back(e.mScore);
            }
        }
        EXPECT_EQ(at, c.mPlayerAt) << Describe(list);
        EXPECT_EQ(scores, c.mScoresAt);
    }
}

TEST_F(HighScoreTest, PlacedEntriesCarryThePlayersResults)
{
    (void)mMgr.LoadWithDefaults();
    // 31000 falls between the defaults 35000 and 30000, hence index 4 below. Two restarts and game
    // 1 differ from the helper's usual zeros, so a field filled from the wrong source shows up.
    auto p = Player(7, "Seven", 31000, 2, 1);
    p->mGames[1].mLevelRatings = {4.0f, 5.0f};
    ASSERT_TRUE(mMgr.AddAdventureScore(*p));
    const HighScoreInfo& a = *mMgr.mAdventureList.mEntries[4];
    EXPECT_EQ(a.mName.ToUtf8(), "Seven");
    EXPECT_EQ(a.mProfileId, 7);
    EXPECT_EQ(a.mPlayThrough, 2);
    EXPECT_EQ(a.mGame, 1);
    EXPECT_EQ(a.mLevel, 33);
    EXPECT_FLOAT_EQ(a.mRating, p->GetAverageRating());

    // Challenge levels count from 1, so level 8 lands in list 7, and 2000 beats the best default
    // of 1300. Play-through does not apply to a challenge and stays at -1.
    ASSERT_TRUE(mMgr.AddChallengeScore(*p, 8, 2000, 6, 140));
    const HighScoreInfo& c = *mMgr.mChallengeLists[7].mEntries[0];
    EXPECT_EQ(c.mProfileId, 7) << "the player's id, though entered without it";
    EXPECT_EQ(c.mLevel, 6);
    EXPECT_EQ(c.mServed, 140);
    EXPECT_EQ(c.mPlayThrough, -1);
    // 5000 would top any challenge list, so only the level number, just outside 1 to 8, can be the
    // reason for the refusal.
    EXPECT_FALSE(mMgr.AddChallengeScore(*p, 0, 5000, 1, 1));
    EXPECT_FALSE(mMgr.AddChallengeScore(*p, 9, 5000, 1, 1));

    // Slot 0 is filled although the player's current game is 1; the entry must show these values.
    // 9500 goes between the defaults 10000 and 9000.
    p->mRelaxMoney[0] = 9500;
    p->mRelaxServed[0] = 600;
    p->mRelaxTime[0] = 123456;
    ASSERT_TRUE(mMgr.AddRelaxScore(*p));
    const HighScoreInfo& r = *mMgr.mRelaxList.mEntries[1];
    EXPECT_EQ(r.mScore, 9500);
    EXPECT_EQ(r.mServed, 600);
    EXPECT_EQ(r.mTime, 123456);

    // No save is called before this second manager reads the same host, so the file can only come
    // from the Add calls themselves.
    HighScoreMgr reloaded(&mHost);
    EXPECT_TRUE(reloaded.LoadHighScores()) << "every placed score was written at once";
    EXPECT_EQ(DescribeAll(reloaded), DescribeAll(mMgr));
    EXPECT_FALSE(mMgr.mDirty);
}

TEST_F(HighScoreTest, RefreshNamesRenamesKnownPlayersOnly)
{
    (void)mMgr.LoadWithDefaults();
    auto seven = Player(7, "Seven", 31000, 0);
    ASSERT_TRUE(mMgr.AddAdventureScore(*seven));
    ASSERT_TRUE(mMgr.AddChallengeScore(*seven, 3, 1250, 5, 90));
    ASSERT_TRUE(mMgr.AddChallengeScore(*Player(9, "Gone", 0, 0), 3, 1240, 5, 90));

    // The profiles get a host of their own, so the high-score file in mHost is not touched by
    // them.
    Kova::Test::MemoryProfileHost profileHost;
    Kova::RefHandle<Kova::ProfileMgr> profiles(new Kova::ProfileMgr(&profileHost));
    // A plain profile is enough, because entries are matched by id and only the name is taken
    // over.
    Kova::RefHandle<Kova::Profile> renamed(Kova::Profile::CreatePlain());
    renamed->mId = 7;
    renamed->mName = "Septima";
    profiles->mProfiles.push_back(renamed);
    mMgr.RefreshNames(*profiles);

    EXPECT_TRUE(mMgr.mDirty) << "the next save writes the names";
    EXPECT_EQ(mMgr.mAdventureList.mEntries[4]->mName.ToUtf8(), "Septima");
    EXPECT_EQ(mMgr.mChallengeLists[2].mEntries[1]->mName.ToUtf8(), "Septima");
    EXPECT_EQ(mMgr.mChallengeLists[2].mEntries[2]->mName.ToUtf8(), "Gone") << "no such profile any more";
    // The stored bytes still hold the old name while the manager would already write the new one;
    // the two agree only after SaveIfDirty.
    EXPECT_NE(File(), mMgr.WriteToBytes()) << "not written by the rename";
    mMgr.SaveIfDirty();
    EXPECT_EQ(File(), mMgr.WriteToBytes());

    // The flag was cleared by the save, so it would rise again if an unchanged name, or the
    // missing player 9, counted as a change.
    mMgr.RefreshNames(*profiles);
    EXPECT_FALSE(mMgr.mDirty) << "names already current change nothing";
}

TEST_F(HighScoreTest, HandMadeFileReadsAndWritesBackByteForByte)
{
    const std::vector<uint8_t> bytes = ReadFixture("highscores_two.dat");
    // Other tests patch this fixture at fixed offsets, so its size is pinned here.
    ASSERT_EQ(bytes.size(), 87u);
    ASSERT_TRUE(mMgr.ReadFromBytes(bytes.data(), int32_t(bytes.size())));
    // Bo's entry holds just id, flags, name and score; the remaining fields read back as -1,
    // except the game, which is 0.
    EXPECT_EQ(Describe(mMgr.mAdventureList), "Ana 1234 p3 t0 g1 l17 s-1 time-1 r3.500000\n"
                                             "Bo 50 p-1 t-1 g0 l-1 s-1 time-1 r-1.000000\n");
    EXPECT_TRUE(mMgr.mRelaxList.mEntries.empty());
    EXPECT_EQ(mMgr.WriteToBytes(), bytes);
}

TEST_F(HighScoreTest, LongListCarriesTheTagAndRoundTrips)
{
    HighScoreList& list = mMgr.mChallengeLists[0];
    for (int i = 0; i < 60; ++i) {
        Kova::RefHandle<HighScoreInfo> e(new HighScoreInfo());
        // Falling scores keep the list in ranking order. Sixty entries are needed because a count
        // above 50 must be followed by the tag.
        e->mScore = 6000 - i;
        e->mName = ("P" + std::to_string(i)).c_str();
        e->mServed = i;
        list.mEntries.push_back(e);
    }
    const std::vector<uint8_t> bytes = mMgr.WriteToBytes();
    // version, two empty lists, then the count and the tag.
    ASSERT_GT(bytes.size(), 20u);
    // Version and two empty counts take 4 bytes each, so the count of the first challenge list
    // starts at 12, lowest byte first, and the tag follows at 16.
    EXPECT_EQ(bytes[12], 60);
    EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 20), "TCEV");
    HighScoreMgr again(&mHost);
    ASSERT_TRUE(again.ReadFromBytes(bytes.data(), int32_t(bytes.size())));
    EXPECT_EQ(DescribeAll(again), DescribeAll(mMgr));
}

// Works on its own copy, so one good file can serve many cases. The value is stored lowest byte
// first: -2 becomes FE FF FF FF. The caller must leave four bytes from the offset on.
std::vector<uint8_t> WithInt(std::vector<uint8_t> bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    return bytes;
}

// An entry id naming an entry met earlier in the stream is that entry again,
// in the same list or another one; the writer refers back the same way, so
// such a file reads and writes back byte for byte.
TEST_F(HighScoreTest, BackReferenceIsTheEntryMetBefore)
{
    const std::vector<uint8_t> good = ReadFixture("highscores_two.dat");
    const size_t secondEntry = 8 + 4 + 1 + 5 + 4 + 12 + 4; // after the first entry's fields
    const size_t afterSecond = secondEntry + 4 + 1 + 4 + 4; // id, flags, "Bo", score
    // Bo's 13 bytes, offsets 38 to 50, give way to a 4-byte id of 0, the number of the first entry
    // read. The file shrinks from 87 to 78 bytes.
    std::vector<uint8_t> bytes(good.begin(), good.begin() + std::ptrdiff_t(secondEntry));
    const std::vector<uint8_t> zero = {0, 0, 0, 0};
    bytes.insert(bytes.end(), zero.begin(), zero.end());
    bytes.insert(bytes.end(), good.begin() + std::ptrdiff_t(afterSecond), good.end());
    // The file ends with nine 4-byte counts, relax first and then eight challenge lists, so the
    // first challenge count sits 32 bytes before the end. Its single entry goes right behind it,
    // 28 bytes before the end.
    bytes = WithInt(bytes, bytes.size() - 32, 1); // challenge list 1 holds one entry:
    bytes.insert(bytes.end() - 28, zero.begin(), zero.end()); // Ana again
    ASSERT_TRUE(mMgr.ReadFromBytes(bytes.data(), int32_t(bytes.size())));
    ASSERT_EQ(mMgr.mAdventureList.mEntries.size(), 2u);
    // Comparing pointers, not fields, shows that the lists share one object; an equal copy would
    // fail here.
    EXPECT_EQ(mMgr.mAdventureList.mEntries[0].Get(), mMgr.mAdventureList.mEntries[1].Get());
    ASSERT_EQ(mMgr.mChallengeLists[0].mEntries.size(), 1u);
    EXPECT_EQ(mMgr.mChallengeLists[0].mEntries[0].Get(), mMgr.mAdventureList.mEntries[0].Get());
    EXPECT_EQ(mMgr.mAdventureList.mEntries[0]->mName.ToUtf8(), "Ana");
    EXPECT_EQ(mMgr.WriteToBytes(), bytes);
}

TEST_F(HighScoreTest, DamagedFilesAreCopiedAsideAndStartFromDefaults)
{
    const std::vector<uint8_t> good = ReadFixture("highscores_two.dat");
    const size_t secondEntry = 8 + 4 + 1 + 5 + 4 + 12 + 4; // after the first entry's fields
    std::vector<uint8_t> random(64);
    uint32_t state = 7;
    // A small generator with a fixed start gives the same bytes on every run and platform,
    // independent of std::rand.
    for (uint8_t& b : random)
        b = uint8_t((state = state * 1103515245u + 12345u) >> 16);
    struct Case
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
    };
    // Each case breaks one thing in a file that otherwise reads. Offset 4 is the adventure count
    // and offset 8 the first entry's id. Forty entries need at least 160 bytes for their ids, but
    // only 79 follow the count. At the second entry, id 1 would be its own number, which is not
    // yet known. The cut at 23 leaves one byte of the data behind Ana's score, which ends at 22.
    const std::vector<Case> cases = {
        {"an empty entry", WithInt(good, 8, -2)},
        {"a reference to no entry read before", WithInt(good, secondEntry, 1)},
        {"a reference to itself", WithInt(good, 8, 0)},
        {"a count the bytes cannot hold", WithInt(good, 4, 40)},
        {"a count of 51 without the tag", WithInt(good, 4, 51)},
        {"a negative count", WithInt(good, 4, -3)},
        {"a file ending early", std::vector<uint8_t>(good.begin(), good.begin() + 23)},
        {"cut to 2 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 2)},
        {"cut one short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"no bytes", {}},
        {"random bytes", random},
        {"an older version", WithInt(good, 0, 5)},
        {"a newer version", WithInt(good, 0, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The notices are shared by the whole program; one left from an earlier case would be
        // taken for this case's.
        Kova::GetSaveNotices().Clear();
        Kova::Test::MemoryProfileHost host;
        host.mFiles[HighScoreMgr::GetFileName()] = c.mBytes;
        HighScoreMgr mgr(&host);
        EXPECT_FALSE(mgr.LoadWithDefaults());
        EXPECT_EQ(mgr.mAdventureList.mEntries.size(), 10u) << "defaults, nothing of the file";
        EXPECT_EQ(mgr.mAdventureList.mEntries[0]->mScore, 50000);
        EXPECT_EQ(host.mFiles[HighScoreMgr::GetFileName() + ".damaged"], c.mBytes);
        Kova::SaveNotice notice;
        ASSERT_TRUE(Kova::GetSaveNotices().TakeNext(notice));
        EXPECT_EQ(notice.mKind, Kova::SaveNotice::Kind::Damaged);
        EXPECT_EQ(notice.mDetail, Kova::GetUserDataFolder() + HighScoreMgr::GetFileName() + ".damaged");
        // Unlike on a first start, the defaults count as unsaved here, because a bad file still
        // stands in their place.
        EXPECT_TRUE(mgr.mDirty) << "the next save writes the defaults in its place";
        mgr.SaveIfDirty();
        HighScoreMgr reloaded(&host);
        EXPECT_TRUE(reloaded.LoadHighScores());
        // Placing a score writes the file once more, which must not replace the set-aside copy
        // with newer data.
        ASSERT_TRUE(mgr.AddChallengeScore(*Player(7, "Seven", 0, 0), 1, 5000, 9, 9));
        EXPECT_EQ(host.mFiles[HighScoreMgr::GetFileName() + ".damaged"], c.mBytes) << "the copy survives saves";
    }
}

TEST_F(HighScoreTest, DamagedFileThatCannotBeCopiedIsNotOverwritten)
{
    File() = WithInt(ReadFixture("highscores_two.dat"), 8, -2);
    const std::vector<uint8_t> damaged = File();
    // Writes fail only while loading, so the copy cannot be made. They work again before the score
    // is added, so an unchanged file shows that the manager itself holds the save back. The score
    // is still placed in memory.
    mHost.mFailWrites = true;
    EXPECT_FALSE(mMgr.LoadWithDefaults());
    mHost.mFailWrites = false;
    EXPECT_TRUE(mMgr.AddChallengeScore(*Player(7, "Seven", 0, 0), 1, 5000, 9, 9));
    EXPECT_EQ(File(), damaged);
}

TEST_F(HighScoreTest, ShortFileListsAreFilledUp)
{
    File() = ReadFixture("highscores_two.dat");
    EXPECT_TRUE(mMgr.LoadWithDefaults());
    // Defaults are merged by score, not appended: 50000 down to 15000 take indexes 0 to 7, and
    // Ana's 1234 and Bo's 50 follow at 8 and 9.
    ASSERT_EQ(mMgr.mAdventureList.mEntries.size(), 10u) << "two from the file, then defaults up to ten";
    EXPECT_EQ(mMgr.mAdventureList.mEntries[0]->mScore, 50000);
    EXPECT_EQ(mMgr.mAdventureList.mEntries[7]->mScore, 15000);
    EXPECT_EQ(mMgr.mAdventureList.mEntries[8]->mName.ToUtf8(), "Ana");
}

TEST_F(HighScoreTest, FailedWriteStaysDirtyAndIsTriedAgain)
{
    (void)mMgr.LoadWithDefaults();
    mHost.mFailWrites = true;
    EXPECT_TRUE(mMgr.AddChallengeScore(*Player(7, "Seven", 0, 0), 2, 1500, 8, 100)) << "placed all the same";
    EXPECT_TRUE(mMgr.mDirty);
    // Asked with count(), since File() would create the very entry whose absence is checked.
    EXPECT_FALSE(mHost.mFiles.count(HighScoreMgr::GetFileName()));
    mHost.mFailWrites = false;
    // The dirty flag alone triggers the retry; no new score is needed. Level 2's 1500 beats the
    // default 1300, so it is first in list 1 after reloading.
    mMgr.SaveIfDirty();
    EXPECT_FALSE(mMgr.mDirty);
    HighScoreMgr reloaded(&mHost);
    ASSERT_TRUE(reloaded.LoadHighScores());
    EXPECT_EQ(reloaded.mChallengeLists[1].mEntries[0]->mName.ToUtf8(), "Seven");
}

} // namespace

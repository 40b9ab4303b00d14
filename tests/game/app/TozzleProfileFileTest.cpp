// The game data block inside the player file: golden files written by this
// code, every older layout the game reads, the encodings the layout fixes,
// and damaged files, which reset the profile but are never overwritten
// until the player starts over.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/TozzleProfile.h"
#include "tests/game/app/OldProfileLayout.h"
#include "tests/game/app/TozzleProfileSupport.h"

namespace KovaTest {
namespace {

using Kova::TozzleProfile;
using Kova::TozzleProfileData;

// Where the block's parts start in the file of a fresh profile: the version
// word, two records of 35 bytes with empty lists, 40 Challenge and Relax words.
constexpr size_t kChoicesOffset = 4 + 2 * 35 + 40 * 4;

std::string FixturePath(const std::string& name)
{
    return std::string(KOVA_TEST_DIR) + "/game/app/fixtures/" + name;
}

std::vector<uint8_t> ReadFixture(const std::string& name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFixture(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(FixturePath(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}

/// The saved fields of a fresh profile as they come back from a file.
TozzleProfileData FreshAsRead()
{
    TozzleProfile fresh;
    TozzleProfileData data = fresh;
    for (Kova::TozzleGameRecord& game : data.mGames)
        game.mTipCarryLevel = 65535;
    return data;
}

TEST(TozzleProfileFile, FreshProfileReadsBackWithTipCarryAs65535)
{
    TozzleProfile fresh;
    const std::vector<uint8_t> bytes = SavedBytes(fresh);
    TozzleProfile loaded;
    FillProfile(loaded); // every field must come from the file
    LoadFromBytes(loaded, bytes);
    EXPECT_FALSE(loaded.IsFileKept());
    ExpectSavedFieldsEqual(FreshAsRead(), loaded);
    EXPECT_EQ(loaded.GetTipCarryLevel(), 65535);
}

struct GoldenCase {
    const char* mFile;
    bool mFilled;
};

class TozzleProfileGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(TozzleProfileGolden, ReadsFieldByFieldAndIsRewrittenByteForByte)
{
    TozzleProfile source;
    if (GetParam().mFilled)
        FillProfile(source);
    if (std::getenv("KOVA_UPDATE_GOLDEN"))
        WriteFixture(GetParam().mFile, SavedBytes(source));
    const std::vector<uint8_t> golden = ReadFixture(GetParam().mFile);
    ASSERT_FALSE(golden.empty()) << FixturePath(GetParam().mFile);
    EXPECT_EQ(Int32At(golden, 0), 111);

    TozzleProfile loaded;
    LoadFromBytes(loaded, golden);
    ASSERT_FALSE(loaded.IsFileKept());
    ExpectSavedFieldsEqual(GetParam().mFilled ? TozzleProfileData(source) : FreshAsRead(), loaded);
    EXPECT_EQ(SavedBytes(loaded), golden);
}

INSTANTIATE_TEST_SUITE_P(Files, TozzleProfileGolden,
                         ::testing::Values(GoldenCase{"profile_fresh.dat", false},
                                           GoldenCase{"profile_full.dat", true}),
                         [](const auto& info) { return std::string(info.param.mFilled ? "Full" : "Fresh"); });

/// What a profile holds after reading a file of the version made from the source.
TozzleProfileData ExpectedFromOlder(int32_t v, const TozzleProfileData& source)
{
    TozzleProfileData want = source;
    const TozzleProfile fresh;
    for (Kova::TozzleGameRecord& game : want.mGames)
        if (v < 104)
            game.mBestTotal = game.mTotal;
    if (v == 102)
        want.mHintCounter = 0;
    if (v < 105)
        want.mJukeboxExcluded.clear();
    if (v < 106) {
        want.mModeMeal = 3;
        want.mModeLevel = 0;
    }
    if (v < 107)
        for (int m = 0; m < 5; ++m)
            want.mServedByMood[m] = fresh.mServedByMood[m];
    if (v < 108)
        want.mEndLevelHint = 0;
    if (v < 109)
        want.mChallengeTopMood = fresh.mChallengeTopMood;
    if (v < 110)
        want.mProfileOption = false;
    if (v < 111)
        want.mTrophiesShared.clear();
    want.mItemsServed.resize(Kova::ITEM_TYPE_COUNT, 0);
    return want;
}

class TozzleProfileOlderVersion : public ::testing::TestWithParam<int32_t> {};

TEST_P(TozzleProfileOlderVersion, ReadsWhatTheVersionStoresAndKeepsResetValuesForTheRest)
{
    const int32_t v = GetParam();
    TozzleProfile source;
    FillProfile(source);
    source.mItemsServed.resize(200); // a file from before the last item types
    const std::vector<uint8_t> file = OldProfileLayout::Build(v, source);

    TozzleProfile loaded;
    LoadFromBytes(loaded, file);
    ASSERT_FALSE(loaded.IsFileKept());
    ExpectSavedFieldsEqual(ExpectedFromOlder(v, source), loaded);
    ASSERT_EQ(loaded.mItemsServed.size(), 264u);
    EXPECT_EQ(loaded.mItemsServed[199], 199 * 3 + 1);
    EXPECT_EQ(loaded.mItemsServed[200], 0);
    EXPECT_EQ(loaded.mItemsServed[263], 0);
    // The next save writes the newest layout, which reads back unchanged.
    loaded.mDirty = true;
    const std::vector<uint8_t> again = SavedBytes(loaded);
    EXPECT_EQ(Int32At(again, 0), 111);
    TozzleProfile reread;
    LoadFromBytes(reread, again);
    ExpectSavedFieldsEqual(loaded, reread);
}

INSTANTIATE_TEST_SUITE_P(Versions, TozzleProfileOlderVersion, ::testing::Range(102, 112));

TEST(TozzleProfileFile, Version106ReadsTheMealFromFourBytesAndTheLevelFromOne)
{
    TozzleProfile source;
    source.mModeMeal = 0x01020300 | 2; // all four bytes matter
    source.mModeLevel = 7;
    std::vector<uint8_t> file = OldProfileLayout::Build(106, source);
    ASSERT_EQ(file[file.size() - 1], 7);                 // the level byte ends a 106 file
    EXPECT_EQ(Int32At(file, file.size() - 5), 0x01020302); // the meal before it
    TozzleProfile loaded;
    LoadFromBytes(loaded, file);
    EXPECT_EQ(loaded.mModeMeal, 0x01020302);
    EXPECT_EQ(loaded.mModeLevel, 7);

    file.back() = 0xF0; // one byte, read without sign
    LoadFromBytes(loaded, file);
    EXPECT_EQ(loaded.mModeLevel, 0xF0);
}

TEST(TozzleProfileFile, LongerVectorsStayAsRead)
{
    TozzleProfile source;
    source.mServedByType.resize(25, 4);
    source.mItemsServed.resize(300, 2);
    TozzleProfile loaded;
    LoadFromBytes(loaded, OldProfileLayout::Build(111, source));
    EXPECT_EQ(loaded.mServedByType.size(), 25u);
    EXPECT_EQ(loaded.mItemsServed.size(), 300u);
}

// --- Encodings of the written bytes ---

TEST(TozzleProfileEncoding, FlagsByteHasLockSeenInBit0AndStillBackgroundInBit7)
{
    const struct {
        bool TozzleProfileData::*mFlag;
        uint8_t mByte;
    } cases[] = {
        {&TozzleProfileData::mExpansionLockSeen, 0x01},   {&TozzleProfileData::mExpansionIntroShown, 0x02},
        {&TozzleProfileData::mRepeatTipPending, 0x04},    {&TozzleProfileData::mDogBagTip, 0x08},
        {&TozzleProfileData::mAnnoyingTip, 0x10},         {&TozzleProfileData::mModeOption, 0x20},
        {&TozzleProfileData::mJukeboxShuffle, 0x40},      {&TozzleProfileData::mStillBackground, 0x80},
    };
    for (const auto& c : cases) {
        TozzleProfile profile;
        profile.*c.mFlag = true;
        const std::vector<uint8_t> bytes = SavedBytes(profile);
        EXPECT_EQ(bytes[kChoicesOffset + 4], c.mByte);
        EXPECT_EQ(bytes[kChoicesOffset + 5], 0); // the profile option's own byte
    }
}

TEST(TozzleProfileEncoding, ProfileOptionHasAByteOfItsOwnThenTheDroppedVectorIsInt32Zero)
{
    TozzleProfile profile;
    profile.mProfileOption = true;
    const std::vector<uint8_t> bytes = SavedBytes(profile);
    EXPECT_EQ(bytes[kChoicesOffset + 4], 0);
    EXPECT_EQ(bytes[kChoicesOffset + 5], 1);
    EXPECT_EQ(Int32At(bytes, kChoicesOffset + 6), 0);
    EXPECT_EQ(Int32At(bytes, kChoicesOffset + 10), 0);    // total served
    EXPECT_EQ(Int32At(bytes, kChoicesOffset + 14), 264);  // items served count
}

TEST(TozzleProfileEncoding, VectorsAbove50ElementsCarryTheTag)
{
    for (int count : {0, 1, 50, 51, 200}) {
        TozzleProfile profile;
        profile.mLevelChoices.assign(static_cast<size_t>(count), 9);
        const std::vector<uint8_t> bytes = SavedBytes(profile);
        EXPECT_EQ(Int32At(bytes, kChoicesOffset), count);
        const std::string next(bytes.begin() + kChoicesOffset + 4, bytes.begin() + kChoicesOffset + 8);
        EXPECT_EQ(next == "TCEV", count > 50) << count;
    }
}

TEST(TozzleProfileEncoding, TipCarryLevelTakesTwoBytes)
{
    TozzleProfile profile;
    profile.mGames[0].mTipCarryLevel = 0x1234;
    const std::vector<uint8_t> bytes = SavedBytes(profile);
    EXPECT_EQ(bytes[4 + 16], 0x34);
    EXPECT_EQ(bytes[4 + 17], 0x12);
    EXPECT_EQ(Int32At(bytes, 4 + 18), 0); // the scores' count follows at once
}

// --- Files the game cannot take ---

class SetAsideFileTest : public ::testing::Test {
protected:
    /// Loads the bytes as the player file of a profile full of progress, in
    /// a folder holding nothing else.
    void Load(const std::vector<uint8_t>& bytes)
    {
        mHost.mFiles.clear();
        mHost.mWrites = 0;
        mHost.mFiles[PlayerFileName()] = bytes;
        mProfile = Kova::RefHandle<TozzleProfile>(new TozzleProfile());
        FillProfile(*mProfile);
        mProfile->mHost = &mHost;
        mProfile->mId = 1;
        mProfile->Load();
    }
    /// The profile is fresh, the file was copied aside whole, and the next
    /// save writes a file of version 111 in its place.
    void ExpectResetAndSetAside(const std::vector<uint8_t>& bytes)
    {
        const TozzleProfile fresh;
        ExpectSavedFieldsEqual(fresh, *mProfile);
        EXPECT_FALSE(mProfile->IsFileKept());
        EXPECT_NE(mProfile->mLoadProblem, Kova::ProfileLoadProblem::None);
        EXPECT_EQ(mHost.mFiles[PlayerFileName() + ".damaged"], bytes);
        EXPECT_TRUE(mProfile->mDirty);
        EXPECT_TRUE(mProfile->SaveIfDirty());
        const std::vector<uint8_t>& written = mHost.mFiles[PlayerFileName()];
        ASSERT_GE(written.size(), 4u);
        EXPECT_EQ(Int32At(written, 0), 111);
        EXPECT_EQ(mHost.mFiles[PlayerFileName() + ".damaged"], bytes) << "the copy stays";
    }

    Kova::Test::MemoryProfileHost mHost;
    Kova::RefHandle<TozzleProfile> mProfile;
};

TEST_F(SetAsideFileTest, VersionsOutside102To111ResetAndAreSetAside)
{
    for (int32_t version : {-1, 0, 1, 100, 101, 112, 1000}) {
        SCOPED_TRACE(version);
        TozzleProfile source;
        FillProfile(source);
        std::vector<uint8_t> bytes = OldProfileLayout::Build(111, source);
        bytes[0] = static_cast<uint8_t>(version);
        bytes[1] = static_cast<uint8_t>(version >> 8);
        bytes[2] = bytes[3] = static_cast<uint8_t>(version < 0 ? 0xFF : 0);
        Load(bytes);
        ExpectResetAndSetAside(bytes);
    }
}

// When not even a copy can be written, the file is kept: saves leave it alone
// until the player chooses to start over.
TEST_F(SetAsideFileTest, AFileThatCannotBeCopiedIsKeptUntilThePlayerStartsOver)
{
    std::vector<uint8_t> bytes = ReadFixture("profile_full.dat");
    bytes[0] = 101;
    mHost.mFailWrites = true;
    Load(bytes);
    mHost.mFailWrites = false;
    EXPECT_TRUE(mProfile->IsFileKept());
    mProfile->SetHintCounter(9);
    EXPECT_FALSE(mProfile->Save());
    EXPECT_TRUE(mProfile->mDirty);
    EXPECT_EQ(mHost.mFiles[PlayerFileName()], bytes);
    mProfile->AllowOverwrite();
    EXPECT_TRUE(mProfile->Save());
    const std::vector<uint8_t>& written = mHost.mFiles[PlayerFileName()];
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(Int32At(written, 0), 111);
}

TEST_F(SetAsideFileTest, EveryTruncationResetsAndIsSetAside)
{
    const std::vector<uint8_t> full = ReadFixture("profile_full.dat");
    ASSERT_GT(full.size(), 1000u);
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        Load(cut);
        ExpectResetAndSetAside(cut);
        if (HasFailure())
            break;
    }
}

TEST_F(SetAsideFileTest, VectorOf51WithoutTagIsDamaged)
{
    TozzleProfile source;
    source.mLevelChoices.assign(51, 1);
    std::vector<uint8_t> bytes = OldProfileLayout::Build(111, source);
    bytes.erase(bytes.begin() + kChoicesOffset + 4, bytes.begin() + kChoicesOffset + 8); // drop "TCEV"
    Load(bytes);
    ExpectResetAndSetAside(bytes);
}

TEST(TozzleProfileFile, FailedReadOfTheBlockChangesNothing)
{
    TozzleProfile profile;
    FillProfile(profile);
    const TozzleProfileData before = profile;
    const std::vector<uint8_t> full = ReadFixture("profile_fresh.dat");
    Kova::DataSync sync;
    sync.InitRead(full.data() + 4, static_cast<int32_t>(full.size() - 10), false);
    sync.mVersion = 111;
    EXPECT_THROW(profile.SyncData(sync), Kova::OruException);
    ExpectSavedFieldsEqual(before, profile);
}

} // namespace
} // namespace KovaTest

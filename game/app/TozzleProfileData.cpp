/*
 * Carries the saved profile fields through one DataSync in a fixed order, with the same code for
 * reading and writing. SyncBlock takes the version once and hands it to the helpers, which skip
 * the parts that version lacks. Since nothing in the stream names a field, moving, adding or
 * removing a call shifts everything behind it, so a new part needs a new version and a test for
 * it.
 */
#include "game/app/TozzleProfileData.h"

#include "OruLib/DataSync.h"

namespace Kova {

namespace {

// Data versions that added a part of the block.
constexpr int32_t kJukeboxVersion = 105;
constexpr int32_t kModeChoiceVersion = 106;
constexpr int32_t kAllMoodsVersion = 107;
constexpr int32_t kEndLevelHintVersion = 108;
constexpr int32_t kChallengeMoodVersion = 109;
constexpr int32_t kProfileOptionVersion = 110;
constexpr int32_t kSharedTrophiesVersion = 111;

void SyncInt32Vector(DataSync& sync, std::vector<int32_t>& values)
{
    sync.SyncVector(values, [](DataSync& s, int32_t& value) { s.SyncInt32(value); });
}

// Only grows: a list longer than the size keeps its extra elements.
void PadWithZeros(std::vector<int32_t>& values, int32_t size)
{
    if (values.size() < static_cast<size_t>(size))
        values.resize(static_cast<size_t>(size), 0);
}

} // namespace

void TozzleProfileData::SyncBlock(DataSync& sync)
{
    const int32_t version = sync.mVersion;
    SyncRecords(sync);
    // The five arrays are interleaved by level, so all of them need the same length as
    // mChallengeBest.
    for (size_t i = 0; i < mChallengeBest.size(); ++i) {
        sync.SyncInt32(mChallengeBest[i]);
        sync.SyncInt32(mRelaxServed[i]);
        sync.SyncInt32(mRelaxMoney[i]);
        sync.SyncInt32(mRelaxTime[i]);
        sync.SyncInt32(mRelaxSessions[i]);
    }
    sync.SyncVector(mLevelChoices, [](DataSync& s, uint8_t& choice) { s.SyncUInt8(choice); });
    SyncFlags(sync, version);
    SyncStatistics(sync, version);
    // Short or empty lists from a file are filled up here, so every customer type and item type
    // has an element afterwards. When writing, the lists have already gone out at their own
    // lengths.
    PadStatistics();
    sync.SyncInt32(mSeenFlags);
    sync.SyncInt32(mHintCounter);
    SyncLaterAdditions(sync, version);
}

void TozzleProfileData::SyncRecords(DataSync& sync)
{
    for (TozzleGameRecord& game : mGames)
        game.Sync(sync);
}

void TozzleProfileData::SyncFlags(DataSync& sync, int32_t version)
{
    sync.SyncFlag(mExpansionLockSeen);
    sync.SyncFlag(mExpansionIntroShown);
    sync.SyncFlag(mRepeatTipPending);
    sync.SyncFlag(mDogBagTip);
    sync.SyncFlag(mAnnoyingTip);
    sync.SyncFlag(mModeOption);
    sync.SyncFlag(mJukeboxShuffle);
    sync.SyncFlag(mStillBackground);
    sync.AlignBits();
    // The option has a byte of its own behind the first align, so the eight flags before it keep
    // their places in every version.
    if (version >= kProfileOptionVersion) {
        sync.SyncFlag(mProfileOption);
        sync.AlignBits();
    }
    // A flag vector of an earlier design stays in the layout, always written empty.
    std::vector<bool> unused;
    sync.SyncBoolVector(unused);
}

void TozzleProfileData::SyncStatistics(DataSync& sync, int32_t version)
{
    sync.SyncInt32(mTotalServed);
    SyncInt32Vector(sync, mItemsServed);
    SyncInt32Vector(sync, mServedByType);
    // Older files hold a single mood row, which goes into the best mood, row 5; the read leaves
    // rows 0 to 4 as they were.
    if (version < kAllMoodsVersion) {
        SyncInt32Vector(sync, mServedByMood[kMoodCount - 1]);
    } else {
        for (std::vector<int32_t>& row : mServedByMood)
            SyncInt32Vector(sync, row);
    }
    if (version >= kChallengeMoodVersion)
        SyncInt32Vector(sync, mChallengeTopMood);
}

void TozzleProfileData::SyncLaterAdditions(DataSync& sync, int32_t version)
{
    // SyncBlock has already read the counter, as its bytes are in the stream in this version too;
    // only the value is dropped.
    if (version == kOldestVersion) {
        mHintCounter = 0; // the oldest layout's counter meant something else
        return;
    }
    // The tests are nested because each part follows the one before: version 106 reads songs, meal
    // and level, then stops before the hint. Fields a version lacks keep the values they had.
    if (version >= kJukeboxVersion) {
        SyncInt32Vector(sync, mJukeboxExcluded);
        if (version >= kModeChoiceVersion) {
            sync.SyncInt32(mModeMeal); // 4 bytes, little-endian
            sync.SyncUInt8(mModeLevel); // low byte, read back without sign
            if (version >= kEndLevelHintVersion)
                sync.SyncInt32(mEndLevelHint);
        }
    }
    // Stands last in the block, so files below 111 simply end before it.
    if (version >= kSharedTrophiesVersion)
        sync.SyncBoolVector(mTrophiesShared);
}

void TozzleProfileData::PadStatistics()
{
    // The sizes match the ranges used as indexes: customer types 0 to 20 in each mood row and both
    // per-type lists, and item types below ITEM_TYPE_COUNT.
    PadWithZeros(mServedByType, kCustomerTypeCount);
    for (std::vector<int32_t>& row : mServedByMood)
        PadWithZeros(row, kCustomerTypeCount);
    PadWithZeros(mChallengeTopMood, kCustomerTypeCount);
    PadWithZeros(mItemsServed, ITEM_TYPE_COUNT);
}

} // namespace Kova

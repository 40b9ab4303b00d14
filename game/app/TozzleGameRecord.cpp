/*
 * Saves, loads and changes one game's progress. The per-level lists are indexed by level, and
 * mTotal is derived from the scores, so code that changes them has to call RecomputeTotal
 * afterwards. Moving to a level leaves the lists alone, while starting one again cuts them to that
 * level.
 */
#include "game/app/TozzleGameRecord.h"

#include <algorithm>
#include <limits>

#include "OruLib/DataSync.h"

namespace Kova {

int32_t AddClamped(int32_t a, int64_t b)
{
    // Added in 64 bits so the sum can pass the int32 range before it is clamped: 2147483647 + 1
    // stays 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void TozzleGameRecord::Sync(DataSync& sync)
{
    sync.SyncInt32(mRestartCount);
    sync.SyncInt32(mMaxLevel);
    sync.SyncInt32(mCurLevel);
    sync.SyncInt32(mTotal);
    // 16 bits on disk: "none" (-1) comes back as 65535, which matches no level either.
    sync.SyncUInt16(mTipCarryLevel);
    sync.SyncVector(mLevelScores, [](DataSync& s, int32_t& score) { s.SyncInt32(score); });
    sync.SyncVector(mLevelRatings, [](DataSync& s, float& rating) { s.SyncFloat32(rating); });
    sync.SyncFlag(mFinished);
    sync.SyncFlag(mStoryPending);
    // The two flags are single bits; closing their byte makes the next vector start on a whole
    // one.
    sync.AlignBits();
    sync.SyncBoolVector(mLevelExpert);
    // Writing stores the best total whatever the version. Reading a file below 104 falls back on
    // mTotal, which must therefore be read first.
    if (!sync.IsReading() || sync.mVersion >= kBestTotalVersion)
        sync.SyncInt32(mBestTotal);
    else
        mBestTotal = mTotal;
}

void TozzleGameRecord::Reset()
{
    *this = TozzleGameRecord();
}

void TozzleGameRecord::SetCurrentLevel(int32_t level)
{
    // The flag is only ever set here: going from 120 back to level 5 leaves the game finished and
    // mMaxLevel at 120.
    if (level >= kFinalLevel)
        mFinished = true;
    mCurLevel = level;
    mMaxLevel = std::max(mMaxLevel, level);
}

void TozzleGameRecord::SetLevel(int32_t level)
{
    if (level < 0)
        return;
    // Must come before SetCurrentLevel, which overwrites the old level this test needs.
    if (mCurLevel > 0 && level == 0)
        mRestartCount = AddClamped(mRestartCount, 1);
    SetCurrentLevel(level);
    mTipCarryLevel = -1;
    // Level 3 gives 4 elements, 0 to 3: its own earlier result stays, later ones go, and missing
    // ones are filled with zero.
    const size_t size = static_cast<size_t>(level) + 1;
    mLevelScores.resize(size, 0);
    mLevelRatings.resize(size, 0.0f);
    mLevelExpert.resize(size, false);
    RecomputeTotal();
}

void TozzleGameRecord::RecomputeTotal()
{
    // Summed in 64 bits and clamped once at the end, so large scores of opposite sign can still
    // cancel out.
    int64_t total = 0;
    for (int32_t score : mLevelScores)
        total += score;
    mTotal = AddClamped(0, total);
}

} // namespace Kova

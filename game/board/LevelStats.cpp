/*
 * Stores a level's counters and text and syncs them in a fixed binary layout. Counters 0 to 20
 * live in the array and 21 in its own field, which the accessors hide behind one index range.
 */
#include "game/board/LevelStats.h"

#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"

namespace Kova {

void LevelStats::Clear()
{
    mCounters.fill(0);
    mText.clear();
    mLastCounter = 0;
}

int32_t LevelStats::GetCounter(int index) const
{
    if (index >= 0 && index < static_cast<int>(mCounters.size()))
        return mCounters[static_cast<size_t>(index)];
    return index == kCounterCount - 1 ? mLastCounter : 0;
}

void LevelStats::SetCounter(int index, int32_t value)
{
    if (index >= 0 && index < static_cast<int>(mCounters.size()))
        mCounters[static_cast<size_t>(index)] = value;
    else if (index == kCounterCount - 1)
        mLastCounter = value;
}

void LevelStats::Sync(DataSync& sync)
{
    if (!sync.IsReading()) {
        SyncFields(sync);
        return;
    }
    // Read into a copy and keep it only when the whole record was read.
    LevelStats read;
    // A throw in here skips the assignment below, so the old record survives.
    read.SyncFields(sync);
    *this = read;
}

void LevelStats::SyncFields(DataSync& sync)
{
    if (!sync.SyncVersion(1))
        ThrowOruException("Invalid version");
    sync.SyncText(mText);
    // The order and width of these calls are the format; changing either misreads existing
    // records. A count of 300 in a one-byte field comes back as 44.
    auto& c = mCounters;
    sync.SyncUInt8(c[5]);
    sync.SyncUInt16(c[4]);
    sync.SyncUInt16(c[2]);
    sync.SyncUInt16(c[0]);
    sync.SyncUInt16(c[20]);
    sync.SyncUInt16(c[9]);
    sync.SyncUInt16(c[3]);
    sync.SyncUInt16(c[16]);
    sync.SyncUInt16(c[1]);
    sync.SyncUInt16(mLastCounter);
    sync.SyncUInt16(c[6]);
    sync.SyncInt32(c[19]);
    sync.SyncUInt16(c[17]);
    sync.SyncUInt8(c[18]);
    sync.SyncUInt8(c[7]);
    sync.SyncUInt8(c[8]);
    for (int k = 0; k < 6; ++k)
        sync.SyncUInt8(c[static_cast<size_t>(kPowerupServedFirst + k)]);
}

} // namespace Kova

#include "game/progress/HighScoreList.h"

#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"

namespace Kova {

namespace {

/// Reference id of an entry whose fields follow.
constexpr int32_t kNewEntry = -1;
/// Smallest entry in the stream: its reference id.
constexpr int32_t kMinEntryBytes = 4;

/// Syncs an optional int: written only when its presence flag was set.
void SyncPresent(DataSync& sync, bool present, int32_t& value)
{
    if (present)
        sync.SyncInt32(value);
}

} // namespace

void HighScoreInfo::SyncHighScoreInfo(DataSync& sync)
{
    if (sync.IsReading())
        *this = HighScoreInfo();
    bool hasProfile = mProfileId != -1;
    bool hasPlayThrough = mPlayThrough != -1;
    bool hasServed = mServed != -1;
    bool hasTime = mTime != -1;
    bool hasLevel = mLevel != -1;
    bool hasRating = mRating != -1.0f;
    sync.SyncFlag(hasProfile);
    sync.SyncFlag(hasPlayThrough);
    sync.SyncFlag(hasServed);
    sync.SyncFlag(hasTime);
    sync.SyncFlag(hasLevel);
    sync.SyncFlag(hasRating);
    sync.SyncFlag(mGame);
    sync.AlignBits();
    sync.SyncWideText(mName);
    sync.SyncInt32(mScore);
    SyncPresent(sync, hasProfile, mProfileId);
    SyncPresent(sync, hasPlayThrough, mPlayThrough);
    SyncPresent(sync, hasServed, mServed);
    SyncPresent(sync, hasTime, mTime);
    SyncPresent(sync, hasLevel, mLevel);
    if (hasRating)
        sync.SyncFloat32(mRating);
}

// Each entry is an object reference: -1 when its fields follow (it takes the
// next object number), else the number of an entry met earlier in the same
// stream, which is that entry again. Writing gives each entry its fields once
// and refers back after that, so entries read shared are written shared. A
// reference to no entry read before is damage, and so is -2 (no entry): the
// game writes none, and a list cannot show an empty place.
void HighScoreInfo::SyncRef(DataSync& sync, RefHandle<HighScoreInfo>& entry, int32_t position)
{
    if (!sync.IsReading()) {
        int32_t id = sync.GetRefCountIdForWrite(entry.Get());
        sync.SyncInt32(id);
        if (id == kNewEntry)
            entry->SyncHighScoreInfo(sync);
        return;
    }
    int32_t id = 0;
    sync.SyncInt32(id);
    if (id == kNewEntry) {
        entry = new HighScoreInfo();
        sync.AddRefCountForRead(entry.Get());
        entry->SyncHighScoreInfo(sync);
        return;
    }
    // Throws for a number no entry was read under (-2 included).
    entry = dynamic_cast<HighScoreInfo*>(sync.GetRefCountForRead(id));
    if (!entry)
        ThrowOruException("HighScoreList: entry %d refers to %d, which is no entry", position, id);
}

void HighScoreList::Sync(DataSync& sync)
{
    const int32_t count = sync.SyncVectorCount(static_cast<int32_t>(mEntries.size()));
    if (!sync.IsReading()) {
        for (RefHandle<HighScoreInfo>& entry : mEntries)
            HighScoreInfo::SyncRef(sync, entry, 0);
        return;
    }
    if (count > sync.GetReader()->BytesLeft() / kMinEntryBytes)
        ThrowOruException("HighScoreList: %d entries cannot fit in the file", count);
    mEntries.clear();
    mEntries.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        RefHandle<HighScoreInfo> entry;
        HighScoreInfo::SyncRef(sync, entry, i);
        mEntries.push_back(entry);
    }
}

} // namespace Kova

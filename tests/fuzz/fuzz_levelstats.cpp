// Reads arbitrary bytes as a per-level statistics record. Malformed input may
// only throw OruException and must leave the record as it was; what was read
// must write and read back to the same values.
#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/board/LevelStats.h"
#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"

KOVA_FUZZ_TARGET(levelstats)
{
    if (size > (1u << 16))
        return 0;
    Kova::LevelStats stats;
    stats.Clear();
    stats.mText = "before";
    Kova::DataSync reader;
    reader.InitRead(data, static_cast<int32_t>(size), false);
    try {
        stats.Sync(reader);
    } catch (const Kova::OruException&) {
        if (stats.mText != "before")
            abort();
        return 0;
    }
    Kova::DataSync writer;
    writer.InitWrite(64);
    stats.Sync(writer);
    Kova::DataSync again;
    again.InitRead(writer);
    Kova::LevelStats copy;
    copy.Clear();
    copy.Sync(again);
    if (copy.mText != stats.mText || copy.mCounters != stats.mCounters || copy.mLastCounter != stats.mLastCounter)
        abort();
    return 0;
}

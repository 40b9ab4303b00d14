#pragma once
// One level's statistics: a free text and 22 counters. The board clears it at
// every level start and counts the power-ups served in counters 10 to 15, one
// per PowerupKind. The binary form keeps some counters in one or two bytes, so
// those hold only their low bytes after a round trip.

#include <array>
#include <cstdint>
#include <string>

namespace Kova {

class DataSync;

class LevelStats
{
public:
    /// Number of counters, the last one included.
    static constexpr int kCounterCount = 22;
    /// Counter of the power-ups of kind 0 served; kind k uses this + k.
    static constexpr int kPowerupServedFirst = 10;

    /// Empty text; the counters are set by the first Clear.
    LevelStats() = default;
    /// Empties the text and zeroes all 22 counters.
    void Clear();
    /// Reads or writes the record. Reading a version other than 1 throws
    /// OruException("Invalid version"), as do short data; the record then
    /// keeps its previous values.
    void Sync(DataSync& sync);
    /// Counter i (0..21; 21 is mLastCounter); 0 outside that range.
    int32_t GetCounter(int index) const;
    /// Sets counter i (0..21); nothing outside that range.
    void SetCounter(int index, int32_t value);
    /// Adds 1 to counter i (0..21).
    void AddToCounter(int index) { SetCounter(index, GetCounter(index) + 1); }

    std::array<int32_t, 21> mCounters{};
    std::string mText;
    int32_t mLastCounter = 0;

private:
    void SyncFields(DataSync& sync);
};

} // namespace Kova

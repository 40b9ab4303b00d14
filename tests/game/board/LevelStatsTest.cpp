// The per-level statistics record: its 42-byte cleared form, the counters
// that keep only their low bytes, and a refused version that leaves the
// record as it was.

#include "game/board/LevelStats.h"

#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Kova;

std::vector<uint8_t> Write(LevelStats& stats)
{
    DataSync writer;
    writer.InitWrite(64);
    stats.Sync(writer);
    DataSync reader;
    // Opening a reader on the writer gives access to the written bytes. They are copied into the
    // vector so that the result outlives both local DataSync objects.
    reader.InitRead(writer);
    const DataReader* r = reader.GetReader();
    const uint8_t* data = r->GetData();
    return std::vector<uint8_t>(data, data + r->GetSize());
}

LevelStats Read(const std::vector<uint8_t>& bytes)
{
    DataSync reader;
    reader.InitRead(bytes);
    LevelStats stats;
    stats.Clear();
    stats.Sync(reader);
    return stats;
}

TEST(LevelStatsTest, AClearedRecordIs42BytesAndReadsBack)
{
    LevelStats stats;
    stats.Clear();
    const std::vector<uint8_t> bytes = Write(stats);
    ASSERT_EQ(bytes.size(), 42u);
    // The record opens with its version, the byte that the version test below changes to 2.
    EXPECT_EQ(bytes[0], 1);
    const LevelStats back = Read(bytes);
    EXPECT_TRUE(back.mText.empty());
    for (int i = 0; i < LevelStats::kCounterCount; ++i)
        EXPECT_EQ(back.GetCounter(i), 0) << i;
}

TEST(LevelStatsTest, CountersKeepTheirWidthsInTheFile)
{
    struct Case
    {
        int mIndex;
        int32_t mValue, mWant;
    };
    // Counters 5, 7, 8, 18 and 10-15 are one byte; 19 is four; the rest two.
    const Case cases[] = {{5, 300, 44},     {7, 256, 0},          {13, 257, 1},   {4, 70000, 4464},
                          {21, 65536, 0},   {19, -123456, -123456}, {0, 65535, 65535}, {20, 12, 12},
                          {17, 0x12345, 0x2345}, {18, 255, 255}};
    for (const Case& c : cases) {
        LevelStats stats;
        stats.Clear();
        stats.SetCounter(c.mIndex, c.mValue);
        // A text and the untouched counters are compared too, since a wrong width would shift
        // whatever is read after it.
        stats.mText = "note";
        const LevelStats back = Read(Write(stats));
        EXPECT_EQ(back.GetCounter(c.mIndex), c.mWant) << c.mIndex;
        EXPECT_EQ(back.mText, "note");
        for (int i = 0; i < LevelStats::kCounterCount; ++i) {
            if (i != c.mIndex) {
                EXPECT_EQ(back.GetCounter(i), 0) << c.mIndex << " disturbed " << i;
            }
        }
    }
}

TEST(LevelStatsTest, AnotherVersionThrowsAndKeepsTheRecord)
{
    LevelStats written;
    written.Clear();
    std::vector<uint8_t> bytes = Write(written);
    bytes[0] = 2;
    LevelStats stats;
    stats.Clear();
    stats.mText = "kept";
    stats.SetCounter(12, 7);
    DataSync reader;
    reader.InitRead(bytes);
    // Caught by hand instead of with EXPECT_THROW, because the message is checked as well.
    try {
        stats.Sync(reader);
        FAIL() << "no exception";
    } catch (const OruException& e) {
        EXPECT_STREQ(e.what(), "Invalid version");
    }
    EXPECT_EQ(stats.mText, "kept");
    EXPECT_EQ(stats.GetCounter(12), 7);
}

TEST(LevelStatsTest, ShortDataThrowsAndKeepsTheRecord)
{
    LevelStats written;
    written.Clear();
    const std::vector<uint8_t> bytes = Write(written);
    // The cuts leave no version byte, a record broken off early, and one lacking just its last
    // byte. Sync must therefore read everything before it changes the record: counter 3 is 0 in
    // the data, so storing it early would overwrite the 9.
    for (size_t cut : {size_t(0), size_t(5), size_t(41)}) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        LevelStats stats;
        stats.Clear();
        stats.SetCounter(3, 9);
        DataSync reader;
        reader.InitRead(part);
        EXPECT_THROW(stats.Sync(reader), OruException) << cut;
        EXPECT_EQ(stats.GetCounter(3), 9) << cut;
    }
}

TEST(LevelStatsTest, ClearEmptiesEverything)
{
    LevelStats stats;
    stats.Clear();
    stats.mText = "x";
    // i + 1 makes every counter non-zero, the one at index 0 included, so a counter that Clear
    // forgets is noticed.
    for (int i = 0; i < LevelStats::kCounterCount; ++i)
        stats.SetCounter(i, i + 1);
    stats.Clear();
    EXPECT_TRUE(stats.mText.empty());
    for (int i = 0; i < LevelStats::kCounterCount; ++i)
        EXPECT_EQ(stats.GetCounter(i), 0);
}

} // namespace

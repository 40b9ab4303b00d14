/*
 * Pins the exact bytes DataSync produces and checks that they read back to the same values. One
 * set of Sync calls serves both directions: InitWrite or InitRead picks the direction, and the
 * calls must then run in the same order on both sides, because the stream does not name its
 * fields. Write collects the bytes of a body run on a fresh writer, while ReadError feeds
 * hand-made bytes to a body and returns the exception text. Later tests cover shared and cyclic
 * objects, nesting limits, nested records, and the reader and writer used directly.
 */
#include "OruLib/DataSync.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "OruLib/Buffer.h"

using Kova::DataSync;
using Kova::DualString;
using Kova::OruException;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes out, so the result stays usable after the DataSync is gone.
Bytes Written(const DataSync& sync)
{
    const Kova::DataWriter* writer = sync.GetWriter();
    return Bytes(writer->GetData(), writer->GetData() + writer->GetLength());
}

Bytes Write(const std::function<void(DataSync&)>& body)
{
    DataSync sync;
    // The 16 does not limit the output: VectorTagAboveFifty writes over 200 bytes through this
    // helper.
    sync.InitWrite(16);
    body(sync);
    // Ends any run of flag bits that the body left open before the bytes are taken.
    sync.AlignBits();
    return Written(sync);
}

// The message of the OruException that body throws ("" when none).
std::string ReadError(const Bytes& bytes, const std::function<void(DataSync&)>& body)
{
    DataSync sync;
    sync.InitRead(bytes);
    try {
        body(sync);
    } catch (const OruException& e) {
        // Only OruException becomes text; any other exception leaves the helper and fails the
        // test.
        return e.mMessage.ToNarrow();
    }
    return "";
}

// A body is the value and then the reference, so syncing a node recurses through mNext. A node
// with value 9 and no successor takes eight bytes: 9 as an int32, then -2 for null.
struct Node : Kova::RefCount {
    int32_t mValue = 0;
    Node* mNext = nullptr; // not owned: the sync's table or the test keeps it
    void Sync(DataSync& sync)
    {
        sync.SyncInt32(mValue);
        sync.SyncRefCount(mNext);
    }
};

// Has an empty body, so a new object leaves nothing but its -1 marker in the stream.
struct Other : Kova::RefCount {
    void Sync(DataSync&) {}
};

} // namespace

TEST(DataSync, FlagsThenAlignThenInt)
{
    bool a = true, b = false, c = true;
    int32_t seven = 7;
    const Bytes bytes = Write([&](DataSync& s) {
        s.SyncFlag(a);
        s.SyncFlag(b);
        s.SyncFlag(c);
        s.AlignBits();
        s.SyncInt32(seven);
    });
    // Flags fill a byte from the lowest bit up: true, false, true gives 1 + 4 = 0x05. The integer
    // follows low byte first.
    EXPECT_EQ(bytes, (Bytes{0x05, 0x07, 0x00, 0x00, 0x00}));

    DataSync sync;
    sync.InitRead(bytes);
    // Each flag starts as the opposite of what is expected, so a read that leaves it untouched
    // fails.
    bool ra = false, rb = true, rc = false;
    int32_t rseven = 0;
    sync.SyncFlag(ra);
    sync.SyncFlag(rb);
    sync.SyncFlag(rc);
    sync.AlignBits();
    sync.SyncInt32(rseven);
    EXPECT_TRUE(ra);
    EXPECT_FALSE(rb);
    EXPECT_TRUE(rc);
    EXPECT_EQ(rseven, 7);
}

TEST(DataSync, PackedIntegers)
{
    // Values up to 254 take one byte. 0xFF announces a 16-bit value, and 0xFFFF in that place
    // announces a full 32-bit one, giving sizes of 1, 3 and 7. So 255 can't use the short form,
    // and 65535 can't use the middle one; -1 also needs all seven bytes.
    const struct {
        int32_t mValue;
        Bytes mBytes;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65534, {0xFF, 0xFE, 0xFF}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        int32_t value = c.mValue;
        const Bytes bytes = Write([&](DataSync& s) { s.SyncPackedInt(value); });
        EXPECT_EQ(bytes, c.mBytes) << c.mValue;
        EXPECT_EQ(Kova::DataWriter::PackedIntSize(c.mValue), static_cast<int32_t>(c.mBytes.size()));
        DataSync sync;
        sync.InitRead(bytes);
        // 12345 is none of the tested values, so a read that stores nothing is noticed.
        int32_t back = 12345;
        sync.SyncPackedInt(back);
        EXPECT_EQ(back, c.mValue);
    }
}

TEST(DataSync, Tags)
{
    // The layout depends on the name's length: four characters stand bare, shorter names end with
    // a zero byte, and the five-character name is preceded by a zero byte and its length.
    const struct {
        const char* mName;
        Bytes mBytes;
    } cases[] = {
        {"TCEV", {0x54, 0x43, 0x45, 0x56}},
        {"ab", {'a', 'b', 0x00}},
        {"x", {'x', 0x00}},
        {"abcde", {0x00, 0x05, 'a', 'b', 'c', 'd', 'e'}},
    };
    for (const auto& c : cases) {
        const Bytes bytes = Write([&](DataSync& s) { EXPECT_TRUE(s.SyncTag(c.mName)); });
        EXPECT_EQ(bytes, c.mBytes) << c.mName;
        DataSync sync;
        sync.InitRead(bytes);
        EXPECT_TRUE(sync.SyncTag(c.mName)) << c.mName;
        // Starts again at the first byte, because the matching read has already consumed the tag.
        // A mismatch is reported by the return value, not by an exception.
        sync.InitRead(bytes);
        EXPECT_FALSE(sync.SyncTag("QQQQ")) << c.mName;
    }
}

TEST(DataSync, Texts)
{
    std::string narrow = "abc";
    DualString wide(U"\u263A");
    DualString wideLow;
    // Widening comes before the append; 'A' alone would fit an 8-bit store and the 16-bit form
    // would not be exercised.
    wideLow.Widen();
    wideLow.AppendChar('A');
    const Bytes bytes = Write([&](DataSync& s) {
        s.SyncText(narrow);
        s.SyncWideText(wide);
        s.SyncWideText(wideLow);
    });
    // Narrow text is a 16-bit length and its bytes. 16-bit text starts with FF FF, then the
    // character count, then two bytes per character, low byte first: 0x263A becomes 3A 26.
    EXPECT_EQ(bytes, (Bytes{0x03, 0x00, 'a', 'b', 'c', 0xFF, 0xFF, 0x01, 0x00, 0x3A, 0x26, 0xFF, 0xFF, 0x01, 0x00, 'A',
                            0x00}));
    DataSync sync;
    sync.InitRead(bytes);
    std::string backNarrow;
    DualString backWide, backLow;
    sync.SyncText(backNarrow);
    sync.SyncWideText(backWide);
    sync.SyncWideText(backLow);
    EXPECT_EQ(backNarrow, "abc");
    EXPECT_EQ(backWide.CharAt(0), 0x263Au);
    EXPECT_TRUE(backLow.IsWide()); // stays 16-bit although every character is below 256
    EXPECT_EQ(backLow, "A");

    // An 8-bit DualString goes out without the FF FF marker, in the same layout as SyncText.
    DualString eightBit("abc");
    EXPECT_EQ(Write([&](DataSync& s) { s.SyncWideText(eightBit); }), (Bytes{0x03, 0x00, 'a', 'b', 'c'}));
}

TEST(DataSync, IntegerWidths)
{
    int8_t minusOne = -1;
    uint32_t big = 0x12345678;
    int32_t negative = -2;
    int64_t wide = 0x0102030405060708LL;
    float one = 1.0f;
    // The method called sets the width in the stream, whatever the variable's type. SyncUInt8
    // keeps just the low byte 0x78 of 0x12345678, and 1.0f, which is 0x3F800000, ends as 00 00 80
    // 3F.
    const Bytes bytes = Write([&](DataSync& s) {
        s.SyncUInt16(minusOne); // sign-extended first: FF FF
        s.SyncUInt8(big);
        s.SyncInt16(negative);
        s.SyncInt32(minusOne);
        s.SyncInt64(wide);
        s.SyncFloat32(one);
    });
    EXPECT_EQ(bytes, (Bytes{0xFF, 0xFF, 0x78, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x07,
                            0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F}));
    DataSync sync;
    sync.InitRead(bytes);
    // The variables differ in width from those written. FF FF read as unsigned must give 65535 in
    // an int32_t, while FE FF read as signed must give -2.
    int32_t u16 = 0, u8 = 0, i16 = 0;
    int8_t i32 = 0;
    int64_t i64 = 0;
    float f = 0;
    sync.SyncUInt16(u16);
    sync.SyncUInt8(u8);
    sync.SyncInt16(i16);
    sync.SyncInt32(i32);
    sync.SyncInt64(i64);
    sync.SyncFloat32(f);
    EXPECT_EQ(u16, 0xFFFF);
    EXPECT_EQ(u8, 0x78);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(i32, -1);
    EXPECT_EQ(i64, wide);
    EXPECT_EQ(f, 1.0f);
}

TEST(DataSync, VectorTagAboveFifty)
{
    // 50 and 51 sit on either side of the limit: 50 elements take 4 + 200 = 204 bytes, 51 take 4 +
    // 4 + 204 = 212.
    for (size_t count : {size_t{50}, size_t{51}}) {
        std::vector<int32_t> values(count, 3);
        const Bytes bytes = Write(
            [&](DataSync& s) { s.SyncVector(values, [](DataSync& inner, int32_t& v) { inner.SyncInt32(v); }); });
        const bool tagged = count > 50;
        ASSERT_EQ(bytes.size(), 4 + (tagged ? 4u : 0u) + count * 4);
        // Without the tag, these four bytes are the first element, so the comparison must be
        // false.
        EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8) == "TCEV", tagged);
        DataSync sync;
        sync.InitRead(bytes);
        // The old element 9 checks that reading replaces the contents instead of appending to
        // them.
        std::vector<int32_t> back{9};
        sync.SyncVector(back, [](DataSync& inner, int32_t& v) { inner.SyncInt32(v); });
        EXPECT_EQ(back, values);
    }
}

TEST(DataSync, BoolVector)
{
    std::vector<bool> flags{true, false, true, true, false, false, false, false, true};
    int32_t after = 0x11;
    const Bytes bytes = Write([&](DataSync& s) {
        s.SyncBoolVector(flags);
        s.SyncUInt8(after);
    });
    // After the count 9, the first eight flags pack into 1 + 4 + 8 = 0x0D and the ninth into bit 0
    // of a second byte. The value after the vector starts on a fresh byte, so 0x11 is not mixed
    // into the spare bits.
    EXPECT_EQ(bytes, (Bytes{0x09, 0x00, 0x00, 0x00, 0x0D, 0x01, 0x11}));
    DataSync sync;
    sync.InitRead(bytes);
    std::vector<bool> back;
    int32_t backAfter = 0;
    sync.SyncBoolVector(back);
    sync.SyncUInt8(backAfter);
    EXPECT_EQ(back, flags);
    EXPECT_EQ(backAfter, 0x11);
}

// Damaged data must give the reader's errors, never a huge allocation or a crash.
TEST(DataSync, DamagedInputErrors)
{
    const auto intVector = [](DataSync& s) {
        std::vector<int32_t> v;
        s.SyncVector(v, [](DataSync& inner, int32_t& x) { inner.SyncInt32(x); });
    };
    const auto boolVector = [](DataSync& s) {
        std::vector<bool> v;
        s.SyncBoolVector(v);
    };
    const auto nested = [](DataSync& s) {
        DataSync inner;
        s.SyncSync(inner);
    };
    const auto node = [](DataSync& s) {
        Node* n = nullptr;
        s.SyncRefCount(n);
    };
    const auto int32 = [](DataSync& s) {
        int32_t v = 0;
        s.SyncInt32(v);
    };
    const auto wideText = [](DataSync& s) {
        DualString t;
        s.SyncWideText(t);
    };
    const std::string pastEnd = "DataReader: attempt to read past end.";
    const std::string badVector = "DataSync: Invalid stl vector";
    // The first vector case fails because 51 elements need a tag and XXXX is not it. With a valid
    // tag, 0x7FFFFFFF elements are refused only once the data runs out, whereas a negative count
    // is invalid with or without a tag. Among ids, -1 means a new object and -2 null; -3 is looked
    // up like any other id and not found. The cut text announces two characters but holds one.
    const struct {
        const char* mName;
        Bytes mBytes;
        std::function<void(DataSync&)> mBody;
        std::string mError;
    } cases[] = {
        {"51 without tag", {51, 0, 0, 0, 'X', 'X', 'X', 'X'}, intVector, badVector},
        {"huge count with tag", {0xFF, 0xFF, 0xFF, 0x7F, 'T', 'C', 'E', 'V', 1, 2}, intVector, pastEnd},
        {"negative count", {0xFE, 0xFF, 0xFF, 0xFF, 'T', 'C', 'E', 'V'}, intVector, badVector},
        {"negative small count", {0xFF, 0xFF, 0xFF, 0xFF}, intVector, badVector},
        {"huge bool count", {0xFF, 0xFF, 0xFF, 0x7F, 'T', 'C', 'E', 'V', 1}, boolVector, pastEnd},
        {"negative nested length", {0xFF, 0xFF, 0xFF, 0xFF}, nested, "DataSync::SyncSync aNumBytes<0"},
        {"long nested length", {0x10, 0, 0, 0, 1, 2}, nested, pastEnd},
        {"unknown id", {0x05, 0, 0, 0}, node, "DataSync: GetRefCountForRead id not found - 5"},
        {"odd negative id", {0xFD, 0xFF, 0xFF, 0xFF}, node, "DataSync: GetRefCountForRead id not found - -3"},
        {"three bytes for int32", {1, 2, 3}, int32, pastEnd},
        {"cut 16-bit text", {0xFF, 0xFF, 0x02, 0x00, 0x41, 0x00}, wideText, pastEnd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadError(c.mBytes, c.mBody), c.mError) << c.mName;
}

TEST(DataSync, FailedReadLeavesPositionUnchanged)
{
    const Bytes bytes{1, 2, 3};
    DataSync sync;
    sync.InitRead(bytes);
    int32_t value = 0;
    // Three bytes can't supply an int32, and none of them may be consumed by the attempt, so the
    // position stays 0.
    EXPECT_THROW(sync.SyncInt32(value), OruException);
    EXPECT_EQ(sync.GetReader()->GetPos(), 0);
}

TEST(DataSync, VersionRanges)
{
    const Bytes two{2, 0, 0, 0};
    const Bytes four{4, 0, 0, 0};
    DataSync sync;
    sync.InitRead(two);
    // Version 2 is accepted and 4, above the 3 passed first, is refused. mVersion holds the number
    // read in both cases, so a caller can still see what was refused.
    EXPECT_TRUE(sync.SyncVersion(3, 1, -1));
    EXPECT_EQ(sync.mVersion, 2);
    sync.InitRead(four);
    EXPECT_FALSE(sync.SyncVersion(3, 1, -1));
    EXPECT_EQ(sync.mVersion, 4);
    // When writing, the first argument is the version stored.
    EXPECT_EQ(Write([](DataSync& s) { EXPECT_TRUE(s.SyncVersion(3)); }), (Bytes{3, 0, 0, 0}));
}

TEST(DataSync, SharedObjectsByReference)
{
    Kova::RefHandle<Node> node(new Node);
    node->mValue = 9;
    // Two pointer variables to one object: sharing is recognised by the object's address, not by
    // the variable passed.
    Node* first = node.Get();
    Node* second = node.Get();
    const Bytes bytes = Write([&](DataSync& s) {
        s.SyncRefCount(first);
        s.SyncRefCount(second);
    });
    // -1, the body (value 9, null next = -2), then back-reference 0.
    EXPECT_EQ(bytes, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));

    DataSync sync;
    sync.InitRead(bytes);
    Node* a = nullptr;
    Node* b = nullptr;
    sync.SyncRefCount(a);
    sync.SyncRefCount(b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->mValue, 9);
    EXPECT_EQ(a->mNext, nullptr);
    // The handle is taken before Close, since the sync's own hold on the node ends there.
    // Afterwards this handle is the single reference, hence a count of 1.
    Kova::RefHandle<Node> kept(a);
    sync.Close();
    EXPECT_EQ(kept->mRefCount, 1);
}

TEST(DataSync, CyclesComeBackAsCycles)
{
    Kova::RefHandle<Node> one(new Node), two(new Node);
    // mNext does not own its target, so the ring adds no references and both handles can still
    // free their nodes.
    one->mNext = two.Get();
    two->mNext = one.Get();
    Node* start = one.Get();
    const Bytes bytes = Write([&](DataSync& s) { s.SyncRefCount(start); });
    DataSync sync;
    sync.InitRead(bytes);
    Node* back = nullptr;
    sync.SyncRefCount(back);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->mNext, nullptr);
    // The second node refers back to the first while the first's body is still being read. This
    // works only if an object gets its id before its Sync runs.
    EXPECT_EQ(back->mNext->mNext, back);
}

TEST(DataSync, BackReferenceOfWrongTypeThrows)
{
    Kova::RefHandle<Other> other(new Other);
    Other* o = other.Get();
    // The stream is -1 for the new object and then 0, the back-reference to it.
    const Bytes bytes = Write([&](DataSync& s) {
        s.SyncRefCount(o);
        s.SyncRefCount(o);
    });
    DataSync sync;
    sync.InitRead(bytes);
    Other* first = nullptr;
    sync.SyncRefCount(first);
    Node* wrong = nullptr;
    try {
        // Id 0 exists but belongs to an Other, so reading it into a Node pointer must throw and
        // leave the pointer null.
        sync.SyncRefCount(wrong);
        FAIL() << "no exception";
    } catch (const OruException& e) {
        EXPECT_EQ(e.mMessage, "DataSync: GetRefCountForRead wrong type - 0");
    }
    EXPECT_EQ(wrong, nullptr);
}

TEST(DataSync, DeepNestingIsRefused)
{
    // A chain of 20000 new nodes, each announcing the next.
    Bytes bytes;
    // Each eight bytes are a new-object marker and the value 0; the next marker then serves as
    // this node's mNext. The depth limit must stop the recursion before the data ends, or the
    // error would be the past-end one.
    for (int i = 0; i < 20000; ++i)
        bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    EXPECT_EQ(ReadError(bytes,
                        [](DataSync& s) {
                            Node* n = nullptr;
                            s.SyncRefCount(n);
                        }),
              "DataSync: objects nested too deeply.");
}

TEST(DataSync, NestedRecord)
{
    DataSync inner;
    inner.InitWrite(4);
    int32_t value = 77;
    inner.SyncInt32(value);
    const Bytes bytes = Write([&](DataSync& s) { s.SyncSync(inner); });
    // The nested record is its byte length, 4, followed by its bytes.
    EXPECT_EQ(bytes, (Bytes{4, 0, 0, 0, 77, 0, 0, 0}));

    DataSync outer;
    outer.InitRead(bytes);
    DataSync received;
    outer.SyncSync(received);
    // The received record holds data but is not itself open for reading, so a further DataSync is
    // opened over it.
    EXPECT_FALSE(received.IsReading());
    DataSync reader;
    reader.InitRead(received);
    int32_t back = 0;
    reader.SyncInt32(back);
    EXPECT_EQ(back, 77);
}

TEST(DataSync, FixedWriterThrowsWhenFull)
{
    uint8_t block[4];
    Kova::DataWriter writer;
    writer.OpenFixed(block, 4);
    writer.WriteInt32(0x01020304);
    try {
        writer.WriteUInt8(5);
        FAIL() << "no exception";
    } catch (const OruException& e) {
        EXPECT_EQ(e.mMessage, "DataWriter: Write past end of memory.");
    }
    // The refused write must not count: the length stays at the four bytes that fit.
    EXPECT_EQ(writer.GetLength(), 4);
    EXPECT_EQ(block[0], 0x04);
}

TEST(DataSync, ReaderBigEndianAndSeek)
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    Kova::DataReader reader;
    reader.Open(bytes, 6, false);
    EXPECT_EQ(reader.ReadInt16BE(), 0x0102);
    EXPECT_EQ(reader.ReadInt32BE(), 0x03040506);
    reader.Seek(1);
    EXPECT_EQ(reader.ReadUInt8(), 0x02);
    // Both moves go beyond the six bytes and must throw without moving the reader. It stays at 2,
    // just after the byte read at index 1.
    EXPECT_THROW(reader.Seek(7), OruException);
    EXPECT_THROW(reader.Skip(10), OruException);
    EXPECT_EQ(reader.GetPos(), 2);
}

TEST(DataSync, InitReadOverBuffer)
{
    Kova::Buffer buffer;
    buffer.WriteInt32(42);
    DataSync sync;
    sync.InitRead(buffer);
    int32_t value = 0;
    sync.SyncInt32(value);
    EXPECT_EQ(value, 42);
}

TEST(DataSync, OverlongTextIsRefusedOnWrite)
{
    // 70000 is more than the 16-bit length field can hold.
    std::string text(70000, 'x');
    DataSync sync;
    sync.InitWrite(16);
    EXPECT_THROW(sync.SyncText(text), OruException);
    // A length of 65535 would be written as FF FF, the very bytes that mark 16-bit text.
    DualString eightBit(65535, 'x');
    EXPECT_THROW(sync.SyncWideText(eightBit), OruException);
}

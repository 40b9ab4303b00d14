/*
 * Checks a buffer that is written and read as a stream of bits, where a value may start in the
 * middle of a byte. Writing and reading keep separate positions, so the tests write a series of
 * values and read it back from the same object. Nothing in the data marks a value's type, so the
 * reads must repeat the order and widths of the writes. The other tests load raw bytes or text and
 * look at how short or damaged input ends: in zeros, an empty result or a false return.
 */
#include "OruLib/Buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kova::Buffer;

namespace {

Buffer FromBytes(const std::vector<uint8_t>& bytes)
{
    Buffer buffer;
    buffer.AssignVector(bytes);
    return buffer;
}

} // namespace

TEST(Buffer, BitsThenUnalignedByte)
{
    Buffer buffer;
    // Bits fill each byte from the lowest upward. 5 takes bits 0 to 2, and five ones of 0xFF fill
    // the rest, giving 0xF8 + 5 = 0xFD. The last three ones go to the next byte as 0x07, which
    // makes 11 bits in 2 bytes.
    buffer.WriteBits(5, 3);
    buffer.WriteUInt8(0xFF);
    EXPECT_EQ(buffer.mData, (std::vector<uint8_t>{0xFD, 0x07}));
    EXPECT_EQ(buffer.BitSize(), 11);
    EXPECT_EQ(buffer.ByteSize(), 2);
    EXPECT_EQ(buffer.ReadBits(3, false), 5);
    EXPECT_EQ(buffer.ReadUInt8(), 0xFF);
    EXPECT_TRUE(buffer.IsAtEnd());
    EXPECT_FALSE(buffer.IsPastEnd());
}

TEST(Buffer, ReadBitsSignExtension)
{
    const struct {
        bool mSignExtend;
        int32_t mExpected;
    } cases[] = {{true, -5}, {false, 11}};
    for (const auto& c : cases) {
        Buffer buffer;
        // The top one of the four bits is set, so with sign extension the value is 11 - 16 = -5.
        buffer.WriteBits(0b1011, 4); // bits 1, 1, 0, 1
        EXPECT_EQ(buffer.ReadBits(4, c.mSignExtend), c.mExpected);
    }
}

TEST(Buffer, ReadsPastEndGiveZeros)
{
    Buffer buffer;
    // The value is 1 so that a short read shows: a byte read that returned the bits it could find
    // would give 1 instead of 0.
    buffer.WriteBits(1, 3);
    EXPECT_EQ(buffer.ReadUInt8(), 0); // fewer than 8 bits left: no move
    EXPECT_EQ(buffer.ReadBits(3, false), 1);
    Buffer empty;
    EXPECT_EQ(empty.ReadInt32(), 0);
    EXPECT_EQ(empty.ReadBits(8, true), 0);
    EXPECT_EQ(empty.GetDataStart(), nullptr);
}

TEST(Buffer, IntegersAndTextsRoundTrip)
{
    Buffer buffer;
    buffer.WriteBool(true);
    buffer.WriteInt16(-2);
    buffer.WriteInt32(0x12345678);
    buffer.WriteText("hey");
    buffer.WriteTextLine("line");
    buffer.WriteBlock({1, 2, 3});
    // A lone bit moves the start of the text that follows by one position, so the text is not read
    // at the place where the block ended.
    buffer.WriteBits(1, 1);
    buffer.WriteUtf8Text(Kova::DualString(U"a\u263A"));
    EXPECT_TRUE(buffer.ReadBool());
    EXPECT_EQ(buffer.ReadInt16(), -2);
    EXPECT_EQ(buffer.ReadInt32(), 0x12345678);
    EXPECT_EQ(buffer.ReadText(), "hey");
    EXPECT_EQ(buffer.ReadTextLine(), "line");
    std::vector<uint8_t> block;
    EXPECT_TRUE(buffer.ReadBlock(block));
    EXPECT_EQ(block, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(buffer.ReadBits(1, false), 1);
    const Kova::DualString text = buffer.ReadUtf8Text();
    // Length counts characters, not bytes: the second one takes three bytes in UTF-8.
    EXPECT_EQ(text.Length(), 2);
    EXPECT_EQ(text.CharAt(1), 0x263Au);
    // Holds only if each read took exactly as many bits as its write had put in.
    EXPECT_TRUE(buffer.IsAtEnd());
}

TEST(Buffer, TextLines)
{
    // The two bytes 0x0D 0x0A end one line together and belong to neither text. The last line ends
    // with the data, and reading on gives empty lines.
    Buffer buffer = FromBytes({0x61, 0x0D, 0x0A, 0x62});
    EXPECT_EQ(buffer.ReadTextLine(), "a");
    EXPECT_EQ(buffer.ReadTextLine(), "b");
    EXPECT_EQ(buffer.ReadTextLine(), "");
}

TEST(Buffer, DamagedBlockCountIsRefused)
{
    // The count is a 32-bit number with its low byte first: the largest positive value, then -1,
    // then 3. Two bytes follow in each case, so none of the counts can be met.
    const std::vector<std::vector<uint8_t>> damaged = {
        {0xFF, 0xFF, 0xFF, 0x7F, 1, 2},
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 2},
        {0x03, 0x00, 0x00, 0x00, 1, 2},
    };
    for (const auto& bytes : damaged) {
        Buffer buffer = FromBytes(bytes);
        // Starts filled, so the test sees that a refused block also empties the caller's vector.
        std::vector<uint8_t> block{9};
        EXPECT_FALSE(buffer.ReadBlock(block));
        EXPECT_TRUE(block.empty());
    }
}

TEST(Buffer, Utf8Decoding)
{
    // Decoding stops at the first bad sequence and keeps what came before it: 41 C0 80 42 gives
    // "A", and the valid 42 at the end is lost. Four-byte characters are cut to 16 bits, so
    // U+1F600 becomes U+F600.
    const struct {
        const char* mName;
        std::vector<uint8_t> mBytes;
        std::u32string mExpected;
    } cases[] = {
        {"byte-order mark dropped", {0xEF, 0xBB, 0xBF, 0x41}, U"A"},
        {"stops at over-long", {0x41, 0xC0, 0x80, 0x42}, U"A"},
        {"4-byte keeps low 16 bits", {0xF0, 0x9F, 0x98, 0x80}, U"\uF600"},
        {"two-byte", {0xC3, 0xA9}, U"\u00E9"},
        {"three-byte", {0xE2, 0x98, 0xBA}, U"\u263A"},
        {"cut short", {0x41, 0xE2, 0x98}, U"A"},
        {"lone continuation", {0x80, 0x41}, U""},
        {"surrogate", {0xED, 0xA0, 0x80}, U""},
        {"U+FFFE", {0xEF, 0xBF, 0xBE}, U""},
        {"over-long 3-byte", {0xE0, 0x80, 0x80}, U""},
        {"lead FC", {0xFC, 0x80, 0x80, 0x80, 0x80, 0x80}, U""},
        {"empty", {}, U""},
    };
    for (const auto& c : cases) {
        const Kova::DualString text = FromBytes(c.mBytes).Utf8ToText();
        // An assertion that ends the test, because the loop below would otherwise ask for
        // characters beyond a text that came out too short.
        ASSERT_EQ(text.Length(), static_cast<int32_t>(c.mExpected.size())) << c.mName;
        for (size_t i = 0; i < c.mExpected.size(); ++i)
            EXPECT_EQ(text.CharAt(static_cast<int32_t>(i)), static_cast<uint32_t>(c.mExpected[i])) << c.mName;
    }
}

TEST(Buffer, WebText)
{
    Buffer buffer = FromBytes({0x41});
    // Eight hex digits give the number of bits, and each character after them carries six. One
    // byte has 8 bits and so needs two characters.
    EXPECT_EQ(buffer.ToWebText(), "00000008--");
    Buffer back;
    back.FromWebText("00000008--");
    EXPECT_EQ(back.mData, (std::vector<uint8_t>{0x41}));
    EXPECT_EQ(back.BitSize(), 8);
    // Seven characters are less than the header, so the result is empty and the byte loaded before
    // is gone too.
    back.FromWebText("0000000");
    EXPECT_EQ(back.ByteSize(), 0);

    Buffer bits;
    // 10 + 8 = 18 bits do not fill whole bytes, so the round trip works only if the header keeps
    // the count in bits.
    bits.WriteBits(0x2AB, 10);
    bits.WriteUInt8(0x5C);
    Buffer roundTrip;
    roundTrip.FromWebText(bits.ToWebText());
    EXPECT_EQ(roundTrip.mData, bits.mData);
    EXPECT_EQ(roundTrip.BitSize(), bits.BitSize());

    // A header promising more bits than the text carries reads only what exists.
    Buffer shortText;
    shortText.FromWebText("FFFFFFFF--");
    EXPECT_EQ(shortText.BitSize(), 12);
}

TEST(Buffer, Crc32)
{
    Buffer buffer = FromBytes({'1', '2', '3', '4', '5', '6', '7', '8', '9'});
    // Differs from the common reflected CRC-32, which gives 0xCBF43926 for these nine digits, so
    // the two cannot be mixed.
    EXPECT_EQ(buffer.Crc32(0xFFFFFFFF), 0x0376E6E7u);
    // Without data the start value comes back unchanged.
    EXPECT_EQ(Buffer().Crc32(0x1234), 0x1234u);
}

TEST(Buffer, Digest)
{
    // An empty buffer has an empty digest, not the 16 bytes that other data gives, so callers must
    // not count on a fixed size.
    EXPECT_EQ(Buffer().Digest().ByteSize(), 0);
    Buffer data = FromBytes({1, 2, 3});
    Buffer digest = data.Digest();
    EXPECT_EQ(digest.ByteSize(), 16);
    // Taking the digest a second time gives the same bytes, so the first call left the data as it
    // was.
    EXPECT_EQ(digest.mData, data.Digest().mData);
    EXPECT_NE(digest.mData, FromBytes({1, 2, 4}).Digest().mData);
}

TEST(Buffer, BitsNeeded)
{
    const struct {
        int32_t mValue;
        bool mSigned;
        int32_t mBits;
    } cases[] = {{0, false, 0}, {0, true, 1},    {255, false, 8}, {256, false, 9},
                 {-1, true, 1}, {-128, true, 8}, {1, true, 2}};
    // Signed values need room for the sign: 1 takes two bits, while -1 fits in one and -128 in
    // eight. Unsigned, 255 takes eight bits and 256 nine, and 0 takes none at all, so a reader
    // must accept a width of zero.
    for (const auto& c : cases)
        EXPECT_EQ(Buffer::BitsNeeded(c.mValue, c.mSigned), c.mBits) << c.mValue;
}

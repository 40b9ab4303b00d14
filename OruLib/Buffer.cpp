/*
 * Packs values into a byte array and reads them back through independent bit cursors. Integers,
 * text and blocks are built on WriteUInt8 and ReadUInt8, which work at any bit position, while
 * WriteBits and ReadBits handle odd widths. Nothing stored marks a type, so values must be read in
 * the order and widths in which they were written. Writing extends mDataBitSize, which limits
 * whole-byte reads. The remaining functions convert the contents to and from UTF-8 and a web text
 * form, or compute a checksum and a digest.
 */
#include "OruLib/Buffer.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "OruLib/Md5.h"

namespace Kova {

// The lead byte gives the number of continuation bytes, each adding 6 bits: E2 82 AC gives 2, then
// 0x82, then 0x20AC. Cursor and code are written only on success, so a caller can stop at the bad
// byte.
int32_t DecodeUtf8Char(int32_t available, const uint8_t*& cursor, uint16_t& code)
{
    if (available <= 0)
        return 0;
    const uint8_t lead = cursor[0];
    if (lead < 0x80) {
        code = lead;
        ++cursor;
        return 1;
    }
    // Refusing stray continuation bytes and leads from 0xFC up also guarantees that the mask
    // search below ends: every lead left matches one of the four masks.
    if ((lead & 0xC0) == 0x80 || lead >= 0xFC)
        return 0;
    static const uint8_t kMasks[4] = {0xE0, 0xF0, 0xF8, 0xFC};
    int32_t extra = 1;
    while ((lead & kMasks[extra - 1]) != static_cast<uint8_t>(kMasks[extra - 1] << 1))
        ++extra;
    // The whole sequence must fit before any continuation byte is read.
    if (extra >= available)
        return 0;
    uint32_t value = lead & static_cast<uint8_t>(~kMasks[extra - 1]);
    for (int32_t i = 1; i <= extra; ++i) {
        if ((cursor[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (cursor[i] & 0x3F);
    }
    const uint8_t second = cursor[1];
    // Over-long means that a shorter form would hold the value: E0 9F BF would give 0x7FF, which
    // fits in two bytes. The lead and second byte are enough to tell.
    const bool overLong = (extra == 1 && lead < 0xC2) || (extra == 2 && lead == 0xE0 && second < 0xA0) ||
                          (extra == 3 && lead == 0xF0 && second < 0x90) ||
                          (extra == 4 && lead == 0xF8 && second < 0x88);
    // Tested on the full value before it is narrowed, so 0x1D800 is not taken for a surrogate
    // although its low 16 bits look like one.
    if (overLong || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
        return 0;
    code = static_cast<uint16_t>(value);
    cursor += extra + 1;
    return extra + 1;
}

void Buffer::Reset()
{
    mData.clear();
    mDataBitSize = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
}

void Buffer::Assign(const void* data, int32_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // A null pointer or a size of 0 or less leaves the data empty.
    mData.assign(bytes, bytes + (size > 0 && bytes ? size : 0));
    mDataBitSize = static_cast<int32_t>(mData.size()) * 8;
}

void Buffer::AssignVector(const std::vector<uint8_t>& bytes)
{
    mData = bytes;
    mDataBitSize = static_cast<int32_t>(mData.size()) * 8;
}

int32_t Buffer::BitsNeeded(int32_t value, bool isSigned)
{
    // Taking the complement lets a negative value need no more bits than its range demands: 5
    // gives 3 bits, or 4 signed; -8 becomes 7 and gives 4 signed; -1 becomes 0 and gives 1 signed.
    const uint32_t magnitude = static_cast<uint32_t>(value < 0 ? ~value : value);
    int32_t bits = 0;
    while (bits < 32 && (magnitude >> bits) != 0)
        ++bits;
    return bits + (isSigned ? 1 : 0);
}

void Buffer::GrowBitSize()
{
    if (mWriteBitPos > mDataBitSize)
        mDataBitSize = mWriteBitPos;
}

// A 0 bit is skipped rather than stored, so the bits ahead must already be 0, as they are in newly
// added bytes. At most 32 bits are written.
void Buffer::WriteBits(uint32_t value, int32_t count)
{
    for (int32_t i = 0; i < count && i < 32; ++i) {
        const size_t byte = static_cast<size_t>(mWriteBitPos) / 8;
        if (byte >= mData.size())
            mData.resize(byte + 1, 0);
        if ((value >> i) & 1)
            mData[byte] |= static_cast<uint8_t>(1u << (mWriteBitPos % 8));
        ++mWriteBitPos;
    }
    GrowBitSize();
}

void Buffer::WriteUInt8(uint32_t value)
{
    const int32_t shift = mWriteBitPos % 8;
    const size_t byte = static_cast<size_t>(mWriteBitPos) / 8;
    if (shift == 0) {
        // The resize also drops anything behind this byte, so the write position has to stand at
        // the end of the data.
        mData.resize(byte + 1, 0);
        mData[byte] = static_cast<uint8_t>(value);
    } else {
        // The value straddles two bytes: with shift 3, 0xFF puts 0xF8 into the first and 0x07 into
        // the second.
        mData.resize(byte + 2, 0);
        mData[byte] |= static_cast<uint8_t>(value << shift);
        // The mask keeps out higher bits, which WriteInt16 and WriteInt32 leave in the value they
        // pass.
        mData[byte + 1] = static_cast<uint8_t>((value & 0xFF) >> (8 - shift));
    }
    mWriteBitPos += 8;
    GrowBitSize();
}

void Buffer::WriteBool(bool flag)
{
    // A flag takes a whole byte, not one bit; ReadBool accepts any non-zero byte as true.
    WriteUInt8(flag ? 1 : 0);
}

void Buffer::WriteInt16(int32_t value)
{
    WriteUInt8(static_cast<uint32_t>(value));
    WriteUInt8(static_cast<uint32_t>(value) >> 8);
}

void Buffer::WriteInt32(int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        WriteUInt8(static_cast<uint32_t>(value) >> shift);
}

void Buffer::WriteRaw(const void* data, int32_t n)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (int32_t i = 0; i < n; ++i)
        WriteUInt8(bytes[i]);
}

void Buffer::WriteText(const std::string& text)
{
    // Longer text is cut so that the count fits its 16 bits.
    const size_t count = text.size() > 0xFFFF ? 0xFFFF : text.size();
    WriteInt16(static_cast<int32_t>(count));
    WriteRaw(text.data(), static_cast<int32_t>(count));
}

void Buffer::WriteUtf8Text(const DualString& text)
{
    // Rounds up to a whole byte, for example 13 to 16. ReadUtf8Text rounds in the same way, so
    // both must start from the same bit position.
    mWriteBitPos = (mWriteBitPos + 7) & ~7;
    GrowBitSize();
    WriteInt16(text.Length());
    const std::string utf8 = text.ToUtf8();
    WriteRaw(utf8.data(), static_cast<int32_t>(utf8.size()));
}

void Buffer::WriteTextLine(const std::string& text)
{
    WriteRaw(text.data(), static_cast<int32_t>(text.size()));
    WriteRaw("\r\n", 2);
}

void Buffer::WriteBlock(const std::vector<uint8_t>& bytes)
{
    WriteInt32(static_cast<int32_t>(bytes.size()));
    WriteRaw(bytes.data(), static_cast<int32_t>(bytes.size()));
}

int32_t Buffer::ReadBits(int32_t count, bool signExtend)
{
    // The limit is the stored bytes, not mDataBitSize, so padding bits in the last byte can be
    // read here. The 64-bit type keeps the product from overflowing.
    const int64_t end = static_cast<int64_t>(mData.size()) * 8;
    uint32_t value = 0;
    uint32_t lastBit = 0;
    for (int32_t i = 0; i < count && i < 32 && mReadBitPos < end; ++i) {
        lastBit = (mData[static_cast<size_t>(mReadBitPos) / 8] >> (mReadBitPos % 8)) & 1;
        value |= lastBit << i;
        ++mReadBitPos;
    }
    // The last bit read acts as the sign: four bits 1110 give 14, or -2 when extended. The test
    // for 32 avoids a shift by the full width, which is undefined.
    if (signExtend && lastBit && count < 32)
        value |= ~0u << count;
    return static_cast<int32_t>(value);
}

int32_t Buffer::WholeBytesLeft() const
{
    return mReadBitPos >= mDataBitSize ? 0 : (mDataBitSize - mReadBitPos) / 8;
}

uint8_t Buffer::ReadUInt8()
{
    if (WholeBytesLeft() < 1)
        return 0;
    const size_t byte = static_cast<size_t>(mReadBitPos) / 8;
    const int32_t shift = mReadBitPos % 8;
    uint32_t value = mData[byte] >> shift;
    // Eight bits left at a non-zero shift means that they reach into the next byte.
    if (shift != 0)
        value |= static_cast<uint32_t>(mData[byte + 1]) << (8 - shift);
    mReadBitPos += 8;
    return static_cast<uint8_t>(value);
}

bool Buffer::ReadBool()
{
    return ReadUInt8() != 0;
}

int16_t Buffer::ReadInt16()
{
    // Two statements, because the order of two calls within one expression is not fixed and the
    // low byte must be read first.
    const uint32_t low = ReadUInt8();
    const uint32_t high = ReadUInt8();
    return static_cast<int16_t>(low | (high << 8));
}

int32_t Buffer::ReadInt32()
{
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(ReadUInt8()) << shift;
    return static_cast<int32_t>(value);
}

void Buffer::ReadRaw(void* dst, int32_t n)
{
    uint8_t* bytes = static_cast<uint8_t*>(dst);
    // Past the end each read gives 0, so dst is filled for all n bytes and a cut-short text keeps
    // its announced length.
    for (int32_t i = 0; i < n; ++i)
        bytes[i] = ReadUInt8();
}

std::string Buffer::ReadText()
{
    const int32_t count = ReadInt16();
    std::string text;
    if (count <= 0)
        return text;
    text.resize(static_cast<size_t>(count));
    ReadRaw(text.data(), count);
    return text;
}

DualString Buffer::ReadUtf8Text()
{
    mReadBitPos = (mReadBitPos + 7) & ~7;
    const int32_t count = ReadInt16();
    DualString text;
    int32_t available = WholeBytesLeft();
    if (count <= 0 || available < 1)
        return text;
    const uint8_t* cursor = mData.data() + mReadBitPos / 8;
    for (int32_t i = 0; i < count; ++i) {
        uint16_t code = 0;
        const int32_t used = DecodeUtf8Char(available, cursor, code);
        // The read position then stays at the first undecodable byte; characters decoded so far
        // are kept.
        if (used == 0)
            break;
        available -= used;
        mReadBitPos += used * 8;
        text.AppendChar(code);
    }
    return text;
}

// A last line without a line end is returned too. An empty result may be an empty line or the end
// of the data, which IsAtEnd tells apart.
std::string Buffer::ReadTextLine()
{
    std::string line;
    while (WholeBytesLeft() > 0) {
        const char c = static_cast<char>(ReadUInt8());
        if (c == '\n' || c == '\0')
            break;
        if (c != '\r')
            line.push_back(c);
    }
    return line;
}

bool Buffer::ReadBlock(std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const int32_t count = ReadInt32();
    // A damaged count must not reserve more than the data could hold.
    if (count < 0 || count > WholeBytesLeft())
        return false;
    bytes.resize(static_cast<size_t>(count));
    ReadRaw(bytes.data(), count);
    return true;
}

DualString Buffer::Utf8ToText() const
{
    DualString text;
    const uint8_t* cursor = mData.data();
    int32_t available = ByteSize();
    bool first = true;
    for (;;) {
        uint16_t code = 0;
        const int32_t used = DecodeUtf8Char(available, cursor, code);
        // Running out of bytes ends the loop as well, since DecodeUtf8Char returns 0 when nothing
        // is available.
        if (used == 0)
            break;
        available -= used;
        if (!(first && code == 0xFEFF))
            text.AppendChar(code);
        first = false;
    }
    return text;
}

namespace {

// The position of a character is its 6-bit value: '.' is 0, '0' is 2, 'A' is 12, 'a' is 38 and 'z'
// is 63. Changing the order would break existing text.
const char kWebAlphabet[] = ".-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::array<uint8_t, 256> MakeWebTable()
{
    std::array<uint8_t, 256> table;
    // Characters outside the alphabet decode as 63, the same as 'z', instead of stopping the
    // conversion.
    table.fill(0x3F);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kWebAlphabet[i])] = static_cast<uint8_t>(i);
    // Accepted as a second spelling of '.'.
    table['+'] = 0;
    return table;
}

uint32_t HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint32_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint32_t>(c - 'a' + 10);
    return 0;
}

} // namespace

std::string Buffer::ToWebText() const
{
    char header[16];
    std::snprintf(header, sizeof header, "%08X", static_cast<uint32_t>(mDataBitSize));
    std::string text(header);
    // Rounds up so that leftover bits get a character: the single byte 0x41 has 8 bits, gives two
    // groups of value 1 and becomes "00000008--".
    const int32_t groups = static_cast<int32_t>((static_cast<int64_t>(mDataBitSize) + 5) / 6);
    text.reserve(text.size() + static_cast<size_t>(groups));
    // Reading moves a cursor, so a copy is read and this buffer stays unchanged.
    Buffer reader(*this);
    reader.mReadBitPos = 0;
    for (int32_t i = 0; i < groups; ++i)
        text.push_back(kWebAlphabet[reader.ReadBits(6, false) & 0x3F]);
    return text;
}

void Buffer::FromWebText(const std::string& text)
{
    Reset();
    // Text too short for the 8-digit header leaves the buffer empty.
    if (text.size() < 8)
        return;
    static const std::array<uint8_t, 256> kTable = MakeWebTable();
    uint32_t bits = 0;
    for (size_t i = 0; i < 8; ++i)
        bits = (bits << 4) | HexDigit(text[i]);
    // Characters are read only while they exist, whatever the header announces.
    for (size_t i = 8; bits > 0 && i < text.size(); ++i) {
        // The last character may carry fewer than 6 bits: a size of 8 takes 6 and then 2, so
        // padding is not written.
        const int32_t take = bits < 6 ? static_cast<int32_t>(bits) : 6;
        WriteBits(kTable[static_cast<unsigned char>(text[i])], take);
        bits -= static_cast<uint32_t>(take);
    }
    mReadBitPos = 0;
}

uint32_t Buffer::Crc32(uint32_t seed) const
{
    // Built once, on the first call. Each entry is the effect of one byte leaving the top of the
    // register, which lets the loop below work by bytes instead of bits.
    static const std::array<uint32_t, 256> kTable = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t entry = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                entry = (entry & 0x80000000u) ? (entry << 1) ^ 0x04C11DB7u : entry << 1;
            table[i] = entry;
        }
        return table;
    }();
    uint32_t crc = seed;
    // The size is rounded up, so a partly used last byte is included whole.
    const int32_t size = ByteSize();
    for (int32_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ kTable[((crc >> 24) ^ mData[static_cast<size_t>(i)]) & 0xFF];
    return crc;
}

Buffer Buffer::Digest() const
{
    Buffer result;
    // Empty data gives an empty buffer, not the digest of nothing, so callers should check the
    // size before reading 16 bytes.
    if (mData.empty())
        return result;
    uint8_t digest[16];
    HmacMd5BuiltinKey(mData.data(), ByteSize(), digest);
    result.WriteRaw(digest, 16);
    return result;
}

} // namespace Kova

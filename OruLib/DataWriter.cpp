/*
 * Appends encoded values to a block that grows on demand, or to a caller's block of fixed size.
 * Byte output passes through WriteRaw, which asks Claim for room; Claim flushes pending flags and
 * calls Reserve, which grows an owned block or throws. Flags collect in mBitByte until eight are
 * gathered, bytes are written or AlignBits is called. Close discards flags still pending, so align
 * before using the bytes or closing.
 */
#include "OruLib/DataWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "OruLib/OruException.h"

namespace Kova {

DataWriter::~DataWriter()
{
    Close();
}

void DataWriter::Open(int32_t capacity)
{
    Close();
    mCapacity = capacity < 1 ? 1 : capacity;
    mData = new uint8_t[static_cast<size_t>(mCapacity)];
    mOwnsData = true;
}

void DataWriter::OpenFixed(void* block, int32_t capacity)
{
    Close();
    mData = static_cast<uint8_t*>(block);
    mCapacity = block ? std::max<int32_t>(capacity, 0) : 0;
    mOwnsData = false;
}

void DataWriter::Close()
{
    if (mOwnsData)
        delete[] mData;
    mData = nullptr;
    mOwnsData = false;
    mCapacity = 0;
    mLength = 0;
    mBitCount = 0;
    mBitByte = 0;
}

void DataWriter::Reserve(int32_t size)
{
    if (size <= mCapacity)
        return;
    if (!mOwnsData || size < 0)
        throw OruException("DataWriter: Write past end of memory.");
    // Doubled in 64 bits because the step past 2^30 would overflow int32. From 1024 with 3000
    // needed it goes to 2048, then 4096.
    int64_t capacity = mCapacity < 1 ? 1 : mCapacity;
    while (capacity < size)
        capacity *= 2;
    capacity = std::min<int64_t>(capacity, std::numeric_limits<int32_t>::max());
    uint8_t* block = new uint8_t[static_cast<size_t>(capacity)];
    if (mLength > 0)
        std::memcpy(block, mData, static_cast<size_t>(mLength));
    // The old block goes only after the new one is allocated and filled, so a failed allocation
    // leaves the writer unchanged. Pointers into the old block end here.
    delete[] mData;
    mData = block;
    mCapacity = static_cast<int32_t>(capacity);
}

// Returns the place for n more bytes but does not count them: the caller must fill them and
// advance mLength. The pointer holds only until the block grows.
uint8_t* DataWriter::Claim(int32_t n)
{
    // Comes first because it may add a byte to mLength, on which the range check and the returned
    // address depend.
    FlushBits();
    if (n < 0 || n > std::numeric_limits<int32_t>::max() - mLength)
        throw OruException("DataWriter: Write past end of memory.");
    Reserve(mLength + n);
    return mData + mLength;
}

void DataWriter::WriteRaw(const void* data, int32_t n)
{
    uint8_t* at = Claim(n);
    if (n > 0)
        std::memcpy(at, data, static_cast<size_t>(n));
    mLength += n;
}

void DataWriter::WriteUInt8(uint32_t value)
{
    const uint8_t b = static_cast<uint8_t>(value);
    WriteRaw(&b, 1);
}

void DataWriter::WriteUInt16(uint32_t value)
{
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    WriteRaw(b, 2);
}

void DataWriter::WriteInt32(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    WriteRaw(b, 4);
}

void DataWriter::WriteInt64(int64_t value)
{
    const uint64_t v = static_cast<uint64_t>(value);
    Claim(8); // all or nothing on a fixed block
    WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(v)));
    WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(v >> 32)));
}

void DataWriter::WriteFloat32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt32(static_cast<int32_t>(bits));
}

void DataWriter::WriteInt16BE(int32_t value)
{
    const uint8_t b[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    WriteRaw(b, 2);
}

void DataWriter::WriteInt32BE(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v)};
    WriteRaw(b, 4);
}

// The unsigned view sends negative values to the 7-byte form. 254 is the single byte FE; 255 would
// look like the escape, so it becomes FF FF 00, and 65535 needs 7 bytes for the same reason.
void DataWriter::WritePackedInt(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    Claim(PackedIntSize(value)); // all or nothing on a fixed block
    if (v < 0xFF) {
        WriteUInt8(v);
        return;
    }
    WriteUInt8(0xFF);
    if (v < 0xFFFF) {
        WriteUInt16(v);
        return;
    }
    WriteUInt16(0xFFFF);
    WriteInt32(value);
}

int32_t DataWriter::PackedIntSize(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    return v < 0xFF ? 1 : (v < 0xFFFF ? 3 : 7);
}

void DataWriter::WriteText(const std::string& text)
{
    // A longer text cannot be told apart from a shorter one when read back.
    if (text.size() > 0xFFFF)
        throw OruException("DataWriter: text too long.");
    // Room for count and bytes is claimed together, so a fixed block that is too small does not
    // end up with a count and no text.
    Claim(static_cast<int32_t>(2 + text.size()));
    WriteUInt16(static_cast<uint32_t>(text.size()));
    WriteRaw(text.data(), static_cast<int32_t>(text.size()));
}

void DataWriter::WriteBlock(const std::string& bytes)
{
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw OruException("DataWriter: Write past end of memory.");
    WriteRaw(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void DataWriter::WriteWideText(const DualString& text)
{
    const int32_t count = text.Length();
    // 0xFFFF marks the 16-bit form, so an 8-bit text holds at most 65534 characters.
    if (count > (text.IsWide() ? 0xFFFF : 0xFFFE))
        throw OruException("DataWriter: text too long.");
    Claim((text.IsWide() ? 4 : 2) + text.ByteCount());
    if (text.IsWide())
        WriteUInt16(0xFFFF);
    WriteUInt16(static_cast<uint32_t>(count));
    WriteRaw(text.RawData(), text.ByteCount());
}

// The first flag takes bit 0: with nothing pending, true, false, true and then AlignBits store
// 0x05, the order ReadFlag expects.
void DataWriter::WriteFlag(bool flag)
{
    if (flag)
        mBitByte |= static_cast<uint8_t>(1u << mBitCount);
    if (++mBitCount == 8)
        FlushBits();
}

void DataWriter::WriteBits(uint32_t value, int32_t count)
{
    for (int32_t i = 0; i < count && i < 32; ++i)
        WriteFlag((value >> i) & 1);
}

void DataWriter::AlignBits()
{
    FlushBits();
}

void DataWriter::FlushBits()
{
    if (mBitCount == 0)
        return;
    const uint8_t byte = mBitByte;
    // Reserve is used rather than Claim, since Claim itself calls FlushBits. The pending state is
    // cleared only after the byte is stored.
    Reserve(mLength + 1);
    mData[mLength++] = byte;
    mBitCount = 0;
    mBitByte = 0;
}

// Raising the length leaves the added bytes unset, a negative n gives 0, and pending flags are not
// touched.
void DataWriter::SetLength(int32_t n)
{
    Reserve(n);
    mLength = n < 0 ? 0 : n;
}

void DataWriter::Skip(int32_t n)
{
    Claim(n);
    mLength += n;
}

void DataWriter::TakeOver(DataWriter& other)
{
    // Without this test, Close would free the very block about to be taken.
    if (&other == this)
        return;
    Close();
    mCapacity = other.mCapacity;
    mBitCount = other.mBitCount;
    mBitByte = other.mBitByte;
    mData = other.mData;
    mOwnsData = other.mOwnsData;
    mLength = other.mLength;
    // Ownership is cleared first, so that other's Close forgets the block without deleting it.
    other.mOwnsData = false;
    other.Close();
}

} // namespace Kova

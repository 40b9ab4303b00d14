/*
 * Decodes values from a byte block through one cursor: byte reads end up in Take, which checks the
 * range with CheckAvailable and then moves mPos. Integers are built by shifting, so the host's
 * byte order does not matter. Flags use a second cursor inside mBitByte, which byte-sized reads
 * leave alone until AlignBits or Close drops it.
 */
#include "OruLib/DataReader.h"

#include <algorithm>
#include <cstring>

#include "OruLib/OruException.h"

namespace Kova {

DataReader::~DataReader()
{
    Close();
}

void DataReader::Open(const void* data, int32_t size, bool takeOwnership)
{
    Close();
    mData = static_cast<const uint8_t*>(data);
    mSize = data ? std::max(size, 0) : 0;
    mOwnsData = takeOwnership;
}

void DataReader::Close()
{
    if (mOwnsData)
        delete[] mData;
    mData = nullptr;
    mSize = 0;
    mPos = 0;
    mOwnsData = false;
    mBitIndex = 8;
    mBitByte = 0;
}

void DataReader::CheckAvailable(int32_t n) const
{
    // Compared with the remaining bytes rather than as mPos + n, which could overflow for a huge
    // n.
    if (n < 0 || n > mSize - mPos)
        throw OruException("DataReader: attempt to read past end.");
}

const uint8_t* DataReader::Take(int32_t n)
{
    // The check comes first, so a failed read leaves mPos where it was.
    CheckAvailable(n);
    const uint8_t* at = mData + mPos;
    mPos += n;
    return at;
}

void DataReader::ReadRaw(void* dst, int32_t n)
{
    const uint8_t* src = Take(n);
    if (n > 0)
        std::memcpy(dst, src, static_cast<size_t>(n));
}

std::string DataReader::ReadRawText(int32_t n)
{
    const uint8_t* src = Take(n);
    return std::string(reinterpret_cast<const char*>(src), static_cast<size_t>(n));
}

uint8_t DataReader::ReadUInt8()
{
    return *Take(1);
}

uint16_t DataReader::ReadUInt16()
{
    const uint8_t* p = Take(2);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int32_t DataReader::ReadInt32()
{
    const uint8_t* p = Take(4);
    const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

int64_t DataReader::ReadInt64()
{
    // Checked as a whole, so a block with only 4 to 7 bytes left throws before the low half is
    // consumed.
    CheckAvailable(8);
    const uint32_t low = static_cast<uint32_t>(ReadInt32());
    const uint32_t high = static_cast<uint32_t>(ReadInt32());
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

float DataReader::ReadFloat32()
{
    const uint32_t bits = static_cast<uint32_t>(ReadInt32());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int16_t DataReader::ReadInt16BE()
{
    const uint8_t* p = Take(2);
    return static_cast<int16_t>((p[0] << 8) | p[1]);
}

int32_t DataReader::ReadInt32BE()
{
    const uint8_t* p = Take(4);
    const uint32_t v = (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    return static_cast<int32_t>(v);
}

// An all-ones value is an escape to the next wider form: 2A gives 42, FF 2C 01 gives 300, and FF
// FF FF is followed by a full int32, the form in which negative values arrive.
int32_t DataReader::ReadPackedInt()
{
    const uint8_t first = ReadUInt8();
    if (first != 0xFF)
        return first;
    const uint16_t second = ReadUInt16();
    if (second != 0xFFFF)
        return second;
    return ReadInt32();
}

std::string DataReader::ReadText()
{
    const uint16_t count = ReadUInt16();
    return ReadRawText(count);
}

DualString DataReader::ReadWideText()
{
    const uint16_t marker = ReadUInt16();
    if (marker != 0xFFFF)
        return DualString(ReadRawText(marker));
    const uint16_t count = ReadUInt16();
    const uint8_t* bytes = Take(count * 2);
    // Straight from the stored bytes: the result stays 16-bit even when every
    // character is below 256.
    return DualString(reinterpret_cast<const char*>(bytes), count * 2, 1);
}

// Hands out bits from the lowest up: 0x05 gives true, false, true, then five times false. Byte
// reads in between keep the pending bits, while DataWriter flushes its own before writing bytes,
// so callers must AlignBits before the next group of flags.
bool DataReader::ReadFlag()
{
    if (mBitIndex >= 8) {
        mBitByte = ReadUInt8();
        mBitIndex = 0;
    }
    return (mBitByte >> mBitIndex++) & 1;
}

uint32_t DataReader::ReadBits(int32_t count)
{
    uint32_t value = 0;
    for (int32_t i = 0; i < count && i < 32; ++i)
        if (ReadFlag())
            value |= 1u << i;
    return value;
}

void DataReader::Seek(int32_t pos)
{
    if (pos < 0 || pos > mSize)
        throw OruException("DataReader: attempt to read past end.");
    mPos = pos;
}

void DataReader::Skip(int32_t n)
{
    Take(n);
}

} // namespace Kova

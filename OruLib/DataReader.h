#pragma once

#include <cstdint>
#include <string>

#include "OruLib/DualString.h"

namespace Kova {

// Reads the serialiser's wire form from a block of bytes: little-endian
// integers unless a name says BE, IEEE floats, packed integers, texts and
// flags packed into bytes. Every read that needs more bytes than remain throws
// OruException "DataReader: attempt to read past end." and reads nothing.
class DataReader {
public:
    DataReader() = default;
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;
    virtual ~DataReader();

    // Reads from the block at position 0. With takeOwnership the block must
    // come from new uint8_t[] and is freed by Close.
    void Open(const void* data, int32_t size, bool takeOwnership);
    // Frees an owned block and forgets it.
    void Close();

    // Throws the past-end error unless n more bytes remain (negative n included).
    void CheckAvailable(int32_t n) const;
    // Pointer to the next n bytes, advancing past them.
    const uint8_t* Take(int32_t n);
    void ReadRaw(void* dst, int32_t n);
    std::string ReadRawText(int32_t n);
    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    int64_t ReadInt64();
    float ReadFloat32();
    int16_t ReadInt16BE();
    int32_t ReadInt32BE();
    // 1, 3 or 7 bytes: see DataWriter::WritePackedInt.
    int32_t ReadPackedInt();
    // uint16 byte count, then the bytes.
    std::string ReadText();
    // 8-bit: uint16 count and bytes; 16-bit: 0xFFFF, uint16 count, uint16 characters.
    DualString ReadWideText();
    // One flag from the pending bit byte (reading a new byte when none is pending).
    bool ReadFlag();
    // count flags; flag i becomes bit i of the result.
    uint32_t ReadBits(int32_t count);
    // Drops the unread bits of the pending byte.
    void AlignBits() { mBitIndex = 8; }
    void Rewind() { mPos = 0; }
    // Absolute position; outside 0..size is the past-end error.
    void Seek(int32_t pos);
    // Advances n bytes; beyond the end is the past-end error.
    void Skip(int32_t n);

    const uint8_t* GetData() const { return mData; }
    int32_t GetSize() const { return mSize; }
    int32_t GetPos() const { return mPos; }
    // Bytes not read yet.
    int32_t BytesLeft() const { return mSize - mPos; }

private:
    int32_t mBitIndex = 8;          // next unread bit of mBitByte; 8 = none pending
    uint8_t mBitByte = 0;           // the byte flags are read from
    const uint8_t* mData = nullptr; // the block
    int32_t mSize = 0;              // block size in bytes
    bool mOwnsData = false;         // the block is freed by Close
    int32_t mPos = 0;               // next byte to read
};

} // namespace Kova

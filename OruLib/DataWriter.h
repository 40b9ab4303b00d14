#pragma once

#include <cstdint>
#include <string>

#include "OruLib/DualString.h"

namespace Kova {

// Writes the serialiser's wire form into a growable block of its own or into
// a caller's fixed block (which throws OruException "DataWriter: Write past
// end of memory." when full). Flags collect in a pending byte that every
// byte-level write flushes first.
class DataWriter {
public:
    DataWriter() = default;
    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;
    virtual ~DataWriter();

    // Allocates an owned block of capacity bytes (at least 1).
    void Open(int32_t capacity);
    // Writes into the caller's block, which is never grown or freed.
    void OpenFixed(void* block, int32_t capacity);
    // Frees an owned block; capacity, length and pending bits 0.
    void Close();
    // Makes the block hold size bytes: an owned block doubles until large enough.
    void Reserve(int32_t size);

    void WriteRaw(const void* data, int32_t n);
    void WriteUInt8(uint32_t value);
    void WriteUInt16(uint32_t value);
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteFloat32(float value);
    void WriteInt16BE(int32_t value);
    void WriteInt32BE(int32_t value);
    // Value taken as unsigned: 0-254 one byte; up to 65534 0xFF + uint16;
    // otherwise 0xFF 0xFF 0xFF + int32.
    void WritePackedInt(int32_t value);
    // uint16 byte count, then the bytes; a text over 65535 bytes throws OruException.
    void WriteText(const std::string& text);
    // The bytes without a count.
    void WriteBlock(const std::string& bytes);
    // 8-bit: uint16 count (at most 65534) and bytes; 16-bit: 0xFFFF, uint16 count, characters.
    void WriteWideText(const DualString& text);
    // One flag into the pending byte.
    void WriteFlag(bool flag);
    // count flags, bit 0 of value first.
    void WriteBits(uint32_t value, int32_t count);
    // Appends the pending byte when any flag is pending.
    void AlignBits();
    // Bytes that WritePackedInt uses for value.
    static int32_t PackedIntSize(int32_t value);
    // Flushes flags, reserves n more bytes and returns them; the length is unchanged.
    uint8_t* Claim(int32_t n);
    // Sets the length, reserving it.
    void SetLength(int32_t n);
    // Grows the length by n, leaving those bytes as they are.
    void Skip(int32_t n);
    // Takes the other's block and state; the other is left closed.
    void TakeOver(DataWriter& other);

    const uint8_t* GetData() const { return mData; }
    uint8_t* GetData() { return mData; }
    int32_t GetLength() const { return mLength; }
    int32_t GetCapacity() const { return mCapacity; }

private:
    void FlushBits();

    int32_t mCapacity = 0;    // bytes allocated
    int32_t mBitCount = 0;    // flags pending in mBitByte (0-7)
    uint8_t mBitByte = 0;     // the pending flags, first in bit 0
    uint8_t* mData = nullptr; // the block
    bool mOwnsData = false;   // an owned block grows and is freed here
    int32_t mLength = 0;      // bytes written
};

} // namespace Kova

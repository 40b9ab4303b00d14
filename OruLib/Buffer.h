#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OruLib/DualString.h"

namespace Kova {

// Decodes one UTF-8 character from at most `available` bytes at cursor: returns
// the bytes consumed and advances cursor, or returns 0 and leaves cursor for an
// invalid, over-long or cut-short sequence. Values above 0xFFFF keep their low 16 bits.
int32_t DecodeUtf8Char(int32_t available, const uint8_t*& cursor, uint16_t& code);

// A growable byte array with separate bit cursors for writing and reading: the
// in-memory form of whole files, the packed stream of demo recordings, and the
// carrier of a few text encodings. Bit p is bit (p mod 8) of byte p / 8 counting
// from the least significant; multi-byte values are little-endian. Writes go at
// the end of the data. Reads past the end give zero bits; they never fail.
class Buffer {
public:
    Buffer() = default;

    // Empties the data; bit size and both positions 0.
    void Reset();
    // Replaces the data with a copy of size bytes; positions unchanged.
    void Assign(const void* data, int32_t size);
    void AssignVector(const std::vector<uint8_t>& bytes);
    void RewindRead() { mReadBitPos = 0; }
    // First byte, null when empty.
    const uint8_t* GetDataStart() const { return mData.empty() ? nullptr : mData.data(); }
    int32_t ByteSize() const { return (mDataBitSize + 7) / 8; }
    int32_t BitSize() const { return mDataBitSize; }
    bool IsAtEnd() const { return mReadBitPos >= mDataBitSize; }
    bool IsPastEnd() const { return mReadBitPos > mDataBitSize; }
    // Bits that hold the magnitude (of the complement for a negative value), plus one when signed.
    static int32_t BitsNeeded(int32_t value, bool isSigned);

    // count bits of value, bit 0 first.
    void WriteBits(uint32_t value, int32_t count);
    void WriteUInt8(uint32_t value);
    void WriteBool(bool flag);
    void WriteInt16(int32_t value);
    void WriteInt32(int32_t value);
    void WriteRaw(const void* data, int32_t n);
    // uint16 byte count, then the bytes (at most 65535 of them).
    void WriteText(const std::string& text);
    // Aligned; uint16 character count; each character in UTF-8.
    void WriteUtf8Text(const DualString& text);
    // The bytes followed by "\r\n".
    void WriteTextLine(const std::string& text);
    // int32 byte count, then the bytes.
    void WriteBlock(const std::vector<uint8_t>& bytes);

    // Up to count bits, the first into bit 0; with signExtend a last bit of 1
    // sets every bit from count upwards.
    int32_t ReadBits(int32_t count, bool signExtend);
    // The next 8 bits; 0 without moving when no whole byte is left.
    uint8_t ReadUInt8();
    bool ReadBool();
    int16_t ReadInt16();
    int32_t ReadInt32();
    void ReadRaw(void* dst, int32_t n);
    // int16 count, then that many bytes (none when the count is 0 or negative).
    std::string ReadText();
    // Aligned; int16 character count; that many UTF-8 characters at most.
    DualString ReadUtf8Text();
    // Bytes up to "\n" or a 0 byte (consumed, not kept), every "\r" dropped.
    std::string ReadTextLine();
    // int32 count, then the bytes. False, with bytes empty and nothing more read,
    // when the count is negative or more than the bytes left.
    [[nodiscard]] bool ReadBlock(std::vector<uint8_t>& bytes);

    // The whole data as UTF-8 (a leading byte-order mark dropped; stops at the first invalid sequence).
    DualString Utf8ToText() const;
    // "%08X" bit size, then 6 bits per character of a web-safe alphabet.
    std::string ToWebText() const;
    // Rebuilds the buffer from its web text form.
    void FromWebText(const std::string& text);
    // Non-reflected CRC-32 (polynomial 0x04C11DB7) from seed, no final XOR.
    uint32_t Crc32(uint32_t seed) const;
    // The 16-byte keyed digest of the data (empty for an empty buffer).
    Buffer Digest() const;

    std::vector<uint8_t> mData; // the contents
    int32_t mDataBitSize = 0;   // valid bits
    int32_t mReadBitPos = 0;    // next bit to read
    int32_t mWriteBitPos = 0;   // next bit to write

private:
    void GrowBitSize();
    int32_t WholeBytesLeft() const;
};

} // namespace Kova

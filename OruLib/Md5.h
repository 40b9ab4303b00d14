#pragma once

#include <cstdint>

namespace Kova {

// Running state of an MD5 digest (RFC 1321).
struct Md5Context {
    uint32_t mCountLow;  // bytes hashed so far, low word
    uint32_t mCountHigh; // carry of the byte count
    uint32_t mState[4];
    uint8_t mBlock[64]; // pending input
};

// Running state of a keyed MD5 digest (RFC 2104).
struct HmacMd5Context {
    Md5Context mMd5;
    uint8_t mInnerPad[64];
    uint8_t mOuterPad[64];
};

void Md5Init(Md5Context& context);
// Adds size bytes; size 0 or less does nothing.
void Md5Update(Md5Context& context, const void* data, int32_t size);
// Pads, appends the bit length and writes the 16-byte digest.
void Md5Final(Md5Context& context, uint8_t out[16]);
// One-shot digest.
void Md5Buffer(const void* data, int32_t size, uint8_t out[16]);
// Digest of a file: 0 on success, 1 when it cannot be opened, 2 on a read
// error (the digest of what was read is still written).
int Md5File(const char* path, uint8_t out[16]);

// Starts a keyed digest; keys longer than 64 bytes are first reduced to their
// MD5, as RFC 2104 prescribes.
void HmacMd5Init(HmacMd5Context& context, const void* key, int32_t keySize);
void HmacMd5Update(HmacMd5Context& context, const void* data, int32_t size);
void HmacMd5Final(HmacMd5Context& context, uint8_t out[16]);
void HmacMd5(const void* key, int32_t keySize, const void* data, int32_t size, uint8_t out[16]);
// Keyed digest with the program's built-in 64-byte key: signs data and saved files.
void HmacMd5BuiltinKey(const void* data, int32_t size, uint8_t out[16]);

} // namespace Kova

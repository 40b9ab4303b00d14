#include "OruLib/Md5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Kova {

namespace {

// The key that signs the program's data and saved files. Changing it makes
// every existing signature fail to verify.
const uint8_t kBuiltinKey[64] = {
    0x5A, 0x1C, 0x93, 0xE4, 0x27, 0x8B, 0x4F, 0xD0, 0x61, 0x3E, 0xA9, 0x72, 0x0D, 0xC5, 0xB8, 0x16,
    0x9F, 0x44, 0x2A, 0xE7, 0x53, 0x08, 0xCB, 0x7D, 0xF1, 0x36, 0x6C, 0x95, 0x1B, 0xAE, 0x40, 0xD9,
    0x87, 0x2F, 0x5E, 0x03, 0xBA, 0x64, 0xC1, 0x19, 0xE2, 0x7A, 0x35, 0x9C, 0x4B, 0xF6, 0x0E, 0xA3,
    0x6D, 0xD4, 0x11, 0x8E, 0x39, 0xF2, 0x57, 0xBC, 0x20, 0x99, 0x46, 0xE1, 0x7F, 0x0A, 0xC8, 0x33,
};

inline uint32_t Load32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint32_t Rotate(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

inline void Step(uint32_t& a, uint32_t b, uint32_t f, uint32_t x, uint32_t t, int s)
{
    a = b + Rotate(a + f + x + t, s);
}

#define MD5_F(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define MD5_G(b, c, d) ((c) ^ ((d) & ((b) ^ (c))))
#define MD5_H(b, c, d) ((b) ^ (c) ^ (d))
#define MD5_I(b, c, d) ((c) ^ ((b) | ~(d)))

// The RFC 1321 block transform, written out round by round: the 64 steps read
// straight against the reference and the compiler keeps every word in a register.
void Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = Load32(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    Step(a, b, MD5_F(b, c, d), x[0], 0xd76aa478, 7);
    Step(d, a, MD5_F(a, b, c), x[1], 0xe8c7b756, 12);
    Step(c, d, MD5_F(d, a, b), x[2], 0x242070db, 17);
    Step(b, c, MD5_F(c, d, a), x[3], 0xc1bdceee, 22);
    Step(a, b, MD5_F(b, c, d), x[4], 0xf57c0faf, 7);
    Step(d, a, MD5_F(a, b, c), x[5], 0x4787c62a, 12);
    Step(c, d, MD5_F(d, a, b), x[6], 0xa8304613, 17);
    Step(b, c, MD5_F(c, d, a), x[7], 0xfd469501, 22);
    Step(a, b, MD5_F(b, c, d), x[8], 0x698098d8, 7);
    Step(d, a, MD5_F(a, b, c), x[9], 0x8b44f7af, 12);
    Step(c, d, MD5_F(d, a, b), x[10], 0xffff5bb1, 17);
    Step(b, c, MD5_F(c, d, a), x[11], 0x895cd7be, 22);
    Step(a, b, MD5_F(b, c, d), x[12], 0x6b901122, 7);
    Step(d, a, MD5_F(a, b, c), x[13], 0xfd987193, 12);
    Step(c, d, MD5_F(d, a, b), x[14], 0xa679438e, 17);
    Step(b, c, MD5_F(c, d, a), x[15], 0x49b40821, 22);

    Step(a, b, MD5_G(b, c, d), x[1], 0xf61e2562, 5);
    Step(d, a, MD5_G(a, b, c), x[6], 0xc040b340, 9);
    Step(c, d, MD5_G(d, a, b), x[11], 0x265e5a51, 14);
    Step(b, c, MD5_G(c, d, a), x[0], 0xe9b6c7aa, 20);
    Step(a, b, MD5_G(b, c, d), x[5], 0xd62f105d, 5);
    Step(d, a, MD5_G(a, b, c), x[10], 0x02441453, 9);
    Step(c, d, MD5_G(d, a, b), x[15], 0xd8a1e681, 14);
    Step(b, c, MD5_G(c, d, a), x[4], 0xe7d3fbc8, 20);
    Step(a, b, MD5_G(b, c, d), x[9], 0x21e1cde6, 5);
    Step(d, a, MD5_G(a, b, c), x[14], 0xc33707d6, 9);
    Step(c, d, MD5_G(d, a, b), x[3], 0xf4d50d87, 14);
    Step(b, c, MD5_G(c, d, a), x[8], 0x455a14ed, 20);
    Step(a, b, MD5_G(b, c, d), x[13], 0xa9e3e905, 5);
    Step(d, a, MD5_G(a, b, c), x[2], 0xfcefa3f8, 9);
    Step(c, d, MD5_G(d, a, b), x[7], 0x676f02d9, 14);
    Step(b, c, MD5_G(c, d, a), x[12], 0x8d2a4c8a, 20);

    Step(a, b, MD5_H(b, c, d), x[5], 0xfffa3942, 4);
    Step(d, a, MD5_H(a, b, c), x[8], 0x8771f681, 11);
    Step(c, d, MD5_H(d, a, b), x[11], 0x6d9d6122, 16);
    Step(b, c, MD5_H(c, d, a), x[14], 0xfde5380c, 23);
    Step(a, b, MD5_H(b, c, d), x[1], 0xa4beea44, 4);
    Step(d, a, MD5_H(a, b, c), x[4], 0x4bdecfa9, 11);
    Step(c, d, MD5_H(d, a, b), x[7], 0xf6bb4b60, 16);
    Step(b, c, MD5_H(c, d, a), x[10], 0xbebfbc70, 23);
    Step(a, b, MD5_H(b, c, d), x[13], 0x289b7ec6, 4);
    Step(d, a, MD5_H(a, b, c), x[0], 0xeaa127fa, 11);
    Step(c, d, MD5_H(d, a, b), x[3], 0xd4ef3085, 16);
    Step(b, c, MD5_H(c, d, a), x[6], 0x04881d05, 23);
    Step(a, b, MD5_H(b, c, d), x[9], 0xd9d4d039, 4);
    Step(d, a, MD5_H(a, b, c), x[12], 0xe6db99e5, 11);
    Step(c, d, MD5_H(d, a, b), x[15], 0x1fa27cf8, 16);
    Step(b, c, MD5_H(c, d, a), x[2], 0xc4ac5665, 23);

    Step(a, b, MD5_I(b, c, d), x[0], 0xf4292244, 6);
    Step(d, a, MD5_I(a, b, c), x[7], 0x432aff97, 10);
    Step(c, d, MD5_I(d, a, b), x[14], 0xab9423a7, 15);
    Step(b, c, MD5_I(c, d, a), x[5], 0xfc93a039, 21);
    Step(a, b, MD5_I(b, c, d), x[12], 0x655b59c3, 6);
    Step(d, a, MD5_I(a, b, c), x[3], 0x8f0ccc92, 10);
    Step(c, d, MD5_I(d, a, b), x[10], 0xffeff47d, 15);
    Step(b, c, MD5_I(c, d, a), x[1], 0x85845dd1, 21);
    Step(a, b, MD5_I(b, c, d), x[8], 0x6fa87e4f, 6);
    Step(d, a, MD5_I(a, b, c), x[15], 0xfe2ce6e0, 10);
    Step(c, d, MD5_I(d, a, b), x[6], 0xa3014314, 15);
    Step(b, c, MD5_I(c, d, a), x[13], 0x4e0811a1, 21);
    Step(a, b, MD5_I(b, c, d), x[4], 0xf7537e82, 6);
    Step(d, a, MD5_I(a, b, c), x[11], 0xbd3af235, 10);
    Step(c, d, MD5_I(d, a, b), x[2], 0x2ad7d2bb, 15);
    Step(b, c, MD5_I(c, d, a), x[9], 0xeb86d391, 21);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

} // namespace

void Md5Init(Md5Context& context)
{
    context.mCountLow = 0;
    context.mCountHigh = 0;
    context.mState[0] = 0x67452301;
    context.mState[1] = 0xefcdab89;
    context.mState[2] = 0x98badcfe;
    context.mState[3] = 0x10325476;
}

void Md5Update(Md5Context& context, const void* data, int32_t size)
{
    if (size <= 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t pending = context.mCountLow & 63;
    const uint32_t count = static_cast<uint32_t>(size);
    context.mCountLow += count;
    if (context.mCountLow < count)
        ++context.mCountHigh;
    uint32_t left = count;
    if (pending) {
        const uint32_t take = std::min<uint32_t>(64 - pending, left);
        std::memcpy(context.mBlock + pending, bytes, take);
        bytes += take;
        left -= take;
        if (pending + take < 64)
            return;
        Transform(context.mState, context.mBlock);
    }
    for (; left >= 64; left -= 64, bytes += 64)
        Transform(context.mState, bytes);
    if (left)
        std::memcpy(context.mBlock, bytes, left);
}

void Md5Final(Md5Context& context, uint8_t out[16])
{
    const uint32_t low = context.mCountLow << 3;
    const uint32_t high = (context.mCountHigh << 3) | (context.mCountLow >> 29);
    const uint32_t pending = context.mCountLow & 63;
    static const uint8_t kPadding[64] = {0x80};
    Md5Update(context, kPadding, static_cast<int32_t>(pending < 56 ? 56 - pending : 120 - pending));
    uint8_t length[8];
    for (int i = 0; i < 4; ++i) {
        length[i] = static_cast<uint8_t>(low >> (8 * i));
        length[i + 4] = static_cast<uint8_t>(high >> (8 * i));
    }
    Md5Update(context, length, 8);
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<uint8_t>(context.mState[i / 4] >> (8 * (i % 4)));
}

void Md5Buffer(const void* data, int32_t size, uint8_t out[16])
{
    Md5Context context;
    Md5Init(context);
    Md5Update(context, data, size);
    Md5Final(context, out);
}

int Md5File(const char* path, uint8_t out[16])
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return 1;
    Md5Context context;
    Md5Init(context);
    uint8_t piece[1024];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0)
        Md5Update(context, piece, static_cast<int32_t>(got));
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    Md5Final(context, out);
    std::memset(&context, 0, sizeof context);
    return failed ? 2 : 0;
}

void HmacMd5Init(HmacMd5Context& context, const void* key, int32_t keySize)
{
    uint8_t shortKey[16];
    if (keySize > 64) {
        Md5Buffer(key, keySize, shortKey);
        key = shortKey;
        keySize = 16;
    }
    std::memset(context.mInnerPad, 0x36, 64);
    std::memset(context.mOuterPad, 0x5c, 64);
    const uint8_t* keyBytes = static_cast<const uint8_t*>(key);
    for (int32_t i = 0; i < keySize; ++i) {
        context.mInnerPad[i] ^= keyBytes[i];
        context.mOuterPad[i] ^= keyBytes[i];
    }
    Md5Init(context.mMd5);
    Md5Update(context.mMd5, context.mInnerPad, 64);
}

void HmacMd5Update(HmacMd5Context& context, const void* data, int32_t size)
{
    Md5Update(context.mMd5, data, size);
}

void HmacMd5Final(HmacMd5Context& context, uint8_t out[16])
{
    uint8_t inner[16];
    Md5Final(context.mMd5, inner);
    Md5Init(context.mMd5);
    Md5Update(context.mMd5, context.mOuterPad, 64);
    Md5Update(context.mMd5, inner, 16);
    Md5Final(context.mMd5, out);
}

void HmacMd5(const void* key, int32_t keySize, const void* data, int32_t size, uint8_t out[16])
{
    HmacMd5Context context;
    HmacMd5Init(context, key, keySize);
    HmacMd5Update(context, data, size);
    HmacMd5Final(context, out);
}

void HmacMd5BuiltinKey(const void* data, int32_t size, uint8_t out[16])
{
    HmacMd5(kBuiltinKey, 64, data, size, out);
}

} // namespace Kova

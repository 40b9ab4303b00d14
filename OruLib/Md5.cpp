#include "OruLib/Md5.h"

#include "OruLib/FileUtil.h"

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

// One step: a = b + ((a + f(b, c, d) + x + t) <<< s). b is the previous
// step's result, so the sum is ordered to add the term that needs b last:
// everything else is ready by the time b is, and the chain from one step to
// the next is as short as the function allows.
inline uint32_t StepF(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t xt, int s)
{
    a += xt;
    a += d ^ (b & (c ^ d));
    return b + Rotate(a, s);
}

// G = (b & d) | (c & ~d): the two halves share no bit, so they are added
// one at a time, and the half without b goes first.
inline uint32_t StepG(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t xt, int s)
{
    a += xt + (c & ~d);
    a += b & d;
    return b + Rotate(a, s);
}

inline uint32_t StepH(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t xt, int s)
{
    a += xt;
    a += b ^ (c ^ d);
    return b + Rotate(a, s);
}

inline uint32_t StepI(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t xt, int s)
{
    a += xt;
    a += c ^ (b | ~d);
    return b + Rotate(a, s);
}

// The RFC 1321 block transform, written out round by round: the 64 steps read
// straight against the reference and the compiler keeps every word in a register.
void Transform(uint32_t state[4], const uint8_t block[64])
{
    // Each word is read from the block where it is used, as a copy into a
    // local array would be spilled to the stack and read back anyway.
    const auto x = [block](int i) { return Load32(block + 4 * i); };
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    a = StepF(a, b, c, d, x(0) + 0xd76aa478, 7);
    d = StepF(d, a, b, c, x(1) + 0xe8c7b756, 12);
    c = StepF(c, d, a, b, x(2) + 0x242070db, 17);
    b = StepF(b, c, d, a, x(3) + 0xc1bdceee, 22);
    a = StepF(a, b, c, d, x(4) + 0xf57c0faf, 7);
    d = StepF(d, a, b, c, x(5) + 0x4787c62a, 12);
    c = StepF(c, d, a, b, x(6) + 0xa8304613, 17);
    b = StepF(b, c, d, a, x(7) + 0xfd469501, 22);
    a = StepF(a, b, c, d, x(8) + 0x698098d8, 7);
    d = StepF(d, a, b, c, x(9) + 0x8b44f7af, 12);
    c = StepF(c, d, a, b, x(10) + 0xffff5bb1, 17);
    b = StepF(b, c, d, a, x(11) + 0x895cd7be, 22);
    a = StepF(a, b, c, d, x(12) + 0x6b901122, 7);
    d = StepF(d, a, b, c, x(13) + 0xfd987193, 12);
    c = StepF(c, d, a, b, x(14) + 0xa679438e, 17);
    b = StepF(b, c, d, a, x(15) + 0x49b40821, 22);

    a = StepG(a, b, c, d, x(1) + 0xf61e2562, 5);
    d = StepG(d, a, b, c, x(6) + 0xc040b340, 9);
    c = StepG(c, d, a, b, x(11) + 0x265e5a51, 14);
    b = StepG(b, c, d, a, x(0) + 0xe9b6c7aa, 20);
    a = StepG(a, b, c, d, x(5) + 0xd62f105d, 5);
    d = StepG(d, a, b, c, x(10) + 0x02441453, 9);
    c = StepG(c, d, a, b, x(15) + 0xd8a1e681, 14);
    b = StepG(b, c, d, a, x(4) + 0xe7d3fbc8, 20);
    a = StepG(a, b, c, d, x(9) + 0x21e1cde6, 5);
    d = StepG(d, a, b, c, x(14) + 0xc33707d6, 9);
    c = StepG(c, d, a, b, x(3) + 0xf4d50d87, 14);
    b = StepG(b, c, d, a, x(8) + 0x455a14ed, 20);
    a = StepG(a, b, c, d, x(13) + 0xa9e3e905, 5);
    d = StepG(d, a, b, c, x(2) + 0xfcefa3f8, 9);
    c = StepG(c, d, a, b, x(7) + 0x676f02d9, 14);
    b = StepG(b, c, d, a, x(12) + 0x8d2a4c8a, 20);

    a = StepH(a, b, c, d, x(5) + 0xfffa3942, 4);
    d = StepH(d, a, b, c, x(8) + 0x8771f681, 11);
    c = StepH(c, d, a, b, x(11) + 0x6d9d6122, 16);
    b = StepH(b, c, d, a, x(14) + 0xfde5380c, 23);
    a = StepH(a, b, c, d, x(1) + 0xa4beea44, 4);
    d = StepH(d, a, b, c, x(4) + 0x4bdecfa9, 11);
    c = StepH(c, d, a, b, x(7) + 0xf6bb4b60, 16);
    b = StepH(b, c, d, a, x(10) + 0xbebfbc70, 23);
    a = StepH(a, b, c, d, x(13) + 0x289b7ec6, 4);
    d = StepH(d, a, b, c, x(0) + 0xeaa127fa, 11);
    c = StepH(c, d, a, b, x(3) + 0xd4ef3085, 16);
    b = StepH(b, c, d, a, x(6) + 0x04881d05, 23);
    a = StepH(a, b, c, d, x(9) + 0xd9d4d039, 4);
    d = StepH(d, a, b, c, x(12) + 0xe6db99e5, 11);
    c = StepH(c, d, a, b, x(15) + 0x1fa27cf8, 16);
    b = StepH(b, c, d, a, x(2) + 0xc4ac5665, 23);

    a = StepI(a, b, c, d, x(0) + 0xf4292244, 6);
    d = StepI(d, a, b, c, x(7) + 0x432aff97, 10);
    c = StepI(c, d, a, b, x(14) + 0xab9423a7, 15);
    b = StepI(b, c, d, a, x(5) + 0xfc93a039, 21);
    a = StepI(a, b, c, d, x(12) + 0x655b59c3, 6);
    d = StepI(d, a, b, c, x(3) + 0x8f0ccc92, 10);
    c = StepI(c, d, a, b, x(10) + 0xffeff47d, 15);
    b = StepI(b, c, d, a, x(1) + 0x85845dd1, 21);
    a = StepI(a, b, c, d, x(8) + 0x6fa87e4f, 6);
    d = StepI(d, a, b, c, x(15) + 0xfe2ce6e0, 10);
    c = StepI(c, d, a, b, x(6) + 0xa3014314, 15);
    b = StepI(b, c, d, a, x(13) + 0x4e0811a1, 21);
    a = StepI(a, b, c, d, x(4) + 0xf7537e82, 6);
    d = StepI(d, a, b, c, x(11) + 0xbd3af235, 10);
    c = StepI(c, d, a, b, x(2) + 0x2ad7d2bb, 15);
    b = StepI(b, c, d, a, x(9) + 0xeb86d391, 21);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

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

// The padding goes straight into the pending block: a 0x80 byte, zeros, and
// the bit length in the last eight bytes (a second block when fewer than
// eight are left after the 0x80).
void Md5Final(Md5Context& context, uint8_t out[16])
{
    const uint32_t low = context.mCountLow << 3;
    const uint32_t high = (context.mCountHigh << 3) | (context.mCountLow >> 29);
    const uint32_t pending = context.mCountLow & 63;
    uint8_t* block = context.mBlock;
    block[pending] = 0x80;
    if (pending >= 56) {
        std::memset(block + pending + 1, 0, 63 - pending);
        Transform(context.mState, block);
        std::memset(block, 0, 56);
    } else {
        std::memset(block + pending + 1, 0, 55 - pending);
    }
    for (int i = 0; i < 4; ++i) {
        block[56 + i] = static_cast<uint8_t>(low >> (8 * i));
        block[60 + i] = static_cast<uint8_t>(high >> (8 * i));
    }
    Transform(context.mState, block);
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
    std::FILE* file = OpenRegularStream(path, "rb");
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

#pragma once

#include <cstdint>

// 16.16 fixed-point helpers shared by the triangle fillers. Everything that
// may wrap is done in unsigned arithmetic, so no input is undefined.
namespace Kova::RasterFixed {

// a + b and a - b modulo 2^32.
inline int32_t Add(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}
inline int32_t Sub(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) - uint32_t(b));
}

// k << 16 modulo 2^32.
inline int32_t FromInt(int32_t k)
{
    return int32_t(uint32_t(k) << 16);
}

// 2^48 / d, truncated toward zero; d is never 0 where it is called.
inline int64_t RasterRecip48(int64_t d)
{
    return (int64_t(1) << 48) / d;
}

// Bits 32-63 of a x r taken modulo 2^64: a / d in 16.16 when r is the
// reciprocal of d.
inline int32_t RasterMulRecip(int64_t a, int64_t r)
{
    return int32_t(uint32_t((uint64_t(a) * uint64_t(r)) >> 32));
}

// Bits 16-47 of the exact product: the 16.16 product, toward minus infinity.
inline int32_t RasterMul16(int32_t a, int32_t b)
{
    return int32_t((int64_t(a) * b) >> 16);
}

// The smallest integer k with k x 65536 at or above x.
inline int32_t RasterCeil(int32_t x)
{
    return int32_t(uint32_t(x) + 0xFFFFu) >> 16;
}

// RasterCeil in 16.16 form.
inline int32_t RasterCeilFixed(int32_t x)
{
    return int32_t((uint32_t(x) + 0xFFFFu) & 0xFFFF0000u);
}

} // namespace Kova::RasterFixed

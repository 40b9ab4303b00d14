#pragma once

// The vector operations the drawing kernels are written over, for SSE2:
// four 32-bit pixels per vector. SimdOpsAvx2.h has the same operations for
// eight; a kernel template instantiated with either gives the same pixels.
// Byte unpacks and packs stay within each 128-bit lane, so a pixel's four
// channels always travel together.

#include <emmintrin.h>

#include <cstdint>

namespace Kova {

struct Sse2Ops {
    using V = __m128i;
    static constexpr int kPixels = 4;

    static V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static V Splat32(uint32_t x) { return _mm_set1_epi32(int(x)); }
    static V Splat16(uint32_t x) { return _mm_set1_epi16(short(x)); }
    // 16-bit lanes holding (blue, green, red, alpha) for every pixel.
    static V Channels16(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
    {
        return _mm_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b));
    }
    static V Zero() { return _mm_setzero_si128(); }
    // The channels of the low or high half of the pixels widened to 16 bits.
    static V Low16(V v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static V High16(V v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    // Back to bytes, saturating (callers keep every lane within 0-255).
    static V Pack16(V low, V high) { return _mm_packus_epi16(low, high); }
    static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V Shr16(V a, int n) { return _mm_srli_epi16(a, n); }
    static V Shl16(V a, int n) { return _mm_slli_epi16(a, n); }
    static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V AddSat8(V a, V b) { return _mm_adds_epu8(a, b); }
    static V SubSat8(V a, V b) { return _mm_subs_epu8(a, b); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Shl32(V a, int n) { return _mm_slli_epi32(a, n); }
    static V Shr32(V a, int n) { return _mm_srli_epi32(a, n); }
    // Four 32-bit sums per pixel, each taken >> 16 and held to 0-255, as
    // one pixel's bytes (in memory order).
    static V SumsToBytes(const uint32_t* sums)
    {
        // Named loads rather than a loop over an array, which the compiler
        // may keep on the stack and read back.
        return SumsToBytes(Load(sums), Load(sums + 4), Load(sums + 8), Load(sums + 12));
    }
    // The same for sums already in registers, pixel by pixel in order.
    static V SumsToBytes(V s0, V s1, V s2, V s3)
    {
        const auto q = [](V s) { return _mm_srli_epi32(s, 16); };
        // Signed 16-bit saturation keeps every value of 255 or more at 255 or more.
        return _mm_packus_epi16(_mm_packs_epi32(q(s0), q(s1)), _mm_packs_epi32(q(s2), q(s3)));
    }
    // All ones in the 32-bit lanes where a == b, or a > b (signed).
    static V Equal32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
    static V Greater32(V a, V b) { return _mm_cmpgt_epi32(a, b); }
    // The lanes of a where mask is set, of b elsewhere.
    static V Select(V mask, V a, V b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
    // Each pixel's alpha lane copied into its four 16-bit lanes.
    static V Alpha16(V x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); }
    // Alpha16(Low16(x)) and Alpha16(High16(x)).
    static V AlphaLow16(V x) { return Alpha16(Low16(x)); }
    static V AlphaHigh16(V x) { return Alpha16(High16(x)); }
    // Each pixel's alpha in both 16-bit lanes of its word.
    static V AlphaPairs16(V x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_srli_epi16(x, 8), 0xF5), 0xF5); }
    static V Sub32(V a, V b) { return _mm_sub_epi32(a, b); }
    static V Sra32(V a, int n) { return _mm_srai_epi32(a, n); }
    // The low 32 bits of each lane's product.
    static V Mul32(V a, V b)
    {
        const V even = _mm_mul_epu32(a, b);
        const V odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
        return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
    }
    // The high 16 bits of each unsigned 16-bit lane's product.
    static V MulHi16(V a, V b) { return _mm_mulhi_epu16(a, b); }
    // Signed 32-bit minimum and maximum.
    static V Min32(V a, V b) { return Select(_mm_cmpgt_epi32(a, b), b, a); }
    static V Max32(V a, V b) { return Select(_mm_cmpgt_epi32(a, b), a, b); }
    // All ones in the 32-bit lanes where a < b, unsigned.
    static V LessU32(V a, V b)
    {
        const V flip = _mm_set1_epi32(int(0x80000000u));
        return _mm_cmpgt_epi32(_mm_xor_si128(b, flip), _mm_xor_si128(a, flip));
    }
    // Lane k holds start + k x step, modulo 2^32.
    static V Ramp32(uint32_t start, uint32_t step)
    {
        return _mm_setr_epi32(int(start), int(start + step), int(start + 2 * step), int(start + 3 * step));
    }
    // base[index] in every lane (indices 0 to 2^31 - 1).
    static V Gather32(const uint32_t* base, V index)
    {
        return _mm_setr_epi32(int(base[Lane(index, 0)]), int(base[Lane(index, 1)]), int(base[Lane(index, 2)]),
                              int(base[Lane(index, 3)]));
    }
    // base[index] in the lanes where mask is set, 0 in the others, which
    // read nothing.
    static V GatherWhere32(const uint32_t* base, V index, V mask)
    {
        const int m = _mm_movemask_ps(_mm_castsi128_ps(mask));
        const auto at = [&](int k) { return (m >> k) & 1 ? int(base[Lane(index, k)]) : 0; };
        return _mm_setr_epi32(at(0), at(1), at(2), at(3));
    }
    // The first lane.
    static uint32_t First32(V v) { return Lane(v, 0); }
    // Every lane of a mask is set.
    static bool All(V mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    // Lane k holds lane offset[k] (0 to kPixels - 1) of v.
    static V Permute32(V v, V offset)
    {
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        return _mm_setr_epi32(int(lanes[Lane(offset, 0)]), int(lanes[Lane(offset, 1)]), int(lanes[Lane(offset, 2)]),
                              int(lanes[Lane(offset, 3)]));
    }
    // Every pixel's top byte is 255.
    static bool AllOpaque(V d)
    {
        const V full = _mm_cmpeq_epi32(_mm_or_si128(d, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi32(-1));
        return _mm_movemask_epi8(full) == 0xFFFF;
    }
    // Every pixel is zero.
    static bool AllZero(V d) { return _mm_movemask_epi8(_mm_cmpeq_epi32(d, _mm_setzero_si128())) == 0xFFFF; }

private:
    // 32-bit lane k of v.
    static uint32_t Lane(V v, int k)
    {
        switch (k) {
        case 0:
            return uint32_t(_mm_cvtsi128_si32(v));
        case 1:
            return uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(v, 0x55)));
        case 2:
            return uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(v, 0xAA)));
        default:
            return uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(v, 0xFF)));
        }
    }
};

} // namespace Kova

/*
 * Wraps AVX2 intrinsics as static functions, so a kernel template can take the whole set as one
 * type. Low16 and High16 widen channels to 16 bits, the arithmetic runs on those lanes, and Pack16
 * narrows them again. Unpacks, packs and byte shuffles work in each 128-bit half apart: Low16
 * holds pixels 0, 1, 4, 5 and High16 pixels 2, 3, 6, 7. Pack16 restores the pixel order only when
 * given the two halves in that order.
 */
#pragma once

// The operations of SimdOpsSse2.h for AVX2: eight 32-bit pixels per vector.
// Included only by the files built with AVX2 enabled (named *Avx2.cpp),
// whose functions run only where the processor has it.

#include <immintrin.h>

#include <cstdint>

namespace Kova {

struct Avx2Ops {
    using V = __m256i;
    static constexpr int kPixels = 8;

    // No 32-byte alignment is needed, but all eight pixels from p on must be readable.
    static V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static V Splat32(uint32_t x) { return _mm256_set1_epi32(int(x)); }
    static V Splat16(uint32_t x) { return _mm256_set1_epi16(short(x)); }
    static V Channels16(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
    {
        // The intrinsic takes its highest lane first, so the arguments run backwards and b lands
        // in each pixel's lowest lane.
        return _mm256_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b),
                                short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b));
    }
    static V Zero() { return _mm256_setzero_si256(); }
    static V Low16(V v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static V High16(V v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    // Lanes are read as signed: 300 becomes 255, but 0x8000 or more becomes 0.
    static V Pack16(V low, V high) { return _mm256_packus_epi16(low, high); }
    // Keeps the low 16 bits, enough for 255 x 255 = 65025.
    static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Shr16(V a, int n) { return _mm256_srli_epi16(a, n); }
    static V Shl16(V a, int n) { return _mm256_slli_epi16(a, n); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V AddSat8(V a, V b) { return _mm256_adds_epu8(a, b); }
    static V SubSat8(V a, V b) { return _mm256_subs_epu8(a, b); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Shl32(V a, int n) { return _mm256_slli_epi32(a, n); }
    static V Shr32(V a, int n) { return _mm256_srli_epi32(a, n); }
    static V SumsToBytes(const uint32_t* sums)
    {
        // Named loads rather than a loop over an array, which the compiler
        // may keep on the stack and read back.
        return SumsToBytes(Load(sums), Load(sums + 8), Load(sums + 16), Load(sums + 24));
    }
    // The same for sums already in registers, pixel by pixel in order.
    static V SumsToBytes(V s0, V s1, V s2, V s3)
    {
        const auto q = [](V s) { return _mm256_srli_epi32(s, 16); };
        // Each input holds two pixels, one per half, so the packs leave the order 0, 2, 4, 6, 1,
        // 3, 5, 7.
        const V bytes = _mm256_packus_epi16(_mm256_packs_epi32(q(s0), q(s1)), _mm256_packs_epi32(q(s2), q(s3)));
        // The packs work within each 128-bit half: put the pixels back in order.
        return _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    }
    static V Equal32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    static V Greater32(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
    // The blend looks at the top bit of each mask byte, so a mask must be all ones or all zeros
    // per lane, as the compares make it.
    static V Select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
    static V Alpha16(V x) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF); }
    // Alpha16(Low16(x)) and Alpha16(High16(x)), each in one shuffle.
    static V AlphaLow16(V x)
    {
        // An index of -1 writes a zero byte, so each pair "3, -1" is the first pixel's alpha as a
        // 16-bit value.
        return _mm256_shuffle_epi8(x, _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3,
                                                       -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1));
    }
    static V AlphaHigh16(V x)
    {
        return _mm256_shuffle_epi8(x, _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                                       11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1));
    }
    static V AlphaPairs16(V x)
    {
        // An alpha of 0x80 gives the word 0x00800080.
        const V alphaBytes = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                                              7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
        return _mm256_shuffle_epi8(x, alphaBytes);
    }
    static V Sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
    static V Sra32(V a, int n) { return _mm256_srai_epi32(a, n); }
    static V Mul32(V a, V b) { return _mm256_mullo_epi32(a, b); }
    static V MulHi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V Min32(V a, V b) { return _mm256_min_epi32(a, b); }
    static V Max32(V a, V b) { return _mm256_max_epi32(a, b); }
    static V LessU32(V a, V b)
    {
        // The compare is signed; flipping the top bits makes it follow unsigned order. For a = 1
        // and b = 0x80000000 it tests 0 > 0x80000001 (negative), which is true.
        const V flip = _mm256_set1_epi32(int(0x80000000u));
        return _mm256_cmpgt_epi32(_mm256_xor_si256(b, flip), _mm256_xor_si256(a, flip));
    }
    static V Ramp32(uint32_t start, uint32_t step)
    {
        // With start 10 and step 3 the lanes hold 10, 13, 16 up to 31.
        return _mm256_add_epi32(
            _mm256_set1_epi32(int(start)),
            _mm256_mullo_epi32(_mm256_set1_epi32(int(step)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    }
    static V Gather32(const uint32_t* base, V index)
    {
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4);
    }
    static V GatherWhere32(const uint32_t* base, V index, V mask)
    {
        // Lanes whose mask is clear keep the zero source and load nothing, so their index may
        // point anywhere.
        return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(base), index, mask, 4);
    }
    static uint32_t First32(V v) { return uint32_t(_mm256_cvtsi256_si32(v)); }
    // The byte mask fills all 32 bits of the int, so a full one equals -1.
    static bool All(V mask) { return _mm256_movemask_epi8(mask) == -1; }
    // Lanes may cross the 128-bit halves here, unlike in the byte shuffles.
    static V Permute32(V v, V offset) { return _mm256_permutevar8x32_epi32(v, offset); }
    static bool AllOpaque(V d)
    {
        // Filling the three lower bytes leaves alpha to decide: only 255 there makes the whole
        // word equal -1.
        const V full = _mm256_cmpeq_epi32(_mm256_or_si256(d, _mm256_set1_epi32(0x00FFFFFF)), _mm256_set1_epi32(-1));
        return _mm256_movemask_epi8(full) == -1;
    }
    static bool AllZero(V d) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(d, _mm256_setzero_si256())) == -1; }
};

} // namespace Kova

#pragma once

// Row kernels of the software blits: four pixels at a time with SSE2 where
// the processor has it, one at a time otherwise. Both forms give exactly
// the per-pixel results of PixelBlend.h (every product of two bytes fits a
// 16-bit lane, so nothing wraps).

#include <cstdint>

#include "KovaAppFramework/graphics/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kova::BlitRows {

// Over an opaque destination: (s x a + d x (256 - a)) >> 8, alpha 255.
inline void BlendOpaque(uint32_t* out, const uint32_t* src, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    auto half = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        __m128i mixed = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(k256, a)));
        return _mm_srli_epi16(mixed, 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < n; ++i)
        out[i] = Pixel::BlendOpaque(out[i], src[i], src[i] >> 24);
}

// Additive: each colour channel s, times its factor (0-256, 256 = as is)
// and, with useAlpha, times the source alpha, each shifted down 8 bits,
// then added with saturation; the destination alpha is kept.
inline void Add(uint32_t* out, const uint32_t* src, int n, const uint32_t factor[3], bool useAlpha)
{
    bool tinted = factor[0] != 256 || factor[1] != 256 || factor[2] != 256;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colorMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i tint = _mm_set_epi16(0, short(factor[0]), short(factor[1]), short(factor[2]), 0, short(factor[0]),
                                       short(factor[1]), short(factor[2]));
    auto half = [&](__m128i s) {
        __m128i add = s;
        if (tinted)
            add = _mm_srli_epi16(_mm_mullo_epi16(add, tint), 8);
        if (useAlpha)
            add = _mm_srli_epi16(_mm_mullo_epi16(add, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF)), 8);
        return add;
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i add = s;
        if (tinted || useAlpha)
            add = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero)), half(_mm_unpackhi_epi8(s, zero)));
        add = _mm_and_si128(add, colorMask);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_adds_epu8(d, add));
    }
#endif
    for (; i < n; ++i) {
        uint32_t s = src[i], add = s;
        if (tinted)
            add = ((((s >> 16) & 0xFF) * factor[0] >> 8) << 16) | ((((s >> 8) & 0xFF) * factor[1] >> 8) << 8) |
                  ((s & 0xFF) * factor[2] >> 8);
        if (useAlpha)
            add = Pixel::ScaleRGB(add, s >> 24);
        out[i] = Pixel::AddRGB(out[i], add);
    }
}

} // namespace Kova::BlitRows

#pragma once

// Integer pixel arithmetic shared by the software blitters. Every function
// gives exactly the result of the division it replaces (checked over the
// whole input range by the tests).

#include <cstdint>

#include "KovaAppFramework/graphics/ImageRegistry.h"

namespace Kova::Pixel {

// floor(x / 255) for 0 <= x <= 65534 (every product of two bytes), without a division.
inline constexpr uint32_t Div255(uint32_t x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// ceil(2^32 / n) for n = 1..255 (entry 0 unused): floor(x / n) is then
// (x * table[n]) >> 32 for every x up to 65535.
struct ReciprocalTable {
    uint64_t mValue[256];
    constexpr ReciprocalTable() : mValue()
    {
        for (uint64_t n = 1; n < 256; ++n)
            mValue[n] = ((uint64_t(1) << 32) + n - 1) / n;
    }
};
inline constexpr ReciprocalTable kReciprocal{};

// floor(x / n) for 0 <= x <= 65535 and 1 <= n <= 255.
inline constexpr uint32_t DivSmall(uint32_t x, uint32_t n)
{
    return uint32_t((uint64_t(x) * kReciprocal.mValue[n]) >> 32);
}

inline constexpr uint32_t kRB = 0x00FF00FF;
inline constexpr uint32_t kG = 0x0000FF00;

// Mixes the colour channels: (s x k + d x (256 - k)) >> 8 per channel, red
// and blue as one masked pair; k in 0..256.
inline constexpr uint32_t MixRGB(uint32_t s, uint32_t d, uint32_t k)
{
    uint32_t rb = (((s & kRB) * k + (d & kRB) * (256 - k)) >> 8) & kRB;
    uint32_t g = (((s & kG) * k + (d & kG) * (256 - k)) >> 8) & kG;
    return rb | g;
}

// Alpha-correct blend of colour s (alpha byte ignored) at alpha a (1-255)
// over destination pixel d: N = D + (255 - D) a / 255, k = a 255 / N.
inline constexpr uint32_t BlendOver(uint32_t d, uint32_t s, uint32_t a)
{
    uint32_t da = d >> 24;
    // Over an opaque pixel N is 255 and k is a: skip the two divisions.
    if (da == 255)
        return 0xFF000000u | MixRGB(s, d, a);
    uint32_t n = da + Div255((255 - da) * a);
    uint32_t k = DivSmall(a * 255, n);
    return (n << 24) | MixRGB(s, d, k);
}

// Blend over a destination known to be opaque: result alpha 255.
inline constexpr uint32_t BlendOpaque(uint32_t d, uint32_t s, uint32_t a)
{
    return 0xFF000000u | MixRGB(s, d, a);
}

// Saturating add of one channel through the application's table.
inline uint32_t AddChannel(uint32_t d, uint32_t add)
{
    return gAddTable[d + add];
}

// The saturation table applied to the three colour channels at once:
// min(255, d + add) per channel, the destination alpha kept. Each channel
// sum fits its 16-bit lane, and a lane that passed 255 is filled with 0xFF.
inline constexpr uint32_t AddRGB(uint32_t d, uint32_t add)
{
    uint32_t rb = (d & kRB) + (add & kRB);
    uint32_t rbOver = rb & 0x01000100u;
    rb = (rb | (rbOver - (rbOver >> 8))) & kRB;
    uint32_t g = (d & kG) + (add & kG);
    uint32_t gOver = g & 0x00010000u;
    g = (g | (gOver - (gOver >> 8))) & kG;
    return (d & 0xFF000000u) | rb | g;
}

// Each colour channel times a (0-256) shifted down 8 bits, as one masked pair and green.
inline constexpr uint32_t ScaleRGB(uint32_t s, uint32_t a)
{
    return ((((s & kRB) * a) >> 8) & kRB) | ((((s & kG) * a) >> 8) & kG);
}

} // namespace Kova::Pixel

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/PixelBlend.h"

using namespace Kova;

namespace {

// The table and shift forms must equal the divisions they replace over
// their whole input range.
TEST(PixelBlendTest, Div255IsExactUpTo65534) {
    for (uint32_t x = 0; x <= 65534; ++x)
        ASSERT_EQ(Pixel::Div255(x), x / 255) << x;
}

TEST(PixelBlendTest, ReciprocalDivisionIsExact) {
    int wrong = 0;
    for (uint32_t n = 1; n < 256; ++n)
        for (uint32_t x = 0; x <= 65535; ++x)
            wrong += Pixel::DivSmall(x, n) != x / n;
    EXPECT_EQ(wrong, 0);
}

// A naive per-channel form of the alpha-correct blend, written from the rule.
uint32_t ReferenceBlendOver(uint32_t d, uint32_t s, uint32_t a) {
    uint32_t da = d >> 24;
    uint32_t n = da + (255 - da) * a / 255;
    uint32_t k = a * 255 / n;
    uint32_t out = n << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= ((sc * k + dc * (256 - k)) >> 8) << shift;
    }
    return out;
}

TEST(PixelBlendTest, BlendOverMatchesTheRuleForAllAlphas) {
    const uint32_t colors[] = {0x00000000, 0xFFFFFFFF, 0x80FF0000, 0x12345678, 0xFE00FF7F, 0x01010101};
    int wrong = 0;
    for (uint32_t d : colors)
        for (uint32_t s : colors)
            for (uint32_t da = 0; da < 256; ++da)
                for (uint32_t a = 1; a < 256; ++a) {
                    uint32_t dest = (d & 0xFFFFFF) | (da << 24);
                    wrong += Pixel::BlendOver(dest, s, a) != ReferenceBlendOver(dest, s, a);
                }
    EXPECT_EQ(wrong, 0);
}

TEST(PixelBlendTest, SaturationTable) {
    EXPECT_EQ(gAddTable[0], 0);
    EXPECT_EQ(gAddTable[255], 255);
    EXPECT_EQ(gAddTable[256], 255);
    EXPECT_EQ(gAddTable[511], 255);
    EXPECT_EQ(gAddTable[200 + 255], 255);
}

} // namespace

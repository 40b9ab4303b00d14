#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "KovaAppFramework/graphics/BlitRows.h"
#include "KovaAppFramework/graphics/PixelBlend.h"

using namespace Kova;

namespace {

// The table and shift forms must equal the divisions they replace over
// their whole input range.
TEST(PixelBlendTest, Div255IsExactUpTo65534)
{
    for (uint32_t x = 0; x <= 65534; ++x)
        ASSERT_EQ(Pixel::Div255(x), x / 255) << x;
}

TEST(PixelBlendTest, ReciprocalDivisionIsExact)
{
    int wrong = 0;
    for (uint32_t n = 1; n < 256; ++n)
        for (uint32_t x = 0; x <= 65535; ++x)
            wrong += Pixel::DivSmall(x, n) != x / n;
    EXPECT_EQ(wrong, 0);
}

// A naive per-channel form of the alpha-correct blend, written from the rule.
uint32_t ReferenceBlendOver(uint32_t d, uint32_t s, uint32_t a)
{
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

TEST(PixelBlendTest, BlendOverMatchesTheRuleForAllAlphas)
{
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

TEST(PixelBlendTest, SaturationTable)
{
    EXPECT_EQ(gAddTable[0], 0);
    EXPECT_EQ(gAddTable[255], 255);
    EXPECT_EQ(gAddTable[256], 255);
    EXPECT_EQ(gAddTable[511], 255);
    EXPECT_EQ(gAddTable[200 + 255], 255);
}

} // namespace

namespace {

// The packed forms must equal the per-channel table and shift over every
// pair of channel values.
TEST(PixelBlendTest, PackedAddAndScaleMatchPerChannel)
{
    int wrong = 0;
    for (uint32_t d = 0; d < 256; ++d)
        for (uint32_t v = 0; v < 256; ++v) {
            uint32_t dest = 0x5A000000u | (d << 16) | (v << 8) | (255 - d);
            uint32_t add = 0x12000000u | (v << 16) | (d << 8) | (255 - v);
            uint32_t expected = 0x5A000000u | (uint32_t(gAddTable[d + v]) << 16) | (uint32_t(gAddTable[v + d]) << 8) |
                                gAddTable[(255 - d) + (255 - v)];
            wrong += Pixel::AddRGB(dest, add) != expected;
            uint32_t scaled = ((d * v >> 8) << 16) | (((255 - d) * v >> 8) << 8) | ((d ^ 0x55) * v >> 8);
            wrong += Pixel::ScaleRGB((d << 16) | ((255 - d) << 8) | (d ^ 0x55), v) != scaled;
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace

namespace {

// The row kernels (four pixels at a time where SIMD is available) against
// the per-pixel rules, over random rows of odd lengths.
TEST(BlitRowsTest, KernelsMatchThePerPixelRules)
{
    std::mt19937 random(1234);
    const uint32_t factors[][3] = {{256, 256, 256}, {200, 0, 128}, {255, 1, 256}};
    int wrong = 0;
    for (int n : {1, 3, 4, 5, 37, 64}) {
        for (int round = 0; round < 50; ++round) {
            std::vector<uint32_t> src(static_cast<size_t>(n)), dest(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                src[size_t(i)] = random();
                dest[size_t(i)] = random();
            }
            std::vector<uint32_t> out = dest;
            BlitRows::BlendOpaque(out.data(), src.data(), n);
            for (int i = 0; i < n; ++i)
                wrong += out[size_t(i)] != Pixel::BlendOpaque(dest[size_t(i)], src[size_t(i)], src[size_t(i)] >> 24);
            for (const auto& factor : factors)
                for (bool useAlpha : {false, true}) {
                    out = dest;
                    BlitRows::Add(out.data(), src.data(), n, factor, useAlpha);
                    for (int i = 0; i < n; ++i) {
                        uint32_t s = src[size_t(i)], d = dest[size_t(i)], a = s >> 24;
                        uint32_t expected = d & 0xFF000000u;
                        for (int c = 0; c < 3; ++c) {
                            int shift = 16 - 8 * c;
                            uint32_t add = (((s >> shift) & 0xFF) * factor[c]) >> 8;
                            if (useAlpha)
                                add = (a * add) >> 8;
                            expected |= uint32_t(gAddTable[((d >> shift) & 0xFF) + add]) << shift;
                        }
                        wrong += out[size_t(i)] != expected;
                    }
                }
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace

#include <gtest/gtest.h>

#include <algorithm>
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

// The row kernels of every level this processor runs against the
// per-pixel rules, over random rows of odd lengths.
void CheckKernelsMatchThePerPixelRules(const BlitRowKernels& rows)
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
            rows.mBlendOpaque(out.data(), src.data(), n);
            for (int i = 0; i < n; ++i)
                wrong += out[size_t(i)] != Pixel::BlendOpaque(dest[size_t(i)], src[size_t(i)], src[size_t(i)] >> 24);
            for (const auto& factor : factors)
                for (bool useAlpha : {false, true}) {
                    out = dest;
                    rows.mAdd(out.data(), src.data(), n, factor, useAlpha);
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

TEST(BlitRowsTest, KernelsMatchThePerPixelRules)
{
    for (int level = 0; level <= int(DetectedSimdLevel()); ++level) {
        SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
        CheckKernelsMatchThePerPixelRules(BlitRowKernelsFor(SimdLevel(level)));
    }
}

// Rows whose destinations mix opaque and translucent pixels, so that the
// vector kernels meet both their own blocks and the blocks they hand back.
std::vector<uint32_t> MixedRow(std::mt19937& random, int n, int opaqueEvery)
{
    std::vector<uint32_t> row(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        uint32_t p = random();
        if (opaqueEvery > 0 && i % opaqueEvery != 0)
            p |= 0xFF000000u;
        row[size_t(i)] = p;
    }
    return row;
}

// Additive factors: white (256), the ends of the range and uneven mixes.
const uint32_t kAddFactors[][3] = {{256, 256, 256}, {0, 1, 255}, {255, 255, 255}, {128, 256, 17}, {256, 0, 256}};

TEST(BlitRowsTest, VectorKernelsMatchTheScalarOnes)
{
    std::mt19937 random(99);
    const BlitRowKernels& scalar = BlitRowKernelsFor(SimdLevel::Scalar);
    const uint32_t tints[][4] = {{255, 255, 255, 255}, {200, 150, 100, 255}, {3, 255, 77, 128}, {10, 20, 30, 1}};
    for (int level = 1; level <= int(DetectedSimdLevel()); ++level) {
        SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
        const BlitRowKernels& vector = BlitRowKernelsFor(SimdLevel(level));
        for (int n = 0; n <= 27; ++n)
            for (int opaqueEvery : {0, 1, 7}) {
                const std::vector<uint32_t> dest = MixedRow(random, n + 1, opaqueEvery);
                const std::vector<uint32_t> src = MixedRow(random, n + 1, 3);
                // From the second pixel on, so the rows start off the vector alignment.
                auto same = [&](auto call) {
                    std::vector<uint32_t> a = dest, b = dest;
                    call(scalar, a.data() + 1);
                    call(vector, b.data() + 1);
                    return a == b;
                };
                const uint32_t* s = src.data() + 1;
                EXPECT_TRUE(same([&](const BlitRowKernels& k, uint32_t* out) { k.mBlendOver(out, s, n); })) << n;
                for (const auto& tint : tints)
                    EXPECT_TRUE(same([&](const BlitRowKernels& k, uint32_t* out) { k.mBlendTinted(out, s, n, tint); }))
                        << n;
                EXPECT_TRUE(same([&](const BlitRowKernels& k, uint32_t* out) { k.mFill(out, n, src[0]); })) << n;
                for (uint32_t alpha : {1u, 128u, 254u})
                    EXPECT_TRUE(same([&](const BlitRowKernels& k, uint32_t* out) {
                        k.mFillBlend(out, n, src[0], alpha);
                    })) << n;
            }
    }
}

// The additive kernels line their stores up with the destination's vectors
// and finish a row with one vector ending at its end: rows at every start
// within a vector, of every width up to a few vectors, change exactly the
// scalar kernel's pixels and nothing around them.
TEST(BlitRowsTest, AdditiveVectorKernelsMatchAtEveryStartAndWidth)
{
    std::mt19937 random(7);
    const BlitRowKernels& scalar = BlitRowKernelsFor(SimdLevel::Scalar);
    const std::vector<uint32_t> dest = MixedRow(random, 64, 5), src = MixedRow(random, 64, 3);
    for (int level = 1; level <= int(DetectedSimdLevel()); ++level) {
        SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
        const BlitRowKernels& vector = BlitRowKernelsFor(SimdLevel(level));
        for (int start = 0; start < 8; ++start)
            for (int n = 0; n <= 40; ++n)
                for (const auto& factor : kAddFactors)
                    for (bool useAlpha : {false, true}) {
                        std::vector<uint32_t> expected = dest, actual = dest;
                        scalar.mAdd(expected.data() + start, src.data() + 8 - start, n, factor, useAlpha);
                        vector.mAdd(actual.data() + start, src.data() + 8 - start, n, factor, useAlpha);
                        EXPECT_EQ(actual, expected) << "start " << start << " width " << n << " useAlpha " << useAlpha;
                    }
    }
}

// The additive kernels work on the channels in place inside each word: every
// channel value against every alpha, over destinations near saturation and
// not, at every factor, gives the scalar pixels.
TEST(BlitRowsTest, AdditiveVectorKernelsMatchForEveryChannelAndAlpha)
{
    std::vector<uint32_t> src, dest;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c) {
            src.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c ^ a));
            dest.push_back((c * 2654435761u) ^ (a << 9));
        }
    const int n = int(src.size());
    const BlitRowKernels& scalar = BlitRowKernelsFor(SimdLevel::Scalar);
    for (int level = 1; level <= int(DetectedSimdLevel()); ++level) {
        SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
        for (const auto& factor : kAddFactors)
            for (bool useAlpha : {false, true}) {
                std::vector<uint32_t> expected = dest, actual = dest;
                scalar.mAdd(expected.data(), src.data(), n, factor, useAlpha);
                BlitRowKernelsFor(SimdLevel(level)).mAdd(actual.data(), src.data(), n, factor, useAlpha);
                const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin());
                EXPECT_TRUE(diff.first == actual.end())
                    << "pixel " << (diff.first - actual.begin()) << " factors " << factor[0] << " " << factor[1] << " "
                    << factor[2] << " useAlpha " << useAlpha;
            }
    }
}

} // namespace

// The rasteriser's vector sampling and blend rows against the scalar ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "KovaAppFramework/raster/RasterBlendRows.h"

using namespace Kova;

namespace {

// Every width up to three vectors, rows starting off the vector alignment,
// destinations opaque, translucent and mixed, weights of every kind.
TEST(RasterBlendRows, VectorRowsMatchTheScalarOne)
{
    std::mt19937 random(5);
    const RasterBlendKernels& scalar = RasterBlendKernelsFor(SimdLevel::Scalar);
    for (int level = 1; level <= int(DetectedSimdLevel()); ++level) {
        SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
        const RasterBlendKernels& vector = RasterBlendKernelsFor(SimdLevel(level));
        for (int n = 0; n <= 27; ++n)
            for (int opaqueEvery : {0, 1, 5}) {
                std::vector<uint32_t> dest(size_t(n) + 1), word(size_t(n) + 1), weight(size_t(n) + 1);
                for (size_t i = 0; i < dest.size(); ++i) {
                    dest[i] = random();
                    if (opaqueEvery > 0 && i % size_t(opaqueEvery) != 0)
                        dest[i] |= 0xFF000000u;
                    word[i] = random() & 0xFFFFFFu;
                    const uint32_t kind = random() % 4;
                    weight[i] = kind == 0 ? 0 : kind == 1 ? 256 : 1 + random() % 255;
                }
                std::vector<uint32_t> a = dest, b = dest;
                scalar.mShadedOver(a.data() + 1, word.data() + 1, weight.data() + 1, n);
                vector.mShadedOver(b.data() + 1, word.data() + 1, weight.data() + 1, n);
                EXPECT_EQ(a, b) << n;
            }
    }
}

// Texels with every alpha class the sampling treats apart: below 9, 9 to
// 239, 240 and above.
std::vector<uint32_t> Texels(std::mt19937& random, int count)
{
    std::vector<uint32_t> texels(static_cast<size_t>(count));
    for (auto& t : texels) {
        const uint32_t alpha[] = {0, 8, 9, 128, 239, 240, 255, uint32_t(random() >> 24)};
        t = (alpha[random() % 8] << 24) | (random() & 0xFFFFFFu);
    }
    return texels;
}

struct SampleCase {
    const char* mName;
    int mWidth, mHeight;
    RasterTexStep mStep;
};

// Scale only, rotated, stepping backwards, starting left of and above the
// texture, wrapping past 2^32, and coordinates far outside the texture.
const SampleCase kSampleCases[] = {
    {"scaled", 256, 256, {0x8000, 0x12345, 43691, 0}},
    {"rotated", 17, 9, {0x4000, 0x2000, 56756, 32768}},
    {"backwards", 17, 9, {0x110000, 0x80000, -30000, -7000}},
    {"before the texture", 5, 4, {-0x30000, -0x18000, 0x9000, 0x3000}},
    {"wrapping", 5, 4, {int32_t(0xFFFF0000u), 0x10000, 0x10000, 0}},
    {"far outside", 3, 2, {0x7FFF0000, int32_t(0x80000000u), 0x01000000, 0x00800000}},
    {"one texel", 1, 1, {0x6000, 0x9000, 0x5000, 0x3000}},
    {"past the rows", 7, 3, {0x50000, 0x20000, 0x10000, 0x100}},
    // Rows of one v, the scale-only walk, across a texture wide enough for
    // whole vectors of texels: up by 1.5 and 4, one to one, a step just
    // over one texel, starting before, inside and near the right side,
    // above and below the rows, and walks that would wrap.
    {"along up 1.5", 40, 5, {0x8000, 0x18000, 43690, 0}},
    {"along up 4 from the left", 40, 5, {-0x28000, 0x24000, 0x4000, 0}},
    {"along one to one", 40, 5, {0x3C000, 0x30000, 0x10000, 0}},
    {"along just over one texel", 40, 5, {0x8000, 0x10000, 0x10001, 0}},
    {"along to the right side", 40, 5, {0x1C0000, 0x8000, 0x9000, 0}},
    {"along above the rows", 40, 5, {0x8000, -0x20000, 0x6000, 0}},
    {"along below the rows", 40, 5, {0x8000, 0x58000, 0x6000, 0}},
    {"along in the last row", 40, 5, {0x2000, 0x4C000, 0x8000, 0}},
    {"along wrapping", 40, 5, {int32_t(0xFFFE0000u), 0x10000, 0x8000, 0}},
    {"along past the signed end", 40, 5, {0x7FFF0000, 0x10000, 0x8000, 0}},
    {"along backwards", 40, 5, {0x200000, 0x10000, -0x8000, 0}},
};

// Widths that cover a few vectors, with every remainder.
constexpr int kMaxRow = 45;

// The shading and blending in one pass, at every vector level, against the
// scalar shade then blend: over opaque, translucent and mixed destinations.
TEST(RasterBlendRows, VectorOverRowsMatchTheScalarOne)
{
    std::mt19937 random(17);
    const RasterBlendKernels& scalar = RasterBlendKernelsFor(SimdLevel::Scalar);
    for (const SampleCase& c : kSampleCases) {
        SCOPED_TRACE(c.mName);
        const std::vector<uint32_t> texels = Texels(random, c.mWidth * c.mHeight);
        const RasterTexture texture{texels.data(), nullptr, c.mWidth, uint32_t(texels.size()), c.mHeight};
        for (int level = 1; level <= int(DetectedSimdLevel()); ++level) {
            SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
            const RasterBlendKernels& vector = RasterBlendKernelsFor(SimdLevel(level));
            for (int n = 0; n <= kMaxRow; ++n)
                for (int opaqueEvery : {0, 1, 7})
                    for (bool bilinear : {false, true}) {
                        const auto over = bilinear ? &RasterBlendKernels::mOverBilinear
                                                   : &RasterBlendKernels::mOverNearest;
                        std::vector<uint32_t> dest(size_t(n) + 2);
                        for (size_t i = 0; i < dest.size(); ++i) {
                            dest[i] = random();
                            if (opaqueEvery > 0 && i % size_t(opaqueEvery) != 0)
                                dest[i] |= 0xFF000000u;
                        }
                        std::vector<uint32_t> a = dest, b = dest;
                        (scalar.*over)(a.data() + 1, n, texture, c.mStep);
                        (vector.*over)(b.data() + 1, n, texture, c.mStep);
                        EXPECT_EQ(a, b) << n << (bilinear ? " bilinear" : " nearest") << " opaque every "
                                        << opaqueEvery;
                    }
        }
    }
}

// The worked values of the sampling, blended over opaque grey: a texel at
// alpha 128 is scaled by it and blended at that weight, 240 is full, 8 is
// left; bilinear white at a texel centre filters to 253 with alpha 254,
// which is full.
TEST(RasterBlendRows, SamplingGivesTheFillsValues)
{
    const uint32_t texels[4] = {0x80FF0000u, 0xF0102030u, 0x08FFFFFFu, 0xFFFFFFFFu};
    const RasterTexture texture{texels, nullptr, 2, 4, 2};
    constexpr uint32_t kGrey = 0xFF808080u;
    for (int level = 0; level <= int(DetectedSimdLevel()); ++level) {
        SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
        const RasterBlendKernels& rows = RasterBlendKernelsFor(SimdLevel(level));
        // Eight pixels walking the four texels twice, so a vector takes them.
        std::vector<uint32_t> out(8, kGrey);
        rows.mOverNearest(out.data(), 8, texture, {0, 0, 0x10000, 0});
        // 0x7F + 127 x 128 / 256 red, and 127 x 128 / 256 of the grey's others.
        EXPECT_EQ(out[0], 0xFFBE3F3Fu);
        EXPECT_EQ(out[1], 0xFF102030u);
        EXPECT_EQ(out[2], kGrey);
        EXPECT_EQ(out[3], 0xFFFFFFFFu);
        EXPECT_EQ(out[4], kGrey) << "past the last texel there is none";
        std::fill(out.begin(), out.end(), kGrey);
        rows.mOverBilinear(out.data(), 8, texture, {0x18000, 0x18000, 0, 0});
        EXPECT_EQ(out[0], 0xFFFDFDFDu);
    }
}

} // namespace

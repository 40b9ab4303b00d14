// The two texel fetches of the palettised fillers on their own: where the
// nearest fetch finds a texel and where it finds none, and the bilinear
// fetch's weights at texel centres, between texels and past the border.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "KovaAppFramework/raster/RasterFiller.h"

namespace {

using namespace Kova;
using namespace Kova::RasterDetail;

// A palettised texture whose texel at index i has colour-table entry i.
struct PaletteTexture {
    std::vector<uint8_t> mIndices;
    std::array<uint32_t, 256> mTable{};
    RasterTexture mTexture;

    PaletteTexture(int width, int height, const std::vector<uint32_t>& colours)
    {
        for (size_t i = 0; i < colours.size(); ++i) {
            mIndices.push_back(uint8_t(i));
            mTable[i] = colours[i];
        }
        mTexture.mBits = mIndices.data();
        mTexture.mColorTable = mTable.data();
        mTexture.mWidth = width;
        mTexture.mHeight = height;
        mTexture.mPixelCount = uint32_t(width * height);
    }
};

constexpr int32_t kOne = 0x10000;

TEST(RasterFetchNearest, FindsTheTexelByItsBoundedIndex)
{
    // 3 x 2 texels, each its own colour.
    const PaletteTexture p(3, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0x08000006});
    struct Case {
        int32_t mU, mV;
        bool mFound;
        uint32_t mTexel;
    };
    const Case cases[] = {
        {0, 0, true, 0xFF000001},
        {kOne + 0x8000, kOne, true, 0xFF000005}, // the integer parts pick column 1, row 1
        {3 * kOne - 1, 0, true, 0xFF000003},     // the last column, just inside
        {3 * kOne, 0, true, 0xFF000004},         // past the row's end: the next row's first texel
        {-1, 0, false, 0},                       // a negative u reads as a huge column
        {0, 2 * kOne, false, 0},                 // v at the height
        {2 * kOne, kOne, true, 0x08000006},      // an almost clear texel is still found
    };
    for (const Case& c : cases) {
        uint32_t texel = 0;
        EXPECT_EQ(RasterFetchNearest<RasterTexPalette>(p.mTexture, c.mU, c.mV, texel), c.mFound) << c.mU << "," << c.mV;
        if (c.mFound) {
            EXPECT_EQ(texel, c.mTexel) << c.mU << "," << c.mV;
        }
    }
}

TEST(RasterFetchBilinear, WeighsTheFourTexelsAroundTheCentre)
{
    // Row 0: opaque white, clear white; row 1: opaque red, opaque blue.
    const PaletteTexture p(2, 2, {0xFFFFFFFF, 0x00FFFFFF, 0xFFFF0000, 0xFF0000FF});
    struct Case {
        int32_t mU, mV;
        uint32_t mA, mP;
    };
    // u and v name pixel positions; the fetch samples half a texel up and left.
    const Case cases[] = {
        {kOne / 2, kOne / 2, 254, 0xFDFDFD}, // a texel centre: one texel, A 254, 255 -> 253
        {kOne, kOne / 2, 127, 0x7E7E7E},     // half-way to the clear texel: no white bleeds in
        // Far outside: the corner texel four times, each weight a quarter
        // truncated (fractions 0x8001), so A is 4 x 63.
        {-40 * kOne, -40 * kOne, 252, 0xFBFBFB},
        {40 * kOne, 40 * kOne, 252, 0x0000FB}, // the opposite corner
        {kOne + kOne / 2, kOne / 2, 0, 0},     // the clear texel's centre
    };
    for (const Case& c : cases) {
        uint32_t a = 0, colour = 0;
        RasterFetchBilinear<RasterTexPalette>(p.mTexture, c.mU, c.mV, a, colour);
        EXPECT_EQ(a, c.mA) << c.mU << "," << c.mV;
        if (c.mA >= 9) {
            EXPECT_EQ(colour, c.mP) << c.mU << "," << c.mV;
        }
    }
}

TEST(RasterFetchBilinear, AOneTexelWideTextureUsesThatTexelForBothColumns)
{
    const PaletteTexture p(1, 2, {0xFF102030, 0xFF102030});
    uint32_t a = 0, colour = 0;
    RasterFetchBilinear<RasterTexPalette>(p.mTexture, kOne / 3, kOne, a, colour);
    EXPECT_EQ(a, 254u);
    EXPECT_EQ(colour, 0x0F1F2Fu);
}

} // namespace

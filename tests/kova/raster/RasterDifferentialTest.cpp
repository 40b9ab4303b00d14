// Every filler against the plain reference over random triangles, textures,
// colours and destinations; and every palettised filler against its ARGB
// twin drawing the palette's expansion.

#include <gtest/gtest.h>

#include <random>

#include "tests/kova/raster/RasterReference.h"

namespace Kova {
namespace {

using namespace RasterTest;

constexpr int kSide = 20;

// Channel values that sit on the thresholds the fillers test.
int EdgyByte(std::mt19937& rng)
{
    static const int kEdges[] = {0, 1, 2, 8, 9, 10, 127, 128, 129, 239, 240, 241, 242, 254, 255};
    if (rng() % 2)
        return kEdges[rng() % std::size(kEdges)];
    return int(rng() % 256);
}

uint32_t RandomArgb(std::mt19937& rng)
{
    return uint32_t(EdgyByte(rng)) << 24 | uint32_t(EdgyByte(rng)) << 16 | uint32_t(EdgyByte(rng)) << 8 |
           uint32_t(EdgyByte(rng));
}

TestTexture RandomTexture(std::mt19937& rng)
{
    const int w = 1 + int(rng() % 5);
    const int h = 1 + int(rng() % 5);
    std::vector<uint32_t> texels;
    for (int i = 0; i < w * h; ++i)
        texels.push_back(RandomArgb(rng));
    return TestTexture::FromTexels(w, h, std::move(texels));
}

// A triangle inside the destination, its corners anywhere between pixel
// positions, with texture coordinates that also reach outside the texture.
void RandomTriangle(std::mt19937& rng, RasterFixedVertex tri[3])
{
    std::uniform_int_distribution<int32_t> pos(0, (kSide - 1) << 16);
    std::uniform_int_distribution<int32_t> uv(-3 << 16, 8 << 16);
    const bool sameColor = rng() % 4 == 0;
    const uint32_t shared = RandomArgb(rng);
    for (int i = 0; i < 3; ++i) {
        tri[i] = Fixed(pos(rng), pos(rng), uv(rng), uv(rng), sameColor ? shared : RandomArgb(rng));
        if (rng() % 5 == 0)
            tri[i].mY &= ~0xFFFF; // on a row
    }
    if (rng() % 6 == 0)
        tri[2].mY = tri[1].mY; // flat top or bottom
}

RasterColor RandomColor(std::mt19937& rng)
{
    if (rng() % 4 == 0)
        return RasterColor{255, 255, 255, 255};
    return RasterColor{EdgyByte(rng), EdgyByte(rng), EdgyByte(rng), EdgyByte(rng)};
}

// One filler against the reference over many random draws.
void CheckAgainstReference(int index)
{
    const RefMode mode = RefMode::FromIndex(index);
    std::mt19937 rng(1234u + unsigned(index));
    for (int round = 0; round < 60; ++round) {
        const TestTexture texture = RandomTexture(rng);
        const RasterColor color = RandomColor(rng);
        const RasterPixelLayout layout = MakeLayout(mode.mDest == Dest16Bit ? 1 + int(rng() % 2) : Layout888);
        const uint32_t fill = RandomArgb(rng);
        Surface fast(kSide, kSide, mode.mDest != Dest16Bit, fill);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (rng() % 3 == 0)
                    fast.Set(x, y, RandomArgb(rng));
        Surface slow = fast;
        const ReferenceFiller reference(mode, texture, color, layout);
        for (int t = 0; t < 4; ++t) {
            RasterFixedVertex tri[3];
            RandomTriangle(rng, tri);
            RasterTriangleTable[index](tri, fast.Bits(), fast.Pitch(), texture.Record(mode.mTex == 2), color, layout);
            reference.Fill(tri, slow);
        }
        ASSERT_EQ(fast.All(), slow.All()) << "entry " << index << " round " << round;
    }
}

TEST(RasterDifferential, EveryFillerAgreesWithTheReference)
{
    InitRasterTable();
    for (int index = 0; index < kRasterVariantCount; ++index)
        CheckAgainstReference(index);
}

// A palettised filler against its ARGB twin drawing the expansion.
void CheckPaletteTwin(int argbIndex)
{
    const int destFormat = DestOfIndex(argbIndex);
    std::mt19937 rng(99u + unsigned(argbIndex));
    for (int round = 0; round < 40; ++round) {
        const TestTexture texture = RandomTexture(rng);
        const RasterColor color = RandomColor(rng);
        const RasterPixelLayout layout = MakeLayout(destFormat == Dest16Bit ? Layout565 : Layout888);
        Surface argb(kSide, kSide, destFormat != Dest16Bit, RandomArgb(rng));
        Surface palette = argb;
        for (int t = 0; t < 4; ++t) {
            RasterFixedVertex tri[3];
            RandomTriangle(rng, tri);
            RasterTriangleTable[argbIndex](tri, argb.Bits(), argb.Pitch(), texture.Record(false), color, layout);
            RasterTriangleTable[argbIndex + 54](tri, palette.Bits(), palette.Pitch(), texture.Record(true), color,
                                                layout);
        }
        ASSERT_EQ(argb.All(), palette.All()) << "entries " << argbIndex << " and " << argbIndex + 54;
    }
}

TEST(RasterPaletteEquivalence, All54PalettisedFillersDrawLikeTheExpansion)
{
    InitRasterTable();
    for (int index = 18; index < 72; ++index)
        CheckPaletteTwin(index);
}

} // namespace
} // namespace Kova

namespace Kova {
namespace {

using namespace RasterTest;

// Truncation carries the colour a fraction below 0 at the far edge of this
// triangle (two black corners, one white). Every per-vertex entry must read
// that as 0, as the reference does, not as 65535.
TEST(RasterPerVertexColor, DriftBelowZeroIsClampedInAll42Entries)
{
    InitRasterTable();
    const TestTexture texture = TestTexture::FromTexels(1, 1, {0xFFFFFFFF});
    const RasterColor white{255, 255, 255, 255};
    const RasterFixedVertex tri[3] = {Fixed(3090333, 133706, 0x8000, 0x8000, 0xFF000000),
                                      Fixed(694966, 1183941, 0x8000, 0x8000, 0xFF000000),
                                      Fixed(1763200, 126173, 0x8000, 0x8000, 0xFFFFFFFF)};
    int checked = 0;
    for (int index = 0; index < kRasterVariantCount; ++index) {
        const RefMode mode = RefMode::FromIndex(index);
        if (mode.mColor != ColorPerVertex)
            continue;
        const RasterPixelLayout layout = MakeLayout(mode.mDest == Dest16Bit ? Layout565 : Layout888);
        Surface fast(64, 64, mode.mDest != Dest16Bit, 0);
        Surface slow = fast;
        RasterTriangleTable[index](tri, fast.Bits(), fast.Pitch(), texture.Record(mode.mTex == 2), white, layout);
        ReferenceFiller(mode, texture, white, layout).Fill(tri, slow);
        EXPECT_EQ(fast.All(), slow.All()) << "entry " << index;
        ++checked;
    }
    EXPECT_EQ(checked, 42);
}

} // namespace
} // namespace Kova

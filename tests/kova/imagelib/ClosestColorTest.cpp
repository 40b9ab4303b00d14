/*
 * Checks the palette search behind GetClosestColorHelper against a plain scan of all 256 entries,
 * with and without its cache. Distance and BestDistance are the reference: an opaque pixel is
 * matched among opaque entries by colour, any other pixel among the non-opaque ones by colour and
 * alpha. Further tests pin down what happens when that group is empty, fully transparent pixels,
 * the helper chosen by CreateClosestColorHelper and the constants of ColorMapHash.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "KovaAppFramework/graphics/imagelib/ClosestColor.h"

namespace Kova {
namespace {

using Mapper = ImageLib::GetClosestColorHelper<ImageLib::ColorMapHash, false>;
using UncachedMapper = ImageLib::GetClosestColorHelper<ImageLib::ColorMapHash, true>;

int Channel(uint32_t c, int shift)
{
    return int((c >> shift) & 0xFF);
}

// Sum of squared channel differences: 0xFF000000 and 0xFF010203 are 1 + 4 + 9 = 14 apart. With
// alpha the largest sum is 4 * 255 * 255 = 260100, well within an int.
int Distance(uint32_t a, uint32_t b, bool withAlpha)
{
    int d = 0;
    for (int shift = withAlpha ? 24 : 16; shift >= 0; shift -= 8)
        d += (Channel(a, shift) - Channel(b, shift)) * (Channel(a, shift) - Channel(b, shift));
    return d;
}

// The smallest distance over the entries the search may pick from.
int BestDistance(const uint32_t* palette, uint32_t pixel)
{
    const bool opaque = (pixel >> 24) == 255;
    int best = INT_MAX;
    for (int i = 0; i < 256; ++i) {
        // Both sides must be opaque or both not. If no entry qualifies, the result stays INT_MAX,
        // which callers must test for.
        if (((palette[i] >> 24) == 255) == opaque)
            best = std::min(best, Distance(palette[i], pixel, !opaque));
    }
    return best;
}

TEST(ClosestColor, SearchFindsTheNearestEntryForEverySortKey)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        uint32_t palette[256] = {};
        // With fewer than 256 entries the rest stay 0 and count as non-opaque candidates, in the
        // reference as well as in the search.
        const int count = 1 + int(random() % 256);
        for (int i = 0; i < count; ++i) {
            // Translucent entries keep alpha above 0: among fully transparent
            // entries only the last sorted one is a candidate, and the unused
            // entries (value 0) are all alike.
            const uint32_t alpha = random() % 3 == 0 ? uint32_t(1 + random() % 254) : 255u;
            palette[i] = alpha << 24 | (random() & 0xFFFFFF);
        }
        const int sortKey = int(random() % 5); // 0 and 4 are clamped
        Mapper cached(palette, sortKey, 0);
        UncachedMapper uncached(palette, sortKey, 0);
        for (int p = 0; p < 500; ++p) {
            const uint32_t alpha = p % 4 == 0 ? uint32_t(1 + random() % 254) : 255u;
            const uint32_t pixel = alpha << 24 | (random() & 0xFFFFFF);
            const int best = BestDistance(palette, pixel);
            if (best == INT_MAX)
                continue; // no entry in the pixel's range: see the fallback test
            const int index = cached.MapColor(pixel);
            // Compares distances rather than indices, since several entries may be equally near
            // and the search may return any of them.
            EXPECT_EQ(Distance(palette[index], pixel, alpha != 255), best) << std::hex << pixel;
            EXPECT_EQ(uncached.MapColor(pixel), index) << "the cache must not change answers";
            // Asks again for a pixel just mapped, so that the cache has a chance to answer.
            EXPECT_EQ(cached.MapColor(pixel), index);
        }
    }
}

TEST(ClosestColor, FallsBackToAllEntriesWhenThePixelsRangeIsEmpty)
{
    // Only translucent entries, all 256 used: an opaque pixel has no candidate.
    uint32_t translucent[256];
    for (int i = 0; i < 256; ++i)
        translucent[i] = 0x80000000u | uint32_t(i);
    // The only red entry among shades of blue, so it matches the opaque red pixel in everything
    // but alpha.
    translucent[77] = 0x80FF0000;
    Mapper mapper(translucent, 1, 0);
    EXPECT_EQ(mapper.MapColor(0xFFFF0000), 77);

    // Only opaque entries: a translucent pixel has no candidate.
    uint32_t opaque[256];
    for (int i = 0; i < 256; ++i)
        opaque[i] = 0xFF000000u | uint32_t(i) << 8;
    // The reverse case: one red entry among opaque greens, looked up with a half transparent red.
    opaque[200] = 0xFFFF0000;
    Mapper opaqueMapper(opaque, 3, 0);
    EXPECT_EQ(opaqueMapper.MapColor(0x80FF0000), 200);
}

TEST(ClosestColor, TransparentPixelsTakeTheLowestAlphaEntry)
{
    uint32_t palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = 0xFF000000u | uint32_t(i);
    // Entries 9 and 4 share the lowest alpha, 0x10, and both pixels must get entry 4.
    palette[9] = 0x10FFFFFF;
    palette[4] = 0x10000000;
    Mapper mapper(palette, 2, 0);
    EXPECT_EQ(mapper.MapColor(0x00123456), 4);
    EXPECT_EQ(mapper.MapColor(0x00000000), 4);
}

TEST(ClosestColor, SingleEntryPaletteMapsEveryOpaquePixelToIt)
{
    // The other 255 entries are 0. Their colour equals the black pixel's, but with alpha 0 they
    // are no candidates for an opaque pixel.
    uint32_t palette[256] = {0xFF808080};
    auto mapper = CreateClosestColorHelper(PaletteMapParams(palette, 1));
    const uint32_t pixels[3] = {0xFF000000, 0xFFFFFFFF, 0xFF123456};
    // Starts at 9 so that an index left unwritten would fail the checks.
    uint8_t indices[3] = {9, 9, 9};
    mapper->MapToPalette(pixels, indices, 3);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 0);
    EXPECT_EQ(indices[2], 0);
}

TEST(ClosestColor, FiveSixFiveMaskMapsEachCellAsOne)
{
    uint32_t palette[256] = {};
    for (int i = 0; i < 256; ++i)
        palette[i] = 0xFF000000u | uint32_t(i * 0x010307) % 0x1000000;
    auto mapper = CreateClosestColorHelper(PaletteMapParams(kPaletteMask565, 0, palette, 1));
    // The 565 mask must select the specialised helper, and the parameters without a mask, further
    // down, must not.
    EXPECT_NE(dynamic_cast<ImageLib::GetClosestColorHelper565*>(mapper.get()), nullptr);
    // Differ only in the low 3 bits of red and blue and the low 2 of green.
    const uint32_t pixels[2] = {0xFF406080, 0xFF476387};
    uint8_t indices[2] = {};
    mapper->MapToPalette(pixels, indices, 2);
    EXPECT_EQ(indices[0], indices[1]);
    auto plain = CreateClosestColorHelper(PaletteMapParams(palette, 1));
    EXPECT_EQ(dynamic_cast<ImageLib::GetClosestColorHelper565*>(plain.get()), nullptr);
}

TEST(ClosestColor, HashTypesSelectTheirGeneratorPair)
{
    // Types 0 and 5 expect the same pair; the others listed each have their own.
    const struct {
        int mType;
        uint32_t mMultiplier, mIncrement;
    } cases[] = {{1, 1664525, 1013904223}, {2, 22695477, 1}, {3, 1103515245, 12345},
                 {4, 134775813, 1},        {6, 69069, 1},    {0, 214013, 2531011},
                 {5, 214013, 2531011}};
    for (const auto& c : cases) {
        auto hash = std::make_unique<ImageLib::ColorMapHash>(c.mType);
        EXPECT_EQ(hash->mMultiplier, c.mMultiplier) << c.mType;
        EXPECT_EQ(hash->mIncrement, c.mIncrement) << c.mType;
    }
}

} // namespace
} // namespace Kova

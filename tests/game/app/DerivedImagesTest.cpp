// Outline pictures and grey copies.

#include "game/app/DerivedImages.h"

#include "tests/game/GameTestSupport.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::MakeSolidImage;

// The bounding box of the pixels whose alpha is at least minAlpha.
Rect OpaqueBounds(MemoryImage& image, uint32_t minAlpha)
{
    // The box starts inside out, so the first matching pixel sets all four edges, and a right edge
    // still at -1 means that no pixel matched.
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if ((GetImagePixel(&image, x, y) >> 24) >= minAlpha)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // The edges are inclusive, hence the + 1: columns 2 to 15 make a width of 14.
    return right < 0 ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
}

// Counts exact matches only, unlike the "at least" test of OpaqueBounds, so a pixel of alpha 255
// does not count towards 64.
int CountAlpha(MemoryImage& image, uint32_t alpha)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += (GetImagePixel(&image, x, y) >> 24) == alpha;
    return n;
}

// One row per thickness t. The result is 10 + 2t pixels wide, with the source placed at (t, t).
// For t = 4 that is 18, with the source at columns 4 to 13; growing it by t - 2 = 2 on each side
// gives columns 2 to 15, which is Rect(2, 2, 14, 14). At t = 2 the growth is zero, and at t = 1
// nothing is drawn at all.
struct OutlineCase
{
    int mThickness;
    int mSize;       // of the result, square
    Rect mOpaque;    // where it is opaque, empty for none
};

class OutlineTest : public ::testing::TestWithParam<OutlineCase>
{
};

TEST_P(OutlineTest, SquareGrowsByThicknessMinusTwo)
{
    const OutlineCase& c = GetParam();
    auto square = MakeSolidImage(10, 10, 0xFF102030u);
    auto outline = CreateOutlineImage(square.get(), Color(0x00FF00u), c.mThickness, nullptr);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetWidth(), c.mSize);
    EXPECT_EQ(outline->GetHeight(), c.mSize);
    EXPECT_EQ(OpaqueBounds(*outline, 1), c.mOpaque);
    const int opaqueCount = c.mOpaque.mWidth * c.mOpaque.mHeight;
    // The bounds were taken from alpha 1 upwards, so a count of fully opaque pixels equal to their
    // area rules out both holes and soft edges.
    EXPECT_EQ(CountAlpha(*outline, 255), opaqueCount); // a filled square, no partial pixels
    // With an empty rectangle there is no opaque corner to read, so the colour check is left out
    // for thickness 1.
    if (opaqueCount > 0) {
        // The picture is white although green was passed in.
        EXPECT_EQ(GetImagePixel(outline.get(), c.mOpaque.mX, c.mOpaque.mY), 0xFFFFFFFFu); // white
    }
}

const OutlineCase kOutlineCases[] = {
    {4, 18, Rect(2, 2, 14, 14)},
    {2, 14, Rect(2, 2, 10, 10)},
    {1, 12, Rect()},
    {3, 16, Rect(2, 2, 12, 12)},
};

INSTANTIATE_TEST_SUITE_P(Thickness, OutlineTest, ::testing::ValuesIn(kOutlineCases));

// Alpha 64 is the lowest that spreads here; 63 is copied but does not grow. The two pixels lie far
// enough apart that the grown corner cannot cover the faint one.
TEST(OutlineImageTest, FaintAlphaNeverSpreads)
{
    auto image = MakeSolidImage(9, 9, 0);
    image->GetBits()[7 * 9 + 7] = 0x3F000000u; // alpha 63 far from the corner
    image->GetBits()[0] = 0x40000000u;         // alpha 64 in a corner
    auto outline = CreateOutlineImage(image.get(), Color(0u), 4, nullptr);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(CountAlpha(*outline, 63), 1);
    // The faint pixel only shifts by the thickness of 4, from (7, 7) to (11, 11).
    EXPECT_EQ(GetImagePixel(outline.get(), 4 + 7, 4 + 7) >> 24, 63u);
    // The corner lands at (4, 4) and covers 2 to 6 in both directions, 5 * 5 = 25 pixels, which
    // keep alpha 64 rather than becoming opaque.
    EXPECT_EQ(CountAlpha(*outline, 64), 25); // the corner grown by 2 in each direction
}

TEST(OutlineImageTest, SourceRectangleAndPalettisedSource)
{
    auto image = MakeSolidImage(20, 20, 0);
    for (int y = 5; y < 9; ++y)
        for (int x = 5; x < 9; ++x)
            image->GetBits()[y * 20 + x] = 0xFF000000u;
    // The block at 5 to 8 begins one pixel inside this area. Thickness 2 adds a border of 2 and no
    // growth, so it appears at 1 + 2 = 3, still 4 wide, in a result of 6 + 2 * 2 = 10.
    const Rect area(4, 4, 6, 6);
    auto outline = CreateOutlineImage(image.get(), Color(0u), 2, &area);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetWidth(), 10);
    EXPECT_EQ(OpaqueBounds(*outline, 255), Rect(3, 3, 4, 4));

    // The same picture is converted in place, so equal bounds show that alpha is also read
    // correctly through the palette.
    ASSERT_TRUE(image->ConvertToPalette());
    auto fromPalette = CreateOutlineImage(image.get(), Color(0u), 2, &area);
    EXPECT_EQ(OpaqueBounds(*fromPalette, 255), Rect(3, 3, 4, 4));

    const Rect outside(15, 15, 10, 10); // partly beyond the picture: read as transparent
    auto clipped = CreateOutlineImage(image.get(), Color(0u), 2, &outside);
    EXPECT_EQ(OpaqueBounds(*clipped, 1), Rect());
}

TEST(OutlineImageTest, NullSourceGivesNull)
{
    EXPECT_EQ(CreateOutlineImage(nullptr, Color(0u), 4, nullptr), nullptr);
}

TEST(GrayImageTest, GreyLevels)
{
    // Green weighs most and blue least, and full white ends at 254, not 255. The half transparent
    // white shows that alpha plays no part in the grey level and is kept: 0x80FFFFFF becomes
    // 0x80FEFEFE.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0xFFFFFFFFu, 254}, {0xFFFF0000u, 73}, {0xFF00FF00u, 147}, {0xFF0000FFu, 33}, {0xFF808080u, 128},
        {0x80FFFFFFu, 254}, {0xFF000000u, 0}};
    for (const auto& [colour, grey] : cases)
    {
        auto image = MakeSolidImage(1, 1, colour);
        auto copy = CreateGrayCopy(*image);
        const uint32_t want = (colour & 0xFF000000u) | grey << 16 | grey << 8 | grey;
        EXPECT_EQ(GetImagePixel(copy.get(), 0, 0), want) << std::hex << colour;
        ASSERT_TRUE(image->ConvertToPalette());
        auto paletteCopy = CreateGrayCopy(*image);
        // A palettised source gives a palettised copy, with the same colours as the direct one.
        EXPECT_NE(paletteCopy->mColorIndices, nullptr);
        EXPECT_EQ(GetImagePixel(paletteCopy.get(), 0, 0), want) << std::hex << colour;
    }
}

TEST(GrayImageTest, CachedCopiesAndIdsOutsideTheTable)
{
    KovaTest::ResourcePictures pictures;
    MemoryImage* cheese = pictures.Set(IMAGE_FOOD_Cheese_ID, MakeSolidImage(3, 2, 0xFFFF0000u));
    pictures.Set(IMAGE_FOOD_SmallCola_ID, MakeSolidImage(3, 2, 0xFF301008u));
    // Without the grey flag the loaded picture itself comes back; with it, a separate copy that
    // later calls return again by the same pointer.
    EXPECT_EQ(GetGrayImage(IMAGE_FOOD_Cheese_ID, false), cheese);
    Image* grey = GetGrayImage(IMAGE_FOOD_Cheese_ID, true);
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, cheese);
    EXPECT_EQ(GetGrayImage(IMAGE_FOOD_Cheese_ID, true), grey);
    // 0x49 is 73, the level of pure red in GreyLevels.
    EXPECT_EQ(GetImagePixel(static_cast<MemoryImage*>(grey), 0, 0), 0xFF494949u);
    // Dark drinks are desaturated and lightened instead.
    Image* cola = GetGrayImage(IMAGE_FOOD_SmallCola_ID, true);
    ASSERT_NE(cola, nullptr);
    const uint32_t p = GetImagePixel(static_cast<MemoryImage*>(cola), 0, 0);
    EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
    EXPECT_GT(p & 0xFF, 0x11u);
    // Ids outside the table give null in both modes instead of being used as an index.
    for (ResourceId id : {-1, RESOURCE_ID_NONE, 5000})
    {
        EXPECT_EQ(GetGrayImage(id, true), nullptr);
        EXPECT_EQ(GetGrayImage(id, false), nullptr);
    }
    EXPECT_EQ(GetGrayImage(IMAGE_FOOD_Lettuce_ID, true), nullptr); // not loaded
    // The cache outlives this test, so it is emptied here; otherwise later lookups of these ids
    // could still find these copies.
    FreeGrayImageCache();
}

TEST(ResizeMemoryImageTest, NewBitsAtTheSize)
{
    auto image = MakeSolidImage(4, 4, 0xFFFFFFFFu);
    ResizeMemoryImage(*image, 7, 3);
    EXPECT_EQ(image->GetWidth(), 7);
    EXPECT_EQ(image->GetHeight(), 3);
    // The last pixel of the new size, at a column the old picture did not have, reads as zero.
    EXPECT_EQ(GetImagePixel(image.get(), 6, 2), 0u);
}

struct VisibleCase
{
    const char* mName;
    Rect mPixels; // set to a faint alpha, the rest transparent
    int mMargin;
    Rect mVisible;
};

// The margin is added on each side and then cut at the picture's edges: 5 - 2 = 3 and 3 + 2 * 2 =
// 7 in the second row, while in the third the left edge stays at 0 and the right one moves from 2
// to 5. An empty area stays empty whatever the margin.
const VisibleCase kVisibleCases[] = {
    {"inside", Rect(5, 6, 3, 2), 0, Rect(5, 6, 3, 2)},
    {"grown by the margin", Rect(5, 6, 3, 2), 2, Rect(3, 4, 7, 6)},
    {"margin stops at the edges", Rect(0, 0, 2, 20), 3, Rect(0, 0, 5, 20)},
    {"nothing visible", Rect(), 2, Rect()},
};

TEST(VisibleAreaTest, PixelsThatAreNotWhollyTransparent)
{
    for (const VisibleCase& c : kVisibleCases) {
        // The background is white with alpha 0 and the marked pixels are black with alpha 1, so
        // only alpha can decide what is visible.
        auto image = MakeSolidImage(20, 20, 0x00FFFFFFu);
        for (int y = c.mPixels.mY; y < c.mPixels.mY + c.mPixels.mHeight; ++y)
            for (int x = c.mPixels.mX; x < c.mPixels.mX + c.mPixels.mWidth; ++x)
                image->GetBits()[y * 20 + x] = 0x01000000u;
        EXPECT_EQ(VisibleArea(image.get(), c.mMargin), c.mVisible) << c.mName;
        ASSERT_TRUE(image->ConvertToPalette()) << c.mName;
        EXPECT_EQ(VisibleArea(image.get(), c.mMargin), c.mVisible) << c.mName << ", palettised";
    }
    EXPECT_EQ(VisibleArea(nullptr, 2), Rect());
}

} // namespace

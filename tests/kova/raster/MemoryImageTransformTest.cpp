// MemoryImage's rotated, stretched, matrix and triangle blits.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/MemoryImageTransform.h"
#include "KovaAppFramework/graphics/PixelBlend.h"
#include "KovaAppFramework/platform/SimdLevel.h"
#include "KovaAppFramework/raster/RasterTable.h"
#include "tests/kova/platform/ForcedSimdLevel.h"

namespace Kova {
namespace {

using KovaTest::ForceSimdLevel;

// Allocates one word more than the pixels need, for the guard word kept after the last pixel. The
// image takes ownership of the array.
void Fill(MemoryImage& image, int w, int h, uint32_t value)
{
    auto bits = std::make_unique<uint32_t[]>(size_t(w * h) + 1);
    for (int i = 0; i < w * h; ++i)
        bits[i] = value;
    image.SetBits(std::move(bits), w, h);
}

// Takes the texels row by row. The list must hold at least w * h values, as it is indexed without
// a check.
void FillWith(MemoryImage& image, int w, int h, const std::vector<uint32_t>& texels)
{
    auto bits = std::make_unique<uint32_t[]>(size_t(w * h) + 1);
    for (int i = 0; i < w * h; ++i)
        bits[i] = texels[size_t(i)];
    image.SetBits(std::move(bits), w, h);
}

// Steps by the width of the pixel data, not the logical width, so it also reads correctly from
// images where the two differ. The coordinates are not checked.
uint32_t At(MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.GetBitsWidth() + x];
}

// Sets up the raster table before each test, since some of the blits draw through the rasteriser.
// The geometry tests at the end draw nothing and do without this fixture.
class MemoryImageTransform : public ::testing::Test {
protected:
    void SetUp() override { InitRasterTable(); }
};

TEST_F(MemoryImageTransform, FloatBlitAtIntegersSkipsTheLastColumnAndRow)
{
    MemoryImage src, dest;
    Fill(src, 4, 4, 0xFFFFFFFF);
    Fill(dest, 10, 10, 0);
    dest.BlitFloat(&src, 2.0f, 3.0f, Rect(0, 0, 4, 4), Rect(0, 0, 10, 10), Color::White, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The 4 x 4 source at (2, 3) covers only columns 2 to 4 and rows 3 to 5. White arrives
            // as 0xFD because the bilinear weights lose two steps even at whole coordinates.
            const bool drawn = x >= 2 && x < 5 && y >= 3 && y < 6;
            EXPECT_EQ(At(dest, x, y), drawn ? 0xFFFDFDFDu : 0u) << x << "," << y;
        }
}

TEST_F(MemoryImageTransform, RotatedOpaqueSourceWritesOpaquePixels)
{
    MemoryImage src, dest;
    Fill(src, 8, 6, 0xFF204060);
    Fill(dest, 24, 24, 0x00000000);
    // The turn is 0.6 radians about (4, 3), the middle of the 8 x 6 source.
    dest.BlitRotated(&src, 8.0f, 8.0f, Rect(0, 0, 8, 6), Rect(0, 0, 24, 24), Color::White, 0, 0.6, 4.0f, 3.0f);
    int drawn = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (At(dest, x, y) != 0) {
                ++drawn;
                EXPECT_EQ(At(dest, x, y) >> 24, 0xFFu);
            }
    // Keeps the alpha check from passing on an empty result. The bound is loose, well below the
    // source's 48 texels, as the exact edge is not the point here.
    EXPECT_GT(drawn, 20);
}

TEST_F(MemoryImageTransform, NearestStretchSamplesAndClampsItsRead)
{
    const uint32_t a = 0xFF0000FF, b = 0xFF00FF00, c = 0xFFFF0000, d = 0xFF123456;
    MemoryImage src, dest;
    FillWith(src, 3, 2, {a, b, c, d, d, d});
    Fill(dest, 4, 1, 0);
    // The last argument chooses nearest sampling when true and smooth when false. BlitMatrix's
    // last argument works the other way round: there true means bilinear.
    dest.BlitStretched(&src, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White, 0, true);
    // Columns 0, 1, 1, 2 of the rectangle: the last lies just past it.
    const uint32_t expected[4] = {a, b, b, c};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(dest, x, 0), Pixel::BlendOver(0, expected[x], 255)) << x;

    // A rectangle ending at the image's right edge: the read stays in the row.
    MemoryImage narrow, out;
    FillWith(narrow, 2, 2, {a, b, c, d});
    Fill(out, 4, 1, 0);
    out.BlitStretched(&narrow, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White, 0, true);
    // Pixel 3 asks for column 2 of a two-column image. Without the clamp the read would land on c,
    // the first texel of the next row.
    EXPECT_EQ(At(out, 3, 0), Pixel::BlendOver(0, b, 255));
}

TEST_F(MemoryImageTransform, WhiteStretchIgnoresTheDrawModeAndColoursHonourIt)
{
    MemoryImage src, normal, additive, tinted;
    Fill(src, 2, 2, 0xFF404040);
    Fill(normal, 6, 6, 0xFF202020);
    Fill(additive, 6, 6, 0xFF202020);
    Fill(tinted, 6, 6, 0x80202020);
    normal.BlitStretched(&src, Rect(0, 0, 6, 6), Rect(0, 0, 2, 2), Rect(0, 0, 6, 6), Color::White, 0, false);
    additive.BlitStretched(&src, Rect(0, 0, 6, 6), Rect(0, 0, 2, 2), Rect(0, 0, 6, 6), Color::White, 1, false);
    // Index 14 is the pixel (2, 2), away from the edges. Mode 0 and mode 1 must agree here,
    // because white takes the path that leaves the mode aside.
    EXPECT_EQ(normal.GetBits()[14], additive.GetBits()[14]);
    // Alpha 254 makes the colour just different from white, which is enough for the mode to count
    // while hardly changing the result.
    tinted.BlitStretched(&src, Rect(0, 0, 6, 6), Rect(0, 0, 2, 2), Rect(0, 0, 6, 6), Color(255, 255, 255, 254), 1,
                         false);
    EXPECT_EQ(At(tinted, 3, 3) >> 24, 0x80u) << "additive keeps the alpha";
    EXPECT_GT(At(tinted, 3, 3) & 0xFF, 0x20u) << "and adds";
}

TEST_F(MemoryImageTransform, SmoothStretchOfAUniformImageKeepsItsColour)
{
    // Each array is source width and height, then destination width and height: enlarging,
    // shrinking, equal size, wider but lower at once, and a single texel spread out.
    for (auto [sw, sh, dw, dh] : {std::array{4, 4, 9, 7}, std::array{9, 7, 4, 3}, std::array{5, 5, 5, 5},
                                  std::array{3, 8, 11, 2}, std::array{1, 1, 5, 5}}) {
        MemoryImage src, dest;
        Fill(src, sw, sh, 0xFF6080A0);
        // The destination is one pixel larger on each side than the stretch, so the corners
        // checked below show a write beyond it.
        Fill(dest, dw + 2, dh + 2, 0);
        dest.BlitStretched(&src, Rect(1, 1, dw, dh), Rect(0, 0, sw, sh), Rect(0, 0, dw + 2, dh + 2), Color::White, 0,
                           false);
        for (int y = 1; y <= dh; ++y)
            for (int x = 1; x <= dw; ++x) {
                const uint32_t p = At(dest, x, y);
                EXPECT_EQ(p >> 24, 0xFFu) << sw << "x" << sh << " to " << dw << "x" << dh << " at " << x << "," << y;
                // The filter's integer weights can lose a few steps, so colour gets a tolerance of
                // 4, while alpha has to be exact.
                EXPECT_NEAR(double((p >> 16) & 0xFF), 0x60, 4.0);
                EXPECT_NEAR(double(p & 0xFF), 0xA0, 4.0);
            }
        EXPECT_EQ(At(dest, 0, 0), 0u);
        EXPECT_EQ(At(dest, dw + 1, dh + 1), 0u);
    }
}

// Width or height 1 on either side, also when the clip leaves one column or
// row of a larger stretch: no division by zero, the colour kept, nothing
// written outside the clipped destination.
TEST_F(MemoryImageTransform, SmoothStretchToOrFromOnePixel)
{
    struct Case {
        int sw, sh;
        Rect dest, clip;
    };
    // The first six cases have a width or height of 1 in the stretch itself. In the last three
    // only the clip reduces it: Rect(4, 0, 1, 10) leaves column 4 of a 10 x 10 stretch, and
    // Rect(10, 10, 1, 1) leaves the last pixel of an 11 x 11 one.
    const Case cases[] = {
        {1, 1, Rect(2, 2, 1, 1), Rect(0, 0, 12, 12)},   {5, 3, Rect(2, 2, 1, 1), Rect(0, 0, 12, 12)},
        {1, 5, Rect(2, 2, 1, 7), Rect(0, 0, 12, 12)},   {4, 4, Rect(2, 2, 1, 4), Rect(0, 0, 12, 12)},
        {1, 4, Rect(2, 2, 1, 9), Rect(0, 0, 12, 12)},   {6, 1, Rect(1, 2, 9, 1), Rect(0, 0, 12, 12)},
        {2, 2, Rect(0, 0, 10, 10), Rect(4, 0, 1, 10)},  {2, 2, Rect(0, 0, 10, 10), Rect(0, 6, 10, 1)},
        {3, 3, Rect(0, 0, 11, 11), Rect(10, 10, 1, 1)},
    };
    for (const Case& c : cases) {
        MemoryImage src, dest;
        Fill(src, c.sw, c.sh, 0xFF6080A0);
        Fill(dest, 12, 12, 0);
        dest.BlitStretched(&src, c.dest, Rect(0, 0, c.sw, c.sh), c.clip, Color::White, 0, false);
        // What may be written is worked out here independently of the blit, and everything else
        // must still be 0.
        const Rect drawn = c.dest.Intersection(c.clip);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const uint32_t p = At(dest, x, y);
                if (!(x >= drawn.mX && x < drawn.mX + drawn.mWidth && y >= drawn.mY && y < drawn.mY + drawn.mHeight)) {
                    EXPECT_EQ(p, 0u) << c.sw << "x" << c.sh << " outside at " << x << "," << y;
                    continue;
                }
                EXPECT_EQ(p >> 24, 0xFFu) << c.sw << "x" << c.sh << " at " << x << "," << y;
                EXPECT_NEAR(double((p >> 8) & 0xFF), 0x80, 4.0) << c.sw << "x" << c.sh << " at " << x << "," << y;
            }
    }
}

// A source whose bits have another size than its logical size is scaled to
// the logical size by the rasteriser (bilinear, so the two columns mix a
// little); the source rect is cut to the logical image and the destination
// to its own pixels.
TEST_F(MemoryImageTransform, BlitOfABitsSizedSourceGoesThroughTheQuad)
{
    const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    MemoryImage src;
    FillWith(src, 4, 2, {red, red, blue, blue, red, red, blue, blue});
    // Two columns and two rows of texels now share one logical pixel horizontally and vertically,
    // so the image draws as one red and one blue pixel.
    src.SetLogicalSize(2, 1);
    struct Case {
        int x, y;
        Rect srcRect;
        int drawnX, drawnY, drawnCount;
    };
    // The 9 x 9 rectangle is cut to the logical 2 x 1. The one starting at -1 loses its first
    // column, which moves the drawing from x 2 to 3. At (7, 7) only the left pixel still fits into
    // the 8 x 8 destination.
    for (const Case& c : {Case{3, 3, Rect(0, 0, 2, 1), 3, 3, 2}, Case{3, 3, Rect(0, 0, 9, 9), 3, 3, 2},
                          Case{2, 3, Rect(-1, 0, 3, 1), 3, 3, 2}, Case{7, 7, Rect(0, 0, 2, 1), 7, 7, 1}}) {
        MemoryImage dest;
        Fill(dest, 8, 8, 0);
        dest.Blit(&src, c.x, c.y, c.srcRect, Color::White, 0);
        int written = 0;
        for (int py = 0; py < 8; ++py)
            for (int px = 0; px < 8; ++px) {
                const uint32_t p = At(dest, px, py);
                if (p == 0)
                    continue;
                ++written;
                ASSERT_EQ(py, c.drawnY) << c.x;
                ASSERT_LT(px - c.drawnX, c.drawnCount) << c.x;
                EXPECT_EQ(p >> 24, 0xFFu);
                // The mask leaves out green and compares red and blue together: red comes out as
                // 0xFB after filtering, with no blue mixed in.
                if (px == c.drawnX)
                    EXPECT_EQ(p & 0xFF00FF, 0xFB0000u) << "the left half is red";
                else
                    EXPECT_GT(p & 0xFF, 0x40u) << "the right half brings blue";
            }
        EXPECT_EQ(written, c.drawnCount) << c.x;
    }
}

// The filtered stretch leaves colour and mode to its caller for ordinary
// sources, applies them for a source with another pixel-data size (drawn
// through the rasteriser), and draws nothing from an image that is not a
// software image.
TEST_F(MemoryImageTransform, FilteredStretchTintsOnlyBitsSizedSources)
{
    // Names the expected result of a case: untouched, the source's white, or the red tint.
    enum Drawn { Nothing, White, Red };
    const Color red(255, 0, 0);
    MemoryImage plain, scaled;
    Fill(plain, 2, 2, 0xFFFFFFFF);
    Fill(scaled, 4, 4, 0xFFFFFFFF);
    scaled.SetLogicalSize(2, 2);
    // The second and third rows pass the same red, and only the source with 4 x 4 texels for a
    // logical 2 x 2 takes it on.
    const struct {
        Image* mSource;
        Color mColor;
        Drawn mDrawn;
    } kCases[] = {
        {&plain, Color::White, White},
        {&plain, red, White},
        {&scaled, red, Red},
        {&Image::Dummy(), Color::White, Nothing},
    };
    for (const auto& c : kCases) {
        MemoryImage dest;
        Fill(dest, 8, 8, 0);
        MemoryImage::BlitStretchedFiltered(&dest, c.mSource, Rect(2, 2, 4, 4), DRect{0, 0, 2, 2}, c.mColor, 0);
        const uint32_t centre = At(dest, 3, 3);
        EXPECT_EQ(centre >> 24, c.mDrawn == Nothing ? 0u : 0xFFu) << c.mDrawn;
        // The rasteriser's tint and weights may leave a channel a few steps short of 255.
        EXPECT_NEAR(double((centre >> 16) & 0xFF), c.mDrawn == Nothing ? 0 : 255, 8) << c.mDrawn;
        // Green is the channel that tells the results apart, since white and red both have full
        // red.
        EXPECT_NEAR(double((centre >> 8) & 0xFF), c.mDrawn == White ? 255 : 0, 8) << c.mDrawn;
        EXPECT_EQ(At(dest, 0, 0), 0u);
        EXPECT_EQ(At(dest, 7, 7), 0u);
    }
}

// A smooth white stretch is the filtered stretch of the clipped parts.
TEST_F(MemoryImageTransform, SmoothWhiteStretchIsTheFilteredStretch)
{
    MemoryImage src, viaStretch, viaFilter;
    // One texel is half transparent, so the background enters the result and both ways must also
    // blend alike.
    FillWith(src, 2, 2, {0xFFFF0000, 0xFF00FF00, 0x800000FF, 0xFFFFFFFF});
    Fill(viaStretch, 9, 9, 0xFF102030);
    Fill(viaFilter, 9, 9, 0xFF102030);
    viaStretch.BlitStretched(&src, Rect(1, 1, 7, 5), Rect(0, 0, 2, 2), Rect(0, 0, 9, 9), Color::White, 0, false);
    MemoryImage::BlitStretchedFiltered(&viaFilter, &src, Rect(1, 1, 7, 5), DRect{0, 0, 2, 2}, Color::White, 0);
    // The clip covers the whole destination, so nothing is cut and both calls get the same
    // rectangles. The match is exact over all 9 x 9 pixels.
    for (int i = 0; i < 81; ++i)
        ASSERT_EQ(viaStretch.GetBits()[i], viaFilter.GetBits()[i]) << i;
}

TEST_F(MemoryImageTransform, IdentityMatrixPlacesTexelsOnPixels)
{
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 16; ++i)
        texels.push_back(0xFF000000u | (i * 0x0F0F0F));
    MemoryImage src, dest;
    FillWith(src, 4, 4, texels);
    Fill(dest, 8, 8, 0);
    // The position is where the image's centre goes: at (4, 4) a 4 x 4 image starts at 4 - 2 = 2.
    // With nearest sampling the texels must arrive unchanged.
    dest.BlitMatrix(&src, 4.0f, 4.0f, Matrix3(true), Rect(0, 0, 8, 8), Color::White, 0, Rect(0, 0, 4, 4), false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(At(dest, x, y), inside ? texels[size_t((y - 2) * 4 + x - 2)] : 0u) << x << "," << y;
        }
}

TEST_F(MemoryImageTransform, TrianglesUseVertexColoursWhenAnyIsSet)
{
    MemoryImage dest;
    Fill(dest, 8, 8, 0);
    // Gives positions only and no colours, so the triangle takes the white passed to the call, and
    // exactly, without the loss seen below.
    TriVertex plain[1][3] = {{{0.5f, 0.5f}, {8.5f, 0.5f}, {0.5f, 8.5f}}};
    dest.BlitTriangles(nullptr, plain, 1, Rect(0, 0, 8, 8), Color::White, 0, 0, 0, false);
    EXPECT_EQ(At(dest, 1, 1), 0xFFFFFFFFu);
    TriVertex green[1][3] = {
        {{0.5f, 0.5f, 0, 0, 1, 0xFF00FF00}, {8.5f, 0.5f, 0, 0, 1, 0xFF00FF00}, {0.5f, 8.5f, 0, 0, 1, 0xFF00FF00}}};
    dest.BlitTriangles(nullptr, green, 1, Rect(0, 0, 8, 8), Color::White, 0, 0, 0, false);
    // Vertex colours go through interpolation, which ends two steps short of 255, at 0xFD.
    EXPECT_EQ(At(dest, 1, 1), 0xFF00FD00u);
}

// Throws random arguments at the five blits in turn and looks only at pixels outside the clip.
// What is drawn inside is left open.
TEST_F(MemoryImageTransform, BlitsNeverWriteOutsideTheClip)
{
    // The fixed seed repeats the same rounds on each run of a build, so a reported round number
    // can be reproduced.
    std::mt19937 rng(17);
    MemoryImage src, scaled;
    Fill(src, 5, 4, 0xC0FF8040);
    Fill(scaled, 6, 6, 0xFF336699);
    scaled.SetLogicalSize(3, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int round = 0; round < 300; ++round) {
        MemoryImage dest;
        Fill(dest, 16, 16, 0);
        // The clip starts at 7 at most and is at most 8 long, so it ends by 15 and leaves the last
        // column and row free to show a stray write. It can also be empty.
        const Rect clip(int(rng() % 8), int(rng() % 8), int(rng() % 9), int(rng() % 9));
        // NaN comes in rounds 0, 37, 74, 111, 148 and so on. As 37 and 5 share no factor, it
        // reaches each of the five blits. The cast to int comes before the subtraction because the
        // generator's values are unsigned.
        const float x = round % 37 == 0 ? nan : float(int(rng() % 40) - 20) * 0.7f;
        const float y = float(int(rng() % 40) - 20) * 0.6f;
        MemoryImage* source = rng() % 3 == 0 ? &scaled : &src;
        // May start at -1, be empty or reach past the source, so the blits have to cut it
        // themselves.
        const Rect srcRect(int(rng() % 3) - 1, int(rng() % 3) - 1, int(rng() % 8), int(rng() % 8));
        const int mode = int(rng() % 3);
        const Color color = rng() % 2 ? Color::White : Color(200, 100, 50, 128);
        switch (round % 5) {
        case 0:
            dest.BlitRotated(source, x, y, srcRect, clip, color, mode, double(rng() % 628) / 100.0, 2, 2);
            break;
        case 1:
            // Converting NaN to int is undefined behaviour, so the integer rectangle uses 0 in
            // those rounds.
            dest.BlitStretched(source, Rect(std::isnan(x) ? 0 : int(x), int(y), int(rng() % 30), int(rng() % 30)),
                               srcRect, clip, color, mode, rng() % 2);
            break;
        case 2:
            dest.BlitFloat(source, x, y, srcRect, clip, color, mode);
            break;
        case 3: {
            Matrix3 m(true);
            // Adds a shear, so the drawn shape is not an upright rectangle.
            m.m[0][1] = 0.5f;
            dest.BlitMatrix(source, x, y, m, clip, color, mode, srcRect, rng() % 2);
            break;
        }
        default: {
            // Only the middle vertex has a colour, which mixes set and unset colours in one
            // triangle.
            TriVertex tri[1][3] = {
                {{x, y, 0, 0, 1, 0}, {x + 20, y - 3, 1, 0, 1, 0xFF00FF00}, {x + 2, y + 25, 0, 1, 1, 0}}};
            dest.BlitTriangles(source, tri, 1, clip, color, mode, 1.5f, -2.0f, rng() % 2);
        }
        }
        for (int py = 0; py < 16; ++py)
            for (int px = 0; px < 16; ++px) {
                const bool inside = px >= clip.mX && px < clip.mX + clip.mWidth && py >= clip.mY &&
                                    py < clip.mY + clip.mHeight;
                if (!inside) {
                    ASSERT_EQ(At(dest, px, py), 0u) << "round " << round << " at " << px << "," << py;
                }
            }
    }
}

// A scaled image's pixels, drawn with the kernels of one vector level.
struct ScaledDraw {
    // The position is that of the image's centre, as BlitMatrix takes it.
    float mScaleX, mScaleY, mX, mY;
    Rect mClip;
};

// Draws onto a fresh copy of the 80 x 60 background and returns the pixels as a copy, as the image
// ends with the call. The background must have 4800 words. The forced level stays in force
// afterwards, so the caller has to restore it.
std::vector<uint32_t> DrawScaled(SimdLevel level, MemoryImage& src, const std::vector<uint32_t>& under,
                                 const ScaledDraw& draw, bool bilinear)
{
    ForceSimdLevel(level);
    MemoryImage dest;
    FillWith(dest, 80, 60, under);
    dest.BlitMatrix(&src, draw.mX, draw.mY, Matrix3::MakeScale(draw.mScaleX, draw.mScaleY), draw.mClip, Color::White, 0,
                    Rect(0, 0, src.mWidth, src.mHeight), bilinear);
    return std::vector<uint32_t>(dest.GetBits(), dest.GetBits() + 80 * 60);
}

// Scaled images walk each row at one texture v, which the vector levels
// sample along the row without a clamp per pixel: their pixels against the
// scalar level's, over scales up and down, offsets off the pixel grid,
// clips at every edge and images hanging off every side, opaque and
// translucent sources, over opaque and translucent destinations.
TEST_F(MemoryImageTransform, ScaledBlitsAtEveryVectorLevelMatchTheScalarOne)
{
    const Rect all(0, 0, 80, 60);
    // The source is 37 x 23. Scaled by 1.5 it is 55.5 wide and spans 12.25 to 67.75 when centred
    // at 40, so it fits; centred at 3.5 it starts at -24.25 and hangs off the left. The clips at
    // 35 and 47 cut through it.
    const struct {
        const char* mName;
        ScaledDraw mDraw;
    } cases[] = {
        {"up by 1.5", {1.5f, 1.5f, 40.0f, 30.0f, all}},
        {"down by half", {0.5f, 0.5f, 40.3f, 30.7f, all}},
        {"one to one off the grid", {1.0f, 1.0f, 40.25f, 29.5f, all}},
        {"up by 4 and 2.25", {4.0f, 2.25f, 41.1f, 30.2f, all}},
        {"up a little", {1.1f, 1.3f, 39.9f, 31.4f, all}},
        {"clipped on the left", {1.5f, 1.5f, 40.0f, 30.0f, Rect(35, 0, 45, 60)}},
        {"clipped on the right", {1.5f, 1.5f, 40.0f, 30.0f, Rect(0, 0, 47, 60)}},
        {"clipped at the top", {1.5f, 1.5f, 40.0f, 30.0f, Rect(0, 28, 80, 32)}},
        {"clipped at the bottom", {1.5f, 1.5f, 40.0f, 30.0f, Rect(0, 0, 80, 33)}},
        {"clipped on every side", {2.0f, 2.0f, 40.6f, 30.3f, Rect(21, 17, 37, 25)}},
        {"off the left side", {1.5f, 1.5f, 3.5f, 30.0f, all}},
        {"off the right side", {1.5f, 1.5f, 78.2f, 30.0f, all}},
        {"off the top", {1.5f, 1.5f, 40.0f, 2.0f, all}},
        {"off the bottom", {1.5f, 1.5f, 40.0f, 58.6f, all}},
    };
    std::mt19937 random(23);
    std::vector<uint32_t> opaqueUnder(80 * 60), translucentUnder(80 * 60);
    for (size_t i = 0; i < opaqueUnder.size(); ++i) {
        translucentUnder[i] = random();
        // Both backgrounds share their colours and differ only in alpha, so a mismatch over just
        // one of them points to the handling of destination alpha.
        opaqueUnder[i] = translucentUnder[i] | 0xFF000000u;
    }
    // Remembered because DrawScaled changes the level for the whole process.
    const SimdLevel before = ActiveSimdLevel();
    for (bool translucent : {false, true}) {
        std::vector<uint32_t> texels(37 * 23);
        for (uint32_t& t : texels) {
            // The alphas sit on both sides of the limits at which sampling changes its treatment:
            // 8 and 9, 239 and 240.
            const uint32_t alpha[] = {0, 8, 9, 100, 239, 240, 255};
            t = (translucent ? alpha[random() % 7] << 24 : 0xFF000000u) | (random() & 0xFFFFFFu);
        }
        MemoryImage src;
        FillWith(src, 37, 23, texels);
        for (const auto& c : cases)
            for (const std::vector<uint32_t>* under : {&opaqueUnder, &translucentUnder})
                for (bool bilinear : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << c.mName << (translucent ? ", translucent" : ", opaque")
                                                      << (under == &opaqueUnder ? " over opaque" : " over translucent")
                                                      << (bilinear ? ", bilinear" : ", nearest"));
                    const auto reference = DrawScaled(SimdLevel::Scalar, src, *under, c.mDraw, bilinear);
                    // Without this, a draw that does nothing at any level would pass the
                    // comparison below.
                    EXPECT_NE(reference, *under) << "draws something";
                    // Starts at 1 because level 0 is the scalar one, and stops at what the
                    // processor offers. On a machine with no vector level the loop has nothing to
                    // compare.
                    for (int level = 1; level <= int(DetectedSimdLevel()); ++level)
                        EXPECT_EQ(DrawScaled(SimdLevel(level), src, *under, c.mDraw, bilinear), reference)
                            << SimdLevelName(SimdLevel(level));
                }
    }
    // The loops use EXPECT, which carries on after a failure, so this line is still reached. An
    // ASSERT there would return early and leave a forced level to later tests.
    ForceSimdLevel(before);
}

TEST(MemoryImageTransformGeometry, DRectIntersection)
{
    const DRect a{0, 0, 10, 10};
    // Rectangles that only touch give an empty result that keeps its place: x 10, width 0, height
    // 5. Those fully apart fall back to x 0.
    const DRect touch = IntersectDRect(a, DRect{10, 0, 5, 5});
    EXPECT_EQ(touch.mX, 10);
    EXPECT_EQ(touch.mWidth, 0);
    EXPECT_EQ(touch.mHeight, 5);
    const DRect apart = IntersectDRect(a, DRect{20, 20, 5, 5});
    EXPECT_EQ(apart.mX, 0);
    EXPECT_EQ(apart.mWidth, 0);
}

TEST(MemoryImageTransformGeometry, StretchClipScalesTheSourceRect)
{
    Rect dest;
    DRect src;
    // The clip leaves x 5 to 10 and y 0 to 4 of the destination. Each destination pixel stands for
    // 20 / 10 = 2 source columns and 5 / 10 = 0.5 rows, so the source starts at 5 * 2 = 10, is 10
    // wide and 4 * 0.5 = 2 high.
    ASSERT_TRUE(MemoryImage::GetStretchClip(Rect(0, 0, 10, 10), Rect(0, 0, 20, 5), Rect(5, 0, 10, 4), dest, src));
    EXPECT_EQ(dest, Rect(5, 0, 5, 4));
    EXPECT_DOUBLE_EQ(src.mX, 10);
    EXPECT_DOUBLE_EQ(src.mWidth, 10);
    EXPECT_DOUBLE_EQ(src.mHeight, 2);
    ASSERT_TRUE(
        MemoryImage::GetStretchClipMirrored(Rect(0, 0, 10, 10), Rect(0, 0, 20, 5), Rect(5, 0, 10, 4), dest, src));
    // Mirrored, the five pixels cut from the destination's left take ten columns from the source's
    // right, which leaves columns 0 to 10.
    EXPECT_DOUBLE_EQ(src.mX, 0);
    // A clip that misses the destination is reported as false, so a caller has to check the result
    // before using the two rectangles.
    EXPECT_FALSE(MemoryImage::GetStretchClip(Rect(0, 0, 10, 10), Rect(0, 0, 20, 5), Rect(20, 20, 4, 4), dest, src));
}

} // namespace
} // namespace Kova

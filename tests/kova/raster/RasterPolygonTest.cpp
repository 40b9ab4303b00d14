// The clip-and-fan driver: strips, clipping, the fill rule as a property,
// the choice of filler, and the inputs it must survive.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

#include "KovaAppFramework/raster/RasterPolygon.h"
#include "tests/kova/raster/RasterTestUtil.h"

namespace Kova {
namespace {

using namespace RasterTest;

// Adds 1 to red, green and blue of every covered pixel: coverage counts.
constexpr RasterColor kCountColor{255, 2, 2, 2};

// Fixture that fills the filler table and wraps the driver. Count draws additively, so a pixel's
// low byte tells how often it was covered: 0 is a gap and 2 is an overlap. Tests that count need a
// surface that starts at 0.
class RasterPolygon : public ::testing::Test {
protected:
    // Runs before each test body, so the table is complete before the driver picks a filler, and
    // before the threaded test starts its threads.
    void SetUp() override { InitRasterTable(); }

    // Describes the surface without owning it: the target points at the surface's pixels, so the
    // surface has to outlive it. The format is taken as given and must suit the surface's pixel
    // size; 0x8888 and 0x888 are both used on 32-bit surfaces here.
    RasterTarget Target(Surface& s, int32_t format = 0x8888)
    {
        RasterTarget t;
        t.mBits = s.Bits();
        t.mPitch = s.Pitch();
        t.mFormat = format;
        t.mWidth = s.Width();
        t.mHeight = s.Height();
        // A returned target is a separate value, so a test can spoil its layout and get a good one
        // from the next call.
        t.mLayout = RasterDefaultLayout();
        return t;
    }
    // Untextured and additive (draw mode 1). The colour 2 is scaled by 255 / 256 and truncated to
    // 1, which is why kCountColor holds 2: a 1 would be truncated to 0 and count nothing.
    void Count(Surface& s, const std::vector<RasterVertex>& strip, RasterRect clip)
    {
        RasterizeStrip(strip.data(), int(strip.size()), nullptr, kCountColor, 1, clip, Target(s), false, false);
    }
    static RasterRect Whole(const Surface& s) { return RasterRect{0, 0, s.Width(), s.Height()}; }
    // Reads blue, one of the three equal counters. The sum saturates at 255 and does not carry
    // into green.
    static int CountAt(const Surface& s, int x, int y) { return int(s.At(x, y) & 0xFF); }
};

// Positions are float pixels, and u and v run from 0 to 1 across the image, unlike the fixed-point
// texel units that the fillers take.
RasterVertex Vtx(float x, float y, float u = 0, float v = 0, uint32_t c = 0)
{
    return RasterVertex{x, y, u, v, c};
}

// Corners in strip order: top left, top right, bottom left, bottom right. The strip splits into
// vertices 0, 1, 2 and 1, 2, 3, which share the diagonal from top right to bottom left; vertex 0
// belongs to the first triangle alone.
std::vector<RasterVertex> Quad(float x0, float y0, float x1, float y1)
{
    return {Vtx(x0, y0, 0, 0), Vtx(x1, y0, 1, 0), Vtx(x0, y1, 0, 1), Vtx(x1, y1, 1, 1)};
}

TEST_F(RasterPolygon, StripLengthDecidesTheTriangles)
{
    Surface s(8, 8, true, 0);
    // Two vertices make no triangle, so this must return without drawing. The surface stays at 0
    // and serves the next check as well.
    Count(s, {Vtx(1, 1), Vtx(5, 1)}, Whole(s));
    EXPECT_EQ(s.All(), std::vector<uint32_t>(64, 0)) << "two vertices draw nothing";
    // Three vertices give one triangle with its long side on x + y = 6. Pixel (1, 1) sits on its
    // corner and counts as inside; (4, 4) lies past the long side, where only a wrongly added
    // second triangle would reach.
    Count(s, {Vtx(1, 1), Vtx(5, 1), Vtx(1, 5)}, Whole(s));
    EXPECT_EQ(CountAt(s, 1, 1), 1);
    EXPECT_EQ(CountAt(s, 4, 4), 0) << "one triangle only";
    // A new surface, because s already holds the counts of the single triangle.
    Surface q(8, 8, true, 0);
    Count(q, Quad(1, 1, 5, 5), Whole(q));
    // Corners 1 and 5 cover pixels 1 to 4: the left and top edges belong to the shape, the right
    // and bottom ones do not. A count of 1 along the diagonal shows that the two triangles do not
    // both draw it.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(CountAt(q, x, y), (x >= 1 && x < 5 && y >= 1 && y < 5) ? 1 : 0) << x << "," << y;
}

// Checks the half-open rule x0 <= x < x1 over random integer rectangles, pixel by pixel, so a
// rectangle shifted by one fails even though its area is right.
TEST_F(RasterPolygon, AxisAlignedRectangleCoversExactlyItsArea)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        Surface s(24, 24, true, 0);
        const int x0 = int(rng() % 24), y0 = int(rng() % 24);
        // The far side is at most 24: with x0 = 20 the remainder is 0 to 4 and x1 is 20 to 24. A
        // remainder of 0 gives an empty rectangle, which must cover nothing.
        const int x1 = x0 + int(rng() % (25 - x0)), y1 = y0 + int(rng() % (25 - y0));
        Count(s, Quad(float(x0), float(y0), float(x1), float(y1)), Whole(s));
        int total = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const int c = CountAt(s, x, y);
                ASSERT_EQ(c, (x >= x0 && x < x1 && y >= y0 && y < y1) ? 1 : 0) << round;
                total += c;
            }
        EXPECT_EQ(total, (x1 - x0) * (y1 - y0));
    }
}

// A grid of jittered points split into triangles; with integer borders the
// mesh covers exactly the rectangle between them.
std::vector<std::array<RasterVertex, 3>> JitteredMesh(std::mt19937& rng, int n, float x0, float y0, float cell)
{
    // Within 0.2 of a cell every quad stays convex, so its two triangles
    // cannot overlap whichever diagonal splits it.
    std::uniform_real_distribution<float> jitter(-0.2f * cell, 0.2f * cell);
    // Holds (n + 1) x (n + 1) points row by row, so the point in column i, row j is at j * (n + 1)
    // + i. Neighbouring triangles take their corners from here and so share identical floats;
    // computing them per triangle with new jitter would open gaps.
    std::vector<RasterVertex> grid;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            // A point on the left or right border keeps its exact x and may still slide in y, and
            // the other way round for top and bottom. The outline stays a straight rectangle,
            // while the points along it are uneven.
            const bool borderX = i == 0 || i == n, borderY = j == 0 || j == n;
            grid.push_back(Vtx(x0 + cell * float(i) + (borderX ? 0 : jitter(rng)),
                               y0 + cell * float(j) + (borderY ? 0 : jitter(rng))));
        }
    std::vector<std::array<RasterVertex, 3>> tris;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // a and b are the upper corners of the cell, c and d the lower ones. The references
            // stay valid because the grid no longer grows at this stage.
            const RasterVertex& a = grid[size_t(j * (n + 1) + i)];
            const RasterVertex& b = grid[size_t(j * (n + 1) + i + 1)];
            const RasterVertex& c = grid[size_t((j + 1) * (n + 1) + i)];
            const RasterVertex& d = grid[size_t((j + 1) * (n + 1) + i + 1)];
            // Picks the diagonal at random, b to c or a to d, so that shared edges of both slopes
            // are tested.
            if (rng() % 2) {
                tris.push_back({a, b, c});
                tris.push_back({b, d, c});
            } else {
                tris.push_back({a, d, c}); // the other diagonal, opposite winding too
                tris.push_back({a, b, d});
            }
        }
    return tris;
}

// Draws the mesh one triangle at a time and adds up the coverage. Each inner edge is drawn by two
// triangles, so a fill rule that gives it to both leaves a 2 and one that gives it to neither
// leaves a 0.
TEST_F(RasterPolygon, MeshSharingEdgesCoversEachPixelOnce)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        Surface s(40, 40, true, 0);
        // 8 cells of 4 pixels from 4 give borders at 4 and 36, hence pixels 4 to 35 in the check
        // below.
        for (const auto& tri : JitteredMesh(rng, 8, 4.0f, 4.0f, 4.0f))
            Count(s, {tri.begin(), tri.end()}, Whole(s));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(CountAt(s, x, y), (x >= 4 && x < 36 && y >= 4 && y < 36) ? 1 : 0) << x << "," << y;
    }
}

// Clipping cuts shared edges at new points. Two neighbours must still agree on the cut edge, or
// pixels near the clip border would be counted twice or missed.
TEST_F(RasterPolygon, ClippedMeshCoversExactlyTheClip)
{
    std::mt19937 rng(13);
    for (int round = 0; round < 20; ++round) {
        Surface s(40, 40, true, 0);
        // The origin is 0 to 9 and the size 10 to 29, so the far side is at most 38 and the clip
        // lies inside the 40 x 40 surface without being empty.
        const RasterRect clip{int32_t(rng() % 10), int32_t(rng() % 10), 10 + int32_t(rng() % 20),
                              10 + int32_t(rng() % 20)};
        // The mesh runs from -5.3 to 49.7 in x and from -6.1 to 48.9 in y. It overhangs the
        // surface on each side, so each pixel of the clip must be covered whatever the clip is.
        for (const auto& tri : JitteredMesh(rng, 10, -5.3f, -6.1f, 5.5f))
            Count(s, {tri.begin(), tri.end()}, clip);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY &&
                                    y < clip.mY + clip.mHeight;
                ASSERT_EQ(CountAt(s, x, y), inside ? 1 : 0) << x << "," << y << " round " << round;
            }
    }
}

// The clip lies wholly inside the triangle, so the clipped shape is the clip rectangle itself and
// none of the original corners remain. The fan that redraws it must not overlap along its inner
// edges.
TEST_F(RasterPolygon, TriangleOverTheWholeClipFillsItOnce)
{
    Surface s(16, 16, true, 0);
    const RasterRect clip{3, 4, 7, 5};
    Count(s, {Vtx(-100, -100), Vtx(300, -90), Vtx(-80, 250)}, clip);
    int total = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            total += CountAt(s, x, y);
    // 7 x 5 pixels once each. The two corner checks that follow guard against a total that is
    // right only because a gap and an overlap cancel out.
    EXPECT_EQ(total, 35);
    EXPECT_EQ(CountAt(s, 3, 4), 1);
    EXPECT_EQ(CountAt(s, 9, 8), 1);
}

TEST_F(RasterPolygon, ClipEdgesAreInsideAndAPointTouchDrawsNothing)
{
    Surface s(8, 8, true, 0);
    const RasterRect clip{2, 2, 4, 4};
    // The corner (1.5, 1.5) is the closest this triangle comes to the clip, which starts at pixel
    // 2. What is left after clipping has no area and must not leave a pixel.
    Count(s, {Vtx(0, 0), Vtx(1.5f, 1.5f), Vtx(0, 1.5f)}, clip);
    EXPECT_EQ(s.All(), std::vector<uint32_t>(64, 0));
    // The same corner, now with the triangle reaching into the clip. Pixel (2, 2) is inside both;
    // (1, 2) is left of the triangle and of the clip.
    Count(s, {Vtx(1.5f, 1.5f), Vtx(5, 1.5f), Vtx(1.5f, 5)}, clip);
    EXPECT_EQ(CountAt(s, 2, 2), 1);
    EXPECT_EQ(CountAt(s, 1, 2), 0);
}

// Inputs that decide which filler the driver takes, with the pixel that gives the choice away.
// Each draw starts from 0x20202020, so blending, adding and storing lead to different values.
struct SelectionCase {
    const char* mName;
    RasterColor mColor;
    int mDrawMode;
    bool mBilinear;
    bool mHasTransparency;
    // 0 stands for no image at all, so the driver takes the untextured path; it cannot be used for
    // a clear texel.
    uint32_t mTexel;
    // The small losses identify the filler: white stored as is gives 0xFF, white modulated gives
    // 0xFE and white through the bilinear weights gives 0xFB. For draw mode 1 the alpha stays at
    // 0x20 and red saturates, while green and blue keep 0x20.
    uint32_t mExpected;
};

TEST_F(RasterPolygon, ChoosesTheFillerFromColourModeAndTexture)
{
    const SelectionCase cases[] = {
        {"opaque white is the white filler", {255, 255, 255, 255}, 0, false, false, 0, 0xFFFFFFFF},
        {"white below 255 alpha modulates", {254, 255, 255, 255}, 0, false, false, 0, 0xFFFEFEFE},
        {"draw mode 2 draws normally", {255, 255, 0, 0}, 2, false, false, 0, 0xFFFE0000},
        {"draw mode 1 adds", {255, 255, 0, 0}, 1, false, false, 0, 0x20FF2020},
        {"opaque texture nearest", {255, 255, 255, 255}, 0, false, false, 0x80FFFFFF, 0xFFFFFFFF},
        {"transparency flag honours alpha", {255, 255, 255, 255}, 0, false, true, 0x80FFFFFF, 0x8FE5E5E5},
        {"bilinear whatever the flags", {255, 255, 255, 255}, 0, true, false, 0xFFFFFFFF, 0xFFFBFBFB},
    };
    for (const SelectionCase& c : cases) {
        Surface s(4, 4, true, 0x20202020);
        // Four equal texels, so the result depends on the filler and not on which texel the pixel
        // meets.
        const std::vector<uint32_t> texels(4, c.mTexel);
        // The image only points at the texels, which therefore have to live until the draw has
        // returned. The null second and third fields mark it as an ARGB image.
        RasterSourceImage image{texels.data(), nullptr, nullptr, 2, 2, c.mHasTransparency};
        // Pixels are sampled at whole coordinates, so the half-pixel shift covers pixels 0 to 3
        // and keeps each sample away from the quad's edges.
        const std::vector<RasterVertex> quad = Quad(-0.5f, -0.5f, 3.5f, 3.5f);
        RasterizeStrip(quad.data(), 4, c.mTexel ? &image : nullptr, c.mColor, c.mDrawMode, Whole(s), Target(s),
                       c.mBilinear, false);
        EXPECT_EQ(s.At(0, 0), c.mExpected) << c.mName;
    }
}

// The texels, the table and the indices hold different colours, so the pixel shows which source
// was read.
TEST_F(RasterPolygon, PalettisedImageNeedsIndicesAndTable)
{
    const std::vector<uint32_t> texels(4, 0xFF112233);
    const std::vector<uint32_t> table(256, 0xFF445566);
    const std::vector<uint8_t> indices(4, 7);
    const std::vector<RasterVertex> quad = Quad(-0.5f, -0.5f, 3.5f, 3.5f);
    const RasterColor white{255, 255, 255, 255};
    Surface a(4, 4, true, 0);
    // All three pointers are set, and the palette wins: index 7 leads to 0xFF445566 and not to the
    // texel.
    RasterSourceImage palettised{texels.data(), indices.data(), table.data(), 2, 2, false};
    RasterizeStrip(quad.data(), 4, &palettised, white, 0, Whole(a), Target(a), false, false);
    EXPECT_EQ(a.At(1, 1), 0xFF445566u);
    Surface b(4, 4, true, 0);
    // A table without indices cannot be looked up, so the driver has to fall back to the ARGB
    // texels.
    RasterSourceImage tableOnly{texels.data(), nullptr, table.data(), 2, 2, false};
    RasterizeStrip(quad.data(), 4, &tableOnly, white, 0, Whole(b), Target(b), false, false);
    EXPECT_EQ(b.At(1, 1), 0xFF112233u);
}

// Draws the same random strip from both forms of one texture and compares whole surfaces. The
// differential test calls the fillers directly; here the choice of filler, the clipping and the
// conversion to fixed point take part too.
TEST_F(RasterPolygon, PaletteDrawsLikeItsExpansionThroughTheDriver)
{
    std::mt19937 rng(21);
    for (int round = 0; round < 50; ++round) {
        std::vector<uint32_t> colors;
        for (int i = 0; i < 9; ++i)
            colors.push_back(uint32_t(rng()));
        const TestTexture texture = TestTexture::FromTexels(3, 3, colors);
        RasterSourceImage argb{texture.mTexels.data(), nullptr, nullptr, 3, 3, true};
        RasterSourceImage pal{nullptr, texture.mIndices.data(), texture.mTable.data(), 3, 3, true};
        // The ranges reach past the 16 x 16 surface and past 0 to 1, so clipping and coordinates
        // outside the texture occur as well.
        std::uniform_real_distribution<float> pos(-4, 20), uv(-0.3f, 1.3f);
        std::vector<RasterVertex> strip;
        for (int i = 0; i < 5; ++i)
            strip.push_back(Vtx(pos(rng), pos(rng), uv(rng), uv(rng), uint32_t(rng())));
        const RasterColor color{int32_t(rng() % 256), int32_t(rng() % 256), 255, int32_t(rng() % 256)};
        const bool bilinear = rng() % 2, perVertex = rng() % 2;
        const int drawMode = int(rng() % 2);
        // The copy gives both draws the same starting pixels; a difference at the end can only
        // come from the drawing.
        Surface s1(16, 16, true, 0x80406080), s2 = s1;
        RasterizeStrip(strip.data(), 5, &argb, color, drawMode, Whole(s1), Target(s1), bilinear, perVertex);
        RasterizeStrip(strip.data(), 5, &pal, color, drawMode, Whole(s2), Target(s2), bilinear, perVertex);
        ASSERT_EQ(s1.All(), s2.All()) << round;
    }
}

// A bad value must cost only the triangles that use it, not the rest of the strip. Twelve
// combinations are tried: NaN and both infinities in each of x, y, u and v.
TEST_F(RasterPolygon, NonFiniteTrianglesAreSkipped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        for (int field = 0; field < 4; ++field) {
            Surface s(8, 8, true, 0);
            // The bad vertex is vertex 0, which only the first triangle uses. Pixel (0, 0) belongs
            // to that triangle, while (7, 7) lies past the diagonal x + y = 8 in the second.
            std::vector<RasterVertex> strip = Quad(0, 0, 8, 8);
            float* f[4] = {&strip[0].mX, &strip[0].mY, &strip[0].mU, &strip[0].mV};
            *f[field] = bad;
            // The draw needs an image, since u and v have a meaning only with a texture.
            const std::vector<uint32_t> texels(4, 0xFFFFFFFF);
            RasterSourceImage image{texels.data(), nullptr, nullptr, 2, 2, false};
            RasterizeStrip(strip.data(), 4, &image, kCountColor, 1, Whole(s), Target(s), false, false);
            EXPECT_EQ(CountAt(s, 0, 0), 0) << "the first triangle holds the bad vertex";
            EXPECT_EQ(CountAt(s, 7, 7), 1) << "the second triangle is still drawn";
        }
    }
}

// Only the pixels outside the clip are checked, because what such a shape covers inside is not
// defined by the test. It must stay within 5 to 14 in both directions.
TEST_F(RasterPolygon, HugeCoordinatesStayInsideTheClip)
{
    std::mt19937 rng(3);
    // Each value strains another step: 3e38 minus -3e38 overflows a float to infinity, 2.2e9 does
    // not fit a signed 32-bit integer, and 65536 is beyond the range of 16.16 fixed point. 1e-30
    // is the opposite end, a difference that almost vanishes.
    const float huge[] = {1e30f, -1e30f, 3e38f, -3e38f, 65536.0f, -65536.0f, 2.2e9f, 1e-30f};
    for (int round = 0; round < 300; ++round) {
        Surface s(20, 20, true, 0);
        std::vector<RasterVertex> strip;
        for (int i = 0; i < 4; ++i)
            strip.push_back(Vtx(rng() % 2 ? huge[rng() % 8] : float(rng() % 30) - 5.0f,
                                rng() % 2 ? huge[rng() % 8] : float(rng() % 30) - 5.0f, huge[rng() % 8],
                                huge[rng() % 8], uint32_t(rng())));
        const std::vector<uint32_t> texels(4, 0xFFFFFFFF);
        RasterSourceImage image{texels.data(), nullptr, nullptr, 2, 2, true};
        const RasterRect clip{5, 5, 10, 10};
        RasterizeStrip(strip.data(), 4, &image, kCountColor, 1, clip, Target(s), rng() % 2, rng() % 2);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (x < 5 || x >= 15 || y < 5 || y >= 15) {
                    ASSERT_EQ(s.At(x, y), 0u) << x << "," << y;
                }
    }
}

// A strip found by fuzzing: huge texture coordinates on a thin 16-bit row.
// Nothing may be written outside the destination's bytes.
TEST_F(RasterPolygon, FuzzedStripWritesNothingOutsideItsRow)
{
    // Copies the bit pattern instead of converting the number, so the strip is reproduced exactly;
    // memcpy does this without breaking the aliasing rules.
    const auto f = [](uint32_t bits) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    // One vertex per row: the bits of x, y, u and v, then the colour, which stays an integer.
    // Seven vertices make five triangles.
    const uint32_t raw[7][5] = {
        {0xc2340000, 0xc2340000, 0xc4c4c4c4, 0x10c4c4c4, 0xc4c4c464u},
        {0x42960000, 0x41ea0000, 0x64696969, 0x69696969, 0x69c1c1c1u},
        {0x497d0000, 0xc1c1c1c1, 0xc1c1c1c1, 0xc1c1c1c1, 0xc1c1c1c1u},
        {0x69696969, 0x69696995, 0x96393939, 0x3939392b, 0x39393939u},
        {0x39393939, 0x39393939, 0x39393939, 0x39393939, 0x00000000u},
        {0x00000000, 0x00000000, 0xd1fa0000, 0x00001000, 0x00000000u},
        {0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000u},
    };
    std::vector<RasterVertex> strip;
    for (const auto& r : raw)
        strip.push_back(Vtx(f(r[0]), f(r[1]), f(r[2]), f(r[3]), r[4]));
    constexpr uint32_t kGuard = 0xA5A5A5A5u;
    std::vector<uint32_t> store(16 + 9 + 16, kGuard); // 16 guard words, a 36-byte row, 16 guard words
    uint8_t* row = reinterpret_cast<uint8_t*>(store.data() + 16);
    std::memset(row, 0x11, 36);
    RasterTarget t;
    t.mBits = row;
    // 16 pixels of 2 bytes use 32 bytes, so the last 4 bytes of the 36-byte row are padding that
    // the fillers must leave alone.
    t.mPitch = 36;
    t.mFormat = 0x555;
    t.mWidth = 16;
    t.mHeight = 1;
    // Also fills in the layout that the draw below uses, hence ASSERT: without it the rest of the
    // test would say nothing.
    ASSERT_TRUE(RasterLayoutFromMasks(0x7C00, 0x03E0, 0x001F, t.mLayout));
    const std::vector<uint32_t> texels(2, 0xC4C4C4C4u);
    RasterSourceImage image{texels.data(), nullptr, nullptr, 1, 1, false};
    RasterizeStrip(strip.data(), int(strip.size()), &image, RasterColor{188, 196, 196, 204}, 3, RasterRect{0, 0, 16, 1},
                   t, false, false);
    // Walks both guard areas at once, the front one forwards and the back one from the end of the
    // store.
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(store[i], kGuard) << "before the row, word " << i;
        EXPECT_EQ(store[store.size() - 1 - i], kGuard) << "after the row, word " << i;
    }
    for (int x = 32; x < 36; ++x)
        EXPECT_EQ(row[x], 0x11) << "the row's padding, byte " << x;
}

// The texel pointer is valid, so only the size can tell the driver that there is nothing to draw.
// The bilinear fetch falls back to a border texel outside the texture, and an image with no
// columns or rows has none to offer.
TEST_F(RasterPolygon, BilinearTextureOfZeroSizeDrawsNothing)
{
    const uint32_t texel = 0xFFFFFFFF;
    for (auto [w, h] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{0, 0}}) {
        Surface s(4, 4, true, 0x12345678);
        RasterSourceImage image{&texel, nullptr, nullptr, w, h, false};
        const std::vector<RasterVertex> quad = Quad(0, 0, 4, 4);
        RasterizeStrip(quad.data(), 4, &image, RasterColor{255, 255, 255, 255}, 0, Whole(s), Target(s), true, false);
        EXPECT_EQ(s.All(), std::vector<uint32_t>(16, 0x12345678)) << w << "x" << h;
    }
}

TEST_F(RasterPolygon, CallsOnSeveralThreadsDoNotInterfere)
{
    // Each thread clips many triangles at once; a shared clip-vertex pool
    // would mix their vertices up.
    std::vector<std::vector<RasterVertex>> strips;
    // The strips come from one generator before the threads start, so each run draws the same
    // shapes and the threads only read them.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-30, 60);
    for (int i = 0; i < 8; ++i) {
        std::vector<RasterVertex> strip;
        for (int k = 0; k < 200; ++k)
            strip.push_back(Vtx(pos(rng), pos(rng), 0, 0, uint32_t(rng()) | 0xFF000000u));
        strips.push_back(strip);
    }
    const auto draw = [&](int i, Surface& s) {
        for (int rep = 0; rep < 20; ++rep)
            RasterizeStrip(strips[size_t(i)].data(), 200, nullptr, RasterColor{255, 255, 255, 255}, 0,
                           RasterRect{1, 2, 28, 25}, Target(s), false, true);
    };
    // The expected surfaces are drawn one after the other and the actual ones in parallel, with
    // equal inputs, so a difference points to shared state. Both vectors have their full size
    // here; no element moves while a thread draws into it.
    std::vector<Surface> expected(8, Surface(32, 32, true, 0)), actual(8, Surface(32, 32, true, 0));
    for (int i = 0; i < 8; ++i)
        draw(i, expected[size_t(i)]);
    std::vector<std::thread> threads;
    // i is captured by value because the loop changes it while the threads run. The rest is taken
    // by reference and stays alive until the joins.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { draw(i, actual[size_t(i)]); });
    // The joins must come before the comparison, or the surfaces could still be changing while
    // they are read.
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(actual[size_t(i)].All(), expected[size_t(i)].All()) << i;
}

// A layout whose masks make no sense must stop the draw, while one that only lacks its tables must
// still work. Both draws use one surface: the first has to leave it untouched, and the second has
// to add white to it.
TEST_F(RasterPolygon, DisplayLayoutsMustBeUsable)
{
    Surface s(4, 4, true, 0x12345678);
    RasterTarget t = Target(s, 0x888);
    t.mLayout.mRed.mMask = 0xF0F000; // not one run of bits
    const std::vector<RasterVertex> quad = Quad(0, 0, 4, 4);
    RasterizeStrip(quad.data(), 4, nullptr, RasterColor{255, 255, 255, 255}, 1, Whole(s), t, false, false);
    EXPECT_EQ(s.At(1, 1), 0x12345678u);
    // Missing tables are replaced by the constant ones.
    RasterTarget noTables = Target(s, 0x888);
    // Additive drawing is what reads these tables, hence draw mode 1 below. White plus any channel
    // saturates at 255, and the display format clears the top byte, which gives 0x00FFFFFF.
    noTables.mLayout.mAddTable = nullptr;
    noTables.mLayout.mRed.mAddTable = noTables.mLayout.mGreen.mAddTable = noTables.mLayout.mBlue.mAddTable = nullptr;
    RasterizeStrip(quad.data(), 4, nullptr, RasterColor{255, 255, 255, 255}, 1, Whole(s), noTables, false, false);
    EXPECT_EQ(s.At(1, 1), 0x00FFFFFFu);
}

TEST(RasterLayout, MasksGiveWidthsPositionsAndTables)
{
    RasterPixelLayout layout;
    // 0xF800 is five bits from bit 11, 0x07E0 six bits from bit 5 and 0x001F five bits from bit 0.
    ASSERT_TRUE(RasterLayoutFromMasks(0xF800, 0x07E0, 0x001F, layout));
    EXPECT_EQ(layout.mRed.mBits, 5);
    EXPECT_EQ(layout.mRed.mShift, 11);
    EXPECT_EQ(layout.mGreen.mBits, 6);
    EXPECT_EQ(layout.mGreen.mShift, 5);
    // An add table takes the sum of two channel values and caps it at the channel's maximum. For
    // six bits 62 passes through, and the largest sum, 63 + 63 = 126, becomes 63.
    EXPECT_EQ(layout.mGreen.mAddTable[62], 62);
    EXPECT_EQ(layout.mGreen.mAddTable[126], 63);
    EXPECT_EQ(layout.mBlue.mAddTable[40], 31);
    // Two separate runs of bits, so there is no single width and position to derive.
    EXPECT_FALSE(RasterLayoutFromMasks(0xF0F000, 0xFF00, 0xFF, layout));
    // One clean run of eight bits, but in the top byte, which a colour channel may not use.
    EXPECT_FALSE(RasterLayoutFromMasks(0xFF000000, 0xFF00, 0xFF, layout));
    EXPECT_FALSE(RasterLayoutFromMasks(0x3FF0000, 0xFF00, 0xFF, layout)) << "10 bits";
    // The table for 8-bit sums: values up to 255 map to themselves and higher ones to 255. The
    // entry at 511 is one past the largest possible sum, 510, and has to be readable too.
    const uint8_t* sat = RasterSaturationTable();
    EXPECT_EQ(sat[200], 200);
    EXPECT_EQ(sat[255], 255);
    EXPECT_EQ(sat[511], 255);
    // Channels are at most 8 bits wide, so a request for 9 gets a null pointer and not a table; a
    // caller has to check the width or the result.
    EXPECT_EQ(RasterChannelAddTable(9), nullptr);
    EXPECT_EQ(RasterChannelAddTable(8)[510], 255);
}

} // namespace
} // namespace Kova

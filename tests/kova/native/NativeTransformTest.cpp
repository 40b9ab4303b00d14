// Native coverage fills, matrix and triangle blits, the rotated blit and
// the stretched blits.
#include <gtest/gtest.h>

#include <cmath>

#include "KovaAppFramework/platform/SimdLevel.h"
#include "KovaAppFramework/raster/RasterTable.h"
#include "tests/kova/native/NativeTestUtil.h"
#include "tests/kova/platform/ForcedSimdLevel.h"

using namespace Kova;
using namespace KovaTest;

namespace {

// Every test here gets the raster table initialised before its body runs. The parameterised layout
// fixture below inherits the same SetUp.
class NativeTransformTest : public ::testing::Test {
protected:
    void SetUp() override { InitRasterTable(); }
};

// --- Coverage fills ---

TEST_F(NativeTransformTest, CoverageWeights)
{
    // Each row gives the ARGB the image starts with, the fill colour, one coverage byte and the
    // 32-bit result. With weight k for the colour and 256 - k for the destination, coverage 128 of
    // black over white leaves (255 x 128) >> 8 = 127, and coverage 0 must return the destination
    // exactly.
    struct Case {
        uint32_t dest;
        Color color;
        uint8_t cov;
        Rgb expected;
    } cases[] = {
        {0xFF0000FF, Color(255, 0, 0, 255), 255, {253, 0, 0}}, // k = 255, inv = 1
        {0xFFFFFFFF, Color(0, 0, 0, 255), 128, {127, 127, 127}},
        {0xFF405060, Color(255, 255, 255, 255), 0, {0x40, 0x50, 0x60}},
    };
    for (const Case& c : cases) {
        auto image = MakeSDLImage(NativeFormat(), 3, 2, c.dest);
        // The span is row 1, from column 0, three pixels wide. The coverage bytes form a 3 x 2
        // grid, so their second row belongs to this span.
        const Span span{1, 0, 3};
        const uint8_t coverage[6] = {0, 0, 0, c.cov, c.cov, c.cov};
        image->FillScanLinesWithCoverage(&span, 1, c.color, 1, coverage, 0, 0, 3, 2);
        EXPECT_EQ(ChannelsAt(*image, 1, 1), c.expected);
        // Row 0 has no span and zero coverage, so it must still hold the plain conversion of the
        // starting colour.
        EXPECT_EQ(NativeAt(*image, 1, 0), NativeFormat().FromArgb(c.dest));
    }
}

// An empty span list has to return before any storage work. Creating or locking the copy would be
// wasted effort and would show up in the counters of the buffer image.
TEST_F(NativeTransformTest, CoverageFillOfNothingDoesNotLock)
{
    auto image = MakeBufferImage(NativeFormat(), 2, 2, 0xFF000000);
    const uint8_t coverage[4] = {255, 255, 255, 255};
    image->FillScanLinesWithCoverage(nullptr, 0, Color::White, 0, coverage, 0, 0, 2, 2);
    EXPECT_EQ(image->mCreateCalls, 0);
    EXPECT_EQ(image->mLockCalls, 0);
    // The ARGB bits are still there, so the image was not switched over to its native copy.
    EXPECT_NE(image->mBits, nullptr);
}

TEST_F(NativeTransformTest, CoverageWhiteIn16Bits)
{
    // The packed white is 30 / 62 / 30 in 5-6-5; full coverage of it over black.
    auto image = MakeSDLImage(NativeFormat::Rgb565(), 1, 1, 0xFF000000);
    const Span span{0, 0, 1};
    const uint8_t coverage[1] = {255};
    image->FillScanLinesWithCoverage(&span, 1, Color::White, 0, coverage, 0, 0, 1, 1);
    // Full coverage weighs 255 out of 256, so red and blue give (30 x 255) >> 8 = 29 and green
    // gives (62 x 255) >> 8 = 61. Even a fully covered white therefore stays below the channel
    // maximum.
    EXPECT_EQ(ChannelsAt(*image, 0, 0), (Rgb{29, 61, 29}));
}

// --- Matrix and triangle blits ---

TEST_F(NativeTransformTest, MatrixBlitMatchesTheSoftwarePath)
{
    // Red rises by 7 and blue falls by 5 per texel, up to 245 and down to 80 at i = 35. No value
    // leaves its byte and no two texels are alike, so a wrong sample shows as a wrong colour.
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 36; ++i)
        pixels.push_back(0xFF000000u | uint32_t(i * 7) << 16 | uint32_t(255 - i * 5));
    auto src = MakeSource(6, 6, pixels);
    // A turn combined with a scale of 1.5 makes most samples fall between whole texels, which
    // exercises the coordinate stepping in both the nearest and the smooth variant.
    Matrix3 m(true);
    m.Rotate(0.3f);
    m.Scale(1.5f, 1.5f);
    for (const bool smooth : {false, true}) {
        // Both targets start from the same colour and take the same call, so any difference comes
        // from the drawing path. The clip of 14 x 14 at (1, 1) leaves a border that must match as
        // well.
        auto native = MakeSDLImage(NativeFormat(), 16, 16, 0xFF203040);
        auto soft = MakeSource(16, 16, {0xFF203040});
        native->BlitMatrix(src.get(), 8, 8, m, Rect(1, 1, 14, 14), Color::White, 0, Rect(0, 0, 6, 6), smooth);
        soft->BlitMatrix(src.get(), 8, 8, m, Rect(1, 1, 14, 14), Color::White, 0, Rect(0, 0, 6, 6), smooth);
        // This has to be checked before the loop, because GetBits below brings the ARGB bits back.
        // Null here shows that the blit went to the native copy.
        EXPECT_EQ(native->mBits, nullptr);
        // All 16 x 16 pixels are compared on colour alone; the mask leaves out the top byte.
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(native->GetBits()[i] & 0xFFFFFF, soft->GetBits()[i] & 0xFFFFFF) << i;
    }
}

TEST_F(NativeTransformTest, MatrixBlitIn3DWithoutACopyUsesTheBits)
{
    Host3D host;
    // Declared after the host, so it is destroyed first and the registry lets go of the pointer
    // while the host still exists.
    ScopedHost scoped(&host);
    auto src = MakeSource(2, 2, {0xFFFF0000});
    auto image = MakeSDLImage(NativeFormat(), 4, 4, 0xFF000000);
    Matrix3 m(true);
    image->BlitMatrix(src.get(), 2, 2, m, Rect(0, 0, 4, 4), Color::White, 0, Rect(0, 0, 2, 2), false);
    // With a 3D host and no copy yet, the blit must not create one. The result is then read from
    // mBits directly, without going through NativeAt, which would make the copy itself.
    EXPECT_FALSE(image->HasNativeData());
    ASSERT_NE(image->mBits, nullptr);
    // The 2 x 2 source is centred on (2, 2) with an identity matrix, so it covers columns and rows
    // 1 and 2. Index 1 * 4 + 1 is the pixel (1, 1), its top left corner.
    EXPECT_EQ(image->mBits[1 * 4 + 1], 0xFFFF0000u);
}

TEST_F(NativeTransformTest, UntexturedTrianglesAndTheirCount)
{
    for (const NativeFormatCase& format : AllNativeFormats()) {
        auto image = MakeSDLImage(format.mFormat, 8, 8, 0xFF000000);
        // The two triangles split the 8 x 8 square along the diagonal from (8, 0) to (0, 8). The
        // first covers the top left half and the second the bottom right.
        const TriVertex tris[2][3] = {{{0, 0, 0, 0, 1, 0}, {8, 0, 0, 0, 1, 0}, {0, 8, 0, 0, 1, 0}},
                                      {{8, 8, 0, 0, 1, 0}, {8, 0, 0, 0, 1, 0}, {0, 8, 0, 0, 1, 0}}};
        // A negative count draws nothing. The image is black, which reads as 0 in each of the
        // layouts, so an untouched pixel is easy to tell.
        image->BlitTriangles(nullptr, tris, -1, Rect(0, 0, 8, 8), Color(0, 255, 0), 0, 0, 0, false);
        EXPECT_EQ(NativeAt(*image, 1, 1), 0u) << format.mName;
        image->BlitTriangles(nullptr, tris, 1, Rect(0, 0, 8, 8), Color(0, 255, 0), 0, 0, 0, false);
        EXPECT_GT(ChannelsAt(*image, 1, 1).g, 0u) << format.mName;
        // (7, 7) lies only in the second triangle, so it stays black when the count is 1. This
        // catches a count that is ignored.
        EXPECT_EQ(NativeAt(*image, 7, 7), 0u) << format.mName;
        EXPECT_EQ(image->mBits, nullptr);
    }
}

// --- Rotated blits ---

// A BlitFloat of an opaque white W x H rect at (x, y) over black.
std::unique_ptr<SDLImage> FloatBlit(const NativeFormat& f, uint32_t dest, float x, float y, const Color& color,
                                    int mode, uint32_t texel = 0xFFFFFFFF)
{
    // One texel fills the whole source, so the fractions of the position and the dropped edges
    // affect the result, but not which texel is sampled.
    auto src = MakeSource(6, 5, {texel});
    auto image = MakeSDLImage(f, 12, 10, dest);
    image->BlitFloat(src.get(), x, y, Rect(0, 0, 6, 5), Rect(0, 0, 12, 10), color, mode);
    return image;
}

// Combines the raster table setup with a display layout as the parameter, so that each rotated
// blit test below runs once per layout.
class NativeRotateLayoutTest : public NativeTransformTest, public ::testing::WithParamInterface<NativeFormatCase> {};

TEST_P(NativeRotateLayoutTest, WholePositionDropsTheEdges)
{
    const NativeFormat& f = GetParam().mFormat;
    // Black in the destination reads as 0 and drawn white does not, so the loop can find the drawn
    // area by testing for nonzero pixels.
    auto image = FloatBlit(f, 0xFF000000, 3, 2, Color::White, 0);
    // Columns x + 1 to x + W - 2 and rows y to y + H - 2 are drawn.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            // For x = 3, y = 2 and a 6 x 5 source this is columns 4 to 7 and rows 2 to 5: one
            // column is lost on each side, but only the last row.
            const bool drawn = x >= 4 && x <= 7 && y >= 2 && y <= 5;
            EXPECT_EQ(NativeAt(*image, x, y) != 0, drawn) << x << "," << y;
        }
    // w00 = 254, inv = 2: 253 of white, cut to the channel width.
    EXPECT_EQ(ChannelsAt(*image, 5, 3), CutRgb(f, 253, 253, 253));
}

TEST_P(NativeRotateLayoutTest, AdditiveSaturates)
{
    const NativeFormat& f = GetParam().mFormat;
    // The destination starts with red 200, so adding white overflows that channel while green and
    // blue start from 0.
    auto image = FloatBlit(f, 0xFFC80000, 3, 2, Color::White, 1);
    const Rgb got = ChannelsAt(*image, 5, 3);
    // Red would be 200 + 252 = 452 and must clamp to the channel maximum, 255 or 31 by layout. A
    // carry would spill into the neighbouring bits.
    EXPECT_EQ(got.r, (1u << f.mRed.mBits) - 1);
    // Exact green and blue values are checked for 8-bit channels only; the narrower layouts check
    // just the clamp.
    if (f.mRGBBits == 32) { // (253 x 255) >> 8 = 252 added to 0
        EXPECT_EQ(got, (Rgb{255, 252, 252}));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, NativeRotateLayoutTest, ::testing::ValuesIn(AllNativeFormats()),
                         [](const auto& info) { return info.param.mName; });

TEST_F(NativeTransformTest, QuarterPixelSplitsTheWeights)
{
    // Red texels on the left, blue on the right, all opaque: fractions of
    // 0.75 give the weights 63 and 191.
    auto src = MakeSource(4, 2, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
    // Two source rows are the fewest that draw anything, since the last row is dropped. Only row 1
    // of the image receives pixels, and both checks read that row.
    auto image = MakeSDLImage(NativeFormat(), 8, 4, 0xFF000000);
    // Destination column 3 lies 3 - 1.25 = 1.75 texels into the source, which weighs the right
    // neighbour three to one. The two weights add up to 254, the same total as at a whole
    // position.
    image->BlitFloat(src.get(), 1.25f, 1, Rect(0, 0, 4, 2), Rect(0, 0, 8, 4), Color::White, 0);
    // Column 3 samples u = 1.75: texels 1 (red) and 2 (blue).
    EXPECT_EQ(ChannelsAt(*image, 3, 1), (Rgb{(255 * 63) >> 8, 0, (255 * 191) >> 8}));
    // Column 2 samples u = 0.75 between two red texels.
    EXPECT_EQ(ChannelsAt(*image, 2, 1), (Rgb{(255 * 254) >> 8, 0, 0}));
}

TEST_F(NativeTransformTest, TintAlphaHalvesTheWeights)
{
    // A colour alpha of 128 brings the whole-position weight of 254 down to 127. The zero green
    // and blue of the tint remove those channels from the white texel.
    auto image = FloatBlit(NativeFormat(), 0xFF000000, 3, 2, Color(255, 0, 0, 128), 0);
    // w00 = 127: red (255 x 127) >> 8 = 126, green and blue dropped.
    EXPECT_EQ(ChannelsAt(*image, 5, 3), (Rgb{126, 0, 0}));
}

TEST_F(NativeTransformTest, QuarterTurnWalksDownAColumn)
{
    // Red encodes the source row: each destination row steps along a source column.
    std::vector<uint32_t> pixels;
    // Red holds the row and blue the column, both times 30 and at most 210. Reading a drawn pixel
    // back therefore tells which texel it came from.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(0xFF000000u | uint32_t(y * 30) << 16 | uint32_t(x * 30));
    auto src = MakeSource(8, 8, pixels);
    auto image = MakeSDLImage(NativeFormat(), 20, 20, 0xFF000000);
    // The 8 x 8 source at (6, 6) turns about its own centre (4, 4), which lies at (10, 10) in the
    // image.
    image->BlitRotated(src.get(), 6, 6, Rect(0, 0, 8, 8), Rect(0, 0, 20, 20), Color::White, 0, M_PI / 2, 4, 4);
    int rowWithPixels = -1;
    // Searches down the centre column for the first drawn row, so the test does not depend on
    // exactly which edge rows the blit drops.
    for (int y = 0; y < 20 && rowWithPixels < 0; ++y)
        if (NativeAt(*image, 10, y) != 0)
            rowWithPixels = y;
    // Stops here if nothing was drawn, since -1 must not reach NativeAt as a row.
    ASSERT_GE(rowWithPixels, 0);
    uint32_t lastRed = 0, blue = 0;
    int count = 0;
    for (int x = 0; x < 20; ++x) {
        const uint32_t p = NativeAt(*image, x, rowWithPixels);
        if (p == 0)
            continue;
        // The first drawn pixel fixes the source column; each later one must have the same blue.
        if (count++ == 0)
            blue = p & 0xFF;
        // Red must rise strictly from pixel to pixel, so no source row is repeated or walked
        // backwards. Since lastRed starts at 0, the first pixel needs some red too.
        EXPECT_GT((p >> 16) & 0xFF, lastRed) << x;
        EXPECT_EQ(p & 0xFF, blue) << x;
        lastRed = (p >> 16) & 0xFF;
    }
    // Without a minimum count the checks in the loop could pass on a single pixel. Four of the
    // eight leaves room for the dropped edges.
    EXPECT_GE(count, 4);
}

TEST_F(NativeTransformTest, RotatedBlitOutsideTheClipDoesNotLock)
{
    auto src = MakeSource(4, 4, {0xFFFFFFFF});
    auto image = MakeBufferImage(NativeFormat(), 16, 16, 0xFF000000);
    // The square has its centre at (3, 3) and a half diagonal of about 2.8, so at any angle it
    // ends before 6. The clip starts at 10, and the blit must return without locking.
    image->BlitRotated(src.get(), 1, 1, Rect(0, 0, 4, 4), Rect(10, 10, 6, 6), Color::White, 0, 0.5, 2, 2);
    EXPECT_EQ(image->mLockCalls, 0);
    EXPECT_NE(image->mBits, nullptr);
}

TEST_F(NativeTransformTest, RotatedScaledSourceBecomesAMatrixBlit)
{
    auto src = MakeSource(8, 8, {0xFF00FF00});
    // The 8 x 8 pixels now stand for a 4 x 4 image, two texels per logical unit. The source rect
    // and the centre in the call below are in logical units.
    src->SetLogicalSize(4, 4);
    auto image = MakeSDLImage(NativeFormat(), 12, 12, 0xFF000000);
    // The angle is zero, so the scale alone is at work. The result must cover 4 to 8 in each
    // direction: (5, 5) is green and (9, 9) stays black. Drawing the texels at their own size
    // would reach (9, 9).
    image->BlitRotated(src.get(), 4, 4, Rect(0, 0, 4, 4), Rect(0, 0, 12, 12), Color::White, 0, 0.0, 2, 2);
    EXPECT_GT(ChannelsAt(*image, 5, 5).g, 200u);
    EXPECT_EQ(NativeAt(*image, 9, 9), 0u);
}

// --- Stretched blits ---

// A one-row source whose red channel is the column number x 10.
std::unique_ptr<MemoryImage> ColumnSource(int width)
{
    std::vector<uint32_t> pixels;
    // The product must fit in a byte, so the width can be at most 26. The tests use 10 and 20,
    // which reach 90 and 190.
    for (int x = 0; x < width; ++x)
        pixels.push_back(0xFF000000u | uint32_t(x * 10) << 16);
    return MakeSource(width, 1, pixels);
}

TEST_F(NativeTransformTest, NearestStretchRepeatsColumns)
{
    auto src = ColumnSource(10);
    auto image = MakeSDLImage(NativeFormat(), 20, 1, 0xFF000000);
    // The last argument picks nearest sampling when true and filtering when false.
    image->BlitStretched(src.get(), Rect(0, 0, 20, 1), Rect(0, 0, 10, 1), Rect(0, 0, 20, 1), Color::White, 0, true);
    // Each source column appears twice: destination column 7 shows source column 3, so its red is
    // 30.
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(ChannelsAt(*image, x, 0).r, uint32_t(x / 2 * 10)) << x;
}

TEST_F(NativeTransformTest, MirroredStretchTakesTheClippedPartFromTheLeft)
{
    for (const NativeFormatCase& format : AllNativeFormats()) {
        // Premultiplied copies are kept per display format: one source each.
        auto src = ColumnSource(20);
        auto image = MakeSDLImage(format.mFormat, 20, 1, 0xFF000000);
        // Mirrored, destination column x shows source column 19 - x. The clip keeps columns 0 to
        // 14, which show source columns 19 down to 5; the five leftmost source columns are the
        // ones cut off.
        image->BlitStretchedMirrored(src.get(), Rect(0, 0, 20, 1), Rect(0, 0, 20, 1), Rect(0, 0, 15, 1), Color::White,
                                     0, true);
        EXPECT_EQ(ChannelsAt(*image, 0, 0).r, Cut(format.mFormat.mRed, 190)) << format.mName;
        EXPECT_EQ(ChannelsAt(*image, 14, 0).r, Cut(format.mFormat.mRed, 50)) << format.mName;
        // Column 15 is the first one outside the clip and must stay black.
        EXPECT_EQ(NativeAt(*image, 15, 0), 0u) << format.mName;
    }
}

TEST_F(NativeTransformTest, NearestStretchBlends)
{
    // The 0x00C86432 row has colour under a zero alpha, which must not leak into the result. In
    // the tinted rows 200 becomes (200 x 128) >> 8 = 100 and (200 x 255) >> 8 = 199, and the
    // additive one puts 10 on top of each channel.
    struct Case {
        uint32_t texel, dest;
        Color color;
        int mode;
        Rgb expected;
    } cases[] = {
        {0xFFC86432, 0xFFFFFFFF, Color::White, 0, {200, 100, 50}},            // opaque: the texel exactly
        {0x00C86432, 0xFF102030, Color::White, 0, {16, 32, 48}},              // alpha 0: untouched
        {0xFFC86432, 0xFF102030, Color(255, 255, 255, 0), 0, {16, 32, 48}},   // colour alpha 0: untouched
        {0xFF640000, 0xFFC80000, Color::White, 1, {255, 0, 0}},               // 200 + 100 saturates
        {0xFF000000, 0xFF102030, Color::White, 1, {16, 32, 48}},              // black adds nothing
        {0xFFC8C8C8, 0xFF000000, Color(128, 255, 0, 255), 0, {100, 199, 0}},  // (200 x 128 + 0) >> 8
        {0xFFC8C8C8, 0xFF0A0A0A, Color(128, 255, 0, 255), 1, {110, 209, 10}}, // tinted additive
    };
    for (const Case& c : cases) {
        // All texels are alike, so the choice of texel does not matter and only the blending is
        // tested.
        auto src = MakeSource(2, 2, {c.texel});
        auto image = MakeSDLImage(NativeFormat(), 4, 4, c.dest);
        image->BlitStretched(src.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), c.color, c.mode, true);
        EXPECT_EQ(ChannelsAt(*image, 3, 3), c.expected) << std::hex << c.texel;
    }
}

TEST_F(NativeTransformTest, NearestStretchOfANativeSourceMatchesTheLoops)
{
    std::vector<uint32_t> pixels;
    // The unsigned product wraps, which scatters the colours but gives the same ones on every run.
    // The shift leaves 24 bits, so the opaque alpha above them is not disturbed.
    for (int i = 0; i < 100; ++i)
        pixels.push_back(0xFF000000u | uint32_t(i * 2654435761u >> 8));
    for (const NativeFormatCase& format : AllNativeFormats()) {
        auto software = MakeSource(10, 10, pixels);
        auto native = MakeSDLImage(format.mFormat, 10, 10, 0);
        std::copy(pixels.begin(), pixels.end(), native->GetBits());
        native->MarkBitsChanged();
        // Makes the native copy up front, so that the stretch into a starts from a source that
        // already has native pixels. The software image behind b offers ARGB bits instead.
        ASSERT_TRUE(native->EnsureNativeData());
        auto a = MakeSDLImage(format.mFormat, 24, 24, 0xFF000000);
        auto b = MakeSDLImage(format.mFormat, 24, 24, 0xFF000000);
        a->BlitStretched(native.get(), Rect(2, 2, 20, 20), Rect(0, 0, 10, 10), Rect(0, 0, 24, 24), Color::White, 0,
                         true);
        b->BlitStretched(software.get(), Rect(2, 2, 20, 20), Rect(0, 0, 10, 10), Rect(0, 0, 24, 24), Color::White, 0,
                         true);
        // Channels are compared instead of raw words, so bits that belong to no channel cannot
        // cause a mismatch.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(Channels(format.mFormat, NativeAt(*a, x, y)), Channels(format.mFormat, NativeAt(*b, x, y)))
                    << format.mName << " " << x << "," << y;
        // Guards against both results being wrong in the same way. The stretch doubles the size
        // and starts at 2, so destination 5 shows texel (5 - 2) / 2 = 1 in each direction, which
        // is index 11.
        EXPECT_EQ(Channels(format.mFormat, NativeAt(*a, 5, 5)),
                  Channels(format.mFormat, format.mFormat.FromArgb(pixels[1 * 10 + 1])));
    }
}

TEST_F(NativeTransformTest, SmoothStretchFiltersThenBlits)
{
    auto src = MakeSource(4, 4, {0xFF808080});
    auto image = MakeSDLImage(NativeFormat(), 16, 16, 0xFF000000);
    // Additive and tinted red over black: the grey of 128 survives in red only. The bound of 100
    // leaves room for rounding in the filter and the blend.
    image->BlitStretched(src.get(), Rect(0, 0, 16, 16), Rect(0, 0, 4, 4), Rect(0, 0, 16, 16), Color(255, 0, 0, 255), 1,
                         false);
    const Rgb centre = ChannelsAt(*image, 8, 8);
    EXPECT_GT(centre.r, 100u);
    EXPECT_EQ(centre.g, 0u);
    EXPECT_EQ(image->mBits, nullptr);
}

// The white smooth stretch draws straight into the native pixels; it must
// give what filtering into a transparent image and blitting that gives, at
// every level.
TEST_F(NativeTransformTest, DirectSmoothStretchMatchesFilterThenBlit)
{
    // The sizes cover enlarging, shrinking, wider but shorter, unchanged, a single source pixel
    // and a single destination pixel.
    struct Case {
        int sw, sh, dw, dh;
    } cases[] = {{5, 4, 23, 17}, {24, 20, 7, 9}, {6, 20, 19, 5},  {8, 8, 8, 8},
                 {1, 1, 3, 2},   {9, 3, 1, 1},   {16, 12, 40, 29}};
    // Forcing a level outlasts the loop, so the level found here is put back after the last one.
    const SimdLevel before = ActiveSimdLevel();
    uint32_t seed = 12345;
    for (int level = 0; level <= int(DetectedSimdLevel()); ++level) {
        ForceSimdLevel(SimdLevel(level));
        for (const Case& c : cases) {
            std::vector<uint32_t> pixels;
            for (int i = 0; i < c.sw * c.sh; ++i) {
                seed = seed * 1664525u + 1013904223u;
                // Every fifth pixel is transparent, the other multiples of three are opaque and
                // the rest are translucent. At i = 15 the test for five comes first, so that pixel
                // is transparent.
                const uint32_t alpha = i % 5 == 0 ? 0 : i % 3 == 0 ? 255 : seed >> 24;
                pixels.push_back((alpha << 24) | (seed >> 8 & 0xFFFFFF));
            }
            auto src = MakeSource(c.sw, c.sh, pixels);
            // The targets are 4 larger than the stretch, which starts at (2, 1). This leaves a
            // border of 2 columns on each side, 1 row above and 3 below, where stray writes would
            // show.
            auto direct = MakeSDLImage(NativeFormat(), c.dw + 4, c.dh + 4, 0xFF336699);
            auto viaImage = MakeSDLImage(NativeFormat(), c.dw + 4, c.dh + 4, 0xFF336699);
            direct->BlitStretched(src.get(), Rect(2, 1, c.dw, c.dh), Rect(0, 0, c.sw, c.sh),
                                  Rect(0, 0, c.dw + 4, c.dh + 4), Color::White, 0, false);
            MemoryImage filtered;
            filtered.Create(c.dw, c.dh);
            // Filters at the origin with the same sizes; the Blit afterwards supplies the offset
            // of (2, 1) and the blending with the background.
            filtered.BlitStretched(src.get(), Rect(0, 0, c.dw, c.dh), Rect(0, 0, c.sw, c.sh), Rect(0, 0, c.dw, c.dh),
                                   Color::White, 0, false);
            viaImage->Blit(&filtered, 2, 1, Rect(0, 0, c.dw, c.dh), Color::White, 0);
            // Whole native words are compared, border included, so a rounding difference of one in
            // any channel fails.
            for (int y = 0; y < c.dh + 4; ++y)
                for (int x = 0; x < c.dw + 4; ++x)
                    ASSERT_EQ(NativeAt(*direct, x, y), NativeAt(*viaImage, x, y))
                        << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " at " << x << "," << y << ", "
                        << SimdLevelName(SimdLevel(level));
        }
    }
    ForceSimdLevel(before);
}

// The nearest loops of white and additive stretches onto 8-8-8 pixels run
// through the row kernels: every level gives the scalar pixels, up, down,
// mirrored and clipped, for translucent and palettised sources.
TEST_F(NativeTransformTest, NearestStretchIsTheSameAtEveryLevel)
{
    uint32_t seed = 777;
    // The lambda holds seed by reference, so assigning seed later on restarts the sequence it
    // returns.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 13 * 9; ++i) {
        const uint32_t alpha = i % 4 == 0 ? 0 : i % 3 == 0 ? 255 : next() >> 24;
        pixels.push_back((alpha << 24) | (i % 7 == 0 ? 0 : next() >> 8));
    }
    auto src = MakeSource(13, 9, pixels);
    // Repeating the first 40 pixels keeps the image at no more than 40 different colours, so that
    // the conversion to a palette can succeed.
    auto palettised = MakeSource(13, 9, std::vector<uint32_t>(pixels.begin(), pixels.begin() + 40));
    ASSERT_TRUE(palettised->ConvertToPalette());
    // In order: enlarged, shrunk, part of the source clipped on all sides, and a single column.
    struct Case {
        Rect dest, srcRect, clip;
    } cases[] = {{Rect(1, 2, 40, 30), Rect(0, 0, 13, 9), Rect(0, 0, 48, 36)},
                 {Rect(3, 1, 7, 5), Rect(0, 0, 13, 9), Rect(0, 0, 48, 36)},
                 {Rect(0, 0, 47, 35), Rect(2, 1, 9, 7), Rect(5, 3, 30, 20)},
                 {Rect(2, 2, 1, 3), Rect(0, 0, 13, 9), Rect(0, 0, 48, 36)}};
    const SimdLevel before = ActiveSimdLevel();
    for (const Case& c : cases)
        for (MemoryImage* source : {static_cast<MemoryImage*>(src.get()), static_cast<MemoryImage*>(palettised.get())})
            for (int mode = 0; mode < 2; ++mode)
                for (const bool mirror : {false, true}) {
                    // One reference per combination of case, source, mode and mirroring. Level 0
                    // runs first and fills it before a higher level compares against it.
                    std::vector<uint32_t> reference;
                    for (int level = 0; level <= int(DetectedSimdLevel()); ++level) {
                        ForceSimdLevel(SimdLevel(level));
                        // The same native words at every level, any top byte.
                        auto image = MakeSDLImage(NativeFormat(), 48, 36, 0xFF336699);
                        ASSERT_TRUE(image->EnsureNativeData() && image->Lock());
                        // Restarting the sequence gives each level the same background. Blending
                        // reads the destination, so a different one would change the result for
                        // reasons unrelated to the kernels.
                        seed = 99;
                        for (int y = 0; y < 36; ++y)
                            for (int x = 0; x < 48; ++x)
                                reinterpret_cast<uint32_t*>(image->mNativeBits + y * image->mNativePitch)[x] = next();
                        image->Unlock();
                        if (mirror)
                            image->BlitStretchedMirrored(source, c.dest, c.srcRect, c.clip, Color::White, mode, true);
                        else
                            image->BlitStretched(source, c.dest, c.srcRect, c.clip, Color::White, mode, true);
                        // Collects all 48 x 36 words, top bytes and pixels outside the clip
                        // included, so a kernel that writes past the end of a row is noticed.
                        std::vector<uint32_t> words;
                        for (int y = 0; y < 36; ++y)
                            for (int x = 0; x < 48; ++x)
                                words.push_back(NativeAt(*image, x, y));
                        if (level == 0)
                            reference = words;
                        else
                            EXPECT_EQ(words, reference) << SimdLevelName(SimdLevel(level)) << " mode " << mode
                                                        << (mirror ? " mirrored" : "") << " to " << c.dest.mWidth;
                    }
                }
    ForceSimdLevel(before);
}

TEST_F(NativeTransformTest, StretchesIn3DWithoutACopy)
{
    Host3D host;
    ScopedHost scoped(&host);
    auto src = MakeSource(2, 2, {0xFFFF0000});
    auto image = MakeSDLImage(NativeFormat(), 4, 4, 0xFF000000);
    // The mirrored stretch comes first because it must leave the black image as it is; after the
    // plain stretch the pixel would already be red.
    image->BlitStretchedMirrored(src.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0,
                                 true);
    // Index 5 is the pixel (1, 1) of the 4 x 4 image.
    EXPECT_EQ(image->GetBits()[5], 0xFF000000u);
    image->BlitStretched(src.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0, true);
    // The plain stretch draws into the ARGB bits and creates no native copy.
    EXPECT_FALSE(image->HasNativeData());
    EXPECT_GT((image->GetBits()[5] >> 16) & 0xFF, 250u);
}

TEST_F(NativeTransformTest, StretchOfASourceRectOutsideTheSourceDrawsNothing)
{
    auto src = MakeSource(4, 4, {0xFFFF0000});
    auto image = MakeSDLImage(NativeFormat(), 8, 8, 0xFF000000);
    // This source rect runs from 2 to 6 in a 4 x 4 image, and the mirrored one below starts at -1.
    // Both overlap the source in part, yet the whole call is dropped instead of being trimmed to
    // the overlap.
    image->BlitStretched(src.get(), Rect(0, 0, 8, 8), Rect(2, 2, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, true);
    image->BlitStretchedMirrored(src.get(), Rect(0, 0, 8, 8), Rect(-1, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0,
                                 true);
    // Opposite corners of the image, both inside the destination rect, show that neither call drew
    // there.
    EXPECT_EQ(NativeAt(*image, 0, 0), 0u);
    EXPECT_EQ(NativeAt(*image, 7, 7), 0u);
}

} // namespace

// The integer-position native blitters in each display layout: the hint,
// alpha-run, opaque and additive paths, tinted and plain, mirrored and not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "KovaAppFramework/native/NativeBlitRows.h"
#include "KovaAppFramework/raster/RasterTable.h"
#include "tests/kova/native/NativeTestUtil.h"

using namespace Kova;
using namespace KovaTest;

namespace {

// One source pixel blitted over one destination pixel.
struct PixelCase {
    std::string mName;
    uint32_t mSource; // ARGB
    uint32_t mDest;   // ARGB, opaque
    Color mColor;
    int mMode;
    bool mHint;
    bool mMirror;
    // The index is the layout's position in AllNativeFormats(), so the order here has to follow
    // that list. Channels are given in the layout's own range, so full intensity in 5-6-5 is 31,
    // 63, 31.
    Rgb mExpected[3]; // per layout: 32-bit, 5-6-5, 5-5-5
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case shows its name
// instead of a dump of the struct's bytes.
void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.mName;
}

std::vector<PixelCase> PixelCases()
{
    // The 16-bit columns are not always the 32-bit result shifted down, because the rounding
    // happens at channel width. For the first case 253 >> 3 would be 31, while (15 + 31 x 254) >>
    // 8 is 30, the value expected. The plain grey cases do agree with a shift: 150 >> 3 = 18 and
    // 150 >> 2 = 37.
    return {
        // (127 + 255 x ((255 x 255) >> 8)) >> 8 = 253: the hint path never reaches full white.
        {"HintOpaqueWhiteOverBlack",
         0xFFFFFFFF,
         0xFF000000,
         Color::White,
         0,
         true,
         false,
         {{253, 253, 253}, {30, 62, 30}, {30, 30, 30}}},
        {"HintAlphaZeroLeavesDest",
         0x00FFFFFF,
         0xFF646464,
         Color::White,
         0,
         true,
         false,
         {{100, 100, 100}, {12, 25, 12}, {12, 12, 12}}},
        // p = 200 x 129 / 256 = 100, plus 100 x 128 / 256 = 50.
        {"PartialOverGrey",
         0x80C8C8C8,
         0xFF646464,
         Color::White,
         0,
         false,
         false,
         {{150, 150, 150}, {18, 37, 18}, {18, 18, 18}}},
        {"PartialOverGreyMirrored",
         0x80C8C8C8,
         0xFF646464,
         Color::White,
         0,
         false,
         true,
         {{150, 150, 150}, {18, 37, 18}, {18, 18, 18}}},
        {"OpaqueIsCopiedExactly",
         0xFFC86432,
         0xFF000000,
         Color::White,
         0,
         false,
         false,
         {{200, 100, 50}, {25, 25, 6}, {25, 12, 6}}},
        {"OpaqueMirroredIsCopiedExactly",
         0xFFC86432,
         0xFF000000,
         Color::White,
         0,
         false,
         true,
         {{200, 100, 50}, {25, 25, 6}, {25, 12, 6}}},
        {"TransparentLeavesDest",
         0x00C86432,
         0xFF102030,
         Color::White,
         0,
         false,
         false,
         {{16, 32, 48}, {2, 8, 6}, {2, 4, 6}}},
        // (200 x 128) >> 8 = 100.
        {"GreyTintHalves",
         0xFFC8C8C8,
         0xFF000000,
         Color(128, 128, 128, 255),
         0,
         false,
         false,
         {{100, 100, 100}, {12, 25, 12}, {12, 12, 12}}},
        {"GreyTintHalvesMirrored",
         0xFFC8C8C8,
         0xFF000000,
         Color(128, 128, 128, 255),
         0,
         false,
         true,
         {{100, 100, 100}, {12, 25, 12}, {12, 12, 12}}},
        // k = 256 - 128 = 128: half the destination plus the tinted source.
        {"TintWithColourAlpha",
         0xFFC8C8C8,
         0xFF646464,
         Color(255, 255, 255, 128),
         0,
         false,
         false,
         {{150, 150, 150}, {18, 37, 18}, {18, 18, 18}}},
        {"AdditiveClamps",
         0xFFC86400,
         0xFF64C800,
         Color::White,
         1,
         false,
         false,
         {{255, 255, 0}, {31, 63, 0}, {31, 31, 0}}},
        {"AdditiveMirroredClamps",
         0xFFC86400,
         0xFF64C800,
         Color::White,
         1,
         false,
         true,
         {{255, 255, 0}, {31, 63, 0}, {31, 31, 0}}},
        {"AdditiveBlackLeavesDest",
         0xFF000000,
         0xFF102030,
         Color::White,
         1,
         false,
         false,
         {{16, 32, 48}, {2, 8, 6}, {2, 4, 6}}},
        // 128 x 255 / 255 = 128 of a source channel 200: 200 x 128 / 256 = 100 added.
        {"AdditiveTinted",
         0xFFC8C8C8,
         0xFF0A0A0A,
         Color(255, 128, 0, 128),
         1,
         false,
         false,
         {{110, 60, 10}, {13, 14, 1}, {13, 7, 1}}},
    };
}

// The int picks the layout and serves as the index for both the format list and the expected
// colours.
class NativeBlitPixelTest : public ::testing::TestWithParam<std::tuple<int, PixelCase>> {};

// Draws one pixel into the middle of a 5 x 3 image, through Blit or BlitMirrored as the case says,
// then checks the pixel itself and its left and right neighbours.
TEST_P(NativeBlitPixelTest, OnePixel)
{
    const auto& [layout, c] = GetParam();
    const NativeFormatCase format = AllNativeFormats()[size_t(layout)];
    auto dest = MakeSDLImage(format.mFormat, 5, 3, c.mDest);
    auto src = MakeSource(1, 1, {c.mSource});
    // The hint belongs to the source image, so it has to be set before the blit that is meant to
    // see it.
    src->SetBlitHint(c.mHint);
    if (c.mMirror)
        dest->BlitMirrored(src.get(), 2, 1, Rect(0, 0, 1, 1), c.mColor, c.mMode);
    else
        dest->Blit(src.get(), 2, 1, Rect(0, 0, 1, 1), c.mColor, c.mMode);
    // This stops the test before native pixels are read from an image that has none. The ARGB bits
    // must be gone even in the cases that leave the destination colour as it was, since a blit in
    // mode 0 or 1 makes the native copy the current store.
    ASSERT_TRUE(dest->HasNativeData());
    EXPECT_EQ(dest->mBits, nullptr);
    EXPECT_EQ(ChannelsAt(*dest, 2, 1), c.mExpected[layout]) << format.mName;
    // A one-pixel source must not spill sideways. The expected value goes through FromArgb too, so
    // that the background is compared in the precision the layout can hold.
    EXPECT_EQ(ChannelsAt(*dest, 1, 1), Channels(format.mFormat, format.mFormat.FromArgb(c.mDest)));
    EXPECT_EQ(ChannelsAt(*dest, 3, 1), Channels(format.mFormat, format.mFormat.FromArgb(c.mDest)));
}

// Combine runs each case in each layout: 3 layouts x 14 cases = 42 tests. A further layout needs a
// new value here and another entry in each mExpected.
INSTANTIATE_TEST_SUITE_P(Layouts, NativeBlitPixelTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::ValuesIn(PixelCases())),
                         [](const auto& info) {
                             // GoogleTest requires test names to be unique within the suite, so
                             // the layout name is put in front of a case name that repeats for
                             // each layout.
                             return AllNativeFormats()[size_t(std::get<0>(info.param))].mName + "_" +
                                    std::get<1>(info.param).mName;
                         });

class NativeBlitLayoutTest : public ::testing::TestWithParam<NativeFormatCase> {};

// A row of distinct opaque colours with transparent and partial pixels in it.
std::unique_ptr<MemoryImage> MixedRow()
{
    // Four opaque pixels surround a run of one clear and one half-transparent pixel. The clear one
    // has white colour bits, so a blitter that ignored its alpha would leave a visible mark.
    return MakeSource(6, 1, {0xFFFF0000, 0xFF00FF00, 0x00FFFFFF, 0x800000FF, 0xFF0000FF, 0xFFFFFF00});
}

// Column 10 + i must show source pixel 2 - i: the destination x stays the left edge, and only the
// reading order is reversed.
TEST_P(NativeBlitLayoutTest, MirrorReversesARow)
{
    const NativeFormat& f = GetParam().mFormat;
    auto dest = MakeSDLImage(f, 16, 1, 0xFF000000);
    auto src = MakeSource(3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    dest->BlitMirrored(src.get(), 10, 0, Rect(0, 0, 3, 1), Color::White, 0);
    // The mask leaves out the top byte of a 32-bit pixel, which carries no colour. It changes
    // nothing for the 16-bit layouts.
    EXPECT_EQ(NativeAt(*dest, 10, 0) & 0xFFFFFF, f.FromArgb(0xFF0000FF));
    EXPECT_EQ(NativeAt(*dest, 11, 0) & 0xFFFFFF, f.FromArgb(0xFF00FF00));
    EXPECT_EQ(NativeAt(*dest, 12, 0) & 0xFFFFFF, f.FromArgb(0xFFFF0000));
    // The columns on either side still hold the background. Black is stored as 0 in the native
    // layouts, so the whole word can be compared without a mask.
    EXPECT_EQ(NativeAt(*dest, 13, 0), 0u);
    EXPECT_EQ(NativeAt(*dest, 9, 0), 0u);
}

// Draws the same row once from ARGB bits and once from a palette, and requires identical native
// pixels, so the palette path has no rounding of its own.
TEST_P(NativeBlitLayoutTest, PaletteSourceMatchesBitsSource)
{
    const NativeFormat& f = GetParam().mFormat;
    for (int mode = 0; mode < 2; ++mode) {
        // White leaves the source colours alone, while the second colour scales each channel
        // differently and adds an alpha of its own. With the two modes that makes four
        // combinations per layout.
        for (const Color& color : {Color::White, Color(100, 200, 50, 180)}) {
            auto bitsSrc = MixedRow();
            auto paletteSrc = MixedRow();
            ASSERT_TRUE(paletteSrc->ConvertToPalette());
            // The background is not black, so the clear and partial pixels have a destination
            // colour to keep or mix with. The row lands on columns 1 to 6, which leaves columns 0
            // and 7 as margins that the loop below compares as well.
            auto a = MakeSDLImage(f, 8, 1, 0xFF405060);
            auto b = MakeSDLImage(f, 8, 1, 0xFF405060);
            a->Blit(bitsSrc.get(), 1, 0, Rect(0, 0, 6, 1), color, mode);
            b->Blit(paletteSrc.get(), 1, 0, Rect(0, 0, 6, 1), color, mode);
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(NativeAt(*a, x, 0), NativeAt(*b, x, 0)) << x << " mode " << mode;
        }
    }
}

// A run length kept in one byte ends at 255, so a longer run must be carried on by another. The
// row has 299 equal pixels and one different pixel at the end, which shows whether the position is
// still right after the split.
TEST_P(NativeBlitLayoutTest, LongRunsContinueAfter255Pixels)
{
    const NativeFormat& f = GetParam().mFormat;
    std::vector<uint32_t> pixels(300, 0xFF00FF00);
    pixels[299] = 0x800000FF;
    auto src = MakeSource(300, 1, pixels);
    auto dest = MakeSDLImage(f, 300, 1, 0xFF000000);
    dest->Blit(src.get(), 0, 0, Rect(0, 0, 300, 1), Color(255, 255, 255, 254), 0);
    // The first pixel serves as the reference, so the test does not depend on the exact rounding
    // of the tint. The check against 0 makes sure that something was drawn over the black.
    const uint32_t green = NativeAt(*dest, 0, 0);
    EXPECT_NE(green, 0u);
    // ASSERT stops at the first wrong column, where EXPECT could print hundreds of failures for
    // one broken run.
    for (int x = 1; x < 299; ++x)
        ASSERT_EQ(NativeAt(*dest, x, 0), green) << x;
    // The half-transparent blue must land on exactly column 299. Had the run lost or gained a
    // pixel, green or background would show up in the wrong column.
    EXPECT_NE(NativeAt(*dest, 299, 0), green);
}

// A clear pixel between two opaque ones splits the row into two runs. The second run has to start
// at column 2, not directly after the first.
TEST_P(NativeBlitLayoutTest, OpaqueSourceWithHolesSkipsThem)
{
    const NativeFormat& f = GetParam().mFormat;
    auto src = MakeSource(3, 1, {0xFFFF0000, 0x00000000, 0xFF0000FF});
    auto dest = MakeSDLImage(f, 3, 1, 0xFF00FF00);
    dest->Blit(src.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
    EXPECT_EQ(NativeAt(*dest, 0, 0) & 0xFFFFFF, f.FromArgb(0xFFFF0000));
    EXPECT_EQ(NativeAt(*dest, 1, 0) & 0xFFFFFF, f.FromArgb(0xFF00FF00));
    EXPECT_EQ(NativeAt(*dest, 2, 0) & 0xFFFFFF, f.FromArgb(0xFF0000FF));
}

TEST_P(NativeBlitLayoutTest, NativeSourceIsCopiedSurfaceToSurface)
{
    const NativeFormat& f = GetParam().mFormat;
    auto src = MakeSDLImage(f, 4, 4, 0xFF112233);
    // Filling through the native path gives the source its native copy, which the assertion below
    // confirms, and leaves a 2 x 2 block inside a border of another colour, so a shifted copy is
    // noticed.
    src->FillRect(Rect(1, 1, 2, 2), Color(250, 10, 90), 0);
    ASSERT_TRUE(src->HasNativeData());
    auto dest = MakeSDLImage(f, 6, 6, 0xFF000000);
    dest->Blit(src.get(), 2, 2, Rect(1, 1, 3, 3), Color::White, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
            // The source rectangle starts at (1, 1) and lands at (2, 2), so destination (x, y)
            // comes from source (x - 1, y - 1). For example, (4, 4) shows source (3, 3), the last
            // border pixel. Whole words are compared, since a copy between equal layouts should
            // not alter a bit.
            const uint32_t expected = inside ? NativeAt(*src, x - 1, y - 1) : 0u;
            EXPECT_EQ(NativeAt(*dest, x, y), expected) << x << "," << y;
        }
}

// The first blit covers columns -2 to 1 and rows 1 to 4, of which columns 0 to 1 and rows 1 to 2
// remain. The mirrored one covers columns 2 to 5 and rows -1 to 2, of which column 2 and rows 0 to
// 2 remain.
TEST_P(NativeBlitLayoutTest, BlitIsClippedToBothImages)
{
    const NativeFormat& f = GetParam().mFormat;
    auto src = MakeSource(4, 4, {0xFFFFFFFF});
    auto dest = MakeBufferImage(f, 3, 3, 0xFF000000);
    dest->Blit(src.get(), -2, 1, Rect(0, 0, 4, 4), Color(255, 255, 255, 200), 0);
    dest->BlitMirrored(src.get(), 2, -1, Rect(0, 0, 4, 4), Color::White, 1);
    // The store holds exactly three rows with nothing spare, so a row drawn above or below the
    // image would fall outside the allocation.
    EXPECT_EQ(dest->mStore.size(), size_t(dest->Pitch()) * 3);
    EXPECT_NE(NativeAt(*dest, 0, 1), 0u);
    EXPECT_NE(NativeAt(*dest, 2, 0), 0u);
    // Pixel (1, 0) lies above the first blit and to the left of the second, so neither may touch
    // it.
    EXPECT_EQ(NativeAt(*dest, 1, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, NativeBlitLayoutTest, ::testing::ValuesIn(AllNativeFormats()),
                         [](const auto& info) { return info.param.mName; });

// The vector row kernels against the scalar ones: every width up to three
// vectors, rows starting off the vector alignment, any pixel values.
TEST(NativeBlitTest, VectorRowKernelsMatchTheScalarOnes)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated. Adding or
    // removing a random() call changes all the values after it.
    std::mt19937 random(7);
    const NativeRowKernels& scalar = NativeRowKernelsFor(SimdLevel::Scalar);
    // Each level up to the detected one is tried, not just the best, as the lower ones are run on
    // other machines. If the detected level is 0, the loop compares nothing and the test passes.
    for (int level = 1; level <= int(DetectedSimdLevel()); ++level) {
        SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
        const NativeRowKernels& vector = NativeRowKernelsFor(SimdLevel(level));
        for (int n = 0; n <= 27; ++n) {
            // The extra element at the front moves the working range 4 bytes off the start of the
            // allocation. Because whole vectors are compared later, it also shows a kernel that
            // writes before its range. With n = 0 it is the only element, and it must stay as it
            // was.
            std::vector<uint32_t> src(size_t(n) + 1), dest(size_t(n) + 1);
            // Texels of alpha 0 (some all zero) and 255 among the others.
            for (size_t i = 0; i < src.size(); ++i) {
                // A quarter of the texels get alpha 0, a quarter get alpha 255, and the rest are
                // fully random. Purely random values would seldom hit the two alphas that a kernel
                // may treat as special.
                const uint32_t kind = random() % 4;
                src[i] = kind == 0   ? (random() % 2 ? random() & 0xFFFFFFu : 0u)
                         : kind == 1 ? random() | 0xFF000000u
                                     : random();
                dest[i] = random();
            }
            // The four kernels share one signature, so pointers to members let a single loop cover
            // them.
            for (auto kernel : {&NativeRowKernels::mPremulBlend, &NativeRowKernels::mAddSaturate,
                                &NativeRowKernels::mPremulOver, &NativeRowKernels::mAddOver}) {
                // The kernels draw in place, so each gets its own copy of the same destination.
                std::vector<uint32_t> a = dest, b = dest;
                (scalar.*kernel)(a.data() + 1, src.data() + 1, n);
                (vector.*kernel)(b.data() + 1, src.data() + 1, n);
                EXPECT_EQ(a, b) << n;
            }
            // Cells around the alpha sums where the pixel turns opaque or clear.
            std::vector<uint32_t> cells((size_t(n) + 1) * 4);
            // A cell is four words with the alpha sum last. The order of this table matters: the
            // last three entries are the sums that turn a pixel opaque, and 0xF9FFFF sits just
            // below the first of them. Odd widths pick only from those three through 4 + random()
            // % 3, while even widths mix the whole table with random sums.
            const uint32_t alphas[] = {0, 0xFFFF, 0x10000, 0xF9FFFF, 0xFA0000, 0xFFFFFF, 0x1000000};
            // Every other width has only cells that turn opaque, so whole
            // blocks take the opaque road.
            for (size_t i = 0; i < cells.size(); ++i)
                cells[i] = i % 4 == 3 && n % 2          ? alphas[4 + random() % 3]
                           : i % 4 == 3 && random() % 2 ? alphas[random() % 7]
                                                        : random() >> (random() % 16);
            std::vector<uint32_t> a = dest, b = dest;
            // Adding 4 skips one whole cell, to match the one destination pixel skipped by adding
            // 1.
            scalar.mSmoothCells(a.data() + 1, cells.data() + 4, n);
            vector.mSmoothCells(b.data() + 1, cells.data() + 4, n);
            EXPECT_EQ(a, b) << n;
            // The same cells mixed from two rows: the filter's weights
            // (summing to 256), and weights past 16 bits whose sums wrap.
            std::vector<uint32_t> other(cells.size());
            // Shifting by 0 to 15 bits spreads the values over many magnitudes, so small sums
            // occur as well as ones near the 32-bit limit.
            for (auto& c : other)
                c = random() >> (random() % 16);
            // The first three pairs add up to 256, for example 97 + 159. In the last three, the
            // products can exceed 32 bits, and both kernels must keep the same low 32 bits. A
            // multiply that read only the low half of 0x10000 would see 0 and lose that row
            // altogether.
            const uint32_t weights[][2] = {{256, 0}, {0, 256}, {97, 159}, {1, 0xFFFF}, {0x10000, 3}, {0x123456, 0x777}};
            for (const auto& w : weights) {
                std::vector<uint32_t> mixedA = dest, mixedB = dest;
                scalar.mSmoothMix(mixedA.data() + 1, cells.data() + 4, w[0], other.data() + 4, w[1], n);
                vector.mSmoothMix(mixedB.data() + 1, cells.data() + 4, w[0], other.data() + 4, w[1], n);
                EXPECT_EQ(mixedA, mixedB) << n << " weights " << w[0] << ", " << w[1];
            }
            // Texels sampled at 16.16 steps up, down and backwards over a
            // row of exactly the reach of the positions.
            for (const int32_t step : {0x8000, 0x10000, 0x1C000, -0x14000}) {
                // This is the distance from the first sample to the last, n - 1 steps. The max
                // keeps it at 0 for an empty row, and 64 bits keep the product from overflowing.
                const int64_t span = int64_t(std::abs(step)) * std::max(n - 1, 0);
                // A backward walk starts at its highest position, so that its last sample ends at
                // 0x7000, inside texel 0, and not below the row.
                const uint32_t x = step < 0 ? uint32_t(span) + 0x7000u : 0x3000u;
                // The row ends at the highest texel sampled, so a kernel that reads further leaves
                // the allocation. For n = 4 and step 0x1C000 the last position is 0x3000 + 0x54000
                // = 0x57000, which is texel 5, so the row has 6 texels.
                std::vector<uint32_t> row(size_t((int64_t(x) + (step < 0 ? 0 : span)) >> 16) + 1);
                for (auto& texel : row)
                    texel = random();
                std::vector<uint32_t> ga(static_cast<size_t>(n)), gb(static_cast<size_t>(n));
                // A negative step becomes a large unsigned number. Adding it wraps modulo 2^32,
                // which moves the position down by the wanted amount.
                scalar.mGather(ga.data(), row.data(), x, uint32_t(step), n);
                vector.mGather(gb.data(), row.data(), x, uint32_t(step), n);
                EXPECT_EQ(ga, gb) << n << " step " << step;
            }
        }
    }
}

// Mode 2 is neither normal nor additive. The blit must return before it treats the native copy as
// changed, or it would drop ARGB bits that are still valid.
TEST(NativeBlitTest, OtherDrawModeDrawsNothingAndKeepsTheBits)
{
    auto dest = MakeSDLImage(NativeFormat(), 2, 1, 0xFF000000);
    ASSERT_TRUE(dest->EnsureNativeData());
    // Called for its effect: it makes sure that the bits exist beside the native copy, so the
    // check for a non-null mBits below means something.
    dest->GetBits();
    auto src = MakeSource(1, 1, {0xFFFFFFFF});
    dest->Blit(src.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 2);
    EXPECT_NE(dest->mBits, nullptr);
    EXPECT_EQ(NativeAt(*dest, 0, 0), 0u);
}

// One half-transparent pixel is enough to keep the image from having a native copy. The blit aims
// at the opaque pixel beside it, where a white source would show in either mode.
TEST(NativeBlitTest, MirroredBlitOntoATranslucentImageDrawsNothing)
{
    auto dest = MakeSDLImage(NativeFormat(), 2, 1, 0xFF000000);
    dest->GetBits()[1] = 0x80000000;
    dest->MarkBitsChanged();
    auto src = MakeSource(1, 1, {0xFFFFFFFF});
    for (int mode = 0; mode < 2; ++mode)
        dest->BlitMirrored(src.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, mode);
    EXPECT_EQ(dest->GetBits()[0], 0xFF000000u);
    EXPECT_FALSE(dest->HasNativeData());
}

TEST(NativeBlitTest, SourceIsStampedEvenWhenNotSoftware)
{
    // The frame number is a global that other tests share, so it is set back to 0 at the end. The
    // check in between is an EXPECT, which lets the test reach that line even when it fails.
    gFrameNumber = 77;
    auto dest = MakeSDLImage(NativeFormat(), 2, 1, 0xFF000000);
    // A plain Image has no pixels to read, so nothing can be drawn from it. The stamp must
    // therefore be set before the blit gives up on the source's type. The size is filled in by
    // hand to hold the 1 x 1 source rectangle.
    Image plain;
    plain.mWidth = plain.mHeight = 1;
    dest->Blit(&plain, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
    EXPECT_EQ(plain.mLastUsedFrame, 77);
    gFrameNumber = 0;
}

TEST(NativeBlitTest, ScaledSourceGoesThroughTheRasteriser)
{
    // The raster table has to be filled before the scaled blit below draws through it.
    InitRasterTable();
    // Pixel data 4 x 4 shown at a logical 2 x 2: each logical pixel is 2 x 2 texels.
    auto src = MakeSource(4, 4, {0xFF0000FF});
    src->SetLogicalSize(2, 2);
    for (const NativeFormatCase& format : AllNativeFormats()) {
        auto dest = MakeSDLImage(format.mFormat, 4, 4, 0xFF000000);
        // The rectangle is in logical pixels, so the result covers destination pixels 1 to 2 each
        // way, not 1 to 4. Pixels (0, 0) and (3, 3) lie just outside and must stay black.
        dest->Blit(src.get(), 1, 1, Rect(0, 0, 2, 2), Color::White, 0);
        // The two opposite corners are compared with each other and with 0, not with a fixed
        // number, because the rasteriser may round full blue down.
        EXPECT_EQ(ChannelsAt(*dest, 1, 1).b, ChannelsAt(*dest, 2, 2).b) << format.mName;
        EXPECT_GT(ChannelsAt(*dest, 1, 1).b, 0u) << format.mName;
        EXPECT_EQ(NativeAt(*dest, 3, 3), 0u) << format.mName;
        EXPECT_EQ(NativeAt(*dest, 0, 0), 0u) << format.mName;
    }
}

} // namespace

// The native copy's life: when it is made, what drops it, locking, and the
// dispatch of fills and lines between the copy and the ARGB bits.
#include <gtest/gtest.h>

#include "KovaAppFramework/render/SDLDisplay.h"
#include "tests/kova/native/NativeTestUtil.h"

using namespace Kova;
using namespace KovaTest;

namespace {

class NativeImageFormatTest : public ::testing::TestWithParam<NativeFormatCase> {};

TEST_P(NativeImageFormatTest, FillMakesTheCopyAndDropsTheBits)
{
    const NativeFormat& f = GetParam().mFormat;
    auto image = MakeSDLImage(f, 4, 3, 0xFF000000);
    image->FillRect(Rect(1, 1, 2, 1), Color(200, 100, 50), DrawMode_Normal);
    EXPECT_TRUE(image->HasNativeData());
    // The fill changes only the native copy, so the ARGB bits are out of date and are dropped. The
    // next GetBits builds them again from the copy.
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(image->mLockCount, 0);
    // Read back: alpha 255, the fill in the native precision, low bits empty.
    const uint32_t back = image->GetBits()[1 * 4 + 1];
    const Rgb expected = Channels(f, NativeAt(*image, 1, 1));
    EXPECT_EQ(back >> 24, 255u);
    // The channel sits at the top of its byte, so a 5-bit red is shifted down by 8 - 5 = 3 before
    // it is compared with the native value.
    EXPECT_EQ(((back >> 16) & 0xFF) >> (8 - f.mRed.mBits), expected.r);
    EXPECT_EQ(((back >> 8) & 0xFF) >> (8 - f.mGreen.mBits), expected.g);
    EXPECT_EQ(image->GetBits()[0], 0xFF000000u);
}

TEST_P(NativeImageFormatTest, BitsSurviveARoundTripInNativePrecision)
{
    const NativeFormat& f = GetParam().mFormat;
    auto image = MakeSDLImage(f, 2, 2, 0xFF123456);
    ASSERT_TRUE(image->EnsureNativeData());
    // With the ARGB bits gone, the next GetBits has to convert from the native copy. Otherwise it
    // could hand back the original pixels and prove nothing.
    image->DropSoftwareCopies();
    const uint32_t back = image->GetBits()[3];
    EXPECT_EQ(back, f.ToArgb(f.FromArgb(0xFF123456)));
    EXPECT_EQ(back >> 24, 255u);
}

TEST_P(NativeImageFormatTest, MemoryUsageCountsTheCopy)
{
    const NativeFormat& f = GetParam().mFormat;
    auto image = MakeSDLImage(f, 100, 50, 0xFF000000);
    const int before = image->GetMemoryUsage();
    ASSERT_TRUE(image->EnsureNativeData());
    // Making the copy keeps the ARGB bits, so the difference is the copy alone: 5000 pixels take
    // 20000 bytes at 32 bits each and 10000 at 16.
    EXPECT_EQ(image->GetMemoryUsage() - before, 100 * 50 * f.mRGBBits / 8);
}

INSTANTIATE_TEST_SUITE_P(Formats, NativeImageFormatTest, ::testing::ValuesIn(AllNativeFormats()),
                         [](const auto& info) { return info.param.mName; });

TEST(NativeImageTest, Rgb565StoresAndReadsBackWithoutLowBits)
{
    const NativeFormat f = NativeFormat::Rgb565();
    const uint32_t native = f.FromArgb(0xFF123456); // red 18, green 52, blue 86
    // Storing cuts off the low bits: 18 >> 3 = 2, 52 >> 2 = 13 and 86 >> 3 = 10.
    EXPECT_EQ(Channels(f, native), (Rgb{2, 13, 10}));
    EXPECT_EQ(f.ToArgb(native), 0xFF103450u); // red 16, green 52, blue 80
    // Reading back shifts up and leaves the low bits at 0, so white returns as 31 << 3 = 0xF8 and
    // 63 << 2 = 0xFC, not as 0xFF.
    EXPECT_EQ(f.ToArgb(f.FromArgb(0xFFFFFFFF)), 0xFFF8FCF8u);
}

TEST(NativeImageTest, FormatCodesAndChannelWidths)
{
    EXPECT_EQ(NativeFormat().FormatCode(), 0x888);
    EXPECT_EQ(NativeFormat::Rgb565().FormatCode(), 0x565);
    EXPECT_EQ(NativeFormat::Rgb555().FormatCode(), 0x555);
    EXPECT_EQ(NativeFormat::Rgb565().mGreen.mBits, 6);
    EXPECT_EQ(NativeFormat::Rgb555().mRed.mShift, 10);
    // Other 16-bit masks get 0x888 by rule, but the rasteriser must not write them.
    const NativeFormat odd(DisplayPixelFormat{16, 0x1F, 0x7E0, 0xF800, 5, 6, 5, 0, 5, 11});
    // This layout has the widths of 5-6-5 with red and blue in each other's place. The code 0x888
    // therefore does not prove a 32-bit layout, and RasterCanDraw has to be asked before
    // rasterising.
    EXPECT_EQ(odd.FormatCode(), 0x888);
    EXPECT_FALSE(odd.RasterCanDraw());
    EXPECT_TRUE(NativeFormat::Rgb555().RasterCanDraw());
}

TEST(NativeImageTest, TranslucentImageNeverGetsACopy)
{
    auto image = MakeSDLImage(NativeFormat(), 3, 1, 0xFF000000);
    image->GetBits()[1] = 0x80FFFFFF;
    // The image learns of the half-transparent pixel only through this call, as the write went
    // through a plain pointer.
    image->MarkBitsChanged();
    EXPECT_FALSE(image->EnsureNativeData());
    image->FillRect(Rect(0, 0, 3, 1), Color(255, 0, 0), DrawMode_Normal);
    EXPECT_FALSE(image->HasNativeData());
    ASSERT_NE(image->mBits, nullptr);
    // The fill ran on the ARGB bits, where opaque red keeps its full 0xFF. A native 32-bit fill
    // would give 0xFE.
    EXPECT_EQ(image->mBits[0], 0xFFFF0000u);
}

TEST(NativeImageTest, In3DWithoutACopyDrawingStaysOnTheBits)
{
    Host3D host;
    ScopedHost scoped(&host);
    auto image = MakeSDLImage(NativeFormat(), 3, 1, 0xFF000000);
    image->FillRect(Rect(0, 0, 3, 1), Color(255, 0, 0), DrawMode_Normal);
    EXPECT_FALSE(image->HasNativeData());
    ASSERT_NE(image->mBits, nullptr);
    EXPECT_EQ(image->mBits[2], 0xFFFF0000u);
    // An existing copy is drawn into even in 3D.
    ASSERT_TRUE(image->EnsureNativeData());
    image->FillRect(Rect(0, 0, 1, 1), Color(0, 0, 255), DrawMode_Normal);
    // The missing bits show that the fill went into the copy, and so does the blue of 0xFE, one
    // step below what the software fill gives.
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(NativeAt(*image, 0, 0) & 0xFFFFFF, 0x0000FEu);
}

// A display that shows a chosen image as its screen.
class ScreenDisplay : public SDLDisplay {
public:
    ScreenDisplay() : SDLDisplay(nullptr) {}
    Image* GetScreenImage() override { return mScreen; }
    // Only pointed to, not owned: the test puts its own local images here.
    Image* mScreen = nullptr;
};

TEST(NativeImageTest, HardwareOnlyAsTheScreenOfADisplayIn3D)
{
    ScreenDisplay display;
    SDLImage image(&ImageRegistry::Get(), NativeFormat(), nullptr, &display);
    SDLImage other(&ImageRegistry::Get(), NativeFormat(), nullptr, &display);
    SDLImage noDisplay(&ImageRegistry::Get(), NativeFormat(), nullptr);
    // The cast makes the comparison use the NativeDisplay base, the type through which the image
    // holds the same display object.
    EXPECT_EQ(image.mDisplay, static_cast<NativeDisplay*>(&display));
    EXPECT_EQ(image.mSDLDisplay, &display);
    EXPECT_EQ(noDisplay.mDisplay, nullptr);
    const struct {
        bool mIs3D;
        Image* mScreen;
        const SDLImage* mAsked;
        bool mHardware;
    } kCases[] = {
        {true, &image, &image, true},   {false, &image, &image, false},        {true, &other, &image, false},
        {true, nullptr, &image, false}, {true, &noDisplay, &noDisplay, false},
    };
    // An image counts as hardware only if it has a display, that display is in 3D, and its screen
    // is this very image. Each row marked false breaks one of these conditions; in the last, the
    // image is the screen but has no display to ask.
    for (const auto& c : kCases) {
        display.mIs3D = c.mIs3D;
        display.mScreen = c.mScreen;
        EXPECT_EQ(c.mAsked->IsHardwareImage(), c.mHardware) << c.mIs3D << " " << (c.mAsked == &image);
    }
    // The images are destroyed before the display, because locals go in reverse order, so this
    // puts it back in 2D while they are torn down.
    display.mIs3D = false;
}

TEST(NativeImageTest, HorizontalLineBecomesAFill)
{
    auto image = MakeSDLImage(NativeFormat(), 14, 8, 0xFF000000);
    // The ends are given right to left with fractions. They are put in order and truncated, so
    // 10.7 and 3.2 give columns 3 to 10, both included.
    image->DrawLine(10.7, 5, 3.2, 5, Color(255, 255, 255), DrawMode_Normal);
    for (int x = 0; x < 14; ++x)
        EXPECT_EQ(NativeAt(*image, x, 5) & 0xFFFFFF, x >= 3 && x <= 10 ? 0xFEFEFEu : 0u) << x;
    EXPECT_EQ(NativeAt(*image, 5, 4) & 0xFFFFFF, 0u);
    // A vertical anti-aliased line becomes a fill too: rows 1 to 6 get the full fill colour, with
    // no weighting for the fractions at the ends. Column 2 lies outside the horizontal line drawn
    // before, so the two do not mix.
    image->DrawLineAA(2, 1.5, 2, 6.9, Color(255, 255, 255), DrawMode_Normal);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(NativeAt(*image, 2, y) & 0xFFFFFF, y >= 1 && y <= 6 ? 0xFEFEFEu : 0u) << y;
}

TEST(NativeImageTest, NestedLocksTouchTheStorageOnce)
{
    auto image = MakeBufferImage(NativeFormat(), 2, 2, 0xFF000000);
    ASSERT_TRUE(image->EnsureNativeData());
    // Making the copy may lock the storage itself, so the counters are read after that and only
    // the differences are checked.
    const int locks = image->mLockCalls, unlocks = image->mUnlockCalls;
    ASSERT_TRUE(image->Lock());
    ASSERT_TRUE(image->Lock());
    EXPECT_TRUE(image->Unlock());
    EXPECT_TRUE(image->Unlock());
    // Only the outermost pair reaches the storage; the inner one just moves mLockCount up and
    // down.
    EXPECT_EQ(image->mLockCalls - locks, 1);
    EXPECT_EQ(image->mUnlockCalls - unlocks, 1);
    EXPECT_EQ(image->mLockCount, 0);
}

TEST(NativeImageTest, FailedLockDrawsNothingAndKeepsTheBits)
{
    auto image = MakeBufferImage(NativeFormat(), 2, 2, 0xFF102030);
    // Set before the first draw, while the ARGB bits are the only store. If a draw dropped them
    // after a failed lock, the picture would be lost.
    image->mFailLock = true;
    image->FillRect(Rect(0, 0, 2, 2), Color(255, 255, 255), DrawMode_Normal);
    image->DrawLine(0, 0, 1, 1, Color(255, 255, 255), DrawMode_Normal);
    ASSERT_NE(image->mBits, nullptr);
    EXPECT_EQ(image->GetBits()[3], 0xFF102030u);
    // A failed lock must not leave the count raised, or a later Lock would take the storage for
    // already locked.
    EXPECT_EQ(image->mLockCount, 0);
}

TEST(NativeImageTest, OtherDrawModesDrawNothingAndKeepTheBits)
{
    auto image = MakeBufferImage(NativeFormat(), 2, 2, 0xFF102030);
    image->FillRect(Rect(0, 0, 2, 2), Color(255, 255, 255), 2);
    ASSERT_NE(image->mBits, nullptr);
    EXPECT_EQ(image->GetBits()[0], 0xFF102030u);
}

TEST(NativeImageTest, ChangingTheBitsDropsTheCopy)
{
    auto image = MakeSDLImage(NativeFormat(), 2, 2, 0xFF000000);
    ASSERT_TRUE(image->EnsureNativeData());
    // The copy still holds the old pixel after this write. MarkBitsChanged makes the ARGB bits the
    // valid store, and the copy has to go, or later draws would start from old pixels.
    image->GetBits()[0] = 0xFF00FF00;
    image->MarkBitsChanged();
    EXPECT_FALSE(image->HasNativeData());
    EXPECT_EQ(image->GetBits()[0], 0xFF00FF00u);
}

TEST(NativeImageTest, BlankImageIsOpaqueAndCanGetACopy)
{
    auto image = std::make_unique<SDLImage>(&ImageRegistry::Get(), NativeFormat(), nullptr);
    image->Create(3, 2);
    EXPECT_TRUE(image->EnsureNativeData());
    // Index 5 is the last of the 3 x 2 pixels. No pixels were supplied, so they read as opaque
    // black, and this full alpha is what allows the copy.
    EXPECT_EQ(image->GetBits()[5], 0xFF000000u);
}

TEST(NativeImageTest, PurgeIn2DLeavesTheCopyAsTheOnlyStore)
{
    auto image = MakeSDLImage(NativeFormat(), 2, 2, 0xFF405060);
    // Only an image whose copy was once made from its bits purges into it.
    image->PurgeBits();
    EXPECT_FALSE(image->HasNativeData());
    // Brings the ARGB bits back after the purge, so that the copy below is made from them.
    image->GetBits();
    ASSERT_TRUE(image->EnsureNativeData());
    image->PurgeBits();
    EXPECT_TRUE(image->HasNativeData());
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(image->GetBits()[1], 0xFF405060u);
}

TEST(NativeImageTest, PurgeIn3DDropsTheCopyKeepingThePixels)
{
    auto image = MakeSDLImage(NativeFormat(), 2, 2, 0xFF405060);
    ASSERT_TRUE(image->EnsureNativeData());
    // Leaves the native copy as the only store, so the purge in 3D has to save its pixels
    // elsewhere before it drops the copy.
    image->DropSoftwareCopies();
    Host3D host;
    ScopedHost scoped(&host);
    image->PurgeBits();
    EXPECT_FALSE(image->HasNativeData());
    EXPECT_EQ(image->GetBits()[2], 0xFF405060u);
}

TEST(NativeImageTest, PaletteConversion)
{
    auto image = MakeSDLImage(NativeFormat(), 2, 2, 0xFF405060);
    ASSERT_TRUE(image->EnsureNativeData());
    EXPECT_TRUE(image->ConvertToPalette());
    // The palette is now the valid store, and a copy left beside it could go out of date.
    EXPECT_FALSE(image->HasNativeData());
    EXPECT_NE(image->mColorTable, nullptr);

    // More than 256 colours: the answer is false and the copy stays.
    auto many = MakeSDLImage(NativeFormat(), 300, 1, 0xFF000000);
    for (int i = 0; i < 300; ++i)
        many->GetBits()[i] = 0xFF000000u | uint32_t(i);
    many->MarkBitsChanged();
    ASSERT_TRUE(many->EnsureNativeData());
    // The 300 pixels differ in their low bits, which gives 300 colours, too many for a palette.
    // The refusal must come before anything is dropped.
    EXPECT_FALSE(many->ConvertToPalette());
    EXPECT_TRUE(many->HasNativeData());
}

TEST(NativeImageTest, KeepSoftwareBlitDropsTheCopy)
{
    auto image = MakeSDLImage(NativeFormat(), 2, 2, 0xFF405060);
    ASSERT_TRUE(image->EnsureNativeData());
    image->SetKeepSoftwareBlit(true);
    EXPECT_FALSE(image->HasNativeData());
    // The pixels must outlive the copy, so they have to be in the ARGB bits by the time it is
    // dropped.
    EXPECT_EQ(image->GetBits()[0], 0xFF405060u);
}

TEST(NativeImageTest, PitchIsUsedInWholePixels)
{
    auto image = MakeBufferImage(NativeFormat::Rgb565(), 3, 3, 0xFF000000);
    // Set before the first fill makes the storage, so the rows are laid out with the extra bytes
    // from the start.
    image->mPadding = 6;
    image->FillRect(Rect(0, 0, 3, 3), Color(255, 255, 255), DrawMode_Normal);
    // A single black pixel in the middle shows whether the step from row to row is right. Counting
    // bytes as pixels, or leaving out the padding, would put it elsewhere.
    image->FillRect(Rect(1, 1, 1, 1), Color(0, 0, 0), DrawMode_Normal);
    EXPECT_EQ(NativeAt(*image, 1, 1), 0u);
    EXPECT_EQ(NativeAt(*image, 2, 2), 0xFFFFu);
    // The ARGB bits have no padding, so the index is y x 3 + x: 4 is the black pixel (1, 1), and 8
    // is the white corner (2, 2).
    EXPECT_EQ(image->GetBits()[4], 0xFF000000u);
    EXPECT_EQ(image->GetBits()[8], 0xFFF8FCF8u);
}

} // namespace

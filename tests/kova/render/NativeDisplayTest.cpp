// The display's pixel format arithmetic, result names, refresh clamping and
// the geometry of window and picture placement.

#include <gtest/gtest.h>

#include "KovaAppFramework/render/DisplayGeometry.h"
#include "KovaAppFramework/render/NativeDisplay.h"

namespace {

using namespace Kova;

// Checks the plain arithmetic under the display code with tables of inputs and expected results.
// No window is needed: the display objects are built on a null pointer, and the geometry functions
// take only sizes, flags and rectangles. Codes without a name of their own, such as 9 and -1, must
// come back as RESULT_UNKNOWN.
TEST(NativeDisplayTest, ResultCodeNames)
{
    const struct {
        int mCode;
        const char* mName;
    } kCases[] = {
        {0, "RESULT_OK"},
        {1, "RESULT_FAIL"},
        {2, "RESULT_DD_CREATE_FAIL"},
        {3, "RESULT_SURFACE_FAIL"},
        {4, "RESULT_EXCLUSIVE_FAIL"},
        {5, "RESULT_DISPCHANGE_FAIL"},
        {6, "RESULT_INVALID_COLORDEPTH"},
        {7, "RESULT_UNKNOWN"},
        {8, "RESULT_DISPLAY_SCALE_FAIL"},
        {9, "RESULT_UNKNOWN"},
        {-1, "RESULT_UNKNOWN"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(NativeDisplay::ResultCodeName(c.mCode), c.mName) << c.mCode;
}

TEST(NativeDisplayTest, ChannelWidthsOfThe32And16BitFormats)
{
    // 0x7E0 covers bits 5 to 10 and so counts 6. The last rows are the edges: a lone bit 31 gives
    // 1 and an empty mask gives 0.
    const struct {
        uint32_t mMask;
        int mShift;
        int mWidth;
    } kCases[] = {
        {0xFF0000, 16, 8},    {0xFF00, 8, 8}, {0xFF, 0, 8}, // 8-8-8
        {0xF800, 11, 5},      {0x7E0, 5, 6},  {0x1F, 0, 5}, // 5-6-5
        {0x7C00, 10, 5},      {0x3E0, 5, 5},                // 5-5-5
        {0x80000000u, 31, 1}, {0, 0, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(NativeDisplay::ChannelWidth(c.mMask, c.mShift), c.mWidth) << std::hex << c.mMask;
}

TEST(NativeDisplayTest, SaturationTablesClampTheSumOfTwoChannels)
{
    NativeDisplay display(nullptr);
    display.SetDefaultPixelFormat();
    // A table is indexed by the sum of two channels, so it needs twice the maximum plus 1 entries:
    // 255 + 255 + 1 = 511 at 8 bits, 31 + 31 + 1 = 63 at 5 bits. Sums above the maximum read the
    // maximum, as 62 reads 31.
    ASSERT_EQ(display.mRedAddTable.size(), 511u);
    EXPECT_EQ(display.mRedAddTable[0], 0);
    EXPECT_EQ(display.mRedAddTable[255], 255);
    EXPECT_EQ(display.mRedAddTable[510], 255);
    display.mRedBits = 5;
    display.BuildColorTables();
    ASSERT_EQ(display.mRedAddTable.size(), 63u);
    EXPECT_EQ(display.mRedAddTable[30], 30);
    EXPECT_EQ(display.mRedAddTable[62], 31);
    DisplayPixelFormat format = display.GetPixelFormat();
    EXPECT_EQ(format.mBitsPerPixel, 32);
    EXPECT_EQ(format.mGreenShift, 8);
}

TEST(NativeDisplayTest, RefreshRateIsClampedToSixtyToHundred)
{
    // The rate is clamped first, and the frame time is 1000 / rate with the fraction dropped: 75
    // gives 13, while 250 becomes 100 and gives 10.
    const struct {
        int mRate;
        int mClamped;
        int mMillis;
    } kCases[] = {{0, 60, 16}, {59, 60, 16}, {250, 100, 10}, {75, 75, 13}, {60, 60, 16}, {100, 100, 10}};
    for (const auto& c : kCases) {
        NativeDisplay display(nullptr);
        display.mRefreshRate = c.mRate;
        display.SetDefaultPixelFormat();
        EXPECT_EQ(display.mRefreshRate, c.mClamped) << c.mRate;
        EXPECT_EQ(display.mMillisPerFrame, c.mMillis) << c.mRate;
    }
}

TEST(DisplayGeometryTest, PictureRectangleInsideTheMode)
{
    // Full screen: bars only on a wider desktop, unless stretching. A window
    // the player resized to another shape keeps the picture's aspect (a
    // stretched board looked wrong).
    const struct {
        const char* mName;
        int mModeWidth, mModeHeight;
        bool mDesktopFullscreen, mStretch;
        Rect mExpected;
    } kCases[] = {
        {"bars on a wide desktop", 1920, 1080, true, false, Rect(240, 0, 1440, 1080)},
        {"stretched", 1920, 1080, true, true, Rect(0, 0, 1920, 1080)},
        {"narrow desktop keeps the full rectangle", 1280, 1024, true, false, Rect(0, 0, 1280, 1024)},
        {"same aspect", 1600, 1200, true, false, Rect(0, 0, 1600, 1200)},
        {"a window resized wider", 1000, 700, false, false, Rect(33, 0, 933, 700)},
        {"a window resized wider, stretch set", 1000, 700, false, true, Rect(33, 0, 933, 700)},
        {"a window resized taller", 800, 700, false, false, Rect(0, 50, 800, 600)},
        {"a window of the application's size", 800, 600, false, false, Rect(0, 0, 800, 600)},
    };
    for (const auto& c : kCases) {
        // The 800 x 600 picture in 1920 x 1080 is 1080 x 800 / 600 = 1440 wide, with (1920 - 1440)
        // / 2 = 240 to its left. At 1000 x 700 the width 933.3 is cut to 933 and the bar 33.5 to
        // 33.
        Rect r = ComputePresentRect(c.mModeWidth, c.mModeHeight, 800, 600, c.mDesktopFullscreen, c.mStretch);
        EXPECT_EQ(r, c.mExpected) << c.mName;
    }
    // A zero height gives no aspect to keep, so the whole mode rectangle comes back.
    EXPECT_EQ(ComputePresentRect(640, 480, 800, 0, true, false), Rect(0, 0, 640, 480)) << "zero height";
}

TEST(DisplayGeometryTest, WindowIsKeptInsideTheUsableArea)
{
    const Rect area(0, 23, 1920, 1057);
    const struct {
        int mX, mY, mExpectedX, mExpectedY;
    } kCases[] = {
        {1900, 100, 1116, 100}, {-50, 100, 4, 100}, {100, 23, 100, 27}, {100, 600, 100, 476}, {300, 200, 300, 200},
    };
    for (const auto& c : kCases) {
        int x = c.mX;
        int y = c.mY;
        // The expected values leave 4 pixels to each border: right 1920 - 800 - 4 = 1116, top 23 +
        // 4 = 27, bottom 23 + 1057 - 600 - 4 = 476.
        KeepWindowInArea(x, y, 800, 600, area);
        EXPECT_EQ(x, c.mExpectedX) << c.mX;
        EXPECT_EQ(y, c.mExpectedY) << c.mY;
    }
}

TEST(DisplayGeometryTest, PictureScalesToAHighDensityDrawable)
{
    EXPECT_EQ(ScaleToDrawable(Rect(240, 0, 1440, 1080), 1920, 1080, 3840, 2160), Rect(480, 0, 2880, 2160));
    EXPECT_EQ(ScaleToDrawable(Rect(0, 0, 800, 600), 800, 600, 800, 600), Rect(0, 0, 800, 600));
    // A zero window size gives no factor to scale by, so the rectangle is returned as it came;
    // above, 3840 / 1920 doubles it.
    EXPECT_EQ(ScaleToDrawable(Rect(1, 1, 3, 3), 0, 0, 10, 10), Rect(1, 1, 3, 3)) << "no window size";
}

} // namespace

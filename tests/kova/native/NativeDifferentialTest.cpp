// The same scene drawn through the native blitters and through MemoryImage's
// software path: the results agree up to the native arithmetic's rounding
// (8-bit weights and shifts instead of divisions by 255, opaque fills and
// bilinear texels reaching 254/256 of full intensity).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "KovaAppFramework/raster/RasterTable.h"
#include "tests/kova/native/NativeTestUtil.h"

using namespace Kova;
using namespace KovaTest;

namespace {

constexpr int kSize = 64;

// Red grows with x and green with y, so a shifted or transposed sprite does not go unnoticed. The
// translucent alpha runs through both extremes: 0 at (0, 0), and 15 x 16 + 3 x 5 = 255 at (15, 3).
std::unique_ptr<MemoryImage> Sprite(bool translucent)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t a = translucent ? uint32_t((x * 16 + y * 5) % 256) : 255;
            pixels.push_back(a << 24 | uint32_t(x * 15) << 16 | uint32_t(y * 15) << 8 | uint32_t((x ^ y) * 15));
        }
    return MakeSource(16, 16, pixels);
}

using Step = void (*)(Image& dest, MemoryImage& opaque, MemoryImage& translucent);

struct SceneStep {
    const char* mName;
    Step mDraw;
    int mTolerance;            // largest difference of one 8-bit channel
    bool mEdgesDiffer = false; // the native span leaves out edge pixels the software one draws
};

void PrintTo(const SceneStep& s, std::ostream* os)
{
    *os << s.mName;
}

// The tolerances follow the arithmetic each step goes through. An opaque untinted blit is a copy
// and must match exactly, while blending and tinting each add some rounding.
std::vector<SceneStep> Steps()
{
    return {
        {"OpaqueFill",
         [](Image& d, MemoryImage&, MemoryImage&) { d.FillRect(Rect(4, 4, 40, 30), Color(200, 100, 50), 0); }, 1},
        {"TranslucentFill",
         [](Image& d, MemoryImage&, MemoryImage&) { d.FillRect(Rect(4, 4, 40, 30), Color(20, 200, 90, 100), 0); }, 2},
        {"OpaqueBlit",
         [](Image& d, MemoryImage& o, MemoryImage&) { d.Blit(&o, 10, 12, Rect(0, 0, 16, 16), Color::White, 0); }, 0},
        {"TranslucentBlit",
         [](Image& d, MemoryImage&, MemoryImage& t) { d.Blit(&t, 10, 12, Rect(0, 0, 16, 16), Color::White, 0); }, 2},
        {"TintedBlit",
         [](Image& d, MemoryImage&, MemoryImage& t) {
             d.Blit(&t, 10, 12, Rect(0, 0, 16, 16), Color(200, 150, 100, 220), 0);
         },
         3},
        {"AdditiveBlit",
         [](Image& d, MemoryImage&, MemoryImage& t) { d.Blit(&t, 10, 12, Rect(0, 0, 16, 16), Color::White, 1); }, 2},
        {"TintedAdditiveBlit",
         [](Image& d, MemoryImage& o, MemoryImage&) {
             d.Blit(&o, 10, 12, Rect(0, 0, 16, 16), Color(90, 180, 255, 200), 1);
         },
         2},
        {"RotatedBlit",
         [](Image& d, MemoryImage& o, MemoryImage&) {
             // The fractional position and the angle put the sprite's edges between pixel centres,
             // which is where the two span rules disagree, hence the edge flag on this step.
             d.BlitRotated(&o, 20.5f, 18.25f, Rect(0, 0, 16, 16), Rect(0, 0, kSize, kSize), Color::White, 0, 0.4, 8, 8);
         },
         3, true},
        {"MatrixBlit",
         [](Image& d, MemoryImage&, MemoryImage& t) {
             Matrix3 m(true);
             m.Rotate(0.7f);
             d.BlitMatrix(&t, 30, 30, m, Rect(0, 0, kSize, kSize), Color::White, 0, Rect(0, 0, 16, 16), true);
         },
         1},
    };
}

class NativeDifferentialTest : public ::testing::TestWithParam<SceneStep> {
protected:
    // Runs before each scene, so the steps that rasterise find the table filled, whichever test is
    // run alone or first.
    void SetUp() override { InitRasterTable(); }
};

// Draws one step over the same noisy background in both images, then compares them pixel by pixel
// and counts how many pixels each path changed.
TEST_P(NativeDifferentialTest, AgreesWithTheSoftwarePath)
{
    const SceneStep& step = GetParam();
    std::vector<uint32_t> background;
    // The unsigned product wraps and scatters neighbouring indices over very different colours.
    // The shift by 8 leaves 24 bits, so the alpha of 0xFF stays intact and the native image can
    // have its copy.
    for (int i = 0; i < kSize * kSize; ++i)
        background.push_back(0xFF000000u | uint32_t(i * 2654435761u >> 8));
    auto native = MakeSDLImage(NativeFormat(), kSize, kSize, 0xFF000000);
    std::copy(background.begin(), background.end(), native->GetBits());
    // Writing through the GetBits pointer goes unnoticed by the image, so it has to be told before
    // the step draws.
    native->MarkBitsChanged();
    auto soft = MakeSource(kSize, kSize, background);
    auto opaque = Sprite(false), translucent = Sprite(true);
    step.mDraw(*native, *opaque, *translucent);
    step.mDraw(*soft, *opaque, *translucent);
    ASSERT_TRUE(native->HasNativeData());
    int worst = 0, changed = 0, nativeChanged = 0;
    for (int i = 0; i < kSize * kSize; ++i) {
        // For the native image, GetBits converts the copy back to ARGB. The default layout holds 8
        // bits per channel, so this adds no loss to the difference measured.
        const uint32_t a = native->GetBits()[i], b = soft->GetBits()[i];
        const uint32_t before = background[size_t(i)] & 0xFFFFFF;
        changed += (b & 0xFFFFFF) != before;
        nativeChanged += (a & 0xFFFFFF) != before;
        // A pixel that only the software path drew would count as a huge difference, so it is left
        // out of the worst case. It has already been counted above, and the last check limits how
        // many there may be: if the software path changes 256 pixels, the native one must change
        // at least 192.
        if (step.mEdgesDiffer && (a & 0xFFFFFF) == before)
            continue;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    // Without this, a step that drew nothing in either image would pass with a difference of 0.
    EXPECT_GT(changed, 0);
    EXPECT_LE(worst, step.mTolerance);
    // Only an edge's worth of pixels may be left out: far fewer than the area.
    EXPECT_GE(nativeChanged, changed * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Scene, NativeDifferentialTest, ::testing::ValuesIn(Steps()),
                         [](const auto& info) { return std::string(info.param.mName); });

} // namespace

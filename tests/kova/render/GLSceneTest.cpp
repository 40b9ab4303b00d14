// A fixed scene drawn through Graphics and the OpenGL device into a real
// window (under Xvfb with Mesa), read back before the swap and compared
// with a committed picture. KOVA_WRITE_GOLDEN=1 writes the picture instead.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "GLWindowFixture.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"
#include "KovaAppFramework/render/gl/SDL3DInterface.h"

namespace Kova::Test {
namespace {

// Draws one fixed picture from images, fills, a line and blending, and compares what OpenGL left
// in the back buffer with stored pixels. SceneHost tells the device the surface, mode and present
// sizes; Render joins registry, graphics host and device, draws through DrawScene and returns the
// pixels, which the tests hold against LoadGolden. One test runs at the surface's own size, the
// other in a larger window where the picture is scaled. Both need the window open and mHost filled
// in before the device is built, and a change to DrawScene changes what both expect.
constexpr int kWidth = 200;
constexpr int kHeight = 150;
const char* const kGolden = KOVA_TEST_DIR "/kova/render/golden/scene.png";

// The display side: a 200 x 150 surface shown at the present rectangle.
class SceneHost : public X3DHost {
public:
    // IsScaled and PresentCoversMode are worked out from these fields, so a test that changes the
    // mode has to set mPresent to match. With the defaults the mode equals the surface and the
    // picture covers it: not scaled, no bars.
    int mModeWidth = kWidth, mModeHeight = kHeight;
    Rect mPresent{0, 0, kWidth, kHeight};
    int GetDisplayWidth() const override { return kWidth; }
    int GetDisplayHeight() const override { return kHeight; }
    bool IsScaled() const override { return mModeWidth != kWidth || mModeHeight != kHeight; }
    bool PresentCoversMode() const override { return mPresent == Rect(0, 0, mModeWidth, mModeHeight); }
    Rect GetPresentRect() const override { return mPresent; }
    int GetModeWidth() const override { return mModeWidth; }
    int GetModeHeight() const override { return mModeHeight; }
};

std::unique_ptr<MemoryImage> MakeImage(int w, int h, uint32_t (*pixel)(int, int))
{
    auto image = std::make_unique<MemoryImage>();
    image->Create(w, h);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[y * w + x] = pixel(x, y);
    image->MarkBitsChanged();
    return image;
}

// Rectangles drawn by opaque, nearest-filtered blits and opaque fills: exact there.
const Rect kExact[] = {Rect(5, 5, 40, 30), Rect(50, 5, 16, 16), Rect(60, 60, 30, 20)};

void DrawScene(Graphics& g)
{
    auto checker = MakeImage(
        40, 30, [](int x, int y) -> uint32_t { return ((x / 5 + y / 5) & 1) ? 0xFFE03020u : 0xFF20A0E0u; });
    // Four 16 x 16 cells that differ in red: x / 16 * 60 gives 0, 60, 120 and 180. Cell 2, drawn
    // below, starts at x 32 and has red 120, so a wrong column would show.
    auto cells = MakeImage(64, 16, [](int x, int y) -> uint32_t {
        return 0xFF000000u | uint32_t(x / 16 * 60) << 16 | uint32_t(y * 15) << 8 | uint32_t(x * 4);
    });
    cells->mNumCols = 4;
    auto bar = MakeImage(40, 12, [](int x, int y) -> uint32_t {
        uint32_t alpha = (y == 0 || y == 11) ? 0x80 : 0xFF;
        return alpha << 24 | uint32_t(x * 6) << 16 | 0xD000u | uint32_t(240 - x * 5);
    });
    // Alpha falls by 20 for each pixel of horizontal plus vertical distance from (12, 12): at (15,
    // 14) it is 255 - 60 - 40 = 155. From a distance of 13 on the sum is negative, and max keeps
    // it from wrapping into a high alpha.
    auto glow = MakeImage(24, 24, [](int x, int y) -> uint32_t {
        return uint32_t(std::max(0, 255 - 20 * std::abs(x - 12) - 20 * std::abs(y - 12))) << 24 | 0x3060FFu;
    });
    g.SetColor(Color(30, 40, 60));
    g.FillRect(0, 0, kWidth, kHeight);
    g.DrawImage(checker.get(), 5, 5);
    g.DrawImageCell(cells.get(), 50, 5, 2);
    g.DrawImageRotated(bar.get(), 95, 15, 0.5);
    g.DrawImageStretched(checker.get(), Rect(140, 5, 50, 45), Rect(0, 0, 20, 15));
    g.SetDrawMode(DrawMode_Additive);
    g.DrawImage(glow.get(), 5, 60);
    g.DrawImage(glow.get(), 15, 65);
    // Back to normal before the fill: added to the background, the rectangle at (60, 60) would not
    // have its plain colour.
    g.SetDrawMode(DrawMode_Normal);
    g.SetColor(Color(200, 60, 90));
    g.FillRect(60, 60, 30, 20);
    g.SetColor(Color(255, 255, 0));
    g.DrawLine(100, 60, 190, 95);
    g.SetColor(Color(255, 255, 255, 100));
    g.FillRect(0, 100, kWidth, 50);
}

class GLSceneTest : public GLWindowFixture {
protected:
    SceneHost mHost;
    X3DGraphicsHost mGraphicsHost;

    // Draws the scene and reads the back buffer (top row first, 0xAARRGGBB).
    std::vector<uint32_t> Render(SDL3DInterface& device, int w, int h)
    {
        // The registry must lead to this device before DrawScene makes its images. The checks in
        // here are EXPECT, since a fatal ASSERT cannot stand in a function that returns a value.
        mGraphicsHost.SetInterface(&device);
        ImageRegistry::Get().SetHost(&mGraphicsHost);
        EXPECT_TRUE(device.Init());
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(mWindow, &dw, &dh);
        device.SetViewport(dw, dh);
        {
            X3DImage screen(&device, kWidth, kHeight);
            Graphics g(&screen);
            DrawScene(g);
            // Ending the scene sends what is still batched; without it the read below could miss
            // the last primitives.
            device.EndScene();
        }
        std::vector<uint32_t> rgba(size_t(w) * size_t(h));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(device.Present());
        std::vector<uint32_t> argb(rgba.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // glReadPixels gives the bottom row first, so row y comes from h - 1 - y: with h
                // 150, row 0 is read row 149. Going through bytes takes red, green and blue in
                // memory order whatever the machine's byte order.
                auto* p = reinterpret_cast<const uint8_t*>(&rgba[size_t(h - 1 - y) * size_t(w) + size_t(x)]);
                argb[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 |
                                                          p[2];
            }
        return argb;
    }
    static std::vector<uint32_t> LoadGolden()
    {
        ImageRequest request;
        auto image = ReadPngImage(kGolden, request);
        // A missing or wrongly sized picture gives an empty vector, which the callers' size checks
        // turn into a failure before a pixel is indexed.
        if (!image || image->mWidth != kWidth || image->mHeight != kHeight)
            return {};
        uint32_t* bits = image->GetBits();
        std::vector<uint32_t> out(bits, bits + kWidth * kHeight);
        for (uint32_t& c : out)
            c |= 0xFF000000u;
        return out;
    }
};

int ChannelDifference(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

bool InExactRect(int x, int y)
{
    for (const Rect& r : kExact)
        if (x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight)
            return true;
    return false;
}

TEST_F(GLSceneTest, SceneMatchesThePicture)
{
    OpenWindow("scene", kWidth, kHeight);
    // A local, so it is destroyed while the context still exists; TearDown deletes the context
    // afterwards.
    SDL3DInterface device(&mHost, mWindow);
    std::vector<uint32_t> pixels = Render(device, kWidth, kHeight);
    if (std::getenv("KOVA_WRITE_GOLDEN")) {
        ImageLib::Image out(pixels.data(), kWidth, kHeight, false);
        ASSERT_TRUE(WritePngImage(kGolden, out));
        GTEST_SKIP() << "wrote " << kGolden;
    }
    std::vector<uint32_t> golden = LoadGolden();
    ASSERT_EQ(golden.size(), pixels.size()) << "cannot read " << kGolden;
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            size_t i = size_t(y * kWidth + x);
            int allowed = InExactRect(x, y) ? 0 : 2;
            // The order of the && counts every pixel over its limit but reports just the first
            // ten.
            if (ChannelDifference(pixels[i], golden[i]) > allowed && ++mismatches <= 10)
                ADD_FAILURE() << "pixel " << x << "," << y << std::hex << ": " << pixels[i] << " expected "
                              << golden[i];
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GE(device.mDrawCalls, 1);
}

// In a window larger than the surface the frame goes through the screen
// texture into the present rectangle (here twice the size, between bars).
TEST_F(GLSceneTest, ScaledDisplayLetterboxesTheSamePicture)
{
    // The window is 500 x 300 and the picture 400 x 300 at x 50, which leaves bars at x 0 to 49
    // and 450 to 499.
    const int w = 2 * kWidth + 100, h = 2 * kHeight;
    OpenWindow("scene", w, h);
    mHost.mModeWidth = w;
    mHost.mModeHeight = h;
    mHost.mPresent = Rect(50, 0, 2 * kWidth, 2 * kHeight);
    SDL3DInterface device(&mHost, mWindow);
    std::vector<uint32_t> pixels = Render(device, w, h);
    ASSERT_NE(device.mScreenTexture.Get(), nullptr);
    std::vector<uint32_t> golden = LoadGolden();
    ASSERT_EQ(golden.size(), size_t(kWidth * kHeight));
    for (int y = 0; y < h; y += 3) {
        EXPECT_EQ(pixels[size_t(y * w + 10)] & 0xFFFFFF, 0u) << "left bar";
        EXPECT_EQ(pixels[size_t(y * w + w - 10)] & 0xFFFFFF, 0u) << "right bar";
    }
    // Where the picture is flat, scaling cannot blend: the pixels agree.
    int compared = 0;
    for (int gy = 1; gy + 1 < kHeight; ++gy)
        for (int gx = 1; gx + 1 < kWidth; ++gx) {
            uint32_t c = golden[size_t(gy * kWidth + gx)];
            bool flat = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    flat = flat && golden[size_t((gy + dy) * kWidth + gx + dx)] == c;
            if (!flat)
                continue;
            ++compared;
            // Surface pixel (gx, gy) starts at window pixel (50 + 2 gx, 2 gy): (10, 20) is found
            // at (70, 40).
            uint32_t p = pixels[size_t(2 * gy * w + 50 + 2 * gx)];
            ASSERT_LE(ChannelDifference(p, c), 2) << gx << "," << gy << std::hex << " " << p << " vs " << c;
        }
    // Guards against a loop that skipped nearly everything: more than 15000 of the 30000 pixels
    // must have been compared.
    EXPECT_GT(compared, kWidth * kHeight / 2);
}

} // namespace
} // namespace Kova::Test

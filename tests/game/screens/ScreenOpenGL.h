#pragma once
// A game screen drawn through our OpenGL device (Mesa under Xvfb) and held
// against the golden picture its software drawing made, with a small
// tolerance for the two drawers' filtering and rounding.

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/X3DImage.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "tests/kova/render/GLDeviceWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace KovaTest {

/// An 800x600 X window with our OpenGL device, the pictures' host while it
/// is open (one per process: SDL's X11 video does not start twice).
class ScreenGLWindow {
public:
    static constexpr int kWidth = Kova::Test::GLDeviceWindow::kWidth;
    static constexpr int kHeight = Kova::Test::GLDeviceWindow::kHeight;

    /// Opens the window and the device; a fatal test failure when it cannot.
    void Open()
    {
        mWindow = std::make_unique<Kova::Test::GLDeviceWindow>("screen");
        ASSERT_TRUE(mWindow->mError.empty()) << mWindow->mError;
    }

    /// The app's whole widget tree drawn through OpenGL, read back as
    /// 0xFFRRGGBB pixels, top row first.
    std::vector<uint32_t> DrawScreen(Kova::KovaAppBase& app)
    {
        {
            Kova::X3DImage screen(mWindow->mDevice.get(), kWidth, kHeight);
            Kova::Graphics g(&screen);
            app.mWidgetManager->DrawAllTo(&g);
            mWindow->mDevice->EndScene();
        }
        return Kova::Test::ReadBackBuffer(kWidth, kHeight);
    }

private:
    std::unique_ptr<Kova::Test::GLDeviceWindow> mWindow;
};

/// Expects an 800x600 picture to look like the golden PNG: a pixel matches
/// when no colour channel differs by more than kTolerance from the golden
/// pixel or one of its two neighbours in the row, and each 50x50 tile may
/// hold up to kEdgePixels pixels that do not (the edges of pictures drawn
/// stretched or rotated, which the two drawers filter differently); a
/// missing or misplaced layer, or a colour off by a few steps, fails the
/// tiles it covers. The golden is never rewritten here: it belongs to the
/// software screenshot.
inline void ExpectNearGoldenPng(const std::vector<uint32_t>& drawn, const std::string& path)
{
    // Measured over 20 runs of every screen compared here (Mesa's software
    // driver under Xvfb; every run gave the same pictures): Mesa's rounding
    // of blended and filtered colours differs from the software drawing by
    // at most 4 per channel where nothing is stretched or rotated (the
    // begin-level and mode screens), so 6 allows 2 more. Beyond that, the
    // most pixels in one tile are 134 of 2500 (map_level120, the scenery's
    // edge at 300,500; endlevel_perfect's badge has 105): 160 leaves a fifth
    // more.
    constexpr int kTile = 50, kTolerance = 6, kEdgePixels = 160;
    constexpr int w = ScreenGLWindow::kWidth, h = ScreenGLWindow::kHeight;
    Kova::ImageRequest request(path, false);
    std::unique_ptr<Kova::ImageLib::Image> golden = Kova::ReadPngImage(path, request);
    ASSERT_NE(golden, nullptr) << path;
    ASSERT_EQ(golden->mWidth, w) << path;
    ASSERT_EQ(golden->mHeight, h) << path;
    ASSERT_EQ(drawn.size(), size_t(w) * h);
    const uint32_t* want = golden->GetBits();
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kTolerance)
                return false;
        return true;
    };
    // Software stretches sample one column further on (the framework's
    // nearest stretch), OpenGL at texel centres: a pixel also matches its
    // golden neighbours left and right.
    auto far = [&](int x, int y) {
        const uint32_t p = drawn[size_t(y) * w + size_t(x)];
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx)
            if (near(want[y * w + nx], p))
                return false;
        return true;
    };
    bool failed = false;
    for (int ty = 0; ty < h; ty += kTile)
        for (int tx = 0; tx < w; tx += kTile) {
            int differing = 0;
            for (int y = ty; y < ty + kTile; ++y)
                for (int x = tx; x < tx + kTile; ++x)
                    differing += far(x, y);
            EXPECT_LE(differing, kEdgePixels) << path << ": the tile at " << tx << ", " << ty;
            failed |= differing > kEdgePixels;
        }
    // The OpenGL picture beside the test's files, to look at when it differs.
    const char* folder = std::getenv("TEST_TMPDIR");
    if (failed && folder) {
        const std::string out = std::string(folder) + "/opengl_" + std::filesystem::path(path).filename().string();
        Kova::ImageLib::Image picture(new uint32_t[drawn.size() + 1], w, h, true);
        std::copy(drawn.begin(), drawn.end(), picture.mBits);
        ADD_FAILURE() << "the OpenGL picture: " << (Kova::WritePngImage(out, picture) ? out : "not written");
    }
}

} // namespace KovaTest

#pragma once
// A game screen drawn through our OpenGL device (Mesa under Xvfb) and held
// against the golden picture its software drawing made, with a small
// tolerance for the two drawers' filtering and rounding.

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"
#include "KovaAppFramework/render/X3DImage.h"
#include "KovaAppFramework/render/gl/SDL3DInterface.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "tests/kova/render/GLWindowFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace KovaTest {

/// The current OpenGL context's back buffer as opaque 0xAARRGGBB pixels, top row first.
inline std::vector<uint32_t> ReadBackBuffer(int width, int height)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> out(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
            out[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    return out;
}

/// An 800x600 X window with our OpenGL device, the pictures' host while it
/// is open. The game's tests start SDL with its dummy video driver, which has
/// no OpenGL, so opening switches SDL's video to X11 (once per process: a
/// restart of X11 video fails).
class ScreenGLWindow {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    ScreenGLWindow() = default;
    ScreenGLWindow(const ScreenGLWindow&) = delete;
    ScreenGLWindow& operator=(const ScreenGLWindow&) = delete;
    ~ScreenGLWindow()
    {
        mDevice.reset();
        if (mSavedHost)
            Kova::ImageRegistry::Get().SetHost(mSavedHost);
        Kova::DeleteGLContext(mContext);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
    }

    /// Opens the window and the device; a fatal test failure when it cannot.
    void Open()
    {
        Kova::Test::PinMesaDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Kova::SetGLWindowAttributes();
        mWindow = SDL_CreateWindow("screen", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(Kova::CreateGLContext(mWindow, &mContext, &error)) << error;
        mDevice = std::make_unique<Kova::SDL3DInterface>(&mWindowHost, mWindow);
        ASSERT_TRUE(mDevice->Init());
        mDevice->SetViewport(kWidth, kHeight);
        mGLHost.SetInterface(mDevice.get());
        mSavedHost = &Kova::ImageRegistry::Get().GetHost();
        Kova::ImageRegistry::Get().SetHost(&mGLHost);
    }

    /// The app's whole widget tree drawn through OpenGL, read back as
    /// 0xFFRRGGBB pixels, top row first.
    std::vector<uint32_t> DrawScreen(Kova::KovaAppBase& app)
    {
        {
            Kova::X3DImage screen(mDevice.get(), kWidth, kHeight);
            Kova::Graphics g(&screen);
            app.mWidgetManager->DrawAllTo(&g);
            mDevice->EndScene();
        }
        return ReadBackBuffer(kWidth, kHeight);
    }

private:
    class WindowHost : public Kova::X3DHost {
    public:
        int GetDisplayWidth() const override { return kWidth; }
        int GetDisplayHeight() const override { return kHeight; }
    };

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    WindowHost mWindowHost;
    Kova::X3DGraphicsHost mGLHost;
    std::unique_ptr<Kova::SDL3DInterface> mDevice;
    Kova::GraphicsHost* mSavedHost = nullptr;
};

/// Expects an 800x600 picture to look like the golden PNG: each 50x50 tile
/// may hold up to a tenth of pixels that differ by more than 24 in a colour
/// channel from the golden pixel and its two neighbours in the row (edges
/// are filtered a little differently); a missing or misplaced layer fails
/// the tiles it covers. The golden is never rewritten here: it
/// belongs to the software screenshot.
inline void ExpectNearGoldenPng(const std::vector<uint32_t>& drawn, const std::string& path)
{
    constexpr int kTile = 50, kTolerance = 24;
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
            EXPECT_LE(differing * 10, kTile * kTile) << path << ": the tile at " << tx << ", " << ty;
            failed |= differing * 10 > kTile * kTile;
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

#pragma once
// An X window with our OpenGL device (Mesa's software driver under Xvfb) for
// the tests and benchmarks that draw through OpenGL, with the pieces they
// share: the switch of SDL's video from its dummy driver to X11, keeping
// Mesa's driver loaded, and reading the back buffer. Free of the test
// framework, so the benchmarks include it too.

#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"
#include "KovaAppFramework/render/gl/SDL3DInterface.h"

namespace Kova::Test {

/// SDL's X11 driver makes Mesa load its software GL driver and unloads it at
/// SDL_Quit; the allocations Mesa keeps for the process would then be
/// reported as leaks of an unknown module that no suppression can name.
/// Keeping the driver loaded lets the leak checker attribute them.
inline void PinMesaDriver()
{
    const char* folder = std::getenv("LIBGL_DRIVERS_PATH");
    std::string path = std::string(folder && *folder ? folder : "/usr/lib/x86_64-linux-gnu/dri") + "/swrast_dri.so";
    dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
}

/// Runs SDL's video on X11 (the game's tests and benchmarks start it with the dummy driver, which
/// has no OpenGL). X11 video, once started, stays up: it does not start a second time in a process.
/// False with SDL's reason in `error` when it cannot start.
[[nodiscard]] inline bool SwitchVideoToX11(std::string* error)
{
    PinMesaDriver();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    *error = std::string("SDL video: ") + SDL_GetError();
    return false;
}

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
            out[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 |
                                                         p[2];
        }
    return out;
}

/// An 800x600 X window with our OpenGL device, the pictures' host while it is open. Opened by
/// the constructor; when that fails, mError says why and mDevice is null.
class GLDeviceWindow {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    explicit GLDeviceWindow(const char* title)
    {
        if (!SwitchVideoToX11(&mError))
            return;
        SetGLWindowAttributes();
        mWindow = SDL_CreateWindow(title, 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!mWindow || !CreateGLContext(mWindow, &mContext, &mError)) {
            mError += SDL_GetError();
            return;
        }
        auto device = std::make_unique<SDL3DInterface>(&mWindowHost, mWindow);
        if (!device->Init()) {
            mError = "the OpenGL device did not set up";
            return;
        }
        mDevice = std::move(device);
        mDevice->SetViewport(kWidth, kHeight);
        mGLHost.SetInterface(mDevice.get());
        mSavedHost = &ImageRegistry::Get().GetHost();
        ImageRegistry::Get().SetHost(&mGLHost);
    }
    ~GLDeviceWindow()
    {
        // The device drops the textures of the images that outlive it.
        mDevice.reset();
        if (mSavedHost)
            ImageRegistry::Get().SetHost(mSavedHost);
        DeleteGLContext(mContext);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
    }
    GLDeviceWindow(const GLDeviceWindow&) = delete;
    GLDeviceWindow& operator=(const GLDeviceWindow&) = delete;

    /// The device, or null when the window did not open.
    std::unique_ptr<SDL3DInterface> mDevice;
    /// Why the window did not open; empty when it did.
    std::string mError;

private:
    class WindowHost : public X3DHost {
    public:
        int GetDisplayWidth() const override { return kWidth; }
        int GetDisplayHeight() const override { return kHeight; }
    };

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    WindowHost mWindowHost;
    X3DGraphicsHost mGLHost;
    GraphicsHost* mSavedHost = nullptr;
};

} // namespace Kova::Test

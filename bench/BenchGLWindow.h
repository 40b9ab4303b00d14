#pragma once
// An 800x600 window with our OpenGL device as the pictures' host, for the
// benchmarks that draw a frame through OpenGL (Mesa's software driver under
// Xvfb: run them under xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX").
// Each frame ends with glFinish, so its time includes the drawing.

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"
#include "KovaAppFramework/render/gl/SDL3DInterface.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace KovaBench {

class GLWindowHost : public Kova::X3DHost {
public:
    int GetDisplayWidth() const override { return 800; }
    int GetDisplayHeight() const override { return 600; }
};

struct GLWindow {
    GLWindow()
    {
        // A game started headless runs SDL's dummy video driver, which has no
        // OpenGL; X11 video, once started, stays up for the next window.
        unsetenv("SDL_VIDEODRIVER");
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::string(driver) == "dummy")
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            mError = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        Kova::KeepFreedHeapForFrames();
        Kova::SetGLWindowAttributes();
        mWindow = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_OPENGL);
        if (!mWindow || !Kova::CreateGLContext(mWindow, &mContext, &mError)) {
            mError += SDL_GetError();
            return;
        }
        SDL_GL_SetSwapInterval(0);
        mDevice = std::make_unique<Kova::SDL3DInterface>(&mHost, mWindow);
        if (!mDevice->Init()) {
            mError = "device set-up failed";
            return;
        }
        mDevice->SetViewport(800, 600);
        mDevice->mPreventLag = true; // glFinish at the end of each frame
        mGraphicsHost.SetInterface(mDevice.get());
        mSavedHost = &Kova::ImageRegistry::Get().GetHost();
        Kova::ImageRegistry::Get().SetHost(&mGraphicsHost);
    }
    ~GLWindow()
    {
        if (mSavedHost)
            Kova::ImageRegistry::Get().SetHost(mSavedHost);
        mDevice.reset();
        if (mContext)
            Kova::DeleteGLContext(mContext);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
    }
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Whether the back buffer holds anything but black.
    static bool FrameHasPixels()
    {
        std::vector<uint32_t> rgba(800 * 600);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return std::any_of(rgba.begin(), rgba.end(), [](uint32_t p) { return (p & 0x00FFFFFFu) != 0; });
    }

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    GLWindowHost mHost;
    Kova::X3DGraphicsHost mGraphicsHost;
    std::unique_ptr<Kova::SDL3DInterface> mDevice;
    Kova::GraphicsHost* mSavedHost = nullptr;
    std::string mError;
};

} // namespace KovaBench

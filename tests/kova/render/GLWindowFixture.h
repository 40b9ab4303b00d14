#pragma once
// A real X window with an OpenGL context (under Xvfb with Mesa) for the
// device tests; skipped where there is no X display.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/gl/SDL3DInterface.h"
#include "tests/kova/render/GLDeviceWindow.h"

namespace Kova::Test {

class GLWindowFixture : public ::testing::Test {
protected:
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;

    // SDL's X11 video starts once per process and stays up: a restart after
    // a quit fails, and the GL driver must stay loaded for the leak checker
    // to tell its own lasting allocations by name.
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY"))
            return;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        sVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        ASSERT_TRUE(sVideo) << SDL_GetError();
    }
    void TearDown() override
    {
        ImageRegistry::Get().SetHost(nullptr);
        DeleteGLContext(mContext);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
    }
    // A w x h OpenGL window with its context current.
    void OpenWindow(const char* title, int w, int h)
    {
        SetGLWindowAttributes();
        mWindow = SDL_CreateWindow(title, 0, 0, w, h, SDL_WINDOW_OPENGL);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(CreateGLContext(mWindow, &mContext, &error)) << error;
    }

private:
    static inline bool sVideo = false;
};

} // namespace Kova::Test

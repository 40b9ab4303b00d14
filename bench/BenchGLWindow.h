#pragma once
// An 800x600 window with our OpenGL device as the pictures' host, for the
// benchmarks that draw a frame through OpenGL (Mesa's software driver under
// Xvfb: run them under xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX").
// Each frame ends with glFinish, so its time includes the drawing.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/kova/render/GLDeviceWindow.h"

namespace KovaBench {

struct GLWindow : Kova::Test::GLDeviceWindow {
    GLWindow() : GLDeviceWindow("bench")
    {
        if (!mDevice)
            return;
        Kova::KeepFreedHeapForFrames();
        SDL_GL_SetSwapInterval(0);
        mDevice->mPreventLag = true; // glFinish at the end of each frame
    }

    // Whether the back buffer holds anything but black.
    static bool FrameHasPixels()
    {
        std::vector<uint32_t> pixels = Kova::Test::ReadBackBuffer(kWidth, kHeight);
        return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0x00FFFFFFu) != 0; });
    }
};

} // namespace KovaBench

#include "KovaAppFramework/platform/sdl/GLDriverWarmUp.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace Kova {

GLDriverWarmUp::GLDriverWarmUp()
{
    // Two threads use X from here on: the library must know before either
    // of them makes its first call.
    (void)XInitThreads();
    mThread = std::thread([this] {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        // The first question about a screen makes the GL library set the
        // screen up, which loads its driver; the answer itself is not needed.
        (void)glXQueryExtensionsString(display, DefaultScreen(display));
        mDisplay = display;
    });
}

GLDriverWarmUp::~GLDriverWarmUp()
{
    mThread.join();
    if (mDisplay)
        XCloseDisplay(static_cast<Display*>(mDisplay));
}

} // namespace Kova

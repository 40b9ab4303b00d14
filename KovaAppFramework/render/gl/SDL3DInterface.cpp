#include "KovaAppFramework/render/gl/SDL3DInterface.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>
#include <cstring>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Kova {

namespace {

using CopySubBufferProc = void (*)(Display*, GLXDrawable, int, int, int, int);

/// The most rectangles a present copies one by one.
constexpr size_t kMaxShownParts = 16;
/// Each copy into the window flushes the driver and waits for the X server's
/// answer, which costs the game about as much as this many more pixels in
/// one copy (the server reads them from shared memory).
constexpr int64_t kCopyJoinPixels = 1 << 16;

bool IsSoftwareRenderer()
{
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                        std::strstr(renderer, "Software Rasterizer"));
}

} // namespace

SDL3DInterface::SDL3DInterface(X3DHost* host, SDL_Window* window) : GL3DInterface(host), mWindow(window) {}

SDL3DInterface::~SDL3DInterface()
{
    if (mWatching)
        SDL_DelEventWatch(&SDL3DInterface::WatchExposure, this);
}

bool SDL3DInterface::Present()
{
    if (!GL3DInterface::Present())
        return false;
    if (!mDamageDrawing) {
        SDL_GL_SwapWindow(mWindow);
        return true;
    }
    FinishFrame();
    const Rect box = std::exchange(mUnshown, Rect());
    std::vector<Rect> parts = std::exchange(mUnshownParts, {});
    // Parts far apart are shown one by one, as a copy costs its area; close
    // ones, and many small ones, as the box round them.
    parts = JoinCloseParts(std::move(parts), kCopyJoinPixels);
    if (parts.size() > kMaxShownParts)
        parts.assign(1, box);
    for (const Rect& part : parts)
        reinterpret_cast<CopySubBufferProc>(mCopySubBuffer)(glXGetCurrentDisplay(), glXGetCurrentDrawable(), part.mX,
                                                            mScreenHeight - part.mY - part.mHeight, part.mWidth,
                                                            part.mHeight);
    return true;
}

bool SDL3DInterface::CanShowPart()
{
    Display* display = glXGetCurrentDisplay();
    if (!display || !glXGetCurrentDrawable() || !IsSoftwareRenderer() ||
        !HasGLExtension(glXQueryExtensionsString(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
        return false;
    mCopySubBuffer = reinterpret_cast<void*>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    if (mCopySubBuffer && !mWatching) {
        SDL_AddEventWatch(&SDL3DInterface::WatchExposure, this);
        mWatching = true;
    }
    return mCopySubBuffer != nullptr;
}

// The window lost what it showed: the next present shows all of the back
// buffer, which still holds the whole last frame.
int SDL3DInterface::WatchExposure(void* self, SDL_Event* event)
{
    auto* device = static_cast<SDL3DInterface*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED && device->mWindow &&
        event->window.windowID == SDL_GetWindowID(device->mWindow))
        device->ShowWholeNext();
    return 1;
}

void SetGLWindowAttributes()
{
    // 8 bits per colour channel, no alpha or depth buffer (the picture is
    // flat and opaque), nothing kept between frames.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RETAINED_BACKING, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool CreateGLContext(SDL_Window* window, void** context, std::string* error)
{
    *context = nullptr;
    if (!window) {
        *error = "OpenGL context: no window to create it for";
        return false;
    }
    SDL_GLContext made = SDL_GL_CreateContext(window);
    if (!made) {
        *error = std::string("OpenGL context creation failed (SDL_GL_CreateContext): ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_MakeCurrent(window, made) != 0) {
        *error = std::string("OpenGL context could not be made current (SDL_GL_MakeCurrent): ") + SDL_GetError();
        SDL_GL_DeleteContext(made);
        return false;
    }
    if (!glGetString(GL_VERSION)) {
        *error = "OpenGL context has no version: the driver did not set it up";
        SDL_GL_DeleteContext(made);
        return false;
    }
    *context = made;
    return true;
}

void KeepFreedHeapForFrames()
{
#ifdef __GLIBC__
    // Up to 64 MB of free heap stays mapped; setting it also stops glibc from
    // raising its large-block threshold as frames free their buffers.
    constexpr int kTrimThreshold = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

void DeleteGLContext(void* context)
{
    if (context)
        SDL_GL_DeleteContext(context);
}

} // namespace Kova

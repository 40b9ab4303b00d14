#pragma once
// The OpenGL device on an SDL window: presenting swaps the window. Also the
// creation of the window's OpenGL context, whose failure is reported with
// what failed (a display shows it as a fatal error).

#include <string>

#include "KovaAppFramework/render/gl/GL3DInterface.h"

struct SDL_Window;
union SDL_Event;

namespace Kova {

class SDL3DInterface : public GL3DInterface {
public:
    SDL_Window* mWindow; // not owned; its GL context is current

    SDL3DInterface(X3DHost* host, SDL_Window* window);
    ~SDL3DInterface() override;
    SDL3DInterface(const SDL3DInterface&) = delete;
    SDL3DInterface& operator=(const SDL3DInterface&) = delete;
    // Swaps the window; with damage drawing, shows the changed rectangle of
    // the back buffer instead.
    [[nodiscard]] bool Present() override;
    // A software OpenGL on X that can copy part of the back buffer to the
    // window (GLX_MESA_copy_sub_buffer): there every drawn pixel costs
    // processor time, and the copy leaves the back buffer as it was. A GPU
    // keeps its swaps (and their wait for the display's refresh).
    [[nodiscard]] bool CanShowPart() override;

private:
    static int WatchExposure(void* self, SDL_Event* event);

    void* mCopySubBuffer = nullptr; // glXCopySubBufferMESA, X types kept out of this header
    bool mWatching = false;
};

// Creates an OpenGL context for the window and makes it current. On failure
// context stays null and error names the step that failed with SDL's reason.
[[nodiscard]] bool CreateGLContext(SDL_Window* window, void** context, std::string* error);
// Deletes a context made by CreateGLContext (null does nothing).
void DeleteGLContext(void* context);
// Sets the window attributes the context needs; call before SDL_CreateWindow.
void SetGLWindowAttributes();
// Keeps freed heap memory for reuse instead of returning it to the system.
// OpenGL drivers allocate and free large vertex buffers every frame; given
// back each time, they are faulted in again on every frame (with Mesa's
// software driver that was more than half of a batched frame's time).
void KeepFreedHeapForFrames();

} // namespace Kova

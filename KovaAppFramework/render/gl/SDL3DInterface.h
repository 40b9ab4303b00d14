#pragma once
// The OpenGL device on an SDL window: presenting swaps the window. Also the
// creation of the window's OpenGL context, whose failure is reported with
// what failed (a display shows it as a fatal error).

#include <string>

#include "KovaAppFramework/render/gl/GL3DInterface.h"

struct SDL_Window;

namespace Kova {

class SDL3DInterface : public GL3DInterface {
public:
    SDL_Window* mWindow; // not owned; its GL context is current

    SDL3DInterface(X3DHost* host, SDL_Window* window);
    [[nodiscard]] bool Present() override;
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

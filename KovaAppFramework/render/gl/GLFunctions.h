#pragma once
// The OpenGL entry points beyond 1.1 that the device uses (framebuffer
// objects, separate alpha blending), fetched through SDL once a context is
// current. Internal to the OpenGL device.

#include <GL/gl.h>
#include <GL/glext.h>

namespace Kova {

struct GLFunctions {
    PFNGLGENFRAMEBUFFERSEXTPROC mGenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC mDeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC mBindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC mFramebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC mCheckFramebufferStatus = nullptr;
    PFNGLBLENDFUNCSEPARATEPROC mBlendFuncSeparate = nullptr;

    // Fetches the framebuffer entry points; false when any is missing.
    [[nodiscard]] bool Load();
    // Fetches the entry points the device can do without (null when missing).
    void LoadOptional();
};

// The process's entry points (loaded by the device's probe).
GLFunctions& GL();

} // namespace Kova

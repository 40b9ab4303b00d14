/*
 * Looks up OpenGL entry points by name at run time and keeps the pointers in one shared table,
 * with the required and the optional ones loaded apart.
 */
#include "KovaAppFramework/render/gl/GLFunctions.h"

#include <SDL.h>

namespace Kova {

namespace {

template <class Proc> bool Fetch(Proc& proc, const char* name)
{
    proc = reinterpret_cast<Proc>(SDL_GL_GetProcAddress(name));
    return proc != nullptr;
}

} // namespace

bool GLFunctions::Load()
{
    bool ok = Fetch(mGenFramebuffers, "glGenFramebuffersEXT");
    // Fetch stands before ok so that it still runs after a failure and each pointer is assigned.
    ok = Fetch(mDeleteFramebuffers, "glDeleteFramebuffersEXT") && ok;
    ok = Fetch(mBindFramebuffer, "glBindFramebufferEXT") && ok;
    ok = Fetch(mFramebufferTexture2D, "glFramebufferTexture2DEXT") && ok;
    ok = Fetch(mCheckFramebufferStatus, "glCheckFramebufferStatusEXT") && ok;
    return ok;
}

void GLFunctions::LoadOptional()
{
    (void)Fetch(mBlendFuncSeparate, "glBlendFuncSeparate");
}

GLFunctions& GL()
{
    static GLFunctions functions;
    return functions;
}

} // namespace Kova

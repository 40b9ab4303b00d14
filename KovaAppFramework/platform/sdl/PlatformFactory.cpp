/*
 * Builds the SDL back end and hands its sole ownership to the caller.
 */
#include "KovaAppFramework/platform/sdl/PlatformFactory.h"

#include "KovaAppFramework/platform/sdl/PlatformSDL.h"

namespace Kova {

std::unique_ptr<Platform> CreatePlatform(KovaAppBase* app)
{
    return std::make_unique<PlatformSDL>(app);
}

} // namespace Kova

// The one place where the platform back end is chosen.

#include "KovaAppFramework/platform/PlatformSDL.h"

namespace Kova {

std::unique_ptr<Platform> CreatePlatform(KovaAppBase* app)
{
    return std::make_unique<PlatformSDL>(app);
}

} // namespace Kova

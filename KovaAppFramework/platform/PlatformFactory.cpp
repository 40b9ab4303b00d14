// The one place where the platform back end is chosen.

#include "KovaAppFramework/platform/PlatformSDL.h"

namespace Kova {

Platform* CreatePlatform(KovaAppBase* app)
{
    return new PlatformSDL(app);
}

} // namespace Kova

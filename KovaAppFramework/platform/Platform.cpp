#include "KovaAppFramework/platform/Platform.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/render/NativeDisplay.h"

namespace Kova {

bool Platform::IsExclusiveFullscreen()
{
    if (mApp->mIsWindowed || !mApp->mDisplay)
        return false;
    return !mApp->mDisplay->UsesDesktopResolution();
}

} // namespace Kova

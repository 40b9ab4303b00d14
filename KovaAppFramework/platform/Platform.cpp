/*
 * Answers from the installed host: exclusive means not windowed, with a display not using the
 * desktop resolution.
 */
#include "KovaAppFramework/platform/Platform.h"

#include "KovaAppFramework/platform/PlatformHost.h"

namespace Kova {

PlatformHost& Platform::Host()
{
    return GetPlatformHost();
}

bool Platform::IsExclusiveFullscreen()
{
    if (Host().IsWindowed() || !Host().HasDisplay())
        return false;
    return !Host().DisplayUsesDesktopResolution();
}

} // namespace Kova

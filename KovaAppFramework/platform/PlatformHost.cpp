/*
 * Keeps one global, unowned pointer to the host that platform code calls.
 */
#include "KovaAppFramework/platform/PlatformHost.h"

namespace Kova {

namespace {

PlatformHost* gPlatformHost = nullptr;

} // namespace

void SetPlatformHost(PlatformHost* host)
{
    gPlatformHost = host;
}

PlatformHost& GetPlatformHost()
{
    static PlatformHost inert;
    // Chosen anew each call, so a kept reference misses later installs.
    return gPlatformHost ? *gPlatformHost : inert;
}

} // namespace Kova

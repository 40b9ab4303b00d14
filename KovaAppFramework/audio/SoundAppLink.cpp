#include "KovaAppFramework/audio/SoundAppLink.h"

namespace Kova {

std::atomic<bool> gSoundDeferredLoading{false};

namespace {
std::unique_ptr<SoundAppHost> gHost;
} // namespace

void SetSoundAppHost(std::unique_ptr<SoundAppHost> host)
{
    gHost = std::move(host);
}

int SoundAppUpdateCount()
{
    return gHost ? gHost->GetUpdateCount() : 0;
}

std::recursive_mutex& SoundAppMutex()
{
    // Sounds may be registered before the application exists (tools, tests).
    static std::recursive_mutex standalone;
    return gHost ? gHost->GetMutex() : standalone;
}

bool SoundDeferredLoading()
{
    return gSoundDeferredLoading.load();
}

} // namespace Kova

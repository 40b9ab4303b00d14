#include "KovaAppFramework/audio/SoundAppLink.h"

#include <atomic>

#include "KovaAppFramework/app/KovaAppBase.h"

namespace Kova {
namespace {
std::atomic<bool> gDeferredLoading{false};
}

int SoundAppUpdateCount()
{
    return gKovaApp ? gKovaApp->mUpdateCount.load() : 0;
}

std::recursive_mutex& SoundAppMutex()
{
    // Sounds may be registered before the application exists (tools, tests).
    static std::recursive_mutex standalone;
    return gKovaApp ? gKovaApp->mMutex : standalone;
}

bool SoundDeferredLoading()
{
    return gDeferredLoading.load();
}
void SetSoundDeferredLoading(bool deferred)
{
    gDeferredLoading.store(deferred);
}

} // namespace Kova

#include "KovaAppFramework/audio/SoundAppLink.h"

#include <atomic>

namespace Kova {
namespace {
std::atomic<bool> gDeferredLoading{false};
}

int SoundAppUpdateCount() { return 0; }

std::recursive_mutex& SoundAppMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

bool SoundDeferredLoading() { return gDeferredLoading.load(); }
void SetSoundDeferredLoading(bool deferred) { gDeferredLoading.store(deferred); }

}  // namespace Kova

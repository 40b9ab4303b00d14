#pragma once
#include <mutex>

namespace Kova {

// What the sound manager asks of the application object, in one place.

// The application's update count (0 when there is no application).
[[nodiscard]] int SoundAppUpdateCount();
// The application's recursive mutex, taken while a sound is registered by
// path (the loading thread registers sounds while the main thread plays).
[[nodiscard]] std::recursive_mutex& SoundAppMutex();
// Whether LoadSound may only record a sound's file and decode it on first
// use (default false: sounds are decoded when loaded).
[[nodiscard]] bool SoundDeferredLoading();
void SetSoundDeferredLoading(bool deferred);

} // namespace Kova

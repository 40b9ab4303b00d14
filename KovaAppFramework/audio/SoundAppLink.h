#pragma once
#include <atomic>
#include <memory>
#include <mutex>

namespace Kova {

// What the sound manager asks of the application object, in one place. The
// application installs a SoundAppHost for its lifetime, so the audio code
// never sees the application class.

/// The application's side of the link.
class SoundAppHost {
public:
    virtual ~SoundAppHost() = default;
    /// The application's update count.
    [[nodiscard]] virtual int GetUpdateCount() const = 0;
    /// The application's recursive mutex.
    [[nodiscard]] virtual std::recursive_mutex& GetMutex() = 0;
};

/// Installs the application's host (owned from then on); null removes it.
void SetSoundAppHost(std::unique_ptr<SoundAppHost> host);

// The application's update count (0 when there is no application).
[[nodiscard]] int SoundAppUpdateCount();
// The application's recursive mutex, taken while a sound is registered by
// path (the loading thread registers sounds while the main thread plays).
[[nodiscard]] std::recursive_mutex& SoundAppMutex();
// Whether LoadSound may only record a sound's file and decode it on first
// use (default false: sounds are decoded when loaded).
[[nodiscard]] bool SoundDeferredLoading();
extern std::atomic<bool> gSoundDeferredLoading;

} // namespace Kova

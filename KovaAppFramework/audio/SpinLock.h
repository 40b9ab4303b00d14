#pragma once
#include <atomic>
#include <thread>

namespace Kova {

// A lock for the few field writes the main thread and the audio thread
// exchange. Both sides hold it only for a handful of loads and stores, so
// the audio thread never waits behind real work and nothing can block it in
// the kernel.
class SpinLock {
public:
    void lock()
    {
        while (mFlag.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { mFlag.clear(std::memory_order_release); }

private:
    std::atomic_flag mFlag = ATOMIC_FLAG_INIT;
};

} // namespace Kova

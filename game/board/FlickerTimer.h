#pragma once
// The random flicker of a neon sign: a long random wait, a buzz, then a
// burst of random on/off ticks.

#include <cstddef>

namespace Kova {

class MersenneTwister;
class SoundMgr;

/// Drives one flickering sign; the owner shows `mOn`.
struct FlickerTimer
{
    /// The state the owner shows; toggles at random during a burst.
    bool mOn = false;
    /// Ticks left in the current burst.
    int mFlickerLeft = 0;
    /// Burst length.
    int mFlickerLength = 50;
    /// Fewest ticks between two bursts.
    int mWaitBase = 300;
    /// Random extra wait, 0..range-1.
    int mWaitRange = 800;
    /// No buzz sound.
    bool mSilent = false;
    /// Ticks left before the next burst.
    int mWaitLeft = 0;
    /// Pan of the buzz.
    float mPan = 0.0f;
    /// Where the buzz is played; not owned.
    SoundMgr* mSoundMgr = nullptr;
    /// Volume of the buzz.
    float mVolume = 1.0f;

    /// Sets the burst length and the wait between bursts.
    void SetTimes(int length, int waitBase, int waitRange);
    /// Plays the buzz through `soundMgr` at `pan`.
    void SetSound(SoundMgr* soundMgr, float pan);
    /// A random wait below `range` (0 or less: below mWaitRange), no burst.
    void StartWait(int range);
    /// Copies the burst length and the wait times of another timer.
    void CopyTimes(const FlickerTimer& other);
    /// Starts a burst now.
    void StartFlicker();
    /// One tick; answers whether mOn changed.
    bool Update();
    /// One tick drawing from random instead of the global generator.
    bool Tick(MersenneTwister& random);
    /// How many coming ticks change nothing and start no burst (0: the next may).
    [[nodiscard]] int GetIdleUpdates() const;

private:
    void BeginBurst(MersenneTwister& random);
};

/// How many coming ticks of count timers (ticked in this order, with focus)
/// change no light and start no burst; within a burst it looks ahead.
[[nodiscard]] int LeastIdleUpdates(const FlickerTimer* timers, size_t count);

} // namespace Kova

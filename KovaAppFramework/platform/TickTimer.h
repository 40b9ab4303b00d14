#pragma once
// A stopwatch on SDL's millisecond clock, for measuring frames.

#include <cstdint>

namespace Kova {

class TickTimer {
public:
    /// Starts (or restarts) the measurement now.
    void Start();
    /// Ends a running measurement and returns its milliseconds; 0 when not running.
    int Stop();
    /// Milliseconds so far while running (also stored), else the last measurement.
    double GetDuration();

    uint32_t mStart = 0;    ///< SDL ticks at the start
    double mDuration = 0.0; ///< milliseconds of the last measurement
    bool mRunning = false;
};

} // namespace Kova

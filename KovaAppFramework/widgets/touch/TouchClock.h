#pragma once
// The millisecond clock of touch tracking: the program's tick count, which
// tests may replace to script taps and flicks.

#include <cstdint>

namespace Kova {

using TouchClockFn = uint32_t (*)();

/// Milliseconds of the touch clock.
uint32_t TouchClockNow();
/// The clock in place of the tick count (null: the tick count).
extern TouchClockFn gTouchClock;

} // namespace Kova

#pragma once
// Milliseconds between two readings of the platform's 32-bit tick counter.

#include <cstdint>

namespace Kova {

// Milliseconds from earlier to later, right across the counter's wrap.
inline int TickDiff(uint32_t later, uint32_t earlier)
{
    return static_cast<int>(later - earlier);
}

} // namespace Kova

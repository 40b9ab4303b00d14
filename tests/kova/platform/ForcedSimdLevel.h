#pragma once
// The drawing kernels run at a chosen level within one process, so that a
// test can hold every level's pixels against the scalar kernels' pixels.

#include "KovaAppFramework/platform/SimdLevel.h"

namespace KovaTest {

/// Makes the kernels use level, cut to what the processor runs; returns the
/// level used before.
inline Kova::SimdLevel ForceSimdLevel(Kova::SimdLevel level)
{
    const Kova::SimdLevel best = Kova::DetectedSimdLevel();
    return Kova::ActiveSimdLevelSetting().exchange(level < best ? level : best, std::memory_order_relaxed);
}

} // namespace KovaTest

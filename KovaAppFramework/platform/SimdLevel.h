#pragma once

// Which vector instructions the software drawing kernels use. The level is
// decided once at start-up from the processor (and the KOVA_SIMD variable,
// which may only lower it); every kernel family picks its functions from it.
// All levels give exactly the same pixels: the scalar kernels are the
// reference the others are tested against.

#include <atomic>

namespace Kova {

enum class SimdLevel { Scalar = 0, Sse2 = 1, Avx2 = 2 };

inline constexpr int kSimdLevelCount = 3;

// The highest level this processor runs.
SimdLevel DetectedSimdLevel();

// The level the kernels use now.
SimdLevel ActiveSimdLevel();

// Where that level is held, decided on first use. A test that runs every
// path stores other levels in it, never one above DetectedSimdLevel.
std::atomic<SimdLevel>& ActiveSimdLevelSetting();

// "scalar", "sse2" or "avx2".
const char* SimdLevelName(SimdLevel level);

// The one of a kernel family's three tables that belongs to level.
template <class Table>
const Table& TableForLevel(SimdLevel level, const Table& scalar, const Table& sse2, const Table& avx2)
{
    return level == SimdLevel::Avx2 ? avx2 : level == SimdLevel::Sse2 ? sse2 : scalar;
}

} // namespace Kova

/*
 * Settles which vector level the drawing kernels run at. The processor is probed once, KOVA_SIMD
 * is applied to that answer, and the result seeds one shared atomic that ActiveSimdLevel reads at
 * every call.
 */
#include "KovaAppFramework/platform/SimdLevel.h"

#include <cstdlib>
#include <cstring>

namespace Kova {

namespace {

SimdLevel ProcessorLevel()
{
#if defined(__x86_64__) || defined(__i386__)
    // Fills the processor data the checks below read, even when a static initializer asks for the
    // level first.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return SimdLevel::Avx2;
    if (__builtin_cpu_supports("sse2"))
        return SimdLevel::Sse2;
#endif
    return SimdLevel::Scalar;
}

// KOVA_SIMD names a level to stay at or below (for comparing the paths by hand).
SimdLevel StartLevel()
{
    const SimdLevel best = DetectedSimdLevel();
    const char* wanted = std::getenv("KOVA_SIMD");
    if (wanted == nullptr)
        return best;
    // Names match exactly, case included; "avx2" where only SSE2 runs gives Sse2, and an unknown
    // name leaves best.
    for (int i = 0; i < kSimdLevelCount; ++i)
        if (std::strcmp(wanted, SimdLevelName(SimdLevel(i))) == 0)
            return SimdLevel(i) < best ? SimdLevel(i) : best;
    return best;
}

} // namespace

SimdLevel DetectedSimdLevel()
{
    static const SimdLevel level = ProcessorLevel();
    return level;
}

std::atomic<SimdLevel>& ActiveSimdLevelSetting()
{
    static std::atomic<SimdLevel> level{StartLevel()};
    return level;
}

SimdLevel ActiveSimdLevel()
{
    return ActiveSimdLevelSetting().load(std::memory_order_relaxed);
}

const char* SimdLevelName(SimdLevel level)
{
    switch (level) {
    case SimdLevel::Avx2:
        return "avx2";
    case SimdLevel::Sse2:
        return "sse2";
    case SimdLevel::Scalar:
        break;
    }
    return "scalar";
}

} // namespace Kova

// Loads arbitrary bytes as a spline path file; a path that loads is fitted,
// measured, resampled and sampled into a polyline, which must stay finite and
// finish. Damaged files must fail to load, never crash or hang.
#include "FuzzTarget.h"
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzFile.h"
#include "OruLib/PathPolyline.h"
#include "OruLib/SplinePath.h"

namespace {

// Sampling cost grows with the segment count; short paths cover every code path.
constexpr int32_t kMaxSampledPoints = 16;

void Exercise(Kova::SplinePath& path)
{
    path.BuildNatural();
    Kova::PathPolyline polyline;
    polyline.Build(path);
    for (const Kova::SplinePoint& point : polyline.mPoints) {
        if (!std::isfinite(point.mX) || !std::isfinite(point.mY))
            __builtin_trap();
    }
    path.Resample(path.SegmentCount() + 1);
}

} // namespace

KOVA_FUZZ_TARGET(spline)
{
    static Kova::Fuzz::MemoryPath file;
    Kova::SplinePath path;
    if (path.Load(file.Set(data, size)) && path.PointCount() <= kMaxSampledPoints)
        Exercise(path);
    return 0;
}

/*
 * Turns a list of control values into one cubic per segment, then evaluates those cubics by
 * segment, by position or by a fraction of the whole. Inserting, removing or setting points
 * touches mPoints alone, so a build call must follow before evaluation reflects the edit. Both
 * builds end mCubics with a constant closing entry, which lets an evaluation at or past the end
 * return the last value without a special case.
 */
#include "OruLib/SplineAxis.h"

#include <algorithm>
#include <cmath>

#include "OruLib/DataSync.h"

namespace Kova {

void SyncFloatVector(std::vector<float>& values, DataSync& sync)
{
    sync.SyncVector(values, [](DataSync& s, float& value) { s.SyncFloat32(value); });
}

void SplineAxis::InsertPoint(float value, int32_t index)
{
    if (index < 0 || index >= PointCount())
        mPoints.push_back(value);
    else
        mPoints.insert(mPoints.begin() + index, value);
}

void SplineAxis::RemovePoint(int32_t index)
{
    if (mPoints.empty())
        return;
    if (index < 0 || index >= PointCount())
        mPoints.pop_back();
    else
        mPoints.erase(mPoints.begin() + index);
}

int32_t SplineAxis::SegmentCount() const
{
    return mCubics.empty() ? 0 : static_cast<int32_t>(mCubics.size()) - 1;
}

void SplineAxis::Clear()
{
    mPoints.clear();
    mCubics.clear();
}

// The tridiagonal solve of the natural spline, read top to bottom as one
// forward sweep, one back substitution and the coefficient step.
void SplineAxis::BuildNatural()
{
    if (mPoints.size() < 2)
        return;
    // The unknowns are the slopes at the n + 1 points; matching second derivatives at the inner
    // points gives slope[i-1] + 4 slope[i] + slope[i+1] = 3 (y[i+1] - y[i-1]). For the values 0,
    // 1, 0 the slopes come out as 1.5, 0, -1.5, so the first cubic is -0.5 t^3 + 1.5 t, which
    // reaches 1 at t = 1.
    const size_t n = mPoints.size() - 1;
    const std::vector<float>& y = mPoints;
    std::vector<float> gamma(n + 1), delta(n + 1), slope(n + 1);
    gamma[0] = 0.5f;
    delta[0] = 3.0f * (y[1] - y[0]) * gamma[0];
    for (size_t i = 1; i < n; ++i) {
        gamma[i] = 1.0f / (4.0f - gamma[i - 1]);
        delta[i] = (3.0f * (y[i + 1] - y[i - 1]) - delta[i - 1]) * gamma[i];
    }
    gamma[n] = 1.0f / (2.0f - gamma[n - 1]);
    delta[n] = (3.0f * (y[n] - y[n - 1]) - delta[n - 1]) * gamma[n];
    slope[n] = delta[n];
    for (size_t i = n; i-- > 0;)
        slope[i] = delta[i] - gamma[i] * slope[i + 1];
    mCubics.assign(n + 1, SplineCubic{});
    for (size_t i = 0; i < n; ++i) {
        SplineCubic& cubic = mCubics[i];
        cubic.a = 2.0f * (y[i] - y[i + 1]) + slope[i] + slope[i + 1];
        cubic.b = 3.0f * (y[i + 1] - y[i]) - 2.0f * slope[i] - slope[i + 1];
        cubic.c = slope[i];
        cubic.d = y[i];
    }
    mCubics[n].d = y[n];
}

void SplineAxis::BuildBezier()
{
    if (mPoints.size() < 4)
        return;
    // Neighbouring segments share an end point, so 7 points give 2 segments; with 8 the last point
    // goes unused.
    const size_t k = (mPoints.size() - 1) / 3;
    mCubics.assign(k + 1, SplineCubic{});
    for (size_t i = 0; i < k; ++i) {
        const float* p = &mPoints[3 * i];
        mCubics[i] = SplineCubic{-p[0] + 3.0f * p[1] - 3.0f * p[2] + p[3], 3.0f * p[0] - 6.0f * p[1] + 3.0f * p[2],
                                 -3.0f * p[0] + 3.0f * p[1], p[0]};
    }
    mCubics[k].d = mPoints[3 * k];
}

const SplineCubic& SplineAxis::GetCubic(int32_t segment) const
{
    // Needs at least one cubic, since std::clamp requires that its lower bound not exceed the
    // upper.
    const int32_t last = static_cast<int32_t>(mCubics.size()) - 1;
    return mCubics[static_cast<size_t>(std::clamp(segment, 0, last))];
}

float SplineAxis::ValueAtSegment(int32_t segment, float t) const
{
    return mCubics.empty() ? 0.0f : GetCubic(segment).ValueAt(t);
}

float SplineAxis::ValueAt(float position) const
{
    const float whole = std::floor(position);
    // Out-of-range and non-finite positions land on the nearest cubic.
    const int32_t segment = std::isfinite(whole)
                                ? static_cast<int32_t>(std::clamp(whole, -1.0f, static_cast<float>(mCubics.size())))
                                : 0;
    return ValueAtSegment(segment, position - whole);
}

float SplineAxis::ValueAtNormalised(float u) const
{
    if (mCubics.empty())
        return 0.0f;
    // Written as a negation so that NaN also takes the first value.
    if (!(u > 0.0f))
        return mCubics.front().d;
    if (u >= 1.0f)
        return mCubics.back().ValueAt(1.0f);
    // With 4 segments, u = 0.6 scales to 2.4: segment 2 at t = 0.4.
    const float scaled = static_cast<float>(SegmentCount()) * u;
    const float whole = std::floor(scaled);
    return ValueAtSegment(static_cast<int32_t>(whole), scaled - whole);
}

void SplineAxis::Sync(DataSync& sync)
{
    // The old cubics would not match the points about to be read; a build call has to follow.
    if (sync.IsReading())
        mCubics.clear();
    SyncFloatVector(mPoints, sync);
}

} // namespace Kova

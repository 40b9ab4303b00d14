/*
 * Turns a SplinePath into a list of points by walking each segment in small parameter steps and
 * keeping a point whenever about one unit of length has built up. mSegmentStart records where the
 * samples of each segment begin, and the edits at the front shift these indices along with the
 * points. Save and Load share Sync, so both use the same field order.
 */
#include "OruLib/PathPolyline.h"

#include <algorithm>
#include <cmath>

#include "OruLib/Buffer.h"
#include "OruLib/DataSync.h"
#include "OruLib/Trace.h"

namespace Kova {

namespace {

float Distance(const SplinePoint& a, const SplinePoint& b)
{
    return std::hypot(b.mX - a.mX, b.mY - a.mY);
}

// About ten steps per unit of length; a missing, zero or non-finite length
// gives one step past the end, so the segment is skipped.
float StepFor(float length)
{
    // Written as a negation so that NaN is caught too.
    if (!(length > 0.0f) || !std::isfinite(length))
        return 2.0f;
    // A length of 5 gives steps of 0.02, fifty in all. Beyond about 6553 units the second term
    // wins and caps the steps at 65536.
    return std::fmax(1.0f / (10.0f * length), 1.0f / static_cast<float>(PathPolyline::kMaxStepsPerSegment));
}

} // namespace

void SyncPointVector(std::vector<SplinePoint>& points, DataSync& sync)
{
    sync.SyncVector(points, [](DataSync& s, SplinePoint& point) {
        s.SyncFloat32(point.mX);
        s.SyncFloat32(point.mY);
    });
}

void SyncIntVector(std::vector<int32_t>& values, DataSync& sync)
{
    sync.SyncVector(values, [](DataSync& s, int32_t& value) { s.SyncInt32(value); });
}

void PathPolyline::Clear()
{
    mPoints.clear();
    mSegmentStart.clear();
}

void PathPolyline::Build(SplinePath& path)
{
    Clear();
    // StepFor below depends on these lengths, so they must be computed before the loop.
    path.ComputeSegmentLengths();
    SplinePoint previous = path.PointAtSegment(0, 0.0f);
    mPoints.push_back(previous);
    float accumulated = 0.0f;
    for (int32_t segment = 0; segment < path.SegmentCount(); ++segment) {
        // Segment 0 starts at 1, as point 0 is already stored. A segment that adds no sample
        // shares its start with the next one.
        mSegmentStart.push_back(PointCount());
        const float step = StepFor(path.SegmentLength(segment));
        // t stays below 1, and a step of 2 leaves t = 0 as the only try.
        for (float t = 0.0f; t < 1.0f; t += step) {
            const SplinePoint point = path.PointAtSegment(segment, t);
            accumulated += Distance(previous, point);
            // The length is summed over every step, not just kept points, and carries over from
            // one segment to the next. Any excess over 1 is dropped, so the spacing along the
            // steps is 1 or slightly more.
            if (accumulated >= 1.0f) {
                mPoints.push_back(point);
                accumulated = 0.0f;
            }
            previous = point;
        }
    }
}

SplinePoint PathPolyline::PointAt(float position) const
{
    // Position 2.25 lies a quarter of the way from point 2 to point 3. Both must exist, since
    // GetPoint does not check its index.
    const float whole = std::floor(position);
    const float fraction = position - whole;
    const SplinePoint& a = GetPoint(static_cast<int32_t>(whole));
    const SplinePoint& b = GetPoint(static_cast<int32_t>(whole) + 1);
    return {a.mX + (b.mX - a.mX) * fraction, a.mY + (b.mY - a.mY) * fraction};
}

int32_t PathPolyline::GetSegmentStart(int32_t segment) const
{
    if (segment < 0)
        return 0;
    if (segment >= static_cast<int32_t>(mSegmentStart.size()))
        return PointCount();
    return mSegmentStart[static_cast<size_t>(segment)];
}

void PathPolyline::InsertFront(const std::vector<SplinePoint>& points)
{
    mPoints.insert(mPoints.begin(), points.begin(), points.end());
    const int32_t shift = static_cast<int32_t>(points.size());
    for (int32_t& start : mSegmentStart)
        start += shift;
}

void PathPolyline::EraseFront(int32_t count)
{
    // A negative count erases nothing.
    const int32_t erased = std::clamp(count, 0, PointCount());
    mPoints.erase(mPoints.begin(), mPoints.begin() + erased);
    // After erasing 3 points, a start of 5 becomes 2 and a start of 2 becomes 0.
    for (int32_t& start : mSegmentStart)
        start = std::max(start - erased, 0);
}

void PathPolyline::Sync(DataSync& sync)
{
    // This order is the file layout; swapping the two calls would make existing files unreadable.
    SyncPointVector(mPoints, sync);
    SyncIntVector(mSegmentStart, sync);
}

bool PathPolyline::Save(const std::string& path)
{
    DataSync sync;
    sync.InitWrite(1024);
    Sync(sync);
    const DataWriter* writer = sync.GetWriter();
    return WritePathFile(path, writer->GetData(), writer->GetLength());
}

bool PathPolyline::Load(const std::string& path)
{
    Buffer bytes;
    if (!ReadPathFile(path, bytes, false))
        return false;
    // An unreadable file leaves the old polyline in place, but from here on it is gone, even when
    // the data proves damaged and false is returned.
    Clear();
    try {
        DataSync sync;
        sync.InitRead(bytes);
        Sync(sync);
        return true;
    } catch (const OruException& e) {
        LogText("Damaged polyline file %s: %s", path.c_str(), e.what());
        return false;
    }
}

} // namespace Kova

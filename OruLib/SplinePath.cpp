/*
 * Keeps x and y as two axes edited and built in step, measures the curve they form together and
 * can respace its points evenly by distance. Measuring integrates the speed along a segment, and
 * resampling inverts that measure by bisection. Cubics come from BuildNatural and lengths from
 * ComputeSegmentLengths; point edits refresh neither, so run them in that order after a change.
 * Loading decodes the bytes through the same Sync that saving uses and then validates them, but
 * leaves the cubics unbuilt.
 */
#include "OruLib/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "OruLib/Buffer.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/Trace.h"

namespace Kova {

namespace {

// Halvings of one interval before adaptive Simpson accepts its estimate; a
// smooth cubic converges long before, a damaged one must not recurse forever.
constexpr int32_t kMaxSimpsonDepth = 24;
// Bisection steps of ParameterAtLength; float bisection is exhausted by ~30.
constexpr int32_t kMaxBisections = 64;
// Absolute, in coordinate units, and applied unchanged to each half after a split.
constexpr double kSimpsonTolerance = 0.001;
constexpr float kLengthTolerance = 0.01f;

double Derivative(const SplineCubic& cubic, double t)
{
    return (3.0 * cubic.a * t + 2.0 * cubic.b) * t + cubic.c;
}

PathFileAccess& Access()
{
    // Built on first use, so it is ready even when another file's static initialiser calls in.
    static PathFileAccess access;
    return access;
}

} // namespace

void SetPathFileAccess(PathFileAccess access)
{
    Access() = std::move(access);
}

bool WritePathFile(const std::string& path, const void* data, int32_t size)
{
    // The write and read operations are tested separately, so one can be installed without the
    // other.
    const auto& write = Access().mWriteFileBytes;
    return write ? write(path, data, size) : WriteFileBytes(path, data, size);
}

bool ReadPathFile(const std::string& path, Buffer& buffer, bool bypassDemo)
{
    const auto& read = Access().mReadFileToBuffer;
    return read ? read(path, buffer, bypassDemo) : ReadFileToBuffer(path, buffer);
}

void SplinePath::AddPoint(float x, float y, int32_t index)
{
    // The same index goes to both axes, which keeps their counts equal and each x paired with its
    // y.
    mX.InsertPoint(x, index);
    mY.InsertPoint(y, index);
}

void SplinePath::RemovePoint(int32_t index)
{
    mX.RemovePoint(index);
    mY.RemovePoint(index);
}

void SplinePath::SetPoint(int32_t index, float x, float y)
{
    mX.SetPoint(index, x);
    mY.SetPoint(index, y);
}

SplinePoint SplinePath::GetPoint(int32_t index) const
{
    return {mX.GetPoint(index), mY.GetPoint(index)};
}

void SplinePath::Clear()
{
    mX.Clear();
    mY.Clear();
    mSegmentLengths.clear();
}

void SplinePath::BuildNatural()
{
    mX.BuildNatural();
    mY.BuildNatural();
}

SplinePoint SplinePath::PointAt(float position) const
{
    return {mX.ValueAt(position), mY.ValueAt(position)};
}

SplinePoint SplinePath::PointAtSegment(int32_t segment, float t) const
{
    return {mX.ValueAtSegment(segment, t), mY.ValueAtSegment(segment, t)};
}

SplinePoint SplinePath::PointAtNormalised(float u) const
{
    return {mX.ValueAtNormalised(u), mY.ValueAtNormalised(u)};
}

SplineSegment SplinePath::GetSegment(int32_t index) const
{
    return {mX.GetCubic(index), mY.GetCubic(index)};
}

void SplinePath::ComputeSegmentLengths()
{
    const int32_t count = SegmentCount();
    if (count < 1)
        return;
    mSegmentLengths.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        mSegmentLengths[static_cast<size_t>(i)] = static_cast<float>(ArcLength(i, 0.0, 1.0));
}

float SplinePath::SegmentLength(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(mSegmentLengths.size()))
        return 0.0f;
    return mSegmentLengths[static_cast<size_t>(index)];
}

double SplinePath::Speed(int32_t segment, double t) const
{
    // The length of the derivative vector, which is the integrand of arc length.
    return std::hypot(Derivative(mX.GetCubic(segment), t), Derivative(mY.GetCubic(segment), t));
}

double SplinePath::Simpson(int32_t segment, double t0, double t1, int32_t depth) const
{
    // s1 is Simpson's rule over the whole interval and s2 over its two halves. Halving cuts the
    // rule's error about 16 times, so (s2 - s1) / 15 estimates what s2 still lacks and is added on
    // acceptance. At a constant speed of 5 over [0, 1] both give 5 and no split follows.
    const double m = (t0 + t1) / 2.0;
    const double f0 = Speed(segment, t0), fm = Speed(segment, m), f1 = Speed(segment, t1);
    const double s1 = (t1 - t0) / 6.0 * (f0 + 4.0 * fm + f1);
    const double s2 = (t1 - t0) / 12.0 *
                      (f0 + 4.0 * Speed(segment, (t0 + m) / 2.0) + 2.0 * fm + 4.0 * Speed(segment, (m + t1) / 2.0) +
                       f1);
    // A non-finite estimate never meets the tolerance; stop rather than recurse.
    if (std::fabs(s2 - s1) <= kSimpsonTolerance || depth >= kMaxSimpsonDepth || !std::isfinite(s2 - s1))
        return s2 + (s2 - s1) / 15.0;
    return Simpson(segment, t0, m, depth + 1) + Simpson(segment, m, t1, depth + 1);
}

double SplinePath::ArcLength(int32_t segment, double t0, double t1) const
{
    // GetCubic needs a cubic on each axis, so an unbuilt path measures 0.
    if (mX.mCubics.empty() || mY.mCubics.empty())
        return 0.0;
    return Simpson(segment, t0, t1, 0);
}

float SplinePath::ParameterAtLength(int32_t segment, float length, float lo, float hi) const
{
    // The first try is hi itself, which settles whether the length fits at all. On a straight,
    // evenly paced segment 100 long, asking for 25 over [0, 1] tries 1, 0.5 and 0.25, whose arcs
    // are 100, 50 and 25. Each arc is measured from lo, not from the moving lower bound.
    float t = hi, lower = lo, upper = hi;
    for (int32_t step = 0; step < kMaxBisections; ++step) {
        const float arc = static_cast<float>(ArcLength(segment, lo, t));
        if (std::fabs(arc - length) < kLengthTolerance)
            return t;
        if (arc > length) {
            upper = t;
            t = (lower + t) / 2.0f;
        } else {
            // Equality arises on the first step only, since a later upper is a t whose arc was too
            // long. A NaN arc also ends here, as both comparisons above fail.
            if (t == upper)
                return -1.0f;
            lower = t;
            t = (upper + t) / 2.0f;
        }
    }
    // Float precision ran out before the tolerance was met: t is the closest.
    return t;
}

// The walk along the path that places the samples, kept whole so it reads
// as one pass over the segments.
void SplinePath::Resample(int32_t count)
{
    // Measures the current cubics, so BuildNatural must have run since the last edit.
    ComputeSegmentLengths();
    const int32_t segments = SegmentCount();
    if (segments < 1)
        return;
    float total = 0.0f;
    for (float length : mSegmentLengths)
        total += length;
    std::vector<float> positions;
    // With a count below 2 the path keeps just its two end points.
    if (count >= 2) {
        const float step = total / static_cast<float>(count);
        float remaining = step, left = SegmentLength(0), start = 0.0f;
        int32_t j = 0;
        // With segments 30 and 70 long and a count of 4 the step is 25: the samples fall 25 into
        // the first segment, then 20 and 45 into the second. start and left describe the part of
        // segment j not yet walked.
        for (int32_t i = 0; i < count - 1; ++i) {
            // Rounding may leave a sliver past the last segment: stay on it.
            while (remaining > left && j + 1 < segments) {
                remaining -= left;
                left = SegmentLength(++j);
                start = 0.0f;
            }
            // A result of -1 becomes start, so a rounding miss repeats the last place instead of
            // stepping back.
            const float t = std::max(ParameterAtLength(j, remaining, start, 1.0f), start);
            positions.push_back(static_cast<float>(j) + t);
            start = t;
            left -= remaining;
            remaining = step;
        }
    }
    // The samples are all taken before Clear, which empties the points and cubics they are read
    // from.
    std::vector<SplinePoint> points{GetPoint(0)};
    for (float position : positions)
        points.push_back(PointAt(position));
    // A natural spline has one segment fewer than points, so this index is the last point.
    points.push_back(GetPoint(segments));
    Clear();
    for (const SplinePoint& point : points)
        AddPoint(point.mX, point.mY, -1);
    // Clear emptied the segment lengths as well, and this does not refill them.
    BuildNatural();
}

void SplinePath::Sync(DataSync& sync)
{
    if (sync.IsReading())
        Clear();
    // Reading and writing share this order; swapping the two lines would exchange the axes of
    // files already saved.
    mX.Sync(sync);
    mY.Sync(sync);
}

bool SplinePath::Save(const std::string& path)
{
    DataSync sync;
    sync.InitWrite(1024);
    Sync(sync);
    const DataWriter* writer = sync.GetWriter();
    return WritePathFile(path, writer->GetData(), writer->GetLength());
}

void SplinePath::CheckDecoded() const
{
    if (mX.PointCount() != mY.PointCount())
        ThrowOruException("x and y hold %d and %d points", mX.PointCount(), mY.PointCount());
    for (const std::vector<float>* axis : {&mX.mPoints, &mY.mPoints}) {
        for (float value : *axis) {
            // NaN compares false with everything, so the magnitude test alone would let it
            // through.
            if (!std::isfinite(value) || std::fabs(value) > kMaxCoordinate)
                ThrowOruException("control value %g is not finite or out of range", static_cast<double>(value));
        }
    }
}

bool SplinePath::Decode(const Buffer& bytes, std::string& error)
{
    try {
        DataSync sync;
        sync.InitRead(bytes);
        Sync(sync);
        CheckDecoded();
        return true;
    } catch (const OruException& e) {
        // The failure may come after some values were read, so the partial path is dropped.
        Clear();
        error = e.what();
        return false;
    }
}

bool SplinePath::Load(const std::string& path)
{
    // Emptied before the read, so that an unreadable file also leaves no old points behind.
    Clear();
    Buffer bytes;
    if (!ReadPathFile(path, bytes, true))
        return false;
    std::string error;
    if (Decode(bytes, error))
        return true;
    LogText("Damaged spline path file %s: %s", path.c_str(), error.c_str());
    return false;
}

} // namespace Kova

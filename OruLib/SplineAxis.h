#pragma once
// One coordinate of a smooth path: control values and the cubic of each
// segment between them, over the segment parameter t in [0, 1].

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kova {

class DataSync;

// The value at t in [0, 1] is a t^3 + b t^2 + c t + d.
struct SplineCubic {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    // The cubic at t.
    float ValueAt(float t) const { return ((a * t + b) * t + c) * t + d; }
};

// Syncs a float vector by the vector convention (count, "TCEV" above 50, floats).
void SyncFloatVector(std::vector<float>& values, DataSync& sync);

// A 1-D spline. Only the control values are saved; the cubics are rebuilt.
class SplineAxis {
public:
    // Inserts at index; appends when index is negative or not below the count.
    void InsertPoint(float value, int32_t index);
    // Removes the point at index, or the last one when index is out of range.
    void RemovePoint(int32_t index);
    // Direct access; index must be valid.
    void SetPoint(int32_t index, float value) { mPoints[static_cast<size_t>(index)] = value; }
    float GetPoint(int32_t index) const { return mPoints[static_cast<size_t>(index)]; }
    int32_t PointCount() const { return static_cast<int32_t>(mPoints.size()); }
    // Cubics minus the closing entry (0 when there are none).
    int32_t SegmentCount() const;
    // Empties points and cubics.
    void Clear();
    // Natural cubic spline through all points; needs at least 2 points.
    void BuildNatural();
    // Cubic Bezier segments from P0..P3, P3..P6, ...; needs at least 4 points.
    void BuildBezier();
    // Segment floor(position) at t = the fraction.
    float ValueAt(float position) const;
    // That segment's cubic at t; 0 when there are no cubics.
    float ValueAtSegment(int32_t segment, float t) const;
    // u in [0, 1] over the whole axis.
    float ValueAtNormalised(float u) const;
    // The cubic of a segment (the closing entry for an index past the end).
    const SplineCubic& GetCubic(int32_t segment) const;
    // Clears the cubics when reading, then syncs the control values.
    void Sync(DataSync& sync);

    std::vector<float> mPoints;       // the control values
    std::vector<SplineCubic> mCubics; // one per segment, then the closing entry
};

} // namespace Kova

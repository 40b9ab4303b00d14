#pragma once
// A spline path sampled into points about one unit of curve length apart;
// the conveyor belt moves its items along it by fractional point index.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "OruLib/SplinePath.h"

namespace Kova {

class Buffer;
class DataSync;

// Syncs a point vector by the vector convention (count, "TCEV" above 50, x y pairs).
void SyncPointVector(std::vector<SplinePoint>& points, DataSync& sync);
// Syncs an int32 vector by the vector convention.
void SyncIntVector(std::vector<int32_t>& values, DataSync& sync);

class PathPolyline {
public:
    // Most curve parameter steps taken in one segment: a segment far longer
    // than any screen is sampled more coarsely instead of for ever.
    static constexpr int32_t kMaxStepsPerSegment = 1 << 16;

    // Empties both lists.
    void Clear();
    // Samples the path (computing its segment lengths).
    void Build(SplinePath& path);
    // The point; index must be valid.
    const SplinePoint& GetPoint(int32_t index) const { return mPoints[static_cast<size_t>(index)]; }
    int32_t PointCount() const { return static_cast<int32_t>(mPoints.size()); }
    // Linear interpolation between point floor(position) and the next;
    // position must be below the point count minus 1.
    SplinePoint PointAt(float position) const;
    // 0 for a negative segment, the point count beyond the last one.
    int32_t GetSegmentStart(int32_t segment) const;
    // Puts the points before the first one; the segment starts move with them.
    void InsertFront(const std::vector<SplinePoint>& points);
    // Removes the first count points (all of them when count exceeds the
    // list); segment starts move back and those that fell off become 0.
    void EraseFront(int32_t count);
    // The points, then the segment starts.
    void Sync(DataSync& sync);
    // Writes the polyline file (crash-safe, through the demo); false on failure.
    [[nodiscard]] bool Save(const std::string& path);
    // Reads a polyline file (a played demo answers the read); false when it
    // cannot be read or is damaged.
    [[nodiscard]] bool Load(const std::string& path);

    std::vector<SplinePoint> mPoints;   // the samples
    std::vector<int32_t> mSegmentStart; // per segment: its first sample's index
};

} // namespace Kova

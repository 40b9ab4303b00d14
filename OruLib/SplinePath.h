#pragma once
// A smooth 2-D path through a list of points (the conveyor belt's track):
// each coordinate is its own SplineAxis. The file holds the x control values
// then the y control values, each as a float vector.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "OruLib/SplineAxis.h"

namespace Kova {

class Buffer;
class DataSync;

// The application's file operations that take part in demo recording and
// playback: a write whose result a played demo answers (nothing is then
// written), and a read that the demo answers unless bypassDemo is set. The
// application installs them; with none installed, path files are written
// and read with the plain file functions.
struct PathFileAccess {
    std::function<bool(const std::string& path, const void* data, int32_t size)> mWriteFileBytes;
    std::function<bool(const std::string& path, Buffer& buffer, bool bypassDemo)> mReadFileToBuffer;
};
// Installs the operations (an empty one restores the plain file functions).
void SetPathFileAccess(PathFileAccess access);
// Writes a path or polyline file's bytes, through the demo.
[[nodiscard]] bool WritePathFile(const std::string& path, const void* data, int32_t size);
// Reads a path or polyline file, through the demo unless bypassDemo is set.
[[nodiscard]] bool ReadPathFile(const std::string& path, Buffer& buffer, bool bypassDemo);

// A point on a path. The support library keeps its own small type so it does
// not depend on the framework's geometry; it has FPoint's layout.
struct SplinePoint {
    float mX = 0.0f;
    float mY = 0.0f;

    bool operator==(const SplinePoint& other) const = default;
};

// The two cubics of one segment, x first.
struct SplineSegment {
    SplineCubic mX;
    SplineCubic mY;
};

class SplinePath {
public:
    // Largest control value a loaded file may hold: beyond it lengths and
    // sampling counts stop being meaningful for a screen-sized path.
    static constexpr float kMaxCoordinate = 1.0e6f;

    // The axis operations on both axes.
    void AddPoint(float x, float y, int32_t index);
    void RemovePoint(int32_t index);
    // Both coordinates; index must be valid.
    void SetPoint(int32_t index, float x, float y);
    SplinePoint GetPoint(int32_t index) const;
    // Counts of the x axis.
    int32_t PointCount() const { return mX.PointCount(); }
    int32_t SegmentCount() const { return mX.SegmentCount(); }
    // Empties points, cubics and segment lengths.
    void Clear();
    // Natural cubic splines through the points of both axes.
    void BuildNatural();
    // The axis operations on x and y.
    SplinePoint PointAt(float position) const;
    SplinePoint PointAtSegment(int32_t segment, float t) const;
    SplinePoint PointAtNormalised(float u) const;
    // The cubics of one segment.
    SplineSegment GetSegment(int32_t index) const;
    // Fills the arc length of each segment (nothing without segments).
    void ComputeSegmentLengths();
    // The stored length; 0 for an index outside the list.
    float SegmentLength(int32_t index) const;
    // The arc length of a segment between two parameters.
    double ArcLength(int32_t segment, double t0, double t1) const;
    // The t in [lo, hi] where the arc length from lo reaches length; -1 when
    // the length lies beyond hi.
    float ParameterAtLength(int32_t segment, float length, float lo, float hi) const;
    // Replaces the points by count + 1 points at equal arc-length steps and
    // rebuilds the natural splines.
    void Resample(int32_t count);
    // Clears when reading, then syncs x and y.
    void Sync(DataSync& sync);
    // Writes the path file (crash-safe, through the demo); false on failure.
    [[nodiscard]] bool Save(const std::string& path);
    // Reads a path file. False (and an empty path) when the file cannot be
    // read or is damaged: malformed, unequal axes or non-finite or huge values.
    [[nodiscard]] bool Load(const std::string& path);
    // Load's decoding of a file's bytes: false (and an empty path) with the
    // reason in error when they are damaged.
    [[nodiscard]] bool Decode(const Buffer& bytes, std::string& error);

    SplineAxis mX;
    SplineAxis mY;
    std::vector<float> mSegmentLengths; // arc length of each segment

private:
    double Speed(int32_t segment, double t) const;
    double Simpson(int32_t segment, double t0, double t1, int32_t depth) const;
    void CheckDecoded() const;
};

} // namespace Kova

/*
 * Checks splines held as one set of cubics per axis, the polylines sampled from them, and the
 * files both are stored in. Points are added first, then BuildNatural or BuildBezier turns them
 * into cubics, and only after that is a path measured, resampled or sampled into a PathPolyline.
 * Helpers write the spline file layout byte by byte, so that saved files are compared with an
 * independent copy of it. MemoryFiles replaces the disk with a map to show which file operations
 * are used.
 */
#include "OruLib/SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "OruLib/Buffer.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/PathPolyline.h"
#include "tests/oru/files/TempFolder.h"

using Kova::PathPolyline;
using Kova::SplineAxis;
using Kova::SplinePath;
using Kova::SplinePoint;

namespace {

using Bytes = std::vector<uint8_t>;

// A folder of this process's own: test runs of other checkouts run at the same time.
std::string TempPath(const std::string& name)
{
    // Made on the first call and removed when the process ends, so tests share it and a repeated
    // name overwrites the earlier file.
    static const Kova::Test::TempFolder folder;
    return folder / name;
}

// A failed ASSERT returns only from this helper; the calling test carries on.
void WriteBytes(const std::string& path, const Bytes& bytes)
{
    ASSERT_TRUE(Kova::WriteFileBytes(path, bytes.data(), static_cast<int64_t>(bytes.size())));
}

// EXPECT is used because ASSERT needs a function that returns void.
Bytes ReadBytes(const std::string& path)
{
    Kova::Buffer buffer;
    EXPECT_TRUE(Kova::ReadFileToBuffer(path, buffer));
    return Bytes(buffer.GetDataStart(), buffer.GetDataStart() + buffer.ByteSize());
}

// Appends the value with its lowest byte first, whatever the byte order of the machine: 51 becomes
// 33 00 00 00 in hex. The cast to unsigned makes the shift well defined for negative values, so -3
// becomes FD FF FF FF.
void PutInt(Bytes& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// Stores the bit pattern of the float, not a rounded integer: 1.5 is 3FC00000 in hex and is
// written as 00 00 C0 3F.
void PutFloat(Bytes& bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutInt(bytes, static_cast<int32_t>(bits));
}

// A path file written by hand: x values, then y values.
Bytes PathFile(const std::vector<float>& xs, const std::vector<float>& ys)
{
    Bytes bytes;
    for (const std::vector<float>* axis : {&xs, &ys}) {
        PutInt(bytes, static_cast<int32_t>(axis->size()));
        // A vector of more than 50 values carries a four-byte tag between its count and its
        // values; 50 values do not.
        if (axis->size() > 50)
            bytes.insert(bytes.end(), {'T', 'C', 'E', 'V'});
        for (float value : *axis)
            PutFloat(bytes, value);
    }
    return bytes;
}

// With only two points the natural spline is a straight line run at constant speed, so lengths and
// positions can be worked out by hand. The index -1 appends a point.
SplinePath StraightPath(float toX, float toY)
{
    SplinePath path;
    path.AddPoint(0.0f, 0.0f, -1);
    path.AddPoint(toX, toY, -1);
    path.BuildNatural();
    return path;
}

TEST(SplineAxis, NaturalAndBezierCubics)
{
    SplineAxis axis;
    axis.InsertPoint(0.0f, -1);
    axis.InsertPoint(1.0f, -1);
    axis.BuildNatural();
    ASSERT_EQ(axis.SegmentCount(), 1);
    // The cubic is a*t^3 + b*t^2 + c*t + d, so the line from 0 to 1 is just t.
    EXPECT_FLOAT_EQ(axis.mCubics[0].a, 0.0f);
    EXPECT_FLOAT_EQ(axis.mCubics[0].b, 0.0f);
    EXPECT_FLOAT_EQ(axis.mCubics[0].c, 1.0f);
    EXPECT_FLOAT_EQ(axis.mCubics[0].d, 0.0f);
    // There is one more cubic than there are segments; the extra one holds the last point in d.
    EXPECT_FLOAT_EQ(axis.mCubics[1].d, 1.0f);

    axis.InsertPoint(0.0f, -1);
    axis.BuildNatural();
    EXPECT_FLOAT_EQ(axis.ValueAtSegment(0, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(axis.ValueAtSegment(0, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(axis.ValueAtNormalised(0.0f), 0.0f);
    // The normalised parameter spans the whole axis, so 1 is the last of the points 0, 1, 0.
    // ValueAt counts in segments instead, so 1 there is the middle point.
    EXPECT_FLOAT_EQ(axis.ValueAtNormalised(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(axis.ValueAt(1.0f), 1.0f);

    SplineAxis bezier;
    // The four values are start, two controls and end of one segment. The Bezier formula gives
    // 3*(1-t)*t^2 + t^3, which is -2*t^3 + 3*t^2.
    for (float value : {0.0f, 0.0f, 1.0f, 1.0f})
        bezier.InsertPoint(value, -1);
    bezier.BuildBezier();
    ASSERT_EQ(bezier.SegmentCount(), 1);
    EXPECT_FLOAT_EQ(bezier.mCubics[0].a, -2.0f);
    EXPECT_FLOAT_EQ(bezier.mCubics[0].b, 3.0f);
    EXPECT_FLOAT_EQ(bezier.mCubics[0].c, 0.0f);
    EXPECT_FLOAT_EQ(bezier.mCubics[0].d, 0.0f);
}

TEST(SplineAxis, TooFewPointsBuildNothingAndRemoveOutOfRangeTakesLast)
{
    SplineAxis axis;
    axis.BuildNatural();
    axis.InsertPoint(5.0f, -1);
    axis.BuildNatural();
    axis.BuildBezier();
    EXPECT_EQ(axis.SegmentCount(), 0);
    EXPECT_FLOAT_EQ(axis.ValueAtNormalised(0.5f), 0.0f);
    // Index 0 puts 7 in front of 5. Removing index 9 then takes the last point, the 5, and leaves
    // 7.
    axis.InsertPoint(7.0f, 0);
    axis.RemovePoint(9);
    ASSERT_EQ(axis.PointCount(), 1);
    EXPECT_FLOAT_EQ(axis.GetPoint(0), 7.0f);
    axis.RemovePoint(-1);
    // The axis is already empty here, so this call must do nothing.
    axis.RemovePoint(-1);
    EXPECT_EQ(axis.PointCount(), 0);
}

TEST(SplinePath, ArcLengthAndParameterOfStraightSegment)
{
    SplinePath path = StraightPath(3.0f, 4.0f);
    path.ComputeSegmentLengths();
    EXPECT_NEAR(path.SegmentLength(0), 5.0f, 0.001f);
    EXPECT_FLOAT_EQ(path.SegmentLength(1), 0.0f);
    EXPECT_FLOAT_EQ(path.SegmentLength(-1), 0.0f);
    EXPECT_NEAR(path.ParameterAtLength(0, 2.5f, 0.0f, 1.0f), 0.5f, 0.01f);
    // The segment is only 5 long, so a length of 6 is never reached and -1 reports that.
    EXPECT_FLOAT_EQ(path.ParameterAtLength(0, 6.0f, 0.0f, 1.0f), -1.0f);
}

TEST(SplinePath, ResampleGivesEqualArcSteps)
{
    SplinePath path;
    for (float x : {0.0f, 2.0f, 3.0f, 10.0f})
        path.AddPoint(x, 0.0f, -1);
    path.BuildNatural();
    // The points are unevenly spaced over a length of 10. Five equal steps of 2 need six points,
    // and the first and last keep their places.
    path.Resample(5);
    ASSERT_EQ(path.PointCount(), 6);
    EXPECT_FLOAT_EQ(path.GetPoint(0).mX, 0.0f);
    EXPECT_FLOAT_EQ(path.GetPoint(5).mX, 10.0f);
    for (int32_t i = 1; i < 5; ++i)
        EXPECT_NEAR(path.GetPoint(i).mX - path.GetPoint(i - 1).mX, 2.0f, 0.05f) << i;
}

TEST(SplinePath, FileRoundTripsAndTagsLongVectors)
{
    struct Case {
        int32_t points;
        bool tagged;
    };
    // The sizes 50 and 51 lie on either side of the limit for the tag.
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{50, false}, Case{51, true}}) {
        SplinePath path;
        for (int32_t i = 0; i < c.points; ++i)
            path.AddPoint(static_cast<float>(i) * 1.5f, static_cast<float>(-i), -1);
        const std::string file = TempPath("round.spl");
        ASSERT_TRUE(path.Save(file));
        const Bytes bytes = ReadBytes(file);
        std::vector<float> xs(path.mX.mPoints), ys(path.mY.mPoints);
        EXPECT_EQ(bytes, PathFile(xs, ys)) << c.points;
        // The size is tested first so that the tag is not looked for beyond a very short file.
        EXPECT_EQ(bytes.size() > 4 && std::memcmp(&bytes[4], "TCEV", 4) == 0, c.tagged) << c.points;

        SplinePath loaded;
        // Load must replace this point, not add to it.
        loaded.AddPoint(99.0f, 99.0f, -1);
        ASSERT_TRUE(loaded.Load(file)) << c.points;
        EXPECT_EQ(loaded.mX.mPoints, xs);
        EXPECT_EQ(loaded.mY.mPoints, ys);
        // Load restores the points only, so a build call is needed before the path is sampled.
        EXPECT_TRUE(loaded.mX.mCubics.empty());
    }
}

TEST(SplinePath, MissingOrDamagedFilesLeaveThePathEmpty)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    Bytes negative;
    PutInt(negative, -3);
    Bytes untagged = PathFile(std::vector<float>(51, 1.0f), {});
    // Bytes 4 to 7 are the tag, right after the first count.
    untagged.erase(untagged.begin() + 4, untagged.begin() + 8);
    Bytes truncated = PathFile({1, 2, 3}, {4, 5, 6});
    // Cuts into the last float, so the count promises more than the file holds.
    truncated.resize(truncated.size() - 2);
    // Besides broken layouts, Load refuses axes of unequal length and values that are not finite.
    // The last two rows are finite but too large in size, one for each sign.
    const std::vector<Bytes> damaged = {
        {},
        {1, 0},
        negative,
        untagged,
        truncated,
        PathFile({0, 1, 2}, {0, 1}),
        PathFile({0, nan}, {0, 1}),
        PathFile({0, 1}, {inf, 1}),
        PathFile({0, 1}, {0, 3.0e7f}),
        PathFile({0, 1}, {0, -3.4e38f}),
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        const std::string file = TempPath("damaged.spl");
        WriteBytes(file, damaged[i]);
        SplinePath path;
        // Gives the path something to lose: a failed load must clear it, not leave the old points.
        path.AddPoint(1.0f, 1.0f, -1);
        EXPECT_FALSE(path.Load(file)) << "case " << i;
        EXPECT_EQ(path.PointCount(), 0) << "case " << i;
        EXPECT_EQ(path.mY.PointCount(), 0) << "case " << i;
    }
    SplinePath path;
    EXPECT_FALSE(path.Load(TempPath("no such file.spl")));
    EXPECT_EQ(path.PointCount(), 0);
}

TEST(SplinePath, LargestAcceptedValuesStillSampleInBoundedTime)
{
    const float big = SplinePath::kMaxCoordinate;
    const std::string file = TempPath("big.spl");
    // The limit itself is accepted with either sign, and the zigzag makes the segments as long as
    // the limit allows.
    WriteBytes(file, PathFile({-big, big, -big, big}, {big, -big, big, -big}));
    SplinePath path;
    ASSERT_TRUE(path.Load(file));
    path.BuildNatural();
    PathPolyline polyline;
    polyline.Build(path);
    EXPECT_GT(polyline.PointCount(), 1);
    // Four points make three segments, each limited in steps, plus the single starting point.
    EXPECT_LE(polyline.PointCount(), 3 * PathPolyline::kMaxStepsPerSegment + 1);
    for (const SplinePoint& point : polyline.mPoints)
        EXPECT_TRUE(std::isfinite(point.mX) && std::isfinite(point.mY));
}

TEST(PathPolyline, StraightPathGivesPointsOneUnitApart)
{
    SplinePath path = StraightPath(10.0f, 0.0f);
    PathPolyline polyline;
    polyline.Build(path);
    // A length of 10 gives about ten points; sampling is approximate, so the count and the spacing
    // have some room.
    ASSERT_GE(polyline.PointCount(), 9);
    ASSERT_LE(polyline.PointCount(), 11);
    EXPECT_EQ(polyline.GetPoint(0), (SplinePoint{0.0f, 0.0f}));
    for (int32_t i = 1; i < polyline.PointCount(); ++i) {
        EXPECT_NEAR(polyline.GetPoint(i).mX - polyline.GetPoint(i - 1).mX, 1.0f, 0.11f) << i;
        EXPECT_FLOAT_EQ(polyline.GetPoint(i).mY, 0.0f);
    }
    // Index 0 is the start of the path, so the points of the first segment begin at 1. An index
    // before the first segment gives 0 and one past the last gives the point count, so
    // neighbouring starts always bound a range.
    ASSERT_EQ(polyline.mSegmentStart, std::vector<int32_t>{1});
    EXPECT_EQ(polyline.GetSegmentStart(-1), 0);
    EXPECT_EQ(polyline.GetSegmentStart(0), 1);
    EXPECT_EQ(polyline.GetSegmentStart(1), polyline.PointCount());
    // A fractional index blends the two neighbouring points, here halfway between 0 and 1.
    const SplinePoint half = polyline.PointAt(0.5f);
    EXPECT_NEAR(half.mX, (polyline.GetPoint(0).mX + polyline.GetPoint(1).mX) / 2.0f, 1e-5f);
}

TEST(PathPolyline, FileRoundTrips)
{
    // The length is about 60.5, so this file holds more than 50 points.
    SplinePath path = StraightPath(60.0f, 8.0f);
    PathPolyline polyline;
    polyline.Build(path);
    const std::string file = TempPath("line.pl");
    ASSERT_TRUE(polyline.Save(file));
    PathPolyline loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.mPoints, polyline.mPoints);
    EXPECT_EQ(loaded.mSegmentStart, polyline.mSegmentStart);
    WriteBytes(file, {5, 0, 0, 0});
    EXPECT_FALSE(loaded.Load(file));
    EXPECT_FALSE(loaded.Load(TempPath("missing.pl")));
}

// Stands in for the application's demo-aware file operations: files live in
// memory and each read notes whether it bypassed the demo.
class MemoryFiles {
public:
    MemoryFiles()
    {
        // Both functions capture this object, so it must stay in place while they are installed;
        // the destructor takes them out again.
        Kova::SetPathFileAccess({[this](const std::string& path, const void* data, int32_t size) {
                                     const auto* bytes = static_cast<const uint8_t*>(data);
                                     mFiles[path].assign(bytes, bytes + size);
                                     return true;
                                 },
                                 [this](const std::string& path, Kova::Buffer& buffer, bool bypassDemo) {
                                     mReads += bypassDemo ? "bypass " : "demo ";
                                     auto it = mFiles.find(path);
                                     if (it == mFiles.end())
                                         return false;
                                     buffer.AssignVector(it->second);
                                     return true;
                                 }});
    }
    ~MemoryFiles() { Kova::SetPathFileAccess({}); }

    std::map<std::string, Bytes> mFiles;
    std::string mReads;
};

// Path files go through the application's file operations, as its other
// files do: the spline's read bypasses the demo, the polyline's does not.
TEST(SplinePath, FilesGoThroughTheInstalledFileOperations)
{
    MemoryFiles files;
    SplinePath path = StraightPath(6.0f, 2.0f);
    const std::string splineFile = TempPath("through.spl");
    ASSERT_TRUE(path.Save(splineFile));
    EXPECT_EQ(files.mFiles.count(splineFile), 1u);
    EXPECT_FALSE(Kova::FileExists(splineFile)) << "the installed write, not the disk";
    SplinePath loaded;
    ASSERT_TRUE(loaded.Load(splineFile));
    EXPECT_EQ(loaded.mX.mPoints, path.mX.mPoints);

    PathPolyline polyline;
    polyline.Build(path);
    const std::string lineFile = TempPath("through.pl");
    ASSERT_TRUE(polyline.Save(lineFile));
    EXPECT_FALSE(Kova::FileExists(lineFile));
    PathPolyline again;
    ASSERT_TRUE(again.Load(lineFile));
    EXPECT_EQ(again.mPoints, polyline.mPoints);
    // One entry per load, in order: the spline first, then the polyline. Saving adds nothing.
    EXPECT_EQ(files.mReads, "bypass demo ");
}

TEST(PathPolyline, InsertAndEraseAtTheFrontMoveTheSegmentStarts)
{
    PathPolyline polyline;
    polyline.mPoints = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    polyline.mSegmentStart = {1, 3};
    const std::vector<SplinePoint> front = {{-2, 0}, {-1, 0}};
    polyline.InsertFront(front);
    EXPECT_EQ(polyline.PointCount(), 7);
    EXPECT_EQ(polyline.GetPoint(0), (SplinePoint{-2, 0}));
    EXPECT_EQ(polyline.GetPoint(2), (SplinePoint{0, 0}));
    // Two points went in front, so each start moves up by two.
    EXPECT_EQ(polyline.mSegmentStart, (std::vector<int32_t>{3, 5}));
    polyline.InsertFront({});
    EXPECT_EQ(polyline.PointCount(), 7);

    struct EraseCase {
        int32_t mCount;
        int32_t mLeft;
        std::vector<int32_t> mStarts;
    };
    // Erasing 4 of 7 points leaves 3, and the starts 3 and 5 become 0 and 1, since a start never
    // drops below 0. A negative count erases nothing, and a count beyond the end erases
    // everything.
    const EraseCase cases[] = {{0, 7, {3, 5}}, {4, 3, {0, 1}}, {-3, 7, {3, 5}}, {7, 0, {0, 0}}, {100, 0, {0, 0}}};
    for (const EraseCase& c : cases) {
        PathPolyline copy = polyline;
        copy.EraseFront(c.mCount);
        EXPECT_EQ(copy.PointCount(), c.mLeft) << c.mCount;
        EXPECT_EQ(copy.mSegmentStart, c.mStarts) << c.mCount;
        // The last point survives any partial erase; with no points left there is none to ask for.
        if (c.mLeft > 0) {
            EXPECT_EQ(copy.GetPoint(c.mLeft - 1), (SplinePoint{4, 0})) << c.mCount;
        }
    }
}

} // namespace

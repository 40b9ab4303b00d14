// The spline tool: its files read back through the game's loader, and the
// lines it refuses.

#include "MkSpline.h"
#include "OruLib/SplinePath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Write(const std::string& name, const std::string& text)
{
    // Binary mode writes the text byte for byte. In text mode, Windows would turn the "\r\n"
    // endings used below into "\r\r\n".
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MkSplineTest, FilesReadBackWithAndWithoutTheVectorTag)
{
    // The counts straddle the tag's threshold: 50 points are the largest tested file without the
    // tag, 51 the smallest with it.
    for (int count : {3, 50, 51, 120}) {
        std::string text = "# control points\n\n";
        std::vector<Kova::SplinePoint> points;
        for (int i = 0; i < count; ++i) {
            // The coordinates are multiples of 0.25, so floats hold them exactly and the six
            // decimals of std::to_string lose nothing. That is why the points can be compared for
            // equality after the round trip.
            points.push_back({float(i) * 2.5f, float(i % 7) - 3.25f});
            text += std::to_string(points.back().mX) + " " + std::to_string(points.back().mY) + "\r\n";
        }
        const std::string source = Write("mkspline_points.txt", text);
        const std::string out = ::testing::TempDir() + "mkspline_out.spl";
        std::string error;
        ASSERT_TRUE(MkSpline::Convert(source, out, error)) << error;
        const std::vector<char> bytes = ReadBytes(out);
        const bool tagged = count > 50;
        // The file holds two equal blocks, each with four leading bytes, the optional four-byte
        // tag and four bytes a point. Three points give 2 * (4 + 12) = 32 bytes; 51 give 2 * (4 +
        // 4 + 204) = 424.
        EXPECT_EQ(bytes.size(), size_t(2 * (4 + (tagged ? 4 : 0) + 4 * count))) << count;
        EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8) == "TCEV", tagged) << count;
        Kova::SplinePath loaded;
        ASSERT_TRUE(loaded.Load(out)) << count;
        ASSERT_EQ(loaded.PointCount(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(loaded.GetPoint(i), points[size_t(i)]) << count << " point " << i;
        std::remove(source.c_str());
        std::remove(out.c_str());
    }
}

TEST(MkSplineTest, MalformedTextsAreRefusedWithTheirLine)
{
    struct BadCase
    {
        const char* mText;
        const char* mError;
    };
    const BadCase cases[] = {
        {"1 2\n3\n", "line 2: "},
        {"1 2\n3 4 5\n", "line 2: "},
        {"# x y\nnan 2\n1 1\n", "line 2: "},
        {"1 2\n1e7 0\n", "line 2: "},
        {"1 2\nabc 1\n", "line 2: "},
        {"1 2\n3 4x\n", "line 2: "},
        {"1 2\n", "a spline needs at least two points"},
        {"", "a spline needs at least two points"},
    };
    for (const BadCase& c : cases) {
        Kova::SplinePath path;
        // The path starts with one point, so the count reveals both a path that was cleared and
        // one that kept the good first line of a refused text.
        path.AddPoint(9, 9, -1);
        std::string error;
        EXPECT_FALSE(MkSpline::ParsePoints(c.mText, path, error)) << c.mText;
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind(c.mError, 0), 0u) << c.mText << " gave " << error;
        EXPECT_EQ(path.PointCount(), 1) << "a refused text leaves the path alone";
    }
    std::string error;
    EXPECT_FALSE(MkSpline::Convert(::testing::TempDir() + "mkspline_missing.txt", "unused.spl", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

} // namespace

// Native fills and lines in each display layout, with the rounding each
// formula gives.
#include <gtest/gtest.h>

#include <set>

#include "tests/kova/native/NativeTestUtil.h"

using namespace Kova;
using namespace KovaTest;

namespace {

struct FillCase {
    std::string mName;
    uint32_t mDest;
    Color mColor;
    int mMode;
    Rgb mExpected[3]; // 32-bit, 5-6-5, 5-5-5
};

void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.mName;
}

std::vector<FillCase> FillCases()
{
    return {
        // 32-bit opaque fills lose the top step: white is 0xFEFEFE; 16-bit ones reach the maximum.
        {"OpaqueWhite", 0xFF000000, Color(255, 255, 255), 0, {{254, 254, 254}, {31, 63, 31}, {31, 31, 31}}},
        {"OpaqueColour", 0xFFFFFFFF, Color(200, 100, 0), 0, {{199, 99, 0}, {24, 24, 0}, {24, 12, 0}}},
        // (255 x 128 + 127) >> 8 = 127 over black.
        {"HalfRedOverBlack", 0xFF000000, Color(255, 0, 0, 128), 0, {{127, 0, 0}, {15, 0, 0}, {15, 0, 0}}},
        {"HalfBlackOverWhite", 0xFFFFFFFF, Color(0, 0, 0, 128), 0, {{127, 127, 127}, {15, 31, 15}, {15, 15, 15}}},
        {"AdditiveClamps", 0xFF640000, Color(200, 0, 0, 255), 1, {{255, 0, 0}, {31, 0, 0}, {31, 0, 0}}},
        // 200 x 128 / 255 = 100 added to 100.
        {"AdditiveHalf", 0xFF640000, Color(200, 0, 0, 128), 1, {{200, 0, 0}, {24, 0, 0}, {24, 0, 0}}},
        {"AdditiveAlphaZero", 0xFF102030, Color(255, 255, 255, 0), 1, {{16, 32, 48}, {2, 8, 6}, {2, 4, 6}}},
    };
}

class NativeFillPixelTest : public ::testing::TestWithParam<std::tuple<int, FillCase>> {};

TEST_P(NativeFillPixelTest, FillRect)
{
    const auto& [layout, c] = GetParam();
    const NativeFormat f = AllNativeFormats()[size_t(layout)].mFormat;
    auto image = MakeSDLImage(f, 4, 4, c.mDest);
    image->FillRect(Rect(1, 1, 2, 2), c.mColor, c.mMode);
    EXPECT_EQ(ChannelsAt(*image, 1, 1), c.mExpected[layout]);
    EXPECT_EQ(ChannelsAt(*image, 2, 2), c.mExpected[layout]);
    EXPECT_EQ(NativeAt(*image, 0, 0), f.FromArgb(c.mDest));
    EXPECT_EQ(NativeAt(*image, 3, 2), f.FromArgb(c.mDest));
}

INSTANTIATE_TEST_SUITE_P(Layouts, NativeFillPixelTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::ValuesIn(FillCases())),
                         [](const auto& info) {
                             return AllNativeFormats()[size_t(std::get<0>(info.param))].mName + "_" +
                                    std::get<1>(info.param).mName;
                         });

class NativeLineTest : public ::testing::TestWithParam<NativeFormatCase> {};

// The pixels of the image that differ from black.
std::set<std::pair<int, int>> Plotted(NativeImage& image)
{
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.mHeight; ++y)
        for (int x = 0; x < image.mWidth; ++x)
            if ((NativeAt(image, x, y) & 0xFFFFFF) != 0)
                out.insert({x, y});
    return out;
}

TEST_P(NativeLineTest, OnePixelPerMajorStep)
{
    struct LineCase {
        double x1, y1, x2, y2;
        int mode;
        std::set<std::pair<int, int>> mustHave;
        int count;
        bool xMajor;
    };
    const LineCase cases[] = {
        {0, 0, 4, 2, 0, {{0, 0}, {4, 2}}, 5, true},
        {4, 2, 0, 0, 1, {{0, 0}, {4, 2}}, 5, true},
        // trunc(dx) = -5, trunc(dy) = 3: x-major, walked from x = 0 towards x = 5.
        // The start's fraction (0.9) raises the first error term, so the row
        // moves every step and the walk ends when it leaves rows 0-3.9.
        {5.5, 0, 0.2, 3.9, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}, 4, true},
        {5.5, 0, 0.2, 3.9, 1, {{0, 3}, {4, 0}}, 5, true},
        {1, 1, 3, 7, 0, {{1, 1}, {3, 7}}, 7, false},
    };
    for (const LineCase& c : cases) {
        auto image = MakeSDLImage(GetParam().mFormat, 8, 8, 0xFF000000);
        image->DrawLine(c.x1, c.y1, c.x2, c.y2, Color(255, 255, 255), c.mode);
        const auto plotted = Plotted(*image);
        EXPECT_EQ(int(plotted.size()), c.count) << c.x1 << "," << c.y1;
        std::set<int> majors;
        for (const auto& [x, y] : plotted)
            majors.insert(c.xMajor ? x : y);
        EXPECT_EQ(int(majors.size()), c.count);
        for (const auto& p : c.mustHave)
            EXPECT_TRUE(plotted.count(p)) << p.first << "," << p.second;
    }
}

TEST_P(NativeLineTest, LineColours)
{
    const NativeFormat& f = GetParam().mFormat;
    auto image = MakeSDLImage(f, 8, 8, 0xFF646464);
    image->DrawLine(0, 0, 3, 3, Color(255, 255, 255), 0);
    image->DrawLine(0, 1, 3, 4, Color(255, 255, 255, 128), 0);
    image->DrawLine(0, 2, 3, 5, Color(255, 0, 0, 255), 1);
    const Rgb white = ChannelsAt(*image, 1, 1), half = ChannelsAt(*image, 1, 2), added = ChannelsAt(*image, 1, 3);
    const Rgb grey = Channels(f, f.FromArgb(0xFF646464));
    // ((M >> 1) + M x 255) >> 8 stays one step below the maximum.
    EXPECT_EQ(white.r, (1u << f.mRed.mBits) - 2);
    EXPECT_GT(half.r, grey.r);
    EXPECT_LT(half.r, white.r);
    EXPECT_EQ(added.r, (1u << f.mRed.mBits) - 1);
    EXPECT_EQ(added.g, grey.g);
}

TEST_P(NativeLineTest, AntiAliasedEndsAndSteps)
{
    const NativeFormat& f = GetParam().mFormat;
    auto image = MakeSDLImage(f, 12, 12, 0xFF000000);
    image->DrawLineAA(0, 0, 10, 10, Color(255, 255, 255), 0);
    // The first pixel takes the full weight; each step shares its weight
    // between the pixel on the line and its neighbour.
    const Rgb first = ChannelsAt(*image, 0, 0);
    EXPECT_EQ(first, ChannelsAt(*image, 5, 5));
    EXPECT_GT(first.r, 0u);
    EXPECT_EQ(NativeAt(*image, 0, 5), 0u);
    EXPECT_EQ(ChannelsAt(*image, 10, 10), first);

    // Both ends inside one pixel: only that pixel changes.
    auto small = MakeSDLImage(f, 4, 4, 0xFF000000);
    small->DrawLineAA(1.2, 1.3, 1.7, 1.9, Color(255, 255, 255), 0);
    const auto plotted = Plotted(*small);
    EXPECT_EQ(plotted, (std::set<std::pair<int, int>>{{1, 1}}));

    // Diagonal additive anti-aliased lines are not drawn.
    auto additive = MakeSDLImage(f, 4, 4, 0xFF000000);
    additive->DrawLineAA(0, 0, 3, 3, Color(255, 255, 255), 1);
    EXPECT_TRUE(Plotted(*additive).empty());
}

// Leftward steps at column 0 once wrote column -1, which in memory is the
// last pixel of the row above: neither edge column may be touched from outside.
TEST_P(NativeLineTest, AntiAliasedLineStaysInsideTheRow)
{
    const NativeFormat& f = GetParam().mFormat;
    const struct {
        double x1, y1, x2, y2;
    } lines[] = {{2.5, 0.5, 0.2, 7.5}, {0.9, 0.2, 0.1, 7.9}, {6.5, 0.5, 7.8, 7.5}, {7.5, 0.5, 7.1, 7.5}};
    for (const auto& l : lines) {
        auto image = MakeBufferImage(f, 8, 8, 0xFF000000);
        image->DrawLineAA(l.x1, l.y1, l.x2, l.y2, Color(255, 255, 255), 0);
        const bool leftward = l.x2 < 4;
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(NativeAt(*image, leftward ? 7 : 0, y), 0u) << l.x1 << " row " << y;
        EXPECT_FALSE(Plotted(*image).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, NativeLineTest, ::testing::ValuesIn(AllNativeFormats()),
                         [](const auto& info) { return info.param.mName; });

} // namespace

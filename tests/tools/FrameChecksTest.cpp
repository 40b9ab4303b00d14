#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/datacheck/FrameChecks.h"

namespace {

using DataCheck::Pixels;

// A strip of 4x4 cells, each a dot at the given column: cells with the same
// column draw the same pixels.
Pixels Strip(const std::vector<int>& dots)
{
    Pixels p;
    p.mWidth = int(dots.size()) * 4;
    p.mHeight = 4;
    p.mArgb.assign(size_t(p.mWidth) * 4, 0);
    for (size_t cell = 0; cell < dots.size(); ++cell)
        p.mArgb[size_t(1) * size_t(p.mWidth) + cell * 4 + size_t(dots[cell])] = 0xFF202020u;
    return p;
}

std::vector<std::pair<int, int>> Copies(const std::vector<int>& dots, const std::string& frames)
{
    std::vector<std::pair<int, int>> out;
    for (const DataCheck::CopiedFrame& c : DataCheck::FindCopiedFrames(Strip(dots), int(dots.size()), 1, frames))
        out.emplace_back(c.mFrame, c.mSameAs);
    return out;
}

TEST(FrameChecks, CopiedFramesFailUnlessTheListSaysTheSame)
{
    using Pairs = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::vector<int> dots;
        const char* frames;
        Pairs copies;
    };
    const Case cases[] = {
        {"every frame its own", {0, 1, 2, 3}, "nbll", {}},
        // The ninja's blink drawn as its calm frame.
        {"a blink that does not close the eyes", {0, 0, 1}, "nbh", {{1, 0}}},
        {"two looks to the same side", {0, 1, 2, 2}, "nbll", {{3, 2}}},
        {"a happy frame repeated later", {0, 1, 2, 1}, "nhjh", {{3, 1}}},
        {"marked as the same as the frame before", {0, 1, 1}, "nb=", {}},
        // Frames past the end of the list take its last letter, which is not '='.
        {"past the end of the list", {0, 1, 1}, "nb", {{2, 1}}},
        {"an empty list", {2, 2}, "", {{1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Copies(c.dots, c.frames), c.copies) << c.what;
}

TEST(FrameChecks, FramesNamedForMessages)
{
    EXPECT_EQ(DataCheck::FrameName("nbl", 1), "blink");
    EXPECT_EQ(DataCheck::FrameName("nbl", 7), "look aside");
    EXPECT_EQ(DataCheck::FrameName("", 0), "calm");
}

TEST(FrameChecks, CellsThatDoNotDivideThePictureAreLeftAlone)
{
    EXPECT_TRUE(DataCheck::FindCopiedFrames(Strip({0, 0, 0}), 2, 1, "nn").empty());
}

} // namespace

/*
 * Checks how an animation turns a time into a frame number, and how an image turns a cell or frame
 * into a rectangle. Compute derives the frame map, the per-frame delays and the total time from
 * the type and delays set beforehand, and GetFrame then looks the time up. The image tests cover
 * grid cells, strips in either direction and copying an image together with its animation.
 */
#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/ImageAnim.h"

using namespace Kova;

namespace {

struct FrameCase {
    int time;
    int frame;
};

ImageAnim MakeAnim(int type, int frames, int delay, std::vector<int> perFrame = {})
{
    // The type and delays are set before Compute, which works from them. The two zeros are the
    // begin and end delays, left out here.
    ImageAnim anim;
    anim.mType = type;
    anim.mFrameDelay = delay;
    anim.mPerFrameDelay = std::move(perFrame);
    anim.Compute(frames, 0, 0);
    return anim;
}

void ExpectFrames(const ImageAnim& anim, std::initializer_list<FrameCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(anim.GetFrame(c.time), c.frame) << "time " << c.time;
}

TEST(ImageAnimTest, PingPongMapsFramesBackAndForth)
{
    ImageAnim anim = MakeAnim(ImageAnim::Anim_PingPong, 4, 10);
    // The end frames are not repeated at the turn, so 4 frames give 6 steps of 10, 60 in all. Time
    // 45 is step 4, which maps to frame 2, and time 60 wraps to frame 0.
    EXPECT_EQ(anim.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(anim.mTotalTime, 60);
    ExpectFrames(anim, {{35, 3}, {45, 2}, {0, 0}, {59, 1}, {60, 0}});
}

TEST(ImageAnimTest, OnceStopsOnTheLastFrameLoopWraps)
{
    // Three frames of 5 last 15 in all. Once holds frame 2 for any later time, while Loop starts
    // again at exactly 15.
    ExpectFrames(MakeAnim(ImageAnim::Anim_Once, 3, 5), {{14, 2}, {1000, 2}, {4, 0}});
    ExpectFrames(MakeAnim(ImageAnim::Anim_Loop, 3, 5), {{15, 0}, {14, 2}});
}

TEST(ImageAnimTest, PerFrameDelaysFillGapsWithTheFrameDelay)
{
    ImageAnim anim = MakeAnim(ImageAnim::Anim_Loop, 3, 5, {10, 0, 30});
    // The 0 entry takes the frame delay of 5. Frame 1 therefore covers times 10 to 14, and time 15
    // already belongs to frame 2.
    EXPECT_EQ(anim.mPerFrameDelay, (std::vector<int>{10, 5, 30}));
    EXPECT_EQ(anim.mTotalTime, 45);
    ExpectFrames(anim, {{12, 1}, {15, 2}, {9, 0}});
}

TEST(ImageAnimTest, BeginAndEndDelays)
{
    ImageAnim anim;
    anim.mFrameDelay = 2;
    anim.Compute(3, 7, 9);
    // The begin delay replaces that of the first frame and the end delay that of the last: 7 + 2 +
    // 9 = 18.
    EXPECT_EQ(anim.mPerFrameDelay, (std::vector<int>{7, 2, 9}));
    EXPECT_EQ(anim.mTotalTime, 18);
}

// A record that never went through Compute has a total time of 0: the
// frame lookup must not divide by it.
TEST(ImageAnimTest, ZeroTotalTimeGivesTheFirstFrame)
{
    ImageAnim anim;
    anim.mType = ImageAnim::Anim_Loop;
    EXPECT_EQ(anim.mTotalTime, 0);
    EXPECT_EQ(anim.GetFrame(0), 0);
    EXPECT_EQ(anim.GetFrame(17), 0);
    anim.mFrameMap = {4, 5};
    // With a map but no total time, Loop gives the first entry and Once the last. The values 4 and
    // 5 show that the map entry is returned, not its position.
    EXPECT_EQ(anim.GetFrame(3), 4);
    anim.mType = ImageAnim::Anim_Once;
    EXPECT_EQ(anim.GetFrame(3), 5);
}

TEST(ImageTest, CellsOfAGrid)
{
    Image image;
    image.mWidth = 100;
    image.mHeight = 40;
    image.mNumCols = 4;
    EXPECT_EQ(image.GetCellWidth(), 25);
    EXPECT_EQ(image.GetCellHeight(), 40);
    EXPECT_EQ(image.GetCellCount(), 4);
    // Cell 5 in 4 columns is column 1, row 1. The rectangle is not limited to the image: y = 40 is
    // already its bottom edge.
    EXPECT_EQ(image.GetCellRect(5), Rect(25, 40, 25, 40));
    image.mNumCols = 3;
    image.mNumRows = 2;
    // With more than one row the expected count is the number of rows, 2, and not 3 x 2.
    EXPECT_EQ(image.GetCellCount(), 2);
}

TEST(ImageTest, AnimFrameRectIsAStripByLayout)
{
    Image image;
    image.mWidth = 20;
    image.mHeight = 60;
    image.mNumRows = 3;
    image.mAnim = std::make_unique<ImageAnim>();
    image.mAnim->mFrameDelay = 10;
    image.mAnim->Compute(3, 0, 0);
    // Time 25 at 10 per frame is frame 2. Three rows make each frame 20 high, so it starts at y =
    // 40.
    EXPECT_EQ(image.GetAnimFrameRect(25), Rect(0, 40, 20, 20));
    image.mNumRows = 1;
    image.mNumCols = 3;
    image.mWidth = 60;
    image.mHeight = 20;
    EXPECT_EQ(image.GetAnimFrameRect(15), Rect(20, 0, 20, 20));
    Image copy(image);
    EXPECT_EQ(copy.GetAnimFrameRect(15), Rect(20, 0, 20, 20));
    // The copy needs an animation object of its own, because each image owns its one through a
    // unique_ptr.
    EXPECT_NE(copy.mAnim.get(), image.mAnim.get());
}

} // namespace

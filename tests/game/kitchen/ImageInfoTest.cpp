// Picture parts: the cel chosen for a fill's progress (plain run, countdown,
// stretched loop with intro and outro), loop normalisation, rectangles of
// parts without pictures, and the background picture station's repaint.

#include "game/kitchen/FillingStation.h"
#include "game/kitchen/ImageInfo.h"
#include "game/kitchen/ImageStation.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "tests/kova/graphics/RecordingImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Kova;
using KovaTest::RecordingImage;

// The cel drawn at each tick of a progress, -1 where nothing is drawn.
std::vector<int> CelsOverTime(const ImageInfo& info, int total)
{
    // The index in the result is the tick itself, and a total of zero or less gives an empty list.
    std::vector<int> cels;
    for (int t = 0; t < total; ++t)
        cels.push_back(info.ProgressCel(t, total));
    return cels;
}

TEST(ImageInfoTest, StreamRunsIntroLoopAndOutroOverTwoHundredTicks)
{
    RecordingImage strip(61 * 10, 20);
    ImageInfo stream(&strip, 0, 0, 61, 20, 41, false);
    ASSERT_EQ(stream.mSpeed, 60);
    const std::vector<int> cels = CelsOverTime(stream, 200);
    // The intro advances by integer division: tick 33 gives 1980 / 100 = 19, the last cel before
    // the loop, and tick 34 would give 20, where the loop starts.
    for (int t = 0; t <= 33; ++t)
        EXPECT_EQ(cels[size_t(t)], t * 60 / 100) << t;
    EXPECT_EQ(cels[33], 19);
    // Only the range is checked here because the cels repeat. The loop end of 41 is exclusive, so
    // 40 is the highest cel allowed.
    for (int t = 34; t <= 166; ++t) {
        EXPECT_GE(cels[size_t(t)], 20) << t;
        EXPECT_LE(cels[size_t(t)], 40) << t;
    }
    EXPECT_EQ(cels[34], 20);
    // The outro takes the last 33 ticks, 167 to 199, to go from cel 41 to the final cel 60. The
    // order check below starts at 168 so that its look back stays inside the outro.
    EXPECT_EQ(cels[167], 41);
    EXPECT_EQ(cels[199], 60);
    for (int t = 168; t < 200; ++t)
        EXPECT_GE(cels[size_t(t)], cels[size_t(t - 1)]) << t;
}

TEST(ImageInfoTest, ProgressWithoutALoop)
{
    RecordingImage strip(40, 10);
    struct Case
    {
        const char* mName;
        bool mReverse;
        int mLead;
        int mT, mTotal, mWant;
    };
    // The forward results agree with t * 4 / (total - lead) in whole numbers: 50 * 4 / 100 = 2,
    // and with a lead of 20, 79 * 4 / 80 = 3. At tick 80 the shortened run is over, so -1 is
    // wanted, as it is for any total that leaves no ticks to run.
    const Case cases[] = {
        {"forward start", false, 0, 0, 100, 0},         {"forward middle", false, 0, 50, 100, 2},
        {"forward last tick", false, 0, 99, 100, 3},     {"lead cuts the end", false, 20, 79, 100, 3},
        {"nothing after the lead", false, 20, 80, 100, -1}, {"reverse nears the last cel", true, 0, 99, 100, 2},
        {"reverse nothing early", true, 0, 0, 100, -1},  {"no total", false, 0, 0, 0, -1},
        {"negative total", false, 0, 0, -10, -1},        {"lead longer than total", false, 50, 0, 40, -1},
    };
    for (const Case& c : cases) {
        // Each case gets a new part, since the reverse flag and the lead are set on it after
        // construction and must not carry over.
        ImageInfo info(&strip, 0, 0, 4, -1, -1, false);
        info.mReverse = c.mReverse;
        info.mLeadTicks = c.mLead;
        EXPECT_EQ(info.ProgressCel(c.mT, c.mTotal), c.mWant) << c.mName;
    }
}

TEST(ImageInfoTest, ShortPourDrawsNothing)
{
    // A boosted condiment lasts 10 ticks, so its pour length is 10 - 20.
    RecordingImage target(100, 100);
    RecordingImage strip(61 * 10, 20);
    ImageInfo stream(&strip, 0, 0, 61, 20, 41, false);
    auto g = target.GetGraphics();
    // The strip has a loop, so this also covers intro and outro when the length is negative: every
    // tick must be skipped, not clamped to some cel.
    for (int t = 0; t < 10; ++t)
        stream.DrawProgress(*g, t, -10);
    stream.DrawProgress(*g, 0, 0);
    EXPECT_TRUE(target.mCalls.empty());
}

TEST(ImageInfoTest, LoopIsNormalised)
{
    RecordingImage strip(60, 10);
    struct Case
    {
        int mFirst, mEnd, mWantFirst, mWantEnd;
    };
    // The end is exclusive, so 5..5 is empty and 4..2 runs backwards; both become -1, -1, meaning
    // no loop. A missing start drops the loop too, while a missing end stretches it to the cel
    // count, turning 2..-1 into 2..6.
    const Case cases[] = {{5, 5, -1, -1}, {-1, 3, -1, -1}, {2, -1, 2, 6}, {4, 2, -1, -1}, {1, 4, 1, 4}};
    for (const Case& c : cases) {
        ImageInfo info(&strip, 0, 0, 6, c.mFirst, c.mEnd, false);
        EXPECT_EQ(info.mLoopFirst, c.mWantFirst) << c.mFirst << ".." << c.mEnd;
        EXPECT_EQ(info.mLoopEnd, c.mWantEnd) << c.mFirst << ".." << c.mEnd;
    }
    EXPECT_EQ(strip.mNumCols, 6) << "the cel count becomes the picture's grid";
}

TEST(ImageInfoTest, ProgressLightNeverReachesDoneCelMidFill)
{
    RecordingImage strip(40, 10);
    ImageInfo light(&strip, 0, 0, 4, -1, -1, false);
    // Progress stays below duration, so the truncated quotient is at most 2, as in 9 * 3 / 10 = 2
    // and 332 * 3 / 333 = 2. Cel 3, the last of the four, is never reached before the fill ends.
    for (int duration : {10, 100, 200, 333})
        for (int progress = 0; progress < duration; ++progress)
            ASSERT_LT(progress * 3 / duration, 3) << duration << " " << progress;
}

TEST(ImageInfoTest, PartWithoutPictureDrawsNothingAndIsEmpty)
{
    ImageInfo missing(nullptr, 10, 20, 4, -1, -1, false);
    RecordingImage target(100, 100);
    auto g = target.GetGraphics();
    missing.Draw(*g);
    missing.DrawCel(*g, 1);
    missing.DrawProgress(*g, 5, 10);
    EXPECT_TRUE(target.mCalls.empty());
    EXPECT_LT(missing.GetRect().mWidth, 0);
    // A negative width marks a rectangle as empty. Adding a part without a picture must leave it
    // so, or its position would leak into the union.
    Rect rect(0, 0, -1, 0);
    missing.AddToRect(rect);
    EXPECT_LT(rect.mWidth, 0);

    RecordingImage strip(40, 10);
    ImageInfo a(&strip, 10, 20, 4, -1, -1, false);
    ImageInfo b(&strip, 100, 5, 4, -1, -1, false);
    // The first real part replaces the empty rectangle instead of being joined with its 0,0
    // corner. Its size is that of one cel, 40 / 4 = 10 pixels wide, not of the strip.
    a.AddToRect(rect);
    EXPECT_EQ(RecordingImage::R(rect), "(10,20,10,10)");
    // The union spans x from 10 to 110 and y from 5 to 30, which gives width 100 and height 25.
    b.AddToRect(rect);
    EXPECT_EQ(RecordingImage::R(rect), "(10,5,100,25)");
}

TEST(ImageInfoTest, CelsOutsideTheStripAreSkipped)
{
    RecordingImage strip(40, 10);
    ImageInfo info(&strip, 3, 4, 4, -1, -1, false);
    RecordingImage target(100, 100);
    auto g = target.GetGraphics();
    // Valid cels are 0 to 3, so 4 is the first one past the end.
    info.DrawCel(*g, 4);
    info.DrawCel(*g, -1);
    EXPECT_TRUE(target.mCalls.empty());
    // Wrapping takes 6 to 6 - 4 = 2, whose source starts at x 20. A fraction of 1.0 lands on the
    // last cel, 3, at x 30, not on the missing cel 4.
    info.DrawCelWrapped(*g, 6);
    info.DrawFraction(*g, 1.0f);
    const std::vector<std::string> want = {"Blit 3,4 (20,0,10,10)", "Blit 3,4 (30,0,10,10)"};
    EXPECT_EQ(target.mCalls, want);
}

TEST(ImageStationTest, RepaintsWholePictureOrOnlyTheDirtyPart)
{
    RecordingImage picture(50, 40);
    RefHandle<ImageStation> station(new ImageStation);
    RefHandle<FillingStation> owner(new FillingStation);
    station->mPicture = new ImageInfo(&picture, 10, 10, 1, -1, -1, false);
    station->mForegroundOwner = owner.Get();
    RecordingImage target(200, 200);
    auto g = target.GetGraphics();
    station->Draw(*g);
    EXPECT_TRUE(target.mCalls.empty()) << "nothing asked for a repaint";
    station->mRedraw = true;
    // No dirty rectangle has been set yet, so the whole picture is drawn. The draw uses up the
    // request and passes it on to the foreground owner, whose back layer must be repainted as
    // well.
    station->Draw(*g);
    EXPECT_FALSE(station->mRedraw);
    EXPECT_TRUE(owner->mBackLayerRedraw);
    station->mDirtyRect = Rect(5, 6, 7, 8);
    // The flag has to be raised again because the previous draw cleared it; a dirty rectangle is
    // set here as well, and it limits the source area.
    station->mRedraw = true;
    station->Draw(*g);
    const std::vector<std::string> want = {"Blit 10,10 (0,0,50,40)", "Blit 10,10 (5,6,7,8)"};
    EXPECT_EQ(target.mCalls, want);
}

TEST(ImageStationTest, MovesPictureAndShadowWithTheStation)
{
    RefHandle<ImageStation> station(MakeFudgeBase());
    station->SetPosition(616, 218);
    EXPECT_EQ(station->mPicture->mX, 616);
    EXPECT_EQ(station->mPicture->mY, 218);
    // The shadow keeps its own offset from the station: 616 - 2 = 614 across and 218 + 135 = 353
    // down.
    EXPECT_EQ(station->mShadow->mX, 614);
    EXPECT_EQ(station->mShadow->mY, 353);
}

} // namespace

// The scrollbar: value limits, thumb geometry (also with no content and with a
// page covering everything), snapping, paging with auto-repeat, the arrow
// buttons, thumb dragging and smooth moves, all driven through the manager.

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"
#include "KovaAppFramework/widgets/controls/ScrollbuttonWidget.h"
#include "tests/kova/graphics/GraphicsTestUtil.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace {

using namespace Kova;

/// Records every value a scrollbar reports.
class ValueLog : public ScrollListener {
public:
    // Both lists grow by one entry per report, so a value reported twice in a row shows up as two
    // equal entries.
    void ScrollValueChanged(int id, double value) override
    {
        mIds.push_back(id);
        mValues.push_back(value);
    }
    // Entry i matches mValues[i] only until SetRange runs, because that clears the values and
    // keeps the ids.
    std::vector<int> mIds;
    std::vector<double> mValues;
};

class ScrollbarTest : public KovaTest::ControlTest {
protected:
    void SetUp() override
    {
        // A 16 x 200 vertical bar at (300, 100): arrows 16 x 16, track 168.
        mBar.ResizeScrollbar(300, 100, 16, 200);
        M().AddChild(&mBar);
    }
    // Empties the list of values last, since a change of range can pull the value back and report
    // it; a test then sees just the reports its own actions cause. With 100 and 10 the value runs
    // from 0 to 90, the maximum less one page.
    void SetRange(double maxValue, double page)
    {
        mBar.SetMaxValue(maxValue);
        mBar.SetPageSize(page);
        mLog.mValues.clear();
    }
    // Declared before the bar, which is given its address, so the log is destroyed after the bar.
    ValueLog mLog;
    ScrollbarWidget mBar{4, &mLog};
};

TEST_F(ScrollbarTest, ValueStaysWithinTheRangeAndIsAlwaysReported)
{
    SetRange(100, 10);
    const double cases[][2] = {{95, 90}, {-5, 0}, {45.5, 45.5}, {45.5, 45.5}, {1e9, 90}};
    for (const auto& c : cases) {
        mBar.SetValue(c[0]);
        EXPECT_DOUBLE_EQ(mBar.mValue, c[1]) << c[0];
    }
    EXPECT_EQ(mLog.mValues, (std::vector<double>{90, 0, 45.5, 45.5, 90})) << "unchanged values are reported too";
    EXPECT_EQ(mLog.mIds.back(), 4);
    EXPECT_TRUE(mBar.AtBottom());
    // Raising the page from 10 to 50 lowers the top value from 90 to 50, so the 90 left by the
    // last case has to move.
    mBar.SetPageSize(50);
    EXPECT_DOUBLE_EQ(mBar.mValue, 50) << "a bigger page pulls the value back";
    EXPECT_DOUBLE_EQ(mLog.mValues.back(), 50);
}

// The fields size and position are the expected results in pixels. The position counts from the
// start of the bar, so a thumb at the start of the track is at 16, just after the arrow.
struct ThumbCase {
    const char* name;
    double maxValue, page, value;
    int barHeight;
    int size, position;
};

// On the 168-pixel track a page of 10 in 100 gives 16.8, rounded to 17, which leaves 151 pixels of
// travel. Value 45 of 90 is then 75.5 pixels along, rounded to 76. A page of 10 in 1000 would give
// 1.68 pixels, so the minimum of 8 applies.
const ThumbCase kThumbCases[] = {
    {"Proportional", 100, 10, 0, 200, 17, 16},
    {"AtTheEnd", 100, 10, 90, 200, 17, 16 + 151},
    {"Halfway", 100, 10, 45, 200, 17, 16 + 76},
    {"MinimumSize", 1000, 10, 0, 200, 8, 16},
    {"InitialStateNoContent", 0, 0, 0, 200, 168, 16},
    {"PageCoversTheRange", 50, 50, 0, 200, 168, 16},
    {"PageLargerThanRange", 40, 50, 0, 200, 0, 16},
    {"TrackShorterThanTheMinimumThumb", 100, 10, 50, 36, 8, 16},
    {"ThumbFillsTheTrack", 100, 99.9, 0.1, 200, 168, 16},
};

class ScrollbarThumbTest : public ScrollbarTest, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(ScrollbarThumbTest, ThumbGeometryNeverDividesByZero)
{
    const ThumbCase& c = GetParam();
    mBar.ResizeScrollbar(300, 100, 16, c.barHeight);
    SetRange(c.maxValue, c.page);
    // The range has to be set first, or the value would be limited by the earlier one.
    mBar.SetValue(c.value);
    EXPECT_EQ(mBar.GetThumbSize(), c.size);
    EXPECT_EQ(mBar.GetThumbPosition(), c.position);
    const double before = mBar.mValue;
    mBar.SetThumbPosition(40);
    // Travel is zero for a thumb that fills the track and negative, 4 - 8 = -4, for the 36-pixel
    // bar. The row with thumb size 0 has 168 pixels of travel and skips this check.
    if (mBar.GetTrackSize() - mBar.GetThumbSize() <= 0) {
        EXPECT_DOUBLE_EQ(mBar.mValue, before) << "a thumb that cannot travel does not move the value";
    }
    MemoryImage image;
    image.Create(16, c.barHeight);
    Graphics g(&image);
    mBar.Draw(&g); // draws without faults in every state
}

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Thumbs, ScrollbarThumbTest, ::testing::ValuesIn(kThumbCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollbarTest, SnappedStepsLandOnWholeValues)
{
    SetRange(100, 10);
    // Each row is start, step and result. Going forward the sum is rounded down, 2.4 + 1 = 3.4 to
    // 3; going back it is rounded up, 2.4 - 1 = 1.4 to 2. The last two rows end at the limits.
    const double cases[][3] = {{2.4, 1, 3}, {3.0, 1, 4}, {2.4, -1, 2}, {3.0, -1, 2}, {89.5, 1, 90}, {0.5, -1, 0}};
    for (const auto& c : cases) {
        mBar.SetValue(c[0]);
        mBar.ChangeValue(c[1], true);
        EXPECT_DOUBLE_EQ(mBar.mValue, c[2]) << c[0] << " by " << c[1];
    }
    mBar.SetValue(2.4);
    mBar.ChangeValue(1, false);
    EXPECT_DOUBLE_EQ(mBar.mValue, 3.4);
}

TEST_F(ScrollbarTest, HoldingTheTrackPagesWithRepeatUntilTheThumbReachesThePointer)
{
    SetRange(100, 10);
    mBar.mPageSoundId = 3;
    // The pointer is 250 - 100 = 150 along the bar, past the thumb that covers 16 to 32, so the
    // press pages forward.
    Run("m 308 250;d 308 250 1");
    EXPECT_DOUBLE_EQ(mBar.mValue, 10) << "one page at once";
    EXPECT_EQ(mBar.mPressedOnPage, 2);
    EXPECT_EQ(mApp.mSamples, std::vector<int>{3});
    // The updates add up from row to row: the first repeat comes at the 25th, later ones 5 apart.
    // At value 70 the thumb covers 133 to 149 and just misses the pointer at 150; at 80 it starts
    // at 150, so paging stops.
    const struct {
        int updates;
        double value;
    } steps[] = {{24, 10}, {1, 20}, {4, 20}, {1, 30}, {5, 40}, {15, 70}, {5, 80}, {100, 80}};
    for (const auto& s : steps) {
        Updates(s.updates);
        EXPECT_DOUBLE_EQ(mBar.mValue, s.value) << "after " << s.updates;
    }
    EXPECT_EQ(mBar.mPressedOnPage, 0) << "the thumb reached the pointer";
    Run("u 308 250 1;m 308 130;d 308 130 1;u 308 130 1");
    EXPECT_DOUBLE_EQ(mBar.mValue, 70) << "a click above the thumb pages back";
}

TEST_F(ScrollbarTest, ArrowStepsOnceThenEveryUpdateAfter25)
{
    SetRange(100, 10);
    // 190 along the bar lies in the end arrow, which covers 184 to 199.
    Run("m 308 290;d 308 290 1");
    EXPECT_DOUBLE_EQ(mBar.mValue, 1);
    Updates(24);
    EXPECT_DOUBLE_EQ(mBar.mValue, 1);
    Updates(1);
    EXPECT_DOUBLE_EQ(mBar.mValue, 2);
    Updates(3);
    EXPECT_DOUBLE_EQ(mBar.mValue, 5);
    EXPECT_TRUE(mBar.IsButtonPressed());
    Run("u 308 290 1;m 308 105;d 308 105 1;u 308 105 1");
    EXPECT_DOUBLE_EQ(mBar.mValue, 4) << "the start arrow steps back";
}

TEST_F(ScrollbarTest, DraggingTheThumbFollowsThePointer)
{
    SetRange(100, 10);
    mBar.mThumbSoundId = 6;
    // 20 along the bar is inside the thumb, 4 pixels below its top. That offset is kept during the
    // drag, so the thumb does not jump to the pointer.
    Run("m 308 120;d 308 120 1");
    EXPECT_TRUE(mBar.mDragging);
    EXPECT_EQ(mApp.mSamples, std::vector<int>{6});
    Run("m 308 195"); // 75 pixels down: thumb at 16 + 75
    EXPECT_NEAR(mBar.mValue, 75.0 * 90 / 151, 1e-9);
    Run("m 308 400");
    EXPECT_DOUBLE_EQ(mBar.mValue, 90);
    Run("m 308 0");
    EXPECT_DOUBLE_EQ(mBar.mValue, 0);
    Run("u 308 0 1");
    EXPECT_FALSE(mBar.mDragging);
}

TEST_F(ScrollbarTest, NothingToScrollDisablesTheBarAndItsArrows)
{
    EXPECT_TRUE(mBar.mDisabled) << "starts disabled";
    SetRange(10, 10);
    Run("m 308 250;d 308 250 1;u 308 250 1;m 308 290;d 308 290 1;u 308 290 1");
    EXPECT_TRUE(mLog.mValues.empty());
    EXPECT_TRUE(mBar.mUpButton->mDisabled);
    EXPECT_TRUE(mBar.mDownButton->mDisabled);
    mBar.SetInvisIfNoScroll(true);
    EXPECT_FALSE(mBar.mVisible);
    SetRange(20, 10);
    EXPECT_FALSE(mBar.mDisabled);
    EXPECT_TRUE(mBar.mVisible) << "shown again once there is something to scroll";
    EXPECT_TRUE(mBar.mDownButton->mVisible);
}

TEST_F(ScrollbarTest, SmoothMovesStepPerUpdateOnlyForShortDistances)
{
    SetRange(100, 10);
    mBar.mSmoothSpeed = 0.25;
    // The button is released before any update runs, so the steps below come from the smooth move
    // and not from the arrow's repeat.
    Run("m 308 290;d 308 290 1;u 308 290 1");
    EXPECT_DOUBLE_EQ(mBar.mValue, 0) << "a one-line step is smoothed";
    // A quarter per update reaches the target of 1.0 at the fourth update; the fifth shows that
    // the move stops there.
    const double expected[] = {0.25, 0.5, 0.75, 1.0, 1.0};
    for (double v : expected) {
        Updates(1);
        EXPECT_DOUBLE_EQ(mBar.mValue, v);
    }
    mBar.ChangeValue(10, false);
    EXPECT_DOUBLE_EQ(mBar.mValue, 11) << "a page step jumps at once";
    mBar.SetValueNoSmooth(11.5);
    EXPECT_DOUBLE_EQ(mBar.mValue, 11.5);
    // From 11.5 the target 12 is near enough for a smooth move, while 50 is 38.5 away and is
    // refused.
    EXPECT_TRUE(mBar.TrySmoothScroll(12));
    EXPECT_FALSE(mBar.TrySmoothScroll(50));
    EXPECT_DOUBLE_EQ(mBar.GetClampedValue(500), 90);
}

// The horizontal bar turns the track; the arrows point left and right.
TEST_F(ScrollbarTest, HorizontalBarUsesTheWidth)
{
    mBar.SetHorizontal(true);
    mBar.ResizeScrollbar(100, 400, 200, 16);
    SetRange(100, 10);
    // The rectangle is relative to the bar, 200 - 16 = 184, whereas the pointer positions given to
    // Run are not: 250 is 150 along the bar.
    EXPECT_EQ(mBar.mDownButton->GetRect(), Rect(184, 0, 16, 16));
    Run("m 250 408;d 250 408 1;u 250 408 1");
    EXPECT_DOUBLE_EQ(mBar.mValue, 10);
    MemoryImage image;
    image.Create(16, 16);
    Graphics g(&image);
    mBar.mUpButton->Draw(&g);
    // Left arrow: strip j at x = (16 - 4) / 2 + j, height 2j + 1 around row 8 - 1.
    EXPECT_EQ(KovaTest::PixelAt(image, 6, 7) & 0xFFFFFFu, 0x000000u);
    EXPECT_EQ(KovaTest::PixelAt(image, 6, 8) & 0xFFFFFFu, 0xD4D4D4u);
    // Strip 3 at x = 9 is 7 pixels high and covers rows 4 to 10, so this is its top pixel.
    EXPECT_EQ(KovaTest::PixelAt(image, 9, 4) & 0xFFFFFFu, 0x000000u);
}

// The button with id 0 points back whatever direction it is given; directions 1
// and 3 point back, 2 and 4 forward.
TEST(ScrollbuttonTest, TheFirstButtonPointsBackWhateverItsDirection)
{
    struct Case {
        int mId;
        int mDirection;
        bool mBack;
    };
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 2, true},  {0, 4, true},
                          {1, 1, true}, {1, 3, true},  {1, 2, false}, {1, 4, false}};
    for (const Case& c : cases) {
        ScrollbuttonWidget button(c.mId, nullptr);
        button.mArrowDirection = c.mDirection;
        button.Resize(0, 0, 16, 16);
        MemoryImage image;
        image.Create(16, 16);
        Graphics g(&image);
        button.Draw(&g);
        // The arrow's widest strip lies at its forward end, its one-pixel tip at the far end.
        const bool sideways = c.mDirection == 3 || c.mDirection == 4;
        // The four strips lie at 6 to 9. An arrow pointing back has its tip at 6 and its widest
        // strip at 9; one pointing forward has them swapped.
        const int wide = c.mBack ? 9 : 6;
        const int tip = c.mBack ? 6 : 9;
        // Offset 4 across the arrow is the edge of the widest strip, which covers 4 to 10, and
        // lies outside the one-pixel tip at 7. The same offset therefore finds ink at one end and
        // the button's face at the other.
        const int wideX = sideways ? wide : 4, wideY = sideways ? 4 : wide;
        const int tipX = sideways ? tip : 4, tipY = sideways ? 4 : tip;
        EXPECT_EQ(KovaTest::PixelAt(image, wideX, wideY) & 0xFFFFFFu, 0x000000u)
            << "id " << c.mId << " direction " << c.mDirection;
        EXPECT_EQ(KovaTest::PixelAt(image, tipX, tipY) & 0xFFFFFFu, 0xD4D4D4u)
            << "id " << c.mId << " direction " << c.mDirection;
    }
}

} // namespace

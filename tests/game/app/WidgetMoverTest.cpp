// The widget mover: delays, steps, replacement and cancelling of moves, and
// that it never touches a widget after it was removed.

#include "game/app/WidgetMover.h"

#include "KovaAppFramework/widgets/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Kova;

// Drives a WidgetMover by hand, one Update call at a time, and checks where the widgets stand and
// how many moves are still listed. The table of paths runs through one parameterized test that
// compares the position after each update, while the single tests cover moves that finish at once,
// replace each other or are cancelled. The tests own the widgets and hand the mover raw pointers,
// so a widget has to leave through RemoveWidget before it is destroyed.
std::unique_ptr<Widget> WidgetAt(int x, int y)
{
    auto widget = std::make_unique<Widget>();
    widget->Resize(x, y, 10, 10);
    return widget;
}

struct PathCase
{
    const char* mName;
    int mFromX, mFromY, mToX, mToY, mSteps, mDelay;
    /// Positions after updates 1, 2, ...
    std::vector<std::pair<int, int>> mPath;
    // Moves still listed after the last entry of mPath. It is 1 where the path ends early, as in
    // StillRunning with 3 steps but 2 updates.
    size_t mMovesLeft;
};

class MoverPathTest : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(MoverPathTest, FollowsThePath)
{
    const PathCase& c = GetParam();
    auto widget = WidgetAt(c.mFromX, c.mFromY);
    WidgetMover mover;
    mover.MoveWidget(widget.get(), c.mToX, c.mToY, c.mSteps, c.mDelay);
    for (size_t i = 0; i < c.mPath.size(); ++i)
    {
        mover.Update();
        EXPECT_EQ(std::make_pair(widget->mX, widget->mY), c.mPath[i]) << "after update " << i + 1;
    }
    EXPECT_EQ(mover.GetMoves().size(), c.mMovesLeft);
    EXPECT_EQ(widget->mWidth, 10) << "moving keeps the size";
}

const PathCase kPathCases[] = {
    {"FourSteps", 0, 0, 100, 40, 4, 0, {{25, 10}, {50, 20}, {75, 30}, {100, 40}}, 0},
    {"DelayTwoThenTwoSteps", 0, 0, 10, 10, 2, 2, {{0, 0}, {0, 0}, {5, 5}, {10, 10}}, 0},
    {"NoStepsAfterADelayJumps", 5, 5, 50, 60, 0, 3, {{5, 5}, {5, 5}, {50, 60}}, 0},
    {"TruncatedTowardZero", 0, 0, -10, 10, 3, 0, {{-3, 3}, {-6, 6}, {-10, 10}}, 0},
    {"StillRunning", 0, 0, 30, 0, 3, 0, {{10, 0}, {20, 0}}, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, MoverPathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST(WidgetMoverTest, HundredStepsHalfwayThenExact)
{
    auto widget = WidgetAt(0, 0);
    WidgetMover mover;
    ASSERT_NE(mover.MoveWidget(widget.get(), 333, -77, 100, 0), nullptr);
    for (int i = 0; i < 50; ++i)
        mover.Update();
    // Half of 333 is 166.5 and half of -77 is -38.5; both lose their fraction toward zero, so
    // rounding down would fail here with -39.
    EXPECT_EQ(widget->mX, 166);
    EXPECT_EQ(widget->mY, -38);
    for (int i = 0; i < 50; ++i)
        mover.Update();
    EXPECT_EQ(widget->mX, 333);
    EXPECT_EQ(widget->mY, -77);
    EXPECT_TRUE(mover.GetMoves().empty());
}

TEST(WidgetMoverTest, NoStepsNoDelayMovesAtOnce)
{
    auto widget = WidgetAt(1, 2);
    WidgetMover mover;
    EXPECT_EQ(mover.MoveWidget(widget.get(), 30, 40, 0, 0), nullptr);
    EXPECT_EQ(widget->mX, 30);
    EXPECT_EQ(widget->mY, 40);
    EXPECT_TRUE(mover.GetMoves().empty());
}

TEST(WidgetMoverTest, MoveToOwnPositionCancelsPendingMoves)
{
    auto widget = WidgetAt(7, 8);
    WidgetMover mover;
    mover.MoveWidget(widget.get(), 100, 100, 10, 0);
    // No update has run yet, so the widget still stands at (7, 8) and there is nothing to queue,
    // but the earlier move has to go.
    EXPECT_EQ(mover.MoveWidget(widget.get(), 7, 8, 10, 0), nullptr);
    EXPECT_TRUE(mover.GetMoves().empty());
    for (int i = 0; i < 20; ++i)
        mover.Update();
    EXPECT_EQ(widget->mX, 7);
}

TEST(WidgetMoverTest, SecondMoveReplacesFirstOthersGoOn)
{
    auto a = WidgetAt(0, 0);
    auto b = WidgetAt(0, 0);
    WidgetMover mover;
    mover.MoveWidget(a.get(), 100, 0, 10, 0);
    mover.MoveWidget(b.get(), 0, 100, 10, 0);
    mover.Update();
    mover.MoveWidget(a.get(), 20, 0, 2, 0); // from where it stands now (10, 0)
    ASSERT_EQ(mover.GetMoves().size(), 2u);
    for (int i = 0; i < 2; ++i)
        mover.Update();
    // The new move covers 10 to 20 in two steps and is done. The other widget has had three
    // updates of 10 each and is still under way.
    EXPECT_EQ(a->mX, 20);
    EXPECT_EQ(b->mY, 30);
    EXPECT_EQ(mover.GetMoves().size(), 1u);
}

TEST(WidgetMoverTest, RemovedWidgetIsNeverTouchedAgain)
{
    // Under the sanitizer build a touch of the freed widget fails the test.
    auto widget = WidgetAt(0, 0);
    auto other = WidgetAt(0, 0);
    WidgetMover mover;
    // The delay of 5 means this move is still waiting when its widget is removed.
    mover.MoveWidget(widget.get(), 100, 100, 10, 5);
    mover.MoveWidget(other.get(), 50, 0, 5, 0);
    mover.RemoveWidget(widget.get());
    widget.reset();
    for (int i = 0; i < 20; ++i)
        mover.Update();
    EXPECT_EQ(other->mX, 50);
    EXPECT_TRUE(mover.GetMoves().empty());
}

} // namespace

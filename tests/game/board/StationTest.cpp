// The station base: placement with and without a home position, the flash
// and fade timers that drive the highlight, and click rectangles.

#include "game/board/Station.h"
#include "game/items/Item.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

// Records the moves its picture parts would make.
class PartsStation : public Station
{
public:
    // SetPosition fills in the two deltas before it calls this hook, so each entry is one reported
    // move.
    void ApplyMoveDelta() override { mMoves.emplace_back(mMoveDX, mMoveDY); }
    std::vector<std::pair<int, int>> mMoves;
};

TEST(StationTest, UnplacedStationMovesNothing)
{
    RefHandle<PartsStation> station(new PartsStation);
    EXPECT_EQ(station->GetPosition().mX, 0.0f);
    EXPECT_EQ(station->mLastX, kNoPosition);
    EXPECT_EQ(station->mHomeX, kNoPosition);
    station->SetPosition(12.9f, 40.2f);
    // Coordinates are cut to whole pixels, not rounded: 12.9 becomes 12.
    EXPECT_EQ(station->mX, 12);
    EXPECT_EQ(station->mY, 40);
    EXPECT_TRUE(station->mMoves.empty());
    EXPECT_EQ(station->mMoveDX, 0);
    // With no home to return to, the reset leaves the station where it is.
    station->ResetPosition();
    EXPECT_EQ(station->mX, 12);
}

TEST(StationTest, HomePositionMovesThePartsByTheDifference)
{
    RefHandle<PartsStation> station(new PartsStation);
    station->mHomeX = station->mLastX = 100;
    station->mHomeY = station->mLastY = 200;
    station->SetPosition(130, 190);
    station->SetPosition(135, 195);
    // Each move is the step from the last position: 130 to 135 gives 5, not 35. The home offset
    // below is the total from home, 135 - 100 = 35 and 195 - 200 = -5.
    const std::vector<std::pair<int, int>> want = {{30, -10}, {5, 5}};
    EXPECT_EQ(station->mMoves, want);
    EXPECT_EQ(station->mHomeOffsetX, 35);
    EXPECT_EQ(station->mHomeOffsetY, -5);
    station->ResetPosition();
    EXPECT_EQ(station->mX, 100);
    EXPECT_EQ(station->mY, 200);
    // The reset puts the coordinates back without reporting a third move.
    EXPECT_EQ(station->mMoves.size(), 2u);
}

TEST(StationTest, FlashOfThreeBlinksThreeTimes)
{
    RefHandle<Station> station(new Station);
    station->Flash(3);
    // Each blink takes 40 ticks, and the counter starts at 3 * 40 - 1 = 119.
    EXPECT_EQ(station->mFlashTicks, 119);
    std::string shown;
    for (int counter = 119; counter >= 0; --counter) {
        ASSERT_EQ(station->mFlashTicks, counter);
        const bool on = station->IsHighlightShown();
        // The light is on in the last 20 ticks of each 40, so 99 down to 80 is lit. Counter 0 is
        // the exception, because the flash is over by then.
        const bool want = (counter >= 80 && counter <= 99) || (counter >= 40 && counter <= 59) ||
                          (counter >= 1 && counter <= 19);
        EXPECT_EQ(on, want) << counter;
        station->Update();
    }
    EXPECT_EQ(station->mFlashTicks, 0);
}

TEST(StationTest, AppearAlphaFadesOverTheLastTwentyTicks)
{
    RefHandle<Station> station(new Station);
    // Below 20 ticks the alpha falls in proportion, 200 * 10 / 20 = 100. From 20 up it is full,
    // and 0 means no fade is running.
    const std::pair<int, int> cases[] = {{0, 200}, {40, 200}, {20, 200}, {10, 100}, {1, 10}};
    for (const auto& [fade, want] : cases) {
        station->mHighlightFadeTicks = fade;
        EXPECT_EQ(station->GetAppearAlpha(200), want) << fade;
    }
    station->mHighlightFadeTicks = 5;
    station->mHighlighted = true;
    // A highlighted station shows at full strength even with a fade of 5 ticks left.
    EXPECT_EQ(station->GetHighlightAlpha(), 255);
}

TEST(StationTest, ClickRectangleDecidesHitsAndDistance)
{
    RefHandle<Station> station(new Station);
    RefHandle<Item> item(new Item(ItemType(5)));
    EXPECT_FALSE(station->HitTestItem(nullptr, 0, 0));
    station->mClickRect = Rect(10, 20, 30, 40);
    // The left and top edges belong to the rectangle, the right and bottom ones do not: x runs
    // from 10 to 39 and y from 20 to 59.
    const struct
    {
        int mX, mY;
        bool mHit;
    } cases[] = {{10, 20, true}, {39, 59, true}, {40, 20, false}, {10, 60, false}, {9, 30, false}};
    for (const auto& c : cases)
        EXPECT_EQ(station->HitTestItem(item.Get(), c.mX, c.mY), c.mHit) << c.mX << "," << c.mY;
    // Centre (25, 40).
    EXPECT_EQ(station->DistanceSquaredToClick(item.Get(), 28, 44), 25);
}

TEST(StationTest, DefaultsOfTheContract)
{
    RefHandle<Station> station(new Station);
    station->SetBasePosition(50, 60);
    // The default rectangle is built around the base position, starting 30 to the left and 30
    // above it.
    const Rect r = station->GetRect();
    EXPECT_EQ(r.mX, 20);
    EXPECT_EQ(r.mY, 30);
    EXPECT_EQ(r.mWidth, 60);
    // The plain station refuses items, drops and takes, even a take right at its base position.
    EXPECT_FALSE(station->CanAcceptItem(nullptr, nullptr));
    EXPECT_FALSE(station->DropItem(nullptr, true, nullptr));
    EXPECT_FALSE(station->TakeItemAt(50, 60, true));
    EXPECT_EQ(station->GetDropPoint().mX, 50.0f);
    station->SetMachineType(7);
    EXPECT_EQ(station->mMachineType, 7);
}

} // namespace

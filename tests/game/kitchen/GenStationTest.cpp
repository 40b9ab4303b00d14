// The generator station: slots filled at level start, the button's hover
// and click, the refill delay and the boost that ends a refill at once.

#include "game/items/Item.h"
#include "game/kitchen/GenStation.h"
#include "tests/game/board/RecordingSounds.h"
#include "tests/kova/app/TestApp.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

// Builds a station of item type 7 with two slots, both full when a test begins. The tests empty a
// slot with TakeItem, then either go through hover, click and Update or drop an item back, and
// read the outcome from the slots and the recorded sounds.
class GenStationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGen->mX = 100;
        mGen->mY = 100;
        mGen->AddSlot(-20, 10);
        mGen->AddSlot(20, 10);
        // Position and slots come first because the filled items stand at station plus offset: 100
        // - 20 = 80.
        mGen->OnLevelStart(nullptr);
    }
    int ItemCount()
    {
        std::vector<Item*> items;
        mGen->GetItems(items);
        return int(items.size());
    }

    // Destruction runs in reverse, so the station goes before the sound scope, and the scope
    // before the app it was given.
    KovaTest::TestApp mApp;
    KovaTest::ScopedRecordingSounds mScope{mApp};
    RefHandle<GenStation> mGen{new GenStation(7)};
};

TEST_F(GenStationTest, LevelStartFillsEverySlotAtItsPlace)
{
    ASSERT_EQ(ItemCount(), 2);
    EXPECT_EQ(mGen->mSlots[0].mItem->mX, 80.0f);
    EXPECT_EQ(mGen->mSlots[1].mItem->mY, 110.0f);
    EXPECT_EQ(mGen->mSlots[1].mItem->mType, 7);
    EXPECT_FALSE(mGen->HandleHover(100, 100)) << "no button while every slot is full";
}

TEST_F(GenStationTest, ClickRefillsAfterTheDelayOrAtOnceWhenBoosted)
{
    for (bool boostMidway : {false, true}) {
        RefHandle<Item> taken = mGen->TakeItem(mGen->mSlots[0].mItem.Get());
        ASSERT_TRUE(taken);
        ASSERT_TRUE(mGen->HandleHover(100, 100));
        EXPECT_FALSE(mGen->HandleHover(100, 140)) << "more than 20 pixels away";
        ASSERT_TRUE(mGen->HandleHover(110, 100));
        ASSERT_TRUE(mGen->HandleClick(110, 100));
        EXPECT_EQ(ItemCount(), 0) << "the old items go";
        // The count runs on across both passes: each click adds one sound and the first pass's
        // refill adds none.
        EXPECT_EQ(mScope.mSounds.PlayedIds().size(), boostMidway ? 2u : 1u);
        int ticks = 0;
        // The cap of 500 turns a refill that never comes into a failed check instead of a hang.
        while (ItemCount() == 0 && ticks < 500) {
            // Set after five updates, the boost makes the sixth one refill, hence 6 ticks.
            if (boostMidway && ticks == 5)
                mGen->SetSpeedBoost(true);
            mGen->mHighlighted = true;
            mGen->Update();
            ++ticks;
        }
        EXPECT_EQ(ticks, boostMidway ? 6 : 199) << boostMidway;
        EXPECT_EQ(ItemCount(), 2);
        mGen->SetSpeedBoost(false);
    }
}

TEST_F(GenStationTest, DropsFillTheFirstFreeSlot)
{
    RefHandle<Item> taken = mGen->TakeItem(mGen->mSlots[1].mItem.Get());
    RefHandle<Item> other(new Item(8));
    other->SetXY(100, 100);
    float d = 0;
    EXPECT_FALSE(mGen->CanAcceptItem(other.Get(), &d)) << "another type";
    taken->SetXY(100, 189);
    EXPECT_TRUE(mGen->CanAcceptItem(taken.Get(), &d));
    taken->SetXY(100, 190);
    EXPECT_FALSE(mGen->CanAcceptItem(taken.Get(), &d)) << "90 pixels away";
    // The item is still 90 pixels away, so DropItem succeeds where CanAcceptItem has just refused.
    ASSERT_TRUE(mGen->DropItem(taken.Get(), false, nullptr));
    EXPECT_EQ(mGen->mSlots[1].mItem.Get(), taken.Get());
    EXPECT_EQ(taken->mX, 120.0f);
    EXPECT_FALSE(mGen->DropItem(taken.Get(), true, nullptr)) << "no free slot";
}

} // namespace

// The toaster: which slot a drop fills, swaps and combinations with the
// finished toast, the toasting lengths and sounds, the power-up's restart,
// the held muffin's side view and what a click takes out.

#include "game/app/GameQueries.h"
#include "game/board/AvailableItems.h"
#include "game/board/Board.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/DishHelpers.h"
#include "game/items/ItemCombiner.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/Toaster.h"
#include "game/kitchen/ToasterItem.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/kitchen/KitchenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Kova;
using KovaTest::LessonBoard;
using KovaTest::BoxItem;

// Drives a toaster tick by tick with raw, finished and combined items and checks its slots,
// positions, sounds and reports. A drop puts an item in slot 0 or 1 by the side it lands on; each
// Update then advances that slot's progress towards its duration, and at the end the item itself
// changes to its toasted type. Tests mostly reach the end through Run, while Finish skips the
// ticks. The item combiner, the automatic placement flag and the current board state are globals
// shared with other tests, so the fixture puts them back after each test.
class ToasterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterToasterItem();
        gItemCombiner.CreatePrototypes();
        mToaster->SetBasePosition(200, 300);
    }
    void TearDown() override
    {
        // The toaster lets go of its items before the combiner and the globals are cleared.
        mToaster.Reset();
        gItemCombiner.Clear();
        ItemCombiner::SetToasterPrototypeMaker(nullptr);
        // A failed ASSERT leaves a test at once, possibly with automatic placement still on, so
        // the flag is cleared here too.
        gAutoPlacing = false;
        SetCurrentBoardState(nullptr);
    }
    // A raw item dropped dx from the anchor.
    RefHandle<Item> Raw(ItemType type, float dx = 0)
    {
        // The sign of dx picks the side: zero and above is slot 1, below zero is slot 0, as long
        // as that slot is free.
        return RefHandle<Item>(new BoxItem(type, 200 + dx, 300, 30, 20, 12));
    }
    bool Drop(const RefHandle<Item>& item, RefHandle<Item>* hand = nullptr)
    {
        return mToaster->DropItem(item.Get(), false, hand);
    }
    void Run(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            mToaster->Update();
    }
    // Sets the progress to its end without an Update, so the counts have to be refreshed by hand.
    // The item keeps its raw type, because the change to the toasted type happens during Update.
    void Finish(int slot) { mToaster->mProgress[slot] = mToaster->mDuration[slot]; mToaster->CountSlots(); }

    KovaTest::ScopedCoords mCoords{"<Item type=\"Sandwich\"/>"};
    KovaTest::ScopedSoundIds mSoundIds{SOUND_TOASTER_DROP_ID, SOUND_TOASTER_DONE_ID, SOUND_TOASTER_TICK_ID};
    RefHandle<Toaster> mToaster{new Toaster()};
};

TEST_F(ToasterTest, RawItemGoesToTheSideItWasDroppedOn)
{
    struct Case
    {
        float mDX;
        bool mOtherToasting; // the slot on that side already toasts
        int mSlot;
    };
    // A drop exactly on the anchor counts as the right side. When the wanted side already toasts,
    // the drop goes to the other slot: dx 0 then lands in slot 0, and dx -1 in slot 1.
    const Case cases[] = {{0, false, 1}, {15, false, 1}, {0, true, 0}, {-1, false, 0}, {-1, true, 1}};
    for (const Case& c : cases) {
        mToaster = RefHandle<Toaster>(new Toaster());
        mToaster->SetBasePosition(200, 300);
        // The same rule as the toaster's, zero included, so that the first slice lands on the side
        // the case wants busy.
        const int side = c.mDX >= 0 ? 1 : 0;
        if (c.mOtherToasting) {
            ASSERT_TRUE(Drop(Raw(ITEM_Bread, side == 1 ? 5.0f : -5.0f)));
        }
        RefHandle<Item> bread = Raw(ITEM_Bread, c.mDX);
        ASSERT_TRUE(Drop(bread)) << c.mDX;
        EXPECT_EQ(mToaster->mSlotItem[c.mSlot].Get(), bread.Get()) << c.mDX << " " << c.mOtherToasting;
    }
    // Relies on the last case having filled both slots: one with the first slice, the other with
    // the case's own bread.
    EXPECT_EQ(mToaster->mEmptyCount, 0);
    EXPECT_FALSE(Drop(Raw(ITEM_Bread))) << "both slots toasting";
    EXPECT_FALSE(Drop(Raw(ITEM_Toast))) << "nothing to toast and nothing finished";
}

TEST_F(ToasterTest, BreadOnTheToastSideSwapsUnlessPlacedAutomatically)
{
    for (bool automatic : {false, true}) {
        mToaster = RefHandle<Toaster>(new Toaster());
        mToaster->SetBasePosition(200, 300);
        RefHandle<Item> first = Raw(ITEM_Bread, 10);
        ASSERT_TRUE(Drop(first));
        ASSERT_EQ(mToaster->mSlotItem[1].Get(), first.Get());
        // Enough ticks to finish slot 1 while slot 0 stays empty, so the next bread can either
        // swap with the toast or take the free slot.
        Run(Toaster::kToastTicks);
        ASSERT_EQ(first->mType, ITEM_Toast);
        gAutoPlacing = automatic;
        RefHandle<Item> bread = Raw(ITEM_Bread, 10);
        RefHandle<Item> hand;
        // By hand, the bread takes slot 1 and the toast comes back through the hand handle. The
        // automatic drop passes no hand, so there is nowhere to put a swapped toast.
        ASSERT_TRUE(mToaster->DropItem(bread.Get(), false, automatic ? nullptr : &hand));
        gAutoPlacing = false;
        if (automatic) {
            EXPECT_EQ(mToaster->mSlotItem[0].Get(), bread.Get()) << "automatic placement fills the empty slot";
            EXPECT_EQ(mToaster->mSlotItem[1].Get(), first.Get());
        } else {
            EXPECT_EQ(hand.Get(), first.Get()) << "the toast goes to the hand";
            EXPECT_EQ(mToaster->mSlotItem[1].Get(), bread.Get());
            EXPECT_FALSE(mToaster->mSlotItem[0]);
            EXPECT_TRUE(first->mIconsOn);
        }
    }
}

TEST_F(ToasterTest, BothFinishedHandsBackTheNearestToast)
{
    // The offsets put one slice in each slot, left in slot 0 and right in slot 1, and both finish
    // on the same tick.
    RefHandle<Item> left = Raw(ITEM_Bread, -10), right = Raw(ITEM_Bread, 10);
    ASSERT_TRUE(Drop(left));
    ASSERT_TRUE(Drop(right));
    Run(Toaster::kToastTicks);
    ASSERT_EQ(mToaster->mDoneCount, 2);
    // Placed one pixel from where the right toast rests, not at the raw drop offset, so the right
    // toast is clearly the nearer one.
    RefHandle<Item> bread(new BoxItem(ITEM_Bread, right->mX + 1, right->mY));
    RefHandle<Item> hand;
    ASSERT_TRUE(mToaster->DropItem(bread.Get(), false, &hand));
    EXPECT_EQ(hand.Get(), right.Get());
    // The new bread goes into the slot its toast has just left; the other toast stays where it is.
    EXPECT_EQ(mToaster->mSlotItem[1].Get(), bread.Get());
    EXPECT_EQ(mToaster->mSlotItem[0].Get(), left.Get());
}

TEST_F(ToasterTest, LoadOfTwoFillsBothSlots)
{
    RefHandle<Item> load;
    RefHandle<Item> a = Raw(ITEM_Bread), b = Raw(ITEM_WaffleRaw);
    ASSERT_TRUE(CombineItemsGlobal(*a, *b, false, load));
    ASSERT_EQ(load->mType, ITEM_ToasterLoad);
    RefHandle<Item> c = Raw(ITEM_Bread);
    RefHandle<Item> third;
    EXPECT_FALSE(CombineItemsGlobal(*c, *load, true, third)) << "a load holds two";
    load->SetXY(200, 300);
    ASSERT_TRUE(Drop(load));
    EXPECT_EQ(mToaster->mEmptyCount, 0);
    // Sorted before comparing, since the test does not fix which part of the load goes into which
    // slot.
    std::vector<ItemType> types = {mToaster->mSlotItem[0]->mType, mToaster->mSlotItem[1]->mType};
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<ItemType>{ITEM_Bread, ITEM_WaffleRaw}));
    // Once in a slot, the item stands alone and no longer counts as part of the load.
    EXPECT_FALSE(mToaster->mSlotItem[0]->mIsPart);
    // With one slot toasting a load of two cannot go in.
    RefHandle<Toaster> other(new Toaster());
    other->SetBasePosition(200, 300);
    ASSERT_TRUE(other->DropItem(Raw(ITEM_Bread).Get(), false, nullptr));
    RefHandle<Item> load2, d = Raw(ITEM_Bread), e = Raw(ITEM_Bread);
    ASSERT_TRUE(CombineItemsGlobal(*d, *e, false, load2));
    load2->SetXY(200, 300);
    // One free slot is not enough: the load is refused whole and not split.
    EXPECT_FALSE(other->DropItem(load2.Get(), true, nullptr));
}

TEST_F(ToasterTest, ToastingLengthsAndTheirSounds)
{
    KovaTest::BoardHarness h;
    // Gives the toaster its board, whose sounds the harness records.
    mToaster->OnLevelStart(h.mBoard);
    RefHandle<Item> bread = Raw(ITEM_Bread);
    ASSERT_TRUE(Drop(bread));
    EXPECT_EQ(mToaster->mDuration[1], 250);
    ASSERT_TRUE(mToaster->mLoopSound) << "the tick loop runs";
    for (int t = 1; t <= 250; ++t) {
        // Counting the sounds before the tick tells a pop played in this tick from one played
        // earlier.
        const size_t before = h.mSounds.PlayedIds().size();
        mToaster->Update();
        h.mBoard->GetSounds().Update();
        const std::vector<int> played = h.mSounds.PlayedIds();
        const bool pop = played.size() > before && played.back() == SOUND_TOASTER_DONE;
        // The pop sounds at tick 230, 20 ticks before the 250 are over, and the item stays bread
        // until tick 250.
        EXPECT_EQ(pop, t == 230) << t;
        EXPECT_EQ(bread->mType, t < 250 ? ITEM_Bread : ITEM_Toast) << t;
    }
    // The loop sound goes one tick after the item finishes, not on the finishing tick itself.
    mToaster->Update();
    EXPECT_FALSE(mToaster->mLoopSound) << "released once nothing toasts";

    mToaster->SetSpeedBoost(true);
    h.mApp.mUpdateCount += 10; // past the pop's repeat gap
    const size_t before = h.mSounds.PlayedIds().size();
    RefHandle<Item> waffle = Raw(ITEM_WaffleRaw, -5);
    ASSERT_TRUE(Drop(waffle));
    h.mBoard->GetSounds().Update();
    EXPECT_EQ(mToaster->mDuration[0], 10);
    EXPECT_FALSE(mToaster->mLoopSound) << "no loop under the power-up";
    ASSERT_GT(h.mSounds.PlayedIds().size(), before);
    // With the boost on, the done sound is the first one after the drop and comes without a single
    // toaster Update.
    EXPECT_EQ(h.mSounds.PlayedIds()[before], SOUND_TOASTER_DONE);

    LessonBoard lesson;
    SetCurrentBoardState(&lesson);
    RefHandle<Toaster> other(new Toaster());
    other->SetSpeedBoost(true);
    ASSERT_TRUE(other->DropItem(Raw(ITEM_Bread).Get(), false, nullptr));
    // The lesson's length wins over the boost: 100 ticks, not 10.
    EXPECT_EQ(other->mDuration[1], 100) << "a lesson toasts 100 ticks even boosted";
}

TEST_F(ToasterTest, BoostRestartsASlotAt239ButNotAt240)
{
    // At 239 ticks the boost starts the slot again from 0 with a length of 10. At 240 the progress
    // is kept and the last 10 of the 250 ticks run as usual. Either way, 10 more ticks finish the
    // item.
    for (int at : {239, 240}) {
        mToaster = RefHandle<Toaster>(new Toaster());
        ASSERT_TRUE(Drop(Raw(ITEM_Bread)));
        Run(at);
        mToaster->SetSpeedBoost(true);
        if (at == 239) {
            EXPECT_EQ(mToaster->mProgress[1], 0);
            EXPECT_EQ(mToaster->mDuration[1], 10);
            Run(10);
        } else {
            EXPECT_EQ(mToaster->mProgress[1], 240);
            Run(10);
        }
        EXPECT_TRUE(mToaster->IsFinished(1)) << at;
    }
}

TEST_F(ToasterTest, HeldRawMuffinShowsItsSideNearTheToaster)
{
    KovaTest::BoardHarness h;
    mToaster->OnLevelStart(h.mBoard);
    h.mBoard->mHeld = RefHandle<Item>(new Item(ITEM_EnglishMuffinRaw));
    // 99 pixels from the toaster at x 200 shows the side view; at exactly 100 the normal look
    // returns.
    h.mBoard->mHeld->SetXY(299, 300);
    mToaster->Update();
    EXPECT_EQ(h.mBoard->mHeld->mDisplayType, ITEM_EnglishMuffinRawSide);
    h.mBoard->mHeld->SetXY(300, 300);
    mToaster->Update();
    EXPECT_EQ(h.mBoard->mHeld->mDisplayType, ITEM_EnglishMuffinRaw);
    h.mBoard->mHeld.Reset();
}

TEST_F(ToasterTest, ClickTakesOnlyFinishedItems)
{
    RefHandle<Item> bread = Raw(ITEM_Bread);
    ASSERT_TRUE(Drop(bread));
    // Read after the drop, because the toaster moves the item to its slot.
    const int x = int(bread->mX), y = int(bread->mY);
    EXPECT_FALSE(mToaster->TakeItemAt(x, y, false)) << "a toasting item hands out nothing";
    Run(Toaster::kToastTicks);
    // Read again, since the finished item rests at another height than it had at the drop.
    const int fx = int(bread->mX), fy = int(bread->mY);
    // With true the call only looks: the item is returned but stays in its slot. The later call
    // with false takes it out.
    RefHandle<Item> peek = mToaster->TakeItemAt(fx, fy, true);
    EXPECT_EQ(peek.Get(), bread.Get());
    EXPECT_TRUE(mToaster->mSlotItem[1]);
    std::vector<Item*> items;
    mToaster->GetItems(items);
    EXPECT_EQ(items, std::vector<Item*>{bread.Get()});
    RefHandle<Item> taken = mToaster->TakeItemAt(fx, fy, false);
    EXPECT_EQ(taken.Get(), bread.Get());
    EXPECT_EQ(mToaster->mEmptyCount, 2);
    EXPECT_EQ(bread->mDisplayType, ITEM_Toast) << "the normal look is back";
}

TEST_F(ToasterTest, ReleaseNeedsForceWhileToasting)
{
    RefHandle<Item> bread = Raw(ITEM_Bread);
    ASSERT_TRUE(Drop(bread));
    // Without force an unfinished item stays in the toaster, and TakeItem refuses it as well.
    EXPECT_FALSE(mToaster->ReleaseItem(bread.Get(), false));
    EXPECT_FALSE(mToaster->TakeItem(bread.Get()));
    EXPECT_TRUE(mToaster->ReleaseItem(bread.Get(), true));
    EXPECT_EQ(mToaster->mEmptyCount, 2);
}

TEST_F(ToasterTest, SlotItemSinksPopsAndRests)
{
    RefHandle<Item> bread = Raw(ITEM_Bread);
    ASSERT_TRUE(Drop(bread));
    // Slot 1's line: 300 - 13 + 16 = 303. The item is at 303 when dropped, at 297 after 10 ticks,
    // at 283 when popped up and at 297 again at the end.
    const float slotY = 300 - 13 + 16;
    EXPECT_FLOAT_EQ(bread->mX, 200 - 60 + 86);
    EXPECT_FLOAT_EQ(bread->mY, slotY) << "h = 0 at the drop";
    Run(10);
    EXPECT_FLOAT_EQ(bread->mY, slotY + 12 - 18);
    // Brings the total to 240 ticks, 10 short of the end.
    Run(230 - 10 + 10);
    EXPECT_FLOAT_EQ(bread->mY, slotY - 20) << "popped up 10 ticks before the end";
    Run(10);
    EXPECT_FLOAT_EQ(bread->mY, slotY + 12 - 18) << "back at rest";
}

TEST_F(ToasterTest, ToastedTypes)
{
    // Something already toasted has no further toasted type, so toast gives ITEM_TYPE_NONE.
    const std::pair<ItemType, ItemType> rows[] = {{ITEM_Bread, ITEM_Toast},
                                                  {ITEM_HashbrownRaw, ITEM_Hashbrown},
                                                  {ITEM_WaffleRaw, ITEM_Waffle},
                                                  {ITEM_EnglishMuffinRaw, ITEM_EnglishMuffin},
                                                  {ITEM_Toast, ITEM_TYPE_NONE}};
    for (const auto& [raw, toasted] : rows)
        EXPECT_EQ(Toaster::GetToastedType(raw), toasted) << raw;
}

} // namespace

namespace {

TEST_F(ToasterTest, ReportsToastingBreadAsToastAndFinishedToastAsItself)
{
    ASSERT_TRUE(Drop(Raw(ITEM_Bread, 10)));
    ASSERT_TRUE(Drop(Raw(ITEM_WaffleRaw, -10)));
    // Only the waffle in slot 0 is finished, and it is still typed as raw. The plan therefore
    // counts a raw waffle, while the bread still toasting in slot 1 counts as the toast it will
    // become.
    Finish(0);
    AvailableItems plan(nullptr);
    mToaster->ReportItems(&plan);
    EXPECT_EQ(plan.mTypeCounts[ITEM_Toast], 1);
    EXPECT_EQ(plan.mTypeCounts[ITEM_Bread], 0);
    EXPECT_EQ(plan.mTypeCounts[ITEM_WaffleRaw], 1) << "a finished slot reports its item's own type";
}

TEST_F(ToasterTest, LoadPartsCountAsToastedInAPlan)
{
    RefHandle<Item> load, a = Raw(ITEM_Bread), b = Raw(ITEM_HashbrownRaw);
    ASSERT_TRUE(CombineItemsGlobal(*a, *b, false, load));
    AvailableItems plan(nullptr);
    // A load is not counted as one item: each of its two parts is entered under its toasted type.
    plan.AddItem(load.Get(), ITEM_TYPE_NONE, nullptr);
    EXPECT_EQ(plan.mTypeCounts[ITEM_Toast], 1);
    EXPECT_EQ(plan.mTypeCounts[ITEM_Hashbrown], 1);
}

} // namespace

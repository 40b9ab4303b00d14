#pragma once
// Plays tutorial lessons through the harness as a player would: it waits
// for the step to be ready, closes the tip dialogs, and takes, drops and
// right-clicks items with mouse moves and presses only. Every move names
// the station and the item type, so a lesson reads as its list of moves.

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/Station.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/Item.h"
#include "game/kitchen/ConveyorBelt.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/ItemClickPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KovaTest {

class LessonPlayer {
public:
    explicit LessonPlayer(BoardHarness& harness) : mHarness(harness) {}

    /// Ticks (closing tip dialogs) until the condition holds; false after the limit.
    bool TickUntil(const std::function<bool()>& done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            CloseTip();
            if (done())
                return true;
            mHarness.Tick();
        }
        CloseTip();
        return done();
    }
    /// Waits for the step (entered and not waiting for a successor).
    bool WaitForStep(int step, int limit = 3000)
    {
        return TickUntil([this, step] { return Tutorial().GetStep() == step && !Tutorial().IsPending(); }, limit);
    }
    /// The player closes an open tip dialog; its title string index is noted.
    void CloseTip()
    {
        if (mHarness.mApp.GetDialog(15)) {
            mTips.push_back(Tutorial().mLastTipText);
            mHarness.mApp.KillDialog(15);
        }
    }

    Kova::Station* Named(const std::string& name) const { return mHarness.mBoard->FindStationByName(name); }

    /// The first item of the type on the named station (any type for 153).
    Kova::Item* ItemOn(const std::string& name, Kova::ItemType type) const
    {
        Kova::Station* station = Named(name);
        if (!station)
            return nullptr;
        std::vector<Kova::Item*> items;
        station->GetItems(items);
        for (Kova::Item* item : items)
            if (item && (type == Kova::ITEM_TYPE_NONE || item->mType == type))
                return item;
        return nullptr;
    }

    /// Waits until the item is on the station and clickable, then presses it (negative click: right).
    bool PressItem(const std::string& name, Kova::ItemType type, int click)
    {
        std::optional<Kova::Point> at;
        const bool found = TickUntil([&] {
            Kova::Item* item = ItemOn(name, type);
            at = item ? ClickPoint(*item) : std::nullopt;
            return at.has_value();
        });
        if (!found)
            return false;
        mHarness.Press(at->mX, at->mY, click);
        return true;
    }
    bool Take(const std::string& name, Kova::ItemType type) { return PressItem(name, type, 1); }
    bool RightClick(const std::string& name, Kova::ItemType type) { return PressItem(name, type, -1); }

    /// Drops the held item where it lands on the station's drop point (the middle of the belt).
    void DropOn(const std::string& name)
    {
        Kova::Station* station = Named(name);
        ASSERT_NE(station, nullptr) << name;
        if (auto* belt = dynamic_cast<Kova::ConveyorBelt*>(station))
            DropAt(belt->PositionAt(static_cast<float>(belt->PointCount() / 2)));
        else
            DropAt(station->GetDropPoint());
    }
    /// Drops the held item onto an item of the type on the station (to combine them).
    bool DropOnItem(const std::string& name, Kova::ItemType type)
    {
        Kova::Item* item = nullptr;
        if (!TickUntil([&] { return (item = ItemOn(name, type)) != nullptr; }))
            return false;
        DropAt(item->GetPosition());
        return true;
    }
    /// Drops the held item on the first seated customer.
    void DropOnCustomer()
    {
        Kova::Customer* customer = nullptr;
        ASSERT_TRUE(TickUntil([&] { return (customer = SeatedCustomer()) != nullptr; }));
        DropAt(customer->GetDropPoint());
    }
    Kova::Customer* SeatedCustomer() const
    {
        for (const Kova::CustomerSlot& slot : mHarness.mBoard->mSlots)
            if (slot.mCustomer && !slot.mCustomer->IsWalkingIn() && !slot.mCustomer->IsLeaving())
                return slot.mCustomer.Get();
        return nullptr;
    }
    bool Holding(Kova::ItemType type) const
    {
        return mHarness.mBoard->mHeld && (type == Kova::ITEM_TYPE_NONE || mHarness.mBoard->mHeld->mType == type);
    }
    Kova::TutorialMgr2& Tutorial() const { return *mHarness.mBoard->mTutorial; }

    /// The tip texts closed, in order.
    std::vector<int> mTips;

private:
    void DropAt(const Kova::FPoint& p)
    {
        const Kova::Board& board = *mHarness.mBoard;
        mHarness.Click(int(p.mX) - board.mGrabOffsetX, int(p.mY) - board.mGrabOffsetY);
    }

    BoardHarness& mHarness;
};

} // namespace KovaTest

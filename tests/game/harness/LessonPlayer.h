#pragma once
// Plays tutorial lessons through the harness as a player would: it waits
// for the step to be ready, closes the tip dialogs, and takes, drops and
// right-clicks items with mouse moves and presses only. Every move names
// the station and the item type, so a lesson reads as its list of moves.

#include "game/board/Board.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/Station.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/Item.h"
#include "game/items/SpecialItems.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/TipMeter.h"
#include "game/kitchen/TreatStation.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/ItemClickPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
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
            NoteReadyStep();
            if (done())
                return true;
            mHarness.Tick();
        }
        CloseTip();
        return done();
    }
    /// Lets the board run (closing tip dialogs).
    void Tick(int n) { (void)TickUntil([] { return false; }, n); }
    /// Waits for the step (entered and not waiting for a successor).
    bool WaitForStep(int step, int limit = 3000)
    {
        return TickUntil(
            [this, step] {
                const Kova::BubbleText* bubble = Tutorial().GetBubble();
                const bool shown = !mReadBubbles || !bubble || bubble->mAge >= kBubbleReadAge;
                return Tutorial().GetStep() == step && !Tutorial().IsPending() && shown;
            },
            limit);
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
        for (Kova::Item* item : Offered(*station))
            if (item && (type == Kova::ITEM_TYPE_NONE || item->mType == type))
                return item;
        return nullptr;
    }
    /// The items a station holds, with the tip meter's robot and the treat tray's plate.
    static std::vector<Kova::Item*> Offered(Kova::Station& station)
    {
        std::vector<Kova::Item*> items;
        station.GetItems(items);
        if (auto* meter = dynamic_cast<Kova::TipMeter*>(&station); meter && meter->mRobotItem)
            items.push_back(meter->mRobotItem.Get());
        if (auto* tray = dynamic_cast<Kova::TreatStation*>(&station); tray && tray->mTray)
            items.push_back(tray->mTray.Get());
        return items;
    }

    /// Waits until the item is on the station and clickable, then presses it (negative click: right).
    bool PressItem(const std::string& name, Kova::ItemType type, int click)
    {
        return PressFound([this, name, type] { return ItemOn(name, type); }, click);
    }
    bool Take(const std::string& name, Kova::ItemType type) { return PressItem(name, type, 1); }
    bool RightClick(const std::string& name, Kova::ItemType type) { return PressItem(name, type, -1); }

    /// Drops the held item where it lands on the station's drop point (the middle of the belt).
    void DropOn(const std::string& name)
    {
        Kova::Station* station = Named(name);
        ASSERT_NE(station, nullptr) << name;
        if (auto* belt = dynamic_cast<Kova::ConveyorBelt*>(station))
            DropAt(BeltDropPoint(*belt));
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
    /// A right click where the mouse is, with the held item (it is served or placed).
    void RightClickHeld() { mHarness.Press(mHarness.mBoard->mMouseX, mHarness.mBoard->mMouseY, -1); }
    /// Waits for the tip meter's button to show (full meter, robot risen) and clicks it.
    bool ClickTipMeterButton()
    {
        Kova::TipMeter* meter = mHarness.mBoard->mTipMeter.Get();
        if (!meter || !TickUntil([meter] {
                return meter->IsOnButton(10, 205) && meter->LaunchRobot(meter->mRobotItem.Get(), true);
            }))
            return false;
        mHarness.Click(10, 205);
        return true;
    }
    /// Right-clicks an item on the station that the customer wants (waiting for one to come).
    bool RightClickWanted(const std::string& name, Kova::Customer& customer)
    {
        return PressFound(
            [this, name, &customer]() -> Kova::Item* {
                Kova::Station* station = Named(name);
                for (Kova::Item* item : station ? Offered(*station) : std::vector<Kova::Item*>())
                    if (item && customer.WantsItem(item))
                        return item;
                return nullptr;
            },
            -1);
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
    /// The step, the hand and the seated customers, for a failure message.
    std::string Describe() const
    {
        const Kova::TutorialMgr2& t = Tutorial();
        std::string text = "step " + std::to_string(t.GetStep()) + " pending " + std::to_string(t.GetPendingStep());
        text += " held " + (mHarness.mBoard->mHeld ? std::to_string(mHarness.mBoard->mHeld->mType) : std::string("-"));
        for (const Kova::CustomerSlot& slot : mHarness.mBoard->mSlots)
            text += slot.mCustomer ? " customer" : " empty";
        if (Kova::Item* item = mHarness.mBoard->mHoveredItem.Get())
            text += " hovering " + std::to_string(item->mType);
        if (Kova::Station* station = mHarness.mBoard->mHoveredStation.Get())
            text += " on " + station->mName;
        const Kova::Board& b = *mHarness.mBoard;
        text += std::string(b.mPaused ? " paused" : "") + (b.mRunning ? "" : " stopped") +
                (mHarness.mApp.GetDialog(15) ? " tip" : "") + " mouse " + std::to_string(b.mMouseX) + "," +
                std::to_string(b.mMouseY);
        text += " sources " + t.mSources[0] + "," + t.mSources[1] + " targets " + t.mTargets[0] + "," + t.mTargets[1] +
                "," + t.mTargets[2];
        return text;
    }
    Kova::TutorialMgr2& Tutorial() const { return *mHarness.mBoard->mTutorial; }

    /// Called once for each step the lesson enters while the player waits, when the step is
    /// ready for the player (entered, nothing pending, no tip open), before the player's move.
    std::function<void(int step)> mOnStepReady;

    /// The tip texts closed, in order.
    std::vector<int> mTips;
    /// The player reads each bubble before acting (for pictures of every bubble).
    bool mReadBubbles = false;
    static constexpr int kBubbleReadAge = 20;

private:
    void NoteReadyStep()
    {
        const Kova::TutorialMgr2& t = Tutorial();
        const int step = t.GetStep();
        if (!mOnStepReady || mInHook || step == mLastReadyStep || t.IsPending() || !t.IsActive())
            return;
        mLastReadyStep = step;
        mInHook = true;
        struct Clear {
            bool& mFlag;
            ~Clear() { mFlag = false; }
        } clear{mInHook};
        mOnStepReady(step);
    }

    int mLastReadyStep = 0;
    bool mInHook = false;

    /// Waits for the item the finder names to be under the mouse in the board's hover scan (and,
    /// for a right click, to be one the board would serve or place), then presses.
    bool PressFound(const std::function<Kova::Item*()>& find, int click)
    {
        Kova::Board& board = *mHarness.mBoard;
        return TickUntil([&] {
            Kova::Item* item = find();
            const std::optional<Kova::Point> at = item ? ClickPoint(*item) : std::nullopt;
            if (!at)
                return false;
            mHarness.Send({0, InputEvent::Move, at->mX, at->mY, 0});
            mHarness.Tick();
            if (board.mHoveredItem.Get() != item || (click < 0 && !board.AutoServeItem(item, true)))
                return false;
            mHarness.Send({0, InputEvent::Down, at->mX, at->mY, click});
            mHarness.Send({0, InputEvent::Up, at->mX, at->mY, click});
            return true;
        });
    }
    /// From the middle of the belt upstream, the first point where the held item would go down.
    Kova::FPoint BeltDropPoint(Kova::ConveyorBelt& belt)
    {
        Kova::Board& board = *mHarness.mBoard;
        for (int index = belt.PointCount() / 2; index >= 0; index -= 20) {
            const Kova::FPoint p = belt.PositionAt(static_cast<float>(index));
            mHarness.Send({0, InputEvent::Move, int(p.mX) - board.mGrabOffsetX, int(p.mY) - board.mGrabOffsetY, 0});
            if (board.mHeld && belt.DropItem(board.mHeld.Get(), true, nullptr))
                return p;
        }
        return belt.PositionAt(static_cast<float>(belt.PointCount() / 2));
    }
    void DropAt(const Kova::FPoint& p)
    {
        const Kova::Board& board = *mHarness.mBoard;
        mHarness.Click(int(p.mX) - board.mGrabOffsetX, int(p.mY) - board.mGrabOffsetY);
    }

    BoardHarness& mHarness;
};

} // namespace KovaTest

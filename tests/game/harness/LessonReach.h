#pragma once
// Whether the step a lesson waits in can still be passed from the board as it
// is: what the step waits on is in the hand, on the board, in a machine or on
// its way (queued on the robot, a customer about to be seated). Read from the
// step's row and the board only, so that a lesson which waits on something
// that is not coming shows up whatever the player did before.

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/Station.h"
#include "game/board/TutorialMgr2.h"
#include "game/board/TutorialScript.h"
#include "game/items/ComplexItem.h"
#include "game/items/Item.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/Toaster.h"
#include "game/kitchen/TozzleTron.h"
#include "tests/game/harness/LessonPlayer.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace KovaTest {

class LessonReach {
public:
    LessonReach(Kova::Board& board, Kova::TutorialMgr2& tutorial) : mBoard(board), mTutorial(tutorial) {}

    /// Empty when the current step's wait can be met; else what it waits on that is not coming.
    /// A step moves on by any of its ways (its flags and its advances): one that can come is enough.
    std::string WhyStranded()
    {
        using namespace Kova;
        if (!mTutorial.IsActive() || mTutorial.IsPending())
            return "";
        const TutorialStep* row = FindTutorialStep(mTutorial.GetStep());
        if (!row)
            return "";
        std::vector<Way> ways;
        const unsigned f = row->mFlags;
        if (f & STEP_ADVANCE_ON_SERVE)
            ways.push_back(Way::Serve);
        if (f & STEP_ADVANCE_ON_TAKE)
            ways.push_back(Way::Take);
        if (f & STEP_ADVANCE_ON_DROP)
            ways.push_back(Way::Drop);
        if (f & STEP_ADVANCE_ON_TRASH)
            ways.push_back(Way::Trash);
        if (f & STEP_EXPECT_TIP_METER)
            ways.push_back(Way::Free);
        for (const TutorialAdvance& advance : row->mAdvances)
            if (advance.mOn != TRIGGER_NONE)
                ways.push_back(WayOf(advance.mOn));
        std::string reasons;
        for (Way way : ways) {
            const std::string why = WhyNot(way);
            if (why.empty())
                return "";
            reasons += (reasons.empty() ? "" : "; ") + why;
        }
        return reasons;
    }

private:
    enum class Way { Free, Serve, Take, Change, Drop, Done, Trash, Leave, Sampler };

    static Way WayOf(Kova::TutorialTrigger trigger)
    {
        using namespace Kova;
        switch (trigger) {
        case TRIGGER_SERVED:
        case TRIGGER_SECOND_SERVE:
        case TRIGGER_HOLDING_PLATE:
        case TRIGGER_DISH_2_OR_MORE:
        case TRIGGER_DISH_EXACTLY_4:
        case TRIGGER_DISH_EXACTLY_2:
        case TRIGGER_DISH_EXACTLY_3:
            return Way::Serve;
        case TRIGGER_HOLDING:
            return Way::Take;
        case TRIGGER_HELD_CHANGED:
        case TRIGGER_EMPTY_HAND:
            return Way::Change;
        case TRIGGER_LOADED:
            return Way::Drop;
        case TRIGGER_DONE:
            return Way::Done;
        case TRIGGER_TRASHED:
            return Way::Trash;
        case TRIGGER_CUSTOMER_LEFT:
            return Way::Leave;
        case TRIGGER_SAMPLER_LOW:
            return Way::Sampler;
        default:
            return Way::Free;
        }
    }

    // Why the way cannot come from the board as it is; empty when it can.
    std::string WhyNot(Way way)
    {
        Kova::Item* held = mBoard.mHeld.Get();
        const bool offers = SourceOffers();
        const bool puts = held && TargetTakes(held);
        switch (way) {
        case Way::Free:
            return "";
        case Way::Serve: {
            const std::string missing = MissingForOrders();
            return missing.empty() ? "" : "the customers' orders lack" + missing;
        }
        case Way::Take: // a hand that fills, or a held item that goes and comes back as another
            return (!held && offers) || puts ? "" : held ? "the held item can go nowhere" : "no source offers an item";
        case Way::Change:
            return (!held && offers) || puts || (held && mTutorial.mAllowRightClick) ? ""
                   : held                                                            ? "the held item can go nowhere"
                                                                                     : "no source offers an item";
        case Way::Drop: // a busy machine takes the held item once it has finished
            return puts || (held && TargetMachineBusy()) || (!held && offers && TargetsExist()) ? ""
                   : held ? "no target takes the held item"
                          : "nothing to take and drop";
        case Way::Done:
            return HoldsItems(mTutorial.mMachineName) || puts ? "" : "the machine makes nothing";
        case Way::Trash:
            return held || offers ? "" : "nothing to throw away";
        case Way::Leave:
            return AnyoneSeated() ? "" : "nobody is seated to leave";
        case Way::Sampler:
            return held || mBoard.FindStationByName("samples") ? "" : "no treat tray";
        }
        return "";
    }
    bool TargetMachineBusy()
    {
        for (const std::string& name : mTutorial.mTargets)
            if (name != "belt" && name != "customer" && HoldsItems(name))
                return true;
        return false;
    }
    bool TargetsExist()
    {
        const auto& names = mTutorial.mTargets;
        return std::any_of(names.begin(), names.end(), [this](const std::string& name) {
            return name == "customer" ? AnyoneSeated() : mBoard.FindStationByName(name) != nullptr;
        });
    }
    // Every item in play by type, dishes counted by their parts: the hand, the stations
    // (not the customers), and the robot's queue.
    std::map<int, int> Supply()
    {
        using namespace Kova;
        std::vector<Item*> items;
        for (const auto& target : mBoard.mTargets)
            if (target->mMachineType != 1)
                StationItems(*target, items);
        if (mBoard.mHeld)
            items.push_back(mBoard.mHeld.Get());
        if (mBoard.mRobot) {
            for (const auto& queued : mBoard.mRobot->mQueue)
                items.push_back(queued.Get());
            items.push_back(mBoard.mRobot->mBuildItem.Get());
        }
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
        std::map<int, int> supply;
        for (Item* item : items)
            AddParts(item, supply, 1);
        // What a machine or a cooker makes of what is in play.
        supply[mTutorial.mCookedType] += supply[mTutorial.mRawType];
        if (!mTutorial.mMachineName.empty() && mBoard.FindStationByName(mTutorial.mMachineName))
            supply[mTutorial.mOrderType] += supply[mTutorial.mContainerType];
        return supply;
    }
    static void AddParts(Kova::Item* item, std::map<int, int>& counts, int times)
    {
        if (!item)
            return;
        if (item->IsComplex()) {
            for (const auto& part : static_cast<Kova::ComplexItem*>(item)->mParts)
                AddParts(part.Get(), counts, times);
            return;
        }
        counts[item->mType] += times;
    }
    // The open lines of the seated customers and of those about to be seated, by part type.
    std::map<int, int> Demand()
    {
        std::map<int, int> demand;
        auto add = [&](Kova::Customer* customer) {
            for (const Kova::OrderLine& line : customer->mOrder)
                if (!line.IsFilled() && !line.mReserved)
                    AddParts(line.mItem.Get(), demand, line.mWanted - line.mServed);
        };
        for (const Kova::CustomerSlot& slot : mBoard.mSlots)
            if (slot.HasCustomer())
                add(slot.mCustomer.Get());
        for (const auto& customer : mTutorial.mPendingCustomers)
            add(customer.Get());
        return demand;
    }
    std::string MissingForOrders()
    {
        std::map<int, int> demand = Demand();
        if (demand.empty())
            return "a customer";
        std::map<int, int> supply = Supply();
        std::string missing;
        for (const auto& [type, count] : demand)
            if (supply[type] < count)
                missing += " type " + std::to_string(type) + " (" + std::to_string(supply[type]) + " of " +
                           std::to_string(count) + ")";
        return missing;
    }
    // What a station holds, finished or not (the toaster offers only its finished items).
    static void StationItems(Kova::Station& station, std::vector<Kova::Item*>& items)
    {
        if (auto* machine = dynamic_cast<Kova::FillingStation*>(&station)) {
            if (machine->mProduct)
                items.push_back(machine->mProduct.Get());
            return;
        }
        if (auto* toaster = dynamic_cast<Kova::Toaster*>(&station)) {
            for (const auto& item : toaster->mSlotItem)
                if (item)
                    items.push_back(item.Get());
            return;
        }
        station.GetItems(items);
    }
    bool HoldsItems(const std::string& name)
    {
        Kova::Station* station = mBoard.FindStationByName(name);
        std::vector<Kova::Item*> items;
        if (station)
            StationItems(*station, items);
        return !items.empty();
    }
    bool AnyoneSeated()
    {
        return std::any_of(mBoard.mSlots.begin(), mBoard.mSlots.end(),
                           [](const Kova::CustomerSlot& slot) { return slot.HasCustomer(); });
    }
    // A station the step takes from offers an item now or soon (the belt: the robot's queue).
    bool SourceOffers()
    {
        for (const std::string& name : mTutorial.mSources) {
            Kova::Station* station = mBoard.FindStationByName(name);
            if (!station)
                continue;
            for (Kova::Item* item : LessonPlayer::Offered(*station))
                if (mTutorial.AllowsItem(item->mType) || name != "belt")
                    return true;
            if (name != "belt" && HoldsItems(name))
                return true; // a machine still making it
            if (name == "belt" && mBoard.mRobot && (!mBoard.mRobot->mQueue.empty() || mBoard.mRobot->mBuildItem))
                return true;
        }
        return false;
    }
    // A station or customer the step lets the held item go to takes it (by click or right click).
    bool TargetTakes(Kova::Item* held)
    {
        for (const auto& target : mBoard.mTargets) {
            const auto& names = mTutorial.mTargets;
            if (std::find(names.begin(), names.end(), target->mName) == names.end())
                continue;
            Kova::RefHandle<Kova::Item> handBack;
            if (target->DropItem(held, true, &handBack))
                return true;
            if (auto* belt = dynamic_cast<Kova::ConveyorBelt*>(target.Get()); belt && BeltTakes(*belt, held))
                return true;
        }
        return mTutorial.mAllowRightClick && mBoard.AutoServeItem(held, true);
    }

    // The belt takes the item somewhere along it: where it goes down depends on where it is let go.
    static bool BeltTakes(Kova::ConveyorBelt& belt, Kova::Item* held)
    {
        const float x = held->mX, y = held->mY;
        bool takes = false;
        for (int index = 0; index < belt.PointCount() && !takes; index += 10) {
            const Kova::FPoint p = belt.PositionAt(static_cast<float>(index));
            held->SetXY(p.mX, p.mY);
            Kova::RefHandle<Kova::Item> handBack;
            takes = belt.DropItem(held, true, &handBack);
        }
        held->SetXY(x, y);
        return takes;
    }

    Kova::Board& mBoard;
    Kova::TutorialMgr2& mTutorial;
};

} // namespace KovaTest

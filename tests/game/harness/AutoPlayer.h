#pragma once
// A player for the harness that plays a kitchen through the real input path
// only: it looks at the board as a person looks at the screen, and acts with
// mouse moves and presses through the widget manager. Each step it does the
// first thing that helps: a dish in the hand that nobody wants yet goes back
// onto the work station (a part dropped on the dish there comes back to the
// hand combined); another item in the hand goes by right click to whoever
// takes it (a customer or its machine), else into the trash; a finished item
// a seated customer wants is right-clicked to that customer; a part that a
// wanted dish still needs, on the belt or finished in a machine (toast, a
// grilled steak), is carried onto the dish on the work station; a dish
// piece (a bottom bun, a plate, a soup from its machine) starts a dish on the
// empty work station; a container on the belt goes to an empty machine that
// fills it, and a raw item whose toasted form an order names to a free
// toaster slot: by right click to the oven, the pot or the toaster (the
// machines that take automatic placement), carried by hand to the others; a
// dish with all its parts that is still not what was ordered
// (a raw pizza) goes to the machine that takes it (the oven bakes it).

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/OrderLine.h"
#include "game/board/Station.h"
#include "game/items/ComplexItem.h"
#include "game/items/Item.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/SandwichStation.h"
#include "game/kitchen/Toaster.h"
#include "game/kitchen/TrashCan.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/ItemClickPoint.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace KovaTest {

/// What the player acts through: the board it looks at, a mouse press
/// (move, one update, press and release; a negative click is the right
/// button) and the passing of updates.
struct PlayerHands {
    std::function<Kova::Board&()> mBoard;
    std::function<void(int x, int y, int click)> mPress;
    std::function<void(int updates)> mTick;
};

class AutoPlayer {
public:
    explicit AutoPlayer(BoardHarness& harness)
        : mHands{[&harness]() -> Kova::Board& { return *harness.mBoard; },
                 [&harness](int x, int y, int click) { harness.Press(x, y, click); },
                 [&harness](int updates) { harness.Tick(updates); }}
    {
    }
    explicit AutoPlayer(PlayerHands hands) : mHands(std::move(hands)) {}

    /// Plays until the level ends or the tick limit passes; one decision
    /// every `pace` ticks, as a quick player clicks.
    void Play(int tickLimit, int pace = 12)
    {
        Kova::Board& board = Board();
        while (board.mRunning && board.mTick < tickLimit) {
            Step();
            mHands.mTick(pace);
        }
    }

    /// One decision; false when there was nothing to do.
    bool Step()
    {
        Kova::Board& board = Board();
        if (board.mAutoMoveTicks > 0)
            return false;
        if (board.mHeld)
            return PlaceHeldItem();
        if (ServeWantedItem() || ClearStrayDish() || CarryToWorkStation() || CookDish() || StartDish() ||
            ClearBlockedToaster() || LoadMachine()) {
            mIdleSteps = 0;
            return true;
        }
        if (++mIdleSteps < kIdleStepsBeforeClearing)
            return false;
        mIdleSteps = 0;
        return ClearMachinesWaitingForEachOther() || ClearBlockingProduct() || ClearStuckDish() || MakeRoomOnBelt() ||
               ClearUnwantedProduct();
    }

    /// Presses made: right clicks, left clicks.
    int mRightClicks = 0;
    int mLeftClicks = 0;

private:
    Kova::Board& Board() const { return mHands.mBoard(); }

    template <class T> T* FindStation() const
    {
        for (const auto& target : Board().mTargets)
            if (auto* station = dynamic_cast<T*>(target.Get()))
                return station;
        return nullptr;
    }

    std::vector<Kova::Customer*> SeatedCustomers() const
    {
        std::vector<Kova::Customer*> seated;
        for (const Kova::CustomerSlot& slot : Board().mSlots) {
            Kova::Customer* c = slot.mCustomer.Get();
            if (c && !c->IsWalkingIn() && !c->IsLeaving() && !c->mRobotWholeOrder)
                seated.push_back(c);
        }
        return seated;
    }

    bool IsWanted(Kova::Item* item) const
    {
        if (!item || item->mType == Kova::ITEM_Treat)
            return false;
        for (Kova::Customer* c : SeatedCustomers())
            if (c->WantsItem(item))
                return true;
        return false;
    }

    // The items a click can take now, station by station.
    void ForEachItem(const std::function<bool(Kova::Station&, Kova::Item&)>& visit) const
    {
        const std::vector<Kova::RefHandle<Kova::Station>> targets = Board().mTargets;
        for (const auto& target : targets) {
            if (target->mMachineType == 1)
                continue; // customers hold nothing to take
            std::vector<Kova::Item*> items;
            target->GetItems(items);
            for (Kova::Item* item : items)
                if (item && visit(*target, *item))
                    return;
        }
    }

    // A point of the item where the board's hover scan finds this item and not another lying over it.
    std::optional<Kova::Point> FreeClickPoint(Kova::Item& item) const
    {
        Kova::Board& board = Board();
        return ClickPoint(item, [&board, &item](Kova::Point at) {
            // The scan marks what it finds: the next update scans again, but keep the marks as they were.
            const Kova::RefHandle<Kova::Item> hovered = board.mHoveredItem;
            const Kova::RefHandle<Kova::Station> station = board.mHoveredStation;
            const bool clickable = board.mHoverClickable;
            const bool found = board.PickItemAt(at.mX, at.mY, true) && board.mHoveredItem.Get() == &item;
            board.mHoveredItem = hovered;
            board.mHoveredStation = station;
            board.mHoverClickable = clickable;
            return found;
        });
    }

    bool RightClickItem(Kova::Item& item)
    {
        const auto at = FreeClickPoint(item);
        if (!at)
            return false;
        mHands.mPress(at->mX, at->mY, -1);
        ++mRightClicks;
        return true;
    }

    bool LeftClickItem(Kova::Item& item)
    {
        const auto at = FreeClickPoint(item);
        if (!at)
            return false;
        mHands.mPress(at->mX, at->mY, 1);
        ++mLeftClicks;
        return Board().mHeld.Get() == &item;
    }

    void LeftClickAt(Kova::Point at)
    {
        mHands.mPress(at.mX, at.mY, 1);
        ++mLeftClicks;
    }

    // Carries the held item onto the station: the cursor goes where the item lands on its drop point.
    void DropOn(Kova::Station& station)
    {
        const Kova::FPoint p = station.GetDropPoint();
        LeftClickAt(Kova::Point(int(p.mX) - Board().mGrabOffsetX, int(p.mY) - Board().mGrabOffsetY));
    }

    // Picks the item up and drops it on the station; false when the click did not take it.
    bool CarryOnto(Kova::Item& item, Kova::Station& station)
    {
        if (!LeftClickItem(item))
            return false;
        DropOn(station);
        return true;
    }

    // Right click where the hand is; when nobody takes the item, the trash.
    bool PlaceHeldItem()
    {
        Kova::Board& board = Board();
        Kova::Item* held = board.mHeld.Get();
        auto* table = FindStation<Kova::SandwichStation>();
        auto* trash = FindStation<Kova::TrashCan>();
        // Whatever was tried did not take it: a player gives up and throws it away.
        mHeldSteps = mLastHeld.Get() == held ? mHeldSteps + 1 : 0;
        mLastHeld = board.mHeld;
        if (trash && mHeldSteps >= kHeldStepsBeforeTrash) {
            DropOn(*trash);
            return true;
        }
        if (trash && held->IsComplex() && !IsWanted(held) && !WantedDishes().empty() && !FitsAnyOrder(*held)) {
            DropOn(*trash);
            return true;
        }
        if (table && !IsWanted(held) &&
            (table->mDish ? table->DropItem(held, true, nullptr) : held->IsComplex() || IsDishStarter(held->mType))) {
            DropOn(*table);
            return true;
        }
        if (mTriedRightClick.Get() != held) {
            mTriedRightClick = board.mHeld;
            mHands.mPress(board.mMouseX, board.mMouseY, -1);
            ++mRightClicks;
            return true;
        }
        if (trash)
            DropOn(*trash);
        mTriedRightClick.Reset();
        return true;
    }

    bool ServeWantedItem()
    {
        bool acted = false;
        ForEachItem([&](Kova::Station&, Kova::Item& item) {
            if (!IsWanted(&item))
                return false;
            acted = RightClickItem(item);
            return acted;
        });
        return acted;
    }

    static int CountOf(Kova::Item& dish, Kova::ItemType type)
    {
        if (dish.IsComplex())
            return static_cast<Kova::ComplexItem&>(dish).GetCount(type);
        return dish.mType == type ? 1 : 0;
    }

    // Whether an open order of a seated customer names the type, alone or as a part of a dish.
    bool IsOrdered(Kova::ItemType type) const
    {
        for (Kova::Customer* c : SeatedCustomers())
            for (Kova::OrderLine& line : c->mOrder)
                if (line.IsOpen() && line.mItem && CountOf(*line.mItem, type) > 0)
                    return true;
        return false;
    }

    // The open dish orders of the seated customers.
    std::vector<Kova::ComplexItem*> WantedDishes() const
    {
        std::vector<Kova::ComplexItem*> dishes;
        for (Kova::Customer* c : SeatedCustomers())
            for (Kova::OrderLine& line : c->mOrder)
                if (line.IsOpen() && line.mItem && line.mItem->IsComplex())
                    dishes.push_back(static_cast<Kova::ComplexItem*>(line.mItem.Get()));
        return dishes;
    }

    // Whether the dish (with one more part of the type, when given) can still
    // become the wanted one: it holds no part the wanted dish lacks.
    static bool Fits(Kova::Item& dish, const Kova::ComplexItem& wanted, Kova::ItemType extra = Kova::ITEM_TYPE_NONE)
    {
        std::vector<Kova::ItemType> types{extra};
        if (dish.IsComplex())
            for (const auto& part : static_cast<Kova::ComplexItem&>(dish).mParts)
                types.push_back(part->mType);
        else
            types.push_back(dish.mType);
        for (Kova::ItemType type : types)
            if (type != Kova::ITEM_TYPE_NONE && CountOf(dish, type) + (type == extra ? 1 : 0) > wanted.GetCount(type))
                return false;
        return true;
    }

    // How many more parts of the type a wanted dish that the dish can still
    // become needs; the top bun closes a dish, so it is needed only when it is
    // the last part missing.
    int MissingOnDish(Kova::Item& dish, Kova::ItemType type) const
    {
        for (Kova::ComplexItem* wanted : WantedDishes()) {
            if (!Fits(dish, *wanted, type))
                continue;
            const int missing = wanted->GetCount(type) - CountOf(dish, type);
            const int has = dish.IsComplex() ? static_cast<Kova::ComplexItem&>(dish).GetPartCount() : 1;
            const int others = wanted->GetPartCount() - has;
            if (type != Kova::ITEM_TopBun || others <= missing)
                return missing;
        }
        return 0;
    }

    // Whether some seated customer's dish order can still be made from the dish.
    bool FitsAnyOrder(Kova::Item& dish) const
    {
        for (Kova::ComplexItem* wanted : WantedDishes())
            if (Fits(dish, *wanted))
                return true;
        return false;
    }

    // A dish on the work station that no seated customer's order can come
    // from goes into the trash, so the station is free for one that can;
    // while nobody waits for a dish it stays.
    bool ClearStrayDish()
    {
        auto* table = FindStation<Kova::SandwichStation>();
        if (!table || !table->mDish || WantedDishes().empty() || IsWanted(table->mDish.Get()) ||
            FitsAnyOrder(*table->mDish))
            return false;
        return LeftClickItem(*table->mDish);
    }

    // Carries the first item the test picks onto the station, from the belt
    // or, with machines, finished in a machine; true when it did.
    bool CarryToStation(Kova::Station& onto, bool machines, const std::function<bool(Kova::Item&)>& pick)
    {
        bool acted = false;
        ForEachItem([&](Kova::Station& station, Kova::Item& item) {
            const bool belt = dynamic_cast<Kova::ConveyorBelt*>(&station) != nullptr;
            if (&station == &onto || !(belt || machines) || !pick(item))
                return false;
            // A press lets an update pass, which may change the stations: look no further.
            acted = CarryOnto(item, onto);
            return true;
        });
        return acted;
    }

    // A part that a wanted dish still needs is carried onto the dish on the work station.
    bool CarryToWorkStation()
    {
        auto* table = FindStation<Kova::SandwichStation>();
        if (!table || !table->mDish)
            return false;
        // First a part for a dish whose other parts are all to be had, so the
        // station does not wait for a part nobody makes while others could be served.
        for (const bool completable : {true, false})
            if (CarryToStation(*table, true, [this, table, completable](Kova::Item& item) {
                    // A click that missed its item can pick the dish itself up, so look again.
                    if (!table->mDish || !table->DropItem(&item, true, nullptr))
                        return false;
                    if (item.IsComplex())
                        return AddsPartsTo(*table->mDish, static_cast<Kova::ComplexItem&>(item));
                    return MissingOnDish(*table->mDish, item.mType) > 0 && StartsAWantedKind(*table->mDish, item) &&
                           (!completable || CompletesAnOrder(*table->mDish, item.mType));
                }))
                return true;
        return false;
    }

    // A part dropped on a lone piece (a plate) starts the first dish kind
    // that takes both: a plate and blueberries make a dessert, which takes no
    // waffles, so never the breakfast of waffles with blueberries. Whether the
    // kind it would start takes every part of a wanted dish that can still
    // be made with the part.
    bool StartsAWantedKind(Kova::Item& dish, Kova::Item& part) const
    {
        Kova::RefHandle<Kova::ComplexItem> kind;
        if (dish.IsComplex() || !Kova::gItemCombiner.CanStartAnyDish(part, dish, &kind) || !kind)
            return true;
        const Kova::ItemTypeSet* takes = Kova::gItemCombiner.FindTypeSet(kind->mType);
        for (Kova::ComplexItem* wanted : WantedDishes()) {
            bool all = wanted->mType == kind->mType || takes;
            for (const auto& wantedPart : wanted->mParts)
                all = all && (wanted->mType == kind->mType || takes->IsEnabled(wantedPart->mType));
            if (all && Fits(dish, *wanted, part.mType))
                return true;
        }
        return false;
    }

    // Whether a piece made in a machine (a donut topped with hot fudge) holds
    // parts that a wanted dish the dish can still become lacks, and no more.
    bool AddsPartsTo(Kova::Item& dish, Kova::ComplexItem& piece) const
    {
        for (Kova::ComplexItem* wanted : WantedDishes()) {
            bool fits = Fits(dish, *wanted);
            for (const auto& part : piece.mParts)
                fits = fits &&
                       CountOf(dish, part->mType) + piece.GetCount(part->mType) <= wanted->GetCount(part->mType);
            if (fits)
                return true;
        }
        return false;
    }

    // Whether, with a part of the type added, the dish can become a wanted one
    // from parts that are all to be had now or soon.
    bool CompletesAnOrder(Kova::Item& dish, Kova::ItemType extra) const
    {
        for (Kova::ComplexItem* wanted : WantedDishes()) {
            if (wanted->GetCount(extra) <= CountOf(dish, extra) || !Fits(dish, *wanted, extra))
                continue;
            bool complete = true;
            for (const auto& part : wanted->mParts) {
                const int has = CountOf(dish, part->mType) + (part->mType == extra ? 1 : 0);
                complete = complete && (has >= wanted->GetCount(part->mType) || IsAvailable(part->mType));
            }
            if (complete)
                return true;
        }
        return false;
    }

    // Whether the dish holds exactly the parts of a seated customer's dish order.
    bool HoldsAllPartsOfAnOrder(Kova::Item& dish) const
    {
        const int parts = dish.IsComplex() ? static_cast<Kova::ComplexItem&>(dish).GetPartCount() : 1;
        for (Kova::ComplexItem* wanted : WantedDishes())
            if (Fits(dish, *wanted) && wanted->GetPartCount() == parts)
                return true;
        return false;
    }

    // A dish on the work station with all its parts that is still not what
    // the customer wants (a raw pizza) goes to an empty machine that takes
    // it: the oven bakes it.
    bool CookDish()
    {
        auto* table = FindStation<Kova::SandwichStation>();
        if (!table || !table->mDish || IsWanted(table->mDish.Get()) || !HoldsAllPartsOfAnOrder(*table->mDish))
            return false;
        for (const auto& target : Board().mTargets) {
            auto* machine = dynamic_cast<Kova::FillingStation*>(target.Get());
            if (!machine || machine->GetProduct() || !machine->DropItem(table->mDish.Get(), true, nullptr))
                continue;
            if (LeftClickItem(*table->mDish))
                DropOn(*machine);
            return true;
        }
        return false;
    }

    // A dish's first piece starts a dish on the empty work station: from the
    // belt, or finished in a machine (a potato soup that takes its cheese on
    // the station).
    bool StartDish()
    {
        auto* table = FindStation<Kova::SandwichStation>();
        if (!table || table->mDish)
            return false;
        return CarryToStation(*table, true, [this](Kova::Item& item) { return IsDishStarter(item.mType); });
    }

    // The first part of a dish a seated customer waits for, or a listed starter.
    bool IsDishStarter(Kova::ItemType type) const
    {
        bool dishWanted = false;
        for (Kova::Customer* c : SeatedCustomers())
            for (Kova::OrderLine& line : c->mOrder)
                if (line.IsOpen() && line.mItem && line.mItem->IsComplex()) {
                    dishWanted = true;
                    const Kova::Item* first = static_cast<Kova::ComplexItem&>(*line.mItem).GetFirstPart();
                    if (first && first->mType == type)
                        return true;
                }
        // A listed starter begins a dish ahead only while nobody waits for
        // another: else it would take the station from the dish they wait for.
        return !dishWanted && std::find(mDishStarters.begin(), mDishStarters.end(), type) != mDishStarters.end();
    }

    // Whether an open order names the type or something made from it (a shake
    // from its base, a sundae from its cup), alone or as a part of a dish.
    bool IsOrderedVia(Kova::ItemType type) const
    {
        for (Kova::Customer* c : SeatedCustomers())
            for (Kova::OrderLine& line : c->mOrder) {
                if (!line.IsOpen() || !line.mItem)
                    continue;
                std::vector<Kova::ItemType> types{line.mItem->mType};
                if (line.mItem->IsComplex())
                    for (const auto& part : static_cast<Kova::ComplexItem&>(*line.mItem).mParts)
                        types.push_back(part->mType);
                for (Kova::ItemType ordered : types)
                    for (Kova::ItemType t = ordered;;) {
                        if (t == type)
                            return true;
                        const Kova::ItemType before = Kova::GetPreviousItemType(t, ordered);
                        if (before == t)
                            break;
                        t = before;
                    }
            }
        return false;
    }

    // Whether the machine's recipe for the item makes what an order needs:
    // its product, or the dish with the part it adds (hot fudge on a sundae).
    bool MakesOrdered(Kova::FillingStation& machine, Kova::Item& item) const
    {
        const Kova::FillRecipe* recipe = machine.FindRecipe(item.mType);
        if (!recipe)
            return false;
        if (recipe->mAddType == Kova::ITEM_TYPE_NONE)
            return IsOrderedVia(recipe->mOutputType == Kova::ITEM_TYPE_NONE ? item.mType : recipe->mOutputType);
        for (Kova::ComplexItem* wanted : WantedDishes())
            if (wanted->GetCount(item.mType) > 0 && wanted->GetCount(recipe->mAddType) > 0)
                return true;
        return false;
    }

    // An item on the belt or finished in a machine goes to an empty machine
    // whose recipe makes what an order needs: by right click where the machine
    // takes automatic placement, else carried; a raw item whose toasted form an
    // order names to a toaster with an empty slot, by right click.
    bool LoadMachine()
    {
        bool acted = false;
        auto* toaster = FindStation<Kova::Toaster>();
        ForEachItem([&](Kova::Station& station, Kova::Item& item) {
            const bool belt = dynamic_cast<Kova::ConveyorBelt*>(&station) != nullptr;
            if (!belt && !dynamic_cast<Kova::FillingStation*>(&station))
                return false;
            if (belt && toaster && toaster->mEmptyCount > 0 && WaitsForToaster(item)) {
                acted = RightClickItem(item);
                return acted;
            }
            for (const auto& target : Board().mTargets) {
                auto* machine = dynamic_cast<Kova::FillingStation*>(target.Get());
                if (!machine || machine == &station || machine->GetProduct() || !MakesOrdered(*machine, item) ||
                    MakesOnlyWhatIsThere(*machine, item))
                    continue;
                // A product finished elsewhere that waits for this machine goes first.
                if (belt && IsAwaitedByProduct(*machine))
                    continue;
                // Only the oven, the pot and the toaster take a right click; the rest are
                // carried, and so is an item whose right click went elsewhere or nowhere.
                if (machine->mAutoPlaceTarget && mTriedAutoPlace.Get() != &item) {
                    mTriedAutoPlace = Kova::RefHandle<Kova::Item>(&item);
                    acted = RightClickItem(item);
                } else {
                    acted = CarryOnto(item, *machine);
                }
                return true;
            }
            return false;
        });
        return acted;
    }

    // Whether an order names the item's toasted form. Toasting only what an
    // order names toasted: a breakfast sandwich takes its English muffin raw,
    // a side plate takes it toasted.
    bool WaitsForToaster(Kova::Item& item) const
    {
        const Kova::ItemType toasted = Kova::Toaster::GetToastedType(item.mType);
        return toasted != Kova::ITEM_TYPE_NONE && IsOrdered(toasted);
    }

    // A toaster whose slots are all taken, one by a toasted item nobody
    // orders (a muffin while waffles are wanted), takes no raw item an order
    // waits for: the unwanted one goes into the trash at once.
    bool ClearBlockedToaster()
    {
        auto* toaster = FindStation<Kova::Toaster>();
        auto* belt = FindStation<Kova::ConveyorBelt>();
        auto* trash = FindStation<Kova::TrashCan>();
        if (!toaster || !belt || !trash || toaster->mEmptyCount > 0)
            return false;
        if (std::none_of(belt->mItems.begin(), belt->mItems.end(),
                         [this](const auto& item) { return item && WaitsForToaster(*item); }))
            return false;
        std::vector<Kova::Item*> done;
        toaster->GetItems(done);
        for (Kova::Item* item : done)
            if (item && !IsOrdered(item->mType))
                return CarryOnto(*item, *trash);
        return false;
    }

    // What the machine's product becomes: its own type once done, else its recipe's result.
    static Kova::ItemType MadeType(Kova::FillingStation& machine)
    {
        Kova::Item* product = machine.GetProduct();
        if (!product || machine.IsDone())
            return product ? product->mType : Kova::ITEM_TYPE_NONE;
        const Kova::FillRecipe* recipe = machine.FindRecipe(product->mType);
        return recipe && recipe->mOutputType != Kova::ITEM_TYPE_NONE ? recipe->mOutputType : product->mType;
    }

    // Whether the machine would make from the item only a part the orders
    // name that the dish on the work station and the other machines already
    // hold or make enough of (a second pot of carrots for the one dinner,
    // while the peas it lacks find no free pot).
    bool MakesOnlyWhatIsThere(Kova::FillingStation& machine, Kova::Item& item) const
    {
        const Kova::FillRecipe* recipe = machine.FindRecipe(item.mType);
        const Kova::ItemType made = recipe ? recipe->mOutputType : Kova::ITEM_TYPE_NONE;
        if (!recipe || recipe->mAddType != Kova::ITEM_TYPE_NONE || made == Kova::ITEM_TYPE_NONE || !IsOrdered(made))
            return false;
        int needed = 0;
        for (Kova::Customer* c : SeatedCustomers())
            for (Kova::OrderLine& line : c->mOrder)
                if (line.IsOpen() && line.mItem)
                    needed += CountOf(*line.mItem, made);
        auto* table = FindStation<Kova::SandwichStation>();
        if (table && table->mDish)
            needed -= CountOf(*table->mDish, made);
        for (const auto& target : Board().mTargets)
            if (auto* other = dynamic_cast<Kova::FillingStation*>(target.Get()); other && MadeType(*other) == made)
                --needed;
        return needed <= 0;
    }

    // The seated customers' open orders in root types (what the belt brings:
    // a cup for a shake, bread for toast), less what the belt holds: above 0
    // the belt holds more of the type than they need.
    std::map<Kova::ItemType, int> BeltSurplus(const Kova::ConveyorBelt& belt) const
    {
        std::map<Kova::ItemType, int> surplus;
        for (const auto& item : belt.mItems)
            if (item)
                ++surplus[Kova::GetRootItemType2(item->mType)];
        for (Kova::Customer* c : SeatedCustomers())
            for (Kova::OrderLine& line : c->mOrder) {
                if (!line.IsOpen() || !line.mItem)
                    continue;
                if (!line.mItem->IsComplex()) {
                    --surplus[Kova::GetRootItemType2(line.mItem->mType)];
                    continue;
                }
                for (const auto& part : static_cast<Kova::ComplexItem&>(*line.mItem).mParts)
                    --surplus[Kova::GetRootItemType2(part->mType)];
            }
        return surplus;
    }

    // A machine keeps its finished product until someone takes it: one that
    // no seated customer orders (a shake base when sundaes are wanted, toasted
    // muffins in the toaster when toast is wanted) blocks the machine, so
    // after a while of nothing to do it goes into the trash.
    bool ClearUnwantedProduct()
    {
        auto* trash = FindStation<Kova::TrashCan>();
        if (!trash)
            return false;
        bool acted = false;
        ForEachItem([&](Kova::Station& station, Kova::Item& item) {
            const bool toasted = dynamic_cast<Kova::Toaster*>(&station) &&
                                 Kova::Toaster::GetToastedType(item.mType) == Kova::ITEM_TYPE_NONE;
            if (!(dynamic_cast<Kova::FillingStation*>(&station) || toasted) || IsOrdered(item.mType))
                return false;
            acted = CarryOnto(item, *trash);
            return true;
        });
        return acted;
    }

    // The machine whose recipe makes an order's next step from the product, when it is not the product's own.
    Kova::FillingStation* NextMachine(Kova::FillingStation& from, Kova::Item& product) const
    {
        for (const auto& target : Board().mTargets) {
            auto* machine = dynamic_cast<Kova::FillingStation*>(target.Get());
            if (machine && machine != &from && MakesOrdered(*machine, product))
                return machine;
        }
        return nullptr;
    }

    // Two machines each holding a product that needs the other next (a bowl of
    // milk waiting for the flakes machine, which holds a bowl of flakes waiting
    // for the milk) wait for ever: the first one's product goes into the trash.
    bool ClearMachinesWaitingForEachOther()
    {
        return TrashFirstDoneProduct([&](Kova::FillingStation& machine, Kova::Item& product) {
            Kova::FillingStation* next = NextMachine(machine, product);
            Kova::Item* blocking = next ? next->GetProduct() : nullptr;
            return blocking && NextMachine(*next, *blocking) == &machine;
        });
    }

    // Carries the finished product of the first machine the test picks into
    // the trash; false when there is no trash or no such product.
    template <class Pick> bool TrashFirstDoneProduct(Pick pick)
    {
        auto* trash = FindStation<Kova::TrashCan>();
        if (!trash)
            return false;
        for (const auto& target : Board().mTargets) {
            auto* machine = dynamic_cast<Kova::FillingStation*>(target.Get());
            Kova::Item* product = machine ? machine->GetProduct() : nullptr;
            if (product && machine->IsDone() && pick(*machine, *product))
                return CarryOnto(*product, *trash);
        }
        return false;
    }

    // Whether an item of the type can be taken now or soon: on a station, or a machine's product, finished or not.
    bool IsAvailable(Kova::ItemType type) const
    {
        for (const auto& target : Board().mTargets) {
            if (target->mMachineType == 1)
                continue;
            if (auto* machine = dynamic_cast<Kova::FillingStation*>(target.Get()))
                if (machine->GetProduct() && machine->GetProduct()->mType == type)
                    return true;
            // The toaster's slots hold what becomes the type, not any type.
            const bool toaster = dynamic_cast<Kova::Toaster*>(target.Get()) != nullptr;
            std::vector<Kova::Item*> items;
            target->GetItems(items);
            for (Kova::Item* item : items)
                if (item && (item->mType == type || (toaster && Kova::Toaster::GetToastedType(item->mType) == type)))
                    return true;
        }
        return false;
    }

    // Whether the dish lacks a part of the wanted one that is nowhere to be had.
    bool LacksUnavailablePart(Kova::Item& dish, const Kova::ComplexItem& wanted) const
    {
        for (const auto& part : wanted.mParts)
            if (CountOf(dish, part->mType) < wanted.GetCount(part->mType) && !IsAvailable(part->mType))
                return true;
        return false;
    }

    // A dish on the work station that waits for a part nobody is making (its
    // machines are full of products that wait for the station in turn) blocks
    // every other dish: after a while of nothing to do it goes into the trash.
    bool ClearStuckDish()
    {
        auto* table = FindStation<Kova::SandwichStation>();
        auto* trash = FindStation<Kova::TrashCan>();
        if (!table || !trash || !table->mDish || IsWanted(table->mDish.Get()))
            return false;
        for (Kova::ComplexItem* wanted : WantedDishes())
            if (Fits(*table->mDish, *wanted) && !LacksUnavailablePart(*table->mDish, *wanted))
                return false;
        return CarryOnto(*table->mDish, *trash);
    }

    // A machine holding a finished product that no order needs, while an item
    // on the belt or in another machine waits for that machine to make what an
    // order needs (raw pasta for the pot that holds unwanted mashed potatoes):
    // the product goes into the trash.
    bool ClearBlockingProduct()
    {
        return TrashFirstDoneProduct([&](Kova::FillingStation& machine, Kova::Item& product) {
            return !IsOrderedVia(product.mType) && IsAwaited(machine);
        });
    }

    // Whether a product finished in another machine needs the machine next for an order.
    bool IsAwaitedByProduct(Kova::FillingStation& machine) const
    {
        for (const auto& target : Board().mTargets) {
            auto* other = dynamic_cast<Kova::FillingStation*>(target.Get());
            Kova::Item* product = other && other != &machine && other->IsDone() ? other->GetProduct() : nullptr;
            if (product && MakesOrdered(machine, *product))
                return true;
        }
        return false;
    }

    // Whether an item on the belt or in another machine needs the machine next for an order.
    bool IsAwaited(Kova::FillingStation& machine) const
    {
        bool awaited = false;
        ForEachItem([&](Kova::Station& station, Kova::Item& item) {
            awaited = &station != &machine && MakesOrdered(machine, item);
            return awaited;
        });
        return awaited;
    }

    // Items never fall off the belt: packed full, it takes nothing more from
    // the robot, and what is missing (a plate) never comes. After a while of
    // nothing to do the player makes room as a person would: the belt item
    // the seated customers need least goes into the trash.
    bool MakeRoomOnBelt()
    {
        auto* belt = FindStation<Kova::ConveyorBelt>();
        auto* trash = FindStation<Kova::TrashCan>();
        if (!belt || !trash || belt->CanAddItem() || belt->mItems.empty())
            return false;
        const std::map<Kova::ItemType, int> surplus = BeltSurplus(*belt);
        Kova::Item* least = nullptr;
        int most = 0;
        for (const auto& item : belt->mItems) {
            if (!item)
                continue;
            const int extra = surplus.at(Kova::GetRootItemType2(item->mType));
            if (!least || extra > most) {
                least = item.Get();
                most = extra;
            }
        }
        return least && CarryOnto(*least, *trash);
    }

public:
    /// Item types that begin a dish on the work station.
    std::vector<Kova::ItemType> mDishStarters{Kova::ITEM_BottomBun};

private:
    PlayerHands mHands;
    // The item last right-clicked from the hand. Held, not only pointed at: a
    // freed item's address may come back as a new item's, which would then
    // count as tried (and go to the trash) depending on the heap's history.
    Kova::RefHandle<Kova::Item> mTriedRightClick;
    /// The item last sent to a machine by right click.
    Kova::RefHandle<Kova::Item> mTriedAutoPlace;
    /// The item in the hand at the last decision, and for how many decisions in a row.
    Kova::RefHandle<Kova::Item> mLastHeld;
    int mHeldSteps = 0;
    /// That many and the held item goes into the trash.
    static constexpr int kHeldStepsBeforeTrash = 8;
    /// Decisions in a row with nothing to do.
    int mIdleSteps = 0;
    /// That many make the player clear a blocked machine or the full belt.
    static constexpr int kIdleStepsBeforeClearing = 20;
};

} // namespace KovaTest

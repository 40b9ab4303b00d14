#pragma once
// A short-lived plan of what the kitchen can supply right now: every station
// records its obtainable items (belt, robot, machines, the player's hand),
// then customers' orders are taken out of it one item at a time. What an
// order needs and the snapshot lacks is noted as missing, ranked by the
// type's availpri: the assembly robot builds the most needed missing type,
// and the tip meter's robot learns which concrete items to carry. A plan is
// built, used and dropped within one call; it holds plain pointers to the
// board's items and references only to what it took while recording.

#include "game/items/ItemTypes.h"
#include "OruLib/RefCount.h"

#include <array>
#include <map>
#include <vector>

namespace Kova {

class Board;
class ComplexItem;
class Item;

class AvailableItems
{
public:
    /// Plain item types the plan keeps stock of (0..152).
    static constexpr int kPlainTypes = 153;
    /// The dish types 246..262.
    static constexpr ItemType kFirstDishType = 246;
    static constexpr ItemType kLastDishType = 262;
    static constexpr int kDishKinds = kLastDishType - kFirstDishType + 1;
    /// The type of the toaster's load, whose parts are recorded one by one.
    static constexpr ItemType kToasterLoadType = 262;
    /// Items of types above this are left out of a basic-only plan.
    static constexpr ItemType kLastBasicType = 90;

    explicit AvailableItems(Board* board);
    virtual ~AvailableItems();
    AvailableItems(const AvailableItems&) = delete;
    AvailableItems& operator=(const AvailableItems&) = delete;

    /// Records an obtainable item; asType is what it will be when finished
    /// (ITEM_TYPE_NONE: its own type); container is the dish it lies in, or null.
    void AddItem(Item* item, ItemType asType, Item* container);
    /// Takes one ordered item (an order's prototype) out and notes what is missing.
    void TakeItem(Item* item);
    /// TakeItem from a clean slate; true when nothing was missing.
    virtual bool CanTakeItem(Item* item);
    /// Notes a missing type for an item of orderedType.
    void AddMissingItem(ItemType type, ItemType orderedType, int amount);
    /// The type to build next; ITEM_TYPE_NONE when nothing is missing.
    ItemType PickMissingItem();
    /// The urgent missing type of the highest priority (the lowest type on ties); 153 when none.
    [[nodiscard]] ItemType PickUrgentMissingItem() const;
    /// A missing type of priority 100 or more.
    bool HasUrgentMissingItem() const { return !mMissingUrgent.empty(); }

    /// One obtainable plain item and the dish it lies in.
    struct Entry
    {
        Item* mItem;
        Item* mContainer;
    };
    /// A stock list whose back is its front: the next item to take is last.
    using StockList = std::vector<Entry>;

    bool mMissing = false;
    std::array<StockList, kPlainTypes> mItemsByType;
    Board* mBoard;
    std::array<std::array<std::vector<ComplexItem*>, 2>, kDishKinds> mDishesByKind;
    Item* mHeldItem = nullptr;
    std::map<ItemType, int> mMissingLow;
    std::map<ItemType, int> mMissingMinor;
    std::map<ItemType, int> mMissingMajor;
    std::map<ItemType, int> mMissingUrgent; ///< type -> priority
    std::array<int, kPlainTypes> mTypeCounts{};
    bool mBasicOnly = false;
    bool mRecordTaken = false;
    bool mHeldItemUsed = false;
    std::vector<RefHandle<Item>> mTakenItems;

private:
    void AddDish(ComplexItem* dish);
    void AddPlainItem(Item* item, ItemType asType, Item* container);
    bool TakeUnit(ItemType type);
    void TakeDish(ComplexItem& ordered);
    bool TakeMatchingDishes(ComplexItem& ordered, ItemType dishType, int variant);
    void TakeUnits(ComplexItem& ordered, bool chain);
    void TakeUnitsOfType(ComplexItem& ordered, int member, ItemType type);
    void AddMissingParts(ComplexItem& ordered);
    void Record(Item* taken);
    static ItemType PickFrom(const std::map<ItemType, int>& band);
};

} // namespace Kova

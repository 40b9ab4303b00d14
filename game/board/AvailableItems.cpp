/*
 * Keeps a stock of items and finds out whether orders can be filled from it. AddItem files plain
 * items by type and dishes by kind and variant. CanTakeItem then removes what an order needs,
 * trying whole dishes before single units, and puts what it lacks into bands by priority, from
 * which PickMissingItem chooses. The orders share one stock, so each sees only what earlier ones
 * left, and the order of calls changes the result.
 */
#include "game/board/AvailableItems.h"

#include "game/items/ComplexItem.h"
#include "game/items/Item.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/Toaster.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <iterator>

namespace Kova {

namespace {

// A chain of "made from" steps is short; a longer walk would be a loop.
constexpr int kMaxChainSteps = 32;
// Priorities of the bands.
constexpr int kUrgentPriority = 100;
constexpr int kMajorPriority = 10;
// Missing parts of the dish in the player's hand rank at least major.
constexpr int kHeldDishPriority = 10;

bool IsPlainType(ItemType type)
{
    return type >= 0 && type < AvailableItems::kPlainTypes;
}

bool IsDishKind(ItemType type)
{
    return type >= AvailableItems::kFirstDishType && type <= AvailableItems::kLastDishType;
}

// The coordinates record's priority; a type outside the table has none.
int PriorityOf(ItemType type)
{
    return GetItemCoords(type).mAvailPri;
}

} // namespace

AvailableItems::AvailableItems(Board* board) : mBoard(board) {}

AvailableItems::~AvailableItems() = default;

// --- Recording ---

void AvailableItems::AddItem(Item* item, ItemType asType, Item* container)
{
    if (!item)
        return;
    if (mBasicOnly && (item->mType > kLastBasicType || (asType != ITEM_TYPE_NONE && asType > kLastBasicType)))
        return;
    if (!item->IsComplex()) {
        AddPlainItem(item, asType, container);
        return;
    }
    ComplexItem* dish = static_cast<ComplexItem*>(item);
    // A complex item that is neither a toaster load nor a dish kind is not recorded. Parts of a
    // load are filed with the load as container, so taking one records the load.
    if (dish->mType == kToasterLoadType) {
        for (const RefHandle<Item>& part : dish->mParts) {
            // Bread counts as toast; a part that does not toast counts as itself.
            AddItem(part.Get(), Toaster::GetToastedType(part->mType), dish);
        }
    } else if (IsDishKind(dish->mType)) {
        AddDish(dish);
    }
}

void AvailableItems::AddDish(ComplexItem* dish)
{
    const int variant = dish->GetAvailabilityVariant() == 1 ? 1 : 0;
    // The search below compares with the saved totals of dishes already listed, so each dish needs
    // its snapshot when it enters.
    dish->SaveCountSnapshot();
    std::vector<ComplexItem*>& list = mDishesByKind[size_t(dish->mType - kFirstDishType)][size_t(variant)];
    const int parts = dish->mIngredientCounts.GetTotal();
    auto before = std::find_if(list.begin(), list.end(),
                               [parts](const ComplexItem* other) { return other->mIngredientCounts.mSavedTotal <= parts; });
    // Keeps the largest dishes first, so they are tried first when an order is filled. With totals
    // 5 and 3 listed, a new 4 goes between them and a new 3 before the old 3.
    list.insert(before, dish);
}

void AvailableItems::AddPlainItem(Item* item, ItemType asType, Item* container)
{
    const ItemType type = asType == ITEM_TYPE_NONE ? item->mType : asType;
    if (!IsPlainType(type))
        return;
    // The held item enters the stock list but not this count, which AddMissingItem reads to decide
    // whether a type is already around.
    if (item != mHeldItem)
        ++mTypeCounts[size_t(type)];
    StockList& list = mItemsByType[size_t(type)];
    // The list's front is its back: items with power-ups are taken last.
    if (item->mPowerupCount == 0)
        list.push_back({item, container});
    else
        list.insert(list.begin(), {item, container});
}

// --- Taking ---

bool AvailableItems::CanTakeItem(Item* item)
{
    // Resets the flags for this order only; stock already taken and the missing bands carry over
    // from earlier calls. A null item or a type outside the plain range takes nothing and returns
    // true.
    mMissing = false;
    mHeldItemUsed = false;
    TakeItem(item);
    return !mMissing;
}

void AvailableItems::Record(Item* taken)
{
    if (mRecordTaken)
        mTakenItems.emplace_back(taken);
}

void AvailableItems::TakeItem(Item* item)
{
    if (!item)
        return;
    if (item->IsComplex()) {
        TakeDish(*static_cast<ComplexItem*>(item));
        return;
    }
    const ItemType type = item->mType;
    if (!IsPlainType(type))
        return;
    // Walks back through what the type is made from. If C is made from B and B from A, it tries C,
    // B and A in turn; with none in stock, A is reported missing for the ordered C.
    ItemType unit = type;
    for (int step = 0; step < kMaxChainSteps; ++step) {
        if (TakeUnit(unit))
            return;
        const ItemType previous = GetPreviousItemType(unit, type);
        if (previous == unit)
            break;
        unit = previous;
    }
    AddMissingItem(unit, type, 1);
}

bool AvailableItems::TakeUnit(ItemType type)
{
    if (!IsPlainType(type) || mItemsByType[size_t(type)].empty())
        return false;
    StockList& list = mItemsByType[size_t(type)];
    const Entry entry = list.back();
    list.pop_back();
    Record(entry.mContainer ? entry.mContainer : entry.mItem);
    return true;
}

void AvailableItems::TakeDish(ComplexItem& ordered)
{
    ItemCounts& need = ordered.mIngredientCounts;
    // Starts the working copy of the need that the steps below use up. The order is filled when
    // the saved total reaches 0.
    need.SaveSnapshot();
    const ItemType type = ordered.mType;
    if (TakeMatchingDishes(ordered, type, 0))
        return;
    if (const ItemTypeSet* set = need.GetTypeSet())
        for (ItemType nested : set->mNestedDishTypes)
            if (TakeMatchingDishes(ordered, nested, 0))
                return;
    // If the mapping applies, this pass takes exact types only; dishes of variant 1 get their turn
    // before units are taken through the chain. Otherwise a single pass with the chain does it
    // all.
    const bool variant = ordered.MapVariantCounts(true);
    TakeUnits(ordered, !variant);
    if (variant && need.mSavedTotal > 0) {
        (void)ordered.MapVariantCounts(false);
        if (TakeMatchingDishes(ordered, type, 1))
            return;
        TakeUnits(ordered, true);
    }
    AddMissingParts(ordered);
}

bool AvailableItems::TakeMatchingDishes(ComplexItem& ordered, ItemType dishType, int variant)
{
    if (!IsDishKind(dishType))
        return false;
    std::vector<ComplexItem*>& list = mDishesByKind[size_t(dishType - kFirstDishType)][size_t(variant)];
    if (list.empty())
        return false;
    ItemCounts& need = ordered.mIngredientCounts;
    for (auto it = list.begin(); it != list.end();) {
        ComplexItem* stock = *it;
        // A dish that does not fit the remaining need stays in stock for a later order. One that
        // fits is taken even if it fills only part: after a dish of 3, an order of 5 still needs
        // 2.
        if (!need.SubtractIfEnough(stock->mIngredientCounts, false)) {
            ++it;
            continue;
        }
        it = list.erase(it);
        if (stock == mHeldItem)
            mHeldItemUsed = true;
        Record(stock);
    }
    return need.mSavedTotal <= 0;
}

void AvailableItems::TakeUnits(ComplexItem& ordered, bool chain)
{
    const ItemTypeSet* set = ordered.mIngredientCounts.GetTypeSet();
    if (!set)
        return;
    const std::vector<int32_t>& saved = ordered.mIngredientCounts.mSavedCounts;
    for (int member = 0; member < set->GetMemberCount() && size_t(member) < saved.size(); ++member) {
        const ItemType type = set->GetMember(member);
        // The exact type goes first and the chain only covers the rest. With 3 needed, 1 in stock
        // and 1 of the previous type, 1 stays missing unless an earlier type supplies it.
        TakeUnitsOfType(ordered, member, type);
        ItemType current = type;
        for (int step = 0; chain && saved[size_t(member)] > 0 && step < kMaxChainSteps; ++step) {
            const ItemType previous = GetPreviousItemType(current, type);
            if (previous == current)
                break;
            TakeUnitsOfType(ordered, member, previous);
            current = previous;
        }
    }
}

void AvailableItems::TakeUnitsOfType(ComplexItem& ordered, int member, ItemType type)
{
    ItemCounts& need = ordered.mIngredientCounts;
    // A reference into the saved counts, so each unit taken here also ends the chain loop in
    // TakeUnits sooner. The total below must drop with it, because it decides whether the order is
    // filled.
    int32_t& remaining = need.mSavedCounts[size_t(member)];
    if (remaining <= 0 || !IsPlainType(type))
        return;
    StockList& list = mItemsByType[size_t(type)];
    while (remaining > 0 && !list.empty()) {
        const Entry entry = list.back();
        list.pop_back();
        Item* taken = entry.mContainer ? entry.mContainer : entry.mItem;
        if (taken == mHeldItem)
            mHeldItemUsed = true;
        Record(taken);
        --remaining;
        --need.mSavedTotal;
    }
}

void AvailableItems::AddMissingParts(ComplexItem& ordered)
{
    const ItemCounts& need = ordered.mIngredientCounts;
    const ItemTypeSet* set = need.GetTypeSet();
    if (need.mSavedTotal <= 0 || !set)
        return;
    for (int member = 0; member < set->GetMemberCount() && size_t(member) < need.mSavedCounts.size(); ++member) {
        const int remaining = need.mSavedCounts[size_t(member)];
        if (remaining > 0) {
            const ItemType type = set->GetMember(member);
            // Reports the root type as missing, while the ordered type goes along to raise the
            // priority.
            AddMissingItem(GetRootItemType2(type), type, remaining);
        }
    }
}

// --- Missing types ---

// Kept whole: the steps decide one band for one type.
void AvailableItems::AddMissingItem(ItemType type, ItemType orderedType, int amount)
{
    // Types without a coordinates record are never buildable.
    if (!IsValidItemType(type) || !GetItemCoords(type).mConveyor)
        return;
    // Set only after the test above, so a lacking type without mConveyor does not make CanTakeItem
    // return false.
    mMissing = true;
    int priority = PriorityOf(type);
    if (orderedType != type && orderedType != ITEM_TYPE_NONE && IsValidItemType(orderedType))
        priority = std::max(priority, PriorityOf(orderedType));
    if (mHeldItemUsed) {
        priority = std::max(priority, kHeldDishPriority);
    } else if (priority <= 0) {
        mMissingLow[type] += amount;
        return;
    }
    // A type counted in stock goes to the low band whatever its priority, and taking units does
    // not lower that count. Otherwise 100 and up is urgent, 10 to 99 major and 1 to 9 minor. The
    // urgent band stores the priority, which PickUrgentMissingItem compares; the others add up
    // amounts.
    if (IsPlainType(type) && mTypeCounts[size_t(type)] > 0)
        mMissingLow[type] += amount;
    else if (priority >= kUrgentPriority)
        mMissingUrgent[type] = priority;
    else if (priority >= kMajorPriority)
        mMissingMajor[type] += amount;
    else
        mMissingMinor[type] += amount;
}

ItemType AvailableItems::PickFrom(const std::map<ItemType, int>& band)
{
    // The band must not be empty, or the modulo divides by zero. Each type in it has about the
    // same chance, whatever its amount.
    auto it = band.begin();
    std::advance(it, RandomNext() % band.size());
    return it->first;
}

ItemType AvailableItems::PickUrgentMissingItem() const
{
    if (mMissingUrgent.empty())
        return ITEM_TYPE_NONE;
    // Highest priority; the map's ascending order keeps the lowest type on ties.
    auto best = mMissingUrgent.begin();
    for (auto it = mMissingUrgent.begin(); it != mMissingUrgent.end(); ++it)
        if (it->second > best->second)
            best = it;
    return best->first;
}

ItemType AvailableItems::PickMissingItem()
{
    if (!mMissingUrgent.empty())
        return PickUrgentMissingItem();
    // Chance works only within the first band that has entries: a minor type is not picked while a
    // major one is missing.
    for (const std::map<ItemType, int>* band : {&mMissingMajor, &mMissingMinor, &mMissingLow})
        if (!band->empty())
            return PickFrom(*band);
    return ITEM_TYPE_NONE;
}

} // namespace Kova

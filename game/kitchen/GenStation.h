#pragma once
// A generator station: a button that, after a delay, fills its slots with
// fresh items of one type. No layout builds one; tests and tools use it as a
// simple station with a button and a refill timer.

#include "game/board/Station.h"
#include "game/items/ItemTypes.h"

#include <vector>

namespace Kova {

class GenStation : public Station
{
public:
    /// Makes items of the type.
    explicit GenStation(ItemType type);

    void OnLevelStart(Board* board) override;
    /// Hovered within 20 pixels of the button while a slot is free.
    bool HandleHover(int x, int y) override;
    /// Starts a refill: the items go, new ones come after the delay.
    bool HandleClick(int x, int y) override;
    /// An item of the type with a free slot, within 90 pixels.
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override;
    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    RefHandle<Item> TakeItemAt(int x, int y, bool peekOnly) override;
    RefHandle<Item> TakeItem(Item* item) override;
    bool ReleaseItem(Item* item, bool force) override;
    void GetItems(std::vector<Item*>& items) override;
    void ReportItems(AvailableItems* available) override;
    void Update() override;
    /// Switched on during a refill, the refill ends at once.
    void SetSpeedBoost(bool on) override;
    /// Moves and lays out the items.
    void SetBasePosition(int x, int y) override;
    void SetBoostFadeTicks(int) override {}
    /// The items, the button and, while refilling, the progress bar.
    void Draw(Graphics& g) override;

    /// Appends a free slot at (dx, dy) from the position.
    void AddSlot(int dx, int dy);
    /// A new item in every empty slot.
    void FillSlots();
    [[nodiscard]] bool AllSlotsFull() const;
    [[nodiscard]] bool CanTake(Item* item) const;
    [[nodiscard]] bool IsOverButton(int x, int y) const;

    struct Slot
    {
        int mDX = 0;
        int mDY = 0;
        RefHandle<Item> mItem;
    };

    bool mButtonHovered = false;
    int mRefillTicks = 200;
    int mRefillProgress = 0; ///< 0 = no refill
    int mRefillLength = 200;
    ItemType mItemType;
    std::vector<Slot> mSlots;
    bool mSpeedBoost = false;

private:
    void LayoutItems();
    Slot* FindSlot(Item* item);
};

} // namespace Kova

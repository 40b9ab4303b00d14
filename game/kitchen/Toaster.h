#pragma once
// The toaster: two slots with a timer each. A raw bread, hash brown, waffle
// or English muffin (or a load of two) sinks into a slot, toasts with a
// ticking loop and a moving knob, pops up 20 ticks before the end and turns
// into its toasted product, which the player takes, swaps for a new raw
// item or combines with the item dropped on it.

#include "game/board/ItemFlyMgr.h"
#include "game/board/Station.h"
#include "game/items/ItemTypes.h"

#include <array>

namespace Kova {

class SoundInstance;

class Toaster : public Station
{
public:
    static constexpr int kSlots = 2;
    /// Toasting length without the power-up, under it and during a lesson.
    static constexpr int kToastTicks = 250;
    static constexpr int kBoostTicks = 10;
    static constexpr int kLessonTicks = 100;

    Toaster();
    ~Toaster() override;

    // --- Element ---
    void Draw(Graphics& g) override;
    /// The back layer, then Draw.
    void DrawAll(Graphics& g) override;
    /// The body picture's rectangle.
    Rect GetRect() override;
    void Update() override;

    // --- Station ---
    bool CreateHighlightImage() override;
    /// Within 60 pixels of the anchor.
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override;
    void RefreshLayout() override;
    void StartDeliveryFlight() override;
    void SetBoostFadeTicks(int ticks) override { mBoostFadeTicks = ticks; }
    bool GetBoostTarget(FPoint* out, int ticks) override;
    void DrawFlyingItems(Graphics& g) override { mFlyMgr.Draw(g); }
    /// The shadow, then the body.
    void DrawBackLayer(Graphics& g) override;
    /// Loads the slots; tells the tutorial after a real load.
    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    /// Toasting items as their toasted type, finished ones as themselves.
    void ReportItems(AvailableItems* available) override;
    void GetItems(std::vector<Item*>& items) override;
    RefHandle<Item> TakeItemAt(int x, int y, bool peekOnly) override;
    RefHandle<Item> TakeItem(Item* item) override;
    /// Lets go of every slice, done or not, and of the slices in flight.
    void Clear() override;
    void OnLevelStart(Board* board) override { mBoard = board; }
    bool HasFlyingItems() override { return mFlyMgr.GetFlightCount() > 0; }
    /// A finished slot gives the item up (any slot with force).
    bool ReleaseItem(Item* item, bool force) override;
    void SetSpeedBoost(bool on) override;
    void PauseSound() override;

    // --- Toaster ---
    /// The toasted product of a raw type; 153 for every other type.
    static ItemType GetToastedType(ItemType type);
    /// The display type of the type's toaster look.
    static ItemType GetToasterDisplayType(ItemType type);
    /// The item fits into the slots, possibly after making room.
    bool CanLoad(Item* item);
    /// Combines a finished slot item with the dropped item (only that slot when onlySlot >= 0).
    bool DropOnFinishedItem(Item* item, bool testOnly, RefHandle<Item>* handBack, int onlySlot);
    /// The finished slot whose item lies nearest to the item's position; -1 when none.
    int FindNearestFinishedSlot(Item* item);
    /// Empties the slot; the item gets its normal look back.
    void ReleaseSlot(int slot);
    void CountSlots();
    /// Places the slot's item by its toasting progress.
    void LayoutSlotItem(int slot);
    void StartLoopSound();
    /// A raw muffin held near the toaster shows its side view.
    void UpdateHeldMuffinLook();
    void DrawKnobs(Graphics& g);
    [[nodiscard]] bool IsToasting(int slot) const { return mSlotItem[slot] && mProgress[slot] < mDuration[slot]; }
    [[nodiscard]] bool IsFinished(int slot) const { return mSlotItem[slot] && mProgress[slot] >= mDuration[slot]; }

    Board* mBoard = nullptr; ///< not owned
    bool mShowCombine = false;
    std::array<RefHandle<Item>, kSlots> mSlotItem;
    ItemFlyMgr mFlyMgr;
    std::array<int, kSlots> mFlightTicks{};
    int mToastTime = kToastTicks;
    int mDoneCount = 0;
    int mEmptyCount = kSlots;
    bool mLoopSoundResume = false;
    bool mSpeedBoost = false;
    int mBoostFadeTicks = 0;
    int mBoostDelayTicks = 0;
    SoundInstance* mLoopSound = nullptr;
    std::array<int, kSlots> mProgress{};
    std::array<int, kSlots> mDuration{200, 200};
    bool mCombineSlots = false;

private:
    bool DropInSlots(Item* item, bool testOnly, RefHandle<Item>* handBack);
    bool MakeRoom(Item* item, bool testOnly, RefHandle<Item>* handBack, int n, int side, int& slot, bool& done);
    bool LoadDish(Item* dish);
    bool LoadSingle(Item* item, int slot, int side);
    void PlayBoardSound(int soundId);
    void ReleaseLoopSound();
    void TickSlot(int slot);
    void DrawSlot(Graphics& g, int slot, bool glow, int level);
    [[nodiscard]] Point BasePoint() const { return Point(mX - 60, mY - 13); }
};

} // namespace Kova

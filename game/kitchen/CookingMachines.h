#pragma once
// The two cooking machines. Both turn the product into its cooked form the
// moment it is dropped in and keep a copy of the raw item to show while the
// fill runs its cooking scene; both take whole dishes through a recipe of
// their own (a pizza in the oven, a dinner plate with raw vegetables in the
// pot) and are targets of automatic placement.

#include "game/kitchen/FillingStation.h"

namespace Kova {

class Oven : public FillingStation
{
public:
    /// With bottom the oven stands on its feet.
    explicit Oven(bool hasBottom);

    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    /// Cooks at the drop only: nothing once the fill is done.
    void FinishFill() override;
    /// Pizzas: a baked one is finished, one with its base is baked, others refused.
    FillRecipe* FindSpecialRecipe(Item* item, bool* outDone) override;
    void StartDeliveryFlight() override;
    bool GetBoostTarget(FPoint* out, int ticks) override;
    /// Where the speed boost's bolt strikes the oven.
    [[nodiscard]] FPoint GetBoltPoint() const;
    /// The top-left of the cooking lights, which must sit on the oven's body.
    [[nodiscard]] Point GetLightsPoint() const;
    /// The machine's back, the open door unless cooking, and the hilite.
    void DrawBack(Graphics& g) override;
    /// Door, product turning cooked, grill, lights and the boost bolt.
    void DrawFront(Graphics& g) override;

    bool mHasBottom;
    int mCookShowTick = 0;
    FillRecipe mSpecialRecipe;
    RefHandle<Item> mRawCopy;

private:
    // Draws the product (raw copy under the cooked one) shifted by the door's scale.
    void DrawCooking(Graphics& g, float scale);
    // The lights, or the bolt while boosted.
    void DrawLightsOrBolt(Graphics& g, int hiddenRows);
};

class BoilingPot : public FillingStation
{
public:
    BoilingPot();

    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    void FinishFill() override;
    /// Dinner plates: with raw vegetables boiled, with only boiled ones parked.
    FillRecipe* FindSpecialRecipe(Item* item, bool* outDone) override;
    /// The fill, then the animation clock.
    void Update() override;
    /// The outline of the first back part's picture.
    bool CreateHighlightImage() override;
    FPoint GetDropPoint() override { return FPoint(float(mX), float(mY - 20)); }
    bool GetBoostTarget(FPoint* out, int ticks) override;
    /// Where the speed boost's bolt strikes the pot.
    [[nodiscard]] FPoint GetBoltPoint() const;
    /// The top-left of the cooking lights, which must sit on the pot's body.
    [[nodiscard]] Point GetLightsPoint() const;
    void StartDeliveryFlight() override;
    void DrawBack(Graphics& g) override;
    /// Boiling or simmering scene, the sinking and rising item, lights and bolt.
    void DrawFront(Graphics& g) override;

    FillRecipe mSpecialRecipe;
    int mDropInTicks = 0; ///< -1 = the default 10
    float mDropOffsetX = 0;
    float mDropOffsetY = 0;
    RefHandle<Item> mRawCopy;
    int mAnimTicks;

    /// Ticks the dropped item takes to reach the water: 10 by default, none
    /// when it was let go right above the water.
    [[nodiscard]] int DropInLength() const;
    /// During a fill: the pot's front is drawn over the item while it sinks
    /// after its drop-in (not when boosted) and while it rises in the last 10 ticks;
    /// an item dropped in front of the pot stays in front of it until it is above the water.
    [[nodiscard]] bool IsFrontOverItem() const;

private:
    void DrawMovingItem(Graphics& g);
    void DrawLightsOrBolt(Graphics& g);
};

/// The pot's home position.
Point GetBoilingPotHome();

} // namespace Kova

#pragma once
// The breakfast dishes: the breakfast plate, the breakfast sandwich, the
// side plate of toast, muffin or donut, and the oatmeal bowl.

#include "game/items/ComplexItem.h"

namespace Kova {

// The level loader's progress number of the current level; -1 when none.
extern int gLevelProgress;

// Waffles or pancakes with toppings, or eggs, meats and potatoes.
class BreakfastItem : public ComplexItem
{
public:
    BreakfastItem();
    ComplexItem* CreateEmpty() override { return new BreakfastItem(); }
    bool IsValidCombination() override;
    void UpdatePartDisplay() override;
    void LayoutParts() override;

    int32_t mGroupCount = 0; // layer groups found by the last display update
};

// An English muffin with fillings.
class BreakfastSandwichItem : public ComplexItem
{
public:
    BreakfastSandwichItem();
    ComplexItem* CreateEmpty() override { return new BreakfastSandwichItem(); }
    bool IsValidCombination() override;
    void UpdatePartDisplay() override;
    void LayoutParts() override;
};

// Toast, an English muffin or a donut with spreads and toppings.
class BreakfastSideItem : public ComplexItem
{
public:
    BreakfastSideItem();
    ComplexItem* CreateEmpty() override { return new BreakfastSideItem(); }
    bool IsValidCombination() override;
    void UpdatePartDisplay() override;
    void LayoutParts() override;
};

// A bowl of oatmeal with one fruit.
class CerealItem : public ComplexItem
{
public:
    CerealItem();
    ComplexItem* CreateEmpty() override { return new CerealItem(); }
    bool IsValidCombination() override;
    void LayoutParts() override;
    void DrawFrontLayer(Graphics& g) override;
    void SaveCountSnapshot() override;
    // Milk into the first plain oatmeal bowl; false when there is none.
    bool AddMilkToOatmeal(bool onlyTesting);
};

// A new oatmeal bowl with milk and the topping (reference count 0).
CerealItem* MakeCerealItem(ItemType topping);

} // namespace Kova

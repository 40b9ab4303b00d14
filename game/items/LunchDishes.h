#pragma once
// The lunch dishes: the bun stack, the salad bowl, the fry pack, the snack
// pack and the soup bowl.

#include "game/items/ComplexItem.h"

namespace Kova {

// Buns, patties and toppings stacked in the order served.
class SandwichItem : public ComplexItem
{
public:
    SandwichItem();
    ComplexItem* CreateEmpty() override { return new SandwichItem(); }
    bool IsValidCombination() override;
    void UpdatePartDisplay() override;
    void LayoutParts() override;
    int GetTopOffset() override;
};

// A bowl with lettuce, vegetables, one topping and dressings.
class SaladItem : public ComplexItem
{
public:
    SaladItem();
    ComplexItem* CreateEmpty() override { return new SaladItem(); }
    bool IsValidCombination() override;
    void UpdatePartDisplay() override;
    void LayoutParts() override;
    int GetTopOffset() override;

private:
    void SetDisplayTypes();
};

// One side portion or container with dips.
class FryItem : public ComplexItem
{
public:
    FryItem();
    ComplexItem* CreateEmpty() override { return new FryItem(); }
    bool IsValidCombination() override;
    void LayoutParts() override;
    bool IsSameKind(Item& other) override;
    Rect GetDisplayRect() override;
};

// A tray of nuggets or wings, vegetables, a side, a toy and a dip.
class SnackItem : public ComplexItem
{
public:
    SnackItem();
    ComplexItem* CreateEmpty() override { return new SnackItem(); }
    bool IsValidCombination() override;
    void UpdatePartDisplay() override;
    void LayoutParts() override;
    FPoint GetAnchorPoint() override;
    // The pack holds small fries, onion rings or curly fries.
    bool HasFrySide() const;
};

// One soup with toppings; its parts steam.
class SoupItem : public ComplexItem
{
public:
    SoupItem();
    ComplexItem* CreateEmpty() override { return new SoupItem(); }
    bool IsValidCombination() override;
    void UpdatePartDisplay() override;
    void LayoutParts() override;
    void Update() override;
};

} // namespace Kova

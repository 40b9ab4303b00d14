#pragma once
// The smaller dishes: the dessert plate, the pizza, the mug, the roll plate,
// the sundae cup, and the group dish that shows finished items together.

#include "game/items/ComplexItem.h"

namespace Kova {

// A slice of cake or pie on a plate, with cream and berries.
class DessertItem : public ComplexItem
{
public:
    DessertItem();
    ComplexItem* CreateEmpty() override { return new DessertItem(); }
    bool IsValidCombination() override;
    void LayoutParts() override;
};

// Dough, sauce, cheese and one topping; raw until the oven bakes it.
class PizzaItem : public ComplexItem
{
public:
    explicit PizzaItem(bool baked);
    // Two items start a raw pizza; an order starts from a baked one.
    ComplexItem* CreateEmpty() override { return new PizzaItem(false); }
    ComplexItem* NewDish() override { return new PizzaItem(true); }
    bool IsValidCombination() override;
    void UpdatePartDisplay() override;
    void LayoutParts() override;
    bool Matches(Item& other) override;
    Item* Clone() override;
    // Every part takes its baked picture; a baked pizza is left alone.
    void Bake();
    // Dough, sauce and cheese are all there.
    bool HasBase() const;
    // The layer of a part by its display type (plain sauce and cheese take
    // the layers of their pizza pictures).
    static int LayerOfPart(const Item& part);

    bool mBaked;
};

// Hot chocolate with whipped cream; its parts steam.
class MugItem : public ComplexItem
{
public:
    MugItem();
    ComplexItem* CreateEmpty() override { return new MugItem(); }
    bool IsValidCombination() override;
    void LayoutParts() override;
    void Update() override;
    // Whipped cream shows its mug picture; every other part its own.
    static ItemType DisplayTypeOf(ItemType type);
};

// Up to four bread rolls (or onions alone) on a plate.
class ClownPlate : public ComplexItem
{
public:
    ClownPlate();
    ComplexItem* CreateEmpty() override { return new ClownPlate(); }
    bool IsValidCombination() override;
    void UpdatePartDisplay() override;
    void LayoutParts() override;
    // The small plate shows the big plate's picture; every other part its own.
    static ItemType DisplayTypeOf(ItemType type);
};

// One sundae with cherry, sprinkles, hot fudge and dips.
class SundaeItem : public ComplexItem
{
public:
    SundaeItem();
    ComplexItem* CreateEmpty() override { return new SundaeItem(); }
    bool IsValidCombination() override;
    void LayoutParts() override;
    bool IsSameKind(Item& other) override;
};

// Finished items shown together; accepts nothing, optionally clipped.
class GroupItem : public ComplexItem
{
public:
    GroupItem();
    ComplexItem* CreateEmpty() override { return new GroupItem(); }
    void Draw(Graphics& g) override;
    void Update() override;
    void LayoutParts() override;
    Item* Clone() override;
    // Appends the item as a member: not counted, tested, marked or laid out.
    void AddMember(Item& item);
    void SetClipRect(int x, int y, int w, int h);

    bool mClip = false;
    int32_t mClipX = 0; // relative to the group's position
    int32_t mClipY = 0;
    int32_t mClipW = 0;
    int32_t mClipH = 0;
};

// A new pizza holding dough, sauce, cheese and the topping (unless 153).
RefHandle<PizzaItem> MakePizzaItem(ItemType topping, bool baked);
// A new dessert plate with a plate and the dessert (reference count 0).
DessertItem* MakeDessertItem(ItemType dessert);

} // namespace Kova

#pragma once
// The dinner plate: a pot load of raw vegetables, a pasta dish, or a meal of
// one main, one side and one roll with gravy, cheese and garnishes.

#include "game/items/ComplexItem.h"

namespace Kova {

class DinnerItem : public ComplexItem
{
public:
    DinnerItem();
    ComplexItem* CreateEmpty() override { return new DinnerItem(); }
    bool IsValidCombination() override;
    void UpdatePartDisplay() override;
    void LayoutParts() override;
    bool MapVariantCounts(bool onlyTesting) override;
    int GetAvailabilityVariant() override;
    void BeginPouringPart(Item& part) override;
    // Raw peas and carrots become boiled ones; lays out again when any changed.
    void BoilVegetables();
    // Recomputes the four group flags and mSpread from the parts; returns how
    // many of the groups (roll, side, main, pasta) the plate holds.
    int UpdateGroupFlags();

    bool mEvaluating = false; // the rule records the group flags below
    bool mSpread = false;     // several groups: parts go to fixed places
    bool mHasPasta = false;
    bool mHasMain = false;
    bool mHasRoll = false;
    bool mHasSide = false;

private:
    int LayerOf(Item& part);
    ItemType DisplayOf(Item& part, ItemType previousType);
    int GravyTakers() const;

    bool mGravySeen = false;   // pass state of one display update
    bool mGrilledSeen = false;
    int mShrimpToNumber = 0;
};

} // namespace Kova

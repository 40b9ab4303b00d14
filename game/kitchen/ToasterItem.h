#pragma once
// A toaster load: a dish of up to two raw toastable items (bread, hash
// brown, waffle, English muffin) carried together and dropped on the
// toaster to fill both slots at once. The parts stack on each other.

#include "game/items/ComplexItem.h"

namespace Kova {

class ToasterItem : public ComplexItem
{
public:
    ToasterItem();

    /// Stacks each part on the previous one by its record's idx, idy and height.
    void LayoutParts() override;
    /// Gives every part the variant; while dragged, a raw muffin shows its side.
    bool SetDisplayName(const std::string& name, const std::string& onlyIfCurrent) override;
    /// At most two parts.
    bool IsValidCombination() override;
    /// With two parts, the two change places.
    void UpdatePartDisplay() override;
    ComplexItem* CreateEmpty() override { return new ToasterItem(); }

    /// The member types {38, 55, 39, 41}, made once.
    static const ItemTypeSet* GetTypeSet();
};

/// Makes the item combiner build toaster loads (its 14th prototype); call
/// before ItemCombiner::CreatePrototypes.
void RegisterToasterItem();

} // namespace Kova

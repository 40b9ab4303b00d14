#pragma once
// The ingredient set of each dish kind: which item types may be parts of it,
// in the order of their dense indices. One shared object per kind, made on
// first use and kept to program exit; every dish of the kind counts over it,
// and the item combiner adds the kinds it accepts whole.

#include "game/items/ItemTypes.h"

namespace Kova {

class ItemTypeSet;

// The set of a dish type (246..261 but the toaster load); null for any other type.
ItemTypeSet* GetDishTypeSet(ItemType dishType);

} // namespace Kova

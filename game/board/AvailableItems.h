#pragma once
// Stand-in of the planning snapshot of obtainable items: it only counts what
// the stations report until the planning is written.

#include "game/app/StandIn.h"
#include "game/items/ItemTypes.h"

namespace Kova {

class Item;

class AvailableItems : public StandIn
{
public:
    const char* StandInName() const override { return "AvailableItems"; }
    /// Records an obtainable item (type 153: its own type) inside a parent or none.
    void AddItem(Item*, int, Item*) { ++mCount; }
    /// Takes one item matching the prototype out of the snapshot; the stand-in holds none.
    virtual bool CanTakeItem(Item*) { return false; }

    int mCount = 0;
};

} // namespace Kova

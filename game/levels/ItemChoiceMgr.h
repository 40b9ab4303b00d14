#pragma once
// Stand-in of the database of orderable menu items.

#include "game/app/StandIn.h"

namespace Kova {

class KovaAppBase;

class ItemChoiceMgr : public StandIn
{
public:
    const char* StandInName() const override { return "ItemChoiceMgr"; }
    /// Rebuilds the menu items from the string table; counts the calls for now.
    void BuildItemChoices(KovaAppBase* app);
    /// Empties the records.
    void Clear() { mBuilds = 0; }

    int mBuilds = 0; ///< BuildItemChoices calls since the last Clear
};

/// The one item-choice database of the game.
extern ItemChoiceMgr gItemChoiceMgr;

} // namespace Kova

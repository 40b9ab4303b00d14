#pragma once
// Stand-in of the database of orderable menu items.

#include "game/app/StandIn.h"

namespace Kova {

class KovaAppBase;
class TozzleProfile;

class ItemChoiceMgr : public StandIn
{
public:
    const char* StandInName() const override { return "ItemChoiceMgr"; }
    /// Rebuilds the menu items from the string table; counts the calls for now.
    void BuildItemChoices(KovaAppBase* app);
    /// Empties the records.
    void Clear() { mBuilds = 0; }
    /// Picks the menu choices of every level up to `level` for a profile.
    void AutoPickChoices(TozzleProfile* /*profile*/, int /*level*/) { ++mAutoPicks; }

    int mBuilds = 0; ///< BuildItemChoices calls since the last Clear
    int mAutoPicks = 0;
};

/// The one item-choice database of the game.
extern ItemChoiceMgr gItemChoiceMgr;

} // namespace Kova

#pragma once
// Short flights of items handed to a station. The item's own position jumps
// to the destination at once, so every hit test already sees it there; only
// the drawing glides between the two points until the flight ends.

#include "KovaAppFramework/graphics/Point.h"
#include "OruLib/RefCount.h"

#include <list>
#include <memory>

namespace Kova {

class Graphics;
class Item;

/// One flight: the item drawn from mFrom toward mTo over mDuration ticks.
class ItemFlight
{
public:
    /// Where the item rests between drawings (initially the destination).
    void SetRestPosition(const FPoint& point);

    int mDuration = 0;
    bool mDrawFlying = false; ///< drawn with Item::DrawFlying, else DrawPlatformScaled
    RefHandle<Item> mItem;
    FPoint mFrom;
    FPoint mTo;
    FPoint mRest;
    int mTick = 0;
};

class ItemFlyMgr
{
public:
    ItemFlyMgr() = default;
    virtual ~ItemFlyMgr();
    ItemFlyMgr(const ItemFlyMgr&) = delete;
    ItemFlyMgr& operator=(const ItemFlyMgr&) = delete;

    /// Starts a flight of distance / 10 ticks, kept within [3, maxTicks]; the
    /// item moves to the destination now. The manager owns the record.
    ItemFlight* AddFlight(Item* item, const FPoint& from, const FPoint& to, int maxTicks);
    /// One tick of every flight; ended flights are dropped.
    void Update();
    /// Draws every item at its point along its flight, then puts it back at rest.
    void Draw(Graphics& g);
    /// A flight of that very item is under way.
    bool IsFlying(const Item* item) const;
    /// Drops every flight; the items stay where they rest.
    void Clear();
    /// Number of flights under way.
    size_t GetFlightCount() const { return mFlights.size(); }

private:
    std::list<std::unique_ptr<ItemFlight>> mFlights;
};

} // namespace Kova

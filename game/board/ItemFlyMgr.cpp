/*
 * Runs timed flights whose items sit at their rest position except while being drawn. AddFlight
 * places the item and queues a record, Update counts its ticks, and Draw lends the item an
 * in-between position for one draw call.
 */
#include "game/board/ItemFlyMgr.h"

#include "game/app/GameQueries.h"
#include "game/items/Item.h"

namespace Kova {

void ItemFlight::SetRestPosition(const FPoint& point)
{
    // Both are needed: Draw ends by moving the item to mRest, so a position set on the item alone
    // would be lost.
    mRest = point;
    mItem->SetXY(point.mX, point.mY);
}

ItemFlyMgr::~ItemFlyMgr() = default;

ItemFlight* ItemFlyMgr::AddFlight(Item* item, const FPoint& from, const FPoint& to, int maxTicks)
{
    auto flight = std::make_unique<ItemFlight>();
    flight->mDuration = StepsForDistance(from, to, 3, maxTicks);
    flight->mFrom = from;
    flight->mTo = to;
    flight->mRest = to;
    flight->mItem = item;
    item->SetXY(to.mX, to.mY);
    mFlights.push_back(std::move(flight));
    // The pointer is valid only until Update ends the flight or Clear drops it.
    return mFlights.back().get();
}

void ItemFlyMgr::Update()
{
    for (auto it = mFlights.begin(); it != mFlights.end();) {
        ItemFlight& flight = **it;
        if (++flight.mTick >= flight.mDuration)
            it = mFlights.erase(it);
        else
            ++it;
    }
}

void ItemFlyMgr::Draw(Graphics& g)
{
    for (const auto& flight : mFlights) {
        // With duration 10, ticks 0 to 9 draw at 0 to 0.9 of the way; Update erases the flight at
        // tick 10.
        const float t = static_cast<float>(flight->mTick) / static_cast<float>(flight->mDuration);
        Item& item = *flight->mItem;
        item.SetXY(flight->mFrom.mX + (flight->mTo.mX - flight->mFrom.mX) * t,
                   flight->mFrom.mY + (flight->mTo.mY - flight->mFrom.mY) * t);
        if (flight->mDrawFlying)
            item.DrawFlying(g);
        else
            item.DrawPlatformScaled(g);
        item.SetXY(flight->mRest.mX, flight->mRest.mY);
    }
}

bool ItemFlyMgr::IsFlying(const Item* item) const
{
    for (const auto& flight : mFlights)
        if (flight->mItem.Get() == item)
            return true;
    return false;
}

void ItemFlyMgr::Clear() { mFlights.clear(); }

} // namespace Kova

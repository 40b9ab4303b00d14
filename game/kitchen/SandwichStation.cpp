/*
 * Runs a table that holds at most one dish, kept in mDish, and draws both. DropItem stores, swaps
 * or combines what is dropped, and PlaceDish puts the stored item at DishPoint(). The take and
 * release methods empty the table again. While the flight manager has a flight, Draw leaves the
 * dish out, so replacing the dish also clears the flights.
 */
#include "game/kitchen/SandwichStation.h"

#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/board/AvailableItems.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/kitchen/StationOutline.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

SandwichStation::SandwichStation()
{
    mHomeX = mLastX = kHomeX;
    mHomeY = mLastY = kHomeY;
}

void SandwichStation::Update()
{
    Station::Update();
    if (mDish)
        mDish->Update();
    mFlyMgr.Update();
}

bool SandwichStation::CreateHighlightImage() { return CreateOutlineOnce(mHighlightImage, IMAGE_CONVEYOR_WORKTABLE); }

bool SandwichStation::CanAcceptItem(Item* item, float* outDistanceSquared)
{
    return item && item->CanPlaceOnBelt() && AcceptWithin(*item, 2500.0f, outDistanceSquared);
}

void SandwichStation::Clear()
{
    mDish.Reset();
    mFlyMgr.Clear();
}

void SandwichStation::RefreshLayout()
{
    if (mDish && mDish->mType == ITEM_Sandwich)
        mDish->LayoutParts();
}

void SandwichStation::StartDeliveryFlight()
{
    if (mDish)
        mFlyMgr.AddFlight(mDish.Get(), FPoint(0, 0), DishPoint(), 10);
}

void SandwichStation::DrawBackLayer(Graphics& g)
{
    DrawShadowImage(g, IMAGE_WORKSTATION_SHADOW, mHomeOffsetX + 504, mHomeOffsetY + 416, -30);
    DrawTable(g);
}

void SandwichStation::DrawTable(Graphics& g)
{
    if (IMAGE_CONVEYOR_WORKTABLE)
        g.DrawImage(IMAGE_CONVEYOR_WORKTABLE, TablePoint().mX, TablePoint().mY);
}

// Unlike PlaceDish, this leaves the item's coordinates as they are. Leftover flights would keep
// the new dish hidden in Draw.
void SandwichStation::SetDish(Item* item)
{
    mDish = item;
    mFlyMgr.Clear();
}

bool SandwichStation::CanPlaceOnBelt(Item* item)
{
    return item && item->CanPlaceOnBelt();
}

void SandwichStation::Draw(Graphics& g)
{
    const Point table = TablePoint();
    // DrawBackLayer already paints the plain table, so it is drawn again here only for the
    // highlight or when mAlwaysDraw is set.
    if (IsHighlightShown()) {
        DrawLitBody(*this, g, IMAGE_CONVEYOR_WORKTABLE, table.mX, table.mY, true);
    } else if (mAlwaysDraw && IMAGE_CONVEYOR_WORKTABLE) {
        g.DrawImage(IMAGE_CONVEYOR_WORKTABLE, table.mX, table.mY);
    }
    if (mDish && mFlyMgr.GetFlightCount() == 0)
        mDish->DrawPlatformScaled(g);
}

// An item on the empty table stays; a part that combines with the dish
// goes back to the hand as the combination; anything else swaps places.
// A drop without a hand-back that does not combine would lose the dish, so
// it is refused (the board never makes one: automatic placement does not
// target the table).
bool SandwichStation::DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack)
{
    if (!item || !item->CanPlaceOnBelt())
        return false;
    RefHandle<Item> result(item);
    if (mDish && !CombineItemsGlobal(*item, *mDish, testOnly, result)) {
        // The old dish must reach handBack before PlaceDish overwrites mDish. A test fills
        // handBack too, but leaves the table alone.
        if (!handBack)
            return false;
        *handBack = mDish;
        if (!testOnly)
            PlaceDish(RefHandle<Item>(item));
        return true;
    }
    if (testOnly) {
        // A test hands back what lies on the table now, even where the real drop would hand back
        // the combination.
        if (handBack)
            *handBack = mDish;
        return true;
    }
    mFlashTicks = 0;
    // Must be read before PlaceDish, which fills mDish either way. Dropping A on an empty table
    // gives false: A stays and handBack is emptied. Dropping A on a B it combines with gives true:
    // the combination leaves through handBack and the table ends up empty. Without handBack the
    // combination stays on the table.
    const bool hadDish = static_cast<bool>(mDish);
    PlaceDish(result);
    if (handBack && hadDish) {
        *handBack = mDish;
        mDish.Reset();
    } else if (handBack) {
        handBack->Reset();
    }
    return true;
}

void SandwichStation::PlaceDish(const RefHandle<Item>& dish)
{
    mDish = dish;
    mFlyMgr.Clear();
    if (mDish)
        mDish->SetXY(DishPoint().mX, DishPoint().mY);
}

void SandwichStation::ReportItems(AvailableItems* available)
{
    if (mDish)
        available->AddItem(mDish.Get(), ITEM_TYPE_NONE, nullptr);
}

void SandwichStation::GetItems(std::vector<Item*>& items)
{
    if (mDish)
        items.push_back(mDish.Get());
}

RefHandle<Item> SandwichStation::TakeItemAt(int x, int y, bool peekOnly)
{
    if (!HitTestItem(mDish.Get(), x, y))
        return {};
    // Copied before the reset, which empties mDish; a peek returns the same dish and leaves it on
    // the table.
    RefHandle<Item> dish = mDish;
    if (!peekOnly)
        mDish.Reset();
    return dish;
}

RefHandle<Item> SandwichStation::TakeItem(Item* item)
{
    if (!item || mDish.Get() != item)
        return {};
    RefHandle<Item> dish = mDish;
    mDish.Reset();
    return dish;
}

bool SandwichStation::ReleaseItem(Item* item, bool)
{
    // The returned handle is dropped at once, so the item is only detached from the table; false
    // means it was not the dish.
    return TakeItem(item).Get() != nullptr;
}

void SandwichStation::SetBasePosition(int x, int y)
{
    Station::SetBasePosition(x, y);
    // The dish holds its own coordinates, so it has to be moved again once the base position has
    // changed.
    if (mDish)
        mDish->SetXY(DishPoint().mX, DishPoint().mY);
}

} // namespace Kova

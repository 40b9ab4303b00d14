/*
 * Holds the rules of five lunch dishes: which parts may be together, how each part is shown and
 * where it is placed. Validity is decided from the ingredient counts alone. UpdatePartDisplay,
 * where a dish overrides it, gives the parts their layers and sorts them, and LayoutParts then
 * walks the parts in that order, so a layout is right only after the display pass. Part positions
 * are relative to the dish, and sizes and offsets come from the coordinates records of the part
 * types.
 */
#include "game/items/LunchDishes.h"

#include "game/items/DishTypeSets.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/ItemTypeUtils.h"

namespace Kova {

namespace {

// The dressings that the layouts leave to PlaceCondiments.
bool IsCondimentType(ItemType type)
{
    return type == ITEM_Ketchup || type == ITEM_Mustard || type == ITEM_Ranch;
}

bool IsPatty(ItemType type)
{
    return type == ITEM_BeefPatty || type == ITEM_ChickenPatty;
}

// Types without a salad picture, such as the bowl and the dressings, come back unchanged.
// LayoutParts relies on this when it looks for ITEM_Bowl among the display types.
ItemType SaladDisplayType(ItemType type)
{
    switch (type)
    {
    case ITEM_Lettuce: return ITEM_SaladLettuce;
    case ITEM_Tomato: return ITEM_SaladTomato;
    case ITEM_Onions: return ITEM_SaladOnions;
    case ITEM_Olives: return ITEM_SaladOlives;
    case ITEM_Croutons: return ITEM_SaladCroutons;
    case ITEM_GreenPeppers: return ITEM_SaladGreenPeppers;
    case ITEM_Mushrooms: return ITEM_SaladMushrooms;
    case ITEM_DinnerCheese: return ITEM_SaladCheese;
    case ITEM_BaconBits: return ITEM_SaladBaconBits;
    case ITEM_GreenOnions: return ITEM_SaladGreenOnions;
    default: return type;
    }
}

// Only the small sides have a picture for the tray; the large ones would keep their own.
ItemType SnackDisplayType(ItemType type)
{
    switch (type)
    {
    case ITEM_ChickenNugget: return ITEM_SnackNugget;
    case ITEM_ChickenWing: return ITEM_SnackWing;
    case ITEM_Celery: return ITEM_SnackCelery;
    case ITEM_Carrot: return ITEM_SnackCarrot;
    case ITEM_SmallFries: return ITEM_SnackFries;
    case ITEM_SmallOnionRings: return ITEM_SnackOnionRings;
    case ITEM_SmallCurlyFries: return ITEM_SnackCurlyFries;
    default: return type;
    }
}

ItemType SoupDisplayType(ItemType type)
{
    switch (type)
    {
    case ITEM_DinnerCheese: return ITEM_ShreddedCheese_Soup;
    case ITEM_BaconBits: return ITEM_BaconBits_Soup;
    case ITEM_GreenOnions: return ITEM_GreenOnions_Soup;
    default: return type;
    }
}

// Sets each part's display type by the map and its layer by that type, then sorts.
template <class Map>
void ShowPartsAs(ComplexItem& dish, Map map)
{
    for (const RefHandle<Item>& part : dish.mParts)
    {
        // The display type has to be set before the layer, which is looked up from it.
        part->SetDisplayType(map(part->mType));
        part->mLayer = GetItemLayer(part->mDisplayType);
    }
    dish.SortPartsByLayer();
}

} // namespace

// ---- sandwich ----

SandwichItem::SandwichItem() : ComplexItem(ITEM_Sandwich, GetDishTypeSet(ITEM_Sandwich))
{
    mIconOffsetY = 10;
}

bool SandwichItem::IsValidCombination()
{
    // These may appear at most once each. Patties, cheese and bacon are not listed, so a sandwich
    // may hold several of them.
    static constexpr ItemType kOnce[] = {ITEM_BottomBun, ITEM_Lettuce, ITEM_Tomato, ITEM_TopBun,
                                         ITEM_Ketchup, ITEM_Mustard, ITEM_Ranch};
    return !mIngredientCounts.HasRepeatOf(kOnce, int(std::size(kOnce)));
}

void SandwichItem::UpdatePartDisplay()
{
    // Occurrences are tallied in the saved copy, which afterwards equals the counts.
    mIngredientCounts.ResetSaved();
    for (const RefHandle<Item>& part : mParts)
    {
        // A repeated type is lifted 20 layers for each earlier one, so a second patty and its
        // cheese sort above the first: a type with layer 3 gets 3, then 23, then 43. The lower
        // limit of 1 keeps a part from falling below its own layer when the tally returns less.
        const int occurrence = std::max(mIngredientCounts.IncrementSaved(part->mType), 1);
        part->mLayer = GetItemLayer(part->mType) + 20 * (occurrence - 1);
    }
    SortPartsByLayer();
}

void SandwichItem::LayoutParts()
{
    ItemType previous = ITEM_TYPE_NONE;
    int stack = 0;
    Item* lastPlaced = nullptr;
    for (const RefHandle<Item>& handle : mParts)
    {
        Item& part = *handle;
        // The walk stops at the first condiment, so condiments must sort after the stacked parts;
        // a part behind one would get no position here. With nothing placed yet there is no part
        // to put them on and they are left alone.
        if (IsCondimentType(part.mType))
        {
            if (lastPlaced)
                PlaceCondiments(*lastPlaced);
            return;
        }
        // Cheese melts only directly on a patty. With a patty and two cheeses the first is shown
        // melted and the second plain, because previous then holds ITEM_Cheese. The plain type is
        // set again otherwise, so cheese that has lost its patty stops looking melted.
        const bool melts = part.mType == ITEM_Cheese && IsPatty(previous);
        part.SetDisplayType(melts ? ITEM_CheeseMelt : part.mType);
        // Bacon lying on bacon is sunk by 5 before it is placed: a running value of 12 becomes 7.
        // This repeats for each further strip in a row.
        if (part.mType == ITEM_Bacon && previous == ITEM_Bacon)
            stack -= 5;
        StackPart(part, stack);
        lastPlaced = &part;
        previous = part.mType;
    }
}

int SandwichItem::GetTopOffset()
{
    if (mParts.empty())
        return 0;
    // The last part in sorted order sets the top. Its own offset is reduced by its position, so an
    // offset of 12 at y -30 gives 42.
    Item& last = *mParts.back();
    return TruncPos(float(last.GetTopOffset()) - last.mY);
}

// ---- salad ----

SaladItem::SaladItem() : ComplexItem(ITEM_Salad, GetDishTypeSet(ITEM_Salad)) {}

bool SaladItem::IsValidCombination()
{
    if (mIngredientCounts.HasRepeat())
        return false;
    // No type occurs twice from here on, so each sum counts different ingredients. Comparing a sum
    // with the total rejects whatever the sum leaves out.
    const int toppings = Sum({ITEM_GreenPeppers, ITEM_Mushrooms, ITEM_GreenOnions, ITEM_BaconBits});
    const int base = Sum({ITEM_Bowl, ITEM_Lettuce, ITEM_Ketchup, ITEM_Mustard, ITEM_Ranch});
    const int cheese = GetCount(ITEM_DinnerCheese);
    const int extras = Sum({ITEM_Olives, ITEM_Croutons});
    const int total = mIngredientCounts.GetTotal();
    // A topping must be the only one and allows cheese, but no onions, tomato, olives or croutons.
    // Bowl, lettuce, mushrooms and cheese give 4 == 1 + 1 + 2; adding olives makes the total 5 and
    // fails.
    if (toppings > 0)
        return toppings == 1 && total == toppings + cheese + base;
    // Onions allow olives and croutons but neither tomato nor cheese, since those are missing from
    // the sum.
    if (GetCount(ITEM_Onions) > 0)
        return total == base + GetCount(ITEM_Onions) + extras;
    if (GetCount(ITEM_Tomato) > 0)
        return total == base + GetCount(ITEM_Tomato) + extras;
    return true;
}

void SaladItem::SetDisplayTypes()
{
    for (const RefHandle<Item>& part : mParts)
        part->SetDisplayType(SaladDisplayType(part->mType));
}

void SaladItem::UpdatePartDisplay()
{
    ShowPartsAs(*this, SaladDisplayType);
}

void SaladItem::LayoutParts()
{
    SetDisplayTypes();
    const ItemCoords& bowl = GetItemCoords(ITEM_Bowl);
    // With a bowl in the dish the heights are measured from the bowl's offset; loose vegetables
    // use a fixed 8 instead. A part with mOY 10 and mAbsY 20 lands at 5 with a bowl offset of 25,
    // and at 22 without a bowl.
    const int v = GetCount(ITEM_Bowl) > 0 ? -bowl.mOY : -8;
    for (const RefHandle<Item>& part : mParts)
    {
        if (part->mDisplayType == ITEM_Bowl)
        {
            part->SetXY(0, 0);
            continue;
        }
        const ItemCoords& r = GetItemCoords(part->mDisplayType);
        part->SetXY(float(r.mOX + r.mAbsX - bowl.mOX), float(r.mOY + r.mAbsY + v));
    }
    // Has to follow the loop, which gives the dressings a position too and would overwrite theirs.
    if (!mParts.empty())
        PlaceCondiments(*mParts.front());
}

int SaladItem::GetTopOffset()
{
    if (mParts.empty())
        return 0;
    Item& first = *mParts.front();
    return TruncPos(float(first.GetTopOffset()) - first.mY);
}

// ---- fry pack ----

FryItem::FryItem() : ComplexItem(ITEM_FryPack, GetDishTypeSet(ITEM_FryPack)) {}

bool FryItem::IsValidCombination()
{
    if (mIngredientCounts.HasRepeat())
        return false;
    // Containers and portions share one allowance, so a container together with a portion is
    // refused, as are two portions. None at all is accepted, which leaves dips alone valid.
    return Sum({ITEM_SmallSideCont, ITEM_LargeSideCont, ITEM_SmallFries, ITEM_SmallOnionRings,
                ITEM_SmallCurlyFries, ITEM_LargeFries, ITEM_LargeOnionRings, ITEM_LargeCurlyFries}) <= 1;
}

void FryItem::LayoutParts()
{
    for (const RefHandle<Item>& part : mParts)
        part->SetXY(0, 0);
    if (!mParts.empty())
        PlaceCondiments(*mParts.front());
}

bool FryItem::IsSameKind(Item& other)
{
    // Only the primary types are compared; the rest of the two packs does not matter.
    return GetPrimaryType() == other.GetPrimaryType();
}

Rect FryItem::GetDisplayRect()
{
    if (mParts.empty())
        return GetRect();
    // The part's rectangle is relative to the dish, so the dish position is added: x 4 in a dish
    // at 100 gives 104.
    Rect r = mParts.front()->GetDrawRect();
    r.mX += TruncPos(mX);
    r.mY += TruncPos(mY);
    return r;
}

// ---- snack pack ----

SnackItem::SnackItem() : ComplexItem(ITEM_Snack, GetDishTypeSet(ITEM_Snack)) {}

bool SnackItem::IsValidCombination()
{
    const int tray = GetCount(ITEM_SnackTray);
    const int dips = Sum({ITEM_Ketchup, ITEM_Mustard, ITEM_Ranch});
    const int sides = Sum({ITEM_SmallFries, ITEM_SmallOnionRings, ITEM_SmallCurlyFries});
    const int toys = GetCount(ITEM_SnackToy);
    // Toys and sides count among the others, so the limit of 4 covers vegetables, toys and a side
    // together.
    const int others = Sum({ITEM_Carrot, ITEM_Celery}) + toys + sides;
    const int nuggets = GetCount(ITEM_ChickenNugget), wings = GetCount(ITEM_ChickenWing);
    const int meat = nuggets + wings;
    if (tray > 1 || sides > 1 || others > 4 || meat > 6)
        return false;
    // A dip needs a tray, and a tray takes only one dip.
    if (dips != 0 && !(dips == 1 && tray == 1))
        return false;
    if (nuggets > 0 && wings > 0)
        return false;
    // Several toys are allowed only when the pack has no vegetables, side or meat.
    if (toys > 1 && toys != others + meat)
        return false;
    // A mixed pack is smaller: three nuggets with fries and a carrot pass, four nuggets with fries
    // do not, though six nuggets alone do.
    if (meat > 0 && others > 0 && (others > 2 || meat > 3))
        return false;
    return true;
}

void SnackItem::UpdatePartDisplay()
{
    for (const RefHandle<Item>& part : mParts)
    {
        part->SetDisplayType(SnackDisplayType(part->mType));
        part->mLayer = GetItemLayer(part->mDisplayType);
    }
    static constexpr ItemType kCompanions[][2] = {{ITEM_SnackTray, ITEM_SnackTrayFront},
                                                  {ITEM_Ketchup, ITEM_SnackDipKetchup},
                                                  {ITEM_Mustard, ITEM_SnackDipMustard},
                                                  {ITEM_Ranch, ITEM_SnackDipRanch}};
    // The tray front and the dip cups are extra parts that go with an ingredient. One already
    // counted is not added again, and the sort waits until the new parts have their layers.
    for (const auto& pair : kCompanions)
        if (GetCount(pair[0]) >= 1 && GetCount(pair[1]) == 0)
        {
            AddExtraPart(pair[1]);
            mParts.back()->mLayer = GetItemLayer(pair[1]);
        }
    SortPartsByLayer();
}

void SnackItem::LayoutParts()
{
    const ItemCoords& tray = GetItemCoords(ITEM_SnackTray);
    int col = 0, row = 0;
    for (size_t i = 0; i < mParts.size(); ++i)
    {
        Item& part = *mParts[i];
        const ItemType t = part.mType;
        if (t == ITEM_SnackTray || t == ITEM_SnackTrayFront)
        {
            part.SetXY(0, 0);
            continue;
        }
        // Nuggets (or wings) past a pack's first three lie as a second heap
        // beside the first, not half over it, so that six read as twice three.
        const bool secondHeap = row > 0 && (t == ITEM_ChickenNugget || t == ITEM_ChickenWing);
        // Within a row each step of col moves a part 3 left and 1 down. Before the tray offset and
        // adjustment, six nuggets lie at x 35, 29, 23 and then 62, 56, 50, with y 18, 20, 22 and
        // then 22, 24, 26.
        const int baseX = row == 0 ? 35 : (secondHeap ? 62 : 50), baseY = row == 0 ? 18 : 22;
        const Point adjust = GetItemAdjust(part.mDisplayType);
        part.SetXY(float(baseX - 3 * col - tray.mOX + adjust.mX), float(baseY + col - tray.mOY + adjust.mY));
        const ItemType next = i + 1 < mParts.size() ? mParts[i + 1]->mType : ITEM_TYPE_NONE;
        bool newRow = false;
        switch (t)
        {
        case ITEM_ChickenNugget:
        case ITEM_ChickenWing:
            // A change between meat and vegetables starts a new row at once. Otherwise meat
            // advances col by 2, so three fit before it passes 5, and the other foods advance by
            // 3, so two fit.
            newRow = next == ITEM_Celery || next == ITEM_Carrot;
            col += newRow ? 0 : 2;
            break;
        case ITEM_Celery:
        case ITEM_Carrot:
        case ITEM_SnackToy:
        case ITEM_SmallFries:
        case ITEM_SmallOnionRings:
        case ITEM_SmallCurlyFries:
            newRow = next == ITEM_ChickenNugget || next == ITEM_ChickenWing;
            col += newRow ? 0 : 3;
            break;
        case ITEM_SnackDipKetchup:
        case ITEM_SnackDipMustard:
        case ITEM_SnackDipRanch:
        {
            // A dip cup has its own place on the tray, which replaces the grid position set above
            // and uses up no column.
            const ItemCoords& r = GetItemCoords(t);
            part.SetXY(float(r.mAbsX - tray.mOX), float(r.mAbsY - tray.mOY));
            break;
        }
        default: break;
        }
        if (newRow)
        {
            ++row;
            col = 0;
        }
        else if (col > 5)
        {
            col = 0;
            ++row;
        }
    }
    if (!mParts.empty())
        PlaceCondiments(*mParts.front());
}

FPoint SnackItem::GetAnchorPoint()
{
    // The tray's record gives the anchor even when the pack holds no tray.
    const ItemCoords& tray = GetItemCoords(ITEM_SnackTray);
    return FPoint(mX + float(tray.mAnchorX), mY + float(tray.mAnchorY));
}

bool SnackItem::HasFrySide() const
{
    return Sum({ITEM_SmallFries, ITEM_SmallOnionRings, ITEM_SmallCurlyFries}) > 0;
}

// ---- soup ----

SoupItem::SoupItem() : ComplexItem(ITEM_Soup, GetDishTypeSet(ITEM_Soup))
{
    mIconOffsetY = 10;
}

bool SoupItem::IsValidCombination()
{
    if (mIngredientCounts.HasRepeat())
        return false;
    return Sum({ITEM_ChickenSoup, ITEM_PotatoSoup, ITEM_TomatoSoup}) <= 1;
}

void SoupItem::UpdatePartDisplay()
{
    ShowPartsAs(*this, SoupDisplayType);
}

void SoupItem::LayoutParts()
{
    const ItemCoords& bowl = GetItemCoords(ITEM_Bowl);
    int stack = 0;
    for (const RefHandle<Item>& part : mParts)
    {
        const ItemCoords& r = GetItemCoords(part->mDisplayType);
        // A type without a fixed place in the record is stacked; the others go to their recorded
        // place, measured from the bowl's offset. The record is that of the display type, so
        // UpdatePartDisplay must have run.
        if (r.mAbsX == COORD_UNSET)
            StackPart(*part, stack);
        else
            part->SetXY(float(r.mAbsX - bowl.mOX), float(r.mAbsY - bowl.mOY));
    }
}

void SoupItem::Update()
{
    ComplexItem::Update();
    for (const RefHandle<Item>& part : mParts)
        part->Update();
}

} // namespace Kova

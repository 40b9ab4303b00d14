/*
 * Four breakfast dishes are built here as ComplexItems made of parts: a hot plate, a sandwich, a
 * side plate and an oatmeal bowl. For each dish, IsValidCombination judges the ingredient counts
 * alone, without looking at the order of the parts. Except for the bowl, UpdatePartDisplay then
 * gives the parts a display type and a layer and sorts them by layer. LayoutParts walks the parts
 * in their stored order and piles them upward with a running offset, so it depends on the sorting
 * and display types being up to date. The real type of a part stays its ingredient, while the
 * display type only picks the picture and its coordinates.
 */
#include "game/items/BreakfastDishes.h"

#include "game/items/DishTypeSets.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/ItemTypeUtils.h"
#include "KovaAppFramework/graphics/Graphics.h"

#include <string>

namespace Kova {

// While negative, the plate's limit on side items is off. From 0 up, the limit is this value / 15
// + 3 in whole numbers: 0 to 14 allow 3 sides, 15 to 29 allow 4.
int gLevelProgress = -1;

namespace {

bool IsOneOf(ItemType type, std::initializer_list<ItemType> types)
{
    for (ItemType t : types)
        if (t == type)
            return true;
    return false;
}

// Layers 1 to 19 form groups on the breakfast plate; layer 0 and layers from 20 up stay outside
// them.
bool InGroupBand(int layer)
{
    return layer >= 1 && layer <= 19;
}

// The sub-item of the type's record, or null when the record has none.
const SubItemCoords* FindSubOrNull(ItemType type, const std::string& id)
{
    return GetItemCoords(type).FindSubItem(id, true);
}

// Where the k-th of n like parts lies on a side plate: the run steps by the
// "BreakfastSide" sub-item of the display type and is centred on the plate,
// so that two slices of toast show as two rather than one over the other.
Point SideFanPlace(ItemType display, int k, int n)
{
    const SubItemCoords* step = FindSubOrNull(display, "BreakfastSide");
    if (!step)
        return Point(0, 0);
    // With a step of 10, two parts land at -5 and 5, three at -10, 0 and 10, and a single part
    // stays at 0.
    return Point(k * step->mAdjustX - (n - 1) * step->mAdjustX / 2,
                 k * step->mAdjustY - (n - 1) * step->mAdjustY / 2);
}

} // namespace

// ---- breakfast plate ----

BreakfastItem::BreakfastItem() : ComplexItem(ITEM_Breakfast, GetDishTypeSet(ITEM_Breakfast))
{
    mIconOffsetY = 10;
}

bool BreakfastItem::IsValidCombination()
{
    const int bacon = GetCount(ITEM_Bacon), patties = GetCount(ITEM_SausagePatty);
    const int links = GetCount(ITEM_SausageLink), eggs = GetCount(ITEM_EggFried);
    const int hash = GetCount(ITEM_Hashbrown), homeFries = GetCount(ITEM_HomeFries);
    const int fruit = Sum({ITEM_Apples, ITEM_Blueberries, ITEM_Strawberries});
    const int butter = GetCount(ITEM_Butter), syrup = GetCount(ITEM_Syrup);
    const int cream = GetCount(ITEM_WhipCream), sugar = GetCount(ITEM_Sugar);
    const int sides = bacon + patties + links + eggs + hash + homeFries;
    if (gLevelProgress >= 0 && sides > gLevelProgress / 15 + 3)
        return false;
    int waffle = GetCount(ITEM_Waffle), pancake = GetCount(ITEM_Pancake);
    // Toppings without a main are judged as if their main were already there: fruit, sugar or
    // cream imply a waffle, otherwise butter or syrup imply a pancake. Only the local counts
    // change. Bacon, links and butter are therefore refused, because the implied pancake makes a
    // third kind.
    if (waffle == 0 && pancake == 0)
    {
        if (fruit + sugar + cream > 0)
            waffle = 1;
        else if (butter + syrup > 0)
            pancake = 1;
    }
    // Counts distinct foods rather than pieces, so three eggs and two links are two kinds.
    int kinds = 0;
    for (int n : {bacon, patties, links, eggs, hash, homeFries, pancake, waffle})
        kinds += n > 0;
    if (kinds > 2 || waffle > 2)
        return false;
    // Fruit is one sum here, so two different fruits are refused just like two of the same.
    for (int n : {GetCount(ITEM_PlateEntreeSmall), syrup, butter, cream, fruit, sugar, homeFries, bacon})
        if (n > 1)
            return false;
    for (int n : {hash, eggs, links, patties})
        if (n > 3)
            return false;
    // A waffle, real or implied, tolerates no other kind beside it, so bacon with sugar already
    // fails.
    if (waffle > 0 && kinds > 1)
        return false;
    if (pancake > 0 && (eggs >= 3 || sugar + cream + fruit > 0))
        return false;
    return !(butter > 0 && fruit + cream > 0);
}

// Chooses pictures and layers for the current mix, then counts the groups that LayoutParts spreads
// over the plate. The layer is looked up under the display type, so the display type has to be
// settled first.
void BreakfastItem::UpdatePartDisplay()
{
    mGroupCount = 0;
    const bool sugarNoSyrup = GetCount(ITEM_Sugar) > 0 && GetCount(ITEM_Syrup) == 0;
    const bool pancake = GetCount(ITEM_Pancake) > 0;
    for (const RefHandle<Item>& part : mParts)
    {
        ItemType d = part->mType;
        switch (part->mType)
        {
        case ITEM_Bacon: d = ITEM_Bacon_Plate; break;
        case ITEM_EggFried: d = ITEM_EggFried_Plate; break;
        case ITEM_SausagePatty: d = ITEM_SausagePatty_Plate; break;
        case ITEM_Butter: d = sugarNoSyrup ? ITEM_Butter_Sugar : ITEM_Butter; break;
        case ITEM_Syrup: d = pancake ? ITEM_Syrup_Pancake : ITEM_Syrup; break;
        case ITEM_Sugar: d = ITEM_Sugar_Waffle; break;
        case ITEM_PlateEntreeSmall: d = ITEM_PlateEntreeBig; break;
        default: break;
        }
        part->SetDisplayType(d);
        part->mLayer = SubCoords(d, "Breakfast").mLayer;
    }
    // Sorting has to precede the count below, which recognises a group as neighbouring parts with
    // the same layer.
    SortPartsByLayer();
    // Everything from the first main on belongs to the main's group band.
    bool reachedMain = false;
    int previous = -1;
    for (const RefHandle<Item>& part : mParts)
    {
        // Only the first part that qualifies is lowered to 19. The parts before it all have layers
        // under 20, so the sorted order survives. Layers 0, 5, 5, 25 become 0, 5, 5, 19 and give
        // two groups.
        if (!reachedMain && (part->mType == ITEM_Pancake || part->mType == ITEM_Waffle || part->mLayer >= 20))
        {
            reachedMain = true;
            if (part->mLayer >= 20)
                part->mLayer = 19;
        }
        if (part->mLayer != previous && InGroupBand(part->mLayer))
            ++mGroupCount;
        previous = part->mLayer;
    }
}

// sx and sy are the running position for stacked parts, while ox0 and oy0 hold the picture origin
// of the last stacked part, on which toppings are placed. mGroupCount must come from
// UpdatePartDisplay for the same set of parts.
void BreakfastItem::LayoutParts()
{
    const char* variant = GetCount(ITEM_Waffle) > 0 ? "Waffle" : GetCount(ITEM_Pancake) > 0 ? "Pancake" : nullptr;
    int sx = 0, sy = 0, ox0 = 0, oy0 = 0, group = 0, previous = -1;
    for (const RefHandle<Item>& handle : mParts)
    {
        Item& part = *handle;
        const ItemType t = part.mType, d = part.mDisplayType;
        const ItemCoords& dc = GetItemCoords(d);
        if (variant && IsOneOf(t, {ITEM_Butter, ITEM_Syrup, ITEM_WhipCream, ITEM_Apples, ITEM_Blueberries,
                                   ITEM_Strawberries, ITEM_Sugar}))
        {
            // Looked up under the real type, since the display type may be a variant such as
            // ITEM_Syrup_Pancake. Without an entry for the main, the display type's own record
            // serves; if that has no absolute position, the topping is stacked like any other
            // part.
            const SubItemCoords* s = FindSubOrNull(t, variant);
            if (!s)
                s = &dc;
            if (s->mAbsX != COORD_UNSET)
            {
                part.SetXY(float(s->mAbsX + ox0 + dc.mOX), float(s->mAbsY + oy0 + dc.mOY));
                // Raises the anchor so that the next topping lies on this one: with an origin of
                // 40 and a height of 6, it starts from 34. The stacking position and the previous
                // layer stay untouched.
                oy0 -= GetItemCoords(t).mHeight;
                continue;
            }
        }
        const SubItemCoords& s = SubCoords(d, "Breakfast");
        if (InGroupBand(part.mLayer) && part.mLayer != previous)
        {
            ++group;
            // A lone group keeps building from the current position, with a small nudge for
            // pancakes. With more groups, each jumps to its own anchor on the plate: the first of
            // two uses "Breakfast1", the first of three "Breakfast1b".
            if (mGroupCount < 2)
            {
                if (d == ITEM_Pancake)
                {
                    sx += 1;
                    sy -= 3;
                }
            }
            else
            {
                const std::string id = "Breakfast" + std::to_string(group) + (mGroupCount > 2 ? "b" : "");
                const SubItemCoords& anchor = SubCoords(ITEM_PlateEntreeBig, id.c_str());
                sx = anchor.mAdjustX;
                sy = anchor.mAdjustY;
            }
            // Moves the start back by half the run's spread so that like parts are centred: three
            // parts with a horizontal step of 8 start 8 to the left and end 8 to the right.
            const int n = GetCount(t);
            sy -= s.mAdjustY * (n - 1) / 2;
            sx -= (n - 1) * s.mAdjustX / 2;
        }
        part.SetXY(float(sx), float(sy));
        const Point origin = part.GetPictureOrigin();
        ox0 = origin.mX;
        oy0 = origin.mY;
        sx += s.mAdjustX;
        sy = sy - s.mHeight + s.mAdjustY;
        previous = part.mLayer;
    }
}

// ---- breakfast sandwich ----

BreakfastSandwichItem::BreakfastSandwichItem()
    : ComplexItem(ITEM_BreakfastSandwich, GetDishTypeSet(ITEM_BreakfastSandwich))
{
    mIconOffsetY = 10;
}

bool BreakfastSandwichItem::IsValidCombination()
{
    if (mIngredientCounts.HasRepeat())
        return false;
    // Bacon and a sausage patty exclude each other, while either may join an egg.
    return !(GetCount(ITEM_Bacon) > 0 && GetCount(ITEM_SausagePatty) > 0);
}

void BreakfastSandwichItem::UpdatePartDisplay()
{
    // The muffin is one ingredient but is drawn as two halves. The top is added before the loop so
    // that it also gets a display type and a layer and is sorted into place.
    if (GetCount(ITEM_EnglishMuffinRaw) > 0 && GetCount(ITEM_EnglishMuffinTopRaw) == 0)
        AddExtraPart(ITEM_EnglishMuffinTopRaw);
    // Cheese takes its melted picture only when a patty, an egg or bacon is present.
    const bool melts = Sum({ITEM_SausagePatty, ITEM_EggFried, ITEM_Bacon}) > 0;
    for (const RefHandle<Item>& part : mParts)
    {
        ItemType d = part->mType;
        if (d == ITEM_Cheese && melts)
            d = ITEM_CheeseMelt;
        else if (d == ITEM_EggFried)
            d = ITEM_EggFried_Sandwich;
        else if (d == ITEM_EnglishMuffinRaw)
            d = ITEM_EnglishMuffinBottomRaw;
        part->SetDisplayType(d);
        part->mLayer = SubCoords(d, "BreakfastSandwich").mLayer;
    }
    SortPartsByLayer();
}

void BreakfastSandwichItem::LayoutParts()
{
    // Goes negative as the pile rises: after parts of height 5 and 7, the third is placed at -12
    // plus its own adjustment.
    int stack = 0;
    for (const RefHandle<Item>& part : mParts)
    {
        const SubItemCoords& s = SubCoords(part->mDisplayType, "BreakfastSandwich");
        part->SetXY(float(s.mAdjustX), float(s.mAdjustY + stack));
        stack -= s.mHeight;
    }
}

// ---- breakfast side plate ----

BreakfastSideItem::BreakfastSideItem() : ComplexItem(ITEM_BreakfastSide, GetDishTypeSet(ITEM_BreakfastSide))
{
    mIconOffsetY = 10;
}

bool BreakfastSideItem::IsValidCombination()
{
    static constexpr ItemType kToast[] = {ITEM_Toast};
    // Toast is the one ingredient that may repeat, up to the two slices allowed below.
    if (mIngredientCounts.HasRepeatOutside(kToast, 1))
        return false;
    const int toast = GetCount(ITEM_Toast), muffin = GetCount(ITEM_EnglishMuffin);
    const int donut = GetCount(ITEM_Donut), butter = GetCount(ITEM_Butter);
    const int sugar = GetCount(ITEM_Sugar), sprinkles = GetCount(ITEM_Sprinkles);
    const int fudge = GetCount(ITEM_HotFudge), cheese = GetCount(ITEM_Cheese);
    // The plate holds a single base. Two slices of toast count as one base, but toast with a donut
    // makes two and is refused.
    if (toast > 2 || donut + muffin + (toast > 0 ? 1 : 0) > 1)
        return false;
    if (cheese > 0 && fudge > 0)
        return false;
    // Keeps donut toppings apart from bread and butter. Jam is in neither sum and so goes with
    // both.
    if (sugar + cheese + fudge + sprinkles + donut > 0 && muffin + butter + toast > 0)
        return false;
    // Fudge needs the donut to be there first, whereas sugar, cheese or sprinkles may be on the
    // plate before it.
    return !(fudge > 0 && donut == 0);
}

void BreakfastSideItem::UpdatePartDisplay()
{
    const bool donut = GetCount(ITEM_Donut) > 0, muffin = GetCount(ITEM_EnglishMuffin) > 0;
    const bool sugar = GetCount(ITEM_Sugar) > 0, jam = GetCount(ITEM_Jam) > 0;
    // True when exactly one ingredient lies beside the plate, if there is one: a plate and jam
    // total 2, which equals 1 + 1.
    const bool alone = mIngredientCounts.GetTotal() == GetCount(ITEM_PlateEntreeSmall) + 1;
    for (const RefHandle<Item>& part : mParts)
    {
        const ItemType t = part->mType;
        ItemType d = t;
        int layer = -1;
        switch (t)
        {
        case ITEM_PlateEntreeSmall: layer = 0; break;
        case ITEM_Donut:
            d = sugar && jam ? ITEM_DonutSugarJam : sugar ? ITEM_DonutSugar : jam ? ITEM_DonutJam : ITEM_Donut;
            layer = 1;
            break;
        case ITEM_Toast:
        case ITEM_EnglishMuffin: layer = 1; break;
        case ITEM_Sugar:
            // On a donut, sugar and jam get no picture of their own, because the donut's display
            // type already shows them; LayoutParts skips such parts.
            d = donut ? ITEM_TYPE_NONE : alone ? ITEM_Sugar : ITEM_Sugar_Waffle;
            layer = 2;
            break;
        case ITEM_Jam:
            d = donut ? ITEM_TYPE_NONE : muffin ? ITEM_Jam_EnglishMuffin : alone ? ITEM_Jam : ITEM_Jam_Toast;
            layer = 4;
            break;
        case ITEM_Butter: layer = 5; break;
        case ITEM_Cheese:
            d = donut ? ITEM_DonutCheese : t;
            layer = 9;
            break;
        case ITEM_HotFudge:
            d = donut ? ITEM_DonutFudge : t;
            layer = 10;
            break;
        case ITEM_Sprinkles:
            d = donut ? ITEM_DonutSprinkles : t;
            layer = 11;
            break;
        default: layer = GetItemLayer(t); break;
        }
        part->SetDisplayType(d);
        part->mLayer = layer;
    }
    SortPartsByLayer();
}

void BreakfastSideItem::LayoutParts()
{
    const char* variant = GetCount(ITEM_Toast) > 0           ? "Toast"
                          : GetCount(ITEM_EnglishMuffin) > 0 ? "EnglishMuffin"
                          : GetCount(ITEM_Donut) > 0         ? "Donut"
                                                             : nullptr;
    int stack = 0, ox0 = 0, oy0 = 0, run = 0;
    ItemType previous = ITEM_TYPE_NONE;
    for (const RefHandle<Item>& handle : mParts)
    {
        Item& part = *handle;
        const ItemType t = part.mType, d = part.mDisplayType;
        if (d == ITEM_TYPE_NONE)
            continue;
        // Index within a run of neighbouring parts of one type, giving two slices of toast 0 and 1
        // for SideFanPlace.
        run = t == previous ? run + 1 : 0;
        previous = t;
        const ItemCoords& dc = GetItemCoords(d);
        if (variant && IsOneOf(t, {ITEM_Sprinkles, ITEM_HotFudge, ITEM_Butter, ITEM_Jam}))
        {
            const SubItemCoords& s = SubCoords(t, variant);
            if (s.mAbsX != COORD_UNSET)
            {
                part.SetXY(float(s.mAbsX + ox0 + dc.mOX), float(s.mAbsY + oy0 + dc.mOY));
                continue;
            }
        }
        const Point fan = SideFanPlace(d, run, GetCount(t));
        part.SetXY(float(fan.mX), float(stack + fan.mY));
        // Cheese neither raises the stack nor becomes the anchor, so sprinkles, which sort after
        // it, are still placed from the origin of the base.
        if (t != ITEM_Cheese)
        {
            const Point origin = part.GetPictureOrigin();
            ox0 = origin.mX;
            oy0 = origin.mY;
            stack -= dc.mHeight;
        }
    }
}

// ---- oatmeal bowl ----

CerealItem::CerealItem() : ComplexItem(ITEM_Cereal, GetDishTypeSet(ITEM_Cereal))
{
    mIconOffsetY = 10;
}

bool CerealItem::IsValidCombination()
{
    // At most one bowl, with or without milk, and at most one fruit.
    return Sum({ITEM_OatmealMilkBowl, ITEM_OatmealBowl}) <= 1 &&
           Sum({ITEM_Apples, ITEM_Blueberries, ITEM_Strawberries}) <= 1;
}

// Fruit is placed from the picture origin of the last part that is not fruit, so the bowl has to
// come before it in mParts; otherwise the origin is still 0.
void CerealItem::LayoutParts()
{
    int ox0 = 0, oy0 = 0;
    for (const RefHandle<Item>& handle : mParts)
    {
        Item& part = *handle;
        if (IsOneOf(part.mType, {ITEM_Apples, ITEM_Blueberries, ITEM_Strawberries}))
        {
            const SubItemCoords& s = SubCoords(part.mType, "Cereal");
            const ItemCoords& dc = GetItemCoords(part.mDisplayType);
            part.SetXY(float(s.mAbsX + ox0 + dc.mOX), float(s.mAbsY + oy0 + dc.mOY));
            continue;
        }
        part.SetXY(0, 0);
        const Point origin = part.GetPictureOrigin();
        ox0 = origin.mX;
        oy0 = origin.mY;
    }
}

void CerealItem::DrawFrontLayer(Graphics& g)
{
    // front() on an empty vector is undefined, so an empty dish leaves here.
    if (mParts.empty())
        return;
    // Part positions are relative to the dish. The same truncated offsets are used to undo the
    // shift, which restores the graphics state exactly.
    const int tx = TruncPos(mX), ty = TruncPos(mY);
    g.Translate(tx, ty);
    mParts.front()->DrawFrontLayer(g);
    g.Translate(-tx, -ty);
}

void CerealItem::SaveCountSnapshot()
{
    // The snapshot comes first because the move below alters the saved counts.
    mIngredientCounts.SaveSnapshot();
    // A bowl without milk can still get it: it stands for one with milk.
    static constexpr std::pair<ItemType, ItemType> kMilk[] = {{ITEM_OatmealBowl, ITEM_OatmealMilkBowl}};
    (void)mIngredientCounts.MoveSavedCounts(kMilk, 1);
}

// Returns whether a bowl without milk is present; with onlyTesting set, nothing changes. Otherwise
// the first such bowl is switched in place and the dish is laid out again.
bool CerealItem::AddMilkToOatmeal(bool onlyTesting)
{
    if (GetCount(ITEM_OatmealBowl) <= 0)
        return false;
    if (onlyTesting)
        return true;
    for (const RefHandle<Item>& part : mParts)
        if (part->mType == ITEM_OatmealBowl)
        {
            part->SetType(ITEM_OatmealMilkBowl);
            break;
        }
    Relayout();
    return true;
}

// The caller takes over the new item. The bowl goes in before the topping, and the results of both
// additions are dropped, so the caller is not told whether the topping went on.
CerealItem* MakeCerealItem(ItemType topping)
{
    auto* bowl = new CerealItem();
    (void)bowl->AddNewPart(ITEM_OatmealMilkBowl, false);
    (void)bowl->AddNewPart(topping, false);
    return bowl;
}

} // namespace Kova

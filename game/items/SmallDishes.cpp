/*
 * Holds the rules of six small dishes: which parts may share a dish, which picture each part shows
 * and where it is placed. Validity checks work on part counts, while the layout passes walk mParts
 * in order, so that order shapes the stack. Dishes whose parts have layers first give each part
 * its display type and layer, then sort. The pizza's layout reads those display types, so it has
 * to run after that pass. The group dish differs: it holds finished items and passes updates and
 * layout on to them.
 */
#include "game/items/SmallDishes.h"

#include "game/items/DishTypeSets.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/ItemTypeUtils.h"
#include "KovaAppFramework/graphics/Graphics.h"

#include <string>

namespace Kova {

// ---- dessert plate ----

DessertItem::DessertItem() : ComplexItem(ITEM_Dessert, GetDishTypeSet(ITEM_Dessert))
{
    mIconOffsetY = 10;
}

bool DessertItem::IsValidCombination()
{
    // No part may occur twice. After that, one cake or pie and one kind of berry may share the
    // plate: cheesecake with strawberries passes, but adding blueberries makes the berry sum 2 and
    // fails.
    if (mIngredientCounts.HasRepeat())
        return false;
    if (Sum({ITEM_ApplePie, ITEM_CarrotCake, ITEM_CheeseCake, ITEM_CherryPie, ITEM_ChocolateCake,
             ITEM_StrawberryCake}) > 1)
        return false;
    return Sum({ITEM_Blueberries, ITEM_Strawberries}) <= 1;
}

void DessertItem::LayoutParts()
{
    int stack = 0;
    for (const RefHandle<Item>& part : mParts)
    {
        if (part->mType == ITEM_PlateEntreeSmall)
            part->SetDisplayType(ITEM_PlateEntreeSmall);
        StackPart(*part, stack);
    }
}

DessertItem* MakeDessertItem(ItemType dessert)
{
    // The plain pointer carries no ownership yet, so the caller has to put it into a handle.
    auto* plate = new DessertItem();
    (void)plate->AddNewPart(ITEM_PlateEntreeSmall, false);
    (void)plate->AddNewPart(dessert, false);
    return plate;
}

// ---- pizza ----

PizzaItem::PizzaItem(bool baked) : ComplexItem(ITEM_Pizza, GetDishTypeSet(ITEM_Pizza)), mBaked(baked)
{
    mIconOffsetY = 10;
}

bool PizzaItem::IsValidCombination()
{
    if (mIngredientCounts.HasRepeat())
        return false;
    // The four toppings exclude each other.
    if (Sum({ITEM_GreenPeppers, ITEM_Mushrooms, ITEM_Olives, ITEM_Pepperoni}) > 1)
        return false;
    // Whipped cream is a matter of state, not only of counts: the same parts are valid on a baked
    // pizza and refused on a raw one.
    return !(GetCount(ITEM_WhipCream) > 0 && !mBaked);
}

void PizzaItem::UpdatePartDisplay()
{
    // The number of all parts tells a lone ingredient from one that already lies on something.
    const size_t parts = mParts.size();
    for (const RefHandle<Item>& part : mParts)
    {
        ItemType d = part->mType;
        switch (part->mType)
        {
        // Once baked, the dough's picture stands for dough, sauce and cheese together, so the
        // other two get no picture of their own.
        case ITEM_PizzaDough: d = mBaked ? ITEM_CheesePizza : d; break;
        case ITEM_TomatoSauce:
            d = mBaked ? ITEM_TYPE_NONE : parts < 2 ? d : ITEM_PizzaTomatoSauce;
            break;
        // Raw cheese keeps its plain picture only on dough with nothing else. Dough, sauce and
        // cheese make three parts, so it changes to the pizza picture; sauce and cheese without
        // dough do the same.
        case ITEM_DinnerCheese:
            d = mBaked                                                 ? ITEM_TYPE_NONE
                : GetCount(ITEM_PizzaDough) > 0 && parts == 2 ? d
                                                                       : ITEM_PizzaCheese;
            break;
        case ITEM_GreenPeppers: d = mBaked ? ITEM_PizzaGreenPeppersC : ITEM_PizzaGreenPeppersUC; break;
        case ITEM_Mushrooms: d = mBaked ? ITEM_PizzaMushroomsC : ITEM_PizzaMushroomsUC; break;
        case ITEM_Olives: d = mBaked ? ITEM_PizzaOlivesC : ITEM_PizzaOlivesUC; break;
        case ITEM_Pepperoni: d = mBaked ? ITEM_PizzaPepperoniC : ITEM_PizzaPepperoniUC; break;
        default: break;
        }
        // The display type must be set before the layer is asked for, because LayerOfPart reads it
        // from the part.
        part->SetDisplayType(d);
        part->mLayer = LayerOfPart(*part);
    }
    // Sorting waits until the loop is done, as it reorders the very list the loop walks.
    SortPartsByLayer();
}

int PizzaItem::LayerOfPart(const Item& part)
{
    // Plain sauce and cheese take the layers of their pizza pictures.
    const ItemType d = part.mDisplayType;
    const ItemType layerType = d == ITEM_TomatoSauce    ? ITEM_PizzaTomatoSauce
                               : d == ITEM_DinnerCheese ? ITEM_PizzaCheese
                                                        : d;
    return GetItemLayer(layerType);
}

void PizzaItem::LayoutParts()
{
    int stack = 0;
    for (const RefHandle<Item>& part : mParts)
    {
        // Parts with a fixed place in the table go there and leave the stack alone. The others
        // pile upwards from 0: with heights 12 and 8, the first lies at 0, the second at -12 and a
        // third at -20.
        const ItemCoords& r = GetItemCoords(part->mDisplayType);
        if (r.mAbsX == COORD_UNSET)
        {
            part->SetXY(0, float(stack));
            stack -= GetItemHeight(part->mDisplayType);
        }
        else
            part->SetXY(float(r.mAbsX), float(r.mAbsY));
    }
    if (!mParts.empty())
        PlaceCondiments(*mParts.front());
}

// A raw and a baked pizza never match, even with equal parts. The cast is tested before mBaked is
// read through it.
bool PizzaItem::Matches(Item& other)
{
    auto* pizza = dynamic_cast<PizzaItem*>(&other);
    return other.mType == ITEM_Pizza && pizza && pizza->mBaked == mBaked && ComplexItem::Matches(other);
}

Item* PizzaItem::Clone()
{
    auto* copy = static_cast<PizzaItem*>(ComplexItem::Clone());
    // Pictures, layers and positions depend on the baked state, so a baked copy needs the flag
    // first and then a fresh layout.
    if (mBaked)
    {
        copy->mBaked = true;
        copy->Relayout();
    }
    return copy;
}

void PizzaItem::Bake()
{
    if (mBaked)
        return;
    // The flag comes before the layout, which chooses the pictures by it.
    mBaked = true;
    Relayout();
}

bool PizzaItem::HasBase() const
{
    // A sum of 3 means one of each only because IsValidCombination refuses repeats; otherwise
    // three doughs would pass too.
    return Sum({ITEM_PizzaDough, ITEM_DinnerCheese, ITEM_TomatoSauce}) == 3;
}

RefHandle<PizzaItem> MakePizzaItem(ItemType topping, bool baked)
{
    // The handle owns the pizza while it is being filled. The baked state is already set, so each
    // part is added under the right rules.
    RefHandle<PizzaItem> pizza(new PizzaItem(baked));
    for (ItemType t : {ITEM_PizzaDough, ITEM_TomatoSauce, ITEM_DinnerCheese})
        (void)pizza->AddNewPart(t, false);
    if (topping != ITEM_TYPE_NONE)
        (void)pizza->AddNewPart(topping, false);
    return pizza;
}

// ---- mug ----

MugItem::MugItem() : ComplexItem(ITEM_MugDish, GetDishTypeSet(ITEM_MugDish))
{
    mIconOffsetY = 10;
}

bool MugItem::IsValidCombination()
{
    return !mIngredientCounts.HasRepeat();
}

// Stacks the parts upwards and seats the cream on the picture below it. The cream uses the origin
// of the last stacked part, so it has to come after the mug in mParts; before it, the origin would
// still be 0, 0.
void MugItem::LayoutParts()
{
    int stack = 0, ox0 = 0, oy0 = 0;
    for (const RefHandle<Item>& handle : mParts)
    {
        Item& part = *handle;
        const bool cream = part.mType == ITEM_WhipCream;
        part.SetDisplayType(DisplayTypeOf(part.mType));
        const ItemCoords& r = GetItemCoords(part.mDisplayType);
        // Example: a table place of 5, a mug origin of 3 and a cream offset of 2 put the cream at
        // x = 10. Cream without a table place is stacked like any other part.
        if (cream && r.mAbsX != COORD_UNSET)
        {
            part.SetXY(float(r.mAbsX + ox0 + r.mOX), float(r.mAbsY + oy0 + r.mOY));
            continue;
        }
        if (part.mDisplayType == ITEM_TYPE_NONE)
            continue;
        part.SetXY(0, float(stack));
        const Point origin = part.GetPictureOrigin();
        ox0 = origin.mX;
        oy0 = origin.mY;
        stack -= r.mHeight;
    }
}

ItemType MugItem::DisplayTypeOf(ItemType type)
{
    return type == ITEM_WhipCream ? ITEM_WhipCream_Mug : type;
}

void MugItem::Update()
{
    ComplexItem::Update();
    for (const RefHandle<Item>& part : mParts)
        part->Update();
}

// ---- roll plate ----

ClownPlate::ClownPlate() : ComplexItem(ITEM_ClownPlate, GetDishTypeSet(ITEM_ClownPlate))
{
    mIconOffsetY = 10;
}

bool ClownPlate::IsValidCombination()
{
    const int plates = GetCount(ITEM_PlateEntreeSmall), onions = GetCount(ITEM_Onions);
    // The plate is not a piece. A plate with four rolls counts 4 pieces and passes, and a fifth
    // roll fails. Onions pass as the only piece, but with one roll there are 2 pieces and the dish
    // is refused.
    const int pieces = mIngredientCounts.GetTotal() - plates;
    if (plates > 1 || onions > 1 || pieces > 4)
        return false;
    return pieces < 2 || onions == 0;
}

void ClownPlate::UpdatePartDisplay()
{
    for (const RefHandle<Item>& part : mParts)
    {
        part->SetDisplayType(DisplayTypeOf(part->mType));
        // The layer is looked up by the part's real type, not by the picture it shows.
        part->mLayer = SubCoords(part->mType, "ClownPlate").mLayer;
    }
    SortPartsByLayer();
}

ItemType ClownPlate::DisplayTypeOf(ItemType type)
{
    return type == ITEM_PlateEntreeSmall ? ITEM_PlateEntreeBig : type;
}

void ClownPlate::LayoutParts()
{
    static constexpr int kPlaces[4][2] = {{0, -10}, {20, 0}, {-20, 0}, {0, 12}};
    const int pieces = mIngredientCounts.GetTotal() - GetCount(ITEM_PlateEntreeSmall);
    // Two or three pieces skip the first place: two lie at left and right, three add the lower
    // middle. One piece takes the upper middle, and four fill all places.
    int next = pieces == 2 || pieces == 3 ? 1 : 0;
    for (const RefHandle<Item>& part : mParts)
    {
        if (part->mType == ITEM_PlateEntreeSmall)
        {
            part->SetXY(0, 0);
            continue;
        }
        const SubItemCoords& s = SubCoords(part->mType, "ClownPlate");
        // A part with a fixed place in the table uses up none of the four places.
        if (s.mAbsX != COORD_UNSET)
        {
            part->SetXY(float(s.mAbsX), float(s.mAbsY));
            continue;
        }
        // The walk ends at the first part with no free place left, not at the
        // fourth place: a plate served after four rolls sorts after them
        // (equal layers) and must still go under them, not stay where it was dropped.
        if (next >= 4)
            break;
        part->SetXY(float(kPlaces[next][0]), float(kPlaces[next][1]));
        ++next;
    }
}

// ---- sundae cup ----

SundaeItem::SundaeItem() : ComplexItem(ITEM_SundaeDish, GetDishTypeSet(ITEM_SundaeDish)) {}

bool SundaeItem::IsValidCombination()
{
    static constexpr ItemType kOnce[] = {ITEM_Cherry, ITEM_Sprinkles, ITEM_HotFudge,
                                         ITEM_Ketchup, ITEM_Mustard, ITEM_Ranch};
    if (mIngredientCounts.HasRepeatOf(kOnce, int(std::size(kOnce))))
        return false;
    const int sundaes = Sum({ITEM_SmallVanillaSundae, ITEM_LargeVanillaSundae, ITEM_SmallChocolateSundae,
                             ITEM_LargeChocolateSundae, ITEM_SmallStrawberrySundae, ITEM_LargeStrawberrySundae});
    if (sundaes > 1)
        return false;
    // Cherry and sprinkles may be combined before there is a sundae; fudge and the dips need one.
    if (sundaes == 0 && Sum({ITEM_HotFudge, ITEM_Ketchup, ITEM_Mustard, ITEM_Ranch}) > 0)
        return false;
    return true;
}

void SundaeItem::LayoutParts()
{
    if (mParts.empty())
        return;
    // The first part decides the size for all toppings; anything but a small sundae there counts
    // as large.
    const ItemType first = mParts.front()->mType;
    const bool small = first == ITEM_SmallVanillaSundae || first == ITEM_SmallChocolateSundae ||
                       first == ITEM_SmallStrawberrySundae;
    const bool fudge = GetCount(ITEM_HotFudge) > 0;
    const bool topped = fudge || GetCount(ITEM_Sprinkles) > 0;
    const std::string size = small ? "Small" : "Large";
    int bx = 0, by = 0;
    for (size_t i = 0; i < mParts.size(); ++i)
    {
        Item& part = *mParts[i];
        ItemType d = part.mType;
        // Names the place to look up in the topping's table entry. Sprinkles over fudge on a small
        // sundae use "SmallFudge", and a cherry on a large one with sprinkles uses
        // "LargeWithTopping". Parts left without a name go to 0, 0.
        std::string name;
        switch (part.mType)
        {
        case ITEM_HotFudge:
            d = small ? ITEM_HotFudge_SM : ITEM_HotFudge;
            name = size;
            break;
        case ITEM_Sprinkles:
            d = small ? (fudge ? ITEM_Sprinkles_Fudge_SM : ITEM_Sprinkles_SM)
                      : (fudge ? ITEM_Sprinkles_Fudge_LG : ITEM_Sprinkles_LG);
            name = size + (fudge ? "Fudge" : "");
            break;
        case ITEM_Cherry: name = size + (topped ? "WithTopping" : ""); break;
        default: break;
        }
        part.SetDisplayType(d);
        const ItemCoords& dc = GetItemCoords(d);
        // Table places are relative to the first part's picture, so its offset is taken out and
        // the topping's own added. With a first offset of -20, a place of 5 and a topping offset
        // of -3, x is 5 + 20 - 3 = 22.
        if (i == 0)
        {
            bx = -dc.mOX;
            by = -dc.mOY;
        }
        const SubItemCoords* s = name.empty() ? nullptr : GetItemCoords(part.mType).FindSubItem(name, false);
        if (s && s->mAbsX != COORD_UNSET && s->mAbsY != COORD_UNSET)
            part.SetXY(float(s->mAbsX + bx + dc.mOX), float(s->mAbsY + by + dc.mOY));
        else
            part.SetXY(0, 0);
    }
    PlaceCondiments(*mParts.front());
}

// Toppings play no part here; only the primary types are compared.
bool SundaeItem::IsSameKind(Item& other)
{
    return GetPrimaryType() == other.GetPrimaryType();
}

// ---- group dish ----

GroupItem::GroupItem() : ComplexItem(ITEM_GroupDish, GetDishTypeSet(ITEM_GroupDish)) {}

void GroupItem::AddMember(Item& item)
{
    // The group refers to the caller's item itself, not to a copy, so later changes to it show in
    // the group.
    mParts.emplace_back(&item);
}

void GroupItem::SetClipRect(int x, int y, int w, int h)
{
    mClip = true;
    mClipX = x;
    mClipY = y;
    mClipW = w;
    mClipH = h;
}

void GroupItem::Draw(Graphics& g)
{
    if (!mClip)
    {
        ComplexItem::Draw(g);
        return;
    }
    // The clip moves with the group: at x = 100 with mClipX = 5 it starts at 105. The old clip is
    // put back so that whatever is drawn next is not cut off.
    const Rect saved = g.mClip;
    g.IntersectClip(TruncPos(mX) + mClipX, TruncPos(mY) + mClipY, mClipW, mClipH);
    ComplexItem::Draw(g);
    g.mClip = saved;
}

void GroupItem::Update()
{
    for (const RefHandle<Item>& member : mParts)
        member->Update();
}

// Each member arranges its own parts; the group does not move the members themselves.
void GroupItem::LayoutParts()
{
    for (const RefHandle<Item>& member : mParts)
        member->LayoutParts();
}

Item* GroupItem::Clone()
{
    auto* copy = static_cast<GroupItem*>(ComplexItem::Clone());
    // The clip belongs to this class alone, so a new clip field has to be copied here too.
    copy->mClip = mClip;
    copy->mClipX = mClipX;
    copy->mClipY = mClipY;
    copy->mClipW = mClipW;
    copy->mClipH = mClipH;
    return copy;
}

} // namespace Kova

/*
 * Decides which parts may share a dinner, which picture each part shows and where it is drawn.
 * IsValidCombination holds the rule and, while mEvaluating is set, also records which part groups
 * are present; UpdateGroupFlags runs it that way to derive mSpread. UpdatePartDisplay refreshes
 * those flags, adds missing gravies, gives each part a layer, sorts by layer and picks the
 * pictures in that order. LayoutParts reads mSpread, mLayer and mDisplayType, so it must follow a
 * display update of the same parts.
 */
#include "game/items/DinnerItem.h"

#include "game/items/DishTypeSets.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/ItemTypeUtils.h"

namespace Kova {

namespace {

constexpr ItemType kGrilled[] = {ITEM_ChickenGrilled, ITEM_HamGrilled, ITEM_RibSteakGrilled, ITEM_SalmonGrilled,
                                 ITEM_SteakGrilled};

bool IsGrilled(ItemType type)
{
    // Holds only while the enum keeps the grilled meats together between these two values.
    return type >= ITEM_ChickenGrilled && type <= ITEM_SteakGrilled;
}

bool IsRoll(ItemType type)
{
    return type >= ITEM_SplitTopRoll && type <= ITEM_Phouseroll;
}

// The meat under a gravy picture.
ItemType GravyMeat(ItemType gravyDisplay)
{
    switch (gravyDisplay)
    {
    case ITEM_Gravy_Chicken: return ITEM_ChickenGrilled;
    case ITEM_Gravy_Ham: return ITEM_HamGrilled;
    case ITEM_Gravy_MashedPotatos: return ITEM_PotatoMashed;
    case ITEM_Gravy_RibSteak: return ITEM_RibSteakGrilled;
    default: return ITEM_SteakGrilled;
    }
}

// Offset of a layer band's fixed place on the big plate; false for bands below 10.
// The side (band 10) and the main (band 20) lie side by side on the plate,
// the side on the left, so that the main in front hides little of it and
// neither stands on the plate's back rim.
bool BandOffset(int layer, bool twoChickens, int& dx, int& dy)
{
    // Tested from the highest band down, so layers within a band share its place: gravy on 21 gets
    // the same 66, 28 as a main on 20. Below 10, dx and dy stay untouched.
    if (layer >= 40)
    {
        dx = twoChickens ? 41 : 18;
        dy = 28;
    }
    else if (layer >= 30)
    {
        dx = twoChickens ? 24 : 18;
        dy = twoChickens ? 15 : 28;
    }
    else if (layer >= 20)
    {
        dx = 66;
        dy = 28;
    }
    else if (layer >= 10)
    {
        dx = twoChickens ? 59 : 24;
        dy = twoChickens ? 15 : 24;
    }
    else
        return false;
    return true;
}

} // namespace

DinnerItem::DinnerItem() : ComplexItem(ITEM_Dinner, GetDishTypeSet(ITEM_Dinner))
{
    mIconOffsetY = 10;
}

int DinnerItem::GravyTakers() const
{
    // Salmon is left out, so it never takes gravy; two steaks count as two takers.
    return Sum({ITEM_ChickenGrilled, ITEM_HamGrilled, ITEM_RibSteakGrilled, ITEM_SteakGrilled, ITEM_PotatoMashed});
}

bool DinnerItem::IsValidCombination()
{
    static constexpr ItemType kRepeatable[] = {ITEM_Gravy, ITEM_ChickenStrip, ITEM_Shrimp, ITEM_ChickenGrilled,
                                               ITEM_HamGrilled, ITEM_RibSteakGrilled, ITEM_SalmonGrilled,
                                               ITEM_SteakGrilled};
    if (mIngredientCounts.HasRepeatOutside(kRepeatable, int(std::size(kRepeatable))))
        return false;
    const int total = mIngredientCounts.GetTotal();
    const int raw = Sum({ITEM_CarrotsRaw, ITEM_PeasRaw});
    // Raw vegetables mix with nothing else. The plate counts in the total too, so raw peas on a
    // plate give raw 1 against total 2 and fail.
    if (raw > 0)
        return raw == total;
    const int rolls = Sum({ITEM_SplitTopRoll, ITEM_Cornbread, ITEM_Kaiserroll, ITEM_Phouseroll});
    if (rolls > 0)
    {
        if (rolls > 1)
            return false;
        // Recorded before the pasta branch returns, so pasta with a roll counts as two groups.
        if (mEvaluating)
            mHasRoll = true;
    }
    const int pasta = GetCount(ITEM_PastaBoiled), sauce = GetCount(ITEM_TomatoSauce);
    const int cheese = GetCount(ITEM_DinnerCheese);
    if (pasta > 0 || sauce > 0)
    {
        if (mEvaluating)
            mHasPasta = true;
        // The sum lists all that may join a pasta dish, so another part makes the total too large:
        // plate, pasta, sauce and roll give 4 == 4, a steak on top gives 5 against 4.
        return cheese + sauce <= 1 && total == rolls + GetCount(ITEM_PlateEntreeSmall) + pasta + sauce + cheese;
    }
    const bool potatoGroup = cheese + Sum({ITEM_BaconBits, ITEM_GreenOnions, ITEM_PotatoBaked}) > 0;
    int sides = (Sum({ITEM_CarrotsBoiled, ITEM_PeasBoiled}) > 0 ? 1 : 0) + GetCount(ITEM_PotatoMashed) +
                (potatoGroup ? 1 : 0) + Sum({ITEM_Parsley, ITEM_CornCob, ITEM_SteakFries});
    int mains = Sum({ITEM_Lasagna, ITEM_Meatloaf});
    bool grilled = false;
    for (ItemType meat : kGrilled)
    {
        const int n = GetCount(meat);
        if (n > 2)
            return false;
        if (n >= 1)
        {
            ++mains;
            grilled = true;
        }
        // A second piece of the same meat takes the side's place: two chickens with mashed potato
        // make sides 2 and are refused, one chicken with it passes.
        if (n == 2)
            ++sides;
    }
    const int strips = GetCount(ITEM_ChickenStrip), shrimp = GetCount(ITEM_Shrimp);
    if (strips > 3 || shrimp > 5)
        return false;
    mains += (strips > 0 ? 1 : 0) + (shrimp > 0 ? 1 : 0);
    if (mains > 1 || sides > 1)
        return false;
    const int gravy = GetCount(ITEM_Gravy);
    if (gravy > 0 && gravy > GravyTakers())
        return false;
    if (GetCount(ITEM_WhipCream) > 0 && !grilled)
        return false;
    // Reached only when all checks have passed, so a refused combination leaves both flags as
    // UpdateGroupFlags cleared them.
    if (mEvaluating)
    {
        mHasSide = sides > 0;
        mHasMain = mains > 0;
    }
    return true;
}

// The layer sets the sorting order and, by tens, the place on a spread plate. Call it once per
// part in a pass that began with mGravySeen and mGrilledSeen cleared, because the first gravy and
// the first grilled piece are treated differently from later ones.
int DinnerItem::LayerOf(Item& part)
{
    const ItemType t = part.mType;
    switch (t)
    {
    case ITEM_PlateEntreeSmall: return 0;
    case ITEM_CarrotsRaw:
    case ITEM_PastaBoiled: return 1;
    case ITEM_TomatoSauce:
    case ITEM_PeasRaw: return 2;
    case ITEM_PeasBoiled:
    case ITEM_PotatoBaked:
    case ITEM_PotatoMashed:
    case ITEM_Parsley:
    case ITEM_CornCob:
    case ITEM_SteakFries: return 10;
    case ITEM_DinnerCheese:
    case ITEM_CarrotsBoiled: return 11;
    case ITEM_GreenOnions: return 12;
    case ITEM_BaconBits: return 13;
    case ITEM_ChickenStrip:
    case ITEM_Shrimp:
    case ITEM_Lasagna:
    case ITEM_Meatloaf: return 20;
    case ITEM_WhipCream: return 22;
    case ITEM_Gravy:
        // Only the first gravy of a pass takes the meat's layer.
        if (mGravySeen)
            return 11;
        mGravySeen = true;
        // Gravy must sort right behind its taker. Steak, mashed potato and two gravies get the
        // sorted layers 10, 11, 20, 21, so DisplayOf finds each gravy after its own part.
        if (Sum({ITEM_ChickenGrilled, ITEM_HamGrilled, ITEM_RibSteakGrilled, ITEM_SteakGrilled}) > 0)
            return 21;
        if (GetCount(ITEM_PotatoMashed) > 0)
            return 11;
        return mHasMain ? 11 : 21;
    default: break;
    }
    if (IsRoll(t))
        return 30;
    if (IsGrilled(t))
    {
        if (mGrilledSeen)
            return 10;
        mGrilledSeen = true;
        return t == ITEM_ChickenGrilled && GetCount(ITEM_ChickenGrilled) == 2 ? 40 : 20;
    }
    return 100;
}

// Needs the parts in layer order; previousType is the real type of the part before, not its
// picture. ITEM_TYPE_NONE is returned where another part's picture already covers this one.
ItemType DinnerItem::DisplayOf(Item& part, ItemType previousType)
{
    const ItemType t = part.mType;
    switch (t)
    {
    case ITEM_Gravy:
        switch (previousType)
        {
        case ITEM_PotatoMashed: return ITEM_Gravy_MashedPotatos;
        case ITEM_ChickenGrilled: return ITEM_Gravy_Chicken;
        case ITEM_HamGrilled: return ITEM_Gravy_Ham;
        case ITEM_RibSteakGrilled: return ITEM_Gravy_RibSteak;
        case ITEM_SteakGrilled: return ITEM_Gravy_Steak;
        default: return t;
        }
    case ITEM_PlateEntreeSmall: return ITEM_PlateEntreeBig;
    case ITEM_TomatoSauce: return GetCount(ITEM_PastaBoiled) > 0 ? ITEM_PastaTomatoSauce : t;
    case ITEM_DinnerCheese:
        if (GetCount(ITEM_PastaBoiled) > 0)
            return ITEM_TYPE_NONE;
        if (Sum({ITEM_BaconBits, ITEM_GreenOnions, ITEM_PotatoBaked}) > 0 || mHasMain)
            return ITEM_ShreddedCheese_Potato;
        return t;
    case ITEM_CarrotsRaw:
    case ITEM_PeasRaw:
        // One picture shows the whole pot load.
        return previousType == ITEM_CarrotsRaw || previousType == ITEM_PeasRaw ? ITEM_TYPE_NONE
                                                                                : ITEM_CarrotsPeas_Raw;
    case ITEM_Shrimp:
    {
        // Counts down: three shrimp get k 3, 2 and 1, so the last shows plain ITEM_Shrimp. The sum
        // relies on the numbered pictures keeping their enum distance from ITEM_Bacon_Plate.
        const int k = mShrimpToNumber--;
        return k <= 1 ? ITEM_Shrimp : ItemType(ITEM_Bacon_Plate + std::min(k, 5));
    }
    case ITEM_BaconBits:
    case ITEM_GreenOnions:
    {
        const bool alone = mIngredientCounts.GetTotal() - GetCount(ITEM_PlateEntreeSmall) == 1;
        if (alone)
            return t;
        return t == ITEM_BaconBits ? ITEM_BaconBits_Potato : ITEM_GreenOnions_Potato;
    }
    case ITEM_CarrotsBoiled: return GetCount(ITEM_PeasBoiled) > 0 ? ITEM_CarrotsPeas : t;
    case ITEM_PastaBoiled: return GetCount(ITEM_DinnerCheese) > 0 ? ITEM_MacNCheese : ITEM_PastaDinnerPlate;
    default: return t;
    }
}

int DinnerItem::UpdateGroupFlags()
{
    // Cleared first because the rule only ever sets these flags to true for pasta and roll, and
    // may return early.
    mSpread = mHasPasta = mHasMain = mHasRoll = mHasSide = false;
    mEvaluating = true;
    (void)IsValidCombination();
    mEvaluating = false;
    const int groups = int(mHasRoll) + int(mHasSide) + int(mHasMain) + int(mHasPasta);
    // Plate and steak are one group and get stacked; adding a roll makes two, which go to fixed
    // places.
    mSpread = groups > 1;
    return groups;
}

void DinnerItem::UpdatePartDisplay()
{
    (void)UpdateGroupFlags();
    mGravySeen = mGrilledSeen = false;
    mShrimpToNumber = GetCount(ITEM_Shrimp);
    // Every gravy-taking part gets its own gravy.
    const int gravy = GetCount(ITEM_Gravy), takers = GravyTakers();
    // Steak, mashed potato and one gravy give takers 2, so one gravy is added; without gravy
    // nothing is.
    for (int k = gravy; gravy > 0 && k < takers; ++k)
        AddExtraPart(ITEM_Gravy);
    for (const RefHandle<Item>& part : mParts)
        part->mLayer = LayerOf(*part);
    SortPartsByLayer();
    ItemType previous = ITEM_TYPE_NONE;
    for (const RefHandle<Item>& part : mParts)
    {
        part->SetDisplayType(DisplayOf(*part, previous));
        previous = part->mType;
    }
}

void DinnerItem::LayoutParts()
{
    const bool spread = mSpread;
    const ItemCoords& big = GetItemCoords(ITEM_PlateEntreeBig);
    const int bx = spread ? -big.mOX : 0, by = spread ? -big.mOY : 0;
    const bool twoChickens = GetCount(ITEM_ChickenGrilled) == 2;
    const int strips = GetCount(ITEM_ChickenStrip);
    const ItemCoords& shrimp = GetItemCoords(ITEM_Shrimp);
    int stack = 0, strip = 0;
    for (size_t i = 0; i < mParts.size(); ++i)
    {
        Item& part = *mParts[i];
        const ItemType d = part.mDisplayType;
        const ItemCoords& r = GetItemCoords(d);
        int dx = 0, dy = 0;
        const bool anchored = BandOffset(part.mLayer, twoChickens, dx, dy);
        const int ax = anchored ? r.mAdjustX + dx : 0, ay = anchored ? r.mAdjustY + dy : 0;
        const int gx = spread ? ax + bx : 0, gy = spread ? ay + by : 0;
        // Banded parts on a spread plate go to their fixed place and leave the stack alone. Others
        // pile up: y starts at 0 and each part lowers stack by its height for the next.
        auto place = [&](int offX, int offY) {
            if (spread && anchored)
            {
                part.SetXY(float(ax + bx + offX), float(ay + by + offY));
                return;
            }
            const int jx = spread ? r.mAdjustX : 0, jy = spread ? r.mAdjustY : 0;
            part.SetXY(float(offX + jx), float(stack + offY + jy));
            stack -= GetItemHeight(d);
        };
        // Gravy is aligned to its meat by the difference of their mOX and mOY and does not move
        // the stack. The range test needs the gravy pictures to be neighbours in the enum.
        if (d >= ITEM_Gravy_Chicken && d <= ITEM_Gravy_Steak)
        {
            const ItemCoords& meat = GetItemCoords(GravyMeat(d));
            part.SetXY(float(gx + r.mAbsX + r.mOX - meat.mOX), float(gy + r.mAbsY + r.mOY - meat.mOY));
            continue;
        }
        if (part.mType == ITEM_WhipCream)
        {
            // Cream rests on the part before it, which this loop has already placed; as the first
            // part it has none.
            if (i == 0)
                part.SetXY(0, 0);
            else
            {
                Item& below = *mParts[i - 1];
                part.SetXY(below.mX, below.mY - float(GetItemCoords(below.mDisplayType).mHeight));
            }
            continue;
        }
        switch (d)
        {
        case ITEM_TYPE_NONE: break;
        case ITEM_ChickenStrip:
            // Fans the strips out: three get x offsets -7, 0, 7 and y offsets -4, 0, 4. Integer
            // division gives two strips x -3 and 4.
            place(7 * strip - 7 * (strips - 1) / 2, 4 * strip - (4 * strips - 4) / 2);
            ++strip;
            break;
        case ITEM_Shrimp: place(-6, 5); break;
        case ITEM_Shrimp2:
        case ITEM_Shrimp3:
        case ITEM_Shrimp4:
        case ITEM_Shrimp5:
            part.SetXY(float(gx + r.mAbsX - shrimp.mAbsX - shrimp.mOX - 6),
                       float(gy + r.mAbsY - shrimp.mAbsY - shrimp.mOY + 5));
            break;
        case ITEM_ShreddedCheese_Potato:
        case ITEM_BaconBits_Potato:
        case ITEM_GreenOnions_Potato:
        {
            int x = gx, y = gy;
            if (GetCount(ITEM_PotatoBaked) > 0)
            {
                const ItemCoords& potato = GetItemCoords(ITEM_PotatoBaked);
                x += r.mOX - potato.mOX;
                y += r.mOY - potato.mOY;
            }
            x += r.mAbsX;
            y += r.mAbsY;
            if (d == ITEM_BaconBits_Potato && Sum({ITEM_GreenOnions, ITEM_DinnerCheese}) == 0)
                y += 2;
            part.SetXY(float(x), float(y));
            break;
        }
        default: place(0, 0); break;
        }
    }
}

bool DinnerItem::MapVariantCounts(bool onlyTesting)
{
    // Boiled types cannot repeat in a valid dinner, so a sum above 1 means carrots and peas
    // together.
    if (onlyTesting)
        return Sum({ITEM_CarrotsBoiled, ITEM_PeasBoiled}) > 1;
    static constexpr std::pair<ItemType, ItemType> kRaw[] = {{ITEM_CarrotsBoiled, ITEM_CarrotsRaw},
                                                            {ITEM_PeasBoiled, ITEM_PeasRaw}};
    return mIngredientCounts.MoveSavedCounts(kRaw, 2);
}

int DinnerItem::GetAvailabilityVariant()
{
    // A dinner without parts also gives 1, since 0 == 0.
    return Sum({ITEM_CarrotsRaw, ITEM_PeasRaw}) == mIngredientCounts.GetTotal() ? 1 : 0;
}

void DinnerItem::BeginPouringPart(Item& part)
{
    part.mBeingPoured = true;
    // Two or more gravies pour together, whichever of them was picked.
    if (part.mType == ITEM_Gravy && GetCount(ITEM_Gravy) >= 2)
        for (const RefHandle<Item>& p : mParts)
            if (p->mType == ITEM_Gravy)
                p->mBeingPoured = true;
}

void DinnerItem::BoilVegetables()
{
    bool changed = false;
    for (const RefHandle<Item>& part : mParts)
    {
        if (part->mType == ITEM_PeasRaw)
            part->SetType(ITEM_PeasBoiled);
        else if (part->mType == ITEM_CarrotsRaw)
            part->SetType(ITEM_CarrotsBoiled);
        else
            continue;
        changed = true;
    }
    // One relayout serves all changed parts; a second call finds nothing raw and skips it.
    if (changed)
        Relayout();
}

} // namespace Kova

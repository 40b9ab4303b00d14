/*
 * Answers questions about item type numbers with range tests, parity and short switch tables, so
 * the results depend on the order in which the types are numbered. GetPreviousItemType takes one
 * step back along the chain of making, and GetRootItemType repeats that step until the type stops
 * changing. The container picture functions read one shared table function for an id and then ask
 * ResourceIds for the picture. The geometry getters go through GetItemCoords, which falls back to
 * a default record, and the display type lookup has an effect only once a parser has been set.
 */
#include "game/items/ItemTypeUtils.h"

#include "game/app/GameGlobals.h"
#include "game/items/CoordParser.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemDatabase.h"
#include "game/resources/ResourceIds.h"

namespace Kova {

namespace {

// Borrowed, not owned: the parser must outlive its use here or be replaced through
// SetItemDisplayTypeSource. While this is null, FindItemDisplayType hands back the type it was
// given.
const CoordParser* gDisplayTypeSource = nullptr;

bool InRange(ItemType type, ItemType first, ItemType last)
{
    return type >= first && type <= last;
}

bool IsEven(ItemType type)
{
    return type % 2 == 0;
}

// The steps that do not depend on the starting type.
ItemType PreviousOfDrinksAndSides(ItemType type)
{
    // Small and large alternate in these families, so parity picks the size: 94 goes back to the
    // small drink container and 95 to the large one.
    if (InRange(type, ITEM_SmallCola, ITEM_LargeLemonLimeSoda))
        return IsEven(type) ? ITEM_SmallDrinkCont : ITEM_LargeDrinkCont;
    if (type == ITEM_SmallVanillaColaFloat)
        return ITEM_SmallVanillaShakePre;
    if (type == ITEM_LargeVanillaColaFloat)
        return ITEM_LargeVanillaShakePre;
    if (InRange(type, ITEM_SmallFries, ITEM_LargeCurlyFries))
        return IsEven(type) ? ITEM_SmallSideCont : ITEM_LargeSideCont;
    if (InRange(type, ITEM_SmallChocolateShakePre, ITEM_LargeStrawberryShakePre))
        return IsEven(type) ? ITEM_SmallDrinkCont : ITEM_LargeDrinkCont;
    // Shakes and their bases are numbered in the same order, so one distance serves all six: 112 -
    // 106 = 6, and shake 115 goes back to base 109.
    if (InRange(type, ITEM_SmallVanillaShake, ITEM_LargeStrawberryShake))
        return type - (ITEM_SmallVanillaShake - ITEM_SmallVanillaShakePre);
    if (InRange(type, ITEM_SmallVanillaSundae, ITEM_LargeStrawberrySundae))
        return IsEven(type) ? ITEM_SmallSundaeCont : ITEM_LargeSundaeCont;
    // An unchanged type tells GetPreviousItemType that nothing matched here and that the second
    // helper has to be asked.
    return type;
}

ItemType PreviousOfBreakfastAndDinner(ItemType type)
{
    switch (type)
    {
    case ITEM_MilkBowl: return ITEM_Bowl;
    case ITEM_Coffee:
    case ITEM_MilkMug: return ITEM_CoffeeMug;
    case ITEM_HotChocolate: return ITEM_FudgeMug;
    case ITEM_MilkGlass:
    case ITEM_OJ: return ITEM_Glass;
    case ITEM_Toast: return ITEM_Bread;
    case ITEM_Waffle: return ITEM_WaffleRaw;
    case ITEM_EnglishMuffin: return ITEM_EnglishMuffinRaw;
    case ITEM_CarrotsBoiled: return ITEM_CarrotsRaw;
    case ITEM_PeasBoiled: return ITEM_PeasRaw;
    case ITEM_PotatoBaked:
    case ITEM_PotatoMashed: return ITEM_PotatoRaw;
    default: break;
    }
    // A cereal with milk goes back to the same cereal without it. The subtraction needs both runs
    // numbered in the same order.
    if (InRange(type, ITEM_FlakesMilkBowl, ITEM_OatmealMilkBowl))
        return type - (ITEM_FlakesMilkBowl - ITEM_FlakesBowl);
    // Likewise, the cooked run must match the raw run one for one; a type inserted into only one
    // of them would shift the results after it.
    if (InRange(type, ITEM_PastaBoiled, ITEM_SteakGrilled))
        return type - (ITEM_PastaBoiled - ITEM_PastaRaw);
    if (InRange(type, ITEM_ChickenSoup, ITEM_TomatoSoup))
        return ITEM_Bowl;
    return type;
}

// kNone in either field means that nothing is drawn on that side.
struct ContainerPictures
{
    ResourceId mBack;
    ResourceId mFront;
};

constexpr ResourceId kNone = RESOURCE_ID_NONE;

ContainerPictures DrinkContainer(bool small)
{
    return small ? ContainerPictures{IMAGE_CONT_DRINKBACK_SM_ID, IMAGE_CONT_DRINKFRONT_SM_ID}
                 : ContainerPictures{IMAGE_CONT_DRINKBACK_LG_ID, IMAGE_CONT_DRINKFRONT_LG_ID};
}

// Among the drinks, sides and sundaes even types are small (92 small cola,
// 93 large); among the containers 19, 21 and 23 are.
ContainerPictures GetContainerPictures(ItemType type)
{
    if (type == ITEM_SnackTray)
        return {kNone, IMAGE_FOOD_SnackTrayFront_ID};
    if (type == ITEM_SmallDrinkCont || type == ITEM_LargeDrinkCont)
        return DrinkContainer(type == ITEM_SmallDrinkCont);
    if (IsSodaItemType(type) || IsShakeBaseItemType(type) || IsShakeItemType(type))
        return DrinkContainer(IsEven(type));
    // The even sides are taken here, which lets the next test treat whatever side is left as
    // large: 100 gets the small front, 101 the large one. Swapping the two tests would make every
    // side large.
    if (type == ITEM_SmallSideCont || (IsSideItemType(type) && IsEven(type)))
        return {kNone, IMAGE_CONT_SIDESFRONT_SM_ID};
    if (type == ITEM_LargeSideCont || IsSideItemType(type))
        return {kNone, IMAGE_CONT_SIDESFRONT_LG_ID};
    if (type == ITEM_SmallSundaeCont || (IsSundaeItemType(type) && IsEven(type)))
        return {IMAGE_CONT_SUNDAEBACK_SM_ID, IMAGE_CONT_SUNDAEFRONT_SM_ID};
    if (type == ITEM_LargeSundaeCont || IsSundaeItemType(type))
        return {IMAGE_CONT_SUNDAEBACK_LG_ID, IMAGE_CONT_SUNDAEFRONT_LG_ID};
    if (type == ITEM_Glass || type == ITEM_MilkGlass || type == ITEM_OJ)
        return {IMAGE_GLASS_BACK_ID, IMAGE_GLASS_FRONT_ID};
    if (type == ITEM_CoffeeMug || InRange(type, ITEM_Coffee, ITEM_FudgeMug))
        return {kNone, IMAGE_COFFEEMUG_FRONT_ID};
    if (type == ITEM_Bowl || InRange(type, ITEM_MilkBowl, ITEM_OatmealBowl))
        return {IMAGE_BOWL_BACK_ID, IMAGE_BOWL_FRONT_ID};
    // With milk only the back of the bowl is given, while the same cereals without milk get both
    // back and front.
    if (InRange(type, ITEM_FlakesMilkBowl, ITEM_OatmealMilkBowl))
        return {IMAGE_BOWL_BACK_ID, kNone};
    return {kNone, kNone};
}

} // namespace

ItemType GetPreviousItemType(ItemType type, ItemType startType)
{
    // Steps that depend on where the walk began come before the helpers, whose range test would
    // send every shake base straight to a drink container. A small vanilla cola float goes back to
    // its shake base, then the small cola, then the small container; a small vanilla shake skips
    // the cola.
    switch (type)
    {
    case ITEM_SmallVanillaShakePre:
        return startType == ITEM_SmallVanillaColaFloat ? ITEM_SmallCola : ITEM_SmallDrinkCont;
    case ITEM_LargeVanillaShakePre:
        return startType == ITEM_LargeVanillaColaFloat ? ITEM_LargeCola : ITEM_LargeDrinkCont;
    // A dry cereal asked about directly comes from the empty bowl. Reached from its milk version
    // it passes through ITEM_MilkBowl first, so the milk is undone after the cereal.
    case ITEM_FlakesBowl:
    case ITEM_FruityOsBowl:
    case ITEM_OatmealBowl: return type == startType ? ITEM_Bowl : ITEM_MilkBowl;
    case ITEM_FudgeMug: return startType == ITEM_HotChocolate ? ITEM_MilkMug : ITEM_CoffeeMug;
    default: break;
    }
    const ItemType previous = PreviousOfDrinksAndSides(type);
    return previous != type ? previous : PreviousOfBreakfastAndDinner(type);
}

ItemType GetRootItemType(ItemType type)
{
    ItemType current = type;
    for (;;)
    {
        // The original type is passed on each round, not the current one, because the ambiguous
        // steps look at it. The loop ends only at a type that returns itself, so a new step must
        // not lead back to an earlier type.
        const ItemType previous = GetPreviousItemType(current, type);
        if (previous == current)
            return current;
        current = previous;
    }
}

ItemType GetRootItemType2(ItemType type)
{
    return GetRootItemType(type);
}

bool IsSideItemType(ItemType type)
{
    return InRange(type, ITEM_SmallFries, ITEM_LargeCurlyFries);
}

bool IsSundaeItemType(ItemType type)
{
    return InRange(type, ITEM_SmallVanillaSundae, ITEM_LargeStrawberrySundae);
}

bool IsContainerItemType(ItemType type)
{
    return InRange(type, ITEM_SmallDrinkCont, ITEM_LargeSundaeCont);
}

bool IsSodaItemType(ItemType type)
{
    return InRange(type, ITEM_SmallCola, ITEM_LargeLemonLimeSoda);
}

bool IsShakeItemType(ItemType type)
{
    return InRange(type, ITEM_SmallVanillaShake, ITEM_LargeStrawberryShake);
}

bool IsShakeBaseItemType(ItemType type)
{
    return InRange(type, ITEM_SmallVanillaShakePre, ITEM_LargeStrawberryShakePre);
}

ItemType GetSmallItemType(ItemType type)
{
    // Among the containers the large ones are even (20, 22, 24), the reverse of the food types, so
    // they are listed instead of found by parity.
    if (type == ITEM_LargeDrinkCont || type == ITEM_LargeSideCont || type == ITEM_LargeSundaeCont)
        return type - 1;
    if (InRange(type, ITEM_LargeCola, ITEM_LargeStrawberrySundae) && !IsEven(type))
        return type - 1;
    return type;
}

ResourceId GetContainerBackImageId(ItemType type)
{
    return GetContainerPictures(type).mBack;
}

ResourceId GetContainerFrontImageId(ItemType type)
{
    return GetContainerPictures(type).mFront;
}

Image* GetContainerBackImage(ItemType type)
{
    return ResourceIds::GetImageById(GetContainerBackImageId(type));
}

Image* GetContainerFrontImage(ItemType type)
{
    return ResourceIds::GetImageById(GetContainerFrontImageId(type));
}

ItemType GetToppingType(const std::string& name)
{
    static const std::pair<const char*, ItemType> kToppings[] = {
        {"Cherry", ITEM_Cherry}, {"HotFudge", ITEM_HotFudge}, {"Ketchup", ITEM_Ketchup},
        {"Mustard", ITEM_Mustard}, {"Ranch", ITEM_Ranch},     {"Sprinkles", ITEM_Sprinkles}};
    const ItemNameLess less;
    // Two names match when neither sorts before the other, so ItemNameLess alone decides what
    // counts as equal.
    for (const auto& [topping, type] : kToppings)
        if (!less(name, topping) && !less(topping, name))
            return type;
    return ITEM_TYPE_NONE;
}

const ItemCoords& GetItemCoords(ItemType type)
{
    // Static, so the reference returned for an unknown type stays valid after the call.
    static const ItemCoords kDefault;
    if (!gItemCoords || !IsValidItemType(type))
        return kDefault;
    return gItemCoords[type];
}

Point GetItemOffset(ItemType type)
{
    const ItemCoords& c = GetItemCoords(type);
    return Point(c.mOX, c.mOY);
}

Point GetItemAdjust(ItemType type)
{
    const ItemCoords& c = GetItemCoords(type);
    return Point(c.mAdjustX, c.mAdjustY);
}

int GetItemHeight(ItemType type)
{
    return GetItemCoords(type).mHeight;
}

int GetItemLayer(ItemType type)
{
    return GetItemCoords(type).mLayer;
}

void SetItemDisplayTypeSource(const CoordParser* parser)
{
    gDisplayTypeSource = parser;
}

ItemType FindItemDisplayType(const std::string& displayName, ItemType type)
{
    return gDisplayTypeSource ? gDisplayTypeSource->FindDisplayType(displayName, type) : type;
}

} // namespace Kova

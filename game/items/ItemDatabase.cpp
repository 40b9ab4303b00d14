/*
 * Builds the lookups between item names, types and pictures from the constant table kItemNames.
 * InitItemDatabase has to run first: it fills the name map and its lower-case hash copy, the
 * picture ids and the customer ranks. After that GetItemIdByName leads from a name to a type, and
 * GetItemImageId from a type to a resource id, which GetItemImage and GetItemGrayImage turn into a
 * picture. Unknown names end as ITEM_TYPE_NONE and types without a picture as the blank image id.
 */
#include "game/items/ItemDatabase.h"

#include "game/app/DerivedImages.h"
#include "game/resources/ResourceIds.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace Kova {

namespace {

// Primary names by type; null for types data files cannot name.
constexpr const char* kItemNames[ITEM_TYPE_COUNT] = {
    "BottomBun", "BeefPatty", "ChickenPatty", "Cheese", "Lettuce", "Tomato", // 0
    "Bacon", "TopBun", "Onions", "Olives", "Croutons", "GreenPeppers", // 6
    "Mushrooms", "SnackTray", "SnackToy", "ChickenNugget", "ChickenWing", "Celery", // 12
    "Carrot", "SmallDrinkCont", "LargeDrinkCont", "SmallSideCont", "LargeSideCont", "SmallSundaeCont", // 18
    "LargeSundaeCont", "Treat", "Menu", "Shirt", "DogBiscuit", "Cherry", // 24
    "Sprinkles", "HotFudge", "Ketchup", "Mustard", "Ranch", "Gravy", // 30
    "Glass", "CoffeeMug", "Bread", "HashbrownRaw", "Hashbrown", "WaffleRaw", // 36
    "Pancake", "EggFried", "SausageLink", "SausagePatty", "HomeFries", "Butter", // 42
    "Syrup", "WhipCream", "Apples", "Blueberries", "Strawberries", "Jam", // 48
    "Sugar", "EnglishMuffinRaw", "Donut", "Bowl", "PlateEntreeSmall", "SplitTopRoll", // 54
    "Cornbread", "Kaiserroll", "Phouseroll", "TomatoSauce", "DinnerCheese", "CarrotsRaw", // 60
    "PeasRaw", "PotatoRaw", "PastaRaw", "ChickenRaw", "HamRaw", "RibSteakRaw", // 66
    "SalmonRaw", "SteakRaw", "ChickenStrip", "Shrimp", "Parsley", "CornCob", // 72
    "Lasagna", "Meatloaf", "SteakFries", "PizzaDough", "Pepperoni", "ApplePie", // 78
    "CarrotCake", "CheeseCake", "CherryPie", "ChocolateCake", "StrawberryCake", "BaconBits", // 84
    "GreenOnions", nullptr, "SmallCola", "LargeCola", "SmallOrangeSoda", "LargeOrangeSoda", // 90
    "SmallLemonLimeSoda", "LargeLemonLimeSoda", "SmallVanillaColaFloat", "LargeVanillaColaFloat", "SmallFries", "LargeFries", // 96
    "SmallOnionRings", "LargeOnionRings", "SmallCurlyFries", "LargeCurlyFries", "SmallVanillaShakePre", "LargeVanillaShakePre", // 102
    "SmallChocolateShakePre", "LargeChocolateShakePre", "SmallStrawberryShakePre", "LargeStrawberryShakePre", "SmallVanillaShake", "LargeVanillaShake", // 108
    "SmallChocolateShake", "LargeChocolateShake", "SmallStrawberryShake", "LargeStrawberryShake", "SmallVanillaSundae", "LargeVanillaSundae", // 114
    "SmallChocolateSundae", "LargeChocolateSundae", "SmallStrawberrySundae", "LargeStrawberrySundae", "MilkBowl", "FlakesBowl", // 120
    "FruityOsBowl", "OatmealBowl", "FlakesMilkBowl", "FruityOsMilkBowl", "OatmealMilkBowl", "Coffee", // 126
    "HotChocolate", "MilkMug", "FudgeMug", "MilkGlass", "OJ", "Toast", // 132
    "Waffle", "EnglishMuffin", "CarrotsBoiled", "PeasBoiled", "PotatoBaked", "PotatoMashed", // 138
    "PastaBoiled", "ChickenGrilled", "HamGrilled", "RibSteakGrilled", "SalmonGrilled", "SteakGrilled", // 144
    "ChickenSoup", "PotatoSoup", "TomatoSoup", nullptr, "CheeseMelt", "TomatoConveyor", // 150
    "SaladBaconBits", "SaladCroutons", "SaladCheese", "SaladGreenOnions", "SaladGreenPeppers", "SaladLettuce", // 156
    "SaladMushrooms", "SaladOlives", "SaladOnions", "SaladTomato", "SnackNugget", "SnackWing", // 162
    "SnackCelery", "SnackCarrot", "SnackFries", "SnackOnionRings", "SnackCurlyFries", "SnackTrayFront", // 168
    "SnackDipKetchup", "SnackDipMustard", "SnackDipRanch", "Sprinkles_SM", "Sprinkles_Fudge_SM", "Sprinkles_LG", // 174
    "Sprinkles_Fudge_LG", "HotFudge_SM", "PlateEntreeConveyor", "PlateEntreeBig", "CarrotsPeas", "CarrotsPeas_Raw", // 180
    "MacNCheese", "PastaTomatoSauce", "PastaDinnerPlate", "PizzaDoughConveyor", "PizzaCheese", "PizzaTomatoSauce", // 186
    "CheesePizza", "PizzaGreenPeppersC", "PizzaGreenPeppersUC", "PizzaMushroomsC", "PizzaMushroomsUC", "PizzaOlivesC", // 192
    "PizzaOlivesUC", "PizzaPepperoniC", "PizzaPepperoniUC", "ShreddedCheese_Soup", "BaconBits_Soup", "GreenOnions_Soup", // 198
    "ShreddedCheese_Potato", "BaconBits_Potato", "GreenOnions_Potato", "Gravy_Chicken", "Gravy_Ham", "Gravy_MashedPotatos", // 204
    "Gravy_RibSteak", "Gravy_Steak", "Jam_EnglishMuffin", "Jam_Toast", "Sugar_Waffle", "Syrup_Pancake", // 210
    "BreadSide", "HashbrownRawSide", "WaffleRawSide", "ToastSide", "HashbrownSide", "WaffleSide", // 216
    "EnglishMuffinRawSide", "EnglishMuffinSide", "EnglishMuffinBottomRaw", "EnglishMuffinTopRaw", "EnglishMuffinBottom", "EnglishMuffinTop", // 222
    "DonutSugar", "DonutJam", "DonutSugarJam", "DonutSprinkles", "DonutFudge", "DonutCheese", // 228
    "EggFried_Plate", "EggFried_Sandwich", "SausagePatty_Plate", "SausagePatty_Sandwich", "Bacon_Plate", "WhipCream_Mug", // 234
    "Shrimp2", "Shrimp3", "Shrimp4", "Shrimp5", nullptr, "_Sampler", // 240
    "Breakfast", "BreakfastSandwich", "BreakfastSide", "Cereal", "ClownPlate", "Dessert", // 246
    "Dinner", nullptr, nullptr, nullptr, "Pizza", "Sandwich", // 252
    "Salad", "Snack", "Soup", nullptr, nullptr, "Butter_Sugar", // 258
};

// Maps an extra spelling to a type that already has a primary name. GetItemName reads only
// kItemNames, so type 58 is reported as PlateEntreeSmall even when a file called it PlateSide.
struct ItemAlias
{
    const char* mName;
    ItemType mType;
};

// Further names of a type; they show no picture of their own.
constexpr ItemAlias kItemAliases[] = {
    {"PlateEntree", ITEM_PlateEntreeSmall},
    {"PlateSide", ITEM_PlateEntreeSmall},
};

// Folds A to Z and leaves other bytes as they are, whatever the locale: 'Q' is 81 and becomes 81 +
// 32 = 113, 'q'. The unsigned type keeps bytes above 127 positive, so ItemNameLess orders them
// after ASCII.
unsigned char LowerAscii(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Folds with the same LowerAscii as ItemNameLess, so names that are equal in gItemTypeByName give
// one key here and unequal names give different keys.
std::string LowerName(const std::string& name)
{
    std::string lower(name.size(), '\0');
    for (size_t i = 0; i < name.size(); ++i)
        lower[i] = static_cast<char>(LowerAscii(name[i]));
    return lower;
}

// The names of gItemTypeByName folded to lower case, which is the map's own
// equality: GetItemIdByName, called for every token of the level files,
// finds a name by one hash instead of a walk of case-blind compares.
std::unordered_map<std::string, ItemType> gItemTypeByLowerName;

// Every named type up to 243 and 263 shows IMAGE_FOOD_ and its primary name,
// except Gravy, which shows the mashed-potato gravy; everything else the
// blank picture.
void FillItemImageIds()
{
    for (ItemType type = 0; type < ITEM_TYPE_COUNT; ++type)
    {
        // Type 0 asks for IMAGE_FOOD_BottomBun. The names from 245 to 260, such as Pizza (256),
        // fail the range test and get the blank picture. The null test also keeps std::string from
        // being built from a null pointer.
        const bool hasPicture = kItemNames[type] && (type <= ITEM_Shrimp5 || type == ITEM_Butter_Sugar);
        const ResourceId id =
            hasPicture ? ResourceIds::IdFromName(("IMAGE_FOOD_" + std::string(kItemNames[type])).c_str())
                       : RESOURCE_ID_NONE;
        // A name without a resource gives RESOURCE_ID_NONE; it is replaced here, so the loop
        // leaves no entry at that value.
        gItemImageIds[type] = id == RESOURCE_ID_NONE ? IMAGE_BLANKIMAGE_ID : id;
    }
    // Has to follow the loop, which writes an entry for Gravy from its own name and would
    // overwrite this one.
    gItemImageIds[ITEM_Gravy] = IMAGE_FOOD_Gravy_MashedPotatos_ID;
    gItemImageIds[ITEM_TYPE_COUNT] = IMAGE_BLANKIMAGE_ID;
}

// Inverts gCustomerDisplayOrder: the alien stands last in that list, at position 20, and its id
// less IMAGE_CUSTOMER_ALIEN_ID is 0, so gCustomerDisplayRank[0] becomes 20. The customer ids have
// to form one consecutive run starting at the alien; an id outside it gets no rank.
void FillCustomerRanks()
{
    for (int p = 0; p < CUSTOMER_KIND_COUNT; ++p)
    {
        const ResourceId id = gCustomerDisplayOrder[p];
        if (id >= IMAGE_CUSTOMER_ALIEN_ID && id < IMAGE_CUSTOMER_ALIEN_ID + CUSTOMER_KIND_COUNT)
            gCustomerDisplayRank[id - IMAGE_CUSTOMER_ALIEN_ID] = p;
    }
}

void FillItemNames()
{
    // Primary names go in before the aliases, so an alias could not redirect a primary name:
    // try_emplace leaves an existing key alone.
    for (ItemType type = 0; type < ITEM_TYPE_COUNT; ++type)
        if (kItemNames[type])
            gItemTypeByName.try_emplace(kItemNames[type], type);
    for (const ItemAlias& alias : kItemAliases)
        gItemTypeByName.try_emplace(alias.mName, alias.mType);
    // Rebuilt from the finished map, aliases included, so both hold the same names. A name added
    // to gItemTypeByName later is not found by GetItemIdByName until this runs again.
    gItemTypeByLowerName.clear();
    for (const auto& [name, type] : gItemTypeByName)
        gItemTypeByLowerName.emplace(LowerName(name), type);
}

} // namespace

// All zeros until InitItemDatabase has run; GetItemImageId answers a zero with the blank picture.
ResourceId gItemImageIds[ITEM_IMAGE_TABLE_SIZE] = {};

// FillCustomerRanks derives the ranks from this list, so reordering it changes them too. A
// customer left out would keep rank 0, the same as the first entry.
const ResourceId gCustomerDisplayOrder[CUSTOMER_KIND_COUNT] = {
    IMAGE_CUSTOMER_RED_ID,      IMAGE_CUSTOMER_BIZCHICK_ID,    IMAGE_CUSTOMER_OLDCHAP_ID,
    IMAGE_CUSTOMER_MIMIC_ID,    IMAGE_CUSTOMER_DOGBAG_ID,      IMAGE_CUSTOMER_SKATER_ID,
    IMAGE_CUSTOMER_COWBOY_ID,   IMAGE_CUSTOMER_COWGIRL_ID,     IMAGE_CUSTOMER_BIZDUDE_ID,
    IMAGE_CUSTOMER_PUNK_ID,     IMAGE_CUSTOMER_CLOWN_ID,       IMAGE_CUSTOMER_SCHOOLGIRLS_ID,
    IMAGE_CUSTOMER_MOMANDKID_ID, IMAGE_CUSTOMER_SPORTSFAN_ID,  IMAGE_CUSTOMER_SPORTSCHICK_ID,
    IMAGE_CUSTOMER_ANNOYING_ID, IMAGE_CUSTOMER_HIPPY_ID,       IMAGE_CUSTOMER_SURFER_ID,
    IMAGE_CUSTOMER_SUMO_ID,     IMAGE_CUSTOMER_NINJA_ID,       IMAGE_CUSTOMER_ALIEN_ID,
};

int gCustomerDisplayRank[CUSTOMER_KIND_COUNT] = {};

// A strict order, as std::map needs: Jam and JAM are neither less than the other and count as one
// key, while Jam comes before Jam_Toast because the shared part is equal and it is shorter.
bool ItemNameLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char ca = LowerAscii(a[i]), cb = LowerAscii(b[i]);
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

// No step reads what another one filled: the picture ids are built from kItemNames, not from the
// name map.
void InitItemDatabase()
{
    FillCustomerRanks();
    FillItemNames();
    FillItemImageIds();
}

ItemType GetItemIdByName(const std::string& name)
{
    if (name.empty())
        return ITEM_TYPE_NONE;
    const auto it = gItemTypeByLowerName.find(LowerName(name));
    return it == gItemTypeByLowerName.end() ? ITEM_TYPE_NONE : it->second;
}

ResourceId GetItemImageId(ItemType type)
{
    // The bound is the table size, not the number of types, so the spare index 264 is accepted and
    // gives the blank picture.
    if (type < 0 || type >= ITEM_IMAGE_TABLE_SIZE || gItemImageIds[type] <= 0)
        return IMAGE_BLANKIMAGE_ID;
    return gItemImageIds[type];
}

Image* GetItemImage(ItemType type)
{
    return ResourceIds::GetImageById(GetItemImageId(type));
}

Image* GetItemGrayImage(ItemType type, bool gray)
{
    return GetGrayImage(GetItemImageId(type), gray);
}

const char* GetItemName(ItemType type)
{
    // The check guards the array index. The result points to a string literal, so the caller must
    // not free it.
    return IsValidItemType(type) ? kItemNames[type] : nullptr;
}

} // namespace Kova

#pragma once
// The item database: the names by which data files refer to item types, and
// the picture each type shows. Filled once at start-up by InitItemDatabase,
// read-only afterwards.

#include "game/items/ItemTypes.h"
#include "game/resources/ResourceIdTypes.h"

#include <map>
#include <string>

namespace Kova {

class Image;

// Orders item names without regard to ASCII case, comparing whole strings.
struct ItemNameLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

// Item name to type, case-insensitive; 258 names for 256 types once filled.
using ItemNameMap = std::map<std::string, ItemType, ItemNameLess>;
extern ItemNameMap gItemTypeByName;

// Number of entries of the picture table: one per type and one spare.
inline constexpr int ITEM_IMAGE_TABLE_SIZE = ITEM_TYPE_COUNT + 1;

// The picture of each type, indexed by type; entry 264 is the spare.
extern ResourceId gItemImageIds[ITEM_IMAGE_TABLE_SIZE];

// Picture ids of the 21 customer kinds in the order the screens list them.
inline constexpr int CUSTOMER_KIND_COUNT = 21;
extern const ResourceId gCustomerDisplayOrder[CUSTOMER_KIND_COUNT];
// Position of each customer kind's picture in gCustomerDisplayOrder.
extern int gCustomerDisplayRank[CUSTOMER_KIND_COUNT];

// Fills the name map, the picture table and the customer display ranks.
// Called once before any data file is read; calling it again changes nothing.
void InitItemDatabase();

// The type of a name, ignoring case; ITEM_TYPE_NONE for an empty or unknown name.
ItemType GetItemIdByName(const std::string& name);

// The picture id of a type; IMAGE_BLANKIMAGE for types without a picture
// and for values outside 0..264.
ResourceId GetItemImageId(ItemType type);
// The type's picture, null while its resource group is not loaded.
Image* GetItemImage(ItemType type);
// The picture, or with gray its grey copy.
Image* GetItemGrayImage(ItemType type, bool gray);

// The primary name of a type ("PlateEntreeSmall" for 58), or null for a type
// without a name or outside 0..263.
const char* GetItemName(ItemType type);

} // namespace Kova

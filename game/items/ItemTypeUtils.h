#pragma once
// Free functions over item type numbers: the chain by which a type is made
// from a simpler one, container pictures, topping names, the per-type
// geometry of the coordinates records and tests for families of types.

#include "game/items/ItemTypes.h"
#include "game/resources/ResourceIdTypes.h"
#include "KovaAppFramework/graphics/Point.h"

#include <string>

namespace Kova {

class CoordParser;
class Image;
class ItemCoords;

// The type this one is made from, one step back; the starting type of the
// walk decides the three ambiguous steps. Types not in the chain return themselves.
ItemType GetPreviousItemType(ItemType type, ItemType startType);
// Walks back until the type no longer changes: the container or base it began as.
ItemType GetRootItemType(ItemType type);
ItemType GetRootItemType2(ItemType type);

// Small and large fries, onion rings and curly fries (100-105).
bool IsSideItemType(ItemType type);
// The six sundaes (118-123).
bool IsSundaeItemType(ItemType type);
// The six containers (19-24).
bool IsContainerItemType(ItemType type);
// The sodas (92-97).
bool IsSodaItemType(ItemType type);
// The shakes (112-117).
bool IsShakeItemType(ItemType type);
// The shake bases (106-111).
bool IsShakeBaseItemType(ItemType type);
// The small twin of a large container, drink, side or sundae; others unchanged.
ItemType GetSmallItemType(ItemType type);

// Picture ids of the containers drawn behind and in front of a type's
// picture; RESOURCE_ID_NONE where there is none.
ResourceId GetContainerBackImageId(ItemType type);
ResourceId GetContainerFrontImageId(ItemType type);
// The container picture drawn behind the item's picture, or null.
Image* GetContainerBackImage(ItemType type);
// The container picture drawn in front of it, or null.
Image* GetContainerFrontImage(ItemType type);

// The topping of a level file's topping name, ignoring case; ITEM_TYPE_NONE otherwise.
ItemType GetToppingType(const std::string& name);

// The coordinates record of a type: the loaded one, or the default record
// before the file has loaded and for a type outside 0..263.
const ItemCoords& GetItemCoords(ItemType type);
// (ox, oy): the picture's corner lies at the position minus this.
Point GetItemOffset(ItemType type);
// (adjustx, adjusty) of the type.
Point GetItemAdjust(ItemType type);
int GetItemHeight(ItemType type);
int GetItemLayer(ItemType type);

// The parser whose display-type table FindItemDisplayType reads (the
// application's; null until it exists).
void SetItemDisplayTypeSource(const CoordParser* parser);
// The display type recorded for the display name and type, or the type itself.
ItemType FindItemDisplayType(const std::string& displayName, ItemType type);

} // namespace Kova

#pragma once
// Helpers over items and dishes that stations, the board, the order
// generator, the menu choices and the tutorial share: dropping through the
// one combiner, asking whether an item holds one of a list of types, and
// building sample dishes from letter codes or type lists.

#include "game/items/ItemTypes.h"
#include "OruLib/RefCount.h"

#include <string>

namespace Kova {

class Item;
class SaladItem;
class SandwichItem;
class SnackItem;

// ItemCombiner::CombineItems on the game's combiner, with the same arguments.
bool CombineItemsGlobal(Item& item, Item& target, bool onlyTesting, RefHandle<Item>& result);
// The item is, or the dish counts, one of the types (in the prune category
// unless it is negative).
bool ItemHasAnyType(Item& item, const ItemType* types, int count, int pruneCategory);
bool ItemHasType(Item& item, ItemType type, int pruneCategory);
// A bowl with one part per letter: c croutons, l lettuce, o onions, t tomato, v olives.
RefHandle<SaladItem> MakeSaladFromCode(const std::string& code);
// Buns around one part per letter (a bacon, b beef, c cheese, e egg, k chicken,
// l lettuce, t tomato), laid out once.
RefHandle<SandwichItem> MakeSandwichFromCode(const std::string& code);
// A tray with parts by letter (c carrot, e celery, f/s small fries, n three
// nuggets, o onion rings, t toy, u curly fries, w three wings).
RefHandle<SnackItem> MakeSnackFromCode(const std::string& code);
// The salad part of a letter; ITEM_TYPE_NONE for any other character.
ItemType SaladTypeFromLetter(char letter);
// An item of the type with up to four further types (until the first 153)
// combined into it one by one through the game's combiner.
RefHandle<Item> MakeCombinedItem(ItemType type, ItemType t1 = ITEM_TYPE_NONE, ItemType t2 = ITEM_TYPE_NONE,
                                 ItemType t3 = ITEM_TYPE_NONE, ItemType t4 = ITEM_TYPE_NONE);

} // namespace Kova

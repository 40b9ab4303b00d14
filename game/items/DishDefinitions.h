#pragma once
// The part lists of the defined dishes in levels/ComplexItems.xml, read
// plainly: per Item element its id and its alternatives, each a dish type
// followed by its parts. Samples are built from them until the level
// records' own reader evaluates the file.

#include "game/items/ItemTypes.h"

#include <string>
#include <vector>

namespace Kova {

// One alternative of a definition: the dish type and its parts in order.
struct DishRecipe
{
    ItemType mDishType = ITEM_TYPE_NONE;
    std::vector<ItemType> mParts;
};

// One Item element: its id and its alternatives.
struct DishDefinition
{
    std::string mId;
    std::vector<DishRecipe> mRecipes;
};

// Reads the definitions of a file. On failure false, with a message naming
// the file and line in error; the list is then left as it was.
[[nodiscard]] bool ReadDishDefinitions(const std::string& path, std::vector<DishDefinition>& out, std::string& error);
// The same from a text in memory (the name is used in messages).
[[nodiscard]] bool ReadDishDefinitionsText(const std::string& text, const std::string& name,
                                           std::vector<DishDefinition>& out, std::string& error);

} // namespace Kova

#pragma once
// The dishes of each meal's menu drawn as a customer's order bubble draws
// them, through the game's own menu reader, dishes and bubble line drawing.

#include <string>
#include <vector>

#include "OruLib/RefCount.h"
#include "tools/datacheck/DishPairs.h"
#include "tools/datatable/ResourceTable.h"

namespace Kova {
class Item;
}

namespace DataCheck {

// Reads levels/cust/menu_*.xml through the level reader and draws every
// dish; false with the reason when the pictures, the coordinates or a menu
// file do not load.
[[nodiscard]] bool DrawMealDishes(const DataTable::ResourceTable& table, const std::string& dataFolder,
                                  std::vector<MealDishes>& meals, std::string& error);

// Every dish of the three meals' menus (levels/cust/menu_*.xml): each menu
// entry with all the parts it lists, plain and with each topping it may
// take. The dish drawing must be prepared (PrepareDishDrawing); false with
// the reason when a menu file does not load.
[[nodiscard]] bool ReadEveryMenuDish(const std::string& dataFolder, std::vector<Kova::RefHandle<Kova::Item>>& dishes,
                                     std::string& error);

} // namespace DataCheck

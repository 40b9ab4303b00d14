#pragma once
// The items of the data set drawn as the game draws them, through the item
// sheet's code path: the container behind, the item, the container in front.

#include <set>
#include <string>
#include <vector>

#include "tools/datacheck/DataChecker.h"
#include "tools/datatable/ResourceTable.h"

namespace Kova {
class CoordParser;
class MemoryImage;
}

namespace DataCheck {

// The item database and the items' places from the data folder's
// levels/Coords.xml, read into coords, which must outlive the drawing that
// follows (the item globals point into it). False with the parser's reason.
[[nodiscard]] bool LoadItemCoords(const std::string& dataFolder, Kova::CoordParser& coords, std::string& error);

// LoadItemCoords, then the dishes' display types read from coords and the
// combiner's dish prototypes made, as the game has them before it draws a
// dish. Undo with Kova::SetItemDisplayTypeSource(nullptr) when done.
[[nodiscard]] bool PrepareDishDrawing(const std::string& dataFolder, Kova::CoordParser& coords, std::string& error);

// The first width x height pixels of a drawn canvas.
[[nodiscard]] Pixels PixelsOf(Kova::MemoryImage& canvas, int width, int height);

// Every basic item type (the ones an order or a hand can hold) that has a
// picture, and the pictures that show one in a dish (Gravy_Steak), each
// drawn at the same anchor on a transparent picture of one size. False with the reason when the pictures or
// levels/Coords.xml fail to load.
[[nodiscard]] bool DrawOrderableItems(const DataTable::ResourceTable& table, const std::string& dataFolder,
                                      std::vector<ItemPicture>& out, std::string& error);

// The item types a customer can order in one meal's levels, one set per
// meal: every item the meal's menu files name (levels/cust/menu_*.xml, and
// the named dishes of keyed_dishes.xml at lunch), with the pictures that
// show it in a dish (its NAME_* display types). False with the reason when
// a menu file does not parse. Call after DrawOrderableItems, which loads the
// item names.
[[nodiscard]] bool ReadMealMenus(const std::string& dataFolder, std::vector<std::set<int>>& meals, std::string& error);

// For the person who judges the items: how far apart each named pair looks
// (names as in the item database, two at a time), printed one line a pair,
// and each named item's picture as NAME.png in outFolder.
[[nodiscard]] bool ReportItemPairs(const DataTable::ResourceTable& table, const std::string& dataFolder,
                                   const std::vector<std::string>& names, const std::string& outFolder,
                                   std::string& error);

} // namespace DataCheck

#pragma once
// The items of the data set drawn as the game draws them, through the item
// sheet's code path: the container behind, the item, the container in front.

#include <string>
#include <vector>

#include "tools/datacheck/DataChecker.h"
#include "tools/datatable/ResourceTable.h"

namespace DataCheck {

// Every basic item type (the ones an order or a hand can hold) that has a
// picture, each drawn at the same anchor on a transparent picture of one
// size. False with the reason when the pictures or levels/Coords.xml fail to load.
[[nodiscard]] bool DrawOrderableItems(const DataTable::ResourceTable& table, const std::string& dataFolder,
                                      std::vector<ItemPicture>& out, std::string& error);

} // namespace DataCheck

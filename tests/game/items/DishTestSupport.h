#pragma once
// Shared by the dish tests: a dish of any kind by its dish type, parts added
// in a row, and the types of a dish's parts in order.

#include "game/items/ComplexItem.h"

#include <string>
#include <vector>

namespace KovaTest {

/// A new empty dish of the kind (the raw pizza for 256), held by the handle.
Kova::RefHandle<Kova::ComplexItem> MakeDish(Kova::ItemType dishType);

/// Adds one new plain item per type with the rule; "A" per accepted and "R" per refused add.
std::string AddAll(Kova::ComplexItem& dish, const std::vector<Kova::ItemType>& types);

/// The parts' types, in part order.
std::vector<Kova::ItemType> PartTypes(const Kova::ComplexItem& dish);
/// The parts' display types, in part order.
std::vector<Kova::ItemType> PartDisplayTypes(const Kova::ComplexItem& dish);

} // namespace KovaTest

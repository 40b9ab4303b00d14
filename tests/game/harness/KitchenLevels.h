#pragma once
// Levels for the harness in a real kitchen: the layout file read as a level
// load reads it (the game's pak must be open), a set of active machines and
// customers made in code, queued before the level starts.

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/items/ItemDatabase.h"
#include "game/items/LunchDishes.h"
#include "game/kitchen/LayoutParser.h"
#include "tests/game/harness/BoardHarness.h"

#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace KovaTest {

/// One order line: a plain item, or a dish built from its first type and the
/// parts that follow (at most four).
using OrderLineTypes = std::vector<Kova::ItemType>;
/// One customer's order, line by line.
using CustomerOrder = std::vector<OrderLineTypes>;

/// The customers of a named set, the station ids the level activates for
/// them, and the items that start their dishes on the work station.
struct CustomerSet
{
    std::vector<CustomerOrder> mOrders;
    std::vector<std::string> mActiveIds;
    std::vector<Kova::ItemType> mDishStarters;
};

/// Twelve customers: each order is one or two of the three lines, in a fixed
/// mix of alone and together.
inline std::vector<CustomerOrder> TwelveOrders(const OrderLineTypes& a, const OrderLineTypes& b,
                                               const OrderLineTypes& c)
{
    return {{a}, {b}, {c}, {a, b}, {c, a}, {b}, {a}, {c}, {a, b}, {b}, {c, b}, {a}};
}

/// The named customer sets, each of twelve customers in one meal's kitchen:
/// "lunch12" colas, fries and sandwiches; "breakfast12" orange juice, coffee and
/// toast on a plate; "dinner12" chicken soup, a grilled steak on a plate and a
/// grilled chicken on a plate. Empty when the name
/// is unknown.
inline std::optional<CustomerSet> FindCustomerSet(const std::string& name)
{
    using namespace Kova;
    const std::vector<std::string> shared{"workstation", "tipmeter", "samples"};
    auto active = [&shared](std::vector<std::string> ids) {
        ids.insert(ids.end(), shared.begin(), shared.end());
        return ids;
    };
    if (name == "lunch12")
        return CustomerSet{TwelveOrders({ITEM_SmallCola}, {ITEM_SmallFries}, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_TopBun}),
                           active({"cola", "fries"}), {ITEM_BottomBun}};
    if (name == "breakfast12")
        return CustomerSet{TwelveOrders({ITEM_OJ}, {ITEM_Coffee}, {ITEM_PlateEntreeSmall, ITEM_Toast}),
                           active({"oj", "coffee", "toaster"}), {ITEM_PlateEntreeSmall}};
    if (name == "dinner12")
        return CustomerSet{TwelveOrders({ITEM_ChickenSoup}, {ITEM_PlateEntreeSmall, ITEM_SteakGrilled},
                                        {ITEM_PlateEntreeSmall, ITEM_ChickenGrilled}),
                           active({"chickensoup", "oven1", "oven2"}), {ITEM_PlateEntreeSmall}};
    return std::nullopt;
}

/// A level in the layout's kitchen with the set's customers; its build fails
/// the load (with the reader's message) when the layout does not read.
inline ScriptedLevel KitchenLevel(const std::string& layout, const CustomerSet& customers, std::string* error)
{
    ScriptedLevel level;
    level.mSettings.mId = "kitchen";
    level.mSettings.mEarningGoal = 20;
    level.mSettings.mCustomerSlots = 3;
    level.mBuild = [layout, customers, error](Kova::Board& board) {
        Kova::LayoutParser parser(&board);
        (void)parser.AddDefine("nothing");
        for (const std::string& id : customers.mActiveIds)
            (void)parser.AddDefine(id);
        if (!parser.LoadFile(layout, false) && error)
            *error = parser.GetErrorText().ToNarrow();
        for (const CustomerOrder& order : customers.mOrders) {
            Kova::RefHandle<Kova::Customer> customer(new Kova::Customer);
            for (const OrderLineTypes& line : order) {
                auto part = [&line](size_t i) { return i < line.size() ? line[i] : Kova::ITEM_TYPE_NONE; };
                Kova::RefHandle<Kova::Item> item = line.size() == 1
                                                       ? Kova::RefHandle<Kova::Item>(new Kova::Item(line[0]))
                                                       : Kova::MakeCombinedItem(line[0], part(1), part(2), part(3),
                                                                                part(4));
                customer->AddOrderItem(item.Get(), false);
            }
            board.mQueue.push_back(customer);
        }
    };
    return level;
}

} // namespace KovaTest

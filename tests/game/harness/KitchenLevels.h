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

/// The customers of a named set, and the station ids the level activates
/// for them; empty when the name is unknown.
struct CustomerSet
{
    std::vector<CustomerOrder> mOrders;
    std::vector<std::string> mActiveIds;
};

/// "lunch12": twelve lunch customers wanting colas, fries and burgers, alone and together.
inline std::optional<CustomerSet> FindCustomerSet(const std::string& name)
{
    using namespace Kova;
    if (name == "lunch12") {
        const OrderLineTypes cola{ITEM_SmallCola}, fries{ITEM_SmallFries},
            burger{ITEM_BottomBun, ITEM_BeefPatty, ITEM_TopBun};
        const CustomerOrder orders[] = {{cola}, {fries}, {burger}, {cola, fries}, {burger, cola}, {fries},
                                        {cola}, {burger}, {cola, fries}, {fries}, {burger, fries}, {cola}};
        return CustomerSet{{std::begin(orders), std::end(orders)},
                           {"cola", "fries", "workstation", "tipmeter", "samples"}};
    }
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

// The order bubble with the game's own pictures: orders of one to four lines
// of the tallest plain items, each wanted once to three times, are laid out
// as a customer lays its order out, and no line may stand above the bubble
// picture (the items of a several-line order once spilled over its top).

#include "game/board/Customer.h"
#include "game/items/Item.h"
#include "game/items/ItemTypes.h"
#include "tests/game/board/BubbleOffsets.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kova;


class OrderBubblePicturesTest : public KovaTest::MachinePicturesTest
{
};

/// The plain item types with a picture, the tallest first.
std::vector<ItemType> TallestItems(size_t count)
{
    std::vector<std::pair<int, ItemType>> sized;
    for (int t = 0; t < ITEM_TYPE_NONE; ++t) {
        RefHandle<Item> item(new Item(ItemType(t)));
        const Rect r = item->GetRect();
        if (r.mHeight > 0)
            sized.emplace_back(r.mHeight, ItemType(t));
    }
    std::stable_sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ItemType> out;
    for (size_t i = 0; i < sized.size() && i < count; ++i)
        out.push_back(sized[i].second);
    return out;
}

TEST_F(OrderBubblePicturesTest, NoLineStandsAboveTheBubble)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#endif
    const std::vector<ItemType> tall = TallestItems(6);
    ASSERT_GE(tall.size(), 4u);
    int checked = 0;
    for (int lines = 1; lines <= 4; ++lines) {
        for (size_t first = 0; first < tall.size(); ++first) {
            for (int wanted = 1; wanted <= 3; ++wanted) {
                RefHandle<Customer> c(new Customer);
                c->mType = 9;
                std::string order;
                for (int i = 0; i < lines; ++i) {
                    OrderLine line;
                    line.mItem = RefHandle<Item>(new Item(tall[(first + size_t(i)) % tall.size()]));
                    line.mWanted = i == 0 ? wanted : 1;
                    order += std::to_string(int(line.mItem->mType)) + "x" + std::to_string(line.mWanted) + " ";
                    c->mOrder.push_back(line);
                }
                c->PlaceOrderItems();
                for (const OrderLine& line : c->mOrder) {
                    // Copies step 4 up each: the first copy's top is the line's top;
                    // a line drawn smaller shrinks about the item's position.
                    const float y = line.mItem->mY;
                    const float unscaled = float(line.mItem->GetRect().mY - 4 * (line.mWanted - 1));
                    const int top = int(std::floor(y + line.mScale * (unscaled - y)));
                    EXPECT_GE(top, kBubbleDY) << "order " << order << ": item " << int(line.mItem->mType)
                                              << " stands " << kBubbleDY - top << " above the bubble";
                }
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 4 * int(tall.size()) * 3);
}

} // namespace

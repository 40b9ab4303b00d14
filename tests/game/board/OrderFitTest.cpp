// Every customer and every order on the screen, with the game's own
// pictures: each customer type in each slot of every row of slots stands
// inside the screen (its feet may go below the lower edge, where the
// picture is cut), with its speech bubble, patience meter and the dog's
// thought bubble; and the orders every level generates (both adventures,
// Challenge and Relax) draw every pixel inside their bubble's inside, no
// line over another, as laid out for their customer.

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/CustomerTypeId.h"
#include "game/board/OrderLineLayout.h"
#include "game/items/Item.h"
#include "game/items/ItemTypes.h"
#include "game/levels/EvalChance.h"
#include "game/levels/EvalState.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "tests/game/kitchen/MachinePictures.h"
#include "tests/game/board/BubbleOffsets.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Kova;

constexpr int kScreenW = 800, kScreenH = 600;
std::string DataPath(const std::string& relative) { return std::string(KOVA_TEST_DIR) + "/../data/" + relative; }

// The opaque columns and rows of a picture's cels, all cels together.
struct Extent
{
    int mLeft = 1 << 20, mTop = 1 << 20, mRight = -1, mBottom = -1; // right and bottom exclusive
};

Extent OpaqueExtent(Image* image)
{
    Extent e;
    auto* memory = dynamic_cast<MemoryImage*>(image);
    if (!memory)
        return e;
    const uint32_t* bits = memory->GetBits();
    const int w = memory->GetWidth(), h = memory->GetHeight();
    const int cels = std::max(1, image->GetCellCount());
    const int celW = w / cels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((bits[size_t(y) * size_t(w) + size_t(x)] >> 24) != 0) {
                e.mLeft = std::min(e.mLeft, x % celW);
                e.mRight = std::max(e.mRight, x % celW + 1);
                e.mTop = std::min(e.mTop, y);
                e.mBottom = std::max(e.mBottom, y + 1);
            }
    return e;
}

class OrderFitTest : public KovaTest::MachinePicturesTest
{
};

TEST_F(OrderFitTest, EveryCustomerInEverySlotIsOnTheScreen)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#endif
    const Extent bubble = OpaqueExtent(IMAGE_SPEECHBUBBLE_PERFECT);
    const Extent cloud = OpaqueExtent(IMAGE_THOUGHTBUBBLE);
    const Extent meter = OpaqueExtent(IMAGE_PATIENCE_WIDGET);
    const Extent dog = OpaqueExtent(IMAGE_CUSTOMER_DOGBAG_DOG);
    ASSERT_GT(bubble.mRight, 0);
    ASSERT_GT(cloud.mRight, 0);
    const int y = Board::kCustomerSlotY;
    for (int n = 1; n <= 4; ++n) {
        for (int i = 0; i < n; ++i) {
            const int x = Board::CustomerSlotX(n, i);
            const std::string where = std::to_string(n) + " slots, slot " + std::to_string(i);
            EXPECT_GE(x + kBubbleDX + bubble.mLeft, 0) << where;
            EXPECT_GE(y + kBubbleDY - Board::OrderBubbleRise(n) + bubble.mTop, 0) << where;
            EXPECT_LE(x - 26 + meter.mRight, kScreenW) << where;
            EXPECT_LE(y + 55 + Board::PatienceMeterDrop(n) + meter.mBottom, kScreenH) << where;
            EXPECT_GE(x + kThoughtBubbleDX + cloud.mLeft, 0) << where;
            EXPECT_LE(y + kThoughtBubbleDY + cloud.mBottom, kScreenH) << where << ": the dog's thought bubble";
            for (int type = 0; type <= 21; ++type) {
                Image* picture = ResourceIds::GetImageById(static_cast<ResourceId>(313 + type));
                const Extent e = OpaqueExtent(picture);
                ASSERT_GT(e.mRight, 0) << "customer picture " << type;
                const Point body = Customer::GetBodyOffset(type);
                const int left = x + body.mX - 160, top = y + body.mY + 8;
                EXPECT_LE(x + kBubbleDX + Board::OrderBubbleShift(n, type) + bubble.mRight, kScreenW)
                    << where << ", customer type " << type << "'s bubble";
                EXPECT_GE(left + e.mLeft, 0) << where << ", customer type " << type;
                EXPECT_LE(left + e.mRight, kScreenW) << where << ", customer type " << type;
                EXPECT_GE(top + e.mTop, 0) << where << ", customer type " << type;
                if (type == CUSTOMER_DOGBAG) {
                    EXPECT_GE(left - 5 + dog.mLeft, 0) << where << ", the dog";
                    EXPECT_LE(top + 62 + dog.mBottom, kScreenH) << where << ", the dog";
                }
            }
        }
    }
}

// The pixels of a picture drawn at (x, y) that hide what lies under them.
class CoverMask
{
public:
    void Add(Image* image, int x, int y)
    {
        auto* memory = dynamic_cast<MemoryImage*>(image);
        if (!memory)
            return;
        const uint32_t* bits = memory->GetBits();
        const int w = memory->GetWidth(), h = memory->GetHeight();
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                if ((bits[size_t(py) * size_t(w) + size_t(px)] >> 24) >= 128)
                    Mark(x + px, y + py);
    }
    // How many pixels of the disc are covered.
    int CountInDisc(int cx, int cy, int r) const
    {
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    n += int(IsCovered(x, y));
        return n;
    }

private:
    // The screen with a margin of its own size on every side.
    static constexpr int kW = 3 * 800, kH = 3 * 600, kOX = 800, kOY = 600;
    void Mark(int x, int y)
    {
        if (x + kOX >= 0 && x + kOX < kW && y + kOY >= 0 && y + kOY < kH)
            mCovered[size_t(y + kOY) * kW + size_t(x + kOX)] = true;
    }
    bool IsCovered(int x, int y) const
    {
        return x + kOX >= 0 && x + kOX < kW && y + kOY >= 0 && y + kOY < kH &&
               mCovered[size_t(y + kOY) * kW + size_t(x + kOX)];
    }
    std::vector<bool> mCovered = std::vector<bool>(size_t(kW) * kH);
};

// With every slot of a row taken, no order bubble (the customer's own or
// another's, each standing where its customer's type puts it) and no
// patience meter lies on a customer's face: the round head, 38 px across,
// whose top is 6 px below the customer's head point. Hats and hair may go
// under a bubble.
TEST_F(OrderFitTest, NoBubbleOrMeterCoversAFaceWhenEverySlotIsTaken)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#endif
    constexpr int kFaceRadius = 19, kFaceTop = 6;
    for (int n = 1; n <= 4; ++n) {
        // The other slots may hold a customer of any type: their bubbles
        // count at every place a type puts them.
        std::set<int> shifts;
        for (int type = 0; type <= 21; ++type)
            shifts.insert(Board::OrderBubbleShift(n, type));
        for (int i = 0; i < n; ++i) {
            CoverMask others;
            const int bubbleY = Board::kCustomerSlotY + kBubbleDY - Board::OrderBubbleRise(n);
            for (int j = 0; j < n; ++j) {
                const int x = Board::CustomerSlotX(n, j), y = Board::kCustomerSlotY;
                for (int shift : shifts)
                    if (j != i)
                        others.Add(IMAGE_SPEECHBUBBLE_PERFECT, x + kBubbleDX + shift, bubbleY);
                others.Add(IMAGE_PATIENCE_WIDGET, x - 26, y + 55 + Board::PatienceMeterDrop(n));
            }
            for (int type = 0; type <= 21; ++type) {
                CoverMask own;
                own.Add(IMAGE_SPEECHBUBBLE_PERFECT,
                        Board::CustomerSlotX(n, i) + kBubbleDX + Board::OrderBubbleShift(n, type), bubbleY);
                RefHandle<Customer> c(new Customer());
                c->mType = type;
                c->mWalk = 0;
                c->SetBasePosition(Board::CustomerSlotX(n, i), Board::kCustomerSlotY);
                const FPoint head = c->GetHeadPoint(true);
                const int cx = int(head.mX), cy = int(head.mY) + kFaceTop + kFaceRadius;
                EXPECT_EQ(others.CountInDisc(cx, cy, kFaceRadius), 0)
                    << n << " slots, slot " << i << ", customer type " << type
                    << ": face pixels under another's bubble or a meter";
                EXPECT_EQ(own.CountInDisc(cx, cy, kFaceRadius), 0)
                    << n << " slots, slot " << i << ", customer type " << type << ": face pixels under its own bubble";
            }
        }
    }
}

// Pixels of one drawing on a canvas whose (0, 0) is the customer's anchor.
class OrderCanvas
{
public:
    static constexpr int kW = 480, kH = 360, kOX = 240, kOY = 180;

    OrderCanvas() { mImage.Create(kW, kH); }
    Graphics Start()
    {
        std::fill(mImage.GetBits(), mImage.GetBits() + size_t(kW) * kH, 0u);
        Graphics g(&mImage);
        g.Translate(kOX, kOY);
        return g;
    }
    uint32_t Pixel(int x, int y) { return mImage.GetBits()[size_t(y) * kW + size_t(x)]; }

    MemoryImage mImage;
};

// The pixels of a bubble picture inside its frame: opaque and light (bytes,
// not bits: the check below reads one for every pixel of every order line).
using PixelMask = std::vector<uint8_t>;

PixelMask InsideMask(Image* picture, int px, int py)
{
    OrderCanvas canvas;
    Graphics g = canvas.Start();
    g.DrawImage(picture, px, py);
    PixelMask mask(size_t(OrderCanvas::kW) * OrderCanvas::kH);
    for (int y = 0; y < OrderCanvas::kH; ++y)
        for (int x = 0; x < OrderCanvas::kW; ++x) {
            const uint32_t p = canvas.Pixel(x, y);
            const bool light = (p >> 24) == 255 && ((p >> 16) & 255) >= 180 && ((p >> 8) & 255) >= 180 && (p & 255) >= 180;
            mask[size_t(y) * OrderCanvas::kW + size_t(x)] = light;
        }
    return mask;
}

std::string Describe(const Customer& c)
{
    std::string text = "customer type " + std::to_string(c.mType) + ":";
    for (const OrderLine& line : c.mOrder)
        text += " " + std::to_string(int(line.mItem->mType)) + "x" + std::to_string(line.mWanted);
    return text;
}

// The canvas and the line that drew each pixel, kept from one customer to
// the next: made anew for each, they were most of the check's time under
// the sanitizer (fresh pages for every large block).
struct OrderScratch {
    OrderCanvas mCanvas;
    std::vector<int> mOwner;
};

// Every pixel of every line (unserved, then served with its check mark) in
// its bubble's inside, and no pixel of one line under another line.
void ExpectOrderInsideItsBubbles(Customer& c, const PixelMask& speech, const PixelMask& thought,
                                 const std::string& where, OrderScratch& scratch)
{
    OrderCanvas& canvas = scratch.mCanvas;
    std::vector<int>& owner = scratch.mOwner;
    owner.assign(size_t(OrderCanvas::kW) * OrderCanvas::kH, -1);
    for (size_t i = 0; i < c.mOrder.size(); ++i) {
        OrderLine& line = c.mOrder[i];
        const PixelMask& inside = line.mSeparate ? thought : speech;
        for (int landed : {0, line.mWanted}) {
            Graphics g = canvas.Start();
            DrawOrderLine(g, line, landed);
            int outside = 0, covering = 0;
            // One pass over the raw pixels: the sanitizer build runs this
            // for every order line of every level.
            const uint32_t* bits = canvas.mImage.GetBits();
            for (size_t k = 0; k < size_t(OrderCanvas::kW) * OrderCanvas::kH; ++k) {
                if ((bits[k] >> 24) == 0)
                    continue;
                outside += !inside[k];
                if (owner[k] >= 0 && owner[k] != int(i) && !line.mSeparate)
                    ++covering;
                owner[k] = int(i);
            }
            EXPECT_EQ(outside, 0) << where << ", " << Describe(c) << ": line " << i << (landed ? " served" : "")
                                  << " has pixels outside its bubble";
            EXPECT_EQ(covering, 0) << where << ", " << Describe(c) << ": line " << i << " covers another line";
        }
    }
}

// Four small cups in one order: two rows of two would halve them (the
// size badge then reads as a speck); side by side in one row they keep
// most of their size.
TEST_F(OrderFitTest, FourCupsStandInOneRowAtMostOfTheirSize)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#endif
    std::vector<OrderLine> lines(4);
    for (OrderLine& line : lines) {
        line.mItem = RefHandle<Item>(new Item(ITEM_SmallCola));
        line.mItem->SetXY(-1000, -1000); // a place that never fits: the lines are laid out again
    }
    FitOrderLines(lines.data(), 4, OrderRowChoices(4, false), kSpeechBubbleInside);
    for (const OrderLine& line : lines)
        EXPECT_GE(line.mScale, 0.8f);
}

const char* const kMeals[] = {"Breakfast", "Lunch", "Dinner"};

// The customers one read of the level's file generates, `batches` times over.
CustomerList Generate(const LevelSettings& level, const char* symbol, int batches, std::string& error)
{
    CustomerList all;
    LevelParser parser;
    parser.AddDefine(symbol);
    if (!parser.LoadFile(DataPath("levels/" + level.mCustomerFile), false)) {
        error = parser.GetErrorText().ToNarrow();
        return all;
    }
    auto it = parser.mCustomers.find(level.mCustomerId);
    if (it == parser.mCustomers.end()) {
        error = "no Customer " + level.mCustomerId;
        return all;
    }
    LevelSettings settings = level;
    parser.mCurLevel = &settings;
    parser.mCurCustomer = it->second;
    for (int b = 0; b < batches && error.empty(); ++b) {
        CustomerList batch;
        gEvalState.mPickVarDeck = nullptr;
        if (!parser.DoEvalCurCustomer(batch))
            error = parser.GetErrorText().ToNarrow();
        LevelParser::ApplyMimicOrders(batch);
        all.insert(all.end(), batch.begin(), batch.end());
    }
    parser.mCurLevel = nullptr;
    gItemChoose = false;
    return all;
}

TEST_F(OrderFitTest, EveryLevelsOrdersFitTheirBubbles)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#endif
    GameStrings::SetDefine("");
    ASSERT_TRUE(GameStrings::TryLoad(DataPath("properties/strings.xml")));
    gItemChoiceMgr.BuildItemChoices(nullptr);
    LevelParser game, expert;
    for (auto [parser, file] : {std::pair{&game, "levels/Game.xml"}, {&expert, "levels/GameExp.xml"}}) {
        parser->mChoiceLookup = [](const std::string& name) { return gItemChoiceMgr.FindChoiceIndex(name); };
        ASSERT_TRUE(parser->LoadGameFile(DataPath(file))) << parser->GetErrorText().ToNarrow();
    }
    const PixelMask speech = InsideMask(IMAGE_SPEECHBUBBLE_PERFECT, kBubbleDX, kBubbleDY);
    const PixelMask thought = InsideMask(IMAGE_THOUGHTBUBBLE, kThoughtBubbleDX, kThoughtBubbleDY);
    std::set<std::string> seen;
    int checked = 0;
    OrderScratch scratch;
    auto check = [&](const CustomerList& customers, const std::string& where) {
        for (const RefHandle<Customer>& customer : customers) {
            const std::string key = Describe(*customer);
            if (!seen.insert(key).second)
                continue;
            customer->PlaceOrderItems();
            ExpectOrderInsideItsBubbles(*customer, speech, thought, where, scratch);
            ++checked;
        }
    };
    for (LevelParser* parser : {&game, &expert}) {
        for (int i = 0; i < 120; ++i) {
            const LevelSettings& level = parser->mLevels[size_t(i)];
            std::string error;
            RandomSeed(4357);
            const CustomerList customers = Generate(level, kMeals[i % 3], 1, error);
            ASSERT_EQ(error, "") << level.mId;
            check(customers, (parser == &expert ? "expert " : "") + level.mId);
        }
    }
    for (int i = 120; i < 136; ++i) {
        const LevelSettings& level = game.mLevels[size_t(i)];
        for (const char* symbol : {"Breakfast", "Lunch", "Dinner", "All"}) {
            std::string error;
            RandomSeed(uint32_t(i));
            const CustomerList customers = Generate(level, symbol, 20, error);
            ASSERT_EQ(error, "") << level.mId << " " << symbol;
            check(customers, level.mId + " " + symbol);
        }
    }
    gItemChoiceMgr.Clear();
    EXPECT_GT(checked, 100);
}

} // namespace

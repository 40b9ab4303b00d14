// Every customer and every order on the screen, with the game's own
// pictures: each customer type in each slot of every row of slots stands
// inside the screen (its feet may go below the lower edge, where the
// picture is cut), with its speech bubble, patience meter and the dog's
// thought bubble; and the orders every level generates (both adventures,
// Challenge and Relax) draw every pixel inside their bubble's inside, no
// line over another, as laid out for their customer, each line large enough
// to read (its size badge, a dish), the bubble grown where it must be.

#include "KovaAppFramework/graphics/CalcBoundsImage.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/CustomerTypeId.h"
#include "game/board/OrderLineLayout.h"
#include "game/board/ShownBadges.h"
#include "game/items/ComplexItem.h"
#include "game/items/DinnerItem.h"
#include "game/items/Item.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/items/ItemTypes.h"
#include "game/kitchen/LayoutParser.h"
#include "game/levels/EvalChance.h"
#include "game/levels/EvalState.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/board/BubbleOffsets.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/items/DishTestSupport.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Kova;

constexpr int kScreenW = 800, kScreenH = 600;
std::string DataPath(const std::string& relative)
{
    return std::string(KOVA_TEST_DIR) + "/../data/" + relative;
}

// The size badges the line's copies show as DrawOrderLine draws them, as
// boxes in its drawing coordinates.
std::vector<Rect> OrderLineBadges(OrderLine& line)
{
    std::vector<Rect> boxes;
    if (!line.mItem)
        return boxes;
    const FPoint about(line.mItem->mX, line.mItem->mY);
    ForEachCopy(line, [&](int) {
        for (const ShownBadge& badge : ShownBadges(line, about))
            boxes.push_back(badge.mBox);
    });
    return boxes;
}

// The opaque columns and rows of a picture's cels, all cels together.
struct Extent {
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

class OrderFitTest : public KovaTest::MachinePicturesTest {};

TEST_F(OrderFitTest, EveryCustomerInEverySlotIsOnTheScreen)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#endif
    const Extent bubble = OpaqueExtent(IMAGE_SPEECHBUBBLE_PERFECT);
    const Extent cloud = OpaqueExtent(IMAGE_THOUGHTBUBBLE);
    const Extent meter = OpaqueExtent(IMAGE_PATIENCE_WIDGET);
    const Extent dog = OpaqueExtent(IMAGE_CUSTOMER_DOGBAG_DOG);
    int hudBottom = 0;
    for (Image* hud : {IMAGE_INTERFACE_NORMAL_LEFT, IMAGE_INTERFACE_NORMAL_RIGHT, IMAGE_INTERFACE_CHALLENGE_LEFT,
                       IMAGE_INTERFACE_CHALLENGE_RIGHT})
        hudBottom = std::max(hudBottom, hud ? hud->GetHeight() : 0);
    ASSERT_GT(hudBottom, 0);
    ASSERT_GT(bubble.mRight, 0);
    ASSERT_GT(cloud.mRight, 0);
    const int y = Board::kCustomerSlotY;
    for (int n = 1; n <= 4; ++n) {
        for (int i = 0; i < n; ++i) {
            const int x = Board::CustomerSlotX(n, i);
            const std::string where = std::to_string(n) + " slots, slot " + std::to_string(i);
            EXPECT_GE(x + kBubbleDX + bubble.mLeft, 0) << where;
            // The tallest bubble starts below the score bars at the top.
            EXPECT_GE(y + kBubbleDY - Board::OrderBubbleRise(n) - kMostBubbleGrowthUp + bubble.mTop, hudBottom)
                << where;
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
class CoverMask {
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
    // The speech bubble grown `up` pixels taller, as the board draws it.
    void AddBubble(int x, int y, int up)
    {
        MemoryImage grown;
        const int h = IMAGE_SPEECHBUBBLE_PERFECT->GetHeight();
        grown.Create(IMAGE_SPEECHBUBBLE_PERFECT->GetWidth(), h + up);
        Graphics g(&grown);
        DrawSpeechBubble(g, IMAGE_SPEECHBUBBLE_PERFECT, 0, up, up);
        Add(&grown, x, y - up);
    }
    // How many covered pixels the other mask covers too.
    int CountShared(const CoverMask& other) const
    {
        int n = 0;
        for (size_t i = 0; i < mCovered.size(); ++i)
            n += int(mCovered[i] && other.mCovered[i]);
        return n;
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
// another's, each standing where its customer's type puts it, at its own
// size or grown to the tallest) and no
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
                    for (int up : {0, kMostBubbleGrowthUp})
                        if (j != i)
                            others.AddBubble(x + kBubbleDX + shift, bubbleY, up);
                others.Add(IMAGE_PATIENCE_WIDGET, x - 26, y + 55 + Board::PatienceMeterDrop(n));
            }
            for (int type = 0; type <= 21; ++type) {
                CoverMask own;
                own.AddBubble(Board::CustomerSlotX(n, i) + kBubbleDX + Board::OrderBubbleShift(n, type), bubbleY,
                              kMostBubbleGrowthUp);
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
class OrderCanvas {
public:
    static constexpr int kW = 480, kH = 360, kOX = 240, kOY = 180;

    OrderCanvas() { mImage.Create(kW, kH); }
    Graphics Start()
    {
        // Only the rows the last drawing left pixels in need clearing, when
        // DrawnRows found them: the order check clears and reads the canvas
        // for every line of every level, and whole-canvas passes were most
        // of its time.
        std::fill(mImage.GetBits() + size_t(mTop) * kW, mImage.GetBits() + size_t(mBottom) * kW, 0u);
        mTop = 0;
        mBottom = kH;
        Graphics g(&mImage);
        g.Translate(kOX, kOY);
        return g;
    }
    // The rows [top, bottom) holding every pixel drawn since Start.
    std::pair<int, int> DrawnRows()
    {
        const uint32_t* bits = mImage.GetBits();
        auto blank = [bits](int y) {
            uint32_t any = 0;
            for (const uint32_t* p = bits + size_t(y) * kW; p != bits + size_t(y + 1) * kW; ++p)
                any |= *p;
            return any == 0;
        };
        int top = 0, bottom = kH;
        while (top < bottom && blank(top))
            ++top;
        while (bottom > top && blank(bottom - 1))
            --bottom;
        mTop = top;
        mBottom = bottom;
        return {top, bottom};
    }
    uint32_t Pixel(int x, int y) { return mImage.GetBits()[size_t(y) * kW + size_t(x)]; }

    MemoryImage mImage;

private:
    int mTop = 0, mBottom = kH;
};

// The pixels of a bubble picture inside its frame: opaque and light (bytes,
// not bits: the check below reads one for every pixel of every order line).
using PixelMask = std::vector<uint8_t>;

PixelMask InsideMask(Image* picture, int px, int py, int up = 0)
{
    OrderCanvas canvas;
    Graphics g = canvas.Start();
    DrawSpeechBubble(g, picture, px, py, up);
    PixelMask mask(size_t(OrderCanvas::kW) * OrderCanvas::kH);
    for (int y = 0; y < OrderCanvas::kH; ++y)
        for (int x = 0; x < OrderCanvas::kW; ++x) {
            const uint32_t p = canvas.Pixel(x, y);
            const bool light = (p >> 24) == 255 && ((p >> 16) & 255) >= 180 && ((p >> 8) & 255) >= 180 &&
                               (p & 255) >= 180;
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
    // The line that drew each pixel; rows [mOwnedTop, mOwnedBottom) hold
    // the last customer's marks, the rest stay -1.
    std::vector<int> mOwner = std::vector<int>(size_t(OrderCanvas::kW) * OrderCanvas::kH, -1);
    int mOwnedTop = 0, mOwnedBottom = 0;
};

// Every pixel of every line (unserved, then served with its check mark) in
// its bubble's inside, and no pixel of one line under another line.
void ExpectOrderInsideItsBubbles(Customer& c, const PixelMask& speech, const PixelMask& thought,
                                 const std::string& where, OrderScratch& scratch)
{
    OrderCanvas& canvas = scratch.mCanvas;
    std::vector<int>& owner = scratch.mOwner;
    if (scratch.mOwnedTop < scratch.mOwnedBottom)
        std::fill(owner.begin() + ptrdiff_t(scratch.mOwnedTop) * OrderCanvas::kW,
                  owner.begin() + ptrdiff_t(scratch.mOwnedBottom) * OrderCanvas::kW, -1);
    scratch.mOwnedTop = OrderCanvas::kH;
    scratch.mOwnedBottom = 0;
    for (size_t i = 0; i < c.mOrder.size(); ++i) {
        OrderLine& line = c.mOrder[i];
        const PixelMask& inside = line.mSeparate ? thought : speech;
        for (int landed : {0, line.mWanted}) {
            {
                Graphics g = canvas.Start();
                DrawOrderLine(g, line, landed);
            }
            const auto [top, bottom] = canvas.DrawnRows();
            scratch.mOwnedTop = std::min(scratch.mOwnedTop, top);
            scratch.mOwnedBottom = std::max(scratch.mOwnedBottom, bottom);
            int outside = 0, covering = 0;
            // One pass over the raw pixels of the drawn rows: the sanitizer
            // build runs this for every order line of every level.
            const uint32_t* bits = canvas.mImage.GetBits();
            for (size_t k = size_t(top) * OrderCanvas::kW; k < size_t(bottom) * OrderCanvas::kW; ++k) {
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

// What a player reads in a bubble at 1:1 (judged on screenshots of the
// crowded bubbles): the order's largest dish drawn about 48 px on its
// longer side (or at its full size, when smaller) still shows what lies on
// it. The layout sizes a line with the room its check mark takes, a few px
// more than the dish itself. The order's lines share one scale, so its
// smaller items keep their size next to it.
constexpr float kLeastDishPx = 46.0f;

// The longer side of one copy of the item as drawn at full size.
int DishSize(Item& item)
{
    const float x = item.mX, y = item.mY;
    item.SetXY(0, 0);
    CalcBoundsImageEx bounds;
    item.Draw(*bounds.mGraphics);
    item.SetXY(x, y);
    const Rect box = bounds.GetBoundsRect();
    return bounds.mHasBounds ? std::max(box.mWidth, box.mHeight) : 0;
}

// The smallest badge, largest dish and scale seen, the tallest growth and
// how many badges were measured, for the test's report.
struct Smallest {
    float mBadge = 0, mDish = 0, mScale = 1;
    int mGrowUp = 0;
    int mBadges = 0;
};

float Least(float seen, float now)
{
    return seen == 0 ? now : std::min(seen, now);
}

// Every size badge of the order as drawn (the layout's own boxes of them)
// wide and tall enough to read, in every slot; its largest dish large
// enough to read where its bubble has the room to grow (`expect`);
// measured everywhere.
void ExpectReadable(Customer& c, const std::string& where, Smallest& smallest, bool expect)
{
    smallest.mGrowUp = std::max(smallest.mGrowUp, c.mBubbleGrowUp);
    float full = 0, drawn = 0;
    for (size_t i = 0; i < c.mOrder.size(); ++i) {
        OrderLine& line = c.mOrder[i];
        for (const Rect& badge : OrderLineBadges(line)) {
            const int across = std::min(badge.mWidth, badge.mHeight);
            smallest.mBadge = Least(smallest.mBadge, float(across));
            ++smallest.mBadges;
            EXPECT_GE(across, kReadableBadgePx)
                << where << ", " << Describe(c) << ": line " << i << "'s size badge " << badge.mWidth << "x"
                << badge.mHeight << " px";
        }
        if (line.mSeparate)
            continue;
        smallest.mScale = std::min(smallest.mScale, line.mScale);
        if (const float size = float(DishSize(*line.mItem)); size > full) {
            full = size;
            drawn = size * line.mScale;
        }
    }
    if (full == 0)
        return;
    smallest.mDish = Least(smallest.mDish, drawn);
    EXPECT_TRUE(!expect || drawn >= std::min(full, kLeastDishPx))
        << where << ", " << Describe(c) << ": its largest dish drawn " << drawn << " px";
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

// The box of the pixels a drawing leaves on a clear canvas.
Rect DrawnBox(OrderCanvas& canvas)
{
    int left = OrderCanvas::kW, top = OrderCanvas::kH, right = -1, bottom = -1;
    for (int y = 0; y < OrderCanvas::kH; ++y)
        for (int x = 0; x < OrderCanvas::kW; ++x)
            if ((canvas.Pixel(x, y) >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return right < 0 ? Rect() : Rect(left, top, right - left, bottom - top);
}

// The low-detail drawing's cached bubble covers what the bubble drawn
// directly covers, grown as it is.
void ExpectCachedBubbleAsDrawn(Customer& c, const std::string& where)
{
    c.mWalk = 0;
    OrderCanvas direct, cached;
    {
        Graphics g = direct.Start();
        c.DrawOrder(g);
    }
    {
        Graphics g = cached.Start();
        const Point at = c.GetDrawAnchor();
        c.DrawCachedBubble(g, at.mX, at.mY, at.mX + kBubbleDX, at.mY + kBubbleDY);
    }
    const Rect a = DrawnBox(direct), b = DrawnBox(cached);
    EXPECT_TRUE(a.mX == b.mX && a.mY == b.mY && a.mWidth == b.mWidth && a.mHeight == b.mHeight)
        << where << ", " << Describe(c) << ": the cached bubble covers " << b.mX << "," << b.mY << " " << b.mWidth
        << "x" << b.mHeight << ", drawn directly " << a.mX << "," << a.mY << " " << a.mWidth << "x" << a.mHeight;
}

// The bubble's inside as the board draws it for each growth.
class BubbleInsides {
public:
    const PixelMask& Speech(int up)
    {
        auto it = mSpeech.find(up);
        if (it == mSpeech.end())
            it = mSpeech.emplace(up, InsideMask(IMAGE_SPEECHBUBBLE_PERFECT, kBubbleDX, kBubbleDY, up)).first;
        return it->second;
    }
    const PixelMask mThought = InsideMask(IMAGE_THOUGHTBUBBLE, kThoughtBubbleDX, kThoughtBubbleDY);

private:
    std::map<int, PixelMask> mSpeech;
};

// The largest dishes seen in each meal's orders, one of each kind, and its
// sized items with the narrowest "S" and "L" badges.
class LargestDishes {
public:
    void Add(const std::string& meal, Customer& c)
    {
        for (OrderLine& line : c.mOrder) {
            if (line.mSeparate || !line.mItem)
                continue;
            if (line.mItem->IsComplex())
                mDishes[meal].emplace(Describe(*line.mItem), line.mItem);
            else
                AddSized(meal, line);
        }
    }
    // The meal's sized items with the narrowest badge of each letter.
    std::vector<RefHandle<Item>> Sized(const std::string& meal)
    {
        std::vector<RefHandle<Item>> sized;
        for (auto& [mark, least] : mSized[meal])
            sized.push_back(least.second);
        return sized;
    }
    // Every dish of the meal's orders, one of each kind.
    std::vector<RefHandle<Item>> All(const std::string& meal)
    {
        std::vector<RefHandle<Item>> all;
        for (auto& [key, item] : mDishes[meal])
            all.push_back(item);
        return all;
    }
    // Up to `most` of the meal's dishes, the largest first.
    std::vector<RefHandle<Item>> Largest(const std::string& meal, size_t most)
    {
        std::vector<std::pair<int, RefHandle<Item>>> sized;
        for (auto& [key, item] : mDishes[meal]) {
            OrderLine line;
            line.mItem = item;
            const Rect box = MeasureOrderLine(line);
            sized.emplace_back(box.mWidth * box.mHeight, item);
        }
        std::stable_sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<RefHandle<Item>> largest;
        for (size_t i = 0; i < sized.size() && i < most; ++i)
            largest.push_back(sized[i].second);
        return largest;
    }

private:
    void AddSized(const std::string& meal, OrderLine& line)
    {
        OrderLine one;
        one.mItem = RefHandle<Item>(line.mItem->Clone());
        const std::vector<Rect> badges = OrderLineBadges(one);
        if (badges.empty())
            return;
        const ItemType type = line.mItem->mDisplayType;
        const char mark = GetItemCoords(type).mBadge;
        auto& least = mSized[meal][mark];
        if (!least.second || badges[0].mWidth < least.first)
            least = {badges[0].mWidth, one.mItem};
    }
    static std::string Describe(Item& item)
    {
        std::string key = std::to_string(int(item.mType));
        if (item.IsComplex())
            for (const RefHandle<Item>& part : static_cast<ComplexItem&>(item).mParts)
                key += " " + std::to_string(int(part->mType));
        return key;
    }
    std::map<std::string, std::map<std::string, RefHandle<Item>>> mDishes;
    std::map<std::string, std::map<char, std::pair<int, RefHandle<Item>>>> mSized;
};

// A plate of several food groups (a main, a side, a roll) lays each group
// at a place of its own (DinnerItem's bands of layers). What a player reads
// of a group is what the later groups leave of it: at least this share of
// its pixels shows, so that no food stands hidden behind another (a potato
// behind a steak in gravy; a side behind its main showed 58% to 72%). And
// each group stands on the plate: its lowest row in the plate's lower two
// thirds, not on the back rim.
constexpr float kLeastGroupShown = 0.8f;

// The pixels the dish draws on a clear canvas, with only the parts `drawn` says.
std::vector<uint32_t> DrawnPixels(ComplexItem& dish, const std::function<bool(const Item&)>& drawn)
{
    std::vector<ItemType> kept;
    for (const RefHandle<Item>& part : dish.mParts) {
        kept.push_back(part->mDisplayType);
        if (!drawn(*part))
            part->mDisplayType = ITEM_TYPE_NONE;
    }
    OrderCanvas canvas;
    {
        Graphics g = canvas.Start();
        const float x = dish.mX, y = dish.mY;
        dish.SetXY(0, 0);
        dish.Draw(g);
        dish.SetXY(x, y);
    }
    for (size_t i = 0; i < dish.mParts.size(); ++i)
        dish.mParts[i]->mDisplayType = kept[i];
    const uint32_t* bits = canvas.mImage.GetBits();
    return std::vector<uint32_t>(bits, bits + size_t(OrderCanvas::kW) * OrderCanvas::kH);
}

// The highest and the lowest row with a solid pixel.
int HighestRow(const std::vector<uint32_t>& pixels)
{
    for (size_t k = 0; k < pixels.size(); ++k)
        if ((pixels[k] >> 24) >= 128)
            return int(k / OrderCanvas::kW);
    return -1;
}

int LowestRow(const std::vector<uint32_t>& pixels)
{
    for (size_t k = pixels.size(); k-- > 0;)
        if ((pixels[k] >> 24) >= 128)
            return int(k / OrderCanvas::kW);
    return -1;
}

// Each food group of a spread plate shows at least kLeastGroupShown of its
// pixels with the whole dish drawn (of the solid pixels it draws alone, those
// that change when it is left out of the whole dish), and stands on the plate.
void ExpectEveryGroupShows(Item& item, const std::string& where)
{
    if (item.mType != ITEM_Dinner)
        return;
    auto& dish = static_cast<DinnerItem&>(item);
    if (!dish.mSpread)
        return;
    const auto group = [](const Item& part) { return part.mLayer < 10 ? -1 : std::min(part.mLayer, 40) / 10; };
    std::set<int> groups;
    for (const RefHandle<Item>& part : dish.mParts)
        if (group(*part) >= 0)
            groups.insert(group(*part));
    const std::vector<uint32_t> whole = DrawnPixels(dish, [](const Item&) { return true; });
    const std::vector<uint32_t> plateOnly = DrawnPixels(dish, [&](const Item& p) { return group(p) < 0; });
    const std::pair<int, int> plate(HighestRow(plateOnly), LowestRow(plateOnly));
    for (int g : groups) {
        const std::vector<uint32_t> alone = DrawnPixels(dish, [&](const Item& p) { return group(p) == g; });
        const std::vector<uint32_t> without = DrawnPixels(dish, [&](const Item& p) { return group(p) != g; });
        int own = 0, shown = 0;
        for (size_t k = 0; k < whole.size(); ++k) {
            if ((alone[k] >> 24) < 128)
                continue;
            ++own;
            shown += int(whole[k] != without[k]);
        }
        std::string parts;
        for (const RefHandle<Item>& part : dish.mParts)
            if (group(*part) == g)
                parts += std::string(" ") + GetItemName(part->mType);
        ASSERT_GT(own, 0) << where << ":" << parts;
        EXPECT_GE(float(shown) / float(own), kLeastGroupShown)
            << where << ":" << parts << " shows " << shown << " of its " << own << " px";
        const int bottom = LowestRow(alone);
        EXPECT_GE(3 * (bottom - plate.first), plate.second - plate.first)
            << where << ":" << parts << " stands with its lowest row at " << bottom << " on the plate's rows "
            << plate.first << " to " << plate.second;
    }
}

// Every way of choosing k of the n indices, in order.
void ForEachChoice(int n, int k, const std::function<void(const std::vector<int>&)>& visit)
{
    std::vector<int> pick(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i)
        pick[size_t(i)] = i;
    while (true) {
        visit(pick);
        int i = k - 1;
        while (i >= 0 && pick[size_t(i)] == n - k + i)
            --i;
        if (i < 0)
            return;
        ++pick[size_t(i)];
        for (int j = i + 1; j < k; ++j)
            pick[size_t(j)] = pick[size_t(j - 1)] + 1;
    }
}

// The kitchen a level's round of the meal takes.
const std::string& LayoutOf(const LevelSettings& level, const std::string& meal)
{
    const std::string* file = meal == "Breakfast" ? &level.mLayoutFileBreakfast
                              : meal == "Lunch"   ? &level.mLayoutFileLunch
                              : meal == "Dinner"  ? &level.mLayoutFileDinner
                                                  : &level.mLayoutFile;
    return file->empty() ? level.mLayoutFile : *file;
}

// How far each counter slot's bubble may grow, as the board measures it in
// the kitchen with the number of slots: "kitchen, n" -> room per slot.
class BubbleRooms {
public:
    const std::vector<int>& Of(const std::string& layout, int n)
    {
        std::vector<int>& rooms = mRooms[{layout, n}];
        if (rooms.empty()) {
            KovaTest::SheetGlobals globals(true); // the machines' shadows, as the levels draw them
            KovaTest::BoardHarness h;
            LayoutParser parser(h.mBoard);
            // The layout reader finds its files below the working folder, as the game does in its pak.
            const std::filesystem::path saved = std::filesystem::current_path();
            std::filesystem::current_path(PELMORRA_TEST_DATA_DIR);
            const bool loaded = parser.LoadFile("levels/" + layout, false);
            std::filesystem::current_path(saved);
            EXPECT_TRUE(loaded) << layout << ": " << parser.GetErrorText().ToNarrow();
            h.mBoard->SetupCustomerSlots(n);
            for (const CustomerSlot& slot : h.mBoard->mSlots)
                rooms.push_back(slot.mBubbleRoomUp);
        }
        return rooms;
    }

private:
    std::map<std::pair<std::string, int>, std::vector<int>> mRooms;
};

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
    BubbleInsides insides;
    LargestDishes largest;
    BubbleRooms rooms;
    std::map<std::string, Smallest> smallest;
    std::set<std::string> seen;
    int checked = 0, cachedChecks = 0;
    OrderScratch scratch;
    // The rooms above the counter slots of each meal's kitchens.
    std::map<std::string, std::set<int>> mealRooms;
    // In each slot of the level's kitchen (without a level: at each room
    // the meal's kitchens give a slot): readable where the bubble has all
    // its room; the figures of each slot with less are reported.
    auto check = [&](Customer& customer, const std::string& meal, const std::string& where,
                     const LevelSettings* level) {
        const std::string layout = level ? LayoutOf(*level, meal) : meal + " largest dishes";
        const int n = level ? level->mCustomerSlots : 1;
        const std::set<int>& seenRooms = mealRooms[meal];
        const std::vector<int> slotRooms = level              ? rooms.Of(layout, n)
                                           : seenRooms.empty() ? std::vector<int>{kMostBubbleGrowthUp}
                                                               : std::vector<int>(seenRooms.begin(), seenRooms.end());
        for (size_t slot = 0; slot < slotRooms.size(); ++slot) {
            if (level)
                mealRooms[meal].insert(slotRooms[slot]);
            customer.SetBubbleRoomUp(slotRooms[slot]);
            customer.PlaceOrderItems();
            ExpectOrderInsideItsBubbles(customer, insides.Speech(customer.mBubbleGrowUp), insides.mThought, where,
                                        scratch);
            const bool room = slotRooms[slot] >= kMostBubbleGrowthUp;
            const std::string place = level ? " slot " + std::to_string(slot + 1) + " of " + std::to_string(n) : "";
            const std::string key =
                room ? meal : layout + place + " (room " + std::to_string(slotRooms[slot]) + " px)";
            ExpectReadable(customer, where, smallest[key], room);
        }
        ++checked;
    };
    auto checkAll = [&](const CustomerList& customers, const std::string& meal, const std::string& where,
                        const LevelSettings& level) {
        for (const RefHandle<Customer>& customer : customers) {
            if (!seen.insert(Describe(*customer) + " " + LayoutOf(level, meal) + " " +
                             std::to_string(level.mCustomerSlots))
                     .second)
                continue;
            largest.Add(meal, *customer);
            check(*customer, meal, where, &level);
            customer->SetBubbleRoomUp(kMostBubbleGrowthUp);
            customer->PlaceOrderItems();
            if (customer->mBubbleGrowUp > 0 && customer->mType != CUSTOMER_DOGBAG && cachedChecks < 3) {
                ExpectCachedBubbleAsDrawn(*customer, where);
                ++cachedChecks;
            }
        }
    };
    for (LevelParser* parser : {&game, &expert}) {
        for (int i = 0; i < 120; ++i) {
            const LevelSettings& level = parser->mLevels[size_t(i)];
            std::string error;
            RandomSeed(4357);
            const CustomerList customers = Generate(level, kMeals[i % 3], 1, error);
            ASSERT_EQ(error, "") << level.mId;
            checkAll(customers, kMeals[i % 3], (parser == &expert ? "expert " : "") + level.mId, level);
        }
    }
    for (int i = 120; i < 136; ++i) {
        const LevelSettings& level = game.mLevels[size_t(i)];
        for (const char* symbol : {"Breakfast", "Lunch", "Dinner", "All"}) {
            std::string error;
            RandomSeed(uint32_t(i));
            const CustomerList customers = Generate(level, symbol, 20, error);
            ASSERT_EQ(error, "") << level.mId << " " << symbol;
            checkAll(customers, symbol, level.mId + " " + symbol, level);
        }
    }
    // The most crowded orders a meal can bring: three or four of its
    // largest dishes together, or two or three of them with a sized item
    // (its narrowest "S" or "L" badge), at each room its kitchens' slots
    // give.
    int sized = 0;
    for (const char* meal : kMeals) {
        const std::vector<RefHandle<Item>> dishes = largest.Largest(meal, 6);
        const std::vector<RefHandle<Item>> cups = largest.Sized(meal);
        sized += int(cups.size());
        auto order = [&](const std::vector<int>& pick, Item* cup) {
            RefHandle<Customer> c(new Customer());
            for (int i : pick) {
                OrderLine line;
                line.mItem = RefHandle<Item>(dishes[size_t(i)]->Clone());
                c->mOrder.push_back(line);
            }
            if (cup) {
                OrderLine line;
                line.mItem = RefHandle<Item>(cup->Clone());
                c->mOrder.push_back(line);
            }
            check(*c, meal, std::string(meal) + " largest dishes", nullptr);
        };
        for (int k : {3, 4}) {
            ForEachChoice(int(dishes.size()), k, [&](const std::vector<int>& pick) { order(pick, nullptr); });
            for (const RefHandle<Item>& cup : cups)
                ForEachChoice(int(dishes.size()), k - 1,
                              [&](const std::vector<int>& pick) { order(pick, cup.Get()); });
        }
    }
    EXPECT_GT(sized, 0) << "no order carries a sized item";
    for (const char* meal : kMeals)
        for (const RefHandle<Item>& dish : largest.All(meal))
            ExpectEveryGroupShows(*dish, meal);
    for (const auto& [where, least] : smallest)
        std::printf("%s: smallest scale %.2f, size badge %.0f px (of %d drawn), largest dish %.0f px; bubble grown up "
                    "to %d px\n",
                    where.c_str(), double(least.mScale), double(least.mBadge), least.mBadges, double(least.mDish),
                    least.mGrowUp);
    gItemChoiceMgr.Clear();
    EXPECT_GT(checked, 100);
    EXPECT_EQ(cachedChecks, 3);
}

// The box of the pixels in which two drawings differ; empty when none do.
Rect ChangedBox(MemoryImage& a, MemoryImage& b)
{
    const int w = a.GetWidth(), h = a.GetHeight();
    const uint32_t *one = a.GetBits(), *other = b.GetBits();
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (one[size_t(y) * size_t(w) + size_t(x)] != other[size_t(y) * size_t(w) + size_t(x)]) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return right < 0 ? Rect() : Rect(left, top, right - left, bottom - top);
}

// A customer in the third slot of the lunch kitchen's four-slot row, where
// its bubble has no room to grow, with the most crowded lunch order our
// levels bring there: two sandwiches, a snack tray, fries of the other size
// than the cup, and the cup.
RefHandle<Customer> CrowdedLunchOrder(int room, ItemType cup)
{
    RefHandle<Customer> c(new Customer());
    c->mType = 9;
    c->mWalk = 0;
    c->SetBasePosition(Board::CustomerSlotX(4, 2), Board::kCustomerSlotY);
    auto dish = [&](ItemType type, const std::vector<ItemType>& parts) {
        RefHandle<ComplexItem> made = KovaTest::MakeDish(type);
        EXPECT_EQ(KovaTest::AddAll(*made, parts), std::string(parts.size(), 'A'));
        c->AddOrderItem(made.Get(), false);
    };
    dish(ITEM_Sandwich, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Bacon, ITEM_TopBun, ITEM_Mustard});
    c->AddOrderItem(RefHandle<Item>(new Item(cup)).Get(), false);
    const ItemType fries = cup == ITEM_SmallCola ? ITEM_LargeFries : ITEM_SmallFries;
    c->AddOrderItem(RefHandle<Item>(new Item(fries)).Get(), false);
    dish(ITEM_Snack, {ITEM_SnackTray, ITEM_Carrot, ITEM_Carrot, ITEM_Carrot, ITEM_Carrot, ITEM_SnackTrayFront});
    dish(ITEM_Sandwich, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_BeefPatty, ITEM_Cheese, ITEM_BeefPatty,
                         ITEM_TopBun, ITEM_Ketchup});
    c->SetBubbleRoomUp(room);
    c->PlaceOrderItems();
    return c;
}

// The customer's order drawn on a clear screen.
void DrawOrderOn(Customer& c, MemoryImage& screen)
{
    screen.Create(kScreenW, kScreenH);
    Graphics g(&screen);
    c.DrawOrder(g);
}

// A four-dish lunch order with a small or a large cola, drawn by its
// customer on the screen where its bubble cannot grow, so that the painted
// badge draws too small to read: the pixels the badge picture changes form
// a box at least kReadableBadgePx wide and tall, centred on the painted
// badge it covers.
TEST_F(OrderFitTest, ABadgeInACrowdedBubbleIsDrawnReadable)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#endif
    BubbleRooms rooms;
    const int room = rooms.Of("kitchen_lunch.xml", 4).at(2);
    for (ItemType cup : {ITEM_SmallCola, ITEM_LargeCola}) {
        RefHandle<Customer> c = CrowdedLunchOrder(room, cup);
        OrderLine* line = nullptr;
        for (OrderLine& l : c->mOrder)
            line = l.mItem->mType == cup ? &l : line;
        ASSERT_TRUE(line);
        MemoryImage drawn, bare;
        DrawOrderOn(*c, drawn);
        // Without its picture the line shows the painted badge alone.
        const ResourceId id = cup == ITEM_SmallCola ? IMAGE_FOOD_SIZEBADGE_S_ID : IMAGE_FOOD_SIZEBADGE_L_ID;
        Image** slot = ResourceIds::GetImageSlotById(id);
        ASSERT_TRUE(slot && *slot);
        Image* picture = *slot;
        *slot = nullptr;
        const std::vector<Rect> painted = OrderLineBadges(*line);
        DrawOrderOn(*c, bare);
        *slot = picture;
        ASSERT_EQ(painted.size(), 1u);
        const std::string name = GetItemName(cup);
        EXPECT_LT(painted[0].mWidth, kReadableBadgePx) << name << " at scale " << line->mScale;
        const Rect changed = ChangedBox(drawn, bare);
        const std::string what = name + " at scale " + std::to_string(line->mScale) + ": painted badge " +
                                 std::to_string(painted[0].mWidth) + " px, drawn " + std::to_string(changed.mWidth) +
                                 "x" + std::to_string(changed.mHeight) + " px at " + std::to_string(changed.mX) +
                                 "," + std::to_string(changed.mY);
        EXPECT_GE(changed.mWidth, kReadableBadgePx) << what;
        EXPECT_GE(changed.mHeight, kReadableBadgePx) << what;
        // The lines stand relative to the customer's anchor.
        const Point at = c->GetDrawAnchor();
        const int cx = at.mX + painted[0].mX + painted[0].mWidth / 2;
        const int cy = at.mY + painted[0].mY + painted[0].mHeight / 2;
        EXPECT_LE(std::abs(changed.mX + changed.mWidth / 2 - cx), 1) << what;
        EXPECT_LE(std::abs(changed.mY + changed.mHeight / 2 - cy), 1) << what;
        std::printf("%s\n", what.c_str());
    }
}

// Two neighbouring customers' bubbles, each at its own size or grown to the
// tallest and standing where any customer type puts it, never overlap.
TEST_F(OrderFitTest, NeighbouringBubblesNeverOverlap)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#endif
    for (int n = 2; n <= 4; ++n) {
        const int y = Board::kCustomerSlotY + kBubbleDY - Board::OrderBubbleRise(n);
        for (int i = 0; i + 1 < n; ++i) {
            CoverMask left, right;
            for (int type = 0; type <= 21; ++type)
                for (int up : {0, kMostBubbleGrowthUp}) {
                    left.AddBubble(Board::CustomerSlotX(n, i) + kBubbleDX + Board::OrderBubbleShift(n, type), y, up);
                    right.AddBubble(Board::CustomerSlotX(n, i + 1) + kBubbleDX + Board::OrderBubbleShift(n, type), y,
                                    up);
                }
            EXPECT_EQ(left.CountShared(right), 0) << n << " slots, slots " << i << " and " << i + 1;
        }
    }
}

} // namespace

// The order bubble and the patience meter: the layout of one to more than
// four order lines, the copies of a line, the angry and the Relax bubble,
// the DogBag's bag bubble, and the hearts, band and fill of the meter.

#include "game/board/Customer.h"
#include "game/board/OrderLineLayout.h"
#include "game/items/Item.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/RefCount.h"
#include "tests/kova/graphics/RecordingImage.h"
#include "tests/game/board/BubbleOffsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Kova;

// An item of a fixed size whose anchor sits (ox, oy) inside its rectangle.
class BoxItem : public Item
{
public:
    BoxItem(int type, int w, int h, int ox, int oy, bool rearrange = true)
        : Item(ItemType(type)), mW(w), mH(h), mOX(ox), mOY(oy)
    {
        mAllowRearrange = rearrange;
    }
    Rect GetRect() override { return Rect(int(mX) - mOX, int(mY) - mOY, mW, mH); }
    int GetTopOffset() override { return mH; }
    void Draw(Graphics& g) override
    {
        g.SetColor(Color(gDrawItemsGray ? 0x808080 : 0xFF0000));
        g.FillRect(GetRect());
    }

    int mW, mH, mOX, mOY;
};

struct LineSpec
{
    // The tables fill these in order: {kColaType, 40, 30, 20, 30, 1} is a box 40 wide and 30 high,
    // anchored at the middle of its bottom edge and wanted once.
    int mType, mW, mH, mOX, mOY, mWanted;
    bool mRearrange = true;
};

RefHandle<Customer> WithOrder(const std::vector<LineSpec>& specs, int type = 9)
{
    RefHandle<Customer> c(new Customer);
    c->mType = type;
    for (const LineSpec& s : specs) {
        OrderLine line;
        line.mItem = RefHandle<Item>(new BoxItem(s.mType, s.mW, s.mH, s.mOX, s.mOY, s.mRearrange));
        line.mWanted = s.mWanted;
        c->mOrder.push_back(line);
    }
    // The layout runs once all lines are in, since their number and sizes decide the places. It
    // may reorder mOrder, so an index into the specs need not fit the placed lines.
    c->PlaceOrderItems();
    return c;
}

std::vector<FPoint> Positions(const Customer& c)
{
    std::vector<FPoint> out;
    for (const OrderLine& line : c.mOrder)
        out.push_back(line.mItem->GetPosition());
    return out;
}

struct LayoutCase
{
    const char* mName;
    std::vector<LineSpec> mLines;
    std::vector<FPoint> mBubble; // positions in bubble coordinates, in the final line order
    std::vector<int> mTypes;     // the line types in the final order
};

constexpr int kColaType = 92, kFriesType = 100, kDinnerType = 252, kSandwichType = 257;

// Two extra copies reach 16 further left and 8 further up, so the tripled line moves by half of
// that, from (84, 57) to (92, 61), to stay centred. Widths of 40 and 50 share a row at 60; two of
// 80 are staggered at 32 and 60. The dinner plate and the sandwich trade places with the last
// line, which is why cola and fries also change order in the three-line case.
const LayoutCase kLayouts[] = {    {"one line centred", {{kColaType, 40, 30, 20, 30, 1}}, {FPoint(84, 57)}, {kColaType}},
    {"three copies grow the line", {{kColaType, 40, 30, 20, 30, 3}}, {FPoint(92, 61)}, {kColaType}},
    {"two lines in one row", {{kColaType, 40, 30, 20, 30, 1}, {kFriesType, 50, 30, 25, 30, 1}},
     {FPoint(54, 60), FPoint(109, 60)}, {kColaType, kFriesType}},
    {"two wide lines staggered", {{kColaType, 80, 30, 40, 30, 1}, {kFriesType, 80, 30, 40, 30, 1}},
     {FPoint(45, 32), FPoint(123, 60)}, {kColaType, kFriesType}},
    {"three lines: the dinner plate goes bottom centre",
     {{kDinnerType, 60, 40, 30, 40, 1}, {kColaType, 30, 30, 15, 30, 1}, {kFriesType, 30, 20, 15, 20, 1}},
     {FPoint(30, 40), FPoint(130, 40), FPoint(84, 78)}, {kFriesType, kColaType, kDinnerType}},
    {"four lines: the sandwich moves last when all allow",
     {{kSandwichType, 40, 30, 20, 30, 1}, {kColaType, 30, 30, 15, 30, 1}, {kFriesType, 30, 30, 15, 30, 1},
      {kColaType, 30, 30, 15, 30, 1}},
     {FPoint(48, 35), FPoint(115, 35), FPoint(48, 75), FPoint(115, 75)}, {kColaType, kColaType, kFriesType, kSandwichType}},
    {"four lines: one refuses and nothing moves",
     {{kSandwichType, 40, 30, 20, 30, 1}, {kColaType, 30, 30, 15, 30, 1}, {kFriesType, 30, 30, 15, 30, 1, false},
      {kColaType, 30, 30, 15, 30, 1}},
     {FPoint(48, 35), FPoint(115, 35), FPoint(48, 75), FPoint(115, 75)}, {kSandwichType, kColaType, kFriesType, kColaType}},
};

// Orders whose lines would leave the bubble's inside or cover one another
// where the rows put them: laid out again inside it, in the same line order.
const LayoutCase kRelaid[] = {
    {"two wide lines, the second wanting two, stay in a row",
     {{kColaType, 80, 30, 40, 30, 1}, {kFriesType, 80, 30, 40, 30, 2}}, {FPoint(45, 60), FPoint(123, 60)},
     {kColaType, kFriesType}},
    {"three lines without a main dish in one row",
     {{kColaType, 30, 30, 15, 30, 1}, {kFriesType, 30, 70, 15, 30, 1}, {kColaType, 30, 30, 15, 30, 1}},
     {FPoint(40, 74), FPoint(85, 74), FPoint(130, 74)}, {kColaType, kFriesType, kColaType}},
    {"four lines: a tall lower item pushes its column apart",
     {{kColaType, 30, 30, 15, 10, 1}, {kColaType, 30, 30, 15, 30, 1}, {kFriesType, 30, 60, 15, 50, 1},
      {kColaType, 30, 30, 15, 30, 1}},
     {FPoint(48, 12), FPoint(115, 35), FPoint(48, 86), FPoint(115, 75)}, {kColaType, kColaType, kFriesType, kColaType}},
    // The cola would stand 10 above the bubble: the whole order moves down by 10.
    {"three lines: a tall item above the bubble moves the order down",
     {{kDinnerType, 60, 40, 30, 40, 1}, {kColaType, 30, 50, 15, 50, 1}, {kFriesType, 30, 20, 15, 20, 1}},
     {FPoint(30, 50), FPoint(130, 50), FPoint(84, 88)}, {kFriesType, kColaType, kDinnerType}},
    {"four lines: a spread column reaching above the bubble moves the order down",
     {{kColaType, 30, 30, 15, 30, 1}, {kColaType, 30, 30, 15, 30, 1}, {kFriesType, 30, 60, 15, 50, 1},
      {kColaType, 30, 30, 15, 30, 1}},
     {FPoint(48, 30), FPoint(115, 40), FPoint(48, 85), FPoint(115, 80)}, {kColaType, kColaType, kFriesType, kColaType}},
};

TEST(OrderLayoutTest, LinesArePlacedInTheBubble)
{
    for (const LayoutCase& k : kLayouts) {
        RefHandle<Customer> c = WithOrder(k.mLines);
        const std::vector<FPoint> at = Positions(*c);
        ASSERT_EQ(at.size(), k.mBubble.size()) << k.mName;
        for (size_t i = 0; i < at.size(); ++i) {
            // PlaceOrderItems moves the bubble coordinates to the customer's anchor.
            EXPECT_FLOAT_EQ(at[i].mX, k.mBubble[i].mX - 81) << k.mName << " line " << i;
            // A line at (84, 57) in the bubble thus stands at (3, 12) from the anchor.
            EXPECT_FLOAT_EQ(at[i].mY, k.mBubble[i].mY - 45) << k.mName << " line " << i;
            EXPECT_EQ(c->mOrder[i].mItem->mType, k.mTypes[i]) << k.mName << " line " << i;
        }
    }
}

TEST(OrderLayoutTest, LinesLeavingTheBubbleAreLaidOutInside)
{
    for (const LayoutCase& k : kRelaid) {
        RefHandle<Customer> c = WithOrder(k.mLines);
        std::vector<Rect> boxes;
        for (size_t i = 0; i < c->mOrder.size(); ++i) {
            OrderLine& line = c->mOrder[i];
            EXPECT_EQ(line.mItem->mType, k.mTypes[i]) << k.mName << " line " << i;
            const FPoint p = line.mItem->GetPosition();
            // The measured rectangle is relative to the item's position, so it is scaled first and
            // then moved there.
            const Rect r = MeasureOrderLine(line);
            // In bubble coordinates, drawn at the line's scale about its position.
            const float x = p.mX - kBubbleDX, y = p.mY - kBubbleDY, s = line.mScale;
            // The corner is rounded down and the size up, so the box is never smaller than what is
            // drawn: a width of 25 at scale 0.9 is 22.5 and counts as 23. The right and bottom
            // limits, and the overlap with earlier lines, allow one pixel for this.
            const Rect drawn(int(std::floor(x + s * float(r.mX))), int(std::floor(y + s * float(r.mY))),
                             int(std::ceil(s * float(r.mWidth))), int(std::ceil(s * float(r.mHeight))));
            EXPECT_GE(drawn.mX, kSpeechBubbleInside.mX) << k.mName << " line " << i;
            EXPECT_GE(drawn.mY, kSpeechBubbleInside.mY) << k.mName << " line " << i;
            EXPECT_LE(drawn.mX + drawn.mWidth, kSpeechBubbleInside.mX + kSpeechBubbleInside.mWidth + 1) << k.mName;
            EXPECT_LE(drawn.mY + drawn.mHeight, kSpeechBubbleInside.mY + kSpeechBubbleInside.mHeight + 1) << k.mName;
            for (const Rect& other : boxes)
                EXPECT_LE(std::min(drawn.Intersection(other).mWidth, drawn.Intersection(other).mHeight), 1)
                    << k.mName << " line " << i << " covers another";
            boxes.push_back(drawn);
        }
    }
}

// A clown's order of five lines: three in the upper row, two in the lower.
TEST(OrderLayoutTest, FiveLinesGoInTwoRows)
{
    RefHandle<Customer> c(new Customer);
    for (int i = 0; i < 5; ++i) {
        OrderLine line;
        line.mItem = RefHandle<Item>(new BoxItem(kColaType, 30, 30, 15, 30));
        // The starting places are all different, so equal heights within a row can only come from
        // the layout.
        line.mItem->SetXY(float(10 * i), float(100 + i));
        c->mOrder.push_back(line);
    }
    c->PlaceOrderItems();
    const auto at = [&](int i) { return c->mOrder[size_t(i)].mItem->GetPosition(); };
    EXPECT_EQ(at(0).mY, at(1).mY);
    EXPECT_EQ(at(1).mY, at(2).mY);
    EXPECT_EQ(at(3).mY, at(4).mY);
    // The boxes are 30 high and anchored at the bottom, so rows at least 30 apart do not overlap;
    // for the same reason the checks below take y - 30 as a box's top.
    EXPECT_GE(at(3).mY, at(0).mY + 30);
    EXPECT_LT(at(0).mX, at(1).mX);
    EXPECT_LT(at(1).mX, at(2).mX);
    EXPECT_LT(at(3).mX, at(4).mX);
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(at(i).mY - 30 - kBubbleDY, kSpeechBubbleInside.mY) << i;
        EXPECT_LE(at(i).mY - kBubbleDY, kSpeechBubbleInside.mY + kSpeechBubbleInside.mHeight) << i;
    }
}

TEST(OrderLayoutTest, TheDogBagsBagGoesIntoTheThoughtBubble)
{
    RefHandle<Customer> c = WithOrder({{kColaType, 40, 30, 20, 30, 1}, {kFriesType, 30, 30, 15, 30, 1}}, 20);
    // For customer type 20 the last line becomes the bag: kept apart from the others and not
    // required. The cola is then laid out as a single line.
    const OrderLine& bag = c->mOrder.back();
    EXPECT_TRUE(bag.mSeparate);
    EXPECT_FALSE(bag.mRequired);
    // Centred in the thought bubble's inside, next to the dog.
    const FPoint p = bag.mItem->GetPosition();
    const Rect inside = kThoughtBubbleInside;
    EXPECT_FLOAT_EQ(p.mX - float(kThoughtBubbleDX), float(inside.mX + inside.mWidth / 2));
    EXPECT_GE(p.mY - 30 - float(kThoughtBubbleDY), float(inside.mY));
    EXPECT_LE(p.mY - float(kThoughtBubbleDY), float(inside.mY + inside.mHeight));
    EXPECT_EQ(c->mOrder[0].mItem->GetPosition(), FPoint(84 - 81, 57 - 45)); // alone in the speech bubble
}

TEST(BagBubbleTest, BlinksFromAge51AndStaysFrom110)
{
    RefHandle<Customer> c = WithOrder({{kColaType, 40, 30, 20, 30, 1}, {kFriesType, 30, 30, 15, 30, 1}}, 20);
    // Each edge of the blinking is checked from both sides: shown for 51 to 64, hidden for 65 to
    // 79, shown for 80 to 94, hidden for 95 to 109, then shown for good.
    const std::pair<int, bool> ages[] = {{50, false}, {51, true},  {64, true},  {65, false}, {79, false},
                                         {80, true},  {94, true},  {95, false}, {109, false}, {110, true}};
    for (const auto& [age, shown] : ages) {
        c->mAge = age;
        EXPECT_EQ(c->IsBagBubbleShown(), shown) << "age " << age;
    }
    // Age 70 lies in a hidden stretch, so only the served bag can make the bubble show.
    c->mAge = 70;
    c->mOrder.back().mServed = 1;
    EXPECT_TRUE(c->IsBagBubbleShown());
}

TEST(PatienceMeterTest, HeartsBandsAndFill)
{
    RefHandle<Customer> c(new Customer);
    c->mThresholds = {100, 200, 300, 400, 500};
    const struct
    {
        int mHearts, mAnnoyed, mShown;
    } hearts[] = {{6, 100, 3}, {6, 99, 6}, {5, 150, 3}, {0, 0, 1}, {9, 0, 6}};
    // Hearts are held between 1 and 6, and from 100 annoyance on they are halved, rounding up: 6
    // becomes 3 and 5 becomes 3 as well. At 99 nothing is taken off yet.
    for (const auto& k : hearts) {
        c->mHeartCount = k.mHearts;
        c->mAnnoyed = k.mAnnoyed;
        EXPECT_EQ(c->GetShownHearts(), k.mShown) << k.mHearts << " hearts, annoyed " << k.mAnnoyed;
    }
    const struct
    {
        int mWait;
        bool mChallenge;
        int mMood, mLow, mHigh;
        float mFill;
    } bands[] = {{-50, false, 5, 0, 100, 1.0f},  {25, false, 5, 0, 100, 0.75f}, {250, false, 3, 200, 300, 0.5f},
                 {450, false, 1, 400, 500, 0.5f}, {600, false, 1, 400, 500, 0.0f}, {250, true, 3, 0, 500, 0.5f},
                 {0, true, 5, 0, 500, 1.0f}};
    // The wait picks the band between two thresholds, and the fill is the part of it still left:
    // 25 in 0 to 100 leaves 0.75. Waits below zero count as full, and waits past the last
    // threshold stay in the last band, empty. A challenge keeps the mood of the wait but stretches
    // the band over 0 to 500, so 250 leaves 0.5 of the whole.
    for (const auto& k : bands) {
        c->mWaitCounter = k.mWait;
        c->mChallenge = k.mChallenge;
        const Customer::PatienceBand band = c->GetPatienceBand();
        EXPECT_EQ(band.mMood, k.mMood) << k.mWait;
        EXPECT_EQ(band.mLow, k.mLow) << k.mWait;
        EXPECT_EQ(band.mHigh, k.mHigh) << k.mWait;
        EXPECT_FLOAT_EQ(c->GetPatienceFill(), k.mFill) << k.mWait << (k.mChallenge ? " challenge" : "");
    }
}

// --- Drawing with pictures of known sizes ---

class BubblePictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two bubble pictures differ by one pixel each way, so the size in a recorded Blit
        // tells which of them was drawn.
        Set(mPerfect, IMAGE_SPEECHBUBBLE_PERFECT, 120, 96);
        Set(mBad, IMAGE_SPEECHBUBBLE_BAD, 121, 97);
        Set(mCheck, IMAGE_CHECKMARK, 28, 28);
    }
    void TearDown() override
    {
        // The picture slots are globals and the images are members of the fixture, so the old
        // pointers must go back before the images are destroyed; otherwise later tests would draw
        // through dangling pointers.
        for (auto& [slot, saved] : mSaved)
            *slot = saved;
    }
    void Set(MemoryImage& image, Image*& slot, int w, int h)
    {
        image.Create(w, h);
        mSaved.emplace_back(&slot, slot);
        slot = &image;
    }
    static std::vector<std::string> Draw(Customer& c)
    {
        KovaTest::RecordingImage target(800, 600);
        Graphics g(&target);
        c.DrawOrder(g);
        return target.mCalls;
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    MemoryImage mPerfect, mBad, mCheck;
    std::vector<std::pair<Image**, Image*>> mSaved;
};

TEST_F(BubblePictures, AngryBubbleExceptInRelax)
{
    RefHandle<Customer> c = WithOrder({{kColaType, 40, 30, 20, 30, 1}});
    c->SetBasePosition(300, 400);
    c->mWalk = 0;
    c->mAge = 200;
    c->mWarnThreshold = 1000;
    // The bubble's corner is 81 left of and 45 above the base position, so (300, 400) gives (219,
    // 355). The warning threshold itself already counts as angry: 999 keeps the normal picture and
    // 1000 changes it. The Relax flag wins over the wait, which is left at 1000.
    c->mWaitCounter = 999;
    EXPECT_TRUE(Has(Draw(*c), "Blit 219,355 (0,0,120,96)"));
    c->mWaitCounter = 1000;
    EXPECT_TRUE(Has(Draw(*c), "Blit 219,355 (0,0,121,97)"));
    c->mRelaxBubble = true;
    EXPECT_TRUE(Has(Draw(*c), "Blit 219,355 (0,0,120,96)"));
}

TEST_F(BubblePictures, NothingWhileWalkingIn)
{
    RefHandle<Customer> c = WithOrder({{kColaType, 40, 30, 20, 30, 1}});
    c->mWalk = 10;
    c->mAge = 20;
    EXPECT_TRUE(Draw(*c).empty());
}

// Three copies 8 px apart: the two served ones grey; the check mark once all three landed.
TEST_F(BubblePictures, CopiesOfALine)
{
    RefHandle<Customer> c = WithOrder({{kColaType, 40, 30, 20, 30, 3}});
    c->SetBasePosition(300, 400);
    c->mWalk = 0;
    c->mAge = 200;
    c->mWarnThreshold = 1000;
    c->mOrder[0].mServed = 2;
    const FPoint p = c->mOrder[0].mItem->GetPosition(); // (11, 16) relative to the anchor
    std::vector<std::string> fills;
    // Other calls, such as colour changes, are dropped, so the comparison covers only the pictures
    // and boxes and their order.
    for (const std::string& call : Draw(*c))
        if (call.rfind("FillRect", 0) == 0 || call.rfind("Blit", 0) == 0)
            fills.push_back(call);
    // This is the box of the last copy, (291, 386). The copies are drawn from the back, 8 to the
    // right and 4 down each time: (275, 378), (283, 382) and then (291, 386).
    const int x = 300 + int(p.mX) - 20, y = 400 + int(p.mY) - 30;
    EXPECT_EQ(fills, (std::vector<std::string>{"Blit 219,355 (0,0,120,96)",
                                                "FillRect (" + std::to_string(x - 16) + "," + std::to_string(y - 8) +
                                                    ",40,30)",
                                                "FillRect (" + std::to_string(x - 8) + "," + std::to_string(y - 4) +
                                                    ",40,30)",
                                                "FillRect (" + std::to_string(x) + "," + std::to_string(y) + ",40,30)"}));
    c->mOrder[0].mServed = 3;
    const std::vector<std::string> done = Draw(*c);
    // The check mark belongs to a point 5 right of and 5 below the line's position. It is centred
    // on that point and stands on it, so half its width and its full height come off: (302, 393).
    const int cx = 300 + int(p.mX + 5) - 14, cy = 400 + int(p.mY + 5) - 28;
    EXPECT_TRUE(Has(done, "Blit " + std::to_string(cx) + "," + std::to_string(cy) + " (0,0,28,28)"));
}

// The low-detail drawing keeps the bubble as a picture and redraws it only
// when what it shows changes; a highlighted item is never cached.
TEST_F(BubblePictures, CachedBubbleFollowsItsStateKey)
{
    RefHandle<Customer> c = WithOrder({{kColaType, 40, 30, 20, 30, 3}, {kFriesType, 30, 20, 15, 20, 1}});
    c->SetBasePosition(300, 400);
    c->mWalk = 0;
    c->mAge = 200;
    c->mWarnThreshold = 1000;
    // The key packs the bubble picture, 1 for normal and 2 for angry, above three bits of served
    // units for each line, the first line higher. With two colas served it is 64 + 16 = 80, and
    // 128 + 16 = 144 once angry. As the picture's part is never 0, a key of 0 is free to mean that
    // nothing is cached.
    EXPECT_EQ(c->GetBubbleStateKey(), (1 << 6) | (0 << 3) | 0);
    c->mOrder[0].mServed = 2;
    EXPECT_EQ(c->GetBubbleStateKey(), (1 << 6) | (2 << 3) | 0) << "landed units, line by line";
    c->mWaitCounter = 1000;
    EXPECT_EQ(c->GetBubbleStateKey(), (2 << 6) | (2 << 3) | 0) << "the angry picture";
    // Back to the normal picture, whose 120 by 96 the sizes below rely on.
    c->mWaitCounter = 0;

    const auto draw = [&c](int bubbleX, int bubbleY) {
        KovaTest::RecordingImage target(800, 600);
        Graphics g(&target);
        c->DrawCachedBubble(g, 300, 400, bubbleX, bubbleY);
        return target.mCalls;
    };
    const std::vector<std::string> first = draw(219, 355);
    ASSERT_TRUE(c->mBubbleCacheImage);
    // Kept only to compare addresses: the same pointer after the next draw means the picture was
    // not built again.
    const MemoryImage* cached = c->mBubbleCacheImage.get();
    EXPECT_EQ(c->mBubbleCacheKey, c->GetBubbleStateKey());
    // The bubble picture is the top-left of what is drawn; the cache covers it all.
    EXPECT_EQ(c->mBubbleCacheX, 0);
    EXPECT_EQ(c->mBubbleCacheY, 0);
    EXPECT_GE(cached->mWidth, 120);
    EXPECT_GE(cached->mHeight, 96);
    // The target sees one Blit of the whole cached image; the bubble and its items were drawn into
    // the cache and not here.
    EXPECT_EQ(first, (std::vector<std::string>{"Blit 219,355 (0,0," + std::to_string(cached->mWidth) + "," +
                                               std::to_string(cached->mHeight) + ")"}));
    // Moving the bubble changes no part of the key, so the same image is just placed elsewhere.
    draw(219, 300);
    EXPECT_EQ(c->mBubbleCacheImage.get(), cached) << "same state: the picture is kept and moved";
    EXPECT_TRUE(Has(draw(219, 300), "Blit 219,300 (0,0," + std::to_string(cached->mWidth) + "," +
                                        std::to_string(cached->mHeight) + ")"));
    // The key goes from 80 to 88. The test compares keys here and not pointers, because a new
    // image could be given the freed one's address.
    c->mOrder[0].mServed = 3;
    draw(219, 355);
    // Without this check the next one would also pass if both keys were 0, that is, with nothing
    // cached.
    EXPECT_NE(c->mBubbleCacheKey, 0);
    EXPECT_EQ(c->mBubbleCacheKey, c->GetBubbleStateKey()) << "a landed unit redraws it";

    // A highlight on one line is enough to turn the key to 0, which sends the whole bubble past
    // the cache: the Blit then has the size of the bubble picture itself.
    c->mOrder[1].mItem->mHighlighted = true;
    EXPECT_EQ(c->GetBubbleStateKey(), 0);
    const std::vector<std::string> direct = draw(219, 355);
    EXPECT_TRUE(Has(direct, "Blit 219,355 (0,0,120,96)")) << "drawn directly, not from the cache";

    // The image and its key go together; a key left behind would claim a picture that no longer
    // exists.
    c->LeaveBoard();
    EXPECT_FALSE(c->mBubbleCacheImage) << "leaving the board frees the cache";
    EXPECT_EQ(c->mBubbleCacheKey, 0);
}

} // namespace

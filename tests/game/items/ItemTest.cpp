// Items: hit rectangles and pixels, power-up timers, blinking, display
// names, clones, and drawing compared with golden pictures.

#include "game/items/Item.h"

#include "game/app/DerivedImages.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemDatabase.h"
#include "tests/game/GameTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using namespace Kova;
using KovaTest::MakeSolidImage;

// Checks a single item against small pictures and coordinates made up for the tests. The fixture
// fills the picture globals and the coordinate table, an item finds its picture and offsets there
// through its display type, and the tests then read rectangles, timers and flags or draw into a
// memory image and compare pixels. Update drives everything timed: power-ups, blinking and the
// fizz of sodas. Several drawing and hit modes are global switches, so a test that sets one has to
// put it back before it ends.
std::unique_ptr<MemoryImage> MakeBlob(int w, int h, uint32_t fill)
{
    return KovaTest::MakeBlobImage(w, h, fill);
}

// A strip of frames, each a different grey bar.
std::unique_ptr<MemoryImage> MakeSteamStrip()
{
    auto image = MakeSolidImage(8, 16, 0);
    uint32_t* bits = image->GetBits();
    // The first frame has bars at columns 1, 3 and 5, shifted right by one on odd rows; the second
    // frame is a single bar at column 3, so the two are easy to tell apart.
    for (int x = 1; x < 7; x += 2)
        for (int y = 0; y < 8; ++y)
            bits[y * 8 + x + (y % 2)] = 0xC0E0E0E0u;
    for (int y = 8; y < 16; ++y)
        bits[y * 8 + 3] = 0xC0FFFFFFu;
    // Two rows split the 16-pixel height into two frames of 8 by 8.
    image->mNumRows = 2;
    return image;
}

// ox and oy are the distance from the picture's corner to the item's position: Lettuce at (100,
// 50) is drawn from (95, 45). The DisplayType rows tie a display name of Cheese to the type whose
// look it takes on.
const char* const kItemTestCoords = R"(
<Item type="Cheese" ox="12" oy="10" pux="0" puy="-18" brightness="96" price="5"/>
<Item type="Lettuce" ox="5" oy="5" price="0"/>
<Item type="CheeseMelt" ox="25" oy="15" price="0"/>
<Item type="Coffee" ox="10" oy="12"/>
<Item type="SmallCola" ox="15" oy="25"/>
<Item type="LargeCola" ox="18" oy="30"/>
<Item type="Glass" ox="10" oy="20" maskdx="2" maskdy="3"/>
<DisplayType type="Cheese" display="CheeseMelt">melt</DisplayType>
<DisplayType type="Cheese" display="Lettuce">leaf</DisplayType>
)";

// Pictures are rebuilt for each test, so a test may edit their pixels. A type without a picture
// here, such as Bacon, stands for one that is not loaded.
class ItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitItemDatabase();
        mPictures.Set(IMAGE_FOOD_Cheese_ID, MakeBlob(24, 20, 0xFFF0C020u));
        mPictures.Set(IMAGE_FOOD_Lettuce_ID, MakeSolidImage(10, 10, 0xFF20C020u));
        mPictures.Set(IMAGE_FOOD_CheeseMelt_ID, MakeSolidImage(50, 30, 0xFFFFE080u));
        mPictures.Set(IMAGE_FOOD_Coffee_ID, MakeBlob(20, 24, 0xFF603010u));
        mPictures.Set(IMAGE_FOOD_SmallCola_ID, MakeSolidImage(30, 50, 0xFF502010u));
        mPictures.Set(IMAGE_FOOD_LargeCola_ID, MakeSolidImage(36, 60, 0xFF502010u));
        mPictures.Set(IMAGE_FOOD_STEAM_ID, MakeSteamStrip());
        const uint32_t iconColours[POWERUP_KIND_COUNT] = {0xFFB07030u, 0xFFFF60C0u, 0xFF40C040u,
                                                          0xFF4080FFu, 0xFF808080u, 0xFFC0C000u};
        // The icon ids must be consecutive and in power-up order, because the id is the cookie's
        // plus the kind.
        for (int k = 0; k < POWERUP_KIND_COUNT; ++k)
            mPictures.Set(IMAGE_POWERUP_COOKIE_ID + k, MakeBlob(12, 12, iconColours[k]));
    }
    // Runs before the fixture's pictures are destroyed, so grey copies cached in one test are not
    // carried into the next.
    void TearDown() override { FreeGrayImageCache(); }

    KovaTest::ResourcePictures mPictures;
    KovaTest::ScopedCoords mCoords{kItemTestCoords};
};

TEST_F(ItemTest, HitRectangleGrowsSmallPicturesToFortyPixels)
{
    Item lettuce(ITEM_Lettuce);
    lettuce.SetXY(100, 50);
    // The 10 by 10 picture lacks 30 pixels each way, so 15 are added on every side.
    EXPECT_EQ(lettuce.GetHitRect(), Rect(95 - 15, 45 - 15, 40, 40));
    // This global turns off the growing for all items, hence the reset right after the check.
    gItemExactRect = true;
    EXPECT_EQ(lettuce.GetHitRect(), Rect(95, 45, 10, 10));
    gItemExactRect = false;

    Item melt(ITEM_CheeseMelt);
    melt.SetXY(100, 50);
    // The width of 50 is already enough and stays; only the height grows from 30 to 40, 5 above
    // and 5 below.
    EXPECT_EQ(melt.GetHitRect(), Rect(75, 35 - 5, 50, 40));
    EXPECT_TRUE(melt.ContainsPoint(75, 30));
    // The right edge is exclusive: 75 + 50 = 125 is the first column outside.
    EXPECT_FALSE(melt.ContainsPoint(125, 30));
    EXPECT_EQ(melt.GetDrawRect(), Rect(75, 35, 50, 30));
}

TEST_F(ItemTest, PositionsTruncateTowardZero)
{
    Item lettuce(ITEM_Lettuce);
    lettuce.SetXY(-0.5f, 7.9f);
    // -0.5 becomes 0 and 7.9 becomes 7; taking off the offset (5, 5) leaves (-5, 2). Rounding down
    // would give -6 for x.
    EXPECT_EQ(lettuce.GetPictureOrigin(), Point(-5, 2));
}

TEST_F(ItemTest, PixelHitNeedsAlphaAbove32)
{
    MemoryImage* lettuce = static_cast<MemoryImage*>(ResourceIds::GetImageById(IMAGE_FOOD_Lettuce_ID));
    // Alpha 0x20 is 32 and still misses, 0x21 is 33 and hits. With the item at (5, 5) the picture
    // starts at (0, 0), so tested points equal picture pixels.
    lettuce->GetBits()[0] = 0x20000000u;
    lettuce->GetBits()[1] = 0x21000000u;
    Item item(ITEM_Lettuce);
    item.SetXY(5, 5);
    EXPECT_FALSE(item.HitTestPixel(0, 0));
    EXPECT_TRUE(item.HitTestPixel(1, 0));
    EXPECT_TRUE(item.HitTestPixel(9, 9));
    EXPECT_FALSE(item.HitTestPixel(10, 9));
    EXPECT_FALSE(item.HitTestPixel(-1, 0));
}

TEST_F(ItemTest, PictureNotLoadedCountsAsEmpty)
{
    Item bacon(ITEM_Bacon); // no picture in its global
    bacon.SetXY(30, 30);
    // A missing picture counts as 0 by 0 with no offset, so the 40-pixel minimum spreads 20 to
    // each side of (30, 30).
    EXPECT_EQ(bacon.GetHitRect(), Rect(10, 10, 40, 40));
    EXPECT_FALSE(bacon.HitTestPixel(30, 30));
    bacon.mHighlighted = true;
    // Success is reported even with nothing to outline, and the drawing calls below have to cope
    // with the missing picture too.
    EXPECT_TRUE(bacon.CreateHighlightImage());
    auto canvas = MakeSolidImage(8, 8, 0xFF000000u);
    Graphics g(canvas.get());
    bacon.Draw(g);
    bacon.DrawEffects(g);
    bacon.AddPowerup(POWERUP_SPEED, 50);
    bacon.Draw(g);
    EXPECT_EQ(GetImagePixel(canvas.get(), 0, 0), 0xFF000000u);
}

TEST_F(ItemTest, PowerupTimers)
{
    Item item(ITEM_Cheese);
    // A time of zero does not start a power-up, so the count of running kinds stays at 0.
    item.AddPowerup(POWERUP_MONEY, 0);
    EXPECT_EQ(item.mPowerupCount, 0);
    item.AddPowerup(POWERUP_MONEY, 500);
    // Times for one kind are not summed; the longer one wins. 500 then 100 stays 500, and 900
    // replaces it.
    item.AddPowerup(POWERUP_MONEY, 100);
    EXPECT_EQ(item.mPowerupTimers[POWERUP_MONEY], 500);
    item.AddPowerup(POWERUP_MONEY, 900);
    EXPECT_EQ(item.mPowerupTimers[POWERUP_MONEY], 900);
    EXPECT_EQ(item.mPowerupCount, 1);
    item.AddPowerup(-1, 50);
    item.AddPowerup(POWERUP_KIND_COUNT, 50);
    EXPECT_EQ(item.mPowerupCount, 1);
    item.SetXY(50, 50);
    const Rect withIcons = item.GetDrawRect();
    item.ClearPowerup(POWERUP_MONEY);
    EXPECT_EQ(item.mPowerupCount, 0);
    // Running power-ups add an icon row 30 pixels high to the draw rectangle.
    EXPECT_EQ(item.GetDrawRect().mHeight, withIcons.mHeight - 30);
    // Clearing a kind that is already off must not count down a second time, or mPowerupCount
    // would go negative.
    item.ClearPowerup(POWERUP_MONEY);
    EXPECT_EQ(item.mPowerupCount, 0);
    item.AddPowerup(POWERUP_SPEED, 50);
    item.ClearPowerup(-1); // kinds outside 0..5 are ignored
    item.ClearPowerup(POWERUP_KIND_COUNT);
    EXPECT_EQ(item.mPowerupCount, 1);
}

TEST_F(ItemTest, TimersRunDownAndPartsKeepTheirs)
{
    Item item(ITEM_Cheese);
    item.AddPowerup(POWERUP_COOKIE, 2);
    item.AddPowerup(POWERUP_SPEED, 5);
    item.Update();
    item.Update();
    // The cookie's 2 ticks are used up and it leaves the count, while speed goes from 5 to 3.
    EXPECT_EQ(item.mPowerupCount, 1);
    EXPECT_EQ(item.mPowerupTimers[POWERUP_SPEED], 3);
    // A part leaves its timers alone in Update, but its tick counter still advances, which is why
    // that reaches 3.
    item.mIsPart = true;
    item.Update();
    EXPECT_EQ(item.mPowerupTimers[POWERUP_SPEED], 3);
    EXPECT_EQ(item.mTickCounter, 3);
}

TEST_F(ItemTest, BlinkSequence)
{
    Item item(ITEM_Cheese);
    item.StartBlink();
    std::string seen;
    for (int i = 0; i < 101; ++i)
    {
        item.Update();
        seen += item.mHighlighted ? 'r' : '.';
    }
    // Phases of 20 updates alternate, starting lit. The last lit phase is one short because the
    // hundredth update ends the blink with the highlight off, and the extra update shows that it
    // stays off.
    const std::string want = std::string(20, 'r') + std::string(20, '.') + std::string(20, 'r') +
                             std::string(20, '.') + std::string(19, 'r') + "..";
    EXPECT_EQ(seen, want);
}

TEST_F(ItemTest, CopyAndAddPowerupTimers)
{
    Item load(ITEM_Cheese), piece(ITEM_Cheese), other(ITEM_Cheese);
    load.AddPowerup(POWERUP_COOKIE, 40);
    load.AddPowerup(POWERUP_SPEED, 70);
    piece.AddPowerup(POWERUP_SPEED, 10);
    piece.AddPowerup(POWERUP_HAPPYGAS, 10);
    // Only kinds already running on the target are touched, and they take the source's value.
    // Speed goes from 10 to 70, and happy gas goes to 0 because the load has none, so one kind is
    // left running.
    piece.CopyPowerupTimers(load);
    EXPECT_EQ(piece.mPowerupTimers[POWERUP_SPEED], 70);
    EXPECT_EQ(piece.mPowerupTimers[POWERUP_HAPPYGAS], 0);
    EXPECT_EQ(piece.mPowerupTimers[POWERUP_COOKIE], 0); // kinds that were off stay off
    EXPECT_EQ(piece.mPowerupCount, 1);
    other.mIconBlink = 30;
    // Unlike the copy, this also starts kinds that were off, and it ends a running icon blink so
    // that the new icons show at once.
    other.AddPowerupsFrom(load);
    EXPECT_EQ(other.mPowerupCount, 2);
    EXPECT_EQ(other.mIconBlink, 0);
}

TEST_F(ItemTest, DisplayNameSelectsTheDisplayType)
{
    Item item(ITEM_Cheese);
    // The second argument is the name the item must have now for the change to happen; an empty
    // one sets no condition. The result tells whether the name changed.
    EXPECT_TRUE(item.SetDisplayName("melt", ""));
    EXPECT_EQ(item.mDisplayType, ITEM_CheeseMelt);
    EXPECT_FALSE(item.SetDisplayName("leaf", "drag")); // not the current name
    EXPECT_EQ(item.mDisplayName, "melt");
    EXPECT_EQ(item.mDisplayType, ITEM_CheeseMelt);
    EXPECT_TRUE(item.SetDisplayName("leaf", "melt"));
    EXPECT_EQ(item.mDisplayType, ITEM_Lettuce);
    EXPECT_TRUE(item.SetDisplayName("other", "")); // unlisted name: back to the type itself
    EXPECT_EQ(item.mDisplayType, ITEM_Cheese);
    EXPECT_FALSE(item.SetDisplayName("other", ""));
}

TEST_F(ItemTest, PriceAndAngerFallBackToTheType)
{
    Item item(ITEM_Cheese);
    EXPECT_EQ(item.GetPrice(), 5);
    item.SetDisplayType(ITEM_CheeseMelt); // price 0: the type's own price
    EXPECT_EQ(item.GetPrice(), 5);
    EXPECT_FLOAT_EQ(item.GetAngerDecMult(), 1.0f);
    item.mAngerDecMult = 0;
    // A multiplier of 0 is a real value and does not fall back to the default of 1.
    EXPECT_FLOAT_EQ(item.GetAngerDecMult(), 0.0f);
    // The offset comes from the display type: 15 is CheeseMelt's oy, where Cheese has 10.
    EXPECT_EQ(item.GetTopOffset(), 15);
}

TEST_F(ItemTest, MatchesComparesTypesOnly)
{
    Item ordered(ITEM_Cheese), served(ITEM_Cheese), other(ITEM_Lettuce);
    served.SetDisplayType(ITEM_CheeseMelt);
    served.AddPowerup(POWERUP_MONEY, 100);
    served.mSecondary = true;
    // The served item differs in look, power-ups and secondary flag, yet it still matches because
    // both are of type Cheese.
    EXPECT_TRUE(ordered.Matches(served));
    EXPECT_FALSE(ordered.Matches(other));
    EXPECT_TRUE(ordered.IsSameKind(served));
    served.mName = "Plain";
    // Case is ignored, but the whole name must agree, so a longer name is no match.
    EXPECT_TRUE(served.ContainsNamed("PLAIN"));
    EXPECT_FALSE(served.ContainsNamed("Plainer"));
}

TEST_F(ItemTest, CloneKeepsPositionAndPowerupsNotNamesOrHighlight)
{
    Item item(ITEM_Coffee);
    item.SetXY(12.5f, 40);
    item.AddPowerup(POWERUP_ALLHAPPY, 80);
    item.mName = "Order";
    item.SetDisplayName("none", "");
    item.mHighlighted = true;
    item.mOwnerTag = 7;
    // The handle takes over the new item, so it is released when the test ends.
    RefHandle<Item> copy(item.Clone());
    EXPECT_EQ(copy->mX, 12.5f);
    EXPECT_EQ(copy->mY, 40.0f);
    EXPECT_EQ(copy->mPowerupCount, 1);
    EXPECT_EQ(copy->mPowerupTimers[POWERUP_ALLHAPPY], 80);
    EXPECT_EQ(copy->mOwnerTag, 7);
    EXPECT_TRUE(copy->mName.empty());
    EXPECT_TRUE(copy->mDisplayName.empty());
    EXPECT_FALSE(copy->mHighlighted);
    EXPECT_TRUE(copy->mSteaming); // effects start for the display type
}

TEST_F(ItemTest, NoItemDrawsNothing)
{
    Item none(ITEM_TYPE_NONE);
    none.SetXY(20, 20);
    // Power-up and highlight are set on purpose: neither icons nor an outline may appear when
    // there is no item to carry them.
    none.AddPowerup(POWERUP_COOKIE, 100);
    none.mHighlighted = true;
    auto canvas = MakeSolidImage(40, 40, 0xFF000000u);
    Graphics g(canvas.get());
    none.Draw(g);
    for (int i = 0; i < 40 * 40; ++i)
        ASSERT_EQ(canvas->GetBits()[i], 0xFF000000u);
}

TEST_F(ItemTest, OutlineIsCachedUntilTheLookChanges)
{
    Item item(ITEM_Cheese);
    EXPECT_TRUE(item.CreateHighlightImage());
    Image* first = item.mCachedImage;
    ASSERT_NE(first, nullptr);
    // The outline adds 4 pixels on each side of the 24-pixel picture.
    EXPECT_EQ(first->GetWidth(), 24 + 8);
    EXPECT_TRUE(item.CreateHighlightImage());
    // The same pointer shows that the second call reused the cached image and did not render a new
    // one.
    EXPECT_EQ(item.mCachedImage, first);
    item.AddPowerup(POWERUP_SPEED, 100); // drops it; the next one is rendered with the icons
    EXPECT_EQ(item.mCachedImage, nullptr);
    EXPECT_TRUE(item.CreateHighlightImage());
    ASSERT_NE(item.mCachedImage, nullptr);
    // 20 for the picture, 30 for the icon row and 8 for the outline.
    EXPECT_EQ(item.mCachedImage->GetHeight(), 20 + 30 + 8);
    // Setting the type it already shows reports no change and keeps the cache; only a real change
    // drops it.
    EXPECT_FALSE(item.SetDisplayType(ITEM_Cheese));
    EXPECT_NE(item.mCachedImage, nullptr);
    EXPECT_TRUE(item.SetDisplayType(ITEM_Lettuce));
    EXPECT_EQ(item.mCachedImage, nullptr);
}

TEST_F(ItemTest, OverlapAndDistances)
{
    Item a(ITEM_Lettuce), b(ITEM_Lettuce);
    a.SetXY(0, 0);
    b.SetXY(40, 0); // hit rectangles just touch
    // The grown rectangles span x -20 to 20 and 20 to 60. Sharing an edge is no overlap, but a
    // margin of 1 makes it one.
    EXPECT_FALSE(a.OverlapsItem(b, 0));
    EXPECT_TRUE(a.OverlapsItem(b, 1));
    EXPECT_FLOAT_EQ(a.DistanceSquaredTo(FPoint(3, 4)), 25.0f);
    EXPECT_EQ(a.DistanceSquaredFromCenter(0, 0), 0);
}

// Draws the test row: plain, highlighted, brightened, three power-ups with
// the money one flashing off, steam at two ticks, a small and a large soda's fizz.
void DrawRow(Graphics& g, int y)
{
    // Seeding here makes both rows of the golden picture draw the same numbers. Changing the order
    // or number of the updates below changes the fizz and so the picture.
    std::srand(1); // the fizz takes its numbers from the C library
    std::vector<RefHandle<Item>> row;
    for (int i = 0; i < 6; ++i)
        row.emplace_back(new Item(i < 4 ? ITEM_Cheese : ITEM_Coffee));
    for (ItemType soda : {ITEM_SmallCola, ITEM_LargeCola}) {
        row.emplace_back(new Item(soda));
        row.back()->InitEffects();
        // Thirty updates set the bubbles moving, so the row shows fizz under way and not its
        // starting state.
        for (int tick = 0; tick < 30; ++tick)
            row.back()->Update();
    }
    row[1]->mHighlighted = true;
    row[2]->mBrightened = true;
    row[3]->AddPowerup(POWERUP_COOKIE, 1000);
    row[3]->AddPowerup(POWERUP_MONEY, 260); // 260 / 20 is odd: flashing off now
    row[3]->AddPowerup(POWERUP_SPEED, 1000);
    row[3]->mBrightened = true;
    for (int i = 4; i < 6; ++i)
    {
        row[size_t(i)]->InitEffects();
        // Ticks 0 and 6 give the two coffees different moments of the steam animation.
        row[size_t(i)]->mTickCounter = (i - 4) * 6;
    }
    for (size_t i = 0; i < row.size(); ++i)
    {
        // Eight items, 44 apart, put the last one at x = 332, inside the 360-pixel canvas.
        row[i]->SetXY(float(24 + 44 * int(i)), float(y));
        row[i]->Draw(g);
    }
}

TEST_F(ItemTest, GoldenRowPlainHighlightedBrightenedIconsSteamFizzAndGrey)
{
    auto canvas = MakeSolidImage(360, 110, 0xFF304050u);
    Graphics g(canvas.get());
    DrawRow(g, 35);
    // The second row repeats the first with the global grey switch on, so one picture covers both
    // modes.
    gDrawItemsGray = true;
    DrawRow(g, 90);
    gDrawItemsGray = false;
    KovaTest::ExpectMatchesGoldenPng(canvas->GetBits(), canvas->GetWidth(), canvas->GetHeight(),
                                     std::string(KOVA_TEST_DIR) + "/game/items/golden/item_row.png");
}

TEST_F(ItemTest, SodasFizzInTheirCupsAndHotDrinksSteam)
{
    struct Case
    {
        ItemType mType;
        Rect mArea; ///< relative to the item's position
        // Target numbers of small and big bubbles; a small target of 0 marks a drink or food
        // without fizz.
        int mSmall, mBig;
        bool mSteam;
    };
    // The test coordinates put the small cola's origin at (15, 25), the large one's at (18, 30).
    const Case cases[] = {{ITEM_SmallCola, Rect(16 - 15, 25 - 25, 14, 24), 7, 2, false},
                          {ITEM_LargeCola, Rect(8 - 18, 20 - 30, 20, 34), 10, 3, false},
                          {ITEM_Coffee, Rect(), 0, 0, true},
                          {ITEM_Cheese, Rect(), 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(GetItemName(c.mType));
        Item item(c.mType);
        item.InitEffects();
        EXPECT_EQ(item.mSteaming, c.mSteam);
        if (c.mSmall == 0) {
            EXPECT_FALSE(item.mBubbles);
            continue;
        }
        ASSERT_TRUE(item.mBubbles);
        BubbleSystem* first = item.mBubbles.Get();
        EXPECT_EQ(Rect(first->mX, first->mY, first->mWidth, first->mHeight), c.mArea);
        EXPECT_EQ(first->mSmallTarget, c.mSmall);
        EXPECT_EQ(first->mBigTarget, c.mBig);
        item.InitEffects();
        EXPECT_EQ(item.mBubbles.Get(), first) << "once per item";
        // The item's own update moves the bubbles.
        auto heights = [first] {
            // The lambda holds a plain pointer, which is good only as long as the item keeps this
            // bubble system.
            std::vector<float> y;
            for (const BubbleSystem::Bubble& b : first->mBubbles)
                y.push_back(b.mY);
            return y;
        };
        const std::vector<float> before = heights();
        item.Update();
        EXPECT_NE(heights(), before);
        RefHandle<Item> copy(item.Clone());
        ASSERT_TRUE(copy->mBubbles);
        // A shared system would be moved by the updates of both items.
        EXPECT_NE(copy->mBubbles.Get(), first) << "a clone fizzes on its own";
    }
}

TEST_F(ItemTest, GoldenIconRowBlinksOffWhileTheIconBlinkRuns)
{
    Item item(ITEM_Cheese);
    item.SetXY(30, 30);
    item.AddPowerup(POWERUP_COOKIE, 1000);
    item.mIconBlink = 40; // 40 / 20 even: the row is off
    auto canvas = MakeSolidImage(60, 60, 0xFF000000u);
    auto blank = MakeSolidImage(60, 60, 0xFF000000u);
    Graphics g(canvas.get());
    item.DrawPowerups(g);
    // Compares the whole canvas, 60 by 60 pixels of 4 bytes each.
    EXPECT_EQ(std::memcmp(canvas->GetBits(), blank->GetBits(), 60 * 60 * 4), 0);
    item.mIconBlink = 20; // odd phase: shown
    item.DrawPowerups(g);
    EXPECT_NE(std::memcmp(canvas->GetBits(), blank->GetBits(), 60 * 60 * 4), 0);
}

} // namespace

namespace {

using namespace Kova;

TEST_F(ItemTest, ElementScaledRectangleAndRectPositions)
{
    Item melt(ITEM_CheeseMelt); // 50 x 30, offsets (25, 15): draw rectangle (75, 35, 50, 30) at (100, 50)
    melt.SetXY(100, 50);
    EXPECT_EQ(melt.GetScaledRect(), melt.GetRect());
    melt.mScale = 2.0f;
    // Scaling keeps the centre, which here is also the item's position (100, 50): twice the size
    // reaches 50 left and 30 up from it.
    EXPECT_EQ(melt.GetScaledRect(), Rect(50, 20, 100, 60));
    melt.mScale = 0.5f;
    EXPECT_EQ(melt.GetScaledRect(), Rect(87, 42, 25, 15)); // 87.5 and 42.5 truncated
    EXPECT_EQ(melt.GetRectOffset(), FPoint(25, 15));
    // Putting the rectangle's corner at (0, 0) moves the item itself to the offset, since its
    // position lies inside the picture.
    melt.SetRectPosition(0, 0);
    EXPECT_EQ(melt.GetPosition(), FPoint(25, 15));
    // Done at scale 0.5, so the shrinking toward the centre has to be allowed for when the
    // position is worked out.
    melt.SetScaledRectPosition(10, 10);
    EXPECT_EQ(melt.GetScaledRect().mX, 10);
    EXPECT_EQ(melt.GetScaledRect().mY, 10);
}

TEST_F(ItemTest, ScaledDrawingDrawsTheSameAndRestoresShadows)
{
    Item cheese(ITEM_Cheese);
    cheese.SetXY(20, 20);
    auto plain = MakeSolidImage(40, 40, 0xFF000000u), scaled = MakeSolidImage(40, 40, 0xFF000000u);
    Graphics gp(plain.get()), gs(scaled.get());
    cheese.DrawScaled(gp);
    cheese.mScale = 1.5f; // the hooks do nothing here: both ways draw the same
    cheese.DrawScaledNoShadow(gs);
    // The switch is global; left off, it would take the shadows from everything drawn later.
    EXPECT_TRUE(gShadowsOn);
    EXPECT_EQ(std::memcmp(plain->GetBits(), scaled->GetBits(), 40 * 40 * 4), 0);
}


// Records whether shadows were on while it drew.
class ShadowProbe : public Element
{
public:
    void Draw(Graphics&) override { mShadowsWhileDrawn = gShadowsOn; }
    FPoint GetPosition() const override { return FPoint(); }
    Rect GetRect() override { return Rect(); }
    void SetPosition(float, float) override {}

    // Starts as true so that the test also fails if Draw is never called.
    bool mShadowsWhileDrawn = true;
};

TEST_F(ItemTest, NoShadowDrawingSwitchesShadowsOffForTheCallOnly)
{
    // Going through pointers to Element members puts the plain and the scaled variant through the
    // same checks; the scale of 2 makes the second one really scale.
    for (void (Element::*draw)(Graphics&) : {&Element::DrawNoShadow, &Element::DrawScaledNoShadow})
    {
        ShadowProbe probe;
        probe.mScale = 2.0f;
        auto canvas = MakeSolidImage(4, 4, 0);
        Graphics g(canvas.get());
        (probe.*draw)(g);
        EXPECT_FALSE(probe.mShadowsWhileDrawn);
        EXPECT_TRUE(gShadowsOn);
    }
}

TEST_F(ItemTest, ClearPowerupsStopsEveryTimerAndTheIconBlink)
{
    Item item(ITEM_Cheese);
    item.AddPowerup(POWERUP_COOKIE, 40);
    item.AddPowerup(POWERUP_HAPPYGAS, 70);
    item.mIconBlink = 25;
    item.ClearPowerups();
    EXPECT_EQ(item.mPowerupCount, 0);
    EXPECT_EQ(item.mIconBlink, 0);
    for (int32_t timer : item.mPowerupTimers)
        EXPECT_EQ(timer, 0);
    item.Update(); // nothing left to run down
    EXPECT_EQ(item.mPowerupCount, 0);
}

TEST_F(ItemTest, DistanceBetweenTwoPositions)
{
    Item a(ITEM_Lettuce), b(ITEM_CheeseMelt);
    a.SetXY(1.5f, -2);
    b.SetXY(4.5f, 2); // pictures play no part
    // The differences are 3 and 4, so 9 + 16 = 25, and the order of the two items does not matter.
    EXPECT_FLOAT_EQ(a.DistanceSquaredBetween(b), 25.0f);
    EXPECT_FLOAT_EQ(b.DistanceSquaredBetween(a), 25.0f);
}

TEST_F(ItemTest, SetTypeAndReleaseDropTheOutline)
{
    Item item(ITEM_Cheese);
    item.SetDisplayType(ITEM_CheeseMelt);
    ASSERT_TRUE(item.CreateHighlightImage());
    // SetType replaces both the type and the look, so the earlier CheeseMelt display does not
    // survive it.
    item.SetType(ITEM_Lettuce);
    EXPECT_EQ(item.mCachedImage, nullptr);
    EXPECT_EQ(item.mType, ITEM_Lettuce);
    EXPECT_EQ(item.mDisplayType, ITEM_Lettuce);
    ASSERT_TRUE(item.CreateHighlightImage());
    item.ReleaseCachedImage();
    EXPECT_EQ(item.mCachedImage, nullptr);
}

TEST_F(ItemTest, ANamedOutlinePictureIsForgottenNotDeleted)
{
    auto named = MakeSolidImage(4, 4, 0xFFFFFFFFu);
    // A file path marks a picture that the item does not own. Here the unique_ptr owns it, and a
    // delete by the item would free it twice.
    named->mFilePath = "outline";
    {
        Item item(ITEM_Cheese);
        item.mCachedImage = named.get();
        item.ClearCachedImage();
        EXPECT_EQ(item.mCachedImage, nullptr);
        item.mCachedImage = named.get(); // and the destructor only forgets it too
    }
    // The inner block has ended the item's life by now, so this reads the picture after the
    // destructor has run.
    EXPECT_EQ(named->GetWidth(), 4);
}

TEST_F(ItemTest, DebugBoundsFillTheHitRectangleWithACentreMark)
{
    Item lettuce(ITEM_Lettuce); // 10 x 10 at (15, 15): hit rectangle (0, 0, 40, 40)
    lettuce.SetXY(20, 20);
    auto canvas = MakeSolidImage(44, 44, 0xFF000000u);
    Graphics g(canvas.get());
    lettuce.DrawDebugBounds(g);
    const uint32_t fill = GetImagePixel(canvas.get(), 0, 0);
    // The fill is green laid over black: green must rise clearly, while the mask in the next check
    // demands that red and blue stay at zero.
    EXPECT_GT((fill >> 8) & 0xFF, 0x40u);
    EXPECT_EQ(fill & 0xFF00FFu, 0u);
    EXPECT_EQ(GetImagePixel(canvas.get(), 39, 39), fill);
    EXPECT_EQ(GetImagePixel(canvas.get(), 40, 40), 0xFF000000u);
    // The mark is 3 by 3 pixels around the centre (20, 20) and keeps the background colour; the
    // pixels diagonally next to it, at 18 and 22, are filled again.
    for (int y = 19; y <= 21; ++y)
        for (int x = 19; x <= 21; ++x)
            EXPECT_EQ(GetImagePixel(canvas.get(), x, y), 0xFF000000u) << x << "," << y;
    EXPECT_EQ(GetImagePixel(canvas.get(), 22, 22), fill);
    EXPECT_EQ(GetImagePixel(canvas.get(), 18, 18), fill);
}

TEST_F(ItemTest, ContainerLayersAndAttachedPicturesSitOffItsPicture)
{
    mPictures.Set(IMAGE_GLASS_BACK_ID, MakeSolidImage(2, 2, 0xFF0000FFu));
    mPictures.Set(IMAGE_GLASS_FRONT_ID, MakeSolidImage(2, 2, 0xFFFF0000u));
    struct Case
    {
        const char* mName;
        ItemType mType;
        // The wrappers give all the calls one signature. Those that return nothing report a fixed
        // value, so for them only the pixel checks below say anything.
        std::function<bool(Item&, Graphics&)> mDraw;
        bool mDrawn;
        Point mCorner; // with the item at (30, 40)
        uint32_t mColour;
    };
    // Glass has offset (10, 20) and mask shift (2, 3), so its layers start at (30 - 10 + 2, 40 -
    // 20 + 3) = (22, 23). An attached picture uses its own shift in place of the mask's, which
    // gives (23, 16).
    const Case cases[] = {
        {"back", ITEM_Glass, [](Item& i, Graphics& g) { return i.DrawBackLayer(g); }, true, Point(22, 23), 0xFF0000FFu},
        {"front", ITEM_Glass, [](Item& i, Graphics& g) { i.DrawFrontLayer(g); return true; }, true, Point(22, 23),
         0xFFFF0000u},
        {"no back", ITEM_Lettuce, [](Item& i, Graphics& g) { return i.DrawBackLayer(g); }, false, Point(), 0},
        {"no front", ITEM_Lettuce, [](Item& i, Graphics& g) { i.DrawFrontLayer(g); return false; }, false, Point(), 0},
        {"attached", ITEM_Glass,
         [](Item& i, Graphics& g) {
             i.DrawAttachedImage(g, ResourceIds::GetImageById(IMAGE_GLASS_FRONT_ID), 3, -4);
             return true;
         },
         true, Point(30 - 10 + 3, 40 - 20 - 4), 0xFFFF0000u},
        {"attached null", ITEM_Glass, [](Item& i, Graphics& g) { i.DrawAttachedImage(g, nullptr, 3, -4); return false; },
         false, Point(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Item item(c.mType);
        item.SetXY(30.7f, 40.7f); // truncated
        auto canvas = MakeSolidImage(60, 60, 0xFF000000u);
        auto blank = MakeSolidImage(60, 60, 0xFF000000u);
        Graphics g(canvas.get());
        EXPECT_EQ(c.mDraw(item, g), c.mDrawn);
        if (!c.mDrawn)
        {
            EXPECT_EQ(std::memcmp(canvas->GetBits(), blank->GetBits(), 60 * 60 * 4), 0);
            continue;
        }
        EXPECT_EQ(GetImagePixel(canvas.get(), c.mCorner.mX, c.mCorner.mY), c.mColour);
        EXPECT_EQ(GetImagePixel(canvas.get(), c.mCorner.mX + 1, c.mCorner.mY + 1), c.mColour);
        // The pixels left of and above the corner must stay black, which pins the position
        // exactly.
        EXPECT_EQ(GetImagePixel(canvas.get(), c.mCorner.mX - 1, c.mCorner.mY), 0xFF000000u);
        EXPECT_EQ(GetImagePixel(canvas.get(), c.mCorner.mX, c.mCorner.mY - 1), 0xFF000000u);
    }
}

TEST_F(ItemTest, FlyingItemsAreAlwaysOutlinedAndNeverBrightened)
{
    // Lettuce 10 x 10 at (20, 20): picture (15, 15)..(24, 24), outline 4 pixels round it.
    for (bool highlighted : {false, true})
    {
        SCOPED_TRACE(highlighted);
        Item flying(ITEM_Lettuce);
        flying.SetXY(20, 20);
        flying.mBrightened = true;
        flying.mHighlighted = highlighted;
        auto canvas = MakeSolidImage(40, 40, 0xFF000000u);
        Graphics g(canvas.get());
        flying.DrawFlying(g);
        EXPECT_EQ(GetImagePixel(canvas.get(), 20, 20), 0xFF20C020u); // no brightening pass
        // Column 13 lies in the outline, which covers 11 to 14 to the left of the picture. It is
        // green for a plain flying item and red for a highlighted one.
        const uint32_t outline = GetImagePixel(canvas.get(), 13, 20);
        const uint32_t red = (outline >> 16) & 0xFF, green = (outline >> 8) & 0xFF;
        EXPECT_GT(highlighted ? red : green, 0x80u);
        EXPECT_EQ(highlighted ? green : red, 0u);
        // DrawFlying leaves the brightened flag cleared for good, but the caller's highlight flag
        // comes back unchanged.
        EXPECT_FALSE(flying.mBrightened);
        EXPECT_EQ(flying.mHighlighted, highlighted);
    }
    Item plain(ITEM_Lettuce); // neither flag: outlined all the same
    plain.SetXY(20, 20);
    auto canvas = MakeSolidImage(40, 40, 0xFF000000u);
    Graphics g(canvas.get());
    plain.DrawFlying(g);
    EXPECT_NE(GetImagePixel(canvas.get(), 13, 20), 0xFF000000u);
}

TEST_F(ItemTest, PlatformScaledDrawingIsThePlainDrawingHere)
{
    Item cheese(ITEM_Cheese);
    cheese.SetXY(20, 20);
    // Brightening adds a second pass to the drawing, so the comparison covers that as well as the
    // plain picture.
    cheese.mBrightened = true;
    auto plain = MakeSolidImage(40, 40, 0xFF000000u), scaled = MakeSolidImage(40, 40, 0xFF000000u);
    Graphics gp(plain.get()), gs(scaled.get());
    cheese.Draw(gp);
    cheese.DrawPlatformScaled(gs);
    EXPECT_EQ(std::memcmp(plain->GetBits(), scaled->GetBits(), 40 * 40 * 4), 0);
}

} // namespace

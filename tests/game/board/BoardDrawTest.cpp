// The board's frame: the order of its layers (checked on a recording
// picture), the red border's pulse, the goal bar, the pause overlay, a room
// without picture, the clouds, and the cursor.

#include "game/app/GameGlobals.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/Item.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/kova/graphics/RecordingImage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::ScriptedLevel;
using KovaTest::ScriptStation;

// An item drawn as a box of a size no picture of the test has.
class MarkItem : public Item
{
public:
    MarkItem(int w, int h) : Item(ItemType(92)), mW(w), mH(h) {}
    Rect GetRect() override { return Rect(int(mX), int(mY), mW, mH); }
    int GetTopOffset() override { return mH; }
    // The fill is recorded as a call that ends in the box's width and height, so a search for
    // ",17,19)" finds a 17 x 19 item wherever it stands.
    void Draw(Graphics& g) override
    {
        g.SetColor(Color(0xFF0000));
        g.FillRect(GetRect());
    }
    int mW, mH;
};

// Pictures of sizes that tell the layers apart in a recording.
class FramePictures
{
public:
    // Puts local pictures into the global slots. The right HUD picture becomes null, but its old
    // pointer is saved like the others so that the destructor can put it back.
    FramePictures()
    {
        Set(mBody, IMAGE_CUSTOMER_RED, 80, 7);
        // 80 / 8 makes each cel 10 wide and 7 high, which is why the layer test finds bodies by
        // ",0,10,7)".
        mBody.mNumCols = 8; // the cels the red customer's animations reach
        Set(mBubble, IMAGE_SPEECHBUBBLE_PERFECT, 120, 96);
        Set(mMeter, IMAGE_PATIENCE_WIDGET, 64, 22);
        Set(mHud, IMAGE_INTERFACE_NORMAL_LEFT, 13, 11);
        Set(mPaused, IMAGE_PAUSED, 300, 90);
        Set(mGoal, IMAGE_GOAL, 40, 40);
        mSaved.emplace_back(&IMAGE_INTERFACE_NORMAL_RIGHT, IMAGE_INTERFACE_NORMAL_RIGHT);
        IMAGE_INTERFACE_NORMAL_RIGHT = nullptr;
    }
    // This body runs before the member images are destroyed, so the globals stop pointing at them
    // in time.
    ~FramePictures()
    {
        for (auto& [slot, saved] : mSaved)
            *slot = saved;
    }
    // Saves the old pointer before overwriting it. Use each slot once: the destructor restores
    // front to back, so for a slot set twice the later entry, holding the first test picture,
    // would win.
    void Set(MemoryImage& image, Image*& slot, int w, int h)
    {
        image.Create(w, h);
        mSaved.emplace_back(&slot, slot);
        slot = &image;
    }
    MemoryImage mBody, mBubble, mMeter, mHud, mPaused, mGoal;
    std::vector<std::pair<Image**, Image*>> mSaved;
};

// The level starts with a queued customer, and the queue is emptied afterwards, so a frame shows
// only the customers a test seats itself.
struct FrameFixture
{
    FrameFixture()
    {
        ScriptedLevel level;
        level.mSettings.mCustomerSlots = 3;
        level.mBuild = [](Board& b) {
            b.mTargets.emplace_back(new ScriptStation(100, 300));
            b.mQueue.emplace_back(new Customer);
        };
        h.Start(h.AddLevel(level));
        b = h.mBoard;
        b->mQueue.clear();
    }
    // Returns a plain pointer that is good while the slot holds the customer, since the local
    // handle ends here. The 3 x 5 order item cannot be mistaken for the 17 x 19 held one.
    Customer* Seat(size_t slot)
    {
        RefHandle<Customer> c(new Customer);
        c->mType = 9;
        OrderLine line;
        line.mItem = RefHandle<Item>(new MarkItem(3, 5));
        c->mOrder.push_back(line);
        EXPECT_TRUE(b->mSlots[slot].SeatCustomer(c.Get()));
        // Walk and age are set by hand after seating because no ticks run here; the layer test
        // expects a bubble and a meter for both of its customers.
        c->mWalk = 0;
        c->mAge = 200;
        return c.Get();
    }
    std::vector<std::string> Record()
    {
        KovaTest::RecordingImage target(800, 600);
        Graphics g(&target);
        b->Draw(&g);
        return target.mCalls;
    }
    // Declared before the harness: the pictures are in place when the level starts and are
    // restored only after the harness is gone.
    FramePictures pictures;
    BoardHarness h;
    Board* b = nullptr;
};

// Indices of the calls that contain the text.
std::vector<size_t> Find(const std::vector<std::string>& calls, const std::string& text)
{
    // The indices come out ascending, so front() is the first matching call and back() the last.
    std::vector<size_t> at;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].find(text) != std::string::npos)
            at.push_back(i);
    return at;
}

// Two layers are in order when the last call of the lower one comes before the first call of the
// upper one. This needs two customers, as one could not show that both bodies precede both
// bubbles.
TEST(BoardFrameTest, BodiesThenBubblesThenMetersThenHudThenMenuButtonThenHeldItem)
{
    FrameFixture f;
    f.Seat(0);
    f.Seat(1);
    MemoryImage icon; // the menu button's mark in the recording
    icon.Create(23, 29);
    auto* button = dynamic_cast<DialogButton*>(f.b->mMenuButton);
    ASSERT_NE(button, nullptr);
    button->mButtonImage = &icon;
    button->Resize(737, 1, 60, 30);
    f.b->mHeld = RefHandle<Item>(new MarkItem(17, 19));
    f.b->mMouseX = f.b->mMouseY = 300; // not over the menu button
    const std::vector<std::string> calls = f.Record();
    // The source x is left out of the search, so a body matches whichever cel of the row its
    // animation shows.
    const auto bodies = Find(calls, ",0,10,7)");
    const auto bubbles = Find(calls, "(0,0,120,96)");
    const auto meters = Find(calls, "(0,0,64,22)");
    const auto hud = Find(calls, "(0,0,13,11)");
    const auto held = Find(calls, ",17,19)");
    const auto menu = Find(calls, "(0,0,23,29)");
    // Has to come before the first ASSERT, which may leave the test early: icon is destroyed
    // before the fixture, and the button must not keep its address.
    button->mButtonImage = nullptr;
    ASSERT_EQ(bodies.size(), 2u);
    ASSERT_EQ(bubbles.size(), 2u);
    ASSERT_EQ(meters.size(), 2u);
    ASSERT_EQ(hud.size(), 1u);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_LT(bodies.back(), bubbles.front());
    EXPECT_LT(bubbles.back(), meters.front());
    EXPECT_LT(meters.back(), hud.front());
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_LT(hud.front(), menu.front());
    EXPECT_LT(menu.front(), held.front());
    EXPECT_EQ(held.front(), calls.size() - 1); // nothing over the held item without overlays
}

TEST(BoardFrameTest, HeldItemHiddenOverTheMenuButton)
{
    FrameFixture f;
    f.b->mHeld = RefHandle<Item>(new MarkItem(17, 19));
    f.b->mMenuButton->Resize(737, 1, 60, 20); // the test skin has no button picture to size it
    // Two pixels inside the button's corner, so the frame must not contain the held item's box.
    f.b->mMouseX = f.b->mMenuButton->mX + 2;
    f.b->mMouseY = f.b->mMenuButton->mY + 2;
    EXPECT_TRUE(Find(f.Record(), ",17,19)").empty());
}

// The flag is checked before and after a frame, which catches a draw that clears it for its own
// use and does not set it again.
TEST(BoardFrameTest, MenuButtonDrawsOnlyInTheBoardsFrame)
{
    FrameFixture f;
    auto* button = dynamic_cast<ButtonWidget*>(f.b->mMenuButton);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->mNoDraw);
    f.Record();
    EXPECT_TRUE(button->mNoDraw);
}

// -1 means no border at all, while 0 at tick 30 is the low point between the peaks at 15 and 45.
TEST(BoardFrameTest, RedBorderPulsesForTicks1To59WithoutDialogs)
{
    FrameFixture f;
    const std::pair<int, int> ticks[] = {{0, -1}, {1, 2}, {15, 255}, {30, 0}, {45, 255}, {59, 2}, {60, -1}};
    for (const auto& [tick, alpha] : ticks) {
        f.b->mFlashTimer = tick;
        EXPECT_EQ(f.b->GetRedBorderAlpha(), alpha) << tick;
    }
    f.b->mFlashTimer = 15;
    const auto outlines = Find(f.Record(), "DrawRect");
    ASSERT_EQ(outlines.size(), 10u);
    // A second recording, read with the first one's indices; this works because no tick runs in
    // between. The ten outlines step inwards by a pixel: the last starts at 9 and is 799 - 18 =
    // 781 wide.
    const auto calls = f.Record();
    EXPECT_EQ(calls[outlines[0]], "DrawRect (0,0,799,599)");
    EXPECT_EQ(calls[outlines[9]], "DrawRect (9,9,781,581)");
    // A null entry is enough, as the open dialog is told by the map having an entry.
    f.h.mApp.mDialogMap[99] = nullptr; // an open dialog hides it
    EXPECT_EQ(f.b->GetRedBorderAlpha(), -1);
    f.h.mApp.mDialogMap.clear();
}

struct GoalCase
{
    int mShown, mGoal, mWidth;
};

// The width is 204 * shown / goal, rounded down and kept within 0 to 204: 999 of 1000 gives 203.8,
// so 203, and the bar is full only at the goal.
TEST(BoardFrameTest, GoalBarFill)
{
    FrameFixture f;
    const GoalCase cases[] = {
        {0, 1000, 0},    {-5, 1000, 0},  {500, 1000, 102}, {999, 1000, 203}, {1000, 1000, 204}, {5000, 1000, 204},
        // Developer money: the product would overflow 32 bits.
        {100000000, 200000000, 102}, {2000000000, 2100000000, 194},
    };
    for (const GoalCase& k : cases) {
        f.b->mShownMoney = k.mShown;
        f.b->mGoalMoney = k.mGoal;
        EXPECT_EQ(f.b->GetGoalBarWidth(204), k.mWidth) << k.mShown << " of " << k.mGoal;
    }
}

TEST(BoardFrameTest, PauseDimsEverythingUnlessADialogIsOpen)
{
    FrameFixture f;
    f.b->mPaused = true;
    std::vector<std::string> calls = f.Record();
    // Guards the index below, since size() - 2 would wrap around on a shorter recording.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "FillRect (0,0,800,600)");
    // Centred across the board only: (800 - 300) / 2 = 250.
    EXPECT_EQ(calls.back(), "Blit 250,180 (0,0,300,90)");
    f.h.mApp.mDialogMap[99] = nullptr;
    calls = f.Record();
    f.h.mApp.mDialogMap.clear();
    EXPECT_TRUE(Find(calls, "(0,0,300,90)").empty());
}

TEST(BoardFrameTest, GoalPictureZoomsInStaysAndShrinks)
{
    FrameFixture f;
    // The 40 x 40 test picture about (400, 200): half size growing in, whole, half size shrinking away.
    const std::pair<int, const char*> zooms[] = {{10, "BlitStretched (390,190,20,20) (0,0,40,40)"},
                                                 {50, "BlitStretched (380,180,40,40) (0,0,40,40)"},
                                                 {90, "BlitStretched (390,190,20,20) (0,0,40,40)"}};
    for (const auto& [timer, call] : zooms) {
        f.b->mGoalZoomTimer = timer;
        const std::vector<std::string> calls = f.Record();
        // The zooming picture has to be the last call, above the rest of the frame.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), call) << timer;
    }
}

TEST(BoardFrameTest, ARoomWithoutPictureIsBlack)
{
    FrameFixture f;
    ASSERT_EQ(gRoomImages[0], nullptr);
    MemoryImage frame;
    frame.Create(800, 600);
    Graphics g(&frame);
    f.b->DrawBackground(g, false);
    // Real pixels are read here instead of recorded calls. The alpha byte counts too: the black
    // must be opaque.
    EXPECT_EQ(frame.GetBits()[10 * 800 + 10], 0xFF000000u);
}

TEST(BoardFrameTest, CloudsStandStillOnRequestAndKeepWholePixelsInSoftware)
{
    FrameFixture f;
    MemoryImage cloud;
    cloud.Create(100, 40);
    gLevelTick = 1003;
    // The strip is drawn straight onto its own target, so the recording holds nothing else of the
    // frame.
    KovaTest::RecordingImage target(800, 600);
    Graphics g(&target);
    f.b->DrawCloudStrip(g, &cloud, 0.15f, 50);
    // 800 - fmod(50 + 150.45, 900) = 599.55: drawn at 599.
    ASSERT_EQ(target.mCalls.size(), 1u);
    EXPECT_EQ(target.mCalls[0], "Blit 599,0 (0,0,100,40)");
    f.h.mApp.mProfile->mStillBackground = true;
    EXPECT_FALSE(f.b->AreCloudsMoving());
    target.mCalls.clear();
    f.b->DrawCloudStrip(g, &cloud, 0.15f, 50);
    // With the clouds still, the tick drops out and only the offset counts: 800 - 50 = 750, which
    // leaves 50 of the cloud's 100 pixels visible.
    EXPECT_EQ(target.mCalls[0], "Blit 750,0 (0,0,50,40)"); // cut at the right edge
    f.h.mApp.mProfile->mStillBackground = false;
    // The tick is a global that outlives the fixture, so it is put back for later tests.
    gLevelTick = 0;
}

struct CursorCase
{
    const char* mName;
    bool mFocus, mPaused, mDialog, mRunning, mHeld, mHover;
    int mCursor;
};

// The last four rows each change one condition of the first, so each shows that this condition
// alone brings back cursor 0 despite a held item and a hover. The first row also shows the held
// item winning over the hover.
TEST(BoardFrameTest, CursorChoice)
{
    const CursorCase cases[] = {
        {"held item", true, false, false, true, true, true, 11},
        {"over something to take", true, false, false, true, false, true, 1},
        {"over nothing", true, false, false, true, false, false, 0},
        {"paused", true, true, false, true, true, true, 0},
        {"dialog open", true, false, true, true, true, true, 0},
        {"application inactive", false, false, false, true, true, true, 0},
        {"level over", true, false, false, false, true, true, 0},
    };
    FrameFixture f;
    for (const CursorCase& k : cases) {
        f.h.mApp.mHasFocus = k.mFocus;
        f.b->mPaused = k.mPaused;
        if (k.mDialog)
            f.h.mApp.mDialogMap[99] = nullptr;
        f.b->mRunning = k.mRunning;
        f.b->mHeld = k.mHeld ? RefHandle<Item>(new MarkItem(3, 3)) : RefHandle<Item>();
        f.b->mHoverClickable = k.mHover;
        EXPECT_EQ(f.b->ChooseCursor(), k.mCursor) << k.mName;
        // Emptied in each round, or the dialog row would decide the rows after it.
        f.h.mApp.mDialogMap.clear();
    }
    f.h.mApp.mHasFocus = true;
    f.b->mPaused = false;
    f.b->mRunning = true;
    f.b->mHeld = RefHandle<Item>();
}

// The texts the HUD and the paid bubble read, with the parameters they place them by.
TEST(BoardStringsTest, HudAndPaidBubbleTextsExist)
{
    ASSERT_TRUE(GameStrings::TryLoad(KOVA_TEST_DIR "/../data/properties/strings.xml"));
    EXPECT_NE(GameStrings::Get(8).ToUtf8().find("%s1"), std::string::npos);
    for (int index : {24, 26, 27, 28, 30, 31, 34, 35, 36, 37, 38})
        EXPECT_FALSE(GameStrings::Get(index).ToUtf8().empty()) << index;
    // The default -1 stands for a missing parameter and fails the check, as would zero.
    EXPECT_GT(GameStrings::GetInt(27, "rx", -1), 0);
    for (int index = 34; index <= 38; ++index) {
        // Offsets may be zero or negative, so an unlikely default marks a missing one.
        EXPECT_NE(GameStrings::GetInt(index, "dx", -999), -999) << index;
        EXPECT_NE(GameStrings::GetInt(index, "dy", -999), -999) << index;
    }
}

} // namespace

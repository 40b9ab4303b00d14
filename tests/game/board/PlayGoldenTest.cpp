// Frames of play drawn in software with the game's pictures, compared with
// committed goldens (KOVA_UPDATE_GOLDEN=1 rewrites them): the lunch kitchen
// in each mode early and late in a level, the level-start blink, the pause
// screen, the red border, the goal picture, the paid bubbles with and
// without "Localize", a DogBag with its bag and an annoyed customer.

#include "game/app/GameGlobals.h"
#include "game/app/MyApp.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/KitchenStations.h"
#include "game/items/Item.h"
#include "game/items/ItemDatabase.h"
#include "game/kitchen/LayoutParser.h"
#include "game/kitchen/StationFactory.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/kitchen/MachinePictures.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

struct Look
{
    int mType;
    std::vector<const char*> mOrder;
};

// Customers of several kinds with orders of one to four lines.
const Look kQueue[] = {
    {9, {"LargeCola"}},
    {1, {"SmallFries", "SmallOrangeSoda"}},
    {4, {"LargeVanillaShake", "SmallOnionRings", "LargeLemonLimeSoda"}},
    {12, {"SmallChocolateSundae", "LargeCurlyFries", "SmallCola", "LargeFries"}},
    {5, {"LargeOrangeSoda"}},
    {13, {"SmallStrawberryShake", "LargeFries"}},
    {0, {"SmallVanillaSundae"}},
    {14, {"LargeCola", "SmallCurlyFries"}},
};

RefHandle<Customer> MakeCustomer(const Look& look)
{
    RefHandle<Customer> c(new Customer);
    c->mType = look.mType;
    for (const char* name : look.mOrder) {
        RefHandle<Item> item(new Item(GetItemIdByName(name)));
        c->AddOrderItem(item.Get(), false);
    }
    return c;
}

struct Room
{
    const char* mRoom;
    const char* mCloud1;
    const char* mCloud2;
    int mSpecial;
};

class PlayGoldenTest : public ::testing::Test
{
protected:
#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)
    void SetUp() override
    {
        mPictures = std::make_unique<KovaTest::MachinePictures>(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
        ASSERT_TRUE(mPictures->Ready()) << mPictures->Error();
        ASSERT_TRUE(GameStrings::TryLoad("properties/strings.xml"));
        mSavedFont = gLanguageFont.load();
        gLanguageFont = FONT_NANO; // the label font the game picks for Latin scripts
        gMachineShadows = gShadowsOn = true;
        mHarness = std::make_unique<KovaTest::BoardHarness>(7);
    }
    void TearDown() override
    {
        mHarness.reset();
        FreeRoomImages();
        gLanguageFont = mSavedFont;
        gLocalize = false;
        gMachineShadows = gShadowsOn = false;
        gHasIceCreamTank = false;
        gIceCreamTankX = gIceCreamTankY = 0;
        mPictures.reset();
    }
#endif

    // Starts the lunch kitchen in the mode with the queue of customers.
    void StartLunch(int mode, const Room& room, const std::vector<Look>& queue)
    {
        KovaTest::ScriptedLevel level;
        level.mSettings.mId = "lunch";
        level.mSettings.mMode = mode;
        level.mSettings.mCustomerSlots = 4;
        level.mSettings.mEarningGoal = 400;
        level.mSettings.mRoomImage = room.mRoom;
        level.mSettings.mCloudImage1 = room.mCloud1;
        level.mSettings.mCloudImage2 = room.mCloud2;
        level.mSettings.mSpecialDraw = room.mSpecial;
        level.mSettings.mSlotWaitMin = 60;
        level.mBuild = [queue](Board& b) {
            LayoutParser parser(&b);
            EXPECT_TRUE(parser.LoadFile("levels/kitchen_lunch.xml", false)) << parser.GetErrorText().ToNarrow();
            for (const Look& look : queue)
                b.mQueue.push_back(MakeCustomer(look));
        };
        mHarness->Start(mHarness->AddLevel(level));
    }
    void StartLunch(int mode, const Room& room)
    {
        StartLunch(mode, room, std::vector<Look>(std::begin(kQueue), std::end(kQueue)));
    }
    Board& B() { return *mHarness->mBoard; }
    void ExpectLunchEarlyAndLate(const char* name, int mode, const Room& room);
    void Expect(const std::string& name)
    {
        auto frame = mHarness->RenderFrame();
        KovaTest::ExpectMatchesGoldenPng(frame->GetBits(), 800, 600,
                                         std::string(KOVA_TEST_DIR) + "/game/board/golden/" + name + ".png");
    }

    std::unique_ptr<KovaTest::MachinePictures> mPictures;
    std::unique_ptr<KovaTest::BoardHarness> mHarness;
    Font* mSavedFont = nullptr;
};

#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)
#define REQUIRE_DATA()
#else
#define REQUIRE_DATA() GTEST_SKIP() << "this build makes no game data"
#endif

const Room kDiner = {"room1", "", "", 0}; // as the diner's levels draw it: the window is in the room
const Room kCity = {"room4", "", "", 0};
const Room kBeach = {"room7", "sky1", "sky2", 1};

// The harness's application owns the opened pak for its life: one harness per test.
void PlayGoldenTest::ExpectLunchEarlyAndLate(const char* name, int mode, const Room& room)
{
    StartLunch(mode, room);
    mHarness->Tick(300);
    Expect(std::string("lunch_") + name + "_300");
    mHarness->Tick(2700);
    Expect(std::string("lunch_") + name + "_3000");
}

TEST_F(PlayGoldenTest, LunchAdventure)
{
    REQUIRE_DATA();
    ExpectLunchEarlyAndLate("adventure", LEVEL_MODE_ADVENTURE, kDiner);
}

TEST_F(PlayGoldenTest, LunchChallenge)
{
    REQUIRE_DATA();
    ExpectLunchEarlyAndLate("challenge", LEVEL_MODE_CHALLENGE, kCity);
}

TEST_F(PlayGoldenTest, LunchRelax)
{
    REQUIRE_DATA();
    ExpectLunchEarlyAndLate("relax", LEVEL_MODE_RELAX, kBeach);
}

TEST_F(PlayGoldenTest, LevelStartBlinkHidesTheNewMachines)
{
    REQUIRE_DATA();
    StartLunch(LEVEL_MODE_ADVENTURE, kDiner);
    for (const auto& target : B().mTargets)
        if (target->mName == "milkshake" || target->mName == "hotfudge" || target->mName == "fudgebg")
            target->mBlinkAtLevelStart = true;
    gNewMachine = true;
    mHarness->Tick(10);
    Expect("level_start_blink");
}

TEST_F(PlayGoldenTest, PauseRedBorderAndGoal)
{
    REQUIRE_DATA();
    StartLunch(LEVEL_MODE_ADVENTURE, kDiner);
    mHarness->Tick(400);
    B().mFlashTimer = 15;
    Expect("red_border");
    B().mFlashTimer = 0;
    B().mShownMoney = B().mGoalMoney;
    B().mGoalZoomTimer = 50;
    Expect("goal_zoom");
    B().mGoalZoomTimer = 0;
    B().mPaused = true;
    Expect("paused");
}

TEST_F(PlayGoldenTest, PaidBubblesWithAndWithoutLocalize)
{
    REQUIRE_DATA();
    StartLunch(LEVEL_MODE_ADVENTURE, kDiner);
    mHarness->Tick(400);
    const int moods[] = {2, 3, 4, 5};
    const int tips[] = {0, 3, 8, 15};
    for (size_t i = 0; i < B().mSlots.size(); ++i) {
        Customer* c = B().mSlots[i].mCustomer.Get();
        ASSERT_NE(c, nullptr) << i;
        for (OrderLine& line : c->mOrder)
            line.mServed = line.mWanted;
        c->mPrice = 20;
        c->mLeaveTimer = 40;
        c->mMood = moods[i];
        c->mTip = tips[i];
        c->mReactTimer = 30;
    }
    gLocalize = false;
    Expect("paid_signs");
    gLocalize = true;
    Expect("paid_localized");
}

// The letters of a dark text each stand apart: runs of columns holding ink,
// with a light column between them (the outlined small font drawn dark ran
// "Tip" together as "Tp").
int InkRuns(MemoryImage& image)
{
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.mWidth; ++x) {
        bool ink = false;
        for (int y = 0; y < image.mHeight && !ink; ++y) {
            const uint32_t p = image.GetBits()[size_t(y) * size_t(image.mWidth) + size_t(x)];
            ink = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 128;
        }
        runs += ink && !inRun ? 1 : 0;
        inRun = ink;
    }
    return runs;
}

TEST_F(PlayGoldenTest, TheTipReadsLetterByLetter)
{
    REQUIRE_DATA();
    StartLunch(LEVEL_MODE_ADVENTURE, kDiner);
    MemoryImage image;
    image.Create(120, 30);
    Graphics g(&image);
    g.SetColor(Color(0xFFFFFFu));
    g.FillRect(0, 0, 120, 30);
    DrawTipAmount(g, 5, 60, 20, 255);
    EXPECT_EQ(InkRuns(image), 5) << "T, i, p, $ and 5";
}

TEST_F(PlayGoldenTest, DogBagWithItsBagAndAnAnnoyedCustomer)
{
    REQUIRE_DATA();
    StartLunch(LEVEL_MODE_ADVENTURE, kDiner,
               {{20, {"LargeCola", "SmallFries"}}, {3, {"SmallOnionRings", "LargeOrangeSoda"}},
                {18, {"LargeVanillaShake"}}, {7, {"SmallChocolateSundae"}}});
    mHarness->Tick(700);
    Customer* annoyed = B().mSlots[1].mCustomer.Get();
    ASSERT_NE(annoyed, nullptr);
    annoyed->mAnnoyed = 150; // drawn without a tick, which would recount it
    Expect("dogbag_and_annoyed");
}

} // namespace

// The tutorial lessons played through the harness in the game's kitchens:
// real layouts, real pictures and strings, and only mouse moves and presses
// (the tip dialogs are closed as a player closes them).

#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "game/app/GameGlobals.h"
#include "game/app/MyApp.h"
#include "game/app/MyDialogSkin.h"
#include "game/app/TozzleProfile.h"
#include "game/board/BubbleText.h"
#include "game/board/TutorialMgr2.h"
#include "game/board/TutorialScript.h"
#include "game/items/ComplexItem.h"
#include "game/items/DishHelpers.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/StationFactory.h"
#include "game/kitchen/TipMeter.h"
#include "game/kitchen/Toaster.h"
#include "game/kitchen/TozzleTron.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "tests/game/AddressSanitizer.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/KitchenLevels.h"
#include "tests/game/harness/LessonPlayer.h"
#include "tests/game/harness/LessonReach.h"
#include "tests/game/kitchen/MachinePictures.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Kova;

// Lesson 1 in the breakfast kitchen: a plate built on the belt, right-click serving, the
// work station, the belt and the trash.
// The plate, then its parts one by one, then the customer.
void PlayFirstPlate(KovaTest::LessonPlayer& p)
{
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.WaitForStep(3));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_EggFried));
    ASSERT_TRUE(p.WaitForStep(4));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_Bacon));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_EggFried));
    ASSERT_TRUE(p.WaitForStep(5));
    p.DropOnCustomer();
}

// Each lesson is played from the first step of one of its exercises (0: from its start):
// an exercise that starts again after a detour is played from there.
void PlayFirstLesson(KovaTest::LessonPlayer& p, int from)
{
    if (from <= 2) {
        if (from == 2) {
            ASSERT_TRUE(p.WaitForStep(2)); // the exercise starts again after a short wait
        }
        PlayFirstPlate(p);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    // The second plate, built by the robot, goes to its customer by right click.
    if (from <= 7) {
        ASSERT_TRUE(p.WaitForStep(7));
        ASSERT_TRUE(p.TickUntil([&] { return p.SeatedCustomer() != nullptr; }));
        ASSERT_TRUE(p.RightClick("belt", ITEM_Breakfast));
    }
    // The work station, the belt and the trash with a lone egg plate.
    ASSERT_TRUE(p.WaitForStep(9));
    ASSERT_TRUE(p.Take("belt", ITEM_Breakfast));
    ASSERT_TRUE(p.WaitForStep(10));
    p.DropOn("workstation");
    ASSERT_TRUE(p.WaitForStep(11));
    ASSERT_TRUE(p.Take("workstation", ITEM_TYPE_NONE));
    ASSERT_TRUE(p.WaitForStep(12));
    p.DropOn("belt");
    ASSERT_TRUE(p.WaitForStep(13));
    ASSERT_TRUE(p.Take("belt", ITEM_Breakfast));
    ASSERT_TRUE(p.WaitForStep(14));
    p.DropOn("trash");
}

struct LessonRun;

class TutorialLessonTest : public ::testing::Test {
protected:
#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)
    // The pictures are read from the pak once for all the cases of a suite:
    // decoding them was most of a case's time, and no case changes them.
    static void SetUpTestSuite()
    {
        sPictures = std::make_unique<KovaTest::MachinePictures>(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    }
    static void TearDownTestSuite() { sPictures.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(sPictures->Ready()) << sPictures->Error();
        sPictures->ReopenPak(); // the previous case's game closed it
        ASSERT_TRUE(GameStrings::TryLoad("properties/strings.xml"));
        // The label font the game's loading picks for Latin scripts, before the
        // board makes its menu button with it.
        gLanguageFont.store(FONT_NANO);
        mHarness = std::make_unique<KovaTest::BoardHarness>(7);
        mHarness->mApp.mProfile->mSeenFlags = 0; // a new player
        mPlayer = std::make_unique<KovaTest::LessonPlayer>(*mHarness);
    }
    void TearDown() override
    {
        mPlayer.reset();
        mHarness.reset();
        gLanguageFont.store(mSavedLanguageFont);
        FreeRoomImages();
        GameStrings::Instance().Clear();
    }
#else
    void SetUp() override { GTEST_SKIP() << "this build makes no game data"; }
#endif

    // Adds a kitchen level with the machines switched on; the level's own
    // customers (a plate each) wait in the queue while a lesson runs.
    int AddKitchen(const std::string& layout, std::vector<std::string> activeIds)
    {
        const KovaTest::OrderLineTypes plate{ITEM_PlateEntreeSmall, ITEM_EggFried, ITEM_Bacon};
        KovaTest::CustomerSet queue;
        queue.mOrders = {{plate}, {plate}, {plate}};
        queue.mActiveIds = std::move(activeIds);
        const int index = mHarness->AddLevel(KovaTest::KitchenLevel(layout, queue, &mLayoutError));
        LevelSettings& settings = mHarness->mApp.mLevels[size_t(index)].mSettings;
        settings.mCustomerSlots = 3;
        if (mInDiner) {
            // The diner's room, where a new player meets the lessons.
            settings.mRoomImage = "room1";
        }
        return index;
    }

    TutorialMgr2& Tutorial()
    {
        return *mHarness->mBoard->mTutorial;
    }

    // The error sounds played so far (under ScopedErrorSound's id).
    size_t ErrorSounds() const
    {
        const std::vector<int> ids = mHarness->mSounds.PlayedIds();
        return size_t(std::count(ids.begin(), ids.end(), 901));
    }

    // The step's bubble covers at most a quarter of each station the step names.
    void ExpectBubbleLeavesStationsInSight(int step);

    // Starts the developer's lesson n on play level 1 of the kitchen (no first-level lesson).
    void StartLessonIn(int n, const std::string& layout, const std::vector<std::string>& active)
    {
        AddKitchen(layout, active);
        const int level = AddKitchen(layout, active);
        gPendingLesson = n;
        mHarness->Start(level);
        ASSERT_EQ(mLayoutError, "");
        ASSERT_TRUE(Tutorial().IsActive());
    }
    // Starts the lesson of kLessonRuns with this name in its kitchen.
    void StartLesson(const std::string& name);
    // Starts a run of kLessonRuns for a player past the hint banners, who owns the robot helper
    // upgrade where the run needs it.
    void StartRun(const LessonRun& run);
    // The moves before were made, the lesson comes to its end and the player has seen it.
    void ExpectLessonEnds(int seenBit)
    {
        ASSERT_FALSE(HasFatalFailure()) << mPlayer->Describe();
        EXPECT_TRUE(mPlayer->TickUntil([&] { return !Tutorial().IsActive(); }, 6000)) << mPlayer->Describe();
        EXPECT_TRUE(mHarness->mApp.mProfile->HasSeenFlag(seenBit));
    }

    // The player reads each bubble, and each step's board is pictured once its bubble has popped in.
    void PictureEachBubble(const std::function<void(int step, MemoryImage& frame)>& picture)
    {
        mPlayer->mReadBubbles = true;
        mHarness->mOnTick = [this, picture] {
            BubbleText* bubble = Tutorial().GetBubble();
            const int step = Tutorial().GetStep();
            if (!bubble || bubble->mAge < KovaTest::LessonPlayer::kBubbleReadAge || !mPictured.insert(step).second)
                return;
            std::unique_ptr<MemoryImage> frame = mHarness->RenderFrame();
            picture(step, *frame);
        };
    }

    // Starts a new player's first level (level 0, where the first lesson runs)
    // in the breakfast kitchen.
    void StartFirstLevel()
    {
        const int level = AddKitchen("levels/kitchen_breakfast.xml", {"workstation", "tipmeter", "samples", "toaster"});
        ASSERT_EQ(level, 0);
        mHarness->Start(level);
        ASSERT_EQ(mLayoutError, "");
    }

    // Takes the first lesson's plate and drops the parts on it one by one: after
    // each drop the bubble says the string given with that part.
    void ExpectPlateBubbles(const std::vector<std::pair<ItemType, int>>& drops)
    {
        ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
        KovaTest::LessonPlayer& p = *mPlayer;
        ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
        ASSERT_TRUE(p.WaitForStep(3));
        for (const auto& [part, said] : drops) {
            ASSERT_TRUE(p.DropOnItem("belt", part)) << p.Describe();
            ASSERT_TRUE(p.WaitForStep(4)) << p.Describe();
            ASSERT_NE(Tutorial().GetBubble(), nullptr);
            EXPECT_EQ(Tutorial().GetBubble()->mText, GameStrings::Get(said).ToNarrow()) << "after part " << int(part);
        }
    }

    static inline std::unique_ptr<KovaTest::MachinePictures> sPictures;
    std::unique_ptr<KovaTest::BoardHarness> mHarness;
    std::set<int> mPictured;
    std::unique_ptr<KovaTest::LessonPlayer> mPlayer;
    std::string mLayoutError;
    bool mInDiner = false; // the kitchen stands in the diner's room (else on black)

private:
    Font* mSavedLanguageFont = gLanguageFont.load();
};

TEST_F(TutorialLessonTest, FirstLevelLessonPlayedThroughTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    Board& board = *mHarness->mBoard;
    KovaTest::LessonPlayer& p = *mPlayer;
    ASSERT_EQ(Tutorial().GetStep(), 2);

    PlayFirstLesson(p, 0);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    ASSERT_TRUE(p.TickUntil([&] { return !Tutorial().IsActive(); }));

    const std::vector<int> expected = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 83};
    const std::list<int>& log = Tutorial().GetStepLog();
    EXPECT_EQ(std::vector<int>(log.begin(), log.end()), expected);
    EXPECT_EQ(p.mTips, (std::vector<int>{1648, 1655, 1662}));
    EXPECT_TRUE(mHarness->mApp.mProfile->HasSeenFlag(LESSON_FIRST_LEVEL));
    // The board is tidied for the level's own customers.
    for (const CustomerSlot& slot : board.mSlots)
        EXPECT_FALSE(slot.HasCustomer());
    ASSERT_TRUE(board.mBelt);
    EXPECT_TRUE(board.mBelt->mItems.empty());
    // Start delay 2 at the lesson's end; the robot has counted one tick since.
    EXPECT_EQ(board.mRobot->mStartDelay, 1);
    EXPECT_EQ(board.mFirstPowerupTick, board.mTick + 500);
}

// A newcomer stacks the eggs and the bacon in the hand and drops the stack on the plate:
// the plate is finished in one move. The lesson goes on to serving it, instead of
// asking for parts that are already on it while the customer refuses the plate.
TEST_F(TutorialLessonTest, APlateFinishedInOneMoveGoesToTheCustomer)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    KovaTest::LessonPlayer& p = *mPlayer;
    ASSERT_TRUE(p.Take("belt", ITEM_EggFried));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_EggFried));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_Bacon));
    EXPECT_EQ(Tutorial().GetStep(), 2); // still asking for the plate
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.WaitForStep(5)) << p.Describe();
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(7)) << p.Describe();
    const std::list<int>& log = Tutorial().GetStepLog();
    EXPECT_EQ(std::vector<int>(log.begin(), log.end()), (std::vector<int>{2, 3, 4, 5, 6, 7}));
}

// A newcomer takes a fried egg before the plate the bubble asks for. The bubble keeps asking
// for the plate rather than telling to add an egg to a plate not held; a click on the plate
// then puts the egg on it, and the bubble asks for the parts still missing.
TEST_F(TutorialLessonTest, AnEggTakenBeforeThePlateKeepsThePlateBubble)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    KovaTest::LessonPlayer& p = *mPlayer;
    Board& board = *mHarness->mBoard;
    ASSERT_TRUE(p.Take("belt", ITEM_EggFried));
    (void)p.TickUntil([] { return false; }, 30);
    ASSERT_TRUE(board.mHeld) << p.Describe();
    EXPECT_EQ(board.mHeld->mType, ITEM_EggFried);
    EXPECT_EQ(Tutorial().GetStep(), 2) << p.Describe();
    ASSERT_NE(Tutorial().GetBubble(), nullptr);
    EXPECT_EQ(Tutorial().GetBubble()->mText,
              "A customer wants a breakfast plate. Click the plate on the belt to pick it up.");

    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.WaitForStep(4)) << p.Describe();
    ASSERT_TRUE(board.mHeld && board.mHeld->IsComplex()) << p.Describe();
    const auto& parts = static_cast<ComplexItem*>(board.mHeld.Get())->mParts;
    EXPECT_EQ(parts.size(), 2u);
    ASSERT_NE(Tutorial().GetBubble(), nullptr);
    EXPECT_EQ(Tutorial().GetBubble()->mText, "Add the bacon and the other egg to finish the plate.");
    const std::list<int>& log = Tutorial().GetStepLog();
    EXPECT_EQ(std::vector<int>(log.begin(), log.end()), (std::vector<int>{2, 3, 4}));
}

// The plate's bubble names the parts still missing, in whichever order they go on.
TEST_F(TutorialLessonTest, PlateBubbleNamesWhatIsMissingEggsFirst)
{
    ExpectPlateBubbles({{ITEM_EggFried, 1651}, {ITEM_EggFried, StringId::kTutorialPlateBacon}});
}

TEST_F(TutorialLessonTest, PlateBubbleNamesWhatIsMissingBaconFirst)
{
    ExpectPlateBubbles({{ITEM_Bacon, StringId::kTutorialPlateEggs}, {ITEM_EggFried, StringId::kTutorialPlateOtherEgg}});
}

// --- Every other lesson, started by its developer number in its meal's kitchen ---

using Moves = void (*)(KovaTest::LessonPlayer&, int from);

// The soda or fries lesson up to step 25, holding a product taken from the
// machine: the machine, its container and its product come from the lesson.
void PlayMachineLessonToPutBack(KovaTest::LessonPlayer& p)
{
    TutorialMgr2& t = p.Tutorial();
    ASSERT_TRUE(p.WaitForStep(17));
    const std::string machine = t.mMachineName;
    const ItemType cup = t.mContainerType, product = t.mOrderType;
    auto waitForProduct = [&] { return p.TickUntil([&] { return p.ItemOn(machine, product) != nullptr; }); };
    ASSERT_TRUE(p.Take("belt", cup));
    ASSERT_TRUE(p.WaitForStep(18));
    p.DropOn(machine);
    ASSERT_TRUE(p.WaitForStep(19));
    ASSERT_TRUE(p.Take(machine, product));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(20));
    ASSERT_TRUE(p.Take("belt", cup));
    p.DropOn(machine);
    ASSERT_TRUE(p.WaitForStep(21));
    ASSERT_TRUE(p.Take("belt", cup));
    ASSERT_TRUE(p.WaitForStep(22));
    // The full machine swaps: the new container goes in, the finished product comes out.
    ASSERT_TRUE(waitForProduct());
    p.DropOn(machine);
    ASSERT_TRUE(p.WaitForStep(23));
    ASSERT_TRUE(p.Holding(product));
    p.RightClickHeld();
    ASSERT_TRUE(p.WaitForStep(24));
    ASSERT_TRUE(p.Take(machine, product));
    ASSERT_TRUE(p.WaitForStep(25));
}

// The machine lesson played by what each step asks, from whatever step it is at: an item
// thrown away sends it back to where the robot's stand-in is picked up, the customers kept.
void PlayMachineLesson(KovaTest::LessonPlayer& p, int)
{
    TutorialMgr2& t = p.Tutorial();
    ASSERT_TRUE(p.TickUntil([&] { return t.GetStep() >= 17 && !t.IsPending(); }));
    const std::string machine = t.mMachineName;
    const ItemType cup = t.mContainerType, product = t.mOrderType;
    // The machine has finished what it holds (or holds nothing).
    auto* station = dynamic_cast<FillingStation*>(p.Named(machine));
    ASSERT_NE(station, nullptr);
    auto waitForMachine = [&] { return p.TickUntil([&] { return !station->mProduct || p.ItemOn(machine, product); }); };
    for (int moves = 0; moves < 20 && t.IsActive() && t.GetStepLog().back() < 27; ++moves) {
        ASSERT_TRUE(p.TickUntil([&] { return !t.IsPending() || !t.IsActive(); }));
        if (!t.IsActive() || t.GetStep() >= 27)
            break;
        const int step = t.GetStep();
        ASSERT_TRUE(p.WaitForStep(step)) << p.Describe();
        switch (step) {
        case 17:
        case 21:
            ASSERT_TRUE(p.Take("belt", cup)) << p.Describe();
            break;
        case 20:
            ASSERT_TRUE(p.Take("belt", cup)) << p.Describe();
            ASSERT_TRUE(waitForMachine());
            p.DropOn(machine);
            break;
        case 18:
        case 22:
        case 25:
            ASSERT_TRUE(waitForMachine());
            p.DropOn(machine); // a full machine swaps: the finished product comes out
            break;
        case 23:
            ASSERT_TRUE(p.Holding(product)) << p.Describe();
            p.RightClickHeld();
            break;
        case 24:
            ASSERT_TRUE(p.TickUntil([&] { return p.ItemOn(machine, product) != nullptr; })) << p.Describe();
            ASSERT_TRUE(p.Take(machine, product));
            break;
        case 19:
        case 26:
            ASSERT_TRUE(p.TickUntil([&] { return p.ItemOn(machine, product) != nullptr; })) << p.Describe();
            ASSERT_TRUE(p.Take(machine, product));
            p.DropOnCustomer();
            break;
        default:
            FAIL() << "the machine lesson at step " << step;
        }
        ASSERT_TRUE(p.TickUntil([&] { return t.GetStep() != step || t.IsPending() || !t.IsActive(); }, 600))
            << "step " << step << " took its move without moving on: " << p.Describe();
    }
}

// The oven's and the toaster's first steps: the raw item from the belt into the machine.
void CookFirstItem(KovaTest::LessonPlayer& p, int takeStep, const std::string& machine)
{
    ASSERT_TRUE(p.WaitForStep(takeStep));
    ASSERT_TRUE(p.Take("belt", p.Tutorial().mRawType));
    ASSERT_TRUE(p.WaitForStep(takeStep + 1));
    p.DropOn(machine);
    ASSERT_TRUE(p.WaitForStep(takeStep + 2));
}

void PlayOvenLesson(KovaTest::LessonPlayer& p, int from)
{
    TutorialMgr2& t = p.Tutorial();
    if (from <= 29) {
        CookFirstItem(p, 29, "oven2");
        ASSERT_TRUE(p.Take("oven2", t.mCookedType));
        ASSERT_TRUE(p.WaitForStep(32));
        // Dropped on the plate, the cooked item comes back to the hand on it.
        ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
        ASSERT_TRUE(p.WaitForStep(33));
        p.DropOnCustomer();
    }
    ASSERT_TRUE(p.WaitForStep(34));
    // Clicks are refused now: the raw item goes to an oven by right click.
    ASSERT_TRUE(p.RightClick("belt", t.mRawType));
    ASSERT_TRUE(p.WaitForStep(35));
    Kova::Station* oven = p.ItemOn("oven2", ITEM_TYPE_NONE) ? p.Named("oven2") : p.Named("oven1");
    ASSERT_TRUE(p.Take(oven->mName, ITEM_TYPE_NONE));
    ASSERT_TRUE(p.WaitForStep(36));
    p.DropOn("trash");
}

void PlayToasterSwap(KovaTest::LessonPlayer& p, bool clickTheOther);
void PlayToasterFirstPlate(KovaTest::LessonPlayer& p);

// Steps 39 to 48 of the toaster lesson, up to step 49 (the last slice). With `clickTheOther`
// the held slice is put back with a click on the other slice where it lies on the belt.
void PlayToasterUpToTheLastSlice(KovaTest::LessonPlayer& p, int from = 0, bool clickTheOther = false)
{
    TutorialMgr2& t = p.Tutorial();
    if (from <= 39) {
        CookFirstItem(p, 39, "toaster");
        ASSERT_TRUE(p.Take("toaster", t.mCookedType));
        ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
        p.DropOnCustomer();
    }
    if (from <= 42) {
        PlayToasterSwap(p, clickTheOther);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    if (from <= 45) {
        PlayToasterFirstPlate(p);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    if (from > 48)
        return;
    // The second customer's plate, built the same way.
    ASSERT_TRUE(p.WaitForStep(48));
    for (int slice = 0; slice < 2; ++slice) {
        ASSERT_TRUE(p.Take("belt", t.mRawType));
        p.DropOn("toaster");
    }
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(49));
}

// Two slices for one plate: take one, swap it for the other, toast it.
void PlayToasterSwap(KovaTest::LessonPlayer& p, bool clickTheOther)
{
    TutorialMgr2& t = p.Tutorial();
    ASSERT_TRUE(p.WaitForStep(42));
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    ASSERT_TRUE(p.WaitForStep(43));
    if (clickTheOther) {
        // The two change places: one slice in the hand, the other back on the belt.
        ASSERT_TRUE(p.DropOnItem("belt", t.mRawType));
        ASSERT_TRUE(p.Holding(t.mRawType)) << p.Describe();
    } else {
        p.DropOn("belt");
        ASSERT_TRUE(p.Take("belt", t.mRawType));
    }
    ASSERT_TRUE(p.WaitForStep(44));
    p.DropOn("toaster");
}

// While the first slice toasts the second goes in; the plate takes each toasted slice.
void PlayToasterFirstPlate(KovaTest::LessonPlayer& p)
{
    TutorialMgr2& t = p.Tutorial();
    ASSERT_TRUE(p.WaitForStep(45));
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    p.DropOn("toaster");
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    // With both slices toasted by then (a player who waited), the plate takes both at once.
    ASSERT_TRUE(p.TickUntil([&] { return (t.GetStep() == 46 || t.GetStep() == 47) && !t.IsPending(); }));
    if (t.GetStep() == 46) {
        auto* toaster = dynamic_cast<Toaster*>(p.Named("toaster"));
        if (toaster && toaster->mEmptyCount == Toaster::kSlots) {
            // An empty toaster (the plate before was thrown away): the plate waits on the
            // work table while the other slice goes in, as the bubble says.
            p.DropOn("workstation");
            ASSERT_TRUE(p.Take("belt", t.mRawType));
            p.DropOn("toaster");
            ASSERT_TRUE(p.Take("workstation", ITEM_TYPE_NONE));
        }
        ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
        ASSERT_TRUE(p.WaitForStep(47));
    }
    p.DropOnCustomer();
}

void PlayToasterLesson(KovaTest::LessonPlayer& p, int from)
{
    TutorialMgr2& t = p.Tutorial();
    PlayToasterUpToTheLastSlice(p, from);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(p.WaitForStep(49));
    // The last slice goes in by right click and is served while the customer waits.
    ASSERT_TRUE(p.RightClick("belt", t.mRawType));
    ASSERT_TRUE(p.WaitForStep(50));
    ASSERT_TRUE(p.Take("toaster", t.mCookedType));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
    p.DropOnCustomer();
}

void PlayRepeatLesson(KovaTest::LessonPlayer& p, int from)
{
    if (from == 55) {
        // Back at the right clicks after a thrown sandwich: the serves before it still count.
        for (int i = 0; i < 4 && p.WaitForStep(55, 600); ++i) {
            const int served = p.Tutorial().mServeCount;
            ASSERT_TRUE(p.RightClick("belt", ITEM_Sandwich));
            ASSERT_TRUE(p.TickUntil([&] { return p.Tutorial().mServeCount != served || p.Tutorial().IsPending(); }));
        }
        return;
    }
    ASSERT_TRUE(p.WaitForStep(53));
    ASSERT_TRUE(p.Take("belt", ITEM_Sandwich));
    ASSERT_TRUE(p.WaitForStep(54));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(55));
    // The first serve of the step only counts; the second moves on.
    ASSERT_TRUE(p.RightClick("belt", ITEM_Sandwich));
    ASSERT_TRUE(p.TickUntil([&] { return p.Tutorial().mServeCount == 1 && !p.Holding(ITEM_TYPE_NONE); }));
    EXPECT_EQ(p.Tutorial().GetStep(), 55);
    EXPECT_FALSE(p.Tutorial().IsPending());
    ASSERT_TRUE(p.RightClick("belt", ITEM_Sandwich));
}

void PlayTipMeterLesson(KovaTest::LessonPlayer& p, int)
{
    ASSERT_TRUE(p.WaitForStep(59));
    ASSERT_TRUE(p.Take("tipmeter", ITEM_RobotHelper));
    ASSERT_TRUE(p.WaitForStep(60));
    // The robot serves the whole order; the lesson moves on when the customer leaves, not at a serve.
    p.DropOnCustomer();
    ASSERT_TRUE(p.TickUntil([&] { return p.Tutorial().GetStepLog().back() != 60 || p.Tutorial().IsPending(); }));
}

void PlayRobotUpgradeLesson(KovaTest::LessonPlayer& p, int from)
{
    if (from < 68) {
        ASSERT_TRUE(p.WaitForStep(64));
        ASSERT_TRUE(p.ClickTipMeterButton());
        ASSERT_TRUE(p.WaitForStep(68, 6000));
    }
    for (int step = std::max(from, 68); step <= 70; ++step) {
        ASSERT_TRUE(p.WaitForStep(step, 6000));
        Kova::Customer* customer = nullptr;
        ASSERT_TRUE(p.TickUntil([&] { return (customer = p.SeatedCustomer()) != nullptr; }));
        ASSERT_TRUE(p.RightClickWanted("belt", *customer));
    }
}

void PlaySamplesLesson(KovaTest::LessonPlayer& p, int from)
{
    if (from == 78) {
        ASSERT_TRUE(p.WaitForStep(78));
        ASSERT_TRUE(p.RightClick("belt", ITEM_Sandwich));
        return;
    }
    ASSERT_TRUE(p.WaitForStep(73));
    ASSERT_TRUE(p.TickUntil([&] { return p.SeatedCustomer() != nullptr; }));
    ASSERT_TRUE(p.Take("samples", ITEM__Sampler));
    ASSERT_TRUE(p.WaitForStep(74));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(75));
    p.DropOn("samples");
    ASSERT_TRUE(p.WaitForStep(76));
    ASSERT_TRUE(p.Take("samples", ITEM__Sampler));
    // More samples until one is left on the plate.
    for (int i = 0; i < 4 && p.Tutorial().GetStep() == 76; ++i) {
        p.DropOnCustomer();
        p.Tick(20);
    }
    ASSERT_TRUE(p.WaitForStep(77));
    p.RightClickHeld();
    ASSERT_TRUE(p.WaitForStep(78));
    ASSERT_TRUE(p.RightClick("belt", ITEM_Sandwich));
}

void PlayBanner(KovaTest::LessonPlayer& p, int)
{
    ASSERT_TRUE(p.WaitForStep(82));
}

// Every table of cases below names its cases: the name ends the test's name and
// stands in a failure's message.
template <class Case>
    requires requires(const Case& c) { std::string(c.mName); }
std::string NameOf(const Case& c)
{
    return c.mName;
}

template <class Case>
    requires requires(const Case& c) { NameOf(c); }
void PrintTo(const Case& c, std::ostream* out)
{
    *out << NameOf(c);
}

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return NameOf(info.param);
    }
};

struct LessonRun {
    const char* mName;
    int mIndex; // the developer's lesson number
    const char* mLayout;
    std::vector<std::string> mActive;
    Moves mPlay;
    std::vector<int> mLog;
    std::vector<int> mTips;
    int mSeenBit;
    bool mTurbo = false; // the robot helper upgrade is owned
};

const std::vector<std::string> kLunch{"cola", "fries", "vanilla", "workstation", "tipmeter", "samples"};
const std::vector<std::string> kDinner{"oven1", "oven2", "workstation", "tipmeter", "samples"};
const std::vector<std::string> kBreakfast{"toaster", "workstation", "tipmeter", "samples"};

std::vector<int> Steps(int first, int last)
{
    std::vector<int> log;
    for (int step = first; step <= last; ++step)
        log.push_back(step);
    log.push_back(TutorialMgr2::kEndStep);
    return log;
}

const LessonRun kLessonRuns[] = {
    {"First",
     1,
     "levels/kitchen_breakfast.xml",
     kBreakfast,
     PlayFirstLesson,
     Steps(2, 15),
     {1648, 1655, 1662},
     LESSON_FIRST_LEVEL},
    {"Soda", 2, "levels/kitchen_lunch.xml", kLunch, PlayMachineLesson, Steps(16, 27), {1663, 1684}, LESSON_MACHINE},
    {"Fries", 3, "levels/kitchen_lunch.xml", kLunch, PlayMachineLesson, Steps(16, 27), {1663, 1684}, LESSON_MACHINE},
    {"Steak", 4, "levels/kitchen_dinner.xml", kDinner, PlayOvenLesson, Steps(28, 37), {1685, 1702}, LESSON_OVEN},
    {"Chicken", 5, "levels/kitchen_dinner.xml", kDinner, PlayOvenLesson, Steps(28, 37), {1685, 1702}, LESSON_OVEN},
    {"Waffle",
     6,
     "levels/kitchen_breakfast.xml",
     kBreakfast,
     PlayToasterLesson,
     Steps(38, 51),
     {1703, 1728},
     LESSON_TOASTER},
    {"Toast",
     7,
     "levels/kitchen_breakfast.xml",
     kBreakfast,
     PlayToasterLesson,
     Steps(38, 51),
     {1703, 1728},
     LESSON_TOASTER},
    {"TipMeter",
     8,
     "levels/kitchen_lunch.xml",
     kLunch,
     PlayTipMeterLesson,
     Steps(57, 61),
     {1734, 1737},
     LESSON_TIP_METER},
    {"RobotUpgrade",
     9,
     "levels/kitchen_lunch.xml",
     kLunch,
     PlayRobotUpgradeLesson,
     Steps(62, 71),
     {1738, 1741},
     LESSON_ROBOT_UPGRADE,
     true},
    {"Samples", 10, "levels/kitchen_lunch.xml", kLunch, PlaySamplesLesson, Steps(72, 80), {1742, 1749}, LESSON_SAMPLES},
    {"Repeat", 11, "levels/kitchen_lunch.xml", kLunch, PlayRepeatLesson, Steps(52, 56), {1729, 1733}, LESSON_REPEAT},
    {"Banner", 12, "levels/kitchen_lunch.xml", kLunch, PlayBanner, Steps(81, 82), {}, 0},
};

const LessonRun* FindRun(const std::string& name)
{
    for (const LessonRun& run : kLessonRuns)
        if (run.mName == name)
            return &run;
    return nullptr;
}

void TutorialLessonTest::StartLesson(const std::string& name)
{
    const LessonRun* run = FindRun(name);
    ASSERT_NE(run, nullptr) << name;
    StartLessonIn(run->mIndex, run->mLayout, run->mActive);
}

void TutorialLessonTest::StartRun(const LessonRun& run)
{
    if (run.mTurbo)
        mHarness->mApp.mOwnedUpgrades.insert(3); // the robot helper upgrade
    mHarness->mApp.mProfile->mHintCounter = 2;
    StartLessonIn(run.mIndex, run.mLayout, run.mActive);
}

class TutorialLessonRunTest : public TutorialLessonTest, public ::testing::WithParamInterface<LessonRun> {};

TEST_P(TutorialLessonRunTest, PlayedToTheEnd)
{
    const LessonRun& run = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartRun(run));
    // The tutorial tour: with KOVA_TUTORIAL_TOUR naming a folder, every step's bubble is written
    // there as a picture once it has popped in, so each can be read in place.
    if (const char* tour = std::getenv("KOVA_TUTORIAL_TOUR")) {
        const std::string prefix = std::string(tour) + "/" + run.mName + "_";
        PictureEachBubble([prefix](int step, MemoryImage& frame) {
            (void)KovaTest::BoardHarness::SavePng(frame, prefix + std::to_string(step) + ".png");
        });
    }
    // The top bar counts the level's guests, the ones its results count: the lesson's
    // customers, who pay nothing and are not rated, leave it alone from start to end.
    const Board& board = *mHarness->mBoard;
    const int levelGuests = int(board.mQueue.size());
    std::vector<std::string> changes;
    int shown = board.GuestsStillToCome();
    EXPECT_EQ(shown, levelGuests);
    mHarness->mOnTick = [&, before = mHarness->mOnTick] {
        if (before)
            before();
        if (!Tutorial().IsActive())
            return;
        const int now = board.GuestsStillToCome();
        if (now != shown)
            changes.push_back(std::to_string(shown) + " -> " + std::to_string(now) + " at step " +
                              std::to_string(Tutorial().GetStep()));
        shown = now;
    };
    // Each step's wait can be met from the board its step begins with, and its bubble
    // leaves the stations it names in sight.
    mPlayer->mOnStepReady = [&](int step) {
        EXPECT_EQ(KovaTest::LessonReach(*mHarness->mBoard, Tutorial()).WhyStranded(), "") << "step " << step;
        ExpectBubbleLeavesStationsInSight(step);
    };
    run.mPlay(*mPlayer, 0);
    ASSERT_FALSE(HasFatalFailure()) << mPlayer->Describe();
    ASSERT_TRUE(mPlayer->TickUntil([&] { return !Tutorial().IsActive(); }, 6000)) << mPlayer->Describe();
    mHarness->mOnTick = nullptr;
    EXPECT_EQ(changes, std::vector<std::string>());
    EXPECT_EQ(board.GuestsStillToCome(), levelGuests);
    const std::list<int>& log = Tutorial().GetStepLog();
    EXPECT_EQ(std::vector<int>(log.begin(), log.end()), run.mLog);
    EXPECT_EQ(mPlayer->mTips, run.mTips);
    if (run.mSeenBit) {
        EXPECT_TRUE(mHarness->mApp.mProfile->HasSeenFlag(run.mSeenBit));
    }
    EXPECT_EQ(mHarness->mBoard->mFirstPowerupTick, mHarness->mBoard->mTick + 500);
}

// The stations a step asks the player to use: those it takes from, drops on or flashes, and
// the trash can in an exercise (where it takes a wrong item); the belt and the customers run
// under every bubble's edge and are not counted.
std::vector<std::string> StepStations(const TutorialMgr2& t, int step)
{
    std::vector<std::string> names(t.mSources.begin(), t.mSources.end());
    names.insert(names.end(), t.mTargets.begin(), t.mTargets.end());
    if (const TutorialStep* row = FindTutorialStep(step); row && *row->mFlash)
        names.push_back(std::string(row->mFlash) == "@machine" ? t.mMachineName : row->mFlash);
    if (FindTutorialRetryStep(step) != 0)
        names.push_back("trash");
    return names;
}

void TutorialLessonTest::ExpectBubbleLeavesStationsInSight(int step)
{
    const BubbleText* bubble = Tutorial().GetBubble();
    if (!bubble || bubble->mText.empty())
        return;
    const Rect b(bubble->mX, bubble->mY, bubble->mWidth, bubble->mHeight);
    for (const std::string& name : StepStations(Tutorial(), step)) {
        Station* station = name == "belt" ? nullptr : mHarness->mBoard->FindStationByName(name);
        if (!station)
            continue;
        const Rect r = station->GetRect();
        const int w = std::min(b.mX + b.mWidth, r.mX + r.mWidth) - std::max(b.mX, r.mX);
        const int h = std::min(b.mY + b.mHeight, r.mY + r.mHeight) - std::max(b.mY, r.mY);
        const int covered = std::max(w, 0) * std::max(h, 0);
        EXPECT_LE(covered * 4, r.mWidth * r.mHeight) << "step " << step << ": the bubble covers " << covered << " of "
                                                     << r.mWidth * r.mHeight << " px of " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, TutorialLessonRunTest, ::testing::ValuesIn(kLessonRuns), CaseName());

// --- Detours: at every step of every lesson, another action than the bubble's ---

// The detour's move: the first with an item in the hand, the second with an empty hand.
enum class Detour {
    TrashOrTakeNewest,              // the trash; the newest item on the belt
    WorkTableOrRightClickNewest,    // the work table; a right click on the newest belt item
    BeltOrTakeOldest,               // the belt; the oldest item on the belt
    CustomerOrTakeFromAMachine,     // the customer; an item from the work table, a machine or the oven
    OtherMachineOrRightClickOldest, // a machine the step does not name; a right click on the oldest belt item
    Idle, // nothing for a while: machines finish unattended, customers wait, the robot fills the belt
};
const char* const kDetourNames[] = {"TrashOrTakeNewest",          "WorkTableOrRightClickNewest",    "BeltOrTakeOldest",
                                    "CustomerOrTakeFromAMachine", "OtherMachineOrRightClickOldest", "Idle"};
const char* const kMachines[] = {"toaster", "oven1", "oven2", "cola", "fries", "vanilla", "workstation"};

// The customers a lesson seats on its way through.
size_t LessonCustomers(const LessonRun& run)
{
    const std::pair<const char*, size_t> counts[] = {
        {"First", 2}, {"Soda", 3},   {"Fries", 3},    {"Steak", 1},        {"Chicken", 1}, {"Waffle", 4},
        {"Toast", 4}, {"Repeat", 3}, {"TipMeter", 1}, {"RobotUpgrade", 3}, {"Samples", 1},
    };
    for (const auto& [name, count] : counts)
        if (std::string(run.mName) == name)
            return count;
    return 0;
}

struct DetourCase {
    const LessonRun* mRun;
    int mStep;
    Detour mDetour;
};

std::string NameOf(const DetourCase& c)
{
    return std::string(c.mRun->mName) + "_" + std::to_string(c.mStep) + "_" + kDetourNames[int(c.mDetour)];
}

// Every step on each lesson's path where the player acts, with one detour;
// with a share of 0 or 1, only the even or odd ones of them.
std::vector<DetourCase> DetourCases(Detour detour, int share = -1)
{
    std::vector<DetourCase> cases;
    int index = 0;
    for (const LessonRun& run : kLessonRuns) {
        for (int step : run.mLog) {
            const TutorialStep* row = FindTutorialStep(step);
            if (!row || !(row->mBubble || *row->mSources || *row->mTargets))
                continue;
            if (std::string(run.mName) == "First" && step == 8)
                continue; // the path's right click passes it within one move (Step8MovesOnByTheRightClick)
            if (share < 0 || index++ % 2 == share)
                cases.push_back({&run, step, detour});
        }
    }
    return cases;
}

// The trash took the held item and the exercise starts again at this step.
struct RetryFrom {
    int mStep;
};
// The lesson took the detour as the step's own action, and the hand is empty.
struct MovedOn {};

class TutorialDetourTest : public TutorialLessonTest, public ::testing::WithParamInterface<DetourCase> {
protected:
    // What a refused click leaves as it was.
    struct Snapshot {
        Item* mHeld;
        int mPending;
        size_t mLog, mBelt;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Now()
    {
        const Board& b = *mHarness->mBoard;
        return {b.mHeld.Get(), Tutorial().GetPendingStep(), Tutorial().GetStepLog().size(), b.mBelt->mItems.size()};
    }
    Item* BeltItem(bool newest) const
    {
        const auto& items = mHarness->mBoard->mBelt->mItems;
        for (size_t i = 0; i < items.size(); ++i) {
            Item* item = items[newest ? i : items.size() - 1 - i].Get();
            if (item && KovaTest::ClickPoint(*item))
                return item;
        }
        return nullptr;
    }
    // Moves to the item and presses it (negative click: right); false without an item.
    bool PressItem(Item* item, int click)
    {
        if (!item)
            return false;
        const Point at = *KovaTest::ClickPoint(*item);
        mHarness->Send({0, KovaTest::InputEvent::Move, at.mX, at.mY, 0});
        mHarness->Tick();
        mHarness->Press(at.mX, at.mY, click);
        return true;
    }
    bool DropOnStation(const char* name)
    {
        if (!mPlayer->Named(name))
            return false;
        mPlayer->DropOn(name);
        return true;
    }
    // The detour's click; false when there is nothing to click.
    bool Click(Detour detour)
    {
        Board& b = *mHarness->mBoard;
        const bool holding = static_cast<bool>(b.mHeld);
        switch (detour) {
        case Detour::TrashOrTakeNewest:
            return holding ? DropOnStation("trash") : PressItem(BeltItem(true), 1);
        case Detour::WorkTableOrRightClickNewest:
            return holding ? DropOnStation("workstation") : PressItem(BeltItem(true), -1);
        case Detour::BeltOrTakeOldest:
            return holding ? DropOnStation("belt") : PressItem(BeltItem(false), 1);
        case Detour::CustomerOrTakeFromAMachine:
            if (holding) {
                Customer* customer = mPlayer->SeatedCustomer();
                if (!customer)
                    return false;
                const FPoint p = customer->GetDropPoint();
                mHarness->Click(int(p.mX) - b.mGrabOffsetX, int(p.mY) - b.mGrabOffsetY);
                return true;
            }
            for (const char* name : kMachines)
                if (Item* item = mPlayer->ItemOn(name, ITEM_TYPE_NONE); item && KovaTest::ClickPoint(*item))
                    return PressItem(item, 1);
            return false;
        case Detour::Idle:
            return false;
        case Detour::OtherMachineOrRightClickOldest:
            if (!holding)
                return PressItem(BeltItem(false), -1);
            for (const char* name : kMachines) {
                const auto& targets = Tutorial().mTargets;
                if (mPlayer->Named(name) && std::find(targets.begin(), targets.end(), name) == targets.end())
                    return DropOnStation(name);
            }
            return false;
        }
        return false;
    }
    static constexpr int kIdleTicks = 700;
    // Each tick of the lesson: a customer who leaves a counter slot walks out (none vanishes),
    // and every customer the lesson seats is counted once.
    void WatchCustomers()
    {
        mHarness->mOnTick = [this] {
            if (!Tutorial().IsActive()) {
                mSeated.clear();
                return;
            }
            std::vector<RefHandle<Customer>> now;
            for (const CustomerSlot& slot : mHarness->mBoard->mSlots)
                if (slot.HasCustomer())
                    now.push_back(slot.mCustomer);
            const bool restarts = TutorialExerciseRestarts(Tutorial().GetStep());
            mRestarted = mRestarted || (restarts && Tutorial().mRetrying);
            for (const RefHandle<Customer>& before : mSeated)
                if (std::find(now.begin(), now.end(), before) == now.end() && !before->IsLeaving() && !restarts)
                    ADD_FAILURE() << "a waiting customer vanished at step " << Tutorial().GetStep();
            for (const RefHandle<Customer>& customer : now)
                if (std::find(mMet.begin(), mMet.end(), customer) == mMet.end())
                    mMet.push_back(customer); // held, so that no later customer takes its address
            mSeated = std::move(now);
        };
    }
    std::vector<RefHandle<Customer>> mSeated;
    std::vector<RefHandle<Customer>> mMet;
    bool mRestarted = false; // an exercise that still starts again from its first step did
    // What the current step waits on is in the hand, on the board, in a machine or on its way.
    void ExpectReachable(const char* when)
    {
        const std::string why = KovaTest::LessonReach(*mHarness->mBoard, Tutorial()).WhyStranded();
        if (!why.empty())
            ADD_FAILURE() << "step " << Tutorial().GetStep() << " " << when << ": " << why << "; "
                          << mPlayer->Describe();
    }
    // After a detour the lesson took as its step's own action: the trash starts the exercise
    // again from where the lesson now is, so the path can be played from its start; 0 when
    // the step is in no exercise.
    int RestartFromHere()
    {
        Board& b = *mHarness->mBoard;
        (void)mPlayer->TickUntil([&] { return !Tutorial().IsPending() || !Tutorial().IsActive(); }, 600);
        if (!Tutorial().IsActive() || FindTutorialRetryStep(Tutorial().GetStep()) == 0)
            return 0;
        ExpectReachable("after the detour moved the lesson on");
        if (!b.mHeld)
            for (const std::string& name : Tutorial().mSources) {
                Station* station = mPlayer->Named(name);
                for (Item* item : station ? KovaTest::LessonPlayer::Offered(*station) : std::vector<Item*>())
                    if (!b.mHeld && item && KovaTest::ClickPoint(*item))
                        (void)PressItem(item, 1);
            }
        if (!b.mHeld)
            return 0;
        DropOnStation("trash");
        return Tutorial().mRetrying ? Tutorial().GetPendingStep() : 0;
    }
    // The exercise starts again after the trash took an item: it is played from its first step.
    void ThrowIfRetrying()
    {
        if (Tutorial().mRetrying)
            throw RetryFrom{Tutorial().GetPendingStep()};
    }
    // Throws the held item away: the exercise starts again, or the step took it as its own action.
    void TrashHeld(bool movedOn)
    {
        const Snapshot holding = Now();
        DropOnStation("trash");
        ThrowIfRetrying();
        if (movedOn || !(Now() == holding))
            throw MovedOn{};
        FAIL() << "nothing takes the held item: " << mPlayer->Describe();
    }
    // The detour at the step, and the way out of what it did: the trash, for what is in the hand
    // or for an item the step offers. A refused detour leaves the lesson as it was.
    void MakeDetour(Detour detour)
    {
        Board& b = *mHarness->mBoard;
        if (detour == Detour::Idle)
            mPlayer->Tick(kIdleTicks);
        const Snapshot before = Now();
        if (!Click(detour) || Now() == before)
            return ExpectReachable("after the detour"); // nothing to click, or refused
        (void)mPlayer->TickUntil([&] { return b.mAutoMoveTicks <= 0; }, 60);
        ExpectReachable("after the detour");
        ThrowIfRetrying();
        const bool movedOn = Tutorial().GetStepLog().size() != before.mLog ||
                             Tutorial().GetPendingStep() != before.mPending;
        if (b.mHeld)
            return TrashHeld(movedOn);
        if (movedOn)
            throw MovedOn{};
        // Taken without moving on: an item the step offers goes to the trash.
        for (const std::string& name : Tutorial().mSources) {
            Station* station = mPlayer->Named(name);
            for (Item* item : station ? KovaTest::LessonPlayer::Offered(*station) : std::vector<Item*>()) {
                if (!item || !KovaTest::ClickPoint(*item) || !PressItem(item, 1) || !b.mHeld)
                    continue;
                return TrashHeld(false);
            }
        }
    }
};

TEST_P(TutorialDetourTest, LessonStillEnds)
{
    const DetourCase& c = GetParam();
    const LessonRun& run = *c.mRun;
    ASSERT_NO_FATAL_FAILURE(StartRun(run));
    WatchCustomers();
    bool made = false;
    mPlayer->mOnStepReady = [&](int step) {
        if (made) {
            ExpectReachable("on entry after the detour");
            return;
        }
        if (step != c.mStep)
            return;
        made = true;
        MakeDetour(c.mDetour);
    };
    int from = 0;
    for (int round = 0; round < 4; ++round) {
        try {
            run.mPlay(*mPlayer, from);
            break;
        } catch (const RetryFrom& retry) {
            from = retry.mStep;
        } catch (const MovedOn&) {
            from = RestartFromHere();
            if (from == 0) {
                from = -1;
                break;
            }
        }
    }
    ASSERT_FALSE(HasFatalFailure()) << mPlayer->Describe();
    EXPECT_TRUE(made) << "the lesson never reached step " << c.mStep;
    if (from == -1)
        return; // the detour was the step's own action at a step in no exercise: the path from there is the lesson's
                // own
    ASSERT_TRUE(mPlayer->TickUntil([&] { return !Tutorial().IsActive(); }, 6000)) << mPlayer->Describe();
    if (run.mSeenBit) {
        EXPECT_TRUE(mHarness->mApp.mProfile->HasSeenFlag(run.mSeenBit));
    }
    // A customer served once is not brought again to be served a second time.
    if (!mRestarted) {
        EXPECT_EQ(mMet.size(), LessonCustomers(run)) << "customers the lesson seated";
    }
}

// One suite per detour, so the test runs spread over the cores; the trash's
// in two, since it is the slowest. Under the address sanitizer only the
// trash, the detour that restarts exercises: the whole table would take many
// minutes there.
INSTANTIATE_TEST_SUITE_P(Trash, TutorialDetourTest, ::testing::ValuesIn(DetourCases(Detour::TrashOrTakeNewest, 0)),
                         CaseName());
INSTANTIATE_TEST_SUITE_P(TrashToo, TutorialDetourTest, ::testing::ValuesIn(DetourCases(Detour::TrashOrTakeNewest, 1)),
                         CaseName());
#ifndef KOVA_TEST_ASAN
INSTANTIATE_TEST_SUITE_P(WorkTable, TutorialDetourTest,
                         ::testing::ValuesIn(DetourCases(Detour::WorkTableOrRightClickNewest)), CaseName());
INSTANTIATE_TEST_SUITE_P(Belt, TutorialDetourTest, ::testing::ValuesIn(DetourCases(Detour::BeltOrTakeOldest)),
                         CaseName());
INSTANTIATE_TEST_SUITE_P(Customer, TutorialDetourTest,
                         ::testing::ValuesIn(DetourCases(Detour::CustomerOrTakeFromAMachine)), CaseName());
INSTANTIATE_TEST_SUITE_P(OtherMachine, TutorialDetourTest,
                         ::testing::ValuesIn(DetourCases(Detour::OtherMachineOrRightClickOldest)), CaseName());
INSTANTIATE_TEST_SUITE_P(Idle, TutorialDetourTest, ::testing::ValuesIn(DetourCases(Detour::Idle)), CaseName());
#endif

// A newcomer throws the fries box of "Two more customers want fries" away: the robot brings
// another, the lesson asks for it again, and the customer already served and the two
// waiting stay as they were.
TEST_F(TutorialLessonTest, AThrownBoxIsBroughtAgainAndTheCustomersStay)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Fries"));
    KovaTest::LessonPlayer& p = *mPlayer;
    TutorialMgr2& t = Tutorial();
    Board& board = *mHarness->mBoard;
    ASSERT_TRUE(p.WaitForStep(17));
    const std::string machine = t.mMachineName;
    ASSERT_TRUE(p.Take("belt", t.mContainerType));
    p.DropOn(machine);
    ASSERT_TRUE(p.WaitForStep(19));
    ASSERT_TRUE(p.Take(machine, t.mOrderType));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(20));
    std::vector<Customer*> waiting;
    ASSERT_TRUE(p.TickUntil([&] {
        waiting.clear();
        for (const CustomerSlot& slot : board.mSlots)
            if (slot.HasCustomer() && !slot.mCustomer->IsLeaving())
                waiting.push_back(slot.mCustomer.Get());
        return waiting.size() == 2;
    }));
    ASSERT_TRUE(p.Take("belt", t.mContainerType));
    p.DropOn("trash");
    ASSERT_TRUE(p.WaitForStep(20)) << p.Describe();
    const std::list<int>& log = t.GetStepLog();
    EXPECT_EQ(std::vector<int>(log.begin(), log.end()), (std::vector<int>{16, 17, 18, 19, 20, 20}));
    std::vector<Customer*> after;
    for (const CustomerSlot& slot : board.mSlots)
        if (slot.HasCustomer() && !slot.mCustomer->IsLeaving())
            after.push_back(slot.mCustomer.Get());
    EXPECT_EQ(after, waiting) << "the two waiting customers stay, and nobody new comes";
    PlayMachineLesson(p, 20);
    ExpectLessonEnds(LESSON_MACHINE);
}

// --- Key steps of the tour against their committed pictures (docs/screens/tutorial_*.png) ---

struct TourStops {
    const char* mName; // of its run in kLessonRuns
    std::vector<int> mSteps;
};

// A bubble of each kind of place: the belt, the customers (with the right-click mouse), the
// work table, the trash, a machine, the oven and the toaster's two-slice steps.
const TourStops kTourStops[] = {
    {"First", {3, 10, 14}}, {"Soda", {23}}, {"Steak", {30}}, {"Waffle", {43, 45}}, {"Repeat", {55}},
};

// The machines get their shadows, as the game's level load gives them in these kitchens; put
// back: the pictures do not depend on what an earlier level in the program left.
class TutorialTourTest : public TutorialLessonTest, public ::testing::WithParamInterface<TourStops> {
protected:
    void SetUp() override
    {
        gMachineShadows = true;
        TutorialLessonTest::SetUp();
    }
    void TearDown() override
    {
        TutorialLessonTest::TearDown();
        gMachineShadows = mSavedShadows;
    }

private:
    bool mSavedShadows = gMachineShadows;
};

// The board's Menu button in the pictures is the game's: made by the game's
// skin, its word written on it.
TEST_F(TutorialLessonTest, TheBoardsMenuButtonShowsItsWord)
{
    EXPECT_NE(dynamic_cast<MyDialogSkin*>(gDialogSkin.Get()), nullptr) << "the harness draws with the game's skin";
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    auto* button = dynamic_cast<ButtonWidget*>(mHarness->mBoard->mMenuButton);
    ASSERT_NE(button, nullptr);
    ASSERT_GT(button->mWidth, 0);
    const std::unique_ptr<MemoryImage> worded = mHarness->RenderFrame();
    const DualString word = button->mLabel;
    button->mLabel = DualString("");
    const std::unique_ptr<MemoryImage> bare = mHarness->RenderFrame();
    button->mLabel = word;
    int changed = 0;
    for (int y = button->mY; y < button->mY + button->mHeight; ++y)
        for (int x = button->mX; x < button->mX + button->mWidth; ++x) {
            const size_t i = size_t(y) * size_t(worded->GetWidth()) + size_t(x);
            changed += worded->GetBits()[i] != bare->GetBits()[i];
        }
    EXPECT_GT(changed, 40) << "the button's word \"" << word.ToUtf8() << "\" draws " << changed << " pixels";
}

TEST_P(TutorialTourTest, KeyBubblesMatchTheirPictures)
{
    const TourStops& stops = GetParam();
    const LessonRun* run = FindRun(stops.mName);
    ASSERT_NE(run, nullptr);
    mInDiner = true;
    ASSERT_NO_FATAL_FAILURE(StartRun(*run));
    std::string lesson = stops.mName;
    std::transform(lesson.begin(), lesson.end(), lesson.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::vector<int> compared;
    PictureEachBubble([&](int step, MemoryImage& frame) {
        if (std::find(stops.mSteps.begin(), stops.mSteps.end(), step) == stops.mSteps.end())
            return;
        compared.push_back(step);
        const std::string golden = std::string(KOVA_TEST_DIR) + "/../docs/screens/tutorial_" + lesson + "_" +
                                   std::to_string(step) + ".png";
        KovaTest::ExpectRegionMatchesGoldenPng(frame.GetBits(), frame.GetWidth(), frame.GetHeight(), golden, 0, 0,
                                               frame.GetWidth(), frame.GetHeight(), 2);
    });
    run->mPlay(*mPlayer, 0);
    ASSERT_FALSE(HasFatalFailure()) << mPlayer->Describe();
    EXPECT_EQ(compared, stops.mSteps);
}

INSTANTIATE_TEST_SUITE_P(Bubbles, TutorialTourTest, ::testing::ValuesIn(kTourStops), CaseName());

// --- Gating: what a step refuses, answered by the error sound, leaving the hand and the step ---

// The error sound under a known id for the length of a test.
struct ScopedErrorSound {
    ScopedErrorSound() : mSaved(SOUND_ERROR) { SOUND_ERROR = kId; }
    ~ScopedErrorSound() { SOUND_ERROR = mSaved; }
    static constexpr int kId = 901;
    int mSaved;
};

// Moves to the state a refusal is tried in.
void ReachSodaServe(KovaTest::LessonPlayer& p) // step 19: the cola is ready in the machine
{
    ASSERT_TRUE(p.WaitForStep(17));
    ASSERT_TRUE(p.Take("belt", ITEM_LargeDrinkCont));
    ASSERT_TRUE(p.WaitForStep(18));
    p.DropOn("cola");
    ASSERT_TRUE(p.WaitForStep(19));
}
void ReachSodaHolding(KovaTest::LessonPlayer& p) // step 18 holding a cup
{
    ASSERT_TRUE(p.WaitForStep(17));
    ASSERT_TRUE(p.Take("belt", ITEM_LargeDrinkCont));
    ASSERT_TRUE(p.WaitForStep(18));
}
void ReachSodaPending(KovaTest::LessonPlayer& p) // served in step 19: step 20 comes 80 ticks later
{
    ReachSodaServe(p);
    ASSERT_TRUE(p.Take("cola", ITEM_LargeCola));
    p.DropOnCustomer();
    ASSERT_TRUE(p.TickUntil([&] { return p.Tutorial().IsPending(); }));
    p.Tick(2);
}
void ReachRightClickOnly(KovaTest::LessonPlayer& p) // step 8 holding the second plate
{
    PlayFirstPlate(p);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(p.WaitForStep(7));
    ASSERT_TRUE(p.TickUntil([&] { return p.SeatedCustomer() != nullptr; }));
    ASSERT_TRUE(p.Take("belt", ITEM_Breakfast));
    ASSERT_TRUE(p.WaitForStep(8));
}
void ReachOvenNoClicks(KovaTest::LessonPlayer& p) // step 34: only right clicks
{
    CookFirstItem(p, 29, "oven2");
    ASSERT_TRUE(p.Take("oven2", p.Tutorial().mCookedType));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.WaitForStep(33));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(34));
    ASSERT_TRUE(p.TickUntil([&] { return p.ItemOn("belt", p.Tutorial().mRawType) != nullptr; }));
}
void ReachToasterNoClicks(KovaTest::LessonPlayer& p) // step 49: the last slice by right click only
{
    PlayToasterUpToTheLastSlice(p);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(p.TickUntil([&] { return p.ItemOn("belt", p.Tutorial().mRawType) != nullptr; }));
}
void ReachOvenRawOnly(KovaTest::LessonPlayer& p) // step 29: only the raw steak from the belt
{
    ASSERT_TRUE(p.WaitForStep(29));
    ASSERT_TRUE(p.TickUntil([&] { return p.ItemOn("belt", ITEM_PlateEntreeSmall) != nullptr; }));
}
void ReachPlateHeld(KovaTest::LessonPlayer& p) // step 3 holding the first plate
{
    ASSERT_TRUE(p.WaitForStep(2));
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.WaitForStep(3));
}
void ReachTurboClick(KovaTest::LessonPlayer& p) // step 64 with the meter full and nobody seated
{
    ASSERT_TRUE(p.WaitForStep(64));
    ASSERT_TRUE(p.TickUntil([&] { return p.Named("tipmeter")->HandleHover(10, 205); }));
    p.Tutorial().GetBoard()->ClearSlots();
}

struct RefusedCase {
    const char* mName;
    int mLesson;
    const char* mLayout;
    void (*mReach)(KovaTest::LessonPlayer&);
    const char* mStation; // the click goes to an item of this type on this station,
    ItemType mType;       // or to the first seated customer when the station is "customer"
    int mClick;           // 1 left, -1 right, 0: the tip meter's button
    bool mErrorSound;
    bool mBubbleShakes; // the step's open bubble shows the refusal to a player with the sound off
    int mReason = -1;   // the string the bubble puts above the step's words; -1: the words stay as they were
};

constexpr int kLater = StringId::kTutorialRefusedLater;

const RefusedCase kRefusedCases[] = {
    // The soda lesson never uses the fryer.
    {"DropOutsideTheTargets", 2, "levels/kitchen_lunch.xml", ReachSodaHolding, "fries", ITEM_TYPE_NONE, 1, true, true,
     StringId::kTutorialRefusedAfterLesson},
    // Step 25 wants the cola put back, not served: the customer refuses it.
    {"PutBackRefusesTheCustomer", 2, "levels/kitchen_lunch.xml", PlayMachineLessonToPutBack, "customer", ITEM_TYPE_NONE,
     1, true, true, kLater},
    {"TakeOutsideTheSources", 2, "levels/kitchen_lunch.xml", ReachSodaServe, "belt", ITEM_LargeDrinkCont, 1, true,
     true, kLater},
    // The help says a click puts the held item on the work table: the lesson says why it does not
    // yet. The first lesson teaches the table a few steps on; the soda lesson never uses it.
    {"WorkTableComesLaterInTheFirstLesson", 1, "levels/kitchen_breakfast.xml", ReachPlateHeld, "workstation",
     ITEM_TYPE_NONE, 1, true, true, kLater},
    {"WorkTableWaitsForTheLessonsEnd", 2, "levels/kitchen_lunch.xml", ReachSodaHolding, "workstation", ITEM_TYPE_NONE,
     1, true, true, StringId::kTutorialRefusedWorkTable},
    // The step's bubble has closed: the next one comes by itself.
    {"PendingStepRefusesATake", 2, "levels/kitchen_lunch.xml", ReachSodaPending, "belt", ITEM_LargeDrinkCont, 1, true,
     false},
    {"Step8RefusesALeftClickServe", 1, "levels/kitchen_breakfast.xml", ReachRightClickOnly, "customer", ITEM_TYPE_NONE,
     1, true, true, StringId::kTutorialRefusedRightClick},
    {"Step34RefusesAPlainClick", 4, "levels/kitchen_dinner.xml", ReachOvenNoClicks, "belt", ITEM_SteakRaw, 1, true,
     true, StringId::kTutorialRefusedRightClick},
    {"Step49RefusesAPlainClick", 6, "levels/kitchen_breakfast.xml", ReachToasterNoClicks, "belt", ITEM_WaffleRaw, 1,
     true, true, StringId::kTutorialRefusedRightClick},
    // Silent, as the belt simply does not offer the item; the bubble still shows it.
    {"BeltRefusesAnotherType", 4, "levels/kitchen_dinner.xml", ReachOvenRawOnly, "belt", ITEM_PlateEntreeSmall, 1,
     false, true, kLater},
    {"TurboClickWithNobodyToServe", 9, "levels/kitchen_lunch.xml", ReachTurboClick, "tipmeter", ITEM_TYPE_NONE, 0,
     false, false},
};

// The leftmost column the lesson draws in (its bubbles and icon); -1 when it draws nothing.
int LessonLeftEdge(TutorialMgr2& tutorial)
{
    MemoryImage image;
    image.Create(800, 600);
    Graphics g(&image);
    tutorial.Draw(g);
    const uint32_t* bits = image.GetBits();
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if ((bits[size_t(y) * size_t(image.GetWidth()) + size_t(x)] >> 24) != 0)
                return x;
    return -1;
}

// The left edges the lesson is drawn at over the ticks.
std::set<int> LessonLeftEdges(KovaTest::BoardHarness& harness, TutorialMgr2& tutorial, int ticks)
{
    std::set<int> edges;
    for (int i = 0; i < ticks; ++i) {
        harness.Tick();
        edges.insert(LessonLeftEdge(tutorial));
    }
    return edges;
}

class TutorialRefusalTest : public TutorialLessonTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(TutorialRefusalTest, LeavesTheHandAndTheStep)
{
    const RefusedCase& c = GetParam();
    ScopedErrorSound sound;
    mHarness->mApp.mOwnedUpgrades.insert(3);
    const std::vector<std::string> active{"cola",    "fries",       "vanilla",  "oven1",  "oven2",
                                          "toaster", "workstation", "tipmeter", "samples"};
    StartLessonIn(c.mLesson, c.mLayout, active);
    ASSERT_FALSE(HasFatalFailure());
    KovaTest::LessonPlayer& p = *mPlayer;
    c.mReach(p);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    Board& board = *mHarness->mBoard;
    const int step = Tutorial().GetStep(), pending = Tutorial().GetPendingStep();
    const RefHandle<Item> held = board.mHeld;
    const size_t errors = ErrorSounds();
    if (c.mBubbleShakes) {
        // The step's bubble stands alone and still before the click: shown, popped in, the last one gone.
        ASSERT_TRUE(p.TickUntil([&] {
            const BubbleText* bubble = Tutorial().GetBubble();
            return bubble && bubble->mAge > 20 && !bubble->IsAnimating() && Tutorial().mClosingBubbles.empty();
        }));
    }
    const int edge = LessonLeftEdge(Tutorial());
    const std::string words = Tutorial().GetBubble() ? Tutorial().GetBubble()->mText : std::string();

    Point at(10, 205);
    if (std::string(c.mStation) == "customer") {
        Customer* customer = p.SeatedCustomer();
        ASSERT_NE(customer, nullptr);
        at = Point(int(customer->GetDropPoint().mX) - board.mGrabOffsetX,
                   int(customer->GetDropPoint().mY) - board.mGrabOffsetY);
    } else if (c.mClick != 0) {
        Station* station = p.Named(c.mStation);
        ASSERT_NE(station, nullptr) << c.mStation;
        if (held) {
            at = Point(int(station->GetDropPoint().mX) - board.mGrabOffsetX,
                       int(station->GetDropPoint().mY) - board.mGrabOffsetY);
        } else {
            Item* item = p.ItemOn(c.mStation, c.mType);
            ASSERT_NE(item, nullptr) << p.Describe();
            const std::optional<Point> point = KovaTest::ClickPoint(*item);
            ASSERT_TRUE(point.has_value());
            at = *point;
        }
    }
    // No item or drop target under the pointer glows for a click the step will refuse
    // (where only the kind of click is refused, the item is the right click's to take).
    mHarness->Send({0, KovaTest::InputEvent::Move, at.mX, at.mY, 0});
    mHarness->Tick();
    if (Tutorial().AllowsClick()) {
        EXPECT_FALSE(board.mHoveredItem && board.mHoveredItem->mBrightened) << "a glowing item";
        if (held) {
            EXPECT_FALSE(board.mHoveredStation && board.mHoveredStation->mHighlighted) << "a glowing drop target";
        }
    }
    mHarness->Press(at.mX, at.mY, c.mClick == 0 ? 1 : c.mClick);

    EXPECT_EQ(Tutorial().GetStep(), step);
    EXPECT_EQ(Tutorial().GetPendingStep(), pending);
    EXPECT_EQ(board.mHeld.Get(), held.Get());
    EXPECT_EQ(ErrorSounds(), errors + (c.mErrorSound ? 1 : 0));
    // The bubble says why, above the step's own words.
    if (const BubbleText* bubble = Tutorial().GetBubble()) {
        const std::string said = c.mReason < 0 ? words : GameStrings::Get(c.mReason).ToNarrow() + "\n" + words;
        EXPECT_EQ(bubble->mText, said);
    }
    if (c.mBubbleShakes) {
        // A muted player sees the refusal: the bubble swings to both sides, then stands where it stood.
        const std::set<int> shaking = LessonLeftEdges(*mHarness, Tutorial(), 45);
        EXPECT_TRUE(shaking.size() > 1 && *shaking.begin() < edge && *shaking.rbegin() > edge)
            << "left edges " << ::testing::PrintToString(shaking) << " around " << edge;
        EXPECT_EQ(LessonLeftEdges(*mHarness, Tutorial(), 20), std::set<int>{edge});
    }
    if (c.mClick == 0) {
        EXPECT_FALSE(board.mTipMeter->mTravelItem) << "the robot stays home";
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialRefusalTest, ::testing::ValuesIn(kRefusedCases), CaseName());

// Step 8 is passed by the right click that the left click was refused for.
TEST_F(TutorialLessonTest, Step8MovesOnByTheRightClick)
{
    StartLessonIn(1, "levels/kitchen_breakfast.xml", {"workstation", "tipmeter", "samples", "toaster"});
    ASSERT_FALSE(HasFatalFailure());
    ReachRightClickOnly(*mPlayer);
    ASSERT_FALSE(HasFatalFailure());
    mPlayer->RightClickHeld();
    EXPECT_EQ(Tutorial().GetPendingStep(), 9);
    EXPECT_FALSE(mHarness->mBoard->mHeld);
}

// The two ways the toaster lesson once left a player stuck. Two waffles stacked in the hand
// (a dish of two parts, but on no plate) no longer pass step 45's plate check; a plate with one
// slice where the customer wants two goes to the trash, and the exercise starts again.
TEST_F(TutorialLessonTest, ToasterLessonKeepsAWayForward)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    Board& board = *mHarness->mBoard;
    PlayToasterUpToTheLastSlice(p, 0);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    // The stacked waffles at step 45.
    Tutorial().SetStep(45, true);
    RefHandle<Item> stack = MakeCombinedItem(ITEM_Waffle, ITEM_Waffle);
    ASSERT_TRUE(stack && stack->IsComplex());
    board.SetHeldItem(stack.Get());
    Tutorial().OnHeldItemChanged();
    EXPECT_EQ(Tutorial().GetStep(), 45) << "two waffles are not a plate";
    EXPECT_FALSE(Tutorial().IsPending());
    // The plate with one waffle moves on, as the bubble asks.
    RefHandle<Item> plate = MakeCombinedItem(ITEM_PlateEntreeSmall, ITEM_Waffle);
    board.SetHeldItem(plate.Get());
    Tutorial().OnHeldItemChanged();
    EXPECT_EQ(Tutorial().GetStep(), 46);
    // At step 47 the customer wants two: the trash takes the plate and step 42 comes again.
    Tutorial().SetStep(47, true);
    ASSERT_TRUE(Tutorial().IsExpectedTarget(p.Named("trash")));
    p.DropOn("trash");
    EXPECT_FALSE(board.mHeld);
    EXPECT_TRUE(Tutorial().mRetrying);
    EXPECT_EQ(Tutorial().GetPendingStep(), 42);
    ASSERT_TRUE(p.WaitForStep(42));
    EXPECT_EQ(p.mTips, std::vector<int>{1703}) << "the lesson's tip is not shown again";
    // The exercise is played again from its start and the lesson ends.
    PlayToasterLesson(p, 42);
    ExpectLessonEnds(LESSON_TOASTER);
}

// Holding one batter, the player clicks the belt where the other lies: the lesson asks for
// one batter at a time, so the two change places rather than stack, and the lesson plays on
// in step to its end (two stacked batters once filled the toaster at "put it in the toaster").
TEST_F(TutorialLessonTest, ToasterLessonStaysInStepWhenTheOtherBatterIsClicked)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    PlayToasterUpToTheLastSlice(p, 0, true);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    PlayToasterLesson(p, 49);
    ExpectLessonEnds(LESSON_TOASTER);
    const std::list<int>& log = Tutorial().GetStepLog();
    EXPECT_NE(std::find(log.begin(), log.end(), 51), log.end()) << "the lesson's last step";
}

// Steps 39 to 43 of the toaster lesson: the second customer's first batter in the hand.
void ReachToasterSwap(KovaTest::LessonPlayer& p)
{
    TutorialMgr2& t = p.Tutorial();
    CookFirstItem(p, 39, "toaster");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(p.Take("toaster", t.mCookedType));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(42));
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    ASSERT_TRUE(p.WaitForStep(43));
}

// A newcomer at step 45 takes the plate onto the first golden waffle before the other batter went
// in: the toaster is empty. The bubble asks for the plate to go on the work table and the batter
// in, and the plate moves on once both waffles are on it; the last
// customer's bubble asks for the two batters the order needs, with the toaster empty.
TEST_F(TutorialLessonTest, ToasterLessonWaitsOnlyForWhatIsComing)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    TutorialMgr2& t = Tutorial();
    KovaTest::LessonReach reach(*mHarness->mBoard, t);
    std::vector<std::string> stranded;
    p.mOnStepReady = [&](int step) {
        if (std::string why = reach.WhyStranded(); !why.empty())
            stranded.push_back(std::to_string(step) + ": " + why);
    };
    ASSERT_NO_FATAL_FAILURE(ReachToasterSwap(p)) << p.Describe();
    ASSERT_TRUE(p.DropOnItem("belt", t.mRawType));
    ASSERT_TRUE(p.WaitForStep(44));
    p.DropOn("toaster");
    ASSERT_TRUE(p.WaitForStep(45));
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    ASSERT_TRUE(p.WaitForStep(46));
    EXPECT_EQ(reach.WhyStranded(), "") << "the other batter never went in";
    ASSERT_NE(t.GetBubble(), nullptr);
    EXPECT_EQ(t.GetBubble()->mText, GameStrings::Get(1758).ToNarrow());
    p.DropOn("workstation");
    ASSERT_FALSE(p.Holding(ITEM_TYPE_NONE)) << "the work table keeps the plate: " << p.Describe();
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    p.DropOn("toaster");
    ASSERT_NE(t.GetBubble(), nullptr);
    EXPECT_EQ(t.GetBubble()->mText, GameStrings::Get(StringId::kTutorialToastWaitAgain).ToNarrow()) << "it toasts";
    ASSERT_TRUE(p.TickUntil([&] { return p.ItemOn("toaster", t.mCookedType) != nullptr; }, 1000));
    EXPECT_EQ(t.GetBubble()->mText, GameStrings::Get(1762).ToNarrow()) << "it is golden";
    ASSERT_TRUE(p.Take("workstation", ITEM_Breakfast));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    ASSERT_TRUE(p.WaitForStep(47)) << p.Describe();
    p.DropOnCustomer();
    // The last customer of the exercise wants two: the toaster is empty, the bubble asks for both batters.
    ASSERT_TRUE(p.WaitForStep(48));
    EXPECT_EQ(p.ItemOn("toaster", ITEM_TYPE_NONE), nullptr);
    ASSERT_NE(t.GetBubble(), nullptr);
    EXPECT_NE(t.GetBubble()->mText.find("both batters"), std::string::npos) << t.GetBubble()->mText;
    EXPECT_EQ(stranded, std::vector<std::string>());
}

// "Right-click the finished fries to serve them" is taught at step 23; at the last customer
// (step 26) the same right click on the fries in the fryer serves them, as it does outside a
// lesson, and the lesson ends. The soda lesson's cola the same.
TEST_F(TutorialLessonTest, TheLastCustomerIsServedByTheRightClickTaught)
{
    for (const std::string lesson : {"Fries", "Soda"}) {
        SCOPED_TRACE(lesson);
        if (lesson == "Soda") {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(StartLesson(lesson));
        KovaTest::LessonPlayer& p = *mPlayer;
        PlayMachineLessonToPutBack(p);
        ASSERT_FALSE(HasFatalFailure()) << p.Describe();
        const std::string machine = Tutorial().mMachineName;
        p.DropOn(machine);
        ASSERT_TRUE(p.WaitForStep(26));
        ASSERT_TRUE(p.RightClick(machine, Tutorial().mOrderType)) << p.Describe();
        EXPECT_TRUE(p.TickUntil([&] { return !Tutorial().IsActive(); }, 2000)) << p.Describe();
    }
}

// --- What a newcomer tries first, taken where it cannot break the next step ---


// "Put it in the toaster" is what the toaster lesson teaches: holding the first batter for two
// waffles, the toaster takes it at once, the swap on the belt being only a way to change batters.
TEST_F(TutorialLessonTest, TheFirstOfTwoBattersGoesStraightIntoTheToaster)
{
    ScopedErrorSound sound;
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    ReachToasterSwap(p);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    const size_t errors = ErrorSounds();
    p.DropOn("toaster");
    EXPECT_EQ(ErrorSounds(), errors);
    EXPECT_FALSE(p.Holding(ITEM_TYPE_NONE)) << p.Describe();
    ASSERT_TRUE(p.WaitForStep(45)) << p.Describe();
    PlayToasterLesson(p, 45);
    ExpectLessonEnds(LESSON_TOASTER);
}

// A plate taken before the golden waffle it is for: put back where the player asks, and the
// lesson goes on from there.
struct EarlyPlateCase {
    const char* mName;
    int mStep;            // 41: the first customer's waffle toasting; 45: the second batter not in yet
    const char* mStation; // where the plate goes down again
};

const EarlyPlateCase kEarlyPlateCases[] = {
    {"BackOnTheBeltWhileTheFirstWaffleToasts", 41, "belt"},
    {"BackOnTheBeltBeforeTheSecondBatter", 45, "belt"},
    {"OnTheWorkTableBeforeTheSecondBatter", 45, "workstation"},
};

class TutorialEarlyPlateTest : public TutorialLessonTest, public ::testing::WithParamInterface<EarlyPlateCase> {};

TEST_P(TutorialEarlyPlateTest, GoesDownAndTheLessonPlaysOn)
{
    const EarlyPlateCase& c = GetParam();
    ScopedErrorSound sound;
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    TutorialMgr2& t = Tutorial();
    if (c.mStep == 41) {
        CookFirstItem(p, 39, "toaster");
    } else {
        ReachToasterSwap(p);
        ASSERT_FALSE(HasFatalFailure()) << p.Describe();
        p.DropOn("toaster");
        ASSERT_TRUE(p.WaitForStep(45)) << p.Describe();
    }
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    const size_t errors = ErrorSounds();
    p.DropOn(c.mStation);
    EXPECT_EQ(ErrorSounds(), errors);
    ASSERT_FALSE(p.Holding(ITEM_TYPE_NONE)) << p.Describe();
    EXPECT_NE(p.ItemOn(c.mStation, ITEM_PlateEntreeSmall), nullptr) << p.Describe();
    EXPECT_EQ(t.GetStep(), c.mStep);
    if (c.mStep == 41) {
        ASSERT_TRUE(p.Take("toaster", t.mCookedType));
        ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
        p.DropOnCustomer();
        PlayToasterLesson(p, 42);
    } else {
        ASSERT_TRUE(p.Take("belt", t.mRawType));
        p.DropOn("toaster");
        ASSERT_TRUE(p.Take(c.mStation, ITEM_PlateEntreeSmall));
        ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
        ASSERT_TRUE(p.TickUntil([&] { return t.GetStep() >= 46 && !t.IsPending(); })) << p.Describe();
        if (t.GetStep() == 46) {
            ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
        }
        ASSERT_TRUE(p.WaitForStep(47)) << p.Describe();
        p.DropOnCustomer();
        PlayToasterLesson(p, 46);
    }
    ExpectLessonEnds(LESSON_TOASTER);
    EXPECT_EQ(ErrorSounds(), errors);
}

INSTANTIATE_TEST_SUITE_P(Toaster, TutorialEarlyPlateTest, ::testing::ValuesIn(kEarlyPlateCases), CaseName());

// "Serve the plate!": the finished plate put down on the belt is refused (the step's belt takes
// nothing back), and the bubble says that comes later above the step's words.
TEST_F(TutorialLessonTest, TheBeltSaysWhyItTakesNothingBack)
{
    ScopedErrorSound sound;
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    TutorialMgr2& t = Tutorial();
    ReachToasterSwap(p);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    p.DropOn("toaster");
    ASSERT_TRUE(p.WaitForStep(45)) << p.Describe();
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    p.DropOn("toaster");
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    ASSERT_TRUE(p.TickUntil([&] { return t.GetStep() >= 46 && !t.IsPending(); })) << p.Describe();
    if (t.GetStep() == 46) {
        ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    }
    ASSERT_TRUE(p.WaitForStep(47)) << p.Describe();
    ASSERT_NE(t.GetBubble(), nullptr);
    const std::string words = t.GetBubble()->mText;
    const RefHandle<Item> plate = mHarness->mBoard->mHeld;
    ASSERT_TRUE(plate);
    const size_t errors = ErrorSounds();
    p.DropOn("belt");
    EXPECT_EQ(mHarness->mBoard->mHeld.Get(), plate.Get()) << p.Describe();
    EXPECT_EQ(ErrorSounds(), errors + 1);
    ASSERT_NE(t.GetBubble(), nullptr);
    EXPECT_EQ(t.GetBubble()->mText, GameStrings::Get(StringId::kTutorialRefusedLater).ToNarrow() + "\n" + words);
}

// A newcomer throws the box of "Put the box in the fryer" away: back at "Pick up an empty fries
// box", the fryer no longer glows as the place to put one, with nothing in the hand.
TEST_F(TutorialLessonTest, AThrownBoxLeavesTheFryerUnlit)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Fries"));
    KovaTest::LessonPlayer& p = *mPlayer;
    ASSERT_TRUE(p.WaitForStep(17));
    ASSERT_TRUE(p.Take("belt", Tutorial().mContainerType));
    ASSERT_TRUE(p.WaitForStep(18));
    Station* fryer = p.Named("fries");
    ASSERT_NE(fryer, nullptr);
    EXPECT_GT(fryer->mFlashTicks, 0) << "the step points at the fryer";
    p.DropOn("trash");
    ASSERT_TRUE(p.WaitForStep(17)) << p.Describe();
    EXPECT_FALSE(p.Holding(ITEM_TYPE_NONE));
    EXPECT_LE(fryer->mFlashTicks, 0) << "the fryer still blinks at \"Pick up an empty fries box\"";
    // The lesson points at it again when the new box is in the hand.
    ASSERT_TRUE(p.Take("belt", Tutorial().mContainerType));
    ASSERT_TRUE(p.WaitForStep(18));
    EXPECT_GT(fryer->mFlashTicks, 0);
}

// A lesson's customers pay nothing (the money and the guests stay as the level's): the paid
// bubble shows the mood and no tip that is never added.
TEST_F(TutorialLessonTest, ALessonsCustomerShowsNoTipItDoesNotPay)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    KovaTest::LessonPlayer& p = *mPlayer;
    Board& board = *mHarness->mBoard;
    Customer* customer = nullptr;
    ASSERT_TRUE(p.TickUntil([&] { return (customer = p.SeatedCustomer()) != nullptr; }));
    const RefHandle<Customer> held(customer);
    PlayFirstPlate(p);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    ASSERT_TRUE(p.TickUntil([&] { return held->mPrice > 0; })) << p.Describe();
    EXPECT_GT(held->mMood, 0);
    EXPECT_EQ(held->mTip, 0);
    EXPECT_EQ(board.mEarnings, 0);
}

// --- What the bubbles say of the clicks they take ---

// The bubble of a step, and its "_alt1" variant when the string table has one.
std::vector<int> BubbleTexts(int index)
{
    std::vector<int> texts{index};
    if (GameStrings::GetId(index + 1) == GameStrings::GetId(index) + "_alt1")
        texts.push_back(index + 1);
    return texts;
}

// A step that refuses plain clicks says that it wants a right click and shows the mouse with
// its right button lit; a step that takes only one of the two ovens says which one.
TEST_F(TutorialLessonTest, BubblesSayWhichClickAndWhichOven)
{
    int rightClickOnly = 0, oneOven = 0;
    for (int step = 2; step < TutorialMgr2::kEndStep; ++step) {
        const TutorialStep* row = FindTutorialStep(step);
        if (!row || row->mBubble == 0)
            continue;
        const std::string targets = row->mTargets;
        const bool noClick = (row->mFlags & STEP_NO_CLICK) != 0;
        const bool rightOven = targets.find("oven2") != std::string::npos && targets.find("oven1") == std::string::npos;
        rightClickOnly += noClick ? 1 : 0;
        oneOven += rightOven ? 1 : 0;
        for (int text : BubbleTexts(row->mBubble)) {
            const std::string said = GameStrings::Get(text).ToNarrow();
            if (noClick) {
                EXPECT_NE(said.find("Right-click"), std::string::npos) << step << ": " << said;
                EXPECT_GT(GameStrings::GetInt(text, "rx", 0), 0) << step << ": the right-click mouse is not shown";
            }
            if (rightOven) {
                EXPECT_NE(said.find("oven on the right"), std::string::npos) << step << ": " << said;
            }
        }
    }
    EXPECT_EQ(rightClickOnly, 2); // steps 34 and 49
    EXPECT_EQ(oneOven, 2);        // steps 30 and 34
}

// Every step's words against what its clicks take. An item is taken from a machine, the work
// table, the tip jar or the tray by a click on the item itself, not on the station around it:
// a step that takes from one says which item to click. A step whose words say to put the held
// item on the work table or into a machine lets that station take it.
// The bubbles a step picks by the hand and the board (mBubbleFor), besides its own.
const std::pair<int, std::vector<int>> kChosenBubbles[] = {
    {4, {StringId::kTutorialPlateBacon, StringId::kTutorialPlateOtherEgg, StringId::kTutorialPlateEggs}},
    {46, {1758, 1760, 1762}},
};

// The words of the items each station hands out in the lessons.
const std::pair<const char*, const char*> kStationItems[] = {
    {"oven1", "steak|chicken"}, {"oven2", "steak|chicken"},   {"@machine", "cola|fries"},
    {"toaster", "waffle|toast"}, {"workstation", "plate"},    {"tipmeter", "Tozzlebot"},
    {"samples", "tray"},
};

// The places the words name, and the stations that are those places.
const std::pair<const char*, const char*> kPlaces[] = {
    {"work table", "workstation"}, {"toaster", "toaster"},    {"oven", "oven1|oven2"},
    {"soda machine", "@machine"},  {"fryer", "@machine"},
};

std::vector<std::string> SplitNames(const std::string& names)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= names.size() && !names.empty()) {
        const size_t bar = std::min(names.find('|', start), names.size());
        out.push_back(names.substr(start, bar - start));
        start = bar + 1;
    }
    return out;
}

TEST_F(TutorialLessonTest, BubblesNameTheItemToClickAndThePlaceThatTakesIt)
{
    int takesFromStations = 0;
    for (int step = 2; step < TutorialMgr2::kEndStep; ++step) {
        const TutorialStep* row = FindTutorialStep(step);
        if (!row || row->mBubble == 0)
            continue;
        std::vector<int> strings{row->mBubble};
        if (row->mFriesBubble)
            strings.push_back(row->mFriesBubble);
        for (const auto& [chosenStep, chosen] : kChosenBubbles)
            if (chosenStep == step)
                strings.insert(strings.end(), chosen.begin(), chosen.end());
        const std::vector<std::string> sources = SplitNames(row->mSources), targets = SplitNames(row->mTargets);
        // The items a click may be on: those of every station the step names.
        std::string items;
        bool takesFromStation = false;
        for (const auto& [station, words] : kStationItems) {
            const bool source = std::find(sources.begin(), sources.end(), station) != sources.end();
            const bool target = std::find(targets.begin(), targets.end(), station) != targets.end();
            takesFromStation = takesFromStation || source;
            if (source || target)
                items += std::string(items.empty() ? "" : "|") + words;
        }
        takesFromStations += takesFromStation ? 1 : 0;
        const std::regex clickTheItem("click (the )?([a-z]+ )?(" + items + ")", std::regex::icase);
        for (int string : strings)
            for (int text : BubbleTexts(string)) {
                const std::string said = GameStrings::Get(text).ToNarrow();
                if (takesFromStation) {
                    EXPECT_TRUE(std::regex_search(said, clickTheItem))
                        << "step " << step << " takes from " << row->mSources << " without naming the item to click: "
                        << said;
                }
                for (const auto& [place, stations] : kPlaces) {
                    const std::regex putThere(std::string("(put|drop)[^.!?:]* (in|on) the ") + place, std::regex::icase);
                    if (!std::regex_search(said, putThere))
                        continue;
                    const std::vector<std::string> names = SplitNames(stations);
                    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                        return std::find(targets.begin(), targets.end(), name) != targets.end();
                    })) << "step " << step << " says to put it on the " << place << " and refuses it there: " << said;
                }
            }
    }
    // Steps 11, 19, 24, 26, 31, 35, 41, 45, 46, 48, 50, 59, 73, 76.
    EXPECT_EQ(takesFromStations, 14);
}

// --- Every step's answer to every click: taken, or refused with a reason true for the step ---

// One click a player may make at a step: a drop of the held item on a place (or a right click
// with it), or, with an empty hand, a click on an item a station holds or on the station
// beside its items.
struct AnswerProbe {
    std::string mPlace; // the station's name ("customer" for a customer); empty: where the mouse is
    int mButton = 1;    // 1 left, -1 right
    bool mSpace = false; // the right button's click made by the space key at the pointer
    Item* mItem = nullptr; // the item clicked, for a take
    bool mBeside = false;  // on the station beside its items
    bool mEmpty = false;   // on a station that holds no item
    std::optional<Point> mAt; // where a take or a click beside the items is pressed
    Station* mStation = nullptr; // the place a drop went to (a customer: that customer)
    std::string mAimedAt;        // the place a drop was aimed at
};

// The row names the place for the use: a drop among its targets (the belt also by its
// belt-drop flag), a take among its sources.
bool RowNames(const TutorialStep& row, const std::string& place, bool drop, const std::string& machine)
{
    if (drop && place == "belt" && (row.mFlags & STEP_BELT_DROPS))
        return true;
    for (std::string name : SplitNames(drop ? row.mTargets : row.mSources))
        if ((name == "@machine" ? machine : name) == place)
            return true;
    return false;
}

// A step of the lesson from `from` to `to` names the place for the use.
bool StepsName(int from, int to, const std::string& place, bool drop, const std::string& machine)
{
    for (int step = from; step <= to; ++step)
        if (const TutorialStep* row = FindTutorialStep(step); row && RowNames(*row, place, drop, machine))
            return true;
    return false;
}

// What a refusal may say, and when each is true: the reason's string and its test.
struct AnswerContext {
    const LessonRun& mRun;
    int mStep;
    const AnswerProbe& mProbe;
    Item* mHeld;
    const TutorialMgr2& mTutorial;
};

bool ReasonHolds(int reason, const AnswerContext& c)
{
    const TutorialStep& row = *FindTutorialStep(c.mStep);
    const std::string& place = c.mProbe.mPlace;
    const std::string& machine = c.mTutorial.mMachineName;
    const bool drop = c.mHeld != nullptr;
    const int first = c.mRun.mLog.front(), last = c.mRun.mLog[c.mRun.mLog.size() - 2];
    const bool later = StepsName(c.mStep + 1, last, place, drop, machine);
    // An oven's later steps put the raw item in: the cooked one never goes back.
    const bool cookedAtOven =
        drop && (place == "oven1" || place == "oven2") && c.mHeld->mType == c.mTutorial.mCookedType;
    const bool now = RowNames(row, place, drop, machine);
    const bool before = StepsName(first, c.mStep - 1, place, drop, machine);
    const bool rightClicks = (row.mFlags & STEP_RIGHT_CLICK) != 0;
    switch (reason) {
    case StringId::kTutorialRefusedLater:
        return later && !cookedAtOven;
    case StringId::kTutorialRefusedCooked:
        return later && cookedAtOven;
    case StringId::kTutorialRefusedNotNow:
        return !later && (now || before);
    case StringId::kTutorialRefusedWorkTable:
        return place == "workstation" && !later && !now && !before;
    case StringId::kTutorialRefusedAfterLesson:
        return place != "workstation" && !later && !now && !before;
    case StringId::kTutorialRefusedOtherOven:
        return place == "oven1" && RowNames(row, "oven2", drop, machine) && !now;
    case StringId::kTutorialRefusedRightClick:
        return (c.mProbe.mButton > 0 && (row.mFlags & STEP_NO_CLICK)) ||
               (place == "customer" && rightClicks && !RowNames(row, "customer", true, machine));
    case StringId::kTutorialRefusedLeftClick:
        return c.mProbe.mButton < 0 && !rightClicks;
    case StringId::kTutorialRefusedNoRightClickPlace:
        return c.mProbe.mButton < 0 && rightClicks;
    case StringId::kTutorialRefusedNotOrdered:
        if (auto* customer = dynamic_cast<Customer*>(c.mProbe.mStation))
            return drop && !customer->WantsItem(c.mHeld);
        return false;
    case StringId::kTutorialRefusedNoPlace:
        return drop && place != "belt" && (place.empty() || now);
    case StringId::kTutorialRefusedBeltNoRoom:
        return drop && place == "belt" && now;
    case StringId::kTutorialRefusedOffTheItem: // an empty station may get its item by the click
        return (c.mProbe.mBeside || c.mProbe.mEmpty) && !drop && now;
    case StringId::kTutorialRefusedNothingThere:
        return c.mProbe.mEmpty && !drop;
    default:
        return false;
    }
}

const int kRefusalReasons[] = {
    StringId::kTutorialRefusedWorkTable,      StringId::kTutorialRefusedLater,
    StringId::kTutorialRefusedRightClick,     StringId::kTutorialRefusedLeftClick,
    StringId::kTutorialRefusedNotNow,         StringId::kTutorialRefusedAfterLesson,
    StringId::kTutorialRefusedOtherOven,      StringId::kTutorialRefusedNotOrdered,
    StringId::kTutorialRefusedNoPlace,        StringId::kTutorialRefusedNoRightClickPlace,
    StringId::kTutorialRefusedOffTheItem,     StringId::kTutorialRefusedBeltNoRoom,
    StringId::kTutorialRefusedCooked,         StringId::kTutorialRefusedNothingThere,
};

// The reason the bubble's first line gives; -1 when it gives none.
int ReasonShown(const std::string& text)
{
    for (int reason : kRefusalReasons)
        if (text.rfind(GameStrings::Get(reason).ToNarrow() + "\n", 0) == 0)
            return reason;
    return -1;
}

// A probe took its click: the lesson was played on, and the next replay goes on from the next probe.
struct ProbeTaken {};

class TutorialAnswerTest : public TutorialLessonTest, public ::testing::WithParamInterface<LessonRun> {
protected:
    // What a refused click leaves as it was.
    struct State {
        Item* mHeld;
        int mStep, mPending;
        size_t mLog, mBelt;
        int mAutoMove;
        int mSamples; // on the held treat tray; -1: none held
        bool operator==(const State&) const = default;
    };
    State Now()
    {
        const Board& b = *mHarness->mBoard;
        const auto* tray = dynamic_cast<const SamplerItem*>(b.mHeld.Get());
        return {b.mHeld.Get(),
                Tutorial().GetStep(),
                Tutorial().GetPendingStep(),
                Tutorial().GetStepLog().size(),
                b.mBelt->mItems.size(),
                b.mAutoMoveTicks,
                tray ? tray->mTreatCount : -1};
    }

    static AnswerProbe Drop(const std::string& place, int button)
    {
        AnswerProbe probe;
        probe.mPlace = place;
        probe.mButton = button;
        return probe;
    }
    static AnswerProbe Space(AnswerProbe probe)
    {
        probe.mSpace = true;
        return probe;
    }
    static AnswerProbe Take(const std::string& place, int button, Item* item, bool beside, std::optional<Point> at)
    {
        AnswerProbe probe = Drop(place, button);
        probe.mItem = item;
        probe.mBeside = beside;
        probe.mAt = at;
        return probe;
    }
    // The clicks a player can make now, in a fixed order.
    std::vector<AnswerProbe> Probes()
    {
        Board& b = *mHarness->mBoard;
        std::vector<AnswerProbe> probes;
        if (b.mHeld) {
            for (const char* name : {"trash", "workstation", "belt", "toaster", "oven1", "oven2", "cola", "fries",
                                     "vanilla", "tipmeter", "samples"})
                if (mPlayer->Named(name))
                    probes.push_back(Drop(name, 1));
            if (mPlayer->SeatedCustomer())
                probes.push_back(Drop("customer", 1));
            probes.push_back(Drop("", -1));
            probes.push_back(Space(Drop("", -1)));
            return probes;
        }
        for (const RefHandle<Station>& station : b.mTargets) {
            if (station->mName == "customer")
                continue;
            for (Item* item : KovaTest::LessonPlayer::Offered(*station))
                if (const std::optional<Point> at = item ? KovaTest::ClickPoint(*item) : std::nullopt)
                    for (int button : {1, -1}) {
                        probes.push_back(Take(station->mName, button, item, false, at));
                        if (button < 0)
                            probes.push_back(Space(probes.back()));
                    }
            if (station.Get() == b.mBelt.Get())
                continue;
            std::vector<Item*> items;
            station->GetItems(items);
            if (const std::optional<Point> at = FreePoint(*station)) {
                probes.push_back(Take(station->mName, 1, nullptr, !items.empty(), at));
                probes.back().mEmpty = items.empty();
            }
        }
        return probes;
    }
    // A point on the station where no item lies: the first of a few inside its edges.
    std::optional<Point> FreePoint(Station& station)
    {
        const Rect r = station.GetRect();
        if (r.IsEmpty())
            return std::nullopt;
        for (const Point p : {Point(r.mX + 4, r.mY + r.mHeight / 2), Point(r.mX + r.mWidth - 5, r.mY + r.mHeight / 2),
                              Point(r.mX + r.mWidth / 2, r.mY + 4), Point(r.mX + r.mWidth / 2, r.mY + r.mHeight - 5)}) {
            Board& b = *mHarness->mBoard;
            if (p.mX < 0 || p.mY < 0 || p.mX >= b.mWidth || p.mY >= b.mHeight)
                continue; // a station parked off the board until its level
            const bool onItem = std::any_of(b.mTargets.begin(), b.mTargets.end(), [&](const RefHandle<Station>& s) {
                return static_cast<bool>(s->TakeItemAt(p.mX, p.mY, true));
            });
            if (!onItem)
                return p;
        }
        return std::nullopt;
    }
    // The station a drop at the mouse goes to: the nearest that takes the held item.
    Station* DropPlace()
    {
        Board& b = *mHarness->mBoard;
        Station* place = nullptr;
        float best = 1e30f;
        for (const RefHandle<Station>& station : b.mTargets) {
            float distance = 0.0f;
            if (station->CanAcceptItem(b.mHeld.Get(), &distance) && distance < best) {
                best = distance;
                place = station.Get();
            }
        }
        return place;
    }
    // Makes the probe's click; the place it went to is noted in the probe.
    void Make(AnswerProbe& probe)
    {
        Board& b = *mHarness->mBoard;
        if (probe.mSpace) {
            // The pointer rests where the player aims: on the item for a take.
            if (!probe.mAt) {
                mHarness->Send({0, KovaTest::InputEvent::Move, b.mMouseX, b.mMouseY, 0});
                mHarness->Tick();
            }
            mHarness->mApp.mWidgetManager->SetFocus(&b);
            mHarness->mApp.mWidgetManager->KeyChar(' ');
            return;
        }
        if (probe.mAt) {
            // Pressed in the tick the pointer found the item: belt items move on.
            if (!probe.mItem) {
                mHarness->Send({0, KovaTest::InputEvent::Move, probe.mAt->mX, probe.mAt->mY, 0});
                mHarness->Tick();
            }
            mHarness->Send({0, KovaTest::InputEvent::Down, probe.mAt->mX, probe.mAt->mY, probe.mButton});
            mHarness->Send({0, KovaTest::InputEvent::Up, probe.mAt->mX, probe.mAt->mY, probe.mButton});
            return;
        }
        if (probe.mButton < 0) {
            mHarness->Press(b.mMouseX, b.mMouseY, -1);
            return;
        }
        const FPoint p = probe.mPlace == "customer" ? mPlayer->SeatedCustomer()->GetDropPoint()
                         : probe.mPlace == "belt"   ? b.mBelt->PositionAt(static_cast<float>(b.mBelt->PointCount() / 2))
                                                    : mPlayer->Named(probe.mPlace)->GetDropPoint();
        const int x = int(p.mX) - b.mGrabOffsetX, y = int(p.mY) - b.mGrabOffsetY;
        mHarness->Send({0, KovaTest::InputEvent::Move, x, y, 0});
        mHarness->Tick();
        probe.mStation = DropPlace();
        probe.mAimedAt = probe.mPlace;
        probe.mPlace = probe.mStation ? probe.mStation->mName : std::string();
        mHarness->Press(x, y, 1);
    }
    // The item is the one a click at the probe's point is on: the hover scan finds it there,
    // or the belt holds it back from the lesson.
    bool UnderPointer(const AnswerProbe& probe)
    {
        Board& b = *mHarness->mBoard;
        mHarness->Send({0, KovaTest::InputEvent::Move, probe.mAt->mX, probe.mAt->mY, 0});
        mHarness->Tick();
        return b.mHoveredItem.Get() == probe.mItem ||
               (probe.mPlace == "belt" && !b.mHoveredItem && !Tutorial().AllowsItem(probe.mItem->mType));
    }
    static std::string Describe(const AnswerProbe& probe, Item* held)
    {
        std::string text = probe.mSpace ? "space key" : probe.mButton < 0 ? "right click" : "click";
        text += held ? " holding type " + std::to_string(held->mType) : " with an empty hand";
        text += probe.mBeside ? " beside the items of " : probe.mItem ? " on an item of " : probe.mEmpty ? " on the empty " : " on ";
        text += probe.mPlace.empty() ? std::string("the floor") : probe.mPlace;
        if (!probe.mAimedAt.empty() && probe.mAimedAt != probe.mPlace)
            text += " (aimed at " + probe.mAimedAt + ")";
        if (probe.mItem)
            text += " (type " + std::to_string(probe.mItem->mType) + ")";
        return text;
    }
    // Makes the step's probes from the next one not yet made; throws ProbeTaken when one is taken.
    void ProbeStep(const LessonRun& run, int step)
    {
        const TutorialStep* row = FindTutorialStep(step);
        if (!row || (!row->mBubble && !row->mBubbleFor))
            return;
        // The step's bubble stands open, as a player reads it before clicking.
        if (!mPlayer->TickUntil(
                [&] {
                    const BubbleText* bubble = Tutorial().GetBubble();
                    return bubble && bubble->mAge > 20 && !bubble->IsAnimating() && Tutorial().mClosingBubbles.empty();
                },
                400) ||
            Tutorial().GetStep() != step || Tutorial().IsPending())
            return;
        std::vector<AnswerProbe> probes = Probes();
        for (size_t& next = mNext[{step, -1}]; next < probes.size();) {
            const int index = int(next);
            if (Probe(run, step, probes[size_t(index)])) {
                // An item taken into the hand at the step: every place and button with it, then
                // the lesson is played again from its start.
                if (mHarness->mBoard->mHeld && Tutorial().GetStep() == step && !Tutorial().IsPending())
                    ProbeHolding(run, step, index);
                next = size_t(index) + 1;
                throw ProbeTaken{};
            }
            next = size_t(index) + 1;
        }
    }
    // The probes with the item the step's probe `taken` put in the hand.
    void ProbeHolding(const LessonRun& run, int step, int taken)
    {
        std::vector<AnswerProbe> probes = Probes();
        for (size_t& next = mNext[{step, taken}]; next < probes.size();)
            if (Probe(run, step, probes[next++]))
                throw ProbeTaken{};
    }
    // Makes the click and checks a refusal's words; true when the click was taken.
    bool Probe(const LessonRun& run, int step, AnswerProbe probe)
    {
        ++mMade;
        // Each probe starts from the step's own words, the bubble standing still: a refusal
        // shows by a new shake and its reason.
        (void)mPlayer->TickUntil([&] { return Tutorial().mNudgeTicks == 0; }, 100);
        Tutorial().ReshowStep();
        if (probe.mItem && !UnderPointer(probe))
            return false; // covered by another item, or not offered now (the tip jar not full)
        Item* held = mHarness->mBoard->mHeld.Get();
        const RefHandle<Item> keep(held);
        const State before = Now();
        const size_t errors = ErrorSounds();
        Make(probe);
        (void)mPlayer->TickUntil([&] { return mHarness->mBoard->mAutoMoveTicks <= 0; }, 60);
        if (!(Now() == before)) {
            ++mTaken;
            return true;
        }
        const bool refused = ErrorSounds() > errors || Tutorial().mNudgeTicks > 0;
        const BubbleText* bubble = Tutorial().GetBubble();
        const std::string said = bubble ? bubble->mText : std::string();
        const int reason = ReasonShown(said);
        const std::string where = "step " + std::to_string(step) + ", " + Describe(probe, held) + ": ";
        if (!refused) {
            mWrong.push_back(where + "neither taken nor refused");
        } else if (reason < 0) {
            mWrong.push_back(where + "refused without a reason: \"" + said + "\"");
        } else if (!ReasonHolds(reason, {run, step, probe, held, Tutorial()})) {
            mWrong.push_back(where + "the reason is not true there: \"" + said + "\"");
        }
        return false;
    }
    // Per step, and per take made at it (-1: the step's own probes), the first probe not yet made.
    std::map<std::pair<int, int>, size_t> mNext;
    size_t mMade = 0, mTaken = 0;
    std::vector<std::string> mWrong;
};

TEST_P(TutorialAnswerTest, EveryClickIsTakenOrRefusedWithATrueReason)
{
    const LessonRun& run = GetParam();
    ScopedErrorSound sound;
    bool finished = false;
    for (int replay = 0; replay < 200 && !finished; ++replay) {
        if (replay > 0) {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(StartRun(run));
        mPlayer->mOnStepReady = [&](int step) { ProbeStep(run, step); };
        try {
            run.mPlay(*mPlayer, 0);
            ASSERT_FALSE(HasFatalFailure()) << mPlayer->Describe();
            finished = true;
        } catch (const ProbeTaken&) {
        }
    }
    EXPECT_TRUE(finished) << "the probes never let the lesson end";
    if (run.mSeenBit) {
        EXPECT_GT(mMade, 0u);
    }
    EXPECT_EQ(mWrong, std::vector<std::string>());
    RecordProperty("clicks", std::to_string(mMade) + " made, " + std::to_string(mTaken) + " taken");
}

INSTANTIATE_TEST_SUITE_P(Lessons, TutorialAnswerTest, ::testing::ValuesIn(kLessonRuns), CaseName());

// --- The refusals and ways out a newcomer met, each in its own case ---

// Steps 39 to 47 of the toaster lesson: the last two-slice customer's step begins.
void ReachToasterLastPlate(KovaTest::LessonPlayer& p)
{
    TutorialMgr2& t = p.Tutorial();
    CookFirstItem(p, 39, "toaster");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(p.Take("toaster", t.mCookedType));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
    p.DropOnCustomer();
    PlayToasterSwap(p, false);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    PlayToasterFirstPlate(p);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(p.WaitForStep(48));
}

// At the last two-waffle customer a newcomer takes the first golden waffle onto the plate
// before the other batter went in: the toaster is empty. The bubble says so, and the plate
// waits where the player puts it (the work table or the belt) while the other batter toasts.
struct LastPlateCase {
    const char* mName;
    const char* mPlace;  // where the one-waffle plate waits
    bool mWaffleFirst;   // the second golden waffle is clicked first and dropped on the waiting plate
};

const LastPlateCase kLastPlateCases[] = {
    {"WorkTable", "workstation", false},
    {"Belt", "belt", false},
    {"WorkTableWaffleFirst", "workstation", true},
};

class TutorialLastPlateTest : public TutorialLessonTest, public ::testing::WithParamInterface<LastPlateCase> {};

TEST_P(TutorialLastPlateTest, AOneWafflePlateWaitsWhileTheOtherBatterToasts)
{
    const std::string place = GetParam().mPlace;
    ScopedErrorSound sound;
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    TutorialMgr2& t = Tutorial();
    ReachToasterLastPlate(p);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    p.DropOn("toaster");
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    ASSERT_NE(t.GetBubble(), nullptr);
    EXPECT_EQ(t.GetBubble()->mText, GameStrings::Get(1758).ToNarrow()) << "the toaster is empty";
    const size_t errors = ErrorSounds();
    p.DropOn(place);
    EXPECT_EQ(ErrorSounds(), errors) << place << " refused the plate";
    ASSERT_FALSE(p.Holding(ITEM_TYPE_NONE)) << p.Describe();
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    p.DropOn("toaster");
    ASSERT_TRUE(p.TickUntil([&] { return p.ItemOn("toaster", t.mCookedType) != nullptr; }, 1000));
    if (GetParam().mWaffleFirst) {
        ASSERT_TRUE(p.Take("toaster", t.mCookedType)) << p.Describe();
        ASSERT_NE(t.GetBubble(), nullptr);
        EXPECT_EQ(t.GetBubble()->mText, GameStrings::Get(1762).ToNarrow()) << "the waffle goes on the plate";
        ASSERT_TRUE(p.DropOnItem(place, ITEM_Breakfast)) << p.Describe();
        if (!p.Holding(ITEM_TYPE_NONE)) {
            ASSERT_TRUE(p.Take(place, ITEM_Breakfast)) << p.Describe();
        }
    } else {
        ASSERT_TRUE(p.Take(place, ITEM_Breakfast)) << p.Describe();
        ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    }
    ASSERT_NE(t.GetBubble(), nullptr);
    EXPECT_EQ(t.GetBubble()->mText, GameStrings::Get(1720).ToNarrow()) << "the full plate is served";
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(49)) << p.Describe();
    EXPECT_EQ(ErrorSounds(), errors);
}

INSTANTIATE_TEST_SUITE_P(Toaster, TutorialLastPlateTest, ::testing::ValuesIn(kLastPlateCases), CaseName());

// "Click the waffle in the toaster, put it on the plate and serve it", as step 41 taught: at the
// two-waffle customer the golden waffle is taken first and dropped on the plate on the belt.
TEST_F(TutorialLessonTest, TheGoldenWaffleIsTakenBeforeThePlateAsTaught)
{
    ScopedErrorSound sound;
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    TutorialMgr2& t = Tutorial();
    ReachToasterSwap(p);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    p.DropOn("toaster");
    ASSERT_TRUE(p.WaitForStep(45)) << p.Describe();
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    p.DropOn("toaster");
    const size_t errors = ErrorSounds();
    for (int waffle = 0; waffle < 2; ++waffle) {
        ASSERT_TRUE(p.Take("toaster", t.mCookedType)) << p.Describe();
        ASSERT_TRUE(p.Holding(t.mCookedType)) << "the golden waffle is refused: " << p.Describe();
        ASSERT_TRUE(p.DropOnItem("belt", waffle == 0 ? ITEM_PlateEntreeSmall : ITEM_Breakfast)) << p.Describe();
        if (waffle == 0) {
            // The plate with one waffle is back in the hand: down on the belt for the second.
            ASSERT_TRUE(p.WaitForStep(46)) << p.Describe();
            p.DropOn("belt");
            ASSERT_FALSE(p.Holding(ITEM_TYPE_NONE)) << p.Describe();
        }
    }
    ASSERT_TRUE(p.WaitForStep(47)) << p.Describe();
    EXPECT_EQ(ErrorSounds(), errors);
    p.DropOnCustomer();
    PlayToasterLesson(p, 48);
    ExpectLessonEnds(LESSON_TOASTER);
}

// Both waffles golden before either is taken: the one in the hand clicked on the other stacks
// them, and dropped on the plate the stack fills it at once. The lesson goes on to serving it.
TEST_F(TutorialLessonTest, BothGoldenWafflesTakenTogetherFillThePlate)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    TutorialMgr2& t = Tutorial();
    ReachToasterSwap(p);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    p.DropOn("toaster");
    ASSERT_TRUE(p.WaitForStep(45)) << p.Describe();
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    p.DropOn("toaster");
    auto* toaster = dynamic_cast<Toaster*>(p.Named("toaster"));
    ASSERT_NE(toaster, nullptr);
    ASSERT_TRUE(p.TickUntil([&] {
        std::vector<Item*> golden;
        toaster->GetItems(golden);
        return golden.size() == 2;
    }));
    ASSERT_TRUE(p.Take("toaster", t.mCookedType)) << p.Describe();
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType)) << p.Describe();
    ASSERT_TRUE(mHarness->mBoard->mHeld && mHarness->mBoard->mHeld->IsComplex()) << "a stack: " << p.Describe();
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall)) << p.Describe();
    ASSERT_TRUE(p.WaitForStep(47)) << "a full plate at \"put the other batter in too\": " << p.Describe();
    p.DropOnCustomer();
    PlayToasterLesson(p, 48);
    ExpectLessonEnds(LESSON_TOASTER);
}

// A thrown lesson item sends the exercise back; the bubble it goes back to says why, above
// its words: the robot brings the item again, or the order starts over with its customer.
TEST_F(TutorialLessonTest, AThrownItemSaysWhyTheLessonWentBack)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Fries"));
    KovaTest::LessonPlayer& p = *mPlayer;
    ASSERT_TRUE(p.WaitForStep(17));
    ASSERT_TRUE(p.Take("belt", Tutorial().mContainerType));
    ASSERT_TRUE(p.WaitForStep(18));
    p.DropOn("trash");
    ASSERT_TRUE(p.WaitForStep(17)) << p.Describe();
    ASSERT_NE(Tutorial().GetBubble(), nullptr);
    EXPECT_EQ(Tutorial().GetBubble()->mText,
              GameStrings::Get(StringId::kTutorialRetried).ToNarrow() + "\n" + GameStrings::Get(1665).ToNarrow());

    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    KovaTest::LessonPlayer& q = *mPlayer;
    ASSERT_TRUE(q.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(q.WaitForStep(3));
    q.DropOn("trash");
    ASSERT_TRUE(q.WaitForStep(2)) << q.Describe();
    ASSERT_TRUE(q.TickUntil([&] { return Tutorial().GetBubble() && Tutorial().GetBubble()->mAge > 0; }));
    EXPECT_EQ(Tutorial().GetBubble()->mText,
              GameStrings::Get(StringId::kTutorialRestarted).ToNarrow() + "\n" + GameStrings::Get(1649).ToNarrow());
}

// "While it toasts, put the other batter in too": a player who waits sees the bubble say the
// waffle is golden instead.
TEST_F(TutorialLessonTest, TheWhileItToastsBubbleSaysWhenTheWaffleIsGolden)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    TutorialMgr2& t = Tutorial();
    CookFirstItem(p, 39, "toaster");
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    ASSERT_TRUE(p.Take("toaster", t.mCookedType));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
    p.DropOnCustomer();
    PlayToasterSwap(p, false);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    ASSERT_TRUE(p.WaitForStep(45));
    ASSERT_TRUE(p.TickUntil([&] { return t.GetBubble() && t.GetBubble()->mAge > 0; }));
    if (!p.ItemOn("toaster", t.mCookedType)) {
        EXPECT_EQ(t.GetBubble()->mText, GameStrings::Get(1716).ToNarrow()) << "the batter toasts";
    }
    ASSERT_TRUE(p.TickUntil([&] { return p.ItemOn("toaster", t.mCookedType) != nullptr; }));
    p.Tick(2);
    ASSERT_NE(t.GetBubble(), nullptr);
    EXPECT_EQ(t.GetBubble()->mText, GameStrings::Get(StringId::kTutorialToastPlateGolden).ToNarrow());
}

// "Pick up the next cup while the machine works": a player who waits sees the bubble say the
// cola is ready instead.
TEST_F(TutorialLessonTest, TheNextCupBubbleSaysWhenTheColaIsDone)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Soda"));
    KovaTest::LessonPlayer& p = *mPlayer;
    ReachSodaServe(p);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    ASSERT_TRUE(p.Take("cola", ITEM_LargeCola));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(20));
    ASSERT_TRUE(p.Take("belt", ITEM_LargeDrinkCont));
    p.DropOn("cola");
    ASSERT_TRUE(p.WaitForStep(21));
    ASSERT_NE(Tutorial().GetBubble(), nullptr);
    EXPECT_EQ(Tutorial().GetBubble()->mText, GameStrings::Get(1672).ToNarrow()) << "the machine works";
    ASSERT_TRUE(p.TickUntil([&] { return p.ItemOn("cola", ITEM_LargeCola) != nullptr; }));
    p.Tick(2);
    ASSERT_NE(Tutorial().GetBubble(), nullptr);
    EXPECT_EQ(Tutorial().GetBubble()->mText, GameStrings::Get(StringId::kTutorialSodaNextDone).ToNarrow());
}

// The raw chicken taken to the left oven: the bubble says the lesson uses the right one, and
// opens clear of the chicken in the hand, whose picture would hide its words.
TEST_F(TutorialLessonTest, TheLeftOvenSaysWhichOvenClearOfTheHand)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Chicken"));
    KovaTest::LessonPlayer& p = *mPlayer;
    ASSERT_TRUE(p.WaitForStep(29));
    ASSERT_TRUE(p.Take("belt", ITEM_ChickenRaw));
    ASSERT_TRUE(p.WaitForStep(30));
    p.DropOn("oven1");
    Board& board = *mHarness->mBoard;
    ASSERT_TRUE(p.Holding(ITEM_ChickenRaw));
    const BubbleText* bubble = Tutorial().GetBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->mText, GameStrings::Get(StringId::kTutorialRefusedOtherOven).ToNarrow() + "\n" +
                                 GameStrings::Get(Tutorial().VariantText(1688)).ToNarrow());
    const Rect words(bubble->mX, bubble->mY, bubble->mWidth, bubble->mHeight);
    EXPECT_TRUE(words.Intersection(board.mHeld->GetHitRect()).IsEmpty())
        << "the chicken covers the bubble at " << bubble->mX << "," << bubble->mY;
}

// The cooked steak taken out of the oven goes on the plate: the oven a later step fills with
// the next raw steak refuses it as cooked, not as "that comes later".
TEST_F(TutorialLessonTest, TheOvenRefusesTheCookedItemAsCooked)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Steak"));
    KovaTest::LessonPlayer& p = *mPlayer;
    CookFirstItem(p, 29, "oven2");
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    ASSERT_TRUE(p.Take("oven2", Tutorial().mCookedType));
    ASSERT_TRUE(p.WaitForStep(32));
    p.DropOn("oven2");
    ASSERT_TRUE(p.Holding(Tutorial().mCookedType)) << p.Describe();
    ASSERT_NE(Tutorial().GetBubble(), nullptr);
    EXPECT_EQ(Tutorial().GetBubble()->mText, GameStrings::Get(StringId::kTutorialRefusedCooked).ToNarrow() + "\n" +
                                                 GameStrings::Get(Tutorial().VariantText(1692)).ToNarrow());
}

// At the last two-waffle customer the plate holds one waffle and the other batter toasts: the
// bubble asks to wait for it, the plate down or in the hand, and to add it once it is golden.
TEST_F(TutorialLessonTest, TheAddBubbleWaitsForTheWaffleStillToasting)
{
    ASSERT_NO_FATAL_FAILURE(StartLesson("Waffle"));
    KovaTest::LessonPlayer& p = *mPlayer;
    TutorialMgr2& t = Tutorial();
    ReachToasterLastPlate(p);
    ASSERT_FALSE(HasFatalFailure()) << p.Describe();
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    p.DropOn("toaster");
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    p.DropOn("workstation");
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    p.DropOn("toaster");
    const auto said = [&] { return t.GetBubble() ? t.GetBubble()->mText : std::string(); };
    const auto text = [&](int id) { return GameStrings::Get(t.VariantText(id)).ToNarrow(); };
    ASSERT_EQ(p.ItemOn("toaster", t.mCookedType), nullptr) << "the batter still toasts";
    EXPECT_EQ(said(), text(StringId::kTutorialToastWaitAgain)) << "the plate waits on the work table";
    ASSERT_TRUE(p.Take("workstation", ITEM_Breakfast)) << p.Describe();
    ASSERT_EQ(p.ItemOn("toaster", t.mCookedType), nullptr) << "the batter still toasts";
    EXPECT_EQ(said(), text(StringId::kTutorialToastWaitAdd)) << "the plate in the hand";
    ASSERT_TRUE(p.TickUntil([&] { return p.ItemOn("toaster", t.mCookedType) != nullptr; }, 1000));
    EXPECT_EQ(said(), text(1718)) << "the waffle is golden";
    p.DropOn("workstation");
    EXPECT_EQ(said(), text(1762)) << "the plate down, the waffle golden";
}

// --- Re-entering the current step ---

// What a re-entry must keep: the bubble, the permissions, and no second customer or item.
struct StepState {
    int mStep, mPending;
    std::string mBubble;
    std::array<std::string, 3> mSources;
    std::array<std::string, 4> mTargets;
    bool mRightClick, mClick;
    size_t mSeated, mWaiting, mQueued, mOnBelt;
    bool operator==(const StepState&) const = default;
};

StepState Snapshot(Board& board)
{
    TutorialMgr2& t = *board.mTutorial;
    size_t seated = 0;
    for (const CustomerSlot& slot : board.mSlots)
        seated += slot.HasCustomer() ? 1 : 0;
    return {t.GetStep(),
            t.GetPendingStep(),
            t.GetBubble() ? t.GetBubble()->mText : std::string(),
            t.mSources,
            t.mTargets,
            t.mAllowRightClick,
            t.mAllowClick,
            seated,
            t.mPendingCustomers.size(),
            board.mRobot->mQueue.size(),
            board.mBelt->mItems.size()};
}

struct ReentryCase {
    const char* mName;
    int mLesson;
    const char* mLayout;
    void (*mReach)(KovaTest::LessonPlayer&);
    bool mStringReload; // else a developer relayout
};

void ReachFirstStep(KovaTest::LessonPlayer& p) // step 2, its customer still on the way
{
    ASSERT_TRUE(p.WaitForStep(2));
    p.Tick(10);
}
void ReachTwoCustomers(KovaTest::LessonPlayer& p) // step 20: two customers were seated at once
{
    ReachSodaServe(p);
    ASSERT_TRUE(p.Take("cola", ITEM_LargeCola));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(20));
}

const ReentryCase kReentryCases[] = {
    {"RelayoutAtTheFirstStep", 1, "levels/kitchen_breakfast.xml", ReachFirstStep, false},
    {"StringReloadAtTheFirstStep", 1, "levels/kitchen_breakfast.xml", ReachFirstStep, true},
    {"RelayoutWithSeatedCustomers", 2, "levels/kitchen_lunch.xml", ReachTwoCustomers, false},
    {"StringReloadWithSeatedCustomers", 2, "levels/kitchen_lunch.xml", ReachTwoCustomers, true},
};

class TutorialReentryTest : public TutorialLessonTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(TutorialReentryTest, RepeatsTheBubbleAndSpawnsNothing)
{
    const ReentryCase& c = GetParam();
    StartLessonIn(c.mLesson, c.mLayout, {"cola", "fries", "toaster", "workstation", "tipmeter", "samples"});
    ASSERT_FALSE(HasFatalFailure());
    c.mReach(*mPlayer);
    ASSERT_FALSE(HasFatalFailure()) << mPlayer->Describe();
    Board& board = *mHarness->mBoard;
    const StepState before = Snapshot(board);
    const size_t logLength = Tutorial().GetStepLog().size();
    if (c.mStringReload) {
        gRebuildScreens = true;
        board.Update();
        gRebuildScreens = false;
    } else {
        board.RefreshLayoutAll();
    }
    EXPECT_TRUE(Snapshot(board) == before);
    EXPECT_EQ(Tutorial().GetStepLog().size(), logLength) << "a re-entry is not a new step";
    // The lesson still moves on as before: the customers come and are served.
    EXPECT_TRUE(mPlayer->TickUntil([&] { return mPlayer->SeatedCustomer() != nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialReentryTest, ::testing::ValuesIn(kReentryCases), CaseName());

// --- The reminder banners ---

struct BannerCase {
    const char* mName;
    int mPicture; // of a customer waiting in the queue; 0: none
    int mBanner;
};

const BannerCase kBannerCases[] = {
    {"Hints", 0, 1639},
    {"Annoying", 331, 1640},
    {"DogBag", 333, 1641},
};

class TutorialBannerTest : public TutorialLessonTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(TutorialBannerTest, FliesAndClearsItsFlag)
{
    const BannerCase& c = GetParam();
    TozzleProfile& profile = *mHarness->mApp.mProfile;
    profile.mSeenFlags = 0x7FFFFFFF;
    profile.mHintCounter = 2;
    profile.mAnnoyingTip = profile.mDogBagTip = true;
    AddKitchen("levels/kitchen_lunch.xml", {"cola", "tipmeter"});
    const int level = AddKitchen("levels/kitchen_lunch.xml", {"cola", "tipmeter"});
    KovaTest::ScriptedLevel& scripted = mHarness->mApp.mLevels[size_t(level)];
    auto build = scripted.mBuild;
    const int picture = c.mPicture;
    scripted.mBuild = [build, picture](Board& board) {
        build(board);
        if (picture)
            board.mQueue.front()->mType = picture - 313; // the picture follows the type
    };
    mHarness->Start(level);
    ASSERT_EQ(Tutorial().GetStep(), TutorialMgr2::kBannerStep);
    EXPECT_EQ(Tutorial().mBannerText, c.mBanner);
    EXPECT_EQ(Tutorial().mLesson, 0);
    KovaTest::LessonPlayer& p = *mPlayer;
    ASSERT_TRUE(p.WaitForStep(82));
    // The robot flies out, the plane tows the banner past, the robot comes back: then 30 ticks.
    ASSERT_TRUE(p.TickUntil([&] { return Tutorial().IsPending(); }, 6000));
    EXPECT_EQ(Tutorial().GetPendingStep(), TutorialMgr2::kEndStep);
    p.Tick(29);
    EXPECT_TRUE(Tutorial().IsActive());
    p.Tick(1);
    EXPECT_FALSE(Tutorial().IsActive());
    const std::list<int>& log = Tutorial().GetStepLog();
    EXPECT_EQ(std::vector<int>(log.begin(), log.end()), (std::vector<int>{81, 82, 83}));
    EXPECT_EQ(profile.mHintCounter == 0, c.mBanner == 1639);
    EXPECT_EQ(profile.mAnnoyingTip, c.mBanner != 1640);
    EXPECT_EQ(profile.mDogBagTip, c.mBanner != 1641);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TutorialBannerTest, ::testing::ValuesIn(kBannerCases), CaseName());

// --- The robot during a lesson ---

// With its queue empty the robot builds nothing from the level's orders while a lesson runs.
TEST_F(TutorialLessonTest, RobotBuildsNothingWithAnEmptyQueueDuringALesson)
{
    StartLessonIn(8, "levels/kitchen_lunch.xml", {"cola", "fries", "tipmeter"});
    ASSERT_FALSE(HasFatalFailure());
    Board& board = *mHarness->mBoard;
    ASSERT_TRUE(mPlayer->WaitForStep(59));
    board.ClearBeltAndRobot();
    ASSERT_TRUE(board.mRobot->mQueue.empty());
    mPlayer->Tick(600);
    EXPECT_TRUE(Tutorial().IsActive());
    EXPECT_TRUE(board.mBelt->mItems.empty());
}

} // namespace

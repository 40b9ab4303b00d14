// The lessons, step by step. Lessons begin at steps 2 (first level), 16
// (soda or fries machine), 28 (oven), 38 (toaster), 52 (right-click repeat),
// 57 (tip meter), 62 (robot upgrade) and 72 (samples); 81 and 82 fly a
// reminder banner; 83 ends whatever runs.

#include "game/board/TutorialScript.h"

#include "KovaAppFramework/resources/GameStrings.h"
#include "game/app/TozzleProfile.h"
#include "game/board/BannerPlane.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/ParticleMgr.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/ComplexItem.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/items/ItemTypes.h"
#include "game/items/LunchDishes.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/TipMeter.h"
#include "game/kitchen/Toaster.h"
#include "game/kitchen/TozzleTron.h"
#include "game/kitchen/TreatStation.h"
#include "game/resources/StringIds.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Kova {

namespace {

using T = TutorialMgr2;

constexpr int kServeDelay = 80;     // a served customer walks off before the next step
constexpr int kLessonEndDelay = 10; // the closing tip, then the lesson's end
constexpr int kCustomerDelay = 100; // a scripted customer arrives after the items
constexpr int kLessonStart = -1;    // TutorialAdvance::mDelay: the lesson start delay
constexpr int kLessonTitle = StringId::kTutorialTitleLesson;
constexpr int kDoneTitle = StringId::kTutorialTitleDone;

RefHandle<Item> Make(ItemType type, ItemType a = ITEM_TYPE_NONE, ItemType b = ITEM_TYPE_NONE,
                     ItemType c = ITEM_TYPE_NONE)
{
    return MakeCombinedItem(type, a, b, c);
}

RefHandle<Item> Sandwich(const char* code)
{
    return RefHandle<Item>(MakeSandwichFromCode(code).Get());
}

// The robot starts on its queue two ticks from now.
void StartRobotSoon(T& t)
{
    if (Board* board = t.GetBoard(); board && board->mRobot)
        board->mRobot->SetStartDelay(2);
}

// --- Lesson 1: the first level ---

void NewFirstPlate(T& t)
{
    t.ShowTip(1648, kLessonTitle, 0);
    RefHandle<Item> plate = Make(ITEM_PlateEntreeSmall, ITEM_EggFried, ITEM_Bacon, ITEM_EggFried);
    t.QueueDishParts(plate.Get());
    t.SpawnCustomer(plate.Get(), kCustomerDelay);
}

// The first plate's bubble names the parts it still lacks: a player may add
// the bacon or both eggs before the bubble first asks for them.
int PlateFinishBubble(const T& t)
{
    Item* held = t.GetBoard() ? t.GetBoard()->mHeld.Get() : nullptr;
    int eggs = 0, bacon = 0;
    if (held && held->IsComplex())
        for (const RefHandle<Item>& part : static_cast<ComplexItem*>(held)->mParts) {
            eggs += part && part->mType == ITEM_EggFried ? 1 : 0;
            bacon += part && part->mType == ITEM_Bacon ? 1 : 0;
        }
    if (bacon == 0)
        return eggs >= 2 ? StringId::kTutorialPlateBacon : 1651;
    return eggs >= 1 ? StringId::kTutorialPlateOtherEgg : StringId::kTutorialPlateEggs;
}

void NewSecondPlate(T& t)
{
    RefHandle<Item> plate = Make(ITEM_PlateEntreeSmall, ITEM_EggFried, ITEM_SausagePatty, ITEM_SausagePatty);
    t.QueueItem(plate.Get());
    RefHandle<Item> copy(plate->Clone());
    t.SpawnCustomer(copy.Get(), kCustomerDelay);
}

void NewWorkStation(T& t)
{
    t.ShowTip(1655, StringId::kTutorialTitleWorkTable, 0);
    RefHandle<Item> plate = Make(ITEM_PlateEntreeSmall, ITEM_EggFried);
    t.QueueItem(plate.Get());
}

// --- Lesson 2: the soda or fries machine ---

void PickMachineVariant(T& t)
{
    const bool soda = gForcedDrinkLesson == 1 ||
                      (gForcedDrinkLesson != 2 && t.GetBoard() && t.GetBoard()->FindStationByName("cola"));
    t.mDrinkLesson = soda;
    t.mContainerType = soda ? ITEM_LargeDrinkCont : ITEM_LargeSideCont;
    t.mOrderType = soda ? ITEM_LargeCola : ITEM_LargeFries;
    t.mMachineName = soda ? "cola" : "fries";
}

void NewMachine(T& t)
{
    t.ShowTip(1663, kLessonTitle, 0);
    for (int i = 0; i < 3; ++i)
        t.QueueType(t.mContainerType);
    StartRobotSoon(t);
    t.SpawnCustomer(Make(t.mOrderType).Get(), kCustomerDelay);
}

// "Pick up the next cup while the machine works": a player who waited finds the machine
// done, and the bubble says so rather than of a machine still at work.
int NextContainerBubble(const T& t)
{
    auto* machine =
        dynamic_cast<FillingStation*>(t.GetBoard() ? t.GetBoard()->FindStationByName(t.mMachineName) : nullptr);
    const bool done = machine && machine->GetProduct() && machine->IsDone();
    if (t.mDrinkLesson)
        return done ? StringId::kTutorialSodaNextDone : 1672;
    return done ? StringId::kTutorialFriesNextDone : 1673;
}

void NewMachineTwoCustomers(T& t)
{
    for (int i = 0; i < 2; ++i)
        t.SpawnCustomer(Make(t.mOrderType).Get(), 0);
}

// --- Lessons 512 and 1024: the oven and the toaster ---

void PickOvenPair(T& t)
{
    t.mRawType = t.mTextVariant ? ITEM_ChickenRaw : ITEM_SteakRaw;
    t.mCookedType = t.mTextVariant ? ITEM_ChickenGrilled : ITEM_SteakGrilled;
}

void PickToasterPair(T& t)
{
    t.mRawType = t.mTextVariant ? ITEM_Bread : ITEM_WaffleRaw;
    t.mCookedType = t.mTextVariant ? ITEM_Toast : ITEM_Waffle;
}

// A plate and the raw item on the belt; a customer wanting the plate with `cooked` cooked items.
void QueuePlateLesson(T& t, int cooked, int customerDelay)
{
    t.QueueType(ITEM_PlateEntreeSmall);
    for (int i = 0; i < cooked; ++i)
        t.QueueType(t.mRawType);
    const ItemType second = cooked > 1 ? t.mCookedType : ITEM_TYPE_NONE;
    t.SpawnCustomer(Make(ITEM_PlateEntreeSmall, t.mCookedType, second).Get(), customerDelay);
}

void NewOven(T& t)
{
    t.ShowTip(1685, kLessonTitle, 0);
    QueuePlateLesson(t, 1, kCustomerDelay);
}

void NewToaster(T& t)
{
    t.ShowTip(1703, kLessonTitle, 0);
    QueuePlateLesson(t, 1, kCustomerDelay);
}

void QueueRaw(T& t)
{
    t.QueueType(t.mRawType);
}

// A dish on the plate: the plate with something on it.
bool IsPlateDish(Item* item)
{
    if (!item || !item->IsComplex())
        return false;
    const auto& parts = static_cast<ComplexItem*>(item)->mParts;
    return std::any_of(parts.begin(), parts.end(),
                       [](const RefHandle<Item>& part) { return part && part->mType == ITEM_PlateEntreeSmall; });
}

// The plate in the hand holds a toasted item.
bool HoldsPlateDish(const T& t)
{
    return IsPlateDish(t.GetBoard() ? t.GetBoard()->mHeld.Get() : nullptr);
}

// "While it toasts, put the other batter in too": a player who waited finds the first item
// golden already, and the bubble says so rather than of an item still toasting.
int ToasterPlateBubble(const T& t)
{
    auto* toaster = dynamic_cast<Toaster*>(t.GetBoard() ? t.GetBoard()->FindStationByName("toaster") : nullptr);
    return toaster && toaster->mDoneCount > 0 ? StringId::kTutorialToastPlateGolden : 1716;
}

// The second toasted item goes on the plate. A player who took the first one onto the
// plate before the other raw item went in finds the toaster empty: the bubble then asks
// for the other item to go in, rather than for a toasted item that is not coming.
int ToasterAddBubble(const T& t)
{
    Item* held = t.GetBoard() ? t.GetBoard()->mHeld.Get() : nullptr;
    if (IsPlateDish(held) && static_cast<ComplexItem*>(held)->mParts.size() >= 3)
        return 1720; // both toasted items are on: serve the plate
    if (held && held->mType == t.mCookedType)
        return 1762; // the toasted item in the hand goes on the plate with a click on it
    auto* toaster = dynamic_cast<Toaster*>(t.GetBoard() ? t.GetBoard()->FindStationByName("toaster") : nullptr);
    const bool plate = HoldsPlateDish(t);
    if (toaster && toaster->mDoneCount > 0)
        return plate ? 1718 : 1762; // take the toasted item; pick the plate up again for it
    if (toaster && toaster->mEmptyCount < Toaster::kSlots) // the other item still toasts: wait for it
        return plate ? StringId::kTutorialToastWaitAdd : StringId::kTutorialToastWaitAgain;
    return plate ? 1758 : 1760; // put the plate down, then toast the other item
}

// A plate holding a toasted item lies on the work table or the belt.
bool PlateDishPutDown(const T& t)
{
    Board* board = t.GetBoard();
    std::vector<Item*> items;
    if (Station* table = board ? board->FindStationByName("workstation") : nullptr)
        table->GetItems(items);
    if (board && board->mBelt)
        board->mBelt->GetItems(items);
    return std::any_of(items.begin(), items.end(), [](Item* item) { return IsPlateDish(item); });
}

// The last two-slice customer: the same help as at the first one once a plate holds a
// toasted item (taken before the other raw item went in, the toaster is empty).
int ToasterRestBubble(const T& t)
{
    return HoldsPlateDish(t) || PlateDishPutDown(t) ? ToasterAddBubble(t) : 1722;
}

void NewTwoSlices(T& t)
{
    QueuePlateLesson(t, 2, kCustomerDelay);
}

void NewTwoSlicesSoon(T& t)
{
    QueuePlateLesson(t, 2, 50);
}

void NewLastSlice(T& t)
{
    QueuePlateLesson(t, 1, 50);
}

// --- Lesson 256: right-click repeat ---

void NewSandwiches(T& t)
{
    t.ShowTip(1729, kLessonTitle, 0);
    for (int i = 0; i < 3; ++i)
        t.QueueItem(Sandwich("bc").Get());
    t.SpawnCustomer(Sandwich("bc").Get(), kCustomerDelay);
}

void NewTwoSandwichCustomers(T& t)
{
    for (int i = 0; i < 2; ++i)
        t.SpawnCustomer(Sandwich("bc").Get(), 0);
}

void NewRepeatDone(T& t)
{
    t.ShowTip(1733, kDoneTitle, 0);
    if (TozzleProfile* profile = t.GetProfile())
        profile->SetRepeatTipPending(false);
}

// --- Lesson 64: the tip meter ---

void NewTipMeter(T& t)
{
    t.DelayedStep(59, 150);
    t.ShowTip(1734, kLessonTitle, 0);
    Customer* customer = t.SpawnCustomer(Make(ITEM_LargeCola).Get(), kCustomerDelay, Make(ITEM_LargeFries).Get());
    if (customer) {
        customer->AddOrderItem(Sandwich("b").Get(), false);
        customer->AddOrderItem(Sandwich("bc").Get(), false);
    }
    for (ItemType type : {ITEM_BottomBun, ITEM_TopBun, ITEM_BeefPatty, ITEM_LargeDrinkCont, ITEM_BeefPatty, ITEM_TopBun,
                          ITEM_LargeSideCont, ITEM_Cheese, ITEM_BottomBun})
        t.QueueType(type);
    StartRobotSoon(t);
}

void FillTipMeter(T& t)
{
    if (Board* board = t.GetBoard(); board && board->mTipMeter)
        board->mTipMeter->ShowFull(20);
}

// --- Lesson 2048: the robot upgrade ---

void TakeTipMeterFill(T& t)
{
    Board* board = t.GetBoard();
    t.mTipMeterWasFull = board && board->mTipMeter && board->mTipMeter->TakeFill();
}

void NewRobotUpgrade(T& t)
{
    t.DelayedStep(64, 150);
    t.ShowTip(1738, kLessonTitle, 0);
    const std::pair<const char*, ItemType> orders[] = {
        {"bcl", ITEM_LargeCola}, {"kla", ITEM_LargeFries}, {"bcbcl", ITEM_LargeVanillaSundae}};
    for (const auto& [code, side] : orders) {
        RefHandle<Item> sandwich = Sandwich(code);
        t.SpawnCustomer(sandwich.Get(), kCustomerDelay, Make(side).Get());
        t.QueueDishParts(sandwich.Get());
    }
    for (ItemType type : {ITEM_LargeCola, ITEM_LargeVanillaSundae, ITEM_LargeFries})
        t.QueueType(type);
    StartRobotSoon(t);
}

// --- Lesson 128: the treat tray ---

void NewSamples(T& t)
{
    t.ShowTip(1742, kLessonTitle, 0);
    if (Customer* customer = t.SpawnCustomer(Sandwich("b").Get(), 10)) {
        customer->SetPatience(3000, 800);
        customer->mStartCounter = 2500;
    }
}

void NewSampleSandwich(T& t)
{
    t.QueueItem(Sandwich("b").Get());
}

void NewTreats(T& t)
{
    if (Board* board = t.GetBoard(); board && board->mTreatTray)
        board->mTreatTray->AddTreats(nullptr, 3);
}

// --- Reminder banners ---

void NewBanner(T& t)
{
    Board* board = t.GetBoard();
    if (!board)
        return;
    RefHandle<TBExit> exit(new TBExit(board, GameStrings::Get(t.mBannerText).ToNarrow(), true));
    exit->mFromY -= 10;
    exit->mToY -= 10;
    board->GetParticleMgr().AddParticle(exit.Get());
}

template <int Text, int Title, int Justify = 0> void Tip(T& t)
{
    t.ShowTip(Text, Title, Justify);
}

constexpr unsigned RC = STEP_RIGHT_CLICK;
constexpr unsigned LEFT = STEP_LEFT_ALIGNED;
constexpr unsigned ON_DROP = STEP_ADVANCE_ON_DROP;
constexpr unsigned ON_TAKE = STEP_ADVANCE_ON_TAKE;
constexpr unsigned ON_SERVE = STEP_ADVANCE_ON_SERVE;
constexpr unsigned RAW = STEP_RAW_ONLY;
constexpr unsigned ROBOT2 = STEP_ROBOT_DELAY;
constexpr unsigned PICK = STEP_PICK_UP;

constexpr TutorialAdvance Held(int next)
{
    return {TRIGGER_HELD_CHANGED, next, 0};
}
constexpr TutorialAdvance Holding(int next)
{
    return {TRIGGER_HOLDING, next, 0};
}
constexpr TutorialAdvance HoldingPlate(int next)
{
    return {TRIGGER_HOLDING_PLATE, next, 0};
}
constexpr TutorialAdvance Served(int next, int delay = 0)
{
    return {TRIGGER_SERVED, next, delay};
}
constexpr TutorialAdvance AtOnce(int next, int delay)
{
    return {TRIGGER_AT_ONCE, next, delay};
}
constexpr TutorialAdvance End()
{
    return AtOnce(TutorialMgr2::kEndStep, kLessonEndDelay);
}

// clang-format off
const TutorialStep kSteps[] = {
    // Lesson 1: building and serving a breakfast plate, the work station, the belt, the trash.
    // The plate is asked for first: an egg taken before it keeps this bubble, since the next
    // bubble tells to add an egg to the plate held. A click on the plate then puts the egg on it.
    {.mStep = 2, .mBubble = 1649, .mFlags = PICK, .mSources = "belt", .mTargets = "belt", .mBubbleDelay = 120,
     .mNew = NewFirstPlate, .mAdvances = {HoldingPlate(3)}},
    {.mStep = 3, .mBubble = 1650, .mSources = "belt", .mTargets = "belt",
     .mAdvances = {{{TRIGGER_DISH_2_OR_MORE, 4, 0}}}},
    {.mStep = 4, .mBubble = 1651, .mSources = "belt", .mTargets = "belt", .mBubbleFor = PlateFinishBubble,
     .mAdvances = {{{TRIGGER_DISH_EXACTLY_4, 5, 0}}}},
    {.mStep = 5, .mBubble = 1652, .mFlags = RC, .mTargets = "customer", .mAdvances = {Served(6)}},
    {.mStep = 6, .mAdvances = {AtOnce(7, 80)}},
    {.mStep = 7, .mBubble = 1653, .mFlags = RC | PICK, .mSources = "belt", .mBubbleDelay = 120, .mNew = NewSecondPlate,
     .mAdvances = {Holding(8), Served(9, kServeDelay)}},
    {.mStep = 8, .mBubble = 1654, .mFlags = RC | LEFT, .mAdvances = {Served(9, kServeDelay)}},
    {.mStep = 9, .mBubble = 1656, .mFlags = PICK, .mSources = "belt", .mBubbleDelay = 120, .mNew = NewWorkStation,
     .mAdvances = {Holding(10)}},
    {.mStep = 10, .mBubble = 1657, .mFlags = ON_DROP, .mTargets = "workstation", .mFlash = "workstation"},
    {.mStep = 11, .mBubble = 1658, .mFlags = ON_TAKE, .mSources = "workstation"},
    {.mStep = 12, .mBubble = 1659, .mFlags = STEP_BELT_DROPS | ON_DROP, .mTargets = "belt", .mFlash = "belt"},
    {.mStep = 13, .mBubble = 1660, .mFlags = ON_TAKE, .mSources = "belt"},
    {.mStep = 14, .mBubble = 1661, .mTargets = "trash", .mFlash = "trash",
     .mAdvances = {{{TRIGGER_TRASHED, 15, 100}}}},
    {.mStep = 15, .mNew = Tip<1662, kDoneTitle>, .mAdvances = {End()}},

    // Lesson 2: the soda machine, or the fries machine in a kitchen without one.
    {.mStep = 16, .mEnter = PickMachineVariant, .mAdvances = {AtOnce(17, kLessonStart)}},
    {.mStep = 17, .mBubble = 1664, .mFriesBubble = 1665, .mFlags = PICK, .mSources = "belt", .mBubbleDelay = 120,
     .mNew = NewMachine, .mAdvances = {Holding(18)}},
    {.mStep = 18, .mBubble = 1666, .mFriesBubble = 1667, .mTargets = "@machine", .mFlash = "@machine",
     .mAdvances = {{{TRIGGER_LOADED, 0, 0}, {TRIGGER_DONE, 19, 0}}}},
    {.mStep = 19, .mBubble = 1668, .mFriesBubble = 1669, .mFlags = RC, .mSources = "@machine",
     .mTargets = "customer", .mAdvances = {Served(20, kServeDelay)}},
    {.mStep = 20, .mBubble = 1670, .mFriesBubble = 1671, .mFlags = PICK, .mSources = "belt", .mTargets = "@machine",
     .mBubbleDelay = 30, .mNew = NewMachineTwoCustomers, .mAdvances = {{{TRIGGER_LOADED, 21, 0}}}},
    {.mStep = 21, .mBubble = 1672, .mFriesBubble = 1673, .mFlags = PICK, .mSources = "belt",
     .mBubbleFor = NextContainerBubble, .mAdvances = {Holding(22)}},
    {.mStep = 22, .mBubble = 1674, .mFriesBubble = 1675, .mTargets = "@machine",
     .mAdvances = {{{TRIGGER_LOADED, 23, 0}}}},
    // A box that went into an empty machine (its stand-in, after the box before it was thrown
    // away) hands nothing back: the fries are then taken from the machine when they are done.
    {.mStep = 23, .mBubble = 1676, .mFriesBubble = 1677, .mFlags = RC | LEFT,
     .mAdvances = {Served(24), {TRIGGER_EMPTY_HAND, 24, 0}}},
    {.mStep = 24, .mBubble = 1678, .mFriesBubble = 1679, .mSources = "@machine", .mAdvances = {Holding(25)}},
    {.mStep = 25, .mBubble = 1680, .mFriesBubble = 1681, .mTargets = "@machine", .mFlash = "@machine",
     .mAdvances = {Held(26)}},
    // The customer is a target here: with none, the cola taken could not be served and the lesson stalled.
    // The right click of step 23 serves here too, as it does outside the lesson.
    {.mStep = 26, .mBubble = 1682, .mFriesBubble = 1683, .mFlags = LEFT | RC, .mSources = "@machine",
     .mTargets = "customer", .mAdvances = {Served(27, kServeDelay)}},
    {.mStep = 27, .mNew = Tip<1684, kDoneTitle>, .mAdvances = {End()}},

    // Lesson 512: the oven (steak, or chicken with the text variant).
    {.mStep = 28, .mEnter = PickOvenPair, .mAdvances = {AtOnce(29, kLessonStart)}},
    {.mStep = 29, .mBubble = 1686, .mFlags = RAW | RC | ON_TAKE | ROBOT2 | PICK, .mSources = "belt", .mBubbleDelay = 120,
     .mNew = NewOven},
    {.mStep = 30, .mBubble = 1688, .mFlags = RC | ON_DROP, .mTargets = "oven2", .mFlash = "oven2",
     .mAdvanceDelay = 100},
    {.mStep = 31, .mBubble = 1690, .mFlags = ON_TAKE, .mSources = "oven2"},
    {.mStep = 32, .mBubble = 1692, .mFlags = ON_TAKE, .mTargets = "belt"},
    {.mStep = 33, .mBubble = 1694, .mFlags = RC | ON_DROP, .mTargets = "customer"},
    {.mStep = 34, .mBubble = 1696, .mFlags = LEFT | RC | STEP_NO_CLICK | ON_DROP | PICK, .mSources = "belt",
     .mTargets = "oven2", .mAdvanceDelay = 100, .mBubbleDelay = 120, .mNew = QueueRaw},
    {.mStep = 35, .mBubble = 1698, .mFlags = ON_TAKE, .mSources = "oven2|oven1"},
    {.mStep = 36, .mBubble = 1700, .mFlags = STEP_ADVANCE_ON_TRASH, .mTargets = "trash", .mFlash = "trash",
     .mAdvanceDelay = 100},
    {.mStep = 37, .mNew = Tip<1702, kDoneTitle>, .mAdvances = {End()}},

    // Lesson 1024: the toaster (waffles, or toast with the text variant).
    {.mStep = 38, .mEnter = PickToasterPair, .mAdvances = {AtOnce(39, kLessonStart)}},
    {.mStep = 39, .mBubble = 1704, .mFlags = RAW | RC | ON_TAKE | ROBOT2 | PICK, .mSources = "belt", .mBubbleDelay = 120,
     .mNew = NewToaster},
    {.mStep = 40, .mBubble = 1706, .mFlags = RC | ON_DROP, .mTargets = "toaster", .mFlash = "toaster",
     .mAdvanceDelay = 100},
    // The belt takes back what the player picked up too early: the plate before the golden item.
    {.mStep = 41, .mBubble = 1708, .mFlags = RC | STEP_BELT_DROPS | ON_SERVE, .mSources = "toaster|belt",
     .mTargets = "customer|belt|toaster"},
    {.mStep = 42, .mBubble = 1710, .mFlags = RAW | ON_TAKE | PICK, .mSources = "belt", .mBubbleDelay = 120,
     .mNew = NewTwoSlices},
    // The belt takes the slice back and gives the other: without both the step could never be passed.
    // The toaster takes it at once, as the lesson teaches: the step after next follows.
    {.mStep = 43, .mBubble = 1712, .mFlags = RAW | STEP_BELT_DROPS | ON_TAKE, .mSources = "belt",
     .mTargets = "belt|toaster", .mAdvances = {{{TRIGGER_LOADED, 45, 0}}}},
    {.mStep = 44, .mBubble = 1714, .mFlags = RC | ON_DROP, .mTargets = "toaster", .mFlash = "toaster"},
    // The plate from the belt takes the toasted slice at the toaster, and the other slice goes in
    // beside it: with only raw slices from the belt and no toaster, no dish could be held. A plate
    // picked up before the other slice went in goes back on the belt or waits on the work table.
    // The toasted slice may be clicked first and dropped on the plate, as step 41 taught; with both
    // toasted by then the toaster hands out the two together, and the plate is full at once.
    {.mStep = 45, .mBubble = 1716, .mFlags = PICK | STEP_BELT_DROPS, .mSources = "belt|workstation|toaster",
     .mTargets = "belt|toaster|workstation", .mBubbleFor = ToasterPlateBubble, .mNew = NewTwoSlicesSoon,
     .mAdvances = {{{TRIGGER_DISH_EXACTLY_2, 46, 0}, {TRIGGER_DISH_EXACTLY_3, 47, 0}}}},
    // The plate moves on once it holds both toasted items. The work table keeps the plate while the
    // other raw item goes in, for a player who took the first toasted item before that.
    {.mStep = 46, .mBubble = 1718, .mFlags = STEP_BELT_DROPS, .mSources = "belt|workstation|toaster",
     .mTargets = "toaster|workstation|belt", .mFlash = "toaster", .mBubbleFor = ToasterAddBubble,
     .mAdvances = {{{TRIGGER_DISH_EXACTLY_3, 47, 0}}}},
    {.mStep = 47, .mBubble = 1720, .mFlags = RC | ON_SERVE, .mTargets = "customer|belt", .mAdvanceDelay = 100},
    // The second two-slice customer, with the first one's help: a plate that took its first slice
    // before the other went in waits on the work table or the belt while the toaster is fed.
    {.mStep = 48, .mBubble = 1722, .mFlags = RC | ON_SERVE | PICK | STEP_BELT_DROPS,
     .mSources = "toaster|belt|workstation", .mTargets = "customer|toaster|belt|workstation", .mAdvanceDelay = 100,
     .mBubbleFor = ToasterRestBubble},
    {.mStep = 49, .mBubble = 1724, .mFlags = LEFT | RAW | RC | STEP_NO_CLICK | ON_DROP | PICK, .mSources = "belt",
     .mTargets = "belt", .mAdvanceDelay = 100, .mBubbleDelay = 120, .mNew = NewLastSlice},
    {.mStep = 50, .mBubble = 1726, .mFlags = RC | ON_SERVE, .mSources = "toaster|belt",
     .mTargets = "customer|toaster|belt", .mAdvanceDelay = 100},
    {.mStep = 51, .mNew = Tip<1728, kDoneTitle, -1>, .mAdvances = {End()}},

    // Lesson 256: repeating the last item with the right click.
    {.mStep = 52, .mAdvances = {AtOnce(53, kLessonStart)}},
    {.mStep = 53, .mBubble = 1730, .mFlags = ROBOT2 | PICK, .mSources = "belt", .mBubbleDelay = 120, .mNew = NewSandwiches,
     .mAdvances = {Held(54)}},
    // "Serve it to the customer": a click on the customer is taken as well as the right click.
    {.mStep = 54, .mBubble = 1731, .mFlags = LEFT | RC, .mSources = "belt", .mTargets = "customer",
     .mAdvances = {Served(55, kServeDelay)}},
    {.mStep = 55, .mBubble = 1732, .mFlags = LEFT | RC | PICK, .mSources = "belt", .mNew = NewTwoSandwichCustomers,
     .mAdvances = {{{TRIGGER_SECOND_SERVE, 56, kServeDelay}}}},
    {.mStep = 56, .mNew = NewRepeatDone, .mAdvances = {End()}},

    // Lesson 64: the tip meter and its robot helper.
    {.mStep = 57, .mAdvances = {AtOnce(58, kLessonStart)}},
    {.mStep = 58, .mNew = NewTipMeter},
    {.mStep = 59, .mBubble = 1735, .mSources = "tipmeter", .mFlash = "tipmeter", .mNew = FillTipMeter,
     .mAdvances = {Held(60)}},
    {.mStep = 60, .mBubble = 1736, .mTargets = "customer",
     .mAdvances = {Held(0), {TRIGGER_CUSTOMER_LEFT, 61, 0}}},
    {.mStep = 61, .mNew = Tip<1737, kDoneTitle>, .mAdvances = {End()}},

    // Lesson 2048: the robot helper upgrade.
    {.mStep = 62, .mEnter = TakeTipMeterFill, .mAdvances = {AtOnce(63, 0)}},
    {.mStep = 63, .mNew = NewRobotUpgrade},
    {.mStep = 64, .mBubble = 1739, .mFlags = STEP_EXPECT_TIP_METER | STEP_NO_ROBOT_HELPER, .mFlash = "tipmeter",
     .mNew = FillTipMeter},
    {.mStep = 65, .mFlags = ON_SERVE},
    {.mStep = 66, .mFlags = ON_SERVE},
    {.mStep = 67, .mFlags = ON_SERVE, .mAdvanceDelay = 40},
    {.mStep = 68, .mBubble = 1740, .mFlags = RC | ON_SERVE | PICK, .mSources = "belt", .mTargets = "customer"},
    {.mStep = 69, .mFlags = RC | ON_SERVE | PICK, .mSources = "belt", .mTargets = "customer"},
    {.mStep = 70, .mFlags = RC | ON_SERVE | PICK, .mSources = "belt", .mTargets = "customer", .mAdvanceDelay = 80},
    {.mStep = 71, .mNew = Tip<1741, kDoneTitle, -1>, .mAdvances = {End()}},

    // Lesson 128: the treat tray's samples.
    {.mStep = 72, .mAdvances = {AtOnce(73, kLessonStart)}},
    {.mStep = 73, .mBubble = 1743, .mSources = "samples", .mFlash = "samples", .mFlashDelay = 70, .mBubbleDelay = 70,
     .mNew = NewSamples, .mAdvances = {Held(74)}},
    {.mStep = 74, .mBubble = 1744, .mTargets = "customer", .mAdvances = {Held(75)}},
    {.mStep = 75, .mBubble = 1745, .mFlags = RC, .mTargets = "samples", .mFlash = "samples", .mAdvances = {Held(76)}},
    {.mStep = 76, .mBubble = 1746, .mSources = "samples", .mTargets = "customer", .mFlash = "samples",
     .mAdvances = {{{TRIGGER_SAMPLER_LOW, 77, 0}}}},
    // "Hand out the last sample too": a click on the customer hands it out, as at step 74.
    {.mStep = 77, .mBubble = 1747, .mFlags = LEFT | RC, .mTargets = "customer", .mAdvances = {Held(78)}},
    {.mStep = 78, .mBubble = 1748, .mFlags = RC | PICK, .mSources = "belt", .mTargets = "customer", .mBubbleDelay = 100,
     .mNew = NewSampleSandwich, .mAdvances = {Served(79, kServeDelay)}},
    {.mStep = 79, .mNew = Tip<1749, kDoneTitle>, .mAdvances = {AtOnce(80, kLessonEndDelay)}},
    {.mStep = 80, .mNew = NewTreats, .mAdvances = {AtOnce(TutorialMgr2::kEndStep, 0)}},

    // Reminder banners: the robot flies off, a plane tows the banner, the robot returns.
    {.mStep = 81, .mAdvances = {AtOnce(82, kLessonStart)}},
    {.mStep = 82, .mNew = NewBanner},
};

// An exercise is the run of steps that serves the customers one step brings.
// An item thrown away on the way is brought again by the robot, and the
// exercise goes back to where that item is picked up, keeping its customers,
// so that a lesson never leaves the player without a way forward.
// The exercises still marked `mRestarts` start again from their first step on
// a tidy board instead: the way their paths go on from a stand-in is not yet
// made for them (a plate built in the hand, the toaster's slices).
struct TutorialRetry {
    int mFirst;
    int mLast;
    int mStart;
    bool mRestarts = false;
};

const TutorialRetry kRetries[] = {
    {2, 5, 2, true},    {7, 8, 7},          {9, 13, 9},         {17, 26, 17}, {29, 33, 29}, {34, 35, 34},
    {39, 41, 39, true}, {42, 48, 42, true}, {49, 50, 49, true}, {53, 55, 53}, {64, 70, 63}, {73, 78, 73},
};
// clang-format on

} // namespace

int FindTutorialRetryStep(int step)
{
    for (const TutorialRetry& retry : kRetries)
        if (step >= retry.mFirst && step <= retry.mLast)
            return retry.mStart;
    return 0;
}

bool TutorialExerciseRestarts(int step)
{
    return std::any_of(std::begin(kRetries), std::end(kRetries), [step](const TutorialRetry& retry) {
        return retry.mRestarts && step >= retry.mFirst && step <= retry.mLast;
    });
}

int FindTutorialPickUpStep(int step, int taken)
{
    const int first = FindTutorialRetryStep(step);
    for (int back = std::min(step, taken); first != 0 && back >= first; --back)
        if (const TutorialStep* row = FindTutorialStep(back); row && (row->mFlags & STEP_PICK_UP))
            return back;
    return step;
}

namespace {

// The first step of every lesson, and of the reminder banners after the last.
constexpr int kLessonFirstSteps[] = {2, 16, 28, 38, 52, 57, 62, 72, 81};

// The row names the place for the use.
bool StepUses(const TutorialStep& row, const std::string& place, bool drop, const std::string& machine)
{
    if (drop && place == "belt" && (row.mFlags & STEP_BELT_DROPS))
        return true;
    const std::string names = std::string("|") + (drop ? row.mTargets : row.mSources) + "|";
    const std::string named = "|" + place + "|";
    return names.find(named) != std::string::npos ||
           (!machine.empty() && place == machine && names.find("|@machine|") != std::string::npos);
}

} // namespace

TutorialUse FindTutorialUse(int step, const std::string& place, bool drop, const std::string& machine)
{
    int first = 0, end = 0;
    for (int start : kLessonFirstSteps) {
        if (start > step) {
            end = start;
            break;
        }
        first = start;
    }
    TutorialUse use = TutorialUse::Never;
    for (int other = first; other < end; ++other) {
        const TutorialStep* row = FindTutorialStep(other);
        if (!row || !StepUses(*row, place, drop, machine))
            continue;
        if (other > step)
            return TutorialUse::Later;
        use = other == step ? TutorialUse::Now : (use == TutorialUse::Now ? use : TutorialUse::Earlier);
    }
    return use;
}

const TutorialStep* FindTutorialStep(int step)
{
    const auto it = std::find_if(std::begin(kSteps), std::end(kSteps),
                                 [step](const TutorialStep& row) { return row.mStep == step; });
    return it == std::end(kSteps) ? nullptr : &*it;
}

} // namespace Kova

// The station factory and the cooking machines: which class, machine type,
// home and parts each type gets, shadows by level, the milk machine's cereal
// and mug recipes, moving a machine with all its parts, the oven's and the
// pot's cooking at the drop and their dish recipes.

#include "game/items/ComplexItem.h"
#include "game/items/Item.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SmallDishes.h"
#include "game/kitchen/CookingMachines.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/StationFactory.h"
#include "game/kitchen/Toaster.h"
#include "tests/game/items/DishTestSupport.h"
#include "tests/game/resources/ResourceSlotsReset.h"
#include "KovaAppFramework/graphics/Image.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::AddAll;
using KovaTest::MakeDish;

// These tests build machines with CreateStation, or with MakeOven and MakeBoilingPot where the
// oven's bottom or the pot itself is the subject, and read their fields through Filling. The
// cooking tests place an item at the machine's home coordinates, hand it to DropItem, and then
// check the product at once or call Update until IsDone. Work done at the drop is therefore told
// apart from work that needs ticks. Two globals, gMachineShadows and gAutoPlacing, are shared by
// all the tests and put back to false after each one. Tests that fill the picture slots or the
// combiner's prototypes clear them again themselves.
class StationFactoryTest : public ::testing::Test
{
protected:
    // GoogleTest runs this even when an ASSERT has ended the test early, so a test may switch a
    // global on without restoring it on each way out.
    void TearDown() override
    {
        gMachineShadows = false;
        gAutoPlacing = false;
    }
    // The result is null when the station is not a FillingStation, and it does not own the
    // machine. With a temporary handle, as in Filling(CreateStation(2)), the pointer is good only
    // until the end of that full expression and must not be stored.
    static FillingStation* Filling(const RefHandle<Station>& s) { return dynamic_cast<FillingStation*>(s.Get()); }
};

// One expected machine: the type passed to the factory and what must come back for it.
struct KindRow
{
    int mType;
    const char* mClass; // "F" filling, "O" oven, "P" pot
    int mHomeX, mHomeY;
    int mBackParts, mFrontParts;
    size_t mRecipes;
};

TEST_F(StationFactoryTest, EveryTypeGetsItsClassHomeAndParts)
{
    // The shadow check below expects one on each row but the pot's. Drink machines such as type 7
    // get a shadow only while this switch is on.
    gMachineShadows = true;
    const KindRow rows[] = {
        {2, "F", 739, 339, 0, 0, 6},   {3, "F", 685, 325, 1, 0, 11},  {5, "O", 55, 100, 2, 0, 6},
        {6, "P", 38, 16, 1, 0, 4},     {7, "F", 530, 104, 1, 1, 4},   {8, "F", 472, 101, 1, 1, 2},
        {9, "F", 585, 99, 1, 1, 2},    {10, "F", 585, 99, 1, 1, 1},   {11, "F", 530, 104, 1, 1, 1},
        {12, "F", 472, 101, 1, 1, 9},  {13, "F", 287, 101, 2, 1, 3},  {14, "F", 234, 101, 2, 1, 3},
        {15, "F", 342, 96, 2, 1, 3},   {16, "F", 234, 101, 1, 1, 3},  {17, "F", 287, 101, 1, 1, 3},
        {18, "F", 342, 96, 1, 1, 3},   {19, "F", 234, 101, 1, 1, 2},  {20, "F", 342, 96, 1, 1, 2},
        {21, "F", 287, 101, 1, 1, 2},  {22, "F", 643, 142, 1, 0, 7},  {23, "F", 698, 150, 1, 0, 5},
        {24, "F", 765, 150, 1, 0, 5},  {25, "F", 142, 347, 1, 0, 34}, {26, "F", 69, 367, 1, 0, 34},
        {27, "F", 215, 342, 1, 0, 34}, {28, "F", 142, 347, 1, 0, 3},  {29, "F", 69, 367, 1, 0, 23},
        {30, "F", 142, 347, 1, 0, 6},
    };
    for (const KindRow& row : rows) {
        RefHandle<Station> station = CreateStation(row.mType);
        ASSERT_TRUE(station) << row.mType;
        // "F" is only what is left when both casts fail. The null check on the FillingStation cast
        // further down is what proves the class, and it also requires the oven and the pot to be
        // filling stations.
        const std::string kind = dynamic_cast<Oven*>(station.Get())         ? "O"
                                 : dynamic_cast<BoilingPot*>(station.Get()) ? "P"
                                                                            : "F";
        EXPECT_EQ(kind, row.mClass) << row.mType;
        EXPECT_EQ(station->mMachineType, row.mType);
        EXPECT_EQ(station->mHomeX, row.mHomeX) << row.mType;
        EXPECT_EQ(station->mHomeY, row.mHomeY) << row.mType;
        // A new machine's last x must already equal its home x, before anything has moved it.
        EXPECT_EQ(station->mLastX, row.mHomeX) << row.mType;
        FillingStation* m = Filling(station);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(int(m->mBackParts.size()), row.mBackParts) << row.mType;
        EXPECT_EQ(int(m->mFrontParts.size()), row.mFrontParts) << row.mType;
        EXPECT_EQ(m->mRecipes.size(), row.mRecipes) << row.mType;
        // Type 6, the boiling pot, is the one row that has no shadow even with the switch on.
        EXPECT_EQ(bool(m->mShadow), row.mType != 6) << row.mType;
        // The oven and the pot are left out of the platform and light checks; each other row must
        // have both.
        if (row.mType != 5 && row.mType != 6) {
            EXPECT_TRUE(m->mPlatform) << row.mType;
            EXPECT_TRUE(m->mProgressLight) << row.mType;
        }
    }
    // Types outside the range give an empty handle instead of some default machine: a negative
    // one, the two below the first type, 31 just past the last, and one far off.
    for (int type : {-1, 0, 1, 31, 100})
        EXPECT_FALSE(CreateStation(type)) << type;
    // Type 4 is missing from the table because it makes a Toaster, which has expectations of its
    // own.
    RefHandle<Station> toaster = CreateStation(4);
    ASSERT_TRUE(dynamic_cast<Toaster*>(toaster.Get()));
    EXPECT_EQ(toaster->mMachineType, 4);
    EXPECT_TRUE(toaster->mAutoPlaceTarget);
}

// Two machines that pour or serve different things never stand in the same
// pictures: the gravy bottle once wore the syrup jug and its label. Every
// picture slot gets a picture of its own for the test, so equal pointers mean
// equal pictures.
TEST_F(StationFactoryTest, NoTwoMachinesShareTheirPictures)
{
    // This vector owns the pictures while the global slots hold bare pointers to them. Growing the
    // vector moves only the unique_ptrs, so the addresses already handed out stay valid.
    std::vector<std::unique_ptr<Image>> pictures;
    for (const ResourceSlot& slot : gResourceSlots)
        if (slot.mImage)
            *slot.mImage = pictures.emplace_back(std::make_unique<Image>()).get();
    // Maps each set of pictures to the first machine type seen with it. A set ignores order and
    // repeats, so two machines built from the same pictures in another order still count as alike.
    std::map<std::set<const Image*>, int> seen;
    for (int type = 2; type <= 30; ++type) {
        RefHandle<Station> station = CreateStation(type);
        const FillingStation* m = Filling(station);
        // A type that is not a FillingStation has no back and front parts to compare.
        if (!m)
            continue;
        // Only back and front parts count, not the shadow or the pouring animation. Type 2 has
        // neither kind of part, so its set is empty, and a second machine without parts would be
        // reported as its double.
        std::set<const Image*> looks;
        for (const auto& parts : {m->mBackParts, m->mFrontParts})
            for (const auto& part : parts)
                looks.insert(part->mImage);
        // emplace keeps an existing entry, so on a clash the iterator points at the earlier
        // machine and the message can name both types.
        const auto [at, fresh] = seen.emplace(looks, type);
        EXPECT_TRUE(fresh) << "machine " << type << " looks like machine " << at->second;
    }
    // The slots must be emptied before the vector above goes out of scope, or they would keep
    // pointers to destroyed pictures for the tests that follow. The loop uses EXPECT and not
    // ASSERT, so a failure still reaches this line.
    KovaTest::ClearAllResourceSlots();
}

TEST_F(StationFactoryTest, SettingsByKind)
{
    struct Row
    {
        int mType;
        int mLead;
        bool mRepeats;
        bool mPourMode;
        // May be negative: type 25 starts its fade at -20, while the other rows use 20.
        int mPourFadeStart;
        bool mShadowAsAnim;
    };
    // A few types from across the range, not each one. Neighbours can differ: 25 and 28 share a
    // home and the pour mode, yet their fades start at -20 and 20.
    const Row rows[] = {{2, 30, false, false, 20, false}, {3, 20, false, false, 20, false},
                        {5, 20, true, false, 20, true},   {7, 40, false, false, 20, true},
                        {13, 20, false, false, 20, true}, {16, 20, true, false, 20, true},
                        {19, 20, true, false, 20, true},  {22, 30, false, false, 20, true},
                        {25, 30, false, true, -20, true}, {28, 30, false, true, 20, true},
                        {29, 40, false, true, 20, true}};
    for (const Row& row : rows) {
        RefHandle<Station> station = CreateStation(row.mType);
        FillingStation* m = Filling(station);
        ASSERT_NE(m, nullptr) << row.mType;
        EXPECT_EQ(m->mDoneCueLead, row.mLead) << row.mType;
        EXPECT_EQ(m->mLoopSoundRepeats, row.mRepeats) << row.mType;
        EXPECT_EQ(m->mPourMode, row.mPourMode) << row.mType;
        EXPECT_EQ(m->mPourFadeStart, row.mPourFadeStart) << row.mType;
        EXPECT_EQ(m->mShadowAsAnim, row.mShadowAsAnim) << row.mType;
    }
    // Types 3 and 25 have loop bounds of their own in the pouring animation: type 3 loops from 20
    // to 40, and type 25 ends at 41.
    RefHandle<Station> fudge = CreateStation(3);
    EXPECT_EQ(Filling(fudge)->mPourAnim->mLoopFirst, 20);
    EXPECT_EQ(Filling(fudge)->mPourAnim->mLoopEnd, 40);
    RefHandle<Station> ketchup = CreateStation(25);
    EXPECT_EQ(Filling(ketchup)->mPourAnim->mLoopEnd, 41);
    EXPECT_EQ(Filling(CreateStation(2))->mPourAnim->mShowWhenIdle, true);
}

TEST_F(StationFactoryTest, OvenHasFeetAndShadowOnlyWithItsBottom)
{
    // The flag alone separates the two ovens: with it there are two back parts and a shadow,
    // without it one back part and no shadow. The factory's type 5 matches the first kind, with
    // two back parts in the table above.
    RefHandle<Station> standing = MakeOven(true);
    RefHandle<Station> flat = MakeOven(false);
    EXPECT_EQ(Filling(standing)->mBackParts.size(), 2u);
    EXPECT_TRUE(Filling(standing)->mShadow);
    EXPECT_EQ(Filling(flat)->mBackParts.size(), 1u);
    EXPECT_FALSE(Filling(flat)->mShadow);
    EXPECT_TRUE(standing->mAutoPlaceTarget);
}

TEST_F(StationFactoryTest, BoltPointsFollowTheMachineAndAreWhereTheBoostAims)
{
    RefHandle<Station> oven = MakeOven(true);
    RefHandle<Station> pot = MakeBoilingPot();
    struct Case {
        Station* mStation;
        // A plain function pointer, so one loop can serve both classes. The lambdas capture
        // nothing, which lets them convert to it, and each casts the station back to its own
        // class.
        FPoint (*mBolt)(Station*);
        float mDX, mDY;
    };
    const Case cases[] = {
        {oven.Get(), [](Station* s) { return static_cast<Oven*>(s)->GetBoltPoint(); }, 105, 5},
        {pot.Get(), [](Station* s) { return static_cast<BoilingPot*>(s)->GetBoltPoint(); }, 10, 40},
    };
    for (const Case& c : cases) {
        // Offsets other than zero, one of them negative, show that the point moves with the
        // machine. The oven's bolt comes out at (30 + 105, -7 + 5) = (135, -2) and the pot's at
        // (40, 33).
        c.mStation->mHomeOffsetX = 30;
        c.mStation->mHomeOffsetY = -7;
        const FPoint bolt = c.mBolt(c.mStation);
        EXPECT_FLOAT_EQ(bolt.mX, 30 + c.mDX);
        EXPECT_FLOAT_EQ(bolt.mY, -7 + c.mDY);
        FPoint aimed;
        // The boost must aim at the very point GetBoltPoint gives, so a change to one of them has
        // to be made to the other.
        ASSERT_TRUE(c.mStation->GetBoostTarget(&aimed, 5));
        EXPECT_FLOAT_EQ(aimed.mX, bolt.mX);
        EXPECT_FLOAT_EQ(aimed.mY, bolt.mY);
    }
}

TEST_F(StationFactoryTest, DrinkMachinesLoseShadowsWithoutMachineShadowsButCondimentsKeepTheirs)
{
    // Set here although TearDown does the same, because the test depends on the value and may be
    // the first to run.
    gMachineShadows = false;
    for (int type : {7, 13, 22})
        EXPECT_FALSE(Filling(CreateStation(type))->mShadow) << type;
    for (int type : {2, 3, 25, 29})
        EXPECT_TRUE(Filling(CreateStation(type))->mShadow) << type;
}

TEST_F(StationFactoryTest, MilkMachineTakesCerealByPrimaryTypeAndParksMugs)
{
    RefHandle<Station> milk = CreateStation(12);
    RefHandle<ComplexItem> cereal = MakeDish(ITEM_Cereal);
    // AddAll answers with one letter per part, so "AA" means the dish took both.
    ASSERT_EQ(AddAll(*cereal, {ITEM_OatmealBowl, ITEM_Apples}), "AA");
    // This is the home of type 12 in the table above, so the dish is let go right at the machine.
    cereal->SetXY(472, 101);
    FillingStation* m = Filling(milk);
    ASSERT_TRUE(m->DropItem(cereal.Get(), false, nullptr));
    EXPECT_FALSE(m->IsDone());
    // The dish itself is an ITEM_Cereal; the recipe was picked by the oatmeal bowl inside it, and
    // the apples did not get in the way.
    EXPECT_EQ(m->mRecipe->mOutputType, ITEM_OatmealMilkBowl);
    while (!m->IsDone())
        m->Update();
    EXPECT_EQ(m->GetProduct(), cereal.Get()) << "the dish stays a cereal dish";
    EXPECT_EQ(cereal->mType, ITEM_Cereal);
    EXPECT_EQ(cereal->GetCount(ITEM_OatmealMilkBowl), 1) << "its oatmeal got the milk";

    // The first machine still holds the cereal, so the mug gets a fresh one.
    RefHandle<Station> milk2 = CreateStation(12);
    RefHandle<ComplexItem> mug = MakeDish(ITEM_MugDish);
    mug->SetXY(472, 101);
    ASSERT_TRUE(Filling(milk2)->DropItem(mug.Get(), false, nullptr));
    EXPECT_TRUE(Filling(milk2)->IsDone()) << "any mug dish is parked as finished";
}

TEST_F(StationFactoryTest, MovingAColaMachineMovesEveryPartAndItsBubbles)
{
    // The helper below reads the shadow's x, and a cola machine has no shadow unless this is on.
    gMachineShadows = true;
    RefHandle<Station> station = CreateStation(7);
    FillingStation* m = Filling(station);
    std::vector<int> before;
    // Reads the x of each piece in a fixed order, so the same index means the same piece in both
    // calls. For type 7 that is one back part, one front part, shadow, pouring animation,
    // platform, light and extra animation: seven values.
    auto xs = [&]() {
        std::vector<int> out;
        for (const auto& p : m->mBackParts)
            out.push_back(p->mX);
        for (const auto& p : m->mFrontParts)
            out.push_back(p->mX);
        for (ImageInfo* p : {m->mShadow.Get(), m->mPourAnim.Get(), m->mPlatform.Get(), m->mProgressLight.Get()})
            out.push_back(p->mX);
        out.push_back(m->mExtraAnim->mX);
        return out;
    };
    before = xs();
    // The home of type 7 is (530, 104), so only x changes, by 500 - 530 = -30, and each piece must
    // shift by just that much.
    station->SetPosition(500, 104);
    const std::vector<int> after = xs();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] - 30) << i;
}

// --- cooking ---

TEST_F(StationFactoryTest, RawChickenIsGrilledAtTheDropButWaitsForTheFill)
{
    RefHandle<Station> oven = MakeOven(true);
    FillingStation* m = Filling(oven);
    RefHandle<Item> chicken(new Item(ITEM_ChickenRaw));
    chicken->SetXY(55, 100);
    ASSERT_TRUE(m->DropItem(chicken.Get(), false, nullptr));
    // No Update has run yet, so the change to grilled was made by DropItem itself. The oven keeps
    // a raw copy beside it.
    EXPECT_EQ(m->GetProduct()->mType, ITEM_ChickenGrilled);
    EXPECT_TRUE(static_cast<Oven*>(m)->mRawCopy);
    EXPECT_EQ(static_cast<Oven*>(m)->mRawCopy->mType, ITEM_ChickenRaw);
    // The chicken is already grilled, but it can't be taken until the fill is done.
    EXPECT_FALSE(m->TakeItem(chicken.Get()));
    while (!m->IsDone())
        m->Update();
    EXPECT_EQ(m->GetProduct()->mType, ITEM_ChickenGrilled);
    // The very object that was dropped comes back: the oven changed its type in place and did not
    // swap in a new item.
    EXPECT_EQ(m->TakeItem(m->GetProduct()).Get(), chicken.Get());
}

TEST_F(StationFactoryTest, OvenPizzaRules)
{
    struct Row
    {
        const char* mName;
        std::vector<ItemType> mParts;
        bool mBake;
        bool mAccepted;
        // Looked at only for accepted pizzas; in a refused row it has no meaning.
        bool mDoneAtDrop;
    };
    const Row rows[] = {
        {"raw pizza with its base", {ITEM_PizzaDough, ITEM_TomatoSauce, ITEM_DinnerCheese}, false, true, false},
        {"baked pizza", {ITEM_PizzaDough, ITEM_TomatoSauce, ITEM_DinnerCheese}, true, true, true},
        {"pizza without cheese", {ITEM_PizzaDough, ITEM_TomatoSauce}, false, false, false},
    };
    for (const Row& row : rows) {
        RefHandle<Station> oven = MakeOven(false);
        FillingStation* m = Filling(oven);
        RefHandle<ComplexItem> pizza = MakeDish(ITEM_Pizza);
        // Builds the answer expected when each part is accepted, for example "AAA" for three
        // parts, so a later refusal by the oven can't be blamed on a badly made pizza.
        ASSERT_EQ(AddAll(*pizza, row.mParts), std::string(row.mParts.size(), 'A')) << row.mName;
        if (row.mBake)
            static_cast<PizzaItem*>(pizza.Get())->Bake();
        pizza->SetXY(55, 100);
        EXPECT_EQ(m->DropItem(pizza.Get(), false, nullptr), row.mAccepted) << row.mName;
        if (row.mAccepted) {
            EXPECT_EQ(m->IsDone(), row.mDoneAtDrop) << row.mName;
        }
        // A pizza baked beforehand is done at once. A raw one must still wait out its time,
        // although its baked flag is set before the first Update.
        if (row.mAccepted && !row.mDoneAtDrop) {
            EXPECT_TRUE(static_cast<PizzaItem*>(m->GetProduct())->mBaked) << row.mName << " is baked at the drop";
        }
    }
}

TEST_F(StationFactoryTest, PotBoilsDinnerVegetablesAndParksBoiledPlates)
{
    struct Row
    {
        const char* mName;
        std::vector<ItemType> mParts;
        bool mAccepted;
        bool mDoneAtDrop;
    };
    // One raw carrot on its own is refused while carrots with peas are taken, and a plate with
    // nothing on it is refused too.
    const Row rows[] = {
        {"raw carrots and peas", {ITEM_CarrotsRaw, ITEM_PeasRaw}, true, false},
        {"one raw carrot", {ITEM_CarrotsRaw}, false, false},
        {"all boiled", {ITEM_CarrotsBoiled, ITEM_PeasBoiled}, true, true},
        {"empty plate", {}, false, false},
    };
    for (const Row& row : rows) {
        RefHandle<Station> pot = MakeBoilingPot();
        FillingStation* m = Filling(pot);
        RefHandle<ComplexItem> plate = MakeDish(ITEM_Dinner);
        ASSERT_EQ(AddAll(*plate, row.mParts), std::string(row.mParts.size(), 'A')) << row.mName;
        plate->SetXY(38, 16);
        ASSERT_EQ(m->DropItem(plate.Get(), false, nullptr), row.mAccepted) << row.mName;
        if (!row.mAccepted)
            continue;
        EXPECT_EQ(m->IsDone(), row.mDoneAtDrop) << row.mName;
        auto* dish = dynamic_cast<ComplexItem*>(m->GetProduct());
        ASSERT_NE(dish, nullptr);
        // Checked without a single Update, so raw vegetables must already be replaced at the drop,
        // even on the plate that still has to boil.
        EXPECT_EQ(dish->GetCount(ITEM_CarrotsRaw) + dish->GetCount(ITEM_PeasRaw), 0) << row.mName;
    }
}

// An empty plate parked in the pot as done would take the raw carrots and
// peas the player then drops on the pot, and they would sit in the boiling
// water and come out raw. The pot takes a plate only with vegetables to boil
// (or all boiled), so whatever comes out of it holds no raw vegetables.
TEST_F(StationFactoryTest, RawVegetablesNeverComeOutOfThePotRaw)
{
    InitItemDatabase();
    // The loose vegetables dropped below can join a dish only through the combiner, so its
    // prototypes must exist before the drops.
    gItemCombiner.CreatePrototypes();
    RefHandle<Station> pot = MakeBoilingPot();
    FillingStation* m = Filling(pot);
    RefHandle<ComplexItem> plate = MakeDish(ITEM_Dinner);
    plate->SetXY(38, 16);
    (void)m->DropItem(plate.Get(), false, nullptr);
    // The results of these drops are ignored on purpose. The pot may take or refuse each one; what
    // counts is what it holds at the end.
    for (const ItemType raw : {ITEM_CarrotsRaw, ITEM_PeasRaw}) {
        RefHandle<Item> vegetable(new Item(raw));
        vegetable->SetXY(38, 16);
        (void)m->DropItem(vegetable.Get(), false, nullptr);
    }
    // Stops at once if the pot stayed empty, and the limit keeps a machine that never finishes
    // from hanging the test.
    for (int tick = 0; tick < 5000 && m->GetProduct() && !m->IsDone(); ++tick)
        m->Update();
    // The cast gives null for an empty pot or a single loose item, and then there is no dish to
    // check.
    if (auto* dish = dynamic_cast<ComplexItem*>(m->GetProduct())) {
        EXPECT_EQ(dish->GetCount(ITEM_CarrotsRaw) + dish->GetCount(ITEM_PeasRaw), 0) << "raw out of the pot";
    }
    gItemCombiner.Clear();
}

TEST_F(StationFactoryTest, TwoPotsRunOutOfPhase)
{
    RefHandle<Station> a = MakeBoilingPot(), b = MakeBoilingPot();
    // The counters differ straight after construction, with no Update on either pot.
    EXPECT_NE(static_cast<BoilingPot*>(a.Get())->mAnimTicks, static_cast<BoilingPot*>(b.Get())->mAnimTicks);
}

// The pot's front is drawn over the item while it sinks after its drop-in
// and while it rises in the last 10 ticks; an item let go right above the
// water sinks at once, and the boost leaves only the rise.
TEST_F(StationFactoryTest, PotFrontCoversTheItemSinkingAndRising)
{
    struct Row
    {
        const char* mName;
        float mOffsetX, mOffsetY;
        // With -1 the pot works out the length by itself: 10 ticks from beside it, 0 from right
        // above. Another value is used as given, as the 7 below shows.
        int mDropInTicks;
        bool mBoost;
        int mDropIn;
        std::vector<int> mCoveredTicks; // every fill tick of 0..99 with the front over the item
    };
    // Lists the sinking ticks from sinkStart up to but not including sinkEnd, then the rise, 91 to
    // 99. ticks(7, 17) gives 7 to 16 and the rise; ticks(0, 0) gives the rise alone.
    auto ticks = [](int sinkStart, int sinkEnd) {
        std::vector<int> out;
        for (int t = sinkStart; t < sinkEnd; ++t)
            out.push_back(t);
        for (int t = 91; t < 100; ++t)
            out.push_back(t);
        return out;
    };
    // Sinking begins when the drop-in ends and lasts 10 ticks, so a 7-tick flight covers 7 to 16.
    // The boosted row still has a drop-in of 10 but no sinking.
    const Row rows[] = {
        {"dropped beside the pot", 30, -50, -1, false, 10, ticks(10, 20)},
        {"let go right above the water", 0, -20, -1, false, 0, ticks(0, 10)},
        {"after a 7-tick flight", 30, -50, 7, false, 7, ticks(7, 17)},
        {"boosted", 30, -50, -1, true, 10, ticks(0, 0)},
    };
    for (const Row& row : rows) {
        RefHandle<Station> station = MakeBoilingPot();
        auto* pot = static_cast<BoilingPot*>(station.Get());
        pot->mDropOffsetX = row.mOffsetX;
        pot->mDropOffsetY = row.mOffsetY;
        pot->mDropInTicks = row.mDropInTicks;
        pot->mSpeedBoost = row.mBoost;
        pot->mDuration = 100;
        EXPECT_EQ(pot->DropInLength(), row.mDropIn) << row.mName;
        std::vector<int> seen;
        for (int d = 0; d < 100; ++d) {
            // Progress is set by hand instead of through Update, so each tick is judged by itself,
            // with nothing carried over from the one before.
            pot->mProgress = d;
            if (pot->IsFrontOverItem())
                seen.push_back(d);
        }
        EXPECT_EQ(seen, row.mCoveredTicks) << row.mName;
    }
}

} // namespace

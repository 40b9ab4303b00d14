// The owned menu a list of choices makes: base sets, what single choices and
// upgrades add, the machine rule, and bytes that name no record.

#include "tests/game/levels/ChoiceTestSupport.h"

#include "game/kitchen/MachineType.h"

namespace {

using namespace Kova;
using KovaTest::ChoiceCatalogueTest;

// Feeds ItemChoiceMgr lists of choice bytes and checks the menu it derives from them: the owned
// types per set, the owned keys, the upgrades and the chosen ids. Most tests go through Apply,
// which swaps in a new profile, applies its list and hands back the manager by reference, so a
// later call changes what an earlier reference shows. The last tests cover which machines a choice
// needs, and the replay list that filtering or owning everything writes beside the saved one.
class ChoiceOwnedTest : public ChoiceCatalogueTest {
protected:
    // The count of 100000 is far above the length of any list used here, so the whole list is
    // applied; tests about a shorter prefix call ApplyChoices themselves. The profile stays in a
    // member so that a test can pass it to the manager again.
    ItemChoiceMgr& Apply(const std::vector<uint8_t>& choices)
    {
        mProfile = ProfileWith(choices);
        Mgr().ApplyChoices(*mProfile, 100000);
        return Mgr();
    }
    std::unique_ptr<TozzleProfile> mProfile;
};

TEST_F(ChoiceOwnedTest, AnEmptyListOwnsTheBaseSetsOnly)
{
    ItemChoiceMgr& mgr = Apply({});
    EXPECT_EQ(mgr.mOwnedItems[PRUNE_Generic],
              (std::set<ItemType>{ITEM_Menu, ITEM_Shirt, ITEM_DogBiscuit, ITEM_Butter, ITEM_EnglishMuffinRaw, ITEM_Bowl,
                                  ITEM_PlateEntreeSmall, ITEM_Phouseroll, ITEM_Parsley, ITEM_CornCob, ITEM_Meatloaf,
                                  ITEM_SteakFries}));
    EXPECT_EQ(mgr.mOwnedItems[PRUNE_Breakfast], (std::set<ItemType>{ITEM_Bacon, ITEM_EggFried, ITEM_SausagePatty}));
    EXPECT_EQ(mgr.mOwnedItems[PRUNE_Donut], (std::set<ItemType>{ITEM_Cheese}));
    // Indices 0, 1 and 5 are left out, as the sets that do hold something are compared by name
    // above.
    for (int p : {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        EXPECT_TRUE(mgr.mOwnedItems[size_t(p)].empty()) << p;
    EXPECT_TRUE(mgr.mOwnedKeys.empty());
    EXPECT_TRUE(mgr.mOwnedUpgrades.empty());
    EXPECT_TRUE(mgr.mChosenIds.empty());
    struct Case
    {
        ItemType mType;
        int mPrune;
        bool mOwned;
    };
    // A type in the generic set counts in other sets too, as the small plate does for salads, but
    // not the reverse: cheese is owned for donuts and not in general. Large cola is in no set, yet
    // PRUNE_Clown and 16 answer true for it, while -1 answers false even for the menu.
    const Case cases[] = {
        {ITEM_Cheese, PRUNE_Salad, false},       {ITEM_PlateEntreeSmall, PRUNE_Salad, true},
        {ITEM_Cheese, PRUNE_Donut, true},        {ITEM_Cheese, PRUNE_Generic, false},
        {ITEM_Bacon, PRUNE_Breakfast, true},     {ITEM_Bacon, PRUNE_Generic, false},
        {ITEM_LargeCola, PRUNE_Clown, true},     {ITEM_LargeCola, 16, true},
        {ITEM_LargeCola, PRUNE_Waffle, false},   {ITEM_Menu, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mgr.IsItemOwned(c.mType, c.mPrune), c.mOwned) << c.mType << " in " << c.mPrune;
}

TEST_F(ChoiceOwnedTest, SingleChoicesOwnTheirTypesAndKeys)
{
    struct Case
    {
        std::vector<uint8_t> mChoices;
        ItemType mType;
        int mPrune;
    };
    const Case cases[] = {
        {{19}, ITEM_MilkGlass, PRUNE_Generic},       {{19}, ITEM_MilkMug, PRUNE_Generic},
        {{1}, ITEM_SausagePatty, PRUNE_BreakSan},    {{1}, ITEM_Lettuce, PRUNE_BreakSan},
        {{44}, ITEM_Mushrooms, PRUNE_Salad},         {{77}, ITEM_Croutons, PRUNE_Salad},
        {{100}, ITEM_PastaBoiled, PRUNE_Generic},    {{78}, ITEM_CherryPie, PRUNE_Generic},
        {{60, 66}, ITEM_LargeVanillaShake, PRUNE_Generic}, {{66, 60}, ITEM_LargeVanillaShake, PRUNE_Generic},
        {{52, 53, 59, 56}, ITEM_SmallFries, PRUNE_Generic}, {{17}, ITEM_Blueberries, PRUNE_Cereal},
        {{107}, ITEM_GreenOnions, PRUNE_Potato},     {{72}, ITEM_Kaiserroll, PRUNE_Generic},
    };
    // Looks in the named set itself instead of asking IsItemOwned, whose generic fallback would
    // hide a type that landed in the wrong set.
    for (const Case& c : cases)
        EXPECT_TRUE(Apply(c.mChoices).mOwnedItems[size_t(c.mPrune)].count(c.mType)) << int(c.mChoices[0]);
    EXPECT_FALSE(Apply({55}).IsItemOwned(ITEM_SmallCola, PRUNE_Generic)) << "extras of an upgrade are not owned";
    EXPECT_FALSE(Apply({107}).IsItemOwned(ITEM_DinnerCheese, PRUNE_Soup));
    // Choice 66 gives the shake only together with 60, as the two rows above expect in either
    // order.
    EXPECT_FALSE(Apply({66}).IsItemOwned(ITEM_LargeVanillaShake, PRUNE_Generic)) << "no sundae, no shake";
    EXPECT_TRUE(Apply({61}).IsSundaeOwned());
    EXPECT_FALSE(Apply({63}).IsSundaeOwned());
}

TEST_F(ChoiceOwnedTest, UpgradesSeeTheWholeAppliedList)
{
    // The same three ids with upgrade 55 last, first and in the middle. Its small sizes depend on
    // the other choices, so working them out while walking the list would miss those that come
    // later.
    for (const std::vector<uint8_t>& list : {std::vector<uint8_t>{52, 54, 55}, std::vector<uint8_t>{55, 52, 54},
                                              std::vector<uint8_t>{52, 55, 54}})
    {
        ItemChoiceMgr& mgr = Apply(list);
        EXPECT_TRUE(mgr.IsItemOwned(ITEM_SmallCola, PRUNE_Generic));
        EXPECT_TRUE(mgr.IsItemOwned(ITEM_SmallLemonLimeSoda, PRUNE_Generic));
        EXPECT_FALSE(mgr.IsItemOwned(ITEM_SmallOrangeSoda, PRUNE_Generic));
        EXPECT_EQ(mgr.mOwnedUpgrades, (std::set<int>{10}));
    }
    // Only the applied part of the list counts.
    mProfile = ProfileWith({55, 52});
    // With a count of 1 only 55 is applied. Choice 52 lies past the end, so the upgrade finds no
    // cola to add a small size for.
    Mgr().ApplyChoices(*mProfile, 1);
    EXPECT_FALSE(Mgr().IsItemOwned(ITEM_SmallCola, PRUNE_Generic));
    EXPECT_EQ(Mgr().mChosenIds, (std::set<int>{55}));
}

TEST_F(ChoiceOwnedTest, PastaAndSnackPackExtras)
{
    ItemChoiceMgr& mgr = Apply({100, 101});
    EXPECT_TRUE(mgr.mPastaAdded);
    EXPECT_EQ(mgr.mOwnedItems[PRUNE_Generic].count(ITEM_PastaBoiled), 1u);
    EXPECT_EQ(mgr.mOwnedKeys, (std::set<std::string>{"Pasta_TomatoSauce", "Pasta_Cheese"}));
    struct Case
    {
        uint8_t mId;
        std::set<std::string> mKeys;
    };
    const Case cases[] = {
        {51, {"Snack_VeggieFunMeal", "Snack_QuadToy", "Snack_QuadCarrot"}},
        {48, {"Snack_FunMeal", "Snack_QuadToy"}},
        {49, {"Snack_VeggiePack", "Snack_QuadCarrot"}},
        {45, {"Snack_3Nuggets"}},
        {33, {"San_Chicken"}},
    };
    // Whole key sets are compared, so leftovers fail as well: 51 adds Snack_QuadCarrot, and the
    // next row, 48, must no longer have it.
    for (const Case& c : cases)
        EXPECT_EQ(Apply({c.mId}).mOwnedKeys, c.mKeys) << int(c.mId);
}

TEST_F(ChoiceOwnedTest, ARecordWithoutASampleAddsNoPackKeys)
{
    ItemChoiceMgr mgr;
    mgr.BuildItemChoices(nullptr);
    // The maker now returns an empty handle, and the second build runs with it. Choice 51 gives
    // three keys with a real sample; here only its own key remains and the two Snack_Quad keys are
    // gone.
    mgr.SetDefinedSampleMaker([](const std::string&, bool) { return RefHandle<Item>(); });
    mgr.BuildItemChoices(nullptr);
    auto profile = ProfileWith({51});
    mgr.ApplyChoices(*profile, 1);
    EXPECT_EQ(mgr.mOwnedKeys, (std::set<std::string>{"Snack_VeggieFunMeal"}));
}

TEST_F(ChoiceOwnedTest, BytesThatNameNoRecordAreIgnored)
{
    ItemChoiceMgr& mgr = Apply({0, 117, 255, 19, 200});
    EXPECT_EQ(mgr.mChosenIds, (std::set<int>{19}));
    EXPECT_TRUE(mgr.IsItemOwned(ITEM_MilkGlass, PRUNE_Generic));
    // These ids are in the list and the count of 100 covers all five entries, so the answer is
    // false only because they name no record.
    for (int id : {0, 117, 255})
        EXPECT_FALSE(mgr.IsChoiceChosen(id, *mProfile, 100)) << id;
    // Choice 19 is the fourth byte, at index 3, so a count of 4 reaches it and 3 does not. A
    // negative count covers no entries.
    EXPECT_TRUE(mgr.IsChoiceChosen(19, *mProfile, 4));
    EXPECT_FALSE(mgr.IsChoiceChosen(19, *mProfile, 3));
    EXPECT_FALSE(mgr.IsChoiceChosen(19, *mProfile, -5));
}

TEST_F(ChoiceOwnedTest, RemovingAnOwnedTypeTouchesOneSetUntilTheNextRebuild)
{
    ItemChoiceMgr& mgr = Apply({6});
    mgr.RemoveOwnedItem(ITEM_Cheese, PRUNE_Donut);
    EXPECT_FALSE(mgr.IsItemOwned(ITEM_Cheese, PRUNE_Donut));
    EXPECT_TRUE(mgr.IsItemOwned(ITEM_Sprinkles, PRUNE_Donut));
    // There is no set 99, so this call must change nothing.
    mgr.RemoveOwnedItem(ITEM_Cheese, 99);
    mgr.AddOwnedItem(ITEM_Cheese, PRUNE_Salad);
    EXPECT_TRUE(mgr.IsItemOwned(ITEM_Cheese, PRUNE_Salad));
    // Applying the list again starts from the base sets: the removed cheese returns to the donuts
    // and the cheese added by hand leaves the salads. The base set itself must never have changed,
    // or the removal would last.
    mgr.ApplyChoices(*mProfile, 1);
    EXPECT_TRUE(mgr.IsItemOwned(ITEM_Cheese, PRUNE_Donut));
    EXPECT_FALSE(mgr.IsItemOwned(ITEM_Cheese, PRUNE_Salad));
    EXPECT_EQ(mgr.mBaseItemSets[PRUNE_Donut], (std::set<ItemType>{ITEM_Cheese}));
}

TEST_F(ChoiceOwnedTest, MachineRule)
{
    struct Case
    {
        int mId;
        std::set<int> mMachines;
        bool mUsable;
    };
    // Each choice has its own need. For 50 either onion rings or curly fries will do, while 22
    // fails as soon as milk or whipped cream is missing. Choice 64 takes hot fudge with chocolate,
    // but neither fudge alone nor two flavours without it. Choices 108 and 33 need no machine.
    const Case cases[] = {
        {50, {MACHINE_OnionRings}, true},
        {50, {MACHINE_CurlyFries}, true},
        {50, {MACHINE_Cola}, false},
        {50, {}, false},
        {22, {MACHINE_Milk, MACHINE_HotFudge}, false},
        {22, {MACHINE_Milk, MACHINE_HotFudge, MACHINE_WhipCream}, true},
        {22, {MACHINE_HotFudge, MACHINE_WhipCream}, false},
        {64, {MACHINE_HotFudge, MACHINE_Chocolate}, true},
        {64, {MACHINE_Chocolate, MACHINE_Strawberry}, false},
        {64, {MACHINE_HotFudge}, false},
        {66, {MACHINE_Vanilla}, false},
        {66, {MACHINE_Vanilla, MACHINE_Milkshake}, true},
        {108, {}, true},
        {33, {}, true},
        {14, {MACHINE_FruityOs}, false},
        {14, {MACHINE_FruityOs, MACHINE_Milk}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemChoiceMgr::IsChoiceUsable(*Mgr().GetChoice(c.mId), c.mMachines), c.mUsable) << c.mId;
}

TEST_F(ChoiceOwnedTest, FilteringByMachinesKeepsTheUsableChoicesInOrder)
{
    mProfile = ProfileWith({50, 22, 64, 19, 0, 200, 56});
    Mgr().FilterChoicesByMachines(*mProfile, {MACHINE_OnionRings, MACHINE_Milk});
    EXPECT_TRUE(mProfile->mReplaying);
    // Of the seven entries, 22, 64 and 56 lack a machine and 200 names no record, so they go. The
    // 0 stays in the list although it is no record either, and it does not show up among the
    // chosen ids below.
    EXPECT_EQ(mProfile->mReplayChoices, (std::vector<uint8_t>{50, 19, 0}));
    EXPECT_EQ(mProfile->mLevelChoices.size(), 7u) << "the saved list is untouched";
    EXPECT_EQ(Mgr().mChosenIds, (std::set<int>{50, 19}));
    // A second filter works on the replay copy.
    Mgr().FilterChoicesByMachines(*mProfile, {MACHINE_Milk});
    EXPECT_EQ(mProfile->mReplayChoices, (std::vector<uint8_t>{19, 0}));
}

TEST_F(ChoiceOwnedTest, OwningAllChoicesReplaysEveryId)
{
    mProfile = ProfileWith({});
    Mgr().OwnAllChoices(*mProfile);
    ASSERT_EQ(mProfile->mReplayChoices.size(), 117u);
    EXPECT_EQ(mProfile->mReplayChoices[116], 116);
    // The saved list is empty, so the ids can only come from the replay list. It holds 0 to 116,
    // each at its own index; 0 names no record, which leaves 116 chosen ids.
    Mgr().ApplyChoices(*mProfile, 100000);
    EXPECT_EQ(Mgr().mChosenIds.size(), 116u);
    EXPECT_EQ(Mgr().mOwnedUpgrades.size(), 15u);
    EXPECT_TRUE(Mgr().IsItemOwned(ITEM_SmallCurlyFries, PRUNE_Generic));
    EXPECT_TRUE(Mgr().IsItemOwned(ITEM_LargeStrawberryShake, PRUNE_Generic));
}

} // namespace

/*
 * Builds the catalogue of menu choices as constant rows, numbered 1 to 116 across several tables.
 * Each row starts from the values it cannot do without, and chained setters fill in optional
 * fields before the row is copied into its table. Tables are built on first use and handed out by
 * reference, so later calls share one copy. Rows carry data and no behaviour: the offer and
 * ownership code decides from their fields what a choice grants, which machines it needs and when
 * it may appear. A category also maps to a family, which drives the rotation of offers.
 */
#include "game/levels/ItemChoiceTable.h"

#include "game/kitchen/MachineType.h"

namespace Kova {

// Category goes into mFields beside the optional values, while the rest stay on the row. Ids have
// to fit in a byte, because profiles store one byte per choice, and 0 is taken to mean no choice.
// The offer code compares unlock ranks with the level number divided by 3, so rank 20 first passes
// at level 60.
ChoiceRow::ChoiceRow(int id, int category, int stringIndex, int unlockRank, ChoiceSample sample)
    : mId(id), mStringIndex(stringIndex), mUnlockRank(unlockRank), mSample(std::move(sample))
{
    mFields.mCategory = category;
}

// ApplyChoice adds this item in the row's prune category. Rows that grant things purely by key,
// extras or upgrade leave it out. Returning the row lets the setters chain.
ChoiceRow& ChoiceRow::Main(ItemType type)
{
    mFields.mMainType = type;
    return *this;
}

// In the fallback offer a solo record closes its category once added, so no second one follows it.
// The general offer takes one per category anyway and ignores the flag.
ChoiceRow& ChoiceRow::Solo()
{
    mFields.mSolo = true;
    return *this;
}

// Limits the main item and the owned extras to one kind of dish. Jam appears twice for this
// reason: row 8 adds it for donuts and row 25 for toast.
ChoiceRow& ChoiceRow::Prune(int pruneCategory)
{
    mFields.mPruneCategory = pruneCategory;
    return *this;
}

// The machines given are required together. Fill machine1 first, because IsChoiceUsable takes a
// zero there to mean no machine is needed and skips the other two. Needs does not clear
// mAnyMachine, so calling it after AnyOf keeps the any-one test.
ChoiceRow& ChoiceRow::Needs(int machine1, int machine2, int machine3)
{
    mFields.mMachine1 = machine1;
    mFields.mMachine2 = machine2;
    mFields.mMachine3 = machine3;
    return *this;
}

ChoiceRow& ChoiceRow::AnyOf(int machine1, int machine2, int machine3)
{
    // Needs fills the slots; the flag then switches the test from all to any, so row 50 is usable
    // with just a fries machine.
    Needs(machine1, machine2, machine3);
    mFields.mAnyMachine = true;
    return *this;
}

// Required on top of the other test, which lets a row combine any with all: row 66 wants one of
// three flavour machines and the milkshake machine besides.
ChoiceRow& ChoiceRow::Also(int machine)
{
    mFields.mAlsoMachine = machine;
    return *this;
}

// Zero means the choice is no upgrade. A kind adds items only if ApplyUpgrade has a case for it.
ChoiceRow& ChoiceRow::Upgrade(int kind)
{
    mFields.mUpgrade = kind;
    return *this;
}

// Replaces the whole list, so a second call drops the types of the first. Listing a type does not
// grant it; that takes OwnsExtras or a matching case in ApplyUpgrade.
ChoiceRow& ChoiceRow::Extras(std::initializer_list<ItemType> types)
{
    mFields.mExtraTypes.assign(types);
    return *this;
}

// Makes ApplyChoice grant every extra in the row's prune category: row 77 adds onions, olives and
// croutons to salads in one choice.
ChoiceRow& ChoiceRow::OwnsExtras()
{
    mFields.mOwnExtras = true;
    return *this;
}

// Keys are owned as text in mOwnedKeys. IsChoiceAvailable looks for "Veg_PeasCarrots" by name, so
// changing that key in row 106 would drop its check for both vegetables.
ChoiceRow& ChoiceRow::Key(const char* key)
{
    mFields.mKey = key;
    return *this;
}

// Independent of Texts: row 14 sets this flag without texts, while row 4 sets texts without this
// flag.
ChoiceRow& ChoiceRow::Recipe()
{
    mFields.mHasRecipe = true;
    return *this;
}

ChoiceRow& ChoiceRow::Texts(int before, int after)
{
    mFields.mTextBefore = before;
    mFields.mTextAfter = after;
    return *this;
}

ChoiceRow& ChoiceRow::Clipped()
{
    mFields.mClipSample = true;
    return *this;
}

ChoiceRow& ChoiceRow::Offset(int dx, int dy)
{
    mFields.mSampleDX = dx;
    mFields.mSampleDY = dy;
    return *this;
}

ChoiceSampleMember At(ChoiceSample sample, int x, int y)
{
    return ChoiceSampleMember{std::move(sample), x, y};
}

// Categories of one family compete for a place in the offer. Categories 11, 12 and 13 share family
// 0, so when each of them has a candidate, RotateFamilies leaves one in front and pushes two back.
int ChoiceCategoryFamily(int category)
{
    // Indexed by category, so the order of entries matters: category 14 is the fourth entry of the
    // line that starts at 11 and gives 2. A missing entry would still compile, with the tail
    // filled by 0, which is a real family.
    static const int families[kChoiceCategoryCount] = {
        2, 2,                            // upgrades, power-ups
        0, 0, 0, 2, 1, 3, 3, 3, 4,       // 2..10: sandwiches .. condiments
        0, 0, 0, 2, 1, 3, 3,             // 11..17: breakfast
        0, kNoChoiceFamily, 0, 0, 1, 3, 2, 3, 3}; // 18..26
    if (category < 0 || category >= kChoiceCategoryCount)
        return kNoChoiceFamily;
    return families[category];
}

// clang-format off
using Row = ChoiceRow;
// Row(id, category, name string, unlock rank, sample), then the other fields.

const std::vector<ChoiceRow>& BreakfastChoiceRows()
{
    // The setters return an lvalue, so each row is copied into the initializer list and from there
    // into the vector; rows must stay copyable. Within a category ranks never fall here, which
    // suits an offer walk that stops at the first locked record. Row 17 has no main item: upgrade
    // 12 grants its fruits, and IsChoiceAvailable holds it back until milk, oatmeal and the same
    // fruits for waffles are owned.
    static const std::vector<ChoiceRow> rows = {
        Row(1, 13, 226, 0, DishSample(ITEM_BreakfastSandwich, {ITEM_EnglishMuffinRaw, ITEM_SausagePatty})).Main(ITEM_SausagePatty).Prune(PRUNE_BreakSan).Recipe().Texts(174, 175),
        Row(2, 13, 228, 0, DishSample(ITEM_BreakfastSandwich, {ITEM_EnglishMuffinRaw, ITEM_EggFried})).Main(ITEM_EggFried).Solo().Prune(PRUNE_BreakSan).Recipe().Texts(174, 175),
        Row(3, 13, 230, 0, DishSample(ITEM_BreakfastSandwich, {ITEM_EnglishMuffinRaw, ITEM_Cheese, ITEM_SausagePatty})).Main(ITEM_Cheese).Prune(PRUNE_BreakSan).Recipe().Texts(174, 175),
        Row(4, 13, 232, 0, DishSample(ITEM_BreakfastSandwich, {ITEM_EnglishMuffinRaw, ITEM_Bacon, ITEM_EggFried})).Main(ITEM_Bacon).Prune(PRUNE_BreakSan).Texts(174, 175),
        Row(5, 12, 364, 0, DishSample(ITEM_BreakfastSide, {ITEM_PlateEntreeSmall, ITEM_Donut})).Main(ITEM_Donut).Solo(),
        Row(6, 12, 370, 0, DishSample(ITEM_BreakfastSide, {ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_Sprinkles})).Main(ITEM_Sprinkles).Prune(PRUNE_Donut),
        Row(7, 12, 366, 0, DishSample(ITEM_BreakfastSide, {ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_Sugar})).Main(ITEM_Sugar).Prune(PRUNE_Donut).Recipe().Texts(176, -1),
        Row(8, 12, 368, 0, DishSample(ITEM_BreakfastSide, {ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_Jam})).Main(ITEM_Jam).Prune(PRUNE_Donut).Recipe().Texts(177, -1),
        Row(9, 12, 372, 0, DishSample(ITEM_BreakfastSide, {ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_HotFudge})).Main(ITEM_HotFudge).Prune(PRUNE_Donut).Needs(MACHINE_HotFudge).Recipe().Texts(178, 188),
        Row(10, 11, 394, 0, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_SausageLink, ITEM_SausageLink})).Main(ITEM_SausageLink).Prune(PRUNE_Breakfast),
        Row(11, 11, 396, 0, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_Pancake, ITEM_Pancake})).Main(ITEM_Pancake),
        Row(12, 11, 398, 0, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_HomeFries, ITEM_HomeFries})).Main(ITEM_HomeFries).Prune(PRUNE_Breakfast),
        // Hash browns are toasted: without a toaster an all-meals round would order what no machine makes.
        Row(13, 11, 400, 0, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_Hashbrown, ITEM_Hashbrown})).Main(ITEM_Hashbrown).Prune(PRUNE_Breakfast).Needs(MACHINE_Toaster),
        Row(14, 15, 356, 5, NoSample()).Main(ITEM_FruityOsMilkBowl).Solo().Needs(MACHINE_FruityOs, MACHINE_Milk).Recipe(),
        Row(15, 15, 358, 5, NoSample()).Main(ITEM_FlakesMilkBowl).Needs(MACHINE_Flakes, MACHINE_Milk),
        Row(16, 15, 360, 5, NoSample()).Main(ITEM_OatmealMilkBowl).Needs(MACHINE_Oatmeal, MACHINE_Milk),
        Row(17, 15, 362, 20, DishSample(ITEM_Cereal, {ITEM_OatmealMilkBowl, ITEM_Strawberries})).Prune(PRUNE_Cereal).Needs(MACHINE_Oatmeal, MACHINE_Milk).Upgrade(12).Extras({ITEM_Apples, ITEM_Blueberries, ITEM_Strawberries}),
        Row(18, 14, 340, 0, NoSample()).Main(ITEM_OJ).Needs(MACHINE_OJ),
        Row(19, 14, 338, 0, NoSample()).Main(ITEM_MilkGlass).Needs(MACHINE_Milk),
        Row(20, 14, 342, 0, NoSample()).Main(ITEM_Coffee).Needs(MACHINE_Coffee),
        Row(21, 14, 344, 20, NoSample()).Main(ITEM_HotChocolate).Solo().Needs(MACHINE_HotFudge, MACHINE_Milk).Recipe(),
        Row(22, 14, 346, 30, DishSample(ITEM_MugDish, {ITEM_WhipCream, ITEM_HotChocolate})).Main(ITEM_WhipCream).Prune(PRUNE_Drink).Needs(MACHINE_Milk, MACHINE_HotFudge, MACHINE_WhipCream).Recipe().Texts(148, 149),
        Row(23, 16, 374, 0, DishSample(ITEM_BreakfastSide, {ITEM_PlateEntreeSmall, ITEM_Toast, ITEM_Toast})).Main(ITEM_Toast).Solo().Needs(MACHINE_Toaster).Recipe().Texts(180, 184),
        Row(24, 16, 376, 0, DishSample(ITEM_BreakfastSide, {ITEM_PlateEntreeSmall, ITEM_EnglishMuffin})).Main(ITEM_EnglishMuffin).Needs(MACHINE_Toaster).Recipe().Texts(181, 184),
        Row(25, 16, 378, 0, DishSample(ITEM_BreakfastSide, {ITEM_PlateEntreeSmall, ITEM_Jam, ITEM_Toast})).Main(ITEM_Jam).Prune(PRUNE_Toast).Needs(MACHINE_Toaster).Recipe().Texts(182, -1),
        Row(26, 17, 380, 5, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Waffle})).Main(ITEM_Waffle).Solo().Needs(MACHINE_Toaster).Recipe().Texts(179, 184),
        Row(27, 17, 386, 5, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Waffle, ITEM_Strawberries})).Main(ITEM_Strawberries).Prune(PRUNE_Waffle).Needs(MACHINE_Toaster),
        Row(28, 17, 384, 5, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Waffle, ITEM_Blueberries})).Main(ITEM_Blueberries).Prune(PRUNE_Waffle).Needs(MACHINE_Toaster),
        Row(29, 17, 382, 5, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Waffle, ITEM_Apples})).Main(ITEM_Apples).Prune(PRUNE_Waffle).Needs(MACHINE_Toaster),
        Row(30, 17, 388, 10, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Waffle, ITEM_Sugar})).Main(ITEM_Sugar).Prune(PRUNE_Waffle).Needs(MACHINE_Toaster).Recipe().Texts(185, -1),
        Row(31, 17, 390, 15, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Waffle, ITEM_Syrup})).Main(ITEM_Syrup).Prune(PRUNE_Waffle).Needs(MACHINE_Toaster, MACHINE_Syrup).Recipe().Texts(186, 188),
        Row(32, 17, 392, 20, DishSample(ITEM_Breakfast, {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Waffle, ITEM_WhipCream})).Main(ITEM_WhipCream).Prune(PRUNE_Waffle).Needs(MACHINE_Toaster, MACHINE_WhipCream).Recipe().Texts(187, 188),
    };
    return rows;
}

// Sandwiches and snacks have no main item and are owned through their key. Each of these rows
// passes one name to both its sample and Key, so a rename has to change both. A snack's sample
// matters beyond display: small fries in it make the row wait for upgrade 11.
const std::vector<ChoiceRow>& LunchChoiceRows()
{
    // The snacks have rank 15, which passes from level 45 on, as 45 / 3 = 15; the fallback offer
    // does not test ranks. The salad rows wait until lettuce is owned for salads.
    static const std::vector<ChoiceRow> rows = {
        Row(33, 2, 208, 0, DefinedSample("San_Chicken")).Solo().Key("San_Chicken"),
        Row(34, 2, 212, 0, DefinedAnyCaseSample("San_Lettuce")).Solo().Key("San_Lettuce"),
        Row(35, 2, 216, 0, DefinedAnyCaseSample("San_Tomato")).Solo().Key("San_Tomato"),
        Row(36, 2, 214, 10, DefinedAnyCaseSample("San_Bacon")).Solo().Key("San_Bacon"),
        Row(37, 2, 218, 15, DefinedSample("San_BLT")).Key("San_BLT"),
        Row(38, 2, 210, 20, DefinedAnyCaseSample("San_Double")).Solo().Key("San_Double"),
        Row(39, 2, 220, 20, DefinedAnyCaseSample("San_DoubleBacon")).Key("San_DoubleBacon"),
        Row(40, 2, 222, 25, DefinedAnyCaseSample("San_Triple")).Solo().Key("San_Triple"),
        Row(41, 2, 224, 25, DefinedAnyCaseSample("San_TripleBacon")).Key("San_TripleBacon"),
        Row(42, 21, 244, 10, DishSample(ITEM_Salad, {ITEM_Bowl, ITEM_Lettuce, ITEM_DinnerCheese})).Main(ITEM_DinnerCheese).Solo().Prune(PRUNE_Salad).Recipe().Texts(193, -1),
        Row(43, 21, 246, 10, DishSample(ITEM_Salad, {ITEM_Bowl, ITEM_Lettuce, ITEM_GreenOnions, ITEM_DinnerCheese})).Main(ITEM_GreenOnions).Solo().Prune(PRUNE_Salad).Recipe().Texts(194, -1),
        Row(44, 21, 250, 1, GroupSample({At(CombinedSample({ITEM_Bowl, ITEM_Lettuce, ITEM_BaconBits, ITEM_DinnerCheese}), -15, -30), At(CombinedSample({ITEM_Bowl, ITEM_Lettuce, ITEM_Mushrooms, ITEM_DinnerCheese}), 0, 0), At(CombinedSample({ITEM_Bowl, ITEM_Lettuce, ITEM_GreenPeppers, ITEM_DinnerCheese}), 15, 30)})).Prune(PRUNE_Salad).Extras({ITEM_BaconBits, ITEM_Mushrooms, ITEM_GreenPeppers}).OwnsExtras().Recipe().Texts(195, -1).Clipped().Offset(0, 2),
        Row(45, 4, 316, 15, DefinedSample("Snack_3Nuggets")).Key("Snack_3Nuggets"),
        Row(46, 4, 318, 15, DefinedSample("Snack_6Nuggets")).Key("Snack_6Nuggets"),
        Row(47, 4, 320, 15, DefinedSample("Snack_NuggetsCelery")).Key("Snack_NuggetsCelery"),
        Row(48, 4, 322, 15, DefinedSample("Snack_FunMeal")).Key("Snack_FunMeal"),
        Row(49, 4, 324, 15, DefinedSample("Snack_VeggiePack")).Key("Snack_VeggiePack"),
        Row(50, 4, 326, 15, DefinedSample("Snack_SuperFunMeal")).AnyOf(MACHINE_Fries, MACHINE_OnionRings, MACHINE_CurlyFries).Key("Snack_SuperFunMeal"),
        Row(51, 4, 328, 15, DefinedSample("Snack_VeggieFunMeal")).AnyOf(MACHINE_Fries, MACHINE_OnionRings, MACHINE_CurlyFries).Key("Snack_VeggieFunMeal"),
    };
    return rows;
}

// Rows 55 and 59 list small sizes without owning them, because ApplyUpgrade adds a small size only
// where its large one is owned. A new size therefore has to be added here and in case 10 or 11
// there.
const std::vector<ChoiceRow>& DrinkChoiceRows()
{
    static const std::vector<ChoiceRow> rows = {
        Row(52, 5, 330, 1, NoSample()).Main(ITEM_LargeCola).Needs(MACHINE_Cola),
        Row(53, 5, 332, 1, NoSample()).Main(ITEM_LargeOrangeSoda).Needs(MACHINE_Orange),
        Row(54, 5, 334, 1, NoSample()).Main(ITEM_LargeLemonLimeSoda).Solo().Needs(MACHINE_LemonLime),
        Row(55, 5, 336, 20, GroupSample({At(PlainSample(ITEM_SmallCola), 0, -30), At(PlainSample(ITEM_SmallOrangeSoda), -24, 0), At(PlainSample(ITEM_SmallLemonLimeSoda), 24, 0)})).AnyOf(MACHINE_Cola, MACHINE_Orange, MACHINE_LemonLime).Upgrade(10).Extras({ITEM_SmallCola, ITEM_SmallOrangeSoda, ITEM_SmallLemonLimeSoda}),
        Row(56, 6, 348, 1, NoSample()).Main(ITEM_LargeFries).Solo().Needs(MACHINE_Fries),
        Row(57, 6, 350, 1, NoSample()).Main(ITEM_LargeOnionRings).Needs(MACHINE_OnionRings),
        Row(58, 6, 352, 1, NoSample()).Main(ITEM_LargeCurlyFries).Solo().Needs(MACHINE_CurlyFries),
        Row(59, 6, 354, 20, GroupSample({At(PlainSample(ITEM_SmallOnionRings), -24, 0), At(PlainSample(ITEM_SmallCurlyFries), 24, 0), At(PlainSample(ITEM_SmallFries), 0, -40)})).AnyOf(MACHINE_Fries, MACHINE_OnionRings, MACHINE_CurlyFries).Upgrade(11).Extras({ITEM_SmallFries, ITEM_SmallOnionRings, ITEM_SmallCurlyFries}),
    };
    return rows;
}

// Owning a sundae from category 7 sets mSundaeOwned; until then IsChoiceAvailable refuses
// categories 8 and 9. The float in row 67 falls under the same rule.
const std::vector<ChoiceRow>& LunchSweetChoiceRows()
{
    // Toppings accept any one flavour machine, while the float in row 67 wants both vanilla and
    // cola. Row 64 names the hot fudge machine through Also, since the three slots are tested
    // either all or any.
    static const std::vector<ChoiceRow> rows = {
        Row(60, 7, 408, 3, NoSample()).Main(ITEM_LargeVanillaSundae).Needs(MACHINE_Vanilla),
        Row(61, 7, 410, 3, NoSample()).Main(ITEM_LargeChocolateSundae).Needs(MACHINE_Chocolate),
        Row(62, 7, 412, 3, NoSample()).Main(ITEM_LargeStrawberrySundae).Needs(MACHINE_Strawberry),
        Row(63, 8, 414, 5, DishSample(ITEM_SundaeDish, {ITEM_LargeVanillaSundae, ITEM_Cherry})).Main(ITEM_Cherry).Prune(PRUNE_Sundae).AnyOf(MACHINE_Vanilla, MACHINE_Chocolate, MACHINE_Strawberry),
        Row(64, 8, 416, 5, DishSample(ITEM_SundaeDish, {ITEM_LargeVanillaSundae, ITEM_HotFudge})).Main(ITEM_HotFudge).Prune(PRUNE_Sundae).AnyOf(MACHINE_Vanilla, MACHINE_Chocolate, MACHINE_Strawberry).Also(MACHINE_HotFudge).Recipe().Texts(196, -1),
        Row(65, 8, 418, 5, DishSample(ITEM_SundaeDish, {ITEM_LargeVanillaSundae, ITEM_Sprinkles})).Main(ITEM_Sprinkles).Prune(PRUNE_Sundae).AnyOf(MACHINE_Vanilla, MACHINE_Chocolate, MACHINE_Strawberry),
        Row(66, 9, 420, 10, PlainSample(ITEM_LargeVanillaShake)).AnyOf(MACHINE_Vanilla, MACHINE_Chocolate, MACHINE_Strawberry).Also(MACHINE_Milkshake).Upgrade(18).Extras({ITEM_LargeVanillaShake, ITEM_LargeChocolateShake, ITEM_LargeStrawberryShake}).Recipe(),
        Row(67, 9, 422, 25, NoSample()).Main(ITEM_LargeVanillaColaFloat).Needs(MACHINE_Vanilla, MACHINE_Cola).Recipe(),
        Row(68, 10, 424, 30, GroupSample({At(SandwichCodeSample("b", ITEM_Ketchup), -20, 0), At(DishSample(ITEM_FryPack, {ITEM_LargeFries, ITEM_Ketchup}), 20, 0)})).Main(ITEM_Ketchup).Solo().Needs(MACHINE_Ketchup).Recipe(),
        Row(69, 10, 426, 30, SandwichCodeSample("b", ITEM_Mustard)).Main(ITEM_Mustard).Needs(MACHINE_Mustard),
        Row(70, 10, 428, 30, SaladCodeSample("lt", ITEM_Ranch)).Main(ITEM_Ranch).Needs(MACHINE_Ranch),
    };
    return rows;
}

// Some rows open others. Row 106 waits for the peas of row 102 and the carrots of row 103. Row 107
// waits for the baked potato of row 105 and the soup toppings of rows 86 to 88. Lettuce from row
// 75 opens the salads of category 21.
const std::vector<ChoiceRow>& DinnerChoiceRows()
{
    // Pasta rows 100 and 101 set only a key; ApplyChoice adds the boiled pasta because of category
    // 25. Rows 78 and 79 own their three desserts at once, but the rolls of row 72 come from
    // upgrade 14, whose list in ApplyUpgrade has to be changed together with this one.
    static const std::vector<ChoiceRow> rows = {
        Row(71, 18, 310, 1, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_Lasagna})).Main(ITEM_Lasagna),
        Row(72, 18, 278, 1, GroupSample({At(PlainSample(ITEM_PlateEntreeBig), 0, 0), At(PlainSample(ITEM_Cornbread), -22, -5), At(PlainSample(ITEM_Kaiserroll), 22, -5), At(PlainSample(ITEM_SplitTopRoll), 0, 12)})).Upgrade(14).Extras({ITEM_Cornbread, ITEM_Kaiserroll, ITEM_SplitTopRoll}),
        Row(73, 18, 312, 1, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_ChickenStrip, ITEM_ChickenStrip, ITEM_ChickenStrip})).Main(ITEM_ChickenStrip),
        Row(74, 18, 314, 1, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_Shrimp, ITEM_Shrimp, ITEM_Shrimp})).Main(ITEM_Shrimp),
        Row(75, 3, 234, 1, DishSample(ITEM_Salad, {ITEM_Bowl, ITEM_Lettuce})).Main(ITEM_Lettuce).Solo().Prune(PRUNE_Salad),
        Row(76, 3, 236, 1, DishSample(ITEM_Salad, {ITEM_Bowl, ITEM_Lettuce, ITEM_Tomato})).Main(ITEM_Tomato).Solo().Prune(PRUNE_Salad),
        Row(77, 3, 248, 1, DishSample(ITEM_Salad, {ITEM_Bowl, ITEM_Lettuce, ITEM_Onions, ITEM_Olives, ITEM_Croutons})).Prune(PRUNE_Salad).Extras({ITEM_Onions, ITEM_Olives, ITEM_Croutons}).OwnsExtras().Recipe().Texts(192, -1),
        Row(78, 20, 268, 1, GroupSample({At(DessertSample(ITEM_CheeseCake), 15, -25), At(DessertSample(ITEM_CherryPie), -15, 0), At(DessertSample(ITEM_ChocolateCake), 15, 25)})).Solo().Extras({ITEM_CheeseCake, ITEM_CherryPie, ITEM_ChocolateCake}).OwnsExtras(),
        Row(79, 20, 270, 1, GroupSample({At(DessertSample(ITEM_CarrotCake), 15, -25), At(DessertSample(ITEM_ApplePie), -15, 0), At(DessertSample(ITEM_StrawberryCake), 15, 25)})).Solo().Extras({ITEM_CarrotCake, ITEM_ApplePie, ITEM_StrawberryCake}).OwnsExtras(),
        Row(80, 20, 274, 10, DishSample(ITEM_Dessert, {ITEM_PlateEntreeSmall, ITEM_CheeseCake, ITEM_Blueberries})).Main(ITEM_Blueberries).Prune(PRUNE_Dessert),
        Row(81, 20, 272, 10, DishSample(ITEM_Dessert, {ITEM_PlateEntreeSmall, ITEM_CheeseCake, ITEM_Strawberries})).Main(ITEM_Strawberries).Prune(PRUNE_Dessert),
        Row(82, 20, 276, 20, DishSample(ITEM_Dessert, {ITEM_PlateEntreeSmall, ITEM_ChocolateCake, ITEM_WhipCream})).Main(ITEM_WhipCream).Prune(PRUNE_Dessert).Needs(MACHINE_WhipCream).Recipe().Texts(197, 188),
        Row(83, 22, 406, 1, NoSample()).Main(ITEM_TomatoSoup).Solo().Needs(MACHINE_TomatoSoup),
        Row(84, 22, 402, 1, NoSample()).Main(ITEM_ChickenSoup).Needs(MACHINE_ChickenSoup),
        Row(85, 22, 404, 1, NoSample()).Main(ITEM_PotatoSoup).Solo().Needs(MACHINE_PotatoSoup),
        Row(86, 22, 252, 20, DishSample(ITEM_Soup, {ITEM_PotatoSoup, ITEM_DinnerCheese})).Main(ITEM_DinnerCheese).Prune(PRUNE_Soup).Recipe().Texts(189, -1),
        Row(87, 22, 256, 20, DishSample(ITEM_Soup, {ITEM_PotatoSoup, ITEM_BaconBits})).Main(ITEM_BaconBits).Prune(PRUNE_Soup).Recipe().Texts(191, -1),
        Row(88, 22, 254, 20, DishSample(ITEM_Soup, {ITEM_PotatoSoup, ITEM_GreenOnions})).Main(ITEM_GreenOnions).Prune(PRUNE_Soup).Recipe().Texts(190, -1),
        Row(89, 26, 258, 10, BakedPizzaSample(ITEM_TYPE_NONE)).Main(ITEM_PizzaDough).Solo().Prune(PRUNE_Pizza).Needs(MACHINE_Oven).Key("Pizza_Cheese").Recipe(),
        Row(90, 26, 260, 10, BakedPizzaSample(ITEM_Pepperoni)).Main(ITEM_Pepperoni).Prune(PRUNE_Pizza).Needs(MACHINE_Oven).Recipe(),
        Row(91, 26, 262, 10, BakedPizzaSample(ITEM_Olives)).Main(ITEM_Olives).Prune(PRUNE_Pizza).Needs(MACHINE_Oven).Recipe(),
        Row(92, 26, 264, 10, BakedPizzaSample(ITEM_GreenPeppers)).Main(ITEM_GreenPeppers).Prune(PRUNE_Pizza).Needs(MACHINE_Oven).Recipe(),
        Row(93, 26, 266, 10, BakedPizzaSample(ITEM_Mushrooms)).Main(ITEM_Mushrooms).Prune(PRUNE_Pizza).Needs(MACHINE_Oven).Recipe(),
        Row(94, 23, 282, 1, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_ChickenGrilled})).Main(ITEM_ChickenGrilled).Needs(MACHINE_Oven).Recipe().Texts(150, 155),
        Row(95, 23, 290, 1, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_SteakGrilled})).Main(ITEM_SteakGrilled).Solo().Needs(MACHINE_Oven).Recipe().Texts(151, 155),
        Row(96, 23, 288, 1, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_SalmonGrilled})).Main(ITEM_SalmonGrilled).Needs(MACHINE_Oven).Recipe().Texts(153, 155),
        Row(97, 23, 284, 1, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_HamGrilled})).Main(ITEM_HamGrilled).Needs(MACHINE_Oven).Recipe().Texts(152, 155),
        Row(98, 23, 286, 1, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_RibSteakGrilled})).Main(ITEM_RibSteakGrilled).Needs(MACHINE_Oven).Recipe().Texts(154, 155),
        Row(99, 23, 292, 30, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_SteakGrilled, ITEM_Gravy})).Main(ITEM_Gravy).Needs(MACHINE_Oven, MACHINE_Gravy).Recipe().Texts(198, 188),
        Row(100, 25, 294, 10, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_PastaBoiled, ITEM_TomatoSauce})).Needs(MACHINE_Pot).Key("Pasta_TomatoSauce").Recipe(),
        Row(101, 25, 296, 10, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_PastaBoiled, ITEM_DinnerCheese})).Needs(MACHINE_Pot).Key("Pasta_Cheese").Recipe(),
        Row(102, 24, 300, 10, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_PeasBoiled})).Main(ITEM_PeasBoiled).Needs(MACHINE_Pot).Recipe().Texts(199, 200),
        Row(103, 24, 298, 10, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_CarrotsBoiled})).Main(ITEM_CarrotsBoiled).Needs(MACHINE_Pot).Recipe().Texts(201, 202),
        Row(104, 24, 302, 10, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_PotatoMashed})).Main(ITEM_PotatoMashed).Needs(MACHINE_Pot).Recipe().Texts(203, 204),
        Row(105, 24, 304, 10, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_PotatoBaked})).Main(ITEM_PotatoBaked).Needs(MACHINE_Oven).Recipe().Texts(205, 206),
        Row(106, 24, 306, 10, DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_PeasBoiled, ITEM_CarrotsBoiled})).Needs(MACHINE_Pot).Key("Veg_PeasCarrots").Recipe().Texts(199, 200),
        Row(107, 24, 308, 20, GroupSample({At(DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_PotatoBaked, ITEM_DinnerCheese}), 4, -10), At(DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_PotatoBaked, ITEM_BaconBits}), -4, 12), At(DishSample(ITEM_Dinner, {ITEM_PlateEntreeSmall, ITEM_PotatoBaked, ITEM_GreenOnions}), 4, 34)})).Prune(PRUNE_Potato).Needs(MACHINE_Oven).Upgrade(13).Extras({ITEM_DinnerCheese, ITEM_BaconBits, ITEM_GreenOnions}).Recipe().Texts(207, -1),
    };
    return rows;
}

// These rows name neither items nor machines; the kind is what counts. GetUpgradeChoices does not
// compare the ranks 4 and 6 given here.
const std::vector<ChoiceRow>& UpgradeChoiceRows()
{
    // Prerequisites are held in GetUpgradeChoices, not in the rows: row 110 needs kind 1 from row
    // 108, and row 111 needs kind 2 from row 109. Ids do not follow kinds; row 112 is kind 4.
    static const std::vector<ChoiceRow> rows = {
        Row(108, 0, 432, 4, NoSample()).Upgrade(1),
        Row(109, 0, 434, 4, NoSample()).Upgrade(2),
        Row(110, 0, 436, 4, NoSample()).Upgrade(3),
        Row(111, 1, 438, 6, NoSample()).Upgrade(7),
        Row(112, 1, 440, 6, NoSample()).Upgrade(4),
        Row(113, 1, 442, 6, NoSample()).Upgrade(5),
        Row(114, 1, 444, 6, NoSample()).Upgrade(6),
        Row(115, 1, 446, 6, NoSample()).Upgrade(8),
        Row(116, 1, 448, 6, NoSample()).Upgrade(9),
    };
    return rows;
}

// Stands outside the numbered tables, with -1 as id and category. IsChoiceChosen rejects ids of 0
// and below, and ChoiceCategoryFamily gives kNoChoiceFamily for such a category.
const ChoiceRow& SpareGrillChoiceRow()
{
    // The extras repeat the three types placed in the sample; nothing ties the two lists together,
    // so change both.
    static const ChoiceRow row = ChoiceRow(-1, -1, 280, 1, GroupSample({At(PlainSample(ITEM_RibSteakGrilled), 0, -25), At(PlainSample(ITEM_SalmonGrilled), -10, 5), At(PlainSample(ITEM_HamGrilled), 0, 25)})).Extras({ITEM_RibSteakGrilled, ITEM_SalmonGrilled, ITEM_HamGrilled}).OwnsExtras();
    return row;
}

// clang-format on

} // namespace Kova

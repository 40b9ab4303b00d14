// The game's own level set, read and generated as the game does: the shape
// of both game files, every level's customers within the stage's counts and
// types, every ordered item something the level's kitchen can make, fifty
// Challenge and Relax batches in a row for every meal, and the Test levels.
// The curve the levels make is written to docs/levels.txt and compared with
// the committed copy (KOVA_UPDATE_GOLDEN=1 rewrites it).

#include "game/board/Customer.h"
#include "game/board/CustomerTypeId.h"
#include "game/app/TozzleProfile.h"
#include "game/items/ComplexItem.h"
#include "game/items/CoordParser.h"
#include "game/items/DishHelpers.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/LayoutParser.h"
#include "game/kitchen/Toaster.h"
#include "game/levels/EvalState.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Kova;

std::string DataPath(const std::string& relative)
{
    return std::string(KOVA_TEST_DIR) + "/../data/" + relative;
}

const char* const kMeals[] = {"Breakfast", "Lunch", "Dinner"};
const char* const kKitchens[] = {"kitchen_breakfast.xml", "kitchen_lunch.xml", "kitchen_dinner.xml"};

// The progression the base game follows, stage by stage: the customers of
// its first and last level and the customer types it brings.
struct StagePlan
{
    int mFirst;
    int mLast;
    std::vector<std::string> mNewTypes;
};
const StagePlan kStages[8] = {
    {10, 16, {"Standard", "BizChick", "BizDude", "MomAndKid", "OldChap"}},
    {12, 18, {"Surfer", "Skater", "SchoolGirls", "Mimic"}},
    {14, 20, {"Cowboy", "Cowgirl", "DogBag"}},
    {16, 22, {"Punk", "Hippy", "Annoying"}},
    {18, 24, {"Clown", "Alien"}},
    {20, 26, {"SportsFan", "SoftballPlayer", "Sumo"}},
    {22, 28, {"Ninja"}},
    {24, 30, {}},
};

// One generated batch and what it orders.
struct Batch
{
    CustomerList mCustomers;
    std::string mError;
};

// Reads the level's customer file with the symbol defined and generates one
// batch from its Customer definition with the level's seed.
Batch Generate(const LevelSettings& level, const char* symbol)
{
    Batch batch;
    LevelParser parser;
    if (symbol)
        parser.AddDefine(symbol);
    if (!parser.LoadFile(DataPath("levels/" + level.mCustomerFile), false)) {
        batch.mError = parser.GetErrorText().ToNarrow();
        return batch;
    }
    auto it = parser.mCustomers.find(level.mCustomerId);
    if (it == parser.mCustomers.end()) {
        batch.mError = "no Customer " + level.mCustomerId + " in " + level.mCustomerFile;
        return batch;
    }
    LevelSettings settings = level;
    parser.mCurLevel = &settings;
    parser.mCurCustomer = it->second;
    gEvalState.mPickVarDeck = nullptr;
    if (!parser.DoEvalCurCustomer(batch.mCustomers))
        batch.mError = parser.GetErrorText().ToNarrow();
    LevelParser::ApplyMimicOrders(batch.mCustomers);
    parser.mCurLevel = nullptr;
    gItemChoose = false;
    return batch;
}

// Generates further batches from one read of the file, as the board asks
// for them in Challenge and Relax; the sizes of the batches.
std::vector<int> GenerateBatches(const LevelSettings& level, const char* symbol, int count, std::string& error)
{
    std::vector<int> sizes;
    LevelParser parser;
    parser.AddDefine(symbol);
    if (!parser.LoadFile(DataPath("levels/" + level.mCustomerFile), false)) {
        error = parser.GetErrorText().ToNarrow();
        return sizes;
    }
    auto it = parser.mCustomers.find(level.mCustomerId);
    if (it == parser.mCustomers.end()) {
        error = "no Customer " + level.mCustomerId;
        return sizes;
    }
    LevelSettings settings = level;
    parser.mCurLevel = &settings;
    parser.mCurCustomer = it->second;
    for (int i = 0; i < count; ++i) {
        CustomerList batch;
        gEvalState.mPickVarDeck = nullptr;
        if (!parser.DoEvalCurCustomer(batch)) {
            error = parser.GetErrorText().ToNarrow();
            break;
        }
        sizes.push_back(int(batch.size()));
    }
    parser.mCurLevel = nullptr;
    gItemChoose = false;
    return sizes;
}

// Every plain type an ordered item needs: the item itself, or a dish's
// parts (the pictures a dish adds for show, types above 152, are not made).
void CollectTypes(Item& item, std::vector<ItemType>& out)
{
    if (!item.IsComplex()) {
        if (item.mType < ITEM_TYPE_NONE)
            out.push_back(item.mType);
        return;
    }
    for (const RefHandle<Item>& part : static_cast<ComplexItem&>(item).mParts)
        CollectTypes(*part, out);
}

std::string TypeName(ItemType type)
{
    const char* name = GetItemName(type);
    return name && *name ? name : std::to_string(type);
}

int LineCount(const CustomerList& batch)
{
    int lines = 0;
    for (const RefHandle<Customer>& customer : batch)
        lines += int(customer->mOrder.size());
    return lines;
}

// What the kitchens make: the types a machine turns its input into or adds
// to a dish, by kitchen, read off the stations the layout builds.
struct KitchenMakes
{
    std::array<std::set<ItemType>, 3> mByKitchen;
    std::set<ItemType> mAnyKitchen;
    std::string mError;
};

std::set<ItemType> MachineProducts(Board& board)
{
    std::set<ItemType> made;
    for (const RefHandle<Station>& target : board.mTargets) {
        if (auto* machine = dynamic_cast<FillingStation*>(target.Get())) {
            for (const auto& [input, recipe] : machine->mRecipes) {
                if (recipe.mOutputType != ITEM_TYPE_NONE)
                    made.insert(recipe.mOutputType);
                if (recipe.mAddType != ITEM_TYPE_NONE)
                    made.insert(recipe.mAddType);
            }
        } else if (dynamic_cast<Toaster*>(target.Get())) {
            for (ItemType type = 0; type < ITEM_TYPE_NONE; ++type)
                if (Toaster::GetToastedType(type) != ITEM_TYPE_NONE)
                    made.insert(Toaster::GetToastedType(type));
        }
    }
    return made;
}

// Builds each kitchen on a board with every machine active. Each build
// opens the pak anew (the harness's application takes it along) and puts
// the item globals back when it is done.
KitchenMakes BuildKitchens()
{
    KitchenMakes k;
#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)
    for (int meal = 0; meal < 3; ++meal) {
        KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
        if (!pictures.Ready()) {
            k.mError = pictures.Error();
            return k;
        }
        KovaTest::SheetGlobals globals(gMachineShadows);
        KovaTest::BoardHarness h(1);
        KovaTest::ScriptedLevel level;
        level.mSettings.mId = kKitchens[meal];
        const std::string layout = std::string("levels/") + kKitchens[meal];
        level.mBuild = [layout, &k](Board& board) {
            LayoutParser parser(&board); // no active ids: every machine of the kitchen
            if (!parser.LoadFile(layout, false))
                k.mError = parser.GetErrorText().ToNarrow();
        };
        h.Start(h.AddLevel(level));
        k.mByKitchen[size_t(meal)] = MachineProducts(*h.mBoard);
        k.mAnyKitchen.insert(k.mByKitchen[size_t(meal)].begin(), k.mByKitchen[size_t(meal)].end());
        h.mBoard->mTargets.clear();
    }
#else
    k.mError = "this build makes no game data";
#endif
    return k;
}

KitchenMakes gKitchens;

const KitchenMakes& Kitchens() { return gKitchens; }

// A type the kitchen cannot make, or ITEM_TYPE_NONE when it makes them all:
// a machine's product needs that machine in this kitchen, anything else the
// belt (a type the robot may build).
ItemType FirstUnmakeable(Item& item, int meal)
{
    const KitchenMakes& k = Kitchens();
    std::vector<ItemType> types;
    CollectTypes(item, types);
    for (ItemType type : types) {
        const bool machineMade = k.mAnyKitchen.count(type) != 0;
        if (machineMade ? k.mByKitchen[size_t(meal)].count(type) == 0 : !GetItemCoords(type).mConveyor)
            return type;
    }
    return ITEM_TYPE_NONE;
}

class LevelDataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gKitchens = BuildKitchens();
        GameStrings::SetDefine("");
        ASSERT_TRUE(GameStrings::TryLoad(DataPath("properties/strings.xml")));
        InitItemDatabase();
#if defined(PELMORRA_TEST_DATA_DIR)
        // The belt's buildable types come from the coordinates.
        ASSERT_TRUE(sCoords.LoadFile(std::string(PELMORRA_TEST_DATA_DIR) + "/levels/Coords.xml", false));
        gItemCoords = sCoords.GetItems().data();
#endif
        gItemCombiner.CreatePrototypes();
        gItemChoiceMgr.BuildItemChoices(nullptr);
        for (auto [parser, file] : {std::pair{&sGame, "levels/Game.xml"}, {&sExp, "levels/GameExp.xml"}}) {
            parser->mChoiceLookup = [](const std::string& name) { return gItemChoiceMgr.FindChoiceIndex(name); };
            ASSERT_TRUE(parser->LoadGameFile(DataPath(file))) << parser->GetErrorText().ToNarrow();
        }
    }
    static void TearDownTestSuite()
    {
        gItemChoiceMgr.Clear();
        gItemCombiner.Clear();
        gItemCoords = nullptr;
        gItemChoose = false;
    }

    static inline CoordParser sCoords;
    static inline LevelParser sGame;
    static inline LevelParser sExp;
};

TEST_F(LevelDataTest, BothGamesHaveTheirLevelsInStages)
{
    ASSERT_EQ(sGame.GetLevelCount(), 140);
    ASSERT_EQ(sExp.GetLevelCount(), 120);
    for (LevelParser* parser : {&sGame, &sExp}) {
        for (int i = 0; i < 120; ++i) {
            const LevelSettings& level = parser->mLevels[size_t(i)];
            EXPECT_EQ(level.mMode, LEVEL_MODE_ADVENTURE) << i;
            EXPECT_EQ(level.mStage, 1 + i / 15) << i;
            EXPECT_EQ(level.mStageLevel, 1 + i % 15) << i;
            EXPECT_EQ(level.mLayoutFile, kKitchens[i % 3]) << i;
            EXPECT_EQ(level.mSeed, 1000 + i) << i;
            EXPECT_LT(level.mEarningGoal, 0) << i << ": goals are shares of the takings";
        }
        for (int stage = 1; stage <= 8; ++stage)
            EXPECT_EQ(parser->GetStageLevelCount(stage), 15) << stage;
        // The last level closes a stage long enough for the map to show it.
        int stage = 0, number = 0;
        ASSERT_TRUE(parser->GetStageAndLevel(119, stage, number));
        EXPECT_GE(parser->GetStageLevelCount(stage), 9);
    }
    const int modes[] = {LEVEL_MODE_CHALLENGE, LEVEL_MODE_RELAX};
    for (int m = 0; m < 2; ++m) {
        for (int n = 1; n <= 8; ++n) {
            const LevelSettings& level = sGame.mLevels[size_t(119 + 8 * m + n)];
            EXPECT_EQ(level.mMode, modes[m]) << level.mId;
            EXPECT_EQ(level.mStage, 12 + m) << level.mId;
            EXPECT_EQ(level.mModeItems, "Menu" + std::to_string(n)) << level.mId;
            EXPECT_EQ(level.mSeed, 0) << level.mId;
            // The n-th looks like stage n's first level.
            EXPECT_EQ(level.mRoomImage, sGame.mLevels[size_t(15 * (n - 1))].mRoomImage) << level.mId;
        }
    }
    for (int i = 136; i < 140; ++i) {
        EXPECT_EQ(sGame.mLevels[size_t(i)].mMode, LEVEL_MODE_TEST);
        EXPECT_EQ(sGame.mLevels[size_t(i)].mStage, 20);
    }
    // Each menu holds the one before it.
    for (int n = 2; n <= 8; ++n) {
        const auto* before = sGame.GetModeItems("Menu" + std::to_string(n - 1));
        const auto* menu = sGame.GetModeItems("Menu" + std::to_string(n));
        ASSERT_TRUE(before && menu);
        EXPECT_GT(menu->size(), before->size());
        EXPECT_TRUE(std::equal(before->begin(), before->end(), menu->begin())) << n;
    }
}

TEST_F(LevelDataTest, AdventureLevelsGenerateTheirStagesCustomers)
{
    ASSERT_EQ(Kitchens().mError, "");
    for (LevelParser* parser : {&sGame, &sExp}) {
        const bool second = parser == &sExp;
        for (int i = 0; i < 120; ++i) {
            const LevelSettings& level = parser->mLevels[size_t(i)];
            const std::string where = (second ? "second game " : "") + level.mId;
            RandomSeed(4357);
            const Batch batch = Generate(level, kMeals[i % 3]);
            ASSERT_EQ(batch.mError, "") << where;
            const StagePlan& plan = kStages[level.mStage - 1];
            const int low = second ? 16 : plan.mFirst, high = second ? 34 : plan.mLast;
            EXPECT_GE(int(batch.mCustomers.size()), low) << where;
            EXPECT_LE(int(batch.mCustomers.size()), high) << where;
            std::set<int> allowed;
            for (int s = 0; s < (second ? 8 : level.mStage); ++s)
                for (const std::string& type : kStages[s].mNewTypes)
                    allowed.insert(GetCustomerTypeId(type));
            for (const RefHandle<Customer>& customer : batch.mCustomers) {
                EXPECT_EQ(allowed.count(customer->mType), 1u) << where << ": type " << customer->mType;
                EXPECT_FALSE(customer->mOrder.empty()) << where;
                EXPECT_LE(customer->mOrder.size(), 5u) << where;
                for (const OrderLine& line : customer->mOrder) {
                    const ItemType missing = FirstUnmakeable(*line.mItem, i % 3);
                    EXPECT_EQ(missing, ITEM_TYPE_NONE)
                        << where << ": " << kKitchens[i % 3] << " cannot make " << TypeName(missing);
                }
            }
        }
    }
}

TEST_F(LevelDataTest, ModeLevelsKeepGivingBatchesForEveryMeal)
{
    for (int i = 120; i < 136; ++i) {
        const LevelSettings& level = sGame.mLevels[size_t(i)];
        for (const char* symbol : {"Breakfast", "Lunch", "Dinner", "All"}) {
            std::string error;
            RandomSeed(uint32_t(i));
            const std::vector<int> sizes = GenerateBatches(level, symbol, 50, error);
            ASSERT_EQ(error, "") << level.mId << " " << symbol;
            ASSERT_EQ(sizes.size(), 50u) << level.mId << " " << symbol;
            for (int size : sizes) {
                EXPECT_GE(size, 4) << level.mId << " " << symbol;
                EXPECT_LE(size, 6) << level.mId << " " << symbol;
            }
        }
    }
}

TEST_F(LevelDataTest, ModeBatchesOrderWhatTheMealsKitchenMakes)
{
    ASSERT_EQ(Kitchens().mError, "");
    for (int i = 120; i < 136; ++i) {
        const LevelSettings& level = sGame.mLevels[size_t(i)];
        for (int meal = 0; meal < 3; ++meal) {
            RandomSeed(uint32_t(100 * i + meal));
            const Batch batch = Generate(level, kMeals[meal]);
            ASSERT_EQ(batch.mError, "") << level.mId;
            for (const RefHandle<Customer>& customer : batch.mCustomers)
                for (const OrderLine& line : customer->mOrder)
                    EXPECT_EQ(FirstUnmakeable(*line.mItem, meal), ITEM_TYPE_NONE) << level.mId << " " << kMeals[meal];
        }
    }
}

TEST_F(LevelDataTest, TestLevelsGenerate)
{
    for (int i = 136; i < 140; ++i) {
        const LevelSettings& level = sGame.mLevels[size_t(i)];
        RandomSeed(4357);
        const Batch batch = Generate(level, nullptr);
        ASSERT_EQ(batch.mError, "") << level.mId;
        EXPECT_GE(batch.mCustomers.size(), 10u) << level.mId;
    }
    // The lunch Test level is the kitchen autoplay run's twelve customers.
    const Batch lunch = Generate(sGame.mLevels[137], nullptr);
    ASSERT_EQ(lunch.mCustomers.size(), 12u);
    std::string orders;
    for (const RefHandle<Customer>& customer : lunch.mCustomers) {
        for (const OrderLine& line : customer->mOrder)
            orders += std::string(line.mItem->IsComplex() ? "sandwich" : GetItemName(line.mItem->mType)) + " ";
        orders += "/ ";
    }
    EXPECT_EQ(orders, "SmallCola / SmallFries / sandwich / SmallCola SmallFries / sandwich SmallCola / SmallFries / "
                      "SmallCola / sandwich / SmallCola SmallFries / SmallFries / sandwich SmallFries / SmallCola / ");
}

// The curve of the base game, level by level, and the sums the trophies
// are counted against.
std::string DescribeCurve(LevelParser& game, LevelParser& second)
{
    // The player who takes the first offer every time.
    TozzleProfile profile;
    std::vector<std::string> chosen;
    std::vector<ItemChoice> offer;
    for (int number = 1; number <= 120; ++number) {
        gItemChoiceMgr.GetChoicesForLevel(profile, offer, number);
        const int pick = offer.empty() ? 0 : offer[0].mId;
        profile.SetLevelChoice(pick, number - 1);
        chosen.push_back(offer.empty() ? "-" : offer[0].mName.ToUtf8());
    }
    std::ostringstream out;
    out << "The levels of Pelmorra 2 as the level files make them (written by the level data test;\n"
           "KOVA_UPDATE_GOLDEN=1 rewrites it). Customers, types and order lines are one batch with the\n"
           "level's seed, the menu not yet narrowed to what the player owns. Choice: the menu item a\n"
           "player who takes the first offer adds on that level. Goal: share of the takings to pass.\n\n";
    std::map<int, int> byType;
    std::map<std::string, int> byRange;
    long goalSum[2] = {0, 0};
    int customerSum[2] = {0, 0};
    for (int g = 0; g < 2; ++g) {
        LevelParser& parser = g == 0 ? game : second;
        out << (g == 0 ? "Base game" : "Second game") << "\n";
        out << "level stage meal       customers types lines goal choice\n";
        for (int i = 0; i < 120; ++i) {
            const LevelSettings& level = parser.mLevels[size_t(i)];
            RandomSeed(4357);
            const Batch batch = Generate(level, kMeals[i % 3]);
            EXPECT_EQ(batch.mError, "") << level.mId;
            std::set<int> types;
            for (const RefHandle<Customer>& customer : batch.mCustomers) {
                types.insert(customer->mType);
                if (g == 0)
                    ++byType[customer->mType];
                for (const OrderLine& line : customer->mOrder) {
                    if (g != 0)
                        continue;
                    const ItemType t = line.mItem->mType;
                    const std::string range = line.mItem->IsComplex() ? "dish " + TypeName(t)
                                              : "items " + std::to_string(t / 10 * 10) + "-" + std::to_string(t / 10 * 10 + 9);
                    byRange[range] += line.mWanted;
                }
            }
            goalSum[g] += -level.mEarningGoal;
            customerSum[g] += int(batch.mCustomers.size());
            out << FormatNarrow("%5d %5d %-10s %9d %5d %5d %3d%% %s\n", i + 1, level.mStage, kMeals[i % 3],
                                int(batch.mCustomers.size()), int(types.size()), LineCount(batch.mCustomers),
                                -level.mEarningGoal, g == 0 ? chosen[size_t(i)].c_str() : "all");
        }
        out << "\n";
    }
    out << "Levels: base game " << game.GetLevelCount() << " (120 Adventure, 8 Challenge, 8 Relax, 4 Test), second game "
        << second.GetLevelCount() << "\n";
    out << "Customers over the Adventure levels: base game " << customerSum[0] << ", second game " << customerSum[1]
        << "\n";
    out << "Sum of the earning goals (percent): base game " << goalSum[0] << ", second game " << goalSum[1] << "\n\n";
    out << "Base game customers by type\n";
    for (const StagePlan& plan : kStages)
        for (const std::string& name : plan.mNewTypes)
            out << FormatNarrow("  %-15s %5d\n", name.c_str(), byType[GetCustomerTypeId(name)]);
    out << "\nBase game ordered items by type range (plain types) and dish kind\n";
    for (const auto& [range, count] : byRange)
        out << "  " << range << ": " << count << "\n";
    out << "\nChallenge medals: the autoplayer's earnings after 2, 4 and 7 rounds of the lunch kitchen\n"
           "on seed 1, deciding every six updates, rounded down to 50 (the Challenge medal test measures them)\n";
    out << "box bronze silver  gold\n";
    const int firstChallenge = game.GetFirstLevelOfMode(LEVEL_MODE_CHALLENGE);
    for (int box = 0; box < 8; ++box) {
        const LevelSettings& level = game.mLevels[size_t(firstChallenge + box)];
        out << FormatNarrow("%3d %6d %6d %5d\n", box + 1, level.mMedalBronze, level.mMedalSilver, level.mMedalGold);
    }
    return out.str();
}

// Some dishes add a part by themselves (a breakfast sandwich its muffin top,
// a snack pack its tray front). The belt must never bring such a part: no
// dish could take it, and the belt, from which nothing falls, packs full.
TEST_F(LevelDataTest, TheBeltNeverBringsAPartThatADishAddsByItself)
{
    const std::vector<std::pair<ItemType, ItemType>> starts{{ITEM_EnglishMuffinRaw, ITEM_EggFried},
                                                            {ITEM_SnackTray, ITEM_ChickenNugget}};
    for (auto [first, second] : starts) {
        RefHandle<Item> a(new Item(first)), b(new Item(second)), dish;
        ASSERT_TRUE(CombineItemsGlobal(*b, *a, false, dish)) << first;
        ASSERT_TRUE(dish && dish->IsComplex()) << first;
        int added = 0;
        for (const auto& part : static_cast<ComplexItem&>(*dish).mParts)
            if (part->mType != first && part->mType != second) {
                ++added;
                EXPECT_FALSE(GetItemCoords(part->mType).mConveyor) << part->mType;
            }
        EXPECT_EQ(added, 1) << first;
    }
}

TEST_F(LevelDataTest, TheCurveIsWrittenDown)
{
    const std::string text = DescribeCurve(sGame, sExp);
    const std::string path = std::string(KOVA_TEST_DIR) + "/../docs/levels.txt";
    if (std::getenv("KOVA_UPDATE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << text;
    std::ifstream in(path, std::ios::binary);
    const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, committed) << "docs/levels.txt is out of date";
}

} // namespace

#include "tests/game/levels/LevelLoadSupport.h"

namespace {

// Every Adventure level of both games loads through the loader on a
// headless board for a player who took the first offer every time and has
// reached that level, with every order something the kitchen, with the
// machines the menu switched on, can make.
// How a player's menu grew: the first or the last item of every offer, or
// the catalogue's random picks (what a developer jump to a level makes).
enum class ChoiceHistory
{
    FirstOffer,
    LastOffer,
    AutoPick
};

std::vector<uint8_t> MakeChoiceHistory(ChoiceHistory kind)
{
    TozzleProfile walker;
    if (kind == ChoiceHistory::AutoPick) {
        gItemChoiceMgr.AutoPickChoices(walker, 119);
        return walker.mLevelChoices;
    }
    std::vector<ItemChoice> offer;
    for (int number = 1; number <= 120; ++number) {
        gItemChoiceMgr.GetChoicesForLevel(walker, offer, number);
        const int id = offer.empty() ? 0 : (kind == ChoiceHistory::FirstOffer ? offer.front() : offer.back()).mId;
        walker.SetLevelChoice(id, number - 1);
    }
    return walker.mLevelChoices;
}

// A machine's product in any order of the queue needs that machine switched on.
void ExpectQueueMadeByActiveMachines(Board& board, const KitchenMakes& kitchens, const std::string& where)
{
    const std::set<ItemType> active = MachineProducts(board);
    for (const RefHandle<Customer>& customer : board.mQueue)
        for (const OrderLine& line : customer->mOrder) {
            std::vector<ItemType> types;
            CollectTypes(*line.mItem, types);
            for (ItemType type : types)
                EXPECT_TRUE(kitchens.mAnyKitchen.count(type) == 0 || active.count(type) != 0)
                    << where << ": " << TypeName(type) << " without its machine";
        }
}

// Loads every Adventure level of both games for a player with the history,
// each the newest level: ten customers or more, no order needs a machine the
// menu left off, and the item just chosen is ordered at least three times.
void ExpectEveryAdventureLevelLoads(ChoiceHistory kind, const KitchenMakes& kitchens)
{
    const std::vector<uint8_t> history = MakeChoiceHistory(kind);
    KovaTest::LevelLoadWorld world(KovaTest::kLevelDataDir);
    for (int g = 0; g < 2; ++g) {
        LevelParser parser;
        parser.mChoiceLookup = [](const std::string& name) { return gItemChoiceMgr.FindChoiceIndex(name); };
        ASSERT_TRUE(parser.LoadGameFile(g == 0 ? "levels/Game.xml" : "levels/GameExp.xml"));
        TozzleProfile& profile = *world.mHarness.mApp.mProfile;
        for (int i = 0; i < 120; ++i) {
            const std::string where = (g ? "second game " : "") + std::to_string(i);
            profile.mCurGame = g;
            profile.mReplaying = false;
            profile.mLevelChoices = history;
            profile.CurrentGame().mCurLevel = i;
            ASSERT_TRUE(parser.LoadLevelForBoard(*world.mHarness.mBoard, i))
                << where << ": " << parser.GetErrorText().ToNarrow();
            Board& board = *world.mHarness.mBoard;
            EXPECT_GE(board.mQueue.size(), 10u) << where;
            // The choice just made for this level, counted as the loader counts it.
            const int choiceId = g == 0 ? profile.GetLevelChoice(i) : 0;
            gPromotedChoice = choiceId > 0 ? gItemChoiceMgr.GetChoice(choiceId) : nullptr;
            const bool promotes = gPromotedChoice && gPromotedChoice->mCategory > 1;
            int promoted = 0;
            for (const RefHandle<Customer>& customer : board.mQueue)
                promoted += LevelParser::CountChoiceItems(*customer);
            ExpectQueueMadeByActiveMachines(board, kitchens, where);
            // The choice just made is ordered three times.
            if (promotes) {
                EXPECT_GE(promoted, 3) << where << ": choice " << choiceId << " ordered too rarely";
            }
            gPromotedChoice = nullptr;
        }
        parser.mCurLevel = nullptr;
    }
}

TEST(LevelSetLoadTest, EveryAdventureLevelLoadsForEveryWayTheMenuGrew)
{
    if (KovaTest::kLevelDataDir.empty())
        GTEST_SKIP() << "this build makes no game data";
    const KitchenMakes kitchens = BuildKitchens();
    ASSERT_EQ(kitchens.mError, "");
    KovaTest::BuildGlobalChoiceCatalogue();
    for (ChoiceHistory kind : {ChoiceHistory::FirstOffer, ChoiceHistory::LastOffer, ChoiceHistory::AutoPick}) {
        SCOPED_TRACE(int(kind));
        ExpectEveryAdventureLevelLoads(kind, kitchens);
    }
    KovaTest::ClearGlobalChoiceCatalogue();
}

// Every Challenge and Relax level loads for each meal of the mode screen
// (rotating included) with the all-meals option off and on, and the first
// batch, topped up as the board tops it up, asks only for what the switched-on
// machines make.
TEST(LevelSetLoadTest, EveryModeLevelLoadsForEveryMealWithAndWithoutAllMeals)
{
    if (KovaTest::kLevelDataDir.empty())
        GTEST_SKIP() << "this build makes no game data";
    const KitchenMakes kitchens = BuildKitchens();
    ASSERT_EQ(kitchens.mError, "");
    KovaTest::BuildGlobalChoiceCatalogue();
    {
        KovaTest::LevelLoadWorld world(KovaTest::kLevelDataDir);
        LevelParser parser;
        parser.mChoiceLookup = [](const std::string& name) { return gItemChoiceMgr.FindChoiceIndex(name); };
        ASSERT_TRUE(parser.LoadGameFile("levels/Game.xml"));
        TozzleProfile& profile = *world.mHarness.mApp.mProfile;
        Board& board = *world.mHarness.mBoard;
        int modeLevels = 0;
        for (int i = 0; i < parser.GetLevelCount(); ++i) {
            const int mode = parser.GetLevel(i)->mMode;
            if (mode != LEVEL_MODE_CHALLENGE && mode != LEVEL_MODE_RELAX)
                continue;
            ++modeLevels;
            for (int meal = 0; meal <= 3; ++meal)
                for (bool allMeals : {false, true}) {
                    const std::string where = parser.GetLevel(i)->mId + " meal " + std::to_string(meal) +
                                              (allMeals ? " all meals" : "");
                    profile.mCurGame = 0;
                    profile.mRunModeMeal = meal;
                    profile.mRunModeOption = allMeals;
                    profile.mRunModeLevel = i;
                    ASSERT_TRUE(parser.LoadLevelForBoard(board, i)) << where << ": " << parser.GetErrorText().ToNarrow();
                    if (board.mQueue.empty()) {
                        ASSERT_TRUE(parser.QueueMoreCustomers(board)) << where;
                    }
                    EXPECT_FALSE(board.mQueue.empty()) << where;
                    ExpectQueueMadeByActiveMachines(board, kitchens, where);
                }
        }
        EXPECT_EQ(modeLevels, 16);
        parser.mCurLevel = nullptr;
    }
    KovaTest::ClearGlobalChoiceCatalogue();
}

} // namespace

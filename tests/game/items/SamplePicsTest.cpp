// The sample-picture tool's folder check and files, and the samples of the
// item definitions of ComplexItems.xml evaluated by the level reader.

#include "game/items/ItemCombiner.h"
#include "game/items/SamplePicsTool.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/items/DishTestSupport.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Kova;
namespace fs = std::filesystem;

// Runs the sample-picture tool on folders below the test's temporary directory and looks at the
// files it leaves. A sample is written only when the folder is usable and the item has something
// to draw, so the tests load pictures and coordinates before they save. For whole sets, the tool
// asks a callback for a dish per definition id and keeps those of the wanted type. The writing
// tests clear their folder first, so that files of an earlier run cannot satisfy the checks.
TEST(SamplePicsToolTest, FolderNamingAParentIsRefused)
{
    struct Row
    {
        const char* mFolder;
        bool mUsable;
    };
    // Only a whole path component of two dots is refused: "a..b/c" passes, while "a/../b" fails
    // even though it would end below the start. The empty folder is refused too.
    const Row rows[] = {{"out", true},      {"out/pics/", true}, {"a..b/c", true}, {"..", false},
                        {"../out", false},  {"a/../b", false},   {"a/..", false},  {"", false}};
    for (const Row& row : rows)
        EXPECT_EQ(SamplePicsTool(row.mFolder).IsUsable(), row.mUsable) << row.mFolder;
}

TEST(SamplePicsToolTest, WritesNumberedPicturesAndTheGradient)
{
    InitItemDatabase();
    KovaTest::ScopedCoords coords("<Item type=\"Cheese\" ox=\"12\" oy=\"10\"/>");
    KovaTest::ResourcePictures pictures;
    pictures.Set(IMAGE_FOOD_Cheese_ID, KovaTest::MakeSolidImage(24, 20, 0xFFF0C020u));
    const fs::path folder = fs::path(::testing::TempDir()) / "samplepics_test";
    fs::remove_all(folder);
    SamplePicsTool tool(folder.string());
    RefHandle<Item> cheese(new Item(ITEM_Cheese));
    // Placed well away from the origin, so that the rectangle checked below shows SaveSample
    // moving the item until its picture starts at (0, 0). The move stays on the caller's item.
    cheese->SetXY(300, 200);
    // The number is padded to four digits, so 7 becomes Cheese0007.png.
    ASSERT_TRUE(tool.SaveSample("Cheese", *cheese, 7));
    EXPECT_TRUE(fs::exists(folder / "Cheese0007.png"));
    EXPECT_EQ(cheese->GetRect().mX, 0);
    EXPECT_EQ(cheese->GetRect().mY, 0);
    // Nothing to draw: no file.
    RefHandle<Item> blank(new Item(ITEM_Lettuce));
    EXPECT_FALSE(tool.SaveSample("Blank", *blank, 1));
    EXPECT_FALSE(fs::exists(folder / "Blank0001.png"));
    ASSERT_TRUE(tool.WriteGradient());
    EXPECT_GT(fs::file_size(folder / "gradient.png"), 100u);
    // The blank item returned false above, yet it does not count as a failure.
    EXPECT_EQ(tool.mFailures, 0);
    fs::remove_all(folder);
}

// Only the definitions whose sample is a dish of the type are saved, in
// definition order and numbered from 1; a failed evaluation, another dish
// and a tool without an evaluator save nothing.
TEST(SamplePicsToolTest, SavesTheEvaluatedDishesOfOneType)
{
    InitItemDatabase();
    KovaTest::ScopedCoords coords("<Item type=\"Cheese\" ox=\"12\" oy=\"10\"/>");
    KovaTest::ResourcePictures pictures;
    pictures.Set(IMAGE_FOOD_Cheese_ID, KovaTest::MakeSolidImage(24, 20, 0xFFF0C020u));
    const fs::path folder = fs::path(::testing::TempDir()) / "samplepics_evaluated";
    fs::remove_all(folder);
    SamplePicsTool tool(folder.string());
    tool.mDefinitionIds = {"A", "Salad", "Broken", "C"};
    // No evaluator is set yet, so this call must come before the assignment below.
    EXPECT_EQ(tool.SaveEvaluated("Sandwich", ITEM_Sandwich), 0);
    std::vector<std::string> asked;
    tool.mEvaluateDefinition = [&asked](const std::string& id) {
        asked.push_back(id);
        // An empty handle stands for a failed evaluation. The explicit type also matters because
        // both returns of the lambda must have the same type.
        if (id == "Broken")
            return RefHandle<Item>();
        RefHandle<ComplexItem> dish = KovaTest::MakeDish(id == "Salad" ? ITEM_Salad : ITEM_Sandwich);
        // Cheese is the one part with a picture loaded here; a dish with nothing to draw would
        // leave no file.
        dish->AddExtraPart(ITEM_Cheese);
        return RefHandle<Item>(dish.Get());
    };
    // Numbers count saved dishes, not positions in the list: "C" is the fourth id asked but
    // becomes Sandwich0002.png.
    EXPECT_EQ(tool.SaveEvaluated("Sandwich", ITEM_Sandwich), 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"A", "Salad", "Broken", "C"}));
    EXPECT_TRUE(fs::exists(folder / "Sandwich0001.png"));
    EXPECT_TRUE(fs::exists(folder / "Sandwich0002.png"));
    EXPECT_FALSE(fs::exists(folder / "Sandwich0003.png"));
    EXPECT_EQ(tool.mFailures, 0);
    fs::remove_all(folder);
}

// The real definition file: its nine sandwiches and seven snack packs
// (a choice among packs counts by its sample) are drawn.
TEST(SamplePicsToolTest, ComplexItemsSandwichesAndSnackPacks)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    const std::string file = std::string(PELMORRA_TEST_DATA_DIR) + "/levels/ComplexItems.xml";
    LevelParser definitions;
    // Set before LoadFile, since the loop below reads the definitions from mItemList.
    definitions.mKeepDefinitionLists = true;
    ASSERT_TRUE(definitions.LoadFile(file, false)) << definitions.GetErrorText().ToNarrow();
    const fs::path folder = fs::path(::testing::TempDir()) / "samplepics_complexitems";
    fs::remove_all(folder);
    SamplePicsTool tool(folder.string());
    for (const RefHandle<EvalItem>& definition : definitions.mItemList)
        tool.mDefinitionIds.push_back(definition->mId);
    // The capture calls DefinitionFileSamples once and keeps its result, so the file is not handed
    // over again for each id.
    tool.mEvaluateDefinition = [samples = DefinitionFileSamples(file)](const std::string& id) {
        return samples(id, false);
    };
    EXPECT_EQ(tool.SaveEvaluated("Sandwich", ITEM_Sandwich), 9);
    EXPECT_EQ(tool.SaveEvaluated("SnackPack", ITEM_Snack), 13);
    EXPECT_TRUE(fs::exists(folder / "SnackPack0007.png"));
    EXPECT_EQ(tool.mFailures, 0);
    fs::remove_all(folder);
#endif
}

} // namespace

// The sample-picture tool's folder check and files, and the reader of the
// defined dishes' part lists.

#include "game/items/DishDefinitions.h"
#include "game/items/ItemCombiner.h"
#include "game/items/SamplePicsTool.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Kova;
namespace fs = std::filesystem;

TEST(SamplePicsToolTest, FolderNamingAParentIsRefused)
{
    struct Row
    {
        const char* mFolder;
        bool mUsable;
    };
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
    cheese->SetXY(300, 200);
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
    EXPECT_EQ(tool.mFailures, 0);
    fs::remove_all(folder);
}

TEST(DishDefinitionsTest, ReadsAlternativesAndNamesBadInput)
{
    InitItemDatabase();
    struct Row
    {
        const char* mText;
        bool mOk;
        const char* mMessage; // part of the error
    };
    const Row rows[] = {
        {"<Item id=\"A\">Sandwich BottomBun TopBun, Salad Bowl</Item>", true, ""},
        {"<Item id=\"A\">Sandwich Gravel</Item>", false, "f.xml(1): Unknown item type: Gravel"},
        {"<Item>Sandwich</Item>", false, "id parameter required"},
        {"<Item id=\"A\">Sandwich\n", false, "f.xml("},
        {"<Other>x</Other>\n<Item id=\"B\">,,Snack SnackTray,</Item>", true, ""},
    };
    for (const Row& row : rows)
    {
        std::vector<DishDefinition> defs(1);
        std::string error;
        EXPECT_EQ(ReadDishDefinitionsText(row.mText, "f.xml", defs, error), row.mOk) << row.mText;
        if (!row.mOk)
        {
            EXPECT_NE(error.find(row.mMessage), std::string::npos) << error;
            EXPECT_EQ(defs.size(), 1u); // left as it was
        }
    }
    std::vector<DishDefinition> defs;
    std::string error;
    ASSERT_TRUE(ReadDishDefinitionsText("<Item id=\"A\">Sandwich BottomBun TopBun, Salad Bowl</Item>", "f", defs, error));
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].mId, "A");
    ASSERT_EQ(defs[0].mRecipes.size(), 2u);
    EXPECT_EQ(defs[0].mRecipes[0].mDishType, ITEM_Sandwich);
    EXPECT_EQ(defs[0].mRecipes[0].mParts, (std::vector<ItemType>{ITEM_BottomBun, ITEM_TopBun}));
    EXPECT_EQ(defs[0].mRecipes[1].mDishType, ITEM_Salad);
    EXPECT_FALSE(ReadDishDefinitions("/nonexistent/ComplexItems.xml", defs, error));
    EXPECT_NE(error.find("ComplexItems.xml"), std::string::npos);
}

} // namespace

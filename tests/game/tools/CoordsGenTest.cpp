// coordsgen: the table's offsets merged into the hand-written coordinates,
// hand-written attributes winning, and the real data loading cleanly.

#include "CoordsGen.h"

#include "game/items/CoordParser.h"
#include "game/items/ItemDatabase.h"
#include "tools/datatable/ResourceTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using namespace Kova;

// Paths start from the parent of the test directory that the build passes in as KOVA_TEST_DIR, so
// the data is found by the source tree's layout.
std::string SourceFile(const std::string& relative)
{
    return std::string(KOVA_TEST_DIR) + "/../" + relative;
}

class CoordsGenTest : public ::testing::Test
{
protected:
    // Reloads the table for each test. A failed ASSERT in SetUp makes GoogleTest skip the test
    // body, so no test runs against a half-read table.
    void SetUp() override
    {
        InitItemDatabase();
        std::string error;
        ASSERT_TRUE(mTable.Load(SourceFile("data/resource_table.tsv"), error)) << error;
    }

    // Builds from the hand-written text and loads the result.
    void BuildAndLoad(const std::string& hand)
    {
        // The ASSERTs here return from this helper, not from the calling test. After a failure the
        // test goes on and reads coordinates that were not loaded, so look at the first reported
        // error.
        std::string error;
        ASSERT_TRUE(CoordsGen::BuildCoords(mTable, hand, mText, error)) << error;
        const std::string path = ::testing::TempDir() + "coordsgen_test.xml";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. A named stream still open here could leave the parser reading a truncated
        // file.
        std::ofstream(path) << mText;
        ASSERT_TRUE(mParser.LoadFile(path, false)) << mParser.GetErrorText().ToNarrow();
        std::remove(path.c_str());
    }
    // Indexes the parsed items directly by type without a range check, so it is for valid item
    // types after BuildAndLoad has filled the parser.
    const ItemCoords& Coords(ItemType type) const { return mParser.GetItems()[size_t(type)]; }

    DataTable::ResourceTable mTable;
    CoordParser mParser;
    std::string mText;
};

TEST_F(CoordsGenTest, TableGivesOffsetsAndHandWrittenAttributesWin)
{
    // One item is named twice, in two spellings. The price of 7 comes from the first entry and the
    // layer of 2 from the second, so names must match regardless of case and repeated entries must
    // add up.
    BuildAndLoad("<Item type=\"cheese\" ox=\"3\" price=\"7\"/>\n<Item type=\"Cheese\" layer=\"2\"/>\n");
    const ItemCoords& cheese = Coords(ITEM_Cheese);
    EXPECT_EQ(cheese.mOX, 3);   // written by hand
    EXPECT_EQ(cheese.mOY, 20);  // the anchor row of the table: size=76x22 anchor=38,20
    EXPECT_EQ(cheese.mPrice, 7);
    EXPECT_EQ(cheese.mLayer, 2);
    EXPECT_EQ(cheese.mPUY, -34);
    EXPECT_EQ(cheese.mAnchorX, 0); // one definition with the table merged in: no anchor shift
    EXPECT_EQ(Coords(ITEM_BottomBun).mOX, 36); // not named by hand: generated
    EXPECT_EQ(Coords(ITEM_BottomBun).mOY, 30);
}

TEST_F(CoordsGenTest, ContainerOffsetsCentreAndAlignBottoms)
{
    BuildAndLoad("");
    const ItemCoords& cola = Coords(ITEM_SmallCola); // 40x60 in a 40x56 cup
    EXPECT_EQ(cola.mMaskDX, 0);
    // Widths are equal, so centring gives (40 - 40) / 2 = 0. Aligning the bottoms leaves the
    // taller picture 60 - 56 = 4 above the cup's top.
    EXPECT_EQ(cola.mMaskDY, 4);
    EXPECT_EQ(Coords(ITEM_Cheese).mMaskDY, 0);
    EXPECT_EQ(Coords(ITEM_Breakfast).mOX, 0); // no picture of its own
}

TEST_F(CoordsGenTest, PictureRowWithoutSizeFails)
{
    std::ifstream in(SourceFile("data/resource_table.tsv"));
    std::ostringstream text;
    text << in.rdbuf();
    std::string table = text.str();
    const std::string row = "size=76x22 anchor=38,20";
    const size_t at = table.find(row);
    // Must stop the test if the row has changed in the data file, because replace() throws when
    // given npos as a position.
    ASSERT_NE(at, std::string::npos);
    table.replace(at, row.size(), "anchor=38,20");
    DataTable::ResourceTable broken;
    std::string error, out;
    // The damaged table still parses, which pins the refusal on BuildCoords rather than on the
    // table reader.
    ASSERT_TRUE(broken.Parse(table, "table.tsv", error)) << error;
    EXPECT_FALSE(CoordsGen::BuildCoords(broken, "", out, error));
    EXPECT_NE(error.find("picture without a size"), std::string::npos) << error;
}

TEST_F(CoordsGenTest, RealCoordinatesLoad)
{
    std::ifstream in(SourceFile("data/levels/Coords.in.xml"));
    std::ostringstream hand;
    hand << in.rdbuf();
    BuildAndLoad(hand.str());
    // Walks the type values from 0 through ITEM_Shrimp5 inclusive. Values without a name are
    // skipped, since they carry no coordinates to check.
    for (ItemType type = 0; type <= ITEM_Shrimp5; ++type) {
        if (GetItemName(type)) {
            EXPECT_GT(Coords(type).mOY, 0) << GetItemName(type);
        }
    }
    EXPECT_TRUE(Coords(ITEM_Ketchup).mIcon);
    // The picture shown depends on the place as well as on the item: a tomato asked for under
    // "belt" becomes the conveyor variant.
    EXPECT_EQ(mParser.FindDisplayType("belt", ITEM_Tomato), ITEM_TomatoConveyor);
    EXPECT_EQ(mParser.FindDisplayType("toaster", ITEM_Waffle), ITEM_WaffleSide);
    EXPECT_NE(Coords(ITEM_PlateEntreeBig).FindSubItem("Breakfast3b", true), nullptr);
}

} // namespace

// The coordinates reader over small fixture files in coords/: defaults,
// aliases, repeated and copied records, sub-items, display types, the anchor
// pass, directives, and every error message with its location.

#include "game/items/CoordParser.h"
#include "game/app/GameGlobals.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Kova;

// LoadFile gets this string as it stands, and the error tests build their expected location from
// the same string, so both must come from here.
std::string CoordsFixture(const std::string& name)
{
    return std::string(KOVA_TEST_DIR) + "/game/items/coords/" + name;
}

class CoordParserTest : public ::testing::Test
{
protected:
    void SetUp() override { InitItemDatabase(); }

    // An ASSERT inside a helper leaves only the helper. After a failed load the failure is
    // recorded, yet the calling test still goes on with whatever records the parser holds.
    void Load(const std::string& name)
    {
        ASSERT_TRUE(mParser.LoadFile(CoordsFixture(name), false)) << mParser.GetErrorText().ToNarrow();
    }
    // Indexes without a range check: a negative type would turn into a huge size_t, so only types
    // inside the table may be passed. The result refers to the parser's own storage, which lets
    // tests compare addresses as well as values.
    const ItemCoords& At(ItemType type) const { return mParser.GetItems()[size_t(type)]; }

    // gtest builds a new fixture for each test, so no records carry over from one test to the
    // next.
    CoordParser mParser;
};

TEST_F(CoordParserTest, TypeWithoutItemKeepsDefaults)
{
    Load("defaults.xml");
    const ItemCoords& c = At(ITEM_Tomato);
    EXPECT_EQ(c.mOX, 0);
    EXPECT_EQ(c.mBrightness, 64);
    EXPECT_TRUE(c.mConveyor);
    EXPECT_EQ(c.mPrice, 0);
    EXPECT_FLOAT_EQ(c.mAngerDecMult, 1.0f);
    EXPECT_EQ(c.mAnchorX, 0);
    EXPECT_EQ(c.mAnchorY, 0);
    EXPECT_TRUE(c.mSubItems.empty());
    EXPECT_EQ(c.mAbsX, COORD_UNSET);
    EXPECT_EQ(c.mCondimentY, -3);
    EXPECT_EQ(c.mCondimentIconY, -20);
    EXPECT_EQ(c.mBadge, 0);
    EXPECT_EQ(c.mBadgeSize, 0);
    EXPECT_EQ(At(ITEM_Cheese).mOX, 5);
    EXPECT_EQ(At(ITEM_Cheese).mAnchorX, 0); // defined once: the anchor is the position itself
}

TEST_F(CoordParserTest, AliasFillsItsTypesRecord)
{
    Load("alias.xml");
    EXPECT_EQ(At(ITEM_PlateEntreeSmall).mOX, 40);
    EXPECT_EQ(At(ITEM_PlateEntreeSmall).mPrice, 3);
}

TEST_F(CoordParserTest, SecondItemChangesOnlyItsAttributesAndAddsSubItems)
{
    Load("twice.xml");
    const ItemCoords& c = At(ITEM_Lettuce);
    EXPECT_EQ(c.mOX, 10);
    EXPECT_EQ(c.mOY, 6);
    EXPECT_EQ(c.mPrice, 2);
    // The size must be an ASSERT, because the lines below index the vector and would read past its
    // end if an element were missing.
    ASSERT_EQ(c.mSubItems.size(), 2u);
    EXPECT_EQ(c.mSubItems[0].mId, "Salad");
    EXPECT_EQ(c.mSubItems[0].mAbsX, 3);
    EXPECT_EQ(c.mSubItems[1].mId, "Sandwich");
    EXPECT_EQ(c.mSubItems[1].mHeight, 5);
    // The anchor keeps the first offsets: (10, 4) seen from (10, 6).
    EXPECT_EQ(c.mAnchorX, 0);
    EXPECT_EQ(c.mAnchorY, -2);
}

TEST_F(CoordParserTest, CopyTakesTheRecordAndDropsSubItemsUnlessAsked)
{
    Load("copy.xml");
    const ItemCoords& large = At(ITEM_LargeCola);
    EXPECT_EQ(large.mOX, 25);
    EXPECT_EQ(large.mOY, 30);
    EXPECT_EQ(large.mPrice, 4);
    EXPECT_TRUE(large.mSubItems.empty()); // also the one a top-level SubItem added before
    // The source's first ox, 20, travels with the copy, and the later ox of 25 is measured against
    // it, which gives -5.
    EXPECT_EQ(large.mAnchorX, 20 - 25);   // the copied first ox seen from the final one
    EXPECT_EQ(large.mAnchorY, 0);

    const ItemCoords& orange = At(ITEM_LargeOrangeSoda);
    // With sub-items asked for, the copied one comes first and the record's own is appended after
    // it.
    ASSERT_EQ(orange.mSubItems.size(), 2u);
    EXPECT_EQ(orange.mSubItems[0].mId, "Small");
    EXPECT_EQ(orange.mSubItems[0].mLayer, 2);
    EXPECT_EQ(orange.mSubItems[1].mId, "Own");
    // The copied first oy is 30 and the final one 33, so the anchor lies at -3.
    EXPECT_EQ(orange.mAnchorY, 30 - 33);
}

// Source and target are the same record here. Its values must survive the copy, while its
// sub-items go as in a copy that does not ask for them.
TEST_F(CoordParserTest, CopyOfItselfOnlyEmptiesTheSubItems)
{
    Load("selfcopy.xml");
    EXPECT_EQ(At(ITEM_Bacon).mOX, 8);
    EXPECT_EQ(At(ITEM_Bacon).mPrice, 2);
    EXPECT_TRUE(At(ITEM_Bacon).mSubItems.empty());
}

TEST_F(CoordParserTest, EveryAttributeReachesItsField)
{
    Load("all_attributes.xml");
    const ItemCoords& c = At(ITEM_Donut);
    EXPECT_EQ(c.mId, "Own");
    // The fixture numbers the attributes 1 to 25 in this order, so two swapped fields show up as
    // two wrong values. A new field goes into the array and the fixture at the same place.
    const int ints[] = {c.mAbsX, c.mAbsY, c.mAdjustX, c.mAdjustY, c.mLayer, c.mHeight, c.mOX, c.mOY, c.mPUX,
                        c.mPUY, c.mMaskDX, c.mMaskDY, c.mDupExtraHeight, c.mCondimentX, c.mCondimentY,
                        c.mCondimentIconX, c.mIdX, c.mIdY, c.mCondimentIconY, c.mBrightness, c.mPrice,
                        c.mAvailPri, c.mBadgeX, c.mBadgeY, c.mBadgeSize};
    // The printed index counts from 0, so a failure at "field 18" means mCondimentIconY, which
    // should hold 19.
    for (int i = 0; i < int(std::size(ints)); ++i)
        EXPECT_EQ(ints[i], i + 1) << "field " << i;
    EXPECT_FLOAT_EQ(c.mAngerDecMult, 2.5f);
    // The default is true, so false can only have come from the file.
    EXPECT_FALSE(c.mConveyor);
    EXPECT_TRUE(c.mIcon);
    EXPECT_FALSE(c.mAllowPowerup);
    EXPECT_FALSE(c.mAllowRightClick);
    EXPECT_EQ(c.mBadge, 'L');
}

TEST_F(CoordParserTest, DisplayTypesFirstEntryWinsAndNamesKeepTheirCase)
{
    Load("displaytypes.xml");
    EXPECT_EQ(mParser.FindDisplayType("belt", ITEM_Tomato), ITEM_TomatoConveyor);
    EXPECT_EQ(mParser.FindDisplayType("drag", ITEM_Tomato), ITEM_TomatoConveyor);
    EXPECT_EQ(mParser.FindDisplayType("Belt", ITEM_Tomato), ITEM_Lettuce);
    EXPECT_EQ(mParser.FindDisplayType("toaster", ITEM_Bread), ITEM_BreadSide);
    // A display without an entry for the type gives back the type it was asked about, so callers
    // always get something to draw.
    EXPECT_EQ(mParser.FindDisplayType("toaster", ITEM_Tomato), ITEM_Tomato);
    // Only the lower-case name has an entry, so this lookup misses and returns the bread itself
    // instead of its side view.
    EXPECT_EQ(mParser.FindDisplayType("Toaster", ITEM_Bread), ITEM_Bread);
    // The four names found above are belt, drag, Belt and toaster; a repeated entry does not add a
    // fifth.
    EXPECT_EQ(mParser.GetDisplayTypes().size(), 4u);
}

TEST_F(CoordParserTest, IngredientListOfKnownNamesChangesNothing)
{
    Load("recipe.xml");
    // Still the default price: the names in the list are checked, as the err_recipe cases show,
    // but they put nothing into the record.
    EXPECT_EQ(At(ITEM_Sandwich).mPrice, 0);
    EXPECT_EQ(At(ITEM_Salad).mPrice, 1);
}

TEST_F(CoordParserTest, DirectivesBetweenElements)
{
    Load("directives.xml");
    const ItemCoords& onions = At(ITEM_Onions);
    EXPECT_EQ(onions.mOX, 11);
    EXPECT_EQ(onions.mBrightness, 64);
    EXPECT_FLOAT_EQ(onions.mAngerDecMult, 0.5f);
    EXPECT_FALSE(onions.mConveyor);
    EXPECT_TRUE(onions.mIcon);
    EXPECT_EQ(At(ITEM_Olives).mOY, 3);
}

TEST_F(CoordParserTest, FindSubItemFallsBackToTheRecord)
{
    Load("twice.xml");
    const ItemCoords& c = At(ITEM_Lettuce);
    // Ids are compared without regard to case: the fixture spells this one "Sandwich".
    ASSERT_NE(c.FindSubItem("SANDWICH"), nullptr);
    EXPECT_EQ(c.FindSubItem("SANDWICH")->mHeight, 5);
    // A missing id yields the record itself, so a caller can read coordinates without a null
    // check. Passing true as the second argument asks for null instead.
    EXPECT_EQ(c.FindSubItem("Pizza"), &c);
    EXPECT_EQ(c.FindSubItem("Pizza", true), nullptr);
}

// The game reads the records through its global table.
TEST_F(CoordParserTest, TypesOutsideTheTableGetTheDefaultRecord)
{
    Load("alias.xml");
    // The global table is borrowed for this test and must be put back at the end, because the
    // parser's records die with the fixture and the pointer would be left dangling. Only EXPECTs
    // stand in between, so no early return can skip the restore.
    const ItemCoords* saved = gItemCoords;
    gItemCoords = mParser.GetItems().data();
    // One value below the table, the first one past its end, and two further out.
    for (ItemType type : {-1, ITEM_TYPE_COUNT, 264, 100000})
    {
        EXPECT_EQ(GetItemCoords(type).mOX, 0);
        EXPECT_EQ(GetItemCoords(type).mBrightness, 64);
    }
    // Comparing addresses shows that a type inside the table gets the record itself and not a
    // copy.
    EXPECT_EQ(&GetItemCoords(ITEM_PlateEntreeSmall), &At(ITEM_PlateEntreeSmall));
    gItemCoords = saved;
}

TEST_F(CoordParserTest, FailedLoadKeepsTheLastGoodRecords)
{
    Load("alias.xml");
    const ItemCoords* before = &At(ITEM_PlateEntreeSmall);
    EXPECT_FALSE(mParser.LoadFile(CoordsFixture("err_bad_int.xml"), false));
    // The address as well as the values must hold, so a reference taken before a failed load stays
    // good.
    EXPECT_EQ(&At(ITEM_PlateEntreeSmall), before);
    EXPECT_EQ(At(ITEM_PlateEntreeSmall).mOX, 40);
    EXPECT_EQ(At(ITEM_Tomato).mOX, 0); // the failed file's first attribute did not land
    Load("defaults.xml");
    EXPECT_EQ(At(ITEM_PlateEntreeSmall).mOX, 0); // a new load starts from the defaults
}

struct ErrorCase
{
    const char* mFile;
    const char* mMessage;
    int mLine;
};

// Inherits the parser and the database set-up from the plain fixture and adds only the parameter.
class CoordParserErrorTest : public CoordParserTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(CoordParserErrorTest, FailsWithTheMessageAndLocation)
{
    const ErrorCase& c = GetParam();
    const std::string path = CoordsFixture(c.mFile);
    EXPECT_FALSE(mParser.LoadFile(path, false));
    EXPECT_TRUE(mParser.HasFailed());
    // For example "Integer expected (oy) (<path>:1)": the message, then the path as passed in and
    // the line.
    const std::string expected = std::string(c.mMessage) + " (" + path + ":" + std::to_string(c.mLine) + ")";
    EXPECT_EQ(mParser.GetErrorText().ToNarrow(), expected);
}

// In err_recipe_linebreak.xml the line break stays part of the reported name, since it does not
// separate two ingredients.
const ErrorCase kErrorCases[] = {
    {"err_lowercase_element.xml", "Unexpected element: item", 2},
    {"err_child.xml", "Unexpected element: Sub", 2},
    {"err_unexpected_top.xml", "Unexpected element: Wrong", 3},
    {"err_unknown_type.xml", "Unknown type: Chese", 1},
    {"err_unknown_subitem_type.xml", "Unknown type: Nothing", 1},
    {"err_unknown_display.xml", "Unknown type: Tomatoes", 1},
    {"err_unknown_copy.xml", "Unknown copy type: Colas", 1},
    {"err_recipe_linebreak.xml", "Unknown item type: BottomBun\nTopBun", 1},
    {"err_recipe_unknown.xml", "Unknown item type: Pickle", 2},
    {"err_missing_type.xml", "type parameter required", 1},
    {"err_missing_display.xml", "display parameter required", 1},
    {"err_missing_text.xml", "Expecting element text", 1},
    {"err_missing_end.xml", "Expecting end element", 2},
    {"err_bad_int.xml", "Integer expected (oy)", 1},
    {"err_bad_float.xml", "Float expected (angerdecmult)", 1},
    {"err_bad_bool.xml", "Boolean expected (conveyor)", 1},
    {"err_badge_letter.xml", "A size badge is S or L, not: 5", 1},
    {"err_top_text.xml", "Expecting start element", 2}, // the text ends where the element begins
    // Attributes are read in a fixed order: the first malformed one in that order is reported.
    {"err_first_bad_value.xml", "Boolean expected (subcopy)", 1},
    {"err_geometry_before_fields.xml", "Integer expected (absx)", 1},
    // Both names are required before either is looked up; the type is looked up first.
    {"err_display_type_first.xml", "Unknown type: Chese", 1},
    {"err_display_required_first.xml", "display parameter required", 1},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, CoordParserErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the extension is cut off: err_child.xml becomes err_child. File
                             // names must therefore differ before their first dot.
                             std::string name = info.param.mFile;
                             return name.substr(0, name.find('.'));
                         });

} // namespace

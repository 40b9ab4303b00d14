// Name lookups of the item database.

#include "game/items/ItemDatabase.h"
#include "game/resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using namespace Kova;

// Checks the item database in both directions, name to type and type to name, along with the
// pictures and customer ranks that go with it. The NameCase rows feed one parameterised lookup
// test, and the tests after it loop over the whole id range to count names and pictures. The
// tables are globals filled by InitItemDatabase, which has to run before a lookup by name and may
// be repeated without adding entries.
struct NameCase
{
    const char* mName;
    ItemType mType;
};

class ItemNameTest : public ::testing::TestWithParam<NameCase>
{
protected:
    void SetUp() override { InitItemDatabase(); }
};

TEST_P(ItemNameTest, LooksUpIgnoringCase)
{
    EXPECT_EQ(GetItemIdByName(GetParam().mName), GetParam().mType) << GetParam().mName;
}

// One type can answer to several names, as 58 does here. Case is ignored but blanks are not
// trimmed, so "Cheese" is found and "Cheese " is not.
const NameCase kNameCases[] = {
    {"PlateEntree", 58},
    {"PlateSide", 58},
    {"plateentreesmall", 58},
    {"PLATEENTREESMALL", 58},
    {"_sampler", 245},
    {"Breakfast", 246},
    {"Fry", ITEM_TYPE_NONE},
    {"Group", ITEM_TYPE_NONE},
    {"Mug", ITEM_TYPE_NONE},
    {"Sundae", ITEM_TYPE_NONE},
    {"Toaster", ITEM_TYPE_NONE},
    {"", ITEM_TYPE_NONE},
    {"Cheese ", ITEM_TYPE_NONE},
    {" Cheese", ITEM_TYPE_NONE},
    {"Cheese", 3},
    {"BottomBun", 0},
    {"Butter_Sugar", 263},
    {"Gravy_MashedPotatos", 209},
    {"OJ", 136},
    {"Kaiserroll", 61},
    {"MacNCheese", 186},
    {"Shrimp5", 243},
    {"Soup", 260},
};

INSTANTIATE_TEST_SUITE_P(Names, ItemNameTest, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores. The index keeps rows apart and gives the empty name
                             // something to show: it becomes n11_, and "Cheese " becomes
                             // n12_Cheese_. The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::string name = "n" + std::to_string(info.index) + "_";
                             for (const char* c = info.param.mName; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(ItemDatabaseTest, HoldsEveryNameOnce)
{
    InitItemDatabase();
    InitItemDatabase(); // a second call adds nothing
    // Two more keys than the 256 named types counted below, since a type may have extra names that
    // lead to it.
    EXPECT_EQ(gItemTypeByName.size(), 258u);
    int named = 0;
    for (ItemType type = 0; type < ITEM_TYPE_COUNT; ++type)
    {
        const char* name = GetItemName(type);
        if (!name)
            continue;
        ++named;
        EXPECT_EQ(GetItemIdByName(name), type) << name;
    }
    EXPECT_EQ(named, 256);
}

TEST(ItemDatabaseTest, UnnamedTypesHaveNoName)
{
    // The first eight ids are gaps inside the range; -1 and 264 lie just outside it.
    for (ItemType type : {91, 153, 244, 253, 254, 255, 261, 262, -1, 264})
        EXPECT_EQ(GetItemName(type), nullptr) << type;
}

TEST(ItemDatabaseTest, NameWithEmbeddedNulIsNotTheShorterName)
{
    InitItemDatabase();
    // The explicit length 8 keeps the NUL and the x in the string, so the lookup must compare
    // whole strings and not stop at the NUL.
    EXPECT_EQ(GetItemIdByName(std::string("Cheese\0x", 8)), ITEM_TYPE_NONE);
}

} // namespace

namespace {

using namespace Kova;

TEST(ItemPictureTest, FoodPicturesByNameWithTheGravyException)
{
    InitItemDatabase();
    EXPECT_EQ(GetItemImageId(ITEM_BottomBun), IMAGE_FOOD_BottomBun_ID);
    EXPECT_EQ(GetItemImageId(ITEM_PlateEntreeSmall), IMAGE_FOOD_PlateEntreeSmall_ID);
    EXPECT_EQ(GetItemImageId(ITEM_PizzaPepperoniUC), IMAGE_FOOD_PizzaPepperoniUC_ID);
    EXPECT_EQ(GetItemImageId(ITEM_OJ), IMAGE_FOOD_OJ_ID);
    EXPECT_EQ(GetItemImageId(ITEM_Butter_Sugar), IMAGE_FOOD_Butter_Sugar_ID);
    EXPECT_EQ(GetItemImageId(ITEM_Gravy), IMAGE_FOOD_Gravy_MashedPotatos_ID);
    EXPECT_EQ(GetItemImageId(ITEM_Gravy_MashedPotatos), IMAGE_FOOD_Gravy_MashedPotatos_ID);
    // A name does not guarantee a picture: 245 and 246 are found by name above, yet they get the
    // blank image just like unnamed and out-of-range ids.
    for (ItemType t : {91, 153, 244, 245, 246, 250, 256, 262, 264, -1, 265, 100000})
        EXPECT_EQ(GetItemImageId(t), IMAGE_BLANKIMAGE_ID) << t;
    int foodPictures = 0;
    for (ItemType t = 0; t < ITEM_TYPE_COUNT; ++t)
        foodPictures += GetItemImageId(t) != IMAGE_BLANKIMAGE_ID;
    // This counts types, not distinct pictures: Gravy and Gravy_MashedPotatos share one and are
    // both counted.
    EXPECT_EQ(foodPictures, 243);
}

TEST(ItemPictureTest, CustomerDisplayRanks)
{
    InitItemDatabase();
    EXPECT_EQ(gCustomerDisplayRank[9], 0);  // Standard shows IMAGE_CUSTOMER_RED
    EXPECT_EQ(gCustomerDisplayRank[0], 20); // Alien
    bool seen[CUSTOMER_KIND_COUNT] = {};
    for (int kind = 0; kind < CUSTOMER_KIND_COUNT; ++kind)
        seen[gCustomerDisplayRank[kind]] = true;
    // There are as many ranks as kinds, so if every rank was seen, no two kinds share one.
    for (bool s : seen)
        EXPECT_TRUE(s);
}

} // namespace

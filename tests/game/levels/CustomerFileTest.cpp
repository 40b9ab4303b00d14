// The customer-file reader: the trees it builds, compared through their
// text dump, the list forms, and every error with the place it was found.

#include "game/board/CustomerTypeId.h"
#include "tools/checks/EvalDump.h"
#include "game/levels/LevelParser.h"
#include "tools/checks/LevelReport.h"

#include "tests/game/levels/LevelTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::LevelFileTest;

// Feeds small customer files, or a shared fixture file, to the level parser and checks what it
// leaves behind. Good input is judged by the definitions stored under their ids, either as a text
// dump of the tree or field by field; refused input by the exact error text with its place. A load
// starts by emptying the definition maps, so a test that loads twice sees only the second file
// there. Tests that expect a refusal write the file and call the parser themselves, because the
// loading helper asserts success.
class CustomerFileTest : public LevelFileTest
{
protected:
    void LoadText(const std::string& text)
    {
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        mPath = Write("cust.xml", text);
        ASSERT_TRUE(mParser.LoadFile(mPath, false)) << mParser.GetErrorText().ToNarrow();
    }
    // The dump of a definition of any kind.
    std::string Dump(const std::string& id) const
    {
        // The maps are tried one after another and the first hit wins, so an id used for both an
        // item and a customer dumps the item. Tests that use this helper should keep ids distinct
        // across kinds.
        const EvalChance* node = nullptr;
        if (auto it = mParser.mItems.find(id); it != mParser.mItems.end())
            node = it->second.Get();
        else if (auto f = mParser.mFlairs.find(id); f != mParser.mFlairs.end())
            node = f->second.Get();
        else if (auto c = mParser.mCustomers.find(id); c != mParser.mCustomers.end())
            node = c->second.Get();
        else if (auto t = mParser.mCustomerTimes.find(id); t != mParser.mCustomerTimes.end())
            node = t->second.Get();
        else if (auto i = mParser.mCustomerImages.find(id); i != mParser.mCustomerImages.end())
            node = i->second.Get();
        else if (auto p = mParser.mPickNums.find(id); p != mParser.mPickNums.end())
            node = p->second.Get();
        // A missing id gives readable text rather than a null access, so the comparison fails with
        // the id in its message.
        return node ? DumpEvalTree(*node) : "(missing " + id + ")";
    }
    std::string mPath;
};

// Pairs a definition's id with its whole expected dump. Each level of the tree is indented by two
// spaces, the number before a colon is the entry's weight, and an arrow marks an entry that refers
// to a named definition instead of holding its own. The sum is the total of the entry weights: in
// "Few", 60 + 40 = 100.
struct TreeCase
{
    const char* mId;
    const char* mDump;
};

// The fixture read with Lunch defined; each definition's expected dump.
const TreeCase kFullFixture[] = {
    {"Few", "PickNum \"Few\" count=1 sum=100\n"
            "  60: PickNum count=1\n"
            "  40: PickNum count=2\n"},
    {"Folks", "CustomerImage \"Folks\" type=0 sum=4\n"
              "  1: CustomerImage type=0\n"
              "  3: CustomerImage type=3\n"},
    {"Slow", "CustomerTime \"Slow\" values= sum=3\n"
             "  1: CustomerTime values=4000,3,500\n"
             "  2: CustomerTime values=6000,4,700\n"},
    {"Sauce", "Flair \"Sauce\" cat=12 config=SauceKey sum=3\n"
              "  1: Flair type=HotFudge\n"
              "  2: Flair type=noflair\n"},
    {"Sweet", "Flair \"Sweet\" sum=1\n"
              "  1: Flair type=Cherry\n"},
    {"Chosen", "Flair \"Chosen\" config=ChosenKey choose sum=1\n"
               "  1: Flair type=Sprinkles config=ChosenKey choose\n"},
    {"Cola", "Item \"Cola\" type=LargeCola\n"},
    {"Drinks", "Item \"Drinks\" deck=1,1,3,3,3 multi minlevel=3 sum=4\n"
               "  3: -> Item \"Cola\"\n"
               "  1: Item type=SmallCola\n"},
    {"HouseSandwich", "Item \"HouseSandwich\" type=Sandwich parts=BottomBun+BeefPatty+TopBun+Ketchup no-group no-allow-prune no-rearrange "
               "flair-required no-prune secondary\n"
               "  flair: Flair \"@@@INTERNAL@@@\" take-all multi sum=2\n"
               "    1: -> Flair \"Sweet\"\n"
               "    1!: -> Flair \"Sauce\"\n"},
    {"Deck", "Item \"Deck\" pick=0 deck=1,2 sum=8\n"
             "  2: -> Item \"Cola\"\n"
             "  2+: Item type=SmallCola\n"
             "  3+*: -> Item \"HouseSandwich\"\n"
             "  1!: Item type=LargeFries\n"},
    {"Dressed", "Item \"Dressed\" pick=0 picknum=Few sum=2\n"
                "  1: Item flair-required sum=1\n"
                "    1: -> Item \"HouseSandwich\"\n"
                "    flair: Flair \"@@@INTERNAL@@@\" take-all multi sum=2\n"
                "      1!: Flair type=Mustard\n"
                "      1: -> Flair \"Sauce\"\n"
                "  1: Item sum=1\n"
                "    1: -> Item \"Cola\"\n"
                "    flair: Flair type=Ketchup\n"},
    {"Combo", "Item \"Combo\" take-all multi sum=2\n"
             "  1: -> Item \"Cola\"\n"
             "  1: -> Item \"Dressed\"\n"},
    {"Fries", "Item \"Fries\" take-all multi cat=9 sum=2\n"
              "  1: Item type=LargeFries\n"
              "  1: Item type=SmallFries\n"},
    {"Meal", "Item \"Meal\" take-all multi shuffle sum=2\n"
             "  1: -> Item \"Combo\"\n"
             "  1: Item type=LargeFries\n"},
    {"Regular", "Customer \"Regular\" wait=5000 decwait=800 image=Folks time=Slow space=2,1 weird secondary-required "
                "no-shake-drink sum=3\n"
                "  1: Customer wait=5000 decwait=800 image=Folks time=Slow order=Meal weird secondary-required "
                "no-shake-drink\n"
                "  2: Customer wait=5000 decwait=800 image=Folks time=Slow order=Combo weird secondary-required "
                "no-shake-drink\n"},
    {"Quick", "Customer \"Quick\" wait=5000 decwait=900 image=3 no-side-snack no-snack-flair no-sundae-shake\n"},
    {"Mix", "Customer \"Mix\" wait=5000 decwait=900 pick=-1 deck=2,2,3 sum=6\n"
            "  1: -> Customer \"Regular\"\n"
            "  5: -> Customer \"Quick\"\n"},
    {"AfterIgnore", "Item \"AfterIgnore\" type=SmallFries\n"},
};

TEST_F(CustomerFileTest, FullFixture)
{
    // The define must be in place before the load, since the file's conditional parts are settled
    // while it is read. It decides which form "Meal" takes; the next test reads the same file
    // without it.
    mParser.AddDefine("Lunch");
    ASSERT_TRUE(mParser.LoadFile(KovaTest::LevelFixture("cust_full.xml"), false)) << mParser.GetErrorText().ToNarrow();
    for (const TreeCase& c : kFullFixture)
        EXPECT_EQ(Dump(c.mId), c.mDump) << c.mId;
    // The counts add up to 18, the number of rows in the table, so a definition that the table
    // does not list would show up here. The internal flairs built inside "HouseSandwich" and
    // "Dressed" are not counted.
    EXPECT_EQ(DescribeDefinitionCounts(mParser), "Item 9, Flair 3, Customer 3, CustomerTime 1, CustomerImage 1, PickNum 1");
    EXPECT_EQ(mParser.mCustomers.count("Skipped"), 0u) << "after IgnoreCustomerXML";
    EXPECT_FALSE(gItemChoose);
}

// With no define, "Meal" becomes a one-or-more pick with "Cola" as its single entry, instead of
// the shuffled list of "Combo" and large fries.
TEST_F(CustomerFileTest, IfDefElseBranch)
{
    ASSERT_TRUE(mParser.LoadFile(KovaTest::LevelFixture("cust_full.xml"), false)) << mParser.GetErrorText().ToNarrow();
    EXPECT_EQ(Dump("Meal"), "Item \"Meal\" multi one-or-more sum=1\n"
                            "  1: -> Item \"Cola\"\n");
}

// A lone basic type is folded into the definition, which then has a type but no entries and no
// sum. Two types make a list whose entries each get weight 1, so code that reads the entries of an
// item must allow for there being none.
TEST_F(CustomerFileTest, OneItemTypeIsTheItemItself)
{
    LoadText("<Item id=\"A\">LargeCola</Item><Item id=\"B\">LargeCola, SmallCola</Item>");
    EXPECT_EQ(Dump("A"), "Item \"A\" type=LargeCola\n");
    EXPECT_EQ(Dump("B"), "Item \"B\" sum=2\n"
                         "  1: Item type=LargeCola\n"
                         "  1: Item type=SmallCola\n");
}

TEST_F(CustomerFileTest, WeightsAddUp)
{
    // The definition keeps the running total of its entry weights, here 3 + 1 = 4.
    LoadText("<Item id=\"A\">3 LargeCola, 1 SmallCola</Item>");
    EXPECT_EQ(mParser.mItems["A"]->mWeightSum, 4);
}

// White space is only a separator: before a comma, at the end, in runs of
// tabs and line breaks. (Earlier readers lost the entries after such a space.)
TEST_F(CustomerFileTest, WhiteSpaceNeverDropsEntries)
{
    LoadText("<Item id=\"A\">3 LargeCola , 1 SmallCola </Item>");
    EXPECT_EQ(Dump("A"), "Item \"A\" sum=4\n"
                         "  3: Item type=LargeCola\n"
                         "  1: Item type=SmallCola\n");
    // Inside an entry a tab or line break parts words just as a space does, so the sandwich and
    // its two buns stay one entry. The comma at the very end adds nothing, whereas an empty entry
    // at the start or between two commas is an error, as the table further down shows.
    LoadText("<Item id=\"B\">Sandwich\tBottomBun\nTopBun,SmallCola,</Item>");
    EXPECT_EQ(Dump("B"), "Item \"B\" sum=2\n"
                         "  1: Item type=Sandwich parts=BottomBun+TopBun\n"
                         "  1: Item type=SmallCola\n");
}

// A plus after the weight sets only the repeat flag, a star sets both the repeat and the reseed
// flag, and a bare number sets neither.
TEST_F(CustomerFileTest, WeightMarks)
{
    LoadText("<Item id=\"A\">2+ LargeCola, 2* SmallCola, 3 LargeFries</Item>");
    const auto& entries = mParser.mItems["A"]->mChildren;
    // The size is asserted, not merely expected, because the loop below indexes three entries and
    // would run past the end of a shorter list.
    ASSERT_EQ(entries.size(), 3u);
    const bool expected[3][2] = {{true, false}, {true, true}, {false, false}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(entries[i].mRepeatSame, expected[i][0]) << i;
        EXPECT_EQ(entries[i].mReseed, expected[i][1]) << i;
    }
    // The mark is split off before the number is stored, so "2+" still weighs 2.
    EXPECT_EQ(entries[0].mWeight, 2);
}

TEST_F(CustomerFileTest, WeightZeroIsTheDeckSize)
{
    LoadText("<Item id=\"A\" pickvar=\"1,1\">0 LargeCola, SmallCola</Item>");
    EXPECT_EQ(mParser.mItems["A"]->mPickVarDeck, (std::vector<int>{1, 2}));
    EXPECT_EQ(mParser.mItems["A"]->mChildren[0].mWeight, 2);
}

// The number at each position says how many copies of that position, counted from 1, go into the
// deck: "2,0,3" gives two 1s, no 2 and three 3s. Text that is no number and negative numbers add
// no cards but still hold their position, so "x,-2,1" gives a single 3.
TEST_F(CustomerFileTest, PickVarDeck)
{
    LoadText("<Item id=\"A\" pickvar=\"2,0,3\">LargeCola</Item><Item id=\"B\" pickvar=\"x,-2,1\">LargeCola</Item>");
    EXPECT_EQ(mParser.mItems["A"]->mPickVarDeck, (std::vector<int>{1, 1, 3, 3, 3}));
    EXPECT_EQ(mParser.mItems["B"]->mPickVarDeck, (std::vector<int>{3}));
}

TEST_F(CustomerFileTest, PickTypes)
{
    struct Case
    {
        const char* mType;
        bool mTakeAll, mMulti, mOneOrMore, mShuffle;
        int mPickCount;
    };
    // The type attribute is matched without regard to case, and leaving it empty means the same as
    // PICKONE. Both list forms take all entries and also count as multi. The pickvar type is told
    // apart by a pick count of -1 rather than by a flag of its own.
    const Case cases[] = {{"", false, false, false, false, 1},           {"PICKONE", false, false, false, false, 1},
                          {"pickmult", false, true, false, false, 1},    {"pickoneormore", false, true, true, false, 1},
                          {"List", true, true, false, false, 1},         {"shufflelist", true, true, false, true, 1},
                          {"pickvar", false, false, false, false, -1}};
    std::string text;
    // Each case has two entries so that the definition stays a list; a single basic type would be
    // folded into the item itself.
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "<Item id=\"I" + std::to_string(i) + "\" type=\"" + cases[i].mType + "\">LargeCola, SmallCola</Item>";
    // A picknum written as a number goes straight into the pick count. Any other text is looked up
    // as the id of a PickNum definition, which must already have been read.
    text += "<Item id=\"N\" picknum=\"3\">LargeCola, SmallCola</Item>";
    LoadText(text);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const EvalItem& item = *mParser.mItems["I" + std::to_string(i)];
        EXPECT_EQ(item.mTakeAll, cases[i].mTakeAll) << i;
        EXPECT_EQ(item.mMulti, cases[i].mMulti) << i;
        EXPECT_EQ(item.mOneOrMore, cases[i].mOneOrMore) << i;
        EXPECT_EQ(item.mShuffle, cases[i].mShuffle) << i;
        EXPECT_EQ(item.mPickCount, cases[i].mPickCount) << i;
    }
    EXPECT_EQ(mParser.mItems["N"]->mPickCount, 3);
}

TEST_F(CustomerFileTest, PruneCategoriesIgnoreCase)
{
    LoadText("<Item id=\"A\" prunecat=\"sundae\">LargeCola</Item><Item id=\"B\" prunecat=\"GENERIC\">LargeCola</Item>"
             "<Item id=\"C\" prunecat=\"clown\">LargeCola</Item><Item id=\"D\">LargeCola</Item>");
    // Category 0 is a real one, GENERIC, so it can't stand for "not set"; an item without the
    // attribute gets 16.
    const std::pair<const char*, int> cases[] = {{"A", 12}, {"B", 0}, {"C", 15}, {"D", 16}};
    for (const auto& [id, category] : cases)
        EXPECT_EQ(mParser.mItems[id]->mPruneCategory, category) << id;
}

// A customer's list may name items as well as customers. For an item the reader makes an unnamed
// customer that copies the wait, image, time and restrictions of the enclosing one and takes the
// item as its order, which is why the entry's line repeats the settings of the line above it.
TEST_F(CustomerFileTest, ItemInACustomerListIsACustomerLikeTheEnclosingOne)
{
    LoadText("<CustomerTime id=\"T\">time 100</CustomerTime><Item id=\"Order\">LargeCola</Item>"
             "<Customer id=\"C\" wait=\"700\" decwait=\"20\" image=\"Sumo\" time=\"T\" SundaeShakeRestriction=\"no\">"
             "Order</Customer>");
    EXPECT_EQ(Dump("C"), "Customer \"C\" wait=700 decwait=20 image=13 time=T no-sundae-shake sum=1\n"
                         "  1: Customer wait=700 decwait=20 image=13 time=T order=Order no-sundae-shake\n");
}

// B gives no wait and takes A's 1234, so the order of customers in a file matters. Its decwait,
// which neither sets, is 800. The second load forgets the carried value, and C gets 3000.
TEST_F(CustomerFileTest, WaitCarriesToLaterCustomersAndResetsPerFile)
{
    LoadText("<Customer id=\"A\" wait=\"1234\"/><Customer id=\"B\"/>");
    EXPECT_FLOAT_EQ(mParser.mCustomers["B"]->mWait, 1234.0f);
    EXPECT_FLOAT_EQ(mParser.mCustomers["B"]->mDecWait, 800.0f);
    LoadText("<Customer id=\"C\"/>");
    EXPECT_FLOAT_EQ(mParser.mCustomers["C"]->mWait, 3000.0f);
    EXPECT_EQ(mParser.mCustomers.count("A"), 0u) << "a new file empties the maps";
}

TEST_F(CustomerFileTest, TimeListValues)
{
    LoadText("<CustomerTime id=\"T\">time 300 2 60</CustomerTime><CustomerTime id=\"U\">T 7</CustomerTime>");
    // Unlike a single basic item, a single time is not folded into its definition, so the values
    // have to be read from the first entry. The cast relies on a time's entries being times
    // themselves.
    const EvalCustomerTime& time = static_cast<const EvalCustomerTime&>(*mParser.mCustomerTimes["T"]->mChildren[0].mChild);
    EXPECT_EQ(time.mValueCount, 3);
    // Only three values were given; the fourth slot holds 1000 and is not included in the count.
    EXPECT_FLOAT_EQ(time.mValues[3], 1000.0f);
    EXPECT_EQ(Dump("U"), "CustomerTime \"U\" values= sum=1\n"
                         "  1: -> CustomerTime \"T\"\n");
    // The entry in U refers to T's own node, not to a copy, so the 7 written after the name is
    // stored on T and raises its count to 1. The values 300, 2 and 60 sit on T's child and are
    // untouched.
    EXPECT_EQ(mParser.mCustomerTimes["T"]->mValueCount, 1) << "a named time takes the values itself";
}

// What a trailing plus does depends on the word it follows. On a whole entry it marks that entry
// as required, shown as "1!"; on a sandwich part the dump shows no mark; on a topping the entry
// becomes an unnamed item that wraps the named sundae, carries the flair and is marked
// flair-required.
TEST_F(CustomerFileTest, RequiredMarks)
{
    // Ketchup after a sandwich is one of its parts; after a named sundae, a topping.
    LoadText("<Item id=\"S\">LargeVanillaSundae</Item>"
             "<Item id=\"A\">LargeCola+, Sandwich BottomBun Ketchup+, S Cherry+</Item>");
    EXPECT_EQ(Dump("A"), "Item \"A\" sum=3\n"
                         "  1!: Item type=LargeCola\n"
                         "  1: Item type=Sandwich parts=BottomBun+Ketchup\n"
                         "  1: Item flair-required sum=1\n"
                         "    1: -> Item \"S\"\n"
                         "    flair: Flair type=Cherry\n");
}

// "OLD" finds "Old" despite the case, while the blank and the unknown name in the list are passed
// over without an error.
TEST_F(CustomerFileTest, ReplaceItemMatchesIgnoringCaseAndStopsAtReplacements)
{
    LoadText("<Item id=\"Old\">LargeCola</Item><Item id=\"New\">SmallCola</Item><Item id=\"Inner\">Old, LargeFries</Item>"
             "<Item id=\"Top\">Inner, Old</Item>"
             "<ReplaceItem parent=\"Top\" new=\"New\">OLD, , nothing</ReplaceItem>");
    EXPECT_EQ(Dump("Top"), "Item \"Top\" sum=2\n"
                           "  1: -> Item \"Inner\"\n"
                           "  1: -> Item \"New\"\n");
    // The replacement reaches through "Top" into "Inner". Since "Top" refers to "Inner" and holds
    // no copy of it, the change is seen by whatever else uses "Inner" too.
    EXPECT_EQ(Dump("Inner"), "Item \"Inner\" sum=2\n"
                             "  1: -> Item \"New\"\n"
                             "  1: Item type=LargeFries\n");
}

TEST_F(CustomerFileTest, ALevelElementRewritesTheCurrentLevel)
{
    LevelSettings level;
    // A Level element in a customer file needs a level to write to; without this pointer the same
    // element is an error, as the table below shows.
    mParser.mCurLevel = &level;
    LoadText("<Level CustomerSlots=\"2\" Seed=\"5\" RoomImage=\"r.png\"/>");
    EXPECT_EQ(level.mCustomerSlots, 2);
    EXPECT_EQ(level.mSeed, 5);
    EXPECT_EQ(level.mRoomImage, "r.png");
    EXPECT_EQ(&mParser.GetCurrentSettings(), &level);
    // The level is a local of this test while the parser belongs to the fixture, so the pointer is
    // cleared before the level goes away.
    mParser.mCurLevel = nullptr;
}

TEST_F(CustomerFileTest, KeptListsGrowWithEveryReadAndAreSearchedIgnoringCase)
{
    // This has to be set before the first load, because definitions join the kept lists as they
    // are read.
    mParser.mKeepDefinitionLists = true;
    LoadText("<Item id=\"Dish\">LargeCola</Item><Flair id=\"Top\">Cherry</Flair>");
    LoadText("<Item id=\"dish\">SmallCola</Item>");
    EXPECT_EQ(mParser.mItemList.size(), 2u);
    ASSERT_NE(mParser.FindItemDef("DISH", true), nullptr);
    // "Dish" and "dish" both stay in the list, and the search returns the earlier one, from the
    // first file.
    EXPECT_EQ(mParser.FindItemDef("DISH", true)->mItemType, GetItemIdByName("LargeCola")) << "the first kept";
    // With false the lookup uses the map, which matches case exactly and was emptied by the second
    // load. The flair shows the same split: the second file has none, so only the kept list still
    // finds it.
    EXPECT_EQ(mParser.FindItemDef("Dish", false), nullptr) << "the map holds the last file only";
    EXPECT_NE(mParser.FindItemDef("dish", false), nullptr);
    EXPECT_NE(mParser.FindFlairDef("top", true), nullptr);
    EXPECT_EQ(mParser.FindFlairDef("top", false), nullptr);
}

// The search that ignores case looks only in the kept lists and does not fall back to the map, so
// it returns null even though the item was read.
TEST_F(CustomerFileTest, WithoutKeptListsIgnoringCaseFindsNothing)
{
    LoadText("<Item id=\"Dish\">LargeCola</Item>");
    EXPECT_EQ(mParser.FindItemDef("dish", true), nullptr);
    EXPECT_NE(mParser.FindItemDef("Dish", false), nullptr);
}

TEST_F(CustomerFileTest, DefinitionsBeforeAFailureStay)
{
    const std::string path = Write("partial.xml", "<Item id=\"A\">LargeCola</Item>\n<Item id=\"B\">Nope</Item>");
    EXPECT_FALSE(mParser.LoadFile(path, false));
    EXPECT_EQ(mParser.GetErrorText().ToNarrow(), At("Unknown item type: Nope", path, 2));
    EXPECT_EQ(mParser.mItems.count("A"), 1u);
}

TEST_F(CustomerFileTest, TreesDeeperThanEvaluationCanGoAreRefused)
{
    std::string text = "<Item id=\"D0\">LargeCola</Item>";
    // Each definition refers to the one before it, so the chain grows by one level a turn: D99 is
    // still accepted and D100 is refused. The extra SmallCola makes every link a real list of two
    // entries.
    for (int i = 1; i <= kMaxEvalDepth; ++i)
        text += "<Item id=\"D" + std::to_string(i) + "\">D" + std::to_string(i - 1) + ", SmallCola</Item>";
    const std::string path = Write("deep.xml", text);
    EXPECT_FALSE(mParser.LoadFile(path, false));
    EXPECT_EQ(mParser.GetErrorText().ToNarrow(), At("Definitions nested deeper than 100: D100", path));
}

TEST_F(CustomerFileTest, ReplaceItemThatWouldDeepenATreeTooFarIsRefused)
{
    std::string text = "<Item id=\"Leaf\">LargeCola</Item><Item id=\"Top\">Leaf, SmallCola</Item>"
                       "<Item id=\"D0\">LargeCola</Item>";
    // The chain stops at D99, the deepest one allowed, so the definitions themselves load. Putting
    // D99 in place of "Leaf" would make "Top" one level too deep, and the error names "Top", not
    // the replacement. The literal "D99" and the 100 in the message go with the present limit and
    // must change along with it.
    for (int i = 1; i < kMaxEvalDepth; ++i)
        text += "<Item id=\"D" + std::to_string(i) + "\">D" + std::to_string(i - 1) + ", SmallCola</Item>";
    const std::string path = Write("deeper.xml", text + "<ReplaceItem parent=\"Top\" new=\"D99\">Leaf</ReplaceItem>");
    EXPECT_FALSE(mParser.LoadFile(path, false));
    EXPECT_EQ(mParser.GetErrorText().ToNarrow(), At("Definitions nested deeper than 100: Top", path));
}

// One refused input and the message it must give, without the place, which the test adds. The
// inputs are all single-line, so the place needs no line number.
struct CustomerError
{
    const char* mText;
    const char* mMessage;
};

// Where a row holds several elements, the earlier ones must load without error, as the expected
// message belongs to the last. The long pickvar row shows two limits: each number may be up to
// 1000, yet after ten of them, 10000 cards, even 1 more is refused. The rows on a replacement that
// reaches its parent guard against a tree that contains itself; they are refused although the name
// in their list matches nothing.
const CustomerError kCustomerErrors[] = {
    {"<Foo/>", "Unexpected element: Foo"},
    {"<Item id=\"A\" type=\"weird\">LargeCola</Item>", "Invalid type: weird"},
    {"<Item id=\"A\" picknum=\"P\">LargeCola</Item>", "Picknum not found: P"},
    {"<Item>LargeCola</Item>", "id parameter required"},
    {"<Item id=\"A\" minlevel=\"x\">LargeCola</Item>", "Integer expected (minlevel)"},
    {"<Item id=\"A\" prunecat=\"Nope\">LargeCola</Item>", "Unknown Prune Category: Nope"},
    {"<Item id=\"A\" flair=\"F\">LargeCola</Item>", "Flair not found: F"},
    {"<Item id=\"A\" Secondary=\"maybe\">LargeCola</Item>", "Boolean expected (Secondary)"},
    {"<Item id=\"LargeCola\">SmallCola</Item>", "Item id already exists as basic type: LargeCola"},
    {"<Item id=\"A\">SmallCola</Item><Item id=\"A\">LargeCola</Item>", "Item id already exists: A"},
    {"<Item id=\"A\"></Item>", "Expecting element text"},
    {"<Item id=\"A\">LargeCola<Foo/></Item>", "Expecting end element"},
    {"<Item id=\"A\">Nope</Item>", "Unknown item type: Nope"},
    {"<Item id=\"A\">Sandwich BottomBun Coffee</Item>", "Invalid item combo: Coffee"},
    {"<Item id=\"A\">LargeCola SmallCola</Item>", "Invalid item combo: SmallCola"},
    {"<Item id=\"A\">Sandwich Nope</Item>", "Invalid item combo: Nope"},
    {"<Item id=\"A\">LargeCola, +</Item>", "Found isolated plus sign"},
    {"<Item id=\"A\">LargeCola, *</Item>", "Found isolated times sign"},
    {"<Flair id=\"F\">Cherry</Flair><Flair id=\"F\">Cherry</Flair>", "Flair id already exists: F"},
    {"<Flair id=\"F\">Nope</Flair>", "Unknown flair type: Nope"},
    {"<Flair id=\"F\">Cherry Sprinkles</Flair>", "Invalid flair combo: Sprinkles"},
    {"<Flair id=\"F\"></Flair>", "Expecting element text"},
    {"<Customer id=\"C\"/><Customer id=\"C\"/>", "Customer id already exists: C"},
    {"<Customer id=\"C\" image=\"Nope\"/>", "Customer image not found: Nope"},
    {"<Customer id=\"C\" time=\"Nope\"/>", "Customer time not found: Nope"},
    {"<Customer id=\"C\">Nope</Customer>", "Id not found: Nope"},
    {"<Item id=\"A\">LargeCola</Item><Customer id=\"C\">A A</Customer>", "No multi customer items allowed."},
    {"<Customer id=\"C\"><Foo/></Customer>", "Expecting end element"},
    {"<Customer id=\"C\" wait=\"x\"/>", "Float expected (wait)"},
    {"<CustomerTime id=\"T\">Nope</CustomerTime>", "Time not found: Nope"},
    {"<CustomerTime id=\"T\">time 10 2 3 4 5</CustomerTime>", "Too many parameters for customer time."},
    {"<CustomerTime id=\"T\">time 10 x</CustomerTime>", "Float expected"},
    {"<CustomerTime id=\"T\">time 10</CustomerTime><CustomerTime id=\"T\">time 10</CustomerTime>",
     "CustomerTime id already exists: T"},
    {"<CustomerImage id=\"I\">Nope</CustomerImage>", "Customer image not found: Nope"},
    {"<CustomerImage id=\"I\">Alien Clown</CustomerImage>", "You probably missed a comma in your image list."},
    {"<CustomerImage id=\"I\">Alien</CustomerImage><CustomerImage id=\"I\">Sumo</CustomerImage>",
     "CustomerImage id already exists: I"},
    {"<PickNum id=\"P\">abc</PickNum>", "Integer expected (PickNum parsing)"},
    {"<PickNum id=\"P\">-1 2</PickNum>", "You probably missed a comma in your picknum list."},
    {"<PickNum id=\"P\">1 -1</PickNum><PickNum id=\"P\">1 -1</PickNum>", "PickNum id already exists: P"},
    {"<ItemChoose/>", "val parameter required"},
    {"<ItemChoose val=\"maybe\"/>", "Boolean expected (val)"},
    {"<IgnoreCustomerXML val=\"true\">x</IgnoreCustomerXML>", "Expecting end element"},
    {"<ReplaceItem new=\"A\">x</ReplaceItem>", "parent parameter required"},
    {"<ReplaceItem parent=\"A\">x</ReplaceItem>", "new parameter required"},
    {"<Item id=\"A\">LargeCola</Item><ReplaceItem parent=\"B\" new=\"A\">x</ReplaceItem>", "Parent item not found: B"},
    {"<Item id=\"A\">LargeCola</Item><ReplaceItem parent=\"A\" new=\"B\">x</ReplaceItem>", "Parent item not found: B"},
    {"<Item id=\"A\">LargeCola</Item><ReplaceItem parent=\"A\" new=\"A\"></ReplaceItem>", "Expecting element text"},
    // Mended: inputs that used to lose entries, loop or divide by zero.
    {"<Item id=\"A\">LargeCola,,SmallCola</Item>", "Empty entry in list"},
    {"<Item id=\"A\">, LargeCola</Item>", "Empty entry in list"},
    {"<Item id=\"A\">3, LargeCola</Item>", "Weight without item"},
    {"<Item id=\"A\">1001 LargeCola</Item>", "Count too large: 1001"},
    {"<Item id=\"A\">99999999999 LargeCola</Item>", "Count too large: 99999999999"},
    {"<Item id=\"A\">0xFFFFFFFF LargeCola</Item>", "Count too large: 0xFFFFFFFF"},
    {"<Item id=\"A\" picknum=\"1001\">LargeCola</Item>", "Count too large: 1001"},
    {"<Item id=\"A\" pickvar=\"1,1001\">LargeCola</Item>", "Count too large: 1001"},
    {"<Item id=\"A\" pickvar=\"1000,1000,1000,1000,1000,1000,1000,1000,1000,1000,1\">LargeCola</Item>",
     "Count too large: 1"},
    {"<PickNum id=\"P\">1 2000</PickNum>", "Count too large: 2000"},
    {"<Customer id=\"C\" wait=\"4\"/>", "Patience too small: 4"},
    {"<Customer id=\"C\" wait=\"inf\"/>", "Invalid time value: inf"},
    {"<Customer id=\"C\" decwait=\"nan\"/>", "Invalid time value: nan"},
    {"<CustomerTime id=\"T\">time 4.5 3 600</CustomerTime>", "Patience too small: 4.5"},
    {"<CustomerTime id=\"T\">time 100 inf</CustomerTime>", "Invalid time value: inf"},
    {"<Item id=\"A\">LargeCola</Item><Item id=\"B\">A, SmallCola</Item><ReplaceItem parent=\"A\" new=\"B\">x</ReplaceItem>",
     "Replacement item reaches its parent: B"},
    {"<Item id=\"A\">LargeCola</Item><ReplaceItem parent=\"A\" new=\"A\">x</ReplaceItem>",
     "Replacement item reaches its parent: A"},
    {"<Level Seed=\"1\"/>", "Level element outside a level"},
    {"<IncludeFile path=\"../x.xml\"/>", "Invalid file name: ../x.xml"},
    {"<IncludeFile path=\"/x.xml\"/>", "Invalid file name: /x.xml"},
};

// Joins the file fixture with a table row as parameter, so that each row runs as a separate test
// with its own fixture object.
class CustomerFileErrorTest : public LevelFileTest, public ::testing::WithParamInterface<CustomerError>
{
};

TEST_P(CustomerFileErrorTest, FailsWithTheMessageAndPlace)
{
    const std::string path = Write("error.xml", GetParam().mText);
    EXPECT_FALSE(mParser.LoadFile(path, false));
    // The whole text is compared, message and place together, so a change of wording in the parser
    // has to be made in the table as well.
    EXPECT_EQ(mParser.GetErrorText().ToNarrow(), At(GetParam().mMessage, path));
}

// By default the tests are named by row index, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Table, CustomerFileErrorTest, ::testing::ValuesIn(kCustomerErrors));

TEST(CustomerTypeIdTest, NamesIgnoreCase)
{
    // Alien is type 0, so callers must test for -1, not for zero, to detect an unknown or empty
    // name.
    const std::pair<const char*, int> cases[] = {{"Standard", 9}, {"dogbag", 20}, {"ALIEN", 0}, {"Ninja", 19},
                                                 {"Red", -1},     {"", -1}};
    for (const auto& [name, type] : cases)
        EXPECT_EQ(GetCustomerTypeId(name), type) << name;
}

} // namespace

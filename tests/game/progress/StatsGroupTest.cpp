// The statistics list's groups from a small string table: grouping, the
// counters a line names, sorting, and the mood blocks' percentages.

#include "game/progress/StatsGroup.h"

#include "game/app/TozzleProfile.h"
#include "game/items/ItemDatabase.h"
#include "game/resources/StringIds.h"
#include "game/resources/StringTableView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace Kova;

/// Entries by id with texts and attributes; every other entry is empty.
class FixtureStrings : public StringTableView
{
public:
    // The tests place their entries at ids 1456 to 1464, which must stay below this count.
    int GetCount() const override { return 2000; }
    DualString Get(int index) const override
    {
        // Looks up with find because operator[] would insert the missing id and cannot be used in
        // a const method.
        auto it = mTexts.find(index);
        return it == mTexts.end() ? DualString() : DualString(it->second.c_str());
    }
    std::string GetId(int index) const override { return "S" + std::to_string(index); }
    std::string GetParam(int index, const char* name) const override
    {
        // The key holds a std::string, so the attribute name is matched by its characters and not
        // by the pointer passed in.
        auto it = mParams.find({index, name});
        return it == mParams.end() ? std::string() : it->second;
    }
    // Stores a text but no type, and the missing type is what sets a heading apart from a line.
    void Heading(int id, const std::string& text) { mTexts[id] = text; }
    void Line(int id, const std::string& text, const std::string& type, const std::string& minus = "",
              const std::string& plus = "")
    {
        mTexts[id] = text;
        mParams[{id, "type"}] = type;
        // An empty list is left out of the map. GetParam then returns an empty string for it, so
        // "no attribute" and "empty attribute" look the same to the reader.
        if (!minus.empty())
            mParams[{id, "minus"}] = minus;
        if (!plus.empty())
            mParams[{id, "plus"}] = plus;
    }

    std::map<int, std::string> mTexts;
    std::map<std::pair<int, std::string>, std::string> mParams;
};

class StatsGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The item database comes first because Served finds its slot by item name. The counters
        // are then sized so that an item id can serve directly as an index.
        InitItemDatabase();
        mProfile->mItemsServed.resize(ITEM_TYPE_COUNT);
        for (auto& row : mProfile->mServedByMood)
            row.resize(CUSTOMER_KIND_COUNT);
    }
    // Sets the count instead of adding to it, so a second call for the same item replaces the
    // first. The name must be one the item database knows, since its id is used as an unchecked
    // index.
    void Served(const char* item, int count) { mProfile->mItemsServed[size_t(GetItemIdByName(item))] = count; }
    /// The groups that have lines: every entry without text or type is an empty heading.
    static std::vector<RefHandle<StatsGroup>> WithLines(const std::vector<RefHandle<StatsGroup>>& groups)
    {
        std::vector<RefHandle<StatsGroup>> out;
        for (const auto& g : groups)
            if (!g->mLines.empty())
                out.push_back(g);
        return out;
    }
    /// Each group as "heading:label=value,label=value"; the empty headings
    /// of the entries the table leaves out are skipped.
    static std::vector<std::string> Describe(const std::vector<RefHandle<StatsGroup>>& groups)
    {
        std::vector<std::string> out;
        for (const auto& g : groups) {
            // Only groups with neither heading nor lines are skipped. A named heading without
            // lines is still printed, as "alone:", which the sorting test relies on.
            if (g->mHeading.IsEmpty() && g->mLines.empty())
                continue;
            std::string text = g->mHeading.ToUtf8() + ":";
            // A text still ending in ':' has no line yet, so no comma is put in. After
            // "Drinks:Cups=7" the last character is a digit, and the next line gets its comma.
            for (const StatsGroup::Line& line : g->mLines)
                text += (text.back() == ':' ? "" : ",") + line.mLabel.ToUtf8() + "=" + std::to_string(line.mValue);
            out.push_back(text);
        }
        return out;
    }

    FixtureStrings mStrings;
    RefHandle<TozzleProfile> mProfile{new TozzleProfile()};
};

// Cups adds both drinks, 4 + 3 = 7. The salad line takes both listed items off its own count, 20 -
// 9 - 2 = 9, so the space after the comma in the list must not spoil the second name.
TEST_F(StatsGroupTest, GroupWithACupsCounterAndAMinusList)
{
    Served("SmallCola", 4);
    Served("LargeVanillaShake", 3);
    Served("Salad", 20);
    Served("Bacon", 9);
    Served("Waffle", 2);
    mStrings.Heading(1456, "Drinks");
    mStrings.Line(1457, "Cups", "@Cups");
    mStrings.Line(1458, "Plain salads", "Salad", "Bacon, Waffle");
    EXPECT_EQ(Describe(WithLines(ReadStatsGroups(mStrings, *mProfile))),
              (std::vector<std::string>{"Drinks:Cups=7,Plain salads=9"}));
}

TEST_F(StatsGroupTest, CountersTable)
{
    Served("SmallFries", 1);
    Served("LargeSideCont", 2);
    Served("TomatoSoup", 5);
    Served("FlakesMilkBowl", 7);
    Served("Bacon", 11);
    Served("Waffle", 100);
    struct Case
    {
        const char* mType;
        const char* mMinus;
        const char* mPlus;
        int mValue;
    };
    // Worked values: fry packs 1 + 2 = 3, bowls 5 + 7 = 12, and plates 0 because nothing served
    // here counts as one. Bacon plus Waffle is 11 + 100 = 111, and minus Waffle is 11 - 100 = -89,
    // so results may go below zero. The untidy list " Waffle,,Bacon " gives 11 - 100 - 11 = -100:
    // spaces and empty parts are ignored. An unknown item changes nothing.
    const Case cases[] = {
        {"@frypacks", "", "", 3},        {"@BOWLS", "", "", 12},   {"@plates", "", "", 0},
        {"Bacon", "", "Waffle", 111},    {"Bacon", "Waffle", "", -89}, {"Bacon", " Waffle,,Bacon ", "", -100},
        {"Bacon", "NoSuchItem", "", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mType + std::string(" - ") + c.mMinus + " + " + c.mPlus);
        // A new table for each case, because Line never erases an old attribute. With a shared
        // one, the plus list of the fourth case would still apply in the fifth and give 11 instead
        // of -89.
        FixtureStrings strings;
        strings.Heading(1456, "H");
        strings.Line(1457, "L", c.mType, c.mMinus, c.mPlus);
        const auto groups = WithLines(ReadStatsGroups(strings, *mProfile));
        // These two checks stop the test before an empty list is indexed.
        ASSERT_EQ(groups.size(), 1u);
        ASSERT_EQ(groups[0]->mLines.size(), 1u);
        EXPECT_EQ(groups[0]->mLines[0].mValue, c.mValue);
    }
}

// Comparing by character code would put "Bowls" and "Drinks" before "alone". The line at 1456 has
// no heading above it and must not appear. WithLines is not used here, since it would hide the two
// headings that have no lines.
TEST_F(StatsGroupTest, HeadingsSortWithoutCaseAndStrayLinesDrop)
{
    Served("Bacon", 1);
    mStrings.Line(1456, "Before any heading", "Bacon");
    mStrings.Heading(1457, "fries");
    mStrings.Line(1458, "f", "Bacon");
    mStrings.Heading(1459, "Drinks");
    mStrings.Line(1460, "d", "Bacon");
    mStrings.Heading(1461, "Bowls");
    mStrings.Line(1462, "b", "Bacon");
    mStrings.Heading(1463, "alone");
    mStrings.Heading(1464, "also alone");
    EXPECT_EQ(Describe(ReadStatsGroups(mStrings, *mProfile)),
              (std::vector<std::string>{"alone:", "also alone:", "Bowls:b=1", "Drinks:d=1", "fries:f=1"}));
}

// 1 of 8 is 12.5 percent and goes up to 13, while 33.3 goes down and 66.7 goes up. With a total of
// zero the result is 0 instead of a division by zero.
TEST_F(StatsGroupTest, MoodPercentagesRoundHalvesUp)
{
    EXPECT_EQ(MoodPercentage(1, 3), 33);
    EXPECT_EQ(MoodPercentage(2, 3), 67);
    EXPECT_EQ(MoodPercentage(1, 8), 13);
    EXPECT_EQ(MoodPercentage(0, 0), 0);
}

} // namespace

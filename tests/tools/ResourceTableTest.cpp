/*
 * Checks how a tab-separated resource table turns into rows, ids and groups, and how bad input is
 * refused. One test parses a good table that mixes the row forms, a parameterised suite feeds
 * Parse one broken table per case, and the last two cover an unreadable file and a failed parse
 * over a table that already has content. Each test builds its own table and passes an error string
 * that Parse or Load fills on failure.
 */
#include <gtest/gtest.h>

#include "tools/datatable/ResourceTable.h"

namespace {

using DataTable::ResourceTable;

TEST(ResourceTable, ReadsIdsGroupsPathsAndRecipes)
{
    ResourceTable table;
    std::string error;
    ASSERT_TRUE(table.Parse("# comment\n"
                            "FONT_A\tInit\tfont\tfonts/a.txt\tfont=DejaVuSans size=12\n"
                            "\n"
                            "SOUND_B\tInit\tsound\tsounds/b.ogg\tsynth=click match=SOUND_C\r\n"
                            "IMAGE_C\tMap\timage\n"
                            "FONT_D\tMap\tfont\t!ref:FONT_A\n"
                            "-\t-\timage\timages/story/x.png\tart=panel size=10x10\n",
                            "t.tsv", error))
        << error;
    // Seven lines give five rows, as the comment and the blank line add none. This must stop the
    // test when it fails, because the checks below index rows up to 4.
    ASSERT_EQ(table.Rows().size(), 5u);
    // The row with "-" for id and group counts as a row but adds neither an id nor a group, so 5
    // rows give 4 ids.
    EXPECT_EQ(table.IdCount(), 4);
    EXPECT_EQ(table.Groups(), (std::vector<std::string>{"Init", "Map"}));
    EXPECT_EQ(table.Rows()[0].mLine, 2);
    EXPECT_EQ(table.Rows()[1].mLine, 4);
    // This line of the table ends in \r\n, so the check also proves that the carriage return does
    // not stick to the last recipe word.
    EXPECT_EQ(table.Rows()[1].Word("match"), "SOUND_C");
    EXPECT_EQ(table.Rows()[2].mId, 2);
    EXPECT_TRUE(table.Rows()[2].mPath.empty());
    EXPECT_TRUE(table.Rows()[3].IsFontRef());
    EXPECT_EQ(table.Rows()[3].RefTarget(), "FONT_A");
    EXPECT_TRUE(table.Rows()[4].IsPathOnly());
    ASSERT_NE(table.Find("SOUND_B"), nullptr);
    EXPECT_EQ(table.Find("sound_b"), nullptr); // ids are case-sensitive
}

struct BadTable {
    const char* mText;
    const char* mMessage; // expected start of the error
};

class ResourceTableErrors : public testing::TestWithParam<BadTable> {};

TEST_P(ResourceTableErrors, StopWithLineAndReason)
{
    ResourceTable table;
    std::string error;
    EXPECT_FALSE(table.Parse(GetParam().mText, "t.tsv", error));
    // With a start position of 0, rfind can match only at index 0, which makes this a prefix test:
    // the wording after the expected start may change freely.
    EXPECT_EQ(error.rfind(GetParam().mMessage, 0), 0u) << error;
}

const BadTable kBadTables[] = {
    {"A\tInit\n", "t.tsv:1: expected 3 to 5"},
    {"A\tInit\tpicture\n", "t.tsv:1: unknown kind 'picture'"},
    {"A\tInit\timage\n#\nA\tInit\tsound\n", "t.tsv:3: id 'A' already defined on line 1"},
    {"A\tInit\timage\nB\tMap\timage\nC\tInit\timage\n", "t.tsv:3: id 'C' is outside its group's run"},
    {"A\tInit\timage\t../x.png\n", "t.tsv:1: bad file path"},
    {"A\tInit\timage\t/x.png\n", "t.tsv:1: bad file path"},
    {"A\tInit\timage\ta b.png\n", "t.tsv:1: bad file path"},
    {"A\tInit\timage\tx.png\tart=a size\n", "t.tsv:1: recipe word without key=value"},
    {"A\tInit\timage\tx.png\tart=a art=b\n", "t.tsv:1: recipe key 'art' given twice"},
    {"A\tInit\timage\tx.png\nB\tInit\timage\tx.png\n", "t.tsv:2: file path 'x.png' already used on line 1"},
    {"F\tInit\tfont\t!ref:G\nG\tInit\tfont\tg.txt\n", "t.tsv:1: '!ref:G' must name a font file row earlier"},
    {"S\tInit\tsound\t!ref:S\n", "t.tsv:1: '!ref:' needs a font row"},
    {"-\t-\timage\tx.png\nA\tInit\timage\n", "t.tsv:2: id row after the rows named by path"},
    {"-\t-\timage\n", "t.tsv:1: a row named by path needs its path"},
    {"A-B\tInit\timage\n", "t.tsv:1: id and group must be"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ResourceTableErrors, testing::ValuesIn(kBadTables));

TEST(ResourceTable, MissingFileIsNamed)
{
    ResourceTable table;
    std::string error;
    EXPECT_FALSE(table.Load("/nonexistent/table.tsv", error));
    EXPECT_EQ(error, "/nonexistent/table.tsv: cannot be read");
}

TEST(ResourceTable, FailedParseKeepsTheOldTable)
{
    ResourceTable table;
    std::string error;
    ASSERT_TRUE(table.Parse("A\tInit\timage\n", "t.tsv", error));
    // Two columns are below the minimum of three, so this parse fails, and the one id counted next
    // can only come from the first call.
    EXPECT_FALSE(table.Parse("A\tInit\n", "t.tsv", error));
    EXPECT_EQ(table.IdCount(), 1);
}

} // namespace

// The picture generator's table reader: every bad row stops the build with
// its line and reason, never a silent blank picture.
#include "ArtTable.h"

#include <gtest/gtest.h>

namespace {

using ArtGen::ReadArtTable;
using ArtGen::Recipe;

// Runs the table reader over small tables held in strings, then drives a single recipe directly.
// Each bad table must make ReadArtTable return false with an error that names the file, line and
// reason, while good tables must give rows with the expected ids, sizes, grids and line numbers.
// The recipe tests call ParseWords first and the typed getters after it, because unread keys and
// malformed values only show once values are read.
const char* const kGood = "FONT_A\tInit\tfont\n"
                          "IMAGE_A\tInit\timage\timages/a.png\tart=icon shape=star size=16x12\n";

// One failing table. The name becomes part of the gtest name, so it must be unique and hold only
// letters, digits or underscores.
struct BadCase {
    const char* name;
    std::string text;
    const char* reason; // expected text in the error
    int line;
};

std::vector<BadCase> BadCases()
{
    const std::string ok = "IMAGE_A\tInit\timage\timages/a.png\tart=icon size=8x8\n";
    return {
        {"NoRecipe", "IMAGE_A\tInit\timage\timages/a.png\n", "5 tab-separated", 1},
        {"NoArt", "IMAGE_A\tInit\timage\timages/a.png\tsize=8x8\n", "art=<kind>", 1},
        {"WordWithoutValue", "IMAGE_A\tInit\timage\timages/a.png\tart=icon big\n", "key=value", 1},
        {"KeyTwice", "IMAGE_A\tInit\timage\timages/a.png\tart=icon size=8x8 size=9x9\n", "given twice", 1},
        {"NoSize", "IMAGE_A\tInit\timage\timages/a.png\tart=icon\n", "missing parameter 'size'", 1},
        {"BadSize", "IMAGE_A\tInit\timage\timages/a.png\tart=icon size=8by8\n", "WxH", 1},
        {"ZeroCols", "IMAGE_A\tInit\timage\timages/a.png\tart=icon size=8x8 cols=0\n", "out of range", 1},
        {"HugePicture", "IMAGE_A\tInit\timage\timages/a.png\tart=icon size=2000x8 cols=3\n", "out of range", 1},
        {"NegativeRows", "IMAGE_A\tInit\timage\timages/a.png\tart=icon size=8x8 rows=-2\n", "out of range", 1},
        {"DuplicateId", "# c\n" + ok + "IMAGE_A\tInit\timage\timages/b.png\tart=icon size=8x8\n", "already defined on line 2", 3},
        {"DuplicatePath", ok + "IMAGE_B\tInit\timage\timages/a.png\tart=icon size=8x8\n", "already used on line 1", 2},
        {"PathOutsideImages", "IMAGE_A\tInit\timage\tfonts/a.png\tart=icon size=8x8\n", "images/", 1},
        {"PathClimbsOut", "IMAGE_A\tInit\timage\timages/../../a.png\tart=icon size=8x8\n", "images/", 1},
        {"AbsolutePath", "IMAGE_A\tInit\timage\t/images/a.png\tart=icon size=8x8\n", "images/", 1},
        {"NotPng", "IMAGE_A\tInit\timage\timages/a.jpg\tart=icon size=8x8\n", "images/", 1},
        {"IdRowAfterPathRows", "-\t-\timage\timages/x.png\tart=icon size=8x8\n" + ok, "ids must come first", 2},
        {"PathOnlyFont", "-\t-\tfont\tfonts/x.txt\n", "kind image", 1},
        {"TooFewColumns", "IMAGE_A\tInit\n", "3 to 5 tab-separated columns", 1},
    };
}

class ArtTableBad : public testing::TestWithParam<BadCase> {};

TEST_P(ArtTableBad, StopsWithLineAndReason)
{
    // Starts with one row, so the size check below catches a failed read that clears the list as
    // well as one that appends to it.
    std::vector<Recipe> rows(1);
    std::string error;
    EXPECT_FALSE(ReadArtTable(GetParam().text, "table.tsv", rows, error));
    EXPECT_EQ(error.rfind("table.tsv:" + std::to_string(GetParam().line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(rows.size(), 1u) << "a failed read leaves the rows as they were";
}

INSTANTIATE_TEST_SUITE_P(Rows, ArtTableBad, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(ArtTable, ReadsPictureRowsWithGridAndLines)
{
    std::vector<Recipe> rows;
    std::string error;
    const std::string text = std::string(kGood) + "# rooms\n" +
                             "-\t-\timage\timages/diners/x.png\tart=room place=diner size=80x60 cols=2 rows=3\r\n";
    ASSERT_TRUE(ReadArtTable(text, "table.tsv", rows, error)) << error;
    // The font row gives no recipe, so three data rows leave two.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mId, "IMAGE_A");
    EXPECT_EQ(rows[0].mLine, 2);
    EXPECT_EQ(rows[0].Kind(), "icon");
    EXPECT_EQ(rows[0].CellW(), 16);
    EXPECT_EQ(rows[0].CellH(), 12);
    // The row names neither cols nor rows, so one cell is the default.
    EXPECT_EQ(rows[0].Cells(), 1);
    EXPECT_EQ(rows[1].mId, "-");
    EXPECT_EQ(rows[1].mPath, "images/diners/x.png");
    EXPECT_EQ(rows[1].Cols(), 2);
    EXPECT_EQ(rows[1].Rows(), 3);
    EXPECT_EQ(rows[1].mLine, 4);
}

TEST(ArtRecipe, UnreadParameterIsReported)
{
    Recipe r;
    ASSERT_TRUE(r.ParseWords("art=icon size=8x8 shape=star colour=FF0000"));
    (void)r.Str("shape");
    // art and size have not been read here either, yet only colour is reported.
    EXPECT_EQ(r.UnusedKey(), "colour");
    (void)r.Color("colour", "000000");
    EXPECT_EQ(r.UnusedKey(), "");
}

TEST(ArtRecipe, BadNumbersAndColoursFail)
{
    const struct {
        const char* words;
        const char* reason;
    } cases[] = {
        {"art=x n=1.5.2", "not a number"},
        {"art=x i=12a", "not an integer"},
        {"art=x c=GG0000", "not a colour"},
        {"art=x c=FF00", "not a colour"},
    };
    for (const auto& c : cases) {
        Recipe r;
        // Parsing accepts these malformed values; the getters find the fault and leave it in
        // mError.
        ASSERT_TRUE(r.ParseWords(c.words));
        (void)r.Num("n", 0);
        (void)r.Int("i", 0);
        (void)r.Color("c", "000000");
        // Each case sets one key, so the getters for the two absent keys must not lose the error:
        // for n=1.5.2 it has to outlast the Int and Color calls.
        EXPECT_NE(r.mError.find(c.reason), std::string::npos) << c.words << ": " << r.mError;
    }
}

} // namespace

// String tables: ids, "@" replacements, DefVals prefixes, parameters, groups
// and their names, every parse error with its file and line, and the
// %s1..%s4 formatting.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/LeadingInt.h"
#include "KovaAppFramework/resources/Localizer.h"
#include "KovaAppFramework/resources/ResourceHost.h"
#include "OruLib/DataSync.h"
#include "OruLib/DataWriter.h"
#include "tests/kova/resources/ResourceFixtures.h"
#include "tests/oru/files/TempFolder.h"

namespace {

using namespace Kova;

// A table loaded from text written to a scratch file.
struct LoadedTable {
    // The constructor writes the table text into this folder, and the file must still be there
    // when LoadFile opens it a moment later, so the folder is a member next to the table.
    Kova::Test::TempFolder mFolder;
    Localizer mTable;
    std::string mPath;
    // Result of the load. It is stored and not asserted here because the error cases expect it to
    // be false.
    bool mLoaded = false;

    // The symbols have to be added before LoadFile, because "@" ids are decided while the file is
    // being parsed. Adding them afterwards would leave the replacements unapplied.
    LoadedTable(const std::string& xml, const std::vector<std::string>& defines = {})
    {
        mPath = mFolder.Write("strings.xml", xml);
        for (const std::string& symbol : defines)
            mTable.AddDefine(symbol);
        mLoaded = mTable.LoadFile(mPath, false);
    }
    // Walks the table from index 0 to GetCount(), so comparing the result with an expected list
    // checks the number of strings and their order as well as the ids.
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (int i = 0; i < mTable.GetCount(); ++i)
            ids.push_back(mTable.GetId(i));
        return ids;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < mTable.GetCount(); ++i)
            texts.push_back(mTable.GetString(i).ToUtf8());
        return texts;
    }
};

// One load that must succeed. mIds and mTexts run in parallel: position i in both describes the
// string at index i.
struct ParseCase {
    const char* mName;
    const char* mXml;
    std::vector<std::string> mDefines;
    std::vector<std::string> mIds;
    std::vector<std::string> mTexts;
};

// An id of "!" becomes the string's index as text: in the first case positions 0 and 2 get "0" and
// "2", and the named string between them still uses up index 1. An "@" string adds no entry. With
// its symbol defined, compared without regard to case, it overwrites the text of the string before
// it and leaves that string's id alone; otherwise it is dropped. Opening a group clears the
// DefVals prefix, so "b" stays bare until the inner DefVals sets "Q".
const ParseCase kParseCases[] = {
    {"BangIdsTakeTheirIndex",
     R"(<String id="!">a</String><String id="name">b</String><String id="!">c</String>)",
     {},
     {"0", "name", "2"},
     {"a", "b", "c"}},
    {"DefinedReplacementTakesThePlace",
     R"(<String id="first">x</String><String id="plain">pc</String><String id="@mac">mac text</String>)",
     {"MAC"},
     {"first", "plain"},
     {"x", "mac text"}},
    {"UndefinedReplacementHasNoEffect",
     R"(<String id="first">x</String><String id="plain">pc</String><String id="@mac">mac text</String>)",
     {},
     {"first", "plain"},
     {"x", "pc"}},
    {"UndefinedReplacementFirstIsSkipped",
     R"(<String id="@mac">m</String><String id="a">t</String>)",
     {},
     {"a"},
     {"t"}},
    {"UndefinedEmptyReplacementIsSkipped", R"(<String id="@mac"></String><String id="a">t</String>)", {}, {"a"}, {"t"}},
    {"DefValsPrefixesIdsUntilAGroup",
     R"(<DefVals prefix="P_"/><String id="a">1</String><Group id="G"><String id="b">2</String><DefVals prefix="Q"/><String id="c">3</String></Group>)",
     {},
     {"P_a", "b", "Qc"},
     {"1", "2", "3"}},
    {"ReplacementKeepsTheStoredId",
     R"(<DefVals prefix="P_"/><String id="a">1</String><DefVals prefix="Z_"/><String id="@x">2</String>)",
     {"x"},
     {"P_a"},
     {"2"}},
    {"EmptyElementGivesEmptyText", R"(<String id="a"></String><String id="b"/>)", {}, {"a", "b"}, {"", ""}},
    {"TopLevelKeepsRunsOfSpaces", R"(<String id="a">one   two</String>)", {}, {"a"}, {"one   two"}},
    {"OpenGroupAtTheEndIsNoError", R"(<Group id="G"><String id="a">1</String>)", {}, {"a"}, {"1"}},
    {"CommentsAreIgnored", R"(<!-- c --><String id="a">1</String><!-- d -->)", {}, {"a"}, {"1"}},
    {"IfDefSelectsStrings",
     R"(<IfDef val="x"><String id="a">1</String></IfDef><String id="b">2</String>)",
     {},
     {"b"},
     {"2"}},
};

class LocalizerParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(LocalizerParseTest, ReadsIdsAndTexts)
{
    const ParseCase& c = GetParam();
    LoadedTable table(c.mXml, c.mDefines);
    // Stops here when the load failed and prints the parser's own message, since comparing a
    // partly filled table would only hide the cause.
    ASSERT_TRUE(table.mLoaded) << table.mTable.GetErrorText().ToUtf8();
    EXPECT_EQ(table.Ids(), c.mIds);
    EXPECT_EQ(table.Texts(), c.mTexts);
}

// The last argument turns mName into the test's name, so a new row needs a unique name made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, LocalizerParseTest, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.mName); });

// One load that must fail. mLine counts from 1 and is where the reader stood when it met the
// fault, and mStringsKept is how many strings stay in the table afterwards.
struct ErrorCase {
    const char* mName;
    const char* mXml;
    std::vector<std::string> mDefines;
    const char* mMessage;
    int mLine;
    int mStringsKept;
};

const ErrorCase kErrorCases[] = {
    {"GroupInGroup", "<Group id=\"a\">\n<Group id=\"b\">", {}, "Already in group.", 2, 0},
    {"UnknownElement", "<String id=\"a\">1</String>\n<Strang id=\"b\"/>", {}, "Unexpected Element.", 2, 1},
    {"TextAtTopLevel", "<String id=\"a\">1</String>\nloose text<String id=\"b\"/>", {}, "Unexpected Element.", 2, 1},
    {"InstructionAtTopLevel", "<String id=\"a\">1</String>\n<?xml version=\"1.0\"?>", {}, "Unexpected Element.", 2, 1},
    {"DefinedReplacementFirst", "\n<String id=\"@mac\">m</String>", {"mac"}, "Def cannot be the first string.", 2, 0},
    {"MissingId", "<String>x</String>", {}, "id parameter required", 1, 0},
    {"ChildInsideString", "<String id=\"a\">\n<b/></String>", {}, "Unexpected Element.", 2, 1},
};

class LocalizerErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(LocalizerErrorTest, FailsWithTheMessageFileAndLine)
{
    const ErrorCase& c = GetParam();
    LoadedTable table(c.mXml, c.mDefines);
    EXPECT_FALSE(table.mLoaded);
    EXPECT_TRUE(table.mTable.HasFailed());
    // The whole text is compared, so the form "message (path:line)" is fixed here too, for
    // instance "Already in group. (<path>:2)".
    EXPECT_EQ(table.mTable.GetErrorText().ToUtf8(),
              std::string(c.mMessage) + " (" + table.mPath + ":" + std::to_string(c.mLine) + ")");
    EXPECT_EQ(table.mTable.GetCount(), c.mStringsKept);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalizerErrorTest, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.mName); });

// The text reader already rejects an unmatched end tag; a binary twin
// carries records without nesting, so the table checks it too.
TEST(LocalizerTest, EndElementWithoutAGroupInATwinFails)
{
    Kova::Test::TempFolder folder;
    DataSync sync;
    sync.InitWrite(256);
    (void)sync.SyncVersion(1, 1, 1);
    // The String is opened and closed properly, and then an end record arrives for a Group that
    // was not opened.
    const std::pair<int, const char*> records[] = {
        {XML_START, "String"}, {XML_TEXT, "1"}, {XML_END, "String"}, {XML_END, "Group"}};
    for (const auto& [type, value] : records) {
        XMLNode node;
        node.mType = type;
        node.mValue = value;
        // Without an id the load would stop at "id parameter required" and not reach the stray end
        // tag.
        if (type == XML_START)
            (void)node.SetAttribute(std::string("id"), std::string("a"));
        node.Sync(sync);
    }
    // The data is copied as whole bytes below, so the writer is brought to a byte boundary first.
    sync.AlignBits();
    const DataWriter& writer = *sync.GetWriter();
    // Only the ".bin" file is written, with no twin.xml beside it, so the records can come from
    // nowhere but the twin. The length is passed explicitly because the data may contain zero
    // bytes, which would end a plain C string early.
    folder.Write("twin.xml.bin", std::string(reinterpret_cast<const char*>(writer.GetData()), writer.GetLength()));
    Localizer table;
    EXPECT_FALSE(table.LoadFile(folder / "twin.xml", false));
    // rfind with position 0 tests whether the text starts with the given prefix. What follows the
    // path is left unchecked.
    EXPECT_EQ(table.GetErrorText().ToUtf8().rfind("Unexpected end tag. (" + (folder / "twin.xml"), 0), 0u)
        << table.GetErrorText().ToUtf8();
    EXPECT_EQ(table.GetCount(), 1);
}

TEST(LocalizerTest, ParametersInNameOrderWithoutTheirUnderscore)
{
    // The plain "id" names the string and is not counted, while "_id" becomes the parameter "id".
    // Together with Width and req that makes three.
    LoadedTable table(R"(<String id="s" _id="7" Width="12px" req="abc">t</String><String id="plain">p</String>)");
    ASSERT_TRUE(table.mLoaded);
    EXPECT_EQ(table.mTable.GetParamCount(0), 3);
    EXPECT_EQ(table.mTable.GetIntParam(0, "ID", -1), 7);
    EXPECT_EQ(table.mTable.GetIntParam(0, "width", -1), 12);
    // The parameter exists, so its text "abc" is converted and gives 0. The default is used when
    // the name is missing, as with -5 below.
    EXPECT_EQ(table.mTable.GetIntParam(0, "req", -1), 0);
    EXPECT_EQ(table.mTable.GetStringParam(0, "REQ"), "abc");
    EXPECT_EQ(table.mTable.GetIntParam(0, "missing", -5), -5);
    EXPECT_EQ(table.mTable.GetParamCount(1), 0);
    EXPECT_EQ(table.mTable.GetIntParam(1, "id", 3), 3);
    EXPECT_EQ(table.mTable.GetStringParam(9, "id"), "");
}

TEST(LocalizerTest, SetIntParamChangesOrAppends)
{
    LoadedTable table(R"(<String id="s" x="5">t</String><String id="p">p</String>)");
    // "X" finds the existing "x" without regard to case. Only the number changes: the text read
    // back below is still "5". A newly appended parameter gets its text from the number, so "y"
    // reads "4".
    table.mTable.SetIntParam(0, "X", 9);
    table.mTable.SetIntParam(1, "y", 4);
    // Index 7 is past the end of this two-string table, and the call must simply have no effect.
    table.mTable.SetIntParam(7, "y", 4);
    EXPECT_EQ(table.mTable.GetIntParam(0, "x", 0), 9);
    EXPECT_EQ(table.mTable.GetStringParam(0, "x"), "5");
    EXPECT_EQ(table.mTable.GetStringParam(1, "y"), "4");
}

TEST(LocalizerTest, OutOfRangeLookupsAreEmpty)
{
    LoadedTable table(R"(<String id="a">1</String>)");
    // 1 is the first index past the end, and 0xFFFFFFFF is what -1 becomes when converted to an
    // unsigned index.
    for (uint32_t index : {1u, 0xFFFFFFFFu}) {
        EXPECT_TRUE(table.mTable.GetString(index).IsEmpty());
        EXPECT_EQ(table.mTable.GetId(index), "");
        EXPECT_EQ(table.mTable.GetParamCount(index), 0);
    }
    // Starts with some text, so an empty result proves that FormatString clears its output for a
    // bad index.
    DualString out("junk");
    table.mTable.FormatString(out, 5, "a");
    EXPECT_TRUE(out.IsEmpty());
}

TEST(LocalizerTest, FindStringByGroupAndIdIgnoringCase)
{
    LoadedTable table(R"(<String id="top">0</String><Group id="Menu"><String id="Play">1</String>)"
                      R"(<String id="!">2</String><String id="play">3</String></Group>)"
                      R"(<String id="after">4</String><Group id="Other"><String id="x">5</String></Group>)");
    ASSERT_TRUE(table.mLoaded);
    // The key is group name, underscore, id, so a string before any group is found under an empty
    // group name.
    EXPECT_EQ(table.mTable.FindString("_top"), 0);
    // Two ids in Menu differ only in case; the lookup returns the first one, index 1, and not 3.
    EXPECT_EQ(table.mTable.FindString("menu_PLAY"), 1);
    // An "!" string shows its index as its id but cannot be found by it.
    EXPECT_EQ(table.mTable.FindString("Menu_2"), -1);
    // A string after the end of a group is still filed under that group until another one opens.
    EXPECT_EQ(table.mTable.FindString("Menu_after"), 4);
    EXPECT_EQ(table.mTable.FindString("Other_x"), 5);
    EXPECT_EQ(table.mTable.FindString("x"), -1);
}

TEST(LocalizerTest, IncludedFilesCollapseSpacesAndAReloadReplacesTheTable)
{
    Localizer table;
    const std::string path = KovaTest::ResourceFixtureDir() + "strings_main.xml";
    ASSERT_TRUE(table.LoadFile(path, false)) << table.GetErrorText().ToUtf8();
    ASSERT_EQ(table.GetCount(), 3);
    // The first string keeps its run of spaces while the second, read with collapsing on, has
    // single spaces.
    EXPECT_EQ(table.GetString(0).ToUtf8(), "kept   runs");
    EXPECT_EQ(table.GetString(1).ToUtf8(), "collapsed runs");
    EXPECT_EQ(table.GetId(2), "after");
    // A second load of the same file must start from an empty table; if it appended, the count
    // would be 6.
    ASSERT_TRUE(table.LoadFile(path, false));
    EXPECT_EQ(table.GetCount(), 3);
}

TEST(LocalizerTest, DefValsPrefixSurvivesIntoTheNextParse)
{
    Kova::Test::TempFolder folder;
    Localizer table;
    // This file declares no string. It just sets the prefix, which the next parse by the same
    // table still applies, turning "a" into "P_a".
    ASSERT_TRUE(table.LoadFile(folder.Write("a.xml", R"(<DefVals prefix="P_"/>)"), false));
    ASSERT_TRUE(table.LoadFile(folder.Write("b.xml", R"(<String id="a">1</String>)"), false));
    EXPECT_EQ(table.GetId(0), "P_a");
}

struct FormatCase {
    const char* mFormat;
    const char* mExpected;
};

// "%s" without a number means the first argument, and "%s0" prints that argument and keeps the 0.
// A number without an argument is swallowed: "%s9x" leaves "x". In "%s5%s:" the colon, the
// character after 9 in ASCII, is swallowed the same way, so nothing remains. "%" before another
// character gives "%" and drops that character, and a final "%" stays.
const FormatCase kFormatCases[] = {
    {"%s1 and %s2", "A and B"},
    {"%s4%s3", "DC"},
    {"100%", "100%"},
    {"%%", "%"},
    {"%d", "%"},
    {"%s.", "A."},
    {"%s", "A"},
    {"%s9x", "x"},
    {"%s5%s:", ""},
    {"%s0", "A0"},
    {"", ""},
};

TEST(LocalizerTest, FormatTextReplacesNumberedArguments)
{
    for (const FormatCase& c : kFormatCases) {
        // Begins as "old" to show that FormatText replaces the output and does not append to it.
        DualString out("old");
        Localizer::FormatText(out, c.mFormat, "A", "B", "C", "D");
        EXPECT_EQ(out.ToUtf8(), c.mExpected) << c.mFormat;
    }
}

TEST(LocalizerTest, FormatTextWidensForWideArguments)
{
    // U+0416 does not fit in one byte, so the narrow format text has to be widened for the result
    // to hold it.
    const DualString wide(U"\u0416");
    const DualString out = Localizer::Format("x%s1y", wide);
    EXPECT_TRUE(out.IsWide());
    EXPECT_EQ(out.ToUtf8(), "x\u0416y");
}

TEST(LocalizerTest, LeadingIntReadsLikeAtoiAndSaturates)
{
    // Leading spaces and one sign are accepted, and reading stops at the first character that is
    // not a digit: "4,5" gives 4. Text without a leading number gives 0, and numbers beyond 32
    // bits are clamped to the nearest limit.
    const std::pair<const char*, int32_t> cases[] = {
        {"12", 12},
        {"  -7x", -7},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"4,5", 4},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LeadingInt(text), value) << text;
    EXPECT_EQ(LeadingInt(nullptr), 0);
}

// A host that records the fatal error instead of ending the program.
class RecordingHost : public ResourceHost {
public:
    SharedImageHandle GetSharedImage(ImageRequest&, const std::string&, bool& created) override
    {
        // The caller gets this flag by reference, so it is set even though no image is returned.
        created = false;
        return {};
    }
    Image* GetImage(ImageRequest&) override { return nullptr; }
    Image* CreateNativeImage(int, int) override { return nullptr; }
    void PurgeUnusedSharedImages() override {}
    SoundManager* GetSoundManager() override { return nullptr; }
    FontHost* GetFontHost() override { return nullptr; }
    void ShowFatalError(const DualString& text) override { mFatal.push_back(text.ToUtf8()); }
    std::vector<std::string> mFatal;
};

TEST(GameStringsTest, PlatformDefineSelectsTheReplacementAtTheSameIndex)
{
    Kova::Test::TempFolder folder;
    const std::string path = folder.Write("s.xml", R"(<String id="a">plain</String><String id="@mac">mac</String>)");
    // Defines and strings are static state shared by the tests in this program, which is why the
    // define is put back to empty below.
    GameStrings::SetDefine("mac");
    ASSERT_TRUE(GameStrings::TryLoad(path));
    EXPECT_EQ(GameStrings::Get(0).ToUtf8(), "mac");
    // SetDefine replaces the whole set, so an empty symbol leaves none defined and the same file
    // now gives "plain" at index 0.
    GameStrings::SetDefine("");
    ASSERT_TRUE(GameStrings::TryLoad(path));
    EXPECT_EQ(GameStrings::Get(0).ToUtf8(), "plain");
    EXPECT_EQ(GameStrings::GetId(0), "a");
    EXPECT_TRUE(GameStrings::Get(-1).IsEmpty());
}

TEST(GameStringsTest, LayoutNumbersComeFromStrings26And27OrStayZero)
{
    Kova::Test::TempFolder folder;
    std::string xml;
    // Twenty-six fillers take indexes 0 to 25, so the strings "m" and "r" appended below land
    // exactly on 26 and 27, where the layout numbers are read.
    for (int i = 0; i < 26; ++i)
        xml += "<String id=\"!\">s</String>";
    const std::string withNumbers =
        xml + R"(<String id="m" challengedx="5" relaxdx="-3">%s1 x</String><String id="r" rx="8">r</String>)";
    RecordingHost host;
    GameStrings::Load(folder.Write("a.xml", withNumbers), host);
    EXPECT_TRUE(host.mFatal.empty());
    EXPECT_EQ(gChallengeDx, 5);
    EXPECT_EQ(gRelaxDx, -3);
    EXPECT_EQ(gRx, 8);
    EXPECT_EQ(GameStrings::Format(26, "7").ToUtf8(), "7 x");
    EXPECT_EQ(GameStrings::GetInt(27, "rx"), 8);
    EXPECT_EQ(GameStrings::GetParam(26, "relaxdx"), "-3");
    EXPECT_EQ(GameStrings::GetParamCount(26), 2);
    // This file ends at index 25. The three globals must fall back to 0 and not keep 5, -3 and 8
    // from the load before.
    GameStrings::Load(folder.Write("b.xml", xml), host);
    EXPECT_EQ(gChallengeDx, 0);
    EXPECT_EQ(gRelaxDx, 0);
    EXPECT_EQ(gRx, 0);
}

TEST(GameStringsTest, EmptyDefineLeavesTheSetUnchanged)
{
    Kova::Test::TempFolder folder;
    const std::string path = folder.Write("s.xml", R"(<String id="a">plain</String><String id="@x">x</String>)");
    GameStrings::SetDefine("x");
    // If an empty define cleared the set or replaced "x", the load below would give "plain".
    GameStrings::AddDefine("");
    ASSERT_TRUE(GameStrings::TryLoad(path));
    EXPECT_EQ(GameStrings::Get(0).ToUtf8(), "x");
    // Leaves no symbol behind for a later test that loads strings.
    GameStrings::ClearDefines();
}

TEST(GameStringsTest, ABrokenFileIsFatalWithFileAndLine)
{
    Kova::Test::TempFolder folder;
    const std::string path = folder.Write("bad.xml", "<Group id=\"a\">\n\n<Group id=\"b\">");
    RecordingHost host;
    GameStrings::Load(path, host);
    // Exactly one report is required, and the check has to stop the test because the next line
    // reads the first element.
    ASSERT_EQ(host.mFatal.size(), 1u);
    EXPECT_EQ(host.mFatal[0], "Already in group. (" + path + ":3)");
}

} // namespace

/*
 * Checks the Kova::DescParser class from both ends: whole files run through LoadCommandFile, and
 * single elements passed to its conversion methods. RecordingParser receives the parsed commands
 * in HandleCommand, keeps a text log of them and fills the name table that later lookups use. The
 * file cases compare the return value, that log and the error text. The conversion tests skip
 * files: a fixture puts three names in the table by hand and builds elements in memory. Expected
 * texts come from ElementToText, so a change in its format shows up in nearly all the tables here.
 */
#include "XmlTestSupport.h"

#include "OruLib/xml/DescParser.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KovaTest;
using Kova::DualString;

// Logs each command as "line: (word, args...)"; Define stores its value.
class RecordingParser : public Kova::DescParser {
public:
    // The table holds raw pointers to elements that Define was given, so they are freed here.
    ~RecordingParser() override
    {
        for (auto& [name, value] : mDefineTable)
            delete value;
    }

    bool HandleCommand(Kova::ListDataElement& command) override
    {
        // The log is written before the command is carried out, so a command that fails still has
        // its line, as "2: (Fail)" does in ErrorStopsTheLoad.
        mLog += std::to_string(mCommandLineNum) + ": " + ElementToText(&command).ToNarrow() + "\n";
        DualString word;
        // Index 0 needs a command with at least one element. EmptyCommandsIgnored expects stray
        // semicolons to produce no call at all, and MissingCommand expects a leading list to be
        // refused earlier.
        if (!GetText(command.mElements[0].get(), word))
            return Error("no word");
        // A Define with another number of elements is only logged and counts as handled.
        if (word == "Define" && command.mElements.size() == 3)
            return Define(command);
        // Gives the file cases a command that fails on purpose, to show that the commands after it
        // are not reached.
        if (word == "Fail")
            return Error("Failed here");
        return true;
    }

    // Takes ownership of value, which must come from new and must not already be in the table. The
    // key is stored in upper case, which is what lets the tests find NUM as "num".
    void Define(const std::string& name, Kova::DataElement* value)
    {
        DualString key(name);
        key.ToUpper();
        // For a new name the index operator first makes an entry with a null pointer, and deleting
        // null does nothing. For a known name the old element is freed before it is replaced.
        delete mDefineTable[key];
        mDefineTable[key] = value;
    }

    std::string mLog;
    using DescParser::mErrorText;

private:
    // Carries out a Define command. The command keeps its own elements, so the table must receive
    // separate ones: a list is rebuilt with its names resolved at this moment, a single value is
    // duplicated as written.
    bool Define(Kova::ListDataElement& command)
    {
        DualString name;
        if (!GetText(command.mElements[1].get(), name))
            return Error("bad name");
        Kova::DataElement* value = command.mElements[2].get();
        if (value->mIsList) {
            // Held by a unique_ptr so that a list left half filled by a failing ResolveList is
            // freed; release hands it to the table only after success.
            auto resolved = std::make_unique<Kova::ListDataElement>();
            if (!ResolveList(static_cast<Kova::ListDataElement&>(*value), *resolved))
                return false;
            Define(name.ToNarrow(), resolved.release());
        } else
            Define(name.ToNarrow(), value->Duplicate());
        return true;
    }
};

// One file text with the expected result of the load. The name becomes part of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct FileCase {
    const char* name;
    const char* text;
    bool ok;
    const char* log;
    const char* error;
};

class DescFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(DescFileTest, Loads)
{
    TempDir dir;
    WriteWholeFile(dir.Path() + "font.txt", GetParam().text);
    RecordingParser parser;
    EXPECT_EQ(parser.LoadCommandFile(dir.Path() + "font.txt"), GetParam().ok);
    EXPECT_EQ(parser.mLog, GetParam().log);
    EXPECT_EQ(parser.mErrorText.ToNarrow(), GetParam().error);
}

const FileCase kFileCases[] = {
    {"SplitOverLines", "# comment\nLayerSet Main\n  (1, 2)\n3;\nNext;", true,
     "2: (LayerSet, Main, (1, 2), 3)\n5: (Next)\n", ""},
    {"LastCommandWithoutSemicolon", "A 1;B 2", true, "1: (A, 1)\n1: (B, 2)\n", ""},
    {"DefineWithQuotedList", "Define Colors (\"light red\" 3);", true, "1: (Define, Colors, (\"light red\", 3))\n", ""},
    {"SemicolonInQuotes", "Say \"a;b\" 'c;d';", true, "1: (Say, \"a;b\", 'c;d')\n", ""},
    {"HashOnlyAtLineStart", "A x#y;\n   # whole line\nB;", true, "1: (A, x#y)\n3: (B)\n", ""},
    {"HashAfterSemicolonIsComment", "A; # note\nB;", true, "1: (A)\n2: (B)\n", ""},
    {"HashInQuotedContinuation", "A \"x\n# y\n\";", true, "1: (A, \"x\n\")\n", ""},
    {"CarriageReturnsIgnored", "A\r\n 1;\r\n", true, "1: (A, 1)\n", ""},
    {"CommasAndSpacesSeparate", "L (1,2) (1 2) (1,,2);", true, "1: (L, (1, 2), (1, 2), (1, 2))\n", ""},
    {"EscapesInQuotes", "S \"a\\\"b\" \\x;", true, "1: (S, \"a\"b\", x)\n", ""},
    {"EmptyCommandsIgnored", ";;\n;", true, "", ""},
    {"ErrorStopsTheLoad", "A;\nFail;\nB;", false, "1: (A)\n2: (Fail)\n", "Failed here"},
    {"UnexpectedListStart", "A a(b);", false, "", "Unexpected List Start"},
    {"UnexpectedListEnd", "A );", false, "", "Unexpected List End"},
    {"UnterminatedList", "A (b", false, "", "Unterminated List"},
    {"UnterminatedSingle", "A 'b", false, "", "Unterminated Single Quotes"},
    {"UnterminatedDouble", "A \"b", false, "", "Unterminated Double Quotes"},
    {"MissingCommand", "(a) b;", false, "", "Missing Command"},
    {"UnknownNameInDefine", "Define X (a nope);", false, "1: (Define, X, (a, nope))\n", "Unable to Dereference \"a\""},
};

INSTANTIATE_TEST_SUITE_P(Files, DescFileTest, testing::ValuesIn(kFileCases),
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// A file that can't be opened is told apart from a bad one only by the empty error text.
TEST(DescParserTest, MissingFileGivesFalseWithoutError)
{
    RecordingParser parser;
    EXPECT_FALSE(parser.LoadCommandFile("/nonexistent/font.txt"));
    EXPECT_TRUE(parser.mErrorText.IsEmpty());
}

TEST(DescParserTest, DeepListsAreRefused)
{
    TempDir dir;
    // The brackets are never closed, so the depth check has to act during reading, before the end
    // of the file could give "Unterminated List".
    WriteWholeFile(dir.Path() + "deep.txt", "A " + std::string(100000, '(') + ";");
    RecordingParser parser;
    EXPECT_FALSE(parser.LoadCommandFile(dir.Path() + "deep.txt"));
    EXPECT_EQ(parser.mErrorText.ToNarrow(), "List Nested Too Deep");
}

TEST(DescParserTest, StripQuotesAndLiterals)
{
    // A doubled quote becomes one only inside a text that starts with that quote: 'it''s' loses
    // its outer pair and one inner quote, while a'''b starts with a letter and stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"'it''s'", "it's"}, {"a'''b", "a'''b"}, {"'''", "''"}, {"\"x\"", "x"}, {"'a\"b'", "a\"b"}, {"plain", "plain"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Kova::DescParser::StripQuotes(DualString(in)).ToNarrow(), out) << in;
    // The first character decides: a digit, a sign or a quote makes a literal, even when no number
    // follows the sign.
    for (const char* literal : {"1", "-x", "+", "'q'", "\"q\""})
        EXPECT_TRUE(Kova::DescParser::IsLiteralToken(DualString(literal))) << literal;
    for (const char* name : {"", "abc", "_1", "(x"})
        EXPECT_FALSE(Kova::DescParser::IsLiteralToken(DualString(name))) << name;
}

class DescConversionTest : public testing::Test {
protected:
    // Runs before each test on a fresh parser. NUM is a plain value, NAME keeps its quotes in the
    // table and PAIR is a list, so each kind of definition can be looked up.
    void SetUp() override
    {
        mParser.Define("NUM", new Kova::SingleDataElement(DualString("42")));
        mParser.Define("NAME", new Kova::SingleDataElement(DualString("'Sans'")));
        auto* list = new Kova::ListDataElement();
        list->mElements.emplace_back(new Kova::SingleDataElement(DualString("1")));
        list->mElements.emplace_back(new Kova::SingleDataElement(DualString("2")));
        mParser.Define("PAIR", list);
    }

    // The element lives until the end of the full expression, so passing Single(...).get()
    // straight to a call is valid, but storing that pointer is not.
    static std::unique_ptr<Kova::DataElement> Single(const char* text)
    {
        return std::make_unique<Kova::SingleDataElement>(DualString(text));
    }

    // A list built from tokens; "(" and ")" nest.
    static std::unique_ptr<Kova::ListDataElement> List(std::initializer_list<const char*> tokens)
    {
        auto root = std::make_unique<Kova::ListDataElement>();
        // A stack of the lists still open; tokens go to the last one. For a ( b ) the inner list
        // is pushed, takes b and is popped, giving (a, (b)). Brackets must balance, since a
        // surplus ")" would pop the root and leave nothing to add to.
        std::vector<Kova::ListDataElement*> open{root.get()};
        for (const char* token : tokens) {
            if (std::string(token) == "(") {
                auto* inner = new Kova::ListDataElement();
                open.back()->mElements.emplace_back(inner);
                open.push_back(inner);
            } else if (std::string(token) == ")")
                open.pop_back();
            else
                open.back()->mElements.emplace_back(new Kova::SingleDataElement(DualString(token)));
        }
        return root;
    }

    RecordingParser mParser;
};

TEST_F(DescConversionTest, TextsAndIntegers)
{
    DualString text;
    EXPECT_TRUE(mParser.GetText(Single("num").get(), text));
    EXPECT_EQ(text, "42");
    EXPECT_TRUE(mParser.GetText(Single("Name").get(), text));
    EXPECT_EQ(text, "Sans");
    EXPECT_TRUE(mParser.GetText(Single("unknown").get(), text)); // taken literally
    EXPECT_EQ(text, "unknown");
    // PAIR is found but holds a list, which has no single text.
    EXPECT_FALSE(mParser.GetText(Single("pair").get(), text));
    EXPECT_FALSE(mParser.GetText(List({"a"}).get(), text));
    std::string narrow;
    EXPECT_TRUE(mParser.GetText(Single("'x'").get(), narrow));
    EXPECT_EQ(narrow, "x");
    int32_t value = 9;
    EXPECT_TRUE(mParser.GetInt(Single("NUM").get(), value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(mParser.GetInt(Single("0x10").get(), value));
    EXPECT_EQ(value, 16);
    // A failed read still writes to value: the 16 from the call before becomes 0.
    EXPECT_FALSE(mParser.GetInt(Single("1.5").get(), value));
    EXPECT_EQ(value, 0);
}

TEST_F(DescConversionTest, ListsResolveNames)
{
    Kova::ListDataElement out;
    // A name standing for a list goes in as a nested list, not as two more items.
    ASSERT_TRUE(mParser.GetList(List({"pair", "'q'", "(", "num", ")", "7"}).get(), out));
    EXPECT_EQ(Kova::DescParser::ElementToText(&out).ToNarrow(), "((1, 2), q, (42), 7)");
    // The same out is used again, and the expected text shows that its earlier items are gone.
    ASSERT_TRUE(mParser.GetList(Single("PAIR").get(), out));
    EXPECT_EQ(Kova::DescParser::ElementToText(&out).ToNarrow(), "(1, 2)");
    EXPECT_FALSE(mParser.GetList(Single("num").get(), out));
    EXPECT_FALSE(mParser.GetList(List({"nope"}).get(), out));
    EXPECT_EQ(mParser.mErrorText.ToNarrow(), "Unable to Dereference \"nope\"");
}

TEST_F(DescConversionTest, NumberLists)
{
    std::vector<int32_t> ints;
    EXPECT_TRUE(mParser.GetIntList(List({"num", "-3", "0x1F"}).get(), ints));
    EXPECT_EQ(ints, (std::vector<int32_t>{42, -3, 31}));
    EXPECT_TRUE(mParser.GetIntList(Single("pair").get(), ints));
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 2}));
    // Reading stops at 1.5, so 3 is not read, but the values before it stay in the vector.
    EXPECT_FALSE(mParser.GetIntList(List({"1", "-", "1.5", "3"}).get(), ints));
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 0})); // a lone "-" reads as 0
    std::vector<double> doubles;
    EXPECT_TRUE(mParser.GetDoubleList(List({"1.5", "-.25"}).get(), doubles));
    EXPECT_EQ(doubles, (std::vector<double>{1.5, -0.25}));
    std::vector<DualString> texts;
    EXPECT_FALSE(mParser.GetTextList(List({"a1", "(", "1", ")"}).get(), texts)); // a1 is no definition
    EXPECT_FALSE(mParser.GetTextList(List({"1", "(", "1", ")"}).get(), texts));
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(mParser.GetTextList(Single("num").get(), texts));
    EXPECT_FALSE(mParser.GetTextList(Single("nothing").get(), texts));
    EXPECT_EQ(mParser.mErrorText.ToNarrow(), "Unable to Dereference \"nothing\"");
}

// Lists are read without being copied: the checks still come in the order a
// resolved copy would make them (every name, then the shape, then each value).
TEST_F(DescConversionTest, ListChecksComeInTheOrderOfACopy)
{
    // Starts with an old value so that an empty result proves the vector was cleared.
    std::vector<int32_t> ints{7};
    EXPECT_FALSE(mParser.GetIntList(List({"1.5", "(", "1", ")"}).get(), ints));
    EXPECT_TRUE(ints.empty()) << "a list inside fails before the bad number is read";
    mParser.mErrorText = "";
    EXPECT_FALSE(mParser.GetIntList(List({"x1", "(", "nope", ")"}).get(), ints));
    EXPECT_EQ(mParser.mErrorText.ToNarrow(), "Unable to Dereference \"x1\"");
    // The unknown name inside the inner list is reported although that list would be refused
    // anyway, and its message replaces the one for x1.
    EXPECT_FALSE(mParser.GetIntList(List({"1", "(", "nope", ")"}).get(), ints));
    EXPECT_EQ(mParser.mErrorText.ToNarrow(), "Unable to Dereference \"nope\"");
    EXPECT_FALSE(mParser.GetIntList(List({"1", "pair"}).get(), ints)); // a defined list inside
    EXPECT_TRUE(ints.empty());
    std::vector<DualString> texts;
    EXPECT_TRUE(mParser.GetTextList(List({"'a'", "", "num", "name"}).get(), texts));
    ASSERT_EQ(texts.size(), 3u); // the empty token is skipped, a defined text keeps its quotes
    EXPECT_EQ(texts[0], "a");
    EXPECT_EQ(texts[1], "42");
    EXPECT_EQ(texts[2], "'Sans'");
    std::vector<double> doubles;
    EXPECT_TRUE(mParser.GetDoubleList(Single("pair").get(), doubles));
    EXPECT_EQ(doubles, (std::vector<double>{1.0, 2.0}));
}

TEST_F(DescConversionTest, CopiesAreDeep)
{
    auto original = List({"a", "(", "b", ")"});
    Kova::ListDataElement copy(*original);
    // Changes the original after the copy was made; a copy sharing elements would show "changed"
    // too.
    static_cast<Kova::SingleDataElement&>(*original->mElements[0]).mString = "changed";
    EXPECT_EQ(Kova::DescParser::ElementToText(&copy).ToNarrow(), "(a, (b))");
    std::unique_ptr<Kova::DataElement> duplicate(copy.Duplicate());
    EXPECT_TRUE(duplicate->mIsList);
    // Assigning over a filled list must replace its items: the result has two elements, not four.
    copy = *original;
    EXPECT_EQ(Kova::DescParser::ElementToText(&copy).ToNarrow(), "(changed, (b))");
}

} // namespace

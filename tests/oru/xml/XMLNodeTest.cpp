/*
 * Checks XMLNode and the free functions around it: attribute lookup, the reading of numbers and
 * booleans, parameter substitution and the binary record of an element. Number parsing is held to
 * what scanf accepts, first by tables and then by comparing with sscanf itself. MessageOf turns an
 * exception into its text so that it can be compared like a value. Write and Read pass a node
 * through the same Sync method in opposite directions, and the record tests fix the exact bytes.
 */
#include "OruLib/xml/XMLNode.h"
#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

using Kova::XMLNode;

// Only OruException is caught; another exception type leaves the function and fails the test.
std::string MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Kova::OruException& e) {
        return e.mMessage.ToNarrow();
    }
    return "(no exception)";
}

TEST(XMLNodeTest, NamesDifferingInCaseAreOneAttribute)
{
    XMLNode node;
    EXPECT_TRUE(node.SetAttribute(std::string("Id"), std::string("1")));
    // False tells that the name was already there. The value is replaced, but the first spelling
    // of the name stays.
    EXPECT_FALSE(node.SetAttribute(std::string("ID"), std::string("2")));
    ASSERT_EQ(node.mAttributes.size(), 1u);
    EXPECT_EQ(node.mAttributes.begin()->first, "Id");
    EXPECT_EQ(node.GetAttr("iD"), "2");
    EXPECT_TRUE(node.HasAttribute("id"));
}

// The order of names: letters without case, everything else by its byte,
// a name ending at its end or at its first NUL.
TEST(XMLNodeTest, NameOrderIgnoresCaseAndEndsAtNul)
{
    using namespace std::string_view_literals;
    // less is the expected answer for a before b, greater for b before a; both false means that
    // the names count as equal.
    struct Case {
        std::string_view a, b;
        bool less, greater;
    };
    // "_" sorts before "Z" only if letters are compared in lower case: 0x5F is below 0x7A but
    // above 0x5A. The byte 0xE9 must come after "z", which needs an unsigned comparison. The sv
    // suffix keeps the NUL and the "b" after it in the text; a plain literal would end at the NUL.
    const Case cases[] = {{"id", "ID", false, false}, {"a", "ab", true, false},      {"Ab", "aC", true, false},
                          {"_", "Z", true, false},    {"a\0b"sv, "a", false, false}, {"", "a", true, false},
                          {"", "", false, false},     {"\xe9", "z", false, true}};
    const Kova::AttrNameLess less;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + std::string(c.b));
        EXPECT_EQ(less(c.a, c.b), c.less);
        EXPECT_EQ(less(c.b, c.a), c.greater);
        EXPECT_EQ(less(std::string(c.a), std::string(c.b)), c.less);
    }
    XMLNode node;
    node.SetAttribute(std::string("SundaeShakeRestriction"), std::string("1"));
    EXPECT_EQ(node.GetAttr("sundaeshakerestriction"), "1");
}

TEST(XMLNodeTest, WideTextsAreNarrowedWhenStored)
{
    XMLNode node;
    Kova::DualString value("a");
    // This character doesn't fit in one byte, so "?" is stored in its place.
    value.AppendChar(0x263A);
    node.SetAttribute(Kova::DualString("n"), value);
    EXPECT_EQ(node.GetAttr("n"), "a?");
}

TEST(XMLNodeTest, SuffixedAttributeOverridesThePlainOne)
{
    XMLNode node;
    node.SetAttribute(std::string("x"), std::string("1"));
    node.SetAttribute(std::string("y_s"), std::string("7"));
    node.SetAttribute(std::string("x_s"), std::string("2"));
    // From here a getter looks for the name with the suffix first: "x" finds x_s and gives 2.
    node.mAttrSuffix = "_s";
    EXPECT_EQ(node.GetAttrInt("x", 0), 2);
    EXPECT_EQ(node.GetAttrInt("y", 0), 7);
    // Without x_s the lookup falls back to the plain x, which still holds 1.
    node.mAttributes.erase("x_s");
    EXPECT_EQ(node.GetAttrInt("x", 0), 1);
    EXPECT_FALSE(node.HasAttribute("y")); // HasAttribute ignores the suffix
}

TEST(XMLNodeTest, HasTextIgnoresOnlyTheFourBlanks)
{
    XMLNode node;
    node.mValue = " \t\r\n";
    EXPECT_FALSE(node.HasText());
    // A vertical tab is no blank here, although the integer parser skips it as white space.
    node.mValue = " \v";
    EXPECT_TRUE(node.HasText());
}

// value counts only when ok is true; a rejected text must give the caller's fallback.
struct IntCase {
    const char* text;
    bool ok;
    int value;
};

// Only a small x starts hexadecimal, so "0X1F" is read as decimal and stops after the 0.
// 3000000000 loses 2 to the power of 32 and becomes -1294967296. A number too large for a long
// turns into the largest long, whose low 32 bits are all set, hence -1; the smallest long has them
// all clear, hence 0.
TEST(XMLNodeTest, IntegerParsingFollowsScanf)
{
    // Signs, white space, trailing text, overflow (scanf keeps the low 32
    // bits of the long it reads, which saturates), hexadecimal after "0x".
    const IntCase cases[] = {{"0x1F", true, 31},
                             {"0X1F", true, 0},
                             {"12abc", true, 12},
                             {"  -7", true, -7},
                             {"\t\n\v\f\r5", true, 5},
                             {"+12", true, 12},
                             {"-0", true, 0},
                             {"007", true, 7},
                             {"1.9", true, 1},
                             {"12 ", true, 12},
                             {"123456789", true, 123456789},
                             {"-123456789", true, -123456789},
                             {"2147483647", true, 2147483647},
                             {"2147483648", true, -2147483647 - 1},
                             {"-2147483648", true, -2147483647 - 1},
                             {"-2147483649", true, 2147483647},
                             {"3000000000", true, -1294967296},
                             {"99999999999999999999", true, -1},
                             {"-99999999999999999999", true, 0},
                             {"abc", false, 0},
                             {"", false, 0},
                             {" ", false, 0},
                             {"-", false, 0},
                             {"+", false, 0},
                             {"- 5", false, 0},
                             {"+-5", false, 0},
                             {"--5", false, 0},
                             {"0x", true, 0},
                             {"0xg", true, 0},
                             {"0x-5", true, 0},
                             {"0xffffffff", true, -1},
                             {"0x80000000", true, -2147483647 - 1},
                             {"0x100000000", true, 0},
                             {"0x7fffffffz", true, 2147483647}};
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        // No case has the value 99, so getting it back proves that the text was rejected.
        EXPECT_EQ(Kova::ParseIntValue(c.text, "n", false, 99), c.ok ? c.value : 99);
        if (!c.ok) {
            EXPECT_EQ(MessageOf([&] { Kova::ParseIntValue(c.text, "n", true, 0); }), "Integer expected (n)");
        }
    }
    // Without a name the message has no part in brackets.
    EXPECT_EQ(MessageOf([] { Kova::ParseIntValue("x", nullptr, true, 0); }), "Integer expected");
}

struct FloatCase {
    const char* text;
    bool ok;
    float value;
};

// 16777217 is 2 to the power of 24 plus 1, which a float can't hold, so it rounds to 16777216.
// "1e" reads as 1 because the unfinished exponent is ignored, yet "infi" fails: it goes past "inf"
// without completing "infinity". "0x" alone is refused here, although the integer parser takes it
// as 0.
TEST(XMLNodeTest, FloatParsingFollowsScanf)
{
    const float inf = std::numeric_limits<float>::infinity();
    const FloatCase cases[] = {{"6000", true, 6000.0f},
                               {"-12", true, -12.0f},
                               {"1234567", true, 1234567.0f},
                               {"16777217", true, 16777216.0f},
                               {"123456789012", true, 123456789012.0f},
                               {"1.5", true, 1.5f},
                               {"-.5", true, -0.5f},
                               {"5.", true, 5.0f},
                               {"0.1", true, 0.1f},
                               {"+1.5", true, 1.5f},
                               {" 1.5", true, 1.5f},
                               {"1.5x", true, 1.5f},
                               {"1,5", true, 1.0f},
                               {"2.5e1", true, 25.0f},
                               {"1e", true, 1.0f},
                               {"1e5000", true, inf},
                               {"-1e5000", true, -inf},
                               {"inf", true, inf},
                               {"0x1p3", true, 8.0f},
                               {"0x.", true, 0.0f},
                               {"", false, 0},
                               {".", false, 0},
                               {"-", false, 0},
                               {"-.", false, 0},
                               {"z", false, 0},
                               {"0x", false, 0},
                               {"infi", false, 0}};
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Kova::ParseFloatValue(c.text, "f", false, 99.0f), c.ok ? c.value : 99.0f);
        if (!c.ok) {
            EXPECT_EQ(MessageOf([&] { Kova::ParseFloatValue(c.text, "f", true, 0); }), "Float expected (f)");
        }
    }
    // Negative zero compares equal to zero and NaN to nothing, so both need their own checks.
    EXPECT_TRUE(std::signbit(Kova::ParseFloatValue("-0", "f", true, 1.0f)));
    EXPECT_TRUE(std::isnan(Kova::ParseFloatValue("nan", "f", true, 1.0f)));
}

// Every short text over the characters numbers are made of reads as scanf
// reads it: the same texts accepted, the same values.
TEST(XMLNodeTest, NumberParsingMatchesScanfOnEveryShortText)
{
    // Eight characters and lengths up to five give 37449 texts, counting the empty one.
    const std::string alphabet = "-+.0 9xe";
    std::vector<std::string> texts{""};
    for (size_t from = 0, length = 0; length < 5; ++length) {
        // The end is fixed before the loop, because the loop itself adds to texts. Each round
        // extends only the texts of the round before, those from index from up to to.
        const size_t to = texts.size();
        for (size_t i = from; i < to; ++i)
            for (char c : alphabet)
                texts.push_back(texts[i] + c);
        from = to;
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE("[" + text + "]");
        // The prefix counts only at the very start; with a space or a sign before it, the text is
        // read as decimal and gives 0.
        const bool hex = text.size() >= 2 && text[0] == '0' && text[1] == 'x';
        int intValue = 0;
        unsigned hexValue = 0;
        const bool intOk = hex ? std::sscanf(text.c_str(), "%x", &hexValue) == 1
                               : std::sscanf(text.c_str(), "%d", &intValue) == 1;
        // Goes through unsigned because %x needs an unsigned target.
        if (hex)
            intValue = static_cast<int>(hexValue);
        // With only the digits 0, 9 and e available, no text can give 77, so the fallback can't be
        // mistaken for a value.
        EXPECT_EQ(Kova::ParseIntValue(text, "n", false, 77), intOk ? intValue : 77);
        float floatValue = 0.0f;
        const bool floatOk = std::sscanf(text.c_str(), "%f", &floatValue) == 1;
        const float parsed = Kova::ParseFloatValue(text, "f", false, 77.0f);
        EXPECT_EQ(parsed, floatOk ? floatValue : 77.0f);
        // The comparison above takes -0 and 0 as equal; the sign bit tells them apart.
        EXPECT_EQ(std::signbit(parsed), floatOk && std::signbit(floatValue));
    }
}

TEST(XMLNodeTest, BoolParsing)
{
    // The fallback is the opposite of the expected answer, here and in the loop below, so that a
    // word that isn't recognised can't pass.
    for (const char* yes : {"YES", "On", "1", "true"})
        EXPECT_TRUE(Kova::ParseBoolValue(yes, "b", true, false)) << yes;
    for (const char* no : {"No", "0", "off", "FALSE"})
        EXPECT_FALSE(Kova::ParseBoolValue(no, "b", true, true)) << no;
    EXPECT_TRUE(Kova::ParseBoolValue("", "b", false, true));
    EXPECT_EQ(MessageOf([] { Kova::ParseBoolValue("", "b", true, false); }), "Boolean expected (b)");
}

TEST(XMLNodeTest, GettersReportMissingAndMalformedValues)
{
    // A strict node throws on a malformed value. GetAttrInt and RequireAttrInt leave the
    // attribute's name out of the message, while FindAttrInt and the float and boolean getters
    // include it.
    XMLNode strict(true);
    strict.SetAttribute(std::string("n"), std::string("abc"));
    EXPECT_EQ(MessageOf([&] { strict.GetAttrInt("n", 0); }), "Integer expected");
    EXPECT_EQ(MessageOf([&] { strict.RequireAttrInt("n"); }), "Integer expected");
    int out = 5;
    EXPECT_EQ(MessageOf([&] { strict.FindAttrInt("n", out); }), "Integer expected (n)");
    EXPECT_EQ(MessageOf([&] { strict.RequireAttr("gone"); }), "gone parameter required");
    EXPECT_EQ(MessageOf([&] { strict.RequireAttrBool("gone"); }), "gone parameter required");
    EXPECT_EQ(MessageOf([&] { strict.GetAttrFloat("n", 0); }), "Float expected (n)");
    EXPECT_EQ(MessageOf([&] { strict.GetAttrBool("n", false); }), "Boolean expected (n)");

    XMLNode lenient(false);
    lenient.SetAttribute(std::string("n"), std::string("abc"));
    EXPECT_EQ(lenient.GetAttrInt("n", 4), 4);
    // True means only that the attribute exists: its text is no number, so out becomes 0 instead
    // of keeping its old value.
    EXPECT_TRUE(lenient.FindAttrInt("n", out));
    EXPECT_EQ(out, 0);
    // Starts as true so that the false below proves the variable was written.
    bool flag = true;
    EXPECT_TRUE(lenient.FindAttrBool("n", flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(lenient.FindAttrInt("gone", out));
    std::string text = "kept";
    EXPECT_FALSE(lenient.FindAttr("gone", text));
    EXPECT_EQ(text, "kept");
    const std::string fallback = "fb";
    EXPECT_EQ(lenient.GetAttrOr("gone", fallback), "fb");
    EXPECT_EQ(lenient.GetAttr("gone"), "");
}

TEST(XMLNodeTest, ParameterSubstitution)
{
    // The value of Name itself looks like a parameter, and "$(W)$(name)" must give "10$(w)":
    // inserted text is not searched again. An unknown name becomes empty, and a "$(" that is never
    // closed is dropped while the text after it stays, so "a$(w" gives "aw".
    Kova::XMLAttrMap params{{"w", "10"}, {"Name", "$(w)"}};
    const std::pair<const char*, const char*> cases[] = {{"a$(w)b$(h)", "a10b"},    {"a$(w", "aw"}, {"plain", "plain"},
                                                         {"$(W)$(name)", "10$(w)"}, {"$()x", "x"},  {"a$(w)$(", "a10"}};
    for (const auto& [in, out] : cases) {
        std::string value = in;
        Kova::SubstituteParams(value, params);
        EXPECT_EQ(value, out) << in;
    }
    XMLNode node;
    node.SetAttribute(std::string("p"), std::string("x$(w)"));
    node.SetAttribute(std::string("q"), std::string("$(missing)"));
    node.SubstituteAttrParams(params);
    EXPECT_EQ(node.GetAttr("p"), "x10");
    EXPECT_EQ(node.GetAttr("q"), "");
}

// The node isn't const because Sync serves both reading and writing. AlignBits comes before the
// data is fetched, so that a record ending in single bits is counted in whole bytes. The bytes are
// copied out because the writer belongs to the local sync.
std::vector<uint8_t> Write(XMLNode& node)
{
    Kova::DataSync sync;
    sync.InitWrite(64);
    node.Sync(sync);
    sync.AlignBits();
    const Kova::DataWriter& writer = *sync.GetWriter();
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

XMLNode Read(const std::vector<uint8_t>& bytes)
{
    Kova::DataSync sync;
    sync.InitRead(bytes);
    XMLNode node;
    node.Sync(sync);
    return node;
}

// The first byte holds the type in its low bits, plus 0x08 for a name and 0x10 for attributes: a
// start element with both gives 1 + 8 + 16 = 0x19. Each text follows a length of two bytes and the
// attributes follow a count of four bytes, low byte first.
TEST(XMLNodeTest, TwinRecordBytes)
{
    XMLNode item;
    item.mType = Kova::XML_START;
    item.mValue = "Item";
    EXPECT_EQ(Write(item), (std::vector<uint8_t>{0x09, 0x04, 0x00, 'I', 't', 'e', 'm'}));

    item.SetAttribute(std::string("b"), std::string("2"));
    // Set after b but written before it, since the attributes are kept in the order of their
    // names.
    item.SetAttribute(std::string("A"), std::string("1"));
    const std::vector<uint8_t> withAttrs = Write(item);
    EXPECT_EQ(withAttrs, (std::vector<uint8_t>{0x19, 4,   0, 'I', 't', 'e', 'm', 2,   0, 0, 0,  1,
                                               0,    'A', 1, 0,   '1', 1,   0,   'b', 1, 0, '2'}));
    XMLNode back = Read(withAttrs);
    EXPECT_EQ(back.mType, Kova::XML_START);
    EXPECT_EQ(back.mValue, "Item");
    EXPECT_EQ(back.mAttributes, item.mAttributes);
}

// A twin made elsewhere may name an attribute twice: as when a text file
// does, the first spelling stays and the last value wins.
TEST(XMLNodeTest, TwinRecordNamingAnAttributeTwiceKeepsTheLastValue)
{
    const std::vector<uint8_t> bytes{0x19, 4,   0, 'I', 't', 'e', 'm', 2,   0,   0, 0, 2,  0,
                                     'I',  'd', 1, 0,   '1', 2,   0,   'I', 'D', 1, 0, '2'};
    const XMLNode back = Read(bytes);
    ASSERT_EQ(back.mAttributes.size(), 1u);
    EXPECT_EQ(back.mAttributes.begin()->first, "Id");
    EXPECT_EQ(back.mAttributes.begin()->second, "2");
}

// An end record is its first byte alone: the flags tell whether the writer
// saw a name or attributes, but neither follows.
TEST(XMLNodeTest, EndRecordsAreOneByteAndCarryNoName)
{
    XMLNode end;
    end.mType = Kova::XML_END;
    EXPECT_EQ(Write(end), (std::vector<uint8_t>{0x02}));
    end.mValue = "IfDef";
    // The type 2 plus 0x08 for the name gives 0x0A, and the attribute below adds 0x10 to make
    // 0x1A.
    EXPECT_EQ(Write(end), (std::vector<uint8_t>{0x0A}));
    end.SetAttribute(std::string("never"), std::string("written"));
    EXPECT_EQ(Write(end), (std::vector<uint8_t>{0x1A}));

    for (uint8_t first : {0x02, 0x0A, 0x12, 0x1A}) {
        // What follows the first byte is the next record's, never this one's.
        const std::vector<uint8_t> bytes{first, 0x09, 0x01, 0x00, 'a'};
        Kova::DataSync sync;
        sync.InitRead(bytes);
        XMLNode node;
        node.Sync(sync);
        EXPECT_EQ(node.mType, Kova::XML_END) << int(first);
        EXPECT_TRUE(node.mValue.IsEmpty()) << int(first);
        EXPECT_TRUE(node.mAttributes.empty()) << int(first);
        // Five bytes went in and the record used one. A reader that followed the flags would eat
        // into the next record.
        EXPECT_EQ(sync.GetReader()->BytesLeft(), 4) << int(first);
    }
}

TEST(XMLNodeTest, DamagedRecordsThrow)
{
    EXPECT_EQ(MessageOf([] { Read({0x00}); }), "XMLNode: invalid element type 0");
    EXPECT_EQ(MessageOf([] { Read({0x07}); }), "XMLNode: invalid element type 7");
    // The count is signed, so four bytes of 0xFF read as -1 and are refused before any attribute
    // is read.
    EXPECT_EQ(MessageOf([] { Read({0x11, 0xFF, 0xFF, 0xFF, 0xFF}); }), "XMLNode: invalid attribute count -1");
    // Five attributes are promised, but the data ends after the length of the first name.
    EXPECT_EQ(MessageOf([] { Read({0x11, 0x05, 0, 0, 0, 1, 0}); }), "DataReader: attempt to read past end.");
    // The name claims nine characters and only one follows.
    EXPECT_EQ(MessageOf([] { Read({0x09, 0x09, 0x00, 'a'}); }), "DataReader: attempt to read past end.");
}

} // namespace

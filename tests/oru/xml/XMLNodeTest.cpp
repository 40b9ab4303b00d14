#include "OruLib/xml/XMLNode.h"
#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kova::XMLNode;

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
    EXPECT_FALSE(node.SetAttribute(std::string("ID"), std::string("2")));
    ASSERT_EQ(node.mAttributes.size(), 1u);
    EXPECT_EQ(node.mAttributes.begin()->first, "Id");
    EXPECT_EQ(node.GetAttr("iD"), "2");
    EXPECT_TRUE(node.HasAttribute("id"));
}

TEST(XMLNodeTest, WideTextsAreNarrowedWhenStored)
{
    XMLNode node;
    Kova::DualString value("a");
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
    node.mAttrSuffix = "_s";
    EXPECT_EQ(node.GetAttrInt("x", 0), 2);
    EXPECT_EQ(node.GetAttrInt("y", 0), 7);
    node.mAttributes.erase("x_s");
    EXPECT_EQ(node.GetAttrInt("x", 0), 1);
    EXPECT_FALSE(node.HasAttribute("y")); // HasAttribute ignores the suffix
}

TEST(XMLNodeTest, HasTextIgnoresOnlyTheFourBlanks)
{
    XMLNode node;
    node.mValue = " \t\r\n";
    EXPECT_FALSE(node.HasText());
    node.mValue = " \v";
    EXPECT_TRUE(node.HasText());
}

struct IntCase {
    const char* text;
    bool ok;
    int value;
};

TEST(XMLNodeTest, IntegerParsingFollowsScanf)
{
    const IntCase cases[] = {{"0x1F", true, 31}, {"0X1F", true, 0}, {"12abc", true, 12}, {"  -7", true, -7},
                             {"abc", false, 0},  {"", false, 0},    {"0x", true, 0},     {"0xffffffff", true, -1}};
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Kova::ParseIntValue(c.text, "n", false, 99), c.ok ? c.value : 99);
        if (!c.ok) {
            EXPECT_EQ(MessageOf([&] { Kova::ParseIntValue(c.text, "n", true, 0); }), "Integer expected (n)");
        }
    }
    EXPECT_EQ(MessageOf([] { Kova::ParseIntValue("x", nullptr, true, 0); }), "Integer expected");
}

TEST(XMLNodeTest, FloatAndBoolParsing)
{
    EXPECT_FLOAT_EQ(Kova::ParseFloatValue("2.5e1", "f", true, 0), 25.0f);
    EXPECT_FLOAT_EQ(Kova::ParseFloatValue("z", "f", false, 1.5f), 1.5f);
    EXPECT_EQ(MessageOf([] { Kova::ParseFloatValue("z", "f", true, 0); }), "Float expected (f)");
    for (const char* yes : {"YES", "On", "1", "true"})
        EXPECT_TRUE(Kova::ParseBoolValue(yes, "b", true, false)) << yes;
    for (const char* no : {"No", "0", "off", "FALSE"})
        EXPECT_FALSE(Kova::ParseBoolValue(no, "b", true, true)) << no;
    EXPECT_TRUE(Kova::ParseBoolValue("", "b", false, true));
    EXPECT_EQ(MessageOf([] { Kova::ParseBoolValue("", "b", true, false); }), "Boolean expected (b)");
}

TEST(XMLNodeTest, GettersReportMissingAndMalformedValues)
{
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
    EXPECT_TRUE(lenient.FindAttrInt("n", out));
    EXPECT_EQ(out, 0);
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

TEST(XMLNodeTest, TwinRecordBytes)
{
    XMLNode item;
    item.mType = Kova::XML_START;
    item.mValue = "Item";
    EXPECT_EQ(Write(item), (std::vector<uint8_t>{0x09, 0x04, 0x00, 'I', 't', 'e', 'm'}));

    item.SetAttribute(std::string("b"), std::string("2"));
    item.SetAttribute(std::string("A"), std::string("1"));
    const std::vector<uint8_t> withAttrs = Write(item);
    EXPECT_EQ(withAttrs, (std::vector<uint8_t>{0x19, 4,   0, 'I', 't', 'e', 'm', 2,   0, 0, 0,  1,
                                               0,    'A', 1, 0,   '1', 1,   0,   'b', 1, 0, '2'}));
    XMLNode back = Read(withAttrs);
    EXPECT_EQ(back.mType, Kova::XML_START);
    EXPECT_EQ(back.mValue, "Item");
    EXPECT_EQ(back.mAttributes, item.mAttributes);
}

TEST(XMLNodeTest, EndRecordsKeepTheirNameWhenFlagged)
{
    XMLNode end;
    end.mType = Kova::XML_END;
    end.mValue = "IfDef";
    end.SetAttribute(std::string("never"), std::string("written"));
    const std::vector<uint8_t> bytes = Write(end);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x0A, 5, 0, 'I', 'f', 'D', 'e', 'f'}));
    EXPECT_EQ(Read(bytes).mValue, "IfDef");

    XMLNode bare = Read({0x02});
    EXPECT_EQ(bare.mType, Kova::XML_END);
    EXPECT_TRUE(bare.mValue.IsEmpty());
    // An end record's attribute flag carries nothing.
    EXPECT_EQ(Read({0x12}).mAttributes.size(), 0u);
}

TEST(XMLNodeTest, DamagedRecordsThrow)
{
    EXPECT_EQ(MessageOf([] { Read({0x00}); }), "XMLNode: invalid element type 0");
    EXPECT_EQ(MessageOf([] { Read({0x07}); }), "XMLNode: invalid element type 7");
    EXPECT_EQ(MessageOf([] { Read({0x11, 0xFF, 0xFF, 0xFF, 0xFF}); }), "XMLNode: invalid attribute count -1");
    EXPECT_EQ(MessageOf([] { Read({0x11, 0x05, 0, 0, 0, 1, 0}); }), "DataReader: attempt to read past end.");
    EXPECT_EQ(MessageOf([] { Read({0x09, 0x09, 0x00, 'a'}); }), "DataReader: attempt to read past end.");
}

} // namespace

/*
 * Checks what Kova::PropertiesParser passes to a PropertyStore and which error text it leaves
 * behind. MapStore stands in for the application and collects the setter calls as strings, which
 * Dump joins into one line for comparison. Two tests read fixture files through ParseFile; the
 * rest feed bytes to ParseBuffer, mainly from a table of inputs. The values are compared after
 * failures as well, because those set before an error remain.
 */
#include "XmlTestSupport.h"

#include "OruLib/Buffer.h"
#include "OruLib/xml/PropertiesParser.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using namespace KovaTest;

// The application's four maps, printed in one sorted list.
class MapStore : public Kova::PropertyStore {
public:
    void SetString(const std::string& id, const Kova::DualString& value) override
    {
        mValues["string " + id] = EscapeText(value);
    }
    void SetBoolean(const std::string& id, bool value) override { mValues["bool " + id] = value ? "true" : "false"; }
    void SetInteger(const std::string& id, int value) override { mValues["int " + id] = std::to_string(value); }
    void SetDouble(const std::string& id, double value) override
    {
        // A stream prints -0.5 as it stands, where std::to_string would give -0.500000.
        std::ostringstream text;
        text << value;
        mValues["double " + id] = text.str();
    }
    std::string Dump() const
    {
        // The map sorts by kind and then by id, so the output doesn't show the order of the calls,
        // and a repeated id shows only its last value.
        std::string out;
        for (const auto& [key, value] : mValues)
            out += key + "=" + value + ";";
        return out;
    }

    std::map<std::string, std::string> mValues;
};

// The size is passed explicitly, so the buffer gets no closing NUL.
Kova::Buffer BufferOf(const std::string& bytes)
{
    Kova::Buffer buffer;
    buffer.WriteRaw(bytes.data(), static_cast<int32_t>(bytes.size()));
    return buffer;
}

TEST(PropertiesParserTest, ReadsEveryKindFromAFile)
{
    MapStore store;
    Kova::PropertiesParser parser(&store);
    ASSERT_TRUE(parser.ParseFile(XmlFixtureDir() + "props/params.xml")) << parser.GetErrorText().ToNarrow();
    // The entry "string =no id" has an empty id: such a value is still stored.
    EXPECT_EQ(store.Dump(), "bool Music=false;bool Sound=true;double Half=-0.5;int Hex=31;int Neg=7;"
                            "string =no id;string Empty=;string Title=Pelmorra two & more;");
}

TEST(PropertiesParserTest, FileErrorsNameLineAndFile)
{
    MapStore store;
    Kova::PropertiesParser parser(&store);
    const std::string path = XmlFixtureDir() + "props/bad_value.xml";
    EXPECT_FALSE(parser.ParseFile(path));
    EXPECT_EQ(parser.GetErrorText().ToNarrow(), "Invalid Integer Value: '12.5' on Line 4 in File '" + path + "'");
    EXPECT_EQ(store.Dump(), "int a=1;"); // values set before the error stay
    EXPECT_FALSE(parser.ParseFile(XmlFixtureDir() + "props/none.xml"));
    EXPECT_EQ(parser.GetErrorText().ToNarrow(), "Unable to open file " + XmlFixtureDir() +
                                                    "props/none.xml on Line 1 in File '" + XmlFixtureDir() +
                                                    "props/none.xml'");
}

// One input with the expected Dump and error text; the name becomes part of the test's name.
struct BufferCase {
    const char* name;
    const char* input;
    const char* values;
    const char* error; // empty when the parse succeeds
};

class PropertiesBufferTest : public testing::TestWithParam<BufferCase> {};

TEST_P(PropertiesBufferTest, Parses)
{
    MapStore store;
    Kova::PropertiesParser parser(&store);
    const bool ok = parser.ParseBuffer(BufferOf(GetParam().input));
    // An empty expected error means that the parse must succeed.
    EXPECT_EQ(ok, *GetParam().error == '\0');
    EXPECT_EQ(parser.GetErrorText().ToNarrow(), GetParam().error);
    EXPECT_EQ(store.Dump(), GetParam().values);
}

const BufferCase kBufferCases[] = {
    {"BooleanWords", "<Properties><Boolean id='a'>TRUE</Boolean><Boolean id=b>0</Boolean></Properties>",
     "bool 'a'=true;bool b=false;", ""},
    {"BooleanBad", "<Properties><Boolean id=a>maybe</Boolean></Properties>", "",
     "Invalid Boolean Value: 'MAYBE' on Line 1"},
    {"IntegerEmpty", "<Properties>\n<Integer id=a></Integer></Properties>", "", "Invalid Integer Value: '' on Line 2"},
    {"DoubleExponent", "<Properties><Double id=a>1e3</Double></Properties>", "",
     "Invalid Double Value: '1e3' on Line 1"},
    {"ValueOutsideSection", "<String id=a>x</String>", "", "Invalid Section 'String' on Line 1"},
    {"UnknownKind", "<Properties><Float id=a>1</Float></Properties>", "", "Invalid Section 'Float' on Line 1"},
    {"TextInSection", "<Properties>stray<String id=a>x</String></Properties>", "",
     "Element Not Expected 'stray' on Line 1"},
    {"TextAtTopLevel", "stray<Properties/>", "", "Element Not Expected 'stray' on Line 1"},
    {"NestedValue", "<Properties><String id=a><b/></String></Properties>", "", "Unexpected Section: 'b' on Line 1"},
    {"ReaderError", "<Properties>\n<String id=a>x</Strin></Properties>", "",
     "End 'Strin' Doesn't Match Start 'String' on Line 2"},
    {"FirstErrorKept", "<Properties><Integer id=a>x</Integer></Properties>\n\n</Bad>", "",
     "Invalid Integer Value: 'x' on Line 1"},
    {"MarkDroppedAndUtf8Decoded", "\xEF\xBB\xBF<Properties><String id=s>\xC3\xA9\xE2\x98\xBA</String></Properties>",
     "string s=\\xE9\\u263A;", ""},
    {"Utf8WithoutMark", "<Properties><String id=s>\xC3\xA9</String></Properties>", "string s=\\xE9;", ""},
    {"CutSectionIsNoError", "<Properties><String id=s>x</String>", "string s=x;", ""},
    {"InstructionsIgnored", "<?x?><Properties><?y?><String id=s><?z?>v</String></Properties>", "string s=v;", ""},
};

INSTANTIATE_TEST_SUITE_P(Buffers, PropertiesBufferTest, testing::ValuesIn(kBufferCases),
                         [](const testing::TestParamInfo<BufferCase>& info) { return std::string(info.param.name); });

TEST(PropertiesParserTest, EachParseStartsWithoutAnError)
{
    MapStore store;
    Kova::PropertiesParser parser(&store);
    // Leaves an error in the parser, so that the next parse has something to clear.
    EXPECT_FALSE(parser.ParseBuffer(BufferOf("</x>")));
    EXPECT_TRUE(parser.ParseBuffer(BufferOf("<Properties/>")));
    EXPECT_TRUE(parser.GetErrorText().IsEmpty());
}

} // namespace

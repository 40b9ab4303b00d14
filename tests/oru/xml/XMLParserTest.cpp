/*
 * Checks which elements the XML reader makes of a text, and with what errors and line counts.
 * Records are printed as one string, so that a whole parse is compared at once. The first table
 * feeds each text in as bytes, as 16-bit characters and as a file; the second writes files in
 * several encodings. The tests outside the tables cover preserved spaces, the section path, pushed
 * back bodies, long input and failure. In the table tests a parser gets one source and is read
 * until NextElement returns false, and only then is its failure state looked at.
 */
#include "XmlTestSupport.h"

#include "OruLib/xml/XMLParser.h"

#include <gtest/gtest.h>

namespace {

using namespace KovaTest;

// Every element of the reader, then "END" or "ERROR: text @line".
std::string ReadAll(Kova::XMLParser& parser)
{
    // The dump has to come first: it reads the parser to its end, and only then do HasFailed and
    // mLineNum describe the final state. A complete read gets no line number.
    const std::string out = DumpElements(parser);
    return parser.HasFailed() ? out + " @" + std::to_string(parser.mLineNum) : out;
}

std::string ReadText(const std::string& text, bool preserveSpaces = false)
{
    Kova::XMLParser parser;
    parser.mPreserveSpaces = preserveSpaces;
    parser.SetText(Kova::DualString(text));
    return ReadAll(parser);
}

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits or underscores. The input is zero-terminated and cannot contain a zero byte.
struct TextCase {
    const char* name;
    const char* input;
    const char* expected;
};

class XMLParserTextTest : public testing::TestWithParam<TextCase> {};

// The same text read from each kind of source: bytes, 16-bit characters,
// and a Latin-1 file read in blocks.
TEST_P(XMLParserTextTest, Reads)
{
    const std::string input = GetParam().input;
    EXPECT_EQ(ReadText(input), GetParam().expected) << input;

    Kova::DualString wide(input);
    wide.Widen();
    Kova::XMLParser wideParser;
    wideParser.SetText(wide);
    EXPECT_EQ(ReadAll(wideParser), GetParam().expected) << "wide: " << input;

    TempDir dir;
    // Without a byte order mark each byte of the file is one character, as in memory. A row must
    // not begin with a mark, since that would select another decoding for this source alone.
    WriteWholeFile(dir.Path() + "f.xml", input);
    Kova::XMLParser fileParser;
    ASSERT_TRUE(fileParser.OpenXmlFile(dir.Path() + "f.xml", false));
    EXPECT_EQ(ReadAll(fileParser), GetParam().expected) << "file: " << input;
}

const TextCase kTextCases[] = {
    {"Empty", "", "END"},
    {"OnlyWhiteSpace", " \t\r\n\v\f ", "END"},
    {"SelfClosing", "<a/>", "S a\nE a\nEND"},
    {"SelfClosingInsideElements", "<a><b x=\"1\"/><c/></a>", "S a\nS b x=\"1\"\nE b\nS c\nE c\nE a\nEND"},
    {"SelfClosingNameWithSpace", "<\"a b\"/>", "S a b\nE a b\nEND"},
    {"SelfClosingNameLikeInstruction", "<\"?x\"/>", "S ?x\nERROR: Unexpected End of File @1"},
    {"SelfClosingAfterQuote", "<a x=\"1\"/>", "S a x=\"1\"\nE a\nEND"},
    {"LoneSlashAttribute", "<a x=1 />", "S a x=\"1\"\nE a\nEND"},
    {"UnquotedValueEndingInSlash", "<a x=1/>", "S a x=\"1\"\nE a\nEND"},
    {"SlashValueDecodedTwice", "<a x=&amp;lt;/>", "S a x=\"<\"\nE a\nEND"},
    {"BareNameEndingInSlashIsNoClose", "<a x/></a>", "S a x/=\"\"\nE a\nEND"},
    {"Attributes", "<a x=1 y z = \"2 3\">", "S a x=\"1\" y=\"\" z=\"2 3\"\nEND"},
    {"EqualsNeverStored", "<a v=\"p=q\" w==r>", "S a v=\"pq\" w=\"r\"\nEND"},
    {"EqualsInNameStays", "<a=b c>", "S a=b c=\"\"\nEND"},
    {"SingleQuotesAreText", "<a v='x y'>", "S a v=\"'x\" y'=\"\"\nEND"},
    {"ContentAfterQuoteExtendsName", "<a x=\"1\"b>", "S ab x=\"1\"\nEND"},
    {"QuotedNameKeepsSpaces", "<\"a b\">", "S a b\nEND"},
    {"QuotedMarkupIsLiteral", "<a v=\"<b>/\">", "S a v=\"<b>/\"\nEND"},
    {"ControlCharInQuotes", "<a v=\"\x01\t\n\">", "S a v=\"\\x01\\x09\\x0A\"\nEND"},
    {"RepeatedNameKeepsLast", "<a k=1 K=2>", "S a k=\"2\"\nEND"},
    {"TextCollapsed", "<a>  two   words  </a>", "S a\nT \"two words\"\nE a\nEND"},
    {"TextMixedRun", "<a>x \t y</a>", "S a\nT \"x y\"\nE a\nEND"},
    {"TextLoneSpaces", "<a>one two  three \tfour five</a>", "S a\nT \"one two three four five\"\nE a\nEND"},
    {"QuoteInTextIsText", "<a>say \"hi\"</a>", "S a\nT \"say \\\"hi\\\"\"\nE a\nEND"},
    {"EndTagNameLikeText", "<a b><  / a b  >", "S a b=\"\"\nERROR: End 'a b' Doesn't Match Start 'a' @1"},
    {"EndTagSpacesBeforeName", "<a></ a >", "S a\nE a\nEND"},
    {"Instruction", "<?x \"q\" <b> ?>", "I \"x \\\"q\\\" <b> \"\nEND"},
    {"CommentSkipped", "<!-- <a> \x01 -->", "END"},
    {"CommentNeedsWhiteSpace", "<!--a/>", "S !--a\nE !--a\nEND"},
    {"CommentBetweenElements", "<a><!--\nx\n--></a>", "S a\nE a\nEND"},
    {"EntitiesAfterCollapse", "<a>x &sp;&sp; y</a>", "S a\nT \"x    y\"\nE a\nEND"},
    {"EntityTable", "<a>&lt;&amp;&gt;&quot;&apos;&cr;&crlf;&nbsp;&ndash;</a>",
     "S a\nT \"<&>\\\"'\\x0A\\x0A\\xA0\\x01\"\nE a\nEND"},
    {"UnknownEntity", "<a>&what;x</a>", "S a\nT \"&x\"\nE a\nEND"},
    {"EntityInQuotedValues", "<a v=\"x&lt;y\" w=\"z\">", "S a v=\"x<y\" w=\"z\"\nEND"},
    {"AmpersandWithoutSemicolon", "<a v=\"a & b\">", "S a v=\"a & b\"\nEND"},
    {"EntityInNames", "<a&amp;b c&lt;=1>", "S a&b c<=\"1\"\nEND"},
    {"EntityNameClosingSelf", "<a&amp;b/>", "S a&b\nE a&b\nEND"},
    {"IllegalCharacter", "<a>\x01</a>", "S a\nERROR: Illegal Character @1"},
    {"IllegalCharacterInTag", "<a\x02>", "ERROR: Illegal Character @1"},
    {"UnexpectedGtInText", "<a>x > y</a>", "S a\nERROR: Unexpected '>' @1"},
    {"UnexpectedGtFirst", "\n>", "ERROR: Unexpected '>' @2"},
    {"UnexpectedLt", "<a <b>", "ERROR: Unexpected '<' @1"},
    {"UnexpectedEnd", "</a>", "ERROR: Unexpected End @1"},
    {"EndMismatch", "<a>\n</b>", "S a\nERROR: End 'b' Doesn't Match Start 'a' @2"},
    {"TextAtEndOfInput", "<a>text", "S a\nERROR: Unexpected End of File @1"},
    {"TagAtEndOfInput", "<a x=\"1", "ERROR: Unexpected End of File @1"},
    {"NestedPathClosesInOrder", "<a><b></b></a>", "S a\nS b\nE b\nE a\nEND"},
    {"LineCountIncludesQuotedLines", "<a v=\"\n\n\">\x01", "S a v=\"\\x0A\\x0A\"\nERROR: Illegal Character @3"},
    {"LineCountInTagsCommentsAndText", "<a\n x=\"1\"\n\n y=\"2\"\n><!--\n\n-->\nt\nu\n<b>\x01",
     "S a x=\"1\" y=\"2\"\nT \"t u\"\nS b\nERROR: Illegal Character @10"},
    {"LoneSlashAfterQuotedAttribute", "<a x=\"1\" />", "S a x=\"1\"\nE a\nEND"},
    {"NameEndingInSlashBeforeAttributes", "<a/ x=\"1\">", "S a x=\"1\"\nE a\nEND"},
    {"LoneSlashKeepsNameEndingInSlash", "<a/ x=\"1\" />", "S a/ x=\"1\"\nERROR: End 'a/' Doesn't Match Start '' @1"},
    {"SlashAfterQuoteKeepsNameEndingInSlash", "<a/ x=\"1\"/>",
     "S a/ x=\"1\"\nERROR: End 'a/' Doesn't Match Start '' @1"},
    {"RepeatedQuotedNameKeepsLast", "<a k=\"1\" K=\"2\"/>", "S a k=\"2\"\nE a\nEND"},
    {"EntityInQuotedNameAndValue", "<a b&amp;c=\"&lt;\"/>", "S a b&c=\"<\"\nE a\nEND"},
    {"HighBytesInTags", "<\xE9 \xE8=\"\xFF\"/>", "S \\xE9 \\xE8=\"\\xFF\"\nE \\xE9\nEND"},
    {"ElementsAfterSelfClosing", "<a><b/>tail<c/><d/></a>", "S a\nS b\nE b\nT \"tail\"\nS c\nE c\nS d\nE d\nE a\nEND"},
    {"CommentEndsAtFirstMark", "<!-- --->x<!-- a -- b -->", "T \"x\"\nEND"},
    {"SelfClosingMismatchesOpenPath", "<a></b/>", "S a\nERROR: End 'b/' Doesn't Match Start 'a' @1"},
    {"AttributeAfterQuoteWithoutSpace", "<a x=\"1\"y=\"2\">", "S ay=2 x=\"1\"\nEND"},
    {"QuoteRightAfterName", "<a\"b\" x=\"1\">", "S ab x=\"1\"\nEND"},
    {"TagCutAfterName", "<abc", "ERROR: Unexpected End of File @1"},
    {"TextCutBeforeTag", "<a>x y", "S a\nERROR: Unexpected End of File @1"},
};

INSTANTIATE_TEST_SUITE_P(Dialect, XMLParserTextTest, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Only runs made purely of spaces between words survive: the three spaces in the second text stay,
// but space, tab, space between x and y still becomes one space. Leading and trailing spaces are
// dropped even in this mode.
TEST(XMLParserTest, PreservedSpacesKeepPlainRuns)
{
    EXPECT_EQ(ReadText("<a>a b  c d</a>", true), "S a\nT \"a b  c d\"\nE a\nEND");
    EXPECT_EQ(ReadText("<a>  two   words  </a>", true), "S a\nT \"two   words\"\nE a\nEND");
    EXPECT_EQ(ReadText("<a>x \t y</a>", true), "S a\nT \"x y\"\nE a\nEND");
}

TEST(XMLParserTest, SectionFollowsOpenElements)
{
    Kova::XMLParser parser;
    parser.SetText(Kova::DualString("<Level><Items><Item/>"));
    Kova::XMLNode node;
    // These reads return the starts of Level, Items and Item. The fourth returns the end of Item,
    // which comes from the same self-closing tag, so the path then loses its last name.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(parser.NextElement(node));
    EXPECT_EQ(parser.mSection, "Level/Items/Item");
    ASSERT_TRUE(parser.NextElement(node));
    EXPECT_EQ(parser.mSection, "Level/Items");
}

// The result depends on the place: U+263A in the attribute value comes back as a plain question
// mark, while U+263B in the text keeps its 16 bits and is printed as an escape.
TEST(XMLParserTest, WideCharactersInTextAndAttributes)
{
    Kova::DualString text("<a v=\"");
    text.AppendChar(0x263A);
    text += "\">x";
    text.AppendChar(0x263B);
    text += "</a>";
    Kova::XMLParser parser;
    parser.SetText(text);
    EXPECT_EQ(ReadAll(parser), "S a v=\"?\"\nT \"x\\u263B\"\nE a\nEND");
}

// Each element with how many replayed bodies it began in, after a body is
// pushed back right after the first element, as a replayed macro is.
std::string ReadWithBodyPushedAfterFirst(Kova::XMLParser& parser)
{
    std::string out;
    Kova::XMLNode node;
    for (bool first = true; parser.NextElement(node); first = false) {
        // The depth is taken before the push, so the first element shows the state it was read in.
        // The body is pushed only once, as pushing it after each element would keep the loop
        // running forever.
        out += DumpNode(node) + " @" + std::to_string(parser.ElementDepth()) + "\n";
        if (first)
            parser.PushBackExpansion(Kova::DualString("<b/>y"), 2);
    }
    return out + (parser.HasFailed() ? "ERROR" : "END");
}

// A self-closing element's end comes after a body pushed back once its start
// is read, whether the tag was read from bytes or from 16-bit characters.
TEST(XMLParserTest, SelfClosingEndFollowsTextPushedAfterItsStart)
{
    const std::string input = "<a/><c/>";
    // The end of a is still pending when the body goes in. The body's records come out next, b at
    // the depth 2 given to the push, then the pending end of a, and c last.
    const char* const expected = "S a @0\nS b @2\nE b @2\nT \"y\" @0\nE a @0\nS c @0\nE c @0\nEND";
    Kova::XMLParser bytes;
    bytes.SetText(Kova::DualString(input));
    EXPECT_EQ(ReadWithBodyPushedAfterFirst(bytes), expected);
    Kova::DualString wide(input);
    wide.Widen();
    Kova::XMLParser wideParser;
    wideParser.SetText(wide);
    EXPECT_EQ(ReadWithBodyPushedAfterFirst(wideParser), expected);
}

// A long document read from bytes in memory, from 16-bit characters and from
// a file read in blocks gives the same elements and line count, wherever
// the blocks cut its tags, texts and comments.
TEST(XMLParserTest, LongDocumentReadsAlikeFromEverySource)
{
    std::string doc = "<Root>\n";
    // Each round adds four lines: the comment, the two lines of the Item tag with the text
    // starting on the second, and the line with the end tag and the Leaf. The Leaf takes turns
    // between three ways to write a self-closing tag.
    for (int i = 0; i < 600; ++i) {
        const std::string n = std::to_string(i);
        doc += "<!-- item " + n + " -->\n<Item id=\"" + n + "\" name=\"x&amp;" + n + "\"\n   kind=\"k\">";
        doc += "text " + n + "   &lt;more&gt;\n</Item>";
        doc += i % 3 == 0 ? "<Leaf/>\n" : i % 3 == 1 ? "<Leaf v=\"1\" />\n" : "<Leaf w=2/>\n";
    }
    doc += "</Root>\n\x01";
    Kova::XMLParser bytes;
    bytes.SetText(Kova::DualString(doc));
    const std::string expected = ReadAll(bytes);
    // The other sources are compared with this first result, so it is tied to known content here;
    // three equally wrong reads would otherwise pass. Attributes are printed in name order, so
    // kind comes before name although the tag has them the other way round.
    EXPECT_NE(expected.find("S Item id=\"599\" kind=\"k\" name=\"x&599\"\nT \"text 599 <more>\"\nE Item\n"),
              std::string::npos);
    EXPECT_NE(expected.find("E Root\nERROR: Illegal Character @2403"), std::string::npos);

    Kova::DualString wide(doc);
    wide.Widen();
    Kova::XMLParser wideParser;
    wideParser.SetText(wide);
    EXPECT_EQ(ReadAll(wideParser), expected);

    TempDir dir;
    WriteWholeFile(dir.Path() + "long.xml", doc);
    Kova::XMLParser file;
    ASSERT_TRUE(file.OpenXmlFile(dir.Path() + "long.xml", false));
    EXPECT_EQ(ReadAll(file), expected);
}

// The second tag is well formed on its own, yet the second call must return false too: an error is
// final and the parser does not resume behind it.
TEST(XMLParserTest, StaysFailedAfterAnError)
{
    Kova::XMLParser parser;
    parser.SetText(Kova::DualString("</a><b/>"));
    Kova::XMLNode node;
    EXPECT_FALSE(parser.NextElement(node));
    EXPECT_FALSE(parser.NextElement(node));
    EXPECT_TRUE(parser.HasFailed());
}

// The bytes are a std::string so that UTF-16 rows can hold zeros. Those rows give the length by
// hand, because a literal converted without one would end at its first zero.
struct EncodingCase {
    const char* name;
    std::string bytes;
    const char* expected;
};

class XMLParserFileTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(XMLParserFileTest, DecodesByMark)
{
    TempDir dir;
    WriteWholeFile(dir.Path() + "f.xml", GetParam().bytes);
    Kova::XMLParser parser;
    ASSERT_TRUE(parser.OpenXmlFile(dir.Path() + "f.xml", false));
    EXPECT_EQ(ReadAll(parser), GetParam().expected);
}

// The lengths count the mark and two bytes per character: Utf16BE is 2 + 8 * 2 = 18, while 11
// leaves an odd byte that is ignored. C3 A9 is two characters without a mark and the single E9
// after the UTF-8 mark. F0 9F 98 80 is U+1F600; less 0x10000 that is 0xF600, which splits into
// D83D and DE00. Malformed UTF-8 stops the read: an unexpected end of file once a text has begun,
// otherwise an illegal character.
const EncodingCase kEncodingCases[] = {
    {"Latin1WithoutMark", "<a>\xC3\xA9</a>", "S a\nT \"\\xC3\\xA9\"\nE a\nEND"},
    {"Utf8Mark", "\xEF\xBB\xBF<a>\xC3\xA9\xE2\x98\xBA</a>", "S a\nT \"\\xE9\\u263A\"\nE a\nEND"},
    {"Utf8FourBytesAsSurrogates", "\xEF\xBB\xBF<a>\xF0\x9F\x98\x80</a>", "S a\nT \"\\uD83D\\uDE00\"\nE a\nEND"},
    // Past 0x10FFFF there is no 16-bit form: one U+FFFD per sequence.
    {"Utf8FourBytesPastUnicode", "\xEF\xBB\xBF<a>\xF4\x90\x80\x80z</a>", "S a\nT \"\\uFFFDz\"\nE a\nEND"},
    {"Utf8FiveBytes", "\xEF\xBB\xBF<a>\xF8\x88\x80\x80\x80z\xFB\xBF\xBF\xBF\xBF</a>",
     "S a\nT \"\\uFFFDz\\uFFFD\"\nE a\nEND"},
    {"Utf8FiveBytesOverlong", "\xEF\xBB\xBF<a>x\xF8\x87\xBF\xBF\xBF</a>", "S a\nERROR: Unexpected End of File @1"},
    {"Utf8FiveBytesCutShort", "\xEF\xBB\xBF<a>x\xF8\x88\x80\x80</a>", "S a\nERROR: Unexpected End of File @1"},
    {"Utf8MalformedBetweenElements", "\xEF\xBB\xBF<a/>\x80<b/>", "S a\nE a\nERROR: Illegal Character @1"},
    {"Utf8MalformedInsideElement", "\xEF\xBB\xBF<a>x\xC0\x80</a>", "S a\nERROR: Unexpected End of File @1"},
    {"Utf8Overlong", "\xEF\xBB\xBF<a>x\xE0\x80\x80</a>", "S a\nERROR: Unexpected End of File @1"},
    {"Utf8Surrogate", "\xEF\xBB\xBF<a>\xED\xA0\x80</a>", "S a\nERROR: Illegal Character @1"},
    {"Utf8CutShort", "\xEF\xBB\xBF<a/>\xE2\x98", "S a\nE a\nERROR: Illegal Character @1"},
    {"Utf16LE", std::string("\xFF\xFE<\0a\0/\0>\0:\x26", 12), "S a\nE a\nERROR: Unexpected End of File @1"},
    {"Utf16BE", std::string("\xFE\xFF\0<\0a\0>\0x\0<\0/\0a\0>", 18), "S a\nT \"x\"\nE a\nEND"},
    {"Utf16OddByteAtEnd", std::string("\xFF\xFE<\0a\0/\0>\0\n", 11), "S a\nE a\nEND"},
    {"CarriageReturnsAreWhiteSpace", "<a\r\nv=\"1\r\n\">\r\n</a>\r\n", "S a v=\"1\\x0D\\x0A\"\nE a\nEND"},
    {"ShortFiles", "<", "ERROR: Unexpected End of File @1"},
};

INSTANTIATE_TEST_SUITE_P(Encodings, XMLParserFileTest, testing::ValuesIn(kEncodingCases),
                         [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(XMLParserTest, MissingFileIsReported)
{
    TempDir dir;
    Kova::XMLParser parser;
    EXPECT_FALSE(parser.OpenXmlFile(dir.Path() + "none.xml", false));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), Kova::DualString("Unable to open file " + dir.Path() + "none.xml"));
    // With the twin allowed and neither file there, the message still names the .xml path and not
    // the .xml.bin one.
    Kova::XMLParser withTwin;
    EXPECT_FALSE(withTwin.OpenXmlFile(dir.Path() + "none.xml", true));
    EXPECT_EQ(withTwin.GetErrorText(), Kova::DualString("Unable to open file " + dir.Path() + "none.xml"));
}

} // namespace

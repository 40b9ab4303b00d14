/*
 * Tests the binary twin of an XML file, whose path is the file's own with .bin added, from both
 * sides. Hand-made twins are opened through OpenXmlFile to check the records, the errors and the
 * choice between text and twin. BuildXmlTwin is run on text files to check its bytes, its errors
 * and a round trip through the parser. InstalledPak puts a pak held in memory behind the global
 * interface for the length of one scope.
 */
#include "XmlTestSupport.h"

#include "OruLib/MemFile.h"
#include "OruLib/PFile.h"
#include "OruLib/StdioFile.h"
#include "OruLib/xml/XMLParser.h"
#include "tools/xmltwin/XmlTwin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using namespace KovaTest;

std::string Version(int32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4); // the test machines are little-endian
}

// The bytes of a literal, zeros included.
template <size_t N> std::string Raw(const char (&text)[N])
{
    // N counts the literal's closing zero, which is left out. The length is passed because a
    // std::string made from the pointer alone would end at the first zero byte.
    return std::string(text, N - 1);
}

struct TwinCase {
    const char* name;
    std::string twin;
    const char* expected; // "$TWIN" stands for the twin's path
};

class XmlTwinReadTest : public testing::TestWithParam<TwinCase> {};

TEST_P(XmlTwinReadTest, ReadsWhenTheTextIsMissing)
{
    TempDir dir;
    WriteWholeFile(dir.Path() + "doc.xml.bin", GetParam().twin);
    Kova::XMLParser parser;
    const bool opened = parser.OpenXmlFile(dir.Path() + "doc.xml", true);
    std::string result = opened ? DumpElements(parser) : "ERROR: " + EscapeText(parser.GetErrorText());
    // The scratch folder's name differs from run to run, so its path in a message is swapped for a
    // fixed word before comparing.
    EXPECT_EQ(ReplaceAll(result, dir.Path() + "doc.xml.bin", "$TWIN"), GetParam().expected);
}

// In Records the bytes 04 00 before Item are its length, low byte first. The ends carry no name,
// hence the bare E lines. CutRecord promises four characters and holds two, so it fails before a
// record is returned.
const TwinCase kTwinCases[] = {
    {"VersionOnly", Version(1), "END"},
    {"WrongVersion", Version(2) + Raw("\x02"), "ERROR: Invalid bin xml file $TWIN"},
    {"ShorterThanVersion", Raw("\x01\x00"), "ERROR: Invalid bin xml file $TWIN"},
    {"Records", Version(1) + Raw("\x09\x04\x00Item\x02\x0B\x01\x00x\x0A"), "S Item\nE \nT \"x\"\nE \nEND"},
    // An end record ends after its first byte whatever its flags say; the
    // bytes after it are the next records.
    {"FlaggedEndRecords", Version(1) + Raw("\x0A\x1A\x09\x01\x00q"), "E \nE \nS q\nEND"},
    {"CutRecord", Version(1) + Raw("\x09\x04\x00It"), "ERROR: BinXML error: DataReader: attempt to read past end."},
    {"BadType", Version(1) + Raw("\x06"), "ERROR: BinXML error: XMLNode: invalid element type 6"},
    {"HugeAttributeCount", Version(1) + Raw("\x11\xFF\xFF\xFF\x7F\x00\x00"),
     "ERROR: BinXML error: DataReader: attempt to read past end."},
};

INSTANTIATE_TEST_SUITE_P(Twins, XmlTwinReadTest, testing::ValuesIn(kTwinCases),
                         [](const testing::TestParamInfo<TwinCase>& info) { return std::string(info.param.name); });

TEST(XmlTwinTest, TextIsPreferredWhenThePakDoesNotListTheTwin)
{
    TempDir dir;
    WriteWholeFile(dir.Path() + "doc.xml", "<FromText/>");
    // The literal is split because B is a hex digit and would become part of the escape before it.
    WriteWholeFile(dir.Path() + "doc.xml.bin", Version(1) + Raw("\x09\x03\x00"
                                                                "Bin"));
    Kova::XMLParser parser;
    ASSERT_TRUE(parser.OpenXmlFile(dir.Path() + "doc.xml", true));
    EXPECT_EQ(DumpElements(parser), "S FromText\nE FromText\nEND");
}

// A pak that holds a few files in memory and sends everything else to the disk.
class TwinPak : public PakInterface {
public:
    std::map<std::string, std::string> mFiles;

    PFILE* Open(const std::string& path, const char* mode, bool noFallback) override
    {
        auto it = mFiles.find(path);
        if (it == mFiles.end())
            return noFallback ? nullptr : Kova::StdioFile::Open(path, mode);
        // Each open gets a copy of its own, apart from the map's string. The additional byte is
        // neither filled nor counted in the size passed on.
        auto* copy = new uint8_t[it->second.size() + 1];
        std::memcpy(copy, it->second.data(), it->second.size());
        return Kova::MemFile::Create(copy, static_cast<int>(it->second.size()), mode, true);
    }
    int GetFileTime(const std::string& path) override { return mFiles.count(path) ? 1 : 0; }
    bool FindInPak(const std::string& path, std::string& pakPath, int& offset, int& size) override
    {
        auto it = mFiles.find(path);
        if (it == mFiles.end())
            return false;
        pakPath = "memory";
        offset = 0;
        size = static_cast<int>(it->second.size());
        return true;
    }
};

class InstalledPak {
public:
    // The pak must outlive this object, so it is declared first: locals die in reverse order, and
    // the global pointer is cleared before the pak goes. It is reset to null and not to an earlier
    // value, so these objects must not be nested.
    explicit InstalledPak(PakInterface* pak) { Kova::gPakInterface = pak; }
    ~InstalledPak() { Kova::gPakInterface = nullptr; }
};

TEST(XmlTwinTest, TwinListedInThePakIsReadInsteadOfTheText)
{
    TempDir dir;
    WriteWholeFile(dir.Path() + "doc.xml", "<FromText/>");
    TwinPak pak;
    pak.mFiles[dir.Path() + "doc.xml.bin"] = Version(1) + Raw("\x09\x03\x00Pak");
    InstalledPak installed(&pak);
    Kova::XMLParser parser;
    ASSERT_TRUE(parser.OpenXmlFile(dir.Path() + "doc.xml", true));
    EXPECT_EQ(parser.mFileName, dir.Path() + "doc.xml.bin");
    EXPECT_EQ(DumpElements(parser), "S Pak\nEND");
    // With the twin switched off the text is read, even though the pak still lists the twin.
    Kova::XMLParser textOnly;
    ASSERT_TRUE(textOnly.OpenXmlFile(dir.Path() + "doc.xml", false));
    EXPECT_EQ(DumpElements(textOnly), "S FromText\nE FromText\nEND");
}

TEST(XmlTwinTest, WriterRefusesMalformedText)
{
    TempDir dir;
    WriteWholeFile(dir.Path() + "bad.xml", "<a>\n</b>\n");
    std::vector<uint8_t> bytes;
    Kova::DualString error;
    EXPECT_FALSE(Kova::BuildXmlTwin(dir.Path() + "bad.xml", false, bytes, error));
    EXPECT_EQ(error.ToNarrow(), "End 'b' Doesn't Match Start 'a' on Line 2 in File '" + dir.Path() + "bad.xml'");
    EXPECT_FALSE(Kova::BuildXmlTwin(dir.Path() + "none.xml", false, bytes, error));
    EXPECT_EQ(error.ToNarrow(),
              "Unable to open file " + dir.Path() + "none.xml on Line 1 in File '" + dir.Path() + "none.xml'");
}

TEST(XmlTwinTest, WriterMakesOneByteEndRecords)
{
    TempDir dir;
    WriteWholeFile(dir.Path() + "item.xml", "<Item/><a x=\"1\"></a>");
    std::vector<uint8_t> bytes;
    Kova::DualString error;
    ASSERT_TRUE(Kova::BuildXmlTwin(dir.Path() + "item.xml", false, bytes, error));
    // Both ends are the single byte 0A, whether the text had a self-closing tag or an end tag. The
    // start of a holds the attribute count 1 in four bytes, then x and 1, each behind a two-byte
    // length.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Version(1) + Raw("\x09\x04\x00Item\x0A"
                                                                        "\x19\x01\x00"
                                                                        "a\x01\x00\x00\x00\x01\x00x\x01\x00"
                                                                        "1\x0A"));
}

TEST(XmlTwinTest, WriterKeepsPreservedSpacesAndWideText)
{
    TempDir dir;
    WriteWholeFile(dir.Path() + "s.xml", "\xEF\xBB\xBF<s v=\"1\">a   b \xE2\x98\xBA</s>");
    for (bool preserve : {false, true}) {
        std::vector<uint8_t> bytes;
        Kova::DualString error;
        ASSERT_TRUE(Kova::BuildXmlTwin(dir.Path() + "s.xml", preserve, bytes, error));
        WriteWholeFile(dir.Path() + "t.xml.bin", std::string(bytes.begin(), bytes.end()));
        Kova::XMLParser parser;
        // There is no t.xml, so the twin just written is what gets read. The second round
        // overwrites the first round's twin.
        ASSERT_TRUE(parser.OpenXmlFile(dir.Path() + "t.xml", true));
        EXPECT_EQ(DumpElements(parser),
                  preserve ? "S s v=\"1\"\nT \"a   b \\u263A\"\nE \nEND" : "S s v=\"1\"\nT \"a b \\u263A\"\nE \nEND");
    }
}

} // namespace

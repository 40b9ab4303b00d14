/*
 * Checks how rows of a resource table turn into manifest XML: each test parses tab-separated text
 * through Table, hands the result to BuildManifest, and compares the XML, the pending count or the
 * error.
 */
#include <gtest/gtest.h>

#include "tools/manifestgen/Manifest.h"

namespace {

// Uses EXPECT_TRUE because gtest's ASSERT macros need a function returning void; after a parse
// error the test therefore still runs on.
DataTable::ResourceTable Table(const std::string& text)
{
    DataTable::ResourceTable table;
    std::string error;
    EXPECT_TRUE(table.Parse(text, "t.tsv", error)) << error;
    return table;
}

TEST(Manifest, OneSectionPerGroupInIdOrder)
{
    // The last row, with "-" for id and group, must appear in no section.
    const auto table = Table("FONT_A\tInit\tfont\tfonts/a.txt\tfont=DejaVuSans size=9\n"
                             "IMAGE_B\tInit\timage\timages/b.png\tart=x size=4x4 rows=2 cols=3\n"
                             "SOUND_C\tMap\tsound\tsounds/c.ogg\tsynth=pop\n"
                             "FONT_D\tMap\tfont\t!ref:FONT_A\n"
                             "-\t-\timage\timages/story/s.png\tart=x size=2x2\n");
    std::string xml, error;
    // Starts at -1 so that the 0 expected below has to come from the call.
    int pending = -1;
    ASSERT_TRUE(ManifestGen::BuildManifest(table, xml, pending, error)) << error;
    EXPECT_EQ(pending, 0);
    // Drops whatever precedes the root element; without that tag, substr would throw.
    const std::string body = xml.substr(xml.find("<ResourceManifest>"));
    EXPECT_EQ(body, "<ResourceManifest>\n"
                    "  <Resources id=\"Init\">\n"
                    "    <Font id=\"FONT_A\" path=\"fonts/a.txt\"/>\n"
                    "    <Image id=\"IMAGE_B\" path=\"images/b.png\" rows=\"2\" cols=\"3\"/>\n"
                    "  </Resources>\n"
                    "  <Resources id=\"Map\">\n"
                    "    <Sound id=\"SOUND_C\" path=\"sounds/c.ogg\"/>\n"
                    "    <Font id=\"FONT_D\" path=\"!ref:FONT_A\"/>\n"
                    "  </Resources>\n"
                    "</ResourceManifest>\n");
}

TEST(Manifest, PicturesWithoutFileArePlaceholders)
{
    const auto table = Table("IMAGE_A\tInit\timage\nIMAGE_B\tInit\timage\n");
    std::string xml, error;
    int pending = 0;
    ASSERT_TRUE(ManifestGen::BuildManifest(table, xml, pending, error));
    // Neither row has a path, so both count as pending, yet the build succeeds.
    EXPECT_EQ(pending, 2);
    EXPECT_NE(xml.find("<Image id=\"IMAGE_A\" path=\"!empty\"/>"), std::string::npos);
}

TEST(Manifest, FontsAndSoundsNeedAFile)
{
    for (const char* text : {"FONT_A\tInit\tfont\n", "SOUND_A\tInit\tsound\n"}) {
        std::string xml, error;
        int pending = 0;
        EXPECT_FALSE(ManifestGen::BuildManifest(Table(text), xml, pending, error));
        // rfind from position 0 matches only a prefix; the file name in it differs from the
        // "t.tsv" given to Parse.
        EXPECT_EQ(error.rfind("resource_table.tsv:1: ", 0), 0u) << error;
    }
}

} // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "tools/datacheck/DataChecker.h"
#include "tools/manifestgen/Manifest.h"

namespace {

namespace fs = std::filesystem;

// A small staged data set made by the test: one picture, one font (the
// committed ASCII-only fixture), good and bad sounds, and its manifest.
class DataCheckerTest : public testing::Test {
protected:
    void SetUp() override
    {
        mFolder = fs::path(testing::TempDir()) / ("datacheck_" + std::to_string(getpid()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "images");
        fs::create_directories(mFolder / "sounds");
        fs::create_directories(mFolder / "fonts");
        fs::create_directories(mFolder / "properties");
        Kova::ImageLib::Image picture(8, 2, false);
        ASSERT_TRUE(Kova::WritePngImage((mFolder / "images/a.png").string(), picture));
        for (const char* ext : {".txt", ".png"})
            fs::copy_file(std::string(KOVA_TEST_DIR) + "/kova/fonts/fixtures/dejavu10" + ext,
                          mFolder / (std::string("fonts/dejavu10") + ext));
        WriteWav("sounds/good.wav", 440, 0.5, 0.0, true);
        WriteWav("sounds/twin.wav", 440, 0.5, 0.0, true);
        WriteWav("sounds/loud.wav", 3000, 1.0, 0.02, false);
    }
    void TearDown() override { fs::remove_all(mFolder); }

    // One second of a sine at 22050 Hz, faded at both ends or not.
    void WriteWav(const std::string& name, double freq, double level, double dc, bool faded)
    {
        std::vector<int16_t> s(22050);
        for (size_t i = 0; i < s.size(); ++i) {
            const double fade = faded ? std::min({1.0, i / 500.0, (s.size() - 1 - i) / 500.0}) : 1.0;
            s[i] = int16_t(std::lround(32767 * std::clamp(fade * level * std::sin(2 * M_PI * freq * i / 22050) + dc, -1.0, 1.0)));
        }
        std::ofstream out(mFolder / name, std::ios::binary);
        auto put = [&](uint32_t v, int bytes) {
            for (int b = 0; b < bytes; ++b)
                out.put(char(v >> (8 * b)));
        };
        const uint32_t data = uint32_t(s.size() * 2);
        out << "RIFF";
        put(36 + data, 4);
        out << "WAVEfmt ";
        put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
        out << "data";
        put(data, 4);
        for (int16_t v : s)
            put(uint16_t(v), 2);
    }

    // Parses the table, writes its manifest and runs every check.
    std::vector<std::string> Check(const std::string& text, const std::string& manifestGroup = "")
    {
        DataTable::ResourceTable table;
        std::string error, xml;
        int pending = 0;
        EXPECT_TRUE(table.Parse(text, "t.tsv", error)) << error;
        EXPECT_TRUE(ManifestGen::BuildManifest(table, xml, pending, error)) << error;
        if (!manifestGroup.empty())
            xml.replace(xml.find("id=\"Init\""), 9, "id=\"" + manifestGroup + "\"");
        std::ofstream(mFolder / "properties/resources.xml") << xml;
        DataCheck::DataChecker checker(table, mFolder.string());
        checker.CheckManifest();
        checker.CheckFiles();
        checker.CheckSoundPairs();
        checker.CheckXmlFiles();
        return checker.Failures();
    }

    fs::path mFolder;
};

TEST_F(DataCheckerTest, GoodDataPasses)
{
    EXPECT_EQ(Check("IMAGE_A\tInit\timage\timages/a.png\tart=x size=4x2 cols=2\n"
                    "SOUND_G\tInit\tsound\tsounds/good.wav\tsynth=x\n"
                    "IMAGE_P\tMap\timage\n"),
              std::vector<std::string>());
}

TEST_F(DataCheckerTest, EachFaultIsNamedWithFileAndId)
{
    const std::vector<std::string> failures =
        Check("IMAGE_A\tInit\timage\timages/a.png\tart=x size=4x4 cols=2\n"
              "IMAGE_M\tInit\timage\timages/missing.png\tart=x size=4x4\n"
              "FONT_F\tInit\tfont\tfonts/dejavu10.txt\tfont=x\n"
              "SOUND_L\tInit\tsound\tsounds/loud.wav\tsynth=x\n"
              "SOUND_G\tInit\tsound\tsounds/good.wav\tsynth=x\n"
              "SOUND_T\tInit\tsound\tsounds/twin.wav\tsynth=x\n");
    EXPECT_EQ(failures, (std::vector<std::string>{
        "images/a.png: IMAGE_A: is 8x2, the table says 2x1 cells of 4x4",
        "images/missing.png: IMAGE_M: missing or not a readable picture",
        "fonts/dejavu10.txt: FONT_F: lacks characters of Latin-1",
        "sounds/loud.wav: SOUND_L: peak -0.00 dBFS is above -1 dBFS",
        "sounds/loud.wav: SOUND_L: starts at 2.00% and ends at 73.45% of full scale (at most 1%)",
        "sounds/loud.wav: SOUND_L: DC offset 1.92% (below 0.5%)",
        "sounds/good.wav: SOUND_G: sounds almost the same as SOUND_T (spectra correlate 1.000); change one, or mark "
        "the pair match=SOUND_T if meant",
    }));
}

TEST_F(DataCheckerTest, SwingingMapPicturesNeedTwoCells)
{
    fs::copy_file(mFolder / "images/a.png", mFolder / "images/b.png");
    EXPECT_EQ(Check("IMAGE_MAP_LANTERN_SMALL\tInit\timage\timages/a.png\tart=x size=8x2\n"
                    "IMAGE_MAP_WAVE2\tInit\timage\timages/b.png\tart=x size=4x2 cols=2\n"),
              (std::vector<std::string>{
                  "images/a.png: IMAGE_MAP_LANTERN_SMALL: needs at least two cells to play back and forth"}));
}

TEST_F(DataCheckerTest, MatchedPairPasses)
{
    EXPECT_EQ(Check("SOUND_G\tInit\tsound\tsounds/good.wav\tsynth=x\n"
                    "SOUND_T\tInit\tsound\tsounds/twin.wav\tsynth=x match=SOUND_G\n"),
              std::vector<std::string>());
}

TEST_F(DataCheckerTest, ManifestMustMatchTheTable)
{
    const std::vector<std::string> failures = Check("SOUND_G\tInit\tsound\tsounds/good.wav\tsynth=x\n", "init");
    EXPECT_EQ(failures, (std::vector<std::string>{
        "properties/resources.xml: SOUND_G: declared in group 'init' instead of 'Init'"}));
}

TEST_F(DataCheckerTest, BrokenXmlIsReported)
{
    std::ofstream(mFolder / "properties/broken.xml") << "<Properties>\n<String id=\"a\">1 > 2</String>\n</Properties>\n";
    const std::vector<std::string> failures = Check("SOUND_G\tInit\tsound\tsounds/good.wav\tsynth=x\n");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].rfind("properties/broken.xml: -: line ", 0), 0u) << failures[0];
}

} // namespace

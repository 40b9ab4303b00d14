#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
        std::vector<double> s(22050);
        for (size_t i = 0; i < s.size(); ++i) {
            const double fade = faded ? std::min({1.0, i / 500.0, (s.size() - 1 - i) / 500.0}) : 1.0;
            s[i] = fade * level * std::sin(2 * M_PI * freq * i / 22050) + dc;
        }
        WriteSamples(name, s, 1, 22050);
    }

    // Interleaved samples in -1..1 as a 16-bit WAV file.
    void WriteSamples(const std::string& name, const std::vector<double>& s, int channels, int rate)
    {
        std::ofstream out(mFolder / name, std::ios::binary);
        auto put = [&](uint32_t v, int bytes) {
            for (int b = 0; b < bytes; ++b)
                out.put(char(v >> (8 * b)));
        };
        const uint32_t data = uint32_t(s.size() * 2);
        out << "RIFF";
        put(36 + data, 4);
        out << "WAVEfmt ";
        put(16, 4), put(1, 2), put(uint32_t(channels), 2), put(uint32_t(rate), 4), put(uint32_t(rate * channels * 2), 4);
        put(uint32_t(channels * 2), 2), put(16, 2);
        out << "data";
        put(data, 4);
        for (double v : s)
            put(uint16_t(int16_t(std::lround(32767 * std::clamp(v, -1.0, 1.0)))), 2);
    }

    // A mono tone at 22050 Hz whose level over time is level(t).
    static std::vector<double> Tone(double seconds, double freq, const std::function<double(double)>& level)
    {
        std::vector<double> s(size_t(seconds * 22050));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = level(i / 22050.0) * std::sin(2 * M_PI * freq * i / 22050);
        return s;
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
        checker.CheckSoundBalance();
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
        "sounds/loud.wav: SOUND_L: starts at 2.00% and ends at 73.45% of full scale (at most 2.5% and 1%)",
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

// Each way a sound can play badly, in a sound made to do just that.
TEST_F(DataCheckerTest, SoundsThatPlayBadlyAreNamed)
{
    const auto ramp = [](double t, double seconds) { return std::min({1.0, t / 0.001, (seconds - t) / 0.02}); };
    // Starts 20 ms late.
    WriteSamples("sounds/late.wav", Tone(0.5, 600, [&](double t) { return t < 0.02 ? 0.0 : 0.3 * ramp(t - 0.02, 0.48); }), 1, 22050);
    // Cut off at 0.25 s in a tenth of a millisecond, then on again.
    WriteSamples("sounds/click.wav", Tone(0.5, 800, [&](double t) {
        return 0.3 * ramp(t, 0.5) * std::clamp(std::fabs(t - 0.2502) / 0.0001 - 1, 0.0, 1.0) * (t > 0.2502 && t < 0.3 ? 0.0 : 1.0);
    }), 1, 22050);
    // 25 dB quieter than the rest.
    WriteSamples("sounds/quiet.wav", Tone(0.5, 1200, [&](double t) { return 0.017 * ramp(t, 0.5); }), 1, 22050);
    // A loop that fades in and out: a hole at the loop point.
    WriteSamples("sounds/hole.wav", Tone(0.5, 1800, [&](double t) { return 0.3 * std::min({1.0, t / 0.05, (0.5 - t) / 0.05}); }), 1, 22050);
    // A loop whose tone ends half a cycle off: a jump at the loop point.
    WriteSamples("sounds/jump.wav", Tone(0.5, 150.5, [&](double) { return 0.3; }), 1, 22050);
    // An alert (-12 dBFS) quieter than SOUND_G (-9 dBFS); the others sit at -13.5 dBFS, below it.
    WriteSamples("sounds/alert.wav", Tone(0.5, 3800, [&](double t) { return 0.35 * ramp(t, 0.5); }), 1, 22050);
    EXPECT_EQ(Check("SOUND_G\tInit\tsound\tsounds/good.wav\tsynth=x\n"
                    "SOUND_LATE\tInit\tsound\tsounds/late.wav\tsynth=x\n"
                    "SOUND_CLICK\tInit\tsound\tsounds/click.wav\tsynth=x\n"
                    "SOUND_QUIET\tInit\tsound\tsounds/quiet.wav\tsynth=x\n"
                    "SOUND_HOLE\tInit\tsound\tsounds/hole.wav\tsynth=x loop=1\n"
                    "SOUND_JUMP\tInit\tsound\tsounds/jump.wav\tsynth=x loop=1\n"
                    "SOUND_ALERT\tInit\tsound\tsounds/alert.wav\tsynth=x alert=1\n"),
              (std::vector<std::string>{
                  "sounds/late.wav: SOUND_LATE: starts late: first sample above -40 dBFS at 20.1 ms (within 2 ms)",
                  "sounds/click.wav: SOUND_CLICK: clicks: falls 35.1 dB within 1 ms at 0.250 s (at most 20)",
                  "sounds/jump.wav: SOUND_JUMP: jumps at the loop point: 29.97% of full scale (steps beside it 1.11%), "
                  "falls 5.8 dB across it",
                  "sounds/good.wav: SOUND_G: loudness -9.2 dBFS is above the alert SOUND_ALERT (-12.2 dBFS): alerts are "
                  "the loudest",
                  "sounds/quiet.wav: SOUND_QUIET: loudness -38.5 dBFS is more than 10 dB below SOUND_ALERT (-12.2 dBFS)",
              }));
}

// Songs: one that is a piece (starts on the beat, stereo, ends in a tail),
// one that is stereo in name only and stops dead, and a loop with a hole.
TEST_F(DataCheckerTest, SongsThatPlayBadlyAreNamed)
{
    fs::create_directories(mFolder / "music");
    const int rate = 8000;
    const auto song = [&](double seconds, double level, double tail, bool wide) {
        std::vector<double> s;
        for (int i = 0; i < int(seconds * rate); ++i) {
            const double t = double(i) / rate, end = seconds - tail;
            const double env = level * std::min(1.0, t / 0.001) *
                               (tail <= 0 || t < end ? 1.0 : std::exp(-(t - end) * 8) * std::min(1.0, (seconds - t) / 0.2));
            s.push_back(env * std::sin(2 * M_PI * 300 * t));
            s.push_back(env * (wide ? std::sin(2 * M_PI * 470 * t) : std::sin(2 * M_PI * 300 * t)));
        }
        return s;
    };
    WriteSamples("music/piece.wav", song(31, 0.2, 1.5, true), 2, rate);
    WriteSamples("music/flat.wav", song(31, 0.08, 0, false), 2, rate);
    std::vector<double> hole = song(31, 0.2, 0, true);
    for (size_t i = 0; i < 800; ++i)
        hole[i] *= double(i / 2) / 400, hole[hole.size() - 1 - i] *= double(i / 2) / 400;
    WriteSamples("music/loading.wav", hole, 2, rate);
    DataTable::ResourceTable table;
    DataCheck::DataChecker checker(table, mFolder.string());
    checker.CheckSongs({"music/piece.wav", "music/flat.wav", "music/loading.wav"});
    EXPECT_EQ(checker.Failures(),
              (std::vector<std::string>{
                  "music/flat.wav: song: is stereo in name only: left and right correlate 1.000 (below 0.9)",
                  "music/flat.wav: song: has no ending: its last 0.00 s are more than 10 dB below its loudness (a tail "
                  "of at most 2 s), its last 10 ms at -24.9 dBFS (below -50)",
                  "music/loading.wav: song: loops with a hole: its first 10 ms are at -40.0 dBFS, its last at -40.0, its "
                  "loudness -17.0 (at most 20 dB below)",
                  "music/flat.wav: song: loudness -24.9 dBFS is more than 2 dB below music/loading.wav (-17.0 dBFS)",
              }));
}

} // namespace

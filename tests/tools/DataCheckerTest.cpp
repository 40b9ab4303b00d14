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

    // One second of a sine at 22050 Hz, faded at both ends (in 23 ms, out in a quarter of a second) or not.
    void WriteWav(const std::string& name, double freq, double level, double dc, bool faded)
    {
        std::vector<double> s(22050);
        for (size_t i = 0; i < s.size(); ++i) {
            const double fade = faded ? std::min({1.0, i / 500.0, (s.size() - 1 - i) / 5500.0}) : 1.0;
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
        "sounds/loud.wav: SOUND_L: starts at 2.00% and ends at 73.45% of full scale (at most 1% each: a larger step "
        "clicks)",
        "sounds/loud.wav: SOUND_L: DC offset 1.92% (below 0.5%)",
        "sounds/loud.wav: SOUND_L: ends on a held offset of 1.90% before it fades (below 0.5%)",
        "sounds/loud.wav: SOUND_L: stops dead: holds its level 1.00 s, then falls from 10 to 40 dB below it in 0.00 s "
        "(at least 0.05 after 0.5 s held)",
        "sounds/good.wav: SOUND_G: sounds almost the same as SOUND_T (spectra correlate 1.000); change one, or mark "
        "the pair match=SOUND_T if meant",
        // A tone at 440 Hz sounds 12 dB quieter than a louder one at 3 kHz.
        "sounds/good.wav: SOUND_G: loudness -14.0 dB(A) is more than 10 dB below SOUND_L (-1.5 dB(A))",
        "sounds/twin.wav: SOUND_T: loudness -14.0 dB(A) is more than 10 dB below SOUND_L (-1.5 dB(A))",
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
    WriteSamples("sounds/late.wav", Tone(0.5, 600, [&](double t) { return t < 0.02 ? 0.0 : 0.2 * ramp(t - 0.02, 0.48); }), 1, 22050);
    // Cut off at 0.25 s in a tenth of a millisecond, then on again.
    WriteSamples("sounds/click.wav", Tone(0.5, 800, [&](double t) {
        return 0.2 * ramp(t, 0.5) * std::clamp(std::fabs(t - 0.2502) / 0.0001 - 1, 0.0, 1.0) * (t > 0.2502 && t < 0.3 ? 0.0 : 1.0);
    }), 1, 22050);
    // 25 dB quieter than the rest.
    WriteSamples("sounds/quiet.wav", Tone(0.5, 1200, [&](double t) { return 0.017 * ramp(t, 0.5); }), 1, 22050);
    // A loop that fades in and out: a hole at the loop point.
    WriteSamples("sounds/hole.wav", Tone(0.5, 1800, [&](double t) { return 0.1 * std::min({1.0, t / 0.05, (0.5 - t) / 0.05}); }), 1, 22050);
    // A loop whose tone ends half a cycle off: a jump at the loop point.
    WriteSamples("sounds/jump.wav", Tone(0.5, 1000.5, [&](double) { return 0.1; }), 1, 22050);
    // A loop a twentieth of a cycle off: a step twice those beside it.
    WriteSamples("sounds/seam.wav", Tone(0.5, 999.95, [&](double) { return 0.1; }), 1, 22050);
    // Holds a second, then stops within 20 ms.
    WriteSamples("sounds/stop.wav", Tone(1.0, 700, [&](double t) { return 0.2 * ramp(t, 1.0); }), 1, 22050);
    // Starts on a step of 1.5% of full scale.
    std::vector<double> step = Tone(0.5, 900, [&](double t) { return 0.2 * ramp(t, 0.5); });
    step[0] = 0.015;
    WriteSamples("sounds/step.wav", step, 1, 22050);
    // An alert (-14.8 dB(A)) quieter than SOUND_G (-13.3 dB(A)); the others sit below it.
    WriteSamples("sounds/alert.wav", Tone(0.5, 3800, [&](double t) { return 0.22 * ramp(t, 0.5); }), 1, 22050);
    EXPECT_EQ(Check("SOUND_G\tInit\tsound\tsounds/good.wav\tsynth=x\n"
                    "SOUND_LATE\tInit\tsound\tsounds/late.wav\tsynth=x\n"
                    "SOUND_CLICK\tInit\tsound\tsounds/click.wav\tsynth=x\n"
                    "SOUND_QUIET\tInit\tsound\tsounds/quiet.wav\tsynth=x\n"
                    "SOUND_HOLE\tInit\tsound\tsounds/hole.wav\tsynth=x loop=1\n"
                    "SOUND_JUMP\tInit\tsound\tsounds/jump.wav\tsynth=x loop=1\n"
                    "SOUND_SEAM\tInit\tsound\tsounds/seam.wav\tsynth=x loop=1 match=SOUND_JUMP\n"
                    "SOUND_STOP\tInit\tsound\tsounds/stop.wav\tsynth=x\n"
                    "SOUND_STEP\tInit\tsound\tsounds/step.wav\tsynth=x\n"
                    "SOUND_ALERT\tInit\tsound\tsounds/alert.wav\tsynth=x alert=1\n"),
              (std::vector<std::string>{
                  "sounds/late.wav: SOUND_LATE: starts late: first sample above -40 dBFS at 20.1 ms (within 8 ms)",
                  "sounds/click.wav: SOUND_CLICK: clicks: falls 31.6 dB within 1 ms at 0.250 s (at most 20)",
                  "sounds/jump.wav: SOUND_JUMP: jumps at the loop point: 9.59% of full scale (steps beside it 2.02%, at "
                  "most 2.84%), falls 0.5 dB across it",
                  "sounds/seam.wav: SOUND_SEAM: jumps at the loop point: 4.28% of full scale (steps beside it 2.01%, at "
                  "most 2.84%), falls 0.2 dB across it",
                  "sounds/stop.wav: SOUND_STOP: stops dead: holds its level 1.00 s, then falls from 10 to 40 dB below it "
                  "in 0.00 s (at least 0.05 after 0.5 s held)",
                  "sounds/step.wav: SOUND_STEP: starts at 1.50% and ends at 0.01% of full scale (at most 1% each: a "
                  "larger step clicks)",
                  "sounds/good.wav: SOUND_G: loudness -14.0 dB(A) is above the alert SOUND_ALERT (-14.8 dB(A)): alerts "
                  "are the loudest",
                  "sounds/quiet.wav: SOUND_QUIET: loudness -38.0 dB(A) is more than 10 dB below SOUND_ALERT (-14.8 dB(A))",
              }));
}

// What small speakers leave out, and a running sound as loud as the rest:
// an alert and a sound played once that are mostly a low hum, a loop above
// the sounds played once; beside them an alert, sounds played once and a
// quiet loop that pass.
TEST_F(DataCheckerTest, SoundsSmallSpeakersMissAndLoudLoopsAreNamed)
{
    const auto ramp = [](double t, double seconds) { return std::min({1.0, t / 0.001, (seconds - t) / 0.02}); };
    const auto once = [&](const char* name, double freq, double level) {
        WriteSamples(name, Tone(0.5, freq, [&](double t) { return level * ramp(t, 0.5); }), 1, 22050);
    };
    once("sounds/alert.wav", 2000, 0.3);    // -12.3 dB(A)
    once("sounds/lowalert.wav", 200, 0.85); // -15.3 dB(A), most of it below 250 Hz
    once("sounds/once1.wav", 1000, 0.2);    // -17.0 dB(A)
    once("sounds/once2.wav", 3000, 0.17);   // -17.2 dB(A)
    once("sounds/hum.wav", 180, 0.6);       // -19.6 dB(A), most of it below 250 Hz
    // Loops of whole cycles: seamless.
    WriteSamples("sounds/loudloop.wav", Tone(1.0, 1500, [](double) { return 0.2; }), 1, 22050);  // -16.0 dB(A)
    WriteSamples("sounds/quietloop.wav", Tone(1.0, 2500, [](double) { return 0.1; }), 1, 22050); // -21.7 dB(A)
    EXPECT_EQ(Check("SOUND_ALERT\tInit\tsound\tsounds/alert.wav\tsynth=x alert=1\n"
                    "SOUND_LOWALERT\tInit\tsound\tsounds/lowalert.wav\tsynth=x alert=1\n"
                    "SOUND_ONCE1\tInit\tsound\tsounds/once1.wav\tsynth=x\n"
                    "SOUND_ONCE2\tInit\tsound\tsounds/once2.wav\tsynth=x\n"
                    "SOUND_HUM\tInit\tsound\tsounds/hum.wav\tsynth=x\n"
                    "SOUND_LOUDLOOP\tInit\tsound\tsounds/loudloop.wav\tsynth=x loop=1\n"
                    "SOUND_QUIETLOOP\tInit\tsound\tsounds/quietloop.wav\tsynth=x loop=1\n"),
              (std::vector<std::string>{
                  "sounds/hum.wav: SOUND_HUM: 93% of its energy is below 250 Hz, which small speakers barely play "
                  "(at most 50%)",
                  "sounds/loudloop.wav: SOUND_LOUDLOOP: loops at -16.0 dB(A), less than 2 dB below the sounds played "
                  "once (median -17.1 dB(A)): a running sound sits under the rest",
                  "sounds/lowalert.wav: SOUND_LOWALERT: 86% of its energy is below 250 Hz, which small speakers "
                  "barely play (at most 20% for an alert)",
              }));
}

// Songs: one that is a piece (starts on the beat, stereo, sections 10 dB
// apart, ends ringing out), one that is stereo in name only, holds one
// level and stops dead, one whose ending is faded out in half a second, and
// a loop with a hole.
TEST_F(DataCheckerTest, SongsThatPlayBadlyAreNamed)
{
    fs::create_directories(mFolder / "music");
    const int rate = 8000;
    // `sections`: 10 s soft, 10 s full, then 60%; `fall`: the ending's dB a second after `tail` s from the end.
    const auto song = [&](double seconds, double level, double tail, double fall, bool wide, bool sections) {
        std::vector<double> s;
        for (int i = 0; i < int(seconds * rate); ++i) {
            const double t = double(i) / rate, end = seconds - tail;
            const double section = !sections ? 1.0 : t < 10 ? 0.3 : t < 20 ? 1.0 : 0.6;
            const double ending = tail <= 0 || t < end ? 1.0 : std::pow(10.0, -fall * (t - end) / 20) * std::min(1.0, (seconds - t) / 0.2);
            const double env = level * section * std::min(1.0, t / 0.001) * ending;
            s.push_back(env * std::sin(2 * M_PI * 300 * t));
            s.push_back(env * (wide ? std::sin(2 * M_PI * 470 * t) : std::sin(2 * M_PI * 300 * t)));
        }
        return s;
    };
    WriteSamples("music/piece.wav", song(34, 0.28, 5, 10, true, true), 2, rate);
    WriteSamples("music/cut.wav", song(31, 0.28, 1.5, 45, true, true), 2, rate);
    WriteSamples("music/flat.wav", song(31, 0.08, 0, 0, false, false), 2, rate);
    std::vector<double> hole = song(31, 0.2, 0, 0, true, false);
    for (size_t i = 0; i < 800; ++i)
        hole[i] *= double(i / 2) / 400, hole[hole.size() - 1 - i] *= double(i / 2) / 400;
    WriteSamples("music/loading.wav", hole, 2, rate);
    DataTable::ResourceTable table;
    DataCheck::DataChecker checker(table, mFolder.string());
    checker.CheckSongs({"music/piece.wav", "music/cut.wav", "music/flat.wav", "music/loading.wav"});
    EXPECT_EQ(checker.Failures(),
              (std::vector<std::string>{
                  "music/cut.wav: song: has no ending: it falls from 10 to 40 dB below its loudness in 0.65 s (a "
                  "ring-out of at least 2 s), then lasts 0.6 s more (at most 8 s in all), its last 10 ms at -200.0 "
                  "dBFS (below -50)",
                  "music/flat.wav: song: is stereo in name only: left and right correlate 1.000 (below 0.9)",
                  "music/flat.wav: song: has no ending: it falls from 10 to 40 dB below its loudness in 0.00 s (a "
                  "ring-out of at least 2 s), then lasts 0.0 s more (at most 8 s in all), its last 10 ms at -24.9 "
                  "dBFS (below -50)",
                  "music/flat.wav: song: holds one level: its 2 s windows before the ending span 0.0 dB from the 10th "
                  "to the 90th percentile (at least 8)",
                  "music/loading.wav: song: loops with a hole: its first 10 ms are at -40.0 dBFS, its last at -40.0, its "
                  "level -17.0 dBFS (at most 20 dB below)",
                  "music/flat.wav: song: loudness -32.3 dB(A) is more than 2 dB below music/loading.wav (-22.3 dB(A))",
              }));
}

// A shape of the board from rows of '#' (solid) and '.', its corner at (x, y).
DataCheck::PlacedItem Shape(const std::string& name, int x, int y, const std::vector<std::string>& rows)
{
    DataCheck::PlacedItem shape{name, {x, y, int(rows[0].size()), int(rows.size())}, {}};
    for (const std::string& row : rows)
        for (char c : row)
            shape.mSolid.push_back(c == '#');
    return shape;
}

// What waits at the belt's end fails the kitchen where one of its solid
// pixels lies on or next to one of a dish on the work table: a dish whose box
// only crosses a waiting item's box, pixels apart, passes.
TEST(DataCheckerKitchenTest, AWaitingItemFailsWhereItsPixelsTouchATableDish)
{
    // An L of a dish at (10, 10): solid down its left column and along its bottom row.
    const std::vector<std::string> ell = {"#...", "#...", "#...", "####"};
    struct Case {
        const char* mWhat;
        DataCheck::PlacedItem mWaiting;
        bool mFails;
    };
    const Case cases[] = {
        {"on a solid pixel", Shape("Bun", 13, 13, {"##", "##"}), true},
        {"diagonally next to one", Shape("Bun", 14, 14, {"##", "##"}), true},
        {"in the box, one pixel off", Shape("Bun", 12, 10, {"##", "##"}), false},
        {"a row below, one pixel between", Shape("Bun", 10, 15, {"##"}), false},
    };
    for (const Case& c : cases) {
        DataCheck::KitchenLayout kitchen;
        kitchen.mFile = "kitchen.xml";
        kitchen.mTableDishes.push_back(Shape("Sandwich BottomBun TopBun", 10, 10, ell));
        kitchen.mWaiting.push_back({Shape("Plate", 40, 40, {"#"})});
        kitchen.mWaiting.push_back({c.mWaiting});
        DataTable::ResourceTable table;
        DataCheck::DataChecker checker(table, ".");
        checker.CheckKitchens({kitchen});
        const std::vector<std::string> expected = {
            "levels/kitchen.xml: Sandwich BottomBun TopBun: on the work table (10,10 4x4) meets what waits at the "
            "belt's end: Bun " +
            c.mWaiting.mBox.Describe() + " at place 2"};
        EXPECT_EQ(checker.Failures(), c.mFails ? expected : std::vector<std::string>{}) << c.mWhat;
    }
}

// Every drawn piece of a kitchen is checked against every other: an oven's
// lights or speed bolt off its body, a bolt against the next oven, the treat tray's bowl on the belt's roller or the
// work table, its bowl or base on the belt's band, a grown bubble over a
// pot, a table dish reaching a machine or the treat tray all fail; pieces
// made to stand together, lights on their body and a bubble grown over what
// it already stands before pass, but for the work table and its dish.
TEST(DataCheckerKitchenTest, EveryPieceMeetingAnotherIsNamed)
{
    using DataCheck::KitchenPiece;
    using DataCheck::ScreenBox;
    const KitchenPiece oven{"oven1", "picture", {100, 100, 120, 80}};
    const KitchenPiece pot{"pot1", "picture", {300, 100, 60, 60}};
    struct Case {
        const char* mWhat;
        std::vector<KitchenPiece> mPieces;
        std::vector<DataCheck::PlacedItem> mTable;
        std::vector<std::string> mFailures;
    };
    const Case cases[] = {
        {"lights on the body", {oven, {"oven1", "lights", {190, 120, 20, 30}}}, {}, {}},
        {"lights off the body",
         {oven, {"oven1", "lights", {210, 120, 15, 30}}},
         {},
         {"levels/k.xml: oven1 lights: (210,120 15x30) stand off its body (100,100 120x80)"}},
        {"a speed bolt on the body", {oven, {"oven1", "bolt", {200, 105, 8, 14}}}, {}, {}},
        {"a speed bolt off the body's side",
         {oven, {"oven1", "bolt", {220, 105, 8, 14}}},
         {},
         {"levels/k.xml: oven1 bolt: (220,105 8x14) stands off its body (100,100 120x80)"}},
        {"a speed bolt against the next oven",
         {oven, {"oven1", "bolt", {200, 105, 8, 14}}, {"oven2", "picture", {208, 100, 120, 80}}},
         {},
         {"levels/k.xml: oven1 picture: (100,100 120x80) meets oven2 picture (208,100 120x80)",
          "levels/k.xml: oven1 bolt: (200,105 8x14) meets oven2 picture (208,100 120x80)"}},
        {"the bowl on the belt's roller",
         {{"samples", "bowl", {400, 300, 40, 30}}, {"belt", "end roller", {430, 320, 49, 49}}},
         {},
         {"levels/k.xml: samples bowl: (400,300 40x30) meets belt end roller (430,320 49x49)"}},
        {"the tray on the work table",
         {{"samples", "bowl", {400, 300, 40, 30}}, {"workstation", "picture", {380, 320, 100, 80}}},
         {},
         {"levels/k.xml: samples bowl: (400,300 40x30) meets workstation picture (380,320 100x80)"}},
        {"the mixer in its frame",
         {{"fudgebg", "picture", {600, 200, 140, 120}}, {"milkshake", "saucer", {700, 300, 46, 17}}},
         {},
         {}},
        {"a grown bubble over a pot",
         {pot, {"counter slot 4 of 4", "grown bubble", {320, 150, 100, 90}}},
         {},
         {"levels/k.xml: pot1 picture: (300,100 60x60) meets counter slot 4 of 4 grown bubble (320,150 100x90)"}},
        {"two slots' bubbles",
         {{"counter slot 1 of 3", "grown bubble", {0, 0, 90, 90}},
          {"counter slot 1 of 4", "grown bubble", {50, 0, 90, 90}}},
         {},
         {}},
        {"a table dish reaching a machine",
         {{"fries", "picture", {400, 280, 40, 30}}, {"workstation", "picture", {380, 320, 100, 80}}},
         {Shape("Sandwich BottomBun TopBun", 410, 309, {"##", "##"})},
         {"levels/k.xml: Sandwich BottomBun TopBun: on the work table (410,309 2x2) meets fries picture (400,280 "
          "40x30)"}},
        {"a table dish reaching the treat tray's bowl",
         {{"samples", "bowl", {400, 250, 90, 60}}, {"workstation", "picture", {380, 320, 100, 80}}},
         {Shape("Sandwich BottomBun TopBun", 410, 310, {"##", "##"})},
         {"levels/k.xml: Sandwich BottomBun TopBun: on the work table (410,310 2x2) meets samples bowl (400,250 "
          "90x60)"}},
        {"a table dish a pixel below a machine",
         {{"fries", "picture", {400, 280, 40, 30}}, {"workstation", "picture", {380, 320, 100, 80}}},
         {Shape("Sandwich BottomBun TopBun", 410, 312, {"##", "##"})},
         {}},
    };
    for (const Case& c : cases) {
        DataCheck::KitchenLayout kitchen;
        kitchen.mFile = "k.xml";
        kitchen.mPieces = c.mPieces;
        kitchen.mTableDishes = c.mTable;
        DataTable::ResourceTable table;
        DataCheck::DataChecker checker(table, ".");
        checker.CheckKitchens({kitchen});
        EXPECT_EQ(checker.Failures(), c.mFailures) << c.mWhat;
    }
    // A slot's bubble grown over a pot its ungrown picture already stands before.
    {
        DataCheck::KitchenLayout kitchen;
        kitchen.mFile = "k.xml";
        kitchen.mPieces = {pot, {"counter slot 4 of 4", "grown bubble", {320, 130, 100, 110}}};
        kitchen.mUngrownBubbles["counter slot 4 of 4"] = {320, 150, 100, 90};
        DataTable::ResourceTable table;
        DataCheck::DataChecker checker(table, ".");
        checker.CheckKitchens({kitchen});
        EXPECT_TRUE(checker.Failures().empty());
    }
    // The work table and a dish built on it stay clear of every bubble, even
    // one whose ungrown picture already stands before them.
    {
        DataCheck::KitchenLayout kitchen;
        kitchen.mFile = "k.xml";
        kitchen.mPieces = {{"workstation", "picture", {300, 100, 60, 60}},
                           {"counter slot 3 of 4", "grown bubble", {320, 130, 100, 110}}};
        kitchen.mUngrownBubbles["counter slot 3 of 4"] = {320, 150, 100, 90};
        kitchen.mTableDishes = {Shape("Sandwich BottomBun TopBun", 330, 140, {"##", "##"})};
        DataTable::ResourceTable table;
        DataCheck::DataChecker checker(table, ".");
        checker.CheckKitchens({kitchen});
        const std::vector<std::string> expected = {
            "levels/k.xml: workstation picture: (300,100 60x60) meets counter slot 3 of 4 grown bubble (320,130 "
            "100x110)",
            "levels/k.xml: Sandwich BottomBun TopBun: on the work table (330,140 2x2) meets counter slot 3 of 4 "
            "grown bubble (320,130 100x110)"};
        EXPECT_EQ(checker.Failures(), expected);
    }
    // The treat tray on the belt's band: its bowl, and its base too.
    for (const char* piece : {"bowl", "picture"}) {
        DataCheck::KitchenLayout kitchen;
        kitchen.mFile = "k.xml";
        kitchen.mPieces = {{"samples", piece, {10, 10, 5, 5}}};
        kitchen.mBeltBand = Shape("belt band", 14, 14, {"##", "##"});
        DataTable::ResourceTable table;
        DataCheck::DataChecker checker(table, ".");
        checker.CheckKitchens({kitchen});
        EXPECT_EQ(checker.Failures(), std::vector<std::string>{"levels/k.xml: samples " + std::string(piece) +
                                                               ": (10,10 5x5) meets the belt's band (14,14 2x2)"})
            << piece;
    }
    // An item waiting on the belt beside the treat tray: one touching its
    // base fails, one a pixel apart passes.
    for (const int x : {15, 16}) {
        DataCheck::KitchenLayout kitchen;
        kitchen.mFile = "k.xml";
        kitchen.mPieces = {{"samples", "picture", {10, 10, 5, 5}}};
        kitchen.mWaiting.push_back({Shape("Plate", x, 12, {"##"})});
        DataTable::ResourceTable table;
        DataCheck::DataChecker checker(table, ".");
        checker.CheckKitchens({kitchen});
        const std::vector<std::string> touching = {
            "levels/k.xml: samples picture: (10,10 5x5) meets Plate (15,12 2x1) waiting on the belt at place 1"};
        EXPECT_EQ(checker.Failures(), x == 15 ? touching : std::vector<std::string>{}) << x;
    }
}

// A machine fails where a product it holds, done, lies on or next to its
// label's words, or where its shadow lies apart from it: above it on the
// wall, below its saucer, or beside it without reaching its foot. A shadow
// meeting the body or the saucer and reaching below the body's bottom
// passes, as does a product clear of the words.
TEST(DataCheckerKitchenTest, MachineLabelsShowAndShadowsLieAtTheFoot)
{
    // A body at (10,0 20x30), its saucer at (8,28 24x6), its label's words at (14,20 12x4).
    const DataCheck::ScreenBox body{10, 0, 20, 30}, saucer{8, 28, 24, 6}, label{14, 20, 12, 4};
    struct Case {
        const char* mWhat;
        DataCheck::ScreenBox mShadow;
        std::vector<DataCheck::PlacedItem> mProducts;
        std::vector<std::string> mFailures;
    };
    const std::string shadowFails = " lies off the machine's foot: body (10,0 20x30), saucer (8,28 24x6)";
    const Case cases[] = {
        {"a shadow under the foot, a cup below the words", {12, 26, 24, 10}, {Shape("SmallCola", 15, 25, {"##"})}, {}},
        {"a shadow down the body's right side", {20, 5, 14, 26}, {}, {}},
        {"a cup over the words",
         {12, 26, 24, 10},
         {Shape("LargeCola", 15, 18, {"##", "##", "##"})},
         {"levels/k.xml: cola label: (14,20 12x4) is covered by the waiting LargeCola (15,18 2x3)"}},
        {"a cup a pixel under the words",
         {12, 26, 24, 10},
         {Shape("SmallCola", 15, 25, {"##"}), Shape("LargeCola", 15, 24, {"##"})},
         {"levels/k.xml: cola label: (14,20 12x4) is covered by the waiting LargeCola (15,24 2x1)"}},
        {"a shadow on the wall below the saucer", {12, 40, 24, 10},
         {},
         {"levels/k.xml: cola shadow: (12,40 24x10)" + shadowFails}},
        {"a shadow up beside the top", {31, 0, 20, 10},
         {},
         {"levels/k.xml: cola shadow: (31,0 20x10)" + shadowFails}},
        {"a shadow on the body's top, not at its foot", {25, -5, 20, 10},
         {},
         {"levels/k.xml: cola shadow: (25,-5 20x10)" + shadowFails}},
    };
    for (const Case& c : cases) {
        DataCheck::KitchenLayout kitchen;
        kitchen.mFile = "k.xml";
        kitchen.mMachines.push_back({"cola", body, saucer, c.mShadow, {label}, c.mProducts});
        DataTable::ResourceTable table;
        DataCheck::DataChecker checker(table, ".");
        checker.CheckKitchens({kitchen});
        EXPECT_EQ(checker.Failures(), c.mFailures) << c.mWhat;
    }
}

} // namespace

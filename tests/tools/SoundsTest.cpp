#include <gtest/gtest.h>

#include <cmath>

#include "tools/audiogen/OggWriter.h"
#include "tools/audiogen/Songs.h"
#include "tools/audiogen/Sounds.h"

namespace {

using AudioGen::Samples;

TEST(Sounds, EveryKindRendersFinished)
{
    for (const std::string& kind : AudioGen::SoundKinds()) {
        Samples s;
        std::string error;
        ASSERT_TRUE(AudioGen::RenderSound({{"synth", kind}}, s, error)) << kind << ": " << error;
        ASSERT_GT(s.size(), 100u) << kind;
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::fabs(v));
        EXPECT_NEAR(20 * std::log10(peak), AudioGen::kSoundPeakDb, 0.01) << kind;
        EXPECT_EQ(s.front(), 0.0f) << kind;
        EXPECT_EQ(s.back(), 0.0f) << kind;
    }
}

TEST(Sounds, SameRecipeSameBytes)
{
    Samples a, b;
    std::vector<uint8_t> oa, ob;
    std::string error;
    ASSERT_TRUE(AudioGen::RenderSound({{"synth", "sizzle"}, {"len", "0.3"}}, a, error));
    ASSERT_TRUE(AudioGen::RenderSound({{"synth", "sizzle"}, {"len", "0.3"}}, b, error));
    ASSERT_TRUE(AudioGen::EncodeOgg(a, 1, AudioGen::kSoundRate, 0.4f, 7, oa, error));
    ASSERT_TRUE(AudioGen::EncodeOgg(b, 1, AudioGen::kSoundRate, 0.4f, 7, ob, error));
    EXPECT_EQ(oa, ob);
}

struct BadRecipe {
    std::map<std::string, std::string> mWords;
    const char* mMessage;
};

class SoundRecipeErrors : public testing::TestWithParam<BadRecipe> {};

TEST_P(SoundRecipeErrors, NameTheProblem)
{
    Samples s;
    std::string error;
    EXPECT_FALSE(AudioGen::RenderSound(GetParam().mWords, s, error));
    EXPECT_EQ(error, GetParam().mMessage);
}

const BadRecipe kBadRecipes[] = {
    {{}, "the recipe does not start with synth=<kind>"},
    {{{"synth", "kazoo"}}, "unknown synth kind 'kazoo'"},
    {{{"synth", "click"}, {"freq", "high"}}, "parameter 'freq' is not a number in 20..20000: 'high'"},
    {{{"synth", "click"}, {"len", "1e9"}}, "parameter 'len' is not a number in 0.01..10: '1e9'"},
    {{{"synth", "tick"}, {"rate", "-5"}}, "parameter 'rate' is not a number in 0.5..200: '-5'"},
    {{{"synth", "click"}, {"notes", "1,2"}}, "unknown parameter(s) for synth=click: notes"},
    {{{"synth", "chime"}, {"notes", "1,,2"}}, "parameter 'notes' is not a list of up to 64 numbers in 0..127: '1,,2'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SoundRecipeErrors, testing::ValuesIn(kBadRecipes));

TEST(Songs, EverySongIsAMajorKeyLoopOfThirtyToNinetySeconds)
{
    ASSERT_EQ(AudioGen::Songs().size(), 7u);
    for (const AudioGen::SongSpec& song : AudioGen::Songs()) {
        size_t bars = 0;
        for (char section : song.mForm)
            bars += section == 'B' ? song.mChordsB.size() : song.mChordsA.size();
        const double seconds = double(bars) * 4 * 60 / song.mBpm;
        EXPECT_GE(seconds, 30) << song.mName;
        EXPECT_LE(seconds, 90) << song.mName;
        EXPECT_GE(song.mBpm, 100) << song.mName;
        EXPECT_LE(song.mBpm, 140) << song.mName;
        EXPECT_NE(song.mKey.find("major"), std::string::npos) << song.mName;
    }
}

TEST(Songs, MalformedMelodyIsRefused)
{
    AudioGen::SongSpec song = *AudioGen::FindSong("loading");
    std::vector<float> stereo;
    std::string error;
    song.mMelodyA = "1:4 2:2 | 1:8"; // first bar short, and two bars for eight chords
    EXPECT_FALSE(AudioGen::RenderSong(song, stereo, error));
    EXPECT_EQ(error, "loading: a bar holds 6 eighths instead of 8: '1:4 2:2 '");
    song.mMelodyA = "1:8 | 1:8";
    EXPECT_FALSE(AudioGen::RenderSong(song, stereo, error));
    EXPECT_EQ(error, "loading: the melody has 2 bars, its chords 8");
    song.mMelodyA = "x:8";
    EXPECT_FALSE(AudioGen::RenderSong(song, stereo, error));
    EXPECT_EQ(error, "loading: bad melody word 'x:8'");
    EXPECT_EQ(AudioGen::FindSong("music7"), nullptr);
}

} // namespace

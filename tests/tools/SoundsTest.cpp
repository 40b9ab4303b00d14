/*
 * Renders sound recipes and songs, converts the samples to 16-bit PCM and measures them, so that
 * the generator is held to the limits the data checker uses. RenderSound takes a map of recipe
 * words and fills either the samples or an error text; ToPcm then carries the samples to Measure
 * or BandSpectrum. The sound tests cover loudness, onset, endings, loops, timbres and repeatable
 * output. The song tests check the form of the built-in songs, then alter copies of one song to
 * provoke errors or to isolate a single held note.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "tools/audiogen/OggWriter.h"
#include "tools/audiogen/Songs.h"
#include "tools/audiogen/Sounds.h"
#include "tools/datacheck/DataChecker.h"
#include "tools/datacheck/SoundMeasure.h"

namespace {

using AudioGen::Samples;

// A rendered sound as the checker reads a decoded one.
Kova::PcmSound ToPcm(const Samples& s)
{
    Kova::PcmSound pcm;
    pcm.mFrequency = AudioGen::kSoundRate;
    pcm.mChannels = 1;
    // Clamping comes before scaling because a value above full scale would not fit: 1.5 would
    // become about 49150, beyond the 32767 an int16_t holds.
    for (float v : s)
        pcm.mSamples.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
    return pcm;
}

TEST(Sounds, EveryKindStartsOnTheClickAtTheCommonLoudnessWithoutClicks)
{
    // Only the kind is given, so this covers the default parameters of each kind; the tests below
    // cover particular recipes.
    for (const std::string& kind : AudioGen::SoundKinds()) {
        Samples s;
        std::string error;
        ASSERT_TRUE(AudioGen::RenderSound({{"synth", kind}}, s, error)) << kind << ": " << error;
        // This has to end the test on failure, since front() and back() below need a sound that is
        // not empty.
        ASSERT_GT(s.size(), 100u) << kind;
        const DataCheck::SoundStats stats = DataCheck::Measure(ToPcm(s));
        // The loudness is met unless the peak limit held the sound back.
        if (DataCheck::ToDb(stats.mPeak) < -3.1) {
            EXPECT_NEAR(stats.mLoudnessDb, AudioGen::kSoundLoudnessDb, 0.1) << kind;
        }
        // A sound held back by its peak may miss the common loudness, but by less than 6 dB.
        EXPECT_GT(stats.mLoudnessDb, AudioGen::kSoundLoudnessDb - 6) << kind;
        EXPECT_LE(DataCheck::ToDb(stats.mPeak), -2.9) << kind;
        // Exact zeros at both ends let playback start and stop without a step in the waveform.
        EXPECT_EQ(s.front(), 0.0f) << kind;
        EXPECT_EQ(s.back(), 0.0f) << kind;
        // The onset is negative for a silent sound, so the upper limit below would let silence
        // pass without this check.
        EXPECT_GE(stats.mOnset, 0.0) << kind;
        EXPECT_LE(stats.mOnset, DataCheck::kMaxOnsetSeconds) << kind;
        EXPECT_LE(stats.mWorstFallDb, 15.0) << kind << " at " << stats.mWorstFallAt;
        EXPECT_LT(stats.mEndOffset, 0.005) << kind << " holds a level where it should fade out";
        // Both conditions are needed to fail: a sound that holds no level for long may end
        // quickly, and one that does hold a level passes if it lets go slowly enough.
        EXPECT_FALSE(stats.mHeldFor >= DataCheck::kHeldSeconds && stats.mLetGo < DataCheck::kMinLetGoSeconds)
            << kind << " stops dead: held " << stats.mHeldFor << " s, let go in " << stats.mLetGo << " s";
    }
}

// Sounds as the game's table asks for them that held a level and then
// stopped within a few hundredths of a second: each lets go of it now.
TEST(Sounds, HeldSoundsLetGo)
{
    const std::map<std::string, std::string> recipes[] = {
        {{"synth", "sting"}, {"notes", "67,66,65,64"}, {"step", "0.35"}},
        {{"synth", "pour"}, {"freq", "350"}, {"len", "1.2"}},
        {{"synth", "blender"}, {"len", "1.5"}, {"freq", "90"}, {"slurp", "3"}},
        {{"synth", "bubble"}, {"len", "1.5"}, {"rate", "14"}, {"freq", "400"}},
        {{"synth", "ding"}, {"note", "79"}, {"timbre", "triangle"}},
        {{"synth", "slide"}, {"from", "72"}, {"to", "60"}, {"len", "0.6"}},
        {{"synth", "slide"}, {"from", "84"}, {"to", "72"}, {"len", "0.3"}},
    };
    for (const auto& recipe : recipes) {
        Samples s;
        std::string error;
        ASSERT_TRUE(AudioGen::RenderSound(recipe, s, error)) << error;
        const DataCheck::SoundStats stats = DataCheck::Measure(ToPcm(s));
        EXPECT_GE(stats.mOnset, 0.0) << recipe.at("synth") << " is silent";
        // The limit applies only while a recipe still holds a level; one that now decays
        // throughout has nothing to let go of and passes.
        if (stats.mHeldFor >= DataCheck::kHeldSeconds) {
            EXPECT_GE(stats.mLetGo, DataCheck::kMinLetGoSeconds)
                << recipe.at("synth") << " held " << stats.mHeldFor << " s";
        }
    }
}

// The reward jingles as the game's sound table asks for them: they ring out
// to silence instead of holding a level until the last fade cuts it.
TEST(Sounds, FanfaresRingOutToSilence)
{
    const std::map<std::string, std::string> recipes[] = {
        {{"synth", "fanfare"}, {"notes", "67,72,76,79"}, {"beats", "0.5,0.5,0.5,2"}, {"tempo", "160"}},
        {{"synth", "fanfare"}, {"notes", "72,76,79,84,79,84,88"}, {"beats", "0.5,0.5,0.5,1,0.5,0.5,3"},
         {"tempo", "150"}, {"bells", "1"}},
    };
    for (const auto& recipe : recipes) {
        Samples s;
        std::string error;
        ASSERT_TRUE(AudioGen::RenderSound(recipe, s, error)) << error;
        const DataCheck::SoundStats stats = DataCheck::Measure(ToPcm(s));
        EXPECT_LT(stats.mEndOffset, 0.005) << recipe.at("notes");
        // The last note dies away over a good part of a second, not at once.
        EXPECT_GE(stats.mRingOut, 0.3) << recipe.at("notes");
    }
}

TEST(Sounds, LoopsAreSeamlessAndNeverSilent)
{
    // These kinds accept a len, which a loop needs; the chime below is refused for lacking one.
    for (const char* kind : {"airplane", "bubble", "motor", "pour", "rattle", "sizzle", "tick", "blender"}) {
        Samples s;
        std::string error;
        ASSERT_TRUE(AudioGen::RenderSound({{"synth", kind}, {"len", "1.2"}, {"loop", "1"}}, s, error)) << kind << error;
        // A loop has exactly its len in samples, with no tail after it, because extra samples
        // would shift the point where it repeats.
        EXPECT_EQ(s.size(), size_t(1.2 * AudioGen::kSoundRate)) << kind;
        const DataCheck::SoundStats stats = DataCheck::Measure(ToPcm(s));
        if (DataCheck::ToDb(stats.mPeak) < -3.1) {
            EXPECT_NEAR(stats.mLoudnessDb, AudioGen::kSoundLoudnessDb, 0.1) << kind;
        }
        // Head and tail must both lie within 20 dB of the whole sound's level, so a fade at either
        // end, which would be heard as a gap on each repeat, fails.
        EXPECT_GT(stats.mHeadDb, stats.mRmsDb - 20) << kind;
        EXPECT_GT(stats.mTailDb, stats.mRmsDb - 20) << kind;
        // The step from the last sample back to the first may be 0.01 of full scale, or four times
        // mSeamStep if that is larger: with an mSeamStep of 0.02, a jump of 0.08 still passes.
        EXPECT_LE(stats.mLoopJump, std::max(0.01, 4 * stats.mSeamStep)) << kind;
        EXPECT_LE(stats.mSeamFallDb, 15.0) << kind;
    }
    Samples s;
    std::string error;
    EXPECT_FALSE(AudioGen::RenderSound({{"synth", "chime"}, {"loop", "1"}}, s, error));
    EXPECT_EQ(error, "synth=chime has no len, so it cannot loop");
}

TEST(Sounds, AlertsAndQuietSoundsSitApart)
{
    Samples alert, quiet;
    std::string error;
    ASSERT_TRUE(AudioGen::RenderSound({{"synth", "buzz"}, {"alert", "1"}}, alert, error));
    ASSERT_TRUE(AudioGen::RenderSound({{"synth", "buzz"}, {"loud", "-5"}}, quiet, error));
    EXPECT_NEAR(DataCheck::Measure(ToPcm(alert)).mLoudnessDb, AudioGen::kAlertLoudnessDb, 0.1);
    // The loud word is an offset in dB from the common loudness, so -5 lands 5 dB below it.
    EXPECT_NEAR(DataCheck::Measure(ToPcm(quiet)).mLoudnessDb, AudioGen::kSoundLoudnessDb - 5, 0.1);
}

TEST(Sounds, EachDingTimbreHasItsOwnSpectrum)
{
    std::vector<std::pair<std::string, std::vector<double>>> spectra;
    for (const char* timbre : {"bell", "glass", "wood", "vibes", "musicbox", "triangle", "steel", "kalimba"}) {
        Samples s;
        std::string error;
        // The note is the same for all timbres, so a difference between two spectra comes from the
        // timbre and not from the pitch.
        ASSERT_TRUE(AudioGen::RenderSound({{"synth", "ding"}, {"note", "80"}, {"timbre", timbre}}, s, error)) << error;
        spectra.emplace_back(timbre, DataCheck::BandSpectrum(ToPcm(s)));
    }
    // Starting b after a compares each pair once and no timbre with itself: eight timbres make 28
    // pairs.
    for (size_t a = 0; a < spectra.size(); ++a)
        for (size_t b = a + 1; b < spectra.size(); ++b)
            EXPECT_LT(DataCheck::Correlation(spectra[a].second, spectra[b].second), 0.95)
                << spectra[a].first << " and " << spectra[b].first;
}

TEST(Sounds, SameRecipeSameBytes)
{
    Samples a, b;
    std::vector<uint8_t> oa, ob;
    std::string error;
    ASSERT_TRUE(AudioGen::RenderSound({{"synth", "sizzle"}, {"len", "0.3"}}, a, error));
    ASSERT_TRUE(AudioGen::RenderSound({{"synth", "sizzle"}, {"len", "0.3"}}, b, error));
    // Both encodes get identical arguments, so the bytes can differ only if rendering or encoding
    // carries state from one call to the next or depends on something outside its input.
    ASSERT_TRUE(AudioGen::EncodeOgg(a, 1, AudioGen::kSoundRate, 0.4f, 7, oa, error));
    ASSERT_TRUE(AudioGen::EncodeOgg(b, 1, AudioGen::kSoundRate, 0.4f, 7, ob, error));
    EXPECT_EQ(oa, ob);
}

// A recipe that must be refused and the complete error text. The text is compared in full, so a
// changed range or a new timbre in a message needs its case updated here.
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
    {{{"synth", "ding"}, {"timbre", "gong"}},
     "parameter 'timbre' is not one of bell, glass, kalimba, musicbox, steel, triangle, vibes, wood: 'gong'"},
    {{{"synth", "whoosh"}, {"texture", "rain"}}, "parameter 'texture' is not one of air, jet, blade: 'rain'"},
    {{{"synth", "pop"}, {"loud", "3"}}, "parameter 'loud' is not a number in -6..0: '3'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SoundRecipeErrors, testing::ValuesIn(kBadRecipes));

TEST(Songs, EverySongIsAPieceWithABeginningAMiddleAndAnEnd)
{
    // The count is fixed, so adding or removing a song means changing it here.
    ASSERT_EQ(AudioGen::Songs().size(), 7u);
    for (const AudioGen::SongSpec& song : AudioGen::Songs()) {
        const std::string& form = song.mForm;
        size_t bars = 0;
        // Counts one bar per chord. Lower-case sections use the chords of their capitals, the
        // ending takes 2 bars, and "+" adds no time. With a 4-bar intro and 8 chords in each part,
        // "IABE" makes 4 + 8 + 8 + 2 = 22 bars.
        for (char section : form)
            bars += section == 'I' ? size_t(song.mIntroBars) : section == 'E' ? 2
                  : section == 'A' || section == 'a' ? song.mChordsA.size() : section == 'B' || section == 'b' ? song.mChordsB.size() : 0;
        // Four beats to the bar: 22 bars at 120 beats a minute last 22 * 4 * 60 / 120 = 44
        // seconds.
        const double seconds = double(bars) * 4 * 60 / song.mBpm;
        EXPECT_GE(seconds, 30) << song.mName;
        EXPECT_LE(seconds, 90) << song.mName;
        EXPECT_GE(song.mBpm, 100) << song.mName;
        EXPECT_LE(song.mBpm, 140) << song.mName;
        EXPECT_NE(song.mKey.find("major"), std::string::npos) << song.mName;
        EXPECT_NE(form.find_first_of("Aa"), std::string::npos) << song.mName;
        EXPECT_NE(form.find_first_of("Bb"), std::string::npos) << song.mName;
        EXPECT_LE(AudioGen::MelodyEntry(song), 8.0) << song.mName;
        // A looping song must have no intro, ending or key lift, as these would come round again
        // on each pass. The checks after this block require an intro and an ending, so it skips
        // them.
        if (song.mLoops) {
            EXPECT_EQ(form.find_first_of("IE+"), std::string::npos) << song.mName;
            continue;
        }
        EXPECT_EQ(form.front(), 'I') << song.mName;
        EXPECT_EQ(form.back(), 'E') << song.mName;
        EXPECT_GE(song.mIntroBars, 2) << song.mName;
        EXPECT_LE(song.mIntroBars, 4) << song.mName;
        const bool newTexture = form.find_first_of("ab") != std::string::npos;
        // A "+" in the form counts as a new key only if mLift is not zero; otherwise the section
        // would repeat at the same pitch.
        const bool newKey = form.find('+') != std::string::npos && song.mLift != 0;
        EXPECT_TRUE(newTexture || newKey) << song.mName;
        EXPECT_TRUE(song.mLead2 != song.mLead || song.mComp2 != song.mComp) << song.mName;
        // Adds the distance between the two leads to the comp's distance from 0. Leads at -0.2 and
        // 0.2 reach 0.4 and pass even with the comp at 0.
        EXPECT_GT(std::fabs(song.mLeadPan - song.mLead2Pan) + std::fabs(song.mCompPan), 0.3) << song.mName;
    }
}

TEST(Songs, MalformedMelodyIsRefused)
{
    // This is a copy, so the edits below leave the built-in song as it was, and its own melody can
    // be fetched again later.
    AudioGen::SongSpec song = *AudioGen::FindSong("loading");
    std::vector<float> stereo;
    std::string error;
    // The text has two faults, and the error names the short bar (4 + 2 = 6 eighths), so bar
    // lengths are checked before the number of bars.
    song.mMelodyA = "1:4 2:2 | 1:8"; // first bar short, and two bars for eight chords
    EXPECT_FALSE(AudioGen::RenderSong(song, stereo, error));
    EXPECT_EQ(error, "loading: a bar holds 6 eighths instead of 8: '1:4 2:2 '");
    song.mMelodyA = "1:8 | 1:8";
    EXPECT_FALSE(AudioGen::RenderSong(song, stereo, error));
    EXPECT_EQ(error, "loading: the melody has 2 bars, its chords 8");
    song.mMelodyA = "x:8";
    EXPECT_FALSE(AudioGen::RenderSong(song, stereo, error));
    EXPECT_EQ(error, "loading: bad melody word 'x:8'");
    // The good melody has to be put back first, or its error could be reported in place of the one
    // for the form.
    song.mMelodyA = AudioGen::FindSong("loading")->mMelodyA;
    song.mForm = "AXB";
    EXPECT_FALSE(AudioGen::RenderSong(song, stereo, error));
    EXPECT_EQ(error, "loading: the form 'AXB' holds a letter other than I, A, B, a, b, + and E");
    song.mForm = "AB";
    // The number of digits is right here but 5 is out of range; the next case has a valid digit
    // but too few of them. Both give the same message.
    song.mDynamics = "35";
    EXPECT_FALSE(AudioGen::RenderSong(song, stereo, error));
    EXPECT_EQ(error, "loading: the dynamics '35' are not one digit 1..4 for each of the form's 2 sections");
    song.mDynamics = "3";
    EXPECT_FALSE(AudioGen::RenderSong(song, stereo, error));
    EXPECT_EQ(error, "loading: the dynamics '3' are not one digit 1..4 for each of the form's 2 sections");
    EXPECT_EQ(AudioGen::FindSong("music7"), nullptr);
}

// A note held for seconds keeps its pitch: the vibrato sways it by half a
// percent, no wider the longer it is held. The song is one held flute note
// two octaves above its chords, the rest of the band far below it.
TEST(Songs, AHeldNoteKeepsItsPitch)
{
    AudioGen::SongSpec song = *AudioGen::FindSong("loading");
    song.mBpm = 30; // a bar of 8 s
    // One chord makes each A or B section a single bar. With the one-bar intro, the first bar
    // fills seconds 0 to 8 whichever section opens the song, and the second starts at 8 s.
    song.mChordsA = song.mChordsB = {1};
    song.mIntroBars = 1;
    // Degree 15 is two octaves above degree 1, at seven scale steps an octave, which matches the
    // 24 semitones added to the tonic below. Eight eighths fill the whole bar.
    song.mMelodyA = song.mMelodyB = "15:8";
    song.mLead = song.mLead2 = AudioGen::Instrument::Flute;
    song.mDrums = song.mDrums2 = 0;
    std::vector<float> stereo;
    std::string error;
    ASSERT_TRUE(AudioGen::RenderSong(song, stereo, error)) << error;
    // Seconds 3 to 7 of the second bar's note.
    Kova::PcmSound held;
    held.mFrequency = AudioGen::kMusicRate;
    held.mChannels = 1;
    // The samples are interleaved in pairs, so frame f has its second channel at 2 * f + 1.
    // Starting 3 s into the note skips its attack. Scaling by 16000 leaves room for values up to
    // about 2 without a clamp.
    for (size_t f = size_t(11 * AudioGen::kMusicRate); f < size_t(15 * AudioGen::kMusicRate); ++f)
        held.mSamples.push_back(int16_t(std::lround(16000 * stereo[2 * f + 1])));
    const std::vector<double> bands = DataCheck::BandSpectrum(held);
    // The note's band (log-spaced, 12% apart, from 40 Hz to half the rate) and its neighbours against a tritone either side.
    const double note = AudioGen::NoteFreq(song.mTonic + 24);
    // Inverts the logarithmic spacing of the 48 bands: a note halfway on the log scale between 40
    // Hz and half the rate gives 48 * 0.5 = 24.
    const int at = int(48 * std::log(note / 40) / std::log(AudioGen::kMusicRate / 2.0 / 40));
    double near = 0, around = 0;
    // The conditional picks which sum to add to: the note's band and one on each side go to near,
    // the other six to around. The note must lie at least four bands from either end of the
    // spectrum, because k is not checked against its size.
    for (int k = at - 4; k <= at + 4; ++k)
        (std::abs(k - at) <= 1 ? near : around) += bands[size_t(k)] * bands[size_t(k)];
    // A sway of half a percent is far narrower than a 12% band, so a steady note stays within the
    // three middle bands even if it sits on a band's edge. A vibrato that widens over time spills
    // into the outer ones and lowers this share.
    EXPECT_GT(near / (near + around), 0.8);
}

} // namespace

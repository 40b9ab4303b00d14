#include <gtest/gtest.h>

#include <cmath>

#include "tools/audiogen/Loudness.h"
#include "tools/audiogen/Synth.h"
#include "tools/datacheck/SoundMeasure.h"

namespace {

Kova::PcmSound Tone(double freq, double level, double dc, int frames = 22050)
{
    Kova::PcmSound s;
    s.mFrequency = 22050;
    s.mChannels = 1;
    for (int i = 0; i < frames; ++i)
        s.mSamples.push_back(int16_t(std::lround(32767 * (level * std::sin(2 * M_PI * freq * i / 22050) + dc))));
    return s;
}

TEST(SoundMeasure, LevelsDcEndsAndLoopJump)
{
    Kova::PcmSound s = Tone(441, 0.5, 0.01);
    s.mSamples.back() = 16384;
    const DataCheck::SoundStats stats = DataCheck::Measure(s);
    EXPECT_EQ(stats.mFrames, 22050u);
    EXPECT_DOUBLE_EQ(stats.Seconds(), 1.0);
    EXPECT_NEAR(stats.mPeak, 0.51, 0.001);
    EXPECT_NEAR(stats.mDc, 0.01, 0.0005);
    EXPECT_NEAR(stats.mFirst, 0.01, 0.0005);
    EXPECT_NEAR(stats.mLast, 0.5, 0.0001);
    EXPECT_NEAR(stats.mLoopJump, 0.49, 0.001);
    EXPECT_NEAR(DataCheck::ToDb(0.5), -6.02, 0.01);
}

TEST(SoundMeasure, StereoTakesTheWorseChannel)
{
    Kova::PcmSound s;
    s.mFrequency = 100;
    s.mChannels = 2;
    s.mSamples = {0, 3277, 0, 0, 0, -6554};
    const DataCheck::SoundStats stats = DataCheck::Measure(s);
    EXPECT_EQ(stats.mFrames, 3u);
    EXPECT_NEAR(stats.mFirst, 0.1, 0.001);
    EXPECT_NEAR(stats.mLast, 0.2, 0.001);
    EXPECT_NEAR(stats.mLoopJump, 0.3, 0.001);
}

TEST(SoundMeasure, EmptySoundMeasuresZero)
{
    const DataCheck::SoundStats stats = DataCheck::Measure(Kova::PcmSound{});
    EXPECT_EQ(stats.mFrames, 0u);
    EXPECT_EQ(stats.mPeak, 0.0);
    EXPECT_EQ(DataCheck::BandSpectrum(Kova::PcmSound{}), std::vector<double>(48, 0.0));
}

TEST(SoundMeasure, SpectraMatchByShapeNotLoudness)
{
    const auto a = DataCheck::BandSpectrum(Tone(440, 0.8, 0));
    const auto quiet = DataCheck::BandSpectrum(Tone(440, 0.1, 0, 5000));
    const auto other = DataCheck::BandSpectrum(Tone(3000, 0.8, 0));
    EXPECT_GT(DataCheck::Correlation(a, quiet), 0.99);
    EXPECT_LT(DataCheck::Correlation(a, other), 0.5);
    EXPECT_EQ(DataCheck::Correlation(a, std::vector<double>(48, 1.0)), 0.0);
}

// A low note's level swings within each period: no click. A cut is one.
TEST(SoundMeasure, LowNotesAreNoClicksButACutIs)
{
    Kova::PcmSound low = Tone(55, 0.5, 0);
    EXPECT_LT(DataCheck::Measure(low).mWorstFallDb, 10.0);
    for (size_t i = 11025; i < 16000; ++i)
        low.mSamples[i] = 0;
    const DataCheck::SoundStats cut = DataCheck::Measure(low);
    EXPECT_GT(cut.mWorstFallDb, 25.0);
    EXPECT_NEAR(cut.mWorstFallAt, 0.5, 0.002);
    EXPECT_NEAR(cut.mRmsDb, -9.0, 0.3);
    EXPECT_DOUBLE_EQ(cut.mOnset, 2 / 22050.0); // the sine's third sample is the first above -40 dBFS
}

TEST(SoundMeasure, SectionsStartWhereTheOctavesChange)
{
    Kova::PcmSound s = Tone(300, 0.2, 0, 22050 * 20);
    for (size_t i = 22050 * 10; i < s.mSamples.size(); ++i)
        s.mSamples[i] = int16_t(s.mSamples[i] + std::lround(6000 * std::sin(2 * M_PI * 2000 * double(i) / 22050)));
    EXPECT_EQ(DataCheck::SectionStarts(s), (std::vector<double>{0, 10}));
    EXPECT_EQ(DataCheck::SectionStarts(Tone(300, 0.2, 0, 22050 * 20)), std::vector<double>{0});
}

} // namespace

namespace {

// A sine of the given frequency and level at the given rate, as floats.
std::vector<float> Sine(double freq, double level, int rate, double seconds = 1.0)
{
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(level * std::sin(2 * M_PI * freq * double(i) / rate));
    return s;
}

struct WeightCase {
    double mFreq;
    int mRate;
    double mTolerance; // the matched poles above 12 kHz leave up to 1 dB near 10 kHz
};

// The A-weighting curve's value at f, from its defining formula.
double CurveDb(double f)
{
    const double f2 = f * f;
    const double r = 12194.0 * 12194.0 * f2 * f2 /
                     ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + 12194.0 * 12194.0));
    return 20 * std::log10(r) + 2.0;
}

class AWeighting : public testing::TestWithParam<WeightCase> {};

// The perceived loudness of a tone is its level plus the curve's value there:
// a low hum counts for little, the ear's most sensitive band a little more.
TEST_P(AWeighting, FollowsTheCurve)
{
    const WeightCase c = GetParam();
    const std::vector<float> tone = Sine(c.mFreq, 0.5, c.mRate);
    const double plain = AudioGen::ActiveLoudnessDb(tone, 1, c.mRate);
    EXPECT_NEAR(AudioGen::PerceivedLoudnessDb(tone, 1, c.mRate) - plain, CurveDb(c.mFreq), c.mTolerance) << c.mFreq << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Cases, AWeighting,
                         testing::Values(WeightCase{1000, 22050, 0.1}, WeightCase{1000, 44100, 0.1},
                                         WeightCase{60, 22050, 0.2}, WeightCase{125, 44100, 0.2},
                                         WeightCase{250, 22050, 0.2}, WeightCase{2500, 22050, 0.3},
                                         WeightCase{8000, 44100, 1.0}, WeightCase{100, 8000, 0.5}));

TEST(SoundMeasure, ShareBelowSplitsLowFromHigh)
{
    const std::vector<float> low = Sine(100, 0.5, 22050), high = Sine(1000, 0.5, 22050);
    std::vector<float> both(low.size());
    for (size_t i = 0; i < both.size(); ++i)
        both[i] = low[i] + high[i];
    EXPECT_GT(AudioGen::ShareBelow(low, 1, 22050, 250), 0.95);
    EXPECT_LT(AudioGen::ShareBelow(high, 1, 22050, 250), 0.01);
    EXPECT_NEAR(AudioGen::ShareBelow(both, 1, 22050, 250), 0.5, 0.05);
    EXPECT_EQ(AudioGen::ShareBelow(std::vector<float>(100, 0.0f), 1, 22050, 250), 0.0);
}

// An ending that rings out (about 10 dB a second) against one faded out in
// half a second, as the songs once ended.
TEST(SoundMeasure, RingOutTellsARingFromACut)
{
    const auto ending = [](double fallDbPerSecond) {
        Kova::PcmSound s;
        s.mFrequency = 22050;
        s.mChannels = 1;
        for (int i = 0; i < 22050 * 9; ++i) {
            const double t = i / 22050.0, level = 0.3 * (t < 3 ? 1.0 : std::pow(10.0, -fallDbPerSecond * (t - 3) / 20));
            s.mSamples.push_back(int16_t(std::lround(32767 * level * std::sin(2 * M_PI * 1000 * t))));
        }
        return DataCheck::Measure(s);
    };
    const DataCheck::SoundStats ring = ending(10), cut = ending(45);
    // The loudness counts the steady part and the first 20 dB of the fall: 1.6 dB below the steady level.
    EXPECT_NEAR(ring.mRingOutFrom, 4.16, 0.06);
    EXPECT_NEAR(ring.mRingOut, 3.0, 0.06);
    EXPECT_NEAR(cut.mRingOut, 0.67, 0.06);
}

TEST(SoundMeasure, SectionSpreadLeavesOutTheOddWindowAndTheEnding)
{
    // Ten windows of 2 s: one odd loud hit, the rest at two levels 6 dB apart, then the ending.
    const std::vector<double> windows = {-20, -20, -20, -20, -20, -26, -26, -26, -26, -5, -60, -70};
    EXPECT_DOUBLE_EQ(DataCheck::SectionSpreadDb(windows, 2.0, 20.0), 6.0);
    EXPECT_DOUBLE_EQ(DataCheck::SectionSpreadDb(windows, 2.0, 24.0), 40.0);
    EXPECT_DOUBLE_EQ(DataCheck::SectionSpreadDb(windows, 2.0, 1.0), 0.0);
}

} // namespace

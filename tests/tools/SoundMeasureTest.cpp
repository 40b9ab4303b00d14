#include <gtest/gtest.h>

#include <cmath>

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
    EXPECT_NEAR(cut.mLoudnessDb, -9.0, 0.3);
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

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

} // namespace

// The level-settings record: medal thresholds tested from gold down, and
// copies that share nothing with their source.

#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"

#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

TEST(LevelSettingsTest, MedalOfANewRecord)
{
    const LevelSettings settings;
    // The pairs sit on both sides of the thresholds a new record starts with: 199 earns nothing
    // (-1), 200 is already bronze (0), 500 silver (1) and 800 gold (2), so reaching a threshold
    // exactly counts.
    const std::pair<int, int> cases[] = {{199, -1}, {200, 0}, {499, 0}, {500, 1}, {799, 1}, {800, 2}, {5000, 2}};
    for (const auto& [score, medal] : cases)
        EXPECT_EQ(settings.GetMedal(score), medal) << score;
}

TEST(LevelSettingsTest, GoldIsTestedFirstWhenThresholdsAreOutOfOrder)
{
    LevelSettings settings;
    // 300 reaches gold's 100 but misses silver's 500, so climbing from bronze and stopping at the
    // first miss would not answer 2.
    settings.mMedalGold = 100;
    settings.mMedalSilver = 500;
    EXPECT_EQ(settings.GetMedal(300), 2);
}

TEST(LevelSettingsTest, MedalImagesAreTheThreeMedalIds)
{
    // Three separate images let a pointer comparison tell the medals apart; a score without a
    // medal gives null.
    KovaTest::ResourcePictures pictures;
    Image* bronze = pictures.Set(360, KovaTest::MakeSolidImage(2, 2, 0xFF804000));
    Image* silver = pictures.Set(361, KovaTest::MakeSolidImage(2, 2, 0xFFC0C0C0));
    Image* gold = pictures.Set(362, KovaTest::MakeSolidImage(2, 2, 0xFFFFD000));
    const LevelSettings settings;
    EXPECT_EQ(settings.GetMedalImage(100), nullptr);
    EXPECT_EQ(settings.GetMedalImage(200), bronze);
    EXPECT_EQ(settings.GetMedalImage(500), silver);
    EXPECT_EQ(settings.GetMedalImage(900), gold);
}

TEST(LevelSettingsTest, ACopyIsIndependent)
{
    LevelSettings source;
    source.mId = "Level 1";
    source.mPowerupFreq[2] = 4;
    LevelSettings copy = source;
    // String and array slot change after the copy is made; storage shared between the two records
    // would show the change in the source.
    copy.mId += " changed";
    copy.mPowerupFreq[2] = 9;
    EXPECT_EQ(source.mId, "Level 1");
    EXPECT_EQ(source.mPowerupFreq[2], 4);
    EXPECT_EQ(copy.mPowerupDuration[5], 30);
    EXPECT_EQ(copy.mShadowColor, 0x80000000u);
}

} // namespace

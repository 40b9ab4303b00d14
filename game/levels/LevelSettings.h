#pragma once
// The record of one level as the game files describe it: the files that
// build it, how its customers are generated, its rules and its goals. The
// level parser fills one per level; the board copies the current one when a
// level starts and reads its copy during play.

#include "game/app/GameQueries.h"

#include <array>
#include <cstdint>
#include <string>

namespace Kova {

class Image;

class LevelSettings
{
public:
    /// The medal a score earns: 2 gold, 1 silver, 0 bronze, -1 none. Gold is
    /// tested first, so thresholds out of order still give the highest match.
    int GetMedal(int score) const;
    /// The picture of GetMedal's medal; null below bronze.
    Image* GetMedalImage(int score) const;
    /// Takes the room picture, shadow colour, clouds and special drawing of another level.
    void CopyRoomVisualsFrom(const LevelSettings& from);

    std::string mActiveLayout;
    std::string mCloudImage1;
    std::string mCloudImage2;
    std::string mCustomerFile;
    std::string mCustomerId;
    int32_t mCustomerIntro = -1;
    std::string mDescription;
    int32_t mEarningGoal = 100; ///< negative: a percentage of the orders' value
    int32_t mExpertGoal = 100;  ///< negative: a percentage of the orders' value
    std::string mId;
    int32_t mInitCustomerDelay = 100;
    std::string mLayoutFile;
    std::string mLayoutFileBreakfast;
    std::string mLayoutFileDinner;
    std::string mLayoutFileLunch;
    std::string mLevelBalance;
    int32_t mLevelIndex = 0;
    int32_t mMaxLookAhead = 3;
    int32_t mMedalBronze = 200;
    int32_t mMedalSilver = 500;
    int32_t mMedalGold = 800;
    int32_t mMinPatience = 300;
    int32_t mMode = LEVEL_MODE_ADVENTURE; ///< a LevelMode
    std::string mModeItems;
    int32_t mCustomerSlots = 3;
    float mPatienceMult = 1.0f;
    std::array<int32_t, POWERUP_KIND_COUNT> mPowerupDuration{30, 30, 30, 30, 30, 30}; ///< units of 100 ticks
    std::array<int32_t, POWERUP_KIND_COUNT> mPowerupFreq{};
    std::array<int32_t, POWERUP_KIND_COUNT> mPowerupLevel{};
    bool mPruneByLayout = false;
    int32_t mSeed = 0;
    std::string mRoomImage;
    int32_t mSampleTrayLevel = 100;
    bool mSampleTraySinglePickup = false;
    uint32_t mShadowColor = 0x80000000u; ///< packed 0xAARRGGBB
    bool mSlideCustomersRight = false;
    int32_t mSlotWaitMin = 300;
    int32_t mSpecialDraw = 0;
    int32_t mStageLevel = 0;
    int32_t mStage = 0;
    int32_t mTestLevelNum = 0;
    int32_t mTipMeterDec = 5;
    int32_t mTipMeterFull = 1000;
};

} // namespace Kova

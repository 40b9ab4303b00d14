/*
 * Ranks a score against the level's own medal thresholds, finds the picture for that rank, and
 * copies how one level's room looks onto another without touching its rules, goals or files.
 */
#include "game/levels/LevelSettings.h"

#include "game/resources/ResourceIds.h"

namespace Kova {

int LevelSettings::GetMedal(int score) const
{
    if (score >= mMedalGold)
        return 2;
    if (score >= mMedalSilver)
        return 1;
    if (score >= mMedalBronze)
        return 0;
    return -1;
}

Image* LevelSettings::GetMedalImage(int score) const
{
    // The medal pictures are the consecutive ids bronze, silver, gold.
    constexpr ResourceId kBronzeMedal = 360;
    const int medal = GetMedal(score);
    // Without this test, -1 would be added too and ask for id 359.
    return medal < 0 ? nullptr : ResourceIds::GetImageById(kBronzeMedal + medal);
}

void LevelSettings::CopyRoomVisualsFrom(const LevelSettings& from)
{
    if (&from == this)
        return;
    mRoomImage = from.mRoomImage;
    mShadowColor = from.mShadowColor;
    mCloudImage1 = from.mCloudImage1;
    mCloudImage2 = from.mCloudImage2;
    mSpecialDraw = from.mSpecialDraw;
}

} // namespace Kova

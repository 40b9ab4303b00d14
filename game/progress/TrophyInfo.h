#pragma once
// One trophy of the trophy table: its condition, its texts and its picture.

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"

#include <memory>

namespace Kova {

/// The picture decorations of a trophy, as bits of TrophyInfo::mFlairs.
enum TrophyFlair : int {
    TrophyFlair_Laurel = 1,
    TrophyFlair_ButterflyWings = 2,
    TrophyFlair_Ring = 4,
    TrophyFlair_Horseshoe = 8,
    TrophyFlair_BirdWings = 16,
    TrophyFlair_BirdWingsWide = 32,
    TrophyFlair_BigRibbon = 64,
    TrophyFlair_Ribbon = 128,
    TrophyFlair_BigStar = 256,
    TrophyFlair_Crown = 512,
    TrophyFlair_ThreeStars = 1024,
};
/// Number of flair kinds (bits 1 .. 1024).
constexpr int kTrophyFlairCount = 11;

/// The condition kinds of TrophyInfo::mKind; any other kind is never earned.
enum TrophyCondition : int {
    TrophyCondition_ChallengeMedal = 1,
    TrophyCondition_RelaxMedal = 2,
    TrophyCondition_StageExpert = 3,
    TrophyCondition_StageFiveStars = 4,
    TrophyCondition_ChallengeMedals = 5,
    TrophyCondition_RelaxMedals = 6,
    TrophyCondition_ModeMedals = 7,
    TrophyCondition_ServedType = 8,
    TrophyCondition_ItemsServed = 9,
    TrophyCondition_FiveStarLevels = 18,
    TrophyCondition_TotalServed = 19,
    TrophyCondition_BestTotal = 20,
    TrophyCondition_GameFinished = 21,
};

/// One trophy; the manager holds it through a RefHandle. Its position in
/// the table is both mBit (the profile's flags) and mIndex (display).
class TrophyInfo : public RefCount
{
public:
    TrophyInfo() = default;
    ~TrophyInfo() override = default;

    int mKind = 0;        ///< TrophyCondition
    int mCount = 0;       ///< threshold of the condition
    int mParam = -1;      ///< challenge level, stage, or customer type id (-1000 all)
    int mGame = 0;        ///< game record the condition reads: 0 base, 1 second
    DualString mDescription;
    int mFirst = 153;     ///< first item type of the first range (153: none)
    int mFirst2 = 153;    ///< first item type of the second range
    bool mEarned = false; ///< earned at the last check
    int mBit = 0;         ///< index of the profile's earned and shared flags
    std::unique_ptr<MemoryImage> mPicture; ///< composed on demand
    int mPictureHeight = 0; ///< picture height without the caption
    int mIndex = 0;       ///< display index
    int mLast = 153;      ///< last item type of the first range
    int mLast2 = 153;     ///< last item type of the second range
    DualString mTitle;
    DualString mTypeNamePlural; ///< customer-type noun for counts other than 1
    DualString mProgressCount;  ///< progress as the count alone
    int mPriority = 0;    ///< newly earned queue order, higher first
    DualString mProgress; ///< progress text of the last check of an unearned trophy
    int mModeFilter = -1; ///< level mode whose end checks it: -1 any, 0 adventure, 1 challenge
    DualString mTypeName; ///< customer-type noun for a count of 1
    int mStringId = 0;    ///< string-table id of the title
    int mColor = 3;       ///< picture colour 0..2; 3 while not set
    int mFlairs = 0;      ///< TrophyFlair bits
    int mPictureNum = 0;  ///< body picture 1..7
};

} // namespace Kova

#include "game/app/TozzleProfile.h"

#include <algorithm>

#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"

namespace Kova {

TozzleProfile::TozzleProfile()
{
    for (std::vector<int32_t>& row : mServedByMood)
        row.assign(kCustomerTypeCount, 0);
    mChallengeTopMood.assign(kCustomerTypeCount, 0);
    mServedByType.assign(kCustomerTypeCount, 0);
    mItemsServed.assign(ITEM_TYPE_COUNT, 0);
    ClearSessionStats();
    mRunModeOption = false;
    mRunModeMeal = 3;
    mRunModeLevel = 0;
    mModeOption = false;
    mModeMeal = 3;
    mModeLevel = 0;
    // Not the virtual call: a class derived from this one is not built yet.
    TozzleProfile::Reset();
}

void TozzleProfile::Reset()
{
    for (TozzleGameRecord& game : mGames)
        game.Reset();
    mPlayLevel = -1;
    mReplaying = false;
    mCurGame = 0;
    mExpansionLockSeen = mExpansionIntroShown = mDogBagTip = mAnnoyingTip = false;
    mStillBackground = mProfileOption = mRepeatTipPending = mModeOption = mJukeboxShuffle = false;
    mEndLevelHint = 0;
    mModeMeal = 3;
    mModeLevel = 0;
    mSeenFlags = 0;
    mHintCounter = 0;
    mChallengeBest.fill(0);
    mRelaxServed.fill(0);
    mRelaxMoney.fill(0);
    mRelaxSessions.fill(0);
    mRelaxTime.fill(0);
    mTotalServed = 0;
    // The statistics keep their sizes, so every index below 21 or 264 stays valid.
    for (std::vector<int32_t>& row : mServedByMood)
        std::fill(row.begin(), row.end(), 0);
    std::fill(mItemsServed.begin(), mItemsServed.end(), 0);
    std::fill(mChallengeTopMood.begin(), mChallengeTopMood.end(), 0);
    std::fill(mServedByType.begin(), mServedByType.end(), 0);
    mTrophies.clear();
    mTrophiesShared.clear();
    mJukeboxExcluded.clear();
    mLevelChoices.clear();
}

void TozzleProfile::SyncData(DataSync& sync)
{
    if (!sync.IsReading()) {
        // Always the newest layout, whatever version the sync was left at.
        const int32_t callerVersion = sync.mVersion;
        sync.mVersion = kVersion;
        SyncBlock(sync);
        sync.mVersion = callerVersion;
        return;
    }
    const int32_t version = sync.mVersion;
    // Unreadable versions fail like damaged data: the profile resets and the
    // player's file is kept instead of being overwritten by the next save.
    if (version < kOldestVersion)
        ThrowOruException("TozzleProfile: data version %d is older than %d, the oldest this game reads",
                          version, kOldestVersion);
    if (version > kVersion)
        ThrowOruException("TozzleProfile: data version %d is newer than %d", version, kVersion);
    // Parsed into a copy and taken whole, so a failed read changes nothing.
    TozzleProfileData staged = *this;
    staged.SyncBlock(sync);
    static_cast<TozzleProfileData&>(*this) = std::move(staged);
}

void TozzleProfile::ClearSessionStats()
{
    mRunRound = 0;
    mRunEarnings = 0;
    mRunTipFull = false;
    mRunTipFill = 0.0f;
    mRunTreatTray = -1;
    mRunSlotA.fill(0);
    mRunSlotB.fill(0);
    mRunPowerupTicks = 0;
    mRunSpeedTicks = 0;
    mRunServed = 0;
    mRunIntroShown = false;
}

void TozzleProfile::ResetProgress(bool full)
{
    MarkDirty();
    if (full) {
        Reset();
        return;
    }
    mPlayLevel = -1;
    for (TozzleGameRecord& game : mGames) {
        game.mCurLevel = 0;
        game.mTipCarryLevel = -1;
        game.mTotal = 0;
        game.mLevelScores.clear();
        game.mLevelRatings.clear();
        game.mLevelExpert.clear();
    }
    mLevelChoices.clear();
    mSeenFlags = 0;
    mRepeatTipPending = false;
    mHintCounter = 0;
    mTrophiesShared.clear();
    mDogBagTip = mAnnoyingTip = mStillBackground = false;
}

} // namespace Kova

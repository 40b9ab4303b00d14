#pragma once
// What the game-profile tests share: a profile with every saved field set to
// a value of its own, a field-by-field comparison of the saved fields, and a
// profile loaded from or saved to bytes through the player file.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/TozzleProfile.h"
#include "tests/kova/profiles/ProfileTestSupport.h"

namespace KovaTest {

/// Sets every saved field (and a few unsaved ones) to a distinct value.
inline void FillProfile(Kova::TozzleProfile& p)
{
    for (int g = 0; g < 2; ++g) {
        Kova::TozzleGameRecord& game = p.mGames[g];
        game.mRestartCount = 3 + g;
        game.mMaxLevel = 40 + g;
        game.mCurLevel = 37 + g;
        game.mTotal = 123456 + g;
        game.mBestTotal = 234567 + g;
        game.mTipCarryLevel = 12 + g;
        game.mFinished = g == 1;
        game.mStoryPending = g == 0;
        game.mLevelScores = {500, 0, 1200 + g, -7};
        game.mLevelRatings = {4.5f, 0.25f, 5.0f};
        game.mLevelExpert = {true, false, true, true, false, false, false, false, true};
    }
    for (int i = 0; i < 8; ++i) {
        p.mChallengeBest[i] = 1000 + i;
        p.mRelaxServed[i] = 2000 + i;
        p.mRelaxMoney[i] = 3000 + i;
        p.mRelaxTime[i] = 4000 + i;
        p.mRelaxSessions[i] = 5000 + i;
    }
    p.mLevelChoices.clear();
    for (int i = 0; i < 60; ++i)
        p.mLevelChoices.push_back(static_cast<uint8_t>(i * 7));
    p.mExpansionLockSeen = true;
    p.mExpansionIntroShown = false;
    p.mRepeatTipPending = true;
    p.mDogBagTip = false;
    p.mAnnoyingTip = true;
    p.mModeOption = true;
    p.mJukeboxShuffle = false;
    p.mStillBackground = true;
    p.mProfileOption = true;
    p.mTotalServed = 98765;
    for (int i = 0; i < Kova::ITEM_TYPE_COUNT; ++i)
        p.mItemsServed[i] = i * 3 + 1;
    for (int t = 0; t < Kova::TozzleProfileData::kCustomerTypeCount; ++t) {
        p.mServedByType[t] = 700 + t;
        p.mChallengeTopMood[t] = 900 + t;
        for (int m = 0; m < Kova::TozzleProfileData::kMoodCount; ++m)
            p.mServedByMood[m][t] = 100 * m + t;
    }
    p.mSeenFlags = 0x7123;
    p.mHintCounter = 5;
    p.mJukeboxExcluded = {3, 9, 1};
    p.mModeMeal = 2;
    p.mModeLevel = 7;
    p.mEndLevelHint = 4;
    p.mTrophiesShared = {false, true, false, true, true};
}

/// Every saved field of got equals that of want (unsaved ones are not compared).
inline void ExpectSavedFieldsEqual(const Kova::TozzleProfileData& want, const Kova::TozzleProfileData& got)
{
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE("game record " + std::to_string(g));
        const Kova::TozzleGameRecord& a = want.mGames[g];
        const Kova::TozzleGameRecord& b = got.mGames[g];
        EXPECT_EQ(b.mRestartCount, a.mRestartCount);
        EXPECT_EQ(b.mMaxLevel, a.mMaxLevel);
        EXPECT_EQ(b.mCurLevel, a.mCurLevel);
        EXPECT_EQ(b.mTotal, a.mTotal);
        EXPECT_EQ(b.mBestTotal, a.mBestTotal);
        EXPECT_EQ(b.mTipCarryLevel, a.mTipCarryLevel);
        EXPECT_EQ(b.mFinished, a.mFinished);
        EXPECT_EQ(b.mStoryPending, a.mStoryPending);
        EXPECT_EQ(b.mLevelScores, a.mLevelScores);
        EXPECT_EQ(b.mLevelRatings, a.mLevelRatings);
        EXPECT_EQ(b.mLevelExpert, a.mLevelExpert);
    }
    EXPECT_EQ(got.mChallengeBest, want.mChallengeBest);
    EXPECT_EQ(got.mRelaxServed, want.mRelaxServed);
    EXPECT_EQ(got.mRelaxMoney, want.mRelaxMoney);
    EXPECT_EQ(got.mRelaxTime, want.mRelaxTime);
    EXPECT_EQ(got.mRelaxSessions, want.mRelaxSessions);
    EXPECT_EQ(got.mLevelChoices, want.mLevelChoices);
    EXPECT_EQ(got.mExpansionLockSeen, want.mExpansionLockSeen);
    EXPECT_EQ(got.mExpansionIntroShown, want.mExpansionIntroShown);
    EXPECT_EQ(got.mRepeatTipPending, want.mRepeatTipPending);
    EXPECT_EQ(got.mDogBagTip, want.mDogBagTip);
    EXPECT_EQ(got.mAnnoyingTip, want.mAnnoyingTip);
    EXPECT_EQ(got.mModeOption, want.mModeOption);
    EXPECT_EQ(got.mJukeboxShuffle, want.mJukeboxShuffle);
    EXPECT_EQ(got.mStillBackground, want.mStillBackground);
    EXPECT_EQ(got.mProfileOption, want.mProfileOption);
    EXPECT_EQ(got.mTotalServed, want.mTotalServed);
    EXPECT_EQ(got.mItemsServed, want.mItemsServed);
    EXPECT_EQ(got.mServedByType, want.mServedByType);
    EXPECT_EQ(got.mServedByMood, want.mServedByMood);
    EXPECT_EQ(got.mChallengeTopMood, want.mChallengeTopMood);
    EXPECT_EQ(got.mSeenFlags, want.mSeenFlags);
    EXPECT_EQ(got.mHintCounter, want.mHintCounter);
    EXPECT_EQ(got.mJukeboxExcluded, want.mJukeboxExcluded);
    EXPECT_EQ(got.mModeMeal, want.mModeMeal);
    EXPECT_EQ(got.mModeLevel, want.mModeLevel);
    EXPECT_EQ(got.mEndLevelHint, want.mEndLevelHint);
    EXPECT_EQ(got.mTrophiesShared, want.mTrophiesShared);
}

/// Name of the player file of profile 1 (the profile folder is "users/" in these tests).
inline std::string PlayerFileName()
{
    Kova::gProfileFolder = "users/";
    return "users/user1.dat";
}

/// The player file Save writes for the profile (id 1), as bytes.
inline std::vector<uint8_t> SavedBytes(Kova::TozzleProfile& profile)
{
    Kova::Test::MemoryProfileHost host;
    const std::string name = PlayerFileName();
    profile.mHost = &host;
    profile.mId = 1;
    EXPECT_TRUE(profile.Save());
    profile.mHost = nullptr;
    return host.mFiles[name];
}

/// Loads the profile (id 1) from the bytes as its player file.
inline void LoadFromBytes(Kova::TozzleProfile& profile, const std::vector<uint8_t>& bytes)
{
    Kova::Test::MemoryProfileHost host;
    host.mFiles[PlayerFileName()] = bytes;
    profile.mHost = &host;
    profile.mId = 1;
    profile.Load();
    profile.mHost = nullptr;
}

} // namespace KovaTest

// The trophy conditions against a player's profile, and the queue of the
// trophies a level end earned.

#include "game/progress/TrophyMgr.h"

#include "game/app/GameQueries.h"
#include "game/app/GameTexts.h"
#include "game/app/NumberFormats.h"
#include "game/app/TozzleProfile.h"
#include "game/items/ItemTypes.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/StringIds.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

namespace {

constexpr int kChallengeStage = 12;
constexpr int kRelaxStage = 13;
// The number of levels a medal sweep covers in each mode, and the bound for indexes into
// mRelaxMoney.
constexpr int kModeLevels = 8;
constexpr int kNoMedalText = 610;
constexpr int kChallengeMedalProgress = 616;
constexpr int kRelaxMedalProgress = 617;
constexpr int kSamplePosition = 42;
constexpr int kSampleCount = 4;

// Switches the profile's current game for one trophy and puts the one it
// had back on every way out.
class CurrentGameScope
{
public:
    explicit CurrentGameScope(TozzleProfile& profile) : mProfile(profile), mSaved(profile.mCurGame) {}
    ~CurrentGameScope() { mProfile.mCurGame = mSaved; }
    // A copy would write the saved game back a second time, when it is destroyed itself.
    CurrentGameScope(const CurrentGameScope&) = delete;
    CurrentGameScope& operator=(const CurrentGameScope&) = delete;
    int Saved() const { return mSaved; }

private:
    TozzleProfile& mProfile;
    int mSaved;
};

} // namespace

// Brings the earned flags in line with the profile for the trophies that concern this mode, and
// fills the queue with the new ones. It works both ways: a trophy whose condition no longer holds
// loses its flag. Trophies that are skipped keep their mEarned and progress texts from before.
// Mode -1 checks the whole list and queues nothing.
void TrophyMgr::CheckTrophies(TozzleProfile* profile, int mode)
{
    if (!profile)
        return;
    mNewlyEarned.clear();
    // Looked up before the loop because the medal checks read these members; -1 makes MedalOfLevel
    // answer "no medal".
    mChallengeFirstLevel = mLevelParser ? mLevelParser->GetStageFirstLevel(kChallengeStage) : -1;
    mRelaxFirstLevel = mLevelParser ? mLevelParser->GetStageFirstLevel(kRelaxStage) : -1;
    {
        CurrentGameScope scope(*profile);
        for (const RefHandle<TrophyInfo>& handle : mTrophyList) {
            TrophyInfo& trophy = *handle;
            // The saved game is compared, because mCurGame may still hold the game of the trophy
            // before.
            if (!IsCheckedForMode(trophy, mode, scope.Saved()))
                continue;
            // The switch comes before the queries below, so that they see the trophy's own game.
            profile->mCurGame = trophy.mGame;
            trophy.mEarned = profile->IsTrophyEarned(trophy.mBit);
            if (CheckCondition(trophy, *profile)) {
                trophy.mEarned = true;
                // A trophy is queued when SetTrophyEarned returns true, and not merely because its
                // condition holds.
                if (profile->SetTrophyEarned(trophy.mBit) && mode != -1)
                    mNewlyEarned.push_back(handle);
            } else if (trophy.mEarned) {
                trophy.mEarned = false;
                profile->ClearTrophyEarned(trophy.mBit);
            }
        }
    }
    OrderNewlyEarned();
}

// Decides whether the end of a level in this mode and game can affect the trophy. Mode 0 also
// compares the game: a trophy with filter 0 and game 1 is skipped after a level in game 0, while
// one with filter 1 is checked after a mode 1 level of either game.
bool TrophyMgr::IsCheckedForMode(const TrophyInfo& trophy, int mode, int game) const
{
    if (mode == -1 || trophy.mModeFilter == -1)
        return true;
    return trophy.mModeFilter == mode && (mode != 0 || trophy.mGame == game);
}

// Both progress texts are cleared first because the checks do not always write them. The medal and
// stage checks set mProgress only when they fail, so a trophy earned since the last check would
// otherwise keep its old text.
bool TrophyMgr::CheckCondition(TrophyInfo& trophy, TozzleProfile& profile)
{
    trophy.mProgress = DualString();
    trophy.mProgressCount = DualString();
    switch (trophy.mKind) {
    case TrophyCondition_ChallengeMedal: return CheckChallengeMedal(trophy, profile);
    case TrophyCondition_RelaxMedal: return CheckRelaxMedal(trophy, profile);
    case TrophyCondition_StageExpert:
    case TrophyCondition_StageFiveStars: return CheckStageLevels(trophy, profile);
    case TrophyCondition_ChallengeMedals:
    case TrophyCondition_RelaxMedals:
    case TrophyCondition_ModeMedals: return CheckModeMedals(trophy, profile);
    case TrophyCondition_ServedType: return CheckServedType(trophy, profile);
    case TrophyCondition_ItemsServed: return CheckItemsServed(trophy, profile);
    case TrophyCondition_FiveStarLevels: return CheckFiveStarLevels(trophy, profile);
    case TrophyCondition_TotalServed: return CheckTotalServed(trophy, profile);
    case TrophyCondition_BestTotal: return CheckBestTotal(trophy, profile);
    case TrophyCondition_GameFinished: return profile.IsGameFinished();
    default: return false;
    }
}

int TrophyMgr::MedalOfLevel(int firstLevel, int offset, int score) const
{
    // A stage the level file lacks has no first level: no medal, rather
    // than the medals of whatever level the clamped index would reach.
    if (!mLevelParser || firstLevel < 0)
        return -1;
    const LevelSettings* level = mLevelParser->GetLevel(firstLevel + offset);
    return level ? level->GetMedal(score) : -1;
}

bool TrophyMgr::CheckChallengeMedal(TrophyInfo& trophy, TozzleProfile& profile)
{
    // mParam counts levels from 0 while GetChallengeBest counts from 1: mParam 0 pairs the stage's
    // first level with best 1.
    const int medal = MedalOfLevel(mChallengeFirstLevel, trophy.mParam, profile.GetChallengeBest(trophy.mParam + 1));
    // No medal is -1 and so falls short even of an mCount of 0.
    if (medal >= trophy.mCount)
        return true;
    trophy.mProgress = Format(kChallengeMedalProgress, medal < 0 ? GetText(kNoMedalText) : GetMedalName(medal));
    return false;
}

bool TrophyMgr::CheckRelaxMedal(TrophyInfo& trophy, TozzleProfile& profile)
{
    // Tested before the array access; an mParam outside 0 to 7 counts as no medal.
    const bool inTable = trophy.mParam >= 0 && trophy.mParam < kModeLevels;
    const int money = inTable ? profile.mRelaxMoney[size_t(trophy.mParam)] : 0;
    const int medal = inTable ? MedalOfLevel(mRelaxFirstLevel, trophy.mParam, money) : -1;
    // The medal needed is fixed at 2 here; mCount plays no part.
    if (medal == 2)
        return true;
    trophy.mProgress = Format(kRelaxMedalProgress, medal < 0 ? GetText(kNoMedalText) : GetMedalName(medal));
    return false;
}

bool TrophyMgr::CheckStageLevels(TrophyInfo& trophy, TozzleProfile& profile)
{
    int count = 0;
    // mParam is a stage counted from 0, and its levels follow each other without gaps: stage 2
    // runs from 2 * kStageLevels up to, but not including, 3 * kStageLevels. Each level that
    // passes adds 1.
    for (int level = kStageLevels * trophy.mParam; level < kStageLevels * (trophy.mParam + 1); ++level)
        count += trophy.mKind == TrophyCondition_StageExpert ? profile.IsLevelExpert(level)
                                                             : profile.GetLevelRating(level) >= 5.0f;
    if (count == kStageLevels)
        return true;
    trophy.mProgress = Format(StringId::kProgressStageLevels, IntToText(count));
    return false;
}

// Counts the levels whose medal is below mParam; the trophy is earned when none is left. The kind
// selects challenge levels, relax levels or both, so up to 16 are looked at, and the progress text
// shows how many are still missing.
bool TrophyMgr::CheckModeMedals(TrophyInfo& trophy, TozzleProfile& profile)
{
    const int levelCount = mLevelParser ? mLevelParser->GetLevelCount() : 0;
    // Levels past the end of the level file are left out, so they do not count as missing.
    const auto exists = [levelCount](int first, int j) { return first >= 0 && first + j < levelCount; };
    int missing = 0;
    for (int j = 0; j < kModeLevels; ++j) {
        if (trophy.mKind != TrophyCondition_RelaxMedals && exists(mChallengeFirstLevel, j))
            missing += MedalOfLevel(mChallengeFirstLevel, j, profile.GetChallengeBest(j + 1)) < trophy.mParam;
        if (trophy.mKind != TrophyCondition_ChallengeMedals && exists(mRelaxFirstLevel, j))
            missing += MedalOfLevel(mRelaxFirstLevel, j, profile.mRelaxMoney[size_t(j)]) < trophy.mParam;
    }
    if (missing == 0)
        return true;
    trophy.mProgress = Format(StringId::kProgressMissingMedals, IntToText(missing));
    return false;
}

bool TrophyMgr::CheckServedType(TrophyInfo& trophy, TozzleProfile& profile)
{
    const int n = profile.GetServedByMood(trophy.mParam, 5, false, true);
    // The counting checks from here on write their progress whether or not the threshold is met.
    trophy.mProgress = Format(StringId::kProgressServedType, FormatThousands(n),
                              n == 1 ? trophy.mTypeName : trophy.mTypeNamePlural);
    trophy.mProgressCount = Format(StringId::kProgressServedTypeCount, FormatThousands(n));
    return n >= trophy.mCount;
}

// Adds up the counters of a range of item types, both ends included. A missing first type gives 0,
// and a missing last type means the first one alone, so an unused second range can simply be
// added.
int TrophyMgr::SumItemsServed(const TozzleProfile& profile, int first, int last)
{
    if (first == ITEM_TYPE_NONE)
        return 0;
    if (last == ITEM_TYPE_NONE)
        return profile.GetItemsServed(first);
    int sum = 0;
    for (int type = first; type <= last; ++type)
        sum += profile.GetItemsServed(type);
    return sum;
}

bool TrophyMgr::CheckItemsServed(TrophyInfo& trophy, TozzleProfile& profile)
{
    // The two ranges are added without comparison; an item in both would count twice.
    const int n = SumItemsServed(profile, trophy.mFirst, trophy.mLast) +
                  SumItemsServed(profile, trophy.mFirst2, trophy.mLast2);
    // The item noun is found relative to the title's id: + 2 for one item, + 3 for several. The
    // string table must keep these entries in that order.
    trophy.mProgress = Format(StringId::kProgressItems, FormatThousands(n),
                              GetText(n == 1 ? trophy.mStringId + 2 : trophy.mStringId + 3));
    trophy.mProgressCount = Format(StringId::kProgressItemsCount, FormatThousands(n));
    return n >= trophy.mCount;
}

bool TrophyMgr::CheckFiveStarLevels(TrophyInfo& trophy, TozzleProfile& profile)
{
    const std::vector<float>& ratings = profile.CurrentGame().mLevelRatings;
    const int n = int(std::count_if(ratings.begin(), ratings.end(), [](float r) { return r >= 5.0f; }));
    trophy.mProgress = Format(StringId::kProgressFiveStar, IntToText(n),
                              GetText(n == 1 ? StringId::kLevelOne : StringId::kLevelSeveral));
    return n >= trophy.mCount;
}

bool TrophyMgr::CheckTotalServed(TrophyInfo& trophy, TozzleProfile& profile)
{
    const int n = profile.mTotalServed;
    trophy.mProgress = Format(StringId::kProgressServed, FormatThousands(n),
                              GetText(n == 1 ? StringId::kCustomerOne : StringId::kCustomerSeveral));
    trophy.mProgressCount = Format(StringId::kProgressServedCount, FormatThousands(n));
    return n >= trophy.mCount;
}

bool TrophyMgr::CheckBestTotal(TrophyInfo& trophy, TozzleProfile& profile)
{
    const int n = profile.GetBestTotal();
    // The game changes the wording only; the total compared with mCount is the same.
    const int format = trophy.mGame == 1 ? StringId::kProgressBestTotalSecond : StringId::kProgressBestTotal;
    trophy.mProgress = Format(format, FormatMoney(n, true));
    return n >= trophy.mCount;
}

// Sorts the queue by priority, ties staying in list order, and then moves some trophies to the
// back without dropping any. Sorted kinds 4, 3, 5, 5, 8 become 4, 5, 8, 3, 5: the expert trophy
// yields to the five-star one, and the second sweep of kind 5 to the first.
void TrophyMgr::OrderNewlyEarned()
{
    std::stable_sort(mNewlyEarned.begin(), mNewlyEarned.end(),
                     [](const RefHandle<TrophyInfo>& a, const RefHandle<TrophyInfo>& b) {
                         return a->mPriority > b->mPriority;
                     });
    // A five-star stage trophy outshines the expert trophies of the same
    // level end, and one medal-sweep trophy of a kind is enough up front.
    std::vector<RefHandle<TrophyInfo>> taken, rest;
    // Has room for kinds 0 to 7; higher kinds are never held back, and the range test below keeps
    // them from being used as an index.
    bool takenKinds[TrophyCondition_ModeMedals + 1] = {};
    for (const RefHandle<TrophyInfo>& trophy : mNewlyEarned) {
        const int kind = trophy->mKind;
        const bool sweep = kind >= TrophyCondition_ChallengeMedals && kind <= TrophyCondition_ModeMedals;
        // takenKinds knows the trophies already passed, so an expert trophy is held back only if a
        // five-star one sorts before it. Testing sweep first keeps the index within the array.
        const bool held = (kind == TrophyCondition_StageExpert && takenKinds[TrophyCondition_StageFiveStars]) ||
                          (sweep && takenKinds[kind]);
        (held ? rest : taken).push_back(trophy);
        if (!held && kind >= 0 && kind <= TrophyCondition_ModeMedals)
            takenKinds[kind] = true;
    }
    taken.insert(taken.end(), rest.begin(), rest.end());
    mNewlyEarned = std::move(taken);
}

// Replaces the queue with up to four trophies from position 42 on, without consulting a profile.
// It stops at the first position that has no trophy, so a short table gives fewer.
void TrophyMgr::QueueSampleTrophies()
{
    mNewlyEarned.clear();
    for (int i = 0; i < kSampleCount; ++i) {
        TrophyInfo* trophy = GetTrophy(kSamplePosition + i, false);
        if (!trophy)
            break;
        mNewlyEarned.emplace_back(trophy);
        OrderNewlyEarned();
    }
}

} // namespace Kova

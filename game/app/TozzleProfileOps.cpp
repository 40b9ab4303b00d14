// The operations through which the game reads and changes a profile. A level
// below 0 given to an operation that grows a per-level list changes nothing:
// it would index before the list.
#include <algorithm>
#include <limits>

#include "game/app/TozzleProfile.h"
#include "game/items/ComplexItem.h"

namespace Kova {

namespace {

constexpr int32_t kAllTypes = -1000;            // GetServedByMood: the whole row
constexpr int32_t kOverflowedMoney = -10000000; // below this a negative sum overflowed

/// The element, or the fallback outside the vector.
template <class T> T ElementOr(const std::vector<T>& values, int32_t index, T fallback)
{
    if (index < 0 || static_cast<size_t>(index) >= values.size())
        return fallback;
    return values[static_cast<size_t>(index)];
}

/// Grows the vector so that it has the index.
template <class T> void GrowTo(std::vector<T>& values, int32_t index, T fill)
{
    // The index must not be negative: -1 becomes the largest size_t, adding 1 wraps to 0, and the
    // resize would empty the list. That is why the setters return early for a negative level.
    if (static_cast<size_t>(index) >= values.size())
        values.resize(static_cast<size_t>(index) + 1, fill);
}

/// Counters read from files may already stand at the largest int32.
void Increment(int32_t& counter)
{
    counter = AddClamped(counter, 1);
}

// Turns a customer type into a list position. With isIndex false the type is a picture number and
// kFirstCustomerPicture maps to position 0; a smaller number gives a negative position, so callers
// must check the range.
int32_t TypeIndex(int32_t type, bool isIndex)
{
    return isIndex ? type : type - TozzleProfileData::kFirstCustomerPicture;
}

int64_t Sum(const std::vector<int32_t>& values)
{
    int64_t sum = 0;
    for (int32_t value : values)
        sum += value;
    return sum;
}

/// Sets a flag of a growing flag vector; true when it was not set before.
bool SetGrowingFlag(std::vector<bool>& flags, int32_t index)
{
    if (index < 0)
        return false;
    GrowTo(flags, index, false);
    if (flags[static_cast<size_t>(index)])
        return false;
    flags[static_cast<size_t>(index)] = true;
    return true;
}

} // namespace

int32_t GetCustomerTypeCount(const std::vector<int32_t>& counts, int32_t type, bool isIndex)
{
    return ElementOr(counts, TypeIndex(type, isIndex), 0);
}

// --- Progress of the current game ---

TozzleGameRecord& TozzleProfile::CurrentGame()
{
    // Any game number except 1 selects record 0, so an odd value in mCurGame cannot index outside
    // the array.
    return mGames[mCurGame == 1 ? 1 : 0];
}

const TozzleGameRecord& TozzleProfile::CurrentGame() const
{
    return mGames[mCurGame == 1 ? 1 : 0];
}

int32_t TozzleProfile::GetLevelScore(int32_t level) const
{
    return ElementOr(CurrentGame().mLevelScores, level, 0);
}

float TozzleProfile::GetLevelRating(int32_t level) const
{
    return ElementOr(CurrentGame().mLevelRatings, level, 0.0f);
}

bool TozzleProfile::IsLevelExpert(int32_t level) const
{
    return ElementOr(CurrentGame().mLevelExpert, level, false);
}

float TozzleProfile::GetAverageRating() const
{
    const std::vector<float>& ratings = CurrentGame().mLevelRatings;
    // An empty list would divide by zero below. Levels skipped when the list grew count as 0: with
    // only level 2 rated 3.0 the list is 0, 0, 3 and the average is 1.0.
    if (ratings.empty())
        return 0.0f;
    float sum = 0.0f;
    for (float rating : ratings)
        sum += rating;
    return sum / static_cast<float>(ratings.size());
}

// The given level is included and a negative one gives 0. Scores 100, 200, 300 with level 1 add up
// to 300. The 64-bit sum is clamped only at the end, so no step on the way overflows.
int32_t TozzleProfile::GetTotalThrough(int32_t level) const
{
    const std::vector<int32_t>& scores = CurrentGame().mLevelScores;
    int64_t sum = 0;
    for (int32_t i = 0; i <= level && static_cast<size_t>(i) < scores.size(); ++i)
        sum += scores[static_cast<size_t>(i)];
    return AddClamped(0, sum);
}

void TozzleProfile::SetCurrentLevel(int32_t level)
{
    CurrentGame().SetCurrentLevel(level);
    MarkDirty();
}

// Keeps the best score and returns only the improvement. A stored 300 and earnings of 450 return
// 150 and raise mTotal by 150; earnings of 300 or less return 0 and leave the score and totals
// alone.
int32_t TozzleProfile::SetLevelScore(int32_t level, int32_t earnings)
{
    if (level < 0)
        return 0;
    TozzleGameRecord& game = CurrentGame();
    GrowTo(game.mLevelScores, level, 0);
    // Taken after GrowTo, because growing may move the elements and leave an earlier reference
    // dangling.
    int32_t& stored = game.mLevelScores[static_cast<size_t>(level)];
    if (stored >= earnings)
        return 0;
    // Must be computed before the stored score is overwritten. The negation happens in 64 bits,
    // since the smallest int32 has no positive counterpart.
    const int32_t gain = AddClamped(earnings, -static_cast<int64_t>(stored));
    stored = earnings;
    game.mTotal = AddClamped(game.mTotal, gain);
    MarkDirty();
    game.mBestTotal = std::max(game.mBestTotal, game.mTotal);
    return gain;
}

void TozzleProfile::SetLevelRating(int32_t level, float rating)
{
    if (level < 0)
        return;
    std::vector<float>& ratings = CurrentGame().mLevelRatings;
    GrowTo(ratings, level, 0.0f);
    float& stored = ratings[static_cast<size_t>(level)];
    if (rating > stored) {
        stored = rating;
        MarkDirty();
    }
}

void TozzleProfile::SetLevelExpert(int32_t level)
{
    if (SetGrowingFlag(CurrentGame().mLevelExpert, level))
        MarkDirty();
}

// Overwrites both values even when they are lower than the stored ones, unlike SetLevelScore and
// SetLevelRating. The total therefore cannot just grow by a gain; RecomputeTotal renews it.
void TozzleProfile::SetLevelResult(int32_t level, float rating, int32_t score)
{
    if (level < 0)
        return;
    TozzleGameRecord& game = CurrentGame();
    GrowTo(game.mLevelRatings, level, 0.0f);
    GrowTo(game.mLevelScores, level, 0);
    game.mLevelRatings[static_cast<size_t>(level)] = rating;
    game.mLevelScores[static_cast<size_t>(level)] = score;
    game.RecomputeTotal();
}

void TozzleProfile::SetTipCarryLevel(int32_t level)
{
    if (CurrentGame().mTipCarryLevel != level) {
        CurrentGame().mTipCarryLevel = level;
        MarkDirty();
    }
}

void TozzleProfile::SetStoryPending(bool pending)
{
    if (CurrentGame().mStoryPending != pending) {
        CurrentGame().mStoryPending = pending;
        MarkDirty();
    }
}

void TozzleProfile::BeginLevel()
{
    // -1 ("the current level") is replaced by the board before a level starts.
    if (mPlayLevel < 0)
        return;
    CurrentGame().SetLevel(mPlayLevel);
    // A plain resize instead of GrowTo, so the choices of later levels are cut off: starting level
    // 4 leaves only entries 0 to 4, with 0 in new ones.
    if (mCurGame == 0)
        mLevelChoices.resize(static_cast<size_t>(mPlayLevel) + 1, 0);
}

// --- Selected level ---

bool TozzleProfile::IsPlayingNewestLevel() const
{
    return mPlayLevel < 0 || mPlayLevel == CurrentGame().mCurLevel;
}

void TozzleProfile::RestoreSelectedLevel()
{
    // A saved level outside 0 to kFinalLevel - 1 leaves the selection as it is. SaveSelectedLevel
    // tests the same range, so it never stores the -1 that stands for the current level.
    const int32_t level = CurrentGame().mMenuLevel;
    if (level >= 0 && level < TozzleGameRecord::kFinalLevel)
        mPlayLevel = level;
}

void TozzleProfile::SaveSelectedLevel()
{
    if (mPlayLevel >= 0 && mPlayLevel < TozzleGameRecord::kFinalLevel)
        CurrentGame().mMenuLevel = mPlayLevel;
}

// --- Menu choices ---

void TozzleProfile::SetLevelChoice(int32_t choice, int32_t level)
{
    if (level < 0)
        return;
    std::vector<uint8_t>& target = mReplaying ? mReplayChoices : mLevelChoices;
    GrowTo<uint8_t>(target, level, 0);
    // Only the low 8 bits survive: 257 is stored as 1 and -1 as 255. During a replay the write
    // goes to the copy, so the profile's own choices stay as they are.
    target[static_cast<size_t>(level)] = static_cast<uint8_t>(choice & 0xFF);
    if (!mReplaying)
        MarkDirty();
}

// Reads the profile's own choices even during a replay. The -1 for a level without an entry cannot
// be mistaken for a stored choice, which lies between 0 and 255.
int32_t TozzleProfile::GetLevelChoice(int32_t level) const
{
    if (level < 0 || static_cast<size_t>(level) >= mLevelChoices.size())
        return -1;
    return mLevelChoices[static_cast<size_t>(level)];
}

void TozzleProfile::BeginChoiceReplay(int32_t count)
{
    // Handled apart because a negative count cast to size_t would become huge, and the min would
    // then copy every choice. A count of 3 with five choices copies levels 0 to 2; a count above
    // five copies all five.
    if (count < 0)
        mReplayChoices.clear();
    else
        mReplayChoices.assign(mLevelChoices.begin(),
                              mLevelChoices.begin() + std::min<size_t>(static_cast<size_t>(count), mLevelChoices.size()));
    mReplaying = true;
}

void TozzleProfile::ClearLevelChoices()
{
    if (mLevelChoices.empty())
        return;
    mLevelChoices.clear();
    MarkDirty();
}

// --- Customer and item statistics ---

void TozzleProfile::AddServedOfType(int32_t typeIndex)
{
    // A type outside the list still raises the total, so mTotalServed can exceed the sum of the
    // list.
    if (typeIndex >= 0 && static_cast<size_t>(typeIndex) < mServedByType.size())
        Increment(mServedByType[static_cast<size_t>(typeIndex)]);
    Increment(mTotalServed);
    MarkDirty();
}

void TozzleProfile::AddServedByMood(int32_t typeIndex, int32_t mood)
{
    if (mood < 0 || mood >= kMoodCount)
        return;
    std::vector<int32_t>& row = mServedByMood[static_cast<size_t>(mood)];
    if (typeIndex < 0 || static_cast<size_t>(typeIndex) >= row.size())
        return;
    Increment(row[static_cast<size_t>(typeIndex)]);
    MarkDirty();
}

void TozzleProfile::AddChallengeTopMood(int32_t typeIndex)
{
    if (typeIndex < 0 || static_cast<size_t>(typeIndex) >= mChallengeTopMood.size())
        return;
    Increment(mChallengeTopMood[static_cast<size_t>(typeIndex)]);
    MarkDirty();
}

int32_t TozzleProfile::GetServedByMood(int32_t type, int32_t mood, bool isIndex, bool addChallenge) const
{
    if (mood < 0 || mood >= kMoodCount)
        return 0;
    const std::vector<int32_t>& row = mServedByMood[static_cast<size_t>(mood)];
    // Challenge counts are kept for the top mood only, so addChallenge has no effect on lower
    // moods. With 5 in the row and 3 from Challenge, the top mood gives 8.
    const bool withChallenge = addChallenge && mood == kMoodCount - 1;
    // Tested on the raw type, before TypeIndex could subtract the picture offset and hide the
    // value.
    if (type == kAllTypes)
        return AddClamped(0, Sum(row) + (withChallenge ? Sum(mChallengeTopMood) : 0));
    const int32_t index = TypeIndex(type, isIndex);
    if (index < 0)
        return 0;
    const int64_t challenge = withChallenge ? ElementOr(mChallengeTopMood, index, 0) : 0;
    return AddClamped(ElementOr(row, index, 0), challenge);
}

int32_t TozzleProfile::GetServedOfType(int32_t type, bool isIndex) const
{
    return GetCustomerTypeCount(mServedByType, type, isIndex);
}

void TozzleProfile::CountItemServed(Item& item)
{
    CountItemTypesServed(item.mType, item.mDisplayType);
    // A dish counts as itself and as each of its parts (nested dishes' parts too).
    if (!item.IsComplex())
        return;
    if (auto* dish = dynamic_cast<ComplexItem*>(&item))
        for (const RefHandle<Item>& part : dish->mParts)
            CountItemServed(*part);
}

void TozzleProfile::CountItemTypesServed(int32_t type, int32_t displayType)
{
    MarkDirty();
    AddItemTypeServed(type);
    if (displayType != type)
        AddItemTypeServed(displayType);
}

void TozzleProfile::AddItemTypeServed(int32_t itemType)
{
    MarkDirty();
    // The list may be longer than the item types when a file made it so;
    // 264 ("no topping" in the level files) and above are never items.
    if (IsValidItemType(itemType) && static_cast<size_t>(itemType) < mItemsServed.size())
        Increment(mItemsServed[static_cast<size_t>(itemType)]);
}

int32_t TozzleProfile::GetItemsServed(int32_t itemType) const
{
    if (!IsValidItemType(itemType))
        return 0;
    return ElementOr(mItemsServed, itemType, 0);
}

// --- Challenge and Relax ---

bool TozzleProfile::SetChallengeBest(int32_t level, int32_t score)
{
    if (level < 1 || level > kModeLevelCount)
        return false;
    int32_t& best = mChallengeBest[static_cast<size_t>(level - 1)];
    // An equal score passes too: it returns true and marks the profile dirty, so a score of 0
    // against a best of 0 reports a new best.
    if (score < best)
        return false;
    best = score;
    MarkDirty();
    return true;
}

int32_t TozzleProfile::GetChallengeBest(int32_t level) const
{
    if (level < 1 || level > kModeLevelCount)
        return 0;
    return mChallengeBest[static_cast<size_t>(level - 1)];
}

void TozzleProfile::AddRelaxServed(int32_t /*level*/)
{
    // The level is ignored: every Relax level counts in slot 0, and AddRelaxMoney and
    // AddRelaxSession do the same.
    Increment(mRelaxServed[0]);
    MarkDirty();
}

void TozzleProfile::AddRelaxMoney(int32_t /*level*/, int32_t amount)
{
    // The stored result is that of a wrapping 32-bit addition, computed
    // without overflowing: a sum that wrapped far below zero overflowed.
    const int64_t exact = static_cast<int64_t>(mRelaxMoney[0]) + amount;
    int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(exact)));
    // A stored 2147483647 plus 100 wraps to -2147483549, below kOverflowedMoney, and becomes the
    // largest int32. A stored 20 plus -50 gives -30, a plain loss, and becomes 0.
    if (sum < 0)
        sum = sum < kOverflowedMoney ? std::numeric_limits<int32_t>::max() : 0;
    mRelaxMoney[0] = sum;
    MarkDirty();
}

void TozzleProfile::AddRelaxSession(int32_t /*level*/, int32_t ticks)
{
    Increment(mRelaxSessions[0]);
    mRelaxTime[0] = AddClamped(mRelaxTime[0], ticks);
    MarkDirty();
}

// --- Trophies ---

bool TozzleProfile::SetTrophyEarned(int32_t index)
{
    return SetGrowingFlag(mTrophies, index);
}

void TozzleProfile::ClearTrophyEarned(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) < mTrophies.size())
        mTrophies[static_cast<size_t>(index)] = false;
}

bool TozzleProfile::IsTrophyEarned(int32_t index) const
{
    return ElementOr(mTrophies, index, false);
}

bool TozzleProfile::SetTrophyShared(int32_t index)
{
    if (!SetGrowingFlag(mTrophiesShared, index))
        return false;
    MarkDirty();
    return true;
}

bool TozzleProfile::IsTrophyShared(int32_t index) const
{
    return ElementOr(mTrophiesShared, index, false);
}

// --- Flags and options ---

void TozzleProfile::AddSeenFlags(int32_t bits)
{
    // The merged value is compared with the old one, so only a new bit marks the profile dirty:
    // flags 5 with bits 4 stay 5, with bits 2 they become 7.
    const int32_t flags = mSeenFlags | bits;
    if (flags != mSeenFlags) {
        mSeenFlags = flags;
        MarkDirty();
    }
}

void TozzleProfile::ResetSeenFlags()
{
    mSeenFlags = 0;
    mRepeatTipPending = false;
    mHintCounter = 0;
}

void TozzleProfile::SetRepeatTipPending(bool pending)
{
    if (mRepeatTipPending != pending) {
        mRepeatTipPending = pending;
        MarkDirty();
    }
}

void TozzleProfile::SetHintCounter(int32_t value)
{
    if (mHintCounter != value) {
        mHintCounter = value;
        MarkDirty();
    }
}

void TozzleProfile::SetJukeboxShuffle(bool shuffle)
{
    if (mJukeboxShuffle != shuffle) {
        mJukeboxShuffle = shuffle;
        MarkDirty();
    }
}

void TozzleProfile::SetSongExcluded(int32_t songId, bool excluded)
{
    const bool present = std::find(mJukeboxExcluded.begin(), mJukeboxExcluded.end(), songId) !=
                         mJukeboxExcluded.end();
    // The list holds the excluded songs, so a wish that already matches it ends here; this also
    // keeps a second copy from being added.
    if (excluded == present)
        return;
    if (excluded)
        mJukeboxExcluded.push_back(songId);
    else
        std::erase(mJukeboxExcluded, songId); // a file may hold it more than once
    MarkDirty();
}

} // namespace Kova

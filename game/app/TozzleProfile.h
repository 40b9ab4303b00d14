#pragma once
// The game's player profile: progress in both games, the best result of
// every level, Challenge and Relax records, statistics, trophy flags,
// one-time notices and jukebox choices, saved as the game data block of the
// player file (TozzleProfileData.h), plus the values the board keeps here
// between the levels of a Challenge or Relax run.
//
// Every operation that changes saved data marks the profile dirty, and every
// save tests that flag, so the file is written exactly when something changed.
// The few that do not mark it say so.
#include <cstdint>
#include <vector>

#include "KovaAppFramework/widgets/profiles/Profile.h"
#include "game/app/TozzleProfileData.h"

namespace Kova {

class Item;

/// One player's game profile.
class TozzleProfile : public Profile, public TozzleProfileData
{
public:
    /// The Reset state with the run values cleared.
    TozzleProfile();
    ~TozzleProfile() override = default;

    /// 111: the data version written and the newest one read.
    int32_t GetVersion() const override { return kVersion; }
    /// The defaults of a new player; the run values, the replay copy and the
    /// dirty flag stay.
    void Reset() override;
    /// Reads or writes the game data block. A version this game cannot read
    /// throws OruException, so the file is kept as damaged.
    void SyncData(DataSync& sync) override;
    /// Clears the run values (not the run's mode copies); does not mark dirty.
    void ClearSessionStats();
    /// Developer key: full is Reset; otherwise progress goes and statistics,
    /// records, trophies and options stay. Marks dirty.
    void ResetProgress(bool full);

    // --- Progress of the current game (the record mCurGame selects) ---
    /// The record mCurGame selects (the base game for any value but 1).
    TozzleGameRecord& CurrentGame();
    const TozzleGameRecord& CurrentGame() const;
    int32_t GetCurrentLevel() const { return CurrentGame().mCurLevel; }
    int32_t GetMaxLevel() const { return CurrentGame().mMaxLevel; }
    int32_t GetTotal() const { return CurrentGame().mTotal; }
    int32_t GetBestTotal() const { return CurrentGame().mBestTotal; }
    int32_t GetRestartCount() const { return CurrentGame().mRestartCount; }
    int32_t GetTipCarryLevel() const { return CurrentGame().mTipCarryLevel; }
    bool IsGameFinished() const { return CurrentGame().mFinished; }
    bool IsStoryPending() const { return CurrentGame().mStoryPending; }
    /// Best earnings of the level; 0 outside the list.
    int32_t GetLevelScore(int32_t level) const;
    /// Best rating of the level; 0 outside the list.
    float GetLevelRating(int32_t level) const;
    /// Expert goal reached on the level; false outside the list.
    bool IsLevelExpert(int32_t level) const;
    /// Mean of the level ratings; 0 without any.
    float GetAverageRating() const;
    /// Sum of the scores of levels 0..level that exist; 0 below level 0.
    int32_t GetTotalThrough(int32_t level) const;
    /// Moves to the level (120 and up: finished); marks dirty.
    void SetCurrentLevel(int32_t level);
    /// Keeps the higher earnings of the level and returns the gain (0 when none).
    int32_t SetLevelScore(int32_t level, int32_t earnings);
    /// Keeps the higher rating of the level.
    void SetLevelRating(int32_t level, float rating);
    /// Sets the level's expert flag.
    void SetLevelExpert(int32_t level);
    /// Developer key: stores rating and score as given; does not mark dirty.
    void SetLevelResult(int32_t level, float rating, int32_t score);
    /// Level whose next start has a full tip meter (-1 none).
    void SetTipCarryLevel(int32_t level);
    void SetStoryPending(bool pending);
    /// Starts mPlayLevel again: later results (and, in the base game, later
    /// choices) are cut. Does not mark dirty.
    void BeginLevel();

    // --- Selected level ---
    /// mPlayLevel is -1 or the current level.
    bool IsPlayingNewestLevel() const;
    /// mPlayLevel := the level the main menu remembered, when there is one.
    void RestoreSelectedLevel();
    /// Remembers mPlayLevel for the main menu when it is a level.
    void SaveSelectedLevel();

    // --- Menu choices per base-game level ---
    /// Stores the choice's low 8 bits for the level (in the replay copy while replaying).
    void SetLevelChoice(int32_t choice, int32_t level);
    /// The saved choice of the level 0..255; -1 outside the list.
    int32_t GetLevelChoice(int32_t level) const;
    /// Replays with a copy of the first count saved choices (none when count < 0).
    void BeginChoiceReplay(int32_t count);
    void ClearLevelChoices();

    // --- Customer and item statistics (a type is an index 0..20 or a picture id 313..333) ---
    void AddServedOfType(int32_t typeIndex);
    void AddServedByMood(int32_t typeIndex, int32_t mood);
    void AddChallengeTopMood(int32_t typeIndex);
    /// Served in the mood, of one type or of all (-1000), with the Challenge
    /// best-mood counts added for mood 5 when asked.
    int32_t GetServedByMood(int32_t type, int32_t mood, bool isIndex, bool addChallenge) const;
    int32_t GetServedOfType(int32_t type, bool isIndex) const;
    /// Counts an item served: its type and, when it differs, its display type.
    void CountItemServed(Item& item);
    /// Counts one item type and its display type. Types outside 0..263 are not counted.
    void CountItemTypesServed(int32_t type, int32_t displayType);
    void AddItemTypeServed(int32_t itemType);
    int32_t GetItemsServed(int32_t itemType) const;

    // --- Challenge and Relax; every Relax total is element 0, whatever the level ---
    /// Stores a score not below the level's best (levels 1..8); false otherwise.
    [[nodiscard]] bool SetChallengeBest(int32_t level, int32_t score);
    int32_t GetChallengeBest(int32_t level) const;
    void AddRelaxServed(int32_t level);
    /// Adds money; a sum that went below zero is 0, one that overflowed the largest int32.
    void AddRelaxMoney(int32_t level, int32_t amount);
    void AddRelaxSession(int32_t level, int32_t ticks);
    int32_t GetRelaxServed(int32_t /*level*/) const { return mRelaxServed[0]; }
    int32_t GetRelaxServed2() const { return mRelaxServed[0]; }
    int32_t GetRelaxMoney(int32_t /*level*/) const { return mRelaxMoney[0]; }
    int32_t GetRelaxMoney2() const { return mRelaxMoney[0]; }
    int32_t GetRelaxSessions(int32_t /*level*/) const { return mRelaxSessions[0]; }
    int32_t GetRelaxTime() const { return mRelaxTime[0]; }
    int32_t GetRelaxTime2() const { return mRelaxTime[0]; }

    // --- Trophies (indexes of the trophy table) ---
    /// True when newly earned; not saved, so never marks dirty.
    bool SetTrophyEarned(int32_t index);
    void ClearTrophyEarned(int32_t index);
    bool IsTrophyEarned(int32_t index) const;
    /// True when newly marked as posted; marks dirty then.
    bool SetTrophyShared(int32_t index);
    bool IsTrophyShared(int32_t index) const;

    // --- Flags and options ---
    void AddSeenFlags(int32_t bits);
    /// Any of the bits is set.
    bool HasSeenFlag(int32_t bits) const { return (mSeenFlags & bits) != 0; }
    /// Developer keys: clears the seen flags and the lesson state; does not mark dirty.
    void ResetSeenFlags();
    void SetRepeatTipPending(bool pending);
    void SetHintCounter(int32_t value);
    void SetJukeboxShuffle(bool shuffle);
    /// Adds the song to the excluded list (once) or removes it.
    void SetSongExcluded(int32_t songId, bool excluded);

private:
    void MarkDirty() { mDirty = true; }
};

/// Element of a per-customer-type vector; 0 outside it. A type is an index,
/// or a picture id (313 + index) unless isIndex.
int32_t GetCustomerTypeCount(const std::vector<int32_t>& counts, int32_t type, bool isIndex);

} // namespace Kova

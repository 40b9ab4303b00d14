#pragma once
// Everything a game profile holds, saved or not, and the game data block
// that carries the saved part inside the player file.
//
// The block (little-endian; a flag is one bit, bits fill a byte from bit 0
// and an align step closes the byte; a vector is an int32 count, "TCEV" when
// the count is above 50, then its elements). v is the file's data version;
// the writer always writes the version-111 layout.
//    1, 2  game records 0 and 1 (TozzleGameRecord::Sync)
//    3     for i = 0..7: challenge best, relax served, money, time, sessions (int32 each)
//    4     level choices (uint8 vector)
//    5     flags: expansion lock seen, expansion intro shown, repeat tip, dog-bag tip,
//          annoying tip, mode option, jukebox shuffle, still background; align
//    6     v >= 110: profile option; align
//    7     a flag vector that is no longer used: written empty, read and dropped
//    8-10  total served (int32), items served, served by type (int32 vectors)
//    11    v < 107: mood row 5 only; v >= 107: mood rows 0..5 (int32 vectors)
//    12    v >= 109: challenge best-mood counts (int32 vector)
//          then the per-type vectors are padded with zeros to 21, items to 264
//    13-14 seen flags, hint counter (int32; version 102's counter is dropped)
//    15    v >= 105: excluded songs (int32 vector)
//    16-17 v >= 106: mode meal (4 bytes), mode level (1 byte)
//    18    v >= 108: end-level hint (int32)
//    19    v >= 111: shared trophies (flag vector)
#include <array>
#include <cstdint>
#include <vector>

#include "game/app/TozzleGameRecord.h"
#include "game/items/ItemTypes.h"

namespace Kova {

class DataSync;

/// The fields of TozzleProfile; the block is read into a copy and taken whole.
struct TozzleProfileData
{
    static constexpr int32_t kVersion = 111;          ///< written, and the newest read
    static constexpr int32_t kOldestVersion = 102;    ///< the oldest layout read
    static constexpr int32_t kCustomerTypeCount = 21; ///< statistics customer types 0..20
    static constexpr int32_t kFirstCustomerPicture = 313; ///< picture id of customer type 0
    static constexpr int32_t kMoodCount = 6;          ///< mood rows 0..5, 5 the best
    static constexpr int32_t kModeLevelCount = 8;     ///< Challenge and Relax levels

    /// Reads or writes the game data block (layout above) with sync.mVersion.
    void SyncBlock(DataSync& sync);
    /// Grows the per-type and per-item vectors with zeros to their fixed sizes.
    void PadStatistics();

    bool mProfileOption = false;                  ///< kept in the file; nothing changes it
    std::array<int32_t, kModeLevelCount> mChallengeBest{}; ///< best score of Challenge level i + 1
    std::vector<int32_t> mChallengeTopMood;       ///< per type: Challenge customers in mood 5
    int32_t mRunPowerupTicks = 0;                 ///< run: the board's power-up countdown
    int32_t mEndLevelHint = 0;                    ///< 1 + index of the last end-level hint; 0 none
    bool mRunTipFull = false;                     ///< run: the tip meter was full
    float mRunTipFill = 0.0f;                     ///< run: tip meter fill
    std::array<int32_t, 4> mRunSlotA{};           ///< run: each slot's closed-elapsed value
    std::array<int32_t, 4> mRunSlotB{};           ///< run: each slot's closed duration
    int32_t mRunServed = 0;                       ///< run: customers served
    int32_t mRunSpeedTicks = 0;                   ///< run: speed boost ticks left
    int32_t mRunTreatTray = -1;                   ///< run: treat-tray state, -1 none
    bool mRunModeOption = false;                  ///< run: copy of mModeOption
    int32_t mRunModeMeal = 3;                     ///< run: copy of mModeMeal
    int32_t mRunModeLevel = 0;                    ///< run: copy of mModeLevel
    int32_t mRunRound = 0;                        ///< run: levels played in the run
    int32_t mRunEarnings = 0;                     ///< run: earnings so far
    int32_t mCurGame = 0;                         ///< 0 base game, 1 second game; not saved
    std::array<std::vector<int32_t>, kMoodCount> mServedByMood; ///< [mood][type] Adventure customers
    std::vector<int32_t> mServedByType;           ///< customers served per type
    bool mStillBackground = false;                ///< board background without moving clouds
    bool mExpansionIntroShown = false;            ///< the second-game notice was shown
    std::vector<bool> mTrophies;                  ///< earned trophies; rebuilt, not saved
    std::vector<uint8_t> mLevelChoices;           ///< per base-game level: the menu choice
    std::vector<int32_t> mItemsServed;            ///< per item type: items served
    std::vector<int32_t> mJukeboxExcluded;        ///< songs switched off
    std::vector<uint8_t> mReplayChoices;          ///< choices made while replaying; not saved
    bool mExpansionLockSeen = false;              ///< the modes-open notice was shown
    bool mDogBagTip = false;                      ///< tutorial banner 1641 is due
    bool mRepeatTipPending = false;               ///< the repeat-last-item lesson is due
    bool mAnnoyingTip = false;                    ///< tutorial banner 1640 is due
    int32_t mHintCounter = 0;                     ///< kept by the board at each level end
    int32_t mPlayLevel = -1;                      ///< level played or picked; -1 the current one
    std::vector<bool> mTrophiesShared;            ///< trophies posted to the social network
    std::array<int32_t, kModeLevelCount> mRelaxServed{};   ///< element 0: all Relax customers
    std::array<int32_t, kModeLevelCount> mRelaxMoney{};    ///< element 0: all Relax money
    std::array<int32_t, kModeLevelCount> mRelaxSessions{}; ///< element 0: all Relax levels played
    std::array<int32_t, kModeLevelCount> mRelaxTime{};     ///< element 0: all Relax ticks
    bool mModeOption = false;                     ///< the mode screen's checkbox
    int32_t mModeMeal = 3;                        ///< 0 breakfast, 1 lunch, 2 dinner, 3 rotating
    int32_t mModeLevel = 0;                       ///< the mode screen's level 0..7
    bool mRunIntroShown = false;                  ///< run: the mode introduction was shown
    bool mJukeboxShuffle = false;                 ///< jukebox shuffle
    std::array<TozzleGameRecord, 2> mGames;       ///< base game, second game
    int32_t mTotalServed = 0;                     ///< customers served in all
    int32_t mSeenFlags = 0;                       ///< one-time events (0x1000, 0x2000, 0x4000, tutorial bits)
    bool mReplaying = false;                      ///< level choices go to mReplayChoices

private:
    void SyncRecords(DataSync& sync);
    void SyncFlags(DataSync& sync, int32_t version);
    void SyncStatistics(DataSync& sync, int32_t version);
    void SyncLaterAdditions(DataSync& sync, int32_t version);
};

} // namespace Kova

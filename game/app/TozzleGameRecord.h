#pragma once
// One game's progress inside the player profile: where the player stands,
// the running total and the best result of every level. The profile holds
// two: the base game and the second game.
#include <cstdint>
#include <vector>

namespace Kova {

class DataSync;

/// Progress of one game; a plain record that the profile reads and changes.
class TozzleGameRecord
{
public:
    /// Levels run 0..119; reaching this one means the game is through.
    static constexpr int32_t kFinalLevel = 120;
    /// Files from this data version on store the best total.
    static constexpr int32_t kBestTotalVersion = 104;

    /// The record's part of the game data block; sync.mVersion selects the layout.
    void Sync(DataSync& sync);
    /// Back to a new game: no progress, no per-level results.
    void Reset();
    /// Moves to the level (120 and up marks the game finished); the highest level stays.
    void SetCurrentLevel(int32_t level);
    /// Starts the level again: later results are cut, the tip carry-over is dropped,
    /// a restart from level 0 is counted. Below 0 nothing changes.
    void SetLevel(int32_t level);
    /// mTotal := sum of mLevelScores, held to the int32 range.
    void RecomputeTotal();

    int32_t mRestartCount = 0;          ///< times started again from level 0 after progress
    int32_t mMaxLevel = 0;              ///< highest level reached
    int32_t mCurLevel = 0;              ///< current level; 120 = through
    int32_t mMenuLevel = -1;            ///< level remembered for the main menu; not saved
    int32_t mTotal = 0;                 ///< sum of mLevelScores
    int32_t mBestTotal = 0;             ///< highest mTotal ever held
    int32_t mTipCarryLevel = -1;        ///< level starting with a full tip meter; -1 or 65535 none
    bool mFinished = false;             ///< level 120 was reached
    bool mStoryPending = false;         ///< a story page waits before the map
    std::vector<int32_t> mLevelScores;  ///< best earnings per level
    std::vector<float> mLevelRatings;   ///< best rating per level
    std::vector<bool> mLevelExpert;     ///< expert goal reached per level
};

/// a + b held to the int32 range (saved counters come from files of any content).
int32_t AddClamped(int32_t a, int64_t b);

} // namespace Kova

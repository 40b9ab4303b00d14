// The default entries of short high-score lists. The random parts come from
// the standard library's rand, drawn in a fixed order per entry.

#include "game/progress/HighScoreMgr.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Kova {

namespace {

struct AdventureRow
{
    int32_t mScore;
    int32_t mLevel;
    float mRating;
};

// Row i is paired with default name i, so a larger kDefaultNameCount without new rows would add
// rows of zeros.
constexpr AdventureRow kAdventureRows[HighScoreMgr::kDefaultNameCount] = {
    {50000, 120, 4.2f}, {45000, 109, 4.1f}, {40000, 99, 3.9f}, {35000, 89, 3.7f}, {30000, 79, 3.8f},
    {25000, 69, 4.4f},  {20000, 59, 3.2f},  {15000, 49, 3.5f}, {10000, 39, 3.8f}, {5000, 29, 3.9f}};

/// Highest level a default challenge entry reached.
constexpr int32_t kMaxDefaultRound = 11;

} // namespace

void HighScoreMgr::FillChallengeDefaults(HighScoreList& list)
{
    // The score starts at 1300 however many entries exist: a list of seven gains 1300, 1200 and
    // 1100, each sorted in among the others.
    for (int i = 0; i < kDefaultNameCount && list.IsShort(); ++i) {
        const int32_t score = 1300 - 100 * i;
        // Profile id -1 skips the search for a player's old entry, so defaults do not replace one
        // another.
        HighScoreInfo* entry = InsertHighScore(list, score, -1, -1, 0);
        if (!entry)
            return;
        entry->mName = mDefaultNames[static_cast<size_t>(std::rand() % kDefaultNameCount)];
        // A score of 1300 gives 100 to 109 served and level 6 to 8.
        entry->mServed = score / 13 + std::rand() % 10;
        entry->mLevel = std::min(score / 200 + std::rand() % 3, kMaxDefaultRound);
    }
}

void HighScoreMgr::FillRelaxDefaults()
{
    // Each name swaps with one at or before its place. The new order stays in mDefaultNames, so
    // adventure defaults filled later get it too.
    for (int k = 1; k < kDefaultNameCount; ++k)
        std::swap(mDefaultNames[static_cast<size_t>(k)], mDefaultNames[static_cast<size_t>(std::rand() % (k + 1))]);
    for (int i = 0; i < kDefaultNameCount && mRelaxList.IsShort(); ++i) {
        const int32_t score = 10000 - 1000 * i;
        HighScoreInfo* entry = InsertHighScore(mRelaxList, score, -1, -1, 0);
        if (!entry)
            return;
        entry->mName = mDefaultNames[static_cast<size_t>(i)];
        entry->mServed = score / 15 + std::rand() % 100;
        // Uses the served count just drawn: 666 served gives 9990 to 10989 seconds, stored as
        // hundredths.
        entry->mTime = (entry->mServed * 15 + std::rand() % 1000) * 100;
    }
}

void HighScoreMgr::FillAdventureDefaults()
{
    for (int i = 0; i < kDefaultNameCount && mAdventureList.IsShort(); ++i) {
        const AdventureRow& row = kAdventureRows[i];
        HighScoreInfo* entry = InsertHighScore(mAdventureList, row.mScore, -1, -1, 0);
        if (!entry)
            return;
        entry->mName = mDefaultNames[static_cast<size_t>(i)];
        entry->mLevel = row.mLevel;
        entry->mRating = row.mRating;
    }
}

} // namespace Kova

#pragma once
// Recurring texts of the game's string table: medal names, the titles of
// the mode levels, rank titles by total score and the trophy share texts.

#include "OruLib/DualString.h"

namespace Kova {

/// Name of medal 0, 1 or 2; empty for any other medal.
const DualString& GetMedalName(int medal);
/// Title of mode level 0..7; empty outside.
const DualString& GetModeLevelTitle(int level);
/// The name of Relax level `level` (0..7); the empty entry out of range.
const DualString& GetRelaxLevelTitle(int level);

/// Where a total stands among the rank titles of a game.
struct RankStanding
{
    DualString mTitle;             ///< the title reached
    int mThreshold = 0;            ///< the lowest total of that title
    int mNextThreshold = -1;       ///< the lowest total of the next title; -1 at the top
    DualString mPreviousTitle;     ///< the title below; empty at the first
    int mPreviousThreshold = 0;    ///< its lowest total; 0 at the first
};
/// The rank of a total in game 0 (base) or 1 (second game).
RankStanding GetRankStanding(int game, int total);
/// GetRankStanding as a title with optional out values (each may be null).
DualString GetRankTitle(int game, int total, int* nextThreshold, DualString* previousTitle,
                        int* previousThreshold, int* currentThreshold);

/// Meal name for 0 (breakfast) and 1 (lunch); dinner for any other value.
const DualString& GetMealName(int meal);
/// A copy of the game's empty text.
DualString GetEmptyText();
/// The empty text that labels the picture-only buttons.
extern const DualString gEmptyText;

/// The title and body for posting trophy n, with the player's first name.
void FormatShareTexts(int trophy, DualString& title, DualString& body);

} // namespace Kova

#pragma once
// Which of the 22 tips the end-level screen shows. Each tip may carry a
// requirement (the "req" attribute of its string): a menu item the player
// must have chosen once, or "@" and a word or level number that limits the
// mode, the game or the level. The choice walks up from the profile's hint
// counter to the first tip whose requirement holds.

#include <functional>
#include <string>

namespace Kova {

/// What a tip's requirement is tested against.
struct HintContext
{
    int mMode = 0;        ///< LevelMode of the level just played
    int mGame = 0;        ///< 0 the base game, 1 the second game
    int mPlayedLevel = 0; ///< 0-based index of the level just played
    int mSpecialDraw = 0; ///< the level's special background layers (0 none)
    /// Whether the player has ever chosen the menu item of this name id.
    std::function<bool(const std::string&)> mChoiceChosen;
};

/// The tip picked and the hint counter to store after it.
struct HintChoice
{
    int mHint = 0;
    /// The profile's counter stays as it was (levels 15 and 90).
    bool mCounterKept = false;
};

/// Number of tips.
constexpr int kEndLevelHintCount = 22;
/// The tip every first visit of levels 15 and 90 shows.
constexpr int kFixedLevelHint = 20;

/// Whether a requirement text lets the tip show. Words compare without
/// regard to case; an "@" form that is neither a known word nor a number
/// that fits an int never qualifies.
bool HintRequirementHolds(const std::string& requirement, const HintContext& context);

/// Picks the tip: on the first pick of levels 15 and 90 the fixed tip;
/// otherwise from the counter (0 above the last tip) upward the first whose
/// requirement holds, tip 0 when none does (not wrapping below the start);
/// in Test mode the counter's tip at once. `requirementOf` gives tip i's text.
HintChoice ChooseEndLevelHint(int counter, bool firstTime, const HintContext& context,
                              const std::function<std::string(int)>& requirementOf);

} // namespace Kova

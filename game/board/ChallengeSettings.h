#pragma once
// The Challenge difficulty text of a level ("LevelBalance"): tokens separated
// by spaces, tabs, newlines or commas, one per round, each a list of items
// joined by ':'. An item is a letter and a number: "w" the seat delay
// (1..3000 ticks), "s" the number of counter slots (1..4), "p" the patience
// factor (a finite number above 0). Round r applies tokens 1..r+1 in order,
// later values overriding earlier ones.

#include <string>

namespace Kova {

/// The values the Challenge settings change; a field keeps its value unless an item sets it.
struct ChallengeValues
{
    int mSeatDelay = 0;
    int mSlots = 3;
    float mSpeedFactor = 1.0f;
};

/// Applies the tokens of the round to values. At the first invalid item
/// (another letter, a number out of range or followed by other characters)
/// it stops and returns false with the rest of that token, from the item on,
/// in badRest; the values set before it stay.
[[nodiscard]] bool ApplyChallengeText(const std::string& text, int round, ChallengeValues& values,
                                      std::string* badRest);

} // namespace Kova

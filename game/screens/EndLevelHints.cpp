/*
 * Tests the condition attached to a tip and picks the tip to show. ChooseEndLevelHint asks
 * requirementOf for a candidate's text and passes it to HintRequirementHolds, which sends "@"
 * forms to the word and level checks and other non-empty texts to the context's mChoiceChosen
 * callback. Nothing is stored here; the caller keeps the counter.
 */
#include "game/screens/EndLevelHints.h"

#include "game/app/GameQueries.h"

#include <charconv>
#include <cctype>

namespace Kova {

namespace {

bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

/// "@" followed by a level number n: only the base game's Adventure limits
/// it, to levels at or past index n.
bool LevelRequirementHolds(const std::string& text, const HintContext& context)
{
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, n);
    // The number must fill the whole text: "12" passes, while "12a" stops before the end and
    // fails.
    if (error != std::errc() || last != end || text.empty())
        return false;
    if (context.mMode != LEVEL_MODE_ADVENTURE || context.mGame != 0)
        return true;
    // mPlayedLevel is 0-based, so "@15" first holds on the sixteenth level.
    return n < 1 || context.mPlayedLevel >= n;
}

bool WordRequirementHolds(const std::string& word, const HintContext& context)
{
    const bool adventure = context.mMode == LEVEL_MODE_ADVENTURE;
    if (EqualsNoCase(word, "adv"))
        return adventure;
    if (EqualsNoCase(word, "story"))
        return adventure && context.mGame == 0;
    if (EqualsNoCase(word, "expert"))
        return adventure && context.mGame != 0;
    if (EqualsNoCase(word, "scroll"))
        return context.mSpecialDraw != 0;
    return LevelRequirementHolds(word, context);
}

} // namespace

bool HintRequirementHolds(const std::string& requirement, const HintContext& context)
{
    if (requirement.empty())
        return true;
    if (requirement[0] == '@')
        return WordRequirementHolds(requirement.substr(1), context);
    // Without a callback the menu item counts as not chosen, so the tip is passed over.
    return context.mChoiceChosen && context.mChoiceChosen(requirement);
}

HintChoice ChooseEndLevelHint(int counter, bool firstTime, const HintContext& context,
                              const std::function<std::string(int)>& requirementOf)
{
    if (firstTime && (context.mPlayedLevel == 15 || context.mPlayedLevel == 90))
        return {kFixedLevelHint, true};
    // A counter of 21 still starts at the last tip; 22, stored after that tip was shown, starts
    // again at 0.
    const int start = counter > kEndLevelHintCount - 1 || counter < 0 ? 0 : counter;
    if (context.mMode == LEVEL_MODE_TEST)
        return {start, false};
    for (int i = start; i < kEndLevelHintCount; ++i)
        if (HintRequirementHolds(requirementOf(i), context))
            return {i, false};
    return {0, false};
}

} // namespace Kova

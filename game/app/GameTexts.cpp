#include "game/app/GameTexts.h"

#include "game/app/GameGlobals.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/app/SocialLogin.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/Localizer.h"

namespace Kova {

namespace {

// The entry read for an index outside a list: the string table gives the
// empty text for it.
constexpr int kNoEntry = -1;

// A rank entry's lowest total; an entry past the table or without one ends the list.
bool RankScore(int index, int& score)
{
    if (index >= GameStrings::Instance().GetCount() || GameStrings::GetParam(index, "score").empty())
        return false;
    score = GameStrings::GetInt(index, "score", 0);
    return true;
}

} // namespace

const DualString gEmptyText;

const DualString& GetMealName(int meal)
{
    return GameStrings::Get(StringId::MealName(meal == 0 || meal == 1 ? meal : 2));
}

DualString GetEmptyText()
{
    return gEmptyText;
}

const DualString& GetMedalName(int medal)
{
    return GameStrings::Get(medal >= 0 && medal <= 2 ? StringId::MedalName(medal) : kNoEntry);
}

const DualString& GetModeLevelTitle(int level)
{
    bool inRange = level >= 0 && level < StringId::kModeLevelCount;
    return GameStrings::Get(inRange ? StringId::ModeLevelName(level) : kNoEntry);
}

const DualString& GetRelaxLevelTitle(int level)
{
    bool inRange = level >= 0 && level < StringId::kModeLevelCount;
    return GameStrings::Get(inRange ? StringId::RelaxLevelName(level) : kNoEntry);
}

RankStanding GetRankStanding(int game, int total)
{
    const int first = StringId::RankFirst(game);
    int current = first;
    int score = 0;
    (void)RankScore(current, score);
    RankStanding standing;
    int nextScore = 0;
    // Walk up while the next title's total is reached; a total lower than the
    // current one (or no total) means the list has ended.
    while (RankScore(current + 1, nextScore) && nextScore >= score && nextScore <= total) {
        ++current;
        score = nextScore;
    }
    const bool hasNext = RankScore(current + 1, nextScore) && nextScore >= score;
    standing.mTitle = GameStrings::Get(current);
    standing.mThreshold = score;
    standing.mNextThreshold = hasNext ? nextScore : -1;
    if (current > first) {
        standing.mPreviousTitle = GameStrings::Get(current - 1);
        standing.mPreviousThreshold = GameStrings::GetInt(current - 1, "score", 0);
    }
    return standing;
}

DualString GetRankTitle(int game, int total, int* nextThreshold, DualString* previousTitle,
                        int* previousThreshold, int* currentThreshold)
{
    RankStanding standing = GetRankStanding(game, total);
    if (nextThreshold)
        *nextThreshold = standing.mNextThreshold;
    if (previousTitle)
        *previousTitle = standing.mPreviousTitle;
    if (previousThreshold)
        *previousThreshold = standing.mPreviousThreshold;
    if (currentThreshold)
        *currentThreshold = standing.mThreshold;
    return standing.mTitle;
}

void FormatShareTexts(int trophy, DualString& title, DualString& body)
{
    // Nothing loads the share-text table, so both texts come out empty; the
    // table gives the empty format for any index it lacks.
    const uint32_t index = static_cast<uint32_t>(trophy) * 2u;
    gShareTexts.FormatString(title, index, gSocialFirstName);
    gShareTexts.FormatString(body, index + 1u, gSocialFirstName);
}

} // namespace Kova

/*
 * Holds the trophy table's thresholds against what one play-through brings, so that one set out of
 * reach is reported. The totals are either read from the level summary's text or estimated from
 * the stage plan, and go to the check's constructor. Run() compares trophy by trophy with these
 * totals, then looks for rising thresholds group by group, and gathers the lines and errors that
 * Report() gives out afterwards. A total of 0 means unknown: the trophy is listed with "?" and its
 * threshold is not compared with a total.
 */
#include "tools/checks/TrophyDataCheck.h"

#include "game/app/GameQueries.h"
#include "game/progress/TrophyMgr.h"
#include "tools/checks/StringCheck.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

namespace Kova {

namespace {

constexpr int kStages = 8;
// As mParam of a served-type trophy: customers of all types count together.
constexpr int kAllTypes = -1000;
// The mParam that stands for the first of CustomerTypeNames(); 315 is index 2.
constexpr int kFirstTypeId = 313;

// The level plan: per stage of the base game the first level's customers
// (the last has 6 more) and the customer types it brings on; the second
// game has every type from its first level, 16 to 34 customers.
struct StagePlan {
    int mFirstCustomers;
    std::vector<const char*> mNewTypes;
};
const std::array<StagePlan, kStages>& Plan()
{
    // Rows stand in stage order, because the estimate carries the types forward from row to row. A
    // missing row would still compile and leave a stage of 0 customers. The names become map keys,
    // so they need the exact spelling of CustomerTypeNames(), or one type's count is split over
    // two keys.
    static const std::array<StagePlan, kStages> plan = {{
        {10, {"Standard", "BizChick", "BizDude", "MomAndKid", "OldChap"}},
        {12, {"Surfer", "Skater", "SchoolGirls", "Mimic"}},
        {14, {"Cowboy", "Cowgirl", "DogBag"}},
        {16, {"Punk", "Hippy", "Annoying"}},
        {18, {"Clown", "Alien"}},
        {20, {"SportsFan", "SoftballPlayer", "Sumo"}},
        {22, {"Ninja"}},
        {24, {}},
    }};
    return plan;
}

// The number after label in the first line that starts with start, or -1.
int NumberInLine(const std::string& text, const std::string& start, const std::string& label)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Searching back from position 0 can match only there, so this is a prefix test.
        if (line.rfind(start, 0) != 0)
            continue;
        const size_t at = line.find(label);
        // The first line with the prefix decides, even when it lacks the label. atoi stops at the
        // first non-digit: "base game 1200, second game 900" gives 1200 for "base game ".
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + label.size());
    }
    return -1;
}

// Adds the "  Name  N" lines that follow a heading line containing heading.
void AddTypeList(const std::string& summary, const std::string& heading, std::map<std::string, int>& byType)
{
    std::istringstream lines(summary);
    std::string line;
    bool inList = false;
    while (std::getline(lines, line)) {
        if (line.find(heading) != std::string::npos) {
            inList = true;
            continue;
        }
        std::istringstream words(line);
        std::string name;
        int count = 0;
        // The list ends at the first line that is empty, not indented or not a name and a number;
        // indented lines after that are ignored until the heading comes again. "  Punk  40" adds
        // 40 to what the name already has.
        if (!inList || line.empty() || line[0] != ' ' || !(words >> name >> count))
            inList = false;
        else
            byType[name] += count;
    }
}

// The kinds whose mCount is compared with a total. CheckCounted drops the others first, so
// TotalFor's default case is reached by ItemsServed alone.
bool IsCounted(int kind)
{
    return kind == TrophyCondition_ServedType || kind == TrophyCondition_ItemsServed ||
           kind == TrophyCondition_FiveStarLevels || kind == TrophyCondition_TotalServed ||
           kind == TrophyCondition_BestTotal;
}

} // namespace

PlayThroughTotals EstimatePlayThroughTotals()
{
    PlayThroughTotals totals;
    totals.mLevelsPerGame = kStages * kStageLevels;
    std::vector<std::string> present;
    for (const StagePlan& stage : Plan()) {
        // New types join before the stage's customers are shared out, so they get a share from
        // this stage on.
        for (const char* type : stage.mNewTypes)
            present.emplace_back(type);
        // Customers rise from first to first + 6, so first + 3 is the mean: 13 a level in stage
        // one, split over five types. The division drops remainders, so the types can add up to
        // slightly less than mCustomers.
        const int customers = kStageLevels * (stage.mFirstCustomers + 3);
        totals.mCustomers += customers;
        for (const std::string& type : present)
            totals.mCustomersByType[type] += customers / int(present.size());
    }
    // The mean of 16 and 34 is 25 customers a level, shared evenly over all the types.
    const int second = totals.mLevelsPerGame * (16 + 34) / 2;
    totals.mCustomers += second;
    for (const std::string& type : CustomerTypeNames())
        totals.mCustomersByType[type] += second / int(CustomerTypeNames().size());
    return totals;
}

bool ReadPlayThroughTotals(const std::string& summary, PlayThroughTotals& totals)
{
    const std::string customers = "Customers over the Adventure levels:";
    const int base = NumberInLine(summary, customers, "base game ");
    const int second = NumberInLine(summary, customers, "second game ");
    if (base < 0 || second < 0)
        return false;
    // Filled apart from totals, so a refusal above leaves the caller's values alone. Success
    // replaces the whole struct: earnings and item counts go back to unknown.
    PlayThroughTotals read;
    read.mMeasured = true;
    read.mCustomers = base + second;
    // The second game has Adventure levels only: its count is one game's.
    read.mLevelsPerGame = std::max(0, NumberInLine(summary, "Levels:", "second game "));
    // Both games add into one map. An absent list adds nothing and is no failure; a type found in
    // neither list ends up with an unknown total.
    AddTypeList(summary, "Base game customers by type", read.mCustomersByType);
    AddTypeList(summary, "Second game customers by type", read.mCustomersByType);
    totals = read;
    return true;
}

// The totals are copied, but the table is held by reference and must outlive the check.
TrophyDataCheck::TrophyDataCheck(TrophyMgr& trophies, const PlayThroughTotals& totals)
    : mTrophies(trophies), mTotals(totals)
{
}

bool TrophyDataCheck::Run()
{
    mLines.clear();
    mErrors.clear();
    // A wrong count does not end the run, as the loops below go by the actual count.
    if (mTrophies.GetTrophyCount() != TrophyMgr::kTrophyCount)
        mErrors.push_back("the table has " + std::to_string(mTrophies.GetTrophyCount()) + " trophies, " +
                          std::to_string(TrophyMgr::kTrophyCount) + " expected: " +
                          mTrophies.GetErrorText().ToNarrow());
    for (int i = 0; i < mTrophies.GetTrophyCount(); ++i)
        CheckCounted(i);
    CheckRising(0, 7, TrophyCondition_TotalServed);
    // The two BestTotal groups are checked apart, so the second may start below the end of the
    // first.
    CheckRising(9, 14, TrophyCondition_BestTotal);
    CheckRising(97, 102, TrophyCondition_BestTotal);
    CheckRising(16, 39, TrophyCondition_ServedType);
    return mErrors.empty();
}

void TrophyDataCheck::CheckCounted(int position)
{
    const TrophyInfo& t = *mTrophies.GetTrophy(position, false);
    // An mLast of 153 means the single item mFirst, so it may be the smaller number: 160 with 153
    // is one item, not a reversed range.
    if (t.mKind == TrophyCondition_ItemsServed && t.mLast != 153 && t.mLast < t.mFirst)
        mErrors.push_back("trophy " + std::to_string(position) + ": item range ends before it starts");
    if (!IsCounted(t.mKind))
        return;
    if (t.mCount <= 0)
        mErrors.push_back("trophy " + std::to_string(position) + " (string " + std::to_string(t.mStringId) +
                          "): no count, earned at once");
    std::string what;
    const int total = TotalFor(position, what);
    std::string line = "trophy " + std::to_string(position) + " kind " + std::to_string(t.mKind) + " \"" +
                       t.mTitle.ToNarrow() + "\": " + std::to_string(t.mCount) + " of " +
                       (total > 0 ? std::to_string(total) : std::string("?")) + " " + what;
    // A threshold equal to the total passes: 1200 of 1200 is within reach, 1201 is not.
    if (total > 0 && t.mCount > total) {
        line += "  TOO HIGH";
        mErrors.push_back("trophy " + std::to_string(position) + ": threshold " + std::to_string(t.mCount) +
                          " is above the play-through's " + std::to_string(total) + " " + what);
    }
    mLines.push_back(line);
}

// A group's thresholds rise with position (for kind 8 only the "All" trophies form a group).
void TrophyDataCheck::CheckRising(int first, int last, int kind)
{
    // Lets the first threshold pass even at 0, which CheckCounted reports instead.
    int previous = -1;
    for (int i = first; i <= last && i < mTrophies.GetTrophyCount(); ++i) {
        const TrophyInfo& t = *mTrophies.GetTrophy(i, false);
        // Trophies outside the group leave previous alone, so its members are compared across the
        // gap.
        if (t.mKind != kind || (kind == TrophyCondition_ServedType && t.mParam != kAllTypes))
            continue;
        if (t.mCount <= previous)
            mErrors.push_back("trophy " + std::to_string(i) + ": threshold " + std::to_string(t.mCount) +
                              " does not rise above the group's " + std::to_string(previous));
        // Moves on after a failure too: of 50, 40, 45 only the 40 is reported.
        previous = t.mCount;
    }
}

// Returns the total for the trophy's kind, 0 when unknown, and sets what to the noun the report
// prints after it.
int TrophyDataCheck::TotalFor(int position, std::string& what) const
{
    const TrophyInfo& t = *mTrophies.GetTrophy(position, false);
    switch (t.mKind) {
    case TrophyCondition_TotalServed: what = "customers"; return mTotals.mCustomers;
    case TrophyCondition_FiveStarLevels: what = "levels of the game"; return mTotals.mLevelsPerGame;
    // mGame indexes a two-element array, so it must be 0 or 1.
    case TrophyCondition_BestTotal: what = "money of the game"; return mTotals.mEarnings[t.mGame];
    case TrophyCondition_ServedType: {
        if (t.mParam == kAllTypes) {
            what = "customers";
            return mTotals.mCustomers;
        }
        const int index = t.mParam - kFirstTypeId;
        what = index >= 0 && index < int(CustomerTypeNames().size()) ? CustomerTypeNames()[size_t(index)] : "?";
        // The keys may come from the summary's text, so case is ignored, which needs a walk
        // through the map instead of a find.
        for (const auto& [name, count] : mTotals.mCustomersByType)
            if (CompareNoCase(name.c_str(), what.c_str()) == 0)
                return count;
        return 0;
    }
    default: {
        what = "items";
        if (mTotals.mItemsByType.empty())
            return 0;
        int sum = 0;
        // A first of 153 marks an unused range, and a last of 153 a range of one item: 20 to 153
        // sums type 20 only, 20 to 22 sums three types.
        for (const auto& [first, last] : {std::pair(t.mFirst, t.mLast), std::pair(t.mFirst2, t.mLast2)})
            for (int type = first; first != 153 && type <= (last == 153 ? first : last); ++type)
                sum += mTotals.mItemsByType.count(type) ? mTotals.mItemsByType.at(type) : 0;
        return sum;
    }
    }
}

// Needs Run() first; before it there is only the heading line.
std::string TrophyDataCheck::Report() const
{
    std::string report = std::string("play-through totals: ") +
                         (mTotals.mMeasured ? "from the level summary" : "estimated from the level plan") + "\n";
    for (const std::string& line : mLines)
        report += line + "\n";
    for (const std::string& error : mErrors)
        report += "FAILED: " + error + "\n";
    return report;
}

} // namespace Kova

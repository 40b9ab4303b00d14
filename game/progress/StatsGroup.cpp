/*
 * Turns a run of string-table entries into headed groups of counter lines, with values taken from
 * a player's items-served counters. ReadStatsGroups walks the entries in id order and hands each
 * "type" to CounterValue, which reads one named item or adds up the ranges of a group counter;
 * SumItemsServed then supplies the "minus" and "plus" corrections. An entry without a "type" opens
 * a new group, so the order of the entries decides which heading a line falls under.
 * MoodPercentage is separate arithmetic on two counts.
 */
#include "game/progress/StatsGroup.h"

#include "game/app/TozzleProfile.h"
#include "game/items/ItemDatabase.h"
#include "game/resources/StringIds.h"
#include "game/resources/StringTableView.h"
#include "OruLib/TextScanner.h"

#include <algorithm>
#include <array>

namespace Kova {

namespace {

struct ItemRange
{
    // Both ends are included, so a single item has the same number twice, as in {258, 258}.
    int mFirst;
    int mLast;
};

/// The items of the group counters "@cups", "@frypacks" and "@bowls".
struct GroupCounter
{
    const char* mName;
    std::vector<ItemRange> mRanges;
};

const std::array<GroupCounter, 3>& GroupCounters()
{
    static const std::array<GroupCounter, 3> counters = {{
        {"cups", {{92, 97}, {98, 99}, {112, 117}}},
        {"frypacks", {{100, 105}, {21, 22}}},
        {"bowls", {{128, 130}, {150, 152}, {258, 258}}},
    }};
    return counters;
}

int ItemsServed(const TozzleProfile& profile, const std::string& name)
{
    return profile.GetItemsServed(GetItemIdByName(name));
}

/// The value a line's "type" names: an item's counter, or '@' and a group counter.
int CounterValue(const TozzleProfile& profile, const std::string& type)
{
    if (type[0] != '@')
        return ItemsServed(profile, type);
    const std::string name = type.substr(1);
    for (const GroupCounter& counter : GroupCounters()) {
        if (DualString(name.c_str()).CompareNoCase(counter.mName) != 0)
            continue;
        int sum = 0;
        for (const ItemRange& range : counter.mRanges)
            for (int item = range.mFirst; item <= range.mLast; ++item)
                sum += profile.GetItemsServed(item);
        return sum;
    }
    // An unknown group counts as 0; a negative value would make ReadStatsGroups take the line for
    // a heading.
    return 0;
}

} // namespace

int SumItemsServed(const StringTableView& strings, int id, const TozzleProfile& profile, const char* attribute)
{
    const std::string names = strings.GetParam(id, attribute);
    if (names.empty())
        return 0;
    // A single name is looked up whole, without passing through the scanner.
    if (names.find(',') == std::string::npos)
        return ItemsServed(profile, names);
    TextScanner scanner(names);
    int sum = 0;
    for (std::string token = scanner.ReadToken(", ", true); !token.empty(); token = scanner.ReadToken(", ", true))
        sum += ItemsServed(profile, token);
    return sum;
}

std::vector<RefHandle<StatsGroup>> ReadStatsGroups(const StringTableView& strings, const TozzleProfile& profile)
{
    std::vector<RefHandle<StatsGroup>> groups;
    for (int id = StringId::kStatsEntryFirst; id <= StringId::kStatsEntryLast; ++id) {
        const std::string type = strings.GetParam(id, "type");
        // -1 stands for "no type" and marks the entry as a heading.
        const int value = type.empty() ? -1 : CounterValue(profile, type);
        if (value < 0) {
            RefHandle<StatsGroup> group(new StatsGroup());
            group->mHeading = strings.Get(id);
            groups.push_back(group);
            continue;
        }
        if (groups.empty())
            continue; // a line before the first heading belongs to no group
        const int minus = SumItemsServed(strings, id, profile, "minus");
        const int plus = SumItemsServed(strings, id, profile, "plus");
        // With 40 served, a "minus" sum of 15 and a "plus" sum of 5, the line shows 30.
        groups.back()->mLines.push_back({strings.Get(id), value - minus + plus});
    }
    // Sorting comes last because lines are added to the group read most recently. The lines inside
    // a group stay in table order.
    std::sort(groups.begin(), groups.end(), [](const RefHandle<StatsGroup>& a, const RefHandle<StatsGroup>& b) {
        return a->mHeading.CompareNoCase(b->mHeading) < 0;
    });
    return groups;
}

int MoodPercentage(int count, int total)
{
    if (total == 0)
        return 0;
    // Adding 0.5 before the cut rounds to the nearest whole: 1 of 8 is 12.5 and gives 13, 1 of 3
    // gives 33. Shares rounded one by one need not add up to 100.
    return static_cast<int>(static_cast<float>(count) * 100.0f / static_cast<float>(total) + 0.5f);
}

} // namespace Kova

#include "game/progress/StatsGroup.h"

#include "game/app/TozzleProfile.h"
#include "game/items/ItemDatabase.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringCheck.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/resources/Localizer.h"
#include "OruLib/TextScanner.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Kova {

namespace {

/// The customer type given to GetServedByMood for every type at once.
constexpr int kAllCustomers = -1000;
/// The best mood row.
constexpr int kBestMood = 5;

struct ItemRange
{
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
    return 0;
}

void AddLine(std::vector<StatsListLine>& out, const DualString& label, const DualString& value, int kind)
{
    out.push_back({label, {value, kind}});
}

} // namespace

int SumItemsServed(const StringTableView& strings, int id, const TozzleProfile& profile, const char* attribute)
{
    const std::string names = strings.GetParam(id, attribute);
    if (names.empty())
        return 0;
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
        groups.back()->mLines.push_back({strings.Get(id), value - minus + plus});
    }
    std::sort(groups.begin(), groups.end(), [](const RefHandle<StatsGroup>& a, const RefHandle<StatsGroup>& b) {
        return a->mHeading.CompareNoCase(b->mHeading) < 0;
    });
    return groups;
}

void AddGroupLines(StatsGroup& group, std::vector<StatsListLine>& out)
{
    if (group.mLines.empty())
        return;
    std::sort(group.mLines.begin(), group.mLines.end(),
              [](const StatsGroup::Line& a, const StatsGroup::Line& b) { return a.mValue > b.mValue; });
    AddLine(out, group.mHeading, DualString(), 2);
    for (const StatsGroup::Line& line : group.mLines)
        AddLine(out, line.mLabel, FormatThousands(line.mValue), 2);
    AddLine(out, DualString(), DualString(), 0);
}

int MoodPercentage(int count, int total)
{
    if (total == 0)
        return 0;
    return static_cast<int>(static_cast<float>(count) * 100.0f / static_cast<float>(total) + 0.5f);
}

void AddMoodBlock(const StringTableView& strings, const TozzleProfile& profile, int type,
                  std::vector<StatsListLine>& out)
{
    int total = 0;
    for (int mood = 0; mood <= kBestMood; ++mood)
        total += profile.GetServedByMood(type, mood, true, false);
    AddLine(out, strings.Get(type >= 0 ? StringId::CustomerName(type) : StringId::kStatsAllCustomers), DualString(),
            0);
    for (int mood = kBestMood; mood >= 0; --mood) {
        const int count = profile.GetServedByMood(type, mood, true, false);
        const DualString value = Localizer::Format(strings.Get(StringId::kStatsMoodRow), FormatThousands(count),
                                                   IntToText(MoodPercentage(count, total)));
        AddLine(out, strings.Get(StringId::StatsMood(mood)), value, 0);
    }
    AddLine(out, strings.Get(StringId::kStatsTotal), FormatThousands(total), 0);
    AddLine(out, DualString(), DualString(), 0);
}

// Without a current player the list shows a blank profile's zeros rather
// than reading through a missing one.
std::vector<StatsListLine> MakeStatisticsLines(const StringTableView& strings, const TozzleProfile* profile)
{
    RefHandle<TozzleProfile> blank;
    if (!profile) {
        blank = new TozzleProfile();
        profile = blank.Get();
    }
    std::vector<StatsListLine> out;
    AddLine(out, strings.Get(StringId::kStatsTitle), DualString(), 0);
    AddLine(out, DualString(), DualString(), 0);
    for (const RefHandle<StatsGroup>& group : ReadStatsGroups(strings, *profile))
        AddGroupLines(*group, out);
    AddLine(out, DualString(), DualString(), 0);
    AddLine(out, strings.Get(StringId::kStatsMoodHeading1), DualString(), 0);
    AddLine(out, strings.Get(StringId::kStatsMoodHeading2), DualString(), 0);
    AddLine(out, DualString(), DualString(), 0);
    for (ResourceId id : gCustomerDisplayOrder)
        AddMoodBlock(strings, *profile, static_cast<int>(id - IMAGE_CUSTOMER_ALIEN_ID), out);
    AddMoodBlock(strings, *profile, kAllCustomers, out);
    return out;
}

} // namespace Kova

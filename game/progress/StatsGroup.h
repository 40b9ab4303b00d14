#pragma once
// The lines of the statistics list: groups of counters described by a run of
// string-table entries (a heading, then lines whose attributes name what they
// count), sorted by heading and by value, followed by blocks of customers
// served per mood.

#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"

#include <vector>

namespace Kova {

class StringTableView;
class TozzleProfile;

/// How a line of the statistics list is drawn beside its label.
struct StatsLine
{
    DualString mValue; ///< value text; empty for headings
    int mKind = 0;     ///< 0 centred or either side of the centre; 2 centre moved right
};

/// A heading with its counter lines.
class StatsGroup : public RefCount
{
public:
    struct Line
    {
        DualString mLabel;
        int mValue = 0;
    };
    ~StatsGroup() override = default;

    DualString mHeading;
    std::vector<Line> mLines;
};

/// The "minus" or "plus" sum of an entry: the items-served counters of the
/// item names it lists (one name, or names separated by commas and spaces).
int SumItemsServed(const StringTableView& strings, int id, const TozzleProfile& profile, const char* attribute);
/// The groups of the entries, sorted by heading without regard to case; a
/// line before the first heading is dropped.
std::vector<RefHandle<StatsGroup>> ReadStatsGroups(const StringTableView& strings, const TozzleProfile& profile);
/// Share of count in total in whole percent, halves up; 0 for no total.
int MoodPercentage(int count, int total);

} // namespace Kova

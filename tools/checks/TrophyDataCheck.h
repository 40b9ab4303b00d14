#pragma once
// Checks the trophy data of the string table: the table builds, every
// counted trophy has a threshold, thresholds rise within their groups, and
// each threshold is within what one play-through of both adventures brings.
// Used by tools/stringcheck and its test.

#include <map>
#include <string>
#include <vector>

namespace Kova {

class TrophyMgr;

/// What one play-through of both adventures brings; 0 or empty where unknown.
struct PlayThroughTotals
{
    /// Read from the level summary (docs/levels.txt); false: estimated from the level plan.
    bool mMeasured = false;
    /// Adventure customers of both games.
    int mCustomers = 0;
    /// Adventure customers of both games by customer type name.
    std::map<std::string, int> mCustomersByType;
    /// Adventure levels of one game.
    int mLevelsPerGame = 0;
    /// Earnings of one play-through by game (money); 0 unknown.
    int mEarnings[2] = {0, 0};
    /// Items ordered in both games by item type; empty when unknown.
    std::map<int, int> mItemsByType;
};

/// The totals estimated from the level plan's stage table: customers per
/// level rising by stage, each type from the stage that brings it on.
PlayThroughTotals EstimatePlayThroughTotals();
/// Reads the sums the level summary gives ("Customers over the Adventure
/// levels: base game N, second game M", the customers-by-type lists and
/// the level counts); false, with totals unchanged, when it has no customer sum.
[[nodiscard]] bool ReadPlayThroughTotals(const std::string& summary, PlayThroughTotals& totals);

/// Runs the rules over a built table.
class TrophyDataCheck
{
public:
    TrophyDataCheck(TrophyMgr& trophies, const PlayThroughTotals& totals);
    /// True when no rule failed.
    [[nodiscard]] bool Run();
    /// One line per counted trophy (threshold beside its total), then the failures.
    std::string Report() const;
    const std::vector<std::string>& GetErrors() const { return mErrors; }

private:
    void CheckCounted(int position);
    void CheckRising(int first, int last, int kind);
    int TotalFor(int position, std::string& what) const;

    TrophyMgr& mTrophies;
    PlayThroughTotals mTotals;
    std::vector<std::string> mLines;
    std::vector<std::string> mErrors;
};

} // namespace Kova

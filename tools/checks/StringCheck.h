#pragma once

// Checks a loaded string table against the inventory of reads (StringReads.h)
// and the rules the game's readers rely on: every read entry exists and has a
// text, its attributes are present and well formed, its %s arguments match
// the caller, customer type names are known, and the list-shaped runs (rank
// titles, credit lines, tutorial variants, help pages) end where their readers
// stop. Used by tools/stringcheck and its tests.

#include "game/resources/StringTableView.h"
#include "tools/checks/StringReads.h"

#include <functional>
#include <string>
#include <vector>

namespace Kova {

// The outcome of one row of the inventory.
struct StringRowStatus
{
    const StringRead* mRead = nullptr;
    std::vector<std::string> mErrors;
};

// Runs every check once.
class StringCheck
{
public:
    explicit StringCheck(const StringTableView& table);

    // Names an item of the item database; without one, item names are only
    // checked for their form.
    void SetItemNameCheck(std::function<bool(const std::string&)> isItemName);
    // Checks the inventory rows and the rules; true when nothing failed.
    [[nodiscard]] bool Run();
    // Status of each inventory row, in the inventory's order.
    const std::vector<StringRowStatus>& GetRows() const { return mRows; }
    // Failures of the rules that span several rows.
    const std::vector<std::string>& GetRuleErrors() const { return mRuleErrors; }
    // The table with one status line per row, then the rule failures.
    std::string Report() const;

private:
    void CheckRow(StringRowStatus& row);
    void CheckEntry(const StringRead& read, int index, std::vector<std::string>& errors);
    void CheckText(const StringRead& read, int index, std::vector<std::string>& errors);
    void CheckAttributes(const StringRead& read, int index, std::vector<std::string>& errors);
    void CheckNamedId(int index, std::vector<std::string>& errors);
    bool CheckValue(const std::string& kind, const std::string& value, std::string& why) const;
    void CheckRankList(int first, int last);
    void CheckCreditLines();
    void CheckTutorialIds();
    void CheckHelpPages();
    void CheckTypeTrophies();
    void RuleError(std::string message);

    const StringTableView& mTable;
    std::function<bool(const std::string&)> mIsItemName;
    std::vector<StringRowStatus> mRows;
    std::vector<std::string> mRuleErrors;
    std::vector<std::string> mNamedIds;  // ids of the named entries, lower-cased
};

// The customer type names of the customer files and the trophy keys, by type.
const std::vector<std::string>& CustomerTypeNames();

} // namespace Kova

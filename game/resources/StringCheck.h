#pragma once

// Checks a loaded string table against the inventory of reads (StringReads.h)
// and the rules the game's readers rely on: every read entry exists and has a
// text, its attributes are present and well formed, its %s arguments match
// the caller, customer type names are known, and the list-shaped runs (rank
// titles, credit lines, tutorial variants, help pages) end where their readers
// stop. Used by tools/stringcheck and its tests.

#include "KovaAppFramework/resources/Localizer.h"
#include "OruLib/DualString.h"
#include "game/resources/StringReads.h"

#include <functional>
#include <string>
#include <vector>

namespace Kova {

// Read access to a string table, as the game reads it.
class StringTableView
{
public:
    virtual ~StringTableView() = default;
    // Number of entries.
    virtual int GetCount() const = 0;
    // Text of an entry; empty out of range.
    virtual DualString Get(int index) const = 0;
    // Stored id of an entry; empty out of range.
    virtual std::string GetId(int index) const = 0;
    // Text of an attribute (any case of the name); empty when absent.
    virtual std::string GetParam(int index, const char* name) const = 0;
};

// A loaded Localizer (the game's table is GameStrings::Instance()) as the checker reads it.
class LocalizerView : public StringTableView
{
public:
    explicit LocalizerView(const Localizer& table) : mTable(table) {}
    int GetCount() const override { return mTable.GetCount(); }
    DualString Get(int index) const override;
    std::string GetId(int index) const override;
    std::string GetParam(int index, const char* name) const override;

private:
    const Localizer& mTable;
};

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

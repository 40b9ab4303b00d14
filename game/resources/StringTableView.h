#pragma once

// The string table as its readers see it: the game reads its own table
// through LocalizerView; the data checker and the tests read altered or
// hand-made tables through the same interface.

#include "KovaAppFramework/resources/Localizer.h"
#include "OruLib/DualString.h"

#include <string>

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

// A loaded Localizer (the game's table is GameStrings::Instance()) as the game and the data checker read it.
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

} // namespace Kova

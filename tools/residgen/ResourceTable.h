#pragma once

#include <string>
#include <vector>

namespace ResidGen {

// One row of the id table; its position among the rows is its id.
struct ResourceRow {
    std::string mName;    // id string, also the name of its global
    std::string mGroup;   // manifest group that brings it
    std::string mKind;    // "image", "font" or "sound"
};

// One group's contiguous run of ids.
struct ResourceGroup {
    std::string mName;
    int mFirst = 0;
    int mCount = 0;
};

// The id table read and checked, and the C++ written from it.
class ResourceTable {
public:
    // Reads and checks the table; on failure `error` names the file and line.
    [[nodiscard]] bool Load(const std::string& path, std::string& error);

    // The header: id constants, global declarations, group functions.
    std::string WriteHeader() const;
    // The source: globals, id strings, slots, fetch lists, extract functions.
    std::string WriteSource() const;

private:
    [[nodiscard]] bool CheckRow(const ResourceRow& row, std::string& why) const;
    [[nodiscard]] bool AddRow(const ResourceRow& row, std::string& why);
    [[nodiscard]] bool CheckUnique(std::string& why) const;
    std::vector<int> FetchOrder(const ResourceGroup& group) const;
    std::string WriteGlobals() const;
    std::string WriteNames() const;
    std::string WriteSlots() const;
    std::string WriteGroups() const;

    std::vector<ResourceRow> mRows;
    std::vector<ResourceGroup> mGroups;
};

} // namespace ResidGen

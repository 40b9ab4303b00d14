#pragma once
// The resource table: one tab-separated row per resource, in id order.
//
//   id <TAB> group <TAB> kind [<TAB> path [<TAB> recipe]]
//
// Lines starting with '#' and blank lines are comments. The position of a row
// among the id rows is its resource id. Rows whose id and group are "-" name
// a file by path only (pictures that data files name directly); they follow
// the id rows. The recipe is space-separated key=value words; its first word
// says which generator makes the file (font=, synth=, art=).

#include <map>
#include <string>
#include <vector>

namespace DataTable {

// One row of the table.
struct Row {
    int mLine = 0;         // line number in the file, from 1
    int mId = -1;          // resource id, -1 for a path-only row
    std::string mName;     // id string, "-" for a path-only row
    std::string mGroup;    // resource group, "-" for a path-only row
    std::string mKind;     // image, font, sound
    std::string mPath;     // file path relative to the data folder; may be empty
    std::string mRecipe;   // recipe words as written
    std::map<std::string, std::string> mWords; // the recipe's key=value words

    // True when the row names a file path only, with no id.
    [[nodiscard]] bool IsPathOnly() const { return mId < 0; }
    // True when the path is "!ref:" + another font's id (a copy of a font loaded earlier).
    [[nodiscard]] bool IsFontRef() const { return mPath.rfind("!ref:", 0) == 0; }
    // The id a "!ref:" path names.
    [[nodiscard]] std::string RefTarget() const { return IsFontRef() ? mPath.substr(5) : std::string(); }
    // The recipe word's value, or the fallback when absent.
    [[nodiscard]] std::string Word(const std::string& key, const std::string& fallback = "") const;
};

// The whole table, checked: known kinds, unique ids and paths, each group's
// ids in one run, well-formed recipe words.
class ResourceTable {
public:
    // Reads and checks the table; false with "file:line: reason" in error.
    [[nodiscard]] bool Load(const std::string& path, std::string& error);
    // Same, from text already in memory; name is used in messages.
    [[nodiscard]] bool Parse(const std::string& text, const std::string& name, std::string& error);

    // Every row, id rows first, in table order.
    [[nodiscard]] const std::vector<Row>& Rows() const { return mRows; }
    // Number of id rows.
    [[nodiscard]] int IdCount() const { return mIdCount; }
    // The group names in the order their runs appear.
    [[nodiscard]] const std::vector<std::string>& Groups() const { return mGroups; }
    // The row of an id string, or null.
    [[nodiscard]] const Row* Find(const std::string& name) const;

private:
    [[nodiscard]] bool AddRow(Row row, std::string& why);

    std::vector<Row> mRows;
    std::vector<std::string> mGroups;
    std::map<std::string, size_t> mByName;
    std::map<std::string, int> mByPath;
    int mIdCount = 0;
};

// Splits recipe words "a=1 b=2" into out; false with the reason on a word
// without '=', an empty key or a key given twice.
[[nodiscard]] bool ParseRecipeWords(const std::string& text, std::map<std::string, std::string>& out,
                                    std::string& why);

} // namespace DataTable

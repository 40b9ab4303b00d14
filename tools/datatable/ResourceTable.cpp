/*
 * Reads a tab-separated resource table into rows and refuses it at the first bad line, with the
 * source name, line number and reason. Load reads the file and hands its text to Parse, which
 * passes each line through ParseLine, for what the line shows by itself, and then AddRow, for what
 * depends on the rows before it. Rows with an id come first and are numbered in table order, so an
 * id is also the row's index in mRows.
 */
#include "ResourceTable.h"

#include <fstream>
#include <set>
#include <sstream>

namespace DataTable {

namespace {

// Empty fields are kept: n tabs give n + 1 fields, so a row can leave its path column empty and
// still have a recipe after it.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsName(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!IsNameChar(c))
            return false;
    return true;
}

// Paths go into build commands and the pak: relative, no "..", plain characters only.
bool IsSafePath(const std::string& path)
{
    // The trailing slash has to be caught here, because getline below gives no empty last part for
    // "a/". An empty part in the middle, as in "a//b", is found by the loop.
    if (path.empty() || path.front() == '/' || path.back() == '/')
        return false;
    for (char c : path)
        if (!IsNameChar(c) && c != '/' && c != '.' && c != '-')
            return false;
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

bool ParseLine(const std::string& line, Row& row, std::string& why)
{
    const std::vector<std::string> f = SplitTabs(line);
    if (f.size() < 3 || f.size() > 5) {
        why = "expected 3 to 5 tab-separated columns, found " + std::to_string(f.size());
        return false;
    }
    row.mName = f[0];
    row.mGroup = f[1];
    row.mKind = f[2];
    // The last two columns may be left out and then read as empty.
    row.mPath = f.size() > 3 ? f[3] : "";
    row.mRecipe = f.size() > 4 ? f[4] : "";
    static const std::set<std::string> kKinds = {"image", "font", "sound"};
    if (!kKinds.count(row.mKind)) {
        why = "unknown kind '" + row.mKind + "' (image, font or sound)";
        return false;
    }
    // A font reference skips the path check, which would refuse the '!' and ':' of its prefix.
    // Whether its target exists is left to AddRow, which knows the earlier rows.
    if (row.IsFontRef()) {
        if (row.mKind != "font" || !IsName(row.RefTarget())) {
            why = "'!ref:' needs a font row and a font id after it";
            return false;
        }
    } else if (!row.mPath.empty() && !IsSafePath(row.mPath)) {
        why = "bad file path '" + row.mPath + "' (relative, letters, digits, _ . - and /)";
        return false;
    }
    return ParseRecipeWords(row.mRecipe, row.mWords, why);
}

} // namespace

std::string Row::Word(const std::string& key, const std::string& fallback) const
{
    // The fallback is for a missing key only: a recipe word "pad=" gives the empty string.
    const auto it = mWords.find(key);
    return it == mWords.end() ? fallback : it->second;
}

// Words are split at white space, so a value cannot contain a space. The first '=' ends the key,
// so "a=b=c" gives key a with value b=c. The words are added to what out already holds; a key
// present before the call counts as given twice, and on failure the words read so far remain.
bool ParseRecipeWords(const std::string& text, std::map<std::string, std::string>& out, std::string& why)
{
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            why = "recipe word without key=value: '" + word + "'";
            return false;
        }
        if (!out.emplace(word.substr(0, eq), word.substr(eq + 1)).second) {
            why = "recipe key '" + word.substr(0, eq) + "' given twice";
            return false;
        }
    }
    return true;
}

// A refused row can leave its path or name in the lookup maps, so a table is not to be used after
// a false; Parse drops it.
bool ResourceTable::AddRow(Row row, std::string& why)
{
    // Both columns must be '-'. A single '-' is refused below, as it is not a name character.
    const bool pathOnly = row.mName == "-" && row.mGroup == "-";
    if (!pathOnly && (!IsName(row.mName) || !IsName(row.mGroup))) {
        why = "id and group must be letters, digits and '_' (or both '-' for a file named by path)";
        return false;
    }
    // The two counts are equal as long as no row named by path was added. After three id rows and
    // one path row they are 3 and 4, and another id row is refused.
    if (!pathOnly && mIdCount != int(mRows.size())) {
        why = "id row after the rows named by path; ids must come first";
        return false;
    }
    if (pathOnly && row.mPath.empty()) {
        why = "a row named by path needs its path";
        return false;
    }
    if (row.IsFontRef()) {
        // This row is not in the name map yet, so it cannot refer to itself or to a later row. A
        // target that is itself a reference is refused too, so a reference is resolved in one
        // step.
        const Row* target = Find(row.RefTarget());
        if (!target || target->mKind != "font" || target->IsFontRef()) {
            why = "'" + row.mPath + "' must name a font file row earlier in the table";
            return false;
        }
    } else if (!row.mPath.empty() && !mByPath.emplace(row.mPath, row.mLine).second) {
        // The failed emplace left the earlier entry in place, so the lookup gives the line that
        // used the path first.
        why = "file path '" + row.mPath + "' already used on line " + std::to_string(mByPath[row.mPath]);
        return false;
    }
    if (!pathOnly) {
        // The index stored is the one the row gets from push_back at the end, so no row may be
        // added in between.
        if (!mByName.emplace(row.mName, mRows.size()).second) {
            why = "id '" + row.mName + "' already defined on line " + std::to_string(mRows[mByName[row.mName]].mLine);
            return false;
        }
        // The rows of a group must stand together: groups A, A, B are fine, but another A after B
        // is refused. mGroups thus lists each group once, in table order.
        if (mGroups.empty() || mGroups.back() != row.mGroup) {
            for (const std::string& g : mGroups)
                if (g == row.mGroup) {
                    why = "id '" + row.mName + "' is outside its group's run: group '" + row.mGroup +
                          "' ended earlier";
                    return false;
                }
            mGroups.push_back(row.mGroup);
        }
        row.mId = mIdCount++;
    }
    mRows.push_back(std::move(row));
    return true;
}

bool ResourceTable::Parse(const std::string& text, const std::string& name, std::string& error)
{
    // Rows go into a new table that replaces this one after the last line has passed, so a failed
    // parse leaves the old contents as they were.
    ResourceTable fresh;
    std::istringstream in(text);
    std::string line;
    // Blank lines and remarks are counted too, so the number in an error matches the line in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        Row row;
        // Set before AddRow, since later duplicates quote this line number in their message.
        row.mLine = number;
        std::string why;
        if (!ParseLine(line, row, why) || !fresh.AddRow(std::move(row), why)) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
    }
    *this = std::move(fresh);
    return true;
}

bool ResourceTable::Load(const std::string& path, std::string& error)
{
    // Binary mode passes the bytes through unchanged; Parse removes the '\r' of Windows line ends
    // itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

// Gives null for an unknown name, and rows named by path are not found here. The pointer leads
// into mRows, so do not keep it over another Parse or Load.
const Row* ResourceTable::Find(const std::string& name) const
{
    const auto it = mByName.find(name);
    return it == mByName.end() ? nullptr : &mRows[it->second];
}

} // namespace DataTable

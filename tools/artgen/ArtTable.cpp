#include "ArtTable.h"

#include <set>
#include <sstream>

namespace ArtGen {

namespace {

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return cells;
        start = tab + 1;
    }
}

bool SafeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
}

// One image row into a recipe; the reason in why when it is bad.
bool ParseImageRow(const std::vector<std::string>& cells, Recipe& row, std::string& why)
{
    if (cells.size() != 5) {
        why = "an image row needs 5 tab-separated columns (id, group, kind, path, recipe)";
        return false;
    }
    if (!IsSafeImagePath(row.mPath)) {
        why = "path '" + row.mPath + "' must be a relative images/....png path";
        return false;
    }
    if (!row.ParseWords(cells[4]) || !row.ReadGrid()) {
        why = row.mError;
        return false;
    }
    return true;
}

} // namespace

bool IsSafeImagePath(const std::string& path)
{
    if (path.size() < 12 || path.size() > 200 || path.compare(0, 7, "images/") != 0 ||
        path.compare(path.size() - 4, 4, ".png") != 0)
        return false;
    for (char c : path)
        if (!SafeChar(c))
            return false;
    std::istringstream in(path);
    std::string segment;
    while (std::getline(in, segment, '/'))
        if (segment.empty() || segment == "." || segment == "..")
            return false;
    return path.back() != '/';
}

bool ReadArtTable(const std::string& text, std::vector<Recipe>& rows, std::string& error)
{
    std::vector<Recipe> parsed;
    std::set<std::string> ids, paths;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool pathOnlySeen = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> cells = SplitTabs(line);
        std::string why;
        const bool pathOnly = !cells.empty() && cells[0] == "-";
        if (cells.size() < 3)
            why = "expected at least 3 tab-separated columns";
        else if (pathOnlySeen && !pathOnly)
            why = "id rows must all come before the path-only rows marked '-'";
        else if (cells[2] == "image") {
            Recipe row(cells[0], cells[1], cells.size() > 3 ? cells[3] : "", lineNumber);
            if (ParseImageRow(cells, row, why)) {
                if (!pathOnly && !ids.insert(row.mId).second)
                    why = "duplicate id " + row.mId;
                else if (!paths.insert(row.mPath).second)
                    why = "duplicate path " + row.mPath;
                else
                    parsed.push_back(row);
            }
        } else if (pathOnly)
            why = "a path-only row must be of kind image";
        pathOnlySeen = pathOnlySeen || pathOnly;
        if (!why.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
    }
    rows.swap(parsed);
    return true;
}

} // namespace ArtGen

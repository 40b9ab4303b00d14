/*
 * Turns the resource table's text into the list of pictures to draw. ReadArtTable has the shared
 * table reader check the text, passes over rows that are not pictures or that another tool makes,
 * and sends the rest through ParseImageRow, where the path is checked before the recipe is parsed.
 * The rows gather in a local list that replaces the caller's only at the end, so a failed read
 * leaves the caller's list as it was.
 */
#include "ArtTable.h"

#include "tools/datatable/ResourceTable.h"

#include <filesystem>
#include <sstream>

namespace ArtGen {

namespace {

bool SafeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
}

// What drawing needs of a row the table itself accepted: an image file below
// images/ and recipe words that make a picture; the reason in why when not.
bool ParseImageRow(const DataTable::Row& source, Recipe& row, std::string& why)
{
    // ReadArtTable lets a path-only row of any kind through, so a wrong kind is caught here.
    if (source.IsPathOnly() && source.mKind != "image") {
        why = "a path-only row must be of kind image";
        return false;
    }
    if (source.mRecipe.empty()) {
        why = "an image row needs 5 tab-separated columns (id, group, kind, path, recipe)";
        return false;
    }
    if (!IsSafeImagePath(row.mPath)) {
        why = "path '" + row.mPath + "' must be a relative images/....png path";
        return false;
    }
    // The grid is read from the parsed words, so ParseWords must come first; whichever step fails
    // leaves its reason in mError.
    if (!row.ParseWords(source.mRecipe) || !row.ReadGrid()) {
        why = row.mError;
        return false;
    }
    return true;
}

} // namespace

bool IsMadeElsewhere(const std::string& recipe)
{
    return recipe.compare(0, 5, "made=") == 0;
}

bool IsSafeImagePath(const std::string& path)
{
    // Twelve is "images/" plus one character plus ".png". Testing the size first also keeps size()
    // - 4 from wrapping below zero.
    if (path.size() < 12 || path.size() > 200 || path.compare(0, 7, "images/") != 0 ||
        path.compare(path.size() - 4, 4, ".png") != 0)
        return false;
    for (char c : path)
        if (!SafeChar(c))
            return false;
    std::istringstream in(path);
    std::string segment;
    // Splitting at '/' catches what the character test lets pass: "images//a.png" gives an empty
    // segment and "images/../a.png" gives "..".
    while (std::getline(in, segment, '/'))
        if (segment.empty() || segment == "." || segment == "..")
            return false;
    return path.back() != '/';
}

bool ReadArtTable(const std::string& text, const std::string& name, std::vector<Recipe>& rows,
                  std::string& error)
{
    DataTable::ResourceTable table;
    if (!table.Parse(text, name, error))
        return false;
    std::vector<Recipe> parsed;
    for (const DataTable::Row& source : table.Rows()) {
        if (source.mKind != "image" && !source.IsPathOnly())
            continue;
        if (IsMadeElsewhere(source.mRecipe))
            continue;
        Recipe row(source.mName, source.mGroup, source.mPath, source.mLine);
        row.mTableDir = std::filesystem::path(name).parent_path().string();
        std::string why;
        if (!ParseImageRow(source, row, why)) {
            error = name + ":" + std::to_string(source.mLine) + ": " + why;
            return false;
        }
        parsed.push_back(std::move(row));
    }
    rows.swap(parsed);
    return true;
}

} // namespace ArtGen

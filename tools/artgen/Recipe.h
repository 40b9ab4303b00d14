// Recipe: one picture row of the resource table, as the picture generator
// reads it: the id, the file path and the "key=value" words of the recipe.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ArtGen {

// A colour with components 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// One picture row; getters record the first problem in mError so that a
// bad recipe stops the build with its table line instead of drawing a blank.
class Recipe {
public:
    Recipe() = default;
    Recipe(std::string id, std::string group, std::string path, int line)
        : mId(std::move(id)), mGroup(std::move(group)), mPath(std::move(path)), mLine(line)
    {
    }

    std::string mId;        // id string, or "-" for a picture named by path only
    std::string mGroup;     // resource group, "-" for path-only rows
    std::string mPath;      // file path relative to the data folder
    int mLine = 0;          // line in the table, for messages
    std::string mTableDir;  // folder of the table: files a recipe names are read relative to it
    std::map<std::string, std::string> mValues;
    mutable std::string mError;
    mutable std::set<std::string> mUsed; // keys a drawing has read

    // The picture's kind ("art" word).
    const std::string& Kind() const;
    // Cell size and grid: size=WxH is one cell; the file is cols*W x rows*H.
    int CellW() const { return mCellW; }
    int CellH() const { return mCellH; }
    int Cols() const { return mCols; }
    int Rows() const { return mRows; }
    int Cells() const { return mCols * mRows; }

    bool Has(const std::string& key) const
    {
        mUsed.insert(key);
        return mValues.count(key) != 0;
    }
    // Text value; a missing required key is an error.
    std::string Str(const std::string& key) const;
    std::string Str(const std::string& key, const std::string& fallback) const;
    double Num(const std::string& key, double fallback) const;
    int Int(const std::string& key, int fallback) const;
    // Colour written as RRGGBB.
    Rgb Color(const std::string& key, const std::string& fallback) const;
    Rgb Color(const std::string& key) const;
    // Comma list of texts.
    std::vector<std::string> List(const std::string& key) const;

    // Parses the recipe words of a row; false with mError on a bad word.
    [[nodiscard]] bool ParseWords(const std::string& words);
    // Reads size, cols and rows; false with mError when absent or out of range.
    [[nodiscard]] bool ReadGrid();

    void Fail(const std::string& why) const;
    // The first key no drawing read (a typo or a stale parameter), or "".
    std::string UnusedKey() const;

private:
    int mCellW = 0, mCellH = 0, mCols = 1, mRows = 1;
};

// Parses "RRGGBB" (no '#'); false when malformed.
[[nodiscard]] bool ParseRgb(const std::string& text, Rgb& out);

} // namespace ArtGen

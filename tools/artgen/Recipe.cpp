/*
 * Turns the key=value words of one recipe into typed values and keeps the first problem as text
 * instead of throwing. ParseWords fills mValues, ReadGrid then takes the cell size and grid from
 * it, and a drawing pulls its own parameters through the typed getters. Those getters note the key
 * in mUsed even when it is absent, and UnusedKey compares that set with mValues, so it tells
 * something only after the drawing has run. A getter that meets bad text still returns a usable
 * value, so the caller has to look at mError.
 */
#include "Recipe.h"

#include <cstdlib>
#include <sstream>

namespace ArtGen {

namespace {

bool ParseInt(const std::string& text, int& out)
{
    // Nine characters at most keep the value within a 32-bit int, so atoi cannot overflow.
    if (text.empty() || text.size() > 9)
        return false;
    size_t i = text[0] == '-' ? 1 : 0;
    // A lone "-" has no digits.
    if (i == text.size())
        return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    out = std::atoi(text.c_str());
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool ParseRgb(const std::string& text, Rgb& out)
{
    if (text.size() != 6)
        return false;
    double v[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        // Two hex digits make 0 to 255, scaled to 0..1: "FF8000" gives 1, about 0.502 and 0.
        v[i] = (hi * 16 + lo) / 255.0;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

void Recipe::Fail(const std::string& why) const
{
    // Later problems are often consequences of the first, so only that one is kept.
    if (mError.empty())
        mError = why;
}

const std::string& Recipe::Kind() const
{
    // The result is a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    const auto it = mValues.find("art");
    return it == mValues.end() ? none : it->second;
}

std::string Recipe::UnusedKey() const
{
    // Words the manifest, the reader or the data checker use rather than the
    // drawing (shared=NAME marks rows meant to draw the same picture).
    static const std::set<std::string> kShared = {"art",        "size", "cols", "rows",  "anchor", "flags",
                                                  "framedelay", "anim", "note", "shared"};
    // The map is sorted, so the key returned is the first in alphabetical order, not in recipe
    // order.
    for (const auto& [key, value] : mValues)
        if (!kShared.count(key) && !mUsed.count(key))
            return key;
    return {};
}

std::string Recipe::Str(const std::string& key) const
{
    mUsed.insert(key);
    const auto it = mValues.find(key);
    if (it == mValues.end()) {
        Fail("missing parameter '" + key + "'");
        return {};
    }
    return it->second;
}

std::string Recipe::Str(const std::string& key, const std::string& fallback) const
{
    mUsed.insert(key);
    const auto it = mValues.find(key);
    return it == mValues.end() ? fallback : it->second;
}

double Recipe::Num(const std::string& key, double fallback) const
{
    mUsed.insert(key);
    const auto it = mValues.find(key);
    if (it == mValues.end())
        return fallback;
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    // strtod stops at the first character it cannot use, so "3px" leaves end on the "p"; empty
    // text leaves it on the terminator and needs its own test.
    if (it->second.empty() || *end != 0) {
        Fail("parameter '" + key + "' is not a number: " + it->second);
        return fallback;
    }
    return v;
}

int Recipe::Int(const std::string& key, int fallback) const
{
    mUsed.insert(key);
    const auto it = mValues.find(key);
    if (it == mValues.end())
        return fallback;
    int v = 0;
    if (!ParseInt(it->second, v)) {
        Fail("parameter '" + key + "' is not an integer: " + it->second);
        return fallback;
    }
    return v;
}

Rgb Recipe::Color(const std::string& key, const std::string& fallback) const
{
    Rgb c;
    const std::string text = Str(key, fallback);
    // On failure c keeps its zeros, so the drawing goes on in black.
    if (!ParseRgb(text, c))
        Fail("parameter '" + key + "' is not a colour RRGGBB: " + text);
    return c;
}

Rgb Recipe::Color(const std::string& key) const
{
    if (!Has(key)) {
        Fail("missing parameter '" + key + "'");
        return {};
    }
    // The key is present here, so the fallback is never used.
    return Color(key, "000000");
}

std::vector<std::string> Recipe::List(const std::string& key) const
{
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(Str(key, ""));
    // "a,,b" gives an empty middle item, while a trailing comma adds none; an absent key gives an
    // empty list.
    while (std::getline(in, item, ','))
        out.push_back(item);
    return out;
}

bool Recipe::ParseWords(const std::string& words)
{
    std::istringstream in(words);
    std::string word;
    while (in >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            Fail("recipe word without key=value: '" + word + "'");
            return false;
        }
        const std::string key = word.substr(0, eq);
        if (mValues.count(key)) {
            Fail("parameter '" + key + "' given twice");
            return false;
        }
        // The split is at the first '=', so a value may hold more of them or be empty.
        mValues[key] = word.substr(eq + 1);
    }
    if (Kind().empty()) {
        Fail("recipe does not start with art=<kind>");
        return false;
    }
    return true;
}

bool Recipe::ReadGrid()
{
    const std::string size = Str("size");
    const size_t x = size.find('x');
    if (x == std::string::npos || !ParseInt(size.substr(0, x), mCellW) ||
        !ParseInt(size.substr(x + 1), mCellH)) {
        Fail("size must be WxH: '" + size + "'");
        return false;
    }
    mCols = Int("cols", 1);
    mRows = Int("rows", 1);
    if (mCellW < 1 || mCellH < 1 || mCellW > 2048 || mCellH > 2048 || mCols < 1 || mRows < 1 ||
        mCols * mCellW > 4096 || mRows * mCellH > 4096) {
        Fail("size or cells out of range (cells up to 2048, whole picture up to 4096)");
        return false;
    }
    // A malformed cols or rows falls back to 1 and passes the range test; the recorded error still
    // makes the result false.
    return mError.empty();
}

} // namespace ArtGen

/*
 * Converts a text of control points to a spline file: Convert reads the whole text, ParsePoints
 * checks it line by line, and the path is saved only if every line passed. Errors gain detail on
 * the way up, first the line number and then the file name.
 */
#include "MkSpline.h"

#include "OruLib/SplinePath.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace MkSpline {

namespace {

bool ParseValue(std::istringstream& in, float& value)
{
    std::string word;
    if (!(in >> word))
        return false;
    // The whole word has to be a number, so "1.5x" fails. strtod also accepts "nan" and "inf",
    // hence the finite test, and the range is checked before narrowing to float.
    char* end = nullptr;
    const double parsed = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || !std::isfinite(parsed) ||
        std::fabs(parsed) > double(Kova::SplinePath::kMaxCoordinate))
        return false;
    value = float(parsed);
    return true;
}

std::string LineError(int line, const char* reason)
{
    return "line " + std::to_string(line) + ": " + reason;
}

} // namespace

bool ParsePoints(const std::string& text, Kova::SplinePath& path, std::string& error)
{
    Kova::SplinePath parsed;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string first;
        if (!(in >> first) || first[0] == '#')
            continue;
        // A fresh stream, because the peek for blank and comment lines has already taken the first
        // word from the other.
        std::istringstream values(line);
        float x = 0.0f, y = 0.0f;
        std::string rest;
        // A third word makes the line malformed: "10 20" passes, "10 20 5" does not.
        if (!ParseValue(values, x) || !ParseValue(values, y) || (values >> rest)) {
            error = LineError(number, "expected two finite numbers \"x y\" within the reader's range");
            return false;
        }
        // Tested before adding, so exactly kMaxPoints points are still accepted.
        if (parsed.PointCount() >= kMaxPoints) {
            error = LineError(number, "too many points");
            return false;
        }
        parsed.AddPoint(x, y, -1);
    }
    if (parsed.PointCount() < 2) {
        error = "a spline needs at least two points";
        return false;
    }
    path = parsed;
    return true;
}

bool Convert(const std::string& textPath, const std::string& splinePath, std::string& error)
{
    std::ifstream in(textPath, std::ios::binary);
    if (!in) {
        error = "cannot read " + textPath;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Kova::SplinePath path;
    if (!ParsePoints(text.str(), path, error)) {
        error = textPath + ": " + error;
        return false;
    }
    if (!path.Save(splinePath)) {
        error = "cannot write " + splinePath;
        return false;
    }
    return true;
}

} // namespace MkSpline

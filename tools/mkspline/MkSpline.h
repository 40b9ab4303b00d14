#pragma once
// Reading control points written as text: one "x y" pair per line, blank
// lines and lines starting with '#' ignored. The points become a spline path
// that the game's own reader loads.

#include <string>

namespace Kova {
class SplinePath;
}

namespace MkSpline {

/// Most control points a text may hold: far more than any belt needs.
constexpr int kMaxPoints = 4096;

/// Parses the text into the path (replacing its points); false with
/// "line N: reason" in error for a malformed line, a value that is not finite
/// or beyond the reader's range, or fewer than two points.
[[nodiscard]] bool ParsePoints(const std::string& text, Kova::SplinePath& path, std::string& error);

/// Reads the text file and writes the spline file; false with the reason.
[[nodiscard]] bool Convert(const std::string& textPath, const std::string& splinePath, std::string& error);

} // namespace MkSpline

// The conveyor belt's band: the rubber belt between two steel rails that the
// items ride on, drawn along the very points the game samples from the belt's
// control points (tools/mkspline writes the same points into levels/belt.spl),
// so the band lies under the items wherever they are.
#include "Kinds.h"

#include "MkSpline.h"
#include "OruLib/PathPolyline.h"
#include "OruLib/SplinePath.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ArtGen {

namespace {

constexpr double kBandWidth = 36;  // the rubber surface
constexpr double kRailWidth = 5;   // each steel rail beside it
constexpr int kSlatStep = 14;      // points between two slats across the belt
const Rgb kRubber = Hex(0x3C4148), kSlat = Hex(0x565D66), kRail = Hex(0xB8C2CC), kRailEdge = Hex(0x4A525C);

// A control-point file below splines/ in the table's folder; nothing else is read.
bool IsSafePointsPath(const std::string& path)
{
    if (path.compare(0, 8, "splines/") != 0 || path.size() < 13 || path.compare(path.size() - 4, 4, ".txt") != 0)
        return false;
    for (size_t i = 8; i < path.size(); ++i) {
        const char c = path[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              (c == '.' && i == path.size() - 4)))
            return false;
    }
    return true;
}

// The sampled belt, as the game builds it from the spline file; false with
// the recipe's error when the points cannot be read.
bool LoadBeltPoints(const Recipe& r, Kova::PathPolyline& points)
{
    const std::string name = r.Str("belt");
    if (!IsSafePointsPath(name)) {
        r.Fail("belt must name a splines/NAME.txt file: '" + name + "'");
        return false;
    }
    const std::string file = r.mTableDir.empty() ? name : r.mTableDir + "/" + name;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        r.Fail("cannot read " + file);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Kova::SplinePath spline;
    std::string error;
    if (!MkSpline::ParsePoints(text.str(), spline, error)) {
        r.Fail(file + ": " + error);
        return false;
    }
    spline.BuildNatural();
    points.Build(spline);
    return points.PointCount() > 1;
}

void BandPath(cairo_t* cr, const Kova::PathPolyline& points)
{
    cairo_new_path(cr);
    for (int i = 0; i < points.PointCount(); ++i) {
        const Kova::SplinePoint& p = points.GetPoint(i);
        cairo_line_to(cr, p.mX, p.mY);
    }
}

void StrokeBand(cairo_t* cr, const Kova::PathPolyline& points, const Rgb& c, double width, double alpha)
{
    BandPath(cr, points);
    SetRgb(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Thin lighter lines across the rubber, so the belt reads as a moving belt.
void Slats(cairo_t* cr, const Kova::PathPolyline& points)
{
    SetRgb(cr, kSlat);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const double half = kBandWidth / 2 - 2;
    for (int i = kSlatStep; i + 1 < points.PointCount(); i += kSlatStep) {
        const Kova::SplinePoint& a = points.GetPoint(i - 1);
        const Kova::SplinePoint& b = points.GetPoint(i + 1);
        const double dx = b.mX - a.mX, dy = b.mY - a.mY, len = std::hypot(dx, dy);
        if (len <= 0)
            continue;
        const double nx = -dy / len * half, ny = dx / len * half;
        const Kova::SplinePoint& p = points.GetPoint(i);
        cairo_move_to(cr, p.mX - nx, p.mY - ny);
        cairo_line_to(cr, p.mX + nx, p.mY + ny);
    }
    cairo_stroke(cr);
}

// The round steel roller that ends the belt.
void EndRoller(cairo_t* cr, const Kova::PathPolyline& points)
{
    const Kova::SplinePoint& end = points.GetPoint(points.PointCount() - 1);
    const double r = kBandWidth / 2 + kRailWidth;
    auto cap = [=](cairo_t* q) { Ellipse(q, end.mX, end.mY, r, r); };
    GradientFill(cr, cap, Shade(kRail, 0.3), Shade(kRail, -0.3));
    Stroke(cr, cap, kRailEdge, 2);
    auto hub = [=](cairo_t* q) { Ellipse(q, end.mX, end.mY, r * 0.35, r * 0.35); };
    GradientFill(cr, hub, Shade(kRailEdge, 0.2), kRailEdge);
}

// The band in play-area coordinates: shadow, rails, rubber, slats, roller.
void DrawBand(cairo_t* cr, const Kova::PathPolyline& points)
{
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double outer = kBandWidth + 2 * kRailWidth;
    cairo_save(cr);
    cairo_translate(cr, 2, 4);
    StrokeBand(cr, points, Hex(0x000000), outer + 4, 0.25);
    cairo_restore(cr);
    StrokeBand(cr, points, kRailEdge, outer + 3, 1);
    StrokeBand(cr, points, kRail, outer, 1);
    StrokeBand(cr, points, Shade(kRail, 0.35), outer - 4, 1);
    StrokeBand(cr, points, kRailEdge, kBandWidth + 2, 1);
    StrokeBand(cr, points, kRubber, kBandWidth, 1);
    Slats(cr, points);
    EndRoller(cr, points);
}

// split=X,Y: where the right picture is placed.
bool ReadSplit(const Recipe& r, double& x, double& y)
{
    const std::vector<std::string> split = r.List("split");
    char* endX = nullptr;
    char* endY = nullptr;
    if (split.size() == 2) {
        x = std::strtod(split[0].c_str(), &endX);
        y = std::strtod(split[1].c_str(), &endY);
    }
    if (split.size() != 2 || split[0].empty() || split[1].empty() || *endX || *endY) {
        r.Fail("split must be X,Y");
        return false;
    }
    return true;
}

} // namespace

// The two pictures share the band: the right one is placed at the split point
// and holds the band where x and y are both at or past it; the left one, at
// (0, 0), holds the rest. Each part is clipped to its own region, so where
// the pictures overlap no pixel of the band is drawn twice.
void DrawBeltBand(cairo_t* cr, const Recipe& r, const Cell& c, bool rightPart)
{
    double sx = 0, sy = 0;
    if (!ReadSplit(r, sx, sy))
        return;
    Kova::PathPolyline points;
    if (!LoadBeltPoints(r, points))
        return;
    cairo_save(cr);
    if (rightPart) {
        cairo_translate(cr, -sx, -sy);
        cairo_rectangle(cr, sx, sy, c.w, c.h);
    } else {
        // Everything of the cell except the right picture's quadrant.
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        cairo_rectangle(cr, c.w, sy, sx - c.w, c.h - sy);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_clip(cr);
    DrawBand(cr, points);
    cairo_restore(cr);
}

} // namespace ArtGen

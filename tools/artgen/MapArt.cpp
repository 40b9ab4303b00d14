// The level map's landscape, painted around the game's own map layout: the
// roads run through every marker point, the sea lies on the three shores
// where the waves roll in (the east coast with its inlet, the lagoon between
// the southern roads, the south coast), the sun stands at the top right,
// and trees keep clear of roads, water and buildings. The buildings are cut
// clear around the markers they would otherwise hide.
#include "Generator.h"
#include "Kinds.h"
#include "Paint.h"
#include "SceneParts.h"

#include "game/screens/MapLayout.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace ArtGen {

namespace {

constexpr double kWorldW = 800, kWorldH = 600;
/// Where the sky meets the land.
constexpr double kHorizon = 96;
/// Half the plain marker's size and the big last marker's.
constexpr double kPip = 6, kBigPip = 10;

struct Pt {
    double x, y;
};

Pt MarkerCentre(int i)
{
    return {MapLayout::kMarkers[i][0] + kPip, MapLayout::kMarkers[i][1] + kPip};
}

// The water: the east coast with the inlet running west under the circus,
// the lagoon between the sports bar's road and the beach road, the south coast.
const std::vector<std::vector<Pt>>& Waters()
{
    static const std::vector<std::vector<Pt>> waters = {
        {{800, 232},
         {764, 254},
         {750, 290},
         {724, 320},
         {706, 352},
         {650, 364},
         {590, 372},
         {530, 378},
         {488, 386},
         {468, 400},
         {480, 416},
         {530, 421},
         {600, 423},
         {662, 419},
         {706, 412},
         {760, 404},
         {800, 398}},
        {{426, 476},
         {468, 462},
         {560, 460},
         {640, 462},
         {700, 470},
         {732, 486},
         {726, 504},
         {680, 506},
         {640, 511},
         {596, 518},
         {540, 528},
         {482, 532},
         {440, 524},
         {418, 500}},
        {{170, 600},
         {196, 574},
         {250, 560},
         {304, 552},
         {364, 558},
         {430, 568},
         {510, 572},
         {610, 568},
         {700, 562},
         {800, 552},
         {800, 600}},
    };
    return waters;
}

void SmoothPath(cairo_t* cr, const std::vector<Pt>& p, bool closed)
{
    // A Catmull-Rom curve through the points.
    const size_t n = p.size();
    const auto at = [&](long i) {
        if (closed)
            return p[size_t((i % long(n) + long(n)) % long(n))];
        return p[size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    cairo_move_to(cr, p[0].x, p[0].y);
    const long last = closed ? long(n) : long(n) - 1;
    for (long i = 0; i < last; ++i) {
        const Pt a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        cairo_curve_to(cr, b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6, c.x - (d.x - b.x) / 6, c.y - (d.y - b.y) / 6,
                       c.x, c.y);
    }
    if (closed)
        cairo_close_path(cr);
}

void WaterPaths(cairo_t* cr)
{
    for (const auto& w : Waters())
        SmoothPath(cr, w, true);
}

/// The road through all markers, from the diner's door to the last marker.
std::vector<Pt> RoadPoints()
{
    std::vector<Pt> road = {{470, 132}};
    for (int i = 0; i < 120; ++i)
        road.push_back(MarkerCentre(i));
    road.back() = {MapLayout::kMarkers[119][0] + kBigPip, MapLayout::kMarkers[119][1] + kBigPip};
    return road;
}

bool InWater(cairo_t* cr, double x, double y)
{
    cairo_new_path(cr);
    WaterPaths(cr);
    const bool in = cairo_in_fill(cr, x, y);
    cairo_new_path(cr);
    return in;
}

double DistanceToRoad(const std::vector<Pt>& road, double x, double y)
{
    double best = 1e9;
    for (size_t i = 1; i < road.size(); ++i) {
        const Pt a = road[i - 1], b = road[i];
        const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
        const double t = len > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
    }
    return best;
}

bool InBuilding(double x, double y, double margin)
{
    for (const auto& r : MapLayout::kBuildingRects)
        if (x > r[0] - margin && x < r[0] + r[2] + margin && y > r[1] - margin && y < r[1] + r[3] + margin)
            return true;
    // The diner's picture is wider than its button.
    return x > 373 - margin && x < 573 + margin && y > 68 - margin && y < 138 + margin;
}

void Land(cairo_t* cr)
{
    GradientFill(
        cr, [](cairo_t* q) { cairo_rectangle(q, 0, kHorizon - 4, kWorldW, kWorldH); }, Hex(0x9AD46A), Hex(0x5EA446));
    // The dry land around the saloon, where the tumbleweed rolls.
    Glow(cr, 440, 215, 10, 120, {0.86, 0.74, 0.46}, 0.9);
}

void SkyAndSun(cairo_t* cr)
{
    Sky(cr, kWorldW, kHorizon + 4, Hex(0x6CC0F0), Hex(0xCDEEFA));
    // Far hills along the horizon.
    GradientFill(
        cr,
        [](cairo_t* q) {
            cairo_move_to(q, 0, kHorizon + 2);
            for (double x = 0; x <= kWorldW; x += 40)
                cairo_line_to(q, x, kHorizon - 8 - 7 * std::sin(x * 0.021) - 4 * std::sin(x * 0.057));
            cairo_line_to(q, kWorldW, kHorizon + 2);
            cairo_close_path(q);
        },
        Hex(0x9CCB9A), Hex(0x86BC7E));
    // The sun near (710, 30) with its glow.
    Glow(cr, 710, 30, 10, 60, {1, 0.97, 0.7}, 0.8);
    Body(
        cr, [](cairo_t* q) { Ellipse(q, 710, 30, 17, 17); }, Hex(0xFFE45A), SceneStyle(0));
}

void Sea(cairo_t* cr)
{
    // A sand beach round every shore, then the water, then a line of foam.
    Stroke(cr, WaterPaths, Hex(0xEAD8A0), 16);
    Stroke(cr, WaterPaths, Hex(0xF4E6B8), 10);
    GradientFill(cr, WaterPaths, Hex(0x58B8E8), Hex(0x2A84C8));
    cairo_save(cr);
    WaterPaths(cr);
    cairo_clip(cr);
    Stroke(cr, WaterPaths, Hex(0x9ADCF4), 8, 0.7);
    Stroke(cr, WaterPaths, Hex(0xFFFFFF), 2, 0.8);
    cairo_restore(cr);
}

void Roads(cairo_t* cr)
{
    const std::vector<Pt> road = RoadPoints();
    const auto path = [&](cairo_t* q) { SmoothPath(q, road, false); };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Stroke(cr, path, Hex(0x9A7A4A), 13, 0.9);
    Stroke(cr, path, Hex(0xE8D4A0), 9);
    // Over water the road is a wooden bridge.
    cairo_save(cr);
    WaterPaths(cr);
    cairo_clip(cr);
    Stroke(cr, path, Hex(0x5A3A1A), 15);
    Stroke(cr, path, Hex(0xB07A44), 11);
    cairo_restore(cr);
    const double dash[] = {4, 5};
    cairo_set_dash(cr, dash, 2, 0);
    Stroke(cr, path, Hex(0xFFF6D8), 1.5, 0.8);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Tree(cairo_t* cr, double x, double y, double s, bool pine)
{
    SoftShadow(
        cr, [=](cairo_t* q) { Ellipse(q, x + 2, y + s * 0.9, s * 0.8, s * 0.3); }, 0, 0, 2, 0.3);
    Body(
        cr, [=](cairo_t* q) { cairo_rectangle(q, x - 1.5, y, 3, s * 0.9); }, Hex(0x7A5232), SceneStyle(0));
    if (pine)
        Body(
            cr,
            [=](cairo_t* q) {
                cairo_move_to(q, x, y - s * 1.2);
                cairo_line_to(q, x + s * 0.7, y + s * 0.4);
                cairo_line_to(q, x - s * 0.7, y + s * 0.4);
                cairo_close_path(q);
            },
            Hex(0x2E7A3E), SceneStyle(0.1));
    else
        Body(
            cr, [=](cairo_t* q) { Ellipse(q, x, y - s * 0.2, s * 0.75, s * 0.7); }, Hex(0x3E9A3A), SceneStyle(0.1));
}

void Trees(cairo_t* cr)
{
    const std::vector<Pt> road = RoadPoints();
    Dice d("map trees");
    for (int i = 0; i < 420; ++i) {
        const double x = d.Range(8, kWorldW - 8), y = d.Range(kHorizon + 14, kWorldH - 6);
        const double s = d.Range(5, 8);
        const bool pine = d.Next() < 0.35;
        if (DistanceToRoad(road, x, y) < 16 || InBuilding(x, y, 6) || InWater(cr, x, y) || InWater(cr, x, y + 12) ||
            InWater(cr, x + 10, y) || InWater(cr, x - 10, y))
            continue;
        // The billboard stands on the top left; the dry land grows none.
        if ((x < 200 && y < 180) || std::hypot(x - 440, y - 215) < 80)
            continue;
        Tree(cr, x, y, s, pine);
    }
    // Cacti on the dry land.
    Dice c("map cacti");
    for (int i = 0; i < 30; ++i) {
        const double x = c.Range(370, 520), y = c.Range(160, 280);
        if (std::hypot(x - 440, y - 215) > 90 || DistanceToRoad(road, x, y) < 14 || InBuilding(x, y, 4))
            continue;
        Body(
            cr,
            [=](cairo_t* q) {
                RoundRect(q, x - 2, y - 9, 4, 11, 2);
                RoundRect(q, x - 6, y - 5, 3, 5, 1.5);
                RoundRect(q, x + 3, y - 7, 3, 5, 1.5);
            },
            Hex(0x4E9A4A), SceneStyle(0.2));
    }
}

/// The whole landscape in map coordinates.
void MapWorld(cairo_t* cr)
{
    Land(cr);
    SkyAndSun(cr);
    Sea(cr);
    Roads(cr);
    Trees(cr);
}

void MapBackground(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part", "top");
    if (part != "top" && part != "bottom") {
        r.Fail("unknown map part '" + part + "'");
        return;
    }
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_clip(cr);
    if (part == "bottom")
        cairo_translate(cr, 0, -(kWorldH - c.h));
    MapWorld(cr);
    cairo_restore(cr);
}

/// The neon style at a size: a soft glow, the tube in the colour and a bright core.
TextStyle NeonStyle(const Rgb& color, double size)
{
    TextStyle t;
    t.size = size;
    t.fill = Mix(color, Hex(0xFFFFFF), 0.55);
    t.outline = Shade(color, -0.45);
    t.outlineWidth = std::max(1.0, size * 0.09);
    t.shadow = 0.5;
    return t;
}

/// Neon letters without a board. A name too long for one sign is split over
/// two pictures drawn edge to edge (cut=letters in the first, part=first or
/// second, other=the other picture's width; the map draws both at one
/// height): both lay out the whole name once, at one size, with the cut on
/// their shared edge, so the letter spacing and the glow run on across the
/// edge and the two read as one word.
void Neon(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string text = r.Str("text");
    const Rgb color = r.Color("color", "FF4A8A");
    if (!r.Has("cut")) {
        // Room inside the picture for the outline, the glow and the shadow.
        Label(cr, text, c.w / 2, c.h / 2 - 1, NeonStyle(color, FitSize(cr, text, c.h * 0.66, c.w - 6)));
        return;
    }
    const int cut = r.Int("cut", 0);
    const std::string part = r.Str("part", "");
    const int other = r.Int("other", 0);
    if (cut <= 0 || size_t(cut) >= text.size() || (part != "first" && part != "second") || other <= 0) {
        r.Fail("a split neon name needs 0 < cut < its length, part=first or second and the other width");
        return;
    }
    const bool first = part == "first";
    const std::string head = text.substr(0, size_t(cut)), tail = text.substr(size_t(cut));
    // Room for the outline and glow at the far ends of the name, and above
    // and below it for the glow and the shadow.
    constexpr double kEnds = 4;
    const double size = std::min(FitSize(cr, head, c.h * 0.66, (first ? c.w : other) - kEnds),
                                 FitSize(cr, tail, c.h * 0.66, (first ? other : c.w) - kEnds));
    const TextStyle t = NeonStyle(color, size);
    const double seam = first ? c.w : 0;
    const double cx = seam - LabelWidth(cr, head, t) + LabelWidth(cr, text, t) / 2;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_clip(cr);
    Label(cr, text, cx, c.h / 2 - 1, t);
    cairo_restore(cr);
}

} // namespace

namespace {

struct Circle {
    double x, y, r;
};

// The markers and separators a map picture placed at the recipe's "at=x,y"
// keeps clear of, in the picture's coordinates; none without "at".
std::vector<Circle> MarkerCircles(const Recipe& r)
{
    const std::vector<std::string> at = r.List("at");
    std::vector<Circle> circles;
    if (at.size() != 2)
        return circles;
    const double ox = std::atof(at[0].c_str()), oy = std::atof(at[1].c_str());
    for (int i = 0; i < 120; ++i) {
        // The sports bar's first marker is drawn again over the building.
        if (i == 75)
            continue;
        const double half = i == 119 ? kBigPip : kPip;
        circles.push_back({MapLayout::kMarkers[i][0] + half - ox, MapLayout::kMarkers[i][1] + half - oy, half + 2.5});
    }
    for (const auto& s : MapLayout::kSeparators)
        circles.push_back({s[0] + 5 - ox, s[1] + 5 - oy, 6.5});
    return circles;
}

bool Overlaps(const Circle& c, const FreeBox& b)
{
    return c.x + c.r > b.x && c.x - c.r < b.x + b.w && c.y + c.r > b.y && c.y - c.r < b.y + b.h;
}

// The largest box left when each circle in the way is kept to one side of it
// (every choice of sides is tried: a picture has at most a handful in the way).
FreeBox LargestBoxBeside(const std::vector<Circle>& in, const FreeBox& full)
{
    FreeBox best{0, 0, 0, 0};
    size_t choices = 1;
    for (size_t k = 0; k < in.size(); ++k)
        choices *= 4;
    for (size_t choice = 0; choice < choices; ++choice) {
        double left = full.x, top = full.y, right = full.x + full.w, bottom = full.y + full.h;
        size_t code = choice;
        for (const Circle& c : in) {
            switch (code % 4) {
            case 0: left = std::max(left, c.x + c.r); break;
            case 1: right = std::min(right, c.x - c.r); break;
            case 2: top = std::max(top, c.y + c.r); break;
            default: bottom = std::min(bottom, c.y - c.r); break;
            }
            code /= 4;
        }
        const double w = right - left, h = bottom - top;
        if (w >= full.w / 2 && h >= full.h / 2 && w * h > best.w * best.h)
            best = {left, top, w, h};
    }
    return best;
}

} // namespace

void ClearAroundMapMarkers(cairo_t* cr, const Recipe& r)
{
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const Circle& c : MarkerCircles(r)) {
        cairo_arc(cr, c.x, c.y, c.r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

FreeBox BoxClearOfMapMarkers(const Recipe& r, const FreeBox& full)
{
    // The walls' outline and shadow reach a little past the box.
    constexpr double kMargin = 2, kMostInTheWay = 10;
    std::vector<Circle> in;
    for (Circle c : MarkerCircles(r)) {
        c.r += kMargin;
        if (Overlaps(c, full))
            in.push_back(c);
    }
    if (in.empty() || in.size() > kMostInTheWay)
        return full;
    const FreeBox best = LargestBoxBeside(in, full);
    return best.w > 0 ? best : full;
}

void AddMapKinds(KindMap& kinds)
{
    kinds["mapworld"] = MapBackground;
    kinds["neon"] = Neon;
}

} // namespace ArtGen

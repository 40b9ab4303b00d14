// Food: every item of the kitchen as a few solid forms with three tones and
// an outline, drawn to read at their size on the board. A food recipe names
// one or more shapes joined by '+', drawn in order in the same box; a shape
// written "name@0.7" is drawn at that scale about the box's lower middle.
#include "FoodShapes.h"
#include "Kinds.h"
#include "game/items/SizeBadge.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace ArtGen {

namespace {

using ShapeFn = std::function<void(cairo_t*, const Box&, Dice&)>;

const Rgb kBun = Hex(0xE2A04A), kPatty = Hex(0x6E3A20), kChicken = Hex(0xDDA24C), kCheese = Hex(0xFFC629);
const Rgb kLettuce = Hex(0x72C23E), kTomato = Hex(0xE23A26), kBacon = Hex(0x8E2818), kOnion = Hex(0xF3E6F0);
const Rgb kOlive = Hex(0x3A3632), kCrouton = Hex(0xD9A24E), kPlate = Hex(0xF4F4F0), kKetchup = Hex(0xD8201A);
const Rgb kMustard = Hex(0xF2C21A), kRanch = Hex(0xDCE8B4), kFudge = Hex(0x5A2E14), kSyrup = Hex(0x8E3A0C);
const Rgb kCream = Hex(0xFFFBF0), kBread = Hex(0xEBC27E), kCrust = Hex(0xB8742E), kEggWhite = Hex(0xFCFCF6);
const Rgb kYolk = Hex(0xFFB81C), kSausage = Hex(0x9A4A2A), kWaffle = Hex(0xE4A646), kPancake = Hex(0xF4CC84);
const Rgb kMilk = Hex(0xFAFAF6), kCoffee = Hex(0x24140C), kOJ = Hex(0xFF9A1A), kCola = Hex(0x4A2414);
const Rgb kOrangeSoda = Hex(0xFF7A1A), kLime = Hex(0xB8E040), kVanilla = Hex(0xFFF0C8), kChoc = Hex(0x9A6440);
const Rgb kStrawberry = Hex(0xFF8AAA), kFries = Hex(0xFFD050), kRing = Hex(0xE0A050), kCup = Hex(0xE8382E);
const Rgb kHotChocolate = Hex(0x8A4A26), kBreaded = Hex(0xC06A22), kPotatoSoup = Hex(0xECE2C0);
const Rgb kChickenCrust = Hex(0xF2C35A), kSyrupPool = Hex(0x8E3A0C);
const Rgb kGravy = Hex(0x947050), kRibSteakGrilled = Hex(0x4E2212);
const Rgb kBowl = Hex(0xF2F4FA), kDonut = Hex(0xD89A50), kGreen = Hex(0x4AA83A), kCarrot = Hex(0xFF8A1C);

void PlainPath(cairo_t* cr, const PathFn& p, const Rgb& c, double shadow = 0.3)
{
    FoodBody(cr, p, c, shadow);
}

// --- sandwich layers ------------------------------------------------------

// The bottom bun seen from above shows mostly its pale cut face, where the
// top bun is a golden dome.
void BunBottom(cairo_t* cr, const Box& b, const Rgb& c)
{
    const double rx = b.w * 0.46, ty = b.y + b.h * 0.3;
    Disc(cr, b.cx(), ty, rx, b.h * 0.24, b.h * 0.38, Hex(0xF8E6BE), c);
}

void BunTop(cairo_t* cr, const Box& b, Dice& d, const Rgb& c, bool seeds)
{
    Dome(cr, b.cx(), b.bottom() - b.h * 0.16, b.w * 0.46, b.h * 0.62, c);
    if (seeds)
        Speckle(cr, b.cx(), b.y + b.h * 0.38, b.w * 0.3, b.h * 0.17, 9, b.w * 0.035, Hex(0xFFF4D0), d);
}

void Patty(cairo_t* cr, const Box& b, Dice& d, const Rgb& c)
{
    const double rx = b.w * 0.45, ty = b.y + b.h * 0.35;
    Disc(cr, b.cx(), ty, rx, b.h * 0.22, b.h * 0.32, Shade(c, 0.08), Shade(c, -0.1));
    Speckle(cr, b.cx(), ty, rx * 0.8, b.h * 0.15, 10, b.w * 0.03, Shade(c, -0.45), d);
}

// The food's body style with an outline of its own colour, for parts that
// show only as a thin band in a crowded bubble, where the house's dark
// outline would leave little of their colour.
BodyStyle EdgedFoodStyle(const Rgb& outline, double gradient)
{
    BodyStyle style;
    style.outline = kFoodLine;
    style.shadow = 0.3;
    style.shadowDx = 1.5;
    style.shadowDy = 2;
    style.shadowBlur = 2.5;
    style.gradient = gradient;
    style.outlineColor = outline;
    return style;
}

// A breaded chicken patty: a craggy crust of light golden crumbs, so that
// between two buns in a crowded bubble it reads as a pale band where a beef
// patty is a dark one. The outline is a warm brown, not the near-black of
// the house style, which at bubble scale would darken the thin band.
void BreadedPatty(cairo_t* cr, const Box& b, Dice& d)
{
    const Rgb crust = kChickenCrust;
    const double rx = b.w * 0.46, cy = b.y + b.h * 0.4;
    BodyStyle style = EdgedFoodStyle(Hex(0xA8661E), 0.12);
    auto side = [=](cairo_t* p) { LumpyPath(p, b.cx(), cy + b.h * 0.22, rx, b.h * 0.32, 14, 0.08); };
    Body(cr, side, Shade(crust, -0.08), style);
    style.shadow = 0;
    auto patty = [=](cairo_t* p) { LumpyPath(p, b.cx(), cy, rx * 0.98, b.h * 0.32, 14, 0.08); };
    Body(cr, patty, crust, style);
    Speckle(cr, b.cx(), cy - b.h * 0.08, rx * 0.8, b.h * 0.22, 16, b.w * 0.028, Hex(0xFFF0B0), d);
    Speckle(cr, b.cx(), cy, rx * 0.8, b.h * 0.25, 8, b.w * 0.025, Hex(0xD89030), d);
}

void CheeseSlice(cairo_t* cr, const Box& b, bool melt)
{
    const double x0 = b.x + b.w * 0.06, x1 = b.x + b.w * 0.94, y0 = b.y + b.h * 0.2, y1 = b.y + b.h * 0.55;
    auto path = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, x0 + b.w * 0.1, y0);
        cairo_line_to(p, x1 - b.w * 0.1, y0);
        cairo_line_to(p, x1, y1);
        const int drips = melt ? 4 : 2;
        for (int i = drips; i >= 0; --i) {
            const double x = x0 + (x1 - x0) * i / drips;
            cairo_line_to(p, x, y1 + ((i % 2) ? b.h * (melt ? 0.35 : 0.18) : 0));
        }
        cairo_close_path(p);
    };
    // An orange edge rather than the house's dark one: the slice shows only
    // as a thin band and drips under a bun or muffin, and a dark outline
    // would leave little of it yellow in a crowded bubble.
    const BodyStyle style = EdgedFoodStyle(Hex(0xE07800), 0.08);
    Body(cr, path, kCheese, style);
}

void LettuceLeaf(cairo_t* cr, const Box& b)
{
    auto path = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        const int n = 9;
        const double y0 = b.y + b.h * 0.3, y1 = b.y + b.h * 0.75;
        cairo_move_to(p, b.x + b.w * 0.03, b.cy());
        for (int i = 0; i <= n; ++i)
            cairo_line_to(p, b.x + b.w * (0.05 + 0.9 * i / n), (i % 2) ? y0 : y0 + b.h * 0.12);
        cairo_line_to(p, b.x + b.w * 0.97, b.cy());
        for (int i = n; i >= 0; --i)
            cairo_line_to(p, b.x + b.w * (0.05 + 0.9 * i / n), (i % 2) ? y1 + b.h * 0.16 : y1);
        cairo_close_path(p);
    };
    PlainPath(cr, path, kLettuce);
    SetRgb(cr, Shade(kLettuce, 0.5), 0.7);
    cairo_set_line_width(cr, 1);
    for (int i = 1; i < 6; ++i) {
        cairo_move_to(cr, b.x + b.w * (0.1 + i * 0.14), b.y + b.h * 0.45);
        cairo_line_to(cr, b.x + b.w * (0.05 + i * 0.14), b.y + b.h * 0.62);
    }
    cairo_stroke(cr);
}

void TomatoSlice(cairo_t* cr, const Box& b, double scale = 1.0)
{
    const double rx = b.w * 0.44 * scale, ry = b.h * 0.3 * scale;
    Disc(cr, b.cx(), b.cy() - b.h * 0.08, rx, ry, b.h * 0.2, kTomato, Shade(kTomato, -0.15));
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2 + 0.6;
        Ellipse(cr, b.cx() + rx * 0.5 * std::cos(a), b.cy() - b.h * 0.08 + ry * 0.5 * std::sin(a), rx * 0.16,
                ry * 0.22);
        SetRgb(cr, Hex(0xFFB040), 0.9);
        cairo_fill(cr);
    }
}

void TomatoWhole(cairo_t* cr, const Box& b)
{
    const double r = std::min(b.w, b.h) * 0.4;
    auto path = [=](cairo_t* p) { Ellipse(p, b.cx(), b.cy() + r * 0.1, r * 1.1, r); };
    PlainPath(cr, path, kTomato);
    auto leaf = [=](cairo_t* p) { StarPath(p, b.cx(), b.cy() - r * 0.8, r * 0.45, r * 0.15, 5); };
    PlainPath(cr, leaf, kGreen, 0);
}

// Bacon: two wavy strips, dark red with a broad cream stripe of fat, long
// enough to hang out past a bun on both sides (a tomato slice stays inside
// it), so the two read apart in a sandwich seen from the side.
void BaconStrip(cairo_t* cr, const Box& b)
{
    for (int k = 0; k < 2; ++k) {
        const double y = b.y + b.h * (0.22 + 0.3 * k), x0 = b.x + b.w * 0.02, span = b.w * 0.96;
        auto path = [=](cairo_t* p) {
            cairo_new_sub_path(p);
            const int n = 8;
            for (int i = 0; i <= n; ++i)
                cairo_line_to(p, x0 + span * i / n, y + ((i % 2) ? -1 : 1) * b.h * 0.07);
            for (int i = n; i >= 0; --i)
                cairo_line_to(p, x0 + span * i / n, y + b.h * 0.34 + ((i % 2) ? -1 : 1) * b.h * 0.07);
            cairo_close_path(p);
        };
        PlainPath(cr, path, Hex(0x9A2E1E));
        SetRgb(cr, Hex(0xFFE6C8));
        cairo_set_line_width(cr, b.h * 0.11);
        cairo_move_to(cr, x0 + span * 0.03, y + b.h * 0.17);
        for (int i = 1; i <= 8; ++i)
            cairo_line_to(cr, x0 + span * (0.03 + 0.94 * i / 8), y + b.h * 0.17 + ((i % 2) ? -1 : 1) * b.h * 0.07);
        cairo_stroke(cr);
    }
}

// Bacon laid in a sandwich: two wavy strips that flare out past the patty on
// both sides into one tall striped flap each, so that beside the bun they
// read as bacon where a sandwich without it shows nothing, even in a crowded
// bubble. Over the patty, where the bun hides most of them, they stay thin.
void BaconDraped(cairo_t* cr, const Box& b)
{
    const int n = 36;
    const double wave = b.h * 0.05, x0 = b.x + b.w * 0.02, span = b.w * 0.96;
    // 0 over the bun, rising to 1 past its side.
    auto flare = [](double t) {
        const double out = std::clamp((std::fabs(t - 0.5) - 0.26) / 0.14, 0.0, 1.0);
        return out * out * (3 - 2 * out);
    };
    // Each strip's top and bottom over the bun and at its ends, as shares of the height.
    static const double kStrips[2][4] = {{0.02, 0.34, 0.02, 0.52}, {0.26, 0.58, 0.42, 0.93}};
    for (const auto& strip : kStrips) {
        auto edge = [&, strip](int i, double along) {
            const double t = double(i) / n, f = flare(t);
            const double top = strip[0] + (strip[2] - strip[0]) * f, bottom = strip[1] + (strip[3] - strip[1]) * f;
            const double inset = wave / b.h;
            return b.y + b.h * (top + inset + (bottom - top - 2 * inset) * along) + std::sin(t * 9 * M_PI) * wave;
        };
        auto path = [=](cairo_t* p) {
            cairo_new_sub_path(p);
            for (int i = 0; i <= n; ++i)
                cairo_line_to(p, x0 + span * i / n, edge(i, 0));
            for (int i = n; i >= 0; --i)
                cairo_line_to(p, x0 + span * i / n, edge(i, 1));
            cairo_close_path(p);
        };
        PlainPath(cr, path, Hex(0x9A2E1E));
        // The fat: a cream stripe along the middle of the lean.
        SetRgb(cr, Hex(0xFFE6C8));
        cairo_set_line_width(cr, b.h * 0.09);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 1; i < n; ++i)
            cairo_line_to(cr, x0 + span * i / n, edge(i, 0.5));
        cairo_stroke(cr);
    }
}

// Three rings side by side; hole is the share of a ring's radius left open.
void OnionRings(cairo_t* cr, const Box& b, const Rgb& ring, const Rgb& inner, double hole = 0.55)
{
    for (int i = 0; i < 3; ++i) {
        const double cx = b.x + b.w * (0.25 + 0.25 * i), cy = b.cy() + (i == 1 ? -b.h * 0.08 : b.h * 0.05);
        const double rx = b.w * 0.17, ry = b.h * 0.3;
        auto path = [=](cairo_t* p) {
            Ellipse(p, cx, cy, rx, ry);
            Ellipse(p, cx, cy, rx * hole, ry * hole / 1.1);
        };
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        PlainPath(cr, path, ring, 0.2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        Stroke(
            cr, [=](cairo_t* p) { Ellipse(p, cx, cy, rx * 0.78, ry * 0.75); }, inner, 1.2, 0.8);
    }
}

void Olives(cairo_t* cr, const Box& b)
{
    for (int i = 0; i < 4; ++i) {
        const double cx = b.x + b.w * (0.18 + 0.21 * i), cy = b.cy() + ((i % 2) ? -b.h * 0.1 : b.h * 0.1);
        const double r = std::min(b.w * 0.11, b.h * 0.3);
        auto path = [=](cairo_t* p) {
            Ellipse(p, cx, cy, r, r * 0.8);
            Ellipse(p, cx, cy, r * 0.45, r * 0.38);
        };
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        PlainPath(cr, path, kOlive, 0.2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
}

void Cubes(cairo_t* cr, const Box& b, Dice& d, const Rgb& c, int count, double size)
{
    for (int i = 0; i < count; ++i) {
        const double x = b.x + b.w * (0.15 + 0.7 * (i + 0.5) / count) + d.Range(-2, 2);
        const double y = b.cy() + d.Range(-b.h * 0.15, b.h * 0.15);
        const double s = size * d.Range(0.85, 1.1);
        auto path = [=](cairo_t* p) { RoundRect(p, x - s / 2, y - s / 2, s, s * 0.85, s * 0.2); };
        PlainPath(cr, path, c, 0.25);
    }
}

// Toppings are read in a customer's order bubble at under half their size,
// so each is a few bold pieces in its own colour, not a dusting of specks.

// Sliced green onions: rings of dark green round a pale heart, in a row
// that zigzags across the box.
void OnionSlices(cairo_t* cr, const Box& b)
{
    const double r = std::min(b.h * 0.28, b.w * 0.13), left = b.x + b.w * 0.1 + r, right = b.x + b.w * 0.9 - r;
    const int count = std::max(3, int((right - left) / (r * 1.5)) + 1);
    for (int i = 0; i < count; ++i) {
        const double x = left + (right - left) * i / (count - 1);
        const double y = b.cy() + (i % 2 ? -r * 0.5 : r * 0.4);
        PlainPath(
            cr, [=](cairo_t* p) { Ellipse(p, x, y, r, r * 0.82); }, Hex(0x2E9A24), 0.25);
        Ellipse(cr, x, y, r * 0.45, r * 0.37);
        SetRgb(cr, Hex(0xE4F7C4));
        cairo_fill(cr);
    }
}

// Green onions on a salad: a mound of large pale slices of the white end,
// each rimmed in dark green, heaped two deep over the leaves, so that they
// read as one pale heap apart from the leaves and from a dollop of ranch at
// bubble scale.
void OnionWhites(cairo_t* cr, const Box& b)
{
    const double r = std::min(b.h * 0.34, b.w * 0.16), left = b.x + b.w * 0.05 + r, right = b.x + b.w * 0.95 - r;
    // The back row first, higher and between the front row's slices.
    static const double kAt[][2] = {{0.25, -0.35}, {0.75, -0.35}, {0.0, 0.5}, {0.5, 0.4}, {1.0, 0.5}};
    for (const auto& at : kAt) {
        const double x = left + (right - left) * at[0], y = b.cy() + r * at[1];
        PlainPath(
            cr, [=](cairo_t* p) { Ellipse(p, x, y, r, r * 0.82); }, Hex(0xF2FAE4), 0.25);
        Stroke(
            cr, [=](cairo_t* p) { Ellipse(p, x, y, r * 0.88, r * 0.72); }, Hex(0x2E8A22), r * 0.14);
    }
}

// Sliced mushrooms: caps of the colour on pale stems, side by side.
void MushroomSlices(cairo_t* cr, const Box& b, const Rgb& cap)
{
    const double r = std::min(b.h * 0.36, b.w * 0.17);
    for (int i = 0; i < 3; ++i) {
        const double x = b.x + r * 1.05 + (b.w - r * 2.1) * i / 2, base = b.cy() + r * (i == 1 ? 0.55 : 0.85);
        // Thick pale stems under the dark caps: the light-dark pair tells the
        // slices from bacon bits even in a crowded bubble.
        const double stemTop = base - r * 0.5, stemHeight = std::min(r * 1.5, b.y + b.h - 1.5 - stemTop);
        auto stem = [=](cairo_t* p) { RoundRect(p, x - r * 0.65, stemTop, r * 1.3, stemHeight, r * 0.25); };
        PlainPath(cr, stem, Hex(0xF2E6CC), 0.2);
        auto capPath = [=](cairo_t* p) {
            cairo_move_to(p, x - r, base - r * 0.35);
            cairo_curve_to(p, x - r, base - r * 1.5, x + r, base - r * 1.5, x + r, base - r * 0.35);
            cairo_close_path(p);
        };
        PlainPath(cr, capPath, cap, 0.2);
    }
}

// Shredded cheese: short thick orange-yellow shreds lying every way.
void CheeseShreds(cairo_t* cr, const Box& b, Dice& d)
{
    const double len = std::min(b.w * 0.22, b.h * 0.55), thick = std::max(2.2, len * 0.34);
    const int count = std::max(5, int(b.w * b.h / (len * len * 1.1)));
    for (int i = 0; i < count; ++i) {
        const double x = b.x + len * 0.6 + (b.w - len * 1.2) * (i + 0.5) / count + d.Range(-1, 1);
        const double y = b.cy() + d.Range(-b.h * 0.22, b.h * 0.22);
        const double a = d.Range(-0.9, 0.9) + (i % 2 ? M_PI / 2 : 0);
        auto shred = [=](cairo_t* p) {
            cairo_move_to(p, x - std::cos(a) * len / 2, y - std::sin(a) * len / 2 * 0.7);
            cairo_line_to(p, x + std::cos(a) * len / 2, y + std::sin(a) * len / 2 * 0.7);
        };
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Stroke(cr, shred, Hex(0xB86A00), thick + 1.4);
        Stroke(cr, shred, Hex(0xFFB020), thick);
    }
}

// Tomato wedges for a salad: red backs with the pale seed pulp showing.
void TomatoWedges(cairo_t* cr, const Box& b)
{
    const double r = std::min(b.h * 0.42, b.w * 0.2);
    for (int i = 0; i < 3; ++i) {
        const double x = b.x + r * 1.05 + (b.w - r * 2.1) * i / 2, y = b.cy() - r * (i == 1 ? 0.75 : 0.35);
        auto wedge = [=](cairo_t* p) {
            cairo_move_to(p, x - r, y);
            cairo_curve_to(p, x - r, y + r * 1.4, x + r, y + r * 1.4, x + r, y);
            cairo_close_path(p);
        };
        PlainPath(cr, wedge, kTomato, 0.2);
        Ellipse(cr, x, y + r * 0.28, r * 0.42, r * 0.2);
        SetRgb(cr, Hex(0xFFC850));
        cairo_fill(cr);
    }
}

// --- containers ----------------------------------------------------------

void PlateShape(cairo_t* cr, const Box& b)
{
    const double ty = b.y + b.h * 0.62;
    Disc(cr, b.cx(), ty, b.w * 0.47, b.h * 0.26, b.h * 0.08, kPlate, Shade(kPlate, -0.15));
    Stroke(
        cr, [=](cairo_t* p) { Ellipse(p, b.cx(), ty, b.w * 0.33, b.h * 0.17); }, Shade(kPlate, -0.25), 1, 0.7);
}

// A bowl seen from slightly above: the rim's ellipse, what the bowl holds
// inside it, and the body in front. frontOnly draws the container's front
// picture: the body and the rim with the opening left clear, so whatever the
// bowl under it holds shows through.
void Bowl(cairo_t* cr, const Box& b, const Rgb& c, const Rgb* content, Dice& d, bool milk, bool frontOnly = false)
{
    const double rx = b.w * 0.45, ty = b.y + b.h * 0.35, ry = b.h * 0.18;
    auto body = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, b.cx() - rx, ty);
        cairo_curve_to(p, b.cx() - rx, ty + b.h * 0.55, b.cx() + rx, ty + b.h * 0.55, b.cx() + rx, ty);
        cairo_close_path(p);
    };
    SoftShadow(cr, body, 1.5, 2, 2.5, 0.3);
    auto rim = [=](cairo_t* p) { Ellipse(p, b.cx(), ty, rx, ry); };
    auto inside = [=](cairo_t* p) { Ellipse(p, b.cx(), ty, rx - 2, ry - 1.5); };
    GradientFill(cr, rim, Shade(c, -0.25), Shade(c, -0.1));
    if (content) {
        auto fill = [=](cairo_t* p) { Ellipse(p, b.cx(), ty + 1, rx * 0.9, ry * 0.8); };
        GradientFill(cr, fill, Shade(*content, 0.15), Shade(*content, -0.1));
        if (milk)
            Speckle(cr, b.cx(), ty + 1, rx * 0.75, ry * 0.6, 14, b.w * 0.045, *content, d);
    }
    GradientFill(cr, body, Shade(c, 0.1), Shade(c, -0.2));
    Shine(cr, body, 0.4);
    if (frontOnly) {
        // Only the rim's band stays: the opening is cut out above the body.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_new_path(cr);
        cairo_rectangle(cr, b.x - 2, b.y - 2, b.w + 4, ty - b.y + 2);
        cairo_clip(cr);
        inside(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Stroke(cr, body, Shade(c, -0.6), kFoodLine);
    Stroke(cr, rim, Shade(c, -0.6), kFoodLine);
}

// Cereal heaped in a bowl so it rises above the rim: flakes, rings or a mound
// of oatmeal, on milk or dry. The bowl's front picture covers the lower half.
void CerealBowl(cairo_t* cr, const Box& b, const std::string& cereal, bool milk, Dice& d)
{
    const double rx = b.w * 0.45, ty = b.y + b.h * 0.35, ry = b.h * 0.18;
    const Rgb dry = Hex(0xB8C0D0);
    Bowl(cr, b, kBowl, milk ? &kMilk : &dry, d, false);
    const double heapRx = milk ? rx * 0.62 : rx * 0.86, heapTop = ty - ry * (milk ? 0.9 : 1.3);
    if (cereal == "oatmeal") {
        // A smooth mound of warm beige oats, taller than a heap of pieces can
        // stand, and far from the white of the bowl, of sugar or of cream.
        const double moundTop = ty - ry * (milk ? 1.3 : 1.5), moundRx = rx * 0.8;
        Dome(cr, b.cx(), ty + ry * 0.4, moundRx, ty + ry * 0.4 - moundTop, Hex(0xEEDEB6), false);
        // A swirl of brown sugar melting into the top, dotted with raisins,
        // beside golden flakes and deep-coloured loops.
        SetRgb(cr, Hex(0x9A5418), 0.9);
        cairo_set_line_width(cr, std::max(1.6, b.w * 0.03));
        cairo_new_path(cr);
        for (int i = 0; i <= 30; ++i) {
            const double t = i / 30.0, a = t * 9.5, r = 0.15 + 0.85 * t;
            const double x = b.cx() + std::cos(a) * moundRx * 0.5 * r, y = ty - ry * 0.7 + std::sin(a) * ry * 0.45 * r;
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
        Speckle(cr, b.cx(), ty - ry * 0.3, moundRx * 0.75, ry * 0.4, 5, b.w * 0.035, Hex(0x4A1A2A), d);
        if (milk)
            Drizzle(cr, b.cx() + rx * 0.45, ty + ry * 0.1, rx * 0.22, ry * 0.3, kMilk, d);
        return;
    }
    // Pieces from the back row to the front, so nearer pieces overlap farther ones.
    // A dry heap is fuller: more pieces, packed closer.
    const int rows = milk ? 4 : 5;
    for (int row = 0; row < rows; ++row) {
        const double t = double(row) / (rows - 1);
        const double y = heapTop + (ty + ry * 0.3 - heapTop) * t;
        const double half = heapRx * (0.45 + 0.55 * t);
        const int count = (milk ? 3 : 4) + row;
        for (int i = 0; i < count; ++i) {
            const double x = b.cx() - half + 2 * half * (i + 0.5) / count + d.Range(-1.5, 1.5);
            if (cereal == "flakes") {
                cairo_save(cr);
                cairo_translate(cr, x, y + d.Range(-1, 1));
                cairo_rotate(cr, d.Range(-0.8, 0.8));
                auto flake = [=](cairo_t* p) { Ellipse(p, 0, 0, b.w * 0.075, b.h * 0.085); };
                FoodBody(cr, flake, Hex(0xD05A06), 0);
                cairo_restore(cr);
            } else {
                // Deep, cool loops: nothing like the golden flakes or pale oats.
                static const unsigned kLoops[] = {0xE8207A, 0x2A80E8, 0x8A3AE8, 0x18A888, 0xE8207A, 0x3A50E0};
                const Rgb ring = Hex(kLoops[(row * 5 + i) % 6]);
                auto loop = [=](cairo_t* p) {
                    Ellipse(p, x, y, b.w * 0.065, b.h * 0.085);
                    Ellipse(p, x, y, b.w * 0.025, b.h * 0.035);
                };
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                FoodBody(cr, loop, ring, 0);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            }
        }
    }
}

// A cup or glass: a tapered body with an optional liquid, lid and straw. Drink
// cups are clear plastic with a paper sleeve round their lower part, so the
// drink shows above the sleeve; the container's front picture is the sleeve
// alone, drawn over the drink the cup holds.
struct CupLook {
    Rgb body = kCup;
    bool glass = false;
    Rgb liquid{-1, 0, 0};
    double level = 0.85;
    bool lid = false, straw = false, whip = false, scoop = false, stripe = true;
    bool sleeveOnly = false; // the container's front: the sleeve and nothing else
    bool front = false;      // a glass's front, drawn over its drink: no shadow to darken the drink
    Rgb topping{-1, 0, 0};
    Rgb sauce{-1, 0, 0};    // a drizzle over the whipped cream
    Rgb shavings{-1, 0, 0}; // shavings scattered over the whipped cream
    Rgb cream = kCream;     // the whipped cream's own colour
};

// Where the sleeve sits on the cup: its top, as a fraction of the cup's height.
constexpr double kSleeveTop = 0.5;

struct CupFrame {
    double top, bottom, tw, bw;
};

// The cup's height follows its width, and it stands 3 px above the box's
// bottom: a drink picture taller than its container's front (room for a lid,
// cream or a scoop) holds the same cup at the same place from the bottom.
CupFrame CupGeometry(const Box& b)
{
    const double bottom = b.bottom() - 3;
    return {std::max(b.y + b.h * 0.12, bottom - b.w * 1.15), bottom, b.w * 0.4, b.w * 0.3};
}

PathFn CupBody(const Box& b, const CupFrame& f)
{
    return [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, b.cx() - f.tw, f.top);
        cairo_line_to(p, b.cx() + f.tw, f.top);
        cairo_line_to(p, b.cx() + f.bw, f.bottom);
        cairo_curve_to(p, b.cx() + f.bw * 0.5, f.bottom + 2, b.cx() - f.bw * 0.5, f.bottom + 2, b.cx() - f.bw,
                       f.bottom);
        cairo_close_path(p);
    };
}

// The paper sleeve: the cup's lower part, a little wider than the cup so that
// it covers the cup's own outline wherever the front is drawn over it.
void CupSleeve(cairo_t* cr, const Box& b, const CupFrame& f, const Rgb& paper)
{
    const double y0 = f.top + (f.bottom - f.top) * kSleeveTop;
    const double half0 = f.tw + (f.bw - f.tw) * kSleeveTop + 1.2;
    auto sleeve = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, b.cx() - half0, y0);
        cairo_line_to(p, b.cx() + half0, y0);
        cairo_line_to(p, b.cx() + f.bw + 1.2, f.bottom);
        cairo_curve_to(p, b.cx() + f.bw * 0.5, f.bottom + 2.6, b.cx() - f.bw * 0.5, f.bottom + 2.6, b.cx() - f.bw - 1.2,
                       f.bottom);
        cairo_close_path(p);
    };
    GradientFill(cr, sleeve, Shade(paper, 0.2), Shade(paper, -0.2));
    cairo_save(cr);
    cairo_new_path(cr);
    sleeve(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, b.x, y0 + (f.bottom - y0) * 0.3, b.w, (f.bottom - y0) * 0.28);
    SetRgb(cr, Hex(0xFFFFFF), 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    Shine(cr, sleeve, 0.3);
    Stroke(cr, sleeve, Shade(paper, -0.6), kFoodLine);
}

void CupLiquid(cairo_t* cr, const Box& b, const CupFrame& f, const PathFn& body, const Rgb& liquid, double level)
{
    const double ly = f.bottom - (f.bottom - f.top) * level;
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    auto fill = [=](cairo_t* p) { cairo_rectangle(p, b.x, ly, b.w, b.h); };
    GradientFill(cr, fill, Shade(liquid, 0.12), Shade(liquid, -0.15));
    Ellipse(cr, b.cx(), ly, f.tw, b.h * 0.04);
    SetRgb(cr, Shade(liquid, 0.3));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A float's drink foams pale where the ice cream melts into it.
void FloatFoam(cairo_t* cr, const Box& b, const CupFrame& f, const PathFn& body, const Rgb& drink)
{
    const double foamBottom = f.top + (f.bottom - f.top) * 0.16;
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    auto foam = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, b.x, f.top - 2);
        cairo_line_to(p, b.x + b.w, f.top - 2);
        const int bubbles = 6;
        for (int i = bubbles; i >= 0; --i)
            cairo_line_to(p, b.x + b.w * i / bubbles, foamBottom + ((i % 2) ? 2.5 : -1.5));
        cairo_close_path(p);
    };
    GradientFill(cr, foam, Mix(drink, kVanilla, 0.8), Mix(drink, kVanilla, 0.55));
    cairo_restore(cr);
}

// A float's big round scoop of vanilla sitting wider than the rim, melting
// over it.
void FloatScoop(cairo_t* cr, const Box& b, const CupFrame& f)
{
    const double room = f.top - b.y;
    Lumpy(cr, b.cx(), f.top + 1, f.tw * 1.15, b.h * 0.045, 8, 0.35, kVanilla, false);
    FoodBody(
        cr, [=](cairo_t* p) { Ellipse(p, b.cx(), f.top - room * 0.42, f.tw * 1.16, room * 0.5); }, kVanilla, 0);
}

// A shake's tall swirl of whipped cream in three tiers, with its drizzle and
// a cherry on top.
void ShakeWhip(cairo_t* cr, const Box& b, const CupFrame& f, const CupLook& look)
{
    // Heights are shares of the room above the cup, so the cherry stays in the picture.
    const double room = f.top - b.y;
    static const double kTiers[][3] = {{0.0, 1.02, 0.24}, {-0.27, 0.78, 0.24}, {-0.52, 0.52, 0.22}, {-0.7, 0.26, 0.17}};
    for (const auto& tier : kTiers)
        Lumpy(cr, b.cx(), f.top + room * tier[0], f.tw * tier[1], room * tier[2], 6, 0.22, look.cream, false);
    Dice d("whip");
    if (look.sauce.r >= 0)
        Drizzle(cr, b.cx(), f.top - room * 0.34, f.tw * 0.36, room * 0.1, look.sauce, d);
    if (look.shavings.r >= 0)
        Speckle(cr, b.cx(), f.top - room * 0.3, f.tw * 0.85, room * 0.32, 60, b.w * 0.055, look.shavings, d);
    if (look.topping.r >= 0)
        Dome(cr, b.cx() + 1, f.top - room * 0.76, b.w * 0.08, room * 0.16, look.topping, false);
}

void Cup(cairo_t* cr, const Box& b, const CupLook& look)
{
    const CupFrame f = CupGeometry(b);
    const double top = f.top, tw = f.tw;
    const PathFn body = CupBody(b, f);
    if (look.sleeveOnly) {
        CupSleeve(cr, b, f, look.body);
        return;
    }
    if (!look.front)
        SoftShadow(cr, body, 1.5, 2, 2.5, 0.3);
    const Rgb edge = look.glass ? Hex(0x5A7090) : Hex(0x6A7A8C);
    GradientFill(cr, body, Hex(0xEEF6FF), Hex(0xCCDCEC), look.glass ? 0.2 : 0.7);
    if (look.liquid.r >= 0)
        CupLiquid(cr, b, f, body, look.liquid, look.level);
    if (look.scoop)
        FloatFoam(cr, b, f, body, look.liquid);
    Shine(cr, body, look.glass ? 0.35 : 0.6);
    Stroke(cr, body, edge, kFoodLine);
    if (!look.glass && look.stripe)
        CupSleeve(cr, b, f, look.body);
    auto rim = [=](cairo_t* p) { Ellipse(p, b.cx(), top, tw, b.h * 0.055); };
    Stroke(cr, rim, edge, kFoodLine * 0.8);
    if (look.lid) {
        // The lid takes the drink's colour, so a cup reads at a glance.
        const Rgb lidColour = look.liquid.r >= 0 ? Mix(look.liquid, Hex(0xFFFFFF), 0.25) : Hex(0xF0F0F0);
        auto lid = [=](cairo_t* p) { RoundRect(p, b.cx() - tw - 2, top - b.h * 0.07, 2 * tw + 4, b.h * 0.1, 3); };
        FoodBody(cr, lid, lidColour, 0);
        auto dome = [=](cairo_t* p) { Ellipse(p, b.cx(), top - b.h * 0.07, tw * 0.7, b.h * 0.05); };
        FoodBody(cr, dome, Shade(lidColour, 0.15), 0);
    }
    if (look.scoop)
        FloatScoop(cr, b, f);
    if (look.whip)
        ShakeWhip(cr, b, f, look);
    if (look.straw) {
        const Rgb stripe = look.liquid.r >= 0 ? look.liquid : look.body;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetRgb(cr, Shade(stripe, -0.6));
        cairo_set_line_width(cr, b.w * 0.1 + 2);
        cairo_move_to(cr, b.cx() + tw * 0.2, top - b.h * 0.05);
        cairo_line_to(cr, b.cx() + tw * 0.6, b.y + b.w * 0.05 + 2);
        cairo_stroke(cr);
        SetRgb(cr, Mix(stripe, Hex(0xFFFFFF), 0.45));
        cairo_set_line_width(cr, b.w * 0.1);
        cairo_move_to(cr, b.cx() + tw * 0.2, top - b.h * 0.05);
        cairo_line_to(cr, b.cx() + tw * 0.6, b.y + b.w * 0.05 + 2);
        cairo_stroke(cr);
    }
}

// A mug seen a little from above, so the drink fills a wide opening. The
// container's front picture (frontOnly) is the same mug with the opening cut
// out, so the drink of the mug under it shows through.
struct MugFrame {
    double x0, x1, top, bottom, openRy;
    double cx() const { return (x0 + x1) / 2; }
    double openRx() const { return (x1 - x0) / 2 - 1; }
};

MugFrame MugGeometry(const Box& b)
{
    return {b.x + b.w * 0.12, b.x + b.w * 0.74, b.y + b.h * 0.38, b.bottom() - 4, b.h * 0.22};
}

void Mug(cairo_t* cr, const Box& b, const Rgb* liquid, bool frontOnly = false, const Rgb& body = Hex(0xF4F2EC))
{
    const MugFrame m = MugGeometry(b);
    auto handle = [=](cairo_t* p) {
        Ellipse(p, m.x1, (m.top + m.bottom) / 2 + 2, b.w * 0.17, b.h * 0.2);
        Ellipse(p, m.x1, (m.top + m.bottom) / 2 + 2, b.w * 0.09, b.h * 0.11);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FoodBody(cr, handle, body, 0.2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    auto path = [=](cairo_t* p) { RoundRect(p, m.x0, m.top, m.x1 - m.x0, m.bottom - m.top, b.w * 0.08); };
    FoodBody(cr, path, body);
    auto lip = [=](cairo_t* p) { Ellipse(p, m.cx(), m.top + 1, m.openRx() + 1, m.openRy + 1); };
    GradientFill(cr, lip, Shade(body, 0.1), body);
    auto rim = [=](cairo_t* p) { Ellipse(p, m.cx(), m.top + 1, m.openRx() - 1, m.openRy - 1); };
    if (frontOnly) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_new_path(cr);
        rim(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        // An empty mug shows its deep, shadowed inside.
        GradientFill(cr, rim, liquid ? Shade(*liquid, -0.1) : Shade(body, -0.8),
                     liquid ? Shade(*liquid, 0.12) : Shade(body, -0.6));
    }
    Stroke(cr, lip, Shade(body, -0.6), 1.2);
    Stroke(cr, rim, Shade(body, -0.45), 1);
}

// What sits in a mug's opening besides the drink, each big enough to read at
// a glance: black coffee on its saucer, marshmallows standing in cocoa, a ribbon
// of fudge pouring into milk, a blue rim on milk.
void MugTopping(cairo_t* cr, const Box& b, const std::string& flavour)
{
    const MugFrame m = MugGeometry(b);
    const double cy = m.top + 1;
    if (flavour == "coffee") {
        // Black coffee to the brim, a thin ring of crema (the steam rises
        // from the game's own effect).
        Stroke(
            cr, [=](cairo_t* p) { Ellipse(p, m.cx(), cy, m.openRx() - 3, m.openRy - 2.5); }, Hex(0x6A3E1E), 1.4);
    } else if (flavour == "hotchocolate") {
        // Cocoa to the brim and running down the mug's front, two small
        // marshmallows afloat in it with cocoa all round them.
        // Two wide runs of cocoa cover most of the mug's front: a mug of
        // cocoa, never a white mug like a bowl of oats or a glass of milk.
        static const double kRuns[][3] = {{0.1, 0.44, 0.62}, {0.56, 0.3, 0.4}};
        for (const auto& run : kRuns) {
            auto drip = [=](cairo_t* p) {
                const double x = m.x0 + (m.x1 - m.x0) * run[0], w = (m.x1 - m.x0) * run[1];
                const double end = cy + (m.bottom - m.top) * run[2];
                cairo_move_to(p, x, cy);
                cairo_line_to(p, x + w, cy);
                cairo_line_to(p, x + w, end);
                cairo_arc(p, x + w / 2, end, w / 2, 0, M_PI);
                cairo_close_path(p);
            };
            FoodBody(cr, drip, kHotChocolate, 0.15);
        }
        static const double kAt[][2] = {{-0.5, 0.1}, {0.45, -0.1}};
        static const unsigned kMallows[] = {0xFFFBF0, 0xFFB8D0};
        for (int i = 0; i < 2; ++i) {
            const double x = m.cx() + kAt[i][0] * m.openRx(), y = cy + kAt[i][1] * m.openRy;
            auto piece = [=](cairo_t* p) { RoundRect(p, x - 3.5, y - 3, 7, 6, 2.5); };
            FoodBody(cr, piece, Hex(kMallows[i]), 0.35);
            Stroke(cr, piece, Hex(0xB8A898), 0.8);
        }
    } else if (flavour == "fudge") {
        // Fudge pours in from above and swirls through the milk.
        const Rgb fudge = Hex(0xD87A1E);
        Lumpy(cr, m.cx(), cy - 2, m.openRx() * 0.95, m.openRy * 1.1, 6, 0.2, kMilk, false);
        Lumpy(cr, m.cx() + 2, cy - 2, m.openRx() * 0.8, m.openRy * 0.85, 5, 0.25, fudge, false);
        auto ribbon = [=](cairo_t* p) {
            cairo_move_to(p, m.cx() - 7, b.y + 6);
            cairo_curve_to(p, m.cx() - 7, b.y, m.cx() + 9, b.y, m.cx() + 9, b.y + 6);
            cairo_curve_to(p, m.cx() + 6, cy - 6, m.cx() + 6, cy - 3, m.cx() + 6, cy);
            cairo_line_to(p, m.cx() - 2, cy);
            cairo_curve_to(p, m.cx() - 2, cy - 4, m.cx() - 5, cy - 8, m.cx() - 7, b.y + 6);
            cairo_close_path(p);
        };
        FoodBody(cr, ribbon, fudge, 0);
    } else if (flavour == "milk") {
        Stroke(
            cr, [=](cairo_t* p) { Ellipse(p, m.cx(), cy, m.openRx() - 1.5, m.openRy - 1.2); }, Hex(0x4A98F0), 3.4);
    }
}

// The saucer a cup of coffee stands on.
void Saucer(cairo_t* cr, const Box& b)
{
    const MugFrame m = MugGeometry(b);
    // A dark diner saucer: coffee is the one drink served on one.
    Disc(cr, m.cx() + 2, m.bottom - 4, b.w * 0.48, b.h * 0.1, 2.5, Hex(0x2E3A50), Hex(0x1A2232));
}

// A thin stick would read olive under a dark outline: fries are rimmed in brown-orange.
BodyStyle FryStyle(double shadow)
{
    BodyStyle style;
    style.outline = 1.2;
    style.shadow = shadow;
    style.gradient = 0.1;
    style.highlight = 0.3;
    style.outlineColor = Hex(0xB0600C);
    return style;
}

// Golden fries standing in two fanned rows out of their carton, the middle
// ones tallest and the back row a shade deeper.
void FriesHeap(cairo_t* cr, const Box& b, double boxTop)
{
    const Rgb fry = Hex(0xFFC21E);
    for (int row = 0; row < 2; ++row) {
        const int count = row == 0 ? 7 : 6;
        for (int i = 0; i < count; ++i) {
            const double t = (i + (row == 0 ? 0.0 : 0.5)) / (7 - 1);
            const double x = b.x + b.w * (0.2 + 0.6 * t),
                         y = b.y + b.h * (0.02 + 0.1 * std::fabs(t - 0.5) + 0.06 * row);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, (t - 0.5) * 0.5);
            auto stick = [=](cairo_t* p) { RoundRect(p, -b.w * 0.06, 0, b.w * 0.12, boxTop - y + b.h * 0.1, 1.5); };
            Body(cr, stick, row == 0 ? Shade(fry, -0.1) : fry, FryStyle(0));
            cairo_restore(cr);
        }
    }
}

// Fat battered rings standing in a heap over the carton's rim, each with the
// white onion showing inside its golden-brown crust.
void RingsHeap(cairo_t* cr, const Box& b)
{
    static const double kAt[][3] = {
        {0.32, 0.2, -0.35}, {0.68, 0.2, 0.35}, {0.5, 0.14, 0.0}, {0.34, 0.36, 0.25}, {0.66, 0.36, -0.25}};
    const Rgb batter = Hex(0xB0621E);
    for (const auto& at : kAt) {
        cairo_save(cr);
        cairo_translate(cr, b.x + b.w * at[0], b.y + b.h * at[1]);
        cairo_rotate(cr, at[2]);
        const double rx = b.w * 0.18, ry = b.h * 0.14;
        auto ring = [=](cairo_t* p) {
            LumpyPath(p, 0, 0, rx, ry, 9, 0.08);
            Ellipse(p, 0, 0, rx * 0.45, ry * 0.45);
        };
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        FoodBody(cr, ring, batter, 0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        Stroke(
            cr, [=](cairo_t* p) { Ellipse(p, 0, 0, rx * 0.54, ry * 0.54); }, Hex(0xFFF4DC), 2.2);
        cairo_restore(cr);
    }
}

// Curly fries: seasoned amber springs, each a thick coil with a dark rim.
// Not red: a red curl would read as ketchup poured over the side.
const Rgb kCurly = Hex(0xCC6218), kCurlyRim = Hex(0x6A2608);

// A coil of `turns` loops from (x, y) along the angle, loops of radius r,
// stroked wide with the rim under it.
void CurlyCoil(cairo_t* cr, double x, double y, double angle, double length, double r, double width, int turns)
{
    auto coil = [=](cairo_t* p) {
        const int steps = 24 * turns;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps, a = t * turns * 2 * M_PI;
            const double along = t * length + r * std::sin(a) * 0.6, across = r * std::cos(a);
            cairo_line_to(p, x + along * std::cos(angle) - across * std::sin(angle),
                          y + along * std::sin(angle) + across * std::cos(angle));
        }
    };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Stroke(cr, coil, kCurlyRim, width + 2);
    Stroke(cr, coil, kCurly, width);
    cairo_restore(cr);
}

// Curly fries standing up out of the carton as springs.
void CurlsHeap(cairo_t* cr, const Box& b)
{
    for (int i = 0; i < 4; ++i) {
        const double x = b.x + b.w * (0.27 + 0.15 * i), top = b.y + b.h * (0.05 + 0.05 * (i % 2));
        CurlyCoil(cr, x, top, M_PI / 2 + (i - 1.5) * 0.15, b.h * 0.32, b.w * 0.09, b.w * 0.075, 3);
    }
}

// A paper carton of fried sides: red box with its pieces heaped high enough
// above it to read: golden straight fries, brown battered onion rings with
// their white onion, red-orange seasoned curls.
void SideBox(cairo_t* cr, const Box& b, const std::string& piece)
{
    const double top = b.y + b.h * 0.4, bottom = b.bottom() - 2;
    if (piece == "fries")
        FriesHeap(cr, b, top);
    else if (piece == "rings")
        RingsHeap(cr, b);
    else if (piece == "curly")
        CurlsHeap(cr, b);
    auto box = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, b.x + b.w * 0.12, top);
        cairo_curve_to(p, b.x + b.w * 0.35, top + b.h * 0.1, b.x + b.w * 0.65, top + b.h * 0.1, b.x + b.w * 0.88, top);
        cairo_line_to(p, b.x + b.w * 0.78, bottom);
        cairo_line_to(p, b.x + b.w * 0.22, bottom);
        cairo_close_path(p);
    };
    FoodBody(cr, box, kCup);
    // Two yellow stripes down the front, following its taper: a letter on
    // the carton read as a size badge.
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 0.85, 0.2);
    cairo_set_line_width(cr, b.w * 0.075);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, b.cx() + side * b.w * 0.2, top + b.h * 0.1);
        cairo_line_to(cr, b.cx() + side * b.w * 0.15, bottom - b.h * 0.05);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void SundaeDish(cairo_t* cr, const Box& b, const Rgb* flavour, const Rgb* sauce)
{
    const double top = b.y + b.h * 0.5, stemTop = b.y + b.h * 0.78;
    auto dish = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, b.x + b.w * 0.08, top);
        cairo_curve_to(p, b.x + b.w * 0.15, stemTop, b.x + b.w * 0.85, stemTop, b.x + b.w * 0.92, top);
        cairo_close_path(p);
        RoundRect(p, b.cx() - b.w * 0.06, stemTop - 2, b.w * 0.12, b.h * 0.12, 1);
        Ellipse(p, b.cx(), b.bottom() - b.h * 0.06, b.w * 0.22, b.h * 0.05);
    };
    if (flavour) {
        Lumpy(cr, b.cx() - b.w * 0.16, top - b.h * 0.1, b.w * 0.2, b.h * 0.17, 6, 0.12, *flavour);
        Lumpy(cr, b.cx() + b.w * 0.16, top - b.h * 0.1, b.w * 0.2, b.h * 0.17, 6, 0.12, *flavour);
        Lumpy(cr, b.cx(), top - b.h * 0.26, b.w * 0.22, b.h * 0.18, 6, 0.12, *flavour);
        if (sauce) {
            Dice d("sauce");
            Drizzle(cr, b.cx(), top - b.h * 0.32, b.w * 0.2, b.h * 0.08, *sauce, d);
        }
    }
    GradientFill(cr, dish, Hex(0xEAF4FF), Hex(0xB8CCE4), 0.85);
    Shine(cr, dish, 0.5);
    Stroke(cr, dish, Hex(0x50688A), kFoodLine);
}

// --- breakfast, dinner and the rest -------------------------------------

void Grid(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& c)
{
    cairo_save(cr);
    Ellipse(cr, cx, cy, rx, ry);
    cairo_clip(cr);
    SetRgb(cr, Shade(c, -0.35), 0.8);
    cairo_set_line_width(cr, std::max(1.2, rx * 0.06));
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, cx + i * rx * 0.28, cy - ry);
        cairo_line_to(cr, cx + i * rx * 0.28, cy + ry);
        cairo_move_to(cr, cx - rx, cy + i * ry * 0.3);
        cairo_line_to(cr, cx + rx, cy + i * ry * 0.3);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Waffle(cairo_t* cr, const Box& b, const Rgb& c)
{
    const double ty = b.y + b.h * 0.42;
    Disc(cr, b.cx(), ty, b.w * 0.45, b.h * 0.3, b.h * 0.14, c, Shade(c, -0.15));
    Grid(cr, b.cx(), ty, b.w * 0.4, b.h * 0.26, c);
}

// Waffle batter: a blue mixing bowl of thick cream batter with a swirl on its
// top, a whisk standing in it and a drip running over the rim, so that on the
// belt it reads as something still to be cooked, not as a pale waffle.
void BatterBowl(cairo_t* cr, const Box& b)
{
    const Rgb bowl = Hex(0x6FA8DC), batter = Hex(0xFBE3A0);
    const double rx = b.w * 0.38, ty = b.y + b.h * 0.44, ry = b.h * 0.2, cx = b.cx() - b.w * 0.04;
    auto body = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, cx - rx, ty);
        cairo_curve_to(p, cx - rx, ty + b.h * 0.5, cx + rx, ty + b.h * 0.5, cx + rx, ty);
        cairo_close_path(p);
    };
    auto rim = [=](cairo_t* p) { Ellipse(p, cx, ty, rx, ry); };
    auto top = [=](cairo_t* p) { Ellipse(p, cx, ty + 0.5, rx - 1.8, ry - 1.2); };
    SoftShadow(cr, body, 1.5, 2, 2.5, 0.3);
    GradientFill(cr, rim, Shade(bowl, -0.3), Shade(bowl, -0.15));
    GradientFill(cr, top, Shade(batter, 0.12), Shade(batter, -0.08));
    // The swirl the whisk left in the batter.
    SetRgb(cr, Shade(batter, -0.3), 1.0);
    cairo_set_line_width(cr, 1.5);
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0, a = t * 9.0, r = 0.15 + 0.7 * t;
        const double x = cx - b.w * 0.05 + std::cos(a) * rx * 0.75 * r, y = ty + 0.5 + std::sin(a) * ry * 0.6 * r;
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
    // The whisk: wire loops dipping into the batter, the handle leaning out to the right.
    const double hx = cx + rx * 0.55, hy = ty - b.h * 0.02;
    auto handle = [=](cairo_t* p) {
        cairo_new_path(p);
        cairo_move_to(p, hx, hy);
        cairo_line_to(p, hx + b.w * 0.24, b.y + b.h * 0.04);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Stroke(cr, handle, Hex(0x5A3A1E), 5.0);
    Stroke(cr, handle, Hex(0xC07A3A), 3.0);
    SetRgb(cr, Hex(0x5E6872), 1.0);
    cairo_set_line_width(cr, 1.6);
    for (int loop = 0; loop < 3; ++loop) {
        const double spread = b.w * (0.05 + 0.05 * loop);
        cairo_new_path(cr);
        cairo_move_to(cr, hx, hy);
        cairo_curve_to(cr, hx - spread, hy + b.h * 0.02, hx - spread * 1.2, ty + ry * 0.2, hx - spread * 0.5,
                       ty + ry * 0.4);
        cairo_stroke(cr);
    }
    GradientFill(cr, body, Shade(bowl, 0.15), Shade(bowl, -0.2));
    Shine(cr, body, 0.4);
    // Batter run over the front of the rim.
    auto drip = [=](cairo_t* p) {
        const double x = cx - rx * 0.45, w = b.w * 0.09;
        cairo_new_sub_path(p);
        cairo_move_to(p, x - w, ty + ry * 0.85);
        cairo_curve_to(p, x - w * 0.6, ty + ry * 1.8, x - w * 0.3, ty + b.h * 0.24, x, ty + b.h * 0.24);
        cairo_curve_to(p, x + w * 0.3, ty + b.h * 0.24, x + w * 0.6, ty + ry * 1.8, x + w, ty + ry * 0.85);
        cairo_close_path(p);
    };
    GradientFill(cr, drip, Shade(batter, 0.1), Shade(batter, -0.1));
    Stroke(cr, drip, Shade(batter, -0.45), 1.0);
    Stroke(cr, body, Shade(bowl, -0.6), kFoodLine);
    Stroke(cr, rim, Shade(bowl, -0.6), kFoodLine);
}

void Side(cairo_t* cr, const Box& b, const Rgb& c, bool grid)
{
    auto path = [=](cairo_t* p) { RoundRect(p, b.x + b.w * 0.05, b.y + b.h * 0.25, b.w * 0.9, b.h * 0.5, b.h * 0.2); };
    PlainPath(cr, path, c);
    if (grid) {
        SetRgb(cr, Shade(c, -0.35), 0.8);
        cairo_set_line_width(cr, 1.2);
        for (int i = 1; i < 8; ++i) {
            cairo_move_to(cr, b.x + b.w * (0.05 + 0.9 * i / 8), b.y + b.h * 0.3);
            cairo_line_to(cr, b.x + b.w * (0.05 + 0.9 * i / 8), b.y + b.h * 0.7);
        }
        cairo_stroke(cr);
    }
}

void Bread(cairo_t* cr, const Box& b, const Rgb& inner, const Rgb& crust)
{
    const double x = b.x + b.w * 0.12, w = b.w * 0.76, y = b.y + b.h * 0.08, h = b.h * 0.84;
    auto path = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, x, y + h * 0.35);
        cairo_curve_to(p, x - w * 0.08, y, x + w * 0.45, y - h * 0.08, x + w * 0.5, y + h * 0.12);
        cairo_curve_to(p, x + w * 0.55, y - h * 0.08, x + w * 1.08, y, x + w, y + h * 0.35);
        cairo_line_to(p, x + w, y + h);
        cairo_line_to(p, x, y + h);
        cairo_close_path(p);
    };
    FoodBody(cr, path, crust);
    cairo_save(cr);
    cairo_translate(cr, b.cx(), b.cy());
    cairo_scale(cr, 0.82, 0.8);
    cairo_translate(cr, -b.cx(), -b.cy() + b.h * 0.04);
    GradientFill(cr, path, Shade(inner, 0.2), Shade(inner, -0.05));
    cairo_restore(cr);
}

void Egg(cairo_t* cr, const Box& b)
{
    Lumpy(cr, b.cx(), b.cy(), b.w * 0.45, b.h * 0.38, 5, 0.12, kEggWhite);
    auto yolk = [=](cairo_t* p) { Ellipse(p, b.cx() - b.w * 0.04, b.cy() - b.h * 0.05, b.w * 0.17, b.h * 0.17); };
    FoodBody(cr, yolk, kYolk, 0.1);
}

// A fried egg between the halves of a sandwich: the top half hides the
// middle, so the white spills out past the bread all round and the yolk
// bulges out at the front, where a player sees it.
void EggInBread(cairo_t* cr, const Box& b)
{
    Lumpy(cr, b.cx(), b.cy(), b.w * 0.49, b.h * 0.34, 9, 0.14, kEggWhite);
    auto yolk = [=](cairo_t* p) { Ellipse(p, b.cx(), b.y + b.h * 0.66, b.w * 0.2, b.h * 0.3); };
    FoodBody(cr, yolk, kYolk, 0.1);
}

void Sausages(cairo_t* cr, const Box& b, int count)
{
    for (int i = 0; i < count; ++i) {
        const double y = b.y + b.h * (0.3 + 0.4 * i / std::max(1, count - 1)) - (count == 1 ? -b.h * 0.2 : 0);
        auto path = [=](cairo_t* p) {
            RoundRect(p, b.x + b.w * 0.1, y - b.h * 0.15, b.w * 0.8, b.h * 0.3, b.h * 0.15);
        };
        PlainPath(cr, path, kSausage);
    }
}

void Donut(cairo_t* cr, const Box& b, Dice& d, const Rgb* glaze, bool sprinkles, bool sugar)
{
    const double cx = b.cx(), cy = b.cy() + b.h * 0.05, rx = b.w * 0.45, ry = b.h * 0.36;
    auto ring = [=](cairo_t* p) {
        Ellipse(p, cx, cy, rx, ry);
        Ellipse(p, cx, cy - ry * 0.08, rx * 0.3, ry * 0.26);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    PlainPath(cr, ring, kDonut);
    if (glaze) {
        auto top = [=](cairo_t* p) {
            Ellipse(p, cx, cy - ry * 0.1, rx * 0.85, ry * 0.72);
            Ellipse(p, cx, cy - ry * 0.08, rx * 0.36, ry * 0.32);
        };
        GradientFill(cr, top, Shade(*glaze, 0.2), Shade(*glaze, -0.1));
        Shine(cr, top, 0.35);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (sprinkles)
        for (int i = 0; i < 3; ++i)
            Speckle(cr, cx + (i - 1) * rx * 0.55, cy - ry * 0.1 + (i == 1 ? -ry * 0.4 : 0), rx * 0.18, ry * 0.22, 5,
                    b.w * 0.035, {}, d, true);
    // A sugared donut is rolled in it: a thick white coat over its whole
    // top, glittering with crystals, where a plain one shows its brown.
    if (sugar) {
        auto coat = [=](cairo_t* p) {
            LumpyPath(p, cx, cy - ry * 0.06, rx * 0.93, ry * 0.84, 14, 0.05);
            Ellipse(p, cx, cy - ry * 0.08, rx * 0.34, ry * 0.3);
        };
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        GradientFill(cr, coat, Hex(0xFFFFFF), Hex(0xE6E0D6));
        Stroke(cr, coat, Hex(0xB8A890), 1.0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        Speckle(cr, cx, cy - ry * 0.1, rx * 0.8, ry * 0.62, 26, b.w * 0.014, Hex(0xC8C0B4), d);
    }
}

void Pizza(cairo_t* cr, const Box& b, Dice& d, int stage, const std::string& topping, bool cooked)
{
    const double cx = b.cx(), cy = b.cy() + b.h * 0.04, rx = b.w * 0.46, ry = b.h * 0.4;
    const Rgb dough = cooked ? Hex(0xD8A050) : Hex(0xF2DDB0);
    Disc(cr, cx, cy - b.h * 0.04, rx, ry, b.h * 0.08, dough, Shade(dough, -0.1));
    if (stage >= 1) {
        auto sauce = [=](cairo_t* p) { Ellipse(p, cx, cy - b.h * 0.04, rx * 0.86, ry * 0.82); };
        GradientFill(cr, sauce, Hex(0xE04A28), Hex(0xB82E18));
    }
    if (stage >= 2) {
        const Rgb cheese = cooked ? Hex(0xFFD25A) : Hex(0xFFF0A8);
        Lumpy(cr, cx, cy - b.h * 0.05, rx * 0.78, ry * 0.72, 9, 0.1, cheese, false);
        if (!cooked)
            Speckle(cr, cx, cy - b.h * 0.05, rx * 0.7, ry * 0.6, 30, b.w * 0.02, Hex(0xFFFBE0), d);
    }
    // Toppings are pieces large enough to tell apart on a pizza in a crowded bubble.
    for (int i = 0; i < 6 && !topping.empty(); ++i) {
        const double a = i * M_PI / 3 + 0.3, r = i % 2 ? 0.5 : 0.25;
        const double x = cx + rx * r * 1.3 * std::cos(a), y = cy - b.h * 0.05 + ry * r * 1.2 * std::sin(a);
        if (topping == "pepperoni") {
            // Wide round slices, nearly touching: a pepperoni pizza reads red
            // all over, where olives are black rings with cheese between.
            auto pp = [=](cairo_t* p) { Ellipse(p, x, y, b.w * 0.11, b.h * 0.15); };
            FoodBody(cr, pp, Hex(0xA81C18), 0);
        } else if (topping == "olives") {
            auto ol = [=](cairo_t* p) {
                Ellipse(p, x, y, b.w * 0.075, b.h * 0.11);
                Ellipse(p, x, y, b.w * 0.025, b.h * 0.035);
            };
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            FoodBody(cr, ol, kOlive, 0);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        } else if (topping == "mushrooms") {
            // A pale sliced mushroom, cap and stem in one, ringed in brown:
            // light where an olive is black, so the two never read alike.
            const double m = b.w * 0.09;
            auto slice = [=](cairo_t* p) {
                cairo_move_to(p, x - m * 0.35, y + m * 0.9);
                cairo_line_to(p, x - m * 0.35, y + m * 0.15);
                cairo_line_to(p, x - m, y + m * 0.15);
                cairo_curve_to(p, x - m, y - m * 1.1, x + m, y - m * 1.1, x + m, y + m * 0.15);
                cairo_line_to(p, x + m * 0.35, y + m * 0.15);
                cairo_line_to(p, x + m * 0.35, y + m * 0.9);
                cairo_close_path(p);
            };
            FoodBody(cr, slice, Hex(0xFAF4EA), 0);
            Stroke(cr, slice, Hex(0x8A5A30), 1.4);
        } else {
            auto gp = [=](cairo_t* p) { cairo_arc(p, x, y, b.w * 0.065, 0.2, 2.8); };
            Stroke(cr, gp, Shade(kGreen, -0.5), 5.5);
            Stroke(cr, gp, kGreen, 3.5);
        }
    }
    if (cooked)
        Speckle(cr, cx, cy - b.h * 0.05, rx * 0.7, ry * 0.6, 8, b.w * 0.02, Hex(0xC07A30), d);
}

// How a slice of cake reads: the colour of its cut face and of its top, a
// crust along its bottom, a stripe through the cake.
struct SliceLook {
    Rgb side, top;
    Rgb base{-1, 0, 0};  // a crust band along the bottom of the cut face
    Rgb layer{-1, 0, 0}; // a stripe of filling or frosting through the cake
};

// Fills the part of the slice's cut face between two heights above its bottom edge.
void SliceBand(cairo_t* cr, const PathFn& side, const double (&edge)[3][2], double from, double to, const Rgb& c)
{
    cairo_save(cr);
    cairo_new_path(cr);
    side(cr);
    cairo_clip(cr);
    auto band = [&](cairo_t* p) {
        cairo_new_sub_path(p);
        for (const auto& pt : edge)
            cairo_line_to(p, pt[0], pt[1] - from);
        for (int i = 2; i >= 0; --i)
            cairo_line_to(p, edge[i][0], edge[i][1] - to);
        cairo_close_path(p);
    };
    GradientFill(cr, band, Shade(c, 0.1), Shade(c, -0.15));
    cairo_restore(cr);
}

void CakeSlice(cairo_t* cr, const Box& b, const SliceLook& look)
{
    const double x0 = b.x + b.w * 0.08, x1 = b.x + b.w * 0.92, tip = b.x + b.w * 0.55;
    const double top = b.y + b.h * 0.2, mid = b.y + b.h * 0.42, bottom = b.bottom() - b.h * 0.1;
    const double edge[3][2] = {{x0, bottom - b.h * 0.12}, {tip, bottom}, {x1, bottom - b.h * 0.18}};
    auto side = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, x0, mid);
        cairo_line_to(p, tip, mid + b.h * 0.12);
        cairo_line_to(p, x1, top + b.h * 0.1);
        cairo_line_to(p, x1, bottom - b.h * 0.18);
        cairo_line_to(p, tip, bottom);
        cairo_line_to(p, x0, bottom - b.h * 0.12);
        cairo_close_path(p);
    };
    PlainPath(cr, side, look.side);
    if (look.base.r >= 0)
        SliceBand(cr, side, edge, -2, b.h * 0.16, look.base);
    if (look.layer.r >= 0)
        SliceBand(cr, side, edge, b.h * 0.2, b.h * 0.27, look.layer);
    Stroke(cr, side, Shade(look.side, -0.6), kFoodLine);
    auto topFace = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, x0, mid);
        cairo_line_to(p, b.x + b.w * 0.45, top);
        cairo_line_to(p, x1, top + b.h * 0.1);
        cairo_line_to(p, tip, mid + b.h * 0.12);
        cairo_close_path(p);
    };
    FoodBody(cr, topFace, look.top, 0);
}

// A slice of pie is a wedge, not a block: its point towards the left, the
// crimped rim of crust round its curved back, a lattice over its filling on
// top and the filling showing on the cut face over a bottom crust. Its
// outline alone tells it from a bowl of soup of the filling's colour.
void PieSlice(cairo_t* cr, const Box& b, const Rgb& filling)
{
    const Rgb crust = Hex(0xD8964A);
    // The point, the rim's back and front ends and the two handles of its curve.
    const double tx = b.x + b.w * 0.05, ty = b.y + b.h * 0.54;
    const double ax = b.x + b.w * 0.5, ay = b.y + b.h * 0.16;
    const double bx = b.x + b.w * 0.86, by = b.y + b.h * 0.5;
    const double c1x = b.x + b.w * 0.76, c1y = b.y + b.h * 0.1;
    const double c2x = b.x + b.w * 0.92, c2y = b.y + b.h * 0.28;
    const double thick = b.h * 0.32;
    auto rim = [=](cairo_t* p, double down) {
        cairo_line_to(p, ax, ay + down);
        cairo_curve_to(p, c1x, c1y + down, c2x, c2y + down, bx, by + down);
    };
    auto wall = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        rim(p, 0);
        cairo_line_to(p, bx, by + thick);
        cairo_curve_to(p, c2x, c2y + thick, c1x, c1y + thick, ax, ay + thick);
        cairo_close_path(p);
    };
    PlainPath(cr, wall, Shade(crust, -0.15));
    auto cut = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, tx, ty);
        cairo_line_to(p, bx, by);
        cairo_line_to(p, bx, by + thick);
        cairo_line_to(p, tx, ty + thick);
        cairo_close_path(p);
    };
    PlainPath(cr, cut, filling);
    const double edge[3][2] = {{tx, ty + thick}, {(tx + bx) / 2, (ty + by) / 2 + thick}, {bx, by + thick}};
    SliceBand(cr, cut, edge, -2, b.h * 0.1, crust);
    Stroke(cr, cut, Shade(filling, -0.6), kFoodLine);
    auto topFace = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, tx, ty);
        rim(p, 0);
        cairo_close_path(p);
    };
    FoodBody(cr, topFace, filling, 0);
    // Crust strips across the filling, parallel to each cut edge.
    cairo_save(cr);
    cairo_new_path(cr);
    topFace(cr);
    cairo_clip(cr);
    auto strips = [=](cairo_t* p) {
        for (int i = 1; i <= 2; ++i) {
            const double k = i / 3.0;
            cairo_move_to(p, tx + k * (ax - tx), ty + k * (ay - ty));
            cairo_line_to(p, bx + k * (ax - tx), by + k * (ay - ty));
            cairo_move_to(p, tx + k * (bx - tx), ty + k * (by - ty));
            cairo_line_to(p, ax + k * (bx - tx), ay + k * (by - ty));
        }
    };
    Stroke(cr, strips, Shade(crust, -0.5), b.h * 0.06 + 1.4);
    Stroke(cr, strips, crust, b.h * 0.06);
    cairo_restore(cr);
    Stroke(cr, topFace, Shade(crust, -0.55), kFoodLine);
    // The rim: a roll of crust pinched into scallops along the curve.
    auto roll = [=](cairo_t* p) {
        cairo_move_to(p, ax, ay);
        rim(p, 0);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Stroke(cr, roll, Shade(crust, -0.55), b.h * 0.14 + 2 * kFoodLine);
    Stroke(cr, roll, crust, b.h * 0.14);
    for (int i = 0; i <= 6; ++i) {
        const double t = i / 6.0, u = 1 - t;
        const double x = u * u * u * ax + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * bx;
        const double y = u * u * u * ay + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * by;
        FoodBody(
            cr, [=](cairo_t* p) { Ellipse(p, x, y, b.h * 0.085, b.h * 0.08); }, crust, 0);
    }
}

// A little piped carrot with its green top, the carrot cake's sign.
void CarrotGarnish(cairo_t* cr, const Box& b)
{
    const double x = b.x + b.w * 0.5, y = b.y + b.h * 0.3;
    auto leaves = [=](cairo_t* p) {
        Ellipse(p, x + b.w * 0.13, y - b.h * 0.06, b.w * 0.06, b.h * 0.04);
        Ellipse(p, x + b.w * 0.14, y + b.h * 0.0, b.w * 0.06, b.h * 0.035);
    };
    FoodBody(cr, leaves, kGreen, 0);
    auto carrot = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, x + b.w * 0.1, y - b.h * 0.07);
        cairo_line_to(p, x + b.w * 0.12, y + b.h * 0.03);
        cairo_line_to(p, x - b.w * 0.2, y + b.h * 0.03);
        cairo_close_path(p);
    };
    FoodBody(cr, carrot, kCarrot, 0);
}

void Steak(cairo_t* cr, const Box& b, const Rgb& c, bool grill, bool bone)
{
    auto path = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, b.x + b.w * 0.1, b.cy());
        cairo_curve_to(p, b.x + b.w * 0.05, b.y + b.h * 0.1, b.x + b.w * 0.7, b.y, b.x + b.w * 0.9, b.y + b.h * 0.3);
        cairo_curve_to(p, b.x + b.w * 1.0, b.y + b.h * 0.6, b.x + b.w * 0.8, b.bottom() - b.h * 0.05, b.x + b.w * 0.5,
                       b.bottom() - b.h * 0.1);
        cairo_curve_to(p, b.x + b.w * 0.25, b.bottom() - b.h * 0.15, b.x + b.w * 0.12, b.bottom() - b.h * 0.2,
                       b.x + b.w * 0.1, b.cy());
        cairo_close_path(p);
    };
    PlainPath(cr, path, c);
    if (bone) {
        auto bn = [=](cairo_t* p) { Ellipse(p, b.x + b.w * 0.3, b.cy(), b.w * 0.08, b.h * 0.12); };
        FoodBody(cr, bn, Hex(0xF4ECDC), 0);
    }
    if (grill) {
        SetRgb(cr, Shade(c, -0.55), 0.85);
        cairo_set_line_width(cr, std::max(1.5, b.h * 0.06));
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, b.x + b.w * (0.25 + 0.15 * i), b.y + b.h * 0.25);
            cairo_line_to(cr, b.x + b.w * (0.35 + 0.15 * i), b.bottom() - b.h * 0.28);
        }
        cairo_stroke(cr);
    }
}

// A rib steak: a dark chop with a rim of fat along its back and a long
// white rib running out to the left, so it never reads as a plain steak.
void RibSteak(cairo_t* cr, const Box& b, const Rgb& c, bool grill)
{
    auto meat = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, b.x + b.w * 0.3, b.y + b.h * 0.3);
        cairo_curve_to(p, b.x + b.w * 0.45, b.y + b.h * 0.02, b.x + b.w * 0.92, b.y + b.h * 0.0, b.x + b.w * 0.97,
                       b.y + b.h * 0.45);
        cairo_curve_to(p, b.x + b.w * 1.0, b.bottom() - b.h * 0.05, b.x + b.w * 0.55, b.bottom(), b.x + b.w * 0.34,
                       b.bottom() - b.h * 0.15);
        cairo_curve_to(p, b.x + b.w * 0.24, b.bottom() - b.h * 0.3, b.x + b.w * 0.24, b.y + b.h * 0.45, b.x + b.w * 0.3,
                       b.y + b.h * 0.3);
        cairo_close_path(p);
    };
    PlainPath(cr, meat, c);
    Stroke(
        cr,
        [=](cairo_t* p) {
            cairo_move_to(p, b.x + b.w * 0.33, b.y + b.h * 0.26);
            cairo_curve_to(p, b.x + b.w * 0.47, b.y + b.h * 0.06, b.x + b.w * 0.88, b.y + b.h * 0.04, b.x + b.w * 0.93,
                           b.y + b.h * 0.42);
        },
        Hex(0xFFF2DC), b.h * 0.14);
    if (!grill)
        for (int i = 0; i < 3; ++i)
            Stroke(
                cr,
                [=](cairo_t* p) {
                    cairo_move_to(p, b.x + b.w * (0.45 + 0.14 * i), b.y + b.h * 0.35);
                    cairo_curve_to(p, b.x + b.w * (0.5 + 0.14 * i), b.cy(), b.x + b.w * (0.42 + 0.14 * i),
                                   b.cy() + b.h * 0.1, b.x + b.w * (0.48 + 0.14 * i), b.bottom() - b.h * 0.25);
                },
                Hex(0xFFE6E0), 1.4, 0.9);
    else {
        SetRgb(cr, Shade(c, -0.6), 0.9);
        cairo_set_line_width(cr, std::max(1.5, b.h * 0.06));
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, b.x + b.w * (0.45 + 0.15 * i), b.y + b.h * 0.3);
            cairo_line_to(cr, b.x + b.w * (0.53 + 0.15 * i), b.bottom() - b.h * 0.25);
        }
        cairo_stroke(cr);
    }
    auto bone = [=](cairo_t* p) {
        RoundRect(p, b.x + b.w * 0.04, b.cy() - b.h * 0.1, b.w * 0.42, b.h * 0.2, b.h * 0.1);
        Ellipse(p, b.x + b.w * 0.06, b.cy() - b.h * 0.12, b.w * 0.06, b.h * 0.14);
        Ellipse(p, b.x + b.w * 0.06, b.cy() + b.h * 0.12, b.w * 0.06, b.h * 0.14);
    };
    FoodBody(cr, bone, Hex(0xFAF4E6), 0.2);
}

void Fish(cairo_t* cr, const Box& b, const Rgb& c, bool grill)
{
    auto path = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, b.x + b.w * 0.08, b.cy());
        cairo_curve_to(p, b.x + b.w * 0.2, b.y + b.h * 0.15, b.x + b.w * 0.7, b.y + b.h * 0.15, b.x + b.w * 0.92,
                       b.cy());
        cairo_curve_to(p, b.x + b.w * 0.7, b.bottom() - b.h * 0.15, b.x + b.w * 0.2, b.bottom() - b.h * 0.15,
                       b.x + b.w * 0.08, b.cy());
        cairo_close_path(p);
    };
    PlainPath(cr, path, c);
    SetRgb(cr, Shade(c, grill ? -0.5 : 0.5), 0.8);
    cairo_set_line_width(cr, 1.4);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, b.x + b.w * (0.25 + 0.12 * i), b.y + b.h * 0.3);
        cairo_line_to(cr, b.x + b.w * (0.2 + 0.12 * i), b.bottom() - b.h * 0.3);
    }
    cairo_stroke(cr);
}

// A round slice of lemon seen from above: rind, pale pith, segments.
void LemonSlice(cairo_t* cr, double cx, double cy, double r)
{
    FoodBody(cr, [=](cairo_t* p) { Ellipse(p, cx, cy, r, r); }, Hex(0xF2C818), 0);
    FoodBody(cr, [=](cairo_t* p) { Ellipse(p, cx, cy, r * 0.8, r * 0.8); }, Hex(0xFFE040), 0);
    Stroke(
        cr,
        [=](cairo_t* p) {
            for (int i = 0; i < 3; ++i) {
                const double a = i * M_PI / 3;
                cairo_move_to(p, cx - r * 0.7 * std::cos(a), cy - r * 0.7 * std::sin(a));
                cairo_line_to(p, cx + r * 0.7 * std::cos(a), cy + r * 0.7 * std::sin(a));
            }
        },
        Hex(0xFFFBE0), std::max(1.0, r * 0.12));
}

void Drumstick(cairo_t* cr, const Box& b, const Rgb& c)
{
    auto bone = [=](cairo_t* p) {
        RoundRect(p, b.x + b.w * 0.6, b.cy() - b.h * 0.08, b.w * 0.3, b.h * 0.16, b.h * 0.08);
        Ellipse(p, b.x + b.w * 0.9, b.cy() - b.h * 0.1, b.w * 0.06, b.h * 0.1);
        Ellipse(p, b.x + b.w * 0.9, b.cy() + b.h * 0.1, b.w * 0.06, b.h * 0.1);
    };
    FoodBody(cr, bone, Hex(0xF6EEDC), 0.2);
    auto meat = [=](cairo_t* p) { Ellipse(p, b.x + b.w * 0.38, b.cy(), b.w * 0.3, b.h * 0.36); };
    PlainPath(cr, meat, c);
}

void Veg(cairo_t* cr, const Box& b, const Rgb& c, bool stick, Dice& d)
{
    for (int i = 0; i < 3; ++i) {
        const double x = b.x + b.w * (0.2 + 0.3 * i), y = b.cy() + d.Range(-2, 2);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -0.5 + 0.3 * i);
        auto path = [=](cairo_t* p) {
            if (stick)
                RoundRect(p, -b.w * 0.08, -b.h * 0.38, b.w * 0.16, b.h * 0.76, b.w * 0.05);
            else
                Ellipse(p, 0, 0, b.w * 0.12, b.h * 0.2);
        };
        PlainPath(cr, path, c, 0.2);
        cairo_restore(cr);
    }
}

// Baby carrots fanned out: fat orange cones with a leafy green top each, so
// that in a snack pack their green tops and pointed shapes tell them from
// golden nuggets, not only their orange.
void BabyCarrots(cairo_t* cr, const Box& b)
{
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, b.x + b.w * (0.24 + 0.26 * i), b.cy() + b.h * 0.08);
        cairo_rotate(cr, -0.4 + 0.4 * i);
        const double half = b.w * 0.12, top = -b.h * 0.22, tip = b.h * 0.4;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int leaf = -1; leaf <= 1; ++leaf)
            Stroke(
                cr,
                [=](cairo_t* p) {
                    cairo_move_to(p, 0, top);
                    cairo_line_to(p, leaf * half * 0.9, top - b.h * 0.24);
                },
                Hex(0x2E9A24), b.w * 0.07);
        auto body = [=](cairo_t* p) {
            cairo_move_to(p, -half, top);
            cairo_line_to(p, half, top);
            cairo_curve_to(p, half, top + (tip - top) * 0.5, half * 0.3, tip, 0, tip);
            cairo_curve_to(p, -half * 0.3, tip, -half, top + (tip - top) * 0.5, -half, top);
            cairo_close_path(p);
        };
        PlainPath(cr, body, kCarrot, 0.2);
        cairo_restore(cr);
    }
}

void Peas(cairo_t* cr, const Box& b, Dice& d, const Rgb& c, int count)
{
    for (int i = 0; i < count; ++i) {
        const double x = b.x + b.w * d.Range(0.2, 0.8), y = b.y + b.h * d.Range(0.3, 0.7);
        auto pea = [=](cairo_t* p) { Ellipse(p, x, y, b.w * 0.07, b.w * 0.07); };
        FoodBody(cr, pea, c, 0.15);
    }
}

// A bowl of soup and what floats in it: the chicken soup a golden broth with
// noodles and carrot, the potato soup a thick cream heaped with potato
// chunks, the tomato soup a red puree.
void Soup(cairo_t* cr, const Box& b, const Rgb& c, Dice& d, const std::string& kind)
{
    Bowl(cr, b, kBowl, &c, d, false);
    const double cy = b.y + b.h * 0.36;
    if (kind == "chicken") {
        // Noodles heaped in the broth.
        Lumpy(cr, b.cx(), cy - b.h * 0.08, b.w * 0.38, b.h * 0.17, 7, 0.15, Hex(0xF0A818), false);
        for (int i = 0; i < 3; ++i)
            Stroke(
                cr,
                [=](cairo_t* p) {
                    const double y = cy - b.h * 0.1 + i * b.h * 0.05;
                    cairo_move_to(p, b.cx() - b.w * 0.26, y);
                    cairo_curve_to(p, b.cx() - b.w * 0.1, y - 3, b.cx() + b.w * 0.05, y + 3, b.cx() + b.w * 0.25,
                                   y - 1);
                },
                Hex(0xFFF0A0), 1.6);
        // Carrot coins large enough to show in a crowded bubble.
        for (int i = 0; i < 4; ++i) {
            const double x = b.cx() + (i - 1.5) * b.w * 0.15, y = cy + ((i % 2) ? -2 : 2);
            FoodBody(
                cr, [=](cairo_t* p) { Ellipse(p, x, y, b.w * 0.075, b.h * 0.09); }, kCarrot, 0);
        }
        Speckle(cr, b.cx(), cy, b.w * 0.28, b.h * 0.08, 6, b.w * 0.03, kGreen, d);
    } else if (kind == "potato") {
        // Thick and creamy enough to stand in a mound over the rim, with
        // potato chunks in it and nothing else: no green and no red specks,
        // which read as the green onions or the bacon bits put on top of it.
        Lumpy(cr, b.cx(), cy - b.h * 0.12, b.w * 0.4, b.h * 0.22, 7, 0.15, c, false);
        Cubes(cr, Box{b.cx() - b.w * 0.3, cy - b.h * 0.24, b.w * 0.6, b.h * 0.2}, d, Hex(0xFFF4D8), 4, b.h * 0.15);
    } else {
        Lumpy(cr, b.cx(), cy - b.h * 0.06, b.w * 0.34, b.h * 0.14, 7, 0.12, c, false);
        Speckle(cr, b.cx(), cy - b.h * 0.06, b.w * 0.26, b.h * 0.08, 8, b.w * 0.03, Shade(c, -0.3), d);
        FoodBody(
            cr, [=](cairo_t* p) { Ellipse(p, b.cx() + b.w * 0.08, cy - b.h * 0.14, b.w * 0.07, b.h * 0.05); }, kGreen,
            0);
    }
}

// A curled shrimp with its tail; pose 1..5 turns and curls it differently.
void Shrimp(cairo_t* cr, const Box& b, int pose)
{
    static const double kTurn[] = {0, 0.55, -0.5, 1.1, -1.0};
    static const double kCurl[] = {1.25, 1.1, 1.35, 1.05, 1.2};
    const double turn = kTurn[pose - 1], curl = kCurl[pose - 1] * M_PI;
    const double r = std::min(b.w, b.h) * 0.33;
    cairo_save(cr);
    cairo_translate(cr, b.cx(), b.cy());
    cairo_rotate(cr, turn);
    if (pose % 2 == 0)
        cairo_scale(cr, -1, 1);
    auto body = [=](cairo_t* q) {
        cairo_arc(q, 0, 0, r, 0.3, curl);
        cairo_arc_negative(q, 0, 0, r * 0.45, curl, 0.3);
        cairo_close_path(q);
    };
    FoodBody(cr, body, Hex(0xFF8A5A));
    const double tx = r * 0.72 * std::cos(0.3), ty = r * 0.72 * std::sin(0.3);
    auto tail = [=](cairo_t* q) {
        cairo_move_to(q, tx - 2, ty);
        cairo_line_to(q, tx + r * 0.45, ty + r * 0.5);
        cairo_line_to(q, tx + r * 0.05, ty + r * 0.6);
        cairo_close_path(q);
    };
    FoodBody(cr, tail, Hex(0xE0502A), 0);
    for (int i = 1; i < 4; ++i) {
        const double a = 0.3 + (curl - 0.3) * i / 4;
        Stroke(
            cr,
            [=](cairo_t* q) {
                cairo_move_to(q, r * 0.5 * std::cos(a), r * 0.5 * std::sin(a));
                cairo_line_to(q, r * 0.95 * std::cos(a), r * 0.95 * std::sin(a));
            },
            Hex(0xFFD0B0), 1.1, 0.8);
    }
    cairo_restore(cr);
}

void ShapeCatalogue(std::map<std::string, ShapeFn>& s)
{
    s["bunbottom"] = [](cairo_t* c, const Box& b, Dice&) { BunBottom(c, b, kBun); };
    s["buntop"] = [](cairo_t* c, const Box& b, Dice& d) { BunTop(c, b, d, kBun, true); };
    s["giantbuntop"] = [](cairo_t* c, const Box& b, Dice& d) {
        Dome(c, b.cx(), b.bottom() - b.h * 0.1, b.w * 0.5, b.h * 0.7, kBun);
        Speckle(c, b.cx(), b.y + b.h * 0.4, b.w * 0.38, b.h * 0.22, 40, b.w * 0.012, Hex(0xFFF4D0), d);
    };
    s["giantbunbottom"] = [](cairo_t* c, const Box& b, Dice&) {
        Disc(c, b.cx(), b.y + b.h * 0.3, b.w * 0.5, b.h * 0.28, b.h * 0.4, Mix(kBun, Hex(0xF6DCA8), 0.6), kBun);
    };
    // A split-top roll is a long pale loaf opened along its top; the house
    // roll a small round dark roll under white seeds.
    s["roll"] = [](cairo_t* c, const Box& b, Dice&) {
        auto loaf = [=](cairo_t* q) {
            RoundRect(q, b.x + b.w * 0.03, b.y + b.h * 0.3, b.w * 0.94, b.h * 0.62, b.h * 0.3);
        };
        FoodBody(c, loaf, Hex(0xF4CC7A));
        auto split = [=](cairo_t* q) { Ellipse(q, b.cx(), b.y + b.h * 0.42, b.w * 0.36, b.h * 0.1); };
        FoodBody(c, split, Hex(0xFFF6DC), 0);
    };
    s["houseroll"] = [](cairo_t* c, const Box& b, Dice& d) {
        Dome(c, b.cx(), b.bottom() - b.h * 0.1, b.w * 0.34, b.h * 0.62, Hex(0x7E3E16));
        Speckle(c, b.cx(), b.y + b.h * 0.42, b.w * 0.22, b.h * 0.16, 12, b.w * 0.04, Hex(0xFFFCEA), d);
    };
    // A kaiser roll: a floury pale crust with the dark baked cuts of its star,
    // nothing like a flat golden waffle or a grilled steak.
    s["kaiser"] = [](cairo_t* c, const Box& b, Dice& d) {
        BunTop(c, b, d, Hex(0xC4A47A), false);
        // Five cuts curve out from the middle like a pinwheel.
        auto cuts = [=](cairo_t* p) {
            const double cx = b.cx(), cy = b.cy() - b.h * 0.08, r = b.w * 0.3, squash = 0.62;
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * M_PI / 5 - M_PI / 2;
                cairo_move_to(p, cx + r * 0.08 * std::cos(a), cy + r * 0.08 * squash * std::sin(a));
                cairo_curve_to(p, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * squash * std::sin(a),
                               cx + r * 0.9 * std::cos(a + 0.15), cy + r * 0.9 * squash * std::sin(a + 0.15),
                               cx + r * 1.1 * std::cos(a + 0.4), cy + r * 1.1 * squash * std::sin(a + 0.4));
            }
        };
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        Stroke(c, cuts, Hex(0x7A4A1E), 2.4);
    };
    s["cornbread"] = [](cairo_t* c, const Box& b, Dice& d) {
        Disc(c, b.cx(), b.y + b.h * 0.35, b.w * 0.4, b.h * 0.2, b.h * 0.3, Hex(0xF6C848), Hex(0xD89A30));
        Speckle(c, b.cx(), b.y + b.h * 0.35, b.w * 0.3, b.h * 0.14, 10, 1.2, Hex(0xB87A20), d);
    };
    s["patty"] = [](cairo_t* c, const Box& b, Dice& d) { Patty(c, b, d, kPatty); };
    s["chickenpatty"] = [](cairo_t* c, const Box& b, Dice& d) { BreadedPatty(c, b, d); };
    s["sausagepatty"] = [](cairo_t* c, const Box& b, Dice& d) { Patty(c, b, d, kSausage); };
    s["cheese"] = [](cairo_t* c, const Box& b, Dice&) { CheeseSlice(c, b, false); };
    s["cheesemelt"] = [](cairo_t* c, const Box& b, Dice&) { CheeseSlice(c, b, true); };
    s["lettuce"] = [](cairo_t* c, const Box& b, Dice&) { LettuceLeaf(c, b); };
    s["tomato"] = [](cairo_t* c, const Box& b, Dice&) { TomatoSlice(c, b); };
    s["tomatowhole"] = [](cairo_t* c, const Box& b, Dice&) { TomatoWhole(c, b); };
    s["bacon"] = [](cairo_t* c, const Box& b, Dice&) { BaconStrip(c, b); };
    s["bacondraped"] = [](cairo_t* c, const Box& b, Dice&) { BaconDraped(c, b); };
    s["onions"] = [](cairo_t* c, const Box& b, Dice&) { OnionRings(c, b, kOnion, Hex(0xB070B0)); };
    s["olives"] = [](cairo_t* c, const Box& b, Dice&) { Olives(c, b); };
    s["croutons"] = [](cairo_t* c, const Box& b, Dice& d) { Cubes(c, b, d, kCrouton, 5, b.h * 0.4); };
    s["baconbits"] = [](cairo_t* c, const Box& b, Dice& d) { Cubes(c, b, d, kBacon, 7, b.h * 0.22); };
    // Fewer, larger bits where they lie on a pale soup inside its bowl.
    s["baconchunks"] = [](cairo_t* c, const Box& b, Dice& d) { Cubes(c, b, d, kBacon, 6, b.h * 0.3); };
    // On a salad, larger bits sunk into the leaves rather than heaped above them.
    s["saladbacon"] = [](cairo_t* c, const Box& b, Dice& d) {
        Cubes(c, Box{b.x, b.y + b.h * 0.14, b.w, b.h}, d, kBacon, 6, b.h * 0.3);
    };
    s["shreddedcheese"] = [](cairo_t* c, const Box& b, Dice& d) { CheeseShreds(c, b, d); };
    s["greenonions"] = [](cairo_t* c, const Box& b, Dice&) { OnionSlices(c, b); };
    s["greenonionwhites"] = [](cairo_t* c, const Box& b, Dice&) { OnionWhites(c, b); };
    s["tomatowedges"] = [](cairo_t* c, const Box& b, Dice&) { TomatoWedges(c, b); };
    // Dark glossy green pepper rings, apart from the light leaves under them.
    s["greenpeppers"] = [](cairo_t* c, const Box& b, Dice&) { OnionRings(c, b, Hex(0x185E10), Hex(0x2E8A22)); };
    s["mushrooms"] = [](cairo_t* c, const Box& b, Dice&) { MushroomSlices(c, b, Hex(0x8A5A32)); };
    // On a salad, light tan caps: next to dark red bacon bits the two differ
    // in lightness, not only in hue.
    s["saladmushrooms"] = [](cairo_t* c, const Box& b, Dice&) { MushroomSlices(c, b, Hex(0xA8763E)); };
    s["pepperoni"] = [](cairo_t* c, const Box& b, Dice&) {
        for (int i = 0; i < 3; ++i)
            Disc(c, b.x + b.w * (0.25 + 0.25 * i), b.cy() - (i == 1 ? 3 : 0), b.w * 0.14, b.h * 0.25, 2, Hex(0xC8302A),
                 Hex(0x901A14));
    };
    s["plate"] = [](cairo_t* c, const Box& b, Dice&) { PlateShape(c, b); };
    s["bowl"] = [](cairo_t* c, const Box& b, Dice& d) { Bowl(c, b, kBowl, nullptr, d, false); };
    s["milkbowl"] = [](cairo_t* c, const Box& b, Dice& d) { Bowl(c, b, kBowl, &kMilk, d, false); };
    s["bowlfront"] = [](cairo_t* c, const Box& b, Dice& d) { Bowl(c, b, kBowl, nullptr, d, false, true); };
    for (const char* name : {"flakes", "fruityos", "oatmeal"}) {
        const std::string cereal = name;
        s[cereal + "bowl"] = [cereal](cairo_t* c, const Box& b, Dice& d) { CerealBowl(c, b, cereal, false, d); };
        s[cereal + "milkbowl"] = [cereal](cairo_t* c, const Box& b, Dice& d) { CerealBowl(c, b, cereal, true, d); };
    }
    s["soup_chicken"] = [](cairo_t* c, const Box& b, Dice& d) { Soup(c, b, Hex(0xE08A10), d, "chicken"); };
    s["soup_potato"] = [](cairo_t* c, const Box& b, Dice& d) { Soup(c, b, kPotatoSoup, d, "potato"); };
    s["soup_tomato"] = [](cairo_t* c, const Box& b, Dice& d) { Soup(c, b, Hex(0xD8402A), d, "tomato"); };
    // Gravy is a glossy mid brown: lighter than a charred rib steak, darker than a grilled steak or chicken.
    s["gravy"] = [](cairo_t* c, const Box& b, Dice& d) {
        Drizzle(c, b.cx(), b.cy(), b.w * 0.36, b.h * 0.26, kGravy, d);
    };
    // On a rib steak the gravy covers the meat and leaves its bone and rim of fat clear.
    s["ribsteakgravy"] = [](cairo_t* c, const Box& b, Dice& d) {
        RibSteak(c, b, kRibSteakGrilled, true);
        Drizzle(c, b.x + b.w * 0.64, b.y + b.h * 0.55, b.w * 0.3, b.h * 0.3, kGravy, d);
    };
    // Ketchup and mustard pour wide and thick, so that red and yellow read
    // apart on a bun even in a crowded bubble.
    s["ketchup"] = [](cairo_t* c, const Box& b, Dice& d) {
        Drizzle(c, b.cx(), b.cy(), b.w * 0.42, b.h * 0.22, kKetchup, d);
    };
    s["mustard"] = [](cairo_t* c, const Box& b, Dice& d) {
        Drizzle(c, b.cx(), b.cy(), b.w * 0.42, b.h * 0.22, kMustard, d);
    };
    // Ranch: a flat pale-green pool thick with herbs; whipped cream stands up
    // as a white piped swirl.
    s["ranch"] = [](cairo_t* c, const Box& b, Dice& d) {
        // Wide and deep enough to read over a salad's pale toppings.
        Drizzle(c, b.cx(), b.cy() - b.h * 0.06, b.w * 0.42, b.h * 0.26, kRanch, d);
        Speckle(c, b.cx(), b.cy() - b.h * 0.02, b.w * 0.32, b.h * 0.16, 20, b.w * 0.045, Hex(0x2E8A2A), d);
    };
    // Syrup: a smooth glossy pool of deep amber over the waffle's grid, with
    // thick drips running down over its front edge and a bright shine along
    // the pool and on every drip's bead, so that it reads as poured syrup and
    // not as the waffle's own brown, nor alone as a sausage patty.
    s["syrup"] = [](cairo_t* c, const Box& b, Dice&) {
        const double cx = b.cx(), cy = b.y + b.h * 0.34, rx = b.w * 0.43, ry = b.h * 0.3;
        static const double kDrips[][3] = {{-0.62, 0.68, 0.1}, {-0.05, 0.86, 0.12}, {0.55, 0.76, 0.1}};
        auto pool = [=](cairo_t* p) {
            LumpyPath(p, cx, cy, rx, ry, 7, 0.06);
            for (const auto& drip : kDrips) {
                const double x = cx + rx * drip[0], w = b.w * drip[2], end = b.y + b.h * drip[1];
                RoundRect(p, x - w / 2, cy, w, end - cy, w / 2);
                Ellipse(p, x, end - w * 0.45, w * 0.7, w * 0.6);
            }
        };
        BodyStyle style = EdgedFoodStyle(Hex(0x3E1404), 0.25);
        style.outline = 1.4;
        style.shadow = 0;
        style.highlight = 0.1;
        UnionBody(c, pool, Hex(0xB04A08), style);
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        auto shine = [=](cairo_t* p) {
            cairo_move_to(p, cx - rx * 0.7, cy + ry * 0.05);
            cairo_curve_to(p, cx - rx * 0.55, cy - ry * 0.6, cx - rx * 0.1, cy - ry * 0.7, cx + rx * 0.25, cy - ry * 0.55);
        };
        Stroke(c, shine, Hex(0xFFF2D6), std::max(2.2, b.h * 0.1), 0.95);
        for (const auto& drip : kDrips) {
            const double x = cx + rx * drip[0], w = b.w * drip[2], end = b.y + b.h * drip[1];
            auto bead = [=](cairo_t* p) { Ellipse(p, x - w * 0.2, end - w * 0.6, w * 0.28, w * 0.24); };
            GradientFill(c, bead, Hex(0xFFF2D6), Hex(0xFFD890), 0.95);
        }
        cairo_set_line_cap(c, CAIRO_LINE_CAP_BUTT);
    };
    // Fudge pours wide over a sundae's top, dark against every ice cream.
    s["fudge"] = [](cairo_t* c, const Box& b, Dice& d) { Drizzle(c, b.cx(), b.cy(), b.w * 0.4, b.h * 0.26, kFudge, d); };
    s["jam"] = [](cairo_t* c, const Box& b, Dice& d) {
        Drizzle(c, b.cx(), b.cy(), b.w * 0.3, b.h * 0.2, Hex(0xA01040), d);
    };
    s["tomatosauce"] = [](cairo_t* c, const Box& b, Dice& d) {
        Drizzle(c, b.cx(), b.cy(), b.w * 0.34, b.h * 0.22, Hex(0xD03018), d);
    };
    // Whipped cream stands up in a tall piped swirl of three tiers and a
    // peak, where sugar lies in a low, wide heap.
    s["whip"] = [](cairo_t* c, const Box& b, Dice&) {
        static const double kTiers[][3] = {{0.28, 0.38, 0.18}, {0.1, 0.29, 0.17}, {-0.07, 0.19, 0.15}};
        BodyStyle style;
        style.outline = 1.2;
        style.shadow = 0;
        style.gradient = 0.12;
        style.outlineColor = Hex(0xA8A098);
        for (const auto& tier : kTiers)
            Body(
                c,
                [=](cairo_t* p) {
                    LumpyPath(p, b.cx(), b.cy() + b.h * tier[0], b.w * tier[1], b.h * tier[2], 6, 0.22);
                },
                kCream, style);
        // The peak curls over to one side where the piping stopped.
        auto peak = [=](cairo_t* p) {
            cairo_move_to(p, b.cx() - b.w * 0.1, b.cy() - b.h * 0.12);
            cairo_curve_to(p, b.cx() - b.w * 0.08, b.cy() - b.h * 0.32, b.cx() + b.w * 0.06, b.cy() - b.h * 0.4,
                           b.cx() + b.w * 0.14, b.cy() - b.h * 0.3);
            cairo_curve_to(p, b.cx() + b.w * 0.06, b.cy() - b.h * 0.3, b.cx() + b.w * 0.1, b.cy() - b.h * 0.18,
                           b.cx() + b.w * 0.1, b.cy() - b.h * 0.12);
            cairo_close_path(p);
        };
        Body(c, peak, kCream, style);
    };
    s["butter"] = [](cairo_t* c, const Box& b, Dice&) {
        auto p = [=](cairo_t* q) { RoundRect(q, b.cx() - b.w * 0.2, b.cy() - b.h * 0.2, b.w * 0.4, b.h * 0.34, 2); };
        FoodBody(c, p, Hex(0xFFE98A));
    };
    // Sugar dusted over a dish; on its own, sugar lies in a low, wide mound
    // of crystals.
    s["sugar"] = [](cairo_t* c, const Box& b, Dice& d) {
        Lumpy(c, b.cx(), b.cy() + b.h * 0.1, b.w * 0.34, b.h * 0.22, 7, 0.1, Hex(0xF8F8FF));
        Speckle(c, b.cx(), b.cy(), b.w * 0.36, b.h * 0.3, 16, 1.0, Hex(0xFFFFFF), d);
    };
    // Sugar sifted over a waffle's whole top: its grid shows white under the
    // dusting, where whipped cream stands up in one swirl in the middle.
    s["sugardust"] = [](cairo_t* c, const Box& b, Dice&) {
        const double ty = b.y + b.h * 0.42, rx = b.w * 0.45, ry = b.h * 0.3;
        cairo_save(c);
        Ellipse(c, b.cx(), ty, rx - 1, ry - 1);
        cairo_clip(c);
        auto dust = [=](cairo_t* p) { LumpyPath(p, b.cx(), ty, rx * 0.95, ry * 0.95, 9, 0.1); };
        GradientFill(c, dust, Hex(0xFFFFFF), Hex(0xECEEF6), 0.78);
        cairo_restore(c);
    };
    s["sugarheap"] = [](cairo_t* c, const Box& b, Dice& d) {
        const double base = b.bottom() - b.h * 0.2, rx = b.w * 0.42, peak = b.y + b.h * 0.25;
        auto heap = [=](cairo_t* p) {
            cairo_new_sub_path(p);
            cairo_move_to(p, b.cx() - rx, base);
            cairo_curve_to(p, b.cx() - rx * 0.6, base - (base - peak) * 0.4, b.cx() - rx * 0.3, peak, b.cx(), peak);
            cairo_curve_to(p, b.cx() + rx * 0.3, peak, b.cx() + rx * 0.6, base - (base - peak) * 0.4, b.cx() + rx,
                           base);
            cairo_curve_to(p, b.cx() + rx * 0.5, base + b.h * 0.1, b.cx() - rx * 0.5, base + b.h * 0.1, b.cx() - rx,
                           base);
            cairo_close_path(p);
        };
        FoodBody(c, heap, Hex(0xF4F6FF));
        Speckle(c, b.cx(), b.cy() + b.h * 0.15, b.w * 0.36, b.h * 0.18, 18, 1.0, Hex(0xFFFFFF), d);
    };
    s["sprinkles"] = [](cairo_t* c, const Box& b, Dice& d) {
        Speckle(c, b.cx(), b.cy(), b.w * 0.38, b.h * 0.32, 26, b.w * 0.08, {}, d, true);
    };
    s["cherry"] = [](cairo_t* c, const Box& b, Dice&) {
        Stroke(
            c,
            [=](cairo_t* p) {
                cairo_move_to(p, b.cx(), b.cy());
                cairo_curve_to(p, b.cx(), b.y + 4, b.cx() + b.w * 0.2, b.y + 2, b.cx() + b.w * 0.25, b.y + 2);
            },
            Hex(0x3A6A1A), 2);
        // A big round cherry with a white glint: on a chocolate scoop its red
        // alone is too near the brown to read at a glance, its size and shine do.
        const double cy = b.cy() + b.h * 0.08, rx = b.w * 0.4, ry = b.h * 0.32;
        auto p = [=](cairo_t* q) { Ellipse(q, b.cx(), cy, rx, ry); };
        FoodBody(c, p, Hex(0xF0182E));
        Ellipse(c, b.cx() - rx * 0.4, cy - ry * 0.38, rx * 0.28, ry * 0.22);
        SetRgb(c, Hex(0xFFFFFF), 0.95);
        cairo_fill(c);
    };
    // Apple slices standing on their cut edge: a thick green skin round pale
    // flesh, so that they read on beige oats and golden waffles alike and
    // never as the red strawberries.
    s["apples"] = [](cairo_t* c, const Box& b, Dice&) {
        for (int i = 0; i < 3; ++i) {
            const double x = b.x + b.w * (0.28 + 0.22 * i), y = b.cy() + b.h * 0.1, r = b.w * 0.17;
            auto slice = [=](cairo_t* q) {
                cairo_new_sub_path(q);
                cairo_arc(q, x, y, r, M_PI, 2 * M_PI);
                cairo_close_path(q);
            };
            FoodBody(c, slice, Hex(0x58B020));
            auto flesh = [=](cairo_t* q) {
                cairo_new_sub_path(q);
                cairo_arc(q, x, y, r * 0.58, M_PI, 2 * M_PI);
                cairo_close_path(q);
            };
            GradientFill(c, flesh, Hex(0xFFF6D0), Hex(0xF2DC98));
        }
    };
    s["blueberries"] = [](cairo_t* c, const Box& b, Dice& d) { Peas(c, b, d, Hex(0x3A4AB0), 8); };
    s["strawberries"] = [](cairo_t* c, const Box& b, Dice& d) {
        for (int i = 0; i < 3; ++i) {
            const double x = b.x + b.w * (0.25 + 0.25 * i), y = b.cy();
            auto p = [=](cairo_t* q) {
                cairo_move_to(q, x - b.w * 0.12, y - b.h * 0.15);
                cairo_curve_to(q, x - b.w * 0.12, y + b.h * 0.2, x, y + b.h * 0.35, x, y + b.h * 0.35);
                cairo_curve_to(q, x, y + b.h * 0.35, x + b.w * 0.12, y + b.h * 0.2, x + b.w * 0.12, y - b.h * 0.15);
                cairo_close_path(q);
            };
            FoodBody(c, p, Hex(0xE8243A));
            Speckle(c, x, y, b.w * 0.06, b.h * 0.12, 4, 0.8, Hex(0xFFE060), d);
        }
    };
    s["bread"] = [](cairo_t* c, const Box& b, Dice&) { Bread(c, b, kBread, kCrust); };
    s["toast"] = [](cairo_t* c, const Box& b, Dice&) { Bread(c, b, Hex(0xD89A48), Hex(0x8A5020)); };
    s["breadside"] = [](cairo_t* c, const Box& b, Dice&) { Side(c, b, kBread, false); };
    s["toastside"] = [](cairo_t* c, const Box& b, Dice&) { Side(c, b, Hex(0xC8863A), false); };
    s["waffleraw"] = [](cairo_t* c, const Box& b, Dice&) { BatterBowl(c, b); };
    s["waffle"] = [](cairo_t* c, const Box& b, Dice&) { Waffle(c, b, kWaffle); };
    s["wafflerawside"] = [](cairo_t* c, const Box& b, Dice&) { Side(c, b, Hex(0xF4D898), true); };
    s["waffleside"] = [](cairo_t* c, const Box& b, Dice&) { Side(c, b, kWaffle, true); };
    // Pale smooth pancakes with a pat of butter melting on the top one, where
    // a waffle is a deeper amber under its grid.
    s["pancake"] = [](cairo_t* c, const Box& b, Dice&) {
        for (int i = 0; i < 3; ++i)
            Disc(c, b.cx(), b.y + b.h * (0.62 - 0.16 * i), b.w * 0.45, b.h * 0.2, b.h * 0.12, kPancake,
                 Shade(kPancake, -0.2), i == 0);
        const double top = b.y + b.h * 0.3;
        auto pat = [=](cairo_t* p) { RoundRect(p, b.cx() - b.w * 0.12, top - b.h * 0.09, b.w * 0.24, b.h * 0.15, 2); };
        FoodBody(c, pat, Hex(0xFFF08A), 0);
    };
    s["egg"] = [](cairo_t* c, const Box& b, Dice&) { Egg(c, b); };
    s["egginbread"] = [](cairo_t* c, const Box& b, Dice&) { EggInBread(c, b); };
    s["sausagelink"] = [](cairo_t* c, const Box& b, Dice&) { Sausages(c, b, 2); };
    s["homefries"] = [](cairo_t* c, const Box& b, Dice& d) { Cubes(c, b, d, Hex(0xE4B050), 7, b.h * 0.3); };
    s["hashbrownraw"] = [](cairo_t* c, const Box& b, Dice& d) {
        Lumpy(c, b.cx(), b.cy(), b.w * 0.42, b.h * 0.32, 8, 0.08, Hex(0xF2E0B0));
        Speckle(c, b.cx(), b.cy(), b.w * 0.3, b.h * 0.2, 14, b.w * 0.05, Hex(0xE0C890), d);
    };
    s["hashbrown"] = [](cairo_t* c, const Box& b, Dice& d) {
        Lumpy(c, b.cx(), b.cy(), b.w * 0.42, b.h * 0.32, 8, 0.08, Hex(0xDC9A40));
        Speckle(c, b.cx(), b.cy(), b.w * 0.3, b.h * 0.2, 14, b.w * 0.05, Hex(0xB87428), d);
    };
    s["hashbrownrawside"] = [](cairo_t* c, const Box& b, Dice&) { Side(c, b, Hex(0xF2E0B0), false); };
    s["hashbrownside"] = [](cairo_t* c, const Box& b, Dice&) { Side(c, b, Hex(0xDC9A40), false); };
    s["muffinraw"] = [](cairo_t* c, const Box& b, Dice& d) {
        Disc(c, b.cx(), b.y + b.h * 0.4, b.w * 0.42, b.h * 0.24, b.h * 0.2, Hex(0xF6ECD0), Hex(0xE8D0A0));
        Speckle(c, b.cx(), b.y + b.h * 0.4, b.w * 0.32, b.h * 0.15, 12, 1.2, Hex(0xD8C090), d);
    };
    s["muffin"] = [](cairo_t* c, const Box& b, Dice& d) {
        Disc(c, b.cx(), b.y + b.h * 0.4, b.w * 0.42, b.h * 0.24, b.h * 0.2, Hex(0xE8B868), Hex(0xE8D0A0));
        Speckle(c, b.cx(), b.y + b.h * 0.4, b.w * 0.32, b.h * 0.15, 12, 1.2, Hex(0xB07830), d);
    };
    // A toasted muffin served split: two halves side by side, their pale
    // craggy faces up inside a golden crust, where a donut is one brown ring.
    s["muffinsplit"] = [](cairo_t* c, const Box& b, Dice& d) {
        static const double kHalves[][2] = {{-0.19, 0.3}, {0.19, 0.44}};
        for (const auto& half : kHalves) {
            const double x = b.cx() + b.w * half[0], y = b.y + b.h * half[1];
            const double rx = b.w * 0.27, ry = b.h * 0.2;
            Disc(c, x, y, rx, ry, b.h * 0.14, Hex(0xC8863A), Hex(0xB87430));
            auto face = [=](cairo_t* p) { Ellipse(p, x, y, rx * 0.8, ry * 0.74); };
            GradientFill(c, face, Hex(0xFFF8E4), Hex(0xF6E4B8));
            Stroke(c, face, Hex(0x9A5A20), 0.8, 0.7);
            Speckle(c, x, y, rx * 0.55, ry * 0.45, 5, 0.9, Hex(0xE4C48C), d);
        }
    };
    s["muffinside"] = [](cairo_t* c, const Box& b, Dice& d) {
        Side(c, b, Hex(0xC88A40), false);
        Speckle(c, b.cx(), b.cy(), b.w * 0.38, b.h * 0.15, 10, 1.4, Hex(0x8A5020), d);
    };
    s["muffinrawside"] = [](cairo_t* c, const Box& b, Dice& d) {
        Side(c, b, Hex(0xF4E6C4), false);
        Speckle(c, b.cx(), b.cy(), b.w * 0.38, b.h * 0.15, 10, 1.2, Hex(0xD8C090), d);
    };
    // The muffin's top half: pale and floury raw, golden brown once toasted.
    s["muffintopraw"] = [](cairo_t* c, const Box& b, Dice& d) {
        Dome(c, b.cx(), b.bottom() - b.h * 0.16, b.w * 0.46, b.h * 0.5, Hex(0xF2E4C2));
        Speckle(c, b.cx(), b.y + b.h * 0.5, b.w * 0.3, b.h * 0.15, 14, 1.3, Hex(0xFFFFFF), d);
    };
    s["muffintop"] = [](cairo_t* c, const Box& b, Dice& d) {
        Dome(c, b.cx(), b.bottom() - b.h * 0.16, b.w * 0.46, b.h * 0.5, Hex(0xB8742E));
        Speckle(c, b.cx(), b.y + b.h * 0.5, b.w * 0.3, b.h * 0.15, 14, 1.5, Hex(0x6A3A14), d);
    };
    s["donut"] = [](cairo_t* c, const Box& b, Dice& d) { Donut(c, b, d, nullptr, false, false); };
    s["donutsugar"] = [](cairo_t* c, const Box& b, Dice& d) { Donut(c, b, d, nullptr, false, true); };
    s["donutjam"] = [](cairo_t* c, const Box& b, Dice& d) {
        const Rgb j = Hex(0xC01848);
        Donut(c, b, d, &j, false, false);
    };
    s["donutfudge"] = [](cairo_t* c, const Box& b, Dice& d) { Donut(c, b, d, &kFudge, false, false); };
    s["donutsprinkles"] = [](cairo_t* c, const Box& b, Dice& d) {
        const Rgb p = Hex(0xFF90B8);
        Donut(c, b, d, &p, true, false);
    };
    // A cheese donut's topping is golden, never the white of a sugared one.
    s["donutcheese"] = [](cairo_t* c, const Box& b, Dice& d) {
        const Rgb p = Hex(0xF8C838);
        Donut(c, b, d, &p, false, false);
    };
    s["nugget"] = [](cairo_t* c, const Box& b, Dice&) {
        // Large and golden brown, so that a pack of six shows a heap twice
        // the size of three, apart from the pale carrots' orange.
        Lumpy(c, b.cx(), b.cy(), b.w * 0.44, b.h * 0.38, 6, 0.14, Hex(0xC8842E));
    };
    s["wing"] = [](cairo_t* c, const Box& b, Dice&) { Drumstick(c, b, Hex(0xC8642A)); };
    s["celery"] = [](cairo_t* c, const Box& b, Dice& d) { Veg(c, b, Hex(0x6CD040), true, d); };
    s["carrot"] = [](cairo_t* c, const Box& b, Dice&) { BabyCarrots(c, b); };
    s["carrots"] = [](cairo_t* c, const Box& b, Dice& d) { Peas(c, b, d, kCarrot, 9); };
    s["carrotsraw"] = [](cairo_t* c, const Box& b, Dice& d) { Veg(c, b, Hex(0xFF9A30), false, d); };
    s["peas"] = [](cairo_t* c, const Box& b, Dice& d) { Peas(c, b, d, Hex(0x6AC040), 12); };
    s["peasraw"] = [](cairo_t* c, const Box& b, Dice&) {
        auto p = [=](cairo_t* q) { Ellipse(q, b.cx(), b.cy(), b.w * 0.42, b.h * 0.22); };
        FoodBody(c, p, Hex(0x7ACC4A));
        Dice d("pod");
        Peas(c, {b.x + b.w * 0.1, b.y, b.w * 0.8, b.h}, d, Hex(0x9AE070), 5);
    };
    // Carrots and peas lie side by side, a heap of orange coins beside the
    // green: carrots only sprinkled among the peas read as a plate of peas.
    s["carrotspeas"] = [](cairo_t* c, const Box& b, Dice& d) {
        for (int i = 0; i < 7; ++i) {
            const double x = b.x + b.w * d.Range(0.16, 0.44), y = b.y + b.h * d.Range(0.32, 0.68);
            auto coin = [=](cairo_t* p) { Ellipse(p, x, y, b.w * 0.09, b.w * 0.08); };
            FoodBody(c, coin, kCarrot, 0.15);
        }
        Peas(c, Box{b.x + b.w * 0.4, b.y, b.w * 0.6, b.h}, d, Hex(0x6AC040), 8);
    };
    s["potatoraw"] = [](cairo_t* c, const Box& b, Dice& d) {
        Lumpy(c, b.cx(), b.cy(), b.w * 0.4, b.h * 0.32, 4, 0.08, Hex(0xC8A06A));
        Speckle(c, b.cx(), b.cy(), b.w * 0.3, b.h * 0.2, 6, 1.3, Hex(0x8A6A3A), d);
    };
    // A baked potato split open with butter melting in it, where gravy on
    // mashed potato is a smooth brown pool.
    s["potatobaked"] = [](cairo_t* c, const Box& b, Dice&) {
        Lumpy(c, b.cx(), b.cy(), b.w * 0.42, b.h * 0.32, 4, 0.06, Hex(0x96603A));
        Lumpy(c, b.cx(), b.cy() - b.h * 0.05, b.w * 0.3, b.h * 0.2, 5, 0.2, Hex(0xFFF6DC), false);
        Lumpy(c, b.cx(), b.cy() - b.h * 0.07, b.w * 0.14, b.h * 0.1, 4, 0.1, Hex(0xFFD23A), false);
    };
    // Mashed potato: a soft mound with a pat of butter melting on top.
    s["mashed"] = [](cairo_t* c, const Box& b, Dice&) {
        Lumpy(c, b.cx(), b.cy(), b.w * 0.38, b.h * 0.3, 6, 0.15, Hex(0xFAF0D0));
        auto pat = [=](cairo_t* q) {
            cairo_new_sub_path(q);
            cairo_move_to(q, b.cx() - b.w * 0.14, b.cy() - b.h * 0.14);
            cairo_line_to(q, b.cx() + b.w * 0.04, b.cy() - b.h * 0.3);
            cairo_line_to(q, b.cx() + b.w * 0.2, b.cy() - b.h * 0.12);
            cairo_line_to(q, b.cx() + b.w * 0.02, b.cy() + b.h * 0.04);
            cairo_close_path(q);
        };
        FoodBody(c, pat, Hex(0xFFD23A), 0);
    };
    s["pastaraw"] = [](cairo_t* c, const Box& b, Dice&) {
        for (int i = 0; i < 7; ++i)
            Stroke(
                c,
                [=](cairo_t* p) {
                    cairo_move_to(p, b.x + b.w * 0.1, b.y + b.h * (0.25 + 0.08 * i));
                    cairo_line_to(p, b.x + b.w * 0.9, b.y + b.h * (0.2 + 0.09 * i));
                },
                Hex(0xE8C060), 2.2);
    };
    s["pasta"] = [](cairo_t* c, const Box& b, Dice& d) {
        Lumpy(c, b.cx(), b.cy(), b.w * 0.38, b.h * 0.3, 7, 0.12, Hex(0xF4D88A));
        for (int i = 0; i < 6; ++i) {
            const double x = b.cx() + d.Range(-b.w * 0.25, b.w * 0.25), y = b.cy() + d.Range(-b.h * 0.15, b.h * 0.15);
            Stroke(
                c, [=](cairo_t* p) { cairo_arc(p, x, y, b.w * 0.06, 0, 4); }, Hex(0xC8A050), 1.2);
        }
    };
    // Elbow macaroni in an orange cheese sauce: pale tubes bent in a C, each
    // with its dark hole, so that it reads as pasta and not as a heap of egg.
    s["macncheese"] = [](cairo_t* c, const Box& b, Dice& d) {
        Lumpy(c, b.cx(), b.cy(), b.w * 0.38, b.h * 0.3, 7, 0.12, Hex(0xFFC830));
        for (int i = 0; i < 7; ++i) {
            const double x = b.cx() + (i - 3) * b.w * 0.09, y = b.cy() + ((i % 2) ? -0.1 : 0.08) * b.h;
            const double turn = d.Range(0, 2 * M_PI);
            auto elbow = [=](cairo_t* p) { cairo_arc(p, x, y, b.w * 0.05, turn, turn + 3.6); };
            Stroke(c, elbow, Hex(0xB86A10), b.w * 0.075);
            Stroke(c, elbow, Hex(0xFFF4C8), b.w * 0.045);
            Ellipse(c, x + b.w * 0.05 * std::cos(turn), y + b.w * 0.05 * std::sin(turn), b.w * 0.018, b.w * 0.018);
            SetRgb(c, Hex(0x6A4008));
            cairo_fill(c);
        }
    };
    s["chickenraw"] = [](cairo_t* c, const Box& b, Dice&) { Drumstick(c, b, Hex(0xF8C8B0)); };
    s["chickengrilled"] = [](cairo_t* c, const Box& b, Dice&) { Drumstick(c, b, Hex(0xC8782A)); };
    s["hamraw"] = [](cairo_t* c, const Box& b, Dice&) { Steak(c, b, Hex(0xF49AA0), false, true); };
    s["hamgrilled"] = [](cairo_t* c, const Box& b, Dice&) { Steak(c, b, Hex(0xD8666A), true, true); };
    // A steak is a bright, plain cut; a rib steak a dark chop with its bone.
    s["ribsteakraw"] = [](cairo_t* c, const Box& b, Dice&) { RibSteak(c, b, Hex(0x9A2038), false); };
    s["ribsteakgrilled"] = [](cairo_t* c, const Box& b, Dice&) { RibSteak(c, b, kRibSteakGrilled, true); };
    s["steakraw"] = [](cairo_t* c, const Box& b, Dice&) { Steak(c, b, Hex(0xF25A66), false, false); };
    s["steakgrilled"] = [](cairo_t* c, const Box& b, Dice&) { Steak(c, b, Hex(0xC87A3C), true, false); };
    s["salmonraw"] = [](cairo_t* c, const Box& b, Dice&) { Fish(c, b, Hex(0xFF9A78), false); };
    // Grilled salmon comes with a slice of lemon: a round of yellow on the
    // fillet that a drumstick or a lasagna never has.
    s["salmongrilled"] = [](cairo_t* c, const Box& b, Dice&) {
        Fish(c, b, Hex(0xE07848), true);
        LemonSlice(c, b.x + b.w * 0.56, b.cy() - b.h * 0.02, b.h * 0.27);
    };
    // Chicken strips are breaded like the chicken patty: craggy, deep golden brown.
    s["chickenstrip"] = [](cairo_t* c, const Box& b, Dice& d) {
        for (int i = 0; i < 3; ++i) {
            const double y = b.y + b.h * (0.3 + 0.22 * i);
            auto p = [=](cairo_t* q) {
                LumpyPath(q, b.cx() + (i - 1) * b.w * 0.04, y, b.w * 0.42, b.h * 0.13, 12, 0.12);
            };
            FoodBody(c, p, kBreaded);
            Speckle(c, b.cx(), y - b.h * 0.03, b.w * 0.34, b.h * 0.05, 6, b.w * 0.025, Hex(0xF0B048), d);
        }
    };
    s["parsley"] = [](cairo_t* c, const Box& b, Dice&) {
        for (int i = 0; i < 3; ++i)
            Lumpy(c, b.x + b.w * (0.35 + 0.15 * i), b.cy() - (i == 1 ? 3 : 0), b.w * 0.15, b.h * 0.22, 6, 0.3,
                  Hex(0x3CA030));
    };
    s["corncob"] = [](cairo_t* c, const Box& b, Dice&) {
        auto p = [=](cairo_t* q) { RoundRect(q, b.x + b.w * 0.1, b.y + b.h * 0.3, b.w * 0.8, b.h * 0.4, b.h * 0.2); };
        FoodBody(c, p, Hex(0xFFD83A));
        cairo_save(c);
        p(c);
        cairo_clip(c);
        SetRgb(c, Hex(0xD8A010), 0.8);
        cairo_set_line_width(c, 1);
        for (int i = 1; i < 10; ++i) {
            cairo_move_to(c, b.x + b.w * (0.1 + 0.08 * i), b.y);
            cairo_line_to(c, b.x + b.w * (0.1 + 0.08 * i), b.bottom());
        }
        cairo_move_to(c, b.x, b.cy());
        cairo_line_to(c, b.x + b.w, b.cy());
        cairo_stroke(c);
        cairo_restore(c);
    };
    s["lasagna"] = [](cairo_t* c, const Box& b, Dice&) {
        for (int i = 0; i < 3; ++i) {
            auto p = [=](cairo_t* q) {
                RoundRect(q, b.x + b.w * 0.15, b.y + b.h * (0.55 - 0.15 * i), b.w * 0.7, b.h * 0.16, 2);
            };
            FoodBody(c, p, i % 2 ? Hex(0xC83A24) : Hex(0xF2D080), 0.2);
        }
        Lumpy(c, b.cx(), b.y + b.h * 0.28, b.w * 0.34, b.h * 0.08, 6, 0.2, Hex(0xFFE080), false);
    };
    s["meatloaf"] = [](cairo_t* c, const Box& b, Dice& d) {
        auto p = [=](cairo_t* q) {
            RoundRect(q, b.x + b.w * 0.12, b.y + b.h * 0.25, b.w * 0.76, b.h * 0.5, b.h * 0.15);
        };
        FoodBody(c, p, Hex(0x8A4A2A));
        Drizzle(c, b.cx(), b.y + b.h * 0.3, b.w * 0.34, b.h * 0.08, kKetchup, d);
    };
    s["steakfries"] = [](cairo_t* c, const Box& b, Dice&) {
        for (int i = 0; i < 4; ++i) {
            auto p = [=](cairo_t* q) {
                RoundRect(q, b.x + b.w * 0.1, b.y + b.h * (0.2 + 0.16 * i), b.w * 0.8, b.h * 0.15, 2);
            };
            FoodBody(c, p, Hex(0xF0BA50), 0.2);
        }
    };
    // Shrimp lie in a row on a dinner plate; each numbered one has its own pose.
    for (int n = 1; n <= 5; ++n) {
        const std::string name = n == 1 ? "shrimp" : "shrimp" + std::to_string(n);
        s[name] = [n](cairo_t* c, const Box& b, Dice&) { Shrimp(c, b, n); };
    }
    s["pizzadough"] = [](cairo_t* c, const Box& b, Dice& d) { Pizza(c, b, d, 0, "", false); };
    s["pizzasauce"] = [](cairo_t* c, const Box& b, Dice& d) { Pizza(c, b, d, 1, "", false); };
    s["pizzacheese"] = [](cairo_t* c, const Box& b, Dice& d) { Pizza(c, b, d, 2, "", false); };
    s["pizza"] = [](cairo_t* c, const Box& b, Dice& d) { Pizza(c, b, d, 2, "", true); };
    for (const char* t : {"greenpeppers", "mushrooms", "olives", "pepperoni"}) {
        const std::string top = t;
        s["pizza_" + top] = [top](cairo_t* c, const Box& b, Dice& d) { Pizza(c, b, d, 2, top, true); };
        s["pizzaraw_" + top] = [top](cairo_t* c, const Box& b, Dice& d) { Pizza(c, b, d, 2, top, false); };
    }
    // Apple pie: pale apple filling under a lattice; cherry pie the same in red.
    s["applepie"] = [](cairo_t* c, const Box& b, Dice&) { PieSlice(c, b, Hex(0xF4DA70)); };
    s["cherrypie"] = [](cairo_t* c, const Box& b, Dice&) { PieSlice(c, b, Hex(0xC82040)); };
    // Carrot cake: dark spiced sponge under white frosting with a carrot on top.
    s["carrotcake"] = [](cairo_t* c, const Box& b, Dice&) {
        SliceLook look{Hex(0xA45A26), Hex(0xFFF6E8)};
        look.layer = Hex(0xFFF6E8);
        CakeSlice(c, b, look);
        // A thick cap of cream-cheese frosting heaped on top.
        Lumpy(c, b.x + b.w * 0.5, b.y + b.h * 0.3, b.w * 0.38, b.h * 0.13, 8, 0.15, Hex(0xFFF6E8), false);
        CarrotGarnish(c, b);
    };
    // Cheesecake: a pale cream on a biscuit base under a red strawberry glaze.
    s["cheesecake"] = [](cairo_t* c, const Box& b, Dice&) {
        SliceLook look{Hex(0xFFF0C8), Hex(0xD8202E)};
        look.base = Hex(0xB8742E);
        CakeSlice(c, b, look);
    };
    s["chocolatecake"] = [](cairo_t* c, const Box& b, Dice&) {
        SliceLook look{Hex(0x7A4024), Hex(0x5A2C14)};
        look.layer = Shade(look.top, -0.1);
        CakeSlice(c, b, look);
    };
    s["strawberrycake"] = [](cairo_t* c, const Box& b, Dice&) {
        SliceLook look{Hex(0xFFF0D8), Hex(0xFF90B0)};
        look.layer = Shade(look.top, -0.1);
        CakeSlice(c, b, look);
    };
    s["cookie"] = [](cairo_t* c, const Box& b, Dice& d) {
        Disc(c, b.cx(), b.cy() - b.h * 0.05, b.w * 0.4, b.h * 0.3, b.h * 0.1, Hex(0xE0A858), Hex(0xB87A30));
        Speckle(c, b.cx(), b.cy() - b.h * 0.05, b.w * 0.28, b.h * 0.2, 7, b.w * 0.05, Hex(0x4A2410), d);
    };
    s["menu"] = [](cairo_t* c, const Box& b, Dice&) {
        auto p = [=](cairo_t* q) { RoundRect(q, b.x + b.w * 0.2, b.y + b.h * 0.08, b.w * 0.6, b.h * 0.84, 3); };
        FoodBody(c, p, Hex(0xC83A30));
        auto inner = [=](cairo_t* q) { RoundRect(q, b.x + b.w * 0.28, b.y + b.h * 0.18, b.w * 0.44, b.h * 0.64, 2); };
        GradientFill(c, inner, Hex(0xFFF8E8), Hex(0xF0E4C8));
        SetRgb(c, Hex(0x8A6A50));
        cairo_set_line_width(c, 1);
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(c, b.x + b.w * 0.33, b.y + b.h * (0.3 + 0.13 * i));
            cairo_line_to(c, b.x + b.w * 0.67, b.y + b.h * (0.3 + 0.13 * i));
        }
        cairo_stroke(c);
    };
    s["shirt"] = [](cairo_t* c, const Box& b, Dice&) {
        auto p = [=](cairo_t* q) {
            const double x = b.x, y = b.y, w = b.w, h = b.h;
            cairo_move_to(q, x + w * 0.35, y + h * 0.1);
            cairo_line_to(q, x + w * 0.1, y + h * 0.25);
            cairo_line_to(q, x + w * 0.18, y + h * 0.42);
            cairo_line_to(q, x + w * 0.28, y + h * 0.36);
            cairo_line_to(q, x + w * 0.28, y + h * 0.9);
            cairo_line_to(q, x + w * 0.72, y + h * 0.9);
            cairo_line_to(q, x + w * 0.72, y + h * 0.36);
            cairo_line_to(q, x + w * 0.82, y + h * 0.42);
            cairo_line_to(q, x + w * 0.9, y + h * 0.25);
            cairo_line_to(q, x + w * 0.65, y + h * 0.1);
            cairo_curve_to(q, x + w * 0.6, y + h * 0.2, x + w * 0.4, y + h * 0.2, x + w * 0.35, y + h * 0.1);
            cairo_close_path(q);
        };
        FoodBody(c, p, Hex(0x3A8AE0));
        Label(c, "P", b.cx(), b.cy() + b.h * 0.1, {b.h * 0.3, true, {1, 1, 1}, {0, 0, 0}, 0, 0});
    };
    s["dogbiscuit"] = [](cairo_t* c, const Box& b, Dice&) {
        auto p = [=](cairo_t* q) {
            RoundRect(q, b.x + b.w * 0.25, b.cy() - b.h * 0.12, b.w * 0.5, b.h * 0.24, 2);
            for (int i = 0; i < 4; ++i)
                Ellipse(q, b.x + b.w * (i < 2 ? 0.22 : 0.78), b.cy() + (i % 2 ? 1 : -1) * b.h * 0.13, b.w * 0.1,
                        b.h * 0.14);
        };
        FoodBody(c, p, Hex(0xC8904A));
    };
    // The toy is a bright violet robot: no food in a snack pack shares its colour.
    s["toy"] = [](cairo_t* c, const Box& b, Dice&) {
        auto body = [=](cairo_t* q) { RoundRect(q, b.cx() - b.w * 0.24, b.cy() - b.h * 0.05, b.w * 0.48, b.h * 0.42, 3); };
        FoodBody(c, body, Hex(0x7A3CE8));
        auto head = [=](cairo_t* q) { RoundRect(q, b.cx() - b.w * 0.2, b.y + b.h * 0.1, b.w * 0.4, b.h * 0.32, 4); };
        FoodBody(c, head, Hex(0xA070FF));
        Ellipse(c, b.cx() - b.w * 0.08, b.y + b.h * 0.26, 2.2, 2.2);
        Ellipse(c, b.cx() + b.w * 0.08, b.y + b.h * 0.26, 2.2, 2.2);
        SetRgb(c, Hex(0x30F0FF));
        cairo_fill(c);
    };
    s["snacktray"] = [](cairo_t* c, const Box& b, Dice&) {
        auto p = [=](cairo_t* q) {
            cairo_move_to(q, b.x + b.w * 0.04, b.y + b.h * 0.3);
            cairo_line_to(q, b.x + b.w * 0.96, b.y + b.h * 0.3);
            cairo_line_to(q, b.x + b.w * 0.86, b.bottom() - 2);
            cairo_line_to(q, b.x + b.w * 0.14, b.bottom() - 2);
            cairo_close_path(q);
        };
        FoodBody(c, p, Hex(0xE0302A));
        Grid(c, b.cx(), b.y + b.h * 0.3, b.w * 0.44, b.h * 0.12, Hex(0xFFFFFF));
    };
    s["snacktrayfront"] = [](cairo_t* c, const Box& b, Dice&) {
        auto p = [=](cairo_t* q) {
            cairo_move_to(q, b.x + b.w * 0.04, b.y + b.h * 0.45);
            cairo_curve_to(q, b.x + b.w * 0.3, b.y + b.h * 0.6, b.x + b.w * 0.7, b.y + b.h * 0.6, b.x + b.w * 0.96,
                           b.y + b.h * 0.45);
            cairo_line_to(q, b.x + b.w * 0.86, b.bottom() - 2);
            cairo_line_to(q, b.x + b.w * 0.14, b.bottom() - 2);
            cairo_close_path(q);
        };
        FoodBody(c, p, Hex(0xE0302A));
        Label(c, "SNACKS", b.cx(), b.y + b.h * 0.75, {b.h * 0.18, true, {1, 0.9, 0.3}, {0.4, 0, 0}, 0, 0});
    };
    auto dip = [](const Rgb sauce) {
        return [sauce](cairo_t* c, const Box& b, Dice&) {
            Disc(c, b.cx(), b.y + b.h * 0.38, b.w * 0.38, b.h * 0.18, b.h * 0.34, sauce, Hex(0xF2F2F2));
        };
    };
    s["dipketchup"] = dip(kKetchup);
    s["dipmustard"] = dip(kMustard);
    s["dipranch"] = dip(kRanch);
    s["fries"] = [](cairo_t* c, const Box& b, Dice&) { SideBox(c, b, "fries"); };
    s["rings"] = [](cairo_t* c, const Box& b, Dice&) { SideBox(c, b, "rings"); };
    s["curlyfries"] = [](cairo_t* c, const Box& b, Dice&) { SideBox(c, b, "curly"); };
    s["sidebox"] = [](cairo_t* c, const Box& b, Dice&) { SideBox(c, b, "none"); };
    // A snack pack's fried side, its pieces large enough to tell by shape in
    // a crowded bubble: bright fries standing up in a fan, two fat rings with
    // their white onion, dark orange springs.
    s["friespile"] = [](cairo_t* c, const Box& b, Dice& d) {
        const BodyStyle style = FryStyle(0.15);
        for (int i = 0; i < 6; ++i) {
            cairo_save(c);
            cairo_translate(c, b.x + b.w * (0.22 + 0.11 * i), b.bottom() - b.h * 0.08);
            cairo_rotate(c, -0.4 + 0.16 * i + d.Range(-0.05, 0.05));
            Body(
                c, [=](cairo_t* q) { RoundRect(q, -b.w * 0.065, -b.h * 0.9, b.w * 0.13, b.h * 0.9, 1.5); },
                Hex(0xFFD830), style);
            cairo_restore(c);
        }
    };
    s["ringspile"] = [](cairo_t* c, const Box& b, Dice&) {
        for (int i = 0; i < 2; ++i) {
            const double cx = b.x + b.w * (0.32 + 0.36 * i), cy = b.cy() + (i == 0 ? b.h * 0.14 : b.h * 0.02);
            const double rx = b.w * 0.23, ry = b.h * 0.3;
            auto ring = [=](cairo_t* p) {
                LumpyPath(p, cx, cy, rx, ry, 9, 0.08);
                Ellipse(p, cx, cy, rx * 0.4, ry * 0.4);
            };
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            FoodBody(c, ring, Hex(0xB0621E), 0.15);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
            Stroke(
                c, [=](cairo_t* p) { Ellipse(p, cx, cy, rx * 0.5, ry * 0.5); }, Hex(0xFFF4DC), std::max(1.6, rx * 0.16));
        }
    };
    s["curlypile"] = [](cairo_t* c, const Box& b, Dice&) {
        for (int i = 0; i < 3; ++i)
            CurlyCoil(c, b.x + b.w * (0.27 + 0.23 * i), b.y + b.h * (0.16 + 0.08 * (i % 2)), M_PI / 2 + 0.2 - 0.2 * i,
                      b.h * 0.5, b.w * 0.09, b.w * 0.08, 3);
    };
    s["sundaedish"] = [](cairo_t* c, const Box& b, Dice&) { SundaeDish(c, b, nullptr, nullptr); };
    s["glass"] = [](cairo_t* c, const Box& b, Dice&) { Cup(c, b, CupLook{kCup, true}); };
    s["glassfront"] = [](cairo_t* c, const Box& b, Dice&) {
        CupLook look{kCup, true};
        look.front = true;
        Cup(c, b, look);
    };
    s["mug"] = [](cairo_t* c, const Box& b, Dice&) { Mug(c, b, nullptr); };
    s["mugfront"] = [](cairo_t* c, const Box& b, Dice&) { Mug(c, b, nullptr, true); };
    s["cupfront"] = [](cairo_t* c, const Box& b, Dice&) {
        CupLook look;
        look.sleeveOnly = true;
        Cup(c, b, look);
    };
    s["cup"] = [](cairo_t* c, const Box& b, Dice&) { Cup(c, b, CupLook{}); };
}

const std::map<std::string, ShapeFn>& Shapes()
{
    static const std::map<std::string, ShapeFn> shapes = [] {
        std::map<std::string, ShapeFn> s;
        ShapeCatalogue(s);
        return s;
    }();
    return shapes;
}

Rgb FlavourColour(const std::string& name, const Recipe& r)
{
    static const std::map<std::string, Rgb> kFlavours = {{"cola", kCola},
                                                         {"orange", kOrangeSoda},
                                                         {"lemonlime", kLime},
                                                         {"vanilla", kVanilla},
                                                         {"chocolate", kChoc},
                                                         {"strawberry", kStrawberry},
                                                         {"milk", kMilk},
                                                         {"coffee", kCoffee},
                                                         {"oj", kOJ},
                                                         {"fudge", kFudge},
                                                         {"hotchocolate", kHotChocolate}};
    const auto it = kFlavours.find(name);
    if (it == kFlavours.end()) {
        r.Fail("unknown flavour '" + name + "'");
        return {};
    }
    return it->second;
}

// Drinks, shakes, sundaes and mugs take a flavour; "drink" kinds of food.
bool DrawDrink(cairo_t* cr, const std::string& shape, const Box& b, const Recipe& r)
{
    if (shape == "soda" || shape == "float" || shape == "shake" || shape == "shakebase") {
        CupLook look;
        look.liquid = FlavourColour(r.Str("flavour"), r);
        look.lid = shape == "soda";
        look.straw = shape == "soda" || shape == "shake";
        look.whip = shape == "shake";
        look.scoop = shape == "float";
        if (shape == "shake") {
            look.topping = Hex(0xE0142A);
            // Vanilla shakes get a caramel drizzle, the others their own colour.
            look.sauce = look.liquid.r > 0.9 && look.liquid.g > 0.85 ? Hex(0xE8A838) : Shade(look.liquid, -0.15);
            // A chocolate shake wears chocolate cream with dark shavings all over it.
            if (r.Str("flavour") == "chocolate") {
                look.cream = Mix(kCream, look.liquid, 0.75);
                look.shavings = kFudge;
            }
        }
        Cup(cr, b, look);
        return true;
    }
    if (shape == "sundae") {
        const Rgb f = FlavourColour(r.Str("flavour"), r);
        const Rgb sauce = f.r < 0.5 ? kFudge : Shade(f, -0.3);
        SundaeDish(cr, b, &f, &sauce);
        return true;
    }
    if (shape == "mugof") {
        const std::string flavour = r.Str("flavour");
        const bool hot = flavour == "hotchocolate";
        const Rgb f = FlavourColour(hot || flavour == "fudge" ? "milk" : flavour, r);
        if (flavour == "coffee")
            Saucer(cr, b);
        Mug(cr, b, hot ? &kHotChocolate : &f);
        MugTopping(cr, b, flavour);
        return true;
    }
    if (shape == "glassof") {
        CupLook look;
        look.glass = true;
        look.liquid = FlavourColour(r.Str("flavour"), r);
        Cup(cr, b, look);
        return true;
    }
    return false;
}

// A round badge with the size's letter: gold with a red "L", white with a
// blue "S". A crowded order bubble draws its dishes smaller, and a lone cup
// there shows no other to compare its size with, so size alone tells nothing.
void SizeBadge(cairo_t* cr, const Kova::SizeBadgeCircle& c, const std::string& mark)
{
    const bool large = mark == "L";
    const double r = c.mRadius, cx = c.mX, cy = c.mY;
    FoodBody(
        cr, [=](cairo_t* p) { Ellipse(p, cx, cy, r, r); }, large ? Hex(0xFFC629) : Hex(0xFFFFFF), 0);
    // The letter nearly fills the badge: in a crowded bubble a badge is drawn
    // a dozen pixels wide, and a letter half its height would be a few pixels.
    // The L's strokes are thickened by an edge of its own colour; the S's
    // curves would close up into a blot.
    const Rgb letter = large ? Hex(0xA01810) : Hex(0x1E4AA8);
    Label(cr, mark, cx, cy, {r * (large ? 1.85 : 1.65), true, letter, letter, large ? r * 0.1 : 0, 0});
}

void CheckMark(const Recipe& r, const std::string& mark)
{
    if (mark != "L" && mark != "S")
        r.Fail("mark is L or S, not '" + mark + "'");
}

// A size badge on its own (mark=S|L), filling its cell but for a clear
// pixel round its outline: the game draws it over a painted badge that a
// crowded bubble would draw too small to read.
void DrawSizeBadge(cairo_t* cr, const Recipe& r, const Cell& cell)
{
    const std::string mark = r.Str("mark");
    CheckMark(r, mark);
    SizeBadge(cr, {cell.w / 2, cell.h / 2, std::min(cell.w, cell.h) / 2 - 2}, mark);
}

void DrawFood(cairo_t* cr, const Recipe& r, const Cell& cell)
{
    const double pad = r.Num("pad", Kova::kFoodPicturePad);
    const Box box{pad, pad, cell.w - 2 * pad, cell.h - 2 * pad};
    std::istringstream parts(r.Str("shape"));
    std::string part;
    while (std::getline(parts, part, '+')) {
        double scale = 1, lift = 0;
        const size_t at = part.find('@');
        if (at != std::string::npos) {
            scale = std::atof(part.c_str() + at + 1);
            part = part.substr(0, at);
            lift = box.h * (1 - scale) * 0.55;
        }
        cairo_save(cr);
        cairo_translate(cr, box.cx(), box.bottom() - lift);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -box.cx(), -box.bottom());
        if (!DrawFoodShape(cr, part, box.x, box.y, box.w, box.h, r))
            r.Fail("unknown food shape '" + part + "'");
        cairo_restore(cr);
    }
    const std::string mark = r.Str("mark", "");
    if (mark.empty())
        return;
    CheckMark(r, mark);
    SizeBadge(cr, Kova::SizeBadgeIn(cell.w, cell.h, pad, r.Num("markat", Kova::kSizeBadgeAt)), mark);
}

} // namespace

bool DrawFoodShape(cairo_t* cr, const std::string& shape, double x, double y, double w, double h, const Recipe& r)
{
    const Box b{x, y, w, h};
    if (DrawDrink(cr, shape, b, r))
        return true;
    const auto& shapes = Shapes();
    const auto it = shapes.find(shape);
    if (it == shapes.end())
        return false;
    Dice dice(r.mId + shape);
    it->second(cr, b, dice);
    return true;
}

void AddFoodKinds(KindMap& kinds)
{
    kinds["food"] = DrawFood;
    kinds["sizebadge"] = DrawSizeBadge;
}

} // namespace ArtGen

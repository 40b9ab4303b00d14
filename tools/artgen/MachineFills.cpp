// The fills that show a product growing in its dish, drawn as what they are:
// scoops of ice cream heaping up in a sundae dish, the scoop melting on a
// shake, and fudge over a sundae, on a donut and in a mug.
#include "FoodShapes.h"
#include "MachineParts.h"

#include <algorithm>
#include <cmath>

namespace ArtGen {

namespace {

struct FillStyle {
    const char* name;
    void (*draw)(cairo_t*, const Recipe&, const Cell&);
};

// One scoop of ice cream: a round top and the ruffled edge the scoop leaves
// below, with flecks of the flavour and a shine.
void FillScoopBall(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& cream, Dice& dice)
{
    auto ball = [=](cairo_t* q) {
        cairo_new_sub_path(q);
        const int n = 24;
        for (int i = 0; i <= n; ++i) {
            const double a = M_PI + i * M_PI / n;
            cairo_line_to(q, cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
        for (int i = 0; i <= n; ++i) {
            const double a = i * M_PI / n, ruffle = 1 - 0.1 * (i % 2);
            cairo_line_to(q, cx + rx * ruffle * std::cos(a), cy + ry * 0.8 * ruffle * std::sin(a));
        }
        cairo_close_path(q);
    };
    FoodBody(cr, ball, cream, 0);
    Speckle(cr, cx, cy, rx * 0.6, ry * 0.5, 4, 0.8, Shade(cream, -0.5), dice);
    Ellipse(cr, cx - rx * 0.35, cy - ry * 0.45, rx * 0.28, ry * 0.18);
    SetRgb(cr, Hex(0xFFFFFF), 0.6);
    cairo_fill(cr);
}

// Scoops heaping up in a dish as the finished sundae shows them: one on the
// left, one on the right, one on top, each growing in over a third of the
// cells. The game shows the bottom quarter of the cell inside the dish.
void FillScoop(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb cream = r.Color("color", "FFF0C8");
    const double t = (c.index + 1.0) / c.count, base = c.h - 3, cx = c.w / 2;
    const double rx = std::min(c.w * 0.2, c.h * 0.3), ry = std::min(c.h * 0.25, rx * 0.9);
    struct Place {
        double dx, dy;
    };
    const Place places[3] = {{-rx * 0.85, ry}, {rx * 0.85, ry}, {0, ry * 2.1}};
    Dice d(r.mId + std::to_string(c.index));
    for (int k = 0; k < 3; ++k) {
        const double grow = std::clamp(t * 3 - k, 0.0, 1.0);
        if (grow <= 0)
            break;
        const double s = 0.4 + 0.6 * grow;
        // A growing scoop stands on the one below it (or on the dish).
        const double y = base - places[k].dy * (k < 2 ? s : 1) - (k < 2 ? 0 : ry * (s - 1));
        FillScoopBall(cr, cx + places[k].dx, y, rx * s, ry * s, Shade(cream, -0.04 * k), d);
    }
}

// The scoop that sits on a shake's rim and melts into it: one soft, wide scoop.
void FillMelt(cairo_t* cr, const Recipe& r, const Cell& c)
{
    Dice d(r.mId);
    FillScoopBall(cr, c.w / 2, c.h * 0.55, c.w / 2 - 4, c.h * 0.4, r.Color("color", "FFF0C8"), d);
}

// Glossy fudge: a cap over the top of what it is poured on (its peak at
// peak), with drips that run further down as the cells advance.
void FudgePath(cairo_t* q, double cx, double peak, double rx, double rise, double drip, int drips)
{
    const double cy = peak + rise, lip = cy + 2;
    cairo_move_to(q, cx - rx, cy);
    cairo_curve_to(q, cx - rx, cy - rise * 1.33, cx + rx, cy - rise * 1.33, cx + rx, cy);
    for (int i = drips; i >= 1; --i) {
        const double x = cx - rx + 2 * rx * i / (drips + 1);
        const double len = drip * (i % 2 ? 1.0 : 0.6);
        cairo_line_to(q, x + 2.2, lip);
        cairo_curve_to(q, x + 2.2, lip + len, x - 2.2, lip + len, x - 2.2, lip);
    }
    cairo_line_to(q, cx - rx, cy);
    cairo_close_path(q);
}

// Fudge on a sundae: the game puts the top of the scoops 6 pixels above the
// cell's lower third.
void FillFudge(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb fudge = r.Color("color", "5A2E14");
    const double t = (c.index + 1.0) / c.count, cx = c.w / 2, peak = c.h * 2 / 3 - 8;
    const double rx = (c.w * 0.4) * (0.3 + 0.7 * t), rise = std::min(rx * 0.45, c.h * 0.2);
    const double lip = peak + rise + 2, drip = std::max(0.0, (c.h - 3.5 - lip - 2.2) * t);
    FoodBody(cr, [=](cairo_t* q) { FudgePath(q, cx, peak, rx, rise, drip, rx > 10 ? 4 : 2); }, fudge, 0);
    Ellipse(cr, cx - rx * 0.3, peak + rx * 0.2, rx * 0.25, rx * 0.08 + 0.5);
    SetRgb(cr, Hex(0xFFFFFF), 0.45);
    cairo_fill(cr);
}

// Fudge glaze spreading over a donut's top, round its hole.
void FillGlaze(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb fudge = r.Color("color", "5A2E14");
    const double t = (c.index + 1.0) / c.count, cx = c.w / 2, cy = c.h * 0.45;
    const double rx = (c.w / 2 - 3) * (0.35 + 0.65 * t), ry = (c.h * 0.45 - 3) * (0.35 + 0.65 * t);
    auto glaze = [=](cairo_t* q) {
        cairo_new_sub_path(q);
        for (int i = 0; i <= 48; ++i) {
            const double a = i * 2 * M_PI / 48, wave = 1 + 0.08 * std::sin(a * 7) * (std::sin(a) > 0 ? 1 : 0.3);
            cairo_line_to(q, cx + rx * std::cos(a), cy + ry * wave * std::sin(a));
        }
        cairo_close_path(q);
        if (rx > c.w * 0.25) {
            cairo_new_sub_path(q);
            cairo_save(q);
            cairo_translate(q, cx, cy);
            cairo_scale(q, c.w * 0.12, c.h * 0.14);
            cairo_arc_negative(q, 0, 0, 1, 0, -2 * M_PI);
            cairo_restore(q);
            cairo_close_path(q);
        }
    };
    FoodBody(cr, glaze, fudge, 0);
}

// Fudge pooling in a mug's opening.
void FillPool(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb fudge = r.Color("color", "5A2E14");
    const double t = (c.index + 1.0) / c.count, s = 0.3 + 0.7 * t;
    auto pool = [=](cairo_t* q) { Ellipse(q, c.w / 2, c.h / 2, (c.w / 2 - 2) * s, (c.h / 2 - 2) * s); };
    GradientFill(cr, pool, Shade(fudge, 0.2), Shade(fudge, -0.2));
    Ellipse(cr, c.w / 2 - c.w * 0.12 * s, c.h / 2 - c.h * 0.12 * s, c.w * 0.1 * s, c.h * 0.08 * s);
    SetRgb(cr, Hex(0xFFFFFF), 0.45);
    cairo_fill(cr);
}

const FillStyle kFills[] = {
    {"scoop", FillScoop}, {"melt", FillMelt}, {"fudge", FillFudge}, {"glaze", FillGlaze}, {"pool", FillPool}};

} // namespace

bool DrawFillLook(cairo_t* cr, const Recipe& r, const Cell& c, const std::string& shape)
{
    for (const FillStyle& fill : kFills)
        if (shape == fill.name) {
            fill.draw(cr, r, c);
            return true;
        }
    return false;
}

} // namespace ArtGen

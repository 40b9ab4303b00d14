// The credits page in the diner's colours (part=...): the paper the roll is
// printed on, filling the screen; the striped awning the roll slides under at
// the top; the counter with its chrome rail at the bottom, where the back
// button sits. The roll's red and black text and the white titles in their
// dark rim must read on the paper, so it stays light (luminance above 0.7,
// red 0xC00000 on it at least 5:1) and its pattern faint.
#include "Kinds.h"
#include "Places.h"
#include "SceneParts.h"

#include <cmath>

namespace ArtGen {

namespace {

const Rgb kCreditsPaper = Hex(0xFBF5E8);

// Cream paper with faint red four-point stars in a diagonal grid, a soft
// shade towards the bottom and the diner's red and teal rules down each side.
void CreditsPaper(cairo_t* cr, const Place& diner, double w, double h)
{
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, h); }, kCreditsPaper, Shade(kCreditsPaper, -0.05));
    for (int row = 0; row * 40 < h + 40; ++row)
        for (double x = (row % 2) * 40; x < w + 40; x += 80)
            StarPath(cr, x, row * 40, 5, 1.4, 4);
    SetRgb(cr, diner.roof, 0.07);
    cairo_fill(cr);
    for (double x : {0.0, w - 5}) {
        SetRgb(cr, diner.roof);
        cairo_rectangle(cr, x, 0, 5, h);
        cairo_fill(cr);
    }
    for (double x : {6.0, w - 8}) {
        SetRgb(cr, diner.trim);
        cairo_rectangle(cr, x, 0, 2, h);
        cairo_fill(cr);
    }
}

// The awning: a teal rail, red and cream stripes that end in scallops, the
// shade of the fold, and a soft shadow cast on the page below.
void CreditsAwning(cairo_t* cr, const Place& diner, double w, double h)
{
    constexpr double kStripe = 40, kRail = 8;
    // Where the stripes turn into scallops: high enough that the shadow they
    // cast (3 px down, 4 px soft) ends inside the picture.
    const double hem = h - 28;
    auto stripes = [=](cairo_t* q, int parity) {
        for (int i = parity; i * kStripe < w; i += 2) {
            const double x = i * kStripe;
            cairo_move_to(q, x, kRail);
            cairo_line_to(q, x + kStripe, kRail);
            cairo_line_to(q, x + kStripe, hem);
            cairo_arc(q, x + kStripe / 2, hem, kStripe / 2, 0, M_PI);
            cairo_close_path(q);
        }
    };
    SoftShadow(
        cr,
        [=](cairo_t* q) {
            stripes(q, 0);
            stripes(q, 1);
        },
        0, 3, 4, 0.35);
    GradientFill(
        cr, [=](cairo_t* q) { stripes(q, 0); }, Shade(diner.roof, 0.1), Shade(diner.roof, -0.25));
    GradientFill(
        cr, [=](cairo_t* q) { stripes(q, 1); }, Shade(diner.wall, 0.3), Shade(diner.wall, -0.12));
    Stroke(
        cr,
        [=](cairo_t* q) {
            stripes(q, 0);
            stripes(q, 1);
        },
        Shade(diner.roof, -0.55), 1.5);
    // The fold: light along the top, shade into the scallops.
    cairo_pattern_t* fold = cairo_pattern_create_linear(0, kRail, 0, hem + kStripe / 2);
    cairo_pattern_add_color_stop_rgba(fold, 0, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(fold, 0.3, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(fold, 1, 0, 0, 0.05, 0.2);
    cairo_set_source(cr, fold);
    stripes(cr, 0);
    stripes(cr, 1);
    cairo_fill(cr);
    cairo_pattern_destroy(fold);
    Body(
        cr, [=](cairo_t* q) { cairo_rectangle(q, -4, 0, w + 8, kRail + 2); }, diner.trim, SceneStyle(0.4));
}

// The counter's edge: a chrome rail over a black and white checker band and
// the red front, with the rail's shadow on the page above.
void CreditsCounter(cairo_t* cr, const Place& diner, double w, double h)
{
    constexpr double kTop = 6;
    SoftShadow(
        cr, [=](cairo_t* q) { cairo_rectangle(q, -10, kTop, w + 20, h); }, 0, -2, 4, 0.3);
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, kTop, w, h - kTop); }, Shade(diner.roof, 0.05),
        Shade(diner.roof, -0.3));
    Checkerboard(cr, 0, kTop + 10, w, 8, 8, Hex(0xF4F0E8), Hex(0x2A2A3A));
    Body(
        cr, [=](cairo_t* q) { cairo_rectangle(q, -4, kTop, w + 8, 10); }, Hex(0xC8D0D8), SceneStyle(0));
    Shine(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, kTop, w, 10); }, 0.7);
    // A thin chrome trim along the bottom.
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, h - 4, w, 4); }, Hex(0xE8ECF0), Hex(0x8A929A));
}

void CreditsPart(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Place& diner = *FindPlace("diner");
    const std::string part = r.Str("part");
    if (part == "page")
        CreditsPaper(cr, diner, c.w, c.h);
    else if (part == "awning")
        CreditsAwning(cr, diner, c.w, c.h);
    else if (part == "counter")
        CreditsCounter(cr, diner, c.w, c.h);
    else
        r.Fail("unknown credits part '" + part + "'");
}

} // namespace

void AddCreditsKinds(KindMap& kinds)
{
    kinds["credits"] = CreditsPart;
}

} // namespace ArtGen

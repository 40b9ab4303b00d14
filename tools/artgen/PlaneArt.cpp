// The banner plane that crosses the play screen: a small red airplane flying
// left, its propeller, and the cloth banner it tows on a rope. The banner is
// put together by the game from a rope end, cloth tiles that join side by
// side, bulging wave pieces and a trailing end; the text sits on the cloth.
#include "Kinds.h"
#include "SceneParts.h"

#include <cmath>

namespace ArtGen {

namespace {

const Rgb kPlaneRed = Hex(0xE0402A), kCloth = Hex(0xFFF8E8), kClothEdge = Hex(0xD8383A), kRope = Hex(0x6A5238);

// The cloth's top and bottom in a piece 32 high: the game lines every piece
// up on one row, and the wave pieces (40 high) sit 3 pixels higher.
constexpr double kClothTop = 4, kClothBottom = 28;

void Plane(cairo_t* cr, const Cell& c)
{
    const BodyStyle style = SceneStyle(0.25);
    // Tail fin and stabiliser at the back (right).
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, c.w * 0.8, c.h * 0.5);
        cairo_line_to(q, c.w * 0.88, c.h * 0.1);
        cairo_line_to(q, c.w * 0.96, c.h * 0.1);
        cairo_line_to(q, c.w * 0.95, c.h * 0.55);
        cairo_close_path(q);
    }, kPlaneRed, style);
    // The fuselage, nose to the left where the propeller turns.
    auto fuselage = [=](cairo_t* q) {
        cairo_move_to(q, c.w * 0.06, c.h * 0.42);
        cairo_curve_to(q, c.w * 0.1, c.h * 0.22, c.w * 0.3, c.h * 0.3, c.w * 0.55, c.h * 0.38);
        cairo_line_to(q, c.w * 0.95, c.h * 0.5);
        cairo_line_to(q, c.w * 0.94, c.h * 0.62);
        cairo_curve_to(q, c.w * 0.6, c.h * 0.75, c.w * 0.2, c.h * 0.82, c.w * 0.06, c.h * 0.62);
        cairo_close_path(q);
    };
    Body(cr, fuselage, kPlaneRed, style);
    cairo_save(cr);
    cairo_new_path(cr);
    fuselage(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, c.h * 0.55, c.w, c.h * 0.07);
    SetRgb(cr, Hex(0xFFFFFF), 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    // The open cockpit, where the pilot's head shows, with a small windscreen.
    Body(cr, [=](cairo_t* q) { Ellipse(q, c.w * 0.3, c.h * 0.36, c.w * 0.1, c.h * 0.07); }, Hex(0x3A2A2A), SceneStyle(0));
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, c.w * 0.19, c.h * 0.36);
        cairo_line_to(q, c.w * 0.2, c.h * 0.18);
        cairo_line_to(q, c.w * 0.24, c.h * 0.33);
        cairo_close_path(q);
    }, Hex(0xC8E8FF), SceneStyle(0));
    // The wing across the body and a wheel below.
    Body(cr, [=](cairo_t* q) { RoundRect(q, c.w * 0.28, c.h * 0.56, c.w * 0.32, c.h * 0.16, c.h * 0.08); },
         Shade(kPlaneRed, -0.15), style);
    Stroke(cr, [=](cairo_t* q) {
        cairo_move_to(q, c.w * 0.36, c.h * 0.7);
        cairo_line_to(q, c.w * 0.34, c.h * 0.86);
    }, Hex(0x3A3A3A), 2);
    Body(cr, [=](cairo_t* q) { Ellipse(q, c.w * 0.34, c.h * 0.88, c.h * 0.07, c.h * 0.07); }, Hex(0x2A2A2A),
         SceneStyle(0));
    // The propeller's hub on the nose.
    Body(cr, [=](cairo_t* q) { Ellipse(q, c.w * 0.06, c.h * 0.52, c.w * 0.035, c.h * 0.1); }, Hex(0xC8CCD2),
         SceneStyle(0));
}

// The propeller in three cels of a turn: upright, turning (a blur), edge on.
void Prop(cairo_t* cr, const Cell& c)
{
    const double cx = c.w * 0.5, cy = c.h * 0.52;
    if (c.index == 1) {
        Ellipse(cr, cx, cy, c.w * 0.3, c.h * 0.42);
        SetRgb(cr, Hex(0xC8CCD2), 0.45);
        cairo_fill(cr);
        return;
    }
    const double len = c.index == 0 ? c.h * 0.42 : c.h * 0.16;
    Body(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, c.w * 0.22, len); }, Hex(0x5A5A62), SceneStyle(0));
}

void ClothStripes(cairo_t* cr, double x0, double x1, double top, double bottom)
{
    SetRgb(cr, kClothEdge);
    cairo_rectangle(cr, x0, top, x1 - x0, 3);
    cairo_rectangle(cr, x0, bottom - 3, x1 - x0, 3);
    cairo_fill(cr);
}

// A plain piece of cloth from x0 to x1, open at the sides so the pieces join.
void Cloth(cairo_t* cr, double x0, double x1)
{
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x0, kClothTop, x1 - x0, kClothBottom - kClothTop); },
                 kCloth, Shade(kCloth, -0.08));
    ClothStripes(cr, x0, x1, kClothTop, kClothBottom);
    SetRgb(cr, Shade(kClothEdge, -0.4));
    cairo_rectangle(cr, x0, kClothTop - 1, x1 - x0, 1);
    cairo_rectangle(cr, x0, kClothBottom, x1 - x0, 1);
    cairo_fill(cr);
}

// A wave running through the banner: the cloth rises in a bulge and falls.
// The middle waves are drawn 3 px higher than the cloth row (down is 3), the
// waves at the ends on the row itself (down is 0).
void Wave(cairo_t* cr, const Cell& c, double down)
{
    const double top = kClothTop + down, bottom = kClothBottom + down, lift = 4;
    auto cloth = [=](cairo_t* q) {
        cairo_move_to(q, 0, top);
        cairo_curve_to(q, c.w * 0.3, top - lift, c.w * 0.7, top - lift, c.w, top);
        cairo_line_to(q, c.w, bottom);
        cairo_curve_to(q, c.w * 0.7, bottom - lift, c.w * 0.3, bottom - lift, 0, bottom);
        cairo_close_path(q);
    };
    GradientFill(cr, cloth, Shade(kCloth, 0.05), Shade(kCloth, -0.15));
    cairo_save(cr);
    cairo_new_path(cr);
    cloth(cr);
    cairo_clip(cr);
    // The fold's shade: dark on the far side of the bulge.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.18);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int edge = 0; edge < 2; ++edge) {
        const double y = edge ? bottom - 1.5 : top + 1.5;
        Stroke(cr, [=](cairo_t* q) {
            cairo_move_to(q, 0, y);
            cairo_curve_to(q, c.w * 0.3, y - lift, c.w * 0.7, y - lift, c.w, y);
        }, kClothEdge, 3);
    }
    cairo_restore(cr);
}

// The rope end: two lines from the plane's tail to a wooden pole at the
// cloth's leading edge.
void RopeEnd(cairo_t* cr, const Cell& c)
{
    for (int i = 0; i < 2; ++i)
        Stroke(cr, [=](cairo_t* q) {
            cairo_move_to(q, 0, c.h * 0.5);
            cairo_line_to(q, c.w - 6, i ? kClothBottom - 2 : kClothTop + 2);
        }, kRope, 1.2);
    Cloth(cr, c.w - 4, c.w);
    // The pole stands out of the cloth but stays inside the picture.
    BodyStyle pole = SceneStyle(0);
    pole.outline = 1;
    Body(cr, [=](cairo_t* q) { RoundRect(q, c.w - 7, kClothTop - 2, 4, kClothBottom - kClothTop + 4, 2); },
         Hex(0x9A6A3A), pole);
}

// The trailing end: the cloth ends in a swallow tail.
void TrailingEnd(cairo_t* cr, const Cell& c)
{
    auto tail = [=](cairo_t* q) {
        cairo_move_to(q, 0, kClothTop);
        cairo_line_to(q, c.w - 2, kClothTop);
        cairo_line_to(q, c.w * 0.6, (kClothTop + kClothBottom) / 2);
        cairo_line_to(q, c.w - 2, kClothBottom);
        cairo_line_to(q, 0, kClothBottom);
        cairo_close_path(q);
    };
    GradientFill(cr, tail, kCloth, Shade(kCloth, -0.08));
    cairo_save(cr);
    cairo_new_path(cr);
    tail(cr);
    cairo_clip(cr);
    ClothStripes(cr, 0, c.w, kClothTop, kClothBottom);
    cairo_restore(cr);
    Stroke(cr, [=](cairo_t* q) {
        cairo_move_to(q, 0, kClothTop - 0.5);
        cairo_line_to(q, c.w - 2, kClothTop - 0.5);
        cairo_line_to(q, c.w * 0.6, (kClothTop + kClothBottom) / 2);
        cairo_line_to(q, c.w - 2, kClothBottom + 0.5);
        cairo_line_to(q, 0, kClothBottom + 0.5);
    }, Shade(kClothEdge, -0.4), 1);
}

void TowPlane(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part");
    if (part == "plane")
        Plane(cr, c);
    else if (part == "prop")
        Prop(cr, c);
    else if (part == "rope")
        RopeEnd(cr, c);
    else if (part == "cloth")
        Cloth(cr, 0, c.w);
    else if (part == "end")
        TrailingEnd(cr, c);
    else if (part == "wave")
        Wave(cr, c, 3);
    else if (part == "waveleft" || part == "waveright") {
        // The ends' own waves: half a bulge that meets the pole or the tail.
        cairo_save(cr);
        if (part == "waveright") {
            cairo_translate(cr, c.w, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_rectangle(cr, 0, 0, c.w * 0.75, c.h);
        cairo_clip(cr);
        Wave(cr, Cell{c.w * 1.5, c.h, 0, 1}, 0);
        cairo_restore(cr);
    } else
        r.Fail("unknown banner plane part '" + part + "'");
}

} // namespace

void AddPlaneKinds(KindMap& kinds)
{
    kinds["towplane"] = TowPlane;
}

} // namespace ArtGen

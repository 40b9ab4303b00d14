// The trophy pieces the trophy manager composes: seven gold trophy bodies,
// ten relax badges and eleven flairs. The game recolours them to silver and
// bronze, so bodies and flairs are drawn in warm gold with dark outlines; a
// body's flair anchor lies 40 pixels above its bottom and the flairs are
// centred on it (their sizes in the table follow from that).

#include "Kinds.h"

#include <cmath>

namespace ArtGen {

namespace {

// The base metal of the bodies, the badge medallions and the gold flairs. Their outlines, bands
// and highlights are taken from it with Shade, so a change here moves them together; the laurel's
// leaves and the crown's red stones have colours of their own.
const Rgb kGold = Hex(0xF4B82A);

// The common look of the metal parts; the shadow's strength is what callers vary. Pieces that lie
// on or join another piece mostly pass 0, so that they don't cast a shadow on the metal they
// belong to.
BodyStyle Metal(double shadow = 0.25)
{
    BodyStyle s;
    s.outline = 1.6;
    s.shadow = shadow;
    s.shadowDx = 1;
    s.shadowDy = 2;
    s.shadowBlur = 2;
    s.gradient = 0.28;
    s.highlight = 0.55;
    return s;
}

// A loop handle from the bowl (x0, y0) out to x1 and back into the bowl at (x2, y2).
void Handle(cairo_t* cr, double x0, double y0, double x1, double x2, double y2, const Rgb& metal, double width)
{
    // Two curves meet at the outermost point (x1, ym + 2). The term (x1 - x0) * 0.1 pushes the
    // first one a little past x1 and carries the side's sign, so one formula serves both handles:
    // body 1 runs from 26 to 47 on the right with a control point at 49.1, and at -49.1 on the
    // left.
    auto p = [=](cairo_t* q) {
        const double ym = (y0 + y2) / 2;
        cairo_move_to(q, x0, y0);
        cairo_curve_to(q, x1, y0 - 4, x1 + (x1 - x0) * 0.1, ym, x1, ym + 2);
        cairo_curve_to(q, x1, y2 - 2, (x1 + x2) / 2, y2 + 2, x2, y2);
    };
    // The same path is stroked three times from wide to narrow, so the order matters. The dark
    // stroke is 3 wider than the metal one and leaves 1.5 pixels of outline on either side; the
    // thin light line comes last as the shine.
    Stroke(cr, p, Shade(metal, -0.62), width + 3);
    Stroke(cr, p, metal, width);
    Stroke(cr, p, Shade(metal, 0.5), 1.2, 0.8);
}

// A stepped base: a wide slab at the bottom and a narrower block on it.
void Plinth(cairo_t* cr, double cx, double top, double bottom, double half, const Rgb& metal)
{
    // The slab takes 42 percent of the height but at least 6 pixels. From 60 to 80 it is 8.4 high
    // and starts at 71.6, while the block above runs on to 73.6; the slab is drawn second and
    // hides those 2 pixels of overlap, so no gap shows between them.
    const double slab = std::max(6.0, (bottom - top) * 0.42);
    Body(cr, [=](cairo_t* q) { RoundRect(q, cx - half * 0.74, top, half * 1.48, bottom - top - slab + 2, 2); },
         Shade(metal, -0.12), Metal());
    Body(cr, [=](cairo_t* q) { RoundRect(q, cx - half, bottom - slab, half * 2, slab - 1, 2.5); }, Shade(metal, -0.2),
         Metal());
}

// A stem from top to bottom with a knob in its middle.
void Stem(cairo_t* cr, double cx, double top, double bottom, double half, const Rgb& metal)
{
    // The stem widens downwards: half is its half width at the bottom and 0.6 of that at the top,
    // so a half of 7 gives 8.4 pixels above and 14 below.
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, cx - half * 0.6, top);
        cairo_line_to(q, cx + half * 0.6, top);
        cairo_line_to(q, cx + half, bottom);
        cairo_line_to(q, cx - half, bottom);
        cairo_close_path(q);
    }, metal, Metal(0));
    // The knob sticks out to 1.7 times half, and its half height is 16 percent of the stem's
    // length. For body 1, from 44 to 61, it sits at 52.5 and is 2.72 high each way; the floor of
    // 2.5 only counts for stems shorter than about 15.6.
    const double knob = (top + bottom) / 2;
    Body(cr, [=](cairo_t* q) { Ellipse(q, cx, knob, half * 1.7, std::max(2.5, (bottom - top) * 0.16)); }, metal,
         Metal(0));
}

// A bowl: rim width 2 * top at y0, rounded down to 2 * bottom at y1.
void Bowl(cairo_t* cr, double cx, double y0, double y1, double top, double bottom, const Rgb& metal, double belly = 0.55)
{
    // The belly value says how far down the sides keep pulling towards the full rim width: a
    // larger one gives a straighter, deeper cup. Body 7 goes from 5 to 54 with 0.75, which puts
    // the side's control point at 41.75. The lower control points lie at y1 itself, so the sides
    // run level into the flat bottom.
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, cx - top, y0);
        cairo_line_to(q, cx + top, y0);
        cairo_curve_to(q, cx + top, y0 + (y1 - y0) * belly, cx + bottom + (top - bottom) * 0.4, y1, cx + bottom, y1);
        cairo_line_to(q, cx - bottom, y1);
        cairo_curve_to(q, cx - bottom - (top - bottom) * 0.4, y1, cx - top, y0 + (y1 - y0) * belly, cx - top, y0);
        cairo_close_path(q);
    }, metal, Metal());
    // The mouth of the cup, seen a little from above, and a band round it.
    Body(cr, [=](cairo_t* q) { Ellipse(q, cx, y0, top, 3.2); }, Shade(metal, -0.35), Metal(0));
    // The band starts at 30 percent of the bowl's depth and its control points lie at 38, so its
    // middle sags to 36 percent. That follows the curve of the mouth as seen from above. The ends
    // stop at 0.92 of the rim's half width because the bowl is already narrowing there.
    Stroke(cr, [=](cairo_t* q) {
        cairo_move_to(q, cx - top * 0.92, y0 + (y1 - y0) * 0.3);
        cairo_curve_to(q, cx - top * 0.5, y0 + (y1 - y0) * 0.38, cx + top * 0.5, y0 + (y1 - y0) * 0.38, cx + top * 0.92,
                       y0 + (y1 - y0) * 0.3);
    }, Shade(metal, -0.45), 1.2, 0.8);
}

// The inner corners lie at 0.48 of the radius. The style is left to the caller because the same
// star serves as a shaded trophy part and as a flat emblem on a badge.
void StarBody(cairo_t* cr, double cx, double cy, double r, const Rgb& metal, const BodyStyle& style)
{
    Body(cr, [=](cairo_t* q) { StarPath(q, cx, cy, r, r * 0.48, 5); }, metal, style);
}

// The seven bodies; (w, h) is the picture, the base sits on its bottom.
void DrawBody(cairo_t* cr, int n, double w, double h)
{
    // Across, the bodies are laid out from the middle cx; downwards they use fixed pixels from the
    // top, and only the foot follows h. A picture 10 pixels taller therefore gets a foot 10 pixels
    // taller under an unchanged cup.
    const double cx = w / 2;
    const Rgb g = kGold;
    switch (n) {
    case 1: // a wide cup with two loop handles
        // The handles come first so that the bowl, drawn last, covers their inner ends. The factor
        // s is -1 and then 1 and mirrors each x about cx.
        for (int s = -1; s <= 1; s += 2)
            Handle(cr, cx + s * 26, 10, cx + s * 47, cx + s * 14, 38, g, 4.5);
        // The parts are stacked from the bottom up and overlap a little: the stem ends at 61,
        // inside the base that starts at 60, and the bowl reaches 46, over the stem's top at 44.
        // Move one of these numbers and its neighbour has to follow, or a gap opens.
        Plinth(cr, cx, 60, h - 1, 26, g);
        Stem(cr, cx, 44, 61, 7, g);
        Bowl(cr, cx, 5, 46, 33, 8, g);
        break;
    case 2: // a goblet
        // The goblet has no plinth. Its foot flares from a half width of 6 at y 64 to 28 at h - 3,
        // and the stem reaches 2 pixels down into it.
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - 6, 64);
            cairo_curve_to(q, cx - 8, 74, cx - 26, 76, cx - 28, h - 3);
            cairo_line_to(q, cx + 28, h - 3);
            cairo_curve_to(q, cx + 26, 76, cx + 8, 74, cx + 6, 64);
            cairo_close_path(q);
        }, Shade(g, -0.15), Metal());
        Stem(cr, cx, 48, 66, 6, g);
        Bowl(cr, cx, 5, 50, 34, 6, g, 0.7);
        break;
    case 3: // a lidded cup with ear handles
        for (int s = -1; s <= 1; s += 2)
            Handle(cr, cx + s * 27, 28, cx + s * 42, cx + s * 16, 54, g, 4);
        Plinth(cr, cx, 76, h - 1, 30, g);
        Stem(cr, cx, 60, 77, 7, g);
        Bowl(cr, cx, 22, 62, 29, 9, g);
        // The lid must follow the bowl, as it covers the back half of the mouth; the front half
        // stays visible below y 22 as a rim. With its control points at 8 the dome peaks at 11.5,
        // just inside the lower edge of the knob, which spans 2 to 12.
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - 27, 22);
            cairo_curve_to(q, cx - 24, 8, cx + 24, 8, cx + 27, 22);
            cairo_close_path(q);
        }, g, Metal(0));
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx, 7, 5, 5); }, g, Metal(0));
        break;
    case 4: // a slim column with a star
        Plinth(cr, cx, 62, h - 1, 23, g);
        Body(cr, [=](cairo_t* q) { RoundRect(q, cx - 8, 27, 16, 37, 3); }, g, Metal());
        // Two rings close to the ends of the column, which runs from 27 to 64. They are 2 pixels
        // wider than it on each side.
        for (double y : {34.0, 56.0})
            Body(cr, [=](cairo_t* q) { RoundRect(q, cx - 10, y, 20, 4, 2); }, Shade(g, -0.2), Metal(0));
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx, 26, 5, 3.5); }, g, Metal(0));
        StarBody(cr, cx, 14, 13, g, Metal());
        break;
    case 5: // an urn with a lid and small scroll handles
        for (int s = -1; s <= 1; s += 2)
            Handle(cr, cx + s * 22, 26, cx + s * 35, cx + s * 26, 46, g, 3.5);
        Plinth(cr, cx, 78, h - 1, 28, g);
        Stem(cr, cx, 62, 79, 7, g);
        // The control points at 36 and 32 pull the belly out to a half width of only about 30, so
        // the handles, which reach 35, still stand clear of it. The handles were drawn before and
        // their inner ends vanish behind this shape.
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - 20, 20);
            cairo_curve_to(q, cx - 36, 30, cx - 32, 58, cx - 8, 64);
            cairo_line_to(q, cx + 8, 64);
            cairo_curve_to(q, cx + 32, 58, cx + 36, 30, cx + 20, 20);
            cairo_close_path(q);
        }, g, Metal());
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - 21, 21);
            cairo_curve_to(q, cx - 18, 9, cx + 18, 9, cx + 21, 21);
            cairo_close_path(q);
        }, Shade(g, -0.08), Metal(0));
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx, 7, 4, 4.5); }, g, Metal(0));
        Stroke(cr, [=](cairo_t* q) { Ellipse(q, cx, 41, 22, 6); }, Shade(g, -0.45), 1.2, 0.7);
        break;
    case 6: // a big bowl with wide handles
        for (int s = -1; s <= 1; s += 2)
            Handle(cr, cx + s * 36, 12, cx + s * 53, cx + s * 20, 40, g, 5);
        Plinth(cr, cx, 66, h - 1, 34, g);
        Stem(cr, cx, 48, 67, 9, g);
        Bowl(cr, cx, 8, 50, 41, 11, g, 0.5);
        break;
    // Each n outside 1 to 6 lands here, so a number out of range draws the flute and reports
    // nothing.
    default: // 7: a tall flute
        Plinth(cr, cx, 72, h - 1, 24, g);
        Stem(cr, cx, 52, 73, 5, g);
        Bowl(cr, cx, 5, 54, 24, 5, g, 0.75);
        break;
    }
}

// Badge emblems, drawn darker on the gold disc.
void Emblem(cairo_t* cr, int n, double cx, double cy, double r, const Rgb& ink)
{
    // The emblem is laid flat on the medallion: no shadow and a weaker highlight than the other
    // metal. Nearly all its measures are fractions of r, so it scales with the badge.
    BodyStyle flat = Metal(0);
    flat.highlight = 0.2;
    switch (n) {
    case 1: StarBody(cr, cx, cy, r * 0.8, ink, flat); break;
    case 2:
        for (int s = -1; s <= 1; s += 2)
            StarBody(cr, cx + s * r * 0.45, cy, r * 0.5, ink, flat);
        break;
    case 3:
        // The middle star is raised by a quarter of r and the outer two are lowered slightly. They
        // reach 0.6 + 0.42 = 1.02 r to the sides, which on a badge stays within the engraved ring.
        for (int i = -1; i <= 1; ++i)
            StarBody(cr, cx + i * r * 0.6, cy + (i == 0 ? -r * 0.25 : r * 0.15), r * 0.42, ink, flat);
        break;
    case 4: Label(cr, "$", cx, cy + r * 0.05, {r * 1.5, true, ink, {}, 0, 0}); break;
    case 5: // a heart
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx, cy + r * 0.7);
            cairo_curve_to(q, cx - r * 1.1, cy - r * 0.1, cx - r * 0.5, cy - r * 0.9, cx, cy - r * 0.35);
            cairo_curve_to(q, cx + r * 0.5, cy - r * 0.9, cx + r * 1.1, cy - r * 0.1, cx, cy + r * 0.7);
            cairo_close_path(q);
        }, ink, flat);
        break;
    case 6: // a crown
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - r * 0.75, cy + r * 0.5);
            cairo_line_to(q, cx - r * 0.8, cy - r * 0.5);
            cairo_line_to(q, cx - r * 0.35, cy);
            cairo_line_to(q, cx, cy - r * 0.65);
            cairo_line_to(q, cx + r * 0.35, cy);
            cairo_line_to(q, cx + r * 0.8, cy - r * 0.5);
            cairo_line_to(q, cx + r * 0.75, cy + r * 0.5);
            cairo_close_path(q);
        }, ink, flat);
        break;
    case 7: // a gem
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - r * 0.75, cy - r * 0.25);
            cairo_line_to(q, cx - r * 0.4, cy - r * 0.65);
            cairo_line_to(q, cx + r * 0.4, cy - r * 0.65);
            cairo_line_to(q, cx + r * 0.75, cy - r * 0.25);
            cairo_line_to(q, cx, cy + r * 0.75);
            cairo_close_path(q);
        }, ink, flat);
        break;
    case 8: // a chef's hat
        Body(cr, [=](cairo_t* q) {
            Ellipse(q, cx - r * 0.38, cy - r * 0.2, r * 0.38, r * 0.36);
            Ellipse(q, cx + r * 0.38, cy - r * 0.2, r * 0.38, r * 0.36);
            Ellipse(q, cx, cy - r * 0.42, r * 0.42, r * 0.38);
            cairo_rectangle(q, cx - r * 0.5, cy - r * 0.1, r, r * 0.7);
        }, ink, flat);
        break;
    case 9: // a little cup
        // Bowl is reused at a small size, yet its mouth keeps the fixed half height of 3.2 pixels
        // whatever r is. The neck drawn last overlaps both the bowl's bottom at 0.2 r and the
        // foot's top at 0.45 r, which joins the three parts.
        Bowl(cr, cx, cy - r * 0.6, cy + r * 0.2, r * 0.62, r * 0.15, ink);
        Body(cr, [=](cairo_t* q) { RoundRect(q, cx - r * 0.4, cy + r * 0.45, r * 0.8, r * 0.3, 1.5); }, ink, flat);
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, cx - r * 0.1, cy + r * 0.18, r * 0.2, r * 0.3); }, ink, flat);
        break;
    default: // 10: a star in a ring
        Stroke(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, r * 0.85, r * 0.85); }, ink, 2.2);
        StarBody(cr, cx, cy, r * 0.7, ink, flat);
        break;
    }
}

// A relax badge: a rosette in the badge's colour round a gold medallion.
void DrawBadge(cairo_t* cr, int n, double w, double h, const Rgb& ribbon)
{
    // The 3 pixels of margin leave room for the outline and shadow. Everything else is a fraction
    // of r, drawn from the outside in, so each layer covers the middle of the one before. A 64
    // pixel badge has r 29, a medallion of radius 19.1 and an emblem of radius 13.9.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
    Body(cr, [=](cairo_t* q) { StarPath(q, cx, cy, r, r * 0.86, 16); }, ribbon, Metal());
    Stroke(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, r * 0.78, r * 0.78); }, Shade(ribbon, 0.45), 1.5, 0.8);
    Body(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, r * 0.66, r * 0.66); }, kGold, Metal(0));
    Stroke(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, r * 0.55, r * 0.55); }, Shade(kGold, -0.4), 1.2, 0.8);
    Emblem(cr, n, cx, cy, r * 0.48, Shade(kGold, -0.3));
}

// A spray of leaves along a curve from (x0, y0) to (x1, y1) bending outwards by bend.
void LeafBranch(cairo_t* cr, double x0, double y0, double x1, double y1, double bend, int leaves, double size,
                const Rgb& leaf)
{
    // The point at t on a quadratic curve, with t from 0 at the foot to 1 at the tip. The control
    // point is the middle of the two ends moved sideways by bend, so the sign of bend picks the
    // side and the curve itself moves out by half of it.
    auto at = [=](double t, double& x, double& y) {
        const double mx = (x0 + x1) / 2 + bend, my = (y0 + y1) / 2;
        x = (1 - t) * (1 - t) * x0 + 2 * t * (1 - t) * mx + t * t * x1;
        y = (1 - t) * (1 - t) * y0 + 2 * t * (1 - t) * my + t * t * y1;
    };
    // Cairo only draws cubic curves, so the quadratic one is rewritten: each cubic control point
    // is a third of an end plus two thirds of the middle point. The result is exactly the curve of
    // at(); mx and my must stay the same in both places or the leaves leave their stalk.
    Stroke(cr, [=](cairo_t* q) {
        const double mx = (x0 + x1) / 2 + bend, my = (y0 + y1) / 2;
        cairo_move_to(q, x0, y0);
        cairo_curve_to(q, (x0 + 2 * mx) / 3, (y0 + 2 * my) / 3, (x1 + 2 * mx) / 3, (y1 + 2 * my) / 3, x1, y1);
    }, Shade(leaf, -0.5), 2);
    for (int i = 0; i < leaves; ++i) {
        // The pairs are spread evenly from t 0.12 to 0.97, which keeps the foot bare. The division
        // needs at least two pairs; the laurel asks for 7.
        const double t = 0.12 + 0.85 * i / (leaves - 1);
        double x, y, xn, yn;
        at(t, x, y);
        // A second point slightly further on gives the stalk's direction. The cap at 1.0 keeps it
        // on the curve, and as t stops at 0.97 the two points still differ.
        at(std::min(1.0, t + 0.05), xn, yn);
        const double a = std::atan2(yn - y, xn - x);
        // Leaves shrink towards the tip: a size of 7.5 becomes about 7.2 at the first pair and 5
        // at the last.
        const double s = size * (1 - t * 0.35);
        for (int side = -1; side <= 1; side += 2) {
            // One leaf on each side, turned 0.75 radians, about 43 degrees, away from the stalk.
            const double la = a + side * 0.75;
            Body(cr, [=](cairo_t* q) {
                cairo_save(q);
                // The centre lies 0.8 of the leaf's half length out, so its inner end reaches back
                // over the stalk and the leaf looks attached. The restore undoes only the turn and
                // shift; the path already laid down keeps its place.
                cairo_translate(q, x + std::cos(la) * s * 0.8, y + std::sin(la) * s * 0.8);
                cairo_rotate(q, la);
                Ellipse(q, 0, 0, s, s * 0.42);
                cairo_restore(q);
            }, leaf, Metal(0));
        }
    }
}

// One feathered wing spreading from (x0, y0) towards side, w wide and h high.
void Wing(cairo_t* cr, double x0, double y0, int side, double w, double h, int feathers, const Rgb& colour)
{
    // Feathers are painted from the lowest and shortest to the top and longest, so that each one
    // overlaps the one below it. There must be at least two, because t divides by feathers - 1.
    for (int i = feathers - 1; i >= 0; --i) {
        const double t = double(i) / (feathers - 1);
        // With a width of 60 and 4 feathers the lengths are 60, 51, 42 and 33, while drop grows
        // from 0.1 to 0.85 of the height and fans them out.
        const double len = w * (1.0 - t * 0.45), drop = h * (0.1 + t * 0.75);
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, x0, y0 + drop * 0.3);
            cairo_curve_to(q, x0 + side * len * 0.4, y0 - h * 0.2 + drop * 0.5, x0 + side * len * 0.85,
                           y0 - h * 0.35 + drop, x0 + side * len, y0 - h * 0.3 + drop);
            cairo_curve_to(q, x0 + side * len * 0.8, y0 + drop * 0.9 + 3, x0 + side * len * 0.3, y0 + drop * 0.6 + 6,
                           x0, y0 + drop * 0.3 + 8);
            cairo_close_path(q);
        }, Shade(colour, -0.06 * t), Metal(0));
    }
}

// A ribbon tail from (x0, y0) to (x1, y1), width wd, with a notched end.
void RibbonTail(cairo_t* cr, double x0, double y0, double x1, double y1, double wd, const Rgb& colour)
{
    // (nx, ny) is half the ribbon's width at right angles to its direction. A tail of width 15
    // going straight down has nx -7.5 and ny 0, and its notch is cut 0.45 * 15 = 6.75 pixels back
    // from the end along the middle line.
    const double a = std::atan2(y1 - y0, x1 - x0), nx = -std::sin(a) * wd / 2, ny = std::cos(a) * wd / 2;
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, x0 + nx, y0 + ny);
        cairo_line_to(q, x1 + nx, y1 + ny);
        cairo_line_to(q, x1 - std::cos(a) * wd * 0.45, y1 - std::sin(a) * wd * 0.45);
        cairo_line_to(q, x1 - nx, y1 - ny);
        cairo_line_to(q, x0 - nx, y0 - ny);
        cairo_close_path(q);
    }, colour, Metal());
}

// The flair is chosen by its name, and a name that matches none is handed to the recipe's Fail.
// Only the wings and the two ribbons read a colour, each with its own default; the other flairs
// ignore one.
void DrawFlair(cairo_t* cr, const std::string& part, double w, double h, const Recipe& r)
{
    const double cx = w / 2, cy = h / 2;
    const Rgb g = kGold;
    if (part == "laurel") {
        // Both branches start near the middle at the bottom and lean to the upper corners. The
        // bend takes the sign of s, so each bows outwards.
        for (int s = -1; s <= 1; s += 2)
            LeafBranch(cr, cx + s * 8, h - 4, cx + s * (w / 2 - 8), 6, s * 22, 7, 7.5, Hex(0xE8B030));
    } else if (part == "butterflywings") {
        const Rgb wing = r.Color("color", "B86AE0");
        // Each side: a broad forewing sweeping up and out, a rounder
        // hindwing below it, eye spots and the veins.
        for (int s = -1; s <= 1; s += 2) {
            auto fore = [=](cairo_t* q) {
                cairo_move_to(q, cx + s * 4, cy - 2);
                cairo_curve_to(q, cx + s * w * 0.12, cy - h * 0.5, cx + s * w * 0.4, cy - h * 0.52, cx + s * w * 0.46,
                               cy - h * 0.3);
                cairo_curve_to(q, cx + s * w * 0.48, cy - h * 0.1, cx + s * w * 0.3, cy + 1, cx + s * 4, cy + 1);
                cairo_close_path(q);
            };
            auto hind = [=](cairo_t* q) {
                cairo_move_to(q, cx + s * 4, cy);
                cairo_curve_to(q, cx + s * w * 0.3, cy + 1, cx + s * w * 0.36, cy + h * 0.3, cx + s * w * 0.24,
                               cy + h * 0.4);
                cairo_curve_to(q, cx + s * w * 0.14, cy + h * 0.46, cx + s * 6, cy + h * 0.25, cx + s * 4, cy);
                cairo_close_path(q);
            };
            // The hindwing goes first, so that the forewing and its shadow lie over it where they
            // meet near the body.
            Body(cr, hind, Shade(wing, -0.15), Metal(0));
            Body(cr, fore, wing, Metal());
            Stroke(cr, [=](cairo_t* q) {
                cairo_move_to(q, cx + s * 5, cy - 1);
                cairo_line_to(q, cx + s * w * 0.38, cy - h * 0.36);
                cairo_move_to(q, cx + s * 5, cy - 1);
                cairo_line_to(q, cx + s * w * 0.42, cy - h * 0.14);
            }, Shade(wing, -0.5), 1, 0.7);
            Body(cr, [=](cairo_t* q) { Ellipse(q, cx + s * w * 0.33, cy - h * 0.26, 4.5, 4.5); }, g, Metal(0));
            Body(cr, [=](cairo_t* q) { Ellipse(q, cx + s * w * 0.22, cy + h * 0.26, 3, 3); }, Shade(g, -0.1),
                 Metal(0));
        }
    } else if (part == "ring") {
        // The path is inset by 5 because the widest stroke, 9, reaches 4.5 beyond it; this leaves
        // half a pixel to the picture's edge.
        auto p = [=](cairo_t* q) { Ellipse(q, cx, cy, w / 2 - 5, h / 2 - 5); };
        Stroke(cr, p, Shade(g, -0.62), 9);
        Stroke(cr, p, g, 6);
        Stroke(cr, p, Shade(g, 0.55), 1.5, 0.9);
    } else if (part == "horseshoe") {
        // Cairo's angles grow clockwise on the screen, with 1.5 pi at the top. The arc from 0.85
        // to 2.15 pi goes over the top and leaves a gap of 0.7 pi, or 126 degrees, at the bottom.
        auto p = [=](cairo_t* q) {
            cairo_arc(q, cx, h * 0.56, std::min(w, h) * 0.42, M_PI * 0.85, M_PI * 2.15);
        };
        Stroke(cr, p, Shade(g, -0.62), 13);
        Stroke(cr, p, g, 10);
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI * (0.95 + 0.22 * i + (i >= 3 ? 0.12 : 0));
            Body(cr, [=](cairo_t* q) {
                Ellipse(q, cx + std::cos(a) * std::min(w, h) * 0.42, h * 0.56 + std::sin(a) * std::min(w, h) * 0.42,
                        1.5, 1.5);
            }, Shade(g, -0.6), Metal(0));
        }
    } else if (part == "birdwings" || part == "birdwingswide") {
        const Rgb feather = r.Color("color", "FFF4D8");
        // The root is 10 from the middle and the length w / 2 - 11, so the longest feather ends 1
        // pixel short of the edge. The wide variant differs only in its fifth feather.
        for (int s = -1; s <= 1; s += 2)
            Wing(cr, cx + s * 10, h * 0.45, s, w / 2 - 11, h * 0.6, part == "birdwings" ? 4 : 5, feather);
    } else if (part == "bigribbon") {
        const Rgb band = r.Color("color", "D8383A");
        // The tails are drawn before the band, which should hide their inner edges. These lie at a
        // fixed 40 and 36 pixels from the middle and the band ends at 0.36 w, so this holds from a
        // width of about 112 upwards.
        for (int s = -1; s <= 1; s += 2)
            Body(cr, [=](cairo_t* q) {
                cairo_move_to(q, cx + s * 40, h * 0.3);
                cairo_line_to(q, cx + s * (w / 2 - 2), h * 0.36);
                cairo_line_to(q, cx + s * (w / 2 - 12), h * 0.6);
                cairo_line_to(q, cx + s * (w / 2 - 2), h * 0.86);
                cairo_line_to(q, cx + s * 36, h * 0.8);
                cairo_close_path(q);
            }, Shade(band, -0.25), Metal());
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - w * 0.36, h * 0.22);
            cairo_curve_to(q, cx - w * 0.12, h * 0.34, cx + w * 0.12, h * 0.34, cx + w * 0.36, h * 0.22);
            cairo_line_to(q, cx + w * 0.36, h * 0.7);
            cairo_curve_to(q, cx + w * 0.12, h * 0.82, cx - w * 0.12, h * 0.82, cx - w * 0.36, h * 0.7);
            cairo_close_path(q);
        }, band, Metal());
    } else if (part == "ribbon") {
        const Rgb band = r.Color("color", "3A7AD8");
        // Tails, loops and knot are painted in this order, each over the last. The loops' inner
        // ends meet exactly at cx, and the knot of radius 7 covers that spot and the tops of the
        // tails.
        for (int s = -1; s <= 1; s += 2)
            RibbonTail(cr, cx + s * 6, h * 0.35, cx + s * (w / 2 - 8), h - 6, 15, band);
        for (int s = -1; s <= 1; s += 2)
            Body(cr, [=](cairo_t* q) { Ellipse(q, cx + s * 14, h * 0.3, 14, 9); }, Shade(band, 0.1), Metal());
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx, h * 0.3, 7, 7); }, band, Metal(0));
    } else if (part == "bigstar") {
        StarBody(cr, cx, cy + 3, std::min(w, h) / 2 - 1, g, Metal(0.3));
        Body(cr, [=](cairo_t* q) { StarPath(q, cx, cy + 3, std::min(w, h) * 0.24, std::min(w, h) * 0.11, 5); },
             Shade(g, 0.35), Metal(0));
    } else if (part == "crown") {
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, 3, h - 3);
            cairo_line_to(q, 2, 5);
            cairo_line_to(q, w * 0.3, h * 0.5);
            cairo_line_to(q, cx, 2);
            cairo_line_to(q, w * 0.7, h * 0.5);
            cairo_line_to(q, w - 2, 5);
            cairo_line_to(q, w - 3, h - 3);
            cairo_close_path(q);
        }, g, Metal(0.3));
        for (double x : {w * 0.3, cx, w * 0.7})
            Body(cr, [=](cairo_t* q) { Ellipse(q, x, h * 0.74, 2.2, 2.2); }, Hex(0xD8283A), Metal(0));
    } else if (part == "threestars") {
        // Sizes are in fixed pixels: the centres are 27 apart and the radii add up to 25.5, so
        // neighbours don't touch. The row needs a width of at least 77, outlines and shadows not
        // counted.
        for (int i = -1; i <= 1; ++i)
            StarBody(cr, cx + i * 27, i == 0 ? 15 : 17, i == 0 ? 14 : 11.5, g, Metal(0.3));
    } else {
        r.Fail("unknown award part '" + part + "'");
    }
}

// The outline of body n in flat greys, lighter at the top: the place of a
// trophy not earned yet. The body is drawn into a group and used as a mask.
void DrawCutout(cairo_t* cr, int n, double w, double h)
{
    // Between push and pop everything is drawn on a temporary surface, not on the picture, and pop
    // returns it as a pattern. The two calls have to stay paired.
    cairo_push_group(cr);
    DrawBody(cr, n, w, h);
    cairo_pattern_t* body = cairo_pop_group(cr);
    cairo_pattern_t* grey = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(grey, 0, 0.62, 0.62, 0.66, 0.85);
    cairo_pattern_add_color_stop_rgba(grey, 1, 0.40, 0.40, 0.44, 0.85);
    cairo_set_source(cr, grey);
    // A mask uses only the alpha of the body, so its gold is lost and the grey shows in its shape;
    // soft edges stay soft. The grey's own alpha of 0.85 limits the cover to 85 percent.
    cairo_mask(cr, body);
    // Both patterns belong to this function and must be released here. The context holds its own
    // reference to the grey source, so it is not pulled away from under it.
    cairo_pattern_destroy(grey);
    cairo_pattern_destroy(body);
}

// art=award part=body|cutout n=1..7 | part=badge n=1..10 color=RRGGBB | part=<flair> [color=RRGGBB]
void Award(cairo_t* cr, const Recipe& r, const Cell& c)
{
    // The names body, cutout and badge are taken before the flairs are looked at, so a new flair
    // can't use them. A missing n counts as 1.
    const std::string part = r.Str("part");
    if (part == "body")
        DrawBody(cr, r.Int("n", 1), c.w, c.h);
    else if (part == "cutout")
        DrawCutout(cr, r.Int("n", 1), c.w, c.h);
    else if (part == "badge")
        DrawBadge(cr, r.Int("n", 1), c.w, c.h, r.Color("color", "3A7AD8"));
    else
        DrawFlair(cr, part, c.w, c.h, r);
}

} // namespace

void AddTrophyKinds(KindMap& kinds)
{
    // The key is the word a recipe gives as its art. This is the only way into the drawing code
    // above, which is private to its unnamed namespace.
    kinds["award"] = Award;
}

} // namespace ArtGen

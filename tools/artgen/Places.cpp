/*
 * Draws small restaurant fronts from a table of colours and roof styles. FindPlace turns a name
 * into a table entry, and DrawBuilding paints that entry into a box, back to front: walls, roof,
 * windows, door, then sign. Nearly all sizes are fractions of the box, so the front scales with
 * it. A dingy front keeps the same geometry but passes its colours through Worn or swaps them for
 * fixed browns and greys, and gets boards over its windows and door.
 */
#include "Places.h"

#include <cmath>
#include <cstring>

namespace ArtGen {

namespace {

// The last number of a row selects the case in Roof and also how much height DrawBuilding reserves
// for it, so a new style needs a look at both.
const Place kPlaces[] = {
    {"diner", "DINER", Hex(0xF6EAD2), Hex(0xD8342C), Hex(0x38B4CC), Hex(0xFFD23C), Hex(0x8CD0F4), 0},
    {"boardwalk", "BOARDWALK", Hex(0xA8DCF4), Hex(0xF4F4F4), Hex(0x2A7AC0), Hex(0xFF8A3A), Hex(0x9AD8F8), 1},
    {"saloon", "SALOON", Hex(0xC88A4E), Hex(0x7A4A24), Hex(0xF2D28A), Hex(0xD83A2A), Hex(0xF8D8A0), 2},
    {"city", "CITY CAFE", Hex(0x98A6C0), Hex(0x4A5A7E), Hex(0xFFD440), Hex(0xE8407A), Hex(0x6A7AB8), 3},
    {"circus", "BIG TOP", Hex(0xF6F0E6), Hex(0xE0302A), Hex(0xFFD020), Hex(0x3A8AE0), Hex(0xA8D8F8), 4},
    {"sportsbar", "SPORTS BAR", Hex(0x4A8A4A), Hex(0x2A4A8E), Hex(0xF4F4F4), Hex(0xFF8A1A), Hex(0x8AC4F0), 5},
    {"beachhut", "BEACH HUT", Hex(0xE8C888), Hex(0xC8A040), Hex(0x2AC0A0), Hex(0xFF5A8A), Hex(0x7AD8F8), 6},
    {"pagoda", "PAGODA", Hex(0xF0E2C0), Hex(0xC8282A), Hex(0xE8B030), Hex(0x2A2A2A), Hex(0xF8C8B8), 7},
};

// Weaker shadow, gradient and highlight than the BodyStyle defaults; the walls, roofs, door and
// sign all share it.
BodyStyle HouseStyle()
{
    BodyStyle s;
    s.outline = 2;
    s.shadow = 0.3;
    s.gradient = 0.18;
    s.highlight = 0.2;
    return s;
}

// Pulls a colour 70% towards a warm grey of its own average brightness, then darkens it by a
// quarter. A red of (0.9, 0.3, 0.3) averages 0.5 and ends near (0.47, 0.32, 0.29), so hues remain
// just recognisable.
Rgb Worn(const Rgb& c, bool dingy)
{
    if (!dingy)
        return c;
    const double grey = (c.r + c.g + c.b) / 3;
    return Shade(Mix(c, {grey, grey * 0.95, grey * 0.85}, 0.7), -0.25);
}

// Here x and w are the edges of the walls, already inset from the box, while h is the height of
// the whole building and top is where the walls begin. Shapes may overhang the walls sideways and
// rise above top.
void Roof(cairo_t* cr, const Place& p, double x, double w, double h, double top, bool dingy)
{
    const Rgb roof = Worn(p.roof, dingy), trim = Worn(p.trim, dingy);
    switch (p.roofStyle) {
    case 1:
    case 5: {
        Body(cr, [=](cairo_t* q) { RoundRect(q, x - w * 0.04, top, w * 1.08, h * 0.12, 4); }, roof, HouseStyle());
        // The clip repeats the awning's rounded shape, so the stripes stop at its corners; it must
        // match the rectangle given to Body above.
        cairo_save(cr);
        RoundRect(cr, x - w * 0.04, top, w * 1.08, h * 0.12, 4);
        cairo_clip(cr);
        SetRgb(cr, p.roofStyle == 1 ? Worn(p.trim, dingy) : trim, 0.9);
        // Twelve equal slots with every second one painted give six stripes, and the roof colour
        // shows between them.
        for (int i = 0; i < 12; i += 2)
            cairo_rectangle(cr, x - w * 0.04 + w * 1.08 * i / 12, top, w * 1.08 / 12, h * 0.12);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    }
    case 2:
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, x + w * 0.05, top - h * 0.1, w * 0.9, h * 0.22); }, roof, HouseStyle());
        break;
    case 3:
        // The box starts 0.3 of the height above the walls, exactly the room DrawBuilding reserves
        // for this style, and runs 0.05 below their top so no gap shows.
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, x + w * 0.3, top - h * 0.3, w * 0.4, h * 0.35); }, roof, HouseStyle());
        for (int i = 0; i < 3; ++i) {
            // Three lamps at 0.38, 0.50 and 0.62 of the width, evenly spaced about the middle of
            // the box.
            Ellipse(cr, x + w * (0.38 + 0.12 * i), top - h * 0.18, w * 0.03, h * 0.04);
            SetRgb(cr, dingy ? Hex(0x404040) : p.trim);
            cairo_fill(cr);
        }
        break;
    case 4:
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, x - w * 0.05, top + h * 0.15);
            cairo_line_to(q, x + w / 2, top - h * 0.35);
            cairo_line_to(q, x + w * 1.05, top + h * 0.15);
            cairo_close_path(q);
        }, roof, HouseStyle());
        // The same triangle as the body serves as the clip; change both together.
        cairo_save(cr);
        cairo_move_to(cr, x - w * 0.05, top + h * 0.15);
        cairo_line_to(cr, x + w / 2, top - h * 0.35);
        cairo_line_to(cr, x + w * 1.05, top + h * 0.15);
        cairo_close_path(cr);
        cairo_clip(cr);
        SetRgb(cr, Worn(Hex(0xFFFFFF), dingy), 0.85);
        // Eight wedges fan out from the peak to equal steps along the base, and the even ones are
        // painted. Each closes as its own sub-path, so a single fill covers all four.
        for (int i = 0; i < 8; i += 2) {
            cairo_move_to(cr, x + w / 2, top - h * 0.35);
            cairo_line_to(cr, x - w * 0.05 + w * 1.1 * i / 8, top + h * 0.15);
            cairo_line_to(cr, x - w * 0.05 + w * 1.1 * (i + 1) / 8, top + h * 0.15);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
        Body(cr, [=](cairo_t* q) { Ellipse(q, x + w / 2, top - h * 0.37, w * 0.04, w * 0.04); }, trim, HouseStyle());
        break;
    case 6:
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, x - w * 0.1, top + h * 0.18);
            cairo_line_to(q, x + w / 2, top - h * 0.28);
            cairo_line_to(q, x + w * 1.1, top + h * 0.18);
            cairo_close_path(q);
        }, roof, HouseStyle());
        SetRgb(cr, Shade(roof, -0.3), 0.7);
        cairo_set_line_width(cr, 1);
        // Ten short slanted strokes are collected into one path and drawn together; each leans
        // 0.02 of the width to the right as it rises.
        for (int i = 0; i < 10; ++i) {
            cairo_move_to(cr, x + w * (0.0 + 0.1 * i), top + h * 0.16);
            cairo_line_to(cr, x + w * (0.02 + 0.1 * i), top + h * 0.05);
        }
        cairo_stroke(cr);
        break;
    case 7:
        // The wide lower tier comes first so the upper one can cover its tip. The tiers are 1.15
        // and 0.85 of the wall width and 0.22 of the height apart: the upper base sits at 0.12
        // above top and the lower tip at 0.10, an overlap of 0.02.
        for (int tier = 0; tier < 2; ++tier) {
            const double ty = top - tier * h * 0.22, tw = w * (1.15 - tier * 0.3);
            Body(cr, [=](cairo_t* q) {
                cairo_move_to(q, x + w / 2 - tw / 2, ty + h * 0.1);
                cairo_curve_to(q, x + w / 2 - tw * 0.35, ty + h * 0.02, x + w / 2 - tw * 0.2, ty - h * 0.08, x + w / 2, ty - h * 0.1);
                cairo_curve_to(q, x + w / 2 + tw * 0.2, ty - h * 0.08, x + w / 2 + tw * 0.35, ty + h * 0.02, x + w / 2 + tw / 2, ty + h * 0.1);
                cairo_close_path(q);
            }, roof, HouseStyle());
        }
        break;
    // Style 0 lands here, as would a number without a case of its own: a flat slab slightly wider
    // than the walls.
    default:
        Body(cr, [=](cairo_t* q) { RoundRect(q, x - w * 0.03, top, w * 1.06, h * 0.1, 5); }, roof, HouseStyle());
        break;
    }
}

} // namespace

// Matches the short lower-case key exactly, not the title on the sign. The result points into the
// static table, so it stays valid and must not be freed; an unknown name gives null, which callers
// have to check before DrawBuilding.
const Place* FindPlace(const std::string& name)
{
    for (const Place& p : kPlaces)
        if (name == p.name)
            return &p;
    return nullptr;
}

void DrawBuilding(cairo_t* cr, const Place& p, double x, double y, double w, double h, bool dingy)
{
    // Taller roofs take 30% of the height from the walls, the others 15%. In a box 100 high, style
    // 4 has walls from 30 to 97, with the last 3 left below them where the shadow falls.
    const double roofRoom = p.roofStyle >= 3 ? h * 0.3 : h * 0.15;
    const double top = y + roofRoom, bottom = y + h - 3;
    const Rgb wall = Worn(p.wall, dingy), trim = Worn(p.trim, dingy);
    auto walls = [=](cairo_t* q) { cairo_rectangle(q, x + w * 0.06, top, w * 0.88, bottom - top); };
    Body(cr, walls, wall, HouseStyle());
    // Comes after the walls because the roof overlaps their upper edge.
    Roof(cr, p, x + w * 0.06, w * 0.88, h, top, dingy);
    // Windows and door.
    const double wy = top + (bottom - top) * 0.35, wh = (bottom - top) * 0.3;
    // The windows span 0.14 to 0.34 and 0.66 to 0.86 of the width, mirrored about the middle and
    // clear of the door at 0.4 to 0.6.
    for (int i = 0; i < 2; ++i) {
        const double wx = x + w * (i ? 0.66 : 0.14), ww = w * 0.2;
        auto win = [=](cairo_t* q) { RoundRect(q, wx, wy, ww, wh, 3); };
        if (dingy) {
            GradientFill(cr, win, Hex(0x4A4440), Hex(0x2A2624));
            // Two boards in one path, one falling and one rising to the right, each sticking out 2
            // past the glass. The minimum thickness keeps them visible on small buildings.
            Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, wx - 2, wy + wh * 0.3); cairo_line_to(q, wx + ww + 2, wy + wh * 0.6); cairo_move_to(q, wx - 2, wy + wh * 0.7); cairo_line_to(q, wx + ww + 2, wy + wh * 0.4); },
                   Hex(0x8A6A4A), std::max(2.0, wh * 0.14));
        } else {
            GradientFill(cr, win, Hex(0xFFF6B0), Hex(0xFFC860));
            Shine(cr, win, 0.5);
        }
        // Drawn last so the frame lies over the ends of the shine or boards.
        Stroke(cr, win, Shade(trim, -0.5), 1.5);
    }
    const double dw = w * 0.2, dx = x + w / 2 - dw / 2, dy = top + (bottom - top) * 0.4;
    Body(cr, [=](cairo_t* q) { RoundRect(q, dx, dy, dw, bottom - dy, 3); }, dingy ? Hex(0x5A4A3A) : Shade(trim, -0.1), HouseStyle());
    // Sign.
    const double sw = w * 0.7, sh = std::max(10.0, (bottom - top) * 0.2), sx = x + w / 2 - sw / 2, sy = top + (bottom - top) * 0.06;
    // The sign is a fifth of the wall height but at least 10, a floor that applies to walls under
    // 50 high. On very low walls it can reach down over the windows, and it covers them because it
    // is painted later.
    Body(cr, [=](cairo_t* q) { RoundRect(q, sx, sy, sw, sh, 4); }, dingy ? Hex(0x6A625A) : p.accent, HouseStyle());
    TextStyle t;
    // Takes the smaller of a height limit and a width estimate of 0.7 of the size per character,
    // plus one size of margin. On a sign 70 by 10, DINER gets 7 from the height; ten letters would
    // allow 70 / 8 = 8.75 by width, so height still decides. The added 1 also avoids dividing by
    // zero for an empty title.
    t.size = std::min(sh * 0.7, sw / (std::strlen(p.title) * 0.7 + 1));
    t.fill = dingy ? Hex(0xA09890) : Hex(0xFFFFFF);
    t.outline = Shade(dingy ? Hex(0x6A625A) : p.accent, -0.6);
    // At size 9 or less the outline is dropped, since it would take up much of such small letters.
    t.outlineWidth = t.size > 9 ? 1 : 0;
    Label(cr, p.title, x + w / 2, sy + sh / 2, t);
    if (dingy) {
        // Planks across the door: closed.
        Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, dx - 3, dy + (bottom - dy) * 0.3); cairo_line_to(q, dx + dw + 3, dy + (bottom - dy) * 0.6); },
               Hex(0x9A7A50), std::max(3.0, dw * 0.15));
    }
}

} // namespace ArtGen

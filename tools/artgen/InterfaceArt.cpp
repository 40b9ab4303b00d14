// Interface pieces: buttons in their three bands, nine-part boxes, check
// boxes, sliders, scroll arrows, cursors, screen frame pieces, signs with
// words, and the small icons (stars, hearts, checks, power-ups).
#include "Kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ArtGen {

namespace {

BodyStyle UiStyle(double shadow = 0.3)
{
    BodyStyle s;
    s.outline = 2;
    s.shadow = shadow;
    // A short drop: interface pieces are small and keep their whole shadow
    // inside their picture.
    s.shadowDx = 1;
    s.shadowDy = 2;
    s.shadowBlur = 2;
    s.gradient = 0.28;
    s.highlight = 0.45;
    return s;
}

TextStyle Words(double size, const Rgb& fill, const Rgb& outline, double width)
{
    TextStyle t;
    t.size = size;
    t.fill = fill;
    t.outline = outline;
    t.outlineWidth = width;
    t.shadow = 0.35;
    return t;
}

// Button bands: 0 normal, 1 hover (lighter), 2 pressed (darker, shifted);
// a fourth cell, when there is one, is disabled (grey).
void Button(cairo_t* cr, const Recipe& r, const Cell& c)
{
    Rgb color = r.Color("color", "3A9AE0");
    const std::string shape = r.Str("shape", "round");
    const int band = c.index % 4;
    const double press = band == 2 ? 1.5 : 0;
    if (band == 1)
        color = Shade(color, 0.2);
    if (band == 2)
        color = Shade(color, -0.15);
    if (band == 3)
        color = Mix(color, Hex(0x9A9A9A), 0.8);
    const double inset = 3;
    const double x = inset, y = inset + press, w = c.w - 2 * inset - 1, h = c.h - 2 * inset - 2;
    auto p = [=](cairo_t* q) {
        if (shape == "left" || shape == "right") {
            const double tip = std::min(h * 0.5, w * 0.3);
            const double l = shape == "left" ? x + tip : x, rr = shape == "right" ? x + w - tip : x + w;
            cairo_move_to(q, l, y);
            cairo_line_to(q, rr, y);
            if (shape == "right")
                cairo_line_to(q, x + w, y + h / 2);
            cairo_line_to(q, rr, y + h);
            cairo_line_to(q, l, y + h);
            if (shape == "left")
                cairo_line_to(q, x, y + h / 2);
            cairo_close_path(q);
        } else if (shape == "circle") {
            Ellipse(q, c.w / 2, c.h / 2 + press, w / 2, h / 2);
        } else {
            RoundRect(q, x, y, w, h, std::min(h * 0.45, 14.0));
        }
    };
    BodyStyle s = UiStyle(band == 2 ? 0.15 : 0.35);
    s.outlineColor = Shade(color, -0.65);
    Body(cr, p, color, s);
    // Recipe words hold no spaces: "_" in a label stands for one.
    std::string label = r.Str("label", "");
    std::replace(label.begin(), label.end(), '_', ' ');
    if (!label.empty()) {
        const double size = FitSize(cr, label, h * 0.5, w * 0.8);
        Label(cr, label, c.w / 2, c.h / 2 + press, Words(size, {1, 1, 1}, Shade(color, -0.7), 1.5));
    }
    const std::string glyph = r.Str("glyph", "");
    if (glyph == "left" || glyph == "right" || glyph == "up" || glyph == "down") {
        const double a = glyph == "right" ? 0 : glyph == "down" ? M_PI / 2 : glyph == "left" ? M_PI : -M_PI / 2;
        cairo_save(cr);
        cairo_translate(cr, c.w / 2, c.h / 2 + press);
        cairo_rotate(cr, a);
        const double s2 = std::min(w, h) * 0.28;
        auto tri = [=](cairo_t* q) {
            cairo_move_to(q, s2, 0);
            cairo_line_to(q, -s2 * 0.7, -s2 * 0.9);
            cairo_line_to(q, -s2 * 0.7, s2 * 0.9);
            cairo_close_path(q);
        };
        BodyStyle ts = UiStyle(0);
        ts.outline = 1.5;
        Body(cr, tri, Hex(0xFFFFFF), ts);
        cairo_restore(cr);
    } else if (glyph == "note") {
        Label(cr, "\u266B", c.w / 2, c.h / 2 + press, Words(h * 0.6, {1, 1, 1}, Shade(color, -0.7), 1.2));
    }
}

// Two rows of checkers under the top edge and over the bottom edge, 9 pixels
// high with a 9-pixel period (squares of 5 and 4), so that the box's middle
// can tile them by whole periods.
void CheckerBand(cairo_t* cr, const Recipe& r, const Cell& c, double m, double border, const Rgb& frame)
{
    const double band = r.Num("band", 9);
    const double inset = m + border / 2 + 8;
    const double rows[] = {m + border / 2 + 3, c.h - m - border / 2 - 3 - band};
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetRgb(cr, Shade(frame, -0.1), 0.85);
    for (double top : rows)
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x * band < c.w; ++x) {
                const double left = x * band + (row == 0 ? 0 : 5);
                const double width = row == 0 ? 5 : 4;
                if (left < inset || left + width > c.w - inset)
                    continue;
                cairo_rectangle(cr, left, top + row * 5, width, row == 0 ? 5 : 4);
            }
    cairo_fill(cr);
    cairo_restore(cr);
}

// A nine-part box: frame, fill and optional checker pattern. Edges stay even
// so the middle third stretches and tiles cleanly.
void Box9(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb fill = r.Color("color", "FFF6E0");
    const Rgb frame = r.Color("frame", "D8402A");
    const double border = r.Num("border", 8);
    const double round = r.Num("round", 14);
    const std::string style = r.Str("style", "frame");
    const double alpha = r.Num("alpha", 1.0);
    const double m = border / 2 + 1;
    // A speech bubble's tail at the lower left, part of the same outline.
    const bool tail = r.Str("tail", "no") == "yes";
    const double bottom = tail ? c.h - 2 * m - c.h * 0.18 : c.h - 2 * m;
    auto outer = [=](cairo_t* q) {
        RoundRect(q, m, m, c.w - 2 * m, bottom, round);
        if (tail) {
            cairo_new_sub_path(q);
            cairo_move_to(q, c.w * 0.18, m + bottom - 4);
            cairo_line_to(q, c.w * 0.36, m + bottom - 4);
            cairo_line_to(q, c.w * 0.1, c.h - m);
            cairo_close_path(q);
        }
    };
    if (style == "line") {
        Stroke(cr, outer, frame, border);
        return;
    }
    if (tail) {
        // A bubble is drawn whole, not stretched: its outline (half the
        // border outside the shape) ends a pixel inside the picture, which
        // leaves no room for a drop shadow. The inside keeps its size, where
        // the game lays out the orders.
        BodyStyle bs = UiStyle(r.Num("shadow", 0));
        bs.outline = border / 2;
        bs.outlineColor = frame;
        bs.gradient = 0.08;
        bs.highlight = 0.2;
        UnionBody(cr, outer, fill, bs);
        return;
    }
    if (r.Num("shadow", 0) > 0)
        SoftShadow(cr, outer, 0, 2, 3, r.Num("shadow", 0));
    // A window frame leaves its middle open: what lies under it shows through.
    if (style != "window")
        GradientFill(cr, outer, Shade(fill, 0.15), Shade(fill, -0.08), alpha);
    if (style == "checker") {
        cairo_save(cr);
        cairo_new_path(cr);
        outer(cr);
        cairo_clip(cr);
        const double s = r.Num("tile", 12);
        SetRgb(cr, Shade(fill, -0.12), 0.6 * alpha);
        for (int y = 0; y * s < c.h; ++y)
            for (int x = y % 2; x * s < c.w; x += 2)
                cairo_rectangle(cr, x * s, y * s, s, s);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (style == "band")
        CheckerBand(cr, r, c, m, border, frame);
    Stroke(cr, outer, Shade(frame, -0.45), border + 2);
    Stroke(cr, outer, frame, border);
    Stroke(cr, outer, Shade(frame, 0.35), std::max(1.0, border * 0.25));
}

void Checkbox(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const bool round = r.Str("shape", "square") == "round";
    // order=checked puts the checked look first (the skinned checkbox takes
    // the top cell as checked); by default the unchecked look comes first.
    const bool checkedFirst = r.Str("order", "unchecked") == "checked";
    const bool checked = c.index % 2 == (checkedFirst ? 0 : 1);
    // Up a pixel and two smaller than the cell: the drop shadow stays inside.
    const double s = std::min(c.w, c.h) - 8;
    auto p = [=](cairo_t* q) {
        if (round)
            Ellipse(q, c.w / 2, c.h / 2 - 1, s / 2, s / 2);
        else
            RoundRect(q, (c.w - s) / 2, (c.h - s) / 2 - 1, s, s, 4);
    };
    BodyStyle st = UiStyle(0.3);
    st.outlineColor = Hex(0x5A3A2A);
    Body(cr, p, Hex(0xFFF8EC), st);
    if (checked) {
        if (round) {
            Body(cr, [=](cairo_t* q) { Ellipse(q, c.w / 2, c.h / 2, s * 0.25, s * 0.25); }, Hex(0xE0402A), UiStyle(0));
        } else {
            auto tick = [=](cairo_t* q) {
                cairo_move_to(q, c.w / 2 - s * 0.3, c.h / 2);
                cairo_line_to(q, c.w / 2 - s * 0.05, c.h / 2 + s * 0.28);
                cairo_line_to(q, c.w / 2 + s * 0.4, c.h / 2 - s * 0.35);
            };
            Stroke(cr, tick, Hex(0x1A5A1A), s * 0.22);
            Stroke(cr, tick, Hex(0x3AC04A), s * 0.13);
        }
    }
}

// A round play button in two cells, lit on top (the skinned checkbox takes
// the top cell as checked: the song playing) and dark below.
void PlayButton(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const bool lit = c.index % 2 == 0;
    const Rgb base = r.Color("color", "3AB04A");
    const Rgb color = lit ? Shade(base, 0.2) : Mix(base, Hex(0x6A6A6A), 0.9);
    // Up a pixel and clear of the cell's edge, so the drop shadow stays inside.
    const double rad = std::min(c.w, c.h) / 2 - 4;
    BodyStyle s = UiStyle(lit ? 0.35 : 0.2);
    s.outlineColor = Shade(color, -0.65);
    Body(cr, [=](cairo_t* q) { Ellipse(q, c.w / 2, c.h / 2 - 1, rad, rad); }, color, s);
    const double t = rad * 0.5;
    auto tri = [=](cairo_t* q) {
        cairo_move_to(q, c.w / 2 + t, c.h / 2);
        cairo_line_to(q, c.w / 2 - t * 0.6, c.h / 2 - t * 0.95);
        cairo_line_to(q, c.w / 2 - t * 0.6, c.h / 2 + t * 0.95);
        cairo_close_path(q);
    };
    BodyStyle ts = UiStyle(0);
    ts.outline = 1;
    ts.outlineColor = Shade(color, -0.6);
    Body(cr, tri, lit ? Hex(0xFFFBE0) : Hex(0x3A3A3A), ts);
}

void Slider(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part", "bar");
    if (part == "track") {
        // A scroll bar's upright channel: round ends in the top and bottom
        // thirds and straight sides in the middle third, which the game
        // repeats to the bar's length.
        auto p = [=](cairo_t* q) { RoundRect(q, 2, 2, c.w - 4, c.h - 4, (c.w - 4) / 2); };
        cairo_save(cr);
        cairo_pattern_t* across = cairo_pattern_create_linear(2, 0, c.w - 2, 0);
        cairo_pattern_add_color_stop_rgb(across, 0, 0.29, 0.2, 0.16);
        cairo_pattern_add_color_stop_rgb(across, 1, 0.6, 0.48, 0.42);
        p(cr);
        cairo_set_source(cr, across);
        cairo_fill(cr);
        cairo_pattern_destroy(across);
        cairo_restore(cr);
        Stroke(cr, p, Hex(0x3A2A1A), 1.5);
        return;
    }
    if (part == "bar") {
        auto p = [=](cairo_t* q) { RoundRect(q, 2, c.h * 0.3, c.w - 4, c.h * 0.4, c.h * 0.2); };
        GradientFill(cr, p, Hex(0x6A4A3A), Hex(0x9A7A6A));
        Stroke(cr, p, Hex(0x3A2A1A), 1.5);
        return;
    }
    auto p = [=](cairo_t* q) { Ellipse(q, c.w / 2, c.h / 2 - 1, c.w / 2 - 4, c.h / 2 - 4); };
    Body(cr, p, r.Color("color", "E0402A"), UiStyle());
}

void Cursor(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string style = r.Str("style", "pointer");
    BodyStyle s = UiStyle(0.4);
    s.outlineColor = Hex(0x1A1A1A);
    s.outline = 1.5;
    // A cursor's shadow lies close under it: the picture has no room to spare.
    s.shadowDy = 1;
    s.shadowBlur = 1.5;
    if (style == "pointer") {
        Body(cr, [](cairo_t* q) {
            cairo_move_to(q, 2, 2);
            cairo_line_to(q, 2, 22);
            cairo_line_to(q, 7, 17);
            cairo_line_to(q, 11, 25);
            cairo_line_to(q, 14, 23);
            cairo_line_to(q, 10, 16);
            cairo_line_to(q, 17, 16);
            cairo_close_path(q);
        }, Hex(0xFFFFFF), s);
    } else if (style == "hand" || style == "drag") {
        const bool closed = style == "drag";
        Body(cr, [=](cairo_t* q) {
            RoundRect(q, 6, 11, 16, 13, 5);
            if (!closed) {
                RoundRect(q, 8, 2, 4, 14, 2);
                RoundRect(q, 12, 6, 4, 10, 2);
                RoundRect(q, 16, 7, 4, 10, 2);
            } else {
                RoundRect(q, 8, 8, 12, 6, 3);
            }
            RoundRect(q, 2, 13, 7, 4, 2);
        }, Hex(0xFFFFFF), s);
    } else {
        Stroke(cr, [=](cairo_t* q) {
            cairo_move_to(q, c.w / 2, 3);
            cairo_line_to(q, c.w / 2, c.h - 3);
            cairo_move_to(q, c.w / 2 - 3, 3);
            cairo_line_to(q, c.w / 2 + 3, 3);
            cairo_move_to(q, c.w / 2 - 3, c.h - 3);
            cairo_line_to(q, c.w / 2 + 3, c.h - 3);
        }, Hex(0x1A1A1A), 3.5);
        Stroke(cr, [=](cairo_t* q) {
            cairo_move_to(q, c.w / 2, 3);
            cairo_line_to(q, c.w / 2, c.h - 3);
        }, Hex(0xFFFFFF), 1.5);
    }
}

// Words on a shaped plate: badges, banners, headings ("GOAL!", "PAUSED").
void Sign(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string text = r.Str("text", "");
    const Rgb color = r.Color("color", "E0402A");
    const Rgb ink = r.Color("ink", "FFFFFF");
    const std::string plate = r.Str("plate", "banner");
    // Small tags need a thinner margin and edge than signs.
    const double m = r.Num("margin", 4);
    auto p = [=](cairo_t* q) {
        if (plate == "ribbon") {
            const double k = c.h * 0.25;
            cairo_move_to(q, m, m + k);
            cairo_line_to(q, m + k, c.h / 2);
            cairo_line_to(q, m, c.h - m - k * 0.2);
            cairo_line_to(q, c.w - m, c.h - m - k * 0.2);
            cairo_line_to(q, c.w - m - k, c.h / 2);
            cairo_line_to(q, c.w - m, m + k);
            cairo_close_path(q);
        } else if (plate == "burst") {
            StarPath(q, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2 - m, std::min(c.w, c.h) / 2 - m - std::min(c.w, c.h) * 0.1, 16);
        } else if (plate == "oval") {
            Ellipse(q, c.w / 2, c.h / 2, c.w / 2 - m, c.h / 2 - m);
        } else {
            RoundRect(q, m, m, c.w - 2 * m - 1, c.h - 2 * m - 1, std::min(c.h * 0.3, 16.0));
        }
    };
    if (plate != "none") {
        BodyStyle s = UiStyle(0.35);
        s.outline = r.Num("edge", 3);
        // A small tag's margin holds only a one-pixel shadow.
        if (m < 4)
            s.shadowDx = s.shadowDy = s.shadowBlur = 1;
        Body(cr, p, color, s);
    }
    const std::vector<std::string> lines = r.List("text");
    const double lh = (c.h - 2 * m) / std::max<size_t>(1, lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        for (char& ch : line)
            if (ch == '_')
                ch = ' ';
        const double size = FitSize(cr, line, lh * r.Num("scale", 0.62), (c.w - 2 * m) * 0.86);
        Label(cr, line, c.w / 2, m + lh * (i + 0.5), Words(size, ink, r.Color("outline", "000000").r >= 0 && r.Has("outline") ? r.Color("outline") : Shade(color, -0.65), std::max(1.0, size * 0.09)));
    }
    (void)text;
}

void Icon(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string shape = r.Str("shape");
    const Rgb color = r.Color("color", "FFD020");
    const double cx = c.w / 2, cy = c.h / 2, rr = std::min(c.w, c.h) / 2 - 3;
    const double t = c.T();
    BodyStyle s = UiStyle(rr > 12 ? 0.3 : 0.15);
    s.outline = rr > 12 ? 2 : 1.0;
    if (rr <= 12) {
        s.shadowDx = s.shadowDy = 1;
        s.shadowBlur = 1;
    }
    if (shape == "star") {
        Body(cr, [=](cairo_t* q) { StarPath(q, cx, cy + rr * 0.05, rr, rr * 0.48, 5); }, color, s);
    } else if (shape == "sparkle") {
        // A twinkle by default: the cells grow and shrink. pulse=no keeps every
        // cell a full sparkle (pictures that show one cell for good).
        const bool pulse = r.Str("pulse", "yes") != "no";
        const double k = pulse ? std::sin((c.index + 1.0) / (c.count + 1.0) * M_PI) : 1.0 - 0.06 * c.index;
        auto p = [=](cairo_t* q) { StarPath(q, cx, cy, rr * k, rr * k * 0.22, 4, c.index * 0.2); };
        GradientFill(cr, p, Hex(0xFFFFFF), color, 0.95);
    } else if (shape == "heart") {
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx, cy + rr * 0.85);
            cairo_curve_to(q, cx - rr * 1.3, cy - rr * 0.1, cx - rr * 0.6, cy - rr * 1.1, cx, cy - rr * 0.4);
            cairo_curve_to(q, cx + rr * 0.6, cy - rr * 1.1, cx + rr * 1.3, cy - rr * 0.1, cx, cy + rr * 0.85);
            cairo_close_path(q);
        }, color, s);
    } else if (shape == "medal") {
        // A medal on a V of ribbon: the disc in the colour, a star pressed into it.
        const double mr = std::min(c.w, c.h) * 0.31, my = c.h - mr - 4;
        const Rgb strap = r.Color("ribbon", "3A5AC0");
        for (int side = -1; side <= 1; side += 2)
            Body(cr, [=](cairo_t* q) {
                cairo_move_to(q, cx + side * c.w * 0.34, 2);
                cairo_line_to(q, cx + side * c.w * 0.12, 2);
                cairo_line_to(q, cx - side * c.w * 0.06, my - mr * 0.6);
                cairo_line_to(q, cx + side * c.w * 0.16, my - mr * 0.6);
                cairo_close_path(q);
            }, side < 0 ? strap : Shade(strap, -0.2), s);
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx, my, mr, mr); }, color, s);
        Stroke(cr, [=](cairo_t* q) { Ellipse(q, cx, my, mr * 0.8, mr * 0.8); }, Shade(color, 0.4), 1.5);
        Body(cr, [=](cairo_t* q) { StarPath(q, cx, my + mr * 0.04, mr * 0.55, mr * 0.26, 5); }, Shade(color, -0.18), s);
    } else if (shape == "check") {
        auto tick = [=](cairo_t* q) {
            cairo_move_to(q, cx - rr * 0.7, cy);
            cairo_line_to(q, cx - rr * 0.15, cy + rr * 0.6);
            cairo_line_to(q, cx + rr * 0.8, cy - rr * 0.7);
        };
        Stroke(cr, tick, Shade(color, -0.6), rr * 0.45);
        Stroke(cr, tick, color, rr * 0.3);
    } else if (shape == "coin") {
        const double squash = std::fabs(std::cos(t * M_PI));
        auto p = [=](cairo_t* q) { Ellipse(q, cx, cy, std::max(1.5, rr * squash), rr); };
        Body(cr, p, color, s);
        if (squash > 0.4)
            Label(cr, "$", cx, cy, Words(rr * 1.1 * squash, Shade(color, 0.5), Shade(color, -0.6), 1));
    } else if (shape == "cone") {
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx, c.h * 0.05);
            cairo_line_to(q, cx + c.w * 0.3, c.h * 0.8);
            cairo_line_to(q, cx - c.w * 0.3, c.h * 0.8);
            cairo_close_path(q);
            // The base stands clear of the bottom: its shadow falls inside.
            RoundRect(q, c.w * 0.08, c.h * 0.77, c.w * 0.8, c.h * 0.13, 3);
        }, Hex(0xFF7A1A), s);
        cairo_save(cr);
        cairo_rectangle(cr, 0, c.h * 0.35, c.w, c.h * 0.12);
        cairo_rectangle(cr, 0, c.h * 0.6, c.w, c.h * 0.12);
        cairo_clip(cr);
        GradientFill(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx, c.h * 0.05);
            cairo_line_to(q, cx + c.w * 0.3, c.h * 0.8);
            cairo_line_to(q, cx - c.w * 0.3, c.h * 0.8);
            cairo_close_path(q);
        }, Hex(0xFFFFFF), Hex(0xE8E8E8));
        cairo_restore(cr);
    } else if (shape == "smiley") {
        // A little up and smaller than the cell, so its drop shadow shows whole.
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx, cy - 1, rr - 1.5, rr - 1.5); }, color, s);
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, cx + side * rr * 0.35, cy - rr * 0.25, rr * 0.11, rr * 0.17);
            SetRgb(cr, Hex(0x3A2A10));
            cairo_fill(cr);
        }
        Stroke(cr, [=](cairo_t* q) { cairo_arc(q, cx, cy, rr * 0.55, 0.5, M_PI - 0.5); }, Hex(0x3A2A10), rr * 0.12);
    } else if (shape == "shuriken") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, c.index * M_PI / 8);
        Body(cr, [=](cairo_t* q) { StarPath(q, 0, 0, rr, rr * 0.3, 4); }, Hex(0x9AA4B0), s);
        Ellipse(cr, 0, 0, rr * 0.15, rr * 0.15);
        SetRgb(cr, Hex(0x2A2A2A));
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (shape == "lock") {
        Stroke(cr, [=](cairo_t* q) { cairo_arc(q, cx, cy - rr * 0.1, rr * 0.45, M_PI, 2 * M_PI); }, Hex(0x5A626A), rr * 0.22);
        Body(cr, [=](cairo_t* q) { RoundRect(q, cx - rr * 0.7, cy - rr * 0.15, rr * 1.4, rr * 1.05, rr * 0.2); }, color, s);
        Ellipse(cr, cx, cy + rr * 0.3, rr * 0.14, rr * 0.14);
        SetRgb(cr, Hex(0x3A2A10));
        cairo_fill(cr);
    } else if (shape == "cloud") {
        UnionBody(cr, [=](cairo_t* q) {
            Ellipse(q, cx - rr * 0.45, cy + rr * 0.15, rr * 0.5, rr * 0.4);
            Ellipse(q, cx + rr * 0.45, cy + rr * 0.15, rr * 0.5, rr * 0.4);
            Ellipse(q, cx, cy - rr * 0.15, rr * 0.6, rr * 0.55);
        }, color, s);
    } else if (shape == "ice") {
        Body(cr, [=](cairo_t* q) { RoundRect(q, cx - rr * 0.8, cy - rr * 0.8, rr * 1.6, rr * 1.6, rr * 0.3); }, Hex(0xB8E8FF), s);
        Label(cr, "\u2744", cx, cy, Words(rr * 1.1, {1, 1, 1}, Hex(0x3A8AC0), 1));
    } else if (shape == "gas") {
        for (int i = 0; i < 3; ++i) {
            const double k = (0.4 + t * 0.6) * (1 - i * 0.2);
            Body(cr, [=](cairo_t* q) { Ellipse(q, cx + (i - 1) * rr * 0.45, cy + (i == 1 ? -rr * 0.2 : rr * 0.1), rr * 0.45 * k, rr * 0.45 * k); }, color, s);
        }
    } else if (shape == "mouse") {
        // The mouse is taller than wide: it fills the cell's height, not a circle in it.
        const double m = std::min((c.w - 4) / 1.1, (c.h - 5) / 1.6);
        Body(cr, [=](cairo_t* q) { RoundRect(q, cx - m * 0.55, cy - m * 0.8, m * 1.1, m * 1.6, m * 0.5); }, Hex(0xF0F0F0), s);
        auto rb = [=](cairo_t* q) { RoundRect(q, cx + 1, cy - m * 0.75, m * 0.5, m * 0.52, 4); };
        GradientFill(cr, rb, color, Shade(color, -0.2));
        Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx - m * 0.55, cy - m * 0.2); cairo_line_to(q, cx + m * 0.55, cy - m * 0.2); cairo_move_to(q, cx, cy - m * 0.8); cairo_line_to(q, cx, cy - m * 0.2); }, Hex(0x3A3A3A), 1.2);
    } else if (shape == "finger") {
        Body(cr, [=](cairo_t* q) {
            RoundRect(q, cx - rr * 0.18, cy - rr * 0.9, rr * 0.36, rr * 1.1, rr * 0.18);
            RoundRect(q, cx - rr * 0.5, cy - rr * 0.1, rr * 1.0, rr * 0.9, rr * 0.3);
        }, Hex(0xF4C8A0), s);
    } else if (shape == "triangle") {
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx, cy + rr * 0.8);
            cairo_line_to(q, cx - rr, cy - rr * 0.6);
            cairo_line_to(q, cx + rr, cy - rr * 0.6);
            cairo_close_path(q);
        }, color, s);
    } else if (shape == "pip") {
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, rr, rr); }, c.index % 2 ? color : Hex(0x8A8A8A), s);
    } else if (shape == "bubbles") {
        cairo_rectangle(cr, 1, 1, 1, 1);
        cairo_rectangle(cr, 1, 3, 2, 2);
        SetRgb(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
    } else if (shape == "blank") {
        // A fully transparent picture: items without their own picture.
    } else if (shape == "line") {
        auto p = [=](cairo_t* q) { RoundRect(q, 1, c.h * 0.3, c.w - 2, c.h * 0.4, c.h * 0.2); };
        GradientFill(cr, p, Hex(0xFFFFFF), Hex(0xD0D0D0));
    } else if (shape == "facebook") {
        Body(cr, [=](cairo_t* q) { RoundRect(q, cx - rr, cy - rr, rr * 2, rr * 2, rr * 0.3); }, Hex(0x3B5998), s);
        Label(cr, "f", cx + rr * 0.1, cy + rr * 0.1, Words(rr * 1.6, {1, 1, 1}, {}, 0));
    } else if (shape == "clockhand") {
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx, 1);
            cairo_line_to(q, cx + c.w * 0.4, c.h - 2);
            cairo_line_to(q, cx - c.w * 0.4, c.h - 2);
            cairo_close_path(q);
        }, color, s);
    } else {
        r.Fail("unknown icon shape '" + shape + "'");
    }
}

// Power-up pictures: an icon on a round token; strips animate it.
void Powerup(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string what = r.Str("what");
    const Rgb color = r.Color("color", "3A9AE0");
    // The token sits up and left of the middle so that its drop shadow stays
    // inside the picture.
    const double cx = c.w / 2 - 1, cy = c.h / 2 - 1, rr = std::min(c.w, c.h) / 2 - 4.5;
    const double spin = std::cos(c.T() * 2 * M_PI);
    const double squash = c.count > 1 ? 0.25 + 0.75 * std::fabs(spin) : 1.0;
    auto token = [=](cairo_t* q) { Ellipse(q, cx, cy, rr * squash, rr); };
    BodyStyle s = UiStyle(0.3);
    s.shadowDx = 1.5;
    s.shadowDy = 2;
    s.shadowBlur = 2;
    Body(cr, token, color, s);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, squash, 1);
    const Rgb ink = Hex(0xFFFFFF);
    const TextStyle t = Words(rr * 1.1, ink, Shade(color, -0.7), 1.2);
    if (what == "money")
        Label(cr, "$", 0, 0, t);
    else if (what == "speed")
        Label(cr, "\u26A1", 0, 0, t);
    else if (what == "allhappy")
        Label(cr, "\u263A", 0, 0, t);
    else if (what == "cookie")
        Label(cr, "\u2605", 0, 0, t);
    else if (what == "closeslot")
        Label(cr, "\u2716", 0, 0, t);
    else if (what == "happygas")
        Label(cr, "\u2601", 0, 0, t);
    else
        Label(cr, "?", 0, 0, t);
    cairo_restore(cr);
}

// The frame's bar shading across its thickness: dark outside, light in the
// middle, darker towards the screen. The area to fill is the current path.
void FillFrameBar(cairo_t* cr, const Rgb& color, const std::string& edge, double x0, double y0, double x1, double y1)
{
    const bool vertical = edge == "left" || edge == "right";
    cairo_pattern_t* g = vertical ? cairo_pattern_create_linear(x0, 0, x1, 0) : cairo_pattern_create_linear(0, y0, 0, y1);
    const bool flip = edge == "right" || edge == "bottom";
    const Rgb outer = Shade(color, -0.35), middle = Shade(color, 0.15), inner = Shade(color, -0.15);
    cairo_pattern_add_color_stop_rgb(g, flip ? 1 : 0, outer.r, outer.g, outer.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(g, flip ? 0 : 1, inner.r, inner.g, inner.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void ScreenFrame(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb color = r.Color("color", "C8402A");
    const std::string edge = r.Str("edge", "left");
    if (edge == "corner") {
        // Only the right and bottom bars meeting at a mitre: the screens draw
        // the frame over their buttons, so the corner must leave the inside clear.
        const double t = r.Num("thick", 12);
        cairo_new_path(cr);
        cairo_move_to(cr, c.w - t, 0);
        cairo_line_to(cr, c.w, 0);
        cairo_line_to(cr, c.w, c.h);
        cairo_line_to(cr, c.w - t, c.h - t);
        cairo_close_path(cr);
        FillFrameBar(cr, color, "right", c.w - t, 0, c.w, c.h);
        cairo_move_to(cr, 0, c.h - t);
        cairo_line_to(cr, c.w - t, c.h - t);
        cairo_line_to(cr, c.w, c.h);
        cairo_line_to(cr, 0, c.h);
        cairo_close_path(cr);
        FillFrameBar(cr, color, "bottom", 0, c.h - t, c.w, c.h);
        return;
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillFrameBar(cr, color, edge, 0, 0, c.w, c.h);
}

} // namespace

// The play screen's heads-up plaques hanging from the top edge: the mode's
// colour, with pale recessed wells where the game writes its numbers in dark
// grey, and the groove the goal bar fills. wells=x:y:w:h,... in cell coordinates.
void Hud(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb color = r.Color("color", "D8402A");
    const bool left = r.Str("part", "left") == "left";
    auto plaque = [=](cairo_t* q) {
        const double rad = 16, x0 = left ? -20 : 2, x1 = left ? c.w - 3 : c.w + 20, y1 = c.h - 4;
        cairo_move_to(q, x0, -20);
        cairo_line_to(q, x1, -20);
        cairo_arc(q, x1 - rad, y1 - rad, rad, 0, M_PI / 2);
        cairo_arc(q, x0 + rad, y1 - rad, rad, M_PI / 2, M_PI);
        cairo_close_path(q);
    };
    BodyStyle s = UiStyle(0.45);
    s.highlight = 0.25;
    Body(cr, plaque, color, s);
    Stroke(cr, plaque, Shade(color, 0.4), 1, 0.6);
    for (const std::string& well : r.List("wells")) {
        double x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(well.c_str(), "%lf:%lf:%lf:%lf", &x, &y, &w, &h) != 4) {
            r.Fail("a well is x:y:w:h, not '" + well + "'");
            return;
        }
        auto p = [=](cairo_t* q) { RoundRect(q, x, y, w, h, std::min(h / 2, 8.0)); };
        GradientFill(cr, p, Hex(0xE4DACA), Hex(0xFBF6EC));
        Stroke(cr, p, Shade(color, -0.55), 1.5);
        Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, x + 4, y + h + 0.5); cairo_line_to(q, x + w - 4, y + h + 0.5); }, Shade(color, 0.5), 1, 0.7);
    }
}

void AddInterfaceKinds(KindMap& kinds)
{
    kinds["button"] = Button;
    kinds["box"] = Box9;
    kinds["checkbox"] = Checkbox;
    kinds["playbutton"] = PlayButton;
    kinds["slider"] = Slider;
    kinds["cursor"] = Cursor;
    kinds["sign"] = Sign;
    kinds["icon"] = Icon;
    kinds["powerup"] = Powerup;
    kinds["screenframe"] = ScreenFrame;
    kinds["hud"] = Hud;
}

} // namespace ArtGen

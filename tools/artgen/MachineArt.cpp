// Machines and their moving parts: dispensers, fryers, ovens, pots, the
// toaster, the recycler, the robots, and the strips that animate them
// (streams, fills, knobs, lamps, platforms, flames, steam, bubbles).
#include "FoodShapes.h"
#include "MachineParts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace ArtGen {

BodyStyle MachineStyle()
{
    BodyStyle s;
    s.outline = 2;
    s.shadow = 0.3;
    s.gradient = 0.25;
    s.highlight = 0.3;
    return s;
}

BodyStyle FlatMachinePart()
{
    BodyStyle s = MachineStyle();
    s.shadow = 0;
    return s;
}

namespace {

// Relative luminance of a colour (sRGB, the web's contrast formula).
double PlateLuminance(const Rgb& c)
{
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

} // namespace

// The machine's own colour darkened until its words read on the plate
// (a contrast of 5:1, a margin over the 4.5:1 that small text needs).
Rgb InkOn(const Rgb& tint, const Rgb& plate)
{
    const double ground = PlateLuminance(plate) + 0.05;
    for (double f = 0.35;; f += 0.05) {
        const Rgb ink = Shade(tint, -std::min(f, 1.0));
        if (ground / (PlateLuminance(ink) + 0.05) >= 5.0 || f >= 1.0)
            return ink;
    }
}

namespace {

std::vector<LabelBox> gLabelBoxes;

// One line of a label's words, its box noted in picture pixels.
void PlateLine(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style)
{
    Label(cr, text, cx, cy, style);
    cairo_save(cr);
    cairo_new_path(cr);
    LabelPath(cr, text, cx, cy, style)(cr);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    cairo_restore(cr);
    gLabelBoxes.push_back({std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)});
}

} // namespace

std::vector<LabelBox> TakeLabelBoxes() { return std::exchange(gLabelBoxes, {}); }

// The words on a label plate centred on (cx, cy) within width: one line, or
// two when the label has two words (a long name on a narrow plate).
void PlateWords(cairo_t* cr, const std::string& label, double cx, double cy, double width, double size, const Rgb& ink)
{
    const size_t space = label.find(' ');
    if (space == std::string::npos) {
        PlateLine(cr, label, cx, cy, {FitSize(cr, label, size, width), true, ink, {}, 0, 0});
        return;
    }
    const std::string top = label.substr(0, space), bottom = label.substr(space + 1);
    const double fit = std::min(FitSize(cr, top, size, width), FitSize(cr, bottom, size, width));
    PlateLine(cr, top, cx, cy - fit * 0.55, {fit, true, ink, {}, 0, 0});
    PlateLine(cr, bottom, cx, cy + fit * 0.55, {fit, true, ink, {}, 0, 0});
}

void Chrome(cairo_t* cr, const PathFn& p)
{
    cairo_new_path(cr);
    p(cr);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_pattern_t* g = cairo_pattern_create_linear(x1, 0, x2, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.6, 0.66);
    cairo_pattern_add_color_stop_rgb(g, 0.35, 0.95, 0.97, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.7, 0.75, 0.8);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.5, 0.56);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Stroke(cr, p, Hex(0x3A424A), 2);
}

void Rivets(cairo_t* cr, double x, double y, double w, double h)
{
    for (int i = 0; i < 4; ++i) {
        Ellipse(cr, x + (i % 2 ? w - 5 : 5), y + (i / 2 ? h - 5 : 5), 1.8, 1.8);
        SetRgb(cr, Hex(0x4A545E));
        cairo_fill(cr);
    }
}

namespace {

const Rgb kDarkSteel = Hex(0x6A7682), kChrome = Hex(0xE4EAF0);

// A dispenser: each drink, dessert, condiment and side machine has a shape of
// its own, named by its style (MachineLooks.cpp).
void Dispenser(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string style = r.Str("style", "");
    if (!DrawMachineLook(cr, r, c, style))
        r.Fail("unknown dispenser style '" + style + "'");
}

// A rectangle "x,y,w,h" in cell pixels, or the fallback when the key is absent.
std::array<double, 4> BoxParam(const Recipe& r, const std::string& key, const std::array<double, 4>& fallback)
{
    const std::vector<std::string> parts = r.List(key);
    if (parts.empty())
        return fallback;
    std::array<double, 4> box{};
    if (parts.size() != 4)
        r.Fail(key + " needs x,y,w,h");
    for (size_t i = 0; i < 4 && i < parts.size(); ++i) {
        char* end = nullptr;
        box[i] = std::strtod(parts[i].c_str(), &end);
        if (end == parts[i].c_str() || *end != '\0')
            r.Fail(key + " needs numbers");
    }
    return box;
}

// A soft oval; blob=x,y,w,h places it in the picture (a machine's shadow
// falls beside a picture position the layout shares between machines).
void ShadowBlob(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const double alpha = r.Num("alpha", 0.55);
    const auto b = BoxParam(r, "blob", {c.w * 0.1, c.h * 0.14, c.w * 0.8, c.h * 0.72});
    auto p = [=](cairo_t* q) { Ellipse(q, b[0] + b[2] / 2, b[1] + b[3] / 2, b[2] / 2, b[3] / 2); };
    const double blur = r.List("blob").empty() ? std::min(c.w, c.h) * 0.12 : std::min(b[2], b[3]) * 0.15;
    SoftShadow(cr, p, 0, 0, blur, alpha);
}

void Platform(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb rim = r.Color("color", "8A96A4");
    const Rgb lit = c.index == 1 ? Hex(0xFFF6A0) : c.index == 2 ? Hex(0xA0F0A0) : kChrome;
    // No drop shadow: the disc fills its picture, which the machine's own shadow lies under.
    Disc(cr, c.w / 2, c.h * 0.4, c.w * 0.45, c.h * 0.3, c.h * 0.18, rim, Shade(rim, -0.2), false);
    auto inner = [=](cairo_t* q) { Ellipse(q, c.w / 2, c.h * 0.4, c.w * 0.34, c.h * 0.21); };
    GradientFill(cr, inner, Shade(lit, 0.3), Shade(lit, -0.15));
    Stroke(cr, inner, Shade(rim, -0.5), 1.2);
}

void Lamp(cairo_t* cr, const Recipe& r, const Cell& c)
{
    static const unsigned kOn[] = {0x505860, 0xFF3A2A, 0xFFD020, 0x3AE04A};
    const Rgb on = Hex(kOn[c.index % 4]);
    (void)r;
    if (c.index > 0) {
        // A halo round the lit bulb, squeezed to fade out before the picture's edges.
        cairo_save(cr);
        cairo_translate(cr, c.w / 2, c.h / 2);
        cairo_scale(cr, 1, (c.h / 2 - 1.5) / (c.w * 0.45));
        cairo_translate(cr, -c.w / 2, -c.h / 2);
        SetGlowSource(cr, c.w / 2, c.h / 2, 0, c.w * 0.45, on, 0.7);
        Ellipse(cr, c.w / 2, c.h / 2, c.w * 0.45, c.w * 0.45);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    auto bulb = [=](cairo_t* q) { Ellipse(q, c.w / 2, c.h / 2, c.w * 0.3, c.h * 0.3); };
    BodyStyle s = MachineStyle();
    s.shadow = 0;
    s.highlight = 0.6;
    Body(cr, bulb, on, s);
}

// A dispensing valve: a short chrome bracket with a push button and a spout
// whose middle stands at spout= (the pour's column in the picture), so the
// machine's own top shows around it. The bracket's top stands at valve=
// (a valve set low on the machine's face leaves its crown free for a name).
void Nozzle(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb cap = r.Color("color", "D83A30");
    const double sx = std::clamp(r.Num("spout", c.w / 2), 11.0, c.w - 12);
    const double top = std::clamp(r.Num("valve", 4), 4.0, c.h * 0.92 - 14);
    auto arm = [=](cairo_t* q) { RoundRect(q, sx - 9, top, 18, 11, 4); };
    Chrome(cr, arm);
    auto spout = [=](cairo_t* q) {
        cairo_move_to(q, sx - 5, top + 10);
        cairo_line_to(q, sx + 5, top + 10);
        cairo_line_to(q, sx + 3, c.h * 0.92);
        cairo_line_to(q, sx - 3, c.h * 0.92);
        cairo_close_path(q);
    };
    Chrome(cr, spout);
    Body(cr, [=](cairo_t* q) { RoundRect(q, sx - 6, top - 2, 12, 7, 3); }, cap, FlatMachinePart());
}

// A falling stream of liquid: it grows over the first cells and then ripples.
void Stream(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb liquid = r.Color("color", "F0D040");
    const double grow = r.Num("grow", 0.45);
    const double t = c.T();
    const double len = (grow > 0 && t < grow) ? (t / grow) : 1.0;
    const double width = r.Num("width", std::max(3.0, c.w * 0.22));
    if (len <= 0.02)
        return;
    const double wob = std::sin(c.index * 1.7) * width * 0.12;
    auto p = [=](cairo_t* q) {
        // The rounded end stays inside the picture when the stream is at full length.
        const double x = c.w / 2, bottom = (c.h - 2 - width * 0.2) * len;
        cairo_move_to(q, x - width / 2, 0);
        cairo_curve_to(q, x - width / 2 + wob, bottom * 0.4, x - width * 0.35 - wob, bottom * 0.8, x - width * 0.3, bottom - width * 0.3);
        cairo_curve_to(q, x - width * 0.3, bottom + width * 0.2, x + width * 0.3, bottom + width * 0.2, x + width * 0.3, bottom - width * 0.3);
        cairo_curve_to(q, x + width * 0.35 + wob, bottom * 0.8, x + width / 2 - wob, bottom * 0.4, x + width / 2, 0);
        cairo_close_path(q);
    };
    GradientFill(cr, p, Shade(liquid, 0.15), Shade(liquid, -0.1));
    Stroke(cr, p, Shade(liquid, -0.55), 1.4);
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, c.w / 2 - width * 0.18, 2); cairo_line_to(q, c.w / 2 - width * 0.15, c.h * len * 0.85); },
           Hex(0xFFFFFF), std::max(1.0, width * 0.15), 0.45);
}

// A lever or knob that turns through its cells (down and back up).
void Knob(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb color = r.Color("color", "D83A30");
    const double t = c.T();
    const double angle = -0.5 + 1.0 * (t < 0.5 ? t * 2 : 2 - t * 2);
    const double px = c.w / 2, py = c.h * 0.7;
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, angle);
    auto stick = [=](cairo_t* q) { RoundRect(q, -2.5, -c.h * 0.55, 5, c.h * 0.55, 2); };
    Chrome(cr, stick);
    auto ball = [=](cairo_t* q) { Ellipse(q, 0, -c.h * 0.55, c.w * 0.16, c.w * 0.16); };
    Body(cr, ball, color, FlatMachinePart());
    cairo_restore(cr);
    auto hub = [=](cairo_t* q) { Ellipse(q, px, py, c.w * 0.18, c.w * 0.14); };
    Chrome(cr, hub);
}

// Liquid or food rising in a container outline as the cells advance.
void Fill(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb liquid = r.Color("color", "F0D040");
    const std::string shape = r.Str("shape", "cup");
    if (DrawFillLook(cr, r, c, shape))
        return;
    const double level = (c.index + 1.0) / c.count;
    cairo_save(cr);
    // The machines' shapes keep a pixel or two clear of the picture's edges,
    // outline included; a container's rim (bowl) fills its picture.
    if (shape == "bowl") {
        const double rx = c.w * 0.42 * std::sqrt(level), ry = c.h * 0.4 * level;
        Lumpy(cr, c.w / 2, c.h - ry - 1, rx, ry, 6, 0.12, liquid, false);
    } else if (shape == "surface") {
        const double rx = c.w * 0.42 * std::sqrt(level), ry = std::min(c.h * 0.4, (c.h - 4.6) / 2) * level;
        Lumpy(cr, c.w / 2, c.h - 2.3 - ry, rx, ry, 6, 0.12, liquid, false);
    } else if (shape == "side") {
        const double h = (c.h - 5) * level;
        for (int i = 0; i < 7; ++i) {
            auto p = [=](cairo_t* q) {
                RoundRect(q, c.w * (0.15 + 0.1 * i), c.h - 2.5 - h + (i % 2) * 3, c.w * 0.09, h - (i % 2) * 3, 1.5);
            };
            FoodBody(cr, p, liquid, 0);
        }
    } else {
        const double bottom = c.h - 1.5, top = 4 + (bottom - 4) * (1 - level);
        auto p = [=](cairo_t* q) {
            cairo_move_to(q, c.w * 0.08, top);
            cairo_line_to(q, c.w * 0.92, top);
            cairo_line_to(q, c.w * 0.92 - c.w * 0.12 * (1 - top / bottom), bottom);
            cairo_line_to(q, c.w * 0.08 + c.w * 0.12 * (1 - top / bottom), bottom);
            cairo_close_path(q);
        };
        GradientFill(cr, p, Shade(liquid, 0.2), Shade(liquid, -0.15));
        Ellipse(cr, c.w / 2, top + 1, c.w * 0.42, std::min(3.0, c.h * 0.05));
        SetRgb(cr, Shade(liquid, 0.35));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Fizz(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb color = r.Color("color", "FFFFFF");
    Dice d(r.mId);
    for (int i = 0; i < 14; ++i) {
        const double x = d.Range(0.15, 0.85) * c.w, speed = d.Range(0.5, 1.0), size = d.Range(1.2, 3.0);
        // Bubbles rise and start again at the foot, a margin inside the picture.
        const double span = c.h - 9;
        const double y = c.h - 4.5 - std::fmod(d.Next() * span + c.index * speed * span / c.count * 2, span);
        Ellipse(cr, x, y, size, size);
        SetRgb(cr, color, 0.55);
        cairo_fill_preserve(cr);
        SetRgb(cr, Shade(color, -0.5), 0.6);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

// Steam puffs rising and fading through the cells.
void Steam(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const double alpha = r.Num("alpha", 0.7);
    for (int i = 0; i < 3; ++i) {
        const double t = std::fmod(c.T() + i / 3.0, 1.0);
        const double x = c.w * (0.3 + 0.2 * i) + std::sin(t * 6 + i) * c.w * 0.08;
        const double y = c.h * (0.9 - 0.75 * t), rr = c.w * (0.08 + 0.12 * t);
        auto p = [=](cairo_t* q) { Ellipse(q, x, y, rr, rr * 0.8); };
        GradientFill(cr, p, Hex(0xFFFFFF), Hex(0xDDE4EE), alpha * (1 - t));
    }
}

void Flame(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb outer = r.Color("color", "FF8A1A");
    const int tongues = r.Int("tongues", 3);
    for (int i = 0; i < tongues; ++i) {
        const double x = c.w * (i + 0.5) / tongues;
        const double h = c.h * (0.65 + 0.3 * std::sin(c.index * 2.1 + i * 1.3));
        for (int layer = 0; layer < 2; ++layer) {
            const double k = layer ? 0.55 : 1.0;
            auto p = [=](cairo_t* q) {
                const double hw = c.w / tongues * 0.42 * k;
                cairo_move_to(q, x - hw, c.h);
                cairo_curve_to(q, x - hw, c.h - h * k * 0.5, x, c.h - h * k * 0.7, x + std::sin(c.index + i) * hw * 0.5, c.h - h * k);
                cairo_curve_to(q, x + hw * 0.3, c.h - h * k * 0.6, x + hw, c.h - h * k * 0.4, x + hw, c.h);
                cairo_close_path(q);
            };
            GradientFill(cr, p, layer ? Hex(0xFFF4A0) : Shade(outer, 0.2), layer ? Hex(0xFFD040) : Shade(outer, -0.1), 0.95);
        }
    }
}

void Boil(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb water = r.Color("color", "C8E4F4");
    auto surface = [=](cairo_t* q) { Ellipse(q, c.w / 2, c.h * 0.55, c.w * 0.45, c.h * 0.4); };
    GradientFill(cr, surface, Shade(water, 0.2), Shade(water, -0.1), r.Num("alpha", 1.0));
    Dice d(r.mId);
    for (int i = 0; i < 8; ++i) {
        const double a = d.Range(0, 6.28), rr = d.Range(0.1, 0.8);
        const double phase = std::fmod(d.Next() + c.T(), 1.0);
        const double size = c.w * 0.06 * std::sin(phase * M_PI);
        if (size < 0.5)
            continue;
        Ellipse(cr, c.w / 2 + std::cos(a) * rr * c.w * 0.38, c.h * 0.55 + std::sin(a) * rr * c.h * 0.3, size, size * 0.8);
        SetRgb(cr, Hex(0xFFFFFF), 0.8);
        cairo_fill_preserve(cr);
        SetRgb(cr, Shade(water, -0.4), 0.8);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

// A lightning bolt; cell 0 dim, cell 1 bright.
void Bolt(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const bool bright = c.count == 1 || c.index % 2 == 1;
    (void)r;
    auto p = [=](cairo_t* q) {
        cairo_move_to(q, c.w * 0.6, c.h * 0.04);
        cairo_line_to(q, c.w * 0.18, c.h * 0.56);
        cairo_line_to(q, c.w * 0.46, c.h * 0.56);
        cairo_line_to(q, c.w * 0.36, c.h * 0.96);
        cairo_line_to(q, c.w * 0.84, c.h * 0.4);
        cairo_line_to(q, c.w * 0.54, c.h * 0.4);
        cairo_close_path(q);
    };
    Body(cr, p, bright ? Hex(0xFFE020) : Hex(0xA09060), MachineStyle());
}

// Wire basket for the fryers (front and back halves).
void Cage(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const bool back = r.Str("part", "front") == "back";
    // The baskets of a fryer row hang side by side: each keeps a pixel or two
    // inside its picture's share of the row.
    auto frame = [=](cairo_t* q) { RoundRect(q, c.w * 0.1, c.h * 0.3, c.w * 0.8, c.h * 0.62, 6); };
    if (back) {
        // The basket's far side seen through the food: a darker wire mesh
        // and the back of its rim.
        GradientFill(cr, frame, Hex(0x2A3038), Hex(0x1A1E24), 0.55);
        cairo_save(cr);
        frame(cr);
        cairo_clip(cr);
        SetRgb(cr, Hex(0x5A646E), 0.9);
        cairo_set_line_width(cr, 1);
        for (double x = c.w * 0.1 + 3; x < c.w; x += 6) {
            cairo_move_to(cr, x, c.h * 0.3);
            cairo_line_to(cr, x, c.h);
        }
        for (double y = c.h * 0.3 + 3; y < c.h; y += 6) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, c.w, y);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        Stroke(cr, [=](cairo_t* q) { Ellipse(q, c.w / 2, c.h * 0.3, c.w * 0.4, c.h * 0.06); }, Hex(0x5A646E), 2);
        return;
    }
    cairo_save(cr);
    frame(cr);
    cairo_clip(cr);
    SetRgb(cr, kDarkSteel);
    cairo_set_line_width(cr, 1.3);
    for (double x = c.w * 0.1; x < c.w; x += 6) {
        cairo_move_to(cr, x, c.h * 0.3);
        cairo_line_to(cr, x, c.h);
    }
    for (double y = c.h * 0.3; y < c.h; y += 6) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, c.w, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    Stroke(cr, frame, Hex(0x3A424A), 2.5);
    auto handle = [=](cairo_t* q) { RoundRect(q, c.w * 0.42, c.h * 0.05, c.w * 0.16, c.h * 0.3, 3); };
    Body(cr, handle, Hex(0x2A2A2A), MachineStyle());
}

// A tipping shaker or ladle: tilts back and forth through its cells.
// What a cereal box shows on its front, large enough to read where a word
// would be a smudge: golden flakes, coloured rings or oat grains on a white
// bowl-shaped panel.
void ShakerSymbol(cairo_t* cr, const std::string& symbol, const Cell& c, const Recipe& r)
{
    if (symbol.empty())
        return;
    const double cy = -c.h * 0.06, rx = c.w * 0.25, ry = c.h * 0.2;
    Body(cr, [=](cairo_t* q) { Ellipse(q, 0, cy, rx, ry); }, Hex(0xFFFDF6), FlatMachinePart());
    if (symbol == "rings") {
        static const unsigned kRings[] = {0xE8283C, 0xF0B818, 0x2EA83A};
        static const double kAt[][2] = {{-0.45, -0.35}, {0.45, -0.3}, {0.0, 0.4}};
        for (int i = 0; i < 3; ++i)
            Stroke(cr, [=](cairo_t* q) { Ellipse(q, kAt[i][0] * rx, cy + kAt[i][1] * ry, rx * 0.3, rx * 0.3); },
                   Hex(kRings[i]), std::max(2.0, rx * 0.22));
    } else if (symbol == "flakes") {
        static const double kAt[][3] = {{-0.4, -0.35, 0.4}, {0.42, -0.25, -0.5}, {0.0, 0.42, 0.2}};
        for (const auto& at : kAt) {
            auto flake = [=](cairo_t* q) {
                cairo_save(q);
                cairo_translate(q, at[0] * rx, cy + at[1] * ry);
                cairo_rotate(q, at[2]);
                Ellipse(q, 0, 0, rx * 0.42, rx * 0.28);
                cairo_restore(q);
            };
            Body(cr, flake, Hex(0xF0B040), FlatMachinePart());
            Stroke(cr, flake, Hex(0x9A5A10), 1.2);
        }
    } else if (symbol == "oats") {
        for (int i = 0; i < 4; ++i) {
            auto grain = [=](cairo_t* q) {
                cairo_save(q);
                cairo_translate(q, (i % 2 ? 0.4 : -0.4) * rx, cy + (i < 2 ? -0.35 : 0.35) * ry);
                cairo_rotate(q, i % 2 ? 0.6 : -0.6);
                Ellipse(q, 0, 0, rx * 0.18, rx * 0.36);
                cairo_restore(q);
            };
            Body(cr, grain, Hex(0xE8D0A0), FlatMachinePart());
            Stroke(cr, grain, Hex(0x8A6A3A), 1.2);
        }
    } else {
        r.Fail("unknown symbol '" + symbol + "' (flakes, rings or oats)");
    }
}

void Shaker(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb color = r.Color("color", "E8B048");
    const std::string label = r.Str("label", "");
    const double angle = c.count > 1 ? std::sin(c.T() * 2 * M_PI) * 0.35 : 0;
    cairo_save(cr);
    cairo_translate(cr, c.w / 2, c.h * 0.5);
    cairo_rotate(cr, angle);
    auto box = [=](cairo_t* q) { RoundRect(q, -c.w * 0.3, -c.h * 0.42, c.w * 0.6, c.h * 0.84, 5); };
    Body(cr, box, color, MachineStyle());
    auto lid = [=](cairo_t* q) { RoundRect(q, -c.w * 0.33, c.h * 0.3, c.w * 0.66, c.h * 0.14, 3); };
    Chrome(cr, lid);
    if (!label.empty())
        Label(cr, label, 0, -c.h * 0.05, {FitSize(cr, label, 12.0, c.w * 0.5), true, Hex(0xFFFFFF), Shade(color, -0.6), 1.2, 0});
    ShakerSymbol(cr, r.Str("symbol", ""), c, r);
    cairo_restore(cr);
}

// The oven: a steel box with a window door and a grill.
void Oven(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part", "body");
    const Rgb color = r.Color("color", "C83A30");
    if (part == "body") {
        auto box = [=](cairo_t* q) { RoundRect(q, 4, 6, c.w - 9, c.h - 12, 10); };
        Body(cr, box, color, MachineStyle());
        auto inside = [=](cairo_t* q) { RoundRect(q, c.w * 0.12, c.h * 0.28, c.w * 0.76, c.h * 0.55, 6); };
        GradientFill(cr, inside, Hex(0x2A1A14), Hex(0x4A2A1A));
        Stroke(cr, inside, Hex(0x1A1010), 2);
        auto vent = [=](cairo_t* q) { RoundRect(q, c.w * 0.2, c.h * 0.1, c.w * 0.6, c.h * 0.1, 4); };
        Chrome(cr, vent);
        return;
    }
    if (part == "door" || part == "dooranim") {
        const double open = part == "dooranim" ? c.T() : (r.Str("state", "closed") == "open" ? 1.0 : 0.0);
        const double h = c.h * (1 - 0.75 * open);
        // frame=x,y,w,h: where the oven's face lies in a picture wider than
        // the door, so the door opens within the oven's own width.
        const auto f = BoxParam(r, "frame", {0, 0, double(c.w), double(c.h)});
        const double x = f[0], w = f[2];
        // The door lies on the oven's face: no shadow of its own.
        auto door = [=](cairo_t* q) { RoundRect(q, x + 3, c.h - h + 2, w - 7, h - 5, 6); };
        Body(cr, door, color, FlatMachinePart());
        auto glass = [=](cairo_t* q) { RoundRect(q, x + w * 0.15, c.h - h + h * 0.2, w * 0.7, h * 0.5, 4); };
        GradientFill(cr, glass, Hex(0x5A3A2A), Hex(0x2A1A10), 0.9);
        Shine(cr, glass, 0.5);
        Stroke(cr, glass, Hex(0x1A1010), 1.5);
        auto handle = [=](cairo_t* q) { RoundRect(q, x + w * 0.3, c.h - h + 4, w * 0.4, std::max(3.0, h * 0.08), 2); };
        Chrome(cr, handle);
        return;
    }
    if (part == "grill" || part == "grillanim") {
        const double glow = part == "grillanim" ? 0.5 + 0.5 * std::sin(c.T() * 2 * M_PI) : 0.0;
        SetRgb(cr, Mix(kDarkSteel, Hex(0xFF6A1A), glow));
        cairo_set_line_width(cr, 2.5);
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, c.w * 0.05, c.h * (0.15 + 0.14 * i));
            cairo_line_to(cr, c.w * 0.95, c.h * (0.15 + 0.14 * i));
        }
        cairo_stroke(cr);
        return;
    }
    if (part == "feet") {
        for (int i = 0; i < 2; ++i)
            Body(cr, [=](cairo_t* q) { RoundRect(q, c.w * (0.05 + 0.75 * i), 2, c.w * 0.15, c.h - 9, 3); }, kDarkSteel, MachineStyle());
        return;
    }
    if (part == "lights") {
        for (int i = 0; i < 3; ++i) {
            const double x = c.w * (i + 0.5) / 3;
            auto p = [=](cairo_t* q) { Ellipse(q, x, c.h / 2, std::min(c.w / 7, c.h * 0.4), std::min(c.w / 7, c.h * 0.4)); };
            Body(cr, p, i == 2 ? Hex(0x3AE04A) : Hex(0xFFC020), MachineStyle());
        }
        return;
    }
    if (part == "hilite") {
        // frame=x,y,w,h: the outline around the door, which the oven draws this picture over.
        const auto b = BoxParam(r, "frame", {0, 0, double(c.w), double(c.h)});
        auto p = [=](cairo_t* q) { RoundRect(q, b[0] + 4, b[1] + 4, b[2] - 8, b[3] - 8, 12); };
        Stroke(cr, p, Hex(0xFFFFFF), 5, 0.9);
        return;
    }
    r.Fail("unknown oven part '" + part + "'");
}

// The boiling pot: a steel pot with handles.
void Pot(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part", "body");
    if (part == "body" || part == "front") {
        const double top = part == "body" ? c.h * 0.25 : 0;
        auto pot = [=](cairo_t* q) {
            cairo_move_to(q, c.w * 0.08, top + c.h * 0.05);
            cairo_line_to(q, c.w * 0.92, top + c.h * 0.05);
            cairo_line_to(q, c.w * 0.88, c.h * 0.9);
            cairo_curve_to(q, c.w * 0.7, c.h * 0.95, c.w * 0.3, c.h * 0.95, c.w * 0.12, c.h * 0.9);
            cairo_close_path(q);
        };
        Chrome(cr, pot);
        for (int side = -1; side <= 1; side += 2)
            Body(cr, [=](cairo_t* q) { RoundRect(q, c.w / 2 + side * c.w * 0.43 - c.w * 0.04, top + c.h * 0.1, c.w * 0.08, c.h * 0.1, 3); },
                 Hex(0x2A2A2A), FlatMachinePart());
        if (part == "body")
            Stroke(cr, [=](cairo_t* q) { Ellipse(q, c.w / 2, top + c.h * 0.05, c.w * 0.42, c.h * 0.06); }, Hex(0x3A424A), 2);
        return;
    }
    r.Fail("unknown pot part '" + part + "'");
}

// The toaster's body, seen from the front and a little above: a top plate
// with two slits, the back one (left) higher than the front one (right),
// and a front with a stripe and one lever track per slot. The slits and
// tracks stand where the game puts the slices and the knobs.
void ToasterBody(cairo_t* cr, const Recipe& r, double w, double h)
{
    auto box = [=](cairo_t* q) { RoundRect(q, 1.5, 1, w - 3, h - 3, 14); };
    Chrome(cr, box);
    auto plate = [=](cairo_t* q) { RoundRect(q, 5, 3, w - 10, 20, 8); };
    GradientFill(cr, plate, Hex(0xF4F6FA), Hex(0xB8C0C8), 0.6);
    Stroke(cr, plate, Hex(0x8A929A), 1);
    // The slits: their front edges at the slot lines, 7 and 16 pixels down.
    const double slits[2][3] = {{12, 2.5, 64}, {54, 11.5, 62}};
    for (const auto& s : slits) {
        auto slit = [=](cairo_t* q) { RoundRect(q, s[0], s[1], s[2], 5, 2.5); };
        GradientFill(cr, slit, Hex(0x101010), Hex(0x3A3A3A));
    }
    auto stripe = [=](cairo_t* q) { RoundRect(q, w * 0.06, h * 0.6, w * 0.88, h * 0.12, 3); };
    Body(cr, stripe, r.Color("stripe", "D83A30"), MachineStyle());
    // The knobs' tracks, under the knobs' places (2, 33) and (44, 43), 27 pixels long.
    const double tracks[2][2] = {{10, 36}, {52, 46}};
    for (const auto& t : tracks)
        GradientFill(cr, [=](cairo_t* q) { RoundRect(q, t[0] - 2, t[1], 4, 31, 2); }, Hex(0x2A2A2A), Hex(0x4A4A4A));
}

void Toaster(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part", "body");
    if (part == "body") {
        ToasterBody(cr, r, c.w, c.h);
        return;
    }
    if (part == "mask") {
        // A slot's front lip: the body below the slot's line, cut out where
        // the game draws the lip over the slice (frame=x,y on a body of w,h),
        // so that only the slice's top shows above its slit.
        const auto f = BoxParam(r, "frame", {0, 0, 120, 80});
        const double line = r.Num("line", f[1]);
        cairo_save(cr);
        cairo_translate(cr, -f[0], -f[1]);
        cairo_rectangle(cr, 0, line, f[2], f[3] - line);
        cairo_clip(cr);
        ToasterBody(cr, r, f[2], f[3]);
        cairo_restore(cr);
        return;
    }
    if (part == "knob") {
        // The lever's knob fills its picture but for a pixel all round (the
        // game draws it at its size, centred on its track): a drop shadow
        // would reach past the edge.
        BodyStyle style = FlatMachinePart();
        style.outline = 1.5;
        auto p = [=](cairo_t* q) { RoundRect(q, 1.75, 1.75, c.w - 3.5, c.h - 3.5, (c.h - 3.5) / 2); };
        Body(cr, p, Hex(0x2A2A2A), style);
        return;
    }
    r.Fail("unknown toaster part '" + part + "'");
}

// The assembly robot: a round chrome body with eyes, in rotation cells or rising.
enum class RobotEyes { Lit, Dark, Shut };

// How far the robot is turned from facing the viewer (to its right when
// positive). The game shows rotation cell k for a flight at (k x 30 - 60) to
// (k x 30 - 30) degrees (counter-clockwise from the right): the cell's robot
// faces the middle of that span, its face to the viewer flying down, its
// back flying up. Cell 0 is also the robot at rest over the tip meter,
// turned a little to its right.
double RotationTurn(int cell, int cells)
{
    return (cell + 1.5) * 2 * M_PI / cells;
}

// The middle of one eye (side -1 left, 1 right) of the robot body below.
std::array<double, 2> RobotEye(double cx, double cy, double rr, double turn, int side)
{
    return {cx + std::sin(turn) * rr * 0.35 + side * rr * 0.22, cy - rr * 0.13};
}

// One ear (side -1 or 1) of the robot body below, grown by `grow` pixels;
// the ears are drawn over the face.
void RobotEar(cairo_t* cr, double cx, double cy, double rr, double turn, int side, double grow)
{
    Ellipse(cr, cx + side * rr * std::cos(turn), cy + rr * 0.2, rr * 0.16 + grow, rr * 0.3 + grow);
}

constexpr double kRobotEyeRadius = 0.1; // of the body's radius
const Rgb kDarkEye = Hex(0x203040);

// The rotation cells' robot: centred across the cell, a little below its middle.
constexpr double kRotationCentreY = 0.58, kRotationRadius = 0.36;

void RobotBody(cairo_t* cr, double cx, double cy, double rr, double turn, RobotEyes eyes)
{
    auto body = [=](cairo_t* q) { Ellipse(q, cx, cy, rr, rr * 0.9); };
    Chrome(cr, body);
    const double ex = std::sin(turn) * rr * 0.35;
    const bool front = std::cos(turn) > -0.2;
    auto visor = [=](cairo_t* q) { RoundRect(q, cx - rr * 0.55 + ex, cy - rr * 0.35, rr * 1.1, rr * 0.45, rr * 0.2); };
    if (front) {
        GradientFill(cr, visor, Hex(0x1A2A3A), Hex(0x2A4A5A));
        for (int side = -1; side <= 1; side += 2) {
            const auto [x, y] = RobotEye(cx, cy, rr, turn, side);
            if (eyes == RobotEyes::Shut) {
                Stroke(cr, [=](cairo_t* q) { cairo_arc(q, x, y - rr * 0.05, rr * 0.1, 0.3, M_PI - 0.3); },
                       Hex(0x6A8A9A), 1.5);
                continue;
            }
            Ellipse(cr, x, y, rr * kRobotEyeRadius, rr * kRobotEyeRadius);
            SetRgb(cr, eyes == RobotEyes::Dark ? kDarkEye : Hex(0x40F0FF));
            cairo_fill(cr);
        }
    }
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx, cy - rr * 0.9); cairo_line_to(q, cx, cy - rr * 1.25); }, Hex(0x3A424A), 2);
    Body(cr, [=](cairo_t* q) { Ellipse(q, cx, cy - rr * 1.3, rr * 0.12, rr * 0.12); }, Hex(0xFF3A2A), MachineStyle());
    for (int side = -1; side <= 1; side += 2)
        Body(cr, [=](cairo_t* q) { RobotEar(q, cx, cy, rr, turn, side, 0); }, Hex(0xFFA020), MachineStyle());
}

// The attention blink: only the robot's two eyes, dark, where they lie on the
// robot at rest (rotation cell 0 of cells w x h out of n, frame=x,y,w,h and
// turns=n); the game draws this picture with its corner at (x, y) of that
// cell. A little wider than the lit eyes, so none of their light shows round
// the edge.
void RobotBlinkEyes(cairo_t* cr, const Recipe& r)
{
    const auto f = BoxParam(r, "frame", {22, 19, 56, 68});
    const double rr = std::min(f[2], f[3]) * kRotationRadius;
    const double turn = RotationTurn(0, r.Int("turns", 12));
    const double cx = f[2] / 2 - f[0], cy = f[3] * kRotationCentreY - f[1];
    for (int side = -1; side <= 1; side += 2) {
        const auto [x, y] = RobotEye(cx, cy, rr, turn, side);
        Ellipse(cr, x, y, rr * kRobotEyeRadius + 0.7, rr * kRobotEyeRadius + 0.7);
        SetRgb(cr, kDarkEye);
        cairo_fill(cr);
    }
    // Where an ear (with its outline) hides part of an eye, the ear stays.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side = -1; side <= 1; side += 2) {
        RobotEar(cr, cx, cy, rr, turn, side, 1.0);
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Robot(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part", "rotate");
    if (part == "rotate") {
        RobotBody(cr, c.w / 2, c.h * kRotationCentreY, std::min(c.w, c.h) * kRotationRadius,
                  RotationTurn(c.index, c.count), RobotEyes::Lit);
    } else if (part == "blink") {
        RobotBlinkEyes(cr, r);
    } else if (part == "rise" || part == "dormant" || part == "darkeyes") {
        const double lift = part == "rise" ? c.T() : 0;
        // Asleep the robot's eyes are shut; waking, they are dark until it has risen.
        const RobotEyes eyes = part == "dormant" ? RobotEyes::Shut
                               : part == "darkeyes" || c.index == 0 ? RobotEyes::Dark
                                                                    : RobotEyes::Lit;
        RobotBody(cr, c.w / 2, c.h * (0.62 - 0.12 * lift), std::min(c.w, c.h) * 0.34, 0, eyes);
    } else if (part == "tip") {
        // The robot with a lit light bulb beside its head: the end-level tip. The panel's heading
        // starts 6 px inside the picture's right edge, level with its upper part, so the bulb
        // stands on the left, clear of both the heading and the antenna.
        // Its ears (a sixth of the head out on each side) keep clear of both sides.
        const double rr = c.w * 0.32;
        RobotBody(cr, c.w * 0.46, c.h - rr * 0.9 - 3, rr, 0, RobotEyes::Lit);
        const double bx = c.w * 0.2, by = c.h * 0.2, br = c.w * 0.13;
        Glow(cr, bx, by, 0, br * 1.6, {1, 0.95, 0.5}, 0.7);
        Body(cr, [=](cairo_t* q) { Ellipse(q, bx, by, br, br); }, Hex(0xFFE860), MachineStyle());
        Body(cr, [=](cairo_t* q) { RoundRect(q, bx - br * 0.5, by + br * 0.8, br, br * 0.7, 1); }, Hex(0x9AA0A8), MachineStyle());
    } else if (part == "blast") {
        Flame(cr, r, c);
    } else if (part == "meter") {
        const double fill = c.T();
        auto tube = [=](cairo_t* q) { RoundRect(q, 2, 2, c.w - 5, c.h - 5, c.w * 0.4); };
        GradientFill(cr, tube, Hex(0x2A3A4A), Hex(0x1A2A3A));
        auto level = [=](cairo_t* q) { RoundRect(q, 5, 5 + (c.h - 12) * (1 - fill), c.w - 11, (c.h - 12) * fill + 1, c.w * 0.3); };
        if (fill > 0)
            GradientFill(cr, level, Hex(0x7AF06A), Hex(0x2AB03A));
        Shine(cr, tube, 0.4);
        Stroke(cr, tube, Hex(0x1A1A1A), 2);
    } else if (part == "button") {
        const Rgb col = c.index == 2 ? Hex(0x7A8A7A) : c.index == 1 ? Hex(0x2A9A3A) : Hex(0x3AE04A);
        auto p = [=](cairo_t* q) { RoundRect(q, 2, 2, c.w - 4, c.h - 4, c.h * 0.4); };
        Body(cr, p, col, FlatMachinePart());
        Label(cr, "20", c.w / 2, c.h / 2, {c.h * 0.5, true, {1, 1, 1}, Hex(0x1A4A1A), 1.2, 0});
    } else if (part == "label") {
        auto p = [=](cairo_t* q) { RoundRect(q, 2, 2, c.w - 4, c.h - 4, 4); };
        Body(cr, p, c.index ? Hex(0x6A6A40) : Hex(0xFFE040), FlatMachinePart());
        Label(cr, "TIP BOT", c.w / 2, c.h / 2, {std::min(c.h * 0.5, c.w / 5.0), true, Hex(0x3A2A10), {}, 0, 0});
    } else {
        r.Fail("unknown robot part '" + part + "'");
    }
}

// The big assembly machine at the head of the belt, and its pieces: the left
// picture is its housing over the start of the belt band, the right one the
// rest of the band, and the mask its front plate, which the belt draws over
// the item being built.
void Tron(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part", "left");
    const Rgb color = r.Color("color", "3A8AD0");
    if (part == "eyes") {
        // The play screen's score plaque hangs over the upper half of this
        // picture (down to y 50 on the board), so the eyes look out from its
        // bottom rows, just above the mouth on the front plate.
        const double ey = c.h * 0.84, rx = c.w * 0.17, ry = c.h * 0.2;
        for (int side = 0; side < 2; ++side) {
            const double ex = c.w * (0.28 + 0.44 * side);
            auto p = [=](cairo_t* q) { Ellipse(q, ex, ey, rx, ry); };
            GradientFill(cr, p, Hex(0xFFFFFF), Hex(0xD8E4F0));
            Stroke(cr, p, Hex(0x1A2A3A), 1.5);
            const double look = (c.index - (c.count - 1) / 2.0) * c.w * 0.04;
            if (c.index == c.count - 1) {
                Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, ex - rx * 0.85, ey); cairo_line_to(q, ex + rx * 0.85, ey); }, Hex(0x1A2A3A), 2);
            } else {
                Ellipse(cr, ex + look, ey, c.w * 0.06, ry * 0.55);
                SetRgb(cr, Hex(0x1A2A3A));
                cairo_fill(cr);
            }
        }
        return;
    }
    if (part == "mask") {
        // The robot's jaw and chest: under the eyes (x 65..125 on the board)
        // a chrome mouth grille, under it the name plate.
        auto p = [=](cairo_t* q) { RoundRect(q, 1, c.h * 0.1, c.w - 3, c.h * 0.9 - 2, 6); };
        Body(cr, p, Shade(color, -0.1), MachineStyle());
        auto mouth = [=](cairo_t* q) { RoundRect(q, c.w * 0.56, c.h * 0.17, c.w * 0.4, c.h * 0.2, c.h * 0.08); };
        Chrome(cr, mouth);
        for (int i = 1; i < 5; ++i)
            Stroke(cr, [=](cairo_t* q) {
                const double x = c.w * (0.56 + 0.08 * i);
                cairo_move_to(q, x, c.h * 0.2);
                cairo_line_to(q, x, c.h * 0.34);
            }, Hex(0x2A3A4A), 1.5);
        Stroke(cr, mouth, Shade(color, -0.5), 1.5);
        const std::string label = r.Str("label", "TOZZLETRON");
        const double size = FitSize(cr, label, c.h * 0.2, c.w - 14);
        Label(cr, label, c.w / 2, c.h * 0.66, {size, true, Hex(0xFFF0A0), Shade(color, -0.6), 1.5, 0.3});
        Rivets(cr, 1, c.h * 0.1, c.w - 3, c.h * 0.9 - 2);
        return;
    }
    DrawBeltBand(cr, r, c, part == "right");
    if (part == "right")
        return;
    // The housing above the build path: a low head wholly below the play
    // screen's score plaque (which reaches y 48), outline and all, so the
    // plaque hides none of it; the eyes look out of its chrome face.
    auto body = [=](cairo_t* q) { RoundRect(q, 3, 50, 132, 21, 8); };
    Body(cr, body, color, MachineStyle());
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, 58, 51, 74, 18, 6); });
    Stroke(cr, [=](cairo_t* q) { RoundRect(q, 58, 51, 74, 18, 6); }, Shade(color, -0.5), 1.5);
    // Ear bolts either side of the eyes, below the score plaque.
    for (double ex : {62.0, 128.0})
        Body(cr, [=](cairo_t* q) { Ellipse(q, ex, 60, 5, 5); }, Hex(0xFF9A2A), MachineStyle());
}

void Recycler(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part", "left");
    const Rgb color = r.Color("color", "3AA04A");
    if (part == "anim") {
        // A piece of rubbish tumbling along the chute.
        cairo_save(cr);
        cairo_translate(cr, c.w / 2, c.h / 2);
        cairo_rotate(cr, c.index * 0.6);
        Body(cr, [=](cairo_t* q) { RoundRect(q, -c.w * 0.3, -c.h * 0.2, c.w * 0.6, c.h * 0.4, 3); }, Hex(0xD8C8A0), MachineStyle());
        cairo_restore(cr);
        return;
    }
    if (part == "tozzle") {
        // Rubbish the recycler spits out: a crumpled paper ball or a crushed can.
        if (r.Int("n", 1) == 1) {
            Lumpy(cr, c.w / 2, c.h / 2, c.w * 0.36, c.h * 0.34, 7, 0.22, Hex(0xE8E0C8));
            Stroke(cr, [=](cairo_t* q) {
                cairo_move_to(q, c.w * 0.3, c.h * 0.4);
                cairo_line_to(q, c.w * 0.5, c.h * 0.55);
                cairo_line_to(q, c.w * 0.68, c.h * 0.38);
            }, Hex(0x9A9078), 1);
        } else {
            cairo_save(cr);
            cairo_translate(cr, c.w / 2, c.h / 2);
            cairo_rotate(cr, -0.5);
            auto can = [=](cairo_t* q) {
                cairo_move_to(q, -c.w * 0.18, -c.h * 0.32);
                cairo_line_to(q, c.w * 0.18, -c.h * 0.32);
                cairo_line_to(q, c.w * 0.1, 0);
                cairo_line_to(q, c.w * 0.2, c.h * 0.32);
                cairo_line_to(q, -c.w * 0.2, c.h * 0.32);
                cairo_line_to(q, -c.w * 0.1, 0);
                cairo_close_path(q);
            };
            Body(cr, can, Hex(0xD83A30), MachineStyle());
            Chrome(cr, [=](cairo_t* q) { RoundRect(q, -c.w * 0.18, -c.h * 0.34, c.w * 0.36, c.h * 0.08, 1); });
            cairo_restore(cr);
        }
        return;
    }
    // Room for the drop shadow inside the picture, on the right and below.
    const double bw = c.w - 9, bh = c.h - 10;
    auto body = [=](cairo_t* q) { RoundRect(q, 3, 3, bw, bh, std::min(c.w, c.h) * 0.12); };
    Body(cr, body, color, MachineStyle());
    // Panel seams, rivets and a yellow-and-black hazard band along the foot.
    SetRgb(cr, Shade(color, -0.4), 0.6);
    cairo_rectangle(cr, 6, c.h * 0.3, c.w - 13, 1.5);
    cairo_fill(cr);
    Rivets(cr, 3, 3, bw, bh);
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    const double band = std::min(10.0, c.h * 0.12), by = 3 + bh - band;
    SetRgb(cr, Hex(0xF0C020));
    cairo_rectangle(cr, 0, by, c.w, band);
    cairo_fill(cr);
    SetRgb(cr, Hex(0x2A2A2A));
    for (double x = -band; x < c.w; x += band * 1.6) {
        cairo_move_to(cr, x, by + band);
        cairo_line_to(cr, x + band * 0.8, by + band);
        cairo_line_to(cr, x + band * 1.6, by);
        cairo_line_to(cr, x + band * 0.8, by);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    if (part == "left") {
        // The intake the belt runs into: a dark mouth with rubber flaps.
        auto mouth = [=](cairo_t* q) { RoundRect(q, c.w * 0.12, c.h * 0.38, c.w * 0.5, c.h * 0.34, 5); };
        GradientFill(cr, mouth, Hex(0x101418), Hex(0x2A3038));
        SetRgb(cr, Hex(0x3A3A3A), 0.9);
        for (int i = 0; i < 5; ++i)
            cairo_rectangle(cr, c.w * (0.13 + i * 0.098), c.h * 0.38, c.w * 0.09, c.h * 0.16);
        cairo_fill(cr);
        Stroke(cr, mouth, Hex(0x1A1A1A), 2);
        // A round green lamp and a gauge on the side.
        Body(cr, [=](cairo_t* q) { Ellipse(q, c.w * 0.8, c.h * 0.45, c.w * 0.07, c.w * 0.07); }, Hex(0x7AF06A),
             MachineStyle());
        Chrome(cr, [=](cairo_t* q) { RoundRect(q, c.w * 0.72, c.h * 0.58, c.w * 0.16, c.h * 0.12, 3); });
    }
    if (part == "right" || part == "top") {
        const double s = std::min(c.w, c.h) * 0.3;
        Body(cr, [=](cairo_t* q) { Ellipse(q, c.w / 2, c.h / 2, s * 0.9, s * 0.9); }, Shade(color, 0.15),
             MachineStyle());
        Label(cr, "\u267B", c.w / 2, c.h / 2, {s, true, Hex(0xFFFFFF), Shade(color, -0.6), 1, 0});
    }
}

void Worktable(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb color = r.Color("color", "B8C2CC");
    auto top = [=](cairo_t* q) { RoundRect(q, 2, 2, c.w - 9, c.h * 0.5, 8); };
    Body(cr, top, color, MachineStyle());
    for (int i = 0; i < 2; ++i)
        Chrome(cr, [=](cairo_t* q) { RoundRect(q, c.w * (0.1 + 0.72 * i), c.h * 0.5, c.w * 0.08, c.h * 0.46, 2); });
}

// The treat tray's low stand: a slab the plate rests on and two short feet,
// low enough for the tray to stand between the wall's window and the
// tallest dishes on the work table.
void TrayStand(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb color = r.Color("color", "D8402A");
    auto top = [=](cairo_t* q) { RoundRect(q, 2, 2, c.w - 9, c.h * 0.5, 5); };
    Body(cr, top, color, MachineStyle());
    for (int i = 0; i < 2; ++i)
        Chrome(cr, [=](cairo_t* q) { RoundRect(q, c.w * (0.1 + 0.72 * i), c.h * 0.5, c.w * 0.08, c.h * 0.5 - 5, 2); });
}

} // namespace

void AddMachineKinds(KindMap& kinds)
{
    kinds["dispenser"] = Dispenser;
    kinds["shadow"] = ShadowBlob;
    kinds["platform"] = Platform;
    kinds["lamp"] = Lamp;
    kinds["nozzle"] = Nozzle;
    kinds["stream"] = Stream;
    kinds["knob"] = Knob;
    kinds["fill"] = Fill;
    kinds["fizz"] = Fizz;
    kinds["steam"] = Steam;
    kinds["flame"] = Flame;
    kinds["boil"] = Boil;
    kinds["bolt"] = Bolt;
    kinds["cage"] = Cage;
    kinds["shaker"] = Shaker;
    kinds["oven"] = Oven;
    kinds["pot"] = Pot;
    kinds["toaster"] = Toaster;
    kinds["robot"] = Robot;
    kinds["tron"] = Tron;
    kinds["recycler"] = Recycler;
    kinds["worktable"] = Worktable;
    kinds["traystand"] = TrayStand;
    kinds["mixerbase"] = DrawMixerBase;
}

} // namespace ArtGen

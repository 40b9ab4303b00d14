// The Challenge and Relax screen: the restaurant front it stands on and the
// neon title signs whose words light up one by one. A lit word is a picture
// of its own drawn exactly over the dark word of the sign, so both come
// from one drawing of the word in a box.
#include "Kinds.h"
#include "SceneParts.h"

#include <cmath>

namespace ArtGen {

namespace {

// One neon word fitted into its box; lit adds the glow and bright tubes.
void NeonWord(cairo_t* cr, const std::string& text, double x, double y, double w, double h, bool lit,
              const Rgb& neon)
{
    TextStyle t;
    // The glow needs a margin inside the box, so the lit picture holds it all.
    t.size = FitSize(cr, text, h * 0.72, w - 16);
    t.fill = lit ? Shade(neon, 0.6) : Shade(neon, -0.5);
    t.outline = lit ? neon : Shade(neon, -0.7);
    t.outlineWidth = std::max(1.5, t.size * 0.08);
    if (lit) {
        const PathFn glow = LabelPath(cr, text, x + w / 2, y + h / 2, t);
        Stroke(cr, glow, neon, t.size * 0.28, 0.3);
        Stroke(cr, glow, Shade(neon, 0.4), t.size * 0.16, 0.35);
    }
    Label(cr, text, x + w / 2, y + h / 2, t);
}

// "X,Y,W,H" of a word box in the sign.
bool ReadBox(const Recipe& r, const std::string& key, double (&box)[4])
{
    const std::vector<std::string> parts = r.List(key);
    if (parts.size() != 4) {
        r.Fail(key + " wants X,Y,W,H");
        return false;
    }
    for (size_t i = 0; i < 4; ++i)
        box[i] = std::atof(parts[i].c_str());
    return true;
}

// A lit word alone (text=, color=), to lay over the same word of its sign.
void NeonWordKind(cairo_t* cr, const Recipe& r, const Cell& c)
{
    NeonWord(cr, r.Str("text"), 0, 0, c.w, c.h, true, r.Color("color", "FF4A8A"));
}

// The dark title sign: a plate with two words (text1/box1 and text2/box2,
// in the sign's pixels), each in the box its lit picture fills.
void NeonSignKind(cairo_t* cr, const Recipe& r, const Cell& c)
{
    BodyStyle plate = SceneStyle(0.4);
    plate.highlight = 0.1;
    // A short shadow, kept inside the picture with the plate.
    plate.shadowDx = 1;
    plate.shadowDy = 2;
    plate.shadowBlur = 2;
    Body(cr, [=](cairo_t* q) { RoundRect(q, 3, 2, c.w - 8, c.h - 8, 14); }, Hex(0x3A2A4A), plate);
    // Bolts hold the plate on the facade.
    for (int i = 0; i < 2; ++i) {
        const double bx = i ? c.w - 14 : 12;
        Body(cr, [=](cairo_t* q) { Ellipse(q, bx, c.h / 2, 3.5, 3.5); }, Hex(0xB8C0CC), SceneStyle(0));
    }
    for (int word = 1; word <= 2; ++word) {
        double box[4];
        if (!ReadBox(r, "box" + std::to_string(word), box))
            return;
        NeonWord(cr, r.Str("text" + std::to_string(word)), box[0], box[1], box[2], box[3], false,
                 r.Color("color" + std::to_string(word), "FF4A8A"));
    }
}

// The restaurant front of the mode screen at dusk: sky above for the title
// sign, a striped awning, a plain facade with room for the eight boxes (or
// the Relax columns and panel) between two chrome pillars, a checker step
// and the pavement where the menu button sits.
void ModeFrontKind(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const double w = c.w, h = c.h;
    const Rgb awning = r.Color("color", "D8402A");
    Sky(cr, w, h, Hex(0x2A2A6A), Hex(0xE8906A));
    Dice d("modefront");
    for (int i = 0; i < 40; ++i) {
        const double x = d.Range(0, w), y = d.Range(0, 110), s = d.Range(1, 3);
        StarPath(cr, x, y, s * 2, s * 0.5, 4);
        SetRgb(cr, Hex(0xFFFFFF), d.Range(0.3, 0.8));
        cairo_fill(cr);
    }
    Cloud(cr, 60, 100, 46, 0.4);
    Cloud(cr, 740, 96, 52, 0.4);
    // Facade: a warm wall with a faint tile pattern, lit from the awning.
    auto wall = [=](cairo_t* q) { cairo_rectangle(q, 10, 140, w - 20, 402); };
    Body(cr, wall, Hex(0xF4E6CC), SceneStyle(0.35));
    cairo_save(cr);
    wall(cr);
    cairo_clip(cr);
    SetRgb(cr, Hex(0xE6D2B0), 0.55);
    for (int y = 0; y * 24 < 402; ++y)
        for (int x = y % 2; x * 24 < w; x += 2)
            cairo_rectangle(cr, 10 + x * 24, 140 + y * 24, 24, 24);
    cairo_fill(cr);
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 140, 0, 260);
    cairo_pattern_add_color_stop_rgba(light, 0, 0, 0, 0, 0.25);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0, 0);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    cairo_restore(cr);
    // Chrome pillars at both ends, outside the boxes (x 46..754).
    for (int side = 0; side < 2; ++side) {
        const double x = side ? w - 40 : 12;
        GradientFill(cr, [=](cairo_t* q) { RoundRect(q, x, 146, 28, 394, 6); }, Hex(0xF4F8FC), Hex(0x8A96A4));
        Stroke(cr, [=](cairo_t* q) { RoundRect(q, x, 146, 28, 394, 6); }, Hex(0x5A6A7A), 2);
        Shine(cr, [=](cairo_t* q) { cairo_rectangle(q, x + 5, 150, 6, 386); }, 0.5);
    }
    // Striped awning along the top of the facade.
    auto roof = [=](cairo_t* q) { RoundRect(q, 2, 112, w - 4, 36, 8); };
    Body(cr, roof, awning, SceneStyle(0.4));
    cairo_save(cr);
    roof(cr);
    cairo_clip(cr);
    SetRgb(cr, Hex(0xFFFFFF), 0.85);
    for (int i = 0; i < 24; i += 2)
        cairo_rectangle(cr, 2 + (w - 4) * i / 24, 112, (w - 4) / 24, 36);
    cairo_fill(cr);
    cairo_restore(cr);
    for (int i = 0; i < 24; ++i) {
        const double x = 2 + (w - 4) * (i + 0.5) / 24;
        Body(cr, [=](cairo_t* q) { Ellipse(q, x, 149, (w - 4) / 48, 6); }, i % 2 ? awning : Hex(0xFFFFFF),
             SceneStyle(0.2));
    }
    // Checker step and pavement, with the light of the door spilling out.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i * 10 < w - 20; ++i) {
            SetRgb(cr, (i + j) % 2 ? Hex(0x2A2A3A) : Hex(0xF4F0E8));
            cairo_rectangle(cr, 10 + i * 10, 542 + j * 9, 10, 9);
            cairo_fill(cr);
        }
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 560, w, h - 560); }, Hex(0x8A8A96), Hex(0x5A5A66));
    SetGlowSource(cr, w / 2, 560, 20, 320, {1, 0.85, 0.5}, 0.3);
    cairo_rectangle(cr, 0, 560, w, h - 560);
    cairo_fill(cr);
}

// A strip of two rows of squares, dark (color=) and cream, like the step of the front.
void CheckerStripKind(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const double s = r.Num("tile", 4);
    SetRgb(cr, Hex(0xF4F0E8));
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_fill(cr);
    SetRgb(cr, r.Color("color", "2A2A3A"));
    for (int y = 0; y * s < c.h; ++y)
        for (int x = y % 2; x * s < c.w; x += 2)
            cairo_rectangle(cr, x * s, y * s, s, s);
    cairo_fill(cr);
}

// The Relax badge frame: a plaque in the upper part of the cell (plate= its
// height), the rest left clear for the captions drawn under it on the wall.
void BadgePanelKind(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb color = r.Color("color", "3AA04A");
    const double ph = r.Num("plate", c.h);
    auto plate = [=](cairo_t* q) { RoundRect(q, 4, 4, c.w - 9, ph - 10, 18); };
    Body(cr, plate, color, SceneStyle(0.45));
    auto inner = [=](cairo_t* q) { RoundRect(q, 14, 14, c.w - 29, ph - 30, 12); };
    GradientFill(cr, inner, Hex(0xFFF8E8), Hex(0xF0DEC0));
    cairo_save(cr);
    inner(cr);
    cairo_clip(cr);
    SetRgb(cr, Hex(0xE8D4B0), 0.5);
    for (int y = 0; y * 14 < ph; ++y)
        for (int x = y % 2; x * 14 < c.w; x += 2)
            cairo_rectangle(cr, x * 14, y * 14, 14, 14);
    cairo_fill(cr);
    cairo_restore(cr);
    Stroke(cr, inner, Shade(color, -0.5), 2);
    for (int i = 0; i < 4; ++i) {
        const double x = i % 2 ? c.w - 10 : 9, y = i / 2 ? ph - 11 : 9;
        Body(cr, [=](cairo_t* q) { Ellipse(q, x, y, 3, 3); }, Hex(0xD8DEE4), SceneStyle(0));
    }
}

} // namespace

void AddModeKinds(KindMap& kinds)
{
    kinds["modefront"] = ModeFrontKind;
    kinds["neonsign"] = NeonSignKind;
    kinds["neonword"] = NeonWordKind;
    kinds["checkerstrip"] = CheckerStripKind;
    kinds["badgepanel"] = BadgePanelKind;
}

} // namespace ArtGen

// Screens and scenes: backdrops of the menus and screens with depth (sky,
// light, shadow), the title signs, the map's buildings and scenery, the
// rooms of the eight places, and the Hall of Fame's trophy cut-outs,
// borders and starburst.
#include "Kinds.h"
#include "Places.h"
#include "SceneParts.h"

#include <cmath>

namespace ArtGen {

BodyStyle SceneStyle(double shadow)
{
    BodyStyle s;
    s.outline = 2;
    s.shadow = shadow;
    s.gradient = 0.2;
    s.highlight = 0.3;
    return s;
}

void Sky(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom)
{
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, h); }, top, bottom);
}

void Cloud(cairo_t* cr, double cx, double cy, double s, double alpha)
{
    auto p = [=](cairo_t* q) {
        Ellipse(q, cx - s * 0.5, cy + s * 0.1, s * 0.45, s * 0.3);
        Ellipse(q, cx + s * 0.5, cy + s * 0.1, s * 0.45, s * 0.3);
        Ellipse(q, cx, cy - s * 0.1, s * 0.55, s * 0.42);
    };
    SoftShadow(cr, p, 2, 4, 4, 0.12 * alpha);
    GradientFill(cr, p, Hex(0xFFFFFF), Hex(0xDCE8F4), alpha);
}

// A cloud of its own shape: variant 0 is the plain three-puff cloud, every
// other variant a row of puffs of its own sizes along a flat bottom.
void CloudVariant(cairo_t* cr, double cx, double cy, double s, double alpha, int variant)
{
    if (variant == 0) {
        Cloud(cr, cx, cy, s, alpha);
        return;
    }
    Dice d("cloud" + std::to_string(variant));
    const int puffs = 3 + variant % 3;
    const double base = cy + s * 0.38;
    struct Puff {
        double x, y, rx, ry;
    };
    std::vector<Puff> puffList;
    for (int i = 0; i < puffs; ++i) {
        const double t = double(i) / (puffs - 1);
        const double middle = 1 - std::fabs(t - 0.5) * 2; // 0 at the ends, 1 in the middle
        const double rx = s * (0.22 + 0.2 * middle) * d.Range(0.85, 1.15);
        const double ry = std::min(rx * d.Range(0.7, 0.95), s * 0.36);
        const double x = cx + s * (t - 0.5) * 1.1 * d.Range(0.9, 1.05);
        puffList.push_back({x, base - ry * 0.9, rx, ry});
    }
    auto p = [=](cairo_t* q) {
        for (const Puff& puff : puffList)
            Ellipse(q, puff.x, puff.y, puff.rx, puff.ry);
        RoundRect(q, cx - s * 0.62, base - s * 0.2, s * 1.24, s * 0.2, s * 0.1);
    };
    SoftShadow(cr, p, 2, 4, 4, 0.12 * alpha);
    GradientFill(cr, p, Hex(0xFFFFFF), Hex(0xDCE8F4), alpha);
}

void Ground(cairo_t* cr, double w, double y, double h, const Rgb& c)
{
    GradientFill(cr, [=](cairo_t* q) {
        cairo_move_to(q, 0, y + 10);
        cairo_curve_to(q, w * 0.3, y - 10, w * 0.7, y + 20, w, y);
        cairo_line_to(q, w, y + h);
        cairo_line_to(q, 0, y + h);
        cairo_close_path(q);
    }, Shade(c, 0.1), Shade(c, -0.25));
}

namespace {

// A neon title sign; lit shows glowing letters.
void TitleSign(cairo_t* cr, const std::string& text, double x, double y, double w, double h, bool lit, const Rgb& neon)
{
    BodyStyle plate = SceneStyle(0.4);
    plate.highlight = 0.1;
    // The plate leaves room on the right and below for its drop shadow.
    const double pw = w - 6 - plate.shadowDx - plate.shadowBlur, ph = h - 6 - plate.shadowDy - plate.shadowBlur;
    Body(cr, [=](cairo_t* q) { RoundRect(q, x + 3, y + 3, pw, ph, 12); }, Hex(0x3A2A4A), plate);
    const double cx = x + 3 + pw / 2, cy = y + 3 + ph / 2;
    TextStyle t;
    t.size = FitSize(cr, text, ph * 0.66, pw * 0.88);
    t.fill = lit ? Shade(neon, 0.55) : Shade(neon, -0.45);
    t.outline = lit ? neon : Shade(neon, -0.65);
    t.outlineWidth = std::max(1.5, t.size * 0.08);
    if (lit) {
        const PathFn glow = LabelPath(cr, text, cx, cy, t);
        cairo_save(cr);
        SoftShadow(cr, glow, 0, 0, 6, 0.0);
        cairo_restore(cr);
        Stroke(cr, glow, neon, t.size * 0.3, 0.35);
    }
    Label(cr, text, cx, cy, t);
}

void Sparkles(cairo_t* cr, double w, double h, int n, const std::string& seed, double alpha)
{
    Dice d(seed);
    for (int i = 0; i < n; ++i) {
        const double x = d.Range(0, w), y = d.Range(0, h), s = d.Range(1, 3);
        StarPath(cr, x, y, s * 2, s * 0.5, 4);
        SetRgb(cr, Hex(0xFFFFFF), alpha * d.Range(0.4, 1));
        cairo_fill(cr);
    }
}


// The main menu: the diner at dusk under its three title signs, built
// around the menu panel that stands in the middle (237..573 x 148..568).
void MainMenuBackdrop(cairo_t* cr, double w, double h)
{
    Sky(cr, w, h, Hex(0x2A2A6A), Hex(0xF49A6A));
    Sparkles(cr, w, h * 0.35, 50, "mm", 0.8);
    for (int i = 0; i < 4; ++i)
        Cloud(cr, 70 + i * 220, 175 + (i % 2) * 30, 50, 0.45);
    const Place& diner = *FindPlace("diner");
    // Facade with a striped awning, the full width behind the panel.
    Body(cr, [=](cairo_t* q) { cairo_rectangle(q, 14, 215, w - 28, h - 215 + 4); }, diner.wall, SceneStyle(0.35));
    Body(cr, [=](cairo_t* q) { RoundRect(q, 4, 196, w - 8, 34, 8); }, diner.roof, SceneStyle(0.35));
    cairo_save(cr);
    RoundRect(cr, 4, 196, w - 8, 34, 8);
    cairo_clip(cr);
    SetRgb(cr, Hex(0xFFFFFF), 0.85);
    for (int i = 0; i < 20; i += 2)
        cairo_rectangle(cr, 4 + (w - 8) * i / 20, 196, (w - 8) / 20, 34);
    cairo_fill(cr);
    cairo_restore(cr);
    // Chrome band and windows on both sides with diners inside.
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 14, 440, w - 28, 18); }, Hex(0xF0F4F8), Hex(0x8A96A4));
    const char* who[] = {"red", "bizchick", "cowboy", "hippy"};
    for (int side = 0; side < 2; ++side) {
        const double x = side ? 596 : 32, ww = 172;
        for (int k = 0; k < 2; ++k) {
            const double wy = 250 + k * 0 , wx = x + k * (ww / 2 + 2), wwid = ww / 2 - 4;
            auto win = [=](cairo_t* q) { RoundRect(q, wx, wy, wwid, 170, 6); };
            GradientFill(cr, win, Hex(0xFFE8A0), Hex(0xFFB860));
            cairo_save(cr);
            cairo_new_path(cr);
            win(cr);
            cairo_clip(cr);
            DrawCustomerFigure(cr, who[side * 2 + k], k ? "h" : "n", wx + 4, wy + 40, wwid - 8, 140, 0);
            cairo_restore(cr);
            Shine(cr, win, 0.35);
            Stroke(cr, win, Hex(0x5A6A7A), 3);
        }
    }
    // Pavement and a checker step along the bottom.
    Checkerboard(cr, 14, 540, w - 28, 20, 10, Hex(0xF4F0E8), Hex(0x2A2A3A));
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 560, w, 40); }, Hex(0x8A8A96), Hex(0x5A5A66));
    // Light spilling from the windows onto the pavement gives depth.
    for (int side = 0; side < 2; ++side) {
        SetGlowSource(cr, side ? 682 : 118, 560, 10, 140, {1, 0.85, 0.5}, 0.35);
        cairo_rectangle(cr, 0, 540, w, 60);
        cairo_fill(cr);
    }
    TitleSign(cr, "PELMORRA", 56, 31, 360, 110, false, Hex(0xFF4A8A));
    TitleSign(cr, "DINER", 432, 12, 220, 120, false, Hex(0x4AE0FF));
    TitleSign(cr, "2", 661, 15, 120, 120, false, Hex(0xFFE04A));
}

// A help page: a small scene that shows one thing the player does.
void HelpPage(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string topic = r.Str("topic");
    const Rgb color = r.Color("color", "3A9AE0");
    Sky(cr, c.w, c.h, Shade(color, 0.55), Shade(color, 0.15));
    Checkerboard(cr, 0, c.h * 0.8, c.w, c.h * 0.2, 20, Hex(0xF4F0E8), Shade(color, -0.3));
    auto arrow = [&](double x0, double y0, double x1, double y1) {
        auto p = [=](cairo_t* q) { cairo_move_to(q, x0, y0); cairo_curve_to(q, (x0 + x1) / 2, y0 - 40, (x0 + x1) / 2, y1 - 40, x1, y1); };
        Stroke(cr, p, Hex(0x2A2A3A), 9);
        Stroke(cr, p, Hex(0xFFD020), 5);
        Body(cr, [=](cairo_t* q) { StarPath(q, x1, y1, 10, 4, 3, M_PI / 2); }, Hex(0xFFD020), SceneStyle(0.2));
    };
    auto food = [&](const char* shape, double x, double y, double w, double h) {
        if (!DrawFoodShape(cr, shape, x, y, w, h, r))
            r.Fail(std::string("unknown food shape ") + shape);
    };
    if (topic == "order") {
        DrawCustomerFigure(cr, "red", "n", 60, 60, 140, 240, 0);
        Body(cr, [=](cairo_t* q) { RoundRect(q, 230, 40, 200, 140, 24); }, Hex(0xFFFFFF), SceneStyle(0.3));
        food("bunbottom", 280, 120, 100, 40);
        food("patty", 280, 100, 100, 34);
        food("buntop", 280, 60, 100, 50);
    } else if (topic == "build") {
        food("bunbottom", 40, 180, 100, 40);
        food("patty", 40, 120, 100, 34);
        arrow(160, 160, 330, 170);
        food("bunbottom", 360, 190, 120, 46);
        food("patty", 360, 160, 120, 40);
        food("lettuce", 356, 140, 128, 30);
        food("buntop", 360, 90, 120, 60);
    } else if (topic == "drinks") {
        food("mug", 330, 120, 100, 90);
        arrow(180, 150, 320, 170);
        food("cup", 80, 120, 70, 100);
    } else if (topic == "serve") {
        DrawCustomerFigure(cr, "bizchick", "h", 340, 50, 150, 250, 0);
        food("plate", 40, 170, 150, 70);
        food("steakgrilled", 60, 150, 110, 60);
        arrow(200, 170, 340, 150);
    } else if (topic == "patience") {
        DrawCustomerFigure(cr, "cowboy", "i", 50, 60, 140, 240, 0);
        DrawCustomerFigure(cr, "cowboy", "a", 330, 60, 140, 240, 0);
        arrow(200, 150, 320, 150);
    } else if (topic == "powerups") {
        static const char* kIcons[] = {"$", "\u26A1", "\u263A", "\u2605"};
        static const unsigned kCols[] = {0x3AB04A, 0xFFB020, 0xFF8A3A, 0xC8844A};
        for (int i = 0; i < 4; ++i) {
            const double x = 90 + i * 120, y = 140;
            Body(cr, [=](cairo_t* q) { Ellipse(q, x, y, 44, 44); }, Hex(kCols[i]), SceneStyle(0.3));
            TextStyle t;
            t.size = 44;
            t.outlineWidth = 2;
            t.outline = Shade(Hex(kCols[i]), -0.7);
            Label(cr, kIcons[i], x, y, t);
        }
    } else if (topic == "trash") {
        food("tomatowhole", 80, 120, 80, 70);
        arrow(180, 150, 340, 170);
        Body(cr, [=](cairo_t* q) { RoundRect(q, 350, 110, 120, 130, 16); }, Hex(0x3AA04A), SceneStyle(0.3));
        Label(cr, "\u267B", 410, 175, {60, true, Hex(0xFFFFFF), Hex(0x1A5A2A), 2, 0});
    } else if (topic == "cook") {
        food("steakraw", 60, 140, 120, 70);
        arrow(200, 160, 330, 160);
        food("steakgrilled", 350, 140, 120, 70);
    } else if (topic == "stars") {
        for (int i = 0; i < 5; ++i)
            Body(cr, [=](cairo_t* q) { StarPath(q, 90 + i * 90, 150, 40, 18, 5); }, Hex(0xFFC830), SceneStyle(0.3));
    } else if (topic == "sides") {
        food("fries", 60, 90, 100, 130);
        food("rings", 210, 90, 100, 130);
        food("curlyfries", 360, 90, 100, 130);
    } else {
        r.Fail("unknown help topic '" + topic + "'");
    }
}

// The hall of fame: a dark hall with spotlights where the neon signs hang,
// marble pillars at the sides, and a quiet cream panel (40-760 x 175-560)
// for the tables and the trophy case above a light marble floor, where
// the status line is read.
void HallBackdrop(cairo_t* cr, double w, double h, const Rgb& wall)
{
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, h); }, Shade(wall, -0.55), Shade(wall, -0.15));
    for (int i = 0; i < 5; ++i) {
        const double x = w * (0.1 + 0.2 * i);
        SetGlowSource(cr, x, -20, 5, 260, {1, 0.95, 0.8}, 0.22);
        cairo_move_to(cr, x - 12, 0);
        cairo_line_to(cr, x + 12, 0);
        cairo_line_to(cr, x + 110, 260);
        cairo_line_to(cr, x - 110, 260);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    const Rgb gold = Hex(0xE8B84A);
    const Rgb marble = Hex(0xEDE4D4);
    // Floor and skirting.
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 562, w, h - 562); }, marble, Shade(marble, -0.12));
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, 0, 562); cairo_line_to(q, w, 562); }, gold, 3);
    // Slim pillars left and right of the panel: the tables' rank column ("10)"
    // from x 45) and the trophy frames (x 35 to 765) need the panel wide.
    for (double x : {3.0, w - 25.0}) {
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, x, 118, 22, 444); }, marble, SceneStyle(0.3));
        for (int f = 1; f < 4; ++f)
            Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, x + f * 5.5, 130); cairo_line_to(q, x + f * 5.5, 550); },
                   Shade(marble, -0.2), 1.5);
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, x - 3, 110, 28, 12); }, gold, SceneStyle(0.2));
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, x - 3, 550, 28, 12); }, gold, SceneStyle(0.2));
    }
    // The quiet content panel with a thin gold frame.
    auto panel = [=](cairo_t* q) { RoundRect(q, 28, 175, w - 56, 385, 10); };
    GradientFill(cr, panel, Hex(0xFBF6EC), Hex(0xF1E8D6));
    Stroke(cr, panel, gold, 3);
    Stroke(cr, [=](cairo_t* q) { RoundRect(q, 32, 179, w - 64, 377, 7); }, Shade(gold, 0.4), 1, 0.8);
}

// The diner seen from its booths at one meal (0 morning, 1 noon, 2 evening),
// 800 x 600 drawn in two halves: a dark top band for the title, windows onto
// the sky of the hour, the wall, the counter with its stools and the
// checkered floor. Half "b" is the lower 300 pixels of the same scene.
void DinerMealScene(cairo_t* cr, int meal, bool lower, double w)
{
    static const unsigned kSkyTop[] = {0xF8B878, 0x58A8E8, 0x3A2A6A};
    static const unsigned kSkyLow[] = {0xFCE8B0, 0xB8E0F8, 0xE07858};
    static const unsigned kWall[] = {0xB8584A, 0xB04A42, 0x8A3A44};
    const int m = meal < 0 || meal > 2 ? 0 : meal;
    cairo_save(cr);
    if (lower)
        cairo_translate(cr, 0, -300);
    const Rgb wall = Hex(kWall[m]);
    // The dark band under the ceiling carries the title and header boxes.
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, 110); }, Hex(0x2A1E2A), Hex(0x3A2A34));
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 110, w, 320); }, Shade(wall, 0.1), Shade(wall, -0.2));
    // Three windows of sky with the sun (or the moon in the evening).
    for (int i = 0; i < 3; ++i) {
        const double x = 60 + i * 250;
        auto pane = [=](cairo_t* q) { RoundRect(q, x, 140, 180, 170, 10); };
        GradientFill(cr, pane, Hex(kSkyTop[m]), Hex(kSkyLow[m]));
        cairo_save(cr);
        cairo_new_path(cr);
        pane(cr);
        cairo_clip(cr);
        // The sun (the moon in the evening) and a small cloud each keep to
        // one pane, clear of the glazing bar and above the rooftops (whose
        // tops are at y 233 or lower), so nothing shows through another.
        const bool lit = i == (m == 1 ? 1 : m == 0 ? 0 : 2);
        const bool cloudLeft = lit || i % 2 == 1;
        if (lit)
            Body(cr, [=](cairo_t* q) { Ellipse(q, x + (cloudLeft ? 135 : 45), 198, 22, 22); },
                 m == 2 ? Hex(0xF4F0D8) : Hex(0xFFE070), SceneStyle(0));
        if (m != 2)
            Cloud(cr, x + (cloudLeft ? 45 : 135), 176, 30, 0.95);
        else {
            cairo_save(cr);
            cairo_translate(cr, x, 140);
            Sparkles(cr, 180, 90, 7, "diner" + std::to_string(i), 0.8);
            cairo_restore(cr);
        }
        // Rooftops of the town across the street.
        SetRgb(cr, Mix(Shade(Hex(kSkyLow[m]), -0.45), wall, 0.15));
        for (int k = 0; k < 5; ++k)
            cairo_rectangle(cr, x + k * 38, 270 - (k * 37 % 50), 34, 60);
        cairo_fill(cr);
        cairo_restore(cr);
        Stroke(cr, pane, Hex(0xE8E0D0), 8);
        Stroke(cr, [=](cairo_t* q) {
            cairo_move_to(q, x + 90, 140);
            cairo_line_to(q, x + 90, 310);
        }, Hex(0xE8E0D0), 5);
    }
    // Chrome rail under the windows and the counter with its stools.
    Body(cr, [=](cairo_t* q) { cairo_rectangle(q, -4, 330, w + 8, 14); }, Hex(0xC8D0D8), SceneStyle(0.3));
    Body(cr, [=](cairo_t* q) { cairo_rectangle(q, -4, 410, w + 8, 24); }, Hex(0xE8E4DC), SceneStyle(0.4));
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 434, w, 76); }, Shade(wall, -0.05), Shade(wall, -0.35));
    for (int k = 0; k < 8; ++k) {
        const double x = 50 + k * 100;
        Stroke(cr, [=](cairo_t* q) {
            cairo_move_to(q, x, 470);
            cairo_line_to(q, x, 520);
        }, Hex(0xA8B0B8), 6);
        Body(cr, [=](cairo_t* q) { Ellipse(q, x, 466, 26, 9); }, Hex(0xD84A3A), SceneStyle(0.3));
    }
    Checkerboard(cr, 0, 510, w, 90, 30, Hex(0xF4F0E8), Hex(0x2A2A3A));
    // Light falls from above; the floor darkens towards the front.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 510, 0, 600);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 510, w, 90);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Full-screen and large backdrops.
void Backdrop(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string style = r.Str("style");
    const double w = c.w, h = c.h;
    if (style == "diner") {
        DinerMealScene(cr, int(r.Num("meal", 0)), r.Str("half", "a") == "b", w);
        return;
    }
    if (style == "mainmenu") {
        MainMenuBackdrop(cr, w, h);
        return;
    }
    if (style == "hall") {
        HallBackdrop(cr, w, h, r.Color("color", "6A2A90"));
        return;
    }
    if (style == "mode" || style == "levelscreen" || style == "storyend" || style == "help") {
        const Rgb top = r.Color("color", "E85A3A");
        Sky(cr, w, h, Shade(top, 0.2), Shade(top, -0.35));
        // Sun rays from the top centre give the screen depth.
        cairo_save(cr);
        for (int i = 0; i < 16; ++i) {
            const double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
            cairo_move_to(cr, w / 2, -h * 0.2);
            cairo_line_to(cr, w / 2 + std::cos(a0) * w * 1.5, -h * 0.2 + std::sin(a0) * w * 1.5);
            cairo_line_to(cr, w / 2 + std::cos(a1) * w * 1.5, -h * 0.2 + std::sin(a1) * w * 1.5);
            cairo_close_path(cr);
        }
        SetRgb(cr, Hex(0xFFFFFF), 0.07);
        cairo_fill(cr);
        cairo_restore(cr);
        if (r.Str("floor", "yes") == "yes")
            Checkerboard(cr, 0, h * 0.86, w, h * 0.14, 20, Hex(0xF4F0E8), Hex(0x2A2A3A));
        const std::string title = r.Str("title", "");
        if (!title.empty()) {
            std::string t = title;
            for (char& ch : t)
                if (ch == '_')
                    ch = ' ';
            TextStyle ts;
            ts.size = 40;
            ts.fill = Hex(0xFFF4C0);
            ts.outline = Shade(top, -0.6);
            ts.outlineWidth = 3;
            ts.shadow = 0.4;
            Label(cr, t, w / 2, 44, ts);
        }
        return;
    }
    if (style == "space") {
        Sky(cr, w, h, Hex(0x0A0A2A), Hex(0x2A1A4A));
        Sparkles(cr, w, h, int(w * h / 900), r.mId, 0.9);
        return;
    }
    if (style == "maptop" || style == "mapbottom") {
        const bool top = style == "maptop";
        if (top) {
            Sky(cr, w, h, Hex(0x7AC8F0), Hex(0xBCE6F8));
        } else {
            GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, h); }, Hex(0x8AD06A), Hex(0x5AA048));
            // The sea along the bottom right and a road winding through.
            GradientFill(cr, [=](cairo_t* q) {
                cairo_move_to(q, w * 0.55, h);
                cairo_curve_to(q, w * 0.7, h * 0.6, w * 0.85, h * 0.5, w, h * 0.35);
                cairo_line_to(q, w, h);
                cairo_close_path(q);
            }, Hex(0x4AB0E8), Hex(0x2A80C8));
            Stroke(cr, [=](cairo_t* q) {
                cairo_move_to(q, w * 0.62, 0);
                cairo_curve_to(q, w * 0.4, h * 0.3, w * 0.7, h * 0.5, w * 0.35, h * 0.8);
                cairo_curve_to(q, w * 0.2, h * 0.95, w * 0.1, h * 0.9, 0, h);
            }, Hex(0xE8D8A8), 18);
            Stroke(cr, [=](cairo_t* q) {
                cairo_move_to(q, w * 0.62, 0);
                cairo_curve_to(q, w * 0.4, h * 0.3, w * 0.7, h * 0.5, w * 0.35, h * 0.8);
                cairo_curve_to(q, w * 0.2, h * 0.95, w * 0.1, h * 0.9, 0, h);
            }, Hex(0xFFFFFF), 2, 0.6);
            Dice d("trees");
            for (int i = 0; i < 30; ++i) {
                const double x = d.Range(0, w * 0.55), y = d.Range(h * 0.05, h * 0.95);
                Body(cr, [=](cairo_t* q) { Ellipse(q, x, y, 8, 7); }, Hex(0x3A8A3A), SceneStyle(0.2));
            }
        }
        return;
    }
    if (style == "window") {
        // A porthole window into space (the story's saucer window).
        auto frame = [=](cairo_t* q) {
            Ellipse(q, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
            Ellipse(q, w / 2, h / 2, w / 2 - 16, h / 2 - 16);
        };
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        Body(cr, frame, Hex(0xA8B4C4), SceneStyle());
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        return;
    }
    r.Fail("unknown backdrop style '" + style + "'");
}

void MenuPanel(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb color = r.Color("color", "D8402A");
    auto panel = [=](cairo_t* q) { RoundRect(q, 6, 6, c.w - 13, c.h - 14, 24); };
    Body(cr, panel, color, SceneStyle(0.45));
    auto inner = [=](cairo_t* q) { RoundRect(q, 22, 22, c.w - 45, c.h - 46, 16); };
    GradientFill(cr, inner, Hex(0xFFF8E8), Hex(0xF0DEC0));
    Stroke(cr, inner, Shade(color, -0.5), 2);
    Checkerboard(cr, 0, 0, 0, 0, 1, {}, {});
    cairo_save(cr);
    inner(cr);
    cairo_clip(cr);
    SetRgb(cr, Hex(0xE8D4B0), 0.5);
    for (int y = 0; y * 16 < c.h; ++y)
        for (int x = y % 2; x * 16 < c.w; x += 2)
            cairo_rectangle(cr, x * 16, y * 16, 16, 16);
    cairo_fill(cr);
    cairo_restore(cr);
    // Bolts in the corners make it a sign hung on the wall.
    for (int i = 0; i < 4; ++i) {
        const double x = i % 2 ? c.w - 15 : 14, y = i / 2 ? c.h - 16 : 14;
        Body(cr, [=](cairo_t* q) { Ellipse(q, x, y, 4, 4); }, Hex(0xD8DEE4), SceneStyle(0));
    }
}

void SignBoard(cairo_t* cr, const Recipe& r, const Cell& c)
{
    TitleSign(cr, r.Str("text"), 0, 0, c.w, c.h, r.Str("lit", "yes") == "yes", r.Color("color", "FF4A8A"));
}

// A loading bar frame with its groove, or the tile that fills the groove.
void LoadingBar(cairo_t* cr, const Recipe& r, const Cell& c)
{
    if (r.Str("part", "frame") == "fill") {
        GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, c.w, c.h); }, Hex(0x8AF07A), Hex(0x2AA03A));
        cairo_save(cr);
        SetRgb(cr, Hex(0xFFFFFF), 0.25);
        cairo_move_to(cr, 0, c.h);
        cairo_line_to(cr, c.w / 2, 0);
        cairo_line_to(cr, c.w, 0);
        cairo_line_to(cr, c.w / 2, c.h);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        SetRgb(cr, Hex(0xFFFFFF), 0.45);
        cairo_rectangle(cr, 0, 1, c.w, c.h * 0.2);
        cairo_fill(cr);
        return;
    }
    const double gx = r.Num("groovex", 16), gy = r.Num("groovey", 17), gw = r.Num("groovew", 275), gh = r.Num("grooveh", 16);
    // The frame's drop shadow is short and stays inside the picture.
    auto frame = [=](cairo_t* q) { RoundRect(q, 3, 2, c.w - 8, c.h - 7, (c.h - 7) / 2); };
    BodyStyle style = SceneStyle(0.4);
    style.shadowDx = 1;
    style.shadowDy = 2;
    style.shadowBlur = 2;
    Body(cr, frame, r.Color("color", "D8402A"), style);
    auto groove = [=](cairo_t* q) { RoundRect(q, gx - 2, gy - 2, gw + 4, gh + 4, (gh + 4) / 2); };
    GradientFill(cr, groove, Hex(0x2A1A14), Hex(0x4A3A30));
    Stroke(cr, groove, Hex(0x1A0A04), 1.5);
}

void BuildingKind(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Place* place = FindPlace(r.Str("place"));
    if (!place) {
        r.Fail("unknown place '" + r.Str("place") + "'");
        return;
    }
    // A building whose sign carries separate neon words gets a blank board.
    Place p = *place;
    const std::string title = r.Str("title", p.title);
    p.title = title.c_str();
    const FreeBox box = BoxClearOfMapMarkers(r, {2, 2, c.w - 4, c.h - 4});
    DrawBuilding(cr, p, box.x, box.y, box.w, box.h, r.Str("state", "shiny") == "dingy");
    ClearAroundMapMarkers(cr, r);
}

// The board's room of a place (its wall, decorations, floor and counter), or
// the strip of clouds that drifts over an open-air room.
void Room(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Place* p = FindPlace(r.Str("place"));
    if (!p) {
        r.Fail("unknown place '" + r.Str("place") + "'");
        return;
    }
    const std::string part = r.Str("part", "room");
    if (part == "sky") {
        // A strip of clouds that drifts across the top of the room, staggered
        // in height so the strip does not read as one row.
        const int n = std::max(1, int(r.Num("clouds", 2)));
        const double step = c.w / n;
        for (int i = 0; i < n; ++i) {
            const double size = std::min(step * 0.36, c.h * (i % 2 ? 0.55 : 0.7));
            Cloud(cr, step * (i + 0.5), c.h * (i % 2 ? 0.4 : 0.55), size, 0.9);
        }
        return;
    }
    DrawKitchenRoom(cr, *p, c.w, c.h);
}

void Scenery(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string item = r.Str("item");
    const Rgb color = r.Color("color", "E0402A");
    const double t = c.T();
    const double cx = c.w / 2, cy = c.h / 2;
    if (item == "cloud") {
        CloudVariant(cr, cx, cy + c.h * 0.05, std::min(c.w * 0.42, c.h * 0.9), r.Num("alpha", 0.95),
                     r.Int("variant", 0));
    } else if (item == "balloon") {
        if (c.index == 0) {
            Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx, c.h * 0.7); cairo_curve_to(q, cx - 4, c.h * 0.8, cx + 4, c.h * 0.86, cx, c.h - 2); }, Hex(0x5A5A5A), 1);
            Body(cr, [=](cairo_t* q) { Ellipse(q, cx, c.h * 0.4, c.w * 0.36, c.h * 0.28); }, color, SceneStyle(0.2));
        } else {
            const double k = c.index == 1 ? 0.5 : 0.9;
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                Stroke(cr, [=](cairo_t* q) {
                    cairo_move_to(q, cx + std::cos(a) * c.w * 0.1 * k, c.h * 0.4 + std::sin(a) * c.w * 0.1 * k);
                    cairo_line_to(q, cx + std::cos(a) * c.w * 0.4 * k, c.h * 0.4 + std::sin(a) * c.w * 0.4 * k);
                }, color, 2);
            }
        }
    } else if (item == "flag") {
        Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, 3, 2); cairo_line_to(q, 3, c.h); }, Hex(0x5A4A3A), 2);
        const double ph = t * 2 * M_PI;
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, 4, 3);
            cairo_curve_to(q, c.w * 0.4, 3 + 3 * std::sin(ph), c.w * 0.7, 3 - 3 * std::sin(ph), c.w - 2, 5);
            cairo_line_to(q, c.w - 2, c.h * 0.5);
            cairo_curve_to(q, c.w * 0.7, c.h * 0.5 - 3 * std::sin(ph), c.w * 0.4, c.h * 0.5 + 3 * std::sin(ph), 4, c.h * 0.5);
            cairo_close_path(q);
        }, color, SceneStyle(0));
    } else if (item == "fish") {
        const double arc = std::sin(t * M_PI);
        cairo_save(cr);
        cairo_translate(cr, c.w * (0.28 + 0.44 * t), c.h * (0.68 - 0.42 * arc));
        cairo_rotate(cr, -0.9 + 1.8 * t);
        Body(cr, [=](cairo_t* q) {
            Ellipse(q, 0, 0, c.w * 0.14, c.h * 0.08);
            cairo_move_to(q, -c.w * 0.12, 0);
            cairo_line_to(q, -c.w * 0.22, -c.h * 0.07);
            cairo_line_to(q, -c.w * 0.22, c.h * 0.07);
            cairo_close_path(q);
        }, color, SceneStyle(0));
        cairo_restore(cr);
    } else if (item == "wave") {
        const double k = std::sin((c.index + 1.0) / (c.count + 1.0) * M_PI);
        Stroke(cr, [=](cairo_t* q) {
            cairo_move_to(q, 3, cy + 2);
            cairo_curve_to(q, c.w * 0.3, cy - c.h * 0.4 * k, c.w * 0.6, cy - c.h * 0.4 * k, c.w - 3, cy + 2);
        }, Hex(0xFFFFFF), 3, 0.9);
    } else if (item == "palm") {
        Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx, c.h); cairo_curve_to(q, cx - 4, c.h * 0.6, cx + 4, c.h * 0.4, cx, c.h * 0.3); }, Hex(0x8A5A2A), 5);
        const double sway = std::sin(t * 2 * M_PI) * 0.25;
        for (int i = 0; i < 5; ++i) {
            const double a = M_PI + i * M_PI / 4 + sway;
            Body(cr, [=](cairo_t* q) {
                cairo_move_to(q, cx, c.h * 0.3);
                cairo_curve_to(q, cx + std::cos(a - 0.3) * c.w * 0.3, c.h * 0.3 + std::sin(a - 0.3) * c.h * 0.2,
                               cx + std::cos(a) * c.w * 0.45, c.h * 0.3 + std::sin(a) * c.h * 0.1 + 8, cx + std::cos(a) * c.w * 0.45,
                               c.h * 0.3 + std::sin(a) * c.h * 0.15 + 10);
                cairo_close_path(q);
            }, Hex(0x3AA03A), SceneStyle(0));
        }
    } else if (item == "torch") {
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, cx - 2, c.h * 0.5, 4, c.h * 0.5); }, Hex(0x8A5A2A), SceneStyle(0));
        const double f = 0.8 + 0.2 * std::sin(c.index * 2.3);
        GradientFill(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - c.w * 0.3, c.h * 0.5);
            cairo_curve_to(q, cx - c.w * 0.3, c.h * 0.2, cx, c.h * (0.5 - 0.45 * f), cx + std::sin(c.index) * 2, c.h * (0.5 - 0.48 * f));
            cairo_curve_to(q, cx + c.w * 0.3, c.h * 0.25, cx + c.w * 0.3, c.h * 0.4, cx + c.w * 0.3, c.h * 0.5);
            cairo_close_path(q);
        }, Hex(0xFFE060), Hex(0xFF6A1A));
    } else if (item == "lights") {
        Dice d("lights");
        for (int i = 0; i < 24; ++i) {
            const double x = d.Range(2, c.w - 2), y = d.Range(2, c.h - 2);
            const bool on = ((i + c.index) % 2) == 0;
            cairo_rectangle(cr, x - 1.5, y - 2, 3, 4);
            SetRgb(cr, on ? Hex(0xFFE870) : Hex(0x8A8A60), on ? 1.0 : 0.6);
            cairo_fill(cr);
        }
    } else if (item == "ball") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, t * 2 * M_PI);
        const double rr = std::min(c.w, c.h) / 2 - 2;
        static const unsigned kStripes[] = {0xE0302A, 0xFFD020, 0x3A8AE0, 0x3AC04A};
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, rr, i * M_PI / 2, (i + 1) * M_PI / 2);
            cairo_close_path(cr);
            SetRgb(cr, Hex(kStripes[i]));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        Shine(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, std::min(c.w, c.h) / 2 - 2, std::min(c.w, c.h) / 2 - 2); }, 0.5);
        Stroke(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, std::min(c.w, c.h) / 2 - 2, std::min(c.w, c.h) / 2 - 2); }, Hex(0x2A2A2A), 1.5);
    } else if (item == "boat") {
        // The hull bobs inside the cell, its shadow with it.
        const double bob = std::sin(t * 2 * M_PI) * 2;
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, 3, c.h * 0.58 + bob);
            cairo_line_to(q, c.w - 6, c.h * 0.58 + bob);
            cairo_line_to(q, c.w * 0.76, c.h - 9 + bob);
            cairo_line_to(q, c.w * 0.22, c.h - 9 + bob);
            cairo_close_path(q);
        }, Hex(0xC8402A), SceneStyle(0.2));
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx, 5 + bob);
            cairo_line_to(q, cx, c.h * 0.55 + bob);
            cairo_line_to(q, c.w * 0.85, c.h * 0.55 + bob);
            cairo_close_path(q);
        }, Hex(0xF4F4F4), SceneStyle(0));
    } else if (item == "lantern") {
        Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx, 0); cairo_line_to(q, cx, c.h * 0.2); }, Hex(0x3A2A1A), 1.5);
        const double glow = 0.7 + 0.3 * std::sin(t * M_PI);
        BodyStyle paper = SceneStyle(0.2);
        paper.outline = 1;
        paper.shadowDx = paper.shadowDy = paper.shadowBlur = 1;
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx, c.h * 0.53, c.w * 0.34, c.h * 0.32); }, Mix(color, Hex(0xFFE080), 0.3 * glow), paper);
        for (int i = -1; i <= 1; ++i)
            Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx + i * c.w * 0.16, c.h * 0.24); cairo_curve_to(q, cx + i * c.w * 0.28, c.h * 0.45, cx + i * c.w * 0.28, c.h * 0.65, cx + i * c.w * 0.16, c.h * 0.82); }, Shade(color, -0.5), 1);
    } else if (item == "tumbleweed") {
        // A tangle of dry twigs: loops turned about the centre inside a round outline.
        for (int i = 0; i < 6; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * M_PI / 6);
            Stroke(cr, [=](cairo_t* q) { Ellipse(q, 0, 0, c.w * 0.4, c.h * 0.16); }, i % 2 ? Hex(0x8A6A3A) : Hex(0xB8945A), 1);
            cairo_restore(cr);
        }
        Stroke(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, c.w * 0.42, c.h * 0.42); }, Hex(0x7A5A2A), 1.2);
    } else if (item == "blob") {
        auto p = [=](cairo_t* q) { Ellipse(q, cx, cy, c.w * 0.4, c.h * 0.36); };
        SoftShadow(cr, p, 0, 0, std::min(c.w, c.h) * 0.12, r.Num("alpha", 0.5));
    } else if (item == "dust") {
        for (int i = 0; i < 5; ++i) {
            const double a = i * 1.26 + t * 2, d2 = 0.1 + 0.18 * t;
            auto p = [=](cairo_t* q) { Ellipse(q, cx + std::cos(a) * c.w * d2, cy + std::sin(a) * c.h * d2, c.w * 0.16, c.h * 0.14); };
            GradientFill(cr, p, Hex(0xE8DCC8), Hex(0xB8A890), 0.85 * (1 - t * 0.6));
        }
    } else if (item == "mountains") {
        for (int i = 0; i < 3; ++i) {
            // The outer slopes meet the ground inside the picture; the
            // ground hides the mountains' feet below it.
            const double x = c.w * (0.25 + 0.25 * i), hh = c.h * (0.7 + 0.22 * (i % 2));
            Body(cr, [=](cairo_t* q) {
                cairo_move_to(q, x - c.w * 0.22, c.h);
                cairo_line_to(q, x, c.h - hh);
                cairo_line_to(q, x + c.w * 0.22, c.h);
                cairo_close_path(q);
            }, Hex(0x8A8AA8), SceneStyle(0.1));
            Body(cr, [=](cairo_t* q) {
                cairo_move_to(q, x - c.w * 0.08, c.h - hh * 0.72);
                cairo_line_to(q, x, c.h - hh);
                cairo_line_to(q, x + c.w * 0.08, c.h - hh * 0.72);
                cairo_close_path(q);
            }, Hex(0xFFFFFF), SceneStyle(0));
        }
    } else if (item == "sunbeam") {
        // Soft rays fanning down and to the left from the sun at the top right.
        const double sx = c.w - 19, sy = 14;
        for (int i = 0; i < 5; ++i) {
            const double a = M_PI * (0.58 + 0.085 * i), spread = 0.045 + 0.012 * (i % 2);
            const double len = std::hypot(c.w, c.h);
            // The light fades out before the picture's bottom edge.
            SetGlowSource(cr, sx, sy, 0, c.h * 0.9, {1, 1, 0.85}, 0.55);
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, sx + std::cos(a - spread) * len, sy + std::sin(a - spread) * len);
            cairo_line_to(cr, sx + std::cos(a + spread) * len, sy + std::sin(a + spread) * len);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    } else if (item == "separator") {
        BodyStyle dot = SceneStyle(0.1);
        dot.outline = 1;
        dot.shadowDx = dot.shadowDy = dot.shadowBlur = 1;
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx - 0.5, cy - 0.5, c.w * 0.28, c.h * 0.28); }, Hex(0xE8D8A8), dot);
    } else if (item == "billboard") {
        // Two posts, a dark backing for the neon words on top and a cream
        // board framed by the light bulbs, which are drawn on it one by one.
        // The board is 185 wide; the picture is wider so the backing reaches
        // past the neon "2" the map lights at x 184..202 (173..191 here).
        constexpr double kBoard = 185;
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, 44, c.h - 16, 7, 16); cairo_rectangle(q, kBoard - 52, c.h - 16, 7, 16); },
             Hex(0x6A4A2A), SceneStyle(0.2));
        // Short shadows, and boards clear of the right edge, so the shadows
        // stay inside the picture; the posts stand on the ground below.
        BodyStyle board = SceneStyle(0.3);
        board.shadowDx = 1;
        board.shadowDy = 2;
        board.shadowBlur = 2;
        Body(cr, [=](cairo_t* q) { RoundRect(q, 8, 6, c.w - 14, 40, 6); }, Hex(0x2A2440), board);
        // The cream board fills the ring of bulbs the map draws round it
        // (x 30..173, y 52..132 here: 41..184 and 78..158 on the screen), so
        // the lines the map centres on x 114 down to baseline 153 stay on it.
        Body(cr, [=](cairo_t* q) { RoundRect(q, 12, 38, kBoard - 18, c.h - 46, 5); }, Hex(0xC8402A), board);
        Body(cr, [=](cairo_t* q) { RoundRect(q, 30, 52, 143, c.h - 70, 3); }, Hex(0xFFF4D8), SceneStyle(0));
    } else if (item == "oval") {
        // The map dialog: a solid speech oval with a clear margin round it.
        const Rgb fill = r.Color("color", "FFF6E0"), frame = r.Color("frame", "D8402A");
        auto p = [=](cairo_t* q) { Ellipse(q, cx, cy, c.w / 2 - 4, c.h / 2 - 4); };
        GradientFill(cr, p, Shade(fill, 0.05), Shade(fill, -0.06));
        Stroke(cr, p, frame, 3);
        Stroke(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, c.w / 2 - 8, c.h / 2 - 8); }, Shade(frame, 0.5), 1, 0.6);
    } else if (item == "bulb") {
        BodyStyle glass = SceneStyle(0);
        glass.outline = 1.5;
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, c.w * 0.32, c.h * 0.32); }, Hex(0xFFF080), glass);
    } else if (item == "pip") {
        // Cells: 0 the selected marker's blink (lit up), 1 selected (a white
        // ring round it), 2 plain.
        // A pixel up and left of the middle, with a short shadow, so the
        // marker and its shadow stay inside the cell.
        const double rr = c.w * 0.5 - 2.5, px = cx - 0.5, py = cy - 0.5;
        BodyStyle s = SceneStyle(0.3);
        s.outline = 1.5;
        s.shadowDx = s.shadowDy = s.shadowBlur = 1;
        if (c.index == 0)
            Body(cr, [=](cairo_t* q) { Ellipse(q, px, py, rr, rr); }, Mix(color, Hex(0xFFFFFF), 0.65), s);
        else if (c.index == 1) {
            Body(cr, [=](cairo_t* q) { Ellipse(q, px, py, rr, rr); }, Hex(0xFFFFFF), s);
            Body(cr, [=](cairo_t* q) { Ellipse(q, px, py, rr * 0.62, rr * 0.62); }, color, SceneStyle(0));
        } else
            Body(cr, [=](cairo_t* q) { Ellipse(q, px, py, rr * 0.82, rr * 0.82); }, color, s);
    } else {
        r.Fail("unknown scenery item '" + item + "'");
    }
}

void TrophyPart(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part");
    const Rgb metal = r.Color("color", "FFC830");
    const double cx = c.w / 2, cy = c.h / 2;
    BodyStyle s = SceneStyle(0.3);
    s.highlight = 0.55;
    if (part == "cup") {
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, c.w * 0.18, c.h * 0.08);
            cairo_line_to(q, c.w * 0.82, c.h * 0.08);
            cairo_curve_to(q, c.w * 0.82, c.h * 0.5, c.w * 0.6, c.h * 0.6, c.w * 0.55, c.h * 0.62);
            cairo_line_to(q, c.w * 0.55, c.h * 0.72);
            cairo_line_to(q, c.w * 0.72, c.h * 0.74);
            cairo_line_to(q, c.w * 0.72, c.h * 0.86);
            cairo_line_to(q, c.w * 0.28, c.h * 0.86);
            cairo_line_to(q, c.w * 0.28, c.h * 0.74);
            cairo_line_to(q, c.w * 0.45, c.h * 0.72);
            cairo_line_to(q, c.w * 0.45, c.h * 0.62);
            cairo_curve_to(q, c.w * 0.4, c.h * 0.6, c.w * 0.18, c.h * 0.5, c.w * 0.18, c.h * 0.08);
            cairo_close_path(q);
        }, metal, s);
        for (int side = -1; side <= 1; side += 2)
            Stroke(cr, [=](cairo_t* q) { cairo_arc(q, cx + side * c.w * 0.32, c.h * 0.25, c.w * 0.12, side < 0 ? M_PI * 0.5 : -M_PI * 0.5, side < 0 ? M_PI * 1.5 : M_PI * 0.5); }, Shade(metal, -0.3), 4);
    } else if (part == "border") {
        // A 12-pixel frame round a lightly shaded window.
        GradientFill(cr, [=](cairo_t* q) { RoundRect(q, 10, 10, c.w - 20, c.h - 20, 10); }, Hex(0xFFFFFF), Hex(0xE8E0D0), 0.5);
        auto p = [=](cairo_t* q) { RoundRect(q, 6, 6, c.w - 12, c.h - 12, 14); };
        Stroke(cr, p, Shade(metal, -0.5), 12);
        Stroke(cr, p, metal, 8);
        Stroke(cr, p, Shade(metal, 0.5), 2);
    } else if (part == "starburst") {
        cairo_save(cr);
        for (int i = 0; i < 24; ++i) {
            const double a0 = i * M_PI / 12, a1 = a0 + M_PI / 24;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(a0) * c.w, cy + std::sin(a0) * c.w);
            cairo_line_to(cr, cx + std::cos(a1) * c.w, cy + std::sin(a1) * c.w);
            cairo_close_path(cr);
        }
        SetGlowSource(cr, cx, cy, 0, c.w / 2, metal, 0.9);
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (part == "cutout") {
        auto p = [=](cairo_t* q) {
            cairo_move_to(q, c.w * 0.2, c.h * 0.1);
            cairo_line_to(q, c.w * 0.8, c.h * 0.1);
            cairo_curve_to(q, c.w * 0.8, c.h * 0.55, c.w * 0.55, c.h * 0.6, c.w * 0.55, c.h * 0.75);
            cairo_line_to(q, c.w * 0.7, c.h * 0.95);
            cairo_line_to(q, c.w * 0.3, c.h * 0.95);
            cairo_line_to(q, c.w * 0.45, c.h * 0.75);
            cairo_curve_to(q, c.w * 0.45, c.h * 0.6, c.w * 0.2, c.h * 0.55, c.w * 0.2, c.h * 0.1);
            cairo_close_path(q);
        };
        GradientFill(cr, p, Hex(0x6A6A7A), Hex(0x4A4A5A), 0.7);
        Stroke(cr, p, Hex(0x2A2A3A), 2, 0.7);
        Label(cr, "?", cx, c.h * 0.35, {c.h * 0.25, true, Hex(0xC8C8D8), {}, 0, 0});
    } else {
        r.Fail("unknown trophy part '" + part + "'");
    }
}

} // namespace

void Checkerboard(cairo_t* cr, double x, double y, double w, double h, double s, const Rgb& a, const Rgb& b)
{
    SetRgb(cr, a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    SetRgb(cr, b);
    for (int j = 0; j * s < h; ++j)
        for (int i = j % 2; i * s < w; i += 2)
            cairo_rectangle(cr, x + i * s, y + j * s, s, s);
    cairo_fill(cr);
}

// The wall pattern of a place: its motif repeated in its accent colour.
void WallMotif(cairo_t* cr, const Place& p, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    switch (p.roofStyle) {
    case 0: // diner: chrome stripes and a checker band
        Checkerboard(cr, 0, h * 0.55, w, 16, 16, Hex(0xFFFFFF), p.roof);
        break;
    case 1: // boardwalk: waves
        for (int row = 0; row < 3; ++row)
            Stroke(cr, [=](cairo_t* q) {
                for (double x = 0; x < w; x += 60) {
                    cairo_move_to(q, x, 40 + row * 60);
                    cairo_curve_to(q, x + 15, 25 + row * 60, x + 45, 55 + row * 60, x + 60, 40 + row * 60);
                }
            }, p.trim, 4, 0.35);
        break;
    case 2: // saloon: planks
        for (double x = 0; x < w; x += 40) {
            SetRgb(cr, Shade(p.wall, -0.35), 0.6);
            cairo_rectangle(cr, x, 0, 2, h);
            cairo_fill(cr);
        }
        break;
    case 3: // city: bricks
        for (int row = 0; row * 20 < h; ++row)
            for (double x = (row % 2) * 20; x < w; x += 40) {
                cairo_rectangle(cr, x + 1, row * 20 + 1, 38, 18);
                SetRgb(cr, Shade(p.wall, (row + int(x)) % 3 ? -0.05 : 0.06), 1);
                cairo_fill(cr);
            }
        break;
    case 4: // circus: tent stripes
        for (double x = 0; x < w; x += 80) {
            cairo_rectangle(cr, x, 0, 40, h);
            SetRgb(cr, p.roof, 0.25);
            cairo_fill(cr);
        }
        break;
    case 5: // sports bar: pennants on a line
        Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, 0, 30); cairo_line_to(q, w, 30); }, Hex(0x3A3A3A), 1.5);
        for (double x = 20; x < w; x += 90) {
            cairo_move_to(cr, x, 30);
            cairo_line_to(cr, x + 60, 30);
            cairo_line_to(cr, x + 30, 70);
            cairo_close_path(cr);
            SetRgb(cr, int(x / 90) % 2 ? p.accent : p.roof, 0.8);
            cairo_fill(cr);
        }
        break;
    case 6: // tiki hut: bamboo
        for (double x = 0; x < w; x += 26) {
            GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x, 0, 24, h); }, Shade(p.wall, 0.1), Shade(p.wall, -0.15));
            SetRgb(cr, Shade(p.wall, -0.4), 0.6);
            for (double y = 30; y < h; y += 70)
                cairo_rectangle(cr, x, y, 24, 3);
            cairo_fill(cr);
        }
        break;
    default: // pagoda: lanterns and lattice
        for (double x = 60; x < w; x += 140) {
            Body(cr, [=](cairo_t* q) { Ellipse(q, x, 70, 18, 24); }, p.roof, SceneStyle(0.2));
            Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, x, 0); cairo_line_to(q, x, 46); }, Hex(0x2A2A2A), 2);
        }
        break;
    }
    cairo_restore(cr);
}

// The floor: checker tiles in the diner and the city, boards elsewhere.
void Floor(cairo_t* cr, const Place& p, double top, double w, double h)
{
    if (p.roofStyle == 0 || p.roofStyle == 3 || p.roofStyle == 5) {
        Checkerboard(cr, 0, top, w, h, 50, Hex(0xF4F0E8), Mix(p.roofStyle == 5 ? p.wall : p.roof, Hex(0xF4F0E8), 0.45));
        return;
    }
    const Rgb wood = p.roofStyle == 7 ? Hex(0xB8783A) : p.roofStyle == 1 ? Hex(0xC8A478) : p.roofStyle == 6 ? Hex(0xE0C080) : Hex(0xA86A3A);
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, top, w, h); }, Shade(wood, 0.1), Shade(wood, -0.2));
    SetRgb(cr, Shade(wood, -0.45), 0.6);
    cairo_set_line_width(cr, 2);
    for (int i = 0; i * 30 < h; ++i) {
        cairo_move_to(cr, 0, top + i * 30);
        cairo_line_to(cr, w, top + i * 30);
        for (double x = (i % 2) * 90; x < w; x += 180) {
            cairo_move_to(cr, x, top + i * 30);
            cairo_line_to(cr, x, top + i * 30 + 30);
        }
    }
    cairo_stroke(cr);
}


void DrawRoomScene(cairo_t* cr, const Place& p, double w, double h)
{
    const double wallH = h * 0.42;
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, wallH); }, Shade(p.wall, 0.12), Shade(p.wall, -0.1));
    WallMotif(cr, p, w, wallH);
    // The window at the top right: sky behind it (the frame and drifting
    // clouds are separate pictures drawn over it).
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, w - 200, 0, 200, 140); }, Shade(p.sky, -0.15), Shade(p.sky, 0.35));
    // Wainscot rail and skirting in the place's trim colour.
    Body(cr, [=](cairo_t* q) { cairo_rectangle(q, -4, wallH - 26, w + 8, 26); }, p.trim, SceneStyle(0.3));
    Floor(cr, p, wallH, w, h - wallH);
    // A shadow where wall meets floor gives depth.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, wallH, 0, wallH + 40);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, wallH, w, 40);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Soft light from above.
    cairo_pattern_t* light = cairo_pattern_create_radial(w * 0.45, -h * 0.1, 10, w * 0.45, -h * 0.1, h * 1.1);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 0.9, 0.18);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0.1, 0.18);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
}

void AddSceneKinds(KindMap& kinds)
{
    kinds["backdrop"] = Backdrop;
    kinds["menupanel"] = MenuPanel;
    kinds["titlesign"] = SignBoard;
    kinds["loadingbar"] = LoadingBar;
    kinds["building"] = BuildingKind;
    kinds["room"] = Room;
    kinds["scenery"] = Scenery;
    kinds["trophy"] = TrophyPart;
    kinds["helppage"] = HelpPage;
}

const KindMap& AllKinds()
{
    static const KindMap kinds = [] {
        KindMap k;
        AddFoodKinds(k);
        AddCustomerKinds(k);
        AddMachineKinds(k);
        AddInterfaceKinds(k);
        AddSceneKinds(k);
        AddMapKinds(k);
        AddTrophyKinds(k);
        AddStoryKinds(k);
        AddModeKinds(k);
        AddPlaneKinds(k);
        return k;
    }();
    return kinds;
}

} // namespace ArtGen

// The story's two indoor panels, 475 x 318: the diner's kitchen as Nell finds
// it (dust on the grill, the recipes still pinned above the stove, sun through
// the window) and the back office at night where Tozzlebot waits. The panels'
// texts cover a band at the top or the bottom and a speech bubble over the
// left half at about y 90..140, so what the story names stands clear of them:
// the range and its cards right of x 280, the robot whole in the right third.
#include "Places.h"
#include "SceneParts.h"
#include "StoryParts.h"

#include <cmath>

namespace ArtGen {

namespace {

const Rgb kSteel = Hex(0xC4CCD4);
const Rgb kDarkSteel = Hex(0x4A525C);

// A floor of square tiles seen from above the front: the columns run to a
// vanishing point (vx, vy) above the picture, the rows close up with depth.
void PerspectiveTiles(cairo_t* cr, double w, double top, double bottom, double tile, const Rgb& a, const Rgb& b)
{
    const double vx = w / 2, vy = top - 260;
    auto across = [=](double x, double y) { return vx + (x - vx) * (y - vy) / (bottom - vy); };
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, w, bottom - top);
    cairo_clip(cr);
    SetRgb(cr, a);
    cairo_paint(cr);
    SetRgb(cr, b);
    const double range = bottom - vy;
    for (int row = 0;; ++row) {
        // Screen height falls as 1 / depth, seen from low down.
        const double step = tile / range * 0.5, z0 = 1 + row * step, z1 = z0 + step;
        const double y0 = vy + range / z0, y1 = vy + range / z1;
        if (y0 < top)
            break;
        for (int col = -12 + row % 2; col < 12; col += 2) {
            const double xa = vx + col * tile, xb = xa + tile;
            cairo_move_to(cr, across(xa, y0), y0);
            cairo_line_to(cr, across(xb, y0), y0);
            cairo_line_to(cr, across(xb, y1), y1);
            cairo_line_to(cr, across(xa, y1), y1);
            cairo_close_path(cr);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// A vertical shading band: from alpha `from` at y0 to `to` at y1, in black.
void ShadeBand(cairo_t* cr, double w, double y0, double y1, double from, double to)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0.05, from);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0.05, to);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Darker corners, so the eye rests on the middle of the panel.
void Vignette(cairo_t* cr, double w, double h, double strength)
{
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.35, w / 2, h * 0.45, w * 0.72);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0.05, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0.05, strength);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// A soft dark pool on the floor under something standing at x0..x1.
void FloorShadow(cairo_t* cr, double x0, double x1, double y, double depth)
{
    SoftShadow(
        cr, [=](cairo_t* q) { Ellipse(q, (x0 + x1) / 2, y, (x1 - x0) / 2 + 6, depth); }, 0, 0, 6, 0.35);
}

// --- The kitchen ---

constexpr double kKitchenFloorY = 250, kKitchenCounterTop = 160;

// Cream wall with the diner's red checker band and a white tiled splashback.
void KitchenWall(cairo_t* cr, const Place& diner, double w)
{
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, kKitchenFloorY); }, Shade(diner.wall, 0.1),
        Shade(diner.wall, -0.08));
    SetRgb(cr, Shade(diner.wall, -0.12), 0.5);
    for (double x = 12; x < w; x += 24)
        cairo_rectangle(cr, x, 0, 2, 96);
    cairo_fill(cr);
    Checkerboard(cr, 0, 96, w, 12, 6, Hex(0xFFFFFF), diner.roof);
    Stroke(
        cr,
        [=](cairo_t* q) {
            cairo_move_to(q, 0, 95);
            cairo_line_to(q, w, 95);
            cairo_move_to(q, 0, 109);
            cairo_line_to(q, w, 109);
        },
        Shade(diner.roof, -0.4), 1.5);
    // Subway tiles, each row half a tile along.
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 110, w, kKitchenCounterTop - 110); }, Hex(0xFAFAF6), Hex(0xE4E4DE));
    SetRgb(cr, Hex(0xB8B8B0));
    cairo_set_line_width(cr, 1);
    for (int row = 0; 110 + row * 12 < kKitchenCounterTop; ++row) {
        const double y = 110 + row * 12 + 0.5;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        for (double x = (row % 2) * 12 + 0.5; x < w; x += 24) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 12);
        }
    }
    cairo_stroke(cr);
}

// The window at the top right, sky and a cloud behind a teal frame.
void KitchenWindow(cairo_t* cr, const Place& diner)
{
    GradientFill(
        cr, [](cairo_t* q) { cairo_rectangle(q, 380, 14, 84, 96); }, Shade(diner.sky, -0.1), Shade(diner.sky, 0.45));
    cairo_save(cr);
    cairo_rectangle(cr, 380, 14, 84, 96);
    cairo_clip(cr);
    Cloud(cr, 432, 62, 22, 0.9);
    cairo_restore(cr);
    DrawWindowFrame(cr, 368, 2, 108, 120, diner.trim);
}

// A tall white fridge at the left edge with a chrome handle.
void KitchenFridge(cairo_t* cr)
{
    Body(
        cr, [](cairo_t* q) { RoundRect(q, -8, 30, 56, 222, 8); }, Hex(0xEEF0EE), SceneStyle(0.35));
    Stroke(
        cr,
        [](cairo_t* q) {
            cairo_move_to(q, -8, 112);
            cairo_line_to(q, 48, 112);
        },
        Hex(0x9AA0A4), 2);
    for (double y : {60.0, 132.0})
        Body(
            cr, [=](cairo_t* q) { RoundRect(q, 36, y, 6, 40, 3); }, kSteel, SceneStyle(0.2));
}

// The counter left of the range: chrome edge, teal cabinet doors, a toaster.
void KitchenCounter(cairo_t* cr, const Place& diner)
{
    FloorShadow(cr, 48, 196, kKitchenFloorY, 5);
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 48, kKitchenCounterTop + 10, 148, kKitchenFloorY - 170); }, diner.trim,
        SceneStyle(0.3));
    for (int door = 0; door < 3; ++door) {
        const double x = 56 + door * 46;
        Stroke(
            cr, [=](cairo_t* q) { RoundRect(q, x, 180, 40, 60, 4); }, Shade(diner.trim, -0.35), 1.5);
        Body(
            cr, [=](cairo_t* q) { RoundRect(q, x + 16, 186, 8, 4, 2); }, kSteel, SceneStyle(0));
    }
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 44, kKitchenCounterTop, 156, 10); }, kSteel, SceneStyle(0.3));
    // The toaster with its two slots and lever.
    Body(
        cr, [](cairo_t* q) { RoundRect(q, 150, 128, 40, 32, 8); }, Hex(0xD8DEE4), SceneStyle(0.3));
    SetRgb(cr, kDarkSteel);
    cairo_rectangle(cr, 158, 131, 10, 3);
    cairo_rectangle(cr, 172, 131, 10, 3);
    cairo_fill(cr);
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 188, 142, 6, 4); }, Hex(0x2A2A2A), SceneStyle(0));
}

// The hood over the range, its vent slots and the steel band it ends in.
void KitchenHood(cairo_t* cr)
{
    Body(
        cr,
        [](cairo_t* q) {
            cairo_move_to(q, 232, -4);
            cairo_line_to(q, 338, -4);
            cairo_line_to(q, 366, 54);
            cairo_line_to(q, 204, 54);
            cairo_close_path(q);
        },
        kSteel, SceneStyle(0.35));
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 200, 54, 170, 10); }, Shade(kSteel, -0.15), SceneStyle(0.4));
    SetRgb(cr, Shade(kSteel, -0.45));
    for (int slot = 0; slot < 5; ++slot)
        cairo_rectangle(cr, 252 + slot * 14, 32, 8, 3);
    cairo_fill(cr);
}

// Grandma's recipe cards pinned to the splashback above the stove.
void KitchenRecipeCards(cairo_t* cr)
{
    const double cards[4][3] = {{222, 88, -0.1}, {268, 80, 0.08}, {314, 86, -0.06}, {348, 96, 0.14}};
    for (const auto& card : cards) {
        cairo_save(cr);
        cairo_translate(cr, card[0], card[1]);
        cairo_rotate(cr, card[2]);
        Body(
            cr, [](cairo_t* q) { cairo_rectangle(q, -15, -4, 30, 40); }, Hex(0xFFF6D8), SceneStyle(0.3));
        SetRgb(cr, Hex(0x2A4A9A), 0.8);
        cairo_rectangle(cr, -11, 4, 16, 2);
        cairo_fill(cr);
        SetRgb(cr, Hex(0x6A7AA8), 0.8);
        for (int line = 0; line < 4; ++line)
            cairo_rectangle(cr, -11, 10 + line * 5, line % 2 ? 18 : 22, 1.5);
        cairo_fill(cr);
        Body(
            cr, [](cairo_t* q) { Ellipse(q, 0, -1, 3, 3); }, Hex(0xD8342C), SceneStyle(0.3));
        cairo_restore(cr);
    }
}

// The range: a flat-top grill under a film of dust, knobs, the oven door.
void KitchenRange(cairo_t* cr)
{
    FloorShadow(cr, 204, 366, kKitchenFloorY, 6);
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 204, 160, 162, kKitchenFloorY - 160); }, kSteel, SceneStyle(0.35));
    // The grill plate seen a little from above, its rim and grease trough.
    Body(
        cr,
        [](cairo_t* q) {
            cairo_move_to(q, 212, 146);
            cairo_line_to(q, 358, 146);
            cairo_line_to(q, 366, 160);
            cairo_line_to(q, 204, 160);
            cairo_close_path(q);
        },
        Hex(0x3A3E44), SceneStyle(0.2));
    SetRgb(cr, Hex(0xD8D0C0), 0.45); // the dust on it
    Ellipse(cr, 262, 153, 34, 4);
    Ellipse(cr, 322, 152, 22, 3);
    cairo_fill(cr);
    // A spatula left lying on the plate.
    Stroke(
        cr,
        [](cairo_t* q) {
            cairo_move_to(q, 296, 151);
            cairo_line_to(q, 336, 156);
        },
        Hex(0x6A3A1A), 3);
    Body(
        cr, [](cairo_t* q) { RoundRect(q, 280, 147, 18, 8, 1.5); }, Hex(0xB8C0C8), SceneStyle(0));
    // The control rail with four red knobs.
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 204, 162, 162, 18); }, Shade(kSteel, -0.2), SceneStyle(0.2));
    for (int knob = 0; knob < 4; ++knob)
        Body(
            cr, [=](cairo_t* q) { Ellipse(q, 226 + knob * 40, 171, 6, 6); }, Hex(0xD8342C), SceneStyle(0.25));
    // The oven door with its window and handle.
    Body(
        cr, [](cairo_t* q) { RoundRect(q, 216, 188, 138, 56, 5); }, Shade(kSteel, 0.1), SceneStyle(0.2));
    GradientFill(
        cr, [](cairo_t* q) { RoundRect(q, 244, 204, 82, 30, 4); }, Hex(0x2A2E34), Hex(0x4A4E56));
    Body(
        cr, [](cairo_t* q) { RoundRect(q, 236, 192, 98, 6, 3); }, Hex(0xE8ECF0), SceneStyle(0.3));
}

// The fryer right of the range, its two baskets hooked up to drain.
void KitchenFryer(cairo_t* cr, const Place& diner)
{
    FloorShadow(cr, 372, 474, kKitchenFloorY, 5);
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 372, 164, 108, kKitchenFloorY - 164); }, kSteel, SceneStyle(0.35));
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 368, 158, 112, 10); }, Shade(kSteel, 0.15), SceneStyle(0.3));
    for (double x : {386.0, 428.0}) {
        // The basket's mesh above the oil, its handle sticking out.
        auto basket = [=](cairo_t* q) { RoundRect(q, x, 132, 34, 24, 3); };
        GradientFill(cr, basket, Hex(0xB8BEC4), Hex(0x7A8088));
        SetRgb(cr, Hex(0x5A6068));
        cairo_set_line_width(cr, 1);
        for (double gx = x + 5; gx < x + 34; gx += 6) {
            cairo_move_to(cr, gx, 133);
            cairo_line_to(cr, gx, 155);
        }
        cairo_stroke(cr);
        Stroke(cr, basket, Hex(0x3A4048), 1.5);
        Body(
            cr, [=](cairo_t* q) { RoundRect(q, x + 12, 118, 10, 16, 3); }, Hex(0x2A2A2A), SceneStyle(0.2));
    }
    // A yellow plate on its front and the drain tap.
    Body(
        cr, [](cairo_t* q) { RoundRect(q, 392, 184, 68, 16, 4); }, diner.accent, SceneStyle(0.2));
    Body(
        cr, [](cairo_t* q) { RoundRect(q, 416, 222, 20, 10, 3); }, Shade(kSteel, -0.3), SceneStyle(0.2));
}

// Light from the window falling down to the left over the floor, dust in it.
void KitchenSunbeam(cairo_t* cr)
{
    auto beam = [](cairo_t* q) {
        cairo_move_to(q, 380, 14);
        cairo_line_to(q, 464, 110);
        cairo_line_to(q, 360, 318);
        cairo_line_to(q, 170, 318);
        cairo_close_path(q);
    };
    cairo_pattern_t* g = cairo_pattern_create_linear(420, 40, 260, 318);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.8, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.97, 0.8, 0.06);
    cairo_new_path(cr);
    beam(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Dice dice("kitchen motes");
    for (int i = 0; i < 40; ++i) {
        // Along the beam: t down its length, u across it.
        const double t = dice.Range(0.05, 0.95);
        const double u = dice.Range(0.1, 0.9);
        const double x = (380 + (464 - 380) * u) * (1 - t) + (170 + 190 * u) * t;
        const double y = (14 + 96 * u) * (1 - t) + 318 * t;
        const double r = dice.Range(0.6, 1.5);
        Ellipse(cr, x, y, r, r);
        SetRgb(cr, Hex(0xFFFBE8), dice.Range(0.5, 0.9));
        cairo_fill(cr);
    }
}

// Eleven years of dust: a grey film, cobwebs in the corners, fluff on the floor.
void KitchenDust(cairo_t* cr, double w, double h)
{
    cairo_set_source_rgba(cr, 0.6, 0.56, 0.5, 0.12);
    cairo_paint(cr);
    auto web = [](cairo_t* q, double x, double y, double r, double a0, double a1) {
        for (int k = 0; k <= 4; ++k) {
            const double a = a0 + (a1 - a0) * k / 4;
            cairo_move_to(q, x, y);
            cairo_line_to(q, x + std::cos(a) * r, y + std::sin(a) * r);
        }
        for (double ring = r * 0.35; ring <= r; ring += r * 0.3)
            for (int k = 0; k < 4; ++k) {
                const double a = a0 + (a1 - a0) * k / 4, b = a0 + (a1 - a0) * (k + 1) / 4;
                const double m = (a + b) / 2;
                cairo_move_to(q, x + std::cos(a) * ring, y + std::sin(a) * ring);
                cairo_curve_to(q, x + std::cos(m) * ring * 0.8, y + std::sin(m) * ring * 0.8,
                               x + std::cos(m) * ring * 0.8, y + std::sin(m) * ring * 0.8, x + std::cos(b) * ring,
                               y + std::sin(b) * ring);
            }
    };
    Stroke(
        cr, [=](cairo_t* q) { web(q, 366, 64, 28, M_PI / 2, M_PI); }, Hex(0xFFFFFF), 0.9, 0.8);
    Stroke(
        cr, [=](cairo_t* q) { web(q, 48, 30, 24, 0, M_PI / 2); }, Hex(0xFFFFFF), 0.9, 0.7);
    Dice dice("kitchen fluff");
    for (int i = 0; i < 7; ++i) {
        const double x = dice.Range(150, w - 20), y = dice.Range(kKitchenFloorY + 8, h - 40);
        const double r = dice.Range(3, 6);
        Ellipse(cr, x, y, r * 1.4, r * 0.7);
        SetRgb(cr, Hex(0xB8B0A4), 0.8);
        cairo_fill(cr);
    }
}

// --- The back office ---

constexpr double kOfficeFloorY = 228;

// Night wallpaper with a faint stripe, a wainscot of dark wood, the boards.
void OfficeRoom(cairo_t* cr, const Place& diner, double w, double h)
{
    const Rgb paper = Mix(Shade(diner.wall, -0.5), diner.trim, 0.12);
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, kOfficeFloorY); }, Shade(paper, 0.05), Shade(paper, -0.2));
    SetRgb(cr, Shade(paper, 0.12), 0.5);
    for (double x = 0; x < w; x += 30)
        cairo_rectangle(cr, x, 0, 8, 168);
    cairo_fill(cr);
    const Rgb wood = Hex(0x6A4428);
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 168, w, kOfficeFloorY - 168); }, Shade(wood, 0.05),
        Shade(wood, -0.2));
    for (double x = 10; x < w; x += 78)
        Stroke(
            cr, [=](cairo_t* q) { cairo_rectangle(q, x, 178, 64, 40); }, Shade(wood, -0.45), 1.5);
    Body(
        cr, [=](cairo_t* q) { cairo_rectangle(q, -4, 164, w + 8, 8); }, Shade(wood, 0.2), SceneStyle(0.35));
    // Floor boards running away from the viewer.
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, kOfficeFloorY, w, h - kOfficeFloorY); }, Hex(0x7A5034),
        Hex(0x4A2C1A));
    SetRgb(cr, Hex(0x2A180E), 0.6);
    cairo_set_line_width(cr, 1.5);
    for (double x = -400; x < w + 400; x += 44) {
        cairo_move_to(cr, w / 2 + (x - w / 2) * 0.35, kOfficeFloorY);
        cairo_line_to(cr, x, h);
    }
    cairo_stroke(cr);
    ShadeBand(cr, w, kOfficeFloorY, kOfficeFloorY + 24, 0.35, 0);
    // A round rug in the diner's red where the robot stands.
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, 330, 290, 140, 26); }, diner.roof, SceneStyle(0.3));
    Stroke(
        cr, [=](cairo_t* q) { Ellipse(q, 330, 290, 126, 20); }, Shade(diner.wall, 0.1), 2.5, 0.8);
}

// The window on the night: stars, the moon, a wooden frame.
void OfficeWindow(cairo_t* cr)
{
    auto glass = [](cairo_t* q) { cairo_rectangle(q, 24, 24, 110, 90); };
    GradientFill(cr, glass, Hex(0x10143A), Hex(0x2A2A5A));
    cairo_save(cr);
    glass(cr);
    cairo_clip(cr);
    cairo_translate(cr, 24, 24);
    StoryStars(cr, 110, 90, "office");
    Glow(cr, 84, 24, 10, 34, Hex(0xFFF6D0), 0.3);
    Body(
        cr, [](cairo_t* q) { Ellipse(q, 84, 24, 12, 12); }, Hex(0xFFF6D0), SceneStyle(0));
    cairo_restore(cr);
    DrawWindowFrame(cr, 12, 12, 134, 114, Hex(0x7A5034));
}

// The wall clock: a wooden rim and a face with its marks; no hands.
void OfficeClock(cairo_t* cr, double cx, double cy)
{
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, cx, cy, 30, 30); }, Hex(0x8A5A3A), SceneStyle());
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, cx, cy, 25, 25); }, Hex(0xFFF8E8), SceneStyle(0));
    SetRgb(cr, Hex(0x2A2A3A));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        const double len = i % 3 == 0 ? 5 : 2.5;
        cairo_move_to(cr, cx + std::sin(a) * 22, cy - std::cos(a) * 22);
        cairo_line_to(cr, cx + std::sin(a) * (22 - len), cy - std::cos(a) * (22 - len));
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Grandma's blueprint of the robot pinned beside the clock.
void OfficeBlueprint(cairo_t* cr)
{
    cairo_save(cr);
    cairo_translate(cr, 432, 62);
    cairo_rotate(cr, 0.05);
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, -32, -44, 64, 84); }, Hex(0x2A5AA8), SceneStyle(0.4));
    Stroke(
        cr,
        [](cairo_t* q) {
            RoundRect(q, -14, -30, 28, 18, 5);   // head
            cairo_rectangle(q, -16, -8, 32, 30); // body
            cairo_rectangle(q, -18, 24, 36, 8);  // treads
            cairo_move_to(q, -16, -2);
            cairo_line_to(q, -26, 14); // arms
            cairo_move_to(q, 16, -2);
            cairo_line_to(q, 26, 14);
            cairo_move_to(q, 0, -30);
            cairo_line_to(q, 0, -38); // antenna
        },
        Hex(0xE8F0FF), 1.2, 0.9);
    SetRgb(cr, Hex(0xE8F0FF), 0.6);
    cairo_rectangle(cr, -26, 34, 30, 1.5);
    cairo_fill(cr);
    for (double x : {-26.0, 26.0})
        Body(
            cr, [=](cairo_t* q) { Ellipse(q, x, -38, 2.5, 2.5); }, Hex(0xD8342C), SceneStyle(0.3));
    cairo_restore(cr);
}

// The desk: a lamp, papers, a mug and the drawer of spare bolts pulled open.
void OfficeDesk(cairo_t* cr)
{
    const Rgb wood = Hex(0x9A6A40);
    FloorShadow(cr, 150, 300, 262, 8);
    // Legs on the left, a pedestal of drawers on the right.
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 160, 198, 10, 62); }, Shade(wood, -0.25), SceneStyle(0.3));
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 240, 198, 56, 64); }, Shade(wood, -0.1), SceneStyle(0.3));
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 244, 236, 48, 20); }, Shade(wood, -0.05), SceneStyle(0));
    // The open drawer: its front pulled out and the bolts inside.
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 236, 204, 64, 8); }, Shade(wood, -0.3), SceneStyle(0));
    Dice dice("bolts");
    for (int i = 0; i < 12; ++i) {
        const double x = dice.Range(242, 294), y = dice.Range(203, 209);
        StarPath(cr, x, y, 2.8, 2.4, 6);
        SetRgb(cr, Hex(0xB8C0C8));
        cairo_fill_preserve(cr);
        SetRgb(cr, Hex(0x4A525A));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 234, 210, 68, 18); }, wood, SceneStyle(0.3));
    Body(
        cr, [](cairo_t* q) { RoundRect(q, 258, 216, 20, 5, 2); }, Hex(0xD8B060), SceneStyle(0));
    // The top.
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, 146, 188, 160, 12); }, wood, SceneStyle(0.4));
    // Papers and a mug.
    cairo_save(cr);
    cairo_translate(cr, 222, 186);
    cairo_rotate(cr, -0.06);
    Body(
        cr, [](cairo_t* q) { cairo_rectangle(q, -18, -4, 36, 5); }, Hex(0xF4F0E4), SceneStyle(0.2));
    cairo_restore(cr);
    Body(
        cr, [](cairo_t* q) { RoundRect(q, 270, 174, 14, 14, 3); }, Hex(0xF6EAD2), SceneStyle(0.3));
    Stroke(
        cr, [](cairo_t* q) { cairo_arc(q, 284, 181, 4, -M_PI / 2, M_PI / 2); }, Hex(0xF6EAD2), 2.5);
}

// The desk lamp: a green shade on a brass stem; its light pools on the desk.
void OfficeLamp(cairo_t* cr, double w, double h)
{
    Stroke(
        cr,
        [](cairo_t* q) {
            cairo_move_to(q, 180, 186);
            cairo_line_to(q, 180, 150);
        },
        Hex(0x8A6A2A), 3);
    Body(
        cr, [](cairo_t* q) { Ellipse(q, 180, 187, 13, 4); }, Hex(0xB08A3A), SceneStyle(0.2));
    cairo_pattern_t* light = cairo_pattern_create_radial(180, 156, 6, 190, 190, w * 0.42);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.92, 0.6, 0.55);
    cairo_pattern_add_color_stop_rgba(light, 0.5, 1, 0.9, 0.55, 0.18);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.9, 0.55, 0);
    cairo_set_source(cr, light);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    Body(
        cr,
        [](cairo_t* q) {
            cairo_move_to(q, 158, 156);
            cairo_curve_to(q, 160, 140, 170, 136, 180, 136);
            cairo_curve_to(q, 190, 136, 200, 140, 202, 156);
            cairo_close_path(q);
        },
        Hex(0x2A8A5A), SceneStyle(0.3));
    Glow(cr, 180, 157, 2, 14, Hex(0xFFF6C0), 0.9);
}

// The dust sheet, pulled off and left in a heap beside the robot.
void OfficeSheet(cairo_t* cr)
{
    auto heap = [](cairo_t* q) {
        cairo_move_to(q, 268, 300);
        cairo_curve_to(q, 266, 280, 282, 262, 298, 266);
        cairo_curve_to(q, 306, 250, 326, 252, 332, 268);
        cairo_curve_to(q, 344, 272, 346, 292, 340, 302);
        cairo_close_path(q);
    };
    Body(cr, heap, Hex(0xE8E2D4), SceneStyle(0.35));
    Stroke(
        cr,
        [](cairo_t* q) {
            cairo_move_to(q, 288, 298);
            cairo_curve_to(q, 292, 286, 300, 276, 310, 272);
            cairo_move_to(q, 318, 300);
            cairo_curve_to(q, 320, 290, 326, 280, 334, 276);
        },
        Hex(0xA8A090), 1.5);
}

} // namespace

void DinerKitchenScene(cairo_t* cr, double w, double h)
{
    const Place& diner = *FindPlace("diner");
    KitchenWall(cr, diner, w);
    KitchenWindow(cr, diner);
    PerspectiveTiles(cr, w, kKitchenFloorY, h, 46, Hex(0xF4F0E8), Mix(diner.roof, Hex(0xF4F0E8), 0.35));
    ShadeBand(cr, w, kKitchenFloorY, kKitchenFloorY + 30, 0.3, 0);
    KitchenFridge(cr);
    KitchenHood(cr);
    KitchenRecipeCards(cr);
    KitchenCounter(cr, diner);
    KitchenRange(cr);
    KitchenFryer(cr, diner);
    KitchenDust(cr, w, h);
    KitchenSunbeam(cr);
    Vignette(cr, w, h, 0.3);
    StoryFigure(cr, "nell", "s", kStoryNellX, kStoryFloorY, kStoryLeadHeight);
}

void BackOfficeScene(cairo_t* cr, double w, double h, double clockX, double clockY)
{
    const Place& diner = *FindPlace("diner");
    OfficeRoom(cr, diner, w, h);
    OfficeWindow(cr);
    OfficeClock(cr, clockX, clockY);
    OfficeBlueprint(cr);
    OfficeDesk(cr);
    OfficeLamp(cr, w, h);
    OfficeSheet(cr);
    Vignette(cr, w, h, 0.45);
    FloorShadow(cr, kStoryRobotX - 40, kStoryRobotX + 40, kStoryFloorY - 2, 5);
    StoryTozzlebot(cr, kStoryRobotX, kStoryFloorY, kStoryLeadHeight, true);
    StoryFigure(cr, "nell", "l", kStoryNellX, kStoryFloorY, kStoryLeadHeight);
}

} // namespace ArtGen

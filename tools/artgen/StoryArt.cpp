// The story's pictures: the comic panels of the tale (scene=... words), with
// Nell in the left third and Tozzlebot in the right third where the speech
// bubbles point, each place in its own palette and building; the ship's
// bridge of the ending and its pieces; the speech bubble with its pointers
// and the office clock's hands.
#include "Kinds.h"
#include "Places.h"
#include "SceneParts.h"
#include "StoryParts.h"
#include "StorySubjects.h"

#include <cmath>
#include <vector>

namespace ArtGen {

namespace {

const Rgb kInk = Hex(0x2A2A3A);
const Rgb kBubble = Hex(0xFFFFFF);
const Rgb kRobot = Hex(0x3A8AD0);

// Nell: the customer figure of her look.
void Nell(cairo_t* cr, const std::string& mood, double cx, double bottom, double height)
{
    StoryFigure(cr, "nell", mood, cx, bottom, height);
}

// The robot's eyes: white ovals with pupils, or glowing when `lit`.
void RobotEyes(cairo_t* cr, double cx, double cy, double s, bool lit)
{
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * 13 * s;
        auto eye = [=](cairo_t* q) { Ellipse(q, ex, cy, 9 * s, 11 * s); };
        GradientFill(cr, eye, lit ? Hex(0xFFF6B0) : Hex(0xFFFFFF), lit ? Hex(0xFFC840) : Hex(0xD8E4F0));
        Stroke(cr, eye, Hex(0x1A2A3A), 1.5 * s);
        Ellipse(cr, ex + 2 * s, cy + 1 * s, 3.5 * s, 4.5 * s);
        SetRgb(cr, Hex(0x1A2A3A));
        cairo_fill(cr);
    }
}

// A ground colour that suits each place.
Rgb GroundOf(const Place& p)
{
    switch (p.roofStyle) {
    case 1:
        return Hex(0xC8A478); // boardwalk planks
    case 2:
        return Hex(0xE0B070); // desert sand
    case 3:
        return Hex(0x8A8E98); // pavement
    case 5:
        return Hex(0x5A5E66); // car park
    case 6:
        return Hex(0xF0D8A0); // beach
    case 7:
        return Hex(0x7AA05A); // garden
    default:
        return p.roofStyle == 0 ? Hex(0x6A6E76) : Hex(0x6AB04A);
    }
}

// The outside of a place: sky, ground, its building in the back.
void Outside(cairo_t* cr, const Place& p, double w, double h, bool night, bool dingy)
{
    if (night) {
        Sky(cr, w, h, Hex(0x14183A), Hex(0x3A3A6A));
        StoryStars(cr, w, h * 0.5, p.name);
    } else {
        Sky(cr, w, h, Shade(p.sky, -0.1), Shade(p.sky, 0.4));
        Cloud(cr, w * 0.14, h * 0.16, 34, 0.8);
        Cloud(cr, w * 0.86, h * 0.12, 26, 0.7);
    }
    if (p.roofStyle == 6) // the sea behind the beach
        GradientFill(
            cr, [=](cairo_t* q) { cairo_rectangle(q, 0, h * 0.5, w, h * 0.25); }, Hex(0x3AB0D8), Hex(0x2A80C0));
    Ground(cr, w, h * 0.7, h * 0.3, GroundOf(p));
    DrawBuilding(cr, p, w * 0.24, h * 0.12, w * 0.52, h * 0.6, dingy);
    if (night) { // the lit windows glow into the dark
        SetGlowSource(cr, w / 2, h * 0.5, 10, w * 0.45, {1, 0.9, 0.5}, 0.25);
        cairo_paint(cr);
        cairo_set_source_rgba(cr, 0.05, 0.05, 0.2, 0.35);
        cairo_paint(cr);
    }
}

// The regulars of a place between the two leads, and the long coat by the door.
void Regulars(cairo_t* cr, const std::vector<std::string>& who, double w)
{
    StoryFigure(cr, "longcoat", "n", w * 0.34, kStoryFloorY - 62, 80);
    const double left = 175, right = 300;
    const size_t n = who.size();
    for (size_t i = 0; i < n; ++i) {
        const double x = n == 1 ? (left + right) / 2 : left + (right - left) * double(i) / double(n - 1);
        const double drop = (i % 2) * 8.0;
        StoryFigure(cr, who[i], i % 2 ? "h" : "n", x, kStoryFloorY - 14 + drop, 108 - drop);
    }
}

// The regulars each place brings.
std::vector<std::string> RegularsOf(const std::string& place)
{
    if (place == "boardwalk")
        return {"surfer", "schoolgirls", "mimic", "skater"};
    if (place == "saloon")
        return {"cowboy", "dogbag", "cowgirl"};
    if (place == "city")
        return {"punk", "annoying", "hippy"};
    if (place == "circus")
        return {"clown", "alien"};
    if (place == "sportsbar")
        return {"sportsfan", "sumo", "sportschick"};
    if (place == "beachhut")
        return {"ninja", "surfer"};
    if (place == "pagoda")
        return {"cowboy", "clown", "punk", "sumo", "surfer"};
    return {"red", "bizchick", "oldchap"};
}

// Boards on the diner's shuttered front, at dusk, Nell with her suitcase.
void DinerClosed(cairo_t* cr, double w, double h)
{
    const Place& diner = *FindPlace("diner");
    Sky(cr, w, h, Hex(0x5A4A8A), Hex(0xF0A060));
    Ground(cr, w, h * 0.7, h * 0.3, Hex(0x5A5E56));
    DrawBuilding(cr, diner, w * 0.3, h * 0.14, w * 0.5, h * 0.6, true);
    Nell(cr, "n", kStoryNellX, kStoryFloorY, kStoryLeadHeight);
    Body(
        cr, [=](cairo_t* q) { RoundRect(q, kStoryNellX + 30, kStoryFloorY - 40, 34, 38, 4); }, Hex(0x8A4A2A), SceneStyle());
    Stroke(
        cr, [=](cairo_t* q) { cairo_arc(q, kStoryNellX + 47, kStoryFloorY - 40, 8, M_PI, 2 * M_PI); }, Hex(0x3A2A1A), 3);
}

// The diner open: its sign lit as Pelmorra 2, a queue, Nell waving.
void DinerOpen(cairo_t* cr, double w, double h)
{
    Place diner = *FindPlace("diner");
    diner.title = "PELMORRA 2";
    Sky(cr, w, h, Shade(diner.sky, -0.1), Shade(diner.sky, 0.4));
    Cloud(cr, w * 0.15, h * 0.14, 30, 0.8);
    Ground(cr, w, h * 0.7, h * 0.3, Hex(0x6A6E76));
    DrawBuilding(cr, diner, w * 0.24, h * 0.12, w * 0.52, h * 0.6, false);
    Regulars(cr, RegularsOf("diner"), w);
    StoryTozzlebot(cr, kStoryRobotX, kStoryFloorY, kStoryLeadHeight, true);
    Nell(cr, "w", kStoryNellX, kStoryFloorY, kStoryLeadHeight);
}

// The van on the road: Nell at the wheel on the left, Tozzlebot looking out
// of the back window on the right.
void VanRoad(cairo_t* cr, double w, double h)
{
    Sky(cr, w, h, Hex(0x7AC0F0), Hex(0xD8F0FF));
    Cloud(cr, w * 0.7, h * 0.14, 34, 0.8);
    Ground(cr, w, h * 0.52, h * 0.5, Hex(0x7AB85A));
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, h * 0.8, w, h * 0.2); }, Hex(0x5A5E66), Hex(0x3A3E46));
    SetRgb(cr, Hex(0xF4F0D0));
    for (double x = 10; x < w; x += 60)
        cairo_rectangle(cr, x, h * 0.9, 30, 4);
    cairo_fill(cr);
    const double top = 150, bottom = h * 0.88;
    auto van = [=](cairo_t* q) {
        cairo_move_to(q, 40, bottom);
        cairo_line_to(q, 40, top + 50);
        cairo_curve_to(q, 44, top + 20, 70, top, 110, top);
        cairo_line_to(q, 440, top);
        cairo_line_to(q, 440, bottom);
        cairo_close_path(q);
    };
    Body(cr, van, Hex(0x38B4CC), SceneStyle());
    Body(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 150, top + 62, 270, 16); }, Hex(0xFFD23C), SceneStyle(0));
    Label(cr, "PELMORRA 2", 285, top + 71, {13, true, Hex(0xD8342C), Hex(0xFFFFFF), 0, 0});
    // Windows with the two faces.
    auto cab = [=](cairo_t* q) { RoundRect(q, 62, top + 12, 70, 46, 6); };
    auto back = [=](cairo_t* q) { RoundRect(q, 340, top + 8, 84, 50, 6); };
    GradientFill(cr, cab, Hex(0xD8F0FF), Hex(0x9AC8E8));
    GradientFill(cr, back, Hex(0xD8F0FF), Hex(0x9AC8E8));
    cairo_save(cr);
    cab(cr);
    cairo_clip(cr);
    StoryFigure(cr, "nell", "h", kStoryNellX, top + 150, 150);
    cairo_restore(cr);
    cairo_save(cr);
    back(cr);
    cairo_clip(cr);
    StoryTozzlebot(cr, kStoryRobotX, top + 150, 150, true);
    cairo_restore(cr);
    Stroke(cr, cab, Hex(0x1A5A6A), 2);
    Stroke(cr, back, Hex(0x1A5A6A), 2);
    for (double x : {110.0, 370.0}) {
        Body(
            cr, [=](cairo_t* q) { Ellipse(q, x, bottom, 22, 22); }, Hex(0x2A2A2A), SceneStyle());
        Body(
            cr, [=](cairo_t* q) { Ellipse(q, x, bottom, 9, 9); }, Hex(0xB8C2CC), SceneStyle(0));
    }
}

// A stop of the tour: the place, its regulars and the long coat, the leads.
void PlacePanel(cairo_t* cr, const Place& p, double w, double h)
{
    Outside(cr, p, w, h, false, false);
    Regulars(cr, RegularsOf(p.name), w);
    StoryTozzlebot(cr, kStoryRobotX, kStoryFloorY, kStoryLeadHeight, true);
    Nell(cr, "h", kStoryNellX, kStoryFloorY, kStoryLeadHeight);
}

// A flying saucer centred on (cx, cy), s wide.
void Saucer(cairo_t* cr, double cx, double cy, double s)
{
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, cx, cy - s * 0.12, s * 0.2, s * 0.14); }, Hex(0x9AE0F0), SceneStyle(0.2));
    Shine(
        cr, [=](cairo_t* q) { Ellipse(q, cx, cy - s * 0.12, s * 0.2, s * 0.14); }, 0.6);
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, cx, cy, s * 0.5, s * 0.12); }, Hex(0xC8D0DC), SceneStyle());
    for (int i = 0; i < 7; ++i) {
        Ellipse(cr, cx - s * 0.36 + i * s * 0.12, cy + s * 0.02, s * 0.02, s * 0.02);
        SetRgb(cr, Hex(i % 2 ? 0xFFD23C : 0xFF5A8A));
        cairo_fill(cr);
    }
}

// A cone of light from (x, top) widening to the ground.
void Beam(cairo_t* cr, double x, double top, double bottom, double spread, double alpha)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.8, alpha * 0.3);
    cairo_move_to(cr, x - spread * 0.2, top);
    cairo_line_to(cr, x + spread * 0.2, top);
    cairo_line_to(cr, x + spread, bottom);
    cairo_line_to(cr, x - spread, bottom);
    cairo_close_path(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void DinerNight(cairo_t* cr, double w, double h)
{
    Place diner = *FindPlace("diner");
    diner.title = "PELMORRA 2";
    Outside(cr, diner, w, h, true, false);
    Beam(cr, w / 2, 0, h * 0.35, 60, 0.5);
    StoryTozzlebot(cr, kStoryRobotX, kStoryFloorY, kStoryLeadHeight, true);
    Nell(cr, "l", kStoryNellX, kStoryFloorY, kStoryLeadHeight);
}

void SaucerSky(cairo_t* cr, double w, double h)
{
    Sky(cr, w, h, Hex(0x0A0C2A), Hex(0x2A2A5A));
    StoryStars(cr, w, h * 0.6, "saucer");
    Ground(cr, w, h * 0.74, h * 0.26, Hex(0x4A4E56));
    Beam(cr, w / 2, h * 0.3, h * 0.95, 70, 0.55);
    const StorySubject& saucer = FindStorySubject("saucer_sky.png", "saucer");
    Saucer(cr, saucer.mX + saucer.mW / 2, saucer.mY + saucer.mH * 0.68, saucer.mW);
    StoryFigure(cr, "longcoat", "n", w / 2, h * 0.93, 90);
    StoryTozzlebot(cr, kStoryRobotX, kStoryFloorY, kStoryLeadHeight, true);
    Nell(cr, "l", kStoryNellX, kStoryFloorY, kStoryLeadHeight);
}

void CriticEyes(cairo_t* cr, const Cell& c, const std::string& look);

// One critic on the bridge: a green head and shoulders whose eye strip the
// game draws over (eyes centred on ex, ey).
void Critic(cairo_t* cr, double ex, double ey, const Rgb& suit, double antenna)
{
    Body(
        cr, [=](cairo_t* q) { RoundRect(q, ex - 52, ey + 40, 104, 160, 30); }, suit, SceneStyle());
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, ex, ey + 10, 46, 44); }, Hex(0x8EE06A), SceneStyle());
    for (int side = -1; side <= 1; side += 2) {
        Stroke(
            cr,
            [=](cairo_t* q) {
                cairo_move_to(q, ex + side * 16, ey - 28);
                cairo_line_to(q, ex + side * 26, ey - antenna);
            },
            Hex(0x2A5A1A), 3);
        Body(
            cr, [=](cairo_t* q) { Ellipse(q, ex + side * 26, ey - antenna - 2, 6, 6); }, Hex(0xFFD23C), SceneStyle(0));
    }
    Stroke(
        cr, [=](cairo_t* q) { cairo_arc(q, ex, ey + 26, 12, 0.2, M_PI - 0.2); }, Hex(0x2A5A1A), 3);
}

// The ship's bridge: a viewport onto space (left transparent for the
// scrolling starfield), a place for the porthole, three critics at a console.
void Bridge(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const double vx = r.Num("viewx", 38), vy = r.Num("viewy", 27), vw = r.Num("vieww", 280), vh = r.Num("viewh", 118);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    GradientFill(
        cr,
        [=](cairo_t* q) {
            cairo_rectangle(q, 0, 0, c.w, c.h);
            RoundRect(q, vx, vy, vw, vh, 14);
        },
        Hex(0x5A4A8A), Hex(0x2A2250));
    Stroke(
        cr, [=](cairo_t* q) { RoundRect(q, vx, vy, vw, vh, 14); }, Hex(0xB8C2E0), 4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Panel seams and lights on the walls.
    SetRgb(cr, Hex(0x1A1640), 0.5);
    for (double x = 0; x < c.w; x += 95)
        cairo_rectangle(cr, x, vy + vh + 6, 2, c.h);
    cairo_fill(cr);
    // The right critic's antennae stay below the porthole at (331, 21).
    const double eyes[3][3] = {{102, 117, 56}, {239, 133, 56}, {376, 123, 24}};
    const unsigned suits[3] = {0xE0402A, 0x3A8AE0, 0xF0B020};
    const char* looks[3] = {"left", "center", "right"};
    for (int i = 0; i < 3; ++i) {
        Critic(cr, eyes[i][0], eyes[i][1], Hex(suits[i]), eyes[i][2]);
        // The open eyes, as the first cell of the blink the game plays over them.
        cairo_save(cr);
        cairo_translate(cr, eyes[i][0] - 32, eyes[i][1] - 14);
        CriticEyes(cr, Cell{64, 28, 0, 4}, looks[i]);
        cairo_restore(cr);
    }
    // The console in front of them.
    Body(
        cr, [=](cairo_t* q) { RoundRect(q, -10, c.h * 0.74, c.w + 20, c.h * 0.3, 16); }, Hex(0x8A92B0), SceneStyle());
    Dice dice("console");
    for (int i = 0; i < 14; ++i) {
        const double x = 20 + i * 32, y = c.h * 0.8 + dice.Range(0, 20);
        Body(
            cr, [=](cairo_t* q) { RoundRect(q, x, y, 16, 9, 3); }, Hex(i % 3 ? 0x5AD05A : 0xFF5A3A), SceneStyle(0));
    }
}

// The starfield strip that scrolls behind the viewport; it tiles sideways.
void Space(cairo_t* cr, const Cell& c)
{
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, c.w, c.h); }, Hex(0x05061A), Hex(0x1A1440));
    Dice dice("space");
    for (int i = 0; i < 90; ++i) {
        const double x = dice.Range(3, c.w - 3), y = dice.Range(3, c.h - 3), r = dice.Range(0.5, 1.7);
        Ellipse(cr, x, y, r, r);
        SetRgb(cr, Hex(0xFFFFF0), dice.Range(0.5, 1.0));
        cairo_fill(cr);
    }
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, c.w * 0.7, c.h * 0.45, 18, 18); }, Hex(0xE08A4A), SceneStyle(0));
    Stroke(
        cr, [=](cairo_t* q) { Ellipse(q, c.w * 0.7, c.h * 0.45, 28, 6); }, Hex(0xF0C890), 2);
}

// The porthole: a round window onto the critics' moon, where Pelmorra 3 waits.
void Porthole(cairo_t* cr, const Cell& c)
{
    // A short shadow under the ring, inside the picture.
    const double cx = c.w / 2, cy = c.h / 2 - 1, rx = c.w * 0.45, ry = c.h * 0.42;
    BodyStyle ring = SceneStyle(0.3);
    ring.shadowDx = 1;
    ring.shadowDy = 2;
    ring.shadowBlur = 2;
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, cx, cy, rx, ry); }, Hex(0xB8C2CC), ring);
    auto glass = [=](cairo_t* q) { Ellipse(q, cx, cy, rx - 7, ry - 7); };
    GradientFill(cr, glass, Hex(0x0A0C2A), Hex(0x2A2A5A));
    cairo_save(cr);
    glass(cr);
    cairo_clip(cr);
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, cx, cy + ry, rx * 0.9, ry * 0.7); }, Hex(0xD8D8E0), SceneStyle(0));
    Body(
        cr, [=](cairo_t* q) { cairo_rectangle(q, cx - 10, cy + 2, 20, 10); }, Hex(0xF6EAD2), SceneStyle(0));
    Body(
        cr, [=](cairo_t* q) { cairo_rectangle(q, cx - 12, cy - 1, 24, 4); }, Hex(0xD8342C), SceneStyle(0));
    cairo_restore(cr);
    Shine(cr, glass, 0.3);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        Ellipse(cr, cx + std::cos(a) * (rx - 3.5), cy + std::sin(a) * (ry - 3.5), 1.8, 1.8);
        SetRgb(cr, Hex(0x5A626A));
        cairo_fill(cr);
    }
}

// A critic's eyes, one cell of a blink: open, half, nearly shut, shut.
// A critic's blinking eyes; each of the three critics looks its own way
// (look=left, center or right): the pupils turn towards the others.
void CriticEyes(cairo_t* cr, const Cell& c, const std::string& look)
{
    const double open = 1.0 - c.index / 3.0;
    const double gaze = look == "left" ? 4 : look == "right" ? -4 : 0;
    const double lift = look == "center" ? -3 : 1;
    for (int side = -1; side <= 1; side += 2) {
        const double ex = c.w / 2 + side * c.w * 0.2, ey = c.h / 2;
        if (c.index > 0) { // the lid hides the open eye of the bridge picture below
            Ellipse(cr, ex, ey, 13, 12.9);
            SetRgb(cr, Hex(0x9AE47A));
            cairo_fill(cr);
        }
        if (open <= 0.01) {
            Stroke(
                cr,
                [=](cairo_t* q) {
                    cairo_move_to(q, ex - 9, ey);
                    cairo_line_to(q, ex + 9, ey);
                },
                Hex(0x1A3A10), 2.5);
            continue;
        }
        auto eye = [=](cairo_t* q) { Ellipse(q, ex, ey, 11, 12 * open); };
        GradientFill(cr, eye, Hex(0xFFFFFF), Hex(0xE0F0D8));
        Stroke(cr, eye, Hex(0x1A3A10), 2);
        cairo_save(cr);
        eye(cr);
        cairo_clip(cr);
        Ellipse(cr, ex + gaze, ey + lift, 5, 6);
        SetRgb(cr, Hex(0x2A1A4A));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// A critic's mouth, one per critic: a smile on the left, an open grin in the
// centre, a lopsided smirk on the right.
void CriticMouth(cairo_t* cr, const Cell& c, const std::string& look)
{
    if (look == "center") {
        auto grin = [=](cairo_t* q) {
            cairo_move_to(q, c.w * 0.18, c.h * 0.2);
            cairo_curve_to(q, c.w * 0.3, c.h * 0.95, c.w * 0.7, c.h * 0.95, c.w * 0.82, c.h * 0.2);
            cairo_close_path(q);
        };
        GradientFill(cr, grin, Hex(0x3A1420), Hex(0x5A2030));
        Ellipse(cr, c.w / 2, c.h * 0.62, c.w * 0.16, c.h * 0.14);
        SetRgb(cr, Hex(0xE05A6A));
        cairo_fill(cr);
        Stroke(cr, grin, Hex(0x2A5A1A), 2.5);
    } else if (look == "right") {
        Stroke(
            cr,
            [=](cairo_t* q) {
                cairo_move_to(q, c.w * 0.16, c.h * 0.45);
                cairo_curve_to(q, c.w * 0.4, c.h * 0.6, c.w * 0.65, c.h * 0.55, c.w * 0.86, c.h * 0.15);
            },
            Hex(0x2A5A1A), 3);
    } else {
        Stroke(
            cr, [=](cairo_t* q) { cairo_arc(q, c.w / 2, c.h * 0.1, c.w * 0.36, 0.35, M_PI - 0.35); }, Hex(0x2A5A1A),
            3);
    }
}

// The three critics for the credits, on the night sky of their ship to the
// picture's edges (the credits frame it); cast=2 shows them cheering.
void CriticsCast(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const bool cheer = r.Num("cast", 1) >= 2;
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, c.w, c.h); }, Hex(0x3A3470), Hex(0x1A1640));
    StoryStars(cr, c.w, c.h * 0.5, "critics");
    for (int i = 0; i < 3; ++i)
        StoryFigure(cr, "alien", cheer ? "j" : "h", c.w * (0.2 + 0.3 * i), c.h - 4 - (i == 1 ? 10 : 0), c.h * 0.8);
}

// Inside the saucer: a pale round hall under a ring of bright lamps, with
// portholes onto the stars and a glowing floor.
void SaucerHall(cairo_t* cr, double w, double h)
{
    GradientFill(
        cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, h); }, Hex(0xDDE3F2), Hex(0x9AA4C4));
    for (int i = 0; i < 3; ++i) {
        const double cx = w * (0.22 + 0.28 * i), cy = h * 0.5;
        Body(
            cr, [=](cairo_t* q) { Ellipse(q, cx, cy, 30, 30); }, Hex(0xB8C2E0), SceneStyle());
        GradientFill(
            cr, [=](cairo_t* q) { Ellipse(q, cx, cy, 22, 22); }, Hex(0x05061A), Hex(0x1A1440));
        Dice stars("porthole" + std::to_string(i));
        SetRgb(cr, Hex(0xFFFFFF), 0.8);
        for (int k = 0; k < 5; ++k)
            Ellipse(cr, cx + stars.Range(-14, 14), cy + stars.Range(-14, 14), 1, 1);
        cairo_fill(cr);
    }
    const StorySubject& lamps = FindStorySubject("saucer_reveal.png", "bright lights");
    for (int i = 0; i < 7; ++i) {
        const double x = lamps.mX + (i + 0.5) * lamps.mW / 7, y = lamps.mY + lamps.mH / 2;
        Glow(cr, x, y, 6, lamps.mH * 0.9, Hex(0xFFE066), 0.9);
        Body(
            cr, [=](cairo_t* q) { Ellipse(q, x, y, 9, 6); }, Hex(0xFFF27A), SceneStyle(0.2));
    }
    Ground(cr, w, h * 0.74, h * 0.26, Hex(0x7AD0E8));
}

// Nell and Tozzlebot standing in the saucer's hall beside the long coat.
void SaucerArrival(cairo_t* cr, double w, double h)
{
    SaucerHall(cr, w, h);
    StoryFigure(cr, "longcoat", "n", w / 2, h * 0.93, 90);
    StoryTozzlebot(cr, kStoryRobotX, kStoryFloorY, kStoryLeadHeight, true);
    Nell(cr, "l", kStoryNellX, kStoryFloorY, kStoryLeadHeight);
}

// One of the three critics standing, small, with its feet at (x, floor).
void StandingCritic(cairo_t* cr, double x, double floor, const Rgb& suit, const char* look)
{
    constexpr double kScale = 0.42;
    cairo_save(cr);
    cairo_translate(cr, x, floor);
    cairo_scale(cr, kScale, kScale);
    Critic(cr, 0, -200, suit, 44);
    cairo_translate(cr, -32, -214);
    CriticEyes(cr, Cell{64, 28, 0, 4}, look);
    cairo_restore(cr);
}

// The long coat fallen away: it lies empty on the floor, and three small
// green critics stand where its wearer stood.
void SaucerReveal(cairo_t* cr, double w, double h)
{
    SaucerHall(cr, w, h);
    const double floor = h * 0.93;
    StandingCritic(cr, w / 2 - 56, floor - 6, Hex(0xE0402A), "left");
    StandingCritic(cr, w / 2 + 56, floor - 6, Hex(0xF0B020), "right");
    StandingCritic(cr, w / 2, floor, Hex(0x3A8AE0), "center");
    const StorySubject& coat = FindStorySubject("saucer_reveal.png", "long coat");
    auto heap = [=](cairo_t* q) {
        cairo_move_to(q, coat.mX, coat.mY + coat.mH);
        cairo_curve_to(q, coat.mX + 8, coat.mY + 4, coat.mX + coat.mW * 0.4, coat.mY, coat.mX + coat.mW * 0.55,
                       coat.mY + coat.mH * 0.35);
        cairo_curve_to(q, coat.mX + coat.mW * 0.75, coat.mY + 2, coat.mX + coat.mW - 4, coat.mY + 8, coat.mX + coat.mW,
                       coat.mY + coat.mH);
        cairo_close_path(q);
    };
    Body(cr, heap, Hex(0x7A5A3A), SceneStyle());
    // The hat that topped it, dropped on the coat.
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, coat.mX + coat.mW * 0.3, coat.mY + coat.mH * 0.45, 14, 4); }, Hex(0x3A2A1A),
        SceneStyle(0));
    StoryTozzlebot(cr, kStoryRobotX, kStoryFloorY, kStoryLeadHeight, true);
    Nell(cr, "l", kStoryNellX, kStoryFloorY, kStoryLeadHeight);
}

// The panel of a scene word.
// A smaller copy of a panel (the credits show them whole at about half size)
// is composed at the panel's size (panelw x panelh) and scaled into its cell.
void StoryPanel(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string scene = r.Str("scene");
    const double w = r.Num("panelw", c.w), h = r.Num("panelh", c.h);
    cairo_scale(cr, c.w / w, c.h / h);
    if (scene == "diner_closed") {
        DinerClosed(cr, w, h);
    } else if (scene == "diner_kitchen") {
        DinerKitchenScene(cr, w, h);
    } else if (scene == "office") {
        BackOfficeScene(cr, w, h, r.Num("clockx", 324), r.Num("clocky", 43));
    } else if (scene == "diner_open") {
        DinerOpen(cr, w, h);
    } else if (scene == "van_road") {
        VanRoad(cr, w, h);
    } else if (scene == "diner_night") {
        DinerNight(cr, w, h);
    } else if (scene == "saucer_sky") {
        SaucerSky(cr, w, h);
    } else if (scene == "saucer_arrival") {
        SaucerArrival(cr, w, h);
    } else if (scene == "saucer_reveal") {
        SaucerReveal(cr, w, h);
    } else if (const Place* p = FindPlace(scene)) {
        PlacePanel(cr, *p, w, h);
    } else {
        r.Fail("unknown story scene '" + scene + "'");
    }
}

// The story's interface pictures and the ending's pieces (part=...).
void StoryPart(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const std::string part = r.Str("part");
    if (part == "bubble") {
        // A 3 x 3 box: 16-pixel corners hold the whole rounded corner.
        auto p = [=](cairo_t* q) { RoundRect(q, 1.5, 1.5, c.w - 3, c.h - 3, 12); };
        SetRgb(cr, kBubble);
        p(cr);
        cairo_fill(cr);
        Stroke(cr, p, kInk, 2.5);
    } else if (part == "pointer") {
        // A tail whose base (the side it joins the bubble by) is white over
        // the bubble's edge, outlined on its two free sides only.
        const std::string dir = r.Str("dir");
        cairo_save(cr);
        if (dir != "down") {
            const double turn = dir == "up" ? M_PI : dir == "left" ? M_PI / 2 : -M_PI / 2;
            cairo_translate(cr, c.w / 2, c.h / 2);
            cairo_rotate(cr, turn);
            const bool side = dir != "up";
            cairo_translate(cr, -(side ? c.h : c.w) / 2, -(side ? c.w : c.h) / 2);
        }
        const bool side = dir == "left" || dir == "right";
        const double w = side ? c.h : c.w, h = side ? c.w : c.h;
        // The tip stops short of the far edge: only the base side joins the bubble.
        cairo_move_to(cr, 2, 0);
        cairo_line_to(cr, w * 0.5, h - 3);
        cairo_line_to(cr, w - 2, 0);
        cairo_close_path(cr);
        SetRgb(cr, kBubble);
        cairo_fill(cr);
        cairo_move_to(cr, 3, 9);
        cairo_line_to(cr, w * 0.5, h - 3);
        cairo_line_to(cr, w - 3, 9);
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetRgb(cr, kInk);
        cairo_stroke(cr);
        cairo_restore(cr);
    } else if (part == "hand") {
        // A clock hand pointing up; it turns about its bottom centre.
        Body(
            cr,
            [=](cairo_t* q) {
                // A pixel clear of each edge; the pivot stays at the bottom centre.
                cairo_move_to(q, c.w / 2, 1);
                cairo_line_to(q, c.w - 1, c.h * 0.3);
                cairo_line_to(q, c.w * 0.7, c.h - 1);
                cairo_line_to(q, c.w * 0.3, c.h - 1);
                cairo_line_to(q, 1, c.h * 0.3);
                cairo_close_path(q);
            },
            kInk,
            [] {
                BodyStyle s;
                s.outline = 0;
                s.shadow = 0;
                return s;
            }());
    } else if (part == "bridge") {
        Bridge(cr, r, c);
    } else if (part == "space") {
        Space(cr, c);
    } else if (part == "porthole") {
        Porthole(cr, c);
    } else if (part == "eyes") {
        CriticEyes(cr, c, r.Str("look"));
    } else if (part == "mouth") {
        CriticMouth(cr, c, r.Str("look"));
    } else if (part == "cast") {
        CriticsCast(cr, r, c);
    } else {
        r.Fail("unknown story part '" + part + "'");
    }
}

} // namespace

// The customer figure is 132 units tall with its feet at 128.
void StoryFigure(cairo_t* cr, const std::string& who, const std::string& mood, double cx, double bottom, double height)
{
    const double scale = height / 132.0;
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    cairo_scale(cr, scale, scale);
    DrawCustomerFigure(cr, who, mood, -43, -128, 86, 128, 0.2);
    cairo_restore(cr);
}

void StoryTozzlebot(cairo_t* cr, double cx, double bottom, double height, bool lit)
{
    const double s = height / 150.0;
    const BodyStyle style = SceneStyle(0.3);
    // Treads.
    Body(
        cr, [=](cairo_t* q) { RoundRect(q, cx - 40 * s, bottom - 22 * s, 80 * s, 22 * s, 10 * s); }, Hex(0x3A3A44),
        style);
    for (int i = 0; i < 4; ++i) {
        const double wx = cx - 28 * s + i * 18.5 * s;
        Body(
            cr, [=](cairo_t* q) { Ellipse(q, wx, bottom - 11 * s, 6 * s, 6 * s); }, Hex(0x8A929A), SceneStyle(0));
    }
    // Arms behind the body, claws forward.
    for (int side = -1; side <= 1; side += 2) {
        const double sx = cx + side * 34 * s, sy = bottom - 88 * s;
        const double ex = cx + side * 50 * s, ey = bottom - 52 * s;
        Stroke(
            cr,
            [=](cairo_t* q) {
                cairo_move_to(q, sx, sy);
                cairo_line_to(q, ex, ey);
            },
            Hex(0x2A323A), 11 * s);
        Stroke(
            cr,
            [=](cairo_t* q) {
                cairo_move_to(q, sx, sy);
                cairo_line_to(q, ex, ey);
            },
            Hex(0xB8C2CC), 7 * s);
        Body(
            cr, [=](cairo_t* q) { Ellipse(q, ex, ey + 4 * s, 7 * s, 6 * s); }, Hex(0x8A929A), SceneStyle(0));
    }
    // Body with a control panel.
    Body(
        cr, [=](cairo_t* q) { RoundRect(q, cx - 34 * s, bottom - 96 * s, 68 * s, 76 * s, 12 * s); }, kRobot, style);
    Body(
        cr, [=](cairo_t* q) { RoundRect(q, cx - 20 * s, bottom - 78 * s, 40 * s, 26 * s, 4 * s); }, Hex(0x2A3A4A),
        SceneStyle(0));
    const unsigned lights[] = {0xFF5A3A, 0xFFD23C, 0x5AD05A};
    for (int i = 0; i < 3; ++i) {
        Ellipse(cr, cx - 11 * s + i * 11 * s, bottom - 65 * s, 3.5 * s, 3.5 * s);
        SetRgb(cr, lit ? Hex(lights[i]) : Shade(Hex(lights[i]), -0.6));
        cairo_fill(cr);
    }
    // Neck, head with the chrome face, antenna.
    Body(
        cr, [=](cairo_t* q) { cairo_rectangle(q, cx - 8 * s, bottom - 104 * s, 16 * s, 10 * s); }, Hex(0x6A7682),
        style);
    Stroke(
        cr,
        [=](cairo_t* q) {
            cairo_move_to(q, cx, bottom - 140 * s);
            cairo_line_to(q, cx, bottom - 150 * s + 4 * s);
        },
        Hex(0x2A323A), 2.5 * s);
    Body(
        cr, [=](cairo_t* q) { Ellipse(q, cx, bottom - 146 * s, 4.5 * s, 4.5 * s); },
        lit ? Hex(0xFF4A3A) : Hex(0x8A3A3A), SceneStyle(0));
    Body(
        cr, [=](cairo_t* q) { RoundRect(q, cx - 32 * s, bottom - 142 * s, 64 * s, 40 * s, 12 * s); }, kRobot, style);
    auto face = [=](cairo_t* q) { RoundRect(q, cx - 25 * s, bottom - 136 * s, 50 * s, 28 * s, 8 * s); };
    GradientFill(cr, face, Hex(0xF0F4F8), Hex(0x9AA4B0));
    Stroke(cr, face, Hex(0x3A424A), 1.5 * s);
    RobotEyes(cr, cx, bottom - 122 * s, s, lit);
}

void StoryStars(cairo_t* cr, double w, double h, const std::string& seed)
{
    Dice dice(seed);
    for (int i = 0; i < 60; ++i) {
        const double x = dice.Range(0, w), y = dice.Range(0, h), r = dice.Range(0.6, 1.8);
        Ellipse(cr, x, y, r, r);
        SetRgb(cr, Hex(0xFFFFF0), dice.Range(0.5, 1.0));
        cairo_fill(cr);
    }
}

void AddStoryKinds(KindMap& kinds)
{
    kinds["story"] = StoryPanel;
    kinds["storypart"] = StoryPart;
}

} // namespace ArtGen

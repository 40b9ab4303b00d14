// The kitchens of the eight restaurants as the board draws them (800 x 600).
// The machines of the three kitchens stand over most of the wall and the
// customers over the counter, so each room puts its look where no machine
// ever stands (RoomLayout): its name board beside the tip meter, below its robot, and a
// window with the place's view (indoors) or the place's landmark over the
// railing (out of doors) above the belt's top run; a counter of the place's
// own make runs along the bottom. The three open-air places (boardwalk, big
// top, tiki hut) have sky over their top, where the board's cloud strips
// drift across the whole width. Everything hangs from the ceiling, a nail or
// a bracket, or stands on something.
#include "Places.h"
#include "RoomLayout.h"
#include "SceneParts.h"

#include <cmath>
#include <functional>
#include <vector>

namespace ArtGen {

namespace {

constexpr double kWallH = 252;      // wall above, floor below
constexpr double kCounterTop = 455; // the counter's top edge

enum Style { kDiner, kBoardwalk, kSaloon, kCity, kCircus, kSportsBar, kTiki, kPagoda };

bool OpenAir(const Place& p)
{
    return p.roofStyle == kBoardwalk || p.roofStyle == kCircus || p.roofStyle == kTiki;
}

void Nail(cairo_t* cr, double x, double y)
{
    Body(cr, [=](cairo_t* q) { Ellipse(q, x, y, 3, 3); }, Hex(0x9A9A9A), SceneStyle(0));
}

// A sign with words: hung from the ceiling on two chains, or bolted on.
void WallSign(cairo_t* cr, double x, double y, double w, double h, const std::string& text, const Rgb& board,
              const Rgb& ink, bool hung)
{
    if (hung)
        for (double cx : {x + w * 0.15, x + w * 0.85})
            Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx, 0); cairo_line_to(q, cx, y + 4); }, Hex(0x5A5A5A), 2);
    Body(cr, [=](cairo_t* q) { RoundRect(q, x, y, w, h, 6); }, board, SceneStyle(0.35));
    Stroke(cr, [=](cairo_t* q) { RoundRect(q, x + 4, y + 4, w - 8, h - 8, 4); }, Shade(board, 0.35), 1.5, 0.8);
    TextStyle t;
    t.size = FitSize(cr, text, h * 0.55, w - 20);
    t.fill = ink;
    t.outline = Shade(board, -0.6);
    t.outlineWidth = 1.5;
    Label(cr, text, x + w / 2, y + h / 2, t);
    if (!hung)
        for (double bx : {x + 7, x + w - 7})
            Nail(cr, bx, y + h / 2);
}

// --- The view out of the window ---

void Hills(cairo_t* cr, double x, double y, double w, double h, const Rgb& c, double phase)
{
    GradientFill(cr, [=](cairo_t* q) {
        cairo_move_to(q, x, y + h);
        for (int i = 0; i <= 20; ++i) {
            const double t = i / 20.0;
            cairo_line_to(q, x + w * t, y + h * (0.45 + 0.25 * std::sin(t * 6 + phase)));
        }
        cairo_line_to(q, x + w, y + h);
        cairo_close_path(q);
    }, Shade(c, 0.1), Shade(c, -0.2));
}

void Block(cairo_t* cr, double x, double y, double w, double h, const Rgb& c)
{
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x, y, w, h); }, c, Shade(c, -0.2));
}

void LitWindows(cairo_t* cr, double x, double y, double w, double h, const std::string& seed)
{
    Dice d(seed);
    for (double wy = y + 5; wy < y + h - 6; wy += 9)
        for (double wx = x + 4; wx < x + w - 5; wx += 8)
            if (d.Next() < 0.6) {
                cairo_rectangle(cr, wx, wy, 4, 5);
                SetRgb(cr, Hex(0xFFE68A), 0.85);
                cairo_fill(cr);
            }
}

void Cactus(cairo_t* cr, double x, double base, double h)
{
    Body(cr, [=](cairo_t* q) {
        RoundRect(q, x - 4, base - h, 8, h, 4);
        RoundRect(q, x - 13, base - h * 0.7, 6, h * 0.35, 3);
        RoundRect(q, x - 13, base - h * 0.42, 12, 5, 2);
        RoundRect(q, x + 7, base - h * 0.85, 6, h * 0.4, 3);
        RoundRect(q, x + 1, base - h * 0.5, 12, 5, 2);
    }, Hex(0x4A9A4A), SceneStyle(0));
}

void Sea(cairo_t* cr, double x, double y, double w, double h)
{
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x, y, w, h); }, Hex(0x3AA8E0), Hex(0x1A78B8));
    SetRgb(cr, Hex(0xFFFFFF), 0.5);
    Dice d("sea" + std::to_string(int(x)));
    for (int i = 0; i < int(w / 25); ++i) {
        cairo_rectangle(cr, x + d.Range(0, w - 14), y + d.Range(4, h - 4), d.Range(6, 14), 1.5);
    }
    cairo_fill(cr);
}

// --- The open-air places: sky, their sight and a low wall ---

void Palm(cairo_t* cr, double x, double base, double h, double lean)
{
    Stroke(cr, [=](cairo_t* q) {
        cairo_move_to(q, x, base);
        cairo_curve_to(q, x + lean * 0.3, base - h * 0.5, x + lean * 0.8, base - h * 0.8, x + lean, base - h);
    }, Hex(0x8A5A2A), 9);
    const double tx = x + lean, ty = base - h;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI * (1.05 + i * 0.19);
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, tx, ty);
            cairo_curve_to(q, tx + std::cos(a - 0.25) * 40, ty + std::sin(a - 0.25) * 30, tx + std::cos(a) * 60,
                           ty + std::sin(a) * 20 + 14, tx + std::cos(a) * 66, ty + std::sin(a) * 20 + 22);
            cairo_curve_to(q, tx + std::cos(a) * 40, ty + std::sin(a) * 24 + 8, tx + std::cos(a + 0.2) * 20, ty + 6, tx, ty);
            cairo_close_path(q);
        }, Hex(0x3AA03A), SceneStyle(0.1));
    }
}

void FerrisWheel(cairo_t* cr, double cx, double cy, double r)
{
    Stroke(cr, [=](cairo_t* q) {
        cairo_move_to(q, cx - r * 0.6, cy + r * 1.15);
        cairo_line_to(q, cx, cy);
        cairo_line_to(q, cx + r * 0.6, cy + r * 1.15);
    }, Hex(0x6A7A9A), 4);
    Stroke(cr, [=](cairo_t* q) {
        Ellipse(q, cx, cy, r, r);
        for (int i = 0; i < 8; ++i) {
            cairo_move_to(q, cx, cy);
            cairo_line_to(q, cx + std::cos(i * M_PI / 4) * r, cy + std::sin(i * M_PI / 4) * r);
        }
    }, Hex(0xF4F4F4), 2.5);
    static const unsigned kCars[] = {0xFF8A3A, 0x2A7AC0, 0xFFD23C, 0xE0402A};
    for (int i = 0; i < 8; ++i) {
        const double gx = cx + std::cos(i * M_PI / 4) * r, gy = cy + std::sin(i * M_PI / 4) * r;
        Body(cr, [=](cairo_t* q) { RoundRect(q, gx - 6, gy, 12, 9, 3); }, Hex(kCars[i % 4]), SceneStyle(0));
    }
}

void BigTop(cairo_t* cr, double cx, double base, double w, double h)
{
    auto tent = [=](cairo_t* q) {
        cairo_move_to(q, cx - w / 2, base);
        cairo_curve_to(q, cx - w * 0.35, base - h * 0.45, cx - w * 0.1, base - h * 0.8, cx, base - h);
        cairo_curve_to(q, cx + w * 0.1, base - h * 0.8, cx + w * 0.35, base - h * 0.45, cx + w / 2, base);
        cairo_close_path(q);
    };
    Body(cr, tent, Hex(0xF6F0E6), SceneStyle(0.2));
    cairo_save(cr);
    tent(cr);
    cairo_clip(cr);
    SetRgb(cr, Hex(0xE0302A), 0.9);
    for (int i = 0; i < 8; i += 2) {
        cairo_move_to(cr, cx, base - h);
        cairo_line_to(cr, cx - w / 2 + w * i / 8, base);
        cairo_line_to(cr, cx - w / 2 + w * (i + 1) / 8, base);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx, base - h); cairo_line_to(q, cx, base - h - 16); }, Hex(0x5A4A3A), 2);
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, cx, base - h - 16);
        cairo_line_to(q, cx + 14, base - h - 12);
        cairo_line_to(q, cx, base - h - 8);
        cairo_close_path(q);
    }, Hex(0xFFD020), SceneStyle(0));
}

// What a place sees out of its window, painted into the box.
void View(cairo_t* cr, const Place& p, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x, y, w, h); }, Shade(p.sky, -0.12), Shade(p.sky, 0.4));
    const double base = y + h; // the bottom of the view
    switch (p.roofStyle) {
    case kDiner: // the highway through green hills, a tree and a road sign
        Hills(cr, x, base - 60, w, 60, Hex(0x7AC05A), 0.5);
        GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x, base - 18, w, 18); }, Hex(0x6A6A72), Hex(0x4A4A52));
        SetRgb(cr, Hex(0xFFE060));
        for (double sx = x + 4; sx < x + w; sx += 26)
            cairo_rectangle(cr, sx, base - 10, 12, 2);
        cairo_fill(cr);
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, x + w * 0.2 - 2, base - 46, 4, 28); }, Hex(0x7A5A3A), SceneStyle(0));
        Body(cr, [=](cairo_t* q) { Ellipse(q, x + w * 0.2, base - 50, 14, 12); }, Hex(0x3A8A3A), SceneStyle(0));
        break;
    case kSaloon: // desert mesas and a cactus
        Block(cr, x + w * 0.5, base - 52, w * 0.3, 52, Hex(0xC86A3A));
        Block(cr, x + w * 0.05, base - 38, w * 0.22, 38, Hex(0xB85A32));
        GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x, base - 16, w, 16); }, Hex(0xE8C080), Hex(0xD0A060));
        Cactus(cr, x + w * 0.38, base - 6, 34);
        break;
    case kCity: // the skyline with lit windows
        for (int i = 0; i < 6; ++i) {
            const double bw = w / 6 + 4, bh = 30 + (i * 23 % 40);
            const double bx = x + i * w / 6 - 2;
            Block(cr, bx, base - bh, bw - 3, bh, Mix(Hex(0x4A5A7E), Hex(0x7A8AB0), (i % 3) / 3.0));
            LitWindows(cr, bx, base - bh, bw - 3, bh, "city" + std::to_string(i));
        }
        break;
    case kSportsBar: // the stadium: stands, floodlights and the green pitch
        GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x, base - 48, w, 30); }, Hex(0x8A8AA0), Hex(0x5A5A70));
        for (int row = 0; row < 3; ++row)
            Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, x, base - 42 + row * 9); cairo_line_to(q, x + w, base - 42 + row * 9); },
                   Hex(0xD83A30), 2, 0.6);
        GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x, base - 18, w, 18); }, Hex(0x5AC05A), Hex(0x3A9A3A));
        for (double lx : {x + 22, x + w - 22}) {
            Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, lx, base - 48); cairo_line_to(q, lx, base - 84); }, Hex(0x5A5A6A), 3);
            Body(cr, [=](cairo_t* q) { RoundRect(q, lx - 12, base - 94, 24, 12, 2); }, Hex(0xFFF4B0), SceneStyle(0));
        }
        break;
    case kBoardwalk: // the sea and the Ferris wheel on the pier
        Sea(cr, x, base - h * 0.45, w, h * 0.45);
        FerrisWheel(cr, x + w * 0.5, y + h * 0.42, h * 0.3);
        break;
    case kCircus: // the big top on the green
        GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x, base - h * 0.3, w, h * 0.3); }, Hex(0x8AD06A), Hex(0x5AA048));
        BigTop(cr, x + w * 0.5, base - 4, w * 0.7, h * 0.55);
        break;
    case kTiki: // the beach, the sea and a palm
        Sea(cr, x, base - h * 0.55, w, h * 0.3);
        GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, x, base - h * 0.25, w, h * 0.25); }, Hex(0xF4E0B0), Hex(0xE0C890));
        Palm(cr, x + w * 0.3, base - 2, h * 0.75, 8);
        break;
    default: // pagoda: blue mountains, a pagoda on a hill and blossom
        Hills(cr, x, base - 70, w, 70, Hex(0x8A9AC8), 2.0);
        Hills(cr, x, base - 40, w, 40, Hex(0x7AB07A), 4.0);
        for (int tier = 0; tier < 3; ++tier) {
            const double ty = base - 30 - tier * 11, tw = 34 - tier * 8, px = x + w * 0.7;
            Body(cr, [=](cairo_t* q) { cairo_rectangle(q, px - tw * 0.3, ty, tw * 0.6, 11); }, Hex(0xC8282A), SceneStyle(0));
            Body(cr, [=](cairo_t* q) {
                cairo_move_to(q, px - tw / 2, ty + 2);
                cairo_line_to(q, px + tw / 2, ty + 2);
                cairo_line_to(q, px + tw * 0.3, ty - 4);
                cairo_line_to(q, px - tw * 0.3, ty - 4);
                cairo_close_path(q);
            }, Hex(0x3A2A2A), SceneStyle(0));
        }
        Dice d("blossom");
        for (int i = 0; i < 16; ++i) {
            const double bx = x + d.Range(0, w * 0.3), by = base - d.Range(20, 60);
            Ellipse(cr, bx, by, 4, 4);
            SetRgb(cr, Hex(0xF8B0C8), 0.9);
            cairo_fill(cr);
        }
        break;
    }
    cairo_restore(cr);
}

// A post from the floor up to y with a round cap.
void Post(cairo_t* cr, double x, double top, const Rgb& c)
{
    Body(cr, [=](cairo_t* q) { cairo_rectangle(q, x - 7, top, 14, kWallH - top); }, c, SceneStyle(0.3));
    Body(cr, [=](cairo_t* q) { Ellipse(q, x, top - 4, 10, 8); }, Shade(c, 0.1), SceneStyle(0.2));
}

void OpenAirBack(cairo_t* cr, const Place& p, double w)
{
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, kWallH); }, Shade(p.sky, -0.15), Shade(p.sky, 0.45));
    if (p.roofStyle == kCircus) {
        GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 150, w, 80); }, Hex(0x8AD06A), Hex(0x5AA048));
        return;
    }
    Sea(cr, 0, 128, w, 60);
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 188, w, 50); }, Hex(0xF4E0B0), Hex(0xE0C890));
}

// The low wall the open-air places stand behind.
void LowWall(cairo_t* cr, const Place& p, double w)
{
    const double top = p.roofStyle == kTiki ? 176 : 186;
    if (p.roofStyle == kBoardwalk) {
        // A white railing: a top rail on balusters.
        for (double x = 10; x < w; x += 24)
            Body(cr, [=](cairo_t* q) { cairo_rectangle(q, x, top + 8, 8, kWallH - top - 8); }, Hex(0xF4F4F4), SceneStyle(0.2));
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, -4, top, w + 8, 10); }, Hex(0xF4F4F4), SceneStyle(0.3));
        return;
    }
    if (p.roofStyle == kTiki) {
        for (double x = 0; x < w; x += 22)
            Body(cr, [=](cairo_t* q) { RoundRect(q, x, top, 20, kWallH - top, 6); }, Hex(0xD8B060), SceneStyle(0.15));
        return;
    }
    // The big top's fence: red and white boards.
    for (double x = 0; x < w; x += 28)
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, x + 2, top + 8);
            cairo_line_to(q, x + 13, top);
            cairo_line_to(q, x + 24, top + 8);
            cairo_line_to(q, x + 24, kWallH);
            cairo_line_to(q, x + 2, kWallH);
            cairo_close_path(q);
        }, int(x / 28) % 2 ? Hex(0xF6F0E6) : Hex(0xE0302A), SceneStyle(0.2));
}

// --- Each place's wall ---

using RoomLayout::kNameBoard;
using RoomLayout::kOutlook;

// The place's view in a frame at the outlook: a window indoors, a framed
// picture of the place's landmark hung on the railing or fence out of doors.
void Outlook(cairo_t* cr, const Place& p, const Rgb& wood)
{
    constexpr double kBorder = 8;
    View(cr, p, kOutlook.x + kBorder, kOutlook.y + kBorder, kOutlook.w - 2 * kBorder, kOutlook.h - 2 * kBorder);
    DrawWindowFrame(cr, kOutlook.x, kOutlook.y, kOutlook.w, kOutlook.h, wood, kBorder, 4);
}

void NameBoard(cairo_t* cr, const Place& p, const Rgb& board, const Rgb& ink)
{
    WallSign(cr, kNameBoard.x, kNameBoard.y, kNameBoard.w, kNameBoard.h, p.title, board, ink, false);
}

// Each place's name board colours and the wood of its window.
struct WallLook {
    Rgb board, ink, wood;
};

WallLook WallLookOf(const Place& p)
{
    switch (p.roofStyle) {
    case kDiner: return {p.roof, Hex(0xFFF4C0), Hex(0xF4EEE0)};
    case kBoardwalk: return {p.trim, Hex(0xFFFFFF), Hex(0xF4F4F4)};
    case kSaloon: return {Hex(0x6A3A1A), p.trim, Hex(0x8A5430)};
    case kCity: return {Hex(0x2A2A3A), p.trim, Hex(0xD8D4CC)};
    case kCircus: return {p.roof, Hex(0xFFF4C0), Hex(0xFFD020)};
    case kSportsBar: return {p.roof, p.trim, Hex(0xF4F4F4)};
    case kTiki: return {p.trim, Hex(0xFFF4C0), Hex(0x8A5A2A)};
    default: return {p.roof, p.trim, Hex(0x3A2A2A)};
    }
}

// The open-air places' posts at both ends of their railing or fence.
void Posts(cairo_t* cr, const Place& p)
{
    const Rgb post = p.roofStyle == kBoardwalk ? Hex(0xF4F4F4) : p.roofStyle == kCircus ? Hex(0xFFD020) : Hex(0x8A5A2A);
    Post(cr, 22, 96, post);
    Post(cr, 778, 96, post);
}

void WallDecoration(cairo_t* cr, const Place& p)
{
    if (OpenAir(p))
        Posts(cr, p);
    const WallLook look = WallLookOf(p);
    Outlook(cr, p, look.wood);
    NameBoard(cr, p, look.board, look.ink);
}

// --- The counter the customers stand at ---

struct CounterLook {
    Rgb top, front;
    int panels;   // raised panels across the front; 0 for none
    Rgb stripe;   // a band along the front under the top
    bool stripes; // vertical stripes of the stripe colour
};

CounterLook LookOf(const Place& p)
{
    switch (p.roofStyle) {
    case kDiner: return {Hex(0xE8ECF0), Hex(0xD8342C), 0, Hex(0xC8D0D8), false};
    case kBoardwalk: return {Hex(0xE8D0A0), Hex(0x2A7AC0), 0, Hex(0xF4F4F4), true};
    case kSaloon: return {Hex(0x6A3A1A), Hex(0x8A5430), 6, Hex(0xD8A840), false};
    case kCity: return {Hex(0xECEAE6), Hex(0x4A3A3A), 8, Hex(0xFFD440), false};
    case kCircus: return {Hex(0xFFD020), Hex(0xE0302A), 0, Hex(0xF6F0E6), true};
    case kSportsBar: return {Hex(0x4A2A1A), Hex(0x2A4A8E), 5, Hex(0xFF8A1A), false};
    case kTiki: return {Hex(0xE8C888), Hex(0xC8A040), 0, Hex(0x8A6A2A), true};
    default: return {Hex(0x2A2A2A), Hex(0xC8282A), 6, Hex(0xE8B030), false};
    }
}

void Counter(cairo_t* cr, const Place& p, double w, double h)
{
    const CounterLook look = LookOf(p);
    const double front = kCounterTop + 18;
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, front, w, h - front); }, look.front, Shade(look.front, -0.3));
    if (look.stripes) {
        SetRgb(cr, look.stripe, 0.8);
        for (double x = 0; x < w; x += 50)
            cairo_rectangle(cr, x, front, 25, h - front);
        cairo_fill(cr);
    }
    for (int i = 0; i < look.panels; ++i) {
        const double pw = w / look.panels;
        Stroke(cr, [=](cairo_t* q) { RoundRect(q, i * pw + 10, front + 22, pw - 20, h - front - 34, 4); }, Shade(look.front, -0.45), 3);
        Stroke(cr, [=](cairo_t* q) { RoundRect(q, i * pw + 12, front + 24, pw - 20, h - front - 34, 4); }, Shade(look.front, 0.2), 1, 0.6);
    }
    Body(cr, [=](cairo_t* q) { cairo_rectangle(q, -4, front, w + 8, 9); }, look.stripe, SceneStyle(0));
    if (p.roofStyle == kSaloon)
        Body(cr, [=](cairo_t* q) { cairo_rectangle(q, -4, h - 26, w + 8, 7); }, Hex(0xD8A840), SceneStyle(0.3));
    // The top, a little deeper than the front, lit along its edge.
    Body(cr, [=](cairo_t* q) { cairo_rectangle(q, -4, kCounterTop, w + 8, 20); }, look.top, SceneStyle(0.45));
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, 0, kCounterTop + 3); cairo_line_to(q, w, kCounterTop + 3); }, Hex(0xFFFFFF), 2, 0.5);
}

void Shadows(cairo_t* cr, double w, double h)
{
    // A shadow where the wall meets the floor, and soft light from above.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, kWallH, 0, kWallH + 40);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, kWallH, w, 40);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_pattern_t* light = cairo_pattern_create_radial(w * 0.45, -h * 0.1, 10, w * 0.45, -h * 0.1, h * 1.1);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 0.9, 0.14);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0.1, 0.14);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
}

void IndoorWall(cairo_t* cr, const Place& p, double w)
{
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, 0, 0, w, kWallH); }, Shade(p.wall, 0.12), Shade(p.wall, -0.1));
    // The pagoda's lanterns and the sports bar's pennants would hang behind
    // the machines: those two walls keep a plain paint.
    if (p.roofStyle != kPagoda && p.roofStyle != kSportsBar)
        WallMotif(cr, p, w, kWallH);
    Body(cr, [=](cairo_t* q) { cairo_rectangle(q, -4, kWallH - 26, w + 8, 26); }, p.trim, SceneStyle(0.3));
}

} // namespace

void DrawWindowFrame(cairo_t* cr, double x, double y, double w, double h, const Rgb& wood, double border, double bar)
{
    const double b = border;
    auto frame = [=](cairo_t* q) {
        cairo_rectangle(q, x, y, w, h);
        cairo_rectangle(q, x + b, y + b, w - 2 * b, h - 2 * b);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Body(cr, frame, wood, SceneStyle(0.25));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The glazing bars and the sill.
    Body(cr, [=](cairo_t* q) {
        cairo_rectangle(q, x + w / 2 - bar / 2, y + b, bar, h - 2 * b);
        cairo_rectangle(q, x + b, y + h * 0.42 - bar / 2, w - 2 * b, bar);
    }, wood, SceneStyle(0.15));
    Body(cr, [=](cairo_t* q) { cairo_rectangle(q, x + 1, y + h - b + 2, w - 2, b - 3); }, Shade(wood, -0.12), SceneStyle(0.2));
    Stroke(cr, [=](cairo_t* q) { cairo_rectangle(q, x + b, y + b, w - 2 * b, h - 2 * b); }, Shade(wood, -0.5), 1.5);
}

void DrawKitchenRoom(cairo_t* cr, const Place& p, double w, double h)
{
    if (OpenAir(p)) {
        OpenAirBack(cr, p, w);
        LowWall(cr, p, w);
    } else {
        IndoorWall(cr, p, w);
    }
    Floor(cr, p, kWallH, w, kCounterTop - kWallH);
    WallDecoration(cr, p);
    Counter(cr, p, w, h);
    Shadows(cr, w, h);
}

} // namespace ArtGen

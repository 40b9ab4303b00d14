// The drink, dessert and condiment machines, each in a shape of its own so
// that a player tells them apart without reading a word: a soda fountain, a
// bubbler under a lime wheel, a glass globe, a juice tank, a milk carton, a
// coffee urn, three soft-serve machines, a fudge warmer, a tomato, a squeeze
// bottle, a jar, a maple jug, a gravy boat and a cream can; the three cabinets
// of the fryer, cereal and soup rows and the ice-cream tank; the counter unit
// under the fudge warmer and the shake mixer.
//
// Each machine stands in its picture where the kitchen layout puts its
// nozzle, pour and platform: bodies keep clear of the neighbour that is drawn
// over them, and room for the drop shadow is left on the right and below.
#include "FoodShapes.h"
#include "MachineParts.h"

#include <algorithm>
#include <cmath>

namespace ArtGen {

namespace {

// A machine's right and bottom limits: the drop shadow falls inside the picture.
double LookRight(const Cell& c) { return c.w - 7; }
double LookBottom(const Cell& c) { return c.h - 9; }

// A glass window or tank holding a liquid up from surface, with bubbles.
void LookTank(cairo_t* cr, const PathFn& glass, const Rgb& liquid, double surface, int bubbles, const Recipe& r)
{
    GradientFill(cr, glass, Hex(0xE8F4FF), Hex(0xB0C8DC));
    cairo_save(cr);
    cairo_new_path(cr);
    glass(cr);
    cairo_clip(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    auto fluid = [=](cairo_t* q) { cairo_rectangle(q, x1, surface, x2 - x1, y2 - surface); };
    GradientFill(cr, fluid, Shade(liquid, 0.15), Shade(liquid, -0.25));
    SetRgb(cr, Shade(liquid, 0.45));
    cairo_rectangle(cr, x1, surface, x2 - x1, 1.5);
    cairo_fill(cr);
    Dice d(r.mId);
    for (int i = 0; i < bubbles; ++i) {
        Ellipse(cr, d.Range(x1 + 3, x2 - 3), d.Range(surface + 3, y2 - 2), 1.3, 1.3);
        SetRgb(cr, Hex(0xFFFFFF), 0.65);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Shine(cr, glass, 0.55);
    Stroke(cr, glass, Hex(0x3A424A), 1.8);
}

std::string LookLabel(const Recipe& r)
{
    std::string label = r.Str("label", "");
    std::replace(label.begin(), label.end(), '_', ' ');
    return label;
}

// A cream plate with the machine's name (its label=, if it has one) in ink
// that reads on it.
void LookPlate(cairo_t* cr, const Recipe& r, double x, double y, double w, double h, const Rgb& tint)
{
    const std::string label = LookLabel(r);
    if (label.empty())
        return;
    auto plate = [=](cairo_t* q) { RoundRect(q, x, y, w, h, 3); };
    GradientFill(cr, plate, Hex(0xFFF8E0), Hex(0xF0E0B0));
    Stroke(cr, plate, Shade(tint, -0.6), 1.4);
    PlateWords(cr, label, x + w / 2, y + h / 2, w - 5, h * 0.72, InkOn(tint, Hex(0xF0E0B0)));
}

// A dark drip grate along a machine's foot, behind the cup.
void LookGrate(cairo_t* cr, double x, double y, double w)
{
    auto tray = [=](cairo_t* q) { RoundRect(q, x, y, w, 6, 2); };
    Body(cr, tray, Hex(0x4A525C), FlatMachinePart());
    SetRgb(cr, Hex(0x22282E));
    for (double gx = x + 3; gx + 2 < x + w - 2; gx += 4)
        cairo_rectangle(cr, gx, y + 1.5, 2, 3);
    cairo_fill(cr);
}

// The cola fountain: a tall tower with its name on the arched crown, over
// the valve, where the tallest cup leaves it in sight.
void LookFountain(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb body = r.Color("color", "8A2A1E"), liquid = r.Color("liquid", "4A2414");
    const double x0 = 4, x1 = LookRight(c), b = LookBottom(c);
    auto tower = [=](cairo_t* q) {
        cairo_move_to(q, x0, b - 4);
        cairo_line_to(q, x0, 24);
        cairo_curve_to(q, x0, 0, x1, 0, x1, 24);
        cairo_line_to(q, x1, b - 4);
        cairo_curve_to(q, x1, b, x1, b, x1 - 4, b);
        cairo_line_to(q, x0 + 4, b);
        cairo_curve_to(q, x0, b, x0, b, x0, b - 4);
        cairo_close_path(q);
    };
    Body(cr, tower, body, MachineStyle());
    for (double sx : {x0 + 2.5, x1 - 5.5})
        Chrome(cr, [=](cairo_t* q) { RoundRect(q, sx, 26, 3, b - 32, 1.5); });
    // A white ribbon inside the crown, seen on both sides of the nozzle.
    Stroke(cr, [=](cairo_t* q) {
        cairo_move_to(q, x0 + 5, 27);
        cairo_curve_to(q, x0 + 5, 7, x1 - 5, 7, x1 - 5, 27);
    }, Hex(0xFFFFFF), 2.5);
    LookTank(cr, [=](cairo_t* q) { RoundRect(q, x0 + 6, 30, x1 - x0 - 12, 56, 5); }, liquid, 40, 8, r);
    LookPlate(cr, r, x0 + 8, 10, x1 - x0 - 16, 11, body);
    LookGrate(cr, x0 + 4, b - 9, x1 - x0 - 8);
}

// A slice of citrus seen face on: rind, flesh and segments.
void LookCitrusWheel(cairo_t* cr, double cx, double cy, double rr, const Rgb& rind, const Rgb& flesh)
{
    Body(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, rr, rr); }, rind, MachineStyle());
    auto inner = [=](cairo_t* q) { Ellipse(q, cx, cy, rr * 0.78, rr * 0.78); };
    GradientFill(cr, inner, Shade(flesh, 0.3), flesh);
    Stroke(cr, [=](cairo_t* q) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            cairo_move_to(q, cx, cy);
            cairo_line_to(q, cx + std::cos(a) * rr * 0.74, cy + std::sin(a) * rr * 0.74);
        }
    }, Shade(flesh, 0.6), 1.2);
    Stroke(cr, inner, Shade(rind, -0.3), 1);
}

// The lemon-lime bubbler: a green cabinet crowned by a lime wheel. It keeps
// clear of the cola tower, which stands over its left part.
void LookBubbler(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb body = r.Color("color", "3AA03A"), liquid = r.Color("liquid", "B8E040");
    const double x0 = 20, x1 = LookRight(c), b = LookBottom(c), mid = (x0 + x1) / 2;
    auto cabinet = [=](cairo_t* q) { RoundRect(q, x0, 24, x1 - x0, b - 24, 8); };
    Body(cr, cabinet, body, MachineStyle());
    LookTank(cr, [=](cairo_t* q) { RoundRect(q, x0 + 5, 34, x1 - x0 - 10, 38, 10); }, liquid, 44, 8, r);
    LookCitrusWheel(cr, mid, 17, 13, Shade(body, -0.1), liquid);
    // A lime leaf on the cabinet under the window.
    auto leaf = [=](cairo_t* q) {
        cairo_move_to(q, mid - 9, 84);
        cairo_curve_to(q, mid - 3, 76, mid + 5, 76, mid + 9, 82);
        cairo_curve_to(q, mid + 3, 89, mid - 5, 89, mid - 9, 84);
        cairo_close_path(q);
    };
    Body(cr, leaf, Shade(liquid, -0.2), FlatMachinePart());
    LookGrate(cr, x0 + 4, b - 9, x1 - x0 - 8);
}

// The orange-soda globe: a round glass bowl of soda on a column.
void LookGlobe(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb body = r.Color("color", "F07A1A"), liquid = r.Color("liquid", "FF7A1A");
    const double x1 = LookRight(c), b = LookBottom(c), mid = (3 + x1) / 2, rr = (x1 - 3) / 2;
    auto column = [=](cairo_t* q) {
        cairo_move_to(q, mid - rr * 0.45, 40);
        cairo_line_to(q, mid + rr * 0.45, 40);
        cairo_line_to(q, x1 - 1, b);
        cairo_line_to(q, 4, b);
        cairo_close_path(q);
    };
    Body(cr, column, body, MachineStyle());
    const double gy = 10 + rr;
    LookTank(cr, [=](cairo_t* q) { Ellipse(q, mid, gy, rr, rr); }, liquid, gy - rr * 0.35, 9, r);
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, mid - rr * 0.55, gy + rr - 3, rr * 1.1, 6, 2); });
    Body(cr, [=](cairo_t* q) { Ellipse(q, mid, 8, 3.5, 3); }, Hex(0x9AA4AE), FlatMachinePart());
    // An orange on the column, with its leaf.
    Body(cr, [=](cairo_t* q) { Ellipse(q, mid, 70, 7.5, 7); }, Hex(0xFF9A20), FlatMachinePart());
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, mid, 63);
        cairo_curve_to(q, mid + 3, 58, mid + 7, 59, mid + 8, 61);
        cairo_curve_to(q, mid + 5, 64, mid + 2, 64, mid, 63);
    }, Hex(0x4AA83A), FlatMachinePart());
    LookGrate(cr, 8, b - 9, x1 - 12);
}

// The juice tank: a square glass tank of orange juice with floating slices,
// on a narrower orange stand.
void LookJuiceTank(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb body = r.Color("color", "F0A020"), liquid = r.Color("liquid", "FF9A1A");
    const double x0 = 4, x1 = LookRight(c), b = LookBottom(c);
    auto stand = [=](cairo_t* q) { RoundRect(q, x0 + 7, 56, x1 - x0 - 14, b - 56, 5); };
    Body(cr, stand, body, MachineStyle());
    auto tank = [=](cairo_t* q) { RoundRect(q, x0, 10, x1 - x0, 50, 5); };
    LookTank(cr, tank, liquid, 20, 0, r);
    for (int i = 0; i < 3; ++i)
        LookCitrusWheel(cr, x0 + 9 + i * (x1 - x0 - 18) / 2, 36 + (i % 2) * 10, 5.5, Hex(0xF08A10), Hex(0xFFC050));
    Shine(cr, tank, 0.4);
    Body(cr, [=](cairo_t* q) { RoundRect(q, x0 - 1, 4, x1 - x0 + 2, 8, 3); }, Hex(0xF4F4F0), FlatMachinePart());
    // The name on the tank's lower left, beside the pour and over the glass.
    LookPlate(cr, r, x0 + 1, 44, 18, 13, body);
    LookGrate(cr, x0 + 10, b - 9, x1 - x0 - 20);
}

// The milk dispenser: a big carton with a gable top, white with blue.
void LookCarton(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb blue = r.Color("color", "5A8AD0");
    const double x0 = 5, x1 = LookRight(c), b = LookBottom(c), mid = (x0 + x1) / 2;
    auto fin = [=](cairo_t* q) { RoundRect(q, mid - 4, 5, 8, 9, 1.5); };
    Body(cr, fin, Hex(0xF4F6FA), MachineStyle());
    auto gable = [=](cairo_t* q) {
        cairo_move_to(q, x0, 30);
        cairo_line_to(q, mid - 4, 12);
        cairo_line_to(q, mid + 4, 12);
        cairo_line_to(q, x1, 30);
        cairo_close_path(q);
    };
    Body(cr, gable, blue, MachineStyle());
    auto box = [=](cairo_t* q) { RoundRect(q, x0, 30, x1 - x0, b - 30, 3); };
    Body(cr, box, Hex(0xF4F6FA), MachineStyle());
    Body(cr, [=](cairo_t* q) { RoundRect(q, x0, b - 26, x1 - x0, 26, 3); }, blue, FlatMachinePart());
    // A drop of milk over the name, both over the tallest glass.
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, mid, 31);
        cairo_curve_to(q, mid + 3, 36, mid + 6, 39, mid + 6, 42);
        cairo_curve_to(q, mid + 6, 46, mid - 6, 46, mid - 6, 42);
        cairo_curve_to(q, mid - 6, 39, mid - 3, 36, mid, 31);
    }, Shade(blue, 0.1), FlatMachinePart());
    const std::string label = LookLabel(r);
    if (!label.empty())
        PlateWords(cr, label, mid, 51, x1 - x0 - 6, 10, InkOn(blue, Hex(0xF4F6FA)));
    LookGrate(cr, x0 + 3, b - 9, x1 - x0 - 6);
}

// The coffee urn: a steel drum with a domed lid, side handles, a sight glass,
// a brown band with its name, on three short legs.
void LookUrn(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb band = r.Color("color", "6A4A3A"), coffee = r.Color("liquid", "5A3418");
    const double x0 = 24, x1 = LookRight(c) - 6, b = LookBottom(c), mid = (x0 + x1) / 2;
    for (double lx : {x0 + 4, mid - 2, x1 - 8})
        Body(cr, [=](cairo_t* q) { RoundRect(q, lx, b - 14, 4, 14, 1.5); }, Hex(0x2A2A2A), MachineStyle());
    for (int side = -1; side <= 1; side += 2) {
        const double hx = side < 0 ? x0 - 5 : x1 + 5;
        Stroke(cr, [=](cairo_t* q) {
            cairo_move_to(q, side < 0 ? x0 : x1, 34);
            cairo_curve_to(q, hx, 34, hx, 54, side < 0 ? x0 : x1, 54);
        }, Hex(0x2A2A2A), 3.5);
    }
    auto lid = [=](cairo_t* q) {
        cairo_move_to(q, x0 + 1, 24);
        cairo_curve_to(q, x0 + 3, 8, x1 - 3, 8, x1 - 1, 24);
        cairo_close_path(q);
    };
    Chrome(cr, lid);
    Body(cr, [=](cairo_t* q) { Ellipse(q, mid, 9, 4, 3.5); }, Hex(0x2A2A2A), FlatMachinePart());
    auto drum = [=](cairo_t* q) { RoundRect(q, x0, 22, x1 - x0, b - 36, 6); };
    Chrome(cr, drum);
    LookTank(cr, [=](cairo_t* q) { RoundRect(q, x0 + 4, 26, 5, 16, 2.5); }, coffee, 31, 0, r);
    // A nearly even band, so its cream words keep their contrast from top to
    // bottom; it stands over the mug.
    auto stripe = [=](cairo_t* q) { RoundRect(q, x0, 44, x1 - x0, 15, 2); };
    GradientFill(cr, stripe, Shade(band, 0.05), Shade(band, -0.15));
    Stroke(cr, stripe, Shade(band, -0.6), 1.5);
    const std::string label = LookLabel(r);
    if (!label.empty())
        PlateWords(cr, label, mid, 51.5, x1 - x0 - 6, 10, Hex(0xFFF0D0)); // cream on the dark band
}

// The soft-serve machines share a cabinet with a drip grate; the top and the
// sign on the front tell them apart.
void LookServeCabinet(cairo_t* cr, const Rgb& body, double x0, double top, double x1, double b, double round)
{
    auto cabinet = [=](cairo_t* q) { RoundRect(q, x0, top, x1 - x0, b - top, round); };
    Body(cr, cabinet, body, MachineStyle());
    LookGrate(cr, x0 + 4, b - 9, x1 - x0 - 8);
}

// A waffle cone holding a swirl of the flavour.
void LookCone(cairo_t* cr, double cx, double y, const Rgb& cream)
{
    auto cone = [=](cairo_t* q) {
        cairo_move_to(q, cx - 7, y);
        cairo_line_to(q, cx + 7, y);
        cairo_line_to(q, cx, y + 18);
        cairo_close_path(q);
    };
    Body(cr, cone, Hex(0xD8A050), FlatMachinePart());
    cairo_save(cr);
    cone(cr);
    cairo_clip(cr);
    Stroke(cr, [=](cairo_t* q) {
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(q, cx + i * 5 - 8, y);
            cairo_line_to(q, cx + i * 5 + 8, y + 18);
            cairo_move_to(q, cx + i * 5 + 8, y);
            cairo_line_to(q, cx + i * 5 - 8, y + 18);
        }
    }, Hex(0x9A6A2A), 0.8);
    cairo_restore(cr);
    Lumpy(cr, cx, y - 3, 8, 5, 5, 0.2, cream, false);
    Lumpy(cr, cx, y - 9, 5.5, 4, 4, 0.2, cream, false);
}

// Vanilla: a narrow cream machine with a round dome, a cone on its front. It
// keeps to the left of the chocolate machine, which stands over its right part.
void LookDomeServe(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb body = r.Color("color", "F0D89A"), cream = r.Color("liquid", "FFF0C8");
    const double x0 = 4, x1 = 37, b = LookBottom(c), mid = (x0 + x1) / 2, rr = (x1 - x0) / 2;
    auto dome = [=](cairo_t* q) {
        cairo_move_to(q, x0, 30);
        cairo_arc(q, mid, 8 + rr, rr, M_PI, 2 * M_PI);
        cairo_line_to(q, x1, 30);
        cairo_close_path(q);
    };
    LookServeCabinet(cr, body, x0, 28, x1, b, 5);
    Body(cr, dome, Shade(body, 0.2), MachineStyle());
    Body(cr, [=](cairo_t* q) { Ellipse(q, mid, 8, 3, 2.5); }, Hex(0xC8A060), FlatMachinePart());
    LookCone(cr, mid, 62, cream);
    (void)c;
}

// Chocolate: a square brown machine under a wide hopper that bears its name,
// over the tallest sundae, a bar of chocolate on its front.
void LookHopperServe(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb body = r.Color("color", "7A4A2A");
    const double x0 = 4, x1 = 50, b = LookBottom(c), mid = (x0 + x1) / 2;
    auto hopper = [=](cairo_t* q) {
        cairo_move_to(q, x0 + 4, 10);
        cairo_line_to(q, x1 - 4, 10);
        cairo_line_to(q, x1 - 10, 34);
        cairo_line_to(q, x0 + 10, 34);
        cairo_close_path(q);
    };
    Body(cr, hopper, Shade(body, 0.15), MachineStyle());
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, x0 + 2, 6, x1 - x0 - 4, 6, 2); });
    LookServeCabinet(cr, body, x0, 32, x1, b, 4);
    // A bar of chocolate, squares and all.
    const double bx = mid - 9, by = 50;
    Body(cr, [=](cairo_t* q) { RoundRect(q, bx, by, 18, 14, 2); }, Hex(0x4A2410), FlatMachinePart());
    SetRgb(cr, Hex(0x6A3A1E));
    for (int i = 0; i < 6; ++i)
        RoundRect(cr, bx + 1.5 + (i % 3) * 5.2, by + 1.5 + (i / 3) * 5.8, 4.2, 4.8, 1);
    cairo_fill(cr);
    LookPlate(cr, r, x0 + 9, 15, x1 - x0 - 18, 13, body);
}

// A strawberry: red, seeded, with green leaves on top.
void LookStrawberry(cairo_t* cr, double cx, double top, double size)
{
    auto berry = [=](cairo_t* q) {
        cairo_move_to(q, cx, top + size);
        cairo_curve_to(q, cx - size * 0.7, top + size * 0.7, cx - size * 0.7, top + size * 0.1, cx - size * 0.3, top + size * 0.1);
        cairo_curve_to(q, cx - size * 0.15, top, cx + size * 0.15, top, cx + size * 0.3, top + size * 0.1);
        cairo_curve_to(q, cx + size * 0.7, top + size * 0.1, cx + size * 0.7, top + size * 0.7, cx, top + size);
        cairo_close_path(q);
    };
    Body(cr, berry, Hex(0xE02844), MachineStyle());
    SetRgb(cr, Hex(0xFFE080));
    for (int i = 0; i < 9; ++i)
        Ellipse(cr, cx + ((i % 3) - 1) * size * 0.22 + (i / 3 == 1 ? size * 0.1 : 0), top + size * (0.3 + 0.18 * (i / 3)), 0.9, 1.3);
    cairo_fill(cr);
    for (int i = -1; i <= 1; ++i)
        Body(cr, [=](cairo_t* q) { Ellipse(q, cx + i * size * 0.18, top + size * 0.08, size * 0.16, size * 0.08); },
             Hex(0x3A9A3A), FlatMachinePart());
}

// Strawberry: a rounded pink machine with a big strawberry on top, its name
// on a badge across the berry, above the tallest sundae and the knob.
void LookBerryServe(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb body = r.Color("color", "F06A8A");
    const double x0 = 6, x1 = 52, b = LookBottom(c), mid = (x0 + x1) / 2;
    LookServeCabinet(cr, body, x0, 32, x1, b, 12);
    LookStrawberry(cr, mid, 6, 28);
    LookPlate(cr, r, x0 + 8, 9, x1 - x0 - 16, 12, body);
    (void)c;
}

// The fudge warmer: a glazed crock with a lid on a chrome cradle; its tap
// stands over the pour.
void LookWarmer(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb crock = r.Color("color", "6A3A1E"), fudge = r.Color("liquid", "5A2E14");
    const double x0 = 8, x1 = LookRight(c), b = LookBottom(c), mid = (x0 + x1) / 2;
    for (double lx : {x0, x1 - 4})
        Chrome(cr, [=](cairo_t* q) { RoundRect(q, lx, 26, 4, b - 30, 2); });
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, x0 - 4, b - 6, x1 - x0 + 8, 6, 3); });
    // The warming ring the crock sits in, glowing from below.
    Glow(cr, mid, 40, 0, 14, {1, 0.45, 0.1}, 0.5);
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, x0 - 1, 28, x1 - x0 + 2, 5, 2); });
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, 16, 36, 10, 5, 2); });
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, 18.5, 39, 5, 4, 1.5); });
    auto pot = [=](cairo_t* q) {
        cairo_move_to(q, x0 + 1, 14);
        cairo_line_to(q, x1 - 1, 14);
        cairo_curve_to(q, x1, 34, x1 - 6, 39, mid, 39);
        cairo_curve_to(q, x0 + 6, 39, x0, 34, x0 + 1, 14);
        cairo_close_path(q);
    };
    Body(cr, pot, crock, MachineStyle());
    // Fudge running down from under the lid.
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, x0 + 3, 14);
        cairo_line_to(q, x1 - 3, 14);
        cairo_line_to(q, x1 - 3, 17);
        cairo_curve_to(q, x1 - 6, 17, x1 - 6, 21, x1 - 9, 21);
        cairo_curve_to(q, x1 - 12, 21, x1 - 11, 17, mid, 17);
        cairo_curve_to(q, x0 + 10, 17, x0 + 11, 21, x0 + 8, 21);
        cairo_curve_to(q, x0 + 5, 21, x0 + 6, 17, x0 + 3, 17);
        cairo_close_path(q);
    }, Shade(fudge, 0.1), FlatMachinePart());
    auto lid = [=](cairo_t* q) {
        cairo_move_to(q, x0, 15);
        cairo_curve_to(q, x0 + 3, 4, x1 - 3, 4, x1, 15);
        cairo_close_path(q);
    };
    Body(cr, lid, Shade(crock, 0.2), FlatMachinePart());
    Body(cr, [=](cairo_t* q) { Ellipse(q, mid, 5, 3.5, 2.5); }, Hex(0x2A2A2A), FlatMachinePart());
    LookPlate(cr, r, x0 + 5, 25, x1 - x0 - 10, 10, crock);
}

// ---- Condiment dispensers: each pours from a spout at spout=X (the pour's
// column), 27 pixels down, over the dish on its platform. ----

// A pump on top of a container: a stem from the cap, a head running across
// to the spout, and the nozzle pointing down at the pour.
void LookPump(cairo_t* cr, double stemX, double capY, double spoutX)
{
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, stemX - 2.5, 10, 5, capY - 10, 1.5); });
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, spoutX - 3, 10, 6, 17, 2); });
    const double left = std::min(stemX, spoutX) - 7, right = std::max(stemX, spoutX) + 4;
    Body(cr, [=](cairo_t* q) { RoundRect(q, left, 4, right - left, 9, 4); }, Hex(0x3A3A40), FlatMachinePart());
}

double LookSpout(const Recipe& r, const Cell& c)
{
    return std::clamp(r.Num("spout", c.w / 2), 8.0, LookRight(c) - 4);
}

// A round body with gentle lobes (a tomato seen from the side).
void LookLobes(cairo_t* q, double cx, double cy, double rx, double ry, int lobes, double depth)
{
    cairo_new_sub_path(q);
    for (int i = 0; i <= 96; ++i) {
        const double a = i * 2 * M_PI / 96, k = 1 - depth * (0.5 - 0.5 * std::cos(a * lobes));
        cairo_line_to(q, cx + rx * k * std::cos(a), cy + ry * k * std::sin(a));
    }
    cairo_close_path(q);
}

// Ketchup: a big red tomato with its green calyx, under a pump.
void LookTomato(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb red = r.Color("color", "D8201A");
    const double spout = LookSpout(r, c), b = LookBottom(c), cx = 34, rx = 27, ry = 27, cy = b - ry;
    LookPump(cr, cx, cy - ry + 4, spout);
    Body(cr, [=](cairo_t* q) { LookLobes(q, cx, cy, rx, ry, 6, 0.05); }, red, MachineStyle());
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + (i - 2) * 0.75;
        Body(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - 2, cy - ry + 2);
            cairo_line_to(q, cx + std::cos(a) * 12, cy - ry + 4 + (std::sin(a) + 1) * 4);
            cairo_line_to(q, cx + 2, cy - ry + 2);
            cairo_close_path(q);
        }, Hex(0x3A9A3A), FlatMachinePart());
    }
    // The name high on the tomato, over the tallest dish.
    LookPlate(cr, r, cx - 21, cy - 18, 42, 13, red);
}

// Syrup: a maple jug with a loop handle, under a pump.
void LookJug(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb brown = r.Color("color", "8E3A0C");
    const double spout = LookSpout(r, c), b = LookBottom(c), x0 = 10, x1 = 58, cx = (x0 + x1) / 2;
    LookPump(cr, cx, 30, spout);
    auto jug = [=](cairo_t* q) {
        cairo_move_to(q, cx - 6, 28);
        cairo_line_to(q, cx + 6, 28);
        cairo_line_to(q, cx + 6, 36);
        cairo_curve_to(q, x1, 40, x1, 44, x1, 54);
        cairo_line_to(q, x1, b - 5);
        cairo_curve_to(q, x1, b, x1, b, x1 - 5, b);
        cairo_line_to(q, x0 + 5, b);
        cairo_curve_to(q, x0, b, x0, b, x0, b - 5);
        cairo_line_to(q, x0, 54);
        cairo_curve_to(q, x0, 44, x0, 40, cx - 6, 36);
        cairo_close_path(q);
    };
    Body(cr, jug, brown, MachineStyle());
    // The jug's little loop handle on its shoulder.
    Stroke(cr, [=](cairo_t* q) {
        cairo_move_to(q, x0 + 8, 40);
        cairo_curve_to(q, x0 - 6, 38, x0 - 6, 58, x0 + 2, 58);
    }, Shade(brown, -0.45), 4);
    Body(cr, [=](cairo_t* q) { RoundRect(q, cx - 8, 24, 16, 6, 2); }, Hex(0xE8C040), FlatMachinePart());
    LookPlate(cr, r, x0 + 5, 62, x1 - x0 - 10, 14, brown);
}

// Gravy: a white gravy boat brimming with brown gravy, its lip pointing at
// the pour and its handle curling off the back, standing on a brown warmer
// that carries the name: low and wide where the syrup jug is tall and dark.
void LookGravyBoat(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb warmer = r.Color("color", "7A4424"), gravy = r.Color("gravy", "7A4E30"), china = Hex(0xF6F2E8);
    const double spout = LookSpout(r, c), b = LookBottom(c), x0 = 10, x1 = 62, cx = (x0 + x1) / 2;
    const double rim = 50, foot = 76;
    LookPump(cr, cx, rim, spout);
    Body(cr, [=](cairo_t* q) { RoundRect(q, x0, foot - 2, x1 - x0, b - foot + 2, 4); }, warmer, MachineStyle());
    // The handle curls off the back of the boat.
    auto handle = [=](cairo_t* q) {
        cairo_move_to(q, x0 + 8, rim + 2);
        cairo_curve_to(q, x0 - 5, rim - 6, x0 - 5, rim + 18, x0 + 8, rim + 14);
    };
    Stroke(cr, handle, Shade(china, -0.5), 5.5);
    Stroke(cr, handle, china, 3);
    // The boat: a deep round belly with a lip rising to a point at the front.
    auto boat = [=](cairo_t* q) {
        cairo_move_to(q, x0 + 4, rim);
        cairo_line_to(q, x1 - 8, rim);
        cairo_curve_to(q, x1 - 2, rim - 2, x1 + 4, rim - 8, x1 + 6, rim - 10);
        cairo_curve_to(q, x1 + 4, rim + 6, x1 - 2, foot - 8, cx + 8, foot - 4);
        cairo_line_to(q, cx - 10, foot - 4);
        cairo_curve_to(q, x0 + 4, foot - 8, x0, rim + 10, x0 + 4, rim);
        cairo_close_path(q);
    };
    Body(cr, boat, china, MachineStyle());
    // Its little foot on the warmer.
    Body(cr, [=](cairo_t* q) { RoundRect(q, cx - 10, foot - 5, 20, 5, 1.5); }, Shade(china, -0.15), FlatMachinePart());
    // Gravy brimming at the rim and a drip running down over the lip.
    Body(cr, [=](cairo_t* q) { Ellipse(q, cx - 1, rim + 1, (x1 - x0) / 2 - 6, 4); }, gravy, FlatMachinePart());
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, x1 - 2, rim - 4);
        cairo_curve_to(q, x1 + 2, rim - 6, x1 + 5, rim - 9, x1 + 5, rim - 6);
        cairo_curve_to(q, x1 + 4, rim + 2, x1 + 1, rim + 8, x1, rim + 11);
        cairo_curve_to(q, x1 - 2, rim + 14, x1 - 4, rim + 10, x1 - 3, rim + 6);
        cairo_close_path(q);
    }, gravy, FlatMachinePart());
    // The name on the warmer's left, beside the dish.
    LookPlate(cr, r, x0 + 2, foot + 4, 36, 14, warmer);
}

// Whipped cream: an aerosol can with a domed shoulder; its nozzle tube
// bends over to the spout.
void LookCan(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb can = r.Color("color", "F4F4F8"), stripe = r.Color("stripe", "3A7AD0");
    const double spout = LookSpout(r, c), b = LookBottom(c), x0 = 12, x1 = 44, cx = (x0 + x1) / 2;
    Stroke(cr, [=](cairo_t* q) {
        cairo_move_to(q, cx, 24);
        cairo_curve_to(q, cx, 12, spout, 10, spout, 22);
    }, Hex(0x5A646E), 4);
    Body(cr, [=](cairo_t* q) { StarPath(q, spout, 24, 4, 2.2, 6); }, Hex(0xF4F4F8), FlatMachinePart());
    Body(cr, [=](cairo_t* q) { RoundRect(q, cx - 4, 20, 8, 10, 2); }, Hex(0xE03040), FlatMachinePart());
    auto body = [=](cairo_t* q) {
        cairo_move_to(q, x0, b - 3);
        cairo_line_to(q, x0, 40);
        cairo_curve_to(q, x0, 28, x1, 28, x1, 40);
        cairo_line_to(q, x1, b - 3);
        cairo_curve_to(q, x1, b, x0, b, x0, b - 3);
        cairo_close_path(q);
    };
    Body(cr, body, can, MachineStyle());
    Body(cr, [=](cairo_t* q) { RoundRect(q, x0, 46, x1 - x0, 32, 2); }, stripe, FlatMachinePart());
    LookPlate(cr, r, x0 + 2, 50, x1 - x0 - 4, 24, stripe);
}

// Mustard: a tall yellow squeeze bottle with a red pointed cap; a clear tube
// runs from the cap's tip over to the spout.
void LookSqueeze(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb yellow = r.Color("color", "F2C21A");
    const double spout = LookSpout(r, c), b = LookBottom(c), x0 = 10, x1 = 42, cx = (x0 + x1) / 2;
    Stroke(cr, [=](cairo_t* q) {
        cairo_move_to(q, cx, 12);
        cairo_curve_to(q, cx, 4, spout, 4, spout, 22);
    }, Hex(0xC8D0D8), 3);
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, spout - 3, 18, 6, 9, 2); });
    Body(cr, [=](cairo_t* q) {
        cairo_move_to(q, cx - 9, 32);
        cairo_line_to(q, cx - 2, 12);
        cairo_line_to(q, cx + 2, 12);
        cairo_line_to(q, cx + 9, 32);
        cairo_close_path(q);
    }, Hex(0xD83A30), MachineStyle());
    auto bottle = [=](cairo_t* q) {
        cairo_move_to(q, x0 + 3, 32);
        cairo_line_to(q, x1 - 3, 32);
        cairo_curve_to(q, x1, 36, x1, 40, x1, 46);
        cairo_curve_to(q, x1 - 4, 60, x1 - 4, 70, x1, 80);
        cairo_line_to(q, x1, b - 4);
        cairo_curve_to(q, x1, b, x0, b, x0, b - 4);
        cairo_line_to(q, x0, 80);
        cairo_curve_to(q, x0 + 4, 70, x0 + 4, 60, x0, 46);
        cairo_curve_to(q, x0, 40, x0, 36, x0 + 3, 32);
        cairo_close_path(q);
    };
    Body(cr, bottle, yellow, MachineStyle());
    LookPlate(cr, r, x0 + 1, 76, x1 - x0 - 2, 11, yellow);
}

// Ranch: a wide white jar with a green herb lid, under a pump.
void LookJar(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb white = r.Color("color", "E8E4D0"), lid = r.Color("lid", "4A9A4A");
    const double spout = LookSpout(r, c), b = LookBottom(c), x0 = 6, x1 = 58, cx = (x0 + x1) / 2;
    LookPump(cr, cx, 44, spout);
    Body(cr, [=](cairo_t* q) { RoundRect(q, x0 + 2, 52, x1 - x0 - 4, b - 52, 10); }, white, MachineStyle());
    Body(cr, [=](cairo_t* q) { RoundRect(q, x0, 42, x1 - x0, 12, 4); }, lid, MachineStyle());
    Dice d(r.mId);
    Speckle(cr, cx, 88, (x1 - x0) * 0.38, 5, 10, 1, Shade(lid, -0.1), d);
    // The name on the pump's head: the tallest dish hides the jar.
    LookPlate(cr, r, cx - 17, 2, 34, 12, lid);
}

struct LookStyle {
    const char* name;
    void (*draw)(cairo_t*, const Recipe&, const Cell&);
};

// The fryer, cereal and soup rows share three cabinets (a basket, a cereal
// box or a soup can hangs in front of each), standing side by side. Each keeps
// to its own column of the row, left= to right= in the picture, so no cabinet
// hides its neighbour: a steel rim round the well the basket or box stands
// in, a coloured front with a dial and a pilot lamp, and vent slots.
void LookSideCabinet(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb body = r.Color("color", "D8402A");
    const double x0 = r.Num("left", 3), x1 = r.Num("right", LookRight(c)), b = LookBottom(c), mid = (x0 + x1) / 2;
    if (x0 < 2 || x1 > LookRight(c) || x1 - x0 < 30)
        r.Fail("left and right must lie inside the picture, at least 30 apart");
    auto cabinet = [=](cairo_t* q) { RoundRect(q, x0, 16, x1 - x0, b - 16, 6); };
    Body(cr, cabinet, body, MachineStyle());
    // The well at the top: dark hot oil (or the dispenser's chute) under a steel lip.
    auto well = [=](cairo_t* q) { RoundRect(q, x0 + 4, 22, x1 - x0 - 8, 22, 3); };
    GradientFill(cr, well, Hex(0x3A2A18), Hex(0x1A120A));
    Stroke(cr, well, Shade(body, -0.6), 1.4);
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, x0, 12, x1 - x0, 7, 3); });
    // A temperature dial and a pilot lamp on the front, vent slots under them.
    Chrome(cr, [=](cairo_t* q) { Ellipse(q, mid - 6, 64, 6, 6); });
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, mid - 6, 64); cairo_line_to(q, mid - 3, 60); }, Hex(0x2A2A2A), 1.6);
    Body(cr, [=](cairo_t* q) { Ellipse(q, mid + 9, 64, 3, 3); }, Hex(0xFF5A2A), FlatMachinePart());
    for (int i = 0; i < 3; ++i) {
        auto slot = [=](cairo_t* q) { RoundRect(q, x0 + 6, 74 + i * 4.5, x1 - x0 - 12, 2.5, 1.2); };
        GradientFill(cr, slot, Shade(body, -0.65), Shade(body, -0.4));
    }
    Rivets(cr, x0, 16, x1 - x0, b - 16);
}

// A six-armed frost star.
void LookSnowflake(cairo_t* cr, double cx, double cy, double rr)
{
    Stroke(cr, [=](cairo_t* q) {
        for (int i = 0; i < 3; ++i) {
            const double a = i * M_PI / 3 + M_PI / 6, dx = std::cos(a) * rr, dy = std::sin(a) * rr;
            cairo_move_to(q, cx - dx, cy - dy);
            cairo_line_to(q, cx + dx, cy + dy);
        }
    }, Hex(0xFFFFFF), 1.6);
}

// The ice-cream tank: a frosted freezer drum lying at the wall under the
// soft-serve machines (drawn behind them, so it keeps below their platforms,
// from top= down), with chrome end bands, a badge of a cone with the three
// flavours, frost stars and a cold dial, on short legs.
void LookIceTank(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb enamel = r.Color("color", "8AC8E8");
    const double x0 = 4, x1 = LookRight(c), b = LookBottom(c), top = r.Num("top", c.h - 44), mid = (x0 + x1) / 2;
    const double drumBottom = b - 5, radius = (drumBottom - top) / 2;
    for (double lx : {x0 + 12, x1 - 16})
        Body(cr, [=](cairo_t* q) { RoundRect(q, lx, drumBottom - 3, 4, b - drumBottom + 3, 1.5); }, Hex(0x3A424A),
             MachineStyle());
    auto drum = [=](cairo_t* q) { RoundRect(q, x0, top, x1 - x0, drumBottom - top, radius); };
    Body(cr, drum, Shade(enamel, 0.35), MachineStyle());
    for (double bx : {x0 + radius * 0.6, x1 - radius * 0.6 - 5})
        Chrome(cr, [=](cairo_t* q) { RoundRect(q, bx, top + 1, 5, drumBottom - top - 2, 2); });
    // Frost along the top, with short icicles.
    cairo_save(cr);
    cairo_new_path(cr);
    drum(cr);
    cairo_clip(cr);
    SetRgb(cr, Hex(0xFFFFFF), 0.9);
    cairo_move_to(cr, x0, top);
    cairo_line_to(cr, x1, top);
    for (double x = x1; x > x0; x -= 6)
        cairo_curve_to(cr, x - 1, top + 6, x - 5, top + 6, x - 6, top + 4);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    LookSnowflake(cr, mid - 36, top + radius + 1, 5);
    LookSnowflake(cr, mid - 22, top + radius + 5, 3.5);
    // The badge: a cone with vanilla, chocolate and strawberry scoops.
    const double cy = top + radius;
    Body(cr, [=](cairo_t* q) { Ellipse(q, mid, cy, radius - 2, radius - 2); }, Hex(0xFFF6E4), FlatMachinePart());
    auto cone = [=](cairo_t* q) {
        cairo_move_to(q, mid - 5, cy);
        cairo_line_to(q, mid + 5, cy);
        cairo_line_to(q, mid, cy + radius - 4);
        cairo_close_path(q);
    };
    Body(cr, cone, Hex(0xD8A050), FlatMachinePart());
    Lumpy(cr, mid - 4, cy - 1, 4.5, 3.5, 5, 0.15, Hex(0xFFF0C8), false);
    Lumpy(cr, mid + 4, cy - 1, 4.5, 3.5, 5, 0.15, Hex(0x7A4A2A), false);
    Lumpy(cr, mid, cy - 6, 4.5, 3.5, 5, 0.15, Hex(0xF06A8A), false);
    // A cold dial near the right end, its needle in the blue.
    const double dx = x1 - radius - 12;
    Chrome(cr, [=](cairo_t* q) { Ellipse(q, dx, cy, 6, 6); });
    Body(cr, [=](cairo_t* q) { Ellipse(q, dx, cy, 4, 4); }, Hex(0xF4F8FC), FlatMachinePart());
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, dx, cy); cairo_line_to(q, dx - 3, cy - 2.5); }, Hex(0x2A6AD0), 1.4);
}

const LookStyle kLooks[] = {{"fountain", LookFountain},   {"bubbler", LookBubbler},   {"globe", LookGlobe},
                            {"juicetank", LookJuiceTank}, {"carton", LookCarton},     {"urn", LookUrn},
                            {"domeserve", LookDomeServe}, {"hopperserve", LookHopperServe},
                            {"berryserve", LookBerryServe}, {"warmer", LookWarmer}, {"tomato", LookTomato},
                            {"jug", LookJug}, {"gravyboat", LookGravyBoat}, {"can", LookCan},
                            {"squeeze", LookSqueeze}, {"jar", LookJar},
                            {"sidecabinet", LookSideCabinet}, {"icetank", LookIceTank}};

// ---- The counter unit ----

// A striped awning along the top of the unit.
void BaseAwning(cairo_t* cr, double x0, double x1, const Rgb& stripe)
{
    const int n = 9;
    const double w = (x1 - x0) / n;
    for (int i = 0; i < n; ++i) {
        auto scallop = [=](cairo_t* q) {
            const double x = x0 + i * w;
            cairo_move_to(q, x, 4);
            cairo_line_to(q, x + w, 4);
            cairo_line_to(q, x + w, 13);
            cairo_curve_to(q, x + w, 20, x, 20, x, 13);
            cairo_close_path(q);
        };
        GradientFill(cr, scallop, i % 2 ? Hex(0xFFFFFF) : stripe, i % 2 ? Hex(0xE8E8E8) : Shade(stripe, -0.15));
        Stroke(cr, scallop, Shade(stripe, -0.55), 1.2);
    }
}

// A milkshake glass with a straw: the unit's sign.
void BaseShakeSign(cairo_t* cr, double cx, double cy, const Rgb& shake)
{
    Body(cr, [=](cairo_t* q) { Ellipse(q, cx, cy, 13, 13); }, Hex(0xFFF8E8), FlatMachinePart());
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx + 1, cy - 4); cairo_line_to(q, cx + 5, cy - 11); }, Hex(0xE03040), 2);
    auto glass = [=](cairo_t* q) {
        cairo_move_to(q, cx - 6, cy - 4);
        cairo_line_to(q, cx + 6, cy - 4);
        cairo_line_to(q, cx + 3, cy + 8);
        cairo_line_to(q, cx - 3, cy + 8);
        cairo_close_path(q);
    };
    Body(cr, glass, shake, FlatMachinePart());
    Lumpy(cr, cx, cy - 5, 6.5, 3, 5, 0.25, Hex(0xFFFFFF), false);
}

} // namespace

bool DrawMachineLook(cairo_t* cr, const Recipe& r, const Cell& c, const std::string& style)
{
    for (const LookStyle& look : kLooks)
        if (style == look.name) {
            look.draw(cr, r, c);
            return true;
        }
    return false;
}

// The unit under the fudge warmer (left) and the shake mixer (right): a back
// panel under an awning, the mixer's column and head, and a counter top with
// a chequered front where the two platforms stand. Its left side keeps clear
// of the sample tray's dish, which reaches 17 pixels into the picture.
void DrawMixerBase(cairo_t* cr, const Recipe& r, const Cell& c)
{
    const Rgb panel = r.Color("color", "8FD0C0"), stripe = r.Color("stripe", "E84A6A");
    const double x0 = 19, x1 = LookRight(c), b = LookBottom(c);
    auto back = [=](cairo_t* q) { RoundRect(q, x0 + 2, 12, x1 - x0 - 4, 100, 8); };
    Body(cr, back, panel, MachineStyle());
    Stroke(cr, [=](cairo_t* q) { RoundRect(q, x0 + 7, 20, x1 - x0 - 14, 86, 5); }, Shade(panel, -0.3), 1.2);
    BaseAwning(cr, x0, x1, stripe);
    BaseShakeSign(cr, x0 + 16, 46, Hex(0xF8A0B8));
    // The mixer: a chrome column on the right and a head over the cup.
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, x1 - 22, 24, 12, 84, 4); });
    Body(cr, [=](cairo_t* q) { RoundRect(q, 104, 22, x1 - 104 - 6, 14, 6); }, Shade(panel, -0.25), FlatMachinePart());
    // The counter top and its chequered front.
    Chrome(cr, [=](cairo_t* q) { RoundRect(q, x0, 104, x1 - x0, 7, 3); });
    auto front = [=](cairo_t* q) { RoundRect(q, x0 + 2, 110, x1 - x0 - 4, b - 110, 4); };
    Body(cr, front, Hex(0xF4F0E8), MachineStyle());
    cairo_save(cr);
    front(cr);
    cairo_clip(cr);
    SetRgb(cr, Hex(0x2A2A30));
    for (double x = x0 + 2; x < x1; x += 8)
        for (int row = 0; row < 2; ++row)
            cairo_rectangle(cr, x + (row ? 4 : 0), 116 + row * 4, 4, 4);
    cairo_fill(cr);
    cairo_restore(cr);
    Stroke(cr, front, Hex(0x3A424A), 1.6);
}

} // namespace ArtGen

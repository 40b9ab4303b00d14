// Customers: a figure per customer kind with a face that shows the mood of
// each cell (calm, blinking, impatient, angry, happy, sad, reading). The
// recipe's "moods" word gives one letter per cell:
//   n calm  b blink  l look aside  i impatient  a angry  h happy  j joy
//   (arms up)  s sad  r reading the menu  w waving  = the same as the cell before
// A letter's second, third ... cell in a strip is the next step of that mood
// (a look to the other side, a half-closed blink, a breath), so every cell
// of an animation moves.
#include "FoodShapes.h"
#include "Kinds.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace ArtGen {

namespace {

// How one customer looks, with colours as 0xRRGGBB. Person reads it for the body and hands it on
// to Hair, Face and Hat, which each pick out the numbers they draw.
struct Look {
    unsigned skin, hair, shirt, trousers;
    // Person also reads this: a bun together with a size above 1.3 gives the wide body.
    int hairStyle; // 0 short, 1 long, 2 mohawk, 3 bald, 4 bun, 5 curly, 6 spiky
    int hat;       // 0 none, 1 cowboy, 2 cap, 3 mask, 4 clown, 5 bowler, 6 helmet, 7 beret
    // The numbers are drawn in different places: glasses, moustache and face paint in Face,
    // headband and antennae in Hat, the tie in Person.
    int extra;     // 0 none, 1 tie, 2 glasses, 3 beard, 4 moustache, 5 headband, 6 antennae, 7 face paint
    double size;   // head and body scale
};

// The table is built once, on first use, and its keys are the names a recipe gives in "who". "red"
// must stay, as DrawCustomerFigure falls back on it for an unknown name, and "alien" must stay
// because Alien fetches it with at(). The dog has no entry and is handled by name.
const std::map<std::string, Look>& Looks()
{
    static const std::map<std::string, Look> looks = {
        {"alien", {0x8EE06A, 0x000000, 0x7A4AD0, 0x4A2A90, 3, 0, 6, 1.1}},
        {"bizchick", {0xF6CFAE, 0x6A3A1A, 0x3A4A6A, 0x2A344A, 4, 0, 2, 1.0}},
        {"bizdude", {0xE8B890, 0x3A2A1A, 0x4A5A7A, 0x2A2A3A, 0, 0, 1, 1.0}},
        {"clown", {0xFFF4EC, 0xFF5A2A, 0xF0D020, 0x3A7AE0, 5, 4, 0, 1.0}},
        {"cowboy", {0xE4A878, 0x5A3A1A, 0xC8462A, 0x3A5A8A, 0, 1, 4, 1.0}},
        {"cowgirl", {0xF6D0B0, 0xE8B040, 0xE84A8A, 0x3A5A8A, 1, 1, 0, 1.0}},
        {"hippy", {0xF0C8A0, 0x8A5A2A, 0x8AD060, 0x5A7AC0, 1, 0, 5, 1.0}},
        {"momandkid", {0xF4CCA8, 0xA0522D, 0xE86A4A, 0x4A4A6A, 1, 0, 0, 1.0}},
        {"punk", {0xF0D0B8, 0xE02AC0, 0x2A2A2A, 0x3A3A4A, 2, 0, 0, 1.05}},
        {"red", {0xF2C4A0, 0x4A2A12, 0xE03A30, 0x3A4A7A, 0, 0, 0, 1.0}},
        {"schoolgirls", {0xF6D2B4, 0x2A1A10, 0x3A5AA0, 0xA03A3A, 1, 0, 0, 0.9}},
        {"sportschick", {0xE8B48C, 0xC8742A, 0xF0F0F0, 0x2A6AD0, 4, 2, 0, 1.0}},
        {"sportsfan", {0xF0C09A, 0x6A4A2A, 0x2A8A3A, 0x3A3A5A, 0, 2, 7, 1.15}},
        {"sumo", {0xF0C8A0, 0x1A1A1A, 0xF0C8A0, 0xE8E0D0, 4, 0, 0, 1.35}},
        {"surfer", {0xD89A6A, 0xF4D060, 0x2AB8C8, 0xF0A020, 1, 0, 0, 1.0}},
        {"oldchap", {0xF0D0B8, 0xE8E8E8, 0x7A5A3A, 0x4A4A4A, 3, 5, 4, 1.0}},
        {"mimic", {0xFFFFFF, 0x1A1A1A, 0xF4F4F4, 0x1A1A1A, 0, 7, 0, 1.0}},
        {"skater", {0xE8B890, 0x3A2A1A, 0xF08A1A, 0x4A6A9A, 6, 2, 0, 1.0}},
        {"annoying", {0xF4C8A8, 0xD05A1A, 0xA0C020, 0x6A4A9A, 6, 6, 2, 1.2}},
        {"annoying2", {0xF4C8A8, 0xD05A1A, 0x3AA0E0, 0x6A4A9A, 6, 6, 2, 1.2}},
        {"ninja", {0xE8C0A0, 0x1A1A22, 0x22222A, 0x1A1A22, 3, 3, 0, 1.0}},
        {"dogbag", {0xF2C8A4, 0x7A5230, 0x6A9AD0, 0x5A4A3A, 0, 2, 0, 1.0}},
        // The story's people: Nell, and the quiet customer in the long coat.
        {"nell", {0xF4CCA8, 0xA8441E, 0x3AA8A0, 0x3A3A5A, 4, 0, 0, 1.0}},
        {"longcoat", {0xE8C0A0, 0x3A2A1A, 0x7A5A3A, 0x7A5A3A, 0, 5, 0, 1.0}},
    };
    return looks;
}

// Where the pupils point, as fractions of the head's radius, for the step of
// a mood: a look turns left, right, then up to each side; calm and impatient
// faces glance a little; a reader's eyes run along the menu's lines.
void PupilOffset(char mood, int step, double r, double& dx, double& dy)
{
    static const double kLook[][2] = {{-0.2, 0}, {0.2, 0}, {-0.18, -0.08}, {0.18, -0.08}};
    static const double kGlance[] = {0, -0.08, 0.08};
    // Moods not listed below look straight ahead.
    dx = dy = 0;
    if (mood == 'l') {
        dx = kLook[step % 4][0] * r;
        dy = kLook[step % 4][1] * r;
    } else if (mood == 'n' || mood == 'i') {
        dx = kGlance[step % 3] * r;
    } else if (mood == 'r') {
        // Over five steps the eyes go from -0.16 to 0.16 of the radius, then jump back to the left
        // as if to the next line.
        dx = (-0.16 + 0.08 * (step % 5)) * r;
        dy = 0.07 * r;
    }
}

// The team's colours on both cheeks: a stripe of the shirt's colour between
// two white ones, slanting up and out, wide enough to read on a small portrait.
void FacePaint(cairo_t* cr, double cx, double cy, double r, const Look& look)
{
    const Rgb colours[] = {Hex(0xFFFFFF), Hex(look.shirt), Hex(0xFFFFFF)};
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * r * 0.5, cy + r * 0.2);
        // The angle changes sign with the side, so the two cheeks mirror each other.
        cairo_rotate(cr, -side * 0.35);
        for (int band = 0; band < 3; ++band) {
            // The bands start at -0.15, -0.05 and 0.05 of the radius, which centres the stack of
            // three on the cheek.
            cairo_rectangle(cr, -r * 0.2, (band - 1.5) * r * 0.1, r * 0.4, r * 0.1);
            SetRgb(cr, colours[band]);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
}

// Draws the features over a head that Person has already painted; (cx, cy) is the middle of the
// face and r the head's radius. Later parts cover earlier ones: the paint lies under the eyes, and
// the moustache and glasses go on last.
void Face(cairo_t* cr, double cx, double cy, double r, char mood, int step, const Look& look)
{
    if (look.extra == 7)
        FacePaint(cr, cx, cy, r, look);
    const Rgb ink = Hex(0x2A1A14);
    const double eyeY = cy - r * 0.08, eyeDx = r * 0.36;
    double lookDx = 0, lookDy = 0;
    PupilOffset(mood, step, r, lookDx, lookDy);
    // Happy faces close their eyes in a smile, then open them wide.
    const bool eyesClosed = mood == 'b' || ((mood == 'h' || mood == 'j') && step % 2 == 0);
    // Brows first: angry and impatient slant inward.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, look.extra == 6 ? Hex(0x2A5A1A) : ink);
    cairo_set_line_width(cr, std::max(1.5, r * 0.1));
    const double slant = mood == 'a' ? 0.22 : mood == 'i' ? 0.12 : mood == 's' ? -0.15 : mood == 'h' || mood == 'j' ? -0.05 : 0;
    for (int side = -1; side <= 1; side += 2) {
        const double bx = cx + side * eyeDx;
        cairo_move_to(cr, bx - r * 0.17, eyeY - r * 0.3 - side * slant * r);
        cairo_line_to(cr, bx + r * 0.17, eyeY - r * 0.3 + side * slant * r);
    }
    cairo_stroke(cr);
    // Eyes.
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * eyeDx;
        // This has to be tested before eyesClosed, which is true for every step of a blink. Even
        // steps fall through to the closed eye, odd ones get the half-closed one.
        if (mood == 'b' && step % 2 == 1) {
            // Half way through a blink: the lids cover the eyes' upper half.
            Ellipse(cr, ex, eyeY, r * 0.15, r * 0.19);
            SetRgb(cr, Hex(0xFFFFFF));
            cairo_fill(cr);
            Ellipse(cr, ex, eyeY + r * 0.06, r * 0.08, r * 0.08);
            SetRgb(cr, ink);
            cairo_fill(cr);
            // The lid is an ellipse slightly larger than the eye, so no white shows round its rim.
            // The clip ends at eyeY, which leaves the lower half of the eye open.
            cairo_save(cr);
            cairo_rectangle(cr, ex - r * 0.2, eyeY - r * 0.25, r * 0.4, r * 0.25);
            cairo_clip(cr);
            Ellipse(cr, ex, eyeY, r * 0.17, r * 0.21);
            SetRgb(cr, Shade(Hex(look.skin), -0.12));
            cairo_fill(cr);
            cairo_restore(cr);
            cairo_move_to(cr, ex - r * 0.16, eyeY);
            cairo_line_to(cr, ex + r * 0.16, eyeY);
            SetRgb(cr, ink);
            cairo_stroke(cr);
        } else if (eyesClosed) {
            // With y growing downwards, angles between pi and two pi lie on the upper side, so
            // this draws a lid arched upwards.
            cairo_arc(cr, ex, eyeY + r * 0.05, r * 0.14, M_PI * 1.1, M_PI * 1.9);
            SetRgb(cr, ink);
            cairo_stroke(cr);
        } else {
            // The path is kept after the white fill so the same ellipse can be outlined, then the
            // pupil goes on top, shifted by PupilOffset.
            Ellipse(cr, ex, eyeY, r * 0.15, r * 0.19);
            SetRgb(cr, Hex(0xFFFFFF));
            cairo_fill_preserve(cr);
            SetRgb(cr, ink, 0.8);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            Ellipse(cr, ex + lookDx, eyeY + r * 0.03 + lookDy, r * 0.08, r * 0.1);
            SetRgb(cr, ink);
            cairo_fill(cr);
        }
    }
    // Cheeks.
    if (mood == 'h' || mood == 'j' || mood == 'n') {
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, cx + side * r * 0.55, cy + r * 0.25, r * 0.14, r * 0.09);
            SetRgb(cr, Hex(0xFF6A6A), 0.35);
            cairo_fill(cr);
        }
    }
    // Mouth.
    SetRgb(cr, ink);
    // Set again because drawing open eyes leaves the line width at 1.
    cairo_set_line_width(cr, std::max(1.5, r * 0.1));
    const double my = cy + r * 0.42;
    // Calm, blinking, looking, reading and waving faces have no case of their own and share the
    // gentle smile at the end.
    switch (mood) {
    case 'h':
    case 'j':
        cairo_move_to(cr, cx - r * 0.32, my - r * 0.08);
        cairo_curve_to(cr, cx - r * 0.2, my + r * 0.35, cx + r * 0.2, my + r * 0.35, cx + r * 0.32, my - r * 0.08);
        cairo_close_path(cr);
        SetRgb(cr, Hex(0x8A1A1A));
        // The path is kept so the open mouth can be outlined after it is filled.
        cairo_fill_preserve(cr);
        SetRgb(cr, ink);
        cairo_stroke(cr);
        break;
    case 'i':
        cairo_move_to(cr, cx - r * 0.22, my + r * 0.03);
        cairo_line_to(cr, cx + r * 0.22, my - r * 0.03);
        cairo_stroke(cr);
        break;
    case 'a':
        cairo_move_to(cr, cx - r * 0.26, my + r * 0.12);
        cairo_curve_to(cr, cx - r * 0.1, my - r * 0.12, cx + r * 0.1, my - r * 0.12, cx + r * 0.26, my + r * 0.12);
        cairo_stroke(cr);
        break;
    case 's':
        cairo_move_to(cr, cx - r * 0.2, my + r * 0.1);
        cairo_curve_to(cr, cx - r * 0.1, my - r * 0.02, cx + r * 0.1, my - r * 0.02, cx + r * 0.2, my + r * 0.1);
        cairo_stroke(cr);
        // A tear below one eye. It sits 0.3, 0.4 and then 0.5 of the radius down, and starts again
        // at the fourth step, so it seems to fall.
        Ellipse(cr, cx + eyeDx + r * 0.05, eyeY + r * (0.3 + 0.1 * (step % 3)), r * 0.06, r * 0.1);
        SetRgb(cr, Hex(0x5AB8FF));
        cairo_fill(cr);
        break;
    default:
        cairo_move_to(cr, cx - r * 0.22, my - r * 0.02);
        cairo_curve_to(cr, cx - r * 0.1, my + r * 0.12, cx + r * 0.1, my + r * 0.12, cx + r * 0.22, my - r * 0.02);
        cairo_stroke(cr);
    }
    if (look.extra == 4) {
        auto tache = [=](cairo_t* p) {
            Ellipse(p, cx - r * 0.15, my - r * 0.12, r * 0.18, r * 0.07);
            Ellipse(p, cx + r * 0.15, my - r * 0.12, r * 0.18, r * 0.07);
        };
        // The moustache takes the hair colour, with the palest grey darkened a little. For
        // "oldchap", who has the bald style, this is the one place where his hair colour shows.
        FoodBody(cr, tache, Hex(look.hair == 0xE8E8E8 ? 0xD8D8D8 : look.hair), 0);
    }
    if (look.extra == 2) {
        SetRgb(cr, ink);
        cairo_set_line_width(cr, 1.4);
        for (int side = -1; side <= 1; side += 2) {
            // Without a new sub-path the arc would be joined to the previous lens by a line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + side * eyeDx, eyeY, r * 0.24, 0, 2 * M_PI);
        }
        // The lenses are centred 0.36 of the radius from the middle and are 0.24 wide each way, so
        // the bridge spans from -0.12 to 0.12.
        cairo_move_to(cr, cx - eyeDx + r * 0.24, eyeY);
        cairo_line_to(cr, cx + eyeDx - r * 0.24, eyeY);
        cairo_stroke(cr);
    }
}

// Person calls this twice: with back set before the body, for hair that hangs behind the
// shoulders, and without it after the head, for the hair on top. Only long and curly hair have a
// back part.
void Hair(cairo_t* cr, double cx, double cy, double r, const Look& look, bool back)
{
    const Rgb hair = Hex(look.hair);
    if (back) {
        if (look.hairStyle == 1) {
            auto p = [=](cairo_t* q) { RoundRect(q, cx - r * 1.1, cy - r * 0.6, r * 2.2, r * 2.0, r * 0.7); };
            FoodBody(cr, p, hair, 0);
        }
        if (look.hairStyle == 5) {
            auto p = [=](cairo_t* q) {
                // Eight overlapping circles, 45 degrees apart, form a ring of curls round the
                // head.
                for (int i = 0; i < 8; ++i)
                    Ellipse(q, cx + r * 1.0 * std::cos(i * M_PI / 4), cy - r * 0.1 + r * 0.95 * std::sin(i * M_PI / 4), r * 0.45, r * 0.45);
            };
            FoodBody(cr, p, hair, 0);
        }
        return;
    }
    switch (look.hairStyle) {
    case 0:
    case 1:
    case 4: {
        // Short, long and bun styles share this cap. The arc runs over the crown from the left
        // temple to the right, and the curve returns across the forehead as the fringe.
        auto p = [=](cairo_t* q) {
            cairo_new_sub_path(q);
            cairo_arc(q, cx, cy, r * 1.04, M_PI * 1.02, M_PI * 1.98);
            cairo_curve_to(q, cx + r * 0.6, cy - r * 0.5, cx - r * 0.2, cy - r * 0.35, cx - r * 1.02, cy - r * 0.02);
            cairo_close_path(q);
        };
        FoodBody(cr, p, hair, 0);
        if (look.hairStyle == 4)
            FoodBody(cr, [=](cairo_t* q) { Ellipse(q, cx, cy - r * 1.1, r * 0.35, r * 0.3); }, hair, 0);
        break;
    }
    case 2: {
        auto p = [=](cairo_t* q) {
            cairo_move_to(q, cx - r * 0.2, cy - r * 0.8);
            // Each turn adds a tip and the notch after it. The tips sink from 1.7 to 1.5 times the
            // radius, so the crest slopes down towards the right.
            for (int i = 0; i < 5; ++i) {
                cairo_line_to(q, cx - r * 0.25 + i * r * 0.12, cy - r * (1.7 - 0.05 * i));
                cairo_line_to(q, cx - r * 0.2 + (i + 1) * r * 0.1, cy - r * 0.9);
            }
            cairo_close_path(q);
        };
        FoodBody(cr, p, hair, 0);
        break;
    }
    case 5: {
        auto p = [=](cairo_t* q) {
            // Five circles from 180 to 360 degrees cover just the upper half, leaving the face
            // free; the back part fills in the rest.
            for (int i = 0; i < 5; ++i)
                Ellipse(q, cx + r * 0.85 * std::cos(M_PI + i * M_PI / 4), cy - r * 0.3 + r * 0.7 * std::sin(M_PI + i * M_PI / 4), r * 0.42, r * 0.42);
        };
        FoodBody(cr, p, hair, 0);
        break;
    }
    case 6: {
        auto p = [=](cairo_t* q) {
            cairo_move_to(q, cx - r, cy - r * 0.1);
            // Seven spikes, 30 degrees apart. The tip lies 0.1 radians before the angle at 1.35
            // times the radius, and the notch 0.15 after it at 0.9.
            for (int i = 0; i <= 6; ++i) {
                const double a = M_PI + i * M_PI / 6;
                cairo_line_to(q, cx + r * 1.35 * std::cos(a - 0.1), cy + r * 1.35 * std::sin(a - 0.1));
                cairo_line_to(q, cx + r * 0.9 * std::cos(a + 0.15), cy + r * 0.9 * std::sin(a + 0.15));
            }
            cairo_close_path(q);
        };
        FoodBody(cr, p, hair, 0);
        break;
    }
    // Bald heads end up here and get no hair.
    default:
        break;
    }
}

// Runs after Face, so what it draws lies over the features: the clown's nose belongs to the hat
// for that reason, and the mask hides the mouth. The mood matters only to the mask. The headband
// and antennae come from extra and are drawn whatever the hat is.
void Hat(cairo_t* cr, double cx, double cy, double r, const Look& look, char mood)
{
    switch (look.hat) {
    case 1: {
        FoodBody(cr, [=](cairo_t* q) { Ellipse(q, cx, cy - r * 0.75, r * 1.6, r * 0.3); }, Hex(0x9A6A3A), 0.2);
        FoodBody(cr, [=](cairo_t* q) { RoundRect(q, cx - r * 0.7, cy - r * 1.6, r * 1.4, r * 0.9, r * 0.3); }, Hex(0x9A6A3A), 0);
        break;
    }
    case 2:
        FoodBody(cr, [=](cairo_t* q) {
            cairo_arc(q, cx, cy - r * 0.35, r * 0.98, M_PI, 2 * M_PI);
            cairo_line_to(q, cx + r * 1.6, cy - r * 0.3);
            cairo_line_to(q, cx - r * 1.0, cy - r * 0.3);
            cairo_close_path(q);
        }, Hex(look.shirt == 0xF0F0F0 ? 0x2A6AD0 : look.shirt), 0);
        // The cap matches the shirt, except that the near-white shirt 0xF0F0F0 gets a blue one.
        break;
    case 3:
        // A mask with an open slot, so the eyes blink and look; a smile shows
        // as a crease in the cloth.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // Under the even-odd rule the slot lies inside two outlines and so stays open, whichever
        // way each one runs. The new sub-path keeps a line from joining the circle to the slot.
        FoodBody(cr, [=](cairo_t* q) {
            cairo_arc(q, cx, cy, r * 1.04, 0, 2 * M_PI);
            cairo_new_sub_path(q);
            RoundRect(q, cx - r * 0.8, cy - r * 0.35, r * 1.6, r * 0.5, r * 0.2);
        }, Hex(0x22222A), 0);
        // The fill rule is part of the context's state and would otherwise carry over to the
        // shapes drawn after the mask.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // Face has drawn its smile already, but the cloth now covers it.
        if (mood == 'h' || mood == 'j')
            Stroke(cr, [=](cairo_t* q) {
                cairo_move_to(q, cx - r * 0.35, cy + r * 0.45);
                cairo_curve_to(q, cx - r * 0.15, cy + r * 0.75, cx + r * 0.15, cy + r * 0.75, cx + r * 0.35, cy + r * 0.45);
            }, Hex(0x6A6A7A), std::max(1.5, r * 0.1));
        break;
    case 4:
        FoodBody(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - r * 0.6, cy - r * 0.8);
            cairo_line_to(q, cx, cy - r * 2.2);
            cairo_line_to(q, cx + r * 0.6, cy - r * 0.8);
            cairo_close_path(q);
        }, Hex(0x3AC0E0), 0);
        FoodBody(cr, [=](cairo_t* q) { Ellipse(q, cx, cy - r * 2.2, r * 0.22, r * 0.22); }, Hex(0xFF3A3A), 0);
        FoodBody(cr, [=](cairo_t* q) { Ellipse(q, cx, cy + r * 0.1, r * 0.2, r * 0.2); }, Hex(0xFF2A2A), 0);
        break;
    case 5:
        FoodBody(cr, [=](cairo_t* q) { Ellipse(q, cx, cy - r * 0.75, r * 1.25, r * 0.22); }, Hex(0x3A3A3A), 0.2);
        FoodBody(cr, [=](cairo_t* q) { cairo_arc(q, cx, cy - r * 0.8, r * 0.75, M_PI, 2 * M_PI); cairo_close_path(q); }, Hex(0x3A3A3A), 0);
        break;
    case 6:
        FoodBody(cr, [=](cairo_t* q) { cairo_arc(q, cx, cy - r * 0.2, r * 1.1, M_PI, 2 * M_PI); cairo_close_path(q); }, Hex(0x3A3A3A), 0);
        FoodBody(cr, [=](cairo_t* q) { Ellipse(q, cx, cy - r * 1.3, r * 0.2, r * 0.2); }, Hex(0xFF3A3A), 0);
        break;
    case 7:
        FoodBody(cr, [=](cairo_t* q) { Ellipse(q, cx + r * 0.2, cy - r * 0.8, r * 0.95, r * 0.35); }, Hex(0x1A1A1A), 0);
        break;
    default:
        break;
    }
    if (look.extra == 5) {
        SetRgb(cr, Hex(0xFF5A8A));
        cairo_set_line_width(cr, r * 0.18);
        cairo_arc(cr, cx, cy, r * 0.98, M_PI * 1.05, M_PI * 1.95);
        cairo_stroke(cr);
    }
    if (look.extra == 6) {
        for (int side = -1; side <= 1; side += 2) {
            Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx + side * r * 0.4, cy - r * 0.8); cairo_line_to(q, cx + side * r * 0.8, cy - r * 1.7); }, Hex(0x3A7A2A), 2);
            FoodBody(cr, [=](cairo_t* q) { Ellipse(q, cx + side * r * 0.8, cy - r * 1.7, r * 0.2, r * 0.2); }, Hex(0xFFE040), 0);
        }
    }
}

// A person: body, arms by mood, head, face and hair. (x0, w) is the figure's
// horizontal span, headY the top of the head, bottom the cell's bottom.
// How far a mood's step lifts the head: a breath, an impatient bounce, a
// jump for joy; an angry head shakes from side to side.
double HeadBob(char mood, int step)
{
    // Happy and joyful steps alternate the eyes (Face), so they bob every
    // second step, giving four different steps before one repeats.
    if (mood == 'j')
        return step % 4 >= 2 ? -6 : -4;
    // Negative is up. Steps 0 and 1 stay low with the eyes shut, then open; steps 2 and 3 repeat
    // that 1.5 higher. Joy uses the same rhythm between 4 and 6.
    if (mood == 'h')
        return step % 4 >= 2 ? -1.5 : 0;
    // These moods have no alternating eyes, so the bob itself changes on each step.
    if (mood == 'n' || mood == 'i' || mood == 'r')
        return step % 2 ? -1.5 : 0;
    return 0;
}

// Paints from back to front: rear hair, raised arms, torso, trousers, front arms, menu, neck,
// head, front hair, face, hat. Moving a step changes what hides what. The figure is centred on cx,
// and its sizes are mostly multiples of r, 19 at size 1, so size scales the person while bottom
// stays fixed.
void Person(cairo_t* cr, const Look& look, double cx, double headTop, double bottom, char mood, int step)
{
    static const double kShake[] = {0, 1.5, -1.5};
    const double r = 19 * look.size;
    const double bob = HeadBob(mood, step);
    // Only hcx carries the angry shake, so the head moves and the body stands still. The bob goes
    // into hcy, from which the shoulders are measured, so a breath lifts the shoulders and arms
    // too.
    const double hcx = cx + (mood == 'a' ? kShake[step % 3] : 0), hcy = headTop + r + bob;
    // Of the looks in the table only "sumo" has both a bun and a size above 1.3. His r is 25.65,
    // which makes the half-width 46 instead of 32.
    const double shoulder = hcy + r * 1.05, bw = r * (look.hairStyle == 4 && look.size > 1.3 ? 1.8 : 1.25);
    const Rgb shirt = Hex(look.shirt), skin = Hex(look.skin);
    // Arms behind for joy (raised), in front otherwise.
    auto arm = [&](int side, bool raised) {
        const double sx = cx + side * bw * 0.85, sy = shoulder + r * 0.3;
        // On odd steps a raised hand goes a quarter of the radius further up and out, which makes
        // it wave. A lowered arm does not use the value.
        const double lift = (mood == 'j' || mood == 'w') && step % 2 ? r * 0.25 : 0;
        const double ex = raised ? sx + side * (r * 0.5 + lift) : sx + side * r * 0.25, ey = raised ? sy - r * 1.5 - lift : sy + r * 1.6;
        // A darker stroke 3 wider than the sleeve goes underneath and shows 1.5 on each side as
        // its outline.
        Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, sx, sy); cairo_line_to(q, ex, ey); }, Shade(shirt, -0.6), r * 0.55 + 3);
        Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, sx, sy); cairo_line_to(q, ex, ey); }, shirt, r * 0.55);
        FoodBody(cr, [=](cairo_t* q) { Ellipse(q, ex, ey, r * 0.3, r * 0.3); }, skin, 0);
    };
    // Must come before the torso, or long hair would hang in front of the shirt.
    Hair(cr, hcx, hcy, r, look, true);
    // Joy lifts both arms and waving only the one on the right. Drawn here, they pass behind the
    // torso.
    if (mood == 'j' || mood == 'w') {
        arm(-1, mood == 'j');
        arm(1, true);
    }
    auto torso = [=](cairo_t* q) {
        cairo_new_sub_path(q);
        // The torso runs 2 past the bottom so that its lower outline falls outside the cell.
        cairo_move_to(q, cx - bw, bottom + 2);
        cairo_line_to(q, cx - bw, shoulder + r * 0.4);
        cairo_curve_to(q, cx - bw, shoulder, cx - bw * 0.6, shoulder - r * 0.1, cx, shoulder - r * 0.1);
        cairo_curve_to(q, cx + bw * 0.6, shoulder - r * 0.1, cx + bw, shoulder, cx + bw, shoulder + r * 0.4);
        cairo_line_to(q, cx + bw, bottom + 2);
        cairo_close_path(q);
    };
    BodyStyle bs;
    bs.outline = 2;
    bs.shadow = 0.25;
    Body(cr, torso, shirt, bs);
    // Trousers below the belt, and a collar: a figure, not a robe.
    const double belt = shoulder + (bottom - shoulder) * 0.62;
    cairo_save(cr);
    // The torso's path begins with a new sub-path, which does not clear an older path; anything
    // left over would become part of the clip.
    cairo_new_path(cr);
    torso(cr);
    cairo_clip(cr);
    // The trousers are a plain rectangle starting 62% of the way from shoulder to bottom, and the
    // clip gives them the body's shape.
    GradientFill(cr, [=](cairo_t* q) { cairo_rectangle(q, cx - bw - 2, belt, 2 * bw + 4, bottom - belt + 4); },
                 Shade(Hex(look.trousers), 0.15), Shade(Hex(look.trousers), -0.2));
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx, belt + r * 0.5); cairo_line_to(q, cx, bottom + 2); }, Shade(Hex(look.trousers), -0.5), 1.5);
    cairo_restore(cr);
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx - bw, belt); cairo_line_to(q, cx + bw, belt); }, Shade(Hex(look.trousers), -0.55), 2.5);
    // The trousers were painted over the inner half of the body's outline, so it is stroked once
    // more.
    Stroke(cr, torso, Shade(shirt, -0.62), 2);
    Stroke(cr, [=](cairo_t* q) {
        cairo_move_to(q, cx - r * 0.45, shoulder - r * 0.05);
        cairo_line_to(q, cx, shoulder + r * 0.45);
        cairo_line_to(q, cx + r * 0.45, shoulder - r * 0.05);
    }, Shade(shirt, -0.5), 1.8);
    // Drawn before the front arms, so folded arms cross over the tie.
    if (look.extra == 1) {
        FoodBody(cr, [=](cairo_t* q) {
            cairo_move_to(q, cx - r * 0.12, shoulder);
            cairo_line_to(q, cx + r * 0.12, shoulder);
            cairo_line_to(q, cx + r * 0.18, shoulder + r * 1.4);
            cairo_line_to(q, cx, shoulder + r * 1.6);
            cairo_line_to(q, cx - r * 0.18, shoulder + r * 1.4);
            cairo_close_path(q);
        }, Hex(0xD02A2A), 0);
    }
    // Raised arms are already done; the other moods get their arms here, in front of the torso.
    if (mood != 'j' && mood != 'w') {
        if (mood == 'a' || mood == 'i') {
            // Arms folded across the chest.
            FoodBody(cr, [=](cairo_t* q) { RoundRect(q, cx - bw * 0.95, shoulder + r * 0.9, bw * 1.9, r * 0.6, r * 0.3); }, Shade(shirt, -0.08), 0);
        } else {
            arm(-1, false);
            arm(1, false);
        }
    }
    // Comes after the arms so the menu covers them, and before the head so it cannot hide the
    // face.
    if (mood == 'r') {
        FoodBody(cr, [=](cairo_t* q) { RoundRect(q, cx - r * 0.9, shoulder + r * 0.5, r * 1.8, r * 1.3, 2); }, Hex(0xC83A30), 0.2);
        Label(cr, "MENU", cx, shoulder + r * 1.15, {r * 0.32, true, {1, 0.95, 0.8}, {0, 0, 0}, 0, 0});
    }
    // Neck and head.
    FoodBody(cr, [=](cairo_t* q) { RoundRect(q, hcx - r * 0.3, hcy + r * 0.6, r * 0.6, r * 0.6, 2); }, Shade(skin, -0.1), 0);
    Rgb face = skin;
    // An angry face is mixed 35% towards red. The ears use the same colour, while the neck above
    // keeps the plain skin.
    if (mood == 'a')
        face = Mix(skin, Hex(0xFF4A3A), 0.35);
    BodyStyle hs;
    hs.outline = 2;
    hs.shadow = 0.2;
    Body(cr, [=](cairo_t* q) { Ellipse(q, hcx, hcy, r, r * 1.05); }, face, hs);
    // Ears.
    for (int side = -1; side <= 1; side += 2)
        FoodBody(cr, [=](cairo_t* q) { Ellipse(q, hcx + side * r, hcy + r * 0.05, r * 0.18, r * 0.26); }, face, 0);
    // Hair, face and hat keep this order so the brows lie over the fringe and the hat over both.
    Hair(cr, hcx, hcy, r, look, false);
    // The face sits a tenth of the radius below the middle of the head, leaving more forehead for
    // the hair.
    Face(cr, hcx, hcy + r * 0.1, r, mood, step, look);
    Hat(cr, hcx, hcy, r, look, mood);
    if (mood == 'a') {
        // An anger mark beside the head, throbbing from step to step.
        const double pulse = step % 2 ? 1.25 : 1.0;
        Stroke(cr, [=](cairo_t* q) {
            const double ax = hcx + r * 1.1, ay = hcy - r * 0.9;
            for (int i = 0; i < 4; ++i) {
                // Four short rays on the diagonals, from 0.1 to 0.35 of the radius, all a quarter
                // longer on odd steps.
                const double a = i * M_PI / 2 + M_PI / 4;
                cairo_move_to(q, ax + r * 0.1 * pulse * std::cos(a), ay + r * 0.1 * pulse * std::sin(a));
                cairo_line_to(q, ax + r * 0.35 * pulse * std::cos(a), ay + r * 0.35 * pulse * std::sin(a));
            }
        }, Hex(0xE01A1A), 2.5);
    }
}

// Takes the same mood letters and steps as Person but has a fixed size and stands on baseY. Only
// the tail follows phase, the place in the strip from 0 to 1.
void Dog(cairo_t* cr, double cx, double baseY, char mood, int step, double phase)
{
    const Rgb fur = Hex(0xE0B070);
    // Two full wags over a strip, 4 to either side: phase 0.125 puts the tail furthest right,
    // 0.375 furthest left.
    const double wag = std::sin(phase * 6.28 * 2) * 4;
    // The head turns with a look and bobs with a calm breath.
    double turn = 0, tilt = 0;
    // Uses the people's pupil table to turn the whole head. The second look gives 0.2 * 10 = 2,
    // and the factor below makes it 3 to the right.
    PupilOffset(mood, step, 10, turn, tilt);
    turn *= 1.5;
    const double breath = mood == 'n' && step % 2 ? -1.5 : 0;
    Stroke(cr, [=](cairo_t* q) { cairo_move_to(q, cx + 14, baseY - 14); cairo_line_to(q, cx + 22 + wag, baseY - 26); }, Shade(fur, -0.5), 5);
    FoodBody(cr, [=](cairo_t* q) { Ellipse(q, cx, baseY - 16, 16, 12); }, fur, 0.2);
    const double hy = baseY - 30 + (mood == 'j' ? -4 : 0) + breath + tilt;
    const double hx = cx - 12 + turn;
    FoodBody(cr, [=](cairo_t* q) { Ellipse(q, hx, hy, 11, 10); }, fur, 0);
    FoodBody(cr, [=](cairo_t* q) { Ellipse(q, hx - 8, hy - 4, 5, 8); }, Hex(0x8A5A2A), 0);
    FoodBody(cr, [=](cairo_t* q) { Ellipse(q, hx + 8, hy - 4, 5, 8); }, Hex(0x8A5A2A), 0);
    // The same rule as in Face, so a dog blinks and smiles in time with the people.
    const bool closed = mood == 'b' || ((mood == 'h' || mood == 'j') && step % 2 == 0);
    if (closed) {
        for (int side = -1; side <= 1; side += 2)
            Stroke(cr, [=](cairo_t* q) { cairo_arc(q, hx + side * 3.5 - 0.5, hy, 2, M_PI * 1.1, M_PI * 1.9); }, Hex(0x1A1A1A), 1.4);
    } else {
        // These ellipses are left in the path and filled together with the nose further down.
        Ellipse(cr, hx - 4 + turn * 0.3, hy - 1, 1.6, 2);
        Ellipse(cr, hx + 3 + turn * 0.3, hy - 1, 1.6, 2);
    }
    Ellipse(cr, hx, hy + 4, 2.4, 1.8);
    SetRgb(cr, Hex(0x1A1A1A));
    cairo_fill(cr);
    if (mood == 'h' || mood == 'j') {
        // The tongue changes length from step to step, so the dog seems to pant.
        const double tongue = step % 2 ? 4.5 : 3.5;
        FoodBody(cr, [=](cairo_t* q) { Ellipse(q, hx, hy + 8, 2.5, tongue); }, Hex(0xFF6A8A), 0);
    }
}

void Alien(cairo_t* cr, double cx, double headTop, double bottom, char mood, int step)
{
    Look look = Looks().at("alien");
    // The head starts 8 lower than other customers' to give the antennae more room.
    Person(cr, look, cx, headTop + 8, bottom, mood, step);
    // Saucer-pilot collar.
    FoodBody(cr, [=](cairo_t* q) { Ellipse(q, cx, headTop + 8 + 17 * 1.1 * 2.1, 26, 6); }, Hex(0xC0C8D8), 0);
}

} // namespace

// Draws one customer, or a pair for some names, in the box (x, y, w, h). The mood is a letter with
// an optional step number, such as "l1", and an empty one means calm. A name without a look is
// drawn as "red", so callers that want an error must test the name first, as DrawCustomer does.
void DrawCustomerFigure(cairo_t* cr, const std::string& who, const std::string& mood, double x, double y, double w,
                        double h, double phase)
{
    const char m = mood.empty() ? 'n' : mood[0];
    // A mood without a number is step 0, so "h" and "h0" give the same picture.
    const int step = mood.size() > 1 ? std::atoi(mood.c_str() + 1) : 0;
    const auto& looks = Looks();
    const auto it = looks.find(who);
    const Look look = it == looks.end() ? looks.at("red") : it->second;
    const double cx = x + w / 2, bottom = y + h;
    if (who == "schoolgirls") {
        Look b = look;
        b.shirt = 0xE07AA0;
        b.hair = 0xE8C040;
        // The first girl is drawn behind the second and is one step back. In a happy cell one has
        // her eyes shut while the other's are open.
        Person(cr, b, x + w * 0.32, y + 12, bottom, m, step);
        Person(cr, look, x + w * 0.68, y + 4, bottom, m, step + 1);
    } else if (who == "momandkid") {
        Person(cr, look, x + w * 0.42, y + 4, bottom, m, step);
        Look kid = look;
        // The child's head radius is 19 * 0.7 = 13.3. It starts 42% down the box but reaches the
        // same bottom, so both stand on one level.
        kid.size = 0.7;
        kid.shirt = 0x4AB0E0;
        kid.hairStyle = 6;
        Person(cr, kid, x + w * 0.78, y + h * 0.42, bottom, m, step + 1);
    } else if (who == "alien") {
        Alien(cr, cx, y + 4, bottom, m, step);
    } else if (who == "dog") {
        Dog(cr, cx, bottom - 2, m, step, phase);
    } else {
        Person(cr, look, cx, y + 4, bottom, m, step);
    }
}

namespace {

// Cells past the end of the word repeat its last letter, so "n" serves a strip of any length. The
// word must not be empty, as the last index would then wrap.
char MoodLetter(const std::string& moods, int cell)
{
    return moods[std::min<size_t>(size_t(cell), moods.size() - 1)];
}

// The cell a cell shows: itself, or for a '=' cell the one before it.
int ShownCell(const std::string& moods, int cell)
{
    // Walks back over a run of '=': in "nl==" cells 2 and 3 both show cell 1. The first cell has
    // nothing before it, so the walk ends there.
    while (cell > 0 && MoodLetter(moods, cell) == '=')
        --cell;
    return cell;
}

// A cell's mood letter and its step: how many cells before it in the strip
// show the same mood ("l1" is the second look).
std::string MoodStep(const std::string& moods, int cell)
{
    // In "nlbl" cell 3 gives "l1", since one look comes before it. A '=' cell counts as no mood,
    // so "l=l" also ends in "l1". The cell should come from ShownCell, or '=' itself would be
    // taken for the letter.
    auto letter = [&](int i) { return MoodLetter(moods, i); };
    int step = 0;
    for (int i = 0; i < cell; ++i)
        step += letter(i) == letter(cell) ? 1 : 0;
    return std::string(1, letter(cell)) + std::to_string(step);
}

// Draws one cell of a customer strip: ShownCell resolves repeats, MoodStep adds the step, and
// DrawCustomerFigure paints the result.
void DrawCustomer(cairo_t* cr, const Recipe& r, const Cell& cell)
{
    const std::string who = r.Str("who");
    const std::string moods = r.Str("moods", "n");
    if (!Looks().count(who) && who != "dog") {
        r.Fail("unknown customer '" + who + "'");
        return;
    }
    const int shown = ShownCell(moods, cell.index);
    const std::string mood = MoodStep(moods, shown);
    const double headX = r.Num("headx", cell.w / 2);
    const double headY = r.Num("heady", 4);
    // The widest box centred on headx that stays in the cell. With a cell of 80 and headx 30 it is
    // 60 wide and runs from 0 to 60, which puts the figure's middle on headx.
    const double span = std::min(headX, cell.w - headX) * 2;
    // The phase comes from the shown cell, so the dog's tail also holds still in a '=' cell.
    DrawCustomerFigure(cr, who, mood, headX - span / 2, headY, span, cell.h - headY,
                       double(shown) / std::max(1, cell.count));
}

// Several customers side by side in one picture, one per cell (the small
// portraits of the level screens).
void DrawPortraits(cairo_t* cr, const Recipe& r, const Cell& cell)
{
    const std::vector<std::string> who = r.List("who");
    if (who.empty()) {
        r.Fail("portraits need who=a,b,...");
        return;
    }
    // With more cells than names, the last name is repeated.
    const std::string name = who[std::min<size_t>(cell.index, who.size() - 1)];
    const double scale = r.Num("scale", 0.5);
    // Passed on unchanged, so a recipe may also pick a step: "h" smiles with closed eyes, "h1"
    // with open ones.
    const std::string mood = r.Str("mood", "h");
    auto figure = [&](cairo_t* q) {
        cairo_scale(q, scale, scale);
        // The sizes are divided by scale because the context is already scaled: a cell 40 wide at
        // 0.5 is 80 units to the figure.
        DrawCustomerFigure(q, name, mood, 0, 2, cell.w / scale, cell.h / scale - 2, 0.2);
    };
    // A figure that reaches past the top or the sides of its cell (the
    // sumo's top-knot and arms) is drawn smaller, standing on the same
    // bottom middle; the counter hides the bottom.
    cairo_surface_t* probe = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    // Draws the figure once on a recording surface without bounds, so the parts that reach past
    // the cell are measured too.
    cairo_t* pc = cairo_create(probe);
    figure(pc);
    cairo_destroy(pc);
    double ex = 0, ey = 0, ew = 0, eh = 0;
    cairo_recording_surface_ink_extents(probe, &ex, &ey, &ew, &eh);
    cairo_surface_destroy(probe);
    const double margin = 1, mid = cell.w / 2;
    double fit = 1;
    // For a cell 40 wide whose ink starts at -5, the factor is (20 - 1) / (20 + 5) = 0.76, which
    // brings that edge to 1. Each test can only lower fit, so the tightest side decides.
    if (ew > 0 && ex < margin)
        fit = std::min(fit, (mid - margin) / (mid - ex));
    if (ew > 0 && ex + ew > cell.w - margin)
        fit = std::min(fit, (mid - margin) / (ex + ew - mid));
    // Measured from the bottom, which stays put: a cell 50 high with ink from -10 gets 49 / 60 =
    // 0.82.
    if (eh > 0 && ey < margin)
        fit = std::min(fit, (cell.h - margin) / (cell.h - ey));
    cairo_save(cr);
    // Moving the origin to the bottom middle, scaling and moving back keeps that point fixed, so
    // the feet stay in place when the figure shrinks.
    cairo_translate(cr, mid, cell.h);
    cairo_scale(cr, fit, fit);
    cairo_translate(cr, -mid, -cell.h);
    figure(cr);
    cairo_restore(cr);
}

} // namespace

void AddCustomerKinds(KindMap& kinds)
{
    kinds["customer"] = DrawCustomer;
    kinds["portraits"] = DrawPortraits;
}

} // namespace ArtGen

/*
 * Draws the solid forms of food with cairo, mostly by building an outline as a path function that
 * can be replayed on a context. Domes, lumps and drizzles hand their outline to FoodBody, which
 * sets one common light and line width and passes it to Body. Discs layer their own fills and
 * strokes, and speckles paint straight onto the context.
 */
#include "FoodShapes.h"

#include <cmath>

namespace ArtGen {

void FoodBody(cairo_t* cr, const PathFn& path, const Rgb& c, double shadow)
{
    BodyStyle s;
    s.outline = kFoodLine;
    s.shadow = shadow;
    s.shadowDx = 1.5;
    s.shadowDy = 2;
    s.shadowBlur = 2.5;
    s.gradient = 0.2;
    s.highlight = 0.4;
    Body(cr, path, c, s);
}

void Disc(cairo_t* cr, double cx, double topY, double rx, double ry, double thick, const Rgb& top, const Rgb& side,
          bool shadow)
{
    auto whole = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_save(c);
        cairo_translate(c, cx, topY);
        // The scale holds only while the unit arc is added. Restoring before any stroke keeps the
        // line width even instead of stretched by rx and ry.
        cairo_scale(c, rx, ry);
        cairo_arc(c, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(c);
        cairo_line_to(c, cx + rx, topY + thick);
        cairo_save(c);
        cairo_translate(c, cx, topY + thick);
        cairo_scale(c, rx, ry);
        cairo_arc(c, 0, 0, 1, 0, M_PI);
        cairo_restore(c);
        cairo_close_path(c);
    };
    if (shadow)
        SoftShadow(cr, whole, 1.5, 2, 2.5, 0.3);
    GradientFill(cr, whole, Shade(side, 0.1), Shade(side, -0.25));
    auto topPath = [=](cairo_t* c) { Ellipse(c, cx, topY, rx, ry); };
    GradientFill(cr, topPath, Shade(top, 0.18), Shade(top, -0.08));
    Shine(cr, topPath, 0.35);
    Stroke(cr, topPath, Shade(side, -0.5), kFoodLine * 0.6, 0.6);
    Stroke(cr, whole, Shade(side, -0.62), kFoodLine);
}

void Dome(cairo_t* cr, double cx, double baseY, double rx, double height, const Rgb& c, bool shadow)
{
    auto path = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_move_to(p, cx - rx, baseY);
        // The end point works out at baseY - height, but the control points lie higher, so the
        // outline peaks at about 1.12 times height on either side of a shallow dip in the middle.
        cairo_curve_to(p, cx - rx, baseY - height * 1.05, cx - rx * 0.45, baseY - height * 1.3, cx,
                       baseY - height * 1.3 + height * 0.3);
        cairo_curve_to(p, cx + rx * 0.45, baseY - height * 1.3, cx + rx, baseY - height * 1.05, cx + rx, baseY);
        cairo_curve_to(p, cx + rx * 0.6, baseY + height * 0.12, cx - rx * 0.6, baseY + height * 0.12, cx - rx, baseY);
        cairo_close_path(p);
    };
    FoodBody(cr, path, c, shadow ? 0.3 : 0);
}

void LumpyPath(cairo_t* cr, double cx, double cy, double rx, double ry, int bumps, double depth)
{
    cairo_new_sub_path(cr);
    // Four samples per bump give k the values 1, 1 - depth / 2, 1 - depth, 1 - depth / 2 in turn,
    // so bumps only cut inwards from rx and ry. bumps must be above zero, as it divides the angle.
    for (int i = 0; i <= bumps * 4; ++i) {
        const double a = i * 2 * M_PI / (bumps * 4);
        const double k = 1 - depth * (0.5 - 0.5 * std::cos(a * bumps));
        cairo_line_to(cr, cx + rx * k * std::cos(a), cy + ry * k * std::sin(a));
    }
    cairo_close_path(cr);
}

void Lumpy(cairo_t* cr, double cx, double cy, double rx, double ry, int bumps, double depth, const Rgb& c,
           bool shadow)
{
    auto path = [=](cairo_t* p) { LumpyPath(p, cx, cy, rx, ry, bumps, depth); };
    FoodBody(cr, path, c, shadow ? 0.3 : 0);
}

void Speckle(cairo_t* cr, double cx, double cy, double rx, double ry, int count, double size, const Rgb& c,
             Dice& dice, bool multi)
{
    static const unsigned kSprinkles[] = {0xFF2050, 0x2090FF, 0xFF8A10, 0x30C030, 0xE030D0, 0x8040FF};
    for (int i = 0; i < count; ++i) {
        // For an even draw from 0 to 1, the square root spreads specks evenly by area: a draw of
        // 0.25 lands at half the radius, which encloses a quarter of the ellipse.
        const double a = dice.Range(0, 2 * M_PI), r = std::sqrt(dice.Next());
        const double x = cx + rx * r * std::cos(a), y = cy + ry * r * std::sin(a);
        const Rgb col = multi ? Hex(kSprinkles[i % 6]) : c;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, dice.Range(0, M_PI));
        Ellipse(cr, 0, 0, size, size * (multi ? 0.4 : 0.6));
        SetRgb(cr, col);
        cairo_fill_preserve(cr);
        SetRgb(cr, Shade(col, -0.5), 0.8);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void Drizzle(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& c, Dice& dice)
{
    auto path = [&, cx, cy, rx, ry](cairo_t* p) {
        // Rolling a copy gives the same drips each time the path is replayed, so fill and outline
        // agree. The caller's dice does not advance.
        Dice d = dice;
        cairo_new_sub_path(p);
        const int n = 10;
        for (int i = 0; i <= n; ++i) {
            const double a = M_PI + i * M_PI / n;
            cairo_line_to(p, cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
        for (int i = 0; i <= n; ++i) {
            const double a = i * M_PI / n;
            // Drips fall at i = 1, 4 and 7; at i = 10 the sine is practically zero, so that roll
            // moves nothing.
            const double drip = (i % 3 == 1) ? d.Range(1.2, 1.9) : 1.0;
            cairo_line_to(p, cx + rx * std::cos(a), cy + ry * drip * std::sin(a));
        }
        cairo_close_path(p);
    };
    FoodBody(cr, path, c, 0.15);
}

} // namespace ArtGen

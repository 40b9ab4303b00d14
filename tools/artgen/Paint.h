// The house style every picture is drawn in: flat shapes with a light
// vertical gradient, a dark outline of even width, a highlight and a soft
// drop shadow; plus the few path and text helpers the recipes share.
#pragma once

#include "Recipe.h"

#include <cairo.h>

#include <functional>
#include <string>

namespace ArtGen {

using PathFn = std::function<void(cairo_t*)>;

// Mixes towards white (f > 0) or black (f < 0) by |f|.
Rgb Shade(const Rgb& c, double f);
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Hex(unsigned value);
void SetRgb(cairo_t* cr, const Rgb& c, double alpha = 1.0);

// Paths (each starts a new sub-path; none fills).
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);

// The house body: soft shadow below right, gradient fill (lighter at the
// top, darker at the bottom), a highlight on the upper part, and a dark
// outline of the given width.
struct BodyStyle {
    double outline = 2.0;   // outline width in pixels; 0 for none
    double shadow = 0.35;   // drop-shadow opacity; 0 for none
    double shadowDx = 2, shadowDy = 3, shadowBlur = 3;
    double gradient = 0.22; // how much lighter the top and darker the bottom
    double highlight = 0.35;
    Rgb outlineColor{-1, 0, 0}; // r < 0: a dark shade of the fill
};
void Body(cairo_t* cr, const PathFn& path, const Rgb& base, const BodyStyle& style = {});
// The house body for a shape made of overlapping pieces (clouds, bubbles
// with tails): the outline is drawn first at twice the width and the fill
// covers its inner half, so only the outer edge of the union shows.
void UnionBody(cairo_t* cr, const PathFn& path, const Rgb& base, const BodyStyle& style = {});
// Fill with a vertical gradient from top to bottom colour, no outline.
void GradientFill(cairo_t* cr, const PathFn& path, const Rgb& top, const Rgb& bottom, double alpha = 1.0);
// A blurred copy of the path's shape in black.
void SoftShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double blur, double alpha);
// Outline only.
void Stroke(cairo_t* cr, const PathFn& path, const Rgb& c, double width, double alpha = 1.0);
// A light fading out from (x, y): sets the source to the colour at alpha from the inner radius,
// fading to nothing at the outer one. The caller fills or paints what it lights.
void SetGlowSource(cairo_t* cr, double x, double y, double inner, double outer, const Rgb& c, double alpha);
// A round glow: SetGlowSource's light on the disc out to the outer radius.
void Glow(cairo_t* cr, double x, double y, double inner, double outer, const Rgb& c, double alpha);
// A white shine clipped to the path: an ellipse across its upper part.
void Shine(cairo_t* cr, const PathFn& path, double strength);

// Text in DejaVu Sans, centred on (cx, baseline-centre cy), with an outline
// when outlineWidth > 0.
struct TextStyle {
    double size = 14;
    bool bold = true;
    Rgb fill{1, 1, 1};
    Rgb outline{0.15, 0.12, 0.1};
    double outlineWidth = 0;
    double shadow = 0; // drop-shadow opacity
};
void Label(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// The outline of the label text as Label places it centred on (cx, cy).
PathFn LabelPath(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// Width of the text at the style's size.
double LabelWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// The given bold text size, made smaller when the text would be wider than width.
double FitSize(cairo_t* cr, const std::string& text, double size, double width);

// A small deterministic random source seeded from a text.
class Dice {
public:
    explicit Dice(const std::string& seed);
    double Next();                       // 0..1
    double Range(double lo, double hi);  // lo..hi
private:
    unsigned mState;
};

} // namespace ArtGen

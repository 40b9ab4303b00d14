// Helpers the food drawings share: a box, and the solid forms food is made of.
#pragma once

#include "Paint.h"

namespace ArtGen {

struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double bottom() const { return y + h; }
};

// Outline width of food and small props: even everywhere.
constexpr double kFoodLine = 1.6;

// A flat cylinder seen from slightly above: a side band and a top ellipse.
void Disc(cairo_t* cr, double cx, double topY, double rx, double ry, double thick, const Rgb& top, const Rgb& side,
          bool shadow = true);
// A dome (bun top, scoop) standing on a base line.
void Dome(cairo_t* cr, double cx, double baseY, double rx, double height, const Rgb& c, bool shadow = true);
// The outline of a round shape with even bumps round it (a sub-path; no fill).
void LumpyPath(cairo_t* cr, double cx, double cy, double rx, double ry, int bumps, double depth);
// An irregular lumpy round shape (lettuce, whipped cream, mashed potato).
void Lumpy(cairo_t* cr, double cx, double cy, double rx, double ry, int bumps, double depth, const Rgb& c,
           bool shadow = true);
// Small dots scattered over an ellipse (seeds, sprinkles, crumbs).
void Speckle(cairo_t* cr, double cx, double cy, double rx, double ry, int count, double size, const Rgb& c,
             Dice& dice, bool multi = false);
// A rounded glossy drop of sauce running over a surface.
void Drizzle(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& c, Dice& dice);
// The house body for food: shadow, gradient, shine, outline.
void FoodBody(cairo_t* cr, const PathFn& path, const Rgb& c, double shadow = 0.3);

} // namespace ArtGen

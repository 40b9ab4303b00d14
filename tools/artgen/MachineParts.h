// What the machine drawings share: the machines' body style, chrome, rivets
// and label plates whose words read on them.
#pragma once

#include "Kinds.h"

#include <string>
#include <vector>

namespace ArtGen {

// Painted machine bodies: an outline, a drop shadow and a gentle gradient.
BodyStyle MachineStyle();
// The same without a drop shadow: parts that lie on a machine's face.
BodyStyle FlatMachinePart();
// Polished metal: a horizontal sweep of light over the path, with a dark outline.
void Chrome(cairo_t* cr, const PathFn& p);
// Four rivets in the corners of a panel.
void Rivets(cairo_t* cr, double x, double y, double w, double h);
// The machine's own colour darkened until its words read on the plate (5:1).
Rgb InkOn(const Rgb& tint, const Rgb& plate);
// A label plate's words centred on (cx, cy) within width: one line, or two
// when the label has two words.
void PlateWords(cairo_t* cr, const std::string& label, double cx, double cy, double width, double size, const Rgb& ink);

// Where a label's words lie in the picture, in picture pixels.
struct LabelBox {
    double x = 0, y = 0, w = 0, h = 0;
};
// The boxes of the words PlateWords drew since the last call, which forgets
// them: the data checker keeps the products a machine holds clear of them.
std::vector<LabelBox> TakeLabelBoxes();

// The drink, dessert, condiment and side machines that each have a shape of their own, by
// the dispenser's style; false for a style that is not one of them.
[[nodiscard]] bool DrawMachineLook(cairo_t* cr, const Recipe& r, const Cell& c, const std::string& style);
// A product's fill strip drawn as what it is (scoops, fudge), by the fill's
// shape; false for a shape that is not one of them.
[[nodiscard]] bool DrawFillLook(cairo_t* cr, const Recipe& r, const Cell& c, const std::string& shape);
// The counter unit that holds the hot-fudge warmer and the shake mixer.
void DrawMixerBase(cairo_t* cr, const Recipe& r, const Cell& c);

} // namespace ArtGen

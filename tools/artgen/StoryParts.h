// Pieces the story's panels share: the two leads and where they stand, the
// regulars' figures, the night sky's stars, and the two indoor scenes of the
// diner (its kitchen and the back office).
#pragma once

#include "Paint.h"

#include <string>

namespace ArtGen {

/// Where the two leads stand in a 475 x 318 panel: the speech bubbles point there.
constexpr double kStoryNellX = 95, kStoryRobotX = 385, kStoryFloorY = 308, kStoryLeadHeight = 150;

// A person of the customer looks, `height` tall with its feet at (cx, bottom).
void StoryFigure(cairo_t* cr, const std::string& who, const std::string& mood, double cx, double bottom, double height);
// Tozzlebot: a blue kitchen robot on treads with a chrome face, `height` tall
// with its treads at (cx, bottom); `lit` glows its eyes and lamps.
void StoryTozzlebot(cairo_t* cr, double cx, double bottom, double height, bool lit);
// Stars scattered over a w x h night sky, placed by the seed.
void StoryStars(cairo_t* cr, double w, double h, const std::string& seed);

// The diner's kitchen on the day Nell comes back: dusty, sun through the window.
void DinerKitchenScene(cairo_t* cr, double w, double h);
// The back office at night with Tozzlebot; the game turns the clock's hands
// about (clockX, clockY), so the face is drawn without them.
void BackOfficeScene(cairo_t* cr, double w, double h, double clockX, double clockY);

} // namespace ArtGen

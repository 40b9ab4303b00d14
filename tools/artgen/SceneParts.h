// Pieces of the scenes shared by the rooms, the map and the story panels:
// the house style of scenery, sky, clouds, rolling ground and a place's room.
#pragma once

#include "Paint.h"
#include "Places.h"

namespace ArtGen {

class Recipe;

// The body style of scenery, with the given drop-shadow opacity.
BodyStyle SceneStyle(double shadow = 0.3);
// A vertical gradient over the whole w x h area.
void Sky(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom);
// A soft cloud of size s centred on (cx, cy).
void Cloud(cairo_t* cr, double cx, double cy, double s, double alpha);
// Rolling ground from y down h pixels across the width.
void Ground(cairo_t* cr, double w, double y, double h, const Rgb& c);
// The place's room: wall with its motif, a window of sky at the top right,
// wainscot and floor, shaded from above.
void DrawRoomScene(cairo_t* cr, const Place& p, double w, double h);
// The board's room of a place (800 x 600): its wall and window view, the
// wall's decoration, the floor and the counter the customers stand at.
void DrawKitchenRoom(cairo_t* cr, const Place& p, double w, double h);
// A window frame of the given wood round the box, border pixels wide, with
// glazing bars bar pixels wide and a sill.
void DrawWindowFrame(cairo_t* cr, double x, double y, double w, double h, const Rgb& wood, double border = 16,
                     double bar = 6);
// A checkerboard of s-pixel squares over the box, a the ground colour.
void Checkerboard(cairo_t* cr, double x, double y, double w, double h, double s, const Rgb& a, const Rgb& b);
// The wall pattern of a place over its top h pixels.
void WallMotif(cairo_t* cr, const Place& p, double w, double h);
// The floor of a place from y top down h pixels.
void Floor(cairo_t* cr, const Place& p, double top, double w, double h);
// Clears a map building picture placed at the recipe's "at=x,y" around the
// map's markers and separators it would hide; nothing without "at".
void ClearAroundMapMarkers(cairo_t* cr, const Recipe& r);
// A rectangle in a picture's own coordinates.
struct FreeBox {
    double x, y, w, h;
};
// The largest box inside `full` that keeps clear of the markers and
// separators round which ClearAroundMapMarkers would cut (the recipe's
// "at=x,y" places the picture on the map), at most halving either side: a
// building drawn in it stands beside the road instead of having it cut
// through its walls. `full` itself when nothing is in the way or no such box is.
FreeBox BoxClearOfMapMarkers(const Recipe& r, const FreeBox& full);

} // namespace ArtGen

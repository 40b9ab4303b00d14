// The eight restaurants of the game's stages: one palette and one motif
// each, shared by the map building, the room and the story panels so that a
// place looks the same wherever it appears.
#pragma once

#include "Paint.h"

#include <string>

namespace ArtGen {

struct Place {
    const char* name;  // diner, boardwalk, saloon, city, circus, sportsbar, beachhut, pagoda
    const char* title; // words on its sign
    Rgb wall, roof, trim, accent, sky;
    int roofStyle;     // 0 flat with sign, 1 striped awning, 2 false front, 3 tower, 4 tent, 5 arch, 6 thatch, 7 pagoda
};

// The place of a name; nullptr when unknown.
const Place* FindPlace(const std::string& name);

// Draws the place's building filling the box; dingy shows it closed and worn.
void DrawBuilding(cairo_t* cr, const Place& place, double x, double y, double w, double h, bool dingy);

} // namespace ArtGen

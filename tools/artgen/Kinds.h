// The recipe kinds: each draws one cell of a picture into a cairo context
// whose origin is the cell's top-left, clipped to the cell.
#pragma once

#include "Paint.h"
#include "Recipe.h"

#include <map>
#include <string>

namespace ArtGen {

// The cell being drawn.
struct Cell {
    double w = 0, h = 0; // cell size
    int index = 0;       // 0-based cell number, row-major
    int count = 1;       // number of cells
    // Progress through the cells, 0 for the first and 1 for the last.
    double T() const { return count > 1 ? double(index) / (count - 1) : 0.0; }
};

using DrawFn = void (*)(cairo_t* cr, const Recipe& recipe, const Cell& cell);
using KindMap = std::map<std::string, DrawFn>;

void AddFoodKinds(KindMap& kinds);
void AddCustomerKinds(KindMap& kinds);
void AddMachineKinds(KindMap& kinds);
void AddInterfaceKinds(KindMap& kinds);
void AddSceneKinds(KindMap& kinds);
void AddMapKinds(KindMap& kinds);
void AddTrophyKinds(KindMap& kinds);
void AddStoryKinds(KindMap& kinds);
void AddModeKinds(KindMap& kinds);
void AddPlaneKinds(KindMap& kinds);

// Every kind by name.
const KindMap& AllKinds();

// A food drawing by shape name, centred in a box (shared by the food kind,
// the plates and the screens that show food). False for an unknown shape.
[[nodiscard]] bool DrawFoodShape(cairo_t* cr, const std::string& shape, double x, double y, double w, double h,
                                 const Recipe& recipe);

// The conveyor belt's band along the belt's sampled points (recipe words
// belt=splines/NAME.txt, the control points, and split=X,Y, where the right
// picture is placed): the right part holds the band at and past the split
// point in both x and y, the left part (placed at 0, 0) the rest.
void DrawBeltBand(cairo_t* cr, const Recipe& recipe, const Cell& cell, bool rightPart);

// One customer figure (shared by the customer strips and the screens).
void DrawCustomerFigure(cairo_t* cr, const std::string& who, const std::string& mood, double x, double y,
                        double w, double h, double phase);

} // namespace ArtGen

/*
 * Finds the largest part in which two dish pictures clearly differ. GlanceAtDishes marks the drawn
 * pixels that are clearly apart, then scans row by row and hands each one not yet taken to
 * FloodPatch. The taken marks are shared by all the floods, so each patch is measured once, from
 * the first of its pixels the scan meets.
 */
#include "tools/datacheck/DishGlance.h"

#include <vector>

namespace DataCheck {

namespace {

struct Patch {
    int mPixels = 0, mCore = 0;
    double mDeltaE = 0;
};

// The connected patch (eight ways) of apart pixels from (x, y), each marked taken.
Patch FloodPatch(const DishDifference& d, const std::vector<bool>& apart, std::vector<bool>& taken, int x, int y)
{
    auto isApart = [&](int px, int py) { return d.Inside(px, py) && apart[d.Index(px, py)]; };
    Patch patch;
    std::vector<std::pair<int, int>> todo{{x, y}};
    // Pixels are marked when queued, not when popped; otherwise neighbours would queue one twice
    // and inflate the sums.
    taken[d.Index(x, y)] = true;
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        ++patch.mPixels;
        patch.mDeltaE += d.mDeltaE[d.Index(px, py)];
        // A pixel on the picture's border never counts as core, as Inside fails for a neighbour. A
        // lone 3 x 3 patch has a core of 1.
        bool core = true;
        for (int ny = py - 1; ny <= py + 1; ++ny)
            for (int nx = px - 1; nx <= px + 1; ++nx) {
                if (!isApart(nx, ny)) {
                    core = false;
                    continue;
                }
                if (!taken[d.Index(nx, ny)]) {
                    taken[d.Index(nx, ny)] = true;
                    todo.emplace_back(nx, ny);
                }
            }
        patch.mCore += core;
    }
    return patch;
}

} // namespace

DishGlance GlanceAtDishes(const Pixels& a, const Pixels& b)
{
    const DishDifference d = DifferDishPictures(a, b);
    std::vector<bool> apart(d.mDeltaE.size()), taken(d.mDeltaE.size());
    DishGlance glance;
    for (size_t i = 0; i < apart.size(); ++i) {
        apart[i] = d.mDrawn[i] && d.mDeltaE[i] >= kClearPixelDeltaE;
        if (apart[i]) {
            ++glance.mApartPixels;
            glance.mApartDeltaE += d.mDeltaE[i];
        }
    }
    if (glance.mApartPixels > 0)
        glance.mApartDeltaE /= glance.mApartPixels;
    // Core decides before size: a hairline of 200 px with core 0 loses to a 3 x 3 patch.
    Patch largest;
    for (int y = 0; y < d.mHeight; ++y)
        for (int x = 0; x < d.mWidth; ++x)
            if (apart[d.Index(x, y)] && !taken[d.Index(x, y)])
                if (const Patch patch = FloodPatch(d, apart, taken, x, y);
                    patch.mCore > largest.mCore || (patch.mCore == largest.mCore && patch.mPixels > largest.mPixels))
                    largest = patch;
    glance.mPartPixels = largest.mPixels;
    glance.mPartDeltaE = largest.mPixels > 0 ? largest.mDeltaE / largest.mPixels : 0;
    glance.mPartCore = largest.mCore;
    return glance;
}

} // namespace DataCheck

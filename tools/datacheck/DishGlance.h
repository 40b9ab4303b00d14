#pragma once
// Whether a player tells two dishes apart at a glance in the order bubble:
// not by a sprinkle of pixels over the whole picture, but by one part of it
// that is clearly different and large enough to be seen without looking for
// it.

#include "tools/datacheck/ItemLook.h"

namespace DataCheck {

// A glance finds a part when its clearly different pixels (ItemLook.h's
// kClearPixelDeltaE) hold a core this large: pixels whose eight neighbours
// differ clearly too. A solid 6 x 6 px patch has a 16 px core: a part larger
// than the 5 px letters of a size badge drawn that small, which players
// missed in a crowded bubble; a part only 2 px thick (a hairline, a thin
// syrup edge) has no core at all.
constexpr int kMinGlanceCore = 16;

struct DishGlance {
    int mApartPixels = 0;    // drawn pixels clearly apart
    double mApartDeltaE = 0; // their mean Delta E
    int mPartPixels = 0;     // the largest connected patch of them
    double mPartDeltaE = 0;  // its mean Delta E
    int mPartCore = 0;       // its pixels whose eight neighbours lie in it too

    [[nodiscard]] bool TellsApart() const { return mPartCore >= kMinGlanceCore; }
};

// The two dishes at one height, aligned as CompareDishPictures aligns them.
[[nodiscard]] DishGlance GlanceAtDishes(const Pixels& a, const Pixels& b);

} // namespace DataCheck

#pragma once
// How far apart two item pictures look to a player: each picture laid over
// the board's grey, the two aligned on their own shapes (so a shape that only
// sits elsewhere in its picture does not count as different), compared in
// CIE Lab, where a distance (Delta E) of about 2 is the smallest difference a
// person notices side by side and 10 or more reads at a glance.

#include <string>
#include <vector>

#include "tools/datacheck/PictureChecks.h"

namespace DataCheck {

// Two items a customer can order in the same level read as different when
// their mean colours are this far apart in Delta E...
constexpr double kMinMeanDeltaE = 10.0;
// ...and this share of their drawn pixels differs clearly...
constexpr double kMinClearShare = 0.2;
// ...where a pixel differs clearly at this Delta E or more.
constexpr double kClearPixelDeltaE = 20.0;
// The grey the items are laid over: the board's counters and belt are mid tones.
constexpr int kBoardGrey = 128;

// A pair whose outlines alone differ in this share of their pixels reads
// apart by shape even in one colour: a small and a large cup of one drink.
constexpr double kMinShapeAloneShare = 0.4;

struct ItemLook {
    double mMeanDeltaE = 0; // Delta E between the mean colours of the drawn pixels
    double mClearShare = 0; // clearly different pixels over pixels drawn in either picture

    [[nodiscard]] bool TellsApart() const
    {
        return (mMeanDeltaE >= kMinMeanDeltaE && mClearShare >= kMinClearShare) || mClearShare >= kMinShapeAloneShare;
    }
};

// Whether one item is the other shown in a dish (EggFried and EggFried_Plate,
// named BASE_PLACE): the same food, never two different orders.
[[nodiscard]] bool SameFoodInADish(const std::string& nameA, const std::string& nameB);

// Compares two pictures of any sizes, aligned on the centres of their drawn
// shapes and then on the nearby offset (up to two pixels each way) at which
// they look most alike.
[[nodiscard]] ItemLook CompareItemPictures(const Pixels& a, const Pixels& b);

// Two dishes of one meal as the order bubble draws them read apart when
// this share of their drawn pixels (and at least this many) differ clearly
// in patches: a pixel whose four neighbours differ clearly too, so that
// neither specks nor hairlines nor a shape's edge count.
constexpr double kMinDishPatchShare = 0.03;
constexpr int kMinDishPatchPixels = 6;

struct DishLook {
    double mMeanDeltaE = 0; // Delta E between the mean colours of the drawn pixels
    int mDrawnPixels = 0;   // pixels drawn in either picture, aligned
    int mClearPixels = 0;   // of them, clearly different (kClearPixelDeltaE)
    int mPatchPixels = 0;   // of those, the ones inside a clearly different patch

    [[nodiscard]] double ClearShare() const { return mDrawnPixels > 0 ? double(mClearPixels) / mDrawnPixels : 0; }
    [[nodiscard]] double PatchShare() const { return mDrawnPixels > 0 ? double(mPatchPixels) / mDrawnPixels : 0; }
    [[nodiscard]] bool TellsApart() const
    {
        return mPatchPixels >= kMinDishPatchPixels && PatchShare() >= kMinDishPatchShare;
    }
};

// The taller picture's drawing shrunk to the other's drawn height, so that
// size alone never tells two dishes apart: a bubble scales its dishes, and a
// lone cup in it shows no size to measure it by.
[[nodiscard]] Pixels ShrinkToHeight(const Pixels& p, int height);

// Compares two dishes at one drawn height (the taller shrunk), aligned as
// CompareItemPictures aligns them, counting what is clearly apart.
[[nodiscard]] DishLook CompareDishPictures(const Pixels& a, const Pixels& b);

// Two dishes laid one over the other as CompareDishPictures lays them, each
// blurred by about a pixel as a glance sees them: per pixel of the area both
// cover, the Delta E between them and whether either draws it.
struct DishDifference {
    int mWidth = 0, mHeight = 0;
    std::vector<double> mDeltaE;
    std::vector<bool> mDrawn;

    [[nodiscard]] bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    [[nodiscard]] size_t Index(int x, int y) const { return size_t(y) * size_t(mWidth) + size_t(x); }
};
[[nodiscard]] DishDifference DifferDishPictures(const Pixels& a, const Pixels& b);

} // namespace DataCheck

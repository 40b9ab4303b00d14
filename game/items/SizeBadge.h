#pragma once
// Where a sized item's "S" or "L" badge sits in its picture. The art tool
// paints the badge there from the picture's row (size=, pad=, markat=), and
// the same row tells the game where it lies, so that a crowded order bubble
// can draw a badge picture of a readable size over the painted one.

namespace Kova {

/// The food pictures' free border (px) on each side when the row gives no pad=.
constexpr double kFoodPicturePad = 2.0;
/// How far down the food's box (0 top, 1 bottom) the badge's centre lies
/// when the row gives no markat=.
constexpr double kSizeBadgeAt = 0.64;

/// A badge circle in picture pixels (the picture's top-left is 0, 0).
struct SizeBadgeCircle
{
    double mX = 0;
    double mY = 0;
    double mRadius = 0;
};

/// The badge of a food picture of one w x h cell with `pad` px free on each
/// side: centred across the food's box, `at` of the way down it, its width
/// a little over half the box's width (wide enough to read at full size).
constexpr SizeBadgeCircle SizeBadgeIn(double w, double h, double pad, double at)
{
    const double boxW = w - 2 * pad, boxH = h - 2 * pad;
    return {pad + boxW / 2, pad + boxH * at, boxW * 0.27};
}

} // namespace Kova

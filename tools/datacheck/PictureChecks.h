#pragma once
// The picture rules of the data checker: items a player must tell apart look
// different, drawings stay inside their pictures, and no two pictures are
// copies of each other unless the table says they are shared on purpose.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datatable/ResourceTable.h"

namespace DataCheck {

// Pixels as 0xAARRGGBB, not premultiplied, row by row.
struct Pixels {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mArgb;

    [[nodiscard]] uint32_t At(int x, int y) const { return mArgb[size_t(y) * size_t(mWidth) + size_t(x)]; }
};

// A pixel counts as drawn above this alpha.
constexpr int kOpaqueAlpha = 32;
// The sides of a cell, as bits.
enum EdgeSide : unsigned { kTopEdge = 1, kBottomEdge = 2, kLeftEdge = 4, kRightEdge = 8, kAllEdges = 15 };

// Drawn pixels on the outermost rows and columns of each cell of a picture of
// cols x rows cells, leaving out the sides in allowed: a drawing cut off at
// its picture's edge.
[[nodiscard]] int EdgePixels(const Pixels& picture, int cols, int rows, unsigned allowed = 0);

// Whether a picture row's drawing must stay inside its cells: every
// picture, except those drawn to fill their whole cell (screens and scenes,
// rooms, nine-part boxes, tiles and strips).
[[nodiscard]] bool KeepsInsideEdges(const DataTable::Row& row);

// The sides of a picture row's cells its drawing may reach, because the
// picture is made to tile or to join something there. The one place that
// lists them.
[[nodiscard]] unsigned EdgesItMayTouch(const DataTable::Row& row);

// Text a player reads needs this contrast (the web's formula, 1..21) against
// what lies right behind its letters.
constexpr double kMinTextContrast = 4.5;

// The contrast of two colours (0xRRGGBB; alpha ignored) by the web's formula.
[[nodiscard]] double ContrastRatio(uint32_t a, uint32_t b);

// Where a screen shows text: a box, the colour its letters are drawn in, and
// how far (largest channel difference) a letter pixel may stray from it.
struct TextSpot {
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    uint32_t mFill = 0;
    int mTolerance = 40;
};

// The contrast of the text in the spot against what lies right behind it:
// the letters are the pixels near the fill colour, and behind them is the
// ring of pixels that touch a letter, which is the letters' rim where the
// font has one and the panel where it has not. Median brightness of each.
// 0 when the box holds no letter pixel.
[[nodiscard]] double TextContrast(const Pixels& screen, const TextSpot& spot);

// A fingerprint of a picture's size and every pixel.
[[nodiscard]] uint64_t PictureHash(const Pixels& picture);

// One drawn picture by its fingerprint.
struct PicturePrint {
    const DataTable::Row* mRow = nullptr;
    uint64_t mHash = 0;
};

// Picture rows that draw the same pixels, as groups of two or more paths.
// Rows whose recipes carry the same shared=NAME word are meant to and are left out.
[[nodiscard]] std::vector<std::vector<std::string>> FindCopies(const std::vector<PicturePrint>& prints);

// Item types a player must tell apart whose pictures are allowed to look
// alike: one food shown in two places.
[[nodiscard]] bool MeantToLookAlike(int typeA, int typeB);

} // namespace DataCheck

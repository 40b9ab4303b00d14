#pragma once

#include <algorithm>

namespace Kova {

// Integer rectangle: left, top, width, height; the right edge mX + mWidth is
// exclusive. The same record also carries insets (left, top, right, bottom)
// where an operation says so.
class Rect {
public:
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;

    constexpr Rect() = default;
    constexpr Rect(int x, int y, int width, int height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    // The overlap of two rectangles. Rectangles that only touch give an empty
    // rectangle at the shared edge; disjoint ones give (0, 0, 0, 0).
    constexpr Rect Intersection(const Rect& other) const
    {
        int left = std::max(mX, other.mX);
        int width = std::min(mX + mWidth, other.mX + other.mWidth) - left;
        if (width < 0)
            return Rect();
        int top = std::max(mY, other.mY);
        int height = std::min(mY + mHeight, other.mY + other.mHeight) - top;
        if (height < 0)
            return Rect();
        return Rect(left, top, width, height);
    }

    // True when the rectangle covers no pixel.
    constexpr bool IsEmpty() const { return mWidth <= 0 || mHeight <= 0; }

    constexpr bool operator==(const Rect& other) const = default;
};

} // namespace Kova

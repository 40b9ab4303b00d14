#include "KovaAppFramework/render/DisplayGeometry.h"

#include <algorithm>
#include <cstdint>

namespace Kova {

Rect ComputePresentRect(int modeWidth, int modeHeight, int displayWidth, int displayHeight, bool desktopFullscreen,
                        bool stretch)
{
    Rect rect(0, 0, modeWidth, modeHeight);
    if ((desktopFullscreen && stretch) || displayWidth <= 0 || displayHeight <= 0)
        return rect;
    // Single-precision, truncated toward zero, as the picture width has always been computed.
    float aspect = static_cast<float>(displayWidth) / static_cast<float>(displayHeight);
    int width = static_cast<int>(static_cast<float>(modeHeight) * aspect);
    if (width < modeWidth) {
        rect.mX = (modeWidth - width) / 2;
        rect.mWidth = width;
        return rect;
    }
    // A desktop narrower than the picture keeps the whole rectangle. A window
    // may take any shape (it is given only a minimum size: SDL has no aspect
    // constraint), so one wider than the picture shows it undistorted with
    // bars at the sides (above), and one taller with bars above and below.
    if (desktopFullscreen)
        return rect;
    int height = static_cast<int>(static_cast<float>(modeWidth) / aspect);
    if (height < modeHeight) {
        rect.mY = (modeHeight - height) / 2;
        rect.mHeight = height;
    }
    return rect;
}

namespace {
int KeepInside(int pos, int size, int areaPos, int areaSize)
{
    int kept = pos + size < areaPos + areaSize - 4 ? pos : areaPos + areaSize - 4 - size;
    return std::max(kept, areaPos + 4);
}
} // namespace

void KeepWindowInArea(int& x, int& y, int width, int height, const Rect& area)
{
    x = KeepInside(x, width, area.mX, area.mWidth);
    y = KeepInside(y, height, area.mY, area.mHeight);
}

Rect ScaleToDrawable(const Rect& rect, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight)
{
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0)
        return rect;
    auto scale = [](int v, int from, int to) { return static_cast<int>(static_cast<int64_t>(v) * to / from); };
    int x0 = scale(rect.mX, windowWidth, drawableWidth);
    int y0 = scale(rect.mY, windowHeight, drawableHeight);
    int x1 = scale(rect.mX + rect.mWidth, windowWidth, drawableWidth);
    int y1 = scale(rect.mY + rect.mHeight, windowHeight, drawableHeight);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace Kova

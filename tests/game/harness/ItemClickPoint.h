#pragma once
// Where a scripted player clicks an item: a point of its picture that the
// board's hover scan finds it at, searched in rings out from the middle.

#include "game/items/Item.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace KovaTest {

/// A point of the item's picture where the hover scan finds it; none when no
/// pixel is hit. With `found`, only a point it accepts (the item may lie
/// partly under another that a press there would take instead).
inline std::optional<Kova::Point> ClickPoint(Kova::Item& item,
                                             const std::function<bool(Kova::Point)>& found = nullptr)
{
    const Kova::Rect r = item.GetDrawRect();
    const int cx = r.mX + r.mWidth / 2, cy = r.mY + r.mHeight / 2;
    for (int ring = 0; ring < 12; ++ring)
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx) {
                const int x = cx + dx * 2, y = cy + dy * 2;
                if (std::max(std::abs(dx), std::abs(dy)) == ring && item.HitTestPixel(x, y) &&
                    (!found || found(Kova::Point(x, y))))
                    return Kova::Point(x, y);
            }
    return std::nullopt;
}

} // namespace KovaTest

#pragma once
// The copies of an order line as DrawOrderLine draws them, and the size
// badges each copy shows: the painted badge at the line's scale, or the
// badge picture drawn at its own size over it where the scale would paint
// it too small to read.

#include "game/board/OrderLine.h"
#include "game/resources/ResourceIdTable.h"
#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"

#include <vector>

namespace Kova {

/// Puts the line's item where each copy stands in turn (the last one at the
/// item's own position, the others up and left of it) and visits it; the
/// item's position and mark are restored after.
template <typename Visit>
void ForEachCopy(OrderLine& line, Visit visit)
{
    Item& item = *line.mItem;
    const int copies = line.mWanted;
    const bool mark = item.mHighlighted;
    const float x = item.mX, y = item.mY;
    for (int i = 0; i < copies; ++i) {
        const int step = i - copies + 1;
        item.SetXY(x + 8.0f * step, y + 4.0f * step);
        visit(i);
    }
    item.SetXY(x, y);
    item.mHighlighted = mark;
}

/// A size badge as one copy of a line shows it.
struct ShownBadge
{
    Rect mBox;
    ResourceId mPicture = RESOURCE_ID_NONE; ///< none: the painted badge is what shows
    Point mAt;                              ///< where the picture's top-left is drawn
};

/// The badges the item shows where it stands now, drawn at the line's scale
/// about `about`.
std::vector<ShownBadge> ShownBadges(OrderLine& line, const FPoint& about);

} // namespace Kova

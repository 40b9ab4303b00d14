#pragma once
// Drawing one order line (its copies, the served ones grey, and the check
// mark) and fitting the lines of an order into the inside of its bubble.
// The rows of the order layout were made for smaller pictures than ours: a
// layout whose lines leave the bubble's inside or cover one another is laid
// out again in the same rows, side by side at the size of their drawings,
// and drawn smaller when the rows are still too large for the bubble.

#include "game/board/OrderLine.h"
#include "KovaAppFramework/graphics/Rect.h"

#include <vector>

namespace Kova {

class Graphics;

/// The speech bubble's inside (within its frame, above its tail) in bubble
/// coordinates, where the picture's top-left is (0, 0).
constexpr Rect kSpeechBubbleInside(5, 5, 158, 72);
/// The thought bubble picture's top-left relative to the customer's anchor.
constexpr int kThoughtBubbleDX = -126;
constexpr int kThoughtBubbleDY = 62;
/// The thought bubble's inside, in the thought bubble picture's coordinates.
constexpr Rect kThoughtBubbleInside(40, 24, 52, 30);

/// The line's copies at the item's position (the first `landed` grey, the
/// last unserved one with its effects), the check mark once all landed; all
/// scaled by the line's scale about the item's position.
void DrawOrderLine(Graphics& g, OrderLine& line, int landed);

/// What the line draws (every copy and the check mark) at scale 1, relative
/// to the item's position; empty when nothing draws.
Rect MeasureOrderLine(OrderLine& line);

/// The rows a re-laid order of n lines may take (indices into its lines, top
/// to bottom), the bubble's own arrangement first; `mainDish`: the main dish
/// stands last, as the bubble's layout puts it.
std::vector<std::vector<std::vector<int>>> OrderRowChoices(int n, bool mainDish);

/// Keeps the lines where they are when each lies inside `inside` and none
/// covers another; otherwise lays them out again in `rows` (indices into
/// `lines`, top to bottom), centred in `inside` and scaled down to fit.
/// Lines that draw nothing are left alone.
void FitOrderLines(OrderLine* lines, int n, const std::vector<std::vector<std::vector<int>>>& rowChoices,
                   const Rect& inside);

} // namespace Kova

#pragma once
// Drawing one order line (its copies, the served ones grey, and the check
// mark) and fitting the lines of an order into the inside of its bubble.
// The rows of the order layout were made for smaller pictures than ours: a
// layout whose lines leave the bubble's inside or cover one another is laid
// out again in the same rows, side by side at the size of their drawings,
// and drawn smaller when the rows are still too large for the bubble. An
// order that would be drawn so small that its dishes no longer read grows
// its bubble instead (see BubbleGrowth); a size badge too small to read is
// drawn over by a badge picture of a readable size.

#include "game/board/OrderLine.h"
#include "KovaAppFramework/graphics/Rect.h"

#include <vector>

namespace Kova {

class Graphics;
class Image;

/// The speech bubble picture's top-left relative to its customer's anchor.
constexpr int kSpeechBubbleDX = -81;
constexpr int kSpeechBubbleDY = -45;
/// The furthest right a customer's speech bubble stands of its usual place
/// (Board::OrderBubbleShift).
constexpr int kMostBubbleShift = 12;

/// The speech bubble's inside (within its frame, above its tail) in bubble
/// coordinates, where the picture's top-left is (0, 0).
constexpr Rect kSpeechBubbleInside(5, 5, 158, 72);
/// How far a speech bubble grows past its picture's size: upward, so that
/// its tail (at its lower left) still points at its customer and its width
/// stays clear of the next customer's bubble in every row of slots.
struct BubbleGrowth
{
    int mUp = 0;
};

/// The smallest scale an order is drawn at while its bubble may still grow:
/// the scale at which crowded orders were judged readable at 1:1 (their
/// smallest size badge then 10.5 px across). Size badges a smaller scale
/// draws are drawn over (kReadableBadgePx); the dishes keep this floor.
constexpr float kReadableScale = 0.55f;
/// The width (px) below which a size badge's letter no longer reads (an "S"
/// turns into a "5"): where a line's scale would draw the badge painted in
/// its picture narrower, the badge picture is drawn over it at its own size,
/// at least this wide, while the cup itself shrinks.
constexpr int kReadableBadgePx = 11;
/// The size (longer side, px) below which a dish no longer shows what lies
/// on it: while its bubble may still grow, an order's largest line is drawn
/// at least this large.
constexpr int kReadableDishPx = 48;
/// The most a speech bubble grows: enough for two rows of every order our
/// levels bring at about the readable scale, while the highest (four-slot)
/// row's bubbles still end below the saucers along the kitchen's back
/// counter (their lowest edge at y 350), where the player sets things down.
constexpr int kMostBubbleGrowthUp = 29;

/// How far the speech bubble whose ungrown box is `bubble` may grow upward
/// before it meets a kitchen piece (of `pieces`, drawn boxes) above it in
/// its width that it does not meet already: the pieces stay clear of the
/// grown bubble by a pixel. At most kMostBubbleGrowthUp.
int RoomAboveBubble(const Rect& bubble, const std::vector<Rect>& pieces);

/// The speech bubble's inside grown by `growth`, in the ungrown bubble's
/// coordinates (a grown bubble reaches above y 0).
Rect GrownInside(const Rect& inside, BubbleGrowth growth);

/// The speech bubble picture at (x, y), grown `up` pixels taller by
/// stretching its plain middle: the frame, the corners and the tail keep
/// their size and the tail its place.
void DrawSpeechBubble(Graphics& g, Image* bubble, int x, int y, int up);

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
/// covers another; otherwise lays them out again in one of `rowChoices`
/// (indices into `lines`, top to bottom), centred in `inside` and scaled
/// down to fit. When that draws them smaller than readable (kReadableScale,
/// kReadableDishPx), `inside` grows by up to `mostGrowth`; answers the
/// growth used.
/// Lines that draw nothing are left alone.
BubbleGrowth FitOrderLines(OrderLine* lines, int n, const std::vector<std::vector<std::vector<int>>>& rowChoices,
                           const Rect& inside, BubbleGrowth mostGrowth = {});

} // namespace Kova

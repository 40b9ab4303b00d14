/*
 * Places each moving widget by interpolating between its stored start and target from the updates
 * done, so rounding to whole pixels never builds up.
 */
#include "game/app/WidgetMover.h"

#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

bool WidgetMove::Step()
{
    // With a delay of 2 and 4 steps the count starts at -2: two updates leave the widget alone,
    // three move it by quarters, and the sixth puts it on the target.
    const int before = mCount++;
    if (mCount >= mSteps)
    {
        mWidget->Move(int(mToX), int(mToY));
        return true;
    }
    if (before >= 0)
    {
        const float t = float(mCount) / float(mSteps);
        mWidget->Move(int((1.0f - t) * mFromX + mToX * t), int(mFromY * (1.0f - t) + mToY * t));
    }
    return false;
}

WidgetMove* WidgetMover::MoveWidget(Widget* widget, int x, int y, int steps, int delay)
{
    // Comes before the early returns, so an old slide cannot pull the widget away after a jump.
    RemoveWidget(widget);
    if (!widget)
        return nullptr;
    if (steps == 0 && delay == 0)
    {
        widget->Move(x, y);
        return nullptr;
    }
    if (widget->mX == x && widget->mY == y)
        return nullptr;
    WidgetMove move;
    move.mWidget = widget;
    move.mFromX = float(widget->mX);
    move.mFromY = float(widget->mY);
    move.mToX = float(x);
    move.mToY = float(y);
    move.mSteps = steps;
    move.mCount = -delay;
    mMoves.push_back(move);
    return &mMoves.back();
}

void WidgetMover::RemoveWidget(Widget* widget)
{
    mMoves.remove_if([widget](const WidgetMove& move) { return move.mWidget == widget; });
}

void WidgetMover::Update()
{
    for (auto it = mMoves.begin(); it != mMoves.end();)
    {
        if (it->Step())
            it = mMoves.erase(it);
        else
            ++it;
    }
}

} // namespace Kova

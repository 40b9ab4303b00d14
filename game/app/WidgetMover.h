#pragma once
// Slides widgets in straight lines to target positions over a number of
// updates, after an optional delay. The mover never owns its widgets: an
// owner that deletes a widget removes its moves first.

#include <list>

namespace Kova {

class Widget;

/// One widget's slide.
struct WidgetMove
{
    /// The widget being moved; not owned.
    Widget* mWidget = nullptr;
    /// Where it stood when the move was made.
    float mFromX = 0.0f;
    float mFromY = 0.0f;
    /// Where it ends.
    float mToX = 0.0f;
    float mToY = 0.0f;
    /// Updates done; starts at minus the delay.
    int mCount = 0;
    /// Updates the slide takes.
    int mSteps = 100;

    /// One update; true when the move is finished.
    bool Step();
};

class WidgetMover
{
public:
    /// Replaces the widget's moves by a slide to (x, y) taking `steps` updates
    /// after `delay` updates. With no steps and no delay the widget jumps at
    /// once; a widget already at (x, y) gets no move. Returns the new move or null.
    WidgetMove* MoveWidget(Widget* widget, int x, int y, int steps, int delay);
    /// Drops every pending move of the widget; the mover never touches it again.
    void RemoveWidget(Widget* widget);
    /// Advances every move by one update and drops the finished ones.
    void Update();

    /// The pending moves, in the order they were made.
    [[nodiscard]] const std::list<WidgetMove>& GetMoves() const { return mMoves; }

private:
    std::list<WidgetMove> mMoves;
};

} // namespace Kova

#pragma once
// A drag-and-flick scroller laid over a list or a scrolling screen: mouse
// presses become touches on itself, a gesture is either a scroll or a tap
// passed to the widget beneath, and a flick keeps gliding with decay.

#include <deque>

#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

class ListWidget;

/// Receives scroll deltas in pixels (positive = content moves up).
class TouchScrollListener {
public:
    virtual ~TouchScrollListener() = default;
    /// Scrolls by delta pixels; true when anything moved.
    virtual bool TouchScroll(float delta) = 0;
};

/// The scroller; the owner places it over the target with the same size.
class TouchScrollWidget : public Widget {
public:
    /// Gesture states.
    enum State : int { StateUndecided = 0, StateTarget = 1, StateScrolling = -1 };

    explicit TouchScrollWidget(Widget* target);

    using Widget::MouseDown;
    using Widget::MouseUp;
    void TouchEvent(int type, int index, int x, int y) override;
    void Update() override;
    /// With mShowIndicator over a list: a bar at the right edge that shows
    /// where the lines stand, while a drag has moved them or they glide.
    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;

    int mLastDelta = 0;
    std::deque<int> mDeltas;
    bool mShowIndicator = false;
    int mState = StateUndecided;
    Widget* mTarget;
    ListWidget* mList = nullptr; ///< the target when it is a list: scrolled directly without a listener
    int mLastY = 0;
    TouchScrollListener* mScrollListener = nullptr;
    float mVelocity = 0.0f;
    bool mMoved = false;
    int mDownTime = 0;
    int mDownX = 0;
    int mDownY = 0;
    int mTouchIndex = -1;
    bool mForwardToManager = false;

private:
    /// Scrolls the content; true when anything moved.
    bool ScrollBy(float delta);
    /// Hands a began, ended or cancelled touch to the widget beneath.
    void PassToTarget(int type);
    /// The velocity of the last run of same-signed deltas.
    void ComputeFlickVelocity();
};

} // namespace Kova

#pragma once
// One touch slot of the widget manager: follows one finger from its
// beginning to its end and recognises taps and double taps.

namespace Kova {

class Widget;

/// A touch slot (index 0-9).
class TouchInfo {
public:
    virtual ~TouchInfo() = default;

    /// Starts a touch on the widget (cancelling an unfinished one first).
    void Begin(Widget* widget, int x, int y);
    /// Delivers one phase of the touch to its widget (application coordinates in).
    void Event(int type, int x, int y);
    /// Cancels an active touch, telling its widget.
    void Cancel();
    /// The widget leaves the tree: it gets a cancelled touch, the slot stays active without it.
    void ReleaseWidget(Widget* widget);
    /// Squared distance from the start below 900 (30 pixels).
    bool IsNearStart(int x, int y) const;

    int mStartTime = 0;
    int mStartX = 0;
    int mStartY = 0;
    bool mTapCandidate = false;
    Widget* mWidget = nullptr;
    bool mActive = false;
    bool mDoubleTap = false;
    int mCurrentX = 0;
    int mCurrentY = 0;
    int mIndex = 0;
};

/// x in the low 16 bits, y in the high 16 bits.
int PackPoint(int x, int y);
/// The inverse of PackPoint (both halves unsigned).
void UnpackPoint(int value, int& x, int& y);

} // namespace Kova

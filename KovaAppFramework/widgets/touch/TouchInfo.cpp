// Touch slots: begin, move, end and cancel delivery, taps and double taps.

#include "KovaAppFramework/widgets/touch/TouchInfo.h"

#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/touch/TouchClock.h"

namespace Kova {

namespace {
// Measured from the start of one touch to the start of the next: a gap of 299 still pairs them,
// 300 does not.
constexpr int kDoubleTapMs = 299;
constexpr int kNearSquared = 900;

int SquaredDistance(int x0, int y0, int x1, int y1)
{
    int dx = x1 - x0;
    int dy = y1 - y0;
    return dx * dx + dy * dy;
}
} // namespace

void TouchInfo::Begin(Widget* widget, int x, int y)
{
    // Runs before the candidate test because it clears mTapCandidate, so a touch that never ended
    // cannot count as the first half of a double tap.
    Cancel();
    int now = static_cast<int>(TouchClockNow());
    mDoubleTap = false;
    if (mTapCandidate && now - mStartTime <= kDoubleTapMs && SquaredDistance(mStartX, mStartY, x, y) < kNearSquared) {
        // The pair is consumed: a third quick tap starts a new one.
        mDoubleTap = true;
        mTapCandidate = false;
    } else {
        mTapCandidate = true;
    }
    mStartTime = now;
    mWidget = widget;
    mStartX = mCurrentX = x;
    mStartY = mCurrentY = y;
    mActive = true;
}

void TouchInfo::Event(int type, int x, int y)
{
    mCurrentX = x;
    mCurrentY = y;
    // The slot is cleared before delivery, so the handler already sees a finished touch and may
    // start a new one here without having it wiped afterwards.
    Widget* widget = mWidget;
    if (type == TOUCH_ENDED || type == TOUCH_CANCELLED) {
        mActive = false;
        mWidget = nullptr;
        // A finger lifted 30 pixels or more from its start was a drag and cannot open a double
        // tap.
        if (type == TOUCH_CANCELLED || !IsNearStart(x, y))
            mTapCandidate = false;
    }
    if (widget) {
        Point abs = widget->GetAbsolutePosition();
        widget->TouchEvent(type, mIndex, x - abs.mX, y - abs.mY);
    }
}

void TouchInfo::Cancel()
{
    if (!mActive)
        return;
    Widget* widget = mWidget;
    mWidget = nullptr;
    mActive = false;
    mTapCandidate = false;
    mDoubleTap = false;
    if (widget)
        widget->TouchEvent(TOUCH_CANCELLED, mIndex, mCurrentX, mCurrentY);
}

void TouchInfo::ReleaseWidget(Widget* widget)
{
    // Leaving mActive set lets later events keep updating the position while no widget receives
    // them.
    if (!mActive || mWidget != widget)
        return;
    mWidget = nullptr;
    widget->TouchEvent(TOUCH_CANCELLED, mIndex, mCurrentX, mCurrentY);
}

bool TouchInfo::IsNearStart(int x, int y) const
{
    return SquaredDistance(mStartX, mStartY, x, y) < kNearSquared;
}

int PackPoint(int x, int y)
{
    // For example x = 5 and y = 2 give 0x00020005; a coordinate of -1 comes back from UnpackPoint
    // as 65535.
    return static_cast<int>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16));
}

void UnpackPoint(int value, int& x, int& y)
{
    x = static_cast<int>(static_cast<uint32_t>(value) & 0xFFFF);
    y = static_cast<int>(static_cast<uint32_t>(value) >> 16);
}

} // namespace Kova

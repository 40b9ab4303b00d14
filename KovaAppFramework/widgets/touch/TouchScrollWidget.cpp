/*
 * Decides whether a touch scrolls the content or belongs to the widget beneath. A touch starts
 * undecided: enough vertical movement makes it a scroll, while a quick release or a long hold
 * hands it on through PassToTarget. Drag deltas go to ScrollBy and are also collected, so that the
 * release can turn them into a velocity which Update lets decay. mTouchIndex names the finger
 * being followed and is -1 between touches; gliding happens only then.
 */
#include "KovaAppFramework/widgets/touch/TouchScrollWidget.h"

#include <cmath>
#include <cstdlib>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/touch/TouchClock.h"

namespace Kova {

namespace {
// Only vertical travel counts: 10 pixels is still a possible tap, 11 starts a scroll.
constexpr int kScrollStartPixels = 11;
constexpr int kTapMs = 200;
constexpr size_t kMaxDeltas = 10;
// Applied once per update: a velocity of 10 falls below kGlideStop after 90 updates.
constexpr float kGlideDecay = 0.95f;
constexpr float kGlideStop = 0.1f;
constexpr float kGlidingVelocity = 0.5f;

/// Keeps a forwarded touch from re-entering the scroller that forwards it.
bool gForwarding = false;
} // namespace

// The cast gives null when the target is not a list; scrolling then needs mScrollListener.
TouchScrollWidget::TouchScrollWidget(Widget* target) : mTarget(target), mList(dynamic_cast<ListWidget*>(target)) {}

void TouchScrollWidget::MouseDown(int x, int y, int clickCount)
{
    if (clickCount == 1)
        TouchEvent(TOUCH_BEGAN, 0, x, y);
}

void TouchScrollWidget::MouseDrag(int x, int y)
{
    if (mManager && mManager->IsLeftButtonDown())
        TouchEvent(TOUCH_MOVED, 0, x, y);
}

void TouchScrollWidget::MouseUp(int x, int y, int clickCount)
{
    if (clickCount == 1)
        TouchEvent(TOUCH_ENDED, 0, x, y);
}

void TouchScrollWidget::TouchEvent(int type, int index, int x, int y)
{
    if (type == TOUCH_BEGAN) {
        // A second finger cannot take over while one is being followed.
        if (mTouchIndex >= 0)
            return;
        mLastDelta = 0;
        mDeltas.clear();
        mDownX = x;
        mDownY = mLastY = y;
        mDownTime = static_cast<int>(TouchClockNow());
        mTouchIndex = index;
        mMoved = false;
        // A touch on gliding content only stops the glide.
        mState = std::fabs(mVelocity) > kGlidingVelocity ? StateScrolling : StateUndecided;
        // Cleared only after the line above has used it to recognise a glide.
        mVelocity = 0.0f;
        return;
    }
    if (type == TOUCH_MOVED) {
        if (!mMoved) {
            if (std::abs(y - mDownY) < kScrollStartPixels) {
                // Following the finger below the threshold avoids a jump when scrolling starts:
                // down at 100, then 105, then 112 scrolls by -7, not -12.
                mLastY = y;
                return;
            }
            mMoved = true;
        }
        if (mState == StateUndecided)
            mState = StateScrolling;
        int delta = mLastY - y;
        if (delta != 0) {
            mLastDelta = delta;
            mDeltas.push_back(delta);
            mLastY = y;
            ScrollBy(static_cast<float>(delta));
        }
        return;
    }
    if (type != TOUCH_ENDED && type != TOUCH_CANCELLED)
        return;
    if (mState == StateUndecided && type == TOUCH_ENDED && static_cast<int>(TouchClockNow()) - mDownTime <= kTapMs) {
        // A quick tap passes through to the widget beneath.
        mState = StateTarget;
        // The matching end follows from the StateTarget test below, so the target gets a complete
        // pair.
        PassToTarget(TOUCH_BEGAN);
    }
    if (mState == StateTarget)
        PassToTarget(type);
    if (type == TOUCH_ENDED)
        ComputeFlickVelocity();
    // Must come last, because PassToTarget does nothing without a touch index. A cancelled touch
    // skips the velocity, which has been 0 since the touch began, so it does not glide.
    mTouchIndex = -1;
}

void TouchScrollWidget::Update()
{
    Widget::Update();
    if (mTouchIndex >= 0) {
        if (mState == StateUndecided && static_cast<int>(TouchClockNow()) - mDownTime > kTapMs) {
            // A press held still belongs to the widget beneath.
            mState = StateTarget;
            PassToTarget(TOUCH_BEGAN);
        }
        if (mMoved) {
            // An update without movement is recorded as 0, so a finger that rests before lifting
            // lowers the average and glides less.
            if (mLastDelta == 0)
                mDeltas.push_back(0);
            mLastDelta = 0;
            while (mDeltas.size() > kMaxDeltas)
                mDeltas.pop_front();
        }
        return;
    }
    if (mVelocity != 0.0f) {
        mVelocity *= kGlideDecay;
        // The glide also ends as soon as the content no longer moves.
        if (std::fabs(mVelocity) < kGlideStop || !ScrollBy(mVelocity))
            mVelocity = 0.0f;
    }
}

void TouchScrollWidget::Draw(Graphics* g)
{
    const bool moving = (mTouchIndex >= 0 && mMoved) || mVelocity != 0.0f;
    if (!mShowIndicator || !mList || !moving)
        return;
    const int lines = mList->GetLineCount();
    if (lines < 1)
        return;
    const int page = static_cast<int>(mList->mPageSize);
    // With height 300, 100 lines and a page of 20 the bar is 60 high; at position 40 of the range
    // 80 its top is at 120.
    const int barHeight = mHeight * page / lines;
    const int range = lines - page;
    if (barHeight <= 0 || range <= 0)
        return;
    g->SetColor(Color(0, 0, 0, 80));
    g->FillRect(mWidth - 10, static_cast<int>((mHeight - barHeight) * mList->mPosition / range), 8, barHeight);
}

void TouchScrollWidget::ComputeFlickVelocity()
{
    int sum = 0;
    int count = 0;
    for (int delta : mDeltas) {
        if (delta == 0) {
            // A pause adds to the count but not to the sum, and a change of sign restarts both.
            // The deltas 5, 3, -4, 0, -6 end with sum -10 and count 3, a velocity of about -3.3.
            ++count;
        } else if (sum != 0 && (delta > 0) != (sum > 0)) {
            sum = delta;
            count = 1;
        } else {
            sum += delta;
            ++count;
        }
    }
    mVelocity = count == 0 ? 0.0f : static_cast<float>(sum) / static_cast<float>(count);
}

bool TouchScrollWidget::ScrollBy(float delta)
{
    if (mScrollListener)
        return mScrollListener->TouchScroll(delta);
    if (!mList)
        return false;
    const double before = mList->mPosition;
    mList->ScrollBy(delta, true);
    // Movement is judged by the position itself, so a list that stayed where it was reports false
    // and stops a glide.
    return mList->mPosition != before;
}

void TouchScrollWidget::PassToTarget(int type)
{
    if (!mManager || mTouchIndex < 0)
        return;
    TouchInfo* slot = mManager->GetTouch(mTouchIndex);
    // The slot takes the mouse position kept by the manager, because the coordinates given to
    // TouchEvent are not stored for the target.
    slot->mCurrentX = mManager->mLastMouseX;
    slot->mCurrentY = mManager->mLastMouseY;
    if (mForwardToManager) {
        // The flag is common to all scrollers, so while one forwards, no other forwards through
        // the manager either.
        if (gForwarding)
            return;
        gForwarding = true;
        // The earlier value is restored rather than true, so a scroller that refused the mouse
        // before still does afterwards.
        bool accepts = mAcceptsMouse;
        mAcceptsMouse = false;
        mManager->TouchEvent(type, mTouchIndex, mManager->mLastMouseX, mManager->mLastMouseY);
        mAcceptsMouse = accepts;
        gForwarding = false;
        return;
    }
    if (!mTarget)
        return;
    Point abs = mTarget->GetAbsolutePosition();
    mTarget->TouchEvent(type, mTouchIndex, slot->mCurrentX - abs.mX, slot->mCurrentY - abs.mY);
}

} // namespace Kova

/*
 * Keeps a scroll value between 0 and max - page and converts it to and from a thumb position in
 * pixels. Arrow presses, track clicks and thumb drags all end in SetValue, which either moves at
 * once and notifies the listener or stores mSmoothTarget for Update to approach step by step.
 * Update also drives the page repeat while the track is held, whereas the arrows repeat through
 * ButtonTick. Changing the maximum or the page size goes through ClampValue, which brings the
 * value back into range and enables, disables or hides the bar with its buttons.
 */
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"

#include <algorithm>
#include <cmath>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/WidgetHost.h"

namespace Kova {

ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener)
    : mUpButton(std::make_unique<ScrollbuttonWidget>(0, this)),
      mDownButton(std::make_unique<ScrollbuttonWidget>(1, this)), mId(id), mScrollListener(listener)
{
    mDisabled = true;
    for (ScrollbuttonWidget* button : {mUpButton.get(), mDownButton.get()}) {
        button->mDisabled = true;
        AddChild(button);
    }
}

ScrollbarWidget::~ScrollbarWidget()
{
    // The buttons belong to the unique_ptr members, so they must leave the child list before those
    // members destroy them.
    RemoveChild(mUpButton.get());
    RemoveChild(mDownButton.get());
}

// Hiding takes effect at once, even if there is something to scroll; the next ClampValue decides
// the visibility again. Passing false leaves the current visibility alone.
void ScrollbarWidget::SetInvisIfNoScroll(bool invisible)
{
    mInvisIfNoScroll = invisible;
    if (!invisible)
        return;
    SetVisible(false);
    mUpButton->SetVisible(false);
    mDownButton->SetVisible(false);
}

void ScrollbarWidget::SetMaxValue(double maxValue)
{
    mMaxValue = maxValue;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(double pageSize)
{
    mPageSize = pageSize;
    ClampValue();
    MarkDirty();
}

double ScrollbarWidget::GetClampedValue(double value) const
{
    // With max 100 and page 30 the upper limit is 70. A page larger than the content makes that
    // limit negative, and the outer max then yields 0.
    return std::max(0.0, std::min(value, mMaxValue - mPageSize));
}

bool ScrollbarWidget::WouldSmooth(double target) const
{
    const double distance = std::fabs(target - mValue);
    return mSmoothSpeed > 0.0 && !mDragging && mSmoothSpeed <= distance && distance <= mSmoothMaxDist;
}

void ScrollbarWidget::SetValue(double value)
{
    const double target = GetClampedValue(value);
    if (WouldSmooth(target)) {
        // Nothing is reported yet; SmoothStep notifies the listener for each step.
        mSmoothTarget = target;
        return;
    }
    mValue = target;
    mSmoothTarget = -1.0;
    // Reported even when unchanged: listeners use it to resynchronise.
    mScrollListener->ScrollValueChanged(mId, mValue);
    MarkDirty();
}

// Snapping lands on a whole number and still moves at least a little, short of the limits. From
// 2.3, a delta of 0.5 gives 2.8, floored to 2, which is no advance, so it becomes 3; from 2.0, a
// delta of -0.5 gives 1.5, raised to 2, so it becomes 1.
void ScrollbarWidget::ChangeValue(double delta, bool snap)
{
    double v = mValue + delta;
    if (snap && delta > 0.0) {
        v = std::floor(v);
        if (v <= mValue)
            v += 1.0;
        v = GetClampedValue(v);
    } else if (snap && delta < 0.0) {
        v = std::ceil(v);
        if (v >= mValue)
            v -= 1.0;
        v = GetClampedValue(v);
    }
    SetValue(v);
}

void ScrollbarWidget::SetValueNoSmooth(double value)
{
    const double speed = mSmoothSpeed;
    // A negative speed makes WouldSmooth refuse. It is still in force while the listener runs, so
    // a SetValue made from there jumps too.
    mSmoothSpeed = -1.0;
    SetValue(value);
    mSmoothSpeed = speed;
}

void ScrollbarWidget::ChangeValueNoSmooth(double delta, bool snap)
{
    const double speed = mSmoothSpeed;
    mSmoothSpeed = -1.0;
    ChangeValue(delta, snap);
    mSmoothSpeed = speed;
}

bool ScrollbarWidget::TrySmoothScroll(double value)
{
    if (!WouldSmooth(GetClampedValue(value)))
        return false;
    mSmoothTarget = value;
    return true;
}

void ScrollbarWidget::SetHorizontal(bool horizontal)
{
    mHorizontal = horizontal;
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

bool ScrollbarWidget::IsButtonPressed()
{
    return mUpButton->mPressed || mDownButton->mPressed;
}

// The buttons are squares as thick as the bar: a vertical bar of 16 x 200 has its lower button at
// y 184, leaving a track of 168.
void ScrollbarWidget::ResizeScrollbar(int x, int y, int w, int h)
{
    Widget::Resize(x, y, w, h);
    if (mHorizontal) {
        mUpButton->Resize(0, 0, h, h);
        mDownButton->Resize(w - h, 0, h, h);
    } else {
        mUpButton->Resize(0, 0, w, w);
        mDownButton->Resize(0, h - w, w, w);
    }
}

// Also true when the content is shorter than the page, since the difference is then negative.
bool ScrollbarWidget::AtBottom()
{
    return mMaxValue - mPageSize - mValue <= 1.0;
}

void ScrollbarWidget::GoToBottom()
{
    SetValue(mMaxValue - mPageSize);
}

int ScrollbarWidget::GetTrackSize()
{
    return (mHorizontal ? mWidth : mHeight) - 2 * mUpButton->mWidth;
}

int ScrollbarWidget::GetThumbSize()
{
    if (mPageSize > mMaxValue)
        return 0;
    const int track = GetTrackSize();
    // No content at all (the initial state): a full-size thumb rather than a division by zero.
    if (mMaxValue <= 0.0)
        return std::max(track, mMinThumbSize);
    // A track of 168 with page 30 and max 100 gives 50.4, rounded to 50; mMinThumbSize keeps the
    // thumb large enough to grab in long content.
    return std::max(static_cast<int>(track * mPageSize / mMaxValue + 0.5), mMinThumbSize);
}

int ScrollbarWidget::GetThumbPosition()
{
    const int start = mUpButton->mWidth;
    if (mPageSize > mMaxValue)
        return start;
    const double range = mMaxValue - mPageSize;
    const int travel = GetTrackSize() - GetThumbSize();
    // The page covers everything, or the thumb fills the track: it rests at the start.
    if (range <= 0.0 || travel <= 0)
        return start;
    // With track 168 and thumb 50 the travel is 118, so value 35 of a range of 70 gives 59, plus
    // the 16 of the button: 75. SetThumbPosition inverts this: (75 - 16) * 70 / 118 = 35.
    return static_cast<int>(travel * mValue / range + 0.5) + start;
}

void ScrollbarWidget::SetThumbPosition(int pos)
{
    const int travel = GetTrackSize() - GetThumbSize();
    if (travel <= 0)
        return; // a thumb filling the track cannot be moved
    SetValue((pos - mUpButton->mWidth) * (mMaxValue - mPageSize) / travel);
}

int ScrollbarWidget::ThumbCompare(int x, int y)
{
    const int along = mHorizontal ? x : y;
    const int pos = GetThumbPosition();
    if (along < pos)
        return -1;
    return along >= pos + GetThumbSize() ? 1 : 0;
}

// Unlike SetValue, this notifies only when the value really changed, and does so last, once the
// bar and its buttons are in their new state.
void ScrollbarWidget::ClampValue()
{
    const double old = mValue;
    mValue = GetClampedValue(mValue);
    const bool nothingToScroll = mPageSize >= mMaxValue;
    SetDisabled(nothingToScroll);
    mUpButton->SetDisabled(nothingToScroll);
    mDownButton->SetDisabled(nothingToScroll);
    if (mInvisIfNoScroll) {
        SetVisible(!nothingToScroll);
        mUpButton->SetVisible(!nothingToScroll);
        mDownButton->SetVisible(!nothingToScroll);
    }
    if (mValue != old)
        mScrollListener->ScrollValueChanged(mId, mValue);
}

void ScrollbarWidget::ButtonPress(int buttonId)
{
    mButtonAcc = 0;
    ChangeValue(buttonId == 1 ? mLineSize : -mLineSize, mSnapArrowSteps);
}

void ScrollbarWidget::ButtonTick(int buttonId)
{
    if (++mButtonAcc < 25)
        return;
    SetValue(mValue + (buttonId == 1 ? mLineSize : -mLineSize));
    // Staying one below the threshold makes every further tick move a line, after the first 24 did
    // nothing.
    mButtonAcc = 24;
}

void ScrollbarWidget::SmoothStep()
{
    const double s = mSmoothSpeed;
    const double v = mValue;
    const double t = mSmoothTarget;
    // The speed was switched off during a move, so the rest is covered in one jump.
    if (s <= 0.0) {
        SetValue(t);
        mSmoothTarget = -1.0;
        return;
    }
    double next = t <= v ? v - s : v + s;
    // A target within one step is taken exactly rather than overshot: from 2 to 2.6 at speed 0.25
    // the values are 2.25, 2.5 and 2.6.
    if ((t <= v && t >= v - s) || (t > v && t <= v + s)) {
        next = t;
        mSmoothTarget = -1.0;
    }
    next = GetClampedValue(next);
    if (next == v) {
        mSmoothTarget = -1.0;
        return;
    }
    // Written directly because SetValue could take a step of exactly mSmoothSpeed for a new smooth
    // move and only store it as the target.
    mValue = next;
    mScrollListener->ScrollValueChanged(mId, next);
    MarkDirty();
}

void ScrollbarWidget::UpdatePageRepeat()
{
    if (mPressedOnPage == 0)
        return;
    const int wanted = mPressedOnPage == 2 ? 1 : -1;
    // Paging ends once the thumb reaches the pointer or the pointer moves to its other side; it
    // does not resume until the next press.
    if (ThumbCompare(mLastMouseX, mLastMouseY) != wanted) {
        mPressedOnPage = 0;
        MarkDirty();
        return;
    }
    if (++mUpdateAcc < 25)
        return;
    SetValue(mValue + wanted * mPageSize);
    // The first repeat comes at the 25th update, later ones after every 5.
    mUpdateAcc = 20;
}

void ScrollbarWidget::Update()
{
    Widget::Update();
    if (mSmoothTarget >= 0.0)
        SmoothStep();
    UpdatePageRepeat();
}

void ScrollbarWidget::PlaySound(int id)
{
    if (id != -1)
        GetWidgetHost().PlaySample(id);
}

void ScrollbarWidget::MouseDown(int x, int y, int /*button*/, int /*clickCount*/)
{
    if (!mDisabled) {
        const int where = ThumbCompare(x, y);
        if (where == 0) {
            mDragging = true;
            mThumbDownPos = GetThumbPosition();
            mDownX = x;
            mDownY = y;
            PlaySound(mThumbSoundId);
        } else {
            ChangeValue(where * mPageSize, mSnapPageSteps);
            mPressedOnPage = where < 0 ? 1 : 2;
            mUpdateAcc = 0;
            PlaySound(mPageSoundId);
        }
    }
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseDrag(int x, int y)
{
    // Measured from the press rather than the last event, so the grabbed point stays under the
    // pointer: a thumb at 75 pressed at 80 and dragged to 100 goes to 95.
    if (mDragging)
        SetThumbPosition(mHorizontal ? x + mThumbDownPos - mDownX : y + mThumbDownPos - mDownY);
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    mPressedOnPage = 0;
    mDragging = false;
    MarkDirty();
}

void ScrollbarWidget::DrawThumb(Graphics* g, int x, int y, int w, int h)
{
    g->SetColor(Color(212, 212, 212));
    g->FillRect(x, y, w, h);
    g->SetColor(Color(255, 255, 255));
    g->FillRect(x + 1, y + 1, w - 2, 1);
    g->FillRect(x + 1, y + 1, 1, h - 2);
    g->SetColor(Color(0, 0, 0));
    g->FillRect(x, y + h - 1, w, 1);
    g->FillRect(x + w - 1, y, 1, h);
    g->SetColor(Color(132, 132, 132));
    g->FillRect(x + 1, y + h - 2, w - 2, 1);
    g->FillRect(x + w - 2, y + 1, 1, h - 2);
}

// The bar is painted as track, thumb, track, and the held track side turns dark. Without a thumb
// the two track parts meet and cover the full length.
void ScrollbarWidget::Draw(Graphics* g)
{
    const int s = GetThumbSize();
    const int p = GetThumbPosition();
    const int length = mHorizontal ? mWidth : mHeight;
    const int across = mHorizontal ? mHeight : mWidth;
    // Along-the-bar rectangles, turned for a horizontal bar.
    auto fill = [&](int along, int size) {
        if (mHorizontal)
            g->FillRect(along, 0, size, across);
        else
            g->FillRect(0, along, across, size);
    };
    const int lit = 48;
    const int plain = 232;
    g->SetColor(mPressedOnPage == 1 ? Color(lit, lit, lit) : Color(plain, plain, plain));
    fill(0, p);
    if (s > 0) {
        if (mHorizontal)
            DrawThumb(g, p, 0, s, across);
        else
            DrawThumb(g, 0, p, across, s);
    }
    g->SetColor(mPressedOnPage == 2 ? Color(lit, lit, lit) : Color(plain, plain, plain));
    fill(p + s, length - p - s);
}

} // namespace Kova

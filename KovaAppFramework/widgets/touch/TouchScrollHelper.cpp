/*
 * Moves a row of pages sideways under a finger, a mouse drag or a programmed change. The state is
 * shared by all steps: mOffset is how far the current page is displaced, mTargetPage the page
 * coming into view, and mAnimDir whether Update completes the change or springs back. Touch moves
 * set the offset and target, the release picks the direction, and Update steps the offset until
 * the change is done and the motion state is cleared. ScrollPages enters the same animation
 * without a finger, and drawing only reads this state.
 */
#include "KovaAppFramework/widgets/touch/TouchScrollHelper.h"

#include <algorithm>
#include <cstdlib>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

void TouchScrollHelper::ResetMotion()
{
    mDragging = false;
    mOffset = 0;
    mAnimDir = 0;
    mTargetPage = kNoTarget;
}

int TouchScrollHelper::WrapPage(int page) const
{
    if (mPageCount <= 0)
        return 0;
    // The remainder keeps the sign of the page: with 5 pages, -1 stays -1 and becomes 4, while 5
    // becomes 0.
    const int wrapped = page % mPageCount;
    return wrapped < 0 ? wrapped + mPageCount : wrapped;
}

int TouchScrollHelper::ResolvedPage() const
{
    // kNoTarget must be caught here, since the clamp below would turn it into page 0. The clamp is
    // for targets of -1 or mPageCount, which a drag past a closed end produces.
    if (mAnimDir == -1 || mTargetPage == kNoTarget)
        return mPage;
    return std::clamp(mTargetPage, 0, std::max(0, mPageCount - 1));
}

void TouchScrollHelper::SetPageCount(int count)
{
    mPageCount = count;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a count
    // of 0 leaves page 0.
    mPage = std::clamp(mPage, 0, std::max(0, count - 1));
}

void TouchScrollHelper::SetPage(int page)
{
    if (page < 0 || page >= mPageCount)
        return;
    ResetMotion();
    mPage = page;
    MarkDirty();
}

void TouchScrollHelper::SettlePage()
{
    mPage = ResolvedPage();
    ResetMotion();
}

void TouchScrollHelper::ScrollPages(int delta)
{
    // Read before ResetMotion wipes the target, so a call during an animation counts from the page
    // it was heading for.
    const int from = ResolvedPage();
    ResetMotion();
    // Always wraps, whatever mWrap says: a "next" button on the last page goes to the first.
    mPage = WrapPage(from + delta);
    if (mAnimateScroll) {
        // One pixel is enough to give the direction, which StepAnimation and DrawSlide take from
        // the sign; 0 would be drawn as a page at rest. With width 320 and speed 40 the offset
        // runs -1, -41 and so on to -321, eight steps.
        mOffset = delta > 0 ? -1 : 1;
        mAnimDir = 1;
        mTargetPage = mPage;
        // The old page stays current until Update finishes the animation.
        mPage = from;
        mStyle = mScrollStyle;
        mSpeed = mScrollSpeed;
    }
    MarkDirty();
}

void TouchScrollHelper::TouchBegan(int index, int x, int /*y*/)
{
    if (!mTouchEnabled)
        return;
    if (mManager && mManager->ForgetSharedTouchTarget(index, this))
        return;
    if (mOffset != 0 && mStyle != kStyleCrossFade) {
        // With an offset of -100 and a touch at 200 the start becomes 300, so a move to 200 gives
        // -100 again.
        x -= mOffset; // the drag picks up the sliding page where it is
    } else {
        mOffset = 0;
        mTargetPage = kNoTarget;
    }
    mTouchStartX = x;
    mDragging = true;
    mAnimDir = 0;
    mStyle = 0;
    mSpeed = 40;
}

void TouchScrollHelper::TouchMoved(int /*index*/, int x, int /*y*/)
{
    if (!mDragging || !mTouchEnabled)
        return;
    const int w = mWidth;
    int left = -w;
    int right = w;
    if (mPage == mPageCount - 1 && !mWrap)
        left = -kEndOverdrag;
    else if (mPage == 0 && !mWrap)
        right = kEndOverdrag;
    // The inner min keeps the lower bound from exceeding the upper one, as std::clamp requires,
    // even if the width is negative.
    mOffset = std::clamp(x - mTouchStartX, std::min(left, right), right);
    // Dragging right reveals the previous page.
    mTargetPage = mOffset > 0 ? mPage - 1 : mPage + 1;
    if (mWrap)
        mTargetPage = WrapPage(mTargetPage);
    MarkDirty();
}

void TouchScrollHelper::TouchEnded(int /*index*/, int /*x*/, int /*y*/)
{
    if (!mDragging || !mTouchEnabled)
        return;
    mDragging = false;
    if (mOffset == 0)
        return;
    mStyle = 0;
    const bool pastFirst = !mWrap && mPage == 0 && mOffset > 0;
    const bool pastLast = !mWrap && mPage == mPageCount - 1 && mOffset < 0;
    // An offset of 40 completes the change and 39 springs back; a pull past a closed end springs
    // back at any distance.
    mAnimDir = std::abs(mOffset) >= kSwipeThreshold && !pastFirst && !pastLast ? 1 : -1;
}

// The sign of mOffset gives the side. Springing back is done once the offset crosses 0: 30 at
// speed 40 becomes -10 and ends. Landing exactly on 0 needs one more step. Completing a change is
// done at a full width.
bool TouchScrollHelper::StepAnimation()
{
    const int s = mSpeed;
    if (mAnimDir < 0) {
        if (mOffset <= 0) {
            mOffset += s;
            return mOffset > 0;
        }
        mOffset -= s;
        return mOffset < 0;
    }
    if (mOffset <= 0) {
        mOffset -= s;
        return mOffset <= -mWidth;
    }
    mOffset += s;
    return mOffset >= mWidth;
}

void TouchScrollHelper::Update()
{
    Widget::Update();
    if (mAnimDir == 0)
        return;
    if (StepAnimation()) {
        // The target has to be taken over before ResetMotion clears it.
        mPage = ResolvedPage();
        ResetMotion();
    }
    MarkDirty();
}

void TouchScrollHelper::MouseDown(int x, int y, int clickCount)
{
    if (clickCount == 1)
        TouchEvent(TOUCH_BEGAN, 0, x, y);
}

void TouchScrollHelper::MouseDrag(int x, int y)
{
    if (mManager && mManager->IsLeftButtonDown())
        TouchEvent(TOUCH_MOVED, 0, x, y);
}

void TouchScrollHelper::MouseUp(int x, int y, int clickCount)
{
    if (clickCount == 1)
        TouchEvent(TOUCH_ENDED, 0, x, y);
}

void TouchScrollHelper::DrawPageAt(Graphics* g, Widget* owner, int page, int dx)
{
    g->PushState();
    g->Translate(dx, 0);
    owner->DrawPage(g, mPageSet, page);
    g->PopState();
}

void TouchScrollHelper::DrawCrossFade(Graphics* g, Widget* owner)
{
    owner->DrawPage(g, mPageSet, mPage);
    if (mWidth <= 0)
        return;
    // The offset serves as progress here, not as a position: 160 of a width of 320 gives alpha
    // 127.
    const int alpha = std::clamp(std::abs(mOffset) * 255 / mWidth, 0, 255);
    const Color savedColor = g->GetColor();
    const bool savedTint = g->GetTintImages();
    g->SetColor(Color(255, 255, 255, alpha));
    g->SetTintImages(true);
    owner->DrawPage(g, mPageSet, mTargetPage);
    g->SetTintImages(savedTint);
    g->SetColor(savedColor);
}

void TouchScrollHelper::DrawSlide(Graphics* g, Widget* owner)
{
    // The target sits one width away on the side being uncovered: with width 320, an offset of
    // -100 puts it at 220 and an offset of 100 at -220.
    DrawPageAt(g, owner, mTargetPage, mOffset <= 0 ? mWidth + mOffset : mOffset - mWidth);
    DrawPageAt(g, owner, mPage, mOffset);
}

void TouchScrollHelper::DrawPages(Graphics* g, Widget* owner)
{
    g->PushState();
    if (mClipWidth > 0)
        g->IntersectClip(mX + mClipX, mY + mClipY, mClipWidth, mClipHeight);
    else
        g->IntersectClip(mX, mY, mWidth, mHeight);
    // Comes after the clip, which is given in the outer coordinates; from here pages draw relative
    // to the top left corner of this widget.
    g->Translate(mX, mY);
    if (mOffset == 0)
        owner->DrawPage(g, mPageSet, mPage);
    else if (mStyle == kStyleCrossFade && !mDragging)
        DrawCrossFade(g, owner);
    else
        DrawSlide(g, owner);
    g->PopState();
}

} // namespace Kova

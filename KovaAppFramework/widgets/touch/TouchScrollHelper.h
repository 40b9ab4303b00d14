#pragma once
// A row of pages inside an owner widget, changed by a horizontal swipe (touch
// or mouse drag) or by the program with an animated slide or cross-fade. It
// draws nothing itself: the owner calls DrawPages from its own Draw, which
// asks the owner's DrawPage for whole pages.

#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

/// The page swiper; add it as a child of the owner over the page area.
class TouchScrollHelper : public Widget {
public:
    static constexpr int kNoTarget = -1000;
    /// mStyle and mScrollStyle: cross-fade; any other value slides.
    static constexpr int kStyleCrossFade = 1;
    /// Pixels a swipe must travel to change the page.
    static constexpr int kSwipeThreshold = 40;
    /// Overdrag allowed past a closed end.
    static constexpr int kEndOverdrag = 100;

    TouchScrollHelper() = default;
    ~TouchScrollHelper() override = default;

    /// Clips to the area and draws the visible pages through owner->DrawPage.
    void DrawPages(Graphics* g, Widget* owner);
    /// Sets the count; the current page is limited to it.
    void SetPageCount(int count);
    /// Jumps to a page (ignored outside the pages), stopping drag and animation.
    void SetPage(int page);
    /// Changes the page by delta, always wrapping; animated with mAnimateScroll.
    void ScrollPages(int delta);
    /// Ends any change at once on the page it was heading for, without redrawing.
    void SettlePage();
    /// The page a change settles on now.
    int ResolvedPage() const;

    void TouchBegan(int index, int x, int y) override;
    void TouchMoved(int index, int x, int y) override;
    void TouchEnded(int index, int x, int y) override;
    void Update() override;
    /// Its update moves only a page change under way: at rest it changes nothing.
    int GetIdleUpdates() override { return mAnimDir == 0 ? kIdleForever : 0; }
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;

    int mStyle = 0;
    int mPage = 0;
    int mClipX = 0;
    int mClipY = 0;
    int mClipWidth = 0;
    int mClipHeight = 0;
    bool mTouchEnabled = false;
    int mPageSet = 0;
    int mScrollStyle = 0;
    int mScrollSpeed = 40;
    int mPageCount = 5;
    int mTargetPage = kNoTarget;
    int mOffset = 0;
    int mSpeed = 40;
    int mTouchStartX = 0;
    int mAnimDir = 0; ///< +1 completing a change, -1 springing back, 0 idle
    bool mDragging = false;
    bool mAnimateScroll = false;
    bool mWrap = false;

private:
    /// Back to idle: no drag, no offset, no animation, no target.
    void ResetMotion();
    /// n taken into 0 .. mPageCount - 1.
    int WrapPage(int page) const;
    /// One animation step; true when the change is done.
    bool StepAnimation();
    void DrawCrossFade(Graphics* g, Widget* owner);
    void DrawSlide(Graphics* g, Widget* owner);
    /// owner->DrawPage with g moved dx pixels to the right.
    void DrawPageAt(Graphics* g, Widget* owner, int page, int dx);
};

} // namespace Kova

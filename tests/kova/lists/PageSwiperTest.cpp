// The page swiper: swipes by drag with the threshold and the closed-end
// overdrag, programmatic slides and cross-fades, and what DrawPages asks of
// its owner.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/touch/TouchScrollHelper.h"
#include "tests/kova/graphics/GraphicsTestUtil.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace KovaTest {
namespace {

using Kova::TouchScrollHelper;

/// One DrawPage call as the owner saw it.
struct PageDraw {
    int mPage;
    // The horizontal origin of the graphics at the time of the call, in screen pixels. It includes
    // the swiper's own x of 100.
    int mOffsetX;
    int mAlpha;
    bool mTint;
    Kova::Rect mClip;
};

// Stands in for the widget that draws the pages. It draws nothing and keeps the state of the
// graphics at each call, as that state is how the swiper tells its owner where and how strongly a
// page appears.
class PageOwner : public Kova::Widget {
public:
    void DrawPage(Kova::Graphics* g, int pageSet, int page) override
    {
        mPageSet = pageSet;
        mDraws.push_back({page, static_cast<int>(g->mOffsetX), g->mColor.mAlpha, g->mTintImages, g->mClip});
    }
    std::vector<PageDraw> mDraws;
    // Stays -1 until DrawPage has been called.
    int mPageSet = -1;
};

class PageSwiperTest : public ControlTest {
protected:
    void SetUp() override
    {
        // The owner covers the screen from 0, 0, so the swiper's position inside it is also its
        // position on the screen.
        mOwner.Resize(0, 0, 800, 600);
        M().AddChild(&mOwner);
        mSwiper.Resize(100, 50, 400, 300);
        mSwiper.mTouchEnabled = true;
        mOwner.AddChild(&mSwiper);
    }
    void TearDown() override
    {
        // mSwiper is declared after mOwner and so is destroyed first. It is detached here so that
        // the owner does not keep a child that is gone.
        mOwner.RemoveChild(&mSwiper);
        ControlTest::TearDown();
    }
    /// A left-button drag by dx pixels from the middle of the swiper, released.
    void Swipe(int dx)
    {
        // The centre of the swiper: 100 + 400 / 2 and 50 + 300 / 2.
        const int x = 300, y = 200;
        M().MouseMove(x, y);
        M().MouseDown(x, y, 1);
        M().MouseMove(x + dx / 2, y);
        M().MouseMove(x + dx, y);
        M().MouseUp(x + dx, y, 1);
    }
    /// Updates until the swiper is idle; answers how many it took.
    int Settle()
    {
        int n = 0;
        // The limit ends the loop for a swiper that does not come to rest, so the test fails on
        // its count or state instead of hanging.
        while (mSwiper.mAnimDir != 0 && n < 100) {
            Updates(1);
            ++n;
        }
        return n;
    }
    std::vector<PageDraw> Draw()
    {
        mOwner.mDraws.clear();
        Kova::Graphics g(mScreen.get());
        mSwiper.DrawPages(&g, &mOwner);
        return mOwner.mDraws;
    }

    PageOwner mOwner;
    TouchScrollHelper mSwiper;
    std::unique_ptr<Kova::MemoryImage> mScreen = MakeImage(800, 600, 0u);
};

// A release at 40 pixels or more changes the page, and a shorter drag springs back. Where there is
// no page to reveal, the offset stops at 100 and springs back even though that is past the
// threshold.
TEST_F(PageSwiperTest, SwipeThresholdAndClosedEnds)
{
    struct Case {
        const char* mName;
        int mStartPage;
        bool mWrap;
        int mDx;
        // Negative means dragged to the left, towards the next page. The offset is held to the
        // swiper's width, so a drag of -900 gives -400.
        int mOffsetAfterDrag;
        int mPageAfter;
    };
    const Case cases[] = {
        {"39 px left springs back", 2, false, -39, -39, 2},
        {"40 px left goes to the next page", 2, false, -40, -40, 3},
        {"40 px right goes to the previous page", 2, false, 40, 40, 1},
        {"first page, right, stops at 100 and springs back", 0, false, 300, 100, 0},
        {"first page, left, changes", 0, false, -300, -300, 1},
        {"last page, left, stops at 100 and springs back", 4, false, -300, -100, 4},
        {"first page with wrap reveals the last page", 0, true, 300, 300, 4},
        {"last page with wrap goes to the first", 4, true, -300, -300, 0},
        {"drag beyond the width is held at the width", 2, false, -900, -400, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mSwiper.mWrap = c.mWrap;
        // The swiper is shared by all cases, so each one starts from its own page at rest.
        mSwiper.SetPage(c.mStartPage);
        const int x = 300, y = 200;
        M().MouseMove(x, y);
        M().MouseDown(x, y, 1);
        M().MouseMove(x + c.mDx, y);
        EXPECT_TRUE(mSwiper.mDragging);
        EXPECT_EQ(mSwiper.mOffset, c.mOffsetAfterDrag);
        M().MouseUp(x + c.mDx, y, 1);
        EXPECT_FALSE(mSwiper.mDragging);
        Settle();
        EXPECT_EQ(mSwiper.mPage, c.mPageAfter);
        EXPECT_EQ(mSwiper.mOffset, 0);
        EXPECT_EQ(mSwiper.mTargetPage, TouchScrollHelper::kNoTarget);
    }
}

TEST_F(PageSwiperTest, DisabledOrUnmovedTouchDoesNothing)
{
    mSwiper.mTouchEnabled = false;
    mSwiper.SetPage(1);
    // 200 pixels is well over the threshold, so just the disabled touch can explain that the page
    // stays.
    Swipe(-200);
    EXPECT_FALSE(mSwiper.mDragging);
    EXPECT_EQ(mSwiper.mAnimDir, 0);
    EXPECT_EQ(mSwiper.mPage, 1);

    mSwiper.mTouchEnabled = true;
    // A press and release on the same spot must not start a slide, even with touch enabled.
    Swipe(0);
    EXPECT_EQ(mSwiper.mAnimDir, 0);
    EXPECT_EQ(mSwiper.mPage, 1);
}

// A second finger is taken off the widget at once and the first keeps the drag: 240 - 300 = -60,
// enough to reach page 1.
TEST_F(PageSwiperTest, SecondTouchIsDetached)
{
    M().TouchEvent(Kova::TOUCH_BEGAN, 0, 300, 200);
    M().TouchEvent(Kova::TOUCH_BEGAN, 1, 320, 200);
    EXPECT_EQ(M().GetTouch(1)->mWidget, nullptr);
    M().TouchEvent(Kova::TOUCH_MOVED, 0, 240, 200);
    EXPECT_EQ(mSwiper.mOffset, -60);
    M().TouchEvent(Kova::TOUCH_ENDED, 0, 240, 200);
    Settle();
    EXPECT_EQ(mSwiper.mPage, 1);
}

// ScrollPages wraps around even with mWrap off, which limits drags alone. With five pages, -7 from
// page 4 gives -3, which wraps to 2.
TEST_F(PageSwiperTest, ScrollPagesAlwaysWraps)
{
    mSwiper.mWrap = false;
    mSwiper.SetPage(4);
    mSwiper.ScrollPages(1);
    EXPECT_EQ(mSwiper.mPage, 0);
    mSwiper.ScrollPages(-1);
    EXPECT_EQ(mSwiper.mPage, 4);
    mSwiper.ScrollPages(-7);
    EXPECT_EQ(mSwiper.mPage, 2);
}

TEST_F(PageSwiperTest, AnimatedScrollTakesWidthOverSpeedUpdates)
{
    mSwiper.mAnimateScroll = true;
    mSwiper.SetPage(1);
    mSwiper.ScrollPages(1);
    EXPECT_EQ(mSwiper.mPage, 1);
    EXPECT_EQ(mSwiper.mTargetPage, 2);
    // The slide starts one pixel in, and the sign gives the direction: negative towards the next
    // page, positive towards the previous one. mPage keeps the old page until the slide ends.
    EXPECT_EQ(mSwiper.mOffset, -1);
    EXPECT_EQ(mSwiper.mAnimDir, 1);
    EXPECT_EQ(Settle(), 10);
    EXPECT_EQ(mSwiper.mPage, 2);

    mSwiper.ScrollPages(-1);
    EXPECT_EQ(mSwiper.mOffset, 1);
    EXPECT_EQ(Settle(), 10);
    EXPECT_EQ(mSwiper.mPage, 1);
}

// A new scroll first completes the running one, so the second starts from page 1 and not from page
// 0. SettlePage then jumps to the target without further updates.
TEST_F(PageSwiperTest, ScrollDuringAnimationStartsFromTheResolvedPage)
{
    mSwiper.mAnimateScroll = true;
    mSwiper.SetPage(0);
    mSwiper.ScrollPages(1);
    Updates(3);
    mSwiper.ScrollPages(1);
    EXPECT_EQ(mSwiper.mPage, 1);
    EXPECT_EQ(mSwiper.mTargetPage, 2);
    mSwiper.SettlePage();
    EXPECT_EQ(mSwiper.mPage, 2);
    EXPECT_EQ(mSwiper.mAnimDir, 0);
}

TEST_F(PageSwiperTest, DragPicksUpASlidingPage)
{
    mSwiper.mAnimateScroll = true;
    mSwiper.ScrollPages(1);
    Updates(2);
    const int offset = mSwiper.mOffset;
    // At -41 or less, the one pixel dragged back below still leaves at least 40, so the release
    // completes the change of page.
    ASSERT_LT(offset, -40);
    M().MouseMove(300, 200);
    M().MouseDown(300, 200, 1);
    M().MouseMove(301, 200);
    // The drag adds to the offset the slide had reached. Starting again from zero would make the
    // page jump under the finger.
    EXPECT_EQ(mSwiper.mOffset, offset + 1);
    EXPECT_EQ(mSwiper.mTargetPage, 1);
    M().MouseUp(301, 200, 1);
    Settle();
    EXPECT_EQ(mSwiper.mPage, 1);
}

TEST_F(PageSwiperTest, SetPageAndPageCount)
{
    mSwiper.SetPage(3);
    // Both 5 and -1 lie outside the five pages and are ignored, whereas a smaller page count pulls
    // the current page down to the last one left.
    mSwiper.SetPage(5);
    mSwiper.SetPage(-1);
    EXPECT_EQ(mSwiper.mPage, 3);
    mSwiper.SetPageCount(2);
    EXPECT_EQ(mSwiper.mPage, 1);
    mSwiper.SetPageCount(0);
    EXPECT_EQ(mSwiper.mPage, 0);
    mSwiper.ScrollPages(1); // no pages: nothing to wrap into
    EXPECT_EQ(mSwiper.mPage, 0);
}

TEST_F(PageSwiperTest, DrawsSlideBothWays)
{
    mSwiper.mPageSet = 7;
    mSwiper.SetPage(2);
    std::vector<PageDraw> d = Draw();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].mPage, 2);
    EXPECT_EQ(d[0].mOffsetX, 100);
    EXPECT_EQ(d[0].mClip, Kova::Rect(100, 50, 400, 300));
    EXPECT_EQ(mOwner.mPageSet, 7);

    M().MouseMove(300, 200);
    M().MouseDown(300, 200, 1);
    M().MouseMove(250, 200);
    d = Draw();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].mPage, 3);
    // While dragging, the neighbour is drawn first, one width away from the current page: 100 +
    // 400 - 50 = 450 beside 100 - 50 = 50.
    EXPECT_EQ(d[0].mOffsetX, 100 + 400 - 50);
    EXPECT_EQ(d[1].mPage, 2);
    EXPECT_EQ(d[1].mOffsetX, 100 - 50);

    // The offset counts from the press at 300, not from the last move, so this is 30 to the right
    // and the previous page shows instead.
    M().MouseMove(330, 200);
    d = Draw();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].mPage, 1);
    EXPECT_EQ(d[0].mOffsetX, 100 + 30 - 400);
    EXPECT_EQ(d[1].mOffsetX, 130);
    M().MouseUp(330, 200, 1);
}

TEST_F(PageSwiperTest, CrossFadeTintsTheTargetPage)
{
    mSwiper.mAnimateScroll = true;
    mSwiper.mScrollStyle = TouchScrollHelper::kStyleCrossFade;
    mSwiper.mScrollSpeed = 1;
    mSwiper.ScrollPages(1);
    EXPECT_EQ(mSwiper.mStyle, TouchScrollHelper::kStyleCrossFade);
    // Sets the fade to its middle by hand. The target page's alpha is then 255 * 200 / 400 =
    // 127.5, cut to 127, and both pages stay at x = 100 because a fade does not slide.
    mSwiper.mOffset = -200; // half the width
    std::vector<PageDraw> d = Draw();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].mPage, 0);
    EXPECT_FALSE(d[0].mTint);
    EXPECT_EQ(d[0].mOffsetX, 100);
    EXPECT_EQ(d[1].mPage, 1);
    EXPECT_TRUE(d[1].mTint);
    EXPECT_EQ(d[1].mAlpha, 127);
    EXPECT_EQ(d[1].mOffsetX, 100);
}

// The clip area is given relative to the swiper: 100 + 10 and 50 + 20. The caller's clip, origin
// and colour have to be the same after the call, since the owner goes on drawing with the same
// graphics.
TEST_F(PageSwiperTest, ClipAreaAndStateRestored)
{
    mSwiper.mClipX = 10;
    mSwiper.mClipY = 20;
    mSwiper.mClipWidth = 50;
    mSwiper.mClipHeight = 60;
    Kova::Graphics g(mScreen.get());
    g.SetColor(Kova::Color(1, 2, 3, 4));
    const Kova::Rect before = g.mClip;
    mOwner.mDraws.clear();
    mSwiper.DrawPages(&g, &mOwner);
    ASSERT_EQ(mOwner.mDraws.size(), 1u);
    EXPECT_EQ(mOwner.mDraws[0].mClip, Kova::Rect(110, 70, 50, 60));
    EXPECT_EQ(g.mClip, before);
    EXPECT_EQ(g.mOffsetX, 0);
    EXPECT_EQ(g.GetColor(), Kova::Color(1, 2, 3, 4));
}

} // namespace
} // namespace KovaTest

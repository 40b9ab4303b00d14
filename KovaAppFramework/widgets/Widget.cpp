// Widget: visibility, colours, size, focus keys, the mouse overloads, hit
// areas and relative placement.

#include "KovaAppFramework/widgets/Widget.h"

#include "KovaAppFramework/platform/CursorNumber.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

void Widget::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    if (visible) {
        // Cleared first so that the marking always reaches the root.
        mDirty = false;
        MarkDirty();
    } else {
        // Hiding uncovers whatever lay behind, so the overlapped widgets need marking too.
        MarkDirtyWithOverlaps();
    }
    if (mManager)
        mManager->RefreshHover();
}

void Widget::SetColors(const int* rgb, int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255));
    // Needed for a count of 0, where the table was emptied but no SetColor call marked anything.
    MarkDirty();
}

void Widget::SetColorsRGBA(const int* rgba, int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
        return;
    // Growing fills the gap with alpha 0: setting index 3 in an empty table creates 0 to 2 as
    // transparent entries, which HasColor denies but both GetColor forms return instead of their
    // default.
    if (index >= static_cast<int>(mColors.size()))
        mColors.resize(index + 1, Color(0, 0, 0, 0));
    mColors[index] = color;
    MarkDirty();
}

// The reference may point into mColors, so it must not be kept across a call that grows or
// replaces the table.
const Color& Widget::GetColor(int index)
{
    static const Color kBlack(0, 0, 0, 255);
    return index >= 0 && index < static_cast<int>(mColors.size()) ? mColors[index] : kBlack;
}

Color Widget::GetColor(int index, const Color& fallback)
{
    return index >= 0 && index < static_cast<int>(mColors.size()) ? mColors[index] : fallback;
}

bool Widget::HasColor(int index) const
{
    return index >= 0 && index < static_cast<int>(mColors.size()) && mColors[index].mAlpha > 0;
}

void Widget::SetDisabled(bool disabled)
{
    if (disabled == mDisabled)
        return;
    mDisabled = disabled;
    if (disabled) {
        if (mManager)
            mManager->ReleaseWidget(this);
        MarkDirty();
        return;
    }
    MarkDirty();
    if (mManager && Contains(mManager->mLastMouseX, mManager->mLastMouseY))
        mManager->UpdateHover(mManager->mLastMouseX, mManager->mLastMouseY);
}

void Widget::ShowHandCursor(bool hand)
{
    if (mManager)
        GetWidgetHost().SetCursor(hand ? CURSOR_HAND : CURSOR_POINTER);
}

void Widget::Resize(int x, int y, int w, int h)
{
    if (x == mX && y == mY && w == mWidth && h == mHeight)
        return;
    // Must run while the old rectangle is still set: overlaps are found from the current bounds,
    // so moving first would leave the widgets behind the old place unmarked.
    MarkDirtyWithOverlaps();
    mX = x;
    mY = y;
    mWidth = w;
    mHeight = h;
    MarkDirty();
    if (mManager)
        mManager->RefreshHover();
}

void Widget::KeyDown(int keyCode)
{
    if (keyCode != KEY_TAB || !mManager)
        return;
    Widget* target = mManager->mKeyDown[KEY_SHIFT] ? mTabPrev : mTabNext;
    if (target)
        mManager->SetFocus(target);
}

namespace {
/// Splits a signed click count into (button, clicks): negative = right, 3 = middle.
void SplitClickCount(int clickCount, int& button, int& clicks)
{
    // Tested before the sign, so three left clicks cannot be expressed. A count of -2 becomes
    // button 1 with 2 clicks, and 3 becomes button 2 with 1 click.
    if (clickCount == 3) {
        button = 2;
        clicks = 1;
    } else if (clickCount < 0) {
        button = 1;
        clicks = -clickCount;
    } else {
        button = 0;
        clicks = clickCount;
    }
}
} // namespace

void Widget::MouseDown(int x, int y, int clickCount)
{
    int button = 0;
    int clicks = 0;
    SplitClickCount(clickCount, button, clicks);
    MouseDown(x, y, button, clicks);
}

void Widget::MouseUp(int x, int y, int clickCount)
{
    // Every release reaches both overloads, the plain one first, so a subclass handling both acts
    // twice.
    MouseUp(x, y);
    int button = 0;
    int clicks = 0;
    SplitClickCount(clickCount, button, clicks);
    MouseUp(x, y, button, clicks);
}

void Widget::MouseWheel(int delta)
{
    // A target that keeps this default forwards to its own mWheelTarget in turn, so the links must
    // not form a ring.
    if (mWheelTarget)
        mWheelTarget->MouseWheel(delta);
}

int Widget::CountDigits(int n)
{
    int digits = 1;
    // The power is 64-bit because a ten-digit n needs it to pass 10^10, beyond int. For n = 100
    // the powers 10 and 100 count and 1000 stops the loop, giving 3.
    for (int64_t power = 10; power <= n; power *= 10)
        ++digits;
    return digits;
}

bool Widget::Contains(int x, int y)
{
    // The right and bottom edges are excluded: with mX 10 and mWidth 5, x hits from 10 to 14.
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

bool Widget::ContainsInsideInsets(int x, int y)
{
    return x >= mX + mInsets.mLeft && x < mX + mWidth - mInsets.mRight && y >= mY + mInsets.mTop &&
           y < mY + mHeight - mInsets.mBottom;
}

void Widget::RequestDeferredDraw(int priority)
{
    if (mManager)
        mManager->RequestDeferredDraw(this, priority);
}

void Widget::PlaceRelative(int placeFlags, Widget* reference, int x, int y, int w, int h)
{
    Rect r(0, 0, reference->mWidth, reference->mHeight);
    // A parent is taken as starting at (0, 0), since children are placed relative to it; any other
    // reference must share this widget's parent for its position to fit. It must not be null.
    if (reference != mParent) {
        r.mX = reference->mX;
        r.mY = reference->mY;
    }
    int nx = mX, ny = mY, nw = mWidth, nh = mHeight;
    // Applied in bit order, each using the values left by the bits before it.
    if (placeFlags & PlaceWidthFromRef)
        nw = r.mWidth + w;
    if (placeFlags & PlaceHeightFromRef)
        nh = r.mHeight + h;
    if (placeFlags & PlaceLeftAt)
        nx = x;
    if (placeFlags & PlaceTopAt)
        ny = y;
    if (placeFlags & PlaceWidthAt)
        nw = w;
    if (placeFlags & PlaceHeightAt)
        nh = h;
    if (placeFlags & PlaceAboveRef)
        ny = r.mY + y - nh;
    if (placeFlags & PlaceBelowRef)
        ny = r.mY + r.mHeight + y;
    if (placeFlags & PlaceRightOfRef)
        nx = r.mX + r.mWidth + x;
    if (placeFlags & PlaceLeftOfRef)
        nx = r.mX + x - nw;
    if (placeFlags & PlaceAlignLeft)
        nx = r.mX + x;
    // The width bits have already run, so the final nw is used. With a reference at 100, 50 wide,
    // PlaceWidthAt with w 20 and x -5 gives 100 + 50 - 5 - 20 = 125, a right edge at 145.
    if (placeFlags & PlaceAlignRight)
        nx = r.mX + r.mWidth + x - nw;
    if (placeFlags & PlaceAlignTop)
        ny = r.mY + y;
    if (placeFlags & PlaceAlignBottom)
        ny = r.mY + r.mHeight + y - nh;
    // The stretches keep the position found so far and move only the far edge; w and h are offsets
    // from the reference's edge here, not sizes.
    if (placeFlags & PlaceStretchToRefRight)
        nw = r.mX + r.mWidth + w - nx;
    if (placeFlags & PlaceStretchToRefLeft)
        nw = r.mX + w - nx;
    if (placeFlags & PlaceStretchToRefTop)
        nh = r.mY + h - ny;
    if (placeFlags & PlaceStretchToRefBottom)
        nh = r.mY + r.mHeight + h - ny;
    if (placeFlags & PlaceCenterX)
        nx = r.mX + x + (r.mWidth - nw) / 2;
    if (placeFlags & PlaceCenterY)
        ny = r.mY + y + (r.mHeight - nh) / 2;
    // One call at the end, so the widget is marked and moved once, and not at all when nothing
    // changed.
    Resize(nx, ny, nw, nh);
}

} // namespace Kova

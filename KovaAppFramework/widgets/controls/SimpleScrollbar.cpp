/*
 * Draws a scrollbar from images and converts between its value and the thumb's pixel position. The
 * track length less the thumb length gives the travel; GetThumbPosition scales the value onto it
 * and SetThumbPosition goes the other way, so both must use the same margin start and range. The
 * mouse handlers let the base class run first and then ask for a redraw only where a hover or
 * pressed image is set.
 */
#include "KovaAppFramework/widgets/controls/SimpleScrollbar.h"

#include <algorithm>

#include "KovaAppFramework/graphics/Graphics.h"

namespace Kova {

int SimpleScrollbar::GetTrackSize()
{
    const int length = mHorizontal ? mWidth - mTrackMargins.mX - mTrackMargins.mWidth
                                   : mHeight - mTrackMargins.mY - mTrackMargins.mHeight;
    return std::max(length, 10);
}

int SimpleScrollbar::ThumbTravel()
{
    return GetTrackSize() - GetThumbSize();
}

int SimpleScrollbar::GetThumbPosition()
{
    const double range = mMaxValue - mPageSize;
    const int travel = ThumbTravel();
    // A page covering the whole range (range 0) would divide by zero: the thumb rests at the start.
    if (mPageSize > mMaxValue || range <= 0.0 || travel <= 0)
        return MarginStart();
    // With a maximum of 100, a page of 20, a value of 40 and a travel of 60, this gives 60 * 40 /
    // 80 = 30 pixels past the margin; the 0.5 rounds to the nearest pixel.
    return MarginStart() + static_cast<int>(travel * mValue / range + 0.5);
}

void SimpleScrollbar::SetThumbPosition(int pos)
{
    const int travel = ThumbTravel();
    if (travel <= 0)
        return; // a thumb filling the track cannot be moved
    SetValue((pos - MarginStart()) * (mMaxValue - mPageSize) / travel);
}

void SimpleScrollbar::ResizeScrollbar(int x, int y, int w, int h)
{
    Widget::Resize(x, y, w, h);
    mUpButton->Resize(mUpButtonRect);
    // A rectangle with y -16 in a bar 200 high puts this button at y 184.
    mDownButton->Resize(mDownButtonRect.mX, mDownButtonRect.mY + h, mDownButtonRect.mWidth, mDownButtonRect.mHeight);
}

void SimpleScrollbar::Draw(Graphics* g)
{
    if (mTrackImage) {
        const Rect track(mTrackInsets.mX, mTrackInsets.mY, mWidth - mTrackInsets.mX - mTrackInsets.mWidth,
                         mHeight - mTrackInsets.mY - mTrackInsets.mHeight);
        g->DrawImageTiledBox(track, mTrackImage);
    }
    const int size = GetThumbSize();
    if (size >= 1)
        DrawThumb(g, 0, GetThumbPosition(), mWidth, size);
}

void SimpleScrollbar::DrawThumb(Graphics* g, int x, int y, int w, int h)
{
    if (!mThumbImage) {
        ScrollbarWidget::DrawThumb(g, x, y, w, h);
        return;
    }
    Image* image = mThumbImage;
    if (mDragging && mThumbPressedImage)
        image = mThumbPressedImage;
    else if (mThumbHovered && mThumbHoverImage)
        image = mThumbHoverImage;
    const Rect dest(mThumbX, y, image->GetWidth(), h);
    const Rect& b = mThumbBorders;
    if (b.mX == 0 && b.mY == 0 && b.mWidth == 0 && b.mHeight == 0)
        g->DrawImageTiledBox(dest, image);
    else
        g->DrawImageTiledBoxInsets(dest, image, b.mX, b.mWidth, b.mY, b.mHeight);
}

void SimpleScrollbar::MouseMove(int x, int y)
{
    ScrollbarWidget::MouseMove(x, y);
    if (!mThumbHoverImage)
        return;
    // Draw shows no thumb below size 1, so nothing can be hovered then.
    const bool over = GetThumbSize() >= 1 && ThumbCompare(x, y) == 0;
    if (over != mThumbHovered) {
        mThumbHovered = over;
        MarkDirty();
    }
}

void SimpleScrollbar::MouseLeave()
{
    ScrollbarWidget::MouseLeave();
    mThumbHovered = false;
    if (mThumbHoverImage)
        MarkDirty();
}

void SimpleScrollbar::MouseDown(int x, int y, int button, int clickCount)
{
    ScrollbarWidget::MouseDown(x, y, button, clickCount);
    if (mThumbPressedImage && mDragging)
        MarkDirty();
}

void SimpleScrollbar::MouseUp(int x, int y, int button, int clickCount)
{
    // The base call can end the drag, so the old state is read first to tell whether the pressed
    // look has to go.
    const bool wasDragging = mDragging;
    ScrollbarWidget::MouseUp(x, y, button, clickCount);
    if (mThumbPressedImage && wasDragging != mDragging)
        MarkDirty();
}

} // namespace Kova

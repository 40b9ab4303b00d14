/*
 * Turns pointer positions along one axis into a value from 0 to 1 and draws the track, thumb and
 * percentage from it. A press on the thumb stores the grab offset, drags turn the pointer less
 * that offset into a fraction of the travel, and the release reports the final value. The thumb
 * position is derived from the value whenever it is needed, so the two cannot drift apart.
 */
#include "KovaAppFramework/widgets/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/platform/CursorNumber.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "OruLib/TextUtil.h"

namespace Kova {

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage)
{
}

void Slider::SetValue(double value)
{
    mVal = std::clamp(value, 0.0, 1.0);
    MarkDirtyWithOverlaps();
}

void Slider::SetFont(Font* font, int extra)
{
    mFont = font ? font->Duplicate() : nullptr;
    // Without a font the reserved room is 0, which also makes Draw skip the percentage.
    mValueTextWidth = mFont ? mFont->StringWidth("100") + extra : 0;
}

int Slider::GetTrackWidth()
{
    // At least 1, since MouseDown divides by the track length.
    return mHorizontal ? std::max(1, mWidth - mValueTextWidth) : mWidth;
}

int Slider::GetTrackHeight()
{
    return mHorizontal ? mHeight : std::max(1, mHeight - mValueTextWidth);
}

int Slider::ThumbLength()
{
    if (!mThumbImage)
        return 0;
    return mHorizontal ? mThumbImage->GetWidth() : mThumbImage->GetHeight();
}

int Slider::GetTrackLength()
{
    return mHorizontal ? GetTrackWidth() : std::max(1, mHeight);
}

int Slider::GetTravel()
{
    return mHorizontal ? GetTrackWidth() - ThumbLength() : mHeight - ThumbLength();
}

void Slider::SetCursor(int cursor)
{
    GetWidgetHost().SetCursor(cursor);
}

void Slider::MouseDown(int x, int y, int /*clickCount*/)
{
    const int along = mHorizontal ? x : y;
    const int p = ThumbStart();
    // The slop widens the grab area on both sides: a thumb at 90 that is 20 long with a slop of 5
    // is caught from 85 to 114.
    if (mThumbImage && along >= p - mKnobSlop && along < p + ThumbLength() + mKnobSlop) {
        SetCursor(CURSOR_DRAGGING);
        mDragging = true;
        mRelX = x - p;
        mRelY = y - p;
        return;
    }
    // A click on the track jumps there; the listener hears it at the release.
    SetValue(static_cast<double>(along) / GetTrackLength());
}

void Slider::MouseDrag(int x, int y)
{
    const int travel = GetTravel();
    if (!mDragging || travel <= 0)
        return; // a thumb as long as the track has nowhere to go
    const int along = mHorizontal ? x - mRelX : y - mRelY;
    // With a track of 200 and a thumb of 20 the travel is 180, so a thumb start of 90 gives 0.5.
    const double v = std::clamp(static_cast<double>(along) / travel, 0.0, 1.0);
    if (v == mVal)
        return;
    // Stored directly rather than through SetValue, so an override of SetValue does not see drags.
    mVal = v;
    mListener->SliderMoved(mId, v);
    MarkDirtyWithOverlaps();
}

void Slider::MouseUp(int /*x*/, int /*y*/)
{
    // The listener is told on each release, even when the value has not changed.
    mDragging = false;
    SetCursor(CURSOR_POINTER);
    mListener->SliderMoved(mId, mVal);
}

void Slider::MouseMove(int x, int y)
{
    const int along = mHorizontal ? x : y;
    const int p = ThumbStart();
    SetCursor(along >= p && along < p + ThumbLength() ? CURSOR_DRAGGING : CURSOR_POINTER);
}

void Slider::MouseLeave()
{
    if (!mDragging)
        SetCursor(CURSOR_POINTER);
}

void Slider::Draw(Graphics* g)
{
    if (mTrackImage) {
        const int iw = mTrackImage->GetWidth();
        const int ih = mTrackImage->GetHeight();
        const Rect track = mHorizontal ? Rect(0, (mHeight - ih) / 2, GetTrackWidth(), ih)
                                       : Rect((mWidth - iw) / 2, 0, iw, GetTrackHeight());
        g->DrawImageTiledBox(track, mTrackImage);
    }
    if (mThumbImage) {
        const int p = ThumbStart();
        if (mHorizontal)
            g->DrawImage(mThumbImage, p, (mHeight - mThumbImage->GetHeight()) / 2);
        else
            g->DrawImage(mThumbImage, (mWidth - mThumbImage->GetWidth()) / 2, p);
    }
    if (!mFont || mValueTextWidth <= 0)
        return;
    // The percentage rounds up (0.004 shows as 1); the small margin keeps
    // binary fractions such as 0.07 * 100 = 7.000000000000001 from showing 8.
    const DualString text = FormatText("%d", static_cast<int>(std::ceil(mVal * 100.0 - 1e-9)));
    g->SetFont(mFont.get());
    g->SetColor(mTextColor);
    // DrawString takes the baseline, so the ascent is added to the top of the vertically centred
    // line; the text ends at the right edge.
    g->DrawString(text, mWidth - mFont->StringWidth(text), (mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent());
}

} // namespace Kova

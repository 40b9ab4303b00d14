#pragma once
// A scrollbar drawn from images: a track box and a thumb box with optional
// hover and pressed looks, arrow buttons at fixed rectangles and margins
// that shorten the thumb's travel. The thumb is always laid out vertically.

#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"

namespace Kova {

/// A ScrollbarWidget with an image look; the images are not owned.
class SimpleScrollbar : public ScrollbarWidget {
public:
    using ScrollbarWidget::ScrollbarWidget;

    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseLeave() override;
    using ScrollbarWidget::MouseDown;
    using ScrollbarWidget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    /// The bar, then the arrow buttons at their rectangles (the end one counted from the bottom).
    void ResizeScrollbar(int x, int y, int w, int h) override;
    void DrawThumb(Graphics* g, int x, int y, int w, int h) override;
    /// The length between the margins, at least 10.
    int GetTrackSize() override;
    /// The margin start while the thumb cannot move (the page covers the range).
    int GetThumbPosition() override;
    /// Nothing while the thumb cannot move.
    void SetThumbPosition(int pos) override;

    Rect mUpButtonRect;
    Rect mDownButtonRect; ///< y counts from the bar's bottom edge
    Image* mTrackImage = nullptr;
    Rect mTrackInsets; ///< left, top, right, bottom
    bool mThumbHovered = false;
    Image* mThumbImage = nullptr;
    Image* mThumbPressedImage = nullptr;
    Image* mThumbHoverImage = nullptr;
    int mThumbX = 0;
    Rect mThumbBorders; ///< left, top, right, bottom; all zero: a third of the image
    Rect mTrackMargins; ///< left, top, right, bottom cut from the thumb's travel

private:
    int MarginStart() const { return mHorizontal ? mTrackMargins.mX : mTrackMargins.mY; }
    /// The thumb's travel in pixels; 0 or less when it cannot move.
    int ThumbTravel();
};

} // namespace Kova

#pragma once
// A track with a draggable thumb holding a value from 0 to 1, reporting while
// it is dragged and when it is released, optionally showing a percentage.

#include <memory>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

/// Told a slider's value (0 .. 1) while dragging and on release.
class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void SliderMoved(int id, double value) = 0;
};

/// A horizontal or vertical slider.
class Slider : public Widget {
public:
    /// Images are not owned (the thumb is needed for dragging); the listener must not be null.
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    /// Stores v limited to 0 .. 1 without telling the listener.
    virtual void SetValue(double value);
    /// Always true (kept for callers that ask).
    virtual bool AlwaysTrue() { return true; }

    /// Keeps a duplicate of the font and makes room for "100" plus extra at the end.
    void SetFont(Font* font, int extra);
    int GetTrackWidth();
    int GetTrackHeight();

    using Widget::MouseDown;
    using Widget::MouseUp;
    /// Changes only through input.
    int GetIdleUpdates() override { return kIdleForever; }
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseLeave() override;
    void Draw(Graphics* g) override;

    SliderListener* mListener;
    double mVal = 0.0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    int mKnobSlop = 0;
    std::unique_ptr<Font> mFont;
    bool mDragging = false;
    int mRelX = 0;
    int mRelY = 0;
    int mValueTextWidth = 0;
    Color mTextColor{255, 255, 255};
    bool mHorizontal = true;

private:
    /// Pixels the thumb can move.
    int GetTravel();
    /// The track length the value is measured along.
    int GetTrackLength();
    int ThumbLength();
    int ThumbStart() { return static_cast<int>(GetTravel() * mVal); }
    void SetCursor(int cursor);
};

} // namespace Kova

#pragma once
// The push button: a label, four visual states from images or image cells (or
// a bevelled box drawn in code), a hover highlight that can fade, a click
// sound, auto-repeat while held and a touch tolerance band.

#include <memory>

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"

namespace Kova {

/// A button reporting presses, activations, holding and hovering by its id.
class ButtonWidget : public Widget {
public:
    /// Class-wide default of mTouchSlop.
    static int sDefaultTouchSlop;

    /// The listener must not be null.
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    /// Draws the cell of mButtonImage when the cell has a width, else the whole image.
    virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& cell, int x, int y);
    /// Keeps a duplicate of the font; the caller keeps its own.
    virtual void SetFont(Font* font);
    /// Shown pressed: pressed, hovered and enabled (inverted by mInverted).
    virtual bool IsButtonDown();

    /// The label's width in the button's font; 0 without a font.
    int GetLabelWidth();
    bool IsMouseOver() const { return mHovered; }

    void TouchBegan(int index, int x, int y) override;
    void TouchMoved(int index, int x, int y) override;
    void TouchEnded(int index, int x, int y) override;
    void TouchCancelled(int index, int x, int y) override;
    void Update() override;
    /// Idle unless held (repeats) or fading its hover picture.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void SetPressed(bool pressed) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;

    int mId;
    DualString mLabel;
    int mLabelJustify = 0; ///< 0 centred, 1 right, anything else left
    std::unique_ptr<Font> mFont;
    Image* mButtonImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    int mImageOffsetX = 0;
    int mImageOffsetY = 0;
    bool mInverted = false;
    bool mNoDraw = false;
    bool mNoFrame = false;
    bool mLeftButtonOnly = false;
    ButtonListener* mButtonListener;
    int mClickSound = -1;
    int mTouchSlop;
    bool mFadeOutNormal = false;
    double mOverAlpha = 0.0;
    double mOverAlphaFadeOutSpeed = 0.0;
    double mOverAlphaFadeInSpeed = 0.0;
    int mPressOffsetX = 1;
    int mPressOffsetY = 1;
    bool mOffsetDownImage = false;
    int mRepeatCountdown = 0;
    int mRepeatDelay = 0;
    int mRepeatInterval = 0;
    int mRepeatCount = 0;

protected:
    /// One state's look: an image, or a cell of mButtonImage.
    struct Visual {
        Image* mImage = nullptr;
        Rect mCell;
        bool Exists() const { return mImage != nullptr || mCell.mWidth != 0; }
    };
    Visual NormalVisual() const { return {mButtonImage, mNormalRect}; }
    Visual OverVisual() const { return {mOverImage, mOverRect}; }
    Visual DownVisual() const { return {mDownImage, mDownRect}; }
    Visual DisabledVisual() const { return {mDisabledImage, mDisabledRect}; }

    /// Creates the default font when a label needs one.
    void EnsureFont(int pointSize, bool bold);
    /// The hover look needs a redraw (pressed, a hovered visual or different label colours).
    bool HoverChangesLook();
    /// Plays the click sound when the button has one.
    void PlayClickSound();
    /// Reports the press and restarts the repeat countdown.
    void StartPress(int clickCount);
    /// The label colour of the plain button for the current state.
    Color LabelColor();

private:
    void DrawVisual(Graphics* g, const Visual& visual, int dx, int dy);
    void DrawImages(Graphics* g, bool down);
    void DrawBevel(Graphics* g, bool down);
    void UpdateHoverFade();
};

} // namespace Kova

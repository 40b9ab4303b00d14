#pragma once
// The scrollbar: a track with a proportional thumb between two arrow buttons,
// horizontal or vertical. It pages with auto-repeat while the track is held,
// steps by a line through its arrows, follows a dragged thumb, can move
// smoothly over several updates and reports every value to its listener.

#include <memory>

#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/controls/ScrollListener.h"
#include "KovaAppFramework/widgets/controls/ScrollbuttonWidget.h"

namespace Kova {

/// A scrollbar holding a value in 0 .. max - page (all doubles).
class ScrollbarWidget : public Widget, public ButtonListener {
public:
    /// Starts disabled, with its two (disabled) arrow buttons as children; the listener must not be null.
    ScrollbarWidget(int id, ScrollListener* listener);
    ~ScrollbarWidget() override;

    /// With true the bar and its buttons hide while there is nothing to scroll.
    virtual void SetInvisIfNoScroll(bool invisible);
    virtual void SetMaxValue(double maxValue);
    virtual void SetPageSize(double pageSize);
    /// Limits v to 0 .. max - page; moves at once (always notifying) or starts a smooth move.
    virtual void SetValue(double value);
    /// mValue + delta, optionally snapped to the next whole step, then SetValue.
    virtual void ChangeValue(double delta, bool snap);
    virtual void SetHorizontal(bool horizontal);
    /// Either arrow button is pressed.
    virtual bool IsButtonPressed();
    /// Resizes the bar and places the arrow buttons at its ends.
    virtual void ResizeScrollbar(int x, int y, int w, int h);
    /// Within one unit of the end.
    virtual bool AtBottom();
    virtual void GoToBottom();
    /// The raised box of the thumb.
    virtual void DrawThumb(Graphics* g, int x, int y, int w, int h);
    /// The bar's length between the arrow buttons.
    virtual int GetTrackSize();
    /// 0 when the page is larger than the content; the whole track when there is no content.
    virtual int GetThumbSize();
    /// From the start of the bar; the start of the track when the thumb cannot move.
    virtual int GetThumbPosition();
    virtual void ClampValue();
    /// Sets the value that puts the thumb at pos.
    virtual void SetThumbPosition(int pos);
    virtual void ButtonPress(int buttonId);
    virtual void ButtonDepress(int /*buttonId*/) {}
    /// Arrow auto-repeat: once per update after 25 held updates.
    virtual void ButtonTick(int buttonId);
    /// -1 before the thumb, 1 at or after its end, 0 on it.
    virtual int ThumbCompare(int x, int y);

    /// SetValue / ChangeValue without smoothing.
    void SetValueNoSmooth(double value);
    void ChangeValueNoSmooth(double delta, bool snap);
    /// Starts a smooth move when SetValue would; false otherwise.
    bool TrySmoothScroll(double value);
    /// v limited as SetValue limits it.
    double GetClampedValue(double value) const;

    using ButtonListener::ButtonDown;
    void ButtonDown(int id) override { ButtonPress(id); }
    void ButtonActivated(int id) override { ButtonDepress(id); }
    void ButtonHeld(int id) override { ButtonTick(id); }

    void Update() override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void Draw(Graphics* g) override;

    std::unique_ptr<ScrollbuttonWidget> mUpButton;
    std::unique_ptr<ScrollbuttonWidget> mDownButton;
    bool mInvisIfNoScroll = false;
    int mId;
    double mValue = 0.0;
    double mMaxValue = 0.0;
    double mPageSize = 0.0;
    double mLineSize = 1.0;
    bool mHorizontal = false;
    bool mDragging = false;
    int mThumbDownPos = 0;
    int mDownX = 0;
    int mDownY = 0;
    int mPageSoundId = -1;
    int mThumbSoundId = -1;
    int mPressedOnPage = 0; ///< page auto-repeat: 0 none, 1 towards the start, 2 towards the end
    int mUpdateAcc = 0;
    int mButtonAcc = 0;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    ScrollListener* mScrollListener;
    int mMinThumbSize = 8;
    bool mSnapArrowSteps = false;
    bool mSnapPageSteps = false;
    double mSmoothTarget = -1.0;
    double mSmoothMaxDist = 1.0;
    double mSmoothSpeed = 0.0;

private:
    bool WouldSmooth(double target) const;
    void SmoothStep();
    void UpdatePageRepeat();
    void PlaySound(int id);
};

} // namespace Kova

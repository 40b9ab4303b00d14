#pragma once
// Root of the widget tree: routes mouse, key, wheel and touch input, keeps
// hover, press, focus, popup and modal state, runs the update passes and
// draws the dirty top-level widgets.

#include <cstdint>
#include <list>
#include <vector>

#include "KovaAppFramework/graphics/Matrix.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/touch/TouchInfo.h"

namespace Kova {

class Image;
class KovaAppBase;

/// One saved modal state.
struct ModalLayer {
    Widget* mOpener = nullptr;
    Widget* mPrevBaseModal = nullptr;
    Widget* mPrevFocus = nullptr;
    FlagModifier mPrevBelowModalFlagsMod;
};

/// Popup close-mode bits.
enum PopupCloseMode : int {
    PopupAddAsChild = 1,    ///< SetPopupWidget adds the popup as a top-level widget
    PopupRemoveOnClose = 2, ///< an outside click removes it
    PopupDeleteOnClose = 4  ///< and hands it to SafeDeleteWidget
};

/// The root of the tree and the one entry of input for the widgets.
class WidgetManager : public WidgetContainer {
public:
    static constexpr int kTouchCount = 10;
    static constexpr int kKeyCount = 255;

    explicit WidgetManager(KovaAppBase* app);
    ~WidgetManager() override = default;

    void SetViewRects(const Rect& appRect, const Rect& windowRect);
    /// Adds a matrix step after the rectangle mapping: m maps application
    /// to window points (appToWindow) or window to application points, and
    /// its inverse serves the other direction.
    void SetViewMatrix(const Matrix3& m, bool appToWindow);
    /// Window to application coordinates: the rectangles, then the matrix step.
    void WindowToApp(int& x, int& y) const;
    /// Application to window coordinates, the inverse of WindowToApp.
    void AppToWindow(int& x, int& y) const;
    void SetWindowMousePos(int wx, int wy);
    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    /// clickCount: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
    bool MouseDown(int x, int y, int clickCount);
    bool MouseUp(int x, int y, int clickCount);
    /// The pointer left the window.
    bool MouseExit();
    void MouseWheel(int delta);
    bool KeyDown(int keyCode);
    bool KeyUp(int keyCode);
    bool KeyChar(uint16_t ch);
    void GotAppFocus();
    void LostAppFocus();
    /// Releases every button still down on the last-pressed widget.
    void ReleaseMouseDown();
    /// One update pass; answers the root's dirty flag.
    bool UpdateFrame();
    bool UpdateFrameFraction(float fraction);
    /// The manager's own Update never runs.
    int GetIdleUpdates() override { return kIdleForever; }
    /// How many coming update passes change nothing on their own (the tree's least idle count).
    int GetIdleUpdateCount();
    /// Some top-level widget is visible and dirty, or a part of the screen is.
    bool HasDirtyWidget();
    /// A part of the screen (manager coordinates) to draw again at the next
    /// DrawScreen, through every visible widget there (see MarkDirtyRect).
    void AddDirtyRect(const Rect& rect);
    /// The parts of the screen waiting to be drawn again.
    const std::vector<Rect>& GetDirtyRects() const { return mDirtyRects; }
    /// Draws the dirty top-level widgets and the deferred draws; true when a widget was drawn.
    bool DrawScreen();
    /// Draws every visible top-level widget, dirty or not, and the deferred
    /// draws on g between the application's draw hooks (a whole picture of
    /// the screen on any target); the widgets stay dirty for the screen.
    void DrawAllTo(Graphics* g);
    void SetFocus(Widget* widget) override;
    void ReleaseWidget(Widget* widget) override;
    void SetPopupWidget(Widget* popup, int closeMode);
    /// Closes the popup for a press outside it; false when the press is swallowed.
    bool ClosePopupOnClick(int x, int y);
    void PushModalLayer(Widget* opener);
    void SetBaseModal(Widget* widget, const FlagModifier& belowModal);
    void SetBaseModalDefault(Widget* widget);
    void RemoveBaseModal(Widget* opener);
    void GetPassFlags(ModalFlagState& state);
    /// Hit test from the root with the current flags.
    Widget* FindWidgetAt(int x, int y, int* outX = nullptr, int* outY = nullptr);
    /// Queues a deferred draw; false outside DrawScreen.
    bool RequestDeferredDraw(Widget* widget, int priority);
    /// Draws queued requests with priorities below limit, lowest first.
    void FlushDeferredDraws(int limit);
    /// Nearest-neighbour stretching on software targets, bilinear filtering on hardware ones.
    void ApplyDrawFilters(Graphics* g);
    bool IsLeftButtonDown() const { return (mHeldButtons & 1) != 0; }
    bool IsRightButtonDown() const { return (mHeldButtons & 2) != 0; }
    bool IsMiddleButtonDown() const { return (mHeldButtons & 4) != 0; }
    /// Moves the hover to the widget under (x, y).
    void UpdateHover(int x, int y);
    /// Re-evaluates the hover after the tree changed.
    void RefreshHover();

    // Touch slots
    void TouchEvent(int type, int index, int x, int y) override;
    TouchInfo* GetTouch(int index);
    void ForgetTouchTarget(int index);
    bool ForgetSharedTouchTarget(int index, Widget* widget);
    bool IsDoubleTap(int index);
    void CancelAllTouches();
    bool IsTouchActive(int index);

    Widget* mDefaultTabWidget = nullptr;
    Graphics* mCurrentGraphics = nullptr;
    KovaAppBase* mApp;
    Image* mScreenImage = nullptr;
    Widget* mPopupWidget = nullptr;
    int mPopupCloseMode = 0;
    struct DeferredDraw {
        Widget* mWidget;
        int mPriority;
    };
    std::vector<DeferredDraw> mDeferredDraws;
    int mMinDeferredPriority = INT32_MAX;
    bool mAppActive = false;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    FlagModifier mInactiveFlagsMod;
    FlagModifier mBelowModalFlagsMod;
    FlagModifier mDefaultBelowModalFlagsMod{0, WidgetFlagAllowMouse | WidgetFlagAllowFocus};
    std::list<ModalLayer> mModalLayers;
    Rect mAppRect;
    Rect mWindowRect;
    bool mMouseIn = false;
    bool mMouseKnown = false; ///< a mouse is present: track the pointer for hovering
    float mSubX = 0.0f;
    float mSubY = 0.0f;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mWindowMouseX = 0;
    int mWindowMouseY = 0;
    int mDownButtons = 0;
    int mHeldButtons = 0;
    int mLastInputUpdateCount = 0;
    bool mKeyDown[kKeyCount] = {};
    int mLastDownButton = 0;
    int mDefaultFlags = WidgetFlagUpdate | WidgetFlagDraw | WidgetFlagClip | WidgetFlagAllowMouse |
                        WidgetFlagAllowFocus;
    TouchInfo mTouches[kTouchCount];

private:
    void EnterSequence(Widget* widget);
    void LeaveSequence(Widget* widget);
    /// Drops the hover widget with the leave sequence.
    void ClearHover();
    /// Releases the buttons in bits on the widget at the last pointer position.
    void ReleaseButtons(Widget* widget, int bits);
    /// The widget under the point, a disabled one counting as none.
    Widget* FindEnabledWidgetAt(int x, int y, int* outX, int* outY);
    void DrawDeferredEntry(DeferredDraw& entry);
    /// The drawing pass of DrawScreen and DrawAllTo on target; true when a widget was drawn.
    bool DrawTopLevelWidgets(Graphics& target, ModalFlagState& state, bool onlyDirty, bool filtered);
    /// Draws every visible widget again inside each dirty rectangle, and forgets them.
    void DrawDirtyRects();

    std::vector<Rect> mDirtyRects;
    bool mUseViewMatrix = false;
    Matrix3 mAppToWindowMatrix{true};
    Matrix3 mWindowToAppMatrix{true};
};

} // namespace Kova

// Input routing, hover, focus, popup and modal layers, and the update passes
// of the widget manager.

#include "KovaAppFramework/widgets/WidgetManager.h"

#include <algorithm>

#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/WidgetHost.h"

namespace Kova {

WidgetManager::WidgetManager(KovaAppBase* app) : mApp(app)
{
    // The root is its own manager, so container code that reads mManager works here as it does for
    // a child.
    mManager = this;
    // Without an installed host this reads false, and SetFocus then records the focus without
    // calling GotFocus until GotAppFocus runs.
    mAppActive = GetWidgetHost().HasFocus();
    for (int i = 0; i < kTouchCount; ++i)
        mTouches[i].mIndex = i;
}

void WidgetManager::SetViewRects(const Rect& appRect, const Rect& windowRect)
{
    mWidth = GetWidgetHost().GetWidth();
    mHeight = GetWidgetHost().GetHeight();
    mAppRect = appRect;
    mWindowRect = windowRect;
}

void WidgetManager::SetViewMatrix(const Matrix3& m, bool appToWindow)
{
    (appToWindow ? mAppToWindowMatrix : mWindowToAppMatrix) = m;
    (appToWindow ? mWindowToAppMatrix : mAppToWindowMatrix) = m.Inverse();
    mUseViewMatrix = true;
}

namespace {

// A mapped coordinate truncated toward zero; a point mapped out of int's
// range (or by a singular matrix to NaN) is held at the range's ends.
int TruncateCoordinate(float v)
{
    // NaN is the one value unequal to itself. std::clamp cannot bound it and converting it to int
    // is undefined, so it becomes 0.
    if (!(v == v))
        return 0;
    // The bounds are the largest float magnitude below 2^31; INT_MAX itself would round up to 2^31
    // as a float, which int cannot hold.
    return int(std::clamp(v, -2147483520.0f, 2147483520.0f));
}

void ApplyViewMatrix(const Matrix3& m, int& x, int& y)
{
    // Both inputs go into the point before either is overwritten, since each result may depend on
    // x and y together.
    const FPoint p = m.TransformPoint(FPoint(float(x), float(y)));
    x = TruncateCoordinate(p.mX);
    y = TruncateCoordinate(p.mY);
}

} // namespace

void WidgetManager::WindowToApp(int& x, int& y) const
{
    if (mWindowRect.mWidth != 0 && mWindowRect.mHeight != 0) {
        // Multiplying before dividing keeps the precision. With a window at 100, 1600 wide, and an
        // app rectangle at 0, 800 wide, x = 301 gives 201 * 800 / 1600 = 100, the half pixel being
        // cut off.
        x = (x - mWindowRect.mX) * mAppRect.mWidth / mWindowRect.mWidth + mAppRect.mX;
        y = (y - mWindowRect.mY) * mAppRect.mHeight / mWindowRect.mHeight + mAppRect.mY;
    }
    if (mUseViewMatrix)
        ApplyViewMatrix(mWindowToAppMatrix, x, y);
}

void WidgetManager::AppToWindow(int& x, int& y) const
{
    // Before the display exists either rectangle may be empty.
    if (mAppRect.mWidth != 0 && mAppRect.mHeight != 0 && mWindowRect.mWidth != 0 && mWindowRect.mHeight != 0) {
        // Truncation makes the round trip inexact: in the same setup 100 maps back to 300, not
        // 301. An empty window rectangle would not divide by zero here but would collapse all
        // points onto its origin.
        x = (x - mAppRect.mX) * mWindowRect.mWidth / mAppRect.mWidth + mWindowRect.mX;
        y = (y - mAppRect.mY) * mWindowRect.mHeight / mAppRect.mHeight + mWindowRect.mY;
    }
    if (mUseViewMatrix)
        ApplyViewMatrix(mAppToWindowMatrix, x, y);
}

void WidgetManager::SetWindowMousePos(int wx, int wy)
{
    mWindowMouseX = wx;
    mWindowMouseY = wy;
}

// --- Hover ---

void WidgetManager::EnterSequence(Widget* widget)
{
    widget->SetHovered(true);
    widget->MouseEnter();
    if (widget->mHandCursor)
        widget->ShowHandCursor(true);
}

void WidgetManager::LeaveSequence(Widget* widget)
{
    widget->SetHovered(false);
    widget->MouseLeave();
    if (widget->mHandCursor)
        widget->ShowHandCursor(false);
}

void WidgetManager::ClearHover()
{
    Widget* old = mOverWidget;
    // Cleared before the callbacks, so a nested ClearHover or ReleaseWidget during MouseLeave does
    // not run the leave sequence twice.
    mOverWidget = nullptr;
    if (old)
        LeaveSequence(old);
}

Widget* WidgetManager::FindEnabledWidgetAt(int x, int y, int* outX, int* outY)
{
    Widget* hit = FindWidgetAt(x, y, outX, outY);
    // A disabled widget still covers what lies beneath it: the answer is null, not the next widget
    // down.
    return hit && hit->mDisabled ? nullptr : hit;
}

void WidgetManager::UpdateHover(int x, int y)
{
    int oldX = mLastMouseX;
    int oldY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int relX = 0;
    int relY = 0;
    Widget* hit = FindEnabledWidgetAt(x, y, &relX, &relY);
    // The old widget is left before the new one is entered, and the new one gets a MouseMove at
    // once so that it knows where the pointer is.
    if (hit != mOverWidget) {
        ClearHover();
        mOverWidget = hit;
        if (hit) {
            EnterSequence(hit);
            hit->MouseMove(relX, relY);
        }
    } else if (hit && (x != oldX || y != oldY)) {
        // RefreshHover passes the stored position again, so this test keeps a still pointer from
        // producing moves.
        hit->MouseMove(relX, relY);
    }
}

void WidgetManager::RefreshHover()
{
    // While a widget holds the press, hover can only be lost here; MouseDrag is what gives it back
    // when the pointer returns. Without a press, the hit test is repeated in case widgets moved
    // under a still pointer.
    if (mLastDownWidget) {
        if (mOverWidget && FindEnabledWidgetAt(mLastMouseX, mLastMouseY, nullptr, nullptr) != mLastDownWidget)
            ClearHover();
    } else if (mMouseIn) {
        UpdateHover(mLastMouseX, mLastMouseY);
    }
}

// --- Mouse ---

namespace {
int ButtonBit(int clickCount)
{
    // Negative counts give bit 2, a count of 3 gives bit 4, and the rest give bit 1, so a double
    // click (2) shares the bit of a single one. ReleaseButtons maps the bits back.
    return clickCount < 0 ? 2 : (clickCount == 3 ? 4 : 1);
}
} // namespace

bool WidgetManager::MouseMove(int x, int y)
{
    mLastInputUpdateCount = mUpdateCount;
    if (mDownButtons != 0)
        return MouseDrag(x, y);
    mMouseIn = true;
    UpdateHover(x, y);
    return true;
}

bool WidgetManager::MouseDrag(int x, int y)
{
    mLastInputUpdateCount = mUpdateCount;
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    // During a drag only the widget that took the press may be hovered.
    if (mOverWidget && mOverWidget != mLastDownWidget)
        ClearHover();
    if (!mLastDownWidget)
        return true;
    // The pressed widget keeps receiving the drag outside its bounds, so the relative coordinates
    // can be negative or exceed its size.
    Point abs = mLastDownWidget->GetAbsolutePosition();
    mLastDownWidget->MouseDrag(x - abs.mX, y - abs.mY);
    // The drag handler may have led to ReleaseWidget or ReleaseMouseDown, which clear the pointer,
    // so it is read again before use.
    if (!mLastDownWidget)
        return true;
    if (FindEnabledWidgetAt(x, y, nullptr, nullptr) == mLastDownWidget) {
        if (!mOverWidget) {
            mOverWidget = mLastDownWidget;
            EnterSequence(mOverWidget);
        }
    } else {
        ClearHover();
    }
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCount)
{
    mLastInputUpdateCount = mUpdateCount;
    int bit = ButtonBit(clickCount);
    // Recorded before the popup check can return, so mHeldButtons includes a press that the popup
    // swallowed while mDownButtons does not.
    mHeldButtons |= bit;
    UpdateHover(x, y);
    if (mPopupWidget && !mPopupWidget->Contains(x, y) && !ClosePopupOnClick(x, y))
        return true;
    int relX = 0;
    int relY = 0;
    Widget* hit = FindEnabledWidgetAt(x, y, &relX, &relY);
    // A second button pressed during a hold goes to the widget that has the first, wherever the
    // pointer is.
    Widget* target = mLastDownWidget ? mLastDownWidget : hit;
    // This numbering differs from the mask: a clickCount of 3 stores 2 here but sets bit 4.
    mLastDownButton = clickCount < 0 ? -1 : (clickCount == 3 ? 2 : 1);
    mDownButtons |= bit;
    mLastDownWidget = target;
    if (!target)
        return true;
    if (target->AcceptsFocus())
        SetFocus(target);
    // relX and relY were measured from the hit widget, so they are worked out again when the press
    // goes to another one.
    if (target != hit) {
        Point abs = target->GetAbsolutePosition();
        relX = x - abs.mX;
        relY = y - abs.mY;
    }
    target->SetPressed(true);
    target->MouseDown(relX, relY, clickCount);
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int clickCount)
{
    mLastInputUpdateCount = mUpdateCount;
    int bit = ButtonBit(clickCount);
    mHeldButtons &= ~bit;
    // The bit is missing when the popup swallowed the press or the button was already released by
    // force; the widget then gets no MouseUp.
    if (mLastDownWidget && (mDownButtons & bit)) {
        Widget* widget = mLastDownWidget;
        mDownButtons &= ~bit;
        // The press is held until the last button rises: with bits 1 and 2 down, releasing 1
        // leaves 2 and the widget stays. The state is settled before the callbacks below, which
        // may change it again.
        if (mDownButtons == 0)
            mLastDownWidget = nullptr;
        Point abs = widget->GetAbsolutePosition();
        widget->SetPressed(false);
        widget->MouseUp(x - abs.mX, y - abs.mY, clickCount);
    } else {
        mDownButtons &= ~bit;
    }
    UpdateHover(x, y);
    return true;
}

bool WidgetManager::MouseExit()
{
    mLastInputUpdateCount = mUpdateCount;
    // Stops RefreshHover from hovering a widget at the stale position. A held press is kept, so a
    // drag can go on outside.
    mMouseIn = false;
    ClearHover();
    return true;
}

void WidgetManager::MouseWheel(int delta)
{
    mLastInputUpdateCount = mUpdateCount;
    // The wheel follows the keyboard focus, not the widget under the pointer.
    if (mFocusWidget)
        mFocusWidget->MouseWheel(delta);
}

// --- Keys ---

bool WidgetManager::KeyDown(int keyCode)
{
    mLastInputUpdateCount = mUpdateCount;
    // The state is stored before the host may take the key, so mKeyDown stays true to intercepted
    // keys too. Codes outside the table are still passed on.
    if (keyCode >= 0 && keyCode < kKeyCount)
        mKeyDown[keyCode] = true;
    if (GetWidgetHost().InterceptKey(keyCode, 0, true))
        return true;
    if (mFocusWidget)
        mFocusWidget->KeyDown(keyCode);
    return true;
}

bool WidgetManager::KeyUp(int keyCode)
{
    mLastInputUpdateCount = mUpdateCount;
    if (keyCode >= 0 && keyCode < kKeyCount)
        mKeyDown[keyCode] = false;
    if (GetWidgetHost().InterceptKey(keyCode, 0, false))
        return true;
    // The release of Tab with Control held is dropped, matching KeyChar, which keeps that tab away
    // from the focused widget.
    if (keyCode == KEY_TAB && mKeyDown[KEY_CONTROL])
        return true;
    if (mFocusWidget)
        mFocusWidget->KeyUp(keyCode);
    return true;
}

bool WidgetManager::KeyChar(uint16_t ch)
{
    mLastInputUpdateCount = mUpdateCount;
    // Characters are offered with key code 0, while KeyDown and KeyUp offer a code with character
    // 0, so the host can tell them apart.
    if (GetWidgetHost().InterceptKey(0, ch, true))
        return true;
    if (ch == '\t' && mKeyDown[KEY_CONTROL]) {
        if (mDefaultTabWidget)
            mDefaultTabWidget->KeyChar(ch);
        return true;
    }
    if (mFocusWidget)
        mFocusWidget->KeyChar(ch);
    return true;
}

// --- Focus ---

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    Widget* old = mFocusWidget;
    // Cleared first, so LostFocus runs with no widget focused.
    mFocusWidget = nullptr;
    if (old)
        old->LostFocus();
    // A widget not attached to this manager cannot take the focus; the old one has lost it all the
    // same. While the application is inactive the new focus is only recorded, and GotAppFocus
    // announces it later.
    if (widget && widget->mManager == this) {
        mFocusWidget = widget;
        if (mAppActive)
            widget->GotFocus();
    }
}

void WidgetManager::GotAppFocus()
{
    if (mAppActive)
        return;
    mAppActive = true;
    if (mFocusWidget)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostAppFocus()
{
    if (!mAppActive)
        return;
    mHeldButtons = 0;
    for (int code = 0; code < kKeyCount; ++code) {
        // Held keys are released through KeyUp, so the host and the focused widget see them go up.
        // This must come before the focused widget is told it lost the focus.
        if (mKeyDown[code])
            KeyUp(code);
    }
    mAppActive = false;
    // mFocusWidget is kept, so GotAppFocus can hand the focus back to the same widget.
    if (mFocusWidget)
        mFocusWidget->LostFocus();
}

void WidgetManager::ReleaseButtons(Widget* widget, int bits)
{
    // Pairs a mask bit with the click count MouseUp expects. Bits 5 yield two calls, with counts 1
    // and 3; there being no event, the last known mouse position is used.
    static const int kBits[3][2] = {{1, 1}, {2, -1}, {4, 3}};
    for (const auto& entry : kBits) {
        if (!(bits & entry[0]))
            continue;
        Point abs = widget->GetAbsolutePosition();
        widget->SetPressed(false);
        widget->MouseUp(mLastMouseX - abs.mX, mLastMouseY - abs.mY, entry[1]);
    }
}

void WidgetManager::ReleaseMouseDown()
{
    if (!mLastDownWidget || mDownButtons == 0)
        return;
    Widget* widget = mLastDownWidget;
    int bits = mDownButtons;
    // Cleared before the callbacks, so a nested release finds nothing left to release.
    mDownButtons = 0;
    mLastDownWidget = nullptr;
    ReleaseButtons(widget, bits);
}

// Calls back into the widget for hover, press and focus, so it must run while the widget is still
// alive.
void WidgetManager::ReleaseWidget(Widget* widget)
{
    if (widget == mOverWidget)
        ClearHover();
    if (widget == mLastDownWidget) {
        int bits = mDownButtons;
        mLastDownWidget = nullptr;
        mDownButtons = 0;
        ReleaseButtons(widget, bits);
    }
    for (TouchInfo& touch : mTouches)
        touch.ReleaseWidget(widget);
    if (widget == mFocusWidget) {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    // With no base-modal widget GetPassFlags marks the modal as reached from the start, so the
    // below-modal flags stop applying even though their modifier stays set.
    if (widget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
}

// --- Popup ---

void WidgetManager::SetPopupWidget(Widget* popup, int closeMode)
{
    // Only records the popup; passing null forgets the current one without removing it from the
    // tree.
    mPopupWidget = popup;
    mPopupCloseMode = closeMode;
    if (popup && (closeMode & PopupAddAsChild))
        AddChild(popup);
}

bool WidgetManager::ClosePopupOnClick(int x, int y)
{
    if (!mPopupWidget)
        return true;
    Widget* popup = mPopupWidget;
    mPopupWidget = nullptr;
    AppEvent event(x, y);
    event.mData = popup;
    GetWidgetHost().HandleAppEvent(AppEvent_PopupOutsidePress, &event);
    // A result of 1 keeps the popup and swallows the press, 2 closes it and swallows the press,
    // and other values close it and let MouseDown carry on.
    if (event.mResult == 1) {
        mPopupWidget = popup;
        return false;
    }
    if (mPopupCloseMode & PopupRemoveOnClose) {
        RemoveChild(popup);
        // Deletion depends on removal being asked for too. It goes through the host's queue
        // because a running handler may still be inside the popup.
        if (mPopupCloseMode & PopupDeleteOnClose)
            GetWidgetHost().SafeDeleteWidget(popup);
    }
    return event.mResult != 2;
}

// --- Modal layers ---

void WidgetManager::PushModalLayer(Widget* opener)
{
    // Saves the current state, so it has to be called before SetBaseModal replaces the modal
    // widget and possibly drops the focus.
    mModalLayers.push_back({opener, mBaseModalWidget, mFocusWidget, mBelowModalFlagsMod});
}

void WidgetManager::SetBaseModal(Widget* widget, const FlagModifier& belowModal)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsMod = belowModal;
    if (!widget)
        return;
    // Widgets met before the modal one in the tree walk lose hover, press and touches at once;
    // otherwise they would go on receiving drags and releases after being shut off from the mouse.
    if (belowModal.mRemoveFlags & WidgetFlagAllowMouse) {
        if (mOverWidget && IsBehind(mOverWidget, widget))
            ClearHover();
        if (mLastDownWidget && IsBehind(mLastDownWidget, widget)) {
            Widget* down = mLastDownWidget;
            int bits = mDownButtons;
            mLastDownWidget = nullptr;
            mDownButtons = 0;
            ReleaseButtons(down, bits);
        }
        for (TouchInfo& touch : mTouches) {
            if (touch.mWidget && IsBehind(touch.mWidget, widget))
                touch.ReleaseWidget(touch.mWidget);
        }
    }
    if ((belowModal.mRemoveFlags & WidgetFlagAllowFocus) && mFocusWidget && IsBehind(mFocusWidget, widget)) {
        Widget* old = mFocusWidget;
        mFocusWidget = nullptr;
        old->LostFocus();
    }
}

void WidgetManager::SetBaseModalDefault(Widget* widget)
{
    SetBaseModal(widget, mDefaultBelowModalFlagsMod);
}

void WidgetManager::RemoveBaseModal(Widget* opener)
{
    // Layers close in stack order: a call from an opener that is not on top does nothing.
    if (mModalLayers.empty() || mModalLayers.back().mOpener != opener)
        return;
    // A popped layer that restores no base-modal widget lets the one below go too.
    do {
        // Example: modal A is released, which clears mBaseModalWidget, and then B opens and saves
        // null. Closing B restores null while A's layer remains, so the loop pops that one as
        // well.
        ModalLayer layer = mModalLayers.back();
        mModalLayers.pop_back();
        SetBaseModal(layer.mPrevBaseModal, layer.mPrevBelowModalFlagsMod);
        // The saved focus returns only if nothing holds it now, so a focus moved in the meantime
        // is kept.
        if (!mFocusWidget) {
            mFocusWidget = layer.mPrevFocus;
            if (mFocusWidget)
                mFocusWidget->GotFocus();
        }
    } while (!mBaseModalWidget && !mModalLayers.empty());
}

// --- Passes ---

void WidgetManager::GetPassFlags(ModalFlagState& state)
{
    // Without a modal widget the walk counts as past it already, and Current() yields mFlags
    // throughout.
    state.mReachedModal = mBaseModalWidget == nullptr;
    int32_t flags = mDefaultFlags;
    if (!mAppActive)
        flags = mInactiveFlagsMod.Apply(flags);
    state.mFlags = flags;
    // Built on the flags already reduced for an inactive application, so both restrictions add up.
    // Flags of 0x3F with 0x30 removed leave 0x0F beneath the modal widget.
    state.mBelowModalFlags = mBelowModalFlagsMod.Apply(flags);
}

Widget* WidgetManager::FindWidgetAt(int x, int y, int* outX, int* outY)
{
    ModalFlagState state;
    GetPassFlags(state);
    bool found = false;
    return FindChildAt(x, y, state.mFlags, &found, outX, outY);
}

bool WidgetManager::UpdateFrame()
{
    ModalFlagState state;
    // The state is built anew for a pass because the walk changes it on the way.
    GetPassFlags(state);
    ++mUpdateCount;
    mLastUpdateCount = mUpdateCount;
    UpdateTree(state);
    return mDirty;
}

bool WidgetManager::UpdateFrameFraction(float fraction)
{
    ModalFlagState state;
    GetPassFlags(state);
    UpdateFractionTree(state, fraction);
    return mDirty;
}

int WidgetManager::GetIdleUpdateCount()
{
    ModalFlagState state;
    // Uses the same flags as UpdateFrame, so the count covers the widgets that pass would update.
    GetPassFlags(state);
    return GetIdleUpdatesTree(state);
}

bool WidgetManager::HasDirtyWidget()
{
    // Hidden widgets are left out: DrawTopLevelWidgets skips them without clearing mDirty, so
    // counting them would report work that no drawing finishes.
    return !mDirtyRects.empty() ||
           std::any_of(mChildren.begin(), mChildren.end(), [](Widget* w) { return w->mVisible && w->mDirty; });
}

namespace {

/// At most this many dirty rectangles wait; more join the one they grow least.
constexpr size_t kMaxDirtyRects = 16;
/// A pass through the widgets costs about as much as drawing this many pixels.
constexpr int64_t kPassPixels = 4096;

Rect Bounding(const Rect& a, const Rect& b)
{
    const int left = std::min(a.mX, b.mX), top = std::min(a.mY, b.mY);
    const int right = std::max(a.mX + a.mWidth, b.mX + b.mWidth);
    const int bottom = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return Rect(left, top, right - left, bottom - top);
}

int64_t Area(const Rect& r)
{
    // Widened before multiplying, as the product of two int sides can overflow int.
    return int64_t(r.mWidth) * r.mHeight;
}

/// What joining the two costs in pixels drawn beyond their own.
int64_t JoinCost(const Rect& a, const Rect& b)
{
    // Negative when the shared part outweighs the added corners: two equal 100x100 rectangles cost
    // 10000 - 20000 = -10000. Two side by side cost 0.
    return Area(Bounding(a, b)) - Area(a) - Area(b);
}

} // namespace

void WidgetManager::AddDirtyRect(const Rect& rect)
{
    // An empty rectangle would still stretch a bounding box toward its position.
    if (rect.IsEmpty())
        return;
    Rect added = rect;
    // Rectangles that nearly touch are drawn as one: each costs a pass
    // through the widgets. So are overlapping ones, unless their box adds more
    // pixels than a pass costs: each pass draws its rectangle whole, so their
    // common part comes out the same twice, and a small cloud crossing a large
    // sunbeam does not redraw the box round both.
    for (size_t i = 0; i < mDirtyRects.size();) {
        const int64_t cost = JoinCost(mDirtyRects[i], added);
        // Two 100x100 rectangles offset by 50 both ways cost 22500 - 20000 = 2500 and are joined.
        // At 300x300 offset by 150 the cost is 22500, above the limit, and they stay apart.
        if (cost <= 0 || (cost <= kPassPixels && !mDirtyRects[i].Intersection(added).IsEmpty())) {
            added = Bounding(mDirtyRects[i], added);
            mDirtyRects.erase(mDirtyRects.begin() + std::ptrdiff_t(i));
            // The grown rectangle may now reach ones that were passed over, so the scan starts
            // again. It ends because a join shortens the list.
            i = 0;
        } else {
            ++i;
        }
    }
    if (mDirtyRects.size() < kMaxDirtyRects) {
        mDirtyRects.push_back(added);
        return;
    }
    auto best = std::min_element(mDirtyRects.begin(), mDirtyRects.end(),
                                 [&](const Rect& a, const Rect& b) { return JoinCost(a, added) < JoinCost(b, added); });
    // Computed before the erase, which invalidates best. The list is then below its limit, so the
    // recursive call can join further neighbours and still finds room.
    const Rect joined = Bounding(*best, added);
    mDirtyRects.erase(best);
    AddDirtyRect(joined);
}

bool WidgetManager::RequestDeferredDraw(Widget* widget, int priority)
{
    // Requests are accepted only during a drawing pass, which flushes the queue at its end.
    if (!mCurrentGraphics)
        return false;
    mDeferredDraws.push_back({widget, priority});
    // FlushDeferredDraws draws the entries equal to this minimum and then moves to the next: after
    // requests for 5 and 3 it is 3, then 5.
    mMinDeferredPriority = std::min(mMinDeferredPriority, priority);
    return true;
}

} // namespace Kova

#pragma once
// The widget tree's container: an ordered child list (z-order), the per-pass
// flag masks, the update walk that survives removals, dirty marking, the
// drawing walk and hit testing. The widget manager is the root.

#include <climits>
#include <cstdint>
#include <list>

#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"

namespace Kova {

struct AppEvent;
class ButtonWidget;
class Graphics;
class Widget;
class WidgetManager;

/// Adds then removes flag bits: (flags | mAddFlags) & ~mRemoveFlags.
struct FlagModifier {
    int32_t mAddFlags = 0;
    int32_t mRemoveFlags = 0;

    int32_t Apply(int32_t flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
};

/// Bits of the per-pass flag word.
enum WidgetFlag : int32_t {
    WidgetFlagUpdate = 0x01,
    WidgetFlagMarkDirty = 0x02,
    WidgetFlagDraw = 0x04,
    WidgetFlagClip = 0x08,
    WidgetFlagAllowMouse = 0x10,
    WidgetFlagAllowFocus = 0x20
};

/// Flags handed down a walk: mFlags at or above the base-modal widget, mBelowModalFlags beneath it.
struct ModalFlagState {
    int32_t mFlags = 0;
    int32_t mBelowModalFlags = 0;
    bool mReachedModal = false;

    int32_t Current() const { return mReachedModal ? mFlags : mBelowModalFlags; }
};

/// An idle count meaning "never changes by itself".
constexpr int kIdleForever = INT_MAX;

/// Touch phases passed to TouchEvent.
enum TouchType : int { TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3 };

/// A node of the widget tree holding child widgets it does not own.
class WidgetContainer {
public:
    WidgetContainer() = default;
    virtual ~WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    /// Hit test among the children; on a hit writes the point relative to the hit widget.
    virtual Widget* FindChildAt(int x, int y, int flags, bool* found, int* outX, int* outY);
    /// (mX, mY, mWidth, mHeight) in the parent's coordinates.
    virtual Rect GetRect();
    /// The two rectangles overlap (meant for siblings; touching edges do not overlap).
    virtual bool Intersects(WidgetContainer* other);
    virtual void AddChild(Widget* widget);
    virtual void RemoveChild(Widget* widget);
    virtual bool HasChild(Widget* widget);
    /// Drops every reference the manager holds to the widget (the manager's override).
    virtual void ReleaseWidget(Widget* /*widget*/) {}
    virtual void RemoveAllChildren(bool deleteThem, bool recursive);
    /// First direct child that is a button with this id.
    virtual ButtonWidget* FindButtonById(int id);
    /// Sets exactly the checkbox checkedId among the children firstId..lastId.
    virtual void SelectRadioCheckbox(int firstId, int lastId, int checkedId);
    /// Moves the keyboard focus (the manager's override).
    virtual void SetFocus(Widget* /*widget*/) {}
    /// True when a is met before b in a depth-first walk of the subtree.
    virtual bool IsBehind(Widget* a, Widget* b);
    /// Marks this container and every descendant dirty.
    virtual void MarkTreeDirty();
    virtual void BringToFront(Widget* child);
    virtual void SendToBack(Widget* child);
    virtual void MoveBehind(Widget* child, Widget* other);
    virtual void MoveInFront(Widget* child, Widget* other);
    virtual Point GetAbsolutePosition();
    virtual Rect GetAbsoluteRect();
    virtual void MarkDirty();
    /// Marks only a part of this widget (its own coordinates) for drawing:
    /// the screen draws that rectangle again through every widget there, so
    /// a small animation costs its own pixels, not the whole widget's.
    void MarkDirtyRect(const Rect& rect);
    virtual void MarkDirtyWithOverlaps();
    virtual void MarkChildDirtyWithOverlaps(Widget* child);
    virtual void MarkChildDirty(Widget* child);
    virtual void AttachedToManager(WidgetManager* manager);
    virtual void DetachedFromManager(WidgetManager* manager);
    /// Dispatches to the four touch operations by type.
    virtual void TouchEvent(int type, int index, int x, int y);
    virtual void TouchBegan(int /*index*/, int /*x*/, int /*y*/) {}
    virtual void TouchMoved(int /*index*/, int /*x*/, int /*y*/) {}
    virtual void TouchEnded(int /*index*/, int /*x*/, int /*y*/) {}
    virtual void TouchCancelled(int index, int x, int y) { TouchEnded(index, x, y); }
    virtual void Update() { ++mUpdateCount; }
    virtual void UpdateTree(ModalFlagState& state);
    /// How many coming updates of this widget (its children aside) change nothing it shows, start
    /// nothing heard and need no other timely action, barring input: the main loop may sleep
    /// through them and run them late, back to back. 0 (the default): the very next may. A class
    /// whose Update does more than its base's answers for itself.
    virtual int GetIdleUpdates() { return 0; }
    /// The least idle count over the widgets the update walk would update from here.
    int GetIdleUpdatesTree(ModalFlagState& state);
    virtual void UpdateFraction(float /*fraction*/) {}
    virtual void UpdateFractionTree(ModalFlagState& state, float fraction);
    virtual void Draw(Graphics* /*g*/) {}
    virtual void DrawTree(ModalFlagState& state, Graphics* g);
    virtual void PlatformEventTree();
    virtual void PlatformEvent() {}
    virtual void RefreshTree();
    /// Broadcasts the event to a copy of the child list.
    virtual void HandleAppEvent(int type, AppEvent* event);

    std::list<Widget*> mChildren;
    WidgetManager* mManager = nullptr;
    WidgetContainer* mParent = nullptr;
    bool mUpdateIterMoved = false;
    std::list<Widget*>::iterator mUpdateIter = mChildren.end();
    int mLastUpdateCount = 0;
    int mUpdateCount = 0;
    bool mDirty = false;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mHasTransparency = false;
    bool mClip = true;
    FlagModifier mFlagsMod;
    int mDrawPriority = 0;
    int mZOrder = 0;
    bool mDrawChildren = true;
    bool mMouseChildren = true;

protected:
    /// Inserts by z-order from a start position (see InsertSorted in the source).
    void InsertSorted(Widget* widget, std::list<Widget*>::iterator start);
    /// Takes a child out of the list, keeping the update walk's position valid.
    void Unlink(std::list<Widget*>::iterator it);
    /// Walks the children for UpdateTree/UpdateFractionTree, safe against removals.
    template <typename Fn> void WalkChildrenForUpdate(ModalFlagState& state, Fn&& visit);
    /// Draws the visible children back to front (part of DrawTree).
    void DrawChildren(ModalFlagState& state, Graphics* g);
    /// Detaches a widget and its subtree from the manager (deepest first).
    void DetachWalk(Widget* widget);

private:
    bool IsBehindWalk(Widget* a, Widget* b, bool& decided);
};

} // namespace Kova

// The child list with its z-order, tree attachment, dirty marking, the update
// walk and hit testing.

#include "KovaAppFramework/widgets/WidgetContainer.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/widgets/ModalFlagScope.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/controls/Checkbox.h"

namespace Kova {

void WidgetContainer::InsertSorted(Widget* widget, std::list<Widget*>::iterator start)
{
    // Forward past lower z-orders; an equal one takes the widget just before
    // it; otherwise back past greater ones. The start decides the place among
    // equals (end = frontmost of its group, begin = backmost).
    auto it = start;
    // With orders 0, 0, 1, 2 and a new 1: from the end it steps back past 2 and lands in front of
    // the old 1; from the beginning it passes both 0s and lands behind the old 1.
    while (it != mChildren.end() && (*it)->mZOrder < widget->mZOrder)
        ++it;
    if (it == mChildren.end() || (*it)->mZOrder != widget->mZOrder) {
        while (it != mChildren.begin() && (*std::prev(it))->mZOrder > widget->mZOrder)
            --it;
    }
    mChildren.insert(it, widget);
}

void WidgetContainer::Unlink(std::list<Widget*>::iterator it)
{
    // Erasing the element the update walk stands on would leave its iterator dangling, so it moves
    // to the next one first. The flag keeps the walk from stepping again and skipping that
    // sibling.
    if (it == mUpdateIter) {
        mUpdateIter = std::next(it);
        mUpdateIterMoved = true;
    }
    mChildren.erase(it);
}

bool WidgetContainer::HasChild(Widget* widget)
{
    return std::find(mChildren.begin(), mChildren.end(), widget) != mChildren.end();
}

// Adding a child twice does nothing. Membership in another container is not checked and mParent is
// simply overwritten, so the widget must be removed from its former parent first.
void WidgetContainer::AddChild(Widget* widget)
{
    if (HasChild(widget))
        return;
    InsertSorted(widget, mChildren.end());
    // Set before the attach call, which hands the manager only to the widget's descendants, not to
    // the widget itself.
    widget->mManager = mManager;
    widget->mParent = this;
    if (mManager) {
        widget->AttachedToManager(mManager);
        widget->MarkDirtyWithOverlaps();
        mManager->RefreshHover();
    }
    MarkDirty();
}

// Unlinks the child without deleting it; the caller still has to dispose of it.
void WidgetContainer::RemoveChild(Widget* widget)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), widget);
    if (it == mChildren.end())
        return;
    // Comes before the parent is cleared and the child unlinked, because its dirty marking climbs
    // through mParent and finds overlaps from the child's place in the list.
    DetachWalk(widget);
    widget->mParent = nullptr;
    Unlink(it);
}

void WidgetContainer::DetachWalk(Widget* widget)
{
    WidgetManager* manager = widget->mManager;
    if (!manager)
        return;
    // Walks a copy, since the detach hooks may change the list. Children go first, while their
    // ancestors still have a manager.
    for (Widget* child : std::vector<Widget*>(widget->mChildren.begin(), widget->mChildren.end()))
        widget->DetachWalk(child);
    manager->ReleaseWidget(widget);
    // Modal layers remember widgets to go back to; a detached one must not stay recorded there.
    for (ModalLayer& layer : manager->mModalLayers) {
        if (layer.mPrevBaseModal == widget)
            layer.mPrevBaseModal = nullptr;
        if (layer.mPrevFocus == widget)
            layer.mPrevFocus = nullptr;
    }
    widget->DetachedFromManager(manager);
    // Passing the widget as its own child sets its flag and lets the marking climb from it to the
    // parent, so what it covered is redrawn.
    widget->MarkChildDirtyWithOverlaps(widget);
    widget->mManager = nullptr;
}

void WidgetContainer::RemoveAllChildren(bool deleteThem, bool recursive)
{
    // Takes the front child anew each time instead of holding an iterator, so hooks that change
    // the list do no harm. With recursive set, a child's own children are gone before it is
    // deleted.
    while (!mChildren.empty()) {
        Widget* child = mChildren.front();
        RemoveChild(child);
        if (recursive)
            child->RemoveAllChildren(deleteThem, recursive);
        if (deleteThem)
            delete child;
    }
}

// Looks at direct children only, from back to front; the first match wins if ids repeat, and null
// means none.
ButtonWidget* WidgetContainer::FindButtonById(int id)
{
    for (Widget* child : mChildren) {
        auto* button = dynamic_cast<ButtonWidget*>(child);
        if (button && button->mId == id)
            return button;
    }
    return nullptr;
}

// The range follows list order, not id values: with boxes 10, 20, 30 in that order, a range of 10
// to 20 leaves 30 alone. If lastId never turns up, the range runs to the last child.
void WidgetContainer::SelectRadioCheckbox(int firstId, int lastId, int checkedId)
{
    bool inRange = false;
    for (Widget* child : mChildren) {
        auto* box = dynamic_cast<Checkbox*>(child);
        if (!box)
            continue;
        inRange = inRange || box->mId == firstId;
        if (!inRange)
            continue;
        const bool checked = box->mId == checkedId;
        if (box->mChecked != checked) {
            box->mChecked = checked;
            box->MarkDirty();
        }
        if (box->mId == lastId)
            return;
    }
}

// Searches depth first in list order and stops at whichever of the two comes first, so a parent
// counts as behind its descendants. The result means something only once decided is set, since
// false is also returned when neither was found.
bool WidgetContainer::IsBehindWalk(Widget* a, Widget* b, bool& decided)
{
    for (Widget* child : mChildren) {
        if (child == a || child == b) {
            decided = true;
            return child == a;
        }
        bool result = child->IsBehindWalk(a, b, decided);
        if (decided)
            return result;
    }
    return false;
}

bool WidgetContainer::IsBehind(Widget* a, Widget* b)
{
    bool decided = false;
    return IsBehindWalk(a, b, decided);
}

void WidgetContainer::MarkTreeDirty()
{
    MarkDirty();
    for (Widget* child : mChildren) {
        // Set by hand first, so that the child's own MarkDirty returns at once instead of climbing
        // to the root and testing overlaps for every descendant.
        child->mDirty = true;
        child->MarkTreeDirty();
    }
}

void WidgetContainer::BringToFront(Widget* child)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return;
    Unlink(it);
    // Moves only within its z-order: a child of order 1 still stays behind every child of order 2.
    InsertSorted(child, mChildren.end());
    child->OrderChanged();
}

void WidgetContainer::SendToBack(Widget* child)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return;
    Unlink(it);
    InsertSorted(child, mChildren.begin());
    child->OrderChanged();
}

void WidgetContainer::MoveBehind(Widget* child, Widget* other)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end() || child == other)
        return;
    Unlink(it);
    // If other is not a child, the search starts at the end and the child becomes the frontmost of
    // its z-order. If other has a different z-order, the child goes to the near end of its own
    // group.
    InsertSorted(child, std::find(mChildren.begin(), mChildren.end(), other));
    child->OrderChanged();
}

void WidgetContainer::MoveInFront(Widget* child, Widget* other)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end() || child == other)
        return;
    Unlink(it);
    auto otherIt = std::find(mChildren.begin(), mChildren.end(), other);
    // Starts just past other, so among equals the child lands directly in front of it.
    InsertSorted(child, otherIt == mChildren.end() ? otherIt : std::next(otherIt));
    child->OrderChanged();
}

Rect WidgetContainer::GetRect()
{
    return Rect(mX, mY, mWidth, mHeight);
}

bool WidgetContainer::Intersects(WidgetContainer* other)
{
    Rect a = GetRect();
    Rect b = other->GetRect();
    // The comparisons are strict, so touching edges do not overlap: a widget ending at 10 misses
    // one starting at 10. Both rectangles must be relative to the same parent.
    return b.mX + b.mWidth > a.mX && b.mY + b.mHeight > a.mY && b.mX < a.mX + a.mWidth && b.mY < a.mY + a.mHeight;
}

Point WidgetContainer::GetAbsolutePosition()
{
    // The root answers (0, 0) whatever its own mX and mY, so positions are relative to the root.
    if (!mParent)
        return Point(0, 0);
    Point parent = mParent->GetAbsolutePosition();
    return Point(parent.mX + mX, parent.mY + mY);
}

Rect WidgetContainer::GetAbsoluteRect()
{
    Point p = GetAbsolutePosition();
    return Rect(p.mX, p.mY, mWidth, mHeight);
}

void WidgetContainer::MarkDirty()
{
    if (mParent)
        mParent->MarkChildDirty(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::MarkDirtyRect(const Rect& rect)
{
    if (mDirty)
        return;
    if (!mManager || mManager == this) {
        MarkDirty();
        return;
    }
    const Point at = GetAbsolutePosition();
    // The rect is in this widget's coordinates. For a 40 by 40 widget at (100, 50), a rect (30,
    // 30, 20, 20) is cut to (30, 30, 10, 10) and reported as (130, 80, 10, 10).
    const Rect part = rect.Intersection(Rect(0, 0, mWidth, mHeight));
    if (!part.IsEmpty())
        mManager->AddDirtyRect(Rect(part.mX + at.mX, part.mY + at.mY, part.mWidth, part.mHeight));
}

void WidgetContainer::MarkDirtyWithOverlaps()
{
    if (mParent)
        mParent->MarkChildDirtyWithOverlaps(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::MarkChildDirty(Widget* child)
{
    // Ends the recursion too: overlapping siblings mark one another, and each is handled only
    // while its flag is clear.
    if (child->mDirty)
        return;
    MarkDirty();
    child->mDirty = true;
    // Overlaps are worked out only among the manager's direct children; deeper containers just
    // pass the mark upwards.
    if (this != mManager)
        return;
    // What lies beneath shows through a transparent child, so it has to be redrawn as well.
    if (child->mHasTransparency) {
        MarkChildDirtyWithOverlaps(child);
        return;
    }
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return;
    // Visible widgets in front would be painted over by the child's redraw, so they follow it.
    for (++it; it != mChildren.end(); ++it) {
        if ((*it)->mVisible && (*it)->Intersects(child))
            MarkChildDirty(*it);
    }
}

// Has no early return for a child already dirty, so the widgets beneath are examined even then.
void WidgetContainer::MarkChildDirtyWithOverlaps(Widget* child)
{
    MarkDirtyWithOverlaps();
    child->mDirty = true;
    if (this != mManager)
        return;
    auto self = std::find(mChildren.begin(), mChildren.end(), child);
    if (self == mChildren.end())
        return;
    // Clipped to this container, so a widget beneath need not cover parts of the child that stick
    // out.
    Rect area = child->GetRect().Intersection(Rect(0, 0, mWidth, mHeight));
    // Beneath the child: stop at the first opaque widget that covers all of it.
    for (auto it = std::make_reverse_iterator(self); it != mChildren.rend(); ++it) {
        Widget* below = *it;
        if (!below->mVisible)
            continue;
        // Two opposite corners are enough for a rectangle. The -1 is needed because Contains
        // excludes the far edges: an area at 10, 20 wide, ends at pixel 29.
        bool covers = !below->mHasTransparency && !area.IsEmpty() && below->Contains(area.mX, area.mY) &&
                      below->Contains(area.mX + area.mWidth - 1, area.mY + area.mHeight - 1);
        if (covers) {
            below->MarkDirty();
            break;
        }
        if (below->Intersects(child))
            MarkChildDirty(below);
    }
    // Starts at the child itself, which is already dirty and so is passed over at once.
    for (auto it = self; it != mChildren.end(); ++it) {
        if ((*it)->mVisible && (*it)->Intersects(child))
            MarkChildDirty(*it);
    }
}

void WidgetContainer::AttachedToManager(WidgetManager* manager)
{
    for (Widget* child : mChildren) {
        // An override that does not call this version leaves its descendants without a manager.
        child->mManager = manager;
        child->AttachedToManager(manager);
    }
    MarkDirty();
}

// For nested widgets this can run more than once in one removal, as DetachWalk calls it at each
// level and it recurses itself, so overrides must bear repeated calls.
void WidgetContainer::DetachedFromManager(WidgetManager* manager)
{
    for (Widget* child : mChildren) {
        manager->ReleaseWidget(child);
        child->DetachedFromManager(manager);
        child->mManager = nullptr;
    }
    if (manager->mPopupWidget == this)
        manager->mPopupWidget = nullptr;
}

void WidgetContainer::TouchEvent(int type, int index, int x, int y)
{
    switch (type) {
    case TOUCH_BEGAN:
        TouchBegan(index, x, y);
        break;
    case TOUCH_MOVED:
        TouchMoved(index, x, y);
        break;
    case TOUCH_ENDED:
        TouchEnded(index, x, y);
        break;
    case TOUCH_CANCELLED:
        TouchCancelled(index, x, y);
        break;
    default:
        break;
    }
}

template <typename Fn> void WidgetContainer::WalkChildrenForUpdate(ModalFlagState& state, Fn&& visit)
{
    // RemoveChild and the moves advance mUpdateIter themselves and say so in
    // mUpdateIterMoved, so the walk survives changes made by the child's update.
    mUpdateIter = mChildren.begin();
    while (mUpdateIter != mChildren.end()) {
        mUpdateIterMoved = false;
        Widget* child = *mUpdateIter;
        NoteModalChild(state, mManager, child);
        visit(child);
        // With children A, B, C, if A removes itself Unlink has already moved to B and no step is
        // due; if A removes B, the normal step leads to C.
        if (!mUpdateIterMoved)
            ++mUpdateIter;
    }
    // If a child's update walks this same list again, the inner walk leaves the iterator at the
    // end; the raised flag stops the outer one from stepping past it.
    mUpdateIterMoved = true;
}

void WidgetContainer::UpdateTree(ModalFlagState& state)
{
    ModalFlagScope scope(state, mFlagsMod);
    int32_t flags = scope.Current();
    if (flags & WidgetFlagMarkDirty)
        MarkDirty();
    if (mManager) {
        // Limits Update to one call per manager count, even if the tree is walked again. The count
        // is stored first so that a walk started inside Update does not repeat it.
        if ((flags & WidgetFlagUpdate) && mLastUpdateCount != mManager->mUpdateCount) {
            mLastUpdateCount = mManager->mUpdateCount;
            Update();
        }
        // Children are walked even when this container is not updated, since their own modifiers
        // may change the flags.
        WalkChildrenForUpdate(state, [&state](Widget* child) { child->UpdateTree(state); });
    }
}

int WidgetContainer::GetIdleUpdatesTree(ModalFlagState& state)
{
    if (!mManager)
        return kIdleForever;
    // Asks the widgets UpdateTree would update, with the same flags; a query, so it walks the
    // list directly and leaves the update walk's position alone.
    ModalFlagScope scope(state, mFlagsMod);
    int32_t flags = scope.Current();
    int idle = kIdleForever;
    if (flags & WidgetFlagMarkDirty)
        idle = 0;
    else if (flags & WidgetFlagUpdate)
        idle = GetIdleUpdates();
    // The smallest answer wins: 30 here with children of 12 and 50 gives 12. At 0 nothing can
    // lower it, so the remaining children are skipped.
    for (auto it = mChildren.begin(); it != mChildren.end() && idle > 0; ++it) {
        NoteModalChild(state, mManager, *it);
        idle = std::min(idle, (*it)->GetIdleUpdatesTree(state));
    }
    return idle;
}

void WidgetContainer::UpdateFractionTree(ModalFlagState& state, float fraction)
{
    ModalFlagScope scope(state, mFlagsMod);
    // Unlike Update, this has no once-per-count guard, so it runs on every walk that reaches it.
    if (scope.Current() & WidgetFlagUpdate)
        UpdateFraction(fraction);
    WalkChildrenForUpdate(state, [&state, fraction](Widget* child) { child->UpdateFractionTree(state, fraction); });
}

Widget* WidgetContainer::FindChildAt(int x, int y, int flags, bool* found, int* outX, int* outY)
{
    if (found)
        *found = false;
    if (!mMouseChildren)
        return nullptr;
    int32_t base = mFlagsMod.Apply(flags);
    bool passedModal = false;
    // Runs from front to back, so the first widget accepted is the topmost one.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        Widget* c = *it;
        int32_t f = c->mFlagsMod.Apply(base);
        if (passedModal && mManager)
            f = mManager->mBelowModalFlagsMod.Apply(f);
        if ((f & WidgetFlagAllowMouse) && c->mVisible && c->ContainsInsideInsets(x, y)) {
            // The point is shifted into the child's coordinates: (130, 80) over a child at (100,
            // 50) becomes (30, 30). Descendants are tried before the child itself.
            Widget* inner = c->FindChildAt(x - c->mX, y - c->mY, f, found, outX, outY);
            if (inner)
                return inner;
            // A child that takes no mouse or fails its own hit test lets the search go on to the
            // siblings behind it.
            if (c->mAcceptsMouse && c->IsHitAt(x - c->mX, y - c->mY)) {
                if (found)
                    *found = true;
                if (outX)
                    *outX = x - c->mX;
                if (outY)
                    *outY = y - c->mY;
                return c;
            }
        }
        // Checked after the child was tested, so the modal widget itself keeps the normal flags
        // and only those behind it get the below-modal ones.
        if (mManager && c == mManager->mBaseModalWidget)
            passedModal = true;
    }
    if (found)
        *found = false;
    return nullptr;
}

void WidgetContainer::PlatformEventTree()
{
    PlatformEvent();
    // Walks the live list, so a handler must not remove the child being visited.
    for (Widget* child : mChildren)
        child->PlatformEventTree();
}

void WidgetContainer::RefreshTree()
{
    for (Widget* child : mChildren)
        child->RefreshTree();
}

void WidgetContainer::HandleAppEvent(int type, AppEvent* event)
{
    // The copy lets handlers add or remove children. A removed sibling is still called, so it must
    // not be deleted before the loop ends; one added meanwhile is not called.
    std::vector<Widget*> copy(mChildren.begin(), mChildren.end());
    for (Widget* child : copy)
        child->HandleAppEvent(type, event);
}

} // namespace Kova

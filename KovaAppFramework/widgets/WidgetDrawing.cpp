// The drawing walk of the tree and the manager's frame: dirty top-level
// widgets are drawn whole, then the deferred draws by priority.

#include <climits>
#include <utility>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/ModalFlagScope.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

namespace {
/// Nearest-neighbour stretching for software drawing, bilinear filtering in 3D.
void SetDrawFilters(Graphics& g, bool is3D)
{
    g.SetNearestStretch(!is3D);
    g.SetBilinear(is3D);
}
} // namespace

void WidgetContainer::DrawTree(ModalFlagState& state, Graphics* g)
{
    if (mManager && mDrawPriority > mManager->mMinDeferredPriority)
        mManager->FlushDeferredDraws(mDrawPriority);
    ModalFlagScope scope(state, mFlagsMod);
    int32_t flags = scope.Current();
    if (mClip && (flags & WidgetFlagClip)) {
        g->IntersectClip(0, 0, mWidth, mHeight);
        // A widget that keeps to its bounds shows nothing outside them: one
        // wholly outside the clip (a part of the screen drawn again) is skipped.
        if (g->mClip.IsEmpty())
            return;
    }
    if (mChildren.empty()) {
        if (flags & WidgetFlagDraw)
            Draw(g);
    } else {
        if (flags & WidgetFlagDraw) {
            g->PushState();
            Draw(g);
            g->PopState();
        }
        if (mDrawChildren)
            DrawChildren(state, g);
    }
}

void WidgetContainer::DrawChildren(ModalFlagState& state, Graphics* g)
{
    for (Widget* child : mChildren) {
        if (!child->mVisible)
            continue;
        NoteModalChild(state, mManager, child);
        Graphics childGraphics(*g);
        childGraphics.Translate(child->mX, child->mY);
        child->DrawTree(state, &childGraphics);
        child->mDirty = false;
    }
}

void WidgetManager::ApplyDrawFilters(Graphics* g)
{
    SetDrawFilters(*g, g->mHardware);
}

bool WidgetManager::DrawScreen()
{
    ModalFlagState state;
    GetPassFlags(state);
    int dirtyCount = 0;
    bool allDirty = true;
    for (Widget* widget : mChildren) {
        dirtyCount += widget->mDirty ? 1 : 0;
        allDirty = allDirty && (widget->mDirty || !widget->mVisible);
    }
    // A whole frame covers every dirty rectangle.
    if (allDirty)
        mDirtyRects.clear();
    mMinDeferredPriority = INT_MAX;
    mDeferredDraws.clear();
    if (!mScreenImage)
        return false;
    Graphics screen(mScreenImage);
    mCurrentGraphics = &screen;
    const bool drawn = dirtyCount > 0 && DrawTopLevelWidgets(screen, state, true, GetWidgetHost().Is3D());
    mCurrentGraphics = nullptr;
    if (mDirtyRects.empty())
        return drawn;
    DrawDirtyRects();
    return true;
}

void WidgetManager::DrawDirtyRects()
{
    const std::vector<Rect> rects = std::exchange(mDirtyRects, {});
    for (const Rect& rect : rects) {
        ModalFlagState state;
        GetPassFlags(state);
        mMinDeferredPriority = INT_MAX;
        mDeferredDraws.clear();
        // Every widget there, in order, as a whole frame would draw them:
        // the rectangle's pixels come out the same.
        Graphics part(mScreenImage);
        part.LimitClip(Rect(rect.mX - mAppRect.mX, rect.mY - mAppRect.mY, rect.mWidth, rect.mHeight));
        mCurrentGraphics = &part;
        (void)DrawTopLevelWidgets(part, state, false, GetWidgetHost().Is3D());
        mCurrentGraphics = nullptr;
    }
}

void WidgetManager::DrawAllTo(Graphics* g)
{
    if (!g)
        return;
    ModalFlagState state;
    GetPassFlags(state);
    // A pass of its own: one called while the screen is drawn leaves the
    // screen's queued draws as they were.
    std::vector<DeferredDraw> outerDraws = std::exchange(mDeferredDraws, {});
    const int outerPriority = std::exchange(mMinDeferredPriority, INT_MAX);
    Graphics* outer = std::exchange(mCurrentGraphics, g);
    (void)DrawTopLevelWidgets(*g, state, false, g->mHardware);
    mCurrentGraphics = outer;
    mDeferredDraws = std::move(outerDraws);
    mMinDeferredPriority = outerPriority;
}

bool WidgetManager::DrawTopLevelWidgets(Graphics& target, ModalFlagState& state, bool onlyDirty, bool filtered)
{
    GetWidgetHost().BeginDrawHook(&target);
    Graphics g(target);
    g.Translate(-mAppRect.mX, -mAppRect.mY);
    SetDrawFilters(g, filtered);
    bool drawn = false;
    for (Widget* widget : mChildren) {
        if (widget == mBaseModalWidget)
            state.mReachedModal = true;
        if (!widget->mVisible || (onlyDirty && !widget->mDirty))
            continue;
        Graphics widgetGraphics(g);
        widgetGraphics.Translate(widget->mX, widget->mY);
        widget->DrawTree(state, &widgetGraphics);
        if (onlyDirty)
            widget->mDirty = false;
        drawn = true;
    }
    FlushDeferredDraws(INT_MAX);
    GetWidgetHost().EndDrawHook(&target);
    return drawn;
}

void WidgetManager::DrawDeferredEntry(DeferredDraw& entry)
{
    Widget* widget = entry.mWidget;
    entry.mWidget = nullptr;
    Graphics g(*mCurrentGraphics);
    g.Translate(-mAppRect.mX, -mAppRect.mY);
    g.Translate(widget->mX, widget->mY);
    ApplyDrawFilters(&g);
    widget->DrawDeferred(&g, entry.mPriority);
}

void WidgetManager::FlushDeferredDraws(int limit)
{
    for (;;) {
        int nextMin = INT_MAX;
        // The length is re-read: a deferred draw may queue more.
        for (size_t i = 0; i < mDeferredDraws.size(); ++i) {
            if (!mDeferredDraws[i].mWidget)
                continue;
            if (mDeferredDraws[i].mPriority == mMinDeferredPriority) {
                DeferredDraw entry = mDeferredDraws[i];
                mDeferredDraws[i].mWidget = nullptr;
                DrawDeferredEntry(entry);
            } else if (mDeferredDraws[i].mPriority < nextMin) {
                nextMin = mDeferredDraws[i].mPriority;
            }
        }
        mMinDeferredPriority = nextMin;
        if (nextMin == INT_MAX) {
            mDeferredDraws.clear();
            return;
        }
        if (nextMin >= limit)
            return;
    }
}

} // namespace Kova

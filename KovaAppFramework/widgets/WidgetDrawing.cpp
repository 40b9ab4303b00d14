// The drawing walk of the tree and the manager's frame: dirty top-level
// widgets are drawn whole, then the deferred draws by priority.

#include <climits>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/Graphics.h"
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
    ModalFlagState saved = state;
    state.mFlags = mFlagsMod.Apply(state.mFlags);
    state.mBelowModalFlags = mFlagsMod.Apply(state.mBelowModalFlags);
    int32_t flags = state.Current();
    if (mClip && (flags & WidgetFlagClip))
        g->IntersectClip(0, 0, mWidth, mHeight);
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
    state.mFlags = saved.mFlags;
    state.mBelowModalFlags = saved.mBelowModalFlags;
}

void WidgetContainer::DrawChildren(ModalFlagState& state, Graphics* g)
{
    for (Widget* child : mChildren) {
        if (!child->mVisible)
            continue;
        if (mManager && child == mManager->mBaseModalWidget)
            state.mReachedModal = true;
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
    for (Widget* widget : mChildren)
        dirtyCount += widget->mDirty ? 1 : 0;
    mMinDeferredPriority = INT_MAX;
    mDeferredDraws.clear();
    if (!mScreenImage)
        return false;
    Graphics screen(mScreenImage);
    mCurrentGraphics = &screen;
    bool drawn = false;
    if (dirtyCount > 0) {
        mApp->BeginDrawHook(&screen);
        Graphics g(screen);
        g.Translate(-mAppRect.mX, -mAppRect.mY);
        bool is3D = mApp->Is3D();
        SetDrawFilters(g, is3D);
        for (Widget* widget : mChildren) {
            if (widget == mBaseModalWidget)
                state.mReachedModal = true;
            if (!widget->mDirty || !widget->mVisible)
                continue;
            Graphics widgetGraphics(g);
            widgetGraphics.Translate(widget->mX, widget->mY);
            widget->DrawTree(state, &widgetGraphics);
            widget->mDirty = false;
            drawn = true;
        }
        FlushDeferredDraws(INT_MAX);
        mApp->EndDrawHook(&screen);
    }
    mCurrentGraphics = nullptr;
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

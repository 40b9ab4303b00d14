// The widget manager's ten touch slots.

#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

void WidgetManager::TouchEvent(int type, int index, int x, int y)
{
    // The index is tested before the host is asked, so a slot outside 0 to 9 reaches neither the
    // host nor mTouches.
    if (index < 0 || index >= kTouchCount || GetWidgetHost().InterceptTouch(type, index, x, y))
        return;
    TouchInfo& touch = mTouches[index];
    if (type == TOUCH_BEGAN) {
        // A landing finger outside the popup may be swallowed by ClosePopupOnClick; the slot then
        // keeps its old state, as neither Begin nor Event runs.
        if (mPopupWidget && !mPopupWidget->Contains(x, y) && !ClosePopupOnClick(x, y))
            return;
        touch.Begin(FindEnabledWidgetAt(x, y, nullptr, nullptr), x, y);
    }
    touch.Event(type, x, y);
}

TouchInfo* WidgetManager::GetTouch(int index)
{
    return index >= 0 && index < kTouchCount ? &mTouches[index] : nullptr;
}

void WidgetManager::ForgetTouchTarget(int index)
{
    if (TouchInfo* touch = GetTouch(index))
        touch->mWidget = nullptr;
}

bool WidgetManager::ForgetSharedTouchTarget(int index, Widget* widget)
{
    TouchInfo* touch = GetTouch(index);
    if (!touch)
        return false;
    // Counts the slots aimed at widget. Two fingers on it give 2 and slot index lets go; a single
    // finger gives 1, so the widget keeps its only touch.
    int targets = 0;
    for (const TouchInfo& t : mTouches)
        targets += t.mWidget == widget ? 1 : 0;
    if (targets < 2)
        return false;
    touch->mWidget = nullptr;
    return true;
}

bool WidgetManager::IsDoubleTap(int index)
{
    TouchInfo* touch = GetTouch(index);
    return touch && touch->mDoubleTap;
}

void WidgetManager::CancelAllTouches()
{
    for (TouchInfo& touch : mTouches)
        touch.Cancel();
}

bool WidgetManager::IsTouchActive(int index)
{
    TouchInfo* touch = GetTouch(index);
    return touch && touch->mActive;
}

} // namespace Kova

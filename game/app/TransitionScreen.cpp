/*
 * Runs a screen switch on one clock, the widget's update count. A badge run, if set, holds that
 * clock still; afterwards the count reaches mCoverCount, where waiting dialogs are killed and the
 * callback switches the screen, and later mEndCount, where the application drops the transition.
 * The drawing code reads the same counters and changes none, so what is seen follows from Update.
 */
#include "game/app/TransitionScreen.h"

#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/audio/MusicInterface.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/ImageFilters.h"
#include "KovaAppFramework/graphics/Transform.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "OruLib/Tween.h"

#include <algorithm>
#include <utility>

namespace Kova {

TransitionScreen::TransitionScreen(MyApp* app, TransitionCallback callback, int adjust, bool playSound)
    : mApp(app), mCallback(callback), mCallbackAdjust(adjust), mPlaySound(playSound)
{
    mHasTransparency = true;
    mDrawPriority = 100;
    mZOrder = 1000;
    // The first frames must not wait for the halves to be prepared.
    for (Image* half : {IMAGE_SW_GIANTBUN_TOP, IMAGE_SW_GIANTBUN_BOTTOM})
        if (half)
            half->Prepare(true);
}

void TransitionScreen::Update()
{
    // Returning before Widget::Update keeps the clock still. A badge with end 100 counts from 1 to
    // 100 in 99 updates, and the next update starts the closing.
    if (mBadgeCount > 0 && mBadgeCount < mBadgeEnd)
    {
        ++mBadgeCount;
        MarkDirty();
        return;
    }
    Widget::Update();
    MarkDirty();
    const int clock = mUpdateCount;
    if (clock == 1 && mPlaySound)
        PlayGameSound(SOUND_TRANSITION_START);
    if (clock == mCoverCount)
    {
        // A finished badge run leaves the count at its end, so the badge stays drawn behind the
        // closing halves. Clearing it here keeps it off the new screen when they open.
        mBadgeCount = 0;
        KillDeferredDialogs();
        if (mCallback)
            RunCallback();
    }
    if (clock == mCoverCount + 1)
        mApp->ResetFrameTiming(false);
    // Another transition may have taken over mTransition by now, and that one must not be removed.
    // The call stays last, so no member is used after it.
    if (clock >= mEndCount && mApp->mTransition == this)
        mApp->RemoveTransition();
}

void TransitionScreen::RunCallback()
{
    // The switch may take long: let the music buffer ahead and do not catch
    // up the time afterwards.
    mApp->Redraw(false);
    if (mApp->mMusicInterface)
        mApp->mMusicInterface->UpdateBackend(true);
    MyApp* target = reinterpret_cast<MyApp*>(reinterpret_cast<char*>(mApp) + mCallbackAdjust);
    (target->*mCallback)();
    if (mApp->mMusicInterface)
        mApp->mMusicInterface->UpdateBackend(false);
    mApp->Redraw(false);
    mApp->ResetFrameTiming(false);
    mApp->FreezeScreens();
}

void TransitionScreen::DetachedFromManager(WidgetManager* manager)
{
    Widget::DetachedFromManager(manager);
    KillDeferredDialogs();
}

void TransitionScreen::SetResultBadge(int badge)
{
    mBadge = badge;
    if (badge <= 0)
        return;
    mBadgeCount = 1;
    mBadgeEnd = badge == 3 ? 150 : 100;
}

void TransitionScreen::DeferKillDialog(Dialog* dialog)
{
    if (!dialog)
        return;
    if (mUpdateCount < mCoverCount)
        mDeferredDialogs.push_back(dialog);
    else
        mApp->KillDialog(dialog);
}

void TransitionScreen::KillDeferredDialogs()
{
    // Walks a local list, so a dialog that queues or kills others while it closes finds the member
    // list empty instead of changing the one being walked.
    std::list<Dialog*> queue;
    queue.swap(mDeferredDialogs);
    for (Dialog* dialog : queue)
        mApp->KillDialog(dialog);
}

bool TransitionScreen::DrawResultBadge(Graphics* g)
{
    const int n = mBadgeCount;
    // At count 10 the veil has alpha 64 and the badge half its size; from 20 on they stay at 128
    // and full size.
    g->SetColor(Color(0, 0, 0, n <= 20 ? n * 128 / 20 : 128));
    g->FillRect(0, 0, mWidth, mHeight);

    Image* badge = mBadge == 2 ? IMAGE_EXPERT : mBadge == 3 ? IMAGE_PERFECT : IMAGE_LEVELUP;
    const float scale = n < 20 ? float(n) / 20.0f : 1.0f;
    if (badge && scale > 0.0f)
    {
        Transform2D transform;
        transform.Scale(scale);
        g->DrawImageTransform(badge, transform, 400.0f, 250.0f);
    }
    return n < mBadgeEnd;
}

void TransitionScreen::DrawVeilBands(Graphics* g, int x, int y, int width, int height)
{
    constexpr int kBandHeight = 50;
    constexpr int kHueStep = 10;
    for (int top = 0, hue = 0; top < height; top += kBandHeight, hue += kHueStep)
    {
        g->SetColor(Color(HSLToRGB(hue, 255, 128)));
        g->FillRect(x, y + top, width, std::min(kBandHeight, height - top));
    }
    g->FillRect(x, y, width, height);
}

std::pair<int, int> TransitionScreen_Buns::BunPositions(int clock, int screenHeight, int topHeight,
                                                        int bottomHeight)
{
    if (clock <= kCoverCount)
        return {TweenInt(clock, -topHeight, 0, kCloseTime),
                TweenInt(clock, screenHeight, screenHeight - bottomHeight, kCloseTime)};
    // Opening takes 50 - 31 = 19 updates. At clock 50, d is 19 and the halves are back at
    // -topHeight and screenHeight, just outside the screen.
    const int d = clock - kCoverCount;
    const int opening = kEndCount - kCoverCount;
    return {TweenInt(d, 0, -topHeight, opening), TweenInt(d, screenHeight - bottomHeight, screenHeight, opening)};
}

void TransitionScreen_Buns::Draw(Graphics* g)
{
    if (mBadgeCount > 0 && DrawResultBadge(g))
        return;
    Image* top = IMAGE_SW_GIANTBUN_TOP;
    Image* bottom = IMAGE_SW_GIANTBUN_BOTTOM;
    if (!top || !bottom)
        return;
    const auto [topY, bottomY] = BunPositions(mUpdateCount, mHeight, top->mHeight, bottom->mHeight);
    g->DrawImage(top, 0, topY);
    g->DrawImage(bottom, 0, bottomY);
}

} // namespace Kova

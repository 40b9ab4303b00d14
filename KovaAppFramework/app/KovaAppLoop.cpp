// The fixed-rate main loop: a small state machine stepped one state at a time
// so that nested loops (modal waits) can drive it too.
//
// States: 0 pump input and dispatch one message; 1 decide between an update
// and a draw; 2 an update has just run; 3 the step is finished.

#include <algorithm>
#include <cmath>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/app/TickDiff.h"
#include "KovaAppFramework/audio/MusicInterface.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

namespace {
constexpr double kBacklogCapMs = 200.0;
constexpr int kMaxLoaderYieldMs = 250;
/// The loader's yield checks this often whether the loader has finished.
constexpr int kLoaderYieldSliceMs = 10;
constexpr uint32_t kFastForwardDrawMs = 999;
/// Idle updates slept through at most in one wait (the once-a-second picture bounds it further).
constexpr int kMaxIdleUpdates = 1000;
/// A picture is presented at least this often, idle or not.
constexpr int kIdlePresentMs = 1000;
} // namespace

void KovaAppBase::MainLoop()
{
    ListenForFrameCountRequests();
    while (!mShutdown) {
        if (mExitLoop)
            mExitLoop = false;
        RunFrame();
    }
}

bool KovaAppBase::RunFrame()
{
    for (;;) {
        bool updated = false;
        if (!StepMainLoop(&updated))
            return false;
        if (updated)
            return true;
    }
}

bool KovaAppBase::StepMainLoop(bool* updated)
{
    if (updated)
        *updated = false;
    if (mExitLoop)
        return false;
    if (mLoopState == 3)
        mLoopState = 0;
    ++mLoopDepth;
    if (mLoopState == 0 && CatchingUpAfterIdle()) {
        mLoopState = 1;
    } else if (mLoopState == 0) {
        mPlatform->PumpEvents();
        ReplayDemoCommands();
        if (!ProcessAppMessages(true))
            mLoopState = 1;
    } else if (mStepMode == 0) {
        int before = mUpdateCount;
        Process();
        if (updated)
            *updated = mUpdateCount != before;
    } else if (mStepMode == 1) {
        mStepMode = 2;
        UpdateOnce();
        UpdateFraction(1.0f);
        Redraw(false);
    } else {
        mPlatform->Delay(static_cast<uint32_t>(mFrameTime));
        mLoopState = 3;
    }
    --mLoopDepth;
    return true;
}

void KovaAppBase::AccumulateUpdateTime(uint32_t now)
{
    if (mLastTimeCheck != 0) {
        int delta = TickDiff(now, mLastTimeCheck);
        // A stall adds at most up to the cap; the backlog an idle wait leaves above
        // it keeps growing with the clock (a stall adds at most the cap to it).
        if (mUpdateTimeAcc > kBacklogCapMs)
            mUpdateTimeAcc += std::min(double(delta), kBacklogCapMs);
        else
            mUpdateTimeAcc = std::min(mUpdateTimeAcc + delta, kBacklogCapMs);
        if (mRelaxBacklogMs > 0)
            mRelaxBacklogMs = std::max(0, mRelaxBacklogMs - delta);
    }
    mLastTimeCheck = now;
}

void KovaAppBase::ResetFrameTiming(bool relax)
{
    mLastTimeCheck = mPlatform->GetTicks();
    mUpdateTimeAcc = 0.0;
    if (relax)
        mRelaxBacklogMs = 1000;
}

bool KovaAppBase::Process()
{
    mPlatform->CheckPendingResize();
    if (mShutdownRequested) {
        // The text is written before the flag is raised, so it is complete here.
        if (!mPendingErrorText.IsEmpty())
            Popup(mPendingErrorText, false);
        Shutdown();
    }
    if (mPlayingDemo && ProcessFastForward())
        return true;
    if (mPaused) {
        mLoopState = 3;
        ProcessDeferredDeletes();
        return true;
    }
    uint32_t start = mPlatform->GetTicks();
    // The updates an idle wait slept through run on the wait's clock: the time
    // they take counts once they have run, as it would have while awake.
    if (!mIdleCatchUp)
        AccumulateUpdateTime(start);
    double period = mFrameTime / mUpdateMultiplier;
    int slept = 0;
    if (mLoopState == 1) {
        ++mUpdatesSinceDraw;
        bool forceDraw = mUpdatesSinceDraw >= static_cast<int>(std::ceil(10.0 * mUpdateMultiplier)) && mLoaded;
        if (forceDraw || mUpdateTimeAcc < period) {
            if (!ProcessDraw(period, start, slept))
                return false;
        } else {
            if (UpdateOnce())
                mLoopState = 2;
            else if (!mLoaded)
                // Before loading has ended no forced draw ends the step: an
                // update that cannot run yet (a demo waiting for the loading
                // it recorded) ends it, so that input is read again instead
                // of the update being tried for ever.
                mLoopState = 3;
            mUpdatedSinceDraw = true;
        }
    } else if (mLoopState == 2) {
        mLoopState = 3;
        ProcessDeferredDeletes();
        UpdateFraction(1.0f);
        ProcessDeferredDeletes();
        mUpdateTimeAcc -= period;
        if (mRelaxBacklogMs > 0)
            mUpdateTimeAcc = 0.0;
    }
    if (!ThrottleForLoader(start, slept))
        return false;
    ProcessDeferredDeletes();
    return true;
}

bool KovaAppBase::ProcessDraw(double period, uint32_t /*start*/, int& slept)
{
    mLoopState = 3;
    mUpdatesSinceDraw = 0;
    if (mUpdatedSinceDraw) {
        Redraw(false);
        slept = 0;
        return true;
    }
    int wait = static_cast<int>(period - mUpdateTimeAcc);
    if (wait > 0) {
        if (!mBlockingMainLoop)
            return false;
        if (IdleWait(period))
            return true;
        mPlatform->Delay(static_cast<uint32_t>(wait));
        slept = wait;
    }
    return true;
}

bool KovaAppBase::IsAtRest()
{
    return mIdleWaits && mLoaded && !mYieldToLoader && mRelaxBacklogMs == 0 && !mPlayingDemo && !mRecordingDemo &&
           !mAppPaused && !mMinimized && !mShutdownRequested && !mCustomCursorDirty && mMessageQueue.empty() &&
           !mWidgetManager->HasDirtyWidget();
}

bool KovaAppBase::IdleWait(double period)
{
    if (!IsAtRest())
        return false;
    int idle = GetIdleUpdates();
    if (idle <= 0)
        return false;
    // It wakes on an update's time, as the loop does when awake: at the first
    // update that may change something, or the one that reads the platform's
    // timer message or presents the second's picture.
    const double first = period - mUpdateTimeAcc;
    auto updatesUntil = [&](double ms) { return std::ceil((ms - first) / period); };
    const int untilPresent = kIdlePresentMs - TickDiff(mPlatform->GetTicks(), mLastPresentTime);
    const double updates = std::min({double(std::min(idle, kMaxIdleUpdates)), updatesUntil(untilPresent),
                                     updatesUntil(mPlatform->GetMsUntilTimer())});
    if (updates < 1.0)
        return false;
    // The update times count from the last time check, not from this call.
    const double planned = first + updates * period;
    const uint32_t end = mLastTimeCheck + static_cast<uint32_t>(planned);
    const int left = TickDiff(end, mPlatform->GetTicks());
    if (left > 0)
        mPlatform->WaitForEvent(static_cast<uint32_t>(left));
    // The updates slept through all run; only a delay past the wait's end is
    // capped, as when awake.
    const uint32_t now = mPlatform->GetTicks();
    mUpdateTimeAcc += std::min(double(TickDiff(now, mLastTimeCheck)), planned + kBacklogCapMs);
    mLastTimeCheck = now;
    // Input that ended the wait early is read at the next update's time too; a
    // wait that ran to its end (or past it) goes straight on to the due updates.
    const int untilUpdate = static_cast<int>(period - std::fmod(mUpdateTimeAcc, period));
    if (TickDiff(end, mLastTimeCheck) > 0 && untilUpdate > 0 && untilUpdate < static_cast<int>(period))
        mPlatform->Delay(static_cast<uint32_t>(untilUpdate));
    mIdleCatchUp = true;
    return true;
}

bool KovaAppBase::CatchingUpAfterIdle()
{
    if (!mIdleCatchUp)
        return false;
    // An update due just as the wait ended runs after the input, as when awake.
    if (mUpdateTimeAcc > mFrameTime / mUpdateMultiplier)
        return true;
    mIdleCatchUp = false;
    return false;
}

int KovaAppBase::GetIdleUpdates()
{
    int idle = mWidgetManager->GetIdleUpdateCount();
    if (mMusicInterface)
        idle = std::min(idle, mMusicInterface->GetIdleUpdates());
    return idle;
}

bool KovaAppBase::ThrottleForLoader(uint32_t start, int slept)
{
    if (!mYieldToLoader)
        return true;
    // Sleep about twice the time this step worked: the loader gets about two thirds of the processor.
    int worked = TickDiff(mPlatform->GetTicks(), start) - slept;
    int extra = std::min(2 * worked - slept, kMaxLoaderYieldMs);
    if (extra < 0)
        return true;
    if (!mBlockingMainLoop)
        return false;
    // In slices: once the loader has finished nothing is left to yield to, and
    // the hand-over to what was loaded follows at once.
    do {
        const int slice = std::min(extra, kLoaderYieldSliceMs);
        mPlatform->Delay(static_cast<uint32_t>(slice));
        extra -= slice;
    } while (extra > 0 && !mLoadingThreadDone);
    return true;
}

bool KovaAppBase::ProcessFastForward()
{
    static uint32_t sLastFastForwardDraw = mPlatform->GetTicks();
    auto wanted = [this] { return mUpdateCount < mFastForwardToUpdateNum || mFastForwardToMarker; };
    if (wanted()) {
        if (!mFastForwardMuted && !mFastForwardStep) {
            mFastForwardMuted = true;
            Mute(true);
        }
        while (wanted()) {
            mLastTimeCheck = mPlatform->GetTicks();
            mUpdateTimeAcc = 0.0;
            int before = mUpdateCount;
            if (UpdateOnce()) {
                ProcessDeferredDeletes();
                UpdateFraction(1.0f);
                ProcessDeferredDeletes();
            }
            uint32_t now = mPlatform->GetTicks();
            if (TickDiff(now, sLastFastForwardDraw) > static_cast<int>(kFastForwardDrawMs) || mFastForwardStep) {
                mFastForwardStep = false;
                sLastFastForwardDraw = now;
                Redraw(false);
                mLoopState = 3;
                return true;
            }
            if (mUpdateCount == before) {
                mLoopState = 3;
                return true;
            }
        }
    }
    if (mFastForwardMuted) {
        mFastForwardMuted = false;
        // Sounds started while skipping ahead must not all sound at once.
        if (mSoundManager)
            mSoundManager->StopAllSounds();
        Unmute(true);
    }
    return false;
}

bool KovaAppBase::UpdateOnce()
{
    if (mAppPaused)
        return false;
    if (mPlayingDemo) {
        if (mLoadingThreadDone && !mLoaded && mDemoLoadingComplete)
            HandleLoadingEnded();
        if (mLoaded != mDemoLoadingComplete || mUpdateCount == mDemoNextUpdate)
            return false;
    } else if (mLoadingThreadDone && !mLoaded) {
        HandleLoadingEnded();
        if (mRecordingDemo)
            RecordLoadingComplete();
    }
    UpdateFrames();
    return true;
}

void KovaAppBase::UpdateFrames()
{
    ++mUpdateCount;
    if (!mMinimized)
        mWidgetManager->UpdateFrame();
    if (mMusicInterface)
        mMusicInterface->Update();
    ImageRegistry::Get().PurgeUnreferencedSharedImages();
}

void KovaAppBase::UpdateFraction(float /*fraction*/) {}

} // namespace Kova

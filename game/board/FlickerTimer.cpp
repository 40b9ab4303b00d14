#include "game/board/FlickerTimer.h"

#include "game/board/SoundMgr.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/widgets/WidgetContainer.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

namespace {

// A wait drawn from the game's generator; a range of 0 or less draws nothing.
int RandomBelow(int range)
{
    return range > 0 ? int(RandomNext() % uint32_t(range)) : 0;
}

} // namespace

void FlickerTimer::SetTimes(int length, int waitBase, int waitRange)
{
    mFlickerLength = length;
    mWaitBase = waitBase;
    mWaitRange = waitRange;
}

void FlickerTimer::SetSound(SoundMgr* soundMgr, float pan)
{
    mSoundMgr = soundMgr;
    mPan = pan;
}

void FlickerTimer::StartWait(int range)
{
    mWaitLeft = RandomBelow(range > 0 ? range : mWaitRange);
    mFlickerLeft = 0;
}

void FlickerTimer::CopyTimes(const FlickerTimer& other)
{
    SetTimes(other.mFlickerLength, other.mWaitBase, other.mWaitRange);
}

void FlickerTimer::StartFlicker()
{
    mWaitLeft = 0;
    mFlickerLeft = mFlickerLength;
    mOn = false;
}

void FlickerTimer::BeginBurst()
{
    if (mSoundMgr && !mSilent)
    {
        SoundRequest buzz;
        buzz.mSoundId = ResourceIds::GetSoundById(SOUND_ZAPPY1_ID + ResourceId(RandomNext() % 5));
        buzz.mMinGap = 5;
        buzz.mPan = mPan;
        buzz.mVolume = mVolume;
        mSoundMgr->Play(buzz);
    }
    mFlickerLeft = mFlickerLength;
}

bool FlickerTimer::Update()
{
    const bool wasOn = mOn;
    if (!gKovaApp || !gKovaApp->mHasFocus)
    {
        mOn = false;
        mWaitLeft = 0;
        mFlickerLeft = 0;
    }
    else if (mWaitLeft > 0)
    {
        if (--mWaitLeft == 0)
            BeginBurst();
    }
    else if (mFlickerLeft > 0)
    {
        --mFlickerLeft;
        mOn = (RandomNext() & 1) != 0;
    }
    else
    {
        mOn = false;
        mWaitLeft = mWaitBase + RandomBelow(mWaitRange);
    }
    return mOn != wasOn;
}

int FlickerTimer::GetIdleUpdates() const
{
    if (!gKovaApp || !gKovaApp->mHasFocus)
        return mOn || mWaitLeft != 0 || mFlickerLeft != 0 ? 0 : kIdleForever;
    // The tick that ends the wait starts the burst and its buzz.
    return mWaitLeft > 0 ? mWaitLeft - 1 : 0;
}

int LeastIdleUpdates(const FlickerTimer* timers, size_t count)
{
    int idle = kIdleForever;
    for (size_t i = 0; i < count; ++i)
        idle = std::min(idle, timers[i].GetIdleUpdates());
    return idle;
}

} // namespace Kova

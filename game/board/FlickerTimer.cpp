#include "game/board/FlickerTimer.h"

#include "game/board/SoundMgr.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/widgets/WidgetContainer.h"
#include "OruLib/MersenneTwister.h"

#include <algorithm>
#include <vector>

namespace Kova {

namespace {

/// Ticks looked ahead at most within a burst.
constexpr int kMaxLookAhead = 100;

// A wait drawn from the generator; a range of 0 or less draws nothing.
int RandomBelow(MersenneTwister& random, int range)
{
    return range > 0 ? int(random.Next() % uint32_t(range)) : 0;
}

// Within a burst the lights follow the game's generator: copies of the timers
// tick on a copy of it until a light changes or a wait ends. Exact while
// nothing else draws from it in those ticks, as at rest.
int LookAhead(const FlickerTimer* timers, size_t count)
{
    std::vector<FlickerTimer> copies(timers, timers + count);
    MersenneTwister random = GlobalRandom();
    for (int tick = 0; tick < kMaxLookAhead; ++tick)
        for (FlickerTimer& copy : copies)
            if (copy.mWaitLeft == 1 || copy.Tick(random))
                return tick;
    return kMaxLookAhead;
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
    mWaitLeft = RandomBelow(GlobalRandom(), range > 0 ? range : mWaitRange);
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

void FlickerTimer::BeginBurst(MersenneTwister& random)
{
    if (mSoundMgr && !mSilent)
    {
        SoundRequest buzz;
        buzz.mSoundId = ResourceIds::GetSoundById(SOUND_ZAPPY1_ID + ResourceId(random.Next() % 5));
        buzz.mMinGap = 5;
        buzz.mPan = mPan;
        buzz.mVolume = mVolume;
        mSoundMgr->Play(buzz);
    }
    mFlickerLeft = mFlickerLength;
}

bool FlickerTimer::Update()
{
    return Tick(GlobalRandom());
}

bool FlickerTimer::Tick(MersenneTwister& random)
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
            BeginBurst(random);
    }
    else if (mFlickerLeft > 0)
    {
        --mFlickerLeft;
        mOn = (random.Next() & 1) != 0;
    }
    else
    {
        mOn = false;
        mWaitLeft = mWaitBase + RandomBelow(random, mWaitRange);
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
    if (idle > 0 || !gKovaApp || !gKovaApp->mHasFocus)
        return idle;
    return LookAhead(timers, count);
}

} // namespace Kova

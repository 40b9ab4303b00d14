/*
 * Starts sounds at once or after a countdown, and drops repeats that come too soon. Requests with
 * a delay wait in mQueue until Update hands them to PlayNow, where immediate requests arrive
 * directly. Delays count calls of Update, while gaps are measured in the application's update
 * count, and only when the sound is about to start.
 */
#include "game/board/SoundMgr.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/widgets/WidgetContainer.h"

#include <algorithm>

namespace Kova {

void SoundMgr::Play(const SoundRequest& request)
{
    if (request.mDelay <= 0)
        PlayNow(request);
    else
        mQueue.push_back(request);
}

void SoundMgr::PlaySound(int soundId, int minGap)
{
    PlaySoundDelayed(soundId, 0, minGap);
}

void SoundMgr::PlaySoundDelayed(int soundId, int delay, int minGap)
{
    SoundRequest request;
    request.mSoundId = soundId;
    request.mDelay = delay;
    request.mMinGap = minGap;
    Play(request);
}

void SoundMgr::Update()
{
    for (auto it = mQueue.begin(); it != mQueue.end();)
    {
        // A delay of 3 starts on the third Update: the value seen is 3, then 2, then 1.
        if (it->mDelay-- <= 1)
        {
            // Copied first, since erasing destroys the queued request.
            const SoundRequest due = *it;
            it = mQueue.erase(it);
            PlayNow(due);
        }
        else
            ++it;
    }
}

int SoundMgr::GetIdleUpdates() const
{
    int idle = kIdleForever;
    // Agrees with Update's countdown: a delay of 3 leaves 2 idle updates. An empty queue answers
    // kIdleForever.
    for (const SoundRequest& request : mQueue)
        idle = std::min(idle, std::max(0, request.mDelay - 1));
    return idle;
}

void SoundMgr::ClearQueue()
{
    mQueue.clear();
}

void SoundMgr::PlayNow(const SoundRequest& request)
{
    if (!gKovaApp || !gKovaApp->mSoundManager)
        return;
    SoundInstance* instance = gKovaApp->mSoundManager->GetSoundInstance(request.mSoundId);
    if (!instance)
        return;
    if (request.mVolume != 1.0f)
        instance->SetVolume(request.mVolume);
    if (request.mPitch != 0.0f)
        instance->AdjustPitch(request.mPitch);
    if (request.mPan != 0.0f)
        instance->SetPan(int(request.mPan * 10000.0f));

    const int now = gKovaApp->mUpdateCount;
    const auto key = std::make_pair(request.mSoundId, request.mPan);
    if (request.mMinGap >= 1)
    {
        const auto found = mLastStart.find(key);
        // With a gap of 5 and a start at update 100, a request at 104 is dropped and one at 105
        // plays.
        if (found != mLastStart.end() && now - found->second < request.mMinGap)
        {
            // The instance was obtained before the gap check, so a dropped request must give it
            // back.
            instance->Release();
            return;
        }
    }
    // Dropped requests never get here, so a sound requested on each update still plays once per
    // gap instead of being silenced for good.
    mLastStart[key] = now;
    instance->Play(false, true);
}

} // namespace Kova

/*
 * Implements what sound ids and instances share whatever the back end: dropping and reloading
 * decoded data, passing volume and pan changes on at once, and noticing finished instances only
 * when IsReleased is asked.
 */
#include "KovaAppFramework/audio/DefSoundManager.h"

namespace Kova {

void DefSoundInfo::Reset()
{
    FreeData();
    mLoaded = false;
    mBaseVolume = 1.0;
    mBasePan = 0;
    mLastUsed = 0;
    mName.clear();
    mFilePath.clear();
}

void DefSoundInfo::Unload()
{
    FreeData();
    mLoaded = false;
}

bool DefSoundInfo::LoadAndRemember(const std::string& path)
{
    // The old sound goes first, so a failed load leaves the id unloaded.
    Unload();
    if (!LoadFile(path))
        return false;
    mLoaded = true;
    mFilePath = path;
    return true;
}

void DefSoundInstance::Release()
{
    Stop(true);
    mReleased = true;
}

void DefSoundInstance::SetBaseVolume(double volume)
{
    mBaseVolume = volume;
    ApplyVolume();
}

void DefSoundInstance::SetBasePan(int pan)
{
    mBasePan = pan;
    ApplyPan();
}

void DefSoundInstance::SetVolume(double volume)
{
    mVolume = volume;
    ApplyVolume();
}

void DefSoundInstance::SetPan(int pan)
{
    mPan = pan;
    ApplyPan();
}

bool DefSoundInstance::PlayOnce(bool, bool autoRelease)
{
    return Play(false, autoRelease);
}

bool DefSoundInstance::IsReleased()
{
    // mHasPlayed protects a new instance that has not been started yet, which would otherwise look
    // finished.
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
        Release();
    return mReleased;
}

} // namespace Kova

// The application's audio controls. The audio module provides the sound
// manager and music player and completes these; until then the volumes are
// kept and nothing plays.

#include "KovaAppFramework/app/KovaAppBase.h"

namespace Kova {

void KovaAppBase::InitSoundManager() {}

void KovaAppBase::PlaySample(int /*id*/) {}

void KovaAppBase::PlaySample(int /*id*/, int /*pan*/) {}

double KovaAppBase::GetMusicVolume()
{
    return mMusicVolume;
}

double KovaAppBase::GetSfxVolume()
{
    return mSfxVolume;
}

bool KovaAppBase::IsMuted()
{
    return false;
}

void KovaAppBase::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
}

void KovaAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
}

void KovaAppBase::Mute(bool /*autoMute*/) {}

void KovaAppBase::Unmute(bool /*autoMute*/) {}

void KovaAppBase::SetAudioPaused(bool /*paused*/) {}

} // namespace Kova

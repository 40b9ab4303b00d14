/*
 * Owns one sound manager and one music player and keeps their volumes in step with a counted mute.
 * Init installs the pair, the setters and the mute calls store a value and then push the effective
 * volume, and Release takes the pair down. Null checks let the other calls run before Init or
 * after Release without reaching a player.
 */
#include "KovaAppFramework/app/AudioControl.h"

#include "KovaAppFramework/audio/MusicInterface.h"
#include "KovaAppFramework/audio/SoundManager.h"

namespace Kova {

AudioControl::~AudioControl()
{
    Release();
}

void AudioControl::Release()
{
    if (mMusicInterface)
        mMusicInterface->StopAllMusic();
    delete mMusicInterface; // music first: the output stops with its last user
    delete mSoundManager;
    mMusicInterface = nullptr;
    mSoundManager = nullptr;
}

void AudioControl::Init(SoundManager* soundManager, MusicInterface* musicInterface)
{
    // Ownership passes in either way: a manager already in place stays, and the newcomer is
    // deleted.
    if (!mSoundManager)
        mSoundManager = soundManager;
    else
        delete soundManager;
    mSoundOutput = mSoundManager && mSoundManager->Initialized();
    if (!mSoundOutput) {
        delete mSoundManager;
        mSoundManager = new SoundManager;
    }
    if (!mMusicInterface)
        mMusicInterface = musicInterface ? musicInterface : new MusicInterface;
    else
        delete musicInterface;
}

void AudioControl::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(IsMuted() ? 0.0 : volume);
}

void AudioControl::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(IsMuted() ? 0.0 : volume);
}

void AudioControl::ApplyVolumes()
{
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void AudioControl::Mute(bool autoMute)
{
    // Mute(true) then Mute(false) gives count 2, automatic part 1, and pauses the music once. One
    // Unmute leaves the count at 1, still silent; the second brings back the stored volumes.
    ++mMuteCount;
    if (autoMute)
        ++mAutoMuteCount;
    // Must follow the count change, since the volume setters ask IsMuted.
    ApplyVolumes();
    if (mMuteCount == 1 && mPauseMusicWhenMuted && mMusicInterface)
        mMusicInterface->PauseAllMusic();
}

// An unmute at count 0 changes no count but still resumes the music.
void AudioControl::Unmute(bool autoMute)
{
    if (mMuteCount > 0) {
        --mMuteCount;
        if (autoMute && mAutoMuteCount > 0)
            --mAutoMuteCount;
        ApplyVolumes();
    }
    if (mMuteCount == 0 && mPauseMusicWhenMuted && mMusicInterface)
        mMusicInterface->ResumeAllMusic();
}

void AudioControl::PlaySample(int id)
{
    if (!mSoundManager)
        return;
    if (SoundInstance* instance = mSoundManager->GetSoundInstance(id))
        instance->Play(false, true);
}

void AudioControl::PlaySample(int id, int pan)
{
    if (!mSoundManager)
        return;
    if (SoundInstance* instance = mSoundManager->GetSoundInstance(id)) {
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

void AudioControl::SetPaused(bool paused)
{
    if (mMusicInterface)
        mMusicInterface->SetPaused(paused);
    if (mSoundManager)
        mSoundManager->PauseAll(paused);
}

} // namespace Kova

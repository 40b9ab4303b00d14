// The application's audio controls, forwarded to its AudioControl: the
// platform's sound manager and music player (silent ones when they do not
// start), the stored volumes, the counted mute and one-shot samples.

#include "KovaAppFramework/app/AudioControl.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/audio/MusicInterface.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/platform/Platform.h"

namespace Kova {

// A repeat call stops at the guard and returns the existing manager, so nothing is created twice.
// A sound manager or music player already set in the members is used in place of a new one.
SoundManager* KovaAppBase::InitSoundManager()
{
    if (mAudio->GetSoundManager())
        return mSoundManager;
    SoundManager* sounds = mSoundManager ? mSoundManager : mPlatform->CreateSoundManager();
    MusicInterface* music = mMusicInterface ? mMusicInterface : CreateMusicInterface();
    mAudio->Init(sounds, music);
    // Read back instead of taken from the locals, because AudioControl may hold silent ones in
    // their place. It owns both objects; the members are plain pointers to them.
    mSoundManager = mAudio->GetSoundManager();
    mMusicInterface = mAudio->GetMusicInterface();
    return mSoundManager;
}

MusicInterface* KovaAppBase::CreateMusicInterface()
{
    return mPlatform->CreateMusicInterface();
}

void KovaAppBase::ReleaseAudio()
{
    mAudio->Release();
    // Cleared so that no pointer to a released object stays behind; Shutdown tests mMusicInterface
    // before stopping the music.
    mSoundManager = nullptr;
    mMusicInterface = nullptr;
}

void KovaAppBase::PlaySample(int id)
{
    mAudio->PlaySample(id);
}

void KovaAppBase::PlaySample(int id, int pan)
{
    mAudio->PlaySample(id, pan);
}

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
    return mAudio->IsMuted();
}

bool KovaAppBase::HasSoundOutput() const
{
    return mAudio->HasSoundOutput();
}

void KovaAppBase::SetMusicVolume(double volume)
{
    // Stored as given, without clamping, for GetMusicVolume to answer: after HideApp passes 0, it
    // answers 0 until another volume is set.
    mMusicVolume = volume;
    mAudio->SetMusicVolume(volume);
}

void KovaAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    mAudio->SetSfxVolume(volume);
}

void KovaAppBase::Mute(bool autoMute)
{
    mAudio->Mute(autoMute);
}

void KovaAppBase::Unmute(bool autoMute)
{
    mAudio->Unmute(autoMute);
}

void KovaAppBase::SetAudioPaused(bool paused)
{
    mAudio->SetPaused(paused);
}

} // namespace Kova

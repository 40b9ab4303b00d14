/*
 * Runs a playlist in which each song is addressed by its index and carries its own volume and
 * fade. The fade calls only record a step or a target; Update then moves the volumes, one step per
 * call, and passes them to the back end. The global fade works the same way on gMusicVolume, next
 * to the song fades. An index without a song is ignored by the playback calls, so callers need not
 * check it first.
 */
#include "KovaAppFramework/audio/DefMusicInterface.h"

#include <algorithm>

namespace Kova {

float gMusicVolume = 1.0f;
std::atomic<bool> gMusicEnded{false};

DefMusicInterface::~DefMusicInterface()
{
    for (DefMusicInfo* song : mSongs)
        delete song;
}

DefMusicInfo* DefMusicInterface::Song(int index) const
{
    return index >= 0 && size_t(index) < mSongs.size() ? mSongs[size_t(index)] : nullptr;
}

bool DefMusicInterface::LoadMusic(int index, const std::string& path)
{
    // An index that already holds a song is refused, so the owned pointer there is never
    // overwritten. Unload the song first to replace it.
    if (index < 0 || index >= kMaxSongs || Song(index))
        return false;
    DefMusicInfo* song = CreateMusicInfo(path);
    if (!song)
        return false;
    // Gaps are filled with null: loading index 5 into an empty playlist makes six slots, the first
    // five empty.
    if (mSongs.size() <= size_t(index))
        mSongs.resize(size_t(index) + 1, nullptr);
    song->mPath = path;
    mSongs[size_t(index)] = song;
    return true;
}

// Opens each song anew from its path, at the same index. Songs already loaded here stay, and a
// song that fails to open does not change the result.
bool DefMusicInterface::CopySongsFrom(MusicInterface* other)
{
    auto* source = dynamic_cast<DefMusicInterface*>(other);
    if (!source)
        return false;
    for (size_t index = 0; index < source->mSongs.size(); ++index) {
        DefMusicInfo* song = source->mSongs[index];
        if (song && !song->mPath.empty())
            (void)LoadMusic(int(index), song->mPath);
    }
    return true;
}

void DefMusicInterface::PlayMusic(int index, int offset, bool noLoop)
{
    DefMusicInfo* song = Song(index);
    if (!song)
        return;
    song->mVolume = song->mMaxVolume;
    // A fade left from earlier is cancelled, or the next Update would move the volume away from
    // the maximum just set.
    song->mFadeStep = 0.0f;
    song->mStopWhenFaded = noLoop;
    song->Play(offset, noLoop);
}

void DefMusicInterface::FadeIn(int index, int offset, double speed, bool noLoop)
{
    DefMusicInfo* song = Song(index);
    if (!song)
        return;
    // The fade climbs from the present mVolume, so a song caught halfway through a fade-out rises
    // from there without a jump.
    song->mFadeStep = float(speed);
    song->mStopWhenFaded = noLoop;
    song->Play(offset, noLoop);
}

void DefMusicInterface::FadeOut(int index, bool stopWhenFaded, double speed)
{
    DefMusicInfo* song = Song(index);
    if (!song)
        return;
    if (song->mVolume != 0.0f)
        song->mFadeStep = -float(speed);
    song->mStopWhenFaded = stopWhenFaded;
}

void DefMusicInterface::FadeOutAll(bool stopWhenFaded, double speed)
{
    for (DefMusicInfo* song : mSongs) {
        if (!song)
            continue;
        // The step is set even for a song at volume 0: the next Update takes it below 0, and
        // UpdateSongFade then clamps it and stops the song if asked.
        song->mFadeStep = -float(speed);
        song->mStopWhenFaded = stopWhenFaded;
    }
}

void DefMusicInterface::StopMusic(int index)
{
    if (DefMusicInfo* song = Song(index)) {
        // Leaves the song at silence, so a later FadeIn starts from 0.
        song->mVolume = 0.0f;
        song->Stop();
    }
}

void DefMusicInterface::StopAllMusic()
{
    for (size_t index = 0; index < mSongs.size(); ++index)
        StopMusic(int(index));
}

void DefMusicInterface::PauseMusic(int index)
{
    DefMusicInfo* song = Song(index);
    if (song && song->IsPlaying())
        song->Pause();
}

void DefMusicInterface::ResumeMusic(int index)
{
    if (DefMusicInfo* song = Song(index))
        song->Resume();
}

void DefMusicInterface::PauseAllMusic()
{
    for (DefMusicInfo* song : mSongs)
        if (song && song->IsPlaying())
            song->Pause();
}

void DefMusicInterface::ResumeAllMusic()
{
    for (DefMusicInfo* song : mSongs)
        if (song && song->IsPaused())
            song->Resume();
}

void DefMusicInterface::PrebufferMusic(int index, int milliseconds)
{
    if (DefMusicInfo* song = Song(index))
        song->Prebuffer(milliseconds);
}

void DefMusicInterface::SeekFromEnd(int index, int bytes)
{
    if (DefMusicInfo* song = Song(index))
        song->SeekFromEnd(bytes);
}

void DefMusicInterface::SetSongAmplify(int index, double amount)
{
    if (DefMusicInfo* song = Song(index))
        song->SetAmplify(float(amount));
}

void DefMusicInterface::UnloadMusic(int index)
{
    DefMusicInfo* song = Song(index);
    if (!song)
        return;
    StopMusic(index);
    song->Stop();
    delete song;
    // The slot stays, as null, so the other songs keep their indices.
    mSongs[size_t(index)] = nullptr;
}

void DefMusicInterface::UnloadAllMusic()
{
    for (DefMusicInfo* song : mSongs) {
        if (!song)
            continue;
        song->Stop();
        delete song;
    }
    mSongs.clear();
}

void DefMusicInterface::SetSongVolume(int index, double volume)
{
    if (DefMusicInfo* song = Song(index)) {
        song->mVolume = float(volume);
        song->ApplyVolume();
    }
}

void DefMusicInterface::SetSongMaxVolume(int index, double volume)
{
    if (DefMusicInfo* song = Song(index)) {
        song->mMaxVolume = float(volume);
        // Lowering the maximum pulls the volume down with it, but raising it does not lift the
        // volume: at volume 0.5, going from a maximum of 0.5 to 0.8 leaves 0.5.
        song->mVolume = std::min(song->mMaxVolume, song->mVolume);
        song->ApplyVolume();
    }
}

bool DefMusicInterface::IsPlaying(int index)
{
    DefMusicInfo* song = Song(index);
    return song && song->IsPlaying();
}

bool DefMusicInterface::IsPlayingOrPaused(int index)
{
    DefMusicInfo* song = Song(index);
    return song && (song->IsPlaying() || song->IsPaused());
}

bool DefMusicInterface::IsLoaded(int index)
{
    return Song(index) != nullptr;
}

bool DefMusicInterface::TakeMusicEndedFlag()
{
    // Reading and clearing are one atomic step, so a notice the audio thread sets in between
    // cannot be lost.
    return gMusicEnded.exchange(false);
}

void DefMusicInterface::FadeGlobalVolume(double target, int updates)
{
    // Starts from the volume reached so far, so a new fade can replace a running one without a
    // jump.
    mVolumeFadeStart = gMusicVolume;
    mVolumeFadeTarget = float(target);
    mVolumeFadeUpdates = updates;
    mVolumeFadeCount = 0;
}

void DefMusicInterface::SetVolume(double volume)
{
    gMusicVolume = float(mVolumeScale * volume);
    ApplyGlobalVolume();
}

void DefMusicInterface::SetPaused(bool paused)
{
    if (mPauseSongsForApp)
        PauseAllForApp(paused);
}

void DefMusicInterface::PauseAllForApp(bool pause)
{
    for (DefMusicInfo* song : mSongs) {
        if (!song)
            continue;
        if (pause && song->IsPlaying()) {
            song->Pause();
            // The mark separates songs paused here from those that were already paused, which must
            // stay silent when the application returns. A repeated pause finds nothing playing and
            // leaves the marks as they are.
            song->mPausedForApp = true;
        } else if (!pause && song->mPausedForApp) {
            song->Resume();
            song->mPausedForApp = false;
        }
    }
}

void DefMusicInterface::Update()
{
    for (DefMusicInfo* song : mSongs)
        if (song && song->mFadeStep != 0.0f)
            UpdateSongFade(song);
    if (mVolumeFadeUpdates > 0)
        UpdateGlobalFade();
}

int DefMusicInterface::GetIdleUpdates()
{
    // Tests the same two conditions as Update, so they must change together. A fade missed here
    // could be left waiting, since INT_MAX reports that no update is needed.
    bool fading = mVolumeFadeUpdates > 0 || std::any_of(mSongs.begin(), mSongs.end(), [](DefMusicInfo* song) {
                      return song && song->mFadeStep != 0.0f;
                  });
    return fading ? 0 : INT_MAX;
}

void DefMusicInterface::UpdateSongFade(DefMusicInfo* song)
{
    // A fade ends only when the volume passes its limit, not when it meets it. From 0.5 with a
    // step of -0.25 the volume goes to 0.25, then 0, and the third update falls below 0, clears
    // the step and stops the song if asked.
    song->mVolume += song->mFadeStep;
    if (song->mVolume > song->mMaxVolume) {
        song->mVolume = song->mMaxVolume;
        song->mFadeStep = 0.0f;
    } else if (song->mVolume < 0.0f) {
        song->mVolume = 0.0f;
        song->mFadeStep = 0.0f;
        if (song->mStopWhenFaded)
            song->Stop();
    }
    song->ApplyVolume();
}

void DefMusicInterface::UpdateGlobalFade()
{
    const int length = mVolumeFadeUpdates;
    const int count = ++mVolumeFadeCount;
    if (count < length) {
        // Each value is worked out from the start and the target, so rounding errors do not add
        // up. From 1 to 0 in 4 updates gives 0.75, 0.5 and 0.25; the fourth takes the other branch
        // and sets the target exactly.
        gMusicVolume = (float(length - count) * mVolumeFadeStart + float(count) * mVolumeFadeTarget) / float(length);
    } else {
        gMusicVolume = mVolumeFadeTarget;
        mVolumeFadeUpdates = 0;
        mVolumeFadeCount = 0;
    }
    ApplyGlobalVolume();
}

} // namespace Kova

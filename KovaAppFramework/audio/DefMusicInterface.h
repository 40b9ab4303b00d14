#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "KovaAppFramework/audio/MusicInterface.h"

namespace Kova {

// One song: its volume, fade and maximum. The back end plays it.
class DefMusicInfo {
public:
    virtual ~DefMusicInfo() = default;
    // Decodes ahead; nothing by default.
    virtual void Prebuffer(int) {}
    virtual void SeekFromEnd(int bytes) = 0;
    [[nodiscard]] virtual bool IsPaused() = 0;
    [[nodiscard]] virtual bool IsPlaying() = 0;
    virtual void Pause() = 0;
    // Plays from offset (negative: from where it is); noLoop plays it once.
    virtual bool Play(int offset, bool noLoop) = 0;
    // Sends mVolume to the back end.
    virtual void ApplyVolume() = 0;
    virtual bool Resume() = 0;
    virtual void SetAmplify(float amount) = 0;
    virtual void Stop() = 0;

    std::string mPath;
    float mVolume = 0.0f;
    float mFadeStep = 0.0f; // added to mVolume each update; 0: no fade
    float mMaxVolume = 1.0f;
    bool mStopWhenFaded = false;
    bool mPausedForApp = false;
};

// The global music volume (0..1) and the end-of-song notice, which the
// audio thread sets.
extern float gMusicVolume;
extern std::atomic<bool> gMusicEnded;

// The playlist with per-song fades and the global volume fade.
class DefMusicInterface : public MusicInterface {
public:
    static constexpr int kMaxSongs = 4096; // highest index + 1 a playlist may use

    ~DefMusicInterface() override;
    bool CopySongsFrom(MusicInterface* other) override;
    bool LoadMusic(int index, const std::string& path) override;
    void PlayMusic(int index, int offset, bool noLoop) override;
    void StopMusic(int index) override;
    void PauseMusic(int index) override;
    void ResumeMusic(int index) override;
    void StopAllMusic() override;
    void PrebufferMusic(int index, int milliseconds) override;
    void SeekFromEnd(int index, int bytes) override;
    void UnloadMusic(int index) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void FadeIn(int index, int offset, double speed, bool noLoop) override;
    void FadeOut(int index, bool stopWhenFaded, double speed) override;
    void FadeOutAll(bool stopWhenFaded, double speed) override;
    void SetSongVolume(int index, double volume) override;
    void SetSongMaxVolume(int index, double volume) override;
    [[nodiscard]] bool IsPlaying(int index) override;
    [[nodiscard]] bool IsPlayingOrPaused(int index) override;
    [[nodiscard]] bool TakeMusicEndedFlag() override;
    [[nodiscard]] bool IsLoaded(int index) override;
    void FadeGlobalVolume(double target, int updates) override;
    void SetVolume(double volume) override;
    void SetSongAmplify(int index, double amount) override;
    void SetPaused(bool paused) override;
    void Update() override;
    // Idle while no fade runs.
    [[nodiscard]] int GetIdleUpdates() override;

    // Opens a song's stream; null when it cannot be opened.
    virtual DefMusicInfo* CreateMusicInfo(const std::string& path) = 0;
    // Sends gMusicVolume to the back end.
    virtual void ApplyGlobalVolume() = 0;
    // Pauses the playing songs and marks them, or resumes the marked ones.
    virtual void PauseAllForApp(bool pause);

    bool mPauseSongsForApp = false;
    int mVolumeFadeCount = 0;
    float mVolumeFadeTarget = 0.0f;
    float mVolumeFadeStart = 0.0f;
    int mVolumeFadeUpdates = 0;
    std::vector<DefMusicInfo*> mSongs; // owned; null where no song is loaded
    float mVolumeScale = 1.0f;

protected:
    // The song at an index, or null for a negative, too large or empty index.
    [[nodiscard]] DefMusicInfo* Song(int index) const;

private:
    void UpdateSongFade(DefMusicInfo* song);
    void UpdateGlobalFade();
};

} // namespace Kova

#pragma once
// The application's control of sound and music: the two stored volumes, the
// counted mute (focus loss, minimising, demo fast-forward) and one-shot
// sample playback. The application object owns one and forwards its audio
// operations here.

namespace Kova {

class MusicInterface;
class SoundManager;

class AudioControl {
public:
    AudioControl() = default;
    ~AudioControl();
    AudioControl(const AudioControl&) = delete;
    AudioControl& operator=(const AudioControl&) = delete;

    // Takes the platform's sound manager and music player (either may be
    // null); a manager that did not start, or none, becomes the silent one.
    void Init(SoundManager* soundManager, MusicInterface* musicInterface);
    // Stops the music and deletes both (before the audio output shuts down).
    void Release();
    [[nodiscard]] SoundManager* GetSoundManager() const { return mSoundManager; }
    // False when the platform's sound manager did not start (no sound device):
    // the silent one stands in and nothing is heard.
    [[nodiscard]] bool HasSoundOutput() const { return mSoundOutput; }
    [[nodiscard]] MusicInterface* GetMusicInterface() const { return mMusicInterface; }

    [[nodiscard]] double GetMusicVolume() const { return mMusicVolume; }
    [[nodiscard]] double GetSfxVolume() const { return mSfxVolume; }
    // Stores the volume and sends it (0 while muted) to the player or manager.
    void SetMusicVolume(double volume);
    void SetSfxVolume(double volume);
    // Nested mutes: muted while the count is above 0.
    void Mute(bool autoMute);
    void Unmute(bool autoMute);
    [[nodiscard]] bool IsMuted() const { return mMuteCount > 0; }
    // Plays a sound id once, released when it ends; pan is stored, not heard.
    void PlaySample(int id);
    void PlaySample(int id, int pan);
    // Pauses or resumes all music and sounds for the whole application.
    void SetPaused(bool paused);

    double mMusicVolume = 0.85;        // setting "MusicVolume"
    double mSfxVolume = 0.85;          // setting "SfxVolume"
    int mMuteCount = 0;                // active mutes
    int mAutoMuteCount = 0;            // the automatic part of mMuteCount
    bool mPauseMusicWhenMuted = false; // first mute pauses music, last unmute resumes it

private:
    void ApplyVolumes();

    SoundManager* mSoundManager = nullptr;     // owned
    MusicInterface* mMusicInterface = nullptr; // owned
    bool mSoundOutput = false;                 // the platform's manager started
};

} // namespace Kova

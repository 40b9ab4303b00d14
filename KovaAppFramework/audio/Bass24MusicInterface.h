#pragma once
#include "KovaAppFramework/audio/AudioLibrary.h"
#include "KovaAppFramework/audio/DefMusicInterface.h"

namespace Kova {

// A song as an audio-library stream, opened when the song is loaded.
class Bass24MusicInfo : public DefMusicInfo {
public:
    explicit Bass24MusicInfo(AudioChannel stream) : mStream(stream) {}
    ~Bass24MusicInfo() override;
    void Prebuffer(int milliseconds) override;
    void SeekFromEnd(int bytes) override;
    [[nodiscard]] bool IsPaused() override;
    [[nodiscard]] bool IsPlaying() override;
    void Pause() override;
    bool Play(int offset, bool noLoop) override;
    void ApplyVolume() override;
    bool Resume() override;
    void SetAmplify(float amount) override;
    void Stop() override;

    AudioChannel mStream;
};

// The music player over the audio library. Songs come from the pak through
// file callbacks or from the disk; one global volume covers them all.
class Bass24MusicInterface : public DefMusicInterface {
public:
    Bass24MusicInterface();
    ~Bass24MusicInterface() override;
    DefMusicInfo* CreateMusicInfo(const std::string& path) override;
    void ApplyGlobalVolume() override;
    // Pauses or restarts the whole output, sounds included.
    void SetPaused(bool paused) override;
    void UpdateBackend(bool on) override;

    // Opens a stream that sets gMusicEnded at its end; 0 when it cannot be opened.
    [[nodiscard]] static AudioChannel CreateStream(const std::string& path);

private:
    bool mBackendUpdates = false;
};

} // namespace Kova

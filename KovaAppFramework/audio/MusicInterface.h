#pragma once
#include <climits>
#include <string>

namespace Kova {

// The music player: songs addressed by a small index. This base is the
// silent player the application keeps when music is off: every call does
// nothing. Volumes and speeds are 0..1 (a speed is the volume change per
// update); offsets are byte positions in the decoded song.
class MusicInterface {
public:
    virtual ~MusicInterface() = default;
    // Loads every song of another player here.
    virtual bool CopySongsFrom(MusicInterface*) { return false; }
    // Opens a song under an index; false when the index is taken or it cannot be opened.
    virtual bool LoadMusic(int, const std::string&) { return false; }
    // Plays at full (maximum) volume from offset; noLoop plays it once.
    virtual void PlayMusic(int, int, bool) {}
    virtual void StopMusic(int) {}
    virtual void PauseMusic(int) {}
    virtual void ResumeMusic(int) {}
    virtual void StopAllMusic() {}
    // Decodes a song ahead now.
    virtual void PrebufferMusic(int, int) {}
    // Moves a song to that many bytes before its end.
    virtual void SeekFromEnd(int, int) {}
    virtual void UnloadMusic(int) {}
    virtual void UnloadAllMusic() {}
    virtual void PauseAllMusic() {}
    virtual void ResumeAllMusic() {}
    // Plays from offset with the volume rising by speed each update.
    virtual void FadeIn(int, int, double, bool) {}
    // Lowers the volume by speed each update; stopWhenFaded stops it at 0.
    virtual void FadeOut(int, bool, double) {}
    virtual void FadeOutAll(bool, double) {}
    virtual void SetSongVolume(int, double) {}
    virtual void SetSongMaxVolume(int, double) {}
    [[nodiscard]] virtual bool IsPlaying(int) { return false; }
    [[nodiscard]] virtual bool IsPlayingOrPaused(int index) { return IsPlaying(index); }
    // True once after a song has played to its end.
    [[nodiscard]] virtual bool TakeMusicEndedFlag() { return false; }
    [[nodiscard]] virtual bool IsLoaded(int) { return false; }
    // Moves the global music volume to target over that many updates.
    virtual void FadeGlobalVolume(double, int) {}
    // Sets the global music volume.
    virtual void SetVolume(double) {}
    virtual void SetSongAmplify(int, double) {}
    // Switching on decodes 200 ms of music ahead (before a long step).
    virtual void UpdateBackend(bool) {}
    // Pauses or resumes the music for the whole application.
    virtual void SetPaused(bool) {}
    // Advances every fade; called once per update.
    virtual void Update() {}
    // How many coming updates change no volume (INT_MAX: none will).
    [[nodiscard]] virtual int GetIdleUpdates() { return INT_MAX; }
};

} // namespace Kova

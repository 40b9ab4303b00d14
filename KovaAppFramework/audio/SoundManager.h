#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Kova {

class DefSoundInfo;

// One playing (or ready) sound, handed out by the sound manager, which keeps
// owning it: the holder gives it up with Release or lets it auto-release.
class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    // Stops the sound and gives the instance back to the manager.
    virtual void Release() = 0;
    // The sound id's volume and pan, copied in at creation.
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Changes the playback rate by 1.0594631 to the power of semitones.
    virtual void AdjustPitch(double semitones) = 0;
    // The holder's own volume (0..1) and pan (-10000..10000, stored only).
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    // Plays from the start, or resumes after Stop(false).
    virtual bool Play(bool looping, bool autoRelease) = 0;
    // Play(false, autoRelease).
    virtual bool PlayOnce(bool ignored, bool autoRelease) = 0;
    // Stops; with rewind the next Play starts over, else it resumes.
    virtual void Stop(bool rewind) = 0;
    [[nodiscard]] virtual bool IsPlaying() = 0;
    // True once given up (an auto-release instance that has finished gives
    // itself up here).
    [[nodiscard]] virtual bool IsReleased() = 0;
    [[nodiscard]] virtual double GetVolume() = 0;
    virtual void SetAutoRelease(bool autoRelease) = 0;
    [[nodiscard]] virtual bool IsAutoRelease() = 0;
};

// A decoded sound that the memory purge may unload: the id's last use (older
// first), the sound, and a call that unloads it and returns the bytes freed.
struct SoundPurgeCandidate {
    int mPriority = 0;
    DefSoundInfo* mInfo = nullptr;
    std::function<int()> mPurge;
};

// The sound manager. This base is the silent one the application keeps when
// sound is off or the output does not start: every call does nothing.
class SoundManager {
public:
    virtual ~SoundManager() = default;
    // The output started and the tables exist.
    [[nodiscard]] virtual bool Initialized() { return true; }
    // Registers every sound id of another manager here.
    virtual bool CopySoundsFrom(SoundManager*) { return false; }
    // Registers (and, unless deferred, decodes) a sound under an id.
    virtual bool LoadSound(int, const std::string&) { return true; }
    // The id a path is registered under, registering it when new; -1 on failure.
    virtual int LoadSound(const std::string&) { return 0; }
    // Frees an id and its decoded sound.
    virtual void ReleaseSound(int) {}
    // Volume of every sound effect (0..1).
    virtual void SetVolume(double) {}
    // Volume and pan that new instances of an id start with.
    virtual bool SetBaseVolume(int, double) { return true; }
    virtual bool SetBasePan(int, int) { return true; }
    // A new instance of an id, or null when it has no sound or no slot is free.
    virtual SoundInstance* GetSoundInstance(int) { return nullptr; }
    // Releases and deletes the auto-release instances of an id.
    virtual void ReleaseAutoReleaseInstances(int) {}
    // Decodes an id's sound now.
    virtual void PreloadSound(int) {}
    virtual void ReleaseSounds() {}
    virtual void ReleaseChannels() {}
    virtual void StopAllSounds() {}
    // The lowest unused id; -1 when none.
    virtual int GetFreeSoundId() { return 0; }
    // Ids in use.
    virtual int GetNumSounds() { return 0; }
    // Decoded bytes held, in all and by ids used in the update range [from, to).
    virtual int GetSoundBytes() { return 0; }
    virtual int GetSoundBytesUsedBetween(int, int) { return 0; }
    // Adds the decoded sounds the memory purge may unload.
    virtual void CollectPurgeableSounds(std::vector<SoundPurgeCandidate>&) {}
    // Pauses or restarts all audio output.
    virtual void PauseAll(bool) {}
};

} // namespace Kova

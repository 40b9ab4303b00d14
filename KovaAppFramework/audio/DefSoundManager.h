#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "KovaAppFramework/audio/SoundManager.h"

namespace Kova {

// One sound id: its registered path, base volume and pan, and the decoded
// sound when loaded. The back end supplies the decoding and the data access.
class DefSoundInfo {
public:
    virtual ~DefSoundInfo() = default;
    // Frees the decoded sound.
    virtual void FreeData() = 0;
    // Decodes a file (pak first, then disk); true on success.
    [[nodiscard]] virtual bool LoadFile(const std::string& path) = 0;
    // Decoded bytes held (0 when none).
    [[nodiscard]] virtual int GetByteSize() = 0;
    // The decoded format; false without a decoded sound.
    [[nodiscard]] virtual bool GetFormat(uint32_t& length, int& channels, int& frequency, int& bits) = 0;
    // Writes the decoded bytes to an open file; false when they could not be had or written.
    [[nodiscard]] virtual bool WritePcmData(std::FILE* file, uint32_t length) = 0;

    // Frees everything and makes the id free again.
    void Reset();
    // Frees the decoded sound but keeps the id registered (reloads on next use).
    void Unload();
    // Frees what is loaded, decodes path and on success remembers it.
    [[nodiscard]] bool LoadAndRemember(const std::string& path);

    int mBasePan = 0;
    double mBaseVolume = 1.0;
    std::string mName;     // registered path; empty: the id is free
    bool mLoaded = false;  // the decoded sound is in memory
    int mLastUsed = 0;     // update count of the last registration or use
    std::string mFilePath; // the file actually read or to be read
};

class DefSoundManager;

// The common part of a playing instance: volumes, pan, auto-release.
class DefSoundInstance : public SoundInstance {
public:
    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool PlayOnce(bool ignored, bool autoRelease) override;
    [[nodiscard]] bool IsReleased() override;
    [[nodiscard]] double GetVolume() override { return mVolume; }
    void SetAutoRelease(bool autoRelease) override { mAutoRelease = autoRelease; }
    [[nodiscard]] bool IsAutoRelease() override { return mAutoRelease; }
    // Sends the combined volume or the pan to the back end.
    virtual void ApplyVolume() = 0;
    virtual void ApplyPan() = 0;
    // True when the instance plays this id's decoded sound.
    [[nodiscard]] virtual bool UsesSound(DefSoundInfo* info) = 0;

    int mSoundId = 0;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    int mBasePan = 0;
    double mBaseVolume = 1.0;
    int mPan = 0;
    double mVolume = 1.0;
    bool mPaused = false; // stopped without rewind: the next Play resumes
};

// The sound manager's tables and rules: 256 sound ids, 32 instance slots,
// loading by path with or without extension, the decoded-sound cache, and
// lazy reclaiming of finished instances. The back end creates the infos and
// instances.
class DefSoundManager : public SoundManager {
public:
    static constexpr int kNumSounds = 256;
    static constexpr int kNumChannels = 32;

    ~DefSoundManager() override;
    [[nodiscard]] bool Initialized() override { return mInitialized; }
    bool CopySoundsFrom(SoundManager* other) override;
    bool LoadSound(int id, const std::string& path) override;
    int LoadSound(const std::string& path) override;
    void ReleaseSound(int id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(int id, double volume) override;
    bool SetBasePan(int id, int pan) override;
    SoundInstance* GetSoundInstance(int id) override;
    void ReleaseAutoReleaseInstances(int id) override;
    void PreloadSound(int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;
    int GetSoundBytes() override;
    int GetSoundBytesUsedBetween(int from, int to) override;
    void CollectPurgeableSounds(std::vector<SoundPurgeCandidate>& list) override;

    // Finds and decodes (or, when deferred, only records) a sound file.
    [[nodiscard]] virtual bool LoadSoundFile(const std::string& path, DefSoundInfo* info, bool deferred);
    // A new back-end instance playing the info's sound; null when none.
    virtual DefSoundInstance* CreateInstance(DefSoundInfo* info) = 0;
    virtual DefSoundInfo* CreateSoundInfo() = 0;

    // Where the decoded copy of a source (path without extension) is cached:
    // always inside the cache folder, whatever the path holds.
    [[nodiscard]] static std::string CachePathFor(const std::string& base);
    // Writes the decoded sound as a WAV file stamped with the source's time.
    [[nodiscard]] static bool WriteWavFile(DefSoundInfo* info, const std::string& path, int32_t sourceTime);

    bool mAllowDeferredLoad = true;
    bool mUseWavCache = true;
    bool mInitialized = false;
    int mNumSounds = kNumSounds;
    int mNumChannels = kNumChannels;
    std::vector<DefSoundInfo*> mSounds;       // one per id, owned
    std::vector<DefSoundInstance*> mChannels; // instance slots, null where free
    double mMasterVolume = 1.0;
    uint32_t mLastCleanupTick = 0;

protected:
    // Creates the tables; the back end calls it once it has started.
    void CreateTables();
    // Deletes the tables (instances and sounds first).
    void DestroyTables();

private:
    [[nodiscard]] bool ValidId(int id) const { return mInitialized && id >= 0 && id < mNumSounds; }
    int FindFreeChannel();
    void ReleaseFinishedInstances();
    [[nodiscard]] bool LoadThroughCache(const std::string& base, const std::string& full, DefSoundInfo* info,
                                        bool deferred);
    [[nodiscard]] bool IsSoundInUse(DefSoundInfo* info);
};

// The time that says whether a sound file exists: the pak entry's or the
// disk file's (0 when neither exists).
[[nodiscard]] int32_t SoundFileTime(const std::string& path);

} // namespace Kova

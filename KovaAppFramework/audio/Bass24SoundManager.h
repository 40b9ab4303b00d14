#pragma once
#include "KovaAppFramework/audio/AudioLibrary.h"
#include "KovaAppFramework/audio/DefSoundManager.h"

namespace Kova {

class Bass24SoundManager;

// A sound id's decoded sample in the audio library.
class Bass24SoundInfo : public DefSoundInfo {
public:
    ~Bass24SoundInfo() override;
    void FreeData() override;
    [[nodiscard]] bool LoadFile(const std::string& path) override;
    [[nodiscard]] int GetByteSize() override;
    [[nodiscard]] bool GetFormat(uint32_t& length, int& channels, int& frequency, int& bits) override;
    [[nodiscard]] bool WritePcmData(std::FILE* file, uint32_t length) override;

    AudioSample mSample = 0;
};

// One channel of a sample, with the pause bookkeeping the manager relies on.
class Bass24SoundInstance : public DefSoundInstance {
public:
    Bass24SoundInstance(Bass24SoundManager* manager, AudioChannel channel, AudioSample sample);
    ~Bass24SoundInstance() override;
    void AdjustPitch(double semitones) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop(bool rewind) override;
    [[nodiscard]] bool IsPlaying() override;
    void ApplyVolume() override;
    // Pan is kept on the instance but not heard.
    void ApplyPan() override {}
    [[nodiscard]] bool UsesSound(DefSoundInfo* info) override;

    Bass24SoundManager* mManager;
    AudioChannel mChannel;
    AudioSample mSample;
};

// The sound manager over the audio library.
class Bass24SoundManager : public DefSoundManager {
public:
    Bass24SoundManager();
    ~Bass24SoundManager() override;
    DefSoundInstance* CreateInstance(DefSoundInfo* info) override;
    DefSoundInfo* CreateSoundInfo() override { return new Bass24SoundInfo; }
    void PauseAll(bool paused) override;
};

} // namespace Kova

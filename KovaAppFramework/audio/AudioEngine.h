#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KovaAppFramework/audio/AudioLibrary.h"
#include "KovaAppFramework/audio/AudioMixer.h"
#include "KovaAppFramework/audio/AudioStream.h"

namespace Kova {

// The state behind AudioLibrary.h: handle tables, the mixer, the SDL output
// device and the thread that keeps streams decoded ahead. Every method runs
// under the library's mutex (the caller's); the audio thread only sees the
// mixer.
class AudioEngine {
public:
    AudioEngine(int frequency, int bufferMs);
    // Closes the device first: an engine left open, as a program that ends
    // without AudioFree leaves the library's, must not take its running
    // feeder down with it.
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the SDL output and starts the feeder; `lock` is the library mutex,
    // which the feeder takes while it decodes.
    [[nodiscard]] bool OpenDevice(std::mutex& lock);
    // Stops the feeder and closes the device; call without holding the lock.
    void CloseDevice();
    AudioMixer& Mixer() { return mMixer; }

    AudioSample AddSample(std::unique_ptr<PcmSound> pcm, int maxPlaybacks);
    bool FreeSample(AudioSample sample);
    [[nodiscard]] const PcmSound* FindSample(AudioSample sample, int* maxPlaybacks = nullptr) const;
    AudioChannel NewSampleChannel(AudioSample sample);
    AudioChannel AddStream(std::unique_ptr<AudioStream> stream);
    bool FreeChannel(AudioChannel channel);

    // -1 for a stale or unknown handle, else the voice.
    [[nodiscard]] int FindVoice(AudioChannel channel) const;
    AudioStream* StreamOf(int voice) { return mChannels[size_t(voice)].mStream.get(); }
    // The sample a sample voice plays.
    [[nodiscard]] const PcmSound* SampleOf(int voice) const
    {
        return mSamples[size_t(mChannels[size_t(voice)].mSample)].mPcm.get();
    }
    [[nodiscard]] int BufferMs() const { return mBufferMs; }
    // Stream voices: play, stop and seek with the ring rebuilt safely.
    void PlayStream(int voice, bool restart);
    void StopStream(int voice);
    void SeekStream(int voice, uint64_t sourceFrame);
    float& Attribute(int voice, AudioAttribute attribute);

    // Decodes ahead for every playing stream (frames < 0: fill completely).
    void FeedStreams(int64_t frames);

private:
    friend struct AudioTestAccess;

    struct SampleEntry {
        std::unique_ptr<PcmSound> mPcm;
        uint16_t mGeneration = 0;
        int mMaxPlaybacks = 0;
        int mChannels = 0; // live channels
    };
    struct ChannelEntry {
        uint16_t mGeneration = 0;
        int mSample = -1; // sample index, -1 for a stream
        std::unique_ptr<AudioStream> mStream;
        float mAttributes[3] = {1.0f, 0.0f, 0.0f};
    };

    void RepositionStream(int voice, uint64_t sourceFrame, ChannelState after);
    void FeederLoop(std::mutex& lock);
    // One step of decoding for every playing stream; true when one may take more.
    [[nodiscard]] bool FeedStreamsStep();
    // How long the feeder may sleep: until the emptiest playing ring is down
    // to half.
    [[nodiscard]] int FeedWaitMs();
    // The voice's stream when it plays (or ran dry while playing), else null.
    AudioStream* PlayingStream(size_t voice);
    static void DeviceCallback(void* user, uint8_t* stream, int length);

    AudioMixer mMixer;
    int mBufferMs;
    std::vector<SampleEntry> mSamples;
    std::vector<ChannelEntry> mChannels;
    uint32_t mDevice = 0;
    std::thread mFeeder;
    std::condition_variable mWake;
    std::atomic<bool> mStopFeeder{false};
};

// The library's state: the mutex every call takes, the engine while the
// library is started, and whether AudioInit opens no output device (a
// program without one, a test or a measurement, then mixes the output
// itself through the engine).
extern std::mutex gAudioMutex;
extern std::unique_ptr<AudioEngine> gAudioEngine; // under gAudioMutex
extern bool gAudioDeviceless;                     // under gAudioMutex

} // namespace Kova

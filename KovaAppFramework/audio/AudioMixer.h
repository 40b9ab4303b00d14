#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "KovaAppFramework/audio/PcmSound.h"
#include "KovaAppFramework/audio/SpinLock.h"

namespace Kova {

class AudioStream;

// What a channel is doing, numbered as callers of the audio layer expect.
enum class ChannelState { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };

// Called on the audio thread when a channel plays to its end. It must only
// set flags: it runs while the mixer is working.
using EndSyncProc = void (*)(void* user);

// The mixer: a fixed pool of voices, each playing a decoded sample or a
// stream, summed into stereo 16-bit output by `Render` on the audio thread.
// Control calls come from other threads and meet the audio thread only
// inside a spin lock held for a few field copies; `Render` copies what it
// needs, mixes unlocked and writes positions back. Nothing is allocated
// while mixing.
class AudioMixer {
public:
    static constexpr int kMaxVoices = 2048;

    // maxBlockFrames: the most frames mixed in one pass (larger requests are split).
    AudioMixer(int outFrequency, int maxBlockFrames);

    // Voice pool (callers serialise these among themselves). A voice plays a
    // sample (`stream` null) or a stream; -1 when the pool is full.
    int AllocVoice(const PcmSound* sample, AudioStream* stream);
    // Stops the voice and returns once the audio thread can no longer touch it.
    void FreeVoice(int voice);
    [[nodiscard]] bool IsStreamVoice(int voice) const { return mVoices[size_t(voice)].mStream != nullptr; }

    // Plays from the start (restart) or from where it is.
    void Play(int voice, bool restart);
    void Pause(int voice);
    // Stops; a sample voice goes back to its start.
    void Stop(int voice);
    [[nodiscard]] ChannelState State(int voice);
    void SetLoop(int voice, bool loop);
    void SetVolume(int voice, float volume);
    // Playback rate in source frames per second (pitch).
    void SetRate(int voice, double framesPerSecond);
    // Sample voices: position in source frames.
    void SetSampleFrame(int voice, uint64_t frame);
    void SetEndSync(int voice, EndSyncProc proc, void* user);

    // Whole output: paused output is silent and holds every position.
    void SetPaused(bool paused) { mPaused.store(paused, std::memory_order_relaxed); }
    [[nodiscard]] bool Paused() const { return mPaused.load(std::memory_order_relaxed); }
    // Volume of every stream voice on top of its own (music-only volume).
    void SetStreamVolume(float volume) { mStreamVolume.store(volume, std::memory_order_relaxed); }
    [[nodiscard]] int OutputFrequency() const { return mOutFrequency; }

    // Returns once no mix pass that began before the call is still running.
    void WaitForMix();
    // Audio thread: writes `frames` stereo frames.
    void Render(int16_t* out, int frames);

private:
    friend struct AudioTestAccess;

    struct Voice {
        bool mUsed = false;
        const PcmSound* mSample = nullptr;
        AudioStream* mStream = nullptr;
        ChannelState mState = ChannelState::Stopped;
        bool mStalled = false;
        bool mLoop = false;
        float mVolume = 1.0f;
        uint64_t mStep = uint64_t(1) << 32; // source frames per output frame, 32.32
        uint64_t mPos = 0;                  // source frame position, 32.32
        uint32_t mSerial = 0;               // bumped whenever the owner moves mPos
        EndSyncProc mEndSync = nullptr;
        void* mEndUser = nullptr;
    };
    struct Work {
        int mVoice;
        Voice mCopy;
        bool mFinished;
        bool mStalled;
    };

    int Snapshot();
    void MixSample(Work& work, int frames);
    void MixStream(Work& work, int frames);
    void WriteBack(int count);
    void MixBlock(int16_t* out, int frames);

    int mOutFrequency;
    int mMaxBlock;
    std::vector<Voice> mVoices;
    int mHighVoice = 0; // one past the highest voice ever used
    std::vector<Work> mWork;
    std::vector<float> mMix;
    std::vector<EndSyncProc> mSyncProcs;
    std::vector<void*> mSyncUsers;
    SpinLock mLock;
    uint64_t mMixBegin = 0; // under mLock
    std::atomic<uint64_t> mMixEnd{0};
    std::atomic<bool> mPaused{false};
    std::atomic<float> mStreamVolume{1.0f};
};

} // namespace Kova

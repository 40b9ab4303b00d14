/*
 * Mixes the playing voices into 16-bit stereo on the audio thread while other threads control
 * them. Each pass copies the playing voices under the lock, mixes from the copies without it, then
 * writes positions and ends back. A voice's serial goes up whenever its position is set or its
 * slot changes hands, so a pass can drop outdated results. The mMixBegin and mMixEnd counters let
 * an owner wait until no pass still reads a sample or stream it wants to free or rebuild.
 */
#include "KovaAppFramework/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "KovaAppFramework/audio/AudioStream.h"

namespace Kova {
namespace {
// Positions and steps are 32.32 fixed point: whole source frames in the high half, the fraction in
// the low. 1.5 frames is 0x180000000.
constexpr uint64_t kOne = uint64_t(1) << 32;
constexpr float kFracScale = 1.0f / 4294967296.0f;
} // namespace

// The buffers get their largest size here, so a pass does not allocate. A block of at least 1
// keeps Render's loop moving.
AudioMixer::AudioMixer(int outFrequency, int maxBlockFrames)
    : mOutFrequency(outFrequency), mMaxBlock(std::max(1, maxBlockFrames)), mVoices(kMaxVoices), mWork(kMaxVoices),
      mMix(size_t(mMaxBlock) * 2), mSyncProcs(kMaxVoices), mSyncUsers(kMaxVoices)
{
}

int AudioMixer::AllocVoice(const PcmSound* sample, AudioStream* stream)
{
    std::lock_guard lock(mLock);
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = mVoices[size_t(i)];
        if (v.mUsed)
            continue;
        uint32_t serial = v.mSerial + 1;
        v = Voice{};
        v.mUsed = true;
        v.mSample = sample;
        v.mStream = stream;
        v.mSerial = serial;
        // A 22050 Hz sample on a 44100 Hz output steps half a frame, 2^31.
        if (sample && sample->mFrequency > 0)
            v.mStep = uint64_t(std::llround(double(sample->mFrequency) / mOutFrequency * double(kOne)));
        mHighVoice = std::max(mHighVoice, i + 1);
        return i;
    }
    return -1;
}

void AudioMixer::FreeVoice(int voice)
{
    {
        std::lock_guard lock(mLock);
        Voice& v = mVoices[size_t(voice)];
        uint32_t serial = v.mSerial + 1;
        v = Voice{};
        v.mSerial = serial;
    }
    // The wait comes after the lock is released, since the pass needs it to finish. On return no
    // pass reads the voice's sample or stream.
    WaitForMix();
}

void AudioMixer::Play(int voice, bool restart)
{
    std::lock_guard lock(mLock);
    Voice& v = mVoices[size_t(voice)];
    if (restart) {
        v.mPos = 0;
        ++v.mSerial;
    }
    v.mState = ChannelState::Playing;
    v.mStalled = false;
}

void AudioMixer::Pause(int voice)
{
    std::lock_guard lock(mLock);
    Voice& v = mVoices[size_t(voice)];
    if (v.mState == ChannelState::Playing)
        v.mState = ChannelState::Paused;
}

void AudioMixer::Stop(int voice)
{
    std::lock_guard lock(mLock);
    Voice& v = mVoices[size_t(voice)];
    v.mState = ChannelState::Stopped;
    v.mStalled = false;
    v.mPos = 0;
    ++v.mSerial;
}

ChannelState AudioMixer::State(int voice)
{
    std::lock_guard lock(mLock);
    const Voice& v = mVoices[size_t(voice)];
    return v.mState == ChannelState::Playing && v.mStalled ? ChannelState::Stalled : v.mState;
}

void AudioMixer::SetLoop(int voice, bool loop)
{
    std::lock_guard lock(mLock);
    mVoices[size_t(voice)].mLoop = loop;
}

void AudioMixer::SetVolume(int voice, float volume)
{
    std::lock_guard lock(mLock);
    mVoices[size_t(voice)].mVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetRate(int voice, double framesPerSecond)
{
    // 88200 on a 44100 Hz output steps 2 frames. Rate 0 keeps the voice on its frame, so it does
    // not reach its end.
    double step = std::clamp(framesPerSecond / mOutFrequency, 0.0, 64.0);
    std::lock_guard lock(mLock);
    mVoices[size_t(voice)].mStep = uint64_t(step * double(kOne));
}

void AudioMixer::SetSampleFrame(int voice, uint64_t frame)
{
    std::lock_guard lock(mLock);
    Voice& v = mVoices[size_t(voice)];
    uint64_t frames = v.mSample ? v.mSample->FrameCount() : 0;
    v.mPos = std::min(frame, frames) << 32;
    ++v.mSerial;
}

void AudioMixer::SetEndSync(int voice, EndSyncProc proc, void* user)
{
    std::lock_guard lock(mLock);
    mVoices[size_t(voice)].mEndSync = proc;
    mVoices[size_t(voice)].mEndUser = user;
}

// If mMixBegin is 7 and mMixEnd 6, pass 7 is running and is waited for. Later passes are not, so
// the caller must change the voice first. Never call it with mLock held or from an end notice,
// which runs before its own pass counts as ended.
void AudioMixer::WaitForMix()
{
    uint64_t begun;
    {
        std::lock_guard lock(mLock);
        begun = mMixBegin;
    }
    while (mMixEnd.load(std::memory_order_acquire) < begun)
        std::this_thread::yield();
}

void AudioMixer::Render(int16_t* out, int frames)
{
    if (mPaused.load(std::memory_order_relaxed)) {
        std::memset(out, 0, size_t(frames) * 2 * sizeof(int16_t));
        return;
    }
    while (frames > 0) {
        int block = std::min(frames, mMaxBlock);
        MixBlock(out, block);
        out += block * 2;
        frames -= block;
    }
}

// Copies the playing voices for this pass; returns how many.
int AudioMixer::Snapshot()
{
    std::lock_guard lock(mLock);
    // Counted under the lock, so a caller that changed a voice either sees this pass or is seen by
    // it.
    ++mMixBegin;
    int count = 0;
    for (int i = 0; i < mHighVoice; ++i) {
        const Voice& v = mVoices[size_t(i)];
        if (!v.mUsed || v.mState != ChannelState::Playing)
            continue;
        Work& w = mWork[size_t(count++)];
        w.mVoice = i;
        w.mCopy = v;
        w.mFinished = false;
        w.mStalled = false;
    }
    return count;
}

void AudioMixer::MixBlock(int16_t* out, int frames)
{
    int count = Snapshot();
    uint64_t begun = mMixBegin; // only this thread changes it
    std::fill(mMix.begin(), mMix.begin() + frames * 2, 0.0f);
    for (int i = 0; i < count; ++i) {
        Work& w = mWork[size_t(i)];
        if (w.mCopy.mStream)
            MixStream(w, frames);
        else
            MixSample(w, frames);
    }
    WriteBack(count);
    // Comes after WriteBack, so waiting covers the end notices as well as the reads.
    mMixEnd.store(begun, std::memory_order_release);
    // Sums are in 16-bit units and clamp rather than wrap: 20000 + 20000 gives 32767.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = int16_t(std::lrint(std::clamp(mMix[size_t(i)], -32768.0f, 32767.0f)));
}

// Resamples one sample voice by linear interpolation; a whole-frame step
// lands exactly on the source frames, so unpitched playback is a copy.
void AudioMixer::MixSample(Work& work, int frames)
{
    Voice& v = work.mCopy;
    const PcmSound& pcm = *v.mSample;
    const uint64_t count = pcm.FrameCount();
    const uint64_t end = count << 32;
    const int ch = pcm.mChannels;
    const int16_t* data = pcm.mSamples.data();
    float* mix = mMix.data();
    for (int i = 0; i < frames; ++i) {
        if (v.mPos >= end) {
            // The count test also keeps a looping empty sample away from the modulo by zero.
            if (!v.mLoop || count == 0) {
                work.mFinished = true;
                return;
            }
            // The modulo keeps the fraction: 1000.25 in a 1000-frame loop goes on at 0.25.
            v.mPos %= end;
        }
        uint64_t idx = v.mPos >> 32;
        // The last frame blends into frame 0 when looping, else into itself.
        uint64_t next = idx + 1 < count ? idx + 1 : (v.mLoop ? 0 : idx);
        float f = float(v.mPos & 0xFFFFFFFFu) * kFracScale;
        const int16_t* a = data + idx * uint64_t(ch);
        const int16_t* b = data + next * uint64_t(ch);
        // Between 100 and 200 at fraction 0.25 this gives 125. For mono, ch - 1 is 0 and both
        // sides read the same value.
        float left = float(a[0]) + float(b[0] - a[0]) * f;
        float right = float(a[ch - 1]) + float(b[ch - 1] - a[ch - 1]) * f;
        mix[i * 2] += left * v.mVolume;
        mix[i * 2 + 1] += right * v.mVolume;
        v.mPos += v.mStep;
    }
}

void AudioMixer::MixStream(Work& work, int frames)
{
    float volume = work.mCopy.mVolume * mStreamVolume.load(std::memory_order_relaxed);
    int got = work.mCopy.mStream->MixInto(mMix.data(), frames, volume);
    // A short count means the source ended or the ring ran dry; the remaining frames get nothing
    // from this voice.
    if (got < frames) {
        if (work.mCopy.mStream->Finished())
            work.mFinished = true;
        else
            work.mStalled = true;
    }
}

// Publishes positions and ends, unless the owner moved the voice meanwhile;
// then runs the end notices of voices that finished.
void AudioMixer::WriteBack(int count)
{
    int syncs = 0;
    {
        std::lock_guard lock(mLock);
        for (int i = 0; i < count; ++i) {
            const Work& w = mWork[size_t(i)];
            Voice& v = mVoices[size_t(w.mVoice)];
            if (!v.mUsed || v.mSerial != w.mCopy.mSerial)
                continue;
            v.mPos = w.mCopy.mPos;
            v.mStalled = w.mStalled;
            // A voice paused during the pass is not ended here; its position is kept and the end
            // is found again once it plays.
            if (!w.mFinished || v.mState != ChannelState::Playing)
                continue;
            v.mState = ChannelState::Stopped;
            v.mPos = 0;
            if (v.mEndSync) {
                mSyncProcs[size_t(syncs)] = v.mEndSync;
                mSyncUsers[size_t(syncs++)] = v.mEndUser;
            }
        }
    }
    // Run without mLock, so a notice that calls a mixer method taking the lock does not block on
    // its own thread.
    for (int i = 0; i < syncs; ++i)
        mSyncProcs[size_t(i)](mSyncUsers[size_t(i)]);
}

} // namespace Kova

/*
 * Turns sample and channel handles into mixer voices and keeps playing streams supplied with
 * decoded audio. A channel's slot index is also its voice number in the mixer. Callers and the
 * feeder thread work under the library mutex, while SDL's audio thread enters through the device
 * callback and reaches sounds only through the mixer. The tables here own the sound data and the
 * mixer holds bare pointers to it, so a voice must leave the mix before its sample or stream is
 * destroyed or rebuilt.
 */
#include "KovaAppFramework/audio/AudioEngine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace Kova {
namespace {

constexpr int kDeviceFrames = 1024; // about 23 ms per callback at 44100 Hz
// The feeder decodes a stream's ring full, a step at a time with the lock
// released between steps, then sleeps until the ring is down to half: one
// round a second with the usual 2000 ms ring instead of fifty small ones.
constexpr int kFeedStepMs = 100;
constexpr int kMinFeedWaitMs = 20;
constexpr int kIdleFeedWaitMs = 1000; // nothing playing: a play wakes it at once
constexpr int kStartFillMs = 200;     // decoded before a stream starts
constexpr uint32_t kMaxIndex = 0xFFFE;

// Packs index + 1 below the generation, so that no valid handle is 0: index 2 with generation 5
// gives 0x00050003.
uint32_t MakeHandle(size_t index, uint16_t generation)
{
    return (uint32_t(generation) << 16) | uint32_t(index + 1);
}
size_t HandleIndex(uint32_t handle)
{
    return size_t(handle & 0xFFFF) - 1;
}
uint16_t HandleGeneration(uint32_t handle)
{
    return uint16_t(handle >> 16);
}

} // namespace

AudioEngine::AudioEngine(int frequency, int bufferMs)
    : mMixer(frequency, 4096), mBufferMs(bufferMs), mChannels(AudioMixer::kMaxVoices)
{
}

AudioEngine::~AudioEngine()
{
    CloseDevice();
    for (size_t i = 0; i < mChannels.size(); ++i)
        if (mChannels[i].mSample >= 0 || mChannels[i].mStream)
            FreeChannel(MakeHandle(i, mChannels[i].mGeneration));
}

bool AudioEngine::OpenDevice(std::mutex& lock)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = mMixer.OutputFrequency();
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &AudioEngine::DeviceCallback;
    want.userdata = this;
    // No format changes are allowed, so SDL converts for the hardware and the callback can count
    // on 16-bit stereo at the mixer's rate.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (mDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    try {
        // AudioInit still holds the mutex at this point, so the new thread waits at its first lock
        // until AudioInit returns.
        mFeeder = std::thread([this, &lock] { FeederLoop(lock); });
    } catch (const std::system_error&) {
        // No thread to spare: the game plays on without sound, as without a device.
        SDL_CloseAudioDevice(mDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mDevice = 0;
        return false;
    }
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void AudioEngine::CloseDevice()
{
    if (mDevice == 0)
        return;
    // The flag must be set before the notify. The join needs the library mutex free, because the
    // feeder has to take it again to leave its wait.
    mStopFeeder = true;
    mWake.notify_all();
    if (mFeeder.joinable())
        mFeeder.join();
    SDL_CloseAudioDevice(mDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mDevice = 0;
}

void AudioEngine::DeviceCallback(void* user, uint8_t* stream, int length)
{
    // A frame is two 16-bit values, 4 bytes, so a 4096-byte buffer asks for 1024 frames.
    static_cast<AudioEngine*>(user)->mMixer.Render(reinterpret_cast<int16_t*>(stream), length / 4);
}

// Keeps every playing stream decoded ahead; sleeps between rounds, and
// between the steps of a round, with the lock released so that control calls
// are never held up for long.
void AudioEngine::FeederLoop(std::mutex& lock)
{
    std::unique_lock guard(lock);
    while (!mStopFeeder) {
        while (!mStopFeeder && FeedStreamsStep()) {
            guard.unlock();
            guard.lock();
        }
        mWake.wait_for(guard, std::chrono::milliseconds(FeedWaitMs()));
    }
}

bool AudioEngine::FeedStreamsStep()
{
    bool more = false;
    // `|=` does not short-circuit, so every playing stream gets its step even when an earlier one
    // already asked for more.
    for (size_t i = 0; i < mChannels.size(); ++i)
        if (AudioStream* stream = PlayingStream(i))
            more |= stream->FillMore(stream->FramesForMs(kFeedStepMs));
    return more;
}

int AudioEngine::FeedWaitMs()
{
    // With a 2000 ms ring, 1800 ms ahead allows 800 ms of sleep, while 900 ms ahead gives -100 and
    // is raised to 20. A negative MsAhead leaves that stream out of the minimum.
    int64_t wait = kIdleFeedWaitMs;
    for (size_t i = 0; i < mChannels.size(); ++i) {
        AudioStream* stream = PlayingStream(i);
        int64_t ahead = stream ? stream->MsAhead() : -1;
        if (ahead >= 0)
            wait = std::min(wait, ahead - mBufferMs / 2);
    }
    return int(std::max<int64_t>(wait, kMinFeedWaitMs));
}

AudioStream* AudioEngine::PlayingStream(size_t voice)
{
    AudioStream* stream = mChannels[voice].mStream.get();
    if (!stream)
        return nullptr;
    // A stalled stream counts as playing, since it needs decoding most; paused and stopped ones
    // are left alone.
    ChannelState state = mMixer.State(int(voice));
    return state == ChannelState::Playing || state == ChannelState::Stalled ? stream : nullptr;
}

void AudioEngine::FeedStreams(int64_t frames)
{
    for (size_t i = 0; i < mChannels.size(); ++i)
        if (AudioStream* stream = PlayingStream(i))
            stream->Fill(frames);
}

// Takes the first slot without PCM, else grows the table. A reused slot keeps the generation
// FreeSample raised, so handles to its former sample stay stale. `pcm` must not be null, as an
// entry without PCM counts as free.
AudioSample AudioEngine::AddSample(std::unique_ptr<PcmSound> pcm, int maxPlaybacks)
{
    size_t index = 0;
    while (index < mSamples.size() && mSamples[index].mPcm)
        ++index;
    if (index >= kMaxIndex)
        return 0;
    if (index == mSamples.size())
        mSamples.emplace_back();
    SampleEntry& entry = mSamples[index];
    entry.mPcm = std::move(pcm);
    entry.mMaxPlaybacks = maxPlaybacks;
    entry.mChannels = 0;
    return MakeHandle(index, entry.mGeneration);
}

const PcmSound* AudioEngine::FindSample(AudioSample sample, int* maxPlaybacks) const
{
    size_t index = HandleIndex(sample);
    if (sample == 0 || index >= mSamples.size())
        return nullptr;
    const SampleEntry& entry = mSamples[index];
    if (!entry.mPcm || entry.mGeneration != HandleGeneration(sample))
        return nullptr;
    if (maxPlaybacks)
        *maxPlaybacks = entry.mMaxPlaybacks;
    return entry.mPcm.get();
}

bool AudioEngine::FreeSample(AudioSample sample)
{
    if (!FindSample(sample))
        return false;
    int index = int(HandleIndex(sample));
    // Channels go first because the mixer reads the PCM through a bare pointer.
    for (size_t i = 0; i < mChannels.size(); ++i)
        if (mChannels[i].mSample == index)
            FreeChannel(MakeHandle(i, mChannels[i].mGeneration));
    SampleEntry& entry = mSamples[size_t(index)];
    entry.mPcm.reset();
    ++entry.mGeneration;
    return true;
}

AudioChannel AudioEngine::NewSampleChannel(AudioSample sample)
{
    const PcmSound* pcm = FindSample(sample);
    if (!pcm)
        return 0;
    SampleEntry& entry = mSamples[HandleIndex(sample)];
    if (entry.mChannels >= entry.mMaxPlaybacks)
        return 0;
    int voice = mMixer.AllocVoice(pcm, nullptr);
    if (voice < 0)
        return 0;
    // The slot may still hold the attributes of an earlier channel, so all three are set anew.
    ChannelEntry& channel = mChannels[size_t(voice)];
    channel.mSample = int(HandleIndex(sample));
    channel.mAttributes[int(AudioAttribute::Volume)] = 1.0f;
    channel.mAttributes[int(AudioAttribute::Frequency)] = float(pcm->mFrequency);
    channel.mAttributes[int(AudioAttribute::ModuleAmplify)] = 0.0f;
    ++entry.mChannels;
    return MakeHandle(size_t(voice), channel.mGeneration);
}

// Takes ownership; when no voice is free the stream is destroyed on return. The pointer given to
// the mixer stays valid because moving the unique_ptr does not move the stream.
AudioChannel AudioEngine::AddStream(std::unique_ptr<AudioStream> stream)
{
    int voice = mMixer.AllocVoice(nullptr, stream.get());
    if (voice < 0)
        return 0;
    ChannelEntry& channel = mChannels[size_t(voice)];
    channel.mSample = -1;
    channel.mStream = std::move(stream);
    channel.mAttributes[int(AudioAttribute::Volume)] = 1.0f;
    channel.mAttributes[int(AudioAttribute::Frequency)] = float(mMixer.OutputFrequency());
    channel.mAttributes[int(AudioAttribute::ModuleAmplify)] = 0.0f;
    return MakeHandle(size_t(voice), channel.mGeneration);
}

int AudioEngine::FindVoice(AudioChannel channel) const
{
    size_t index = HandleIndex(channel);
    if (channel == 0 || index >= mChannels.size())
        return -1;
    const ChannelEntry& entry = mChannels[index];
    // The generation alone is not enough: handle 1 means slot 0 with generation 0, which would
    // match a slot that was never used.
    bool used = entry.mSample >= 0 || entry.mStream;
    return used && entry.mGeneration == HandleGeneration(channel) ? int(index) : -1;
}

bool AudioEngine::FreeChannel(AudioChannel channel)
{
    int voice = FindVoice(channel);
    if (voice < 0)
        return false;
    mMixer.FreeVoice(voice); // the audio thread is done with it on return
    ChannelEntry& entry = mChannels[size_t(voice)];
    if (entry.mSample >= 0)
        --mSamples[size_t(entry.mSample)].mChannels;
    entry.mSample = -1;
    entry.mStream.reset();
    ++entry.mGeneration;
    return true;
}

float& AudioEngine::Attribute(int voice, AudioAttribute attribute)
{
    return mChannels[size_t(voice)].mAttributes[int(attribute)];
}

// Rebuilds a stream's ring at a source frame with the voice held out of the
// mix meanwhile, then gives the voice the state `after`.
void AudioEngine::RepositionStream(int voice, uint64_t sourceFrame, ChannelState after)
{
    // Order matters: Stop keeps later passes off the voice and WaitForMix sees out the one already
    // running; only then may the ring be rebuilt.
    mMixer.Stop(voice);
    mMixer.WaitForMix();
    AudioStream* stream = StreamOf(voice);
    stream->Reset(sourceFrame);
    if (after == ChannelState::Playing) {
        stream->Fill(stream->FramesForMs(kStartFillMs));
        mMixer.Play(voice, false);
        mWake.notify_one(); // the feeder sleeps long while nothing plays
    } else if (after == ChannelState::Paused) {
        // The mixer pauses only a voice that is playing, so Play has to come first. The ring is
        // left for PlayStream to fill on resuming.
        mMixer.Play(voice, false);
        mMixer.Pause(voice);
    }
}

void AudioEngine::PlayStream(int voice, bool restart)
{
    AudioStream* stream = StreamOf(voice);
    if (restart)
        return RepositionStream(voice, 0, ChannelState::Playing);
    stream->Fill(stream->FramesForMs(kStartFillMs));
    mMixer.Play(voice, false);
    mWake.notify_one();
}

// Drops what is decoded ahead but keeps the position, so a later play
// without restart goes on from there.
void AudioEngine::StopStream(int voice)
{
    mMixer.Stop(voice);
    mMixer.WaitForMix();
    AudioStream* stream = StreamOf(voice);
    // The position is read after the wait, when no pass can still move it.
    stream->Reset(stream->BytesToFrame(stream->PositionBytes()));
}

void AudioEngine::SeekStream(int voice, uint64_t sourceFrame)
{
    ChannelState state = mMixer.State(voice);
    // RepositionStream restarts only on Playing; a stalled stream passed through as it is would
    // stay stopped.
    if (state == ChannelState::Stalled)
        state = ChannelState::Playing;
    RepositionStream(voice, sourceFrame, state);
}

} // namespace Kova

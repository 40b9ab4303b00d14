#pragma once
// The audio library as a program without an output device drives it (the
// tests and the mixer's measurement): output started without a device and
// mixed when asked, and what a channel holds read back.

#include <cstdint>
#include <mutex>

#include "KovaAppFramework/audio/AudioEngine.h"
#include "KovaAppFramework/audio/AudioLibrary.h"

namespace Kova {

// What they reach inside the engine and the mixer.
struct AudioTestAccess {
    static bool HasDevice(const AudioEngine& engine) { return engine.mDevice != 0; }
    // A sample voice's position in source frames.
    static uint64_t SampleFrame(AudioMixer& mixer, int voice)
    {
        std::lock_guard lock(mixer.mLock);
        return mixer.mVoices[size_t(voice)].mPos >> 32;
    }
};

// With true, later AudioInit calls open no device and the output is pulled
// with AudioRender instead.
inline void AudioSetDeviceless(bool deviceless)
{
    std::lock_guard lock(gAudioMutex);
    gAudioDeviceless = deviceless;
}

// Without a device: decodes what streams need and mixes `frames` stereo frames.
inline void AudioRender(int16_t* out, int frames)
{
    std::lock_guard lock(gAudioMutex);
    if (!gAudioEngine || AudioTestAccess::HasDevice(*gAudioEngine))
        return;
    gAudioEngine->FeedStreams(frames);
    gAudioEngine->Mixer().Render(out, frames);
}

// The channel's voice, -1 for a stale handle or a library not started; call
// under gAudioMutex.
inline int FindAudioVoice(AudioChannel channel)
{
    return gAudioEngine ? gAudioEngine->FindVoice(channel) : -1;
}

[[nodiscard]] inline bool AudioChannelGetAttribute(AudioChannel channel, AudioAttribute attribute, float& value)
{
    std::lock_guard lock(gAudioMutex);
    const int voice = FindAudioVoice(channel);
    if (voice < 0)
        return false;
    value = gAudioEngine->Attribute(voice, attribute);
    return true;
}

// Position in decoded bytes of the source; 0 for a stale handle.
[[nodiscard]] inline uint64_t AudioChannelGetPosition(AudioChannel channel)
{
    std::lock_guard lock(gAudioMutex);
    const int voice = FindAudioVoice(channel);
    if (voice < 0)
        return 0;
    if (AudioStream* stream = gAudioEngine->StreamOf(voice))
        return stream->PositionBytes();
    const uint64_t channels = uint64_t(gAudioEngine->SampleOf(voice)->mChannels);
    return AudioTestAccess::SampleFrame(gAudioEngine->Mixer(), voice) * 2 * channels;
}

} // namespace Kova

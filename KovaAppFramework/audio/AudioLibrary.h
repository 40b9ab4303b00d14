#pragma once
// The audio library the sound manager and the music player are written
// against: one output started at a fixed rate, decoded samples that can be
// played on many channels at once, streams read through file callbacks,
// per-channel volume, pitch and looping, an end-of-stream notice, a
// music-only global volume and one global pause. Handles are small numbers,
// 0 meaning none; a stale handle is refused, never followed.
//
// All calls are thread-safe (the loading thread loads samples while the main
// thread plays them); mixing runs on SDL's audio thread. Without an output
// device the library does not start and every call fails quietly.
#include <cstdint>
#include <string>

#include "KovaAppFramework/audio/AudioFileProcs.h"
#include "KovaAppFramework/audio/AudioMixer.h"

namespace Kova {

using AudioSample = uint32_t;  // a decoded sound
using AudioChannel = uint32_t; // one playback of a sample, or a stream

// Facts about a loaded sample. Samples are always decoded to 16 bits.
struct AudioSampleInfo {
    int mFrequency = 0;     // default playback rate in Hz
    int mChannels = 0;      // 1 or 2
    int mBits = 16;         // bits per value
    bool mEightBit = false; // never set: decoded data is 16-bit
    bool mFloat = false;    // never set: decoded data is integer
    uint32_t mLength = 0;   // decoded bytes
    int mMaxPlaybacks = 0;  // channels the sample may have at once
};

// Channel attributes.
enum class AudioAttribute {
    Volume,       // 0..1
    Frequency,    // playback rate in Hz (pitch); samples only
    ModuleAmplify // kept for module music, which this library does not play
};

// Starts output on the default device: frequency in Hz, bufferMs how far
// streams decode ahead. False when already started or no device opens.
[[nodiscard]] bool AudioInit(int frequency, int bufferMs);
// Stops output and frees every sample, channel and stream.
void AudioFree();
[[nodiscard]] bool AudioStarted();
// Pauses or restarts the whole output.
void AudioPause();
void AudioStart();
// Fills every playing stream's buffer at least `ms` ahead now.
void AudioUpdate(int ms);
// Global volumes 0..10000: streams (music) and module music.
void AudioSetStreamVolume(int volume);
void AudioSetModuleVolume(int volume);

// Loads a WAV or Ogg Vorbis sound from memory or a disk file; 0 on failure.
[[nodiscard]] AudioSample AudioSampleLoad(const void* data, uint32_t length, int maxPlaybacks);
[[nodiscard]] AudioSample AudioSampleLoadFile(const std::string& path, int maxPlaybacks);
// Frees a sample and every channel of it.
bool AudioSampleFree(AudioSample sample);
[[nodiscard]] bool AudioSampleGetInfo(AudioSample sample, AudioSampleInfo& info);
// Copies the decoded bytes (info.mLength of them, little-endian 16-bit).
[[nodiscard]] bool AudioSampleGetData(AudioSample sample, void* buffer);
// A new channel of the sample; 0 when it already has its maximum.
[[nodiscard]] AudioChannel AudioSampleGetChannel(AudioSample sample);

// Opens an Ogg Vorbis stream from a disk file or through callbacks (the
// stream owns `user` from then on, also on failure); 0 on failure.
[[nodiscard]] AudioChannel AudioStreamCreateFile(const std::string& path);
[[nodiscard]] AudioChannel AudioStreamCreateFileUser(const AudioFileProcs& procs, void* user);
// Frees a stream or a sample's channel.
bool AudioChannelFree(AudioChannel channel);

bool AudioChannelSetLoop(AudioChannel channel, bool loop);
// Plays from the start (restart) or on from where the channel is.
bool AudioChannelPlay(AudioChannel channel, bool restart);
bool AudioChannelPause(AudioChannel channel);
// Stops; a stream keeps its position, a sample channel rewinds.
bool AudioChannelStop(AudioChannel channel);
[[nodiscard]] ChannelState AudioChannelIsActive(AudioChannel channel);
bool AudioChannelSetAttribute(AudioChannel channel, AudioAttribute attribute, float value);
// Position and length in decoded bytes of the source.
bool AudioChannelSetPosition(AudioChannel channel, uint64_t bytes);
[[nodiscard]] uint64_t AudioChannelGetLength(AudioChannel channel);
// Decodes a stream `ms` ahead now.
bool AudioChannelUpdate(AudioChannel channel, int ms);
// Calls proc(user) on the audio thread when the channel plays to its end
// (not at a loop); proc must only set flags.
bool AudioChannelSetEndSync(AudioChannel channel, EndSyncProc proc, void* user);

} // namespace Kova

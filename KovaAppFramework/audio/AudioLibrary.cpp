/*
 * Implements the library's calls as a thin locked layer: they take one global mutex, resolve the
 * handle and pass the work to the engine, its mixer or a stream. Channel calls mostly go through
 * WithVoice, which fails on a dead handle or when nothing is started. The mutex is not recursive,
 * so code running under it must not call back into these functions. Samples are read and decoded
 * before the mutex is taken, and AudioFree closes the device without it.
 */
#include "KovaAppFramework/audio/AudioLibrary.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "KovaAppFramework/audio/AudioEngine.h"
#include "KovaAppFramework/audio/DecodedSoundStore.h"
#include "KovaAppFramework/audio/OggDecoder.h"
#include "KovaAppFramework/audio/WavReader.h"
#include "OruLib/FileUtil.h"

namespace Kova {

std::mutex gAudioMutex;
std::unique_ptr<AudioEngine> gAudioEngine;
bool gAudioDeviceless = false;

namespace {

// Decodes outside the lock: loading a sound must not hold up playback calls.
// Ogg files are looked up in the decoded-sound store first when it is on.
std::unique_ptr<PcmSound> DecodeSound(const uint8_t* data, size_t size)
{
    const bool ogg = LooksLikeOgg(data, size);
    const bool store = ogg && DecodedSoundStore::IsEnabled();
    if (store) {
        if (std::unique_ptr<PcmSound> kept = DecodedSoundStore::FindCopy(data, size))
            return kept;
    }
    auto pcm = std::make_unique<PcmSound>();
    std::string error;
    bool ok = ogg ? DecodeOgg(data, size, *pcm, error) : ReadWav(data, size, *pcm, error);
    if (!ok)
        return nullptr;
    if (store)
        DecodedSoundStore::Keep(data, size, *pcm);
    return pcm;
}

// Appends the file to `bytes`. fread returns 0 both at the end and on an error, so ferror decides
// the result; an empty file succeeds with no bytes.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::FILE* file = OpenRegularStream(path, "rb");
    if (!file)
        return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

const AudioFileProcs kStdioProcs{
    [](void* user) { std::fclose(static_cast<std::FILE*>(user)); },
    [](void* user) -> uint64_t {
        auto* f = static_cast<std::FILE*>(user);
        // The length is found by seeking to the end, so the old position is put back for the reads
        // that follow; a failed ftell gives 0.
        long here = std::ftell(f);
        std::fseek(f, 0, SEEK_END);
        long size = std::ftell(f);
        std::fseek(f, here, SEEK_SET);
        return size > 0 ? uint64_t(size) : 0;
    },
    [](void* buffer, uint32_t length, void* user) -> uint32_t {
        return uint32_t(std::fread(buffer, 1, length, static_cast<std::FILE*>(user)));
    },
    [](uint64_t offset, void* user) { return std::fseek(static_cast<std::FILE*>(user), long(offset), SEEK_SET) == 0; }};

} // namespace

// The engine is published only once its device is open, so a failed start leaves the library
// stopped. A rate of 0 or below is refused because the mixer divides by it.
bool AudioInit(int frequency, int bufferMs)
{
    std::unique_lock lock(gAudioMutex);
    if (gAudioEngine || frequency <= 0)
        return false;
    auto engine = std::make_unique<AudioEngine>(frequency, bufferMs);
    if (!gAudioDeviceless && !engine->OpenDevice(gAudioMutex))
        return false;
    gAudioEngine = std::move(engine);
    return true;
}

namespace {

// Runs `f(engine, voice)` for a live channel under the lock; false otherwise.
template <typename F> bool WithVoice(AudioChannel channel, F&& f)
{
    // The lock is held until `f` returns, so the voice cannot be freed between the lookup and its
    // use. True says the handle was live, not that `f` changed anything.
    std::lock_guard lock(gAudioMutex);
    int voice = gAudioEngine ? gAudioEngine->FindVoice(channel) : -1;
    if (voice < 0)
        return false;
    f(*gAudioEngine, voice);
    return true;
}

} // namespace

void AudioFree()
{
    std::unique_ptr<AudioEngine> engine;
    {
        std::lock_guard lock(gAudioMutex);
        // Taken out of the global first: from here other calls find the library stopped, while the
        // engine lives on until its feeder has ended.
        engine = std::move(gAudioEngine);
    }
    if (!engine)
        return;
    engine->CloseDevice(); // joins the feeder, which takes the lock
    std::lock_guard lock(gAudioMutex);
    engine.reset();
}

bool AudioStarted()
{
    std::lock_guard lock(gAudioMutex);
    return gAudioEngine != nullptr;
}

// The mixer writes silence while paused; channels keep their states and positions, so AudioStart
// goes on where output left off.
void AudioPause()
{
    std::lock_guard lock(gAudioMutex);
    if (gAudioEngine)
        gAudioEngine->Mixer().SetPaused(true);
}

void AudioStart()
{
    std::lock_guard lock(gAudioMutex);
    if (gAudioEngine)
        gAudioEngine->Mixer().SetPaused(false);
}

void AudioUpdate(int ms)
{
    std::lock_guard lock(gAudioMutex);
    // Converts to output frames in 64 bits: 500 ms at 44100 Hz is 22050 frames.
    if (gAudioEngine)
        gAudioEngine->FeedStreams(int64_t(gAudioEngine->Mixer().OutputFrequency()) * ms / 1000);
}

void AudioSetStreamVolume(int volume)
{
    std::lock_guard lock(gAudioMutex);
    if (gAudioEngine)
        gAudioEngine->Mixer().SetStreamVolume(float(std::clamp(volume, 0, 10000)) / 10000.0f);
}

// Module music is not played; the value is accepted and has no effect.
void AudioSetModuleVolume(int) {}

AudioSample AudioSampleLoad(const void* data, uint32_t length, int maxPlaybacks)
{
    if (!data || maxPlaybacks < 1 || !AudioStarted())
        return 0;
    std::unique_ptr<PcmSound> pcm = DecodeSound(static_cast<const uint8_t*>(data), length);
    if (!pcm)
        return 0;
    // The mutex was free during the decode, so AudioFree may have run since the first check; the
    // engine is tested again and the PCM is dropped if it is gone.
    std::lock_guard lock(gAudioMutex);
    return gAudioEngine ? gAudioEngine->AddSample(std::move(pcm), maxPlaybacks) : 0;
}

AudioSample AudioSampleLoadFile(const std::string& path, int maxPlaybacks)
{
    std::vector<uint8_t> bytes;
    if (!AudioStarted() || !ReadWholeFile(path, bytes))
        return 0;
    return AudioSampleLoad(bytes.data(), uint32_t(bytes.size()), maxPlaybacks);
}

bool AudioSampleFree(AudioSample sample)
{
    std::lock_guard lock(gAudioMutex);
    return gAudioEngine && gAudioEngine->FreeSample(sample);
}

bool AudioSampleGetInfo(AudioSample sample, AudioSampleInfo& info)
{
    std::lock_guard lock(gAudioMutex);
    int maxPlaybacks = 0;
    const PcmSound* pcm = gAudioEngine ? gAudioEngine->FindSample(sample, &maxPlaybacks) : nullptr;
    if (!pcm)
        return false;
    info = AudioSampleInfo{};
    info.mFrequency = pcm->mFrequency;
    info.mChannels = pcm->mChannels;
    info.mLength = uint32_t(pcm->mSamples.size() * 2);
    info.mMaxPlaybacks = maxPlaybacks;
    return true;
}

bool AudioSampleGetData(AudioSample sample, void* buffer)
{
    std::lock_guard lock(gAudioMutex);
    const PcmSound* pcm = gAudioEngine ? gAudioEngine->FindSample(sample) : nullptr;
    if (!pcm || !buffer)
        return false;
    auto* out = static_cast<uint8_t*>(buffer);
    // `buffer` must hold the mLength bytes AudioSampleGetInfo reports. Splitting each value by
    // hand puts the low byte first on any machine: 0x1234 becomes 34 12, and -2 becomes FE FF.
    for (int16_t v : pcm->mSamples) {
        *out++ = uint8_t(uint16_t(v) & 0xFF);
        *out++ = uint8_t(uint16_t(v) >> 8);
    }
    return true;
}

AudioChannel AudioSampleGetChannel(AudioSample sample)
{
    std::lock_guard lock(gAudioMutex);
    return gAudioEngine ? gAudioEngine->NewSampleChannel(sample) : 0;
}

AudioChannel AudioStreamCreateFile(const std::string& path)
{
    std::FILE* file = OpenRegularStream(path, "rb");
    if (!file)
        return 0;
    // The FILE is handed over here, on failure too, so it must not be closed again in this
    // function.
    return AudioStreamCreateFileUser(kStdioProcs, file);
}

AudioChannel AudioStreamCreateFileUser(const AudioFileProcs& procs, void* user)
{
    std::lock_guard lock(gAudioMutex);
    if (!gAudioEngine) {
        // No stream exists yet to own `user`, so it is closed here; from Open on, closing is the
        // stream's task. This call and Open run with the mutex held, so the callbacks must not
        // call the library.
        procs.mClose(user);
        return 0;
    }
    auto stream = std::make_unique<AudioStream>(gAudioEngine->Mixer().OutputFrequency(), gAudioEngine->BufferMs());
    std::string error;
    if (!stream->Open(procs, user, error))
        return 0;
    return gAudioEngine->AddStream(std::move(stream));
}

bool AudioChannelFree(AudioChannel channel)
{
    std::lock_guard lock(gAudioMutex);
    return gAudioEngine && gAudioEngine->FreeChannel(channel);
}

bool AudioChannelSetLoop(AudioChannel channel, bool loop)
{
    return WithVoice(channel, [&](AudioEngine& e, int v) {
        // The mixer's flag wraps sample voices and has no effect on streams, which have to be told
        // themselves.
        e.Mixer().SetLoop(v, loop);
        if (AudioStream* stream = e.StreamOf(v))
            stream->SetLoop(loop);
    });
}

bool AudioChannelPlay(AudioChannel channel, bool restart)
{
    return WithVoice(channel, [&](AudioEngine& e, int v) {
        if (e.StreamOf(v))
            e.PlayStream(v, restart);
        else
            e.Mixer().Play(v, restart);
    });
}

bool AudioChannelPause(AudioChannel channel)
{
    return WithVoice(channel, [](AudioEngine& e, int v) { e.Mixer().Pause(v); });
}

bool AudioChannelStop(AudioChannel channel)
{
    return WithVoice(channel, [](AudioEngine& e, int v) {
        if (e.StreamOf(v))
            e.StopStream(v);
        else
            e.Mixer().Stop(v);
    });
}

ChannelState AudioChannelIsActive(AudioChannel channel)
{
    ChannelState state = ChannelState::Stopped;
    WithVoice(channel, [&](AudioEngine& e, int v) { state = e.Mixer().State(v); });
    return state;
}

bool AudioChannelSetAttribute(AudioChannel channel, AudioAttribute attribute, float value)
{
    return WithVoice(channel, [&](AudioEngine& e, int v) {
        // The value is kept as given, while the mixer clamps what it uses: a volume of 1.5 is
        // stored as 1.5 and plays as 1.0.
        e.Attribute(v, attribute) = value;
        if (attribute == AudioAttribute::Volume)
            e.Mixer().SetVolume(v, value);
        if (attribute == AudioAttribute::Frequency && !e.StreamOf(v))
            e.Mixer().SetRate(v, value);
    });
}

bool AudioChannelSetPosition(AudioChannel channel, uint64_t bytes)
{
    return WithVoice(channel, [&](AudioEngine& e, int v) {
        if (AudioStream* stream = e.StreamOf(v))
            return e.SeekStream(v, stream->BytesToFrame(bytes));
        // Two bytes a value, then values per frame: byte 4000 of a stereo sample is frame 1000. A
        // position inside a frame rounds down, and the mixer clamps one past the end.
        e.Mixer().SetSampleFrame(v, bytes / 2 / uint64_t(e.SampleOf(v)->mChannels));
    });
}

uint64_t AudioChannelGetLength(AudioChannel channel)
{
    uint64_t bytes = 0;
    WithVoice(channel, [&](AudioEngine& e, int v) {
        if (AudioStream* stream = e.StreamOf(v))
            bytes = stream->LengthBytes();
        else
            bytes = e.SampleOf(v)->mSamples.size() * 2;
    });
    return bytes;
}

bool AudioChannelUpdate(AudioChannel channel, int ms)
{
    return WithVoice(channel, [&](AudioEngine& e, int v) {
        if (AudioStream* stream = e.StreamOf(v))
            stream->Fill(stream->FramesForMs(ms));
    });
}

// `proc` runs inside the mixing pass, and freeing or seeking waits for that pass with the mutex
// held, so a proc that takes the mutex can deadlock. `user` has to stay valid until
// AudioChannelFree returns, as the proc may run up to then. A null proc removes the notice.
bool AudioChannelSetEndSync(AudioChannel channel, EndSyncProc proc, void* user)
{
    return WithVoice(channel, [&](AudioEngine& e, int v) { e.Mixer().SetEndSync(v, proc, user); });
}

} // namespace Kova

// The mixer's CPU time per second of audio, as a share of one core: 32
// looping sample voices (half of them pitched) and one looping Ogg stream,
// rendered without a device in 1024-frame blocks as SDL's callback asks.
// "mix" counts the mixing alone with the stream decoded ahead of time; "all"
// also decodes the stream, the work the feeder thread does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "AudioTestAccess.h"
#include "AudioTestSounds.h"
#include "KovaAppFramework/audio/AudioLibrary.h"

namespace {

using namespace Kova;
using namespace Kova::AudioTest;

constexpr int kRate = 44100;
constexpr int kBlock = 1024;

struct Song {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

const AudioFileProcs kSongProcs{[](void* user) { delete static_cast<Song*>(user); },
                                [](void* user) -> uint64_t { return static_cast<Song*>(user)->bytes.size(); },
                                [](void* buffer, uint32_t length, void* user) -> uint32_t {
                                    auto* s = static_cast<Song*>(user);
                                    size_t n = std::min<size_t>(length, s->bytes.size() - s->pos);
                                    if (n > 0)
                                        std::memcpy(buffer, s->bytes.data() + s->pos, n);
                                    s->pos += n;
                                    return uint32_t(n);
                                },
                                [](uint64_t offset, void* user) {
                                    auto* s = static_cast<Song*>(user);
                                    if (offset > s->bytes.size())
                                        return false;
                                    s->pos = size_t(offset);
                                    return true;
                                }};

// Starts 32 voices and a stream; returns the stream.
AudioChannel StartScene()
{
    std::vector<uint8_t> mono = MakeWav(Sine(440, 22050, 1, 22050, 3000), 22050, 1);
    std::vector<uint8_t> stereo = MakeWav(Sine(660, kRate, 2, kRate, 3000), kRate, 2);
    AudioSample a = AudioSampleLoad(mono.data(), uint32_t(mono.size()), 1000);
    AudioSample b = AudioSampleLoad(stereo.data(), uint32_t(stereo.size()), 1000);
    for (int i = 0; i < 32; ++i) {
        AudioChannel channel = AudioSampleGetChannel(i % 2 ? a : b);
        AudioChannelSetLoop(channel, true);
        if (i < 16)
            AudioChannelSetAttribute(channel, AudioAttribute::Frequency, 22050.0f * (1.0f + 0.03f * float(i)));
        AudioChannelSetAttribute(channel, AudioAttribute::Volume, 0.5f);
        AudioChannelPlay(channel, true);
    }
    auto* song = new Song{MakeOgg(Sine(330, kRate, 2, kRate * 4, 6000), kRate, 2)};
    AudioChannel stream = AudioStreamCreateFileUser(kSongProcs, song);
    AudioChannelSetLoop(stream, true);
    AudioChannelPlay(stream, true);
    return stream;
}

// Renders one second per iteration; reports the core share in percent.
void RenderSeconds(benchmark::State& state, bool decodeInside)
{
    AudioSetDeviceless(true);
    if (!AudioInit(kRate, 2000))
        return state.SkipWithError("audio did not start");
    AudioChannel stream = StartScene();
    std::vector<int16_t> out(kBlock * 2);
    double busy = 0;
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) {
            if (!decodeInside) {
                state.PauseTiming();
                AudioChannelUpdate(stream, 2000);
                state.ResumeTiming();
            }
            auto start = std::chrono::steady_clock::now();
            AudioRender(out.data(), kBlock);
            busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["core_%"] = benchmark::Counter(100.0 * busy / double(state.iterations()));
    AudioFree();
    AudioSetDeviceless(false);
}

void BM_Mix32VoicesAndStream(benchmark::State& state)
{
    RenderSeconds(state, false);
}
void BM_MixAndDecode32VoicesAndStream(benchmark::State& state)
{
    RenderSeconds(state, true);
}

BENCHMARK(BM_Mix32VoicesAndStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixAndDecode32VoicesAndStream)->Unit(benchmark::kMillisecond);

} // namespace

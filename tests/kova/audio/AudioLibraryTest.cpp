/*
 * Plays generated sines through the audio library and measures the mixed output: peaks, sign
 * changes, channel states and byte positions. The fixture starts the library without a device, so
 * Render pulls exactly the frames a test asks for and results do not depend on time. Streams are
 * read through kMemoryProcs from a heap MemoryFile, which the close callback deletes. The tests
 * outside the fixture cover a library that is not started, SDL's disk output, a process that exits
 * with the engine running, and an unknown driver; they rely on the fixture having switched
 * deviceless mode off again.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "AudioTestAccess.h"
#include "AudioTestSounds.h"
#include "KovaAppFramework/audio/AudioLibrary.h"
#include "KovaAppFramework/audio/DecodedSoundStore.h"
#include "tests/kova/platform/ScopedEnv.h"

namespace Kova {
namespace {

using namespace AudioTest;
using KovaTest::ScopedEnv;

std::vector<int16_t> Render(int frames)
{
    // Two values per stereo frame. The zero fill is what the caller gets back if AudioRender
    // returns early because no engine is started.
    std::vector<int16_t> out(size_t(frames) * 2);
    AudioRender(out.data(), frames);
    return out;
}

// The amplitude is 10000, which the peak checks below refer to. The WAV bytes die on return, so a
// sample played later must not depend on them. max caps the channels the sample can hand out at
// once.
AudioSample LoadSine(double hz, int frames, int channels = 1, int rate = kRate, int max = 1000)
{
    std::vector<uint8_t> wav = MakeWav(Sine(hz, rate, channels, frames, 10000), rate, channels);
    return AudioSampleLoad(wav.data(), uint32_t(wav.size()), max);
}

class AudioLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mode is read by later AudioInit calls, so it has to be set first.
        AudioSetDeviceless(true);
        ASSERT_TRUE(AudioInit(kRate, 2000));
    }
    void TearDown() override
    {
        // The engine goes first, then the mode is reset, so that tests outside the fixture can
        // open a real SDL device.
        AudioFree();
        AudioSetDeviceless(false);
    }
};

TEST_F(AudioLibraryTest, SamplePlaysOnceAtItsLevelAndStops)
{
    AudioSample sample = LoadSine(441, 4410);
    ASSERT_NE(sample, 0u);
    AudioSampleInfo info;
    ASSERT_TRUE(AudioSampleGetInfo(sample, info));
    // Lengths are in bytes: 4410 mono frames of 2 bytes each.
    EXPECT_EQ(info.mLength, 4410u * 2);
    EXPECT_EQ(info.mChannels, 1);
    EXPECT_EQ(info.mBits, 16);
    AudioChannel channel = AudioSampleGetChannel(sample);
    ASSERT_TRUE(AudioChannelPlay(channel, true));
    EXPECT_EQ(AudioChannelIsActive(channel), ChannelState::Playing);
    // Twice the length of the sample, so the second half shows the silence after its end.
    std::vector<int16_t> out = Render(8820);
    EXPECT_NEAR(Peak(out, 0, 4410), 10000, 2);
    EXPECT_EQ(out[1], out[0]); // mono goes to both sides
    EXPECT_EQ(Peak(out, 4410, 8820), 0);
    // A period is 100 frames, so the sign changes every 50 frames. The last change in the window
    // is at frame 4400, and 4400 / 50 = 88.
    EXPECT_EQ(ZeroCrossings(out, 0, 4410), 88); // 44.1 periods of 441 Hz
    EXPECT_EQ(AudioChannelIsActive(channel), ChannelState::Stopped);
}

TEST_F(AudioLibraryTest, LoopingSampleRepeatsUntilStopped)
{
    // 1000 frames are exactly ten periods, so the end joins the start without a jump and the 10000
    // frames rendered below hold ten passes.
    AudioSample sample = LoadSine(441, 1000);
    AudioChannel channel = AudioSampleGetChannel(sample);
    AudioChannelSetLoop(channel, true);
    AudioChannelPlay(channel, true);
    std::vector<int16_t> out = Render(10000);
    // Each window of 500 frames holds five periods, so a gap of that size at a loop join would
    // show as a missing crest.
    for (size_t from = 0; from < 10000; from += 500)
        EXPECT_GT(Peak(out, from, from + 500), 9000) << from;
    EXPECT_EQ(AudioChannelIsActive(channel), ChannelState::Playing);
    AudioChannelStop(channel);
    EXPECT_EQ(Peak(Render(1000), 0, 1000), 0);
}

TEST_F(AudioLibraryTest, OctaveUpDoublesZeroCrossingsAndHalvesLength)
{
    AudioSample sample = LoadSine(441, 8820);
    AudioChannel channel = AudioSampleGetChannel(sample);
    // The attribute is a playback rate in Hz. Twice the sample's own rate takes two source frames
    // per output frame, so 8820 frames last for 4410.
    AudioChannelSetAttribute(channel, AudioAttribute::Frequency, float(kRate * 2));
    AudioChannelPlay(channel, true);
    std::vector<int16_t> out = Render(8820);
    EXPECT_NEAR(ZeroCrossings(out, 0, 4410), 2 * 88, 1);
    EXPECT_GT(Peak(out, 4300, 4400), 9000);
    // Starts one frame after the computed end at 4410, leaving room for the last interpolated
    // frame.
    EXPECT_EQ(Peak(out, 4411, 8820), 0);
}

TEST_F(AudioLibraryTest, VolumeScalesAndSamplesAtOtherRatesAreResampled)
{
    // 2205 frames at 22050 Hz last 0.1 s, which is 4410 frames of output. Pitch and duration must
    // survive the conversion, so the crossings are again 88.
    AudioSample sample = LoadSine(441, 2205, 2, 22050);
    AudioChannel channel = AudioSampleGetChannel(sample);
    AudioChannelSetAttribute(channel, AudioAttribute::Volume, 0.5f);
    float volume = 0;
    ASSERT_TRUE(AudioChannelGetAttribute(channel, AudioAttribute::Volume, volume));
    // An exact comparison works because 0.5 has an exact float representation.
    EXPECT_EQ(volume, 0.5f);
    AudioChannelPlay(channel, true);
    std::vector<int16_t> out = Render(6000);
    EXPECT_NEAR(Peak(out, 0, 4410), 5000, 20); // interpolation may miss the crest slightly
    EXPECT_EQ(ZeroCrossings(out, 0, 4410), 88);
    EXPECT_EQ(Peak(out, 4411, 6000), 0);
}

TEST_F(AudioLibraryTest, PauseResumesWhereItWasAndRestartRewinds)
{
    AudioSample sample = LoadSine(441, 4410);
    AudioChannel channel = AudioSampleGetChannel(sample);
    AudioChannelPlay(channel, true);
    Render(1000);
    AudioChannelPause(channel);
    EXPECT_EQ(AudioChannelIsActive(channel), ChannelState::Paused);
    // 1000 mono frames of 2 bytes were played. The position counts source bytes, not output
    // frames.
    EXPECT_EQ(AudioChannelGetPosition(channel), 2000u);
    EXPECT_EQ(Peak(Render(500), 0, 500), 0);
    // With false the channel goes on from its position, so another 1000 frames bring it to 4000
    // bytes. With true, below, it starts again at 0.
    AudioChannelPlay(channel, false);
    Render(1000);
    EXPECT_EQ(AudioChannelGetPosition(channel), 4000u);
    AudioChannelPlay(channel, true);
    EXPECT_EQ(AudioChannelGetPosition(channel), 0u);
}

TEST_F(AudioLibraryTest, GlobalPauseSilencesAndHoldsPositions)
{
    AudioSample sample = LoadSine(441, 4410);
    AudioChannel channel = AudioSampleGetChannel(sample);
    AudioChannelPlay(channel, true);
    Render(100);
    AudioPause();
    EXPECT_EQ(Peak(Render(1000), 0, 1000), 0);
    // Only the 100 frames rendered before the pause count; the 1000 pulled during it move nothing.
    EXPECT_EQ(AudioChannelGetPosition(channel), 200u);
    AudioStart();
    EXPECT_GT(Peak(Render(1000), 0, 1000), 9000);
}

TEST_F(AudioLibraryTest, ChannelsPerSampleAreCappedAndStaleHandlesRefused)
{
    // The last argument allows two channels, so the third request below gets the null handle 0.
    AudioSample sample = LoadSine(441, 100, 1, kRate, 2);
    AudioChannel a = AudioSampleGetChannel(sample);
    AudioChannel b = AudioSampleGetChannel(sample);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_EQ(AudioSampleGetChannel(sample), 0u);
    EXPECT_TRUE(AudioChannelFree(a));
    EXPECT_FALSE(AudioChannelPlay(a, true));
    // Freeing a channel makes room under the cap again. The new handle has to differ from the
    // freed one, or a caller still holding the old value would control someone else's sound.
    AudioChannel c = AudioSampleGetChannel(sample);
    EXPECT_NE(c, 0u);
    EXPECT_NE(c, a);
    EXPECT_TRUE(AudioSampleFree(sample));
    // Freeing a sample also ends the channels made from it, so their handles are refused from then
    // on.
    EXPECT_FALSE(AudioChannelPlay(c, true));
    EXPECT_FALSE(AudioSampleFree(sample));
    AudioSampleInfo info;
    EXPECT_FALSE(AudioSampleGetInfo(sample, info));
    EXPECT_EQ(AudioSampleGetChannel(0), 0u);
    // An unknown handle reports Stopped, the same answer as for a sound that has ended.
    EXPECT_EQ(AudioChannelIsActive(0xFFFFFFFFu), ChannelState::Stopped);
}

TEST_F(AudioLibraryTest, SampleDataIsTheDecodedLittleEndianPcm)
{
    std::vector<int16_t> pcm{1, -2, 300, -32768};
    std::vector<uint8_t> wav = MakeWav(pcm, 8000, 2);
    AudioSample sample = AudioSampleLoad(wav.data(), uint32_t(wav.size()), 1);
    // AudioSampleGetData is given no buffer size, so the caller must provide room for the whole
    // sound: four values of 2 bytes here.
    std::vector<uint8_t> data(8);
    ASSERT_TRUE(AudioSampleGetData(sample, data.data()));
    // MakeWav puts the data last, so the final 8 bytes of the file are the samples themselves.
    EXPECT_EQ(data, std::vector<uint8_t>(wav.end() - 8, wav.end()));
    // 20 bytes end right after the size field of the fmt chunk, before any of the format itself.
    EXPECT_EQ(AudioSampleLoad(wav.data(), 20, 1), 0u);
}

TEST_F(AudioLibraryTest, OggSampleFromFileMatchesItsSource)
{
    // The process id keeps test processes running side by side from writing the same file.
    std::string path = testing::TempDir() + "kova_audio_sample_" + std::to_string(getpid()) + ".ogg";
    ASSERT_TRUE(WriteFile(path, MakeOgg(Sine(882, kRate, 1, 4410, 12000), kRate, 1)));
    AudioSample sample = AudioSampleLoadFile(path, 10);
    ASSERT_NE(sample, 0u);
    AudioChannel channel = AudioSampleGetChannel(sample);
    AudioChannelPlay(channel, true);
    std::vector<int16_t> out = Render(5000);
    // Vorbis is lossy, so the level gets a tolerance of a tenth where the WAV tests allow 2.
    EXPECT_NEAR(Peak(out, 0, 4410), 12000, 1200);
    // At 882 Hz a period is 50 frames. The window of 4210 frames leaves out both edges and holds
    // 84.2 periods, with two sign changes in each.
    EXPECT_NEAR(ZeroCrossings(out, 100, 4310), 2 * 84, 2);
    EXPECT_EQ(Peak(out, 4411, 5000), 0);
    EXPECT_EQ(AudioSampleLoadFile(path + ".missing", 10), 0u);
    std::remove(path.c_str());
}

// The decoded bytes of a loaded sample.
std::vector<uint8_t> SampleData(AudioSample sample)
{
    // A load that failed gives handle 0 and so an empty result here, which is why the callers
    // check for emptiness before they compare.
    AudioSampleInfo info;
    if (!AudioSampleGetInfo(sample, info))
        return {};
    std::vector<uint8_t> data(info.mLength);
    return AudioSampleGetData(sample, data.data()) ? data : std::vector<uint8_t>{};
}

TEST_F(AudioLibraryTest, KeptOggDecodesGiveTheSameSoundAndOtherBytesDecodeAnew)
{
    const std::vector<uint8_t> low = MakeOgg(Sine(441, kRate, 1, 2205, 9000), kRate, 1);
    const std::vector<uint8_t> high = MakeOgg(Sine(882, kRate, 1, 2205, 9000), kRate, 1);
    // Decoded while keeping is still off, so this is the reference that the kept results are held
    // against.
    const std::vector<uint8_t> fresh = SampleData(AudioSampleLoad(low.data(), uint32_t(low.size()), 1));
    ASSERT_FALSE(fresh.empty());
    gKeepDecodedSounds = true;
    // Two loads with keeping on: the first may have to decode, the second can be served from what
    // was kept. Both must equal the reference.
    for (int load = 0; load < 2; ++load)
        EXPECT_EQ(SampleData(AudioSampleLoad(low.data(), uint32_t(low.size()), 1)), fresh) << load;
    // Same rate and frame count as the first sound but different bytes. A lookup that went by size
    // or format alone would return the wrong one.
    const std::vector<uint8_t> other = SampleData(AudioSampleLoad(high.data(), uint32_t(high.size()), 1));
    EXPECT_FALSE(other.empty());
    EXPECT_NE(other, fresh);
    // Damaged bytes are refused as before, kept or not.
    std::vector<uint8_t> damaged(low.begin(), low.begin() + 60);
    // 60 bytes hold the first Ogg page of 58 bytes and the first two bytes of the next, so the
    // remaining Vorbis headers are absent.
    EXPECT_EQ(AudioSampleLoad(damaged.data(), uint32_t(damaged.size()), 1), 0u);
    // The flag is global and would otherwise carry over into the tests that follow.
    gKeepDecodedSounds = false;
}

// A stream read through the four callbacks from a memory block.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    // Points outside the object, because closing deletes the object and the test still has to read
    // the result. May be null.
    bool* closed = nullptr;
};

// The callbacks stand in the order close, length, read, seek. Whoever receives a MemoryFile with
// them owns it and must close it exactly once, also when opening fails, since close deletes it.
const AudioFileProcs kMemoryProcs{[](void* user) {
                                      auto* f = static_cast<MemoryFile*>(user);
                                      if (f->closed)
                                          *f->closed = true;
                                      delete f;
                                  },
                                  [](void* user) -> uint64_t { return static_cast<MemoryFile*>(user)->bytes.size(); },
                                  [](void* buffer, uint32_t length, void* user) -> uint32_t {
                                      auto* f = static_cast<MemoryFile*>(user);
                                      // Reads are cut at the end of the block: with 10 bytes and
                                      // pos at 4, a request for 100 gives 6, and the next one
                                      // gives 0.
                                      size_t n = std::min<size_t>(length, f->bytes.size() - f->pos);
                                      // An empty vector may have a null data pointer, which memcpy
                                      // must not get even for zero bytes.
                                      if (n > 0)
                                          std::memcpy(buffer, f->bytes.data() + f->pos, n);
                                      f->pos += n;
                                      return uint32_t(n);
                                  },
                                  [](uint64_t offset, void* user) {
                                      auto* f = static_cast<MemoryFile*>(user);
                                      // Seeking to the very end is allowed, beyond it is not. This
                                      // keeps pos at or below the size, so the subtraction in the
                                      // read callback cannot wrap.
                                      if (offset > f->bytes.size())
                                          return false;
                                      f->pos = size_t(offset);
                                      return true;
                                  }};

// The end callback is a lambda without captures, so its count has to live outside the test. Being
// atomic, it holds whichever thread makes the call.
std::atomic<int> gEnds{0};

// Opens a stereo 441 Hz Ogg of amplitude 8000 as a stream. The stream takes over the MemoryFile;
// closed, if given, must outlive the stream.
AudioChannel OpenSong(int frames, int rate, bool* closed = nullptr)
{
    auto* file = new MemoryFile{MakeOgg(Sine(441, rate, 2, frames, 8000), rate, 2), 0, closed};
    return AudioStreamCreateFileUser(kMemoryProcs, file);
}

TEST_F(AudioLibraryTest, StreamPlaysToItsEndAndNotifiesOnce)
{
    bool closed = false;
    AudioChannel song = OpenSong(22050, kRate, &closed);
    ASSERT_NE(song, 0u);
    // Stream lengths are in decoded bytes, 4 for each stereo frame of 16-bit values.
    EXPECT_EQ(AudioChannelGetLength(song), 22050u * 4);
    gEnds = 0;
    AudioChannelSetEndSync(
        song, [](void*) { ++gEnds; }, nullptr);
    AudioChannelPlay(song, true);
    std::vector<int16_t> out = Render(30000);
    EXPECT_NEAR(Peak(out, 0, 22050), 8000, 800);
    EXPECT_EQ(Peak(out, 22050, 30000), 0);
    EXPECT_EQ(gEnds.load(), 1);
    EXPECT_EQ(AudioChannelIsActive(song), ChannelState::Stopped);
    // A stream that ran out stays at its end and does not rewind by itself.
    EXPECT_EQ(AudioChannelGetPosition(song), 22050u * 4);
    // Mixing on after the end must not report it a second time.
    Render(1000);
    EXPECT_EQ(gEnds.load(), 1);
    EXPECT_TRUE(AudioChannelFree(song));
    EXPECT_TRUE(closed);
}

TEST_F(AudioLibraryTest, StreamSeeksLoopsAndFollowsTheStreamVolume)
{
    AudioChannel song = OpenSong(44100, 22050); // resampled to the output rate
    ASSERT_NE(song, 0u);
    EXPECT_EQ(AudioChannelGetLength(song), 44100u * 4);
    AudioChannelSetLoop(song, true);
    AudioChannelPlay(song, true);
    // Positions are bytes at the source rate: 2205 frames at 22050 Hz are 0.1 s, so the loop join
    // comes at output frame 4410.
    AudioChannelSetPosition(song, 44100u * 4 - 4 * 2205); // 0.1 s before the end
    std::vector<int16_t> out = Render(44100);
    EXPECT_GT(Peak(out, 4000, 5000), 7000); // looped around
    EXPECT_EQ(AudioChannelIsActive(song), ChannelState::Playing);
    // 44100 output frames use up 22050 source frames. The first 2205 reach the end, and the other
    // 19845 count from the start. The tolerance is two frames of 4 bytes.
    EXPECT_NEAR(double(AudioChannelGetPosition(song)), 4.0 * (22050 - 2205), 8.0);
    // The stream volume runs to 10000 for full level, so 5000 halves the amplitude of 8000.
    AudioSetStreamVolume(5000);
    EXPECT_NEAR(Peak(Render(4410), 0, 4410), 4000, 400);
    AudioSetStreamVolume(0);
    EXPECT_EQ(Peak(Render(4410), 0, 4410), 0);
    AudioChannelStop(song);
    uint64_t stoppedAt = AudioChannelGetPosition(song);
    AudioSetStreamVolume(10000);
    // Starting without a restart after a stop goes on from the stopped position.
    AudioChannelPlay(song, false);
    Render(2205);
    // 2205 output frames are 1102.5 source frames of 4 bytes, which is 2205 * 2 bytes.
    EXPECT_NEAR(double(AudioChannelGetPosition(song)), double(stoppedAt + 2205 * 2), 8.0);
}

TEST_F(AudioLibraryTest, DamagedStreamIsRefusedAndItsFileClosed)
{
    bool closed = false;
    auto* file = new MemoryFile{std::vector<uint8_t>(500, 'x'), 0, &closed};
    EXPECT_EQ(AudioStreamCreateFileUser(kMemoryProcs, file), 0u);
    // The caller has given up the file even though it got no stream, so the library must close it.
    EXPECT_TRUE(closed);
    EXPECT_EQ(AudioStreamCreateFile("/nonexistent/song.ogg"), 0u);
}

TEST(AudioLibrary, NotStartedEverythingFailsQuietly)
{
    // Makes sure no engine is left, and shows that freeing a library that is not started does no
    // harm.
    AudioFree();
    EXPECT_FALSE(AudioStarted());
    std::vector<uint8_t> wav = MakeWav(Sine(441, kRate, 1, 100, 1000), kRate, 1);
    EXPECT_EQ(AudioSampleLoad(wav.data(), uint32_t(wav.size()), 10), 0u);
    bool closed = false;
    EXPECT_EQ(AudioStreamCreateFileUser(kMemoryProcs, new MemoryFile{{}, 0, &closed}), 0u);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(AudioChannelPlay(1, true));
    AudioPause();
    AudioSetStreamVolume(100);
    int16_t out[4] = {1, 1, 1, 1};
    // Without an engine this returns before it touches the buffer.
    AudioRender(out, 2);
}

// The stereo frames the disk driver has written so far, and the first one
// that is not silent (the device may run silent until the sample starts).
std::vector<int16_t> ReadDiskOutput(const std::string& path, size_t& start)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
    // The driver may be in the middle of a write, so a partial frame at the end is dropped: 10
    // bytes give two whole frames, or four values.
    std::vector<int16_t> out(raw.size() / 4 * 2);
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    start = 0;
    // Looks at the left value only. The sine itself begins with a 0, so start lands on its second
    // frame. If everything is silent, start equals the frame count.
    while (start < out.size() / 2 && out[start * 2] == 0)
        ++start;
    return out;
}

TEST(AudioLibrary, DiskDeviceReceivesTheMix)
{
    std::string path = testing::TempDir() + "kova_audio_disk_" + std::to_string(getpid()) + ".raw";
    std::vector<int16_t> out;
    size_t start = 0;
    {
        // SDL picks its driver and output file from these variables when the device is opened, so
        // they have to be set before AudioInit.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path);
        ASSERT_TRUE(AudioInit(kRate, 2000));
        EXPECT_FALSE(AudioInit(kRate, 2000)); // already started
        AudioSample sample = LoadSine(441, kRate * 4);
        AudioChannelPlay(AudioSampleGetChannel(sample), true);
        // The driver writes in real time: wait for a tenth of a second of the
        // sine, however long a loaded machine takes to get there.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The whole file is read again on each pass because the start can only be found once sound
        // has arrived. While all is silent, start equals the frame count and the loop goes on
        // until the deadline.
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            out = ReadDiskOutput(path, start);
        } while (out.size() / 2 <= start + 4410 && std::chrono::steady_clock::now() < deadline);
        AudioFree();
    }
    // Reaching the deadline without enough sound fails here, before the measurements read past the
    // end of the snapshot.
    ASSERT_GT(out.size() / 2, start + 4410);
    EXPECT_NEAR(Peak(out, start, start + 4410), 10000, 2);
    EXPECT_NEAR(ZeroCrossings(out, start, start + 4410), 88, 1);
    std::remove(path.c_str());
}

// A program that ends without AudioFree destroys the started engine with the
// other globals; its feeder thread is stopped, not left to end the program.
TEST(AudioLibraryDeathTest, ProgramEndingWithoutAudioFreeExitsNormally)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // The statement runs in a child process. Exit code 2 tells a failed start apart from a crash
    // during the destructors, which std::exit runs for globals.
    EXPECT_EXIT(
        {
            if (!AudioInit(kRate, 2000))
                std::exit(2);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(AudioLibrary, MissingDeviceDoesNotStart)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_FALSE(AudioInit(kRate, 2000));
    EXPECT_FALSE(AudioStarted());
    // With no engine started, loading is refused as well.
    EXPECT_EQ(LoadSine(441, 100), 0u);
}

} // namespace
} // namespace Kova

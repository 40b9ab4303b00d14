/*
 * Drives a Bass24SoundManager through loading, caching, playback and shutdown, using short sine
 * waves written into the fixture's folder. Sounds are registered by id or by path. The results are
 * then read back from the manager's id table, from the cache file on disk and from the samples
 * that Pull renders. A cached WAV is matched to its source by file time, so the cache tests set
 * those times by hand before they load. The fixture creates the manager after its base class is
 * set up and destroys it before the base class is torn down.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "AudioFixture.h"
#include "KovaAppFramework/audio/Bass24SoundManager.h"
#include "KovaAppFramework/audio/SoundAppLink.h"

namespace Kova {
namespace {

using namespace AudioTest;

// Returns the file's bytes unchanged, thanks to binary mode. A file that cannot be opened gives an
// empty vector, so a missing cache shows up as a size mismatch in the caller.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Gives each test its own manager. A test may reset mManager and build another one, as the cache
// test does to imitate a second run of the program.
class SoundManagerTest : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        mManager = std::make_unique<Bass24SoundManager>();
        ASSERT_TRUE(mManager->Initialized());
    }
    void TearDown() override
    {
        // The manager has to go while the base fixture is still up. After a test that already
        // reset it, this does nothing.
        mManager.reset();
        // The flag is global, so a test that turned deferral on would otherwise change how later
        // tests load their sounds.
        gSoundDeferredLoading = false;
        AudioFixture::TearDown();
    }
    // Writes a short sine as sounds/<name>, WAV or OGG by the extension.
    std::string WriteSound(const std::string& name, int frames = 4410, int rate = kRate)
    {
        std::vector<int16_t> pcm = Sine(441, rate, 1, frames, 10000);
        // The size check keeps the subtraction from wrapping on names shorter than the extension.
        // Anything that does not end in ".ogg" is written as WAV.
        bool ogg = name.size() > 4 && name.substr(name.size() - 4) == ".ogg";
        std::string path = mDir + "sounds/" + name;
        // EXPECT is used because ASSERT cannot return from a function that has a result. A failed
        // write is recorded and the test goes on.
        EXPECT_TRUE(WriteFile(path, ogg ? MakeOgg(pcm, rate, 1) : MakeWav(pcm, rate, 1)));
        return path;
    }
    // Indexes the table without a range check of its own, so pass ids from 0 to 255 here.
    DefSoundInfo* Info(int id) { return mManager->mSounds[size_t(id)]; }
    // An unchecked downcast, needed to reach mChannel. It is valid because the instances come from
    // a Bass24SoundManager.
    static Bass24SoundInstance* Bass(SoundInstance* instance) { return static_cast<Bass24SoundInstance*>(instance); }

    std::unique_ptr<Bass24SoundManager> mManager;
};

TEST_F(SoundManagerTest, OggWithoutExtensionIsCachedAsWavAndTheCacheIsUsedNextRun)
{
    WriteSound("ping.ogg");
    std::string base = mDir + "sounds/ping";
    ASSERT_TRUE(SetFileTime(base + ".ogg", 1500000000));
    // The cache path is computed from the name without its extension, the same form that LoadSound
    // is given below.
    std::string cache = DefSoundManager::CachePathFor(base);
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    ASSERT_EQ(cache.rfind(GetCacheFolder(), 0), 0u);

    ASSERT_TRUE(mManager->LoadSound(3, base));
    EXPECT_TRUE(Info(3)->mLoaded);
    EXPECT_EQ(Info(3)->mFilePath, cache);
    // The cache file takes over its source's time. That equality is what marks it as current on a
    // later load.
    EXPECT_EQ(GetFileTime(cache), 1500000000);

    // The header is the one this cache has always had.
    std::vector<uint8_t> bytes = ReadAll(cache);
    // 4410 mono frames of two bytes each make 8820 bytes of samples, and the 44-byte header brings
    // the file to 8864.
    ASSERT_EQ(bytes.size(), 44u + 4410 * 2);
    const uint8_t header[44] = {'R',  'I', 'F', 'F', 0x98, 0x22, 0,   0,   'W', 'A',  'V',  'E',  'f', 'm',  't',
                                ' ',  16,  0,   0,   0,    1,    0,   1,   0,   0x44, 0xAC, 0,    0,   0x88, 0x58,
                                0x01, 0,   2,   0,   16,   0,    'd', 'a', 't', 'a',  0x74, 0x22, 0,   0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 44), std::vector<uint8_t>(header, header + 44));

    // The next run loads the cached WAV: spoil the source to prove it.
    mManager.reset();
    ASSERT_TRUE(WriteFile(base + ".ogg", std::vector<uint8_t>(100, 'x')));
    // Rewriting the source changed its time. Without setting it back, the cache would count as
    // stale and the manager would try to decode the spoiled file.
    ASSERT_TRUE(SetFileTime(base + ".ogg", 1500000000));
    mManager = std::make_unique<Bass24SoundManager>();
    ASSERT_TRUE(mManager->LoadSound(3, base));
    EXPECT_EQ(Info(3)->mFilePath, cache);
    EXPECT_EQ(Info(3)->GetByteSize(), 4410 * 2);
}

// A cache whose time differs from the source's is rebuilt, even when the cache is the newer of the
// two.
TEST_F(SoundManagerTest, CacheWithAnotherTimeIsRewritten)
{
    std::string source = WriteSound("tone.ogg");
    ASSERT_TRUE(SetFileTime(source, 1500000000));
    std::string cache = DefSoundManager::CachePathFor(mDir + "sounds/tone");
    ASSERT_TRUE(mManager->LoadSound(1, source));
    // A valid but shorter WAV takes the cache's place. If it were used, the sound would hold 10 *
    // 2 = 20 bytes instead of 8820.
    ASSERT_TRUE(WriteFile(cache, MakeWav(Sine(441, kRate, 1, 10, 1), kRate, 1)));
    // One second later than the source, which shows that times are compared for equality and not
    // for "at least as new".
    ASSERT_TRUE(SetFileTime(cache, 1500000001));
    ASSERT_TRUE(mManager->LoadSound(1, source));
    EXPECT_EQ(Info(1)->GetByteSize(), 4410 * 2);
    EXPECT_EQ(GetFileTime(cache), 1500000000);
    EXPECT_EQ(ReadAll(cache).size(), 44u + 4410 * 2);
}

TEST_F(SoundManagerTest, CachePathStaysInsideTheCacheFolder)
{
    // Dot segments are dropped, not resolved: "sounds/../../x" keeps its "sounds" and becomes
    // "sounds/x.wav". A leading slash is dropped too, and a backslash separates folders just as a
    // slash does.
    const std::pair<std::string, std::string> cases[] = {
        {"sounds/click", "sounds/click.wav"}, {"../../etc/passwd", "etc/passwd.wav"},
        {"sounds/../../x", "sounds/x.wav"},   {"/abs/sounds/a", "abs/sounds/a.wav"},
        {"sounds\\..\\.\\b", "sounds/b.wav"},
    };
    for (const auto& [base, relative] : cases)
        EXPECT_EQ(DefSoundManager::CachePathFor(base), GetCacheFolder() + relative);

    // A source reached through ".." still caches below the cache folder.
    std::string source = WriteSound("up.ogg");
    std::string dotted = mDir + "sounds/../sounds/up";
    ASSERT_TRUE(mManager->LoadSound(2, dotted));
    EXPECT_EQ(Info(2)->mFilePath.rfind(GetCacheFolder(), 0), 0u);
    EXPECT_EQ(Info(2)->mFilePath.find(".."), std::string::npos);
}

// The cache is a convenience: when it cannot be written, the load still succeeds and mFilePath
// names the source instead of a cache file.
TEST_F(SoundManagerTest, UnwritableCacheStillPlaysFromTheSource)
{
    std::string source = WriteSound("blocked.ogg");
    ASSERT_TRUE(WriteFile(mDir + "cache", {})); // a file where the cache folder should be
    ASSERT_TRUE(mManager->LoadSound(4, source));
    EXPECT_TRUE(Info(4)->mLoaded);
    EXPECT_EQ(Info(4)->mFilePath, source);
}

TEST_F(SoundManagerTest, DeferredWavIsDecodedOnFirstUse)
{
    // Must be set before LoadSound, which decides there whether to decode now or later.
    gSoundDeferredLoading = true;
    std::string source = WriteSound("later.wav");
    ASSERT_TRUE(mManager->LoadSound(5, mDir + "sounds/later"));
    EXPECT_FALSE(Info(5)->mLoaded);
    // The extension is already resolved although nothing has been decoded, so a deferred load
    // still finds its file at registration.
    EXPECT_EQ(Info(5)->mFilePath, source);
    EXPECT_EQ(mManager->GetSoundBytes(), 0);
    // Asking for an instance is the first use: it decodes the sound, and the byte count goes from
    // 0 to 8820.
    SoundInstance* instance = mManager->GetSoundInstance(5);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(Info(5)->mLoaded);
    EXPECT_EQ(mManager->GetSoundBytes(), 4410 * 2);
    // The manager's own switch wins over the global flag, which is still on here, so sound 6 is
    // decoded at once.
    mManager->mAllowDeferredLoad = false;
    ASSERT_TRUE(mManager->LoadSound(6, source));
    EXPECT_TRUE(Info(6)->mLoaded);
}

// Loading by path picks ids downwards from 255, while GetFreeSoundId searches from 0, so the two
// kinds of id stay apart until the table fills. A path that is already loaded returns its existing
// id and takes no new slot.
TEST_F(SoundManagerTest, LoadByPathHandsOutIdsFromTheTopAndReusesThem)
{
    std::string a = WriteSound("a.wav"), b = WriteSound("b.wav");
    EXPECT_EQ(mManager->LoadSound(a), 255);
    EXPECT_EQ(mManager->LoadSound(b), 254);
    EXPECT_EQ(mManager->LoadSound(a), 255);
    EXPECT_EQ(mManager->GetNumSounds(), 2);
    EXPECT_EQ(mManager->GetFreeSoundId(), 0);
}

TEST_F(SoundManagerTest, FailedLoadByPathFreesTheId)
{
    std::string missing = mDir + "sounds/missing";
    EXPECT_EQ(mManager->LoadSound(missing), -1);
    EXPECT_EQ(mManager->LoadSound(missing), -1); // not answered with a dead id
    EXPECT_EQ(mManager->GetNumSounds(), 0);
    // The name has to be cleared as well, because a path that is already registered is answered
    // with its existing id.
    EXPECT_TRUE(Info(255)->mName.empty());
    // This file exists but holds no valid WAV, so the failure comes from decoding and not from the
    // search for the file.
    ASSERT_TRUE(WriteFile(mDir + "sounds/broken.wav", std::vector<uint8_t>(64, 'x')));
    EXPECT_EQ(mManager->LoadSound(mDir + "sounds/broken.wav"), -1);
    EXPECT_EQ(mManager->GetNumSounds(), 0);
    // By id, a missing file keeps the name as before.
    EXPECT_FALSE(mManager->LoadSound(7, missing));
    EXPECT_EQ(Info(7)->mName, missing);
}

TEST_F(SoundManagerTest, IdsOutsideTheTableAreRefusedEverywhere)
{
    std::string source = WriteSound("ok.wav");
    // -1 and 256 lie just outside the two ends of the table; -256 and 1000 lie well beyond them.
    for (int id : {-1, -256, 256, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(mManager->LoadSound(id, source));
        EXPECT_FALSE(mManager->SetBaseVolume(id, 0.5));
        EXPECT_FALSE(mManager->SetBasePan(id, 5));
        EXPECT_EQ(mManager->GetSoundInstance(id), nullptr);
        // These three return nothing to check. The test is that they come back and leave the sound
        // count at 0.
        mManager->ReleaseSound(id);
        mManager->ReleaseAutoReleaseInstances(id);
        mManager->PreloadSound(id);
    }
    EXPECT_EQ(mManager->GetNumSounds(), 0);
}

// One sound can fill every channel slot. GetSoundInstance then returns null until a slot is given
// back by an instance that was played with auto-release and has ended.
TEST_F(SoundManagerTest, FullSlotsGiveNullUntilAnAutoReleaseInstanceFinishes)
{
    ASSERT_TRUE(mManager->LoadSound(0, WriteSound("short.wav", 441)));
    std::vector<SoundInstance*> held;
    for (int i = 0; i < DefSoundManager::kNumChannels; ++i) {
        SoundInstance* instance = mManager->GetSoundInstance(0);
        ASSERT_NE(instance, nullptr) << i;
        held.push_back(instance);
    }
    EXPECT_EQ(mManager->GetSoundInstance(0), nullptr);
    // The second argument of Play asks for auto-release. The other held instances are not played
    // and keep their slots.
    held[7]->Play(false, true);
    // 1000 frames run well past the end of the 441-frame sound, so instance 7 has finished.
    Pull(1000);
    SoundInstance* again = mManager->GetSoundInstance(0);
    ASSERT_NE(again, nullptr);
    // The new instance must land in slot 7, the one that was freed.
    EXPECT_EQ(mManager->mChannels[7], again);
}

TEST_F(SoundManagerTest, PauseResumesAndStopRestarts)
{
    ASSERT_TRUE(mManager->LoadSound(0, WriteSound("long.wav")));
    SoundInstance* instance = mManager->GetSoundInstance(0);
    AudioChannel channel = Bass(instance)->mChannel;
    instance->Play(false, false);
    Pull(1000);
    instance->Stop(false);
    EXPECT_FALSE(instance->IsPlaying());
    // Rendering goes on while the sound is paused. These 500 frames must not move its position.
    Pull(500);
    instance->Play(false, false);
    // The position counts bytes: 1000 frames of 16-bit mono give 2000.
    EXPECT_EQ(AudioChannelGetPosition(channel), 2000u);
    EXPECT_TRUE(instance->IsPlaying());
    // Passing true rewinds, so the next Play starts at 0, whereas Stop(false) kept the place.
    instance->Stop(true);
    instance->Play(false, false);
    EXPECT_EQ(AudioChannelGetPosition(channel), 0u);
}

TEST_F(SoundManagerTest, PitchVolumeAndPan)
{
    ASSERT_TRUE(mManager->LoadSound(0, WriteSound("pitch.wav", 4410, 22050)));
    ASSERT_TRUE(mManager->SetBaseVolume(0, 0.5));
    SoundInstance* instance = mManager->GetSoundInstance(0);
    AudioChannel channel = Bass(instance)->mChannel;
    float value = 0;
    // The factor is 2^(semitones / 12) on the sound's own 22050 Hz. It does not build on the
    // previous pitch: -12 after +12 gives 11025, not 22050.
    const std::pair<double, float> pitches[] = {{12, 44100.0f}, {-12, 11025.0f}, {0, 22050.0f}};
    for (auto [semitones, hz] : pitches) {
        instance->AdjustPitch(semitones);
        ASSERT_TRUE(AudioChannelGetAttribute(channel, AudioAttribute::Frequency, value));
        EXPECT_NEAR(value, hz, hz * 1e-5) << semitones;
    }
    instance->SetVolume(0.5);
    mManager->SetVolume(0.8);
    ASSERT_TRUE(AudioChannelGetAttribute(channel, AudioAttribute::Volume, value));
    // Sound, instance and master volume multiply: 0.5 * 0.5 * 0.8 = 0.2. The master volume is set
    // last and still reaches the existing instance.
    EXPECT_FLOAT_EQ(value, 0.2f);

    // Pan is stored, not heard.
    instance->Play(false, false);
    std::vector<int16_t> centred = Pull(2000);
    instance->SetPan(-10000);
    EXPECT_EQ(static_cast<DefSoundInstance*>(instance)->mPan, -10000);
    instance->Play(false, false);
    // If pan reached the mix, the samples of this block would differ from the centred one.
    EXPECT_EQ(Pull(2000), centred);
}

TEST_F(SoundManagerTest, PitchedInstanceDoublesTheZeroCrossings)
{
    // An octave up reads the 8820 source frames at double speed, so they last 4410 output frames.
    ASSERT_TRUE(mManager->LoadSound(0, WriteSound("octave.ogg", 8820)));
    SoundInstance* plain = mManager->GetSoundInstance(0);
    plain->Play(false, true);
    int plainCrossings = ZeroCrossings(Pull(4410), 0, 4410);
    // The first sound has to stop, or it would be mixed into the block measured next.
    plain->Stop(true);
    SoundInstance* up = mManager->GetSoundInstance(0);
    up->AdjustPitch(12);
    up->Play(false, true);
    std::vector<int16_t> out = Pull(4500);
    EXPECT_NEAR(ZeroCrossings(out, 0, 4410), 2 * plainCrossings, 2);
    // The pull is longer than the pitched sound, so the tail after its end must be silent.
    EXPECT_EQ(Peak(out, 4411, 4500), 0);
    EXPECT_FALSE(up->IsPlaying());
}

TEST_F(SoundManagerTest, IdleSoundsCanBePurgedAndReloadOnUse)
{
    ASSERT_TRUE(mManager->LoadSound(0, WriteSound("idle.wav")));
    ASSERT_TRUE(mManager->LoadSound(1, WriteSound("busy.wav")));
    SoundInstance* busy = mManager->GetSoundInstance(1);
    // Looping keeps this sound in use, which is why only sound 0 is offered for purging.
    busy->Play(true, false);
    std::vector<SoundPurgeCandidate> list;
    mManager->CollectPurgeableSounds(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].mInfo, Info(0));
    // mPurge drops the decoded samples and returns the number of bytes freed, 4410 * 2 = 8820. The
    // registration stays, so the next GetSoundInstance can load the sound again.
    EXPECT_EQ(list[0].mPurge(), 4410 * 2);
    EXPECT_FALSE(Info(0)->mLoaded);
    EXPECT_NE(mManager->GetSoundInstance(0), nullptr);
    EXPECT_TRUE(Info(0)->mLoaded);
}

TEST_F(SoundManagerTest, SoundsComeFromThePakWithoutCopy)
{
    MemoryPak pak;
    pak.mFiles["paksounds/beep.ogg"] = MakeOgg(Sine(441, kRate, 1, 4410, 10000), kRate, 1);
    gPakInterface = &pak;
    ASSERT_TRUE(mManager->LoadSound(9, "paksounds/beep"));
    EXPECT_EQ(Info(9)->GetByteSize(), 4410 * 2);
    // For a sound from the pak, the cache takes the time the pak reports, the counterpart of a
    // source file's time.
    EXPECT_EQ(GetFileTime(DefSoundManager::CachePathFor("paksounds/beep")), pak.mTime);
}

TEST_F(SoundManagerTest, CopiesRegistrationsAndStopsKeepAutoRelease)
{
    std::string source = WriteSound("copy.wav");
    ASSERT_TRUE(mManager->LoadSound(12, source));
    Bass24SoundManager other;
    // Copies the registrations under the same ids. A null source is refused with false.
    EXPECT_TRUE(other.CopySoundsFrom(mManager.get()));
    EXPECT_EQ(other.mSounds[12]->mName, source);
    EXPECT_FALSE(other.CopySoundsFrom(nullptr));
    SoundInstance* instance = mManager->GetSoundInstance(12);
    instance->Play(true, true);
    mManager->StopAllSounds();
    EXPECT_FALSE(instance->IsPlaying());
    // Stopping must not clear the flag, or the instance would hold its slot for good.
    EXPECT_TRUE(instance->IsAutoRelease());
}

// Sets an environment variable for one scope.
struct ScopedDriver {
    explicit ScopedDriver(const char* value)
    {
        // The old value is copied into a string at once, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            mOld = old;
        setenv("SDL_AUDIODRIVER", value, 1);
    }
    ~ScopedDriver() { setenv("SDL_AUDIODRIVER", mOld.c_str(), 1); }
    // Restored by the destructor. If the variable was not set before, it is left as "dummy"
    // instead of being removed.
    std::string mOld = "dummy";
};

TEST_F(SoundManagerTest, FailingDeviceLeavesAnUninitialisedManager)
{
    mManager.reset();
    AudioSetDeviceless(false);
    // Declared before the manager, so that the constructor below already sees the driver name and
    // opening the device fails.
    ScopedDriver driver("no-such-driver");
    Bass24SoundManager failed;
    EXPECT_FALSE(failed.Initialized());
    // WriteSound runs first, so the file exists and the refusal comes from the uninitialised
    // manager. The next line relies on the same file.
    EXPECT_FALSE(failed.LoadSound(0, WriteSound("x.wav")));
    EXPECT_EQ(failed.LoadSound(mDir + "sounds/x.wav"), -1);
    EXPECT_EQ(failed.GetSoundInstance(0), nullptr);
    EXPECT_EQ(failed.GetSoundBytes(), 0);
    // Calls without a result must simply return on a manager that has no device.
    failed.SetVolume(0.5);
    failed.StopAllSounds();
}

} // namespace
} // namespace Kova

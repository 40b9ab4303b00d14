/*
 * Tests the music interface by stepping it by hand: Update moves the fades on by one step, and
 * Pull fetches the frames that would play next, whose peak shows the volume actually heard. The
 * fixture puts a long and a short song into an in-memory pak and loads them as songs 0 and 1. Byte
 * offsets count 4 per stereo frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioFixture.h"
#include "KovaAppFramework/audio/Bass24MusicInterface.h"

namespace Kova {
namespace {

using namespace AudioTest;
constexpr int kUpdateFrames = kRate / 100; // one update is 10 ms
// Amplitude of the songs. Expected peaks are this times the volume, with some slack for the lossy
// coding.
constexpr int kLevel = 8000;

class MusicTest : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        // Three seconds, longer than the fades below take. The other song lasts 0.2 s so that a
        // test can reach its end or its loop quickly.
        mPak.mFiles["music/long.ogg"] = MakeOgg(Sine(441, kRate, 2, kRate * 3, kLevel), kRate, 2);
        mPak.mFiles["music/short.ogg"] = MakeOgg(Sine(441, kRate, 2, kRate / 5, kLevel), kRate, 2);
        // Loading looks the songs up through this global, so it has to be set before LoadMusic.
        gPakInterface = &mPak;
        mMusic = std::make_unique<Bass24MusicInterface>();
        ASSERT_TRUE(mMusic->LoadMusic(0, "music/long.ogg"));
        ASSERT_TRUE(mMusic->LoadMusic(1, "music/short.ogg"));
    }
    void TearDown() override
    {
        // The songs go before the base fixture takes down what it set up for them.
        mMusic.reset();
        AudioFixture::TearDown();
    }
    // Runs one update and returns the peak of the 10 ms that follow it.
    int UpdateAndPeak()
    {
        mMusic->Update();
        return Peak(Pull(kUpdateFrames), 0, kUpdateFrames);
    }
    // Gives direct access to the song's state. The index must be that of a loaded song.
    DefMusicInfo* Song(int index) { return mMusic->mSongs[size_t(index)]; }

    // Declared before mMusic and therefore destroyed after it.
    MemoryPak mPak;
    std::unique_ptr<Bass24MusicInterface> mMusic;
};

// A fade of 0.01 per update: the level falls by a hundredth each 10 ms and is
// silent at the 100th update. The volume is accumulated in float, so it is a
// few millionths above 0 there and the song stops at the next update.
TEST_F(MusicTest, FadeOutFollowsItsScheduleAndStops)
{
    // The arguments are the song, a start offset in bytes, and whether to play once; false loops.
    mMusic->PlayMusic(0, 0, false);
    EXPECT_NEAR(Peak(Pull(kUpdateFrames), 0, kUpdateFrames), kLevel, kLevel * 0.05);
    mMusic->FadeOut(0, true, 0.01);
    for (int update = 1; update <= 99; ++update) {
        double volume = 1.0 - 0.01 * update;
        // At update 50 the volume is 0.5, so 4000 is expected, give or take 240. The fixed 40
        // keeps the tolerance usable when the level is near 0.
        ASSERT_NEAR(UpdateAndPeak(), kLevel * volume, kLevel * volume * 0.05 + 40) << update;
    }
    EXPECT_EQ(UpdateAndPeak(), 0);
    EXPECT_LT(Song(0)->mVolume, 1e-5f);
    EXPECT_TRUE(mMusic->IsPlaying(0));
    mMusic->Update();
    EXPECT_EQ(Song(0)->mVolume, 0.0f);
    EXPECT_FALSE(mMusic->IsPlaying(0));
}

TEST_F(MusicTest, FadeOutOfASilentSongSetsNoFade)
{
    // The song was never played and its volume is 0, so there is nothing to fade, yet the wish to
    // stop is still recorded.
    mMusic->FadeOut(0, true, 0.01);
    EXPECT_EQ(Song(0)->mFadeStep, 0.0f);
    EXPECT_TRUE(Song(0)->mStopWhenFaded);
}

TEST_F(MusicTest, FadeInRisesFromSilenceAndStopsAtTheMaximum)
{
    mMusic->SetSongMaxVolume(0, 0.5);
    mMusic->FadeIn(0, 0, 0.1, false);
    // The song runs from the start of the fade, but its volume stays 0 until the first update.
    EXPECT_EQ(Peak(Pull(kUpdateFrames), 0, kUpdateFrames), 0);
    EXPECT_NEAR(UpdateAndPeak(), kLevel * 0.1, kLevel * 0.01);
    // 0.5 is reached at the fifth update, and the rest must not go beyond it. The exact comparison
    // below needs the volume set to the maximum, not merely summed up to it.
    for (int i = 0; i < 10; ++i)
        UpdateAndPeak();
    EXPECT_EQ(Song(0)->mVolume, 0.5f);
    EXPECT_EQ(Song(0)->mFadeStep, 0.0f);
    EXPECT_NEAR(UpdateAndPeak(), kLevel * 0.5, kLevel * 0.03);
}

TEST_F(MusicTest, MaxVolumeLowersAPlayingSongAtOnce)
{
    mMusic->PlayMusic(0, 0, false);
    mMusic->SetSongVolume(0, 0.8);
    // No Update is called after this: the cap takes effect on its own. Playing the song again
    // starts at the cap too, not at full volume.
    mMusic->SetSongMaxVolume(0, 0.5);
    EXPECT_EQ(Song(0)->mVolume, 0.5f);
    EXPECT_NEAR(Peak(Pull(kUpdateFrames), 0, kUpdateFrames), kLevel * 0.5, kLevel * 0.03);
    mMusic->PlayMusic(0, 0, false);
    EXPECT_EQ(Song(0)->mVolume, 0.5f);
}

TEST_F(MusicTest, GlobalVolumeFadeIsLinearOverItsUpdates)
{
    mMusic->PlayMusic(0, 0, false);
    // From 1 to 0 in 50 updates is 0.02 each: 0.98 after the first and 0.5 after 25.
    mMusic->FadeGlobalVolume(0.0, 50);
    mMusic->Update();
    EXPECT_FLOAT_EQ(gMusicVolume, 0.98f);
    for (int update = 2; update <= 25; ++update)
        mMusic->Update();
    EXPECT_FLOAT_EQ(gMusicVolume, 0.5f);
    EXPECT_NEAR(Peak(Pull(kUpdateFrames), 0, kUpdateFrames), kLevel * 0.5, kLevel * 0.03);
    for (int update = 26; update <= 50; ++update)
        mMusic->Update();
    // Must be exactly 0, without a remainder from adding up floats.
    EXPECT_EQ(gMusicVolume, 0.0f);
    EXPECT_EQ(mMusic->mVolumeFadeUpdates, 0);
    EXPECT_EQ(Peak(Pull(kUpdateFrames), 0, kUpdateFrames), 0);
    // The scale multiplies the volume that is set: 0.5 * 0.5 = 0.25.
    mMusic->mVolumeScale = 0.5f;
    mMusic->SetVolume(0.5);
    EXPECT_FLOAT_EQ(gMusicVolume, 0.25f);
}

TEST_F(MusicTest, LoadingIsRefusedForTakenNegativeOrHugeIndexesAndMissingFiles)
{
    EXPECT_FALSE(mMusic->LoadMusic(0, "music/short.ogg"));
    EXPECT_FALSE(mMusic->LoadMusic(-1, "music/short.ogg"));
    // An index this large must be refused instead of growing the song list to hold it.
    EXPECT_FALSE(mMusic->LoadMusic(1 << 30, "music/short.ogg"));
    EXPECT_FALSE(mMusic->LoadMusic(5, "music/none.ogg"));
    // The refused load must not have replaced the song already at that index.
    EXPECT_EQ(Song(0)->mPath, "music/long.ogg");
    EXPECT_TRUE(mMusic->IsLoaded(1));
    EXPECT_FALSE(mMusic->IsLoaded(5));
    EXPECT_FALSE(mMusic->IsLoaded(-3));
    for (int index : {-1, 2, 99}) { // calls on missing songs do nothing
        mMusic->PlayMusic(index, 0, false);
        mMusic->FadeOut(index, true, 0.1);
        mMusic->SetSongVolume(index, 1);
        mMusic->SeekFromEnd(index, 10);
        mMusic->UnloadMusic(index);
        EXPECT_FALSE(mMusic->IsPlayingOrPaused(index));
    }
}

TEST_F(MusicTest, PausedSongIsPlayingOrPausedButNotPlaying)
{
    mMusic->PlayMusic(0, 0, false);
    mMusic->PauseMusic(0);
    EXPECT_FALSE(mMusic->IsPlaying(0));
    EXPECT_TRUE(mMusic->IsPlayingOrPaused(0));
    EXPECT_EQ(Peak(Pull(kUpdateFrames), 0, kUpdateFrames), 0);
    mMusic->ResumeAllMusic();
    EXPECT_TRUE(mMusic->IsPlaying(0));
    // Only songs that are playing get marked, so the matching call with false does not start song
    // 1, which was never played.
    mMusic->PauseAllForApp(true);
    EXPECT_TRUE(Song(0)->mPausedForApp);
    EXPECT_FALSE(Song(1)->mPausedForApp);
    mMusic->PauseAllForApp(false);
    EXPECT_TRUE(mMusic->IsPlaying(0));
    EXPECT_FALSE(mMusic->IsPlaying(1));
}

TEST_F(MusicTest, EndedFlagIsTakenOnceAfterASongEnds)
{
    EXPECT_FALSE(mMusic->TakeMusicEndedFlag());
    mMusic->PlayMusic(1, 0, true);
    // Half of the 0.2 s song, so no end yet. The next 0.2 s run past it.
    Pull(kRate / 10);
    EXPECT_FALSE(mMusic->TakeMusicEndedFlag());
    Pull(kRate / 5);
    EXPECT_FALSE(mMusic->IsPlaying(1));
    EXPECT_TRUE(mMusic->TakeMusicEndedFlag());
    // Taking the flag clears it.
    EXPECT_FALSE(mMusic->TakeMusicEndedFlag());
}

TEST_F(MusicTest, SeekFromEndLeavesThatManyBytes)
{
    mMusic->PlayMusic(0, 0, true);
    // 4410 stereo frames, or 0.1 s. The song plays once, so silence must follow them.
    mMusic->SeekFromEnd(0, 4 * 4410);
    std::vector<int16_t> out = Pull(6000);
    EXPECT_GT(Peak(out, 0, 4400), kLevel * 0.9);
    EXPECT_EQ(Peak(out, 4411, 6000), 0);
    EXPECT_TRUE(mMusic->TakeMusicEndedFlag());
}

// The jukebox's skip asks for a point a million bytes before the end; a
// shorter song has no such point and goes on from where it was.
TEST_F(MusicTest, SeekFromEndPastTheStartLeavesTheSongWhereItIs)
{
    mMusic->PlayMusic(1, 0, true); // 0.2 s, once
    Pull(kRate / 10);
    // The whole song is 8820 frames, or 35280 bytes, so this point would lie before its start.
    mMusic->SeekFromEnd(1, 1000000);
    std::vector<int16_t> out = Pull(kRate / 5);
    EXPECT_GT(Peak(out, 0, kRate / 20), kLevel * 0.9);
    // 0.1 s was left to play. Had the seek gone back to the start, the sound would last through
    // this window.
    EXPECT_EQ(Peak(out, kRate / 10 + 500, kRate / 5), 0);
}

TEST_F(MusicTest, LoopingSongKeepsPlayingAndOffsetsAreBytes)
{
    mMusic->PlayMusic(1, 4 * 4410, false); // 0.1 s into a 0.2 s song
    // The first pass has 0.1 s left, so the end of this half second can only sound if the song
    // loops.
    std::vector<int16_t> out = Pull(kRate / 2);
    EXPECT_GT(Peak(out, kRate / 2 - 1000, kRate / 2), kLevel * 0.9);
    EXPECT_TRUE(mMusic->IsPlaying(1));
    EXPECT_FALSE(mMusic->TakeMusicEndedFlag());
    mMusic->StopAllMusic();
    EXPECT_FALSE(mMusic->IsPlaying(1));
    EXPECT_EQ(Song(1)->mVolume, 0.0f);
}

TEST_F(MusicTest, WholeOutputPauseAndBackendPrefill)
{
    mMusic->PlayMusic(0, 0, false);
    mMusic->SetPaused(true);
    EXPECT_EQ(Peak(Pull(kUpdateFrames), 0, kUpdateFrames), 0);
    // Pausing the output leaves the state of each song alone, unlike PauseMusic.
    EXPECT_TRUE(mMusic->IsPlaying(0));
    mMusic->SetPaused(false);
    EXPECT_GT(Peak(Pull(kUpdateFrames), 0, kUpdateFrames), kLevel * 0.9);
    mMusic->UpdateBackend(true);
    mMusic->UpdateBackend(false);
    mMusic->SetSongAmplify(0, 0.5);
    float amplify = 0;
    ASSERT_TRUE(AudioChannelGetAttribute(static_cast<Bass24MusicInfo*>(Song(0))->mStream, AudioAttribute::ModuleAmplify,
                                         amplify));
    // The channel attribute is on a scale of 100, so an amplification of 0.5 arrives as 50.
    EXPECT_EQ(amplify, 50.0f);
}

TEST_F(MusicTest, SongsFromDiskAndCopiesOfAPlaylist)
{
    // This path is not in the in-memory pak, so the song has to come from the file system.
    std::string path = mDir + "disk.ogg";
    ASSERT_TRUE(WriteFile(path, MakeOgg(Sine(441, kRate, 1, 4410, kLevel), kRate, 1)));
    ASSERT_TRUE(mMusic->LoadMusic(3, path));
    mMusic->PlayMusic(3, 0, true);
    EXPECT_GT(Peak(Pull(4000), 0, 4000), kLevel * 0.9);
    Bass24MusicInterface copy;
    EXPECT_TRUE(copy.CopySongsFrom(mMusic.get()));
    EXPECT_TRUE(copy.IsLoaded(0) && copy.IsLoaded(1) && copy.IsLoaded(3));
    // Gaps in the numbering are kept: index 2 was never loaded, and song 3 does not move down.
    EXPECT_FALSE(copy.IsLoaded(2));
    // A plain MusicInterface has no songs of the kind to copy, so the call is refused.
    MusicInterface silent;
    EXPECT_FALSE(copy.CopySongsFrom(&silent));
    mMusic->UnloadMusic(3);
    EXPECT_FALSE(mMusic->IsLoaded(3));
    mMusic->UnloadAllMusic();
    EXPECT_TRUE(mMusic->mSongs.empty());
}

TEST(MusicInterface, FailingDeviceLoadsNothing)
{
    // Copied into a string at once, because the setenv below may invalidate the pointer from
    // getenv.
    std::string old = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The block destroys the interface before the driver variable is set back.
        Bass24MusicInterface music;
        EXPECT_FALSE(music.LoadMusic(0, "music/any.ogg"));
        music.PlayMusic(0, 0, false);
        music.Update();
        EXPECT_FALSE(music.TakeMusicEndedFlag());
    }
    setenv("SDL_AUDIODRIVER", old.c_str(), 1);
}

} // namespace
} // namespace Kova

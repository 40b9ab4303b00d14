/*
 * Checks how the audio control passes mutes, volumes and pauses on to a sound manager and a music
 * interface. Most tests hand it mocks through Init and count the calls that reach them. One gives
 * it a manager that fails to start, and the last plays a real sound file through the Bass manager,
 * pulling the output by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "KovaAppFramework/app/AudioControl.h"
#include "KovaAppFramework/audio/Bass24SoundManager.h"
#include "KovaAppFramework/audio/MusicInterface.h"

namespace Kova {
namespace {

using ::testing::_;
using ::testing::Return;

class MockSounds : public SoundManager {
public:
    MOCK_METHOD(bool, Initialized, (), (override));
    MOCK_METHOD(void, SetVolume, (double), (override));
    MOCK_METHOD(void, PauseAll, (bool), (override));
};

class MockMusic : public MusicInterface {
public:
    MOCK_METHOD(void, SetVolume, (double), (override));
    MOCK_METHOD(void, PauseAllMusic, (), (override));
    MOCK_METHOD(void, ResumeAllMusic, (), (override));
    MOCK_METHOD(void, StopAllMusic, (), (override));
    MOCK_METHOD(void, SetPaused, (bool), (override));
};

class AudioControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSounds = new ::testing::NiceMock<MockSounds>;
        mMusic = new ::testing::NiceMock<MockMusic>;
        // Must come before Init, which replaces a manager that reports it is not initialized; an
        // unset mock would answer false.
        ON_CALL(*mSounds, Initialized()).WillByDefault(Return(true));
        mControl.Init(mSounds, mMusic);
    }
    AudioControl mControl;
    MockSounds* mSounds;
    MockMusic* mMusic;
};

TEST_F(AudioControlTest, NestedMutesSendZeroUntilTheLastUnmute)
{
    EXPECT_TRUE(mControl.HasSoundOutput());
    // One zero for each of the three calls below: the mute count goes 1, 2, 1, and the automatic
    // count 0, 1, 0.
    EXPECT_CALL(*mMusic, SetVolume(0.0)).Times(3);
    EXPECT_CALL(*mSounds, SetVolume(0.0)).Times(3);
    mControl.Mute(false);
    mControl.Mute(true);
    mControl.Unmute(true);
    EXPECT_TRUE(mControl.IsMuted());
    EXPECT_EQ(mControl.mAutoMuteCount, 0);
    ::testing::Mock::VerifyAndClearExpectations(mMusic);
    ::testing::Mock::VerifyAndClearExpectations(mSounds);
    // 0.85 is the volume the control starts with; no test step has set it.
    EXPECT_CALL(*mMusic, SetVolume(0.85));
    EXPECT_CALL(*mSounds, SetVolume(0.85));
    mControl.Unmute(false);
    EXPECT_FALSE(mControl.IsMuted());
}

TEST_F(AudioControlTest, VolumeSetWhileMutedIsStoredAndSentOnUnmute)
{
    // Muted before the expectation is set, so the zero this call sends is not counted against it.
    mControl.Mute(false);
    EXPECT_CALL(*mMusic, SetVolume(0.0));
    mControl.SetMusicVolume(0.5);
    EXPECT_EQ(mControl.GetMusicVolume(), 0.5);
    EXPECT_CALL(*mMusic, SetVolume(0.5));
    mControl.Unmute(false);
}

TEST_F(AudioControlTest, MusicPausesOnTheFirstMuteAndResumesAtCountZero)
{
    mControl.mPauseMusicWhenMuted = true;
    EXPECT_CALL(*mMusic, PauseAllMusic()).Times(1);
    EXPECT_CALL(*mMusic, ResumeAllMusic()).Times(0);
    // The mute count goes 1, 2, 1: one pause, and no resume while a mute is left.
    mControl.Mute(true);
    mControl.Mute(false);
    mControl.Unmute(false);
    ::testing::Mock::VerifyAndClearExpectations(mMusic);
    EXPECT_CALL(*mMusic, ResumeAllMusic()).Times(2); // the unmute at 0 resumes once more
    mControl.Unmute(true);
    // The count is already 0 here: music is resumed again, but neither count drops below zero.
    mControl.Unmute(true);
    EXPECT_EQ(mControl.mMuteCount, 0);
    EXPECT_EQ(mControl.mAutoMuteCount, 0);
}

TEST_F(AudioControlTest, PauseReachesMusicAndSounds)
{
    EXPECT_CALL(*mMusic, SetPaused(true));
    EXPECT_CALL(*mSounds, PauseAll(true));
    mControl.SetPaused(true);
}

TEST(AudioControl, ManagerThatDidNotStartBecomesSilent)
{
    auto* failed = new ::testing::NiceMock<MockSounds>;
    ON_CALL(*failed, Initialized()).WillByDefault(Return(false));
    AudioControl control;
    control.Init(failed, nullptr);
    // After Init only the address of the failed manager is compared; the test no longer calls it.
    ASSERT_NE(control.GetSoundManager(), nullptr);
    EXPECT_NE(control.GetSoundManager(), failed);
    EXPECT_FALSE(control.HasSoundOutput()) << "the silent stand-in is no sound output";
    ASSERT_NE(control.GetMusicInterface(), nullptr);
    control.PlaySample(3);
    control.PlaySample(3, 100);
    control.Mute(true);
    control.SetSfxVolume(0.2);
    control.Unmute(true);
}

class AudioControlPlayback : public AudioTest::AudioFixture {};

TEST_F(AudioControlPlayback, PlaySampleIsAutoReleased)
{
    std::string path = mDir + "sounds/hit.wav";
    ASSERT_TRUE(AudioTest::WriteFile(path, AudioTest::MakeWav(AudioTest::Sine(441, 44100, 1, 441, 9000), 44100, 1)));
    AudioControl control;
    control.Init(new Bass24SoundManager, nullptr);
    auto* manager = static_cast<Bass24SoundManager*>(control.GetSoundManager());
    ASSERT_TRUE(manager->LoadSound(1, path));
    // Full volume keeps the peak near the sine's 9000; a linear gain of 0.85 would give 7650,
    // under the 8500 checked below.
    control.SetSfxVolume(1.0);
    control.PlaySample(1, -5000);
    ASSERT_NE(manager->mChannels[0], nullptr);
    EXPECT_TRUE(manager->mChannels[0]->IsAutoRelease());
    EXPECT_EQ(manager->mChannels[0]->mPan, -5000);
    // The sound lasts 441 frames, so pulling 1000 runs past its end, and the channel is then
    // released without a call from the test.
    std::vector<int16_t> out = Pull(1000);
    EXPECT_GT(AudioTest::Peak(out, 0, 441), 8500);
    EXPECT_TRUE(manager->mChannels[0]->IsReleased());
}

} // namespace
} // namespace Kova

// Playback keys, markers, sound toggling and the numbered demo names.

#include <gtest/gtest.h>

#include "OruLib/FileUtil.h"
#include "tests/kova/settings/SettingsTestApp.h"

namespace {

using namespace Kova;

// Each test starts in playback at update 50 of a demo 100000 updates long; the expected targets
// and marker positions below follow from these two numbers.
class DemoControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = KovaTest::FreshDataFolder();
        mApp = std::make_unique<KovaTest::SettingsApp>();
        mApp->mPlayingDemo = true;
        mApp->mDemoLength = 100000;
        mApp->mUpdateCount = 50;
    }
    // Runs before the fixture's members are destroyed, so the application is torn down with
    // playback already off.
    void TearDown() override { mApp->mPlayingDemo = false; }

    std::string mFolder;
    std::unique_ptr<KovaTest::SettingsApp> mApp;
};

TEST_F(DemoControlsTest, PlaybackKeys)
{
    struct Case {
        char mKey;
        double mMultiplier;
        int mTarget;
    };
    // Targets count back from the demo's length: '0' goes to the end, '4' stops 12000 updates
    // short (88000) and '9' 500 short. 'n' steps one update on from 50 to 51. A multiplier of 1.0
    // with target 0 means the key did nothing, or, for '=', that the speed is normal.
    const Case cases[] = {
        {'+', 1.5, 0},     {'-', 1.0 / 1.5, 0}, {'=', 1.0, 0},     {'0', 1.0, 100000}, {'4', 1.0, 88000},
        {'5', 1.0, 91000}, {'6', 1.0, 94000},   {'7', 1.0, 97000}, {'8', 1.0, 99000},  {'9', 1.0, 99500},
        {'n', 1.0, 51},    {'1', 1.0, 0},       {'2', 1.0, 0},     {'3', 1.0, 0},      {'o', 1.0, 0},
        {'q', 1.0, 0},     {'R', 1.0, 0},
    };
    for (const Case& c : cases) {
        // Both values start afresh for each key, since speed keys work from the current
        // multiplier: '-' straight after '+' would start from 1.5 and miss the expected 1.0 / 1.5.
        mApp->mUpdateMultiplier = 1.0;
        mApp->mFastForwardToUpdateNum = 0;
        mApp->HandleDemoPlaybackKey(c.mKey);
        EXPECT_DOUBLE_EQ(mApp->mUpdateMultiplier, c.mMultiplier) << c.mKey;
        EXPECT_EQ(mApp->mFastForwardToUpdateNum, c.mTarget) << c.mKey;
    }
    // Pause is a toggle that ignores case, so the second press undoes the first.
    mApp->HandleDemoPlaybackKey('p');
    EXPECT_TRUE(mApp->mPaused);
    mApp->HandleDemoPlaybackKey('P');
    EXPECT_FALSE(mApp->mPaused);
}

// A typed character reaches the keys whole: a letter whose low byte is a
// key's (Cyrillic a is 0x430, its low byte '0') does nothing.
TEST_F(DemoControlsTest, TypedLettersBeyondAsciiAreNoKeys)
{
    struct Case {
        int mChar;
        double mMultiplier;
        int mTarget;
        bool mPaused;
    };
    // Each letter beyond ASCII shares its low byte with a working key: 0x42B ends in 0x2B ('+'),
    // 0x450 in 0x50 ('P'), 0x470 in 0x70 ('p') and 0x434 in 0x34 ('4'). The plain keys among them
    // show that typed characters do reach the playback controls.
    const Case cases[] = {
        {'0', 1.0, 100000, false}, {0x430, 1.0, 0, false}, {'+', 1.5, 0, false},   {0x42B, 1.0, 0, false},
        {'p', 1.0, 0, true},       {0x450, 1.0, 0, false}, {0x470, 1.0, 0, false}, {0x434, 1.0, 0, false},
    };
    for (const Case& c : cases) {
        mApp->mUpdateMultiplier = 1.0;
        mApp->mFastForwardToUpdateNum = 0;
        mApp->mPaused = false;
        // Sent as a message rather than by a direct call, so the whole path from the typed
        // character to the key is covered.
        mApp->PostAppMessage(AppMsg_Char, c.mChar, 0, 0);
        EXPECT_DOUBLE_EQ(mApp->mUpdateMultiplier, c.mMultiplier) << std::hex << c.mChar;
        EXPECT_EQ(mApp->mFastForwardToUpdateNum, c.mTarget) << std::hex << c.mChar;
        EXPECT_EQ(mApp->mPaused, c.mPaused) << std::hex << c.mChar;
    }
}

TEST_F(DemoControlsTest, MarkersEndAFastForwardAndTravelInTheFile)
{
    // The 'm' key arms a run to the next marker, and AddDemoMarker disarms it even though it
    // stores nothing during playback.
    mApp->HandleDemoPlaybackKey('m');
    EXPECT_TRUE(mApp->mFastForwardToMarker);
    mApp->AddDemoMarker("level 2");
    EXPECT_FALSE(mApp->mFastForwardToMarker);
    EXPECT_TRUE(mApp->mDemoMarkers.empty()) << "playback notes no markers";

    // The same application now turns recorder, because markers are stored while recording.
    mApp->mPlayingDemo = false;
    mApp->mRecordingDemo = true;
    mApp->mDemoFileName = mFolder + "markers.dmo";
    mApp->AddDemoMarker("level 2");
    mApp->RecordAppMessage(AppMsg_Close, 0, 0, 0);
    ASSERT_TRUE(mApp->WriteDemoFile());
    mApp->mRecordingDemo = false;
    // Emptied so that the markers compared below can only have come from the file.
    mApp->mDemoMarkers.clear();
    std::string error;
    ASSERT_TRUE(mApp->ReadDemoFile(error)) << error;
    // A marker pairs its name with the update it was set at, here the 50 from SetUp; the length
    // read back is 50 as well, in place of the 100000 set there.
    EXPECT_EQ(mApp->mDemoMarkers, (std::vector<std::pair<std::string, int>>{{"level 2", 50}}));
    EXPECT_EQ(mApp->mDemoLength, 50);
}

TEST_F(DemoControlsTest, SoundToggleSavesAndRestoresBothVolumes)
{
    mApp->mMusicVolume = 0.6;
    mApp->mSfxVolume = 0.4;
    mApp->HandleDemoPlaybackKey('s');
    EXPECT_EQ(mApp->mMusicVolume, 0.0);
    EXPECT_EQ(mApp->mSfxVolume, 0.0);
    mApp->HandleDemoPlaybackKey('S');
    EXPECT_DOUBLE_EQ(mApp->mMusicVolume, 0.6);
    EXPECT_DOUBLE_EQ(mApp->mSfxVolume, 0.4);
    // Silences both volumes once more, so that RestoreDemoSound has something to bring back
    // without a second toggle.
    mApp->ToggleDemoSound();
    mApp->RestoreDemoSound();
    EXPECT_DOUBLE_EQ(mApp->mMusicVolume, 0.6) << "shutdown sets the saved volumes back";
}

TEST(DemoNamesTest, NumberedDemosLiveInTheUserDataFolder)
{
    std::string folder = KovaTest::FreshDataFolder();
    KovaTest::SettingsApp recorder({"test", "-recnum=2"}, true);
    recorder.ParseCommandLine();
    EXPECT_TRUE(recorder.mRecordingDemo);
    // The command line counts demos from 1 and the file names from 0, so -recnum=2 records
    // kovaapp1.dmo.
    EXPECT_EQ(recorder.mRecordDemoNumber, 1);
    recorder.MakeRecordDemoName();
    EXPECT_EQ(recorder.mDemoFileName, folder + "kovaapp1.dmo");
    recorder.mRecordingDemo = false;

    recorder.mDemoPrefix = "demos/Game-";
    // A negative number is raised to 0, and the relative prefix is placed below the data folder,
    // its own subfolder included.
    recorder.MakePlayDemoName(-3);
    EXPECT_EQ(recorder.mDemoFileName, folder + "demos/Game-0.dmo");
    recorder.mDemoPrefix = "/abs/Game-";
    // The recording number is still 1 after the playback name was made, and an absolute prefix is
    // taken as it stands, without the data folder in front.
    recorder.MakeRecordDemoName();
    EXPECT_EQ(recorder.mDemoFileName, "/abs/Game-1.dmo");
}

} // namespace

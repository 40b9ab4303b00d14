// A scripted session of the test application recorded to a demo file through
// the real command line and played back: the widgets see the same calls, the
// file, registry and clipboard results come from the stream, and neither the
// registry nor the disk is touched by the playback.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "KovaAppFramework/app/DemoStream.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/platform/Registry.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/Buffer.h"
#include "tests/kova/app/InputLogWidget.h"
#include "tests/kova/settings/SettingsTestApp.h"

namespace {

using namespace Kova;
using KovaTest::ReadAll;

/// The input log with the pointer's moves too (only when the position changes).
class LogWidget : public KovaTest::InputLogWidget {
public:
    void MouseMove(int x, int y) override
    {
        std::string entry = "M" + std::to_string(x) + "," + std::to_string(y) + " ";
        if (entry != mLastMove)
            mLog += entry;
        mLastMove = entry;
    }

    std::string mLastMove;
};

/// A silent sound manager that counts StopAllSounds and notes how many
/// unmutes the application had made by the first.
class CountingSounds : public SoundManager {
public:
    explicit CountingSounds(const int& unmutes) : mUnmutes(unmutes) {}
    void StopAllSounds() override
    {
        if (mStops++ == 0)
            mUnmutesAtStop = mUnmutes;
    }
    const int& mUnmutes;
    int mStops = 0;
    int mUnmutesAtStop = -1;
};

/// One input message of the script, posted during the given update while recording.
struct ScriptedInput {
    int mUpdate;
    int mType;
    int mParam;
    int mX;
    int mY;
};

const ScriptedInput kScript[] = {
    {5, AppMsg_MouseMove, 0, 100, 100}, {6, AppMsg_MouseMove, 0, 110, 95},         {7, AppMsg_LeftDown, 0, 110, 95},
    {8, AppMsg_LeftUp, 0, 110, 95},     {40, AppMsg_KeyDown, 'A', 0, 0},           {40, AppMsg_Char, 'a', 0, 0},
    {40, AppMsg_KeyUp, 'A', 0, 0},      {41, AppMsg_MouseWheel, -240, 0, 0},       {60, AppMsg_RightDown, 0, 500, 400},
    {61, AppMsg_RightUp, 0, 531, 369},  {62, AppMsg_LeftDoubleClick, 0, 531, 369}, {70, AppMsg_Char, 0x263A, 0, 0},
    {100, AppMsg_Close, 0, 0, 0},
};

/// The test application running the script; it logs what its I/O answered.
class SessionApp : public KovaTest::SettingsApp {
public:
    SessionApp(const std::vector<std::string>& args, std::string folder)
        : SettingsApp(args, false), mFolder(std::move(folder))
    {
        mWidth = 800;
        mHeight = 600;
    }
    ~SessionApp() override { mWidgetManager->RemoveChild(&mLog); }

    void InitHook() override
    {
        mWidgetManager->SetViewRects(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        mWidgetManager->AddChild(&mLog);
        mWidgetManager->SetFocus(&mLog);
        mFirstRand = std::rand();
    }
    void UpdateFrames() override
    {
        KovaAppBase::UpdateFrames();
        for (const ScriptedInput& in : kScript) {
            if (mRecordingDemo && in.mUpdate == mUpdateCount)
                PostAppMessage(in.mType, in.mParam, in.mX, in.mY);
        }
        RunScriptedIO();
    }
    void RunScriptedIO()
    {
        if (mUpdateCount == 10)
            mIO += "clip=" + GetClipboardText().ToUtf8() + " ";
        if (mUpdateCount == 20) {
            Buffer buffer;
            bool ok = ReadFileToBuffer(mFolder + "input.txt", buffer, false);
            mIO += "read=" + std::to_string(ok) + ":" + std::string(buffer.mData.begin(), buffer.mData.end()) + " ";
        }
        if (mUpdateCount == 30) {
            mIO += "regw=" + std::to_string(WriteRegistryInt("Script\\Count", 7)) + " ";
            mIO += "filew=" + std::to_string(WriteFileBytes(mFolder + "output.txt", "out", 3, true)) + " ";
        }
        if (mUpdateCount == 35)
            mIO += "exists=" + std::to_string(FileExists(mFolder + "input.txt", true)) + " ";
    }
    void Mute(bool autoMute) override
    {
        ++mMutes;
        KovaAppBase::Mute(autoMute);
    }
    void Unmute(bool autoMute) override
    {
        ++mUnmutes;
        KovaAppBase::Unmute(autoMute);
    }

    bool Redraw(bool forceAll) override
    {
        // The first redraw after the replayed short move (110, 95) must present.
        const bool afterMove = mPlayingDemo && mPresentAfterMove < 0 && mLog.mLog.find("M110,95") != std::string::npos;
        const bool presented = KovaAppBase::Redraw(forceAll);
        if (afterMove)
            mPresentAfterMove = presented ? 1 : 0;
        return presented;
    }

    /// Init, then steps the loop until it shuts down (or a step budget runs out), then ends it.
    void RunSession()
    {
        Init();
        mRunning = true;
        mLoopActive = true;
        for (int step = 0; step < 200000 && !mShutdown; ++step)
            StepMainLoop();
        FinishMainLoop();
    }

    /// Init, then the real main loop (whose frames end only at an update) until it shuts down.
    void RunMainLoop()
    {
        Init();
        mRunning = true;
        mLoopActive = true;
        MainLoop();
        FinishMainLoop();
    }

    std::string mFolder;
    LogWidget mLog;
    std::string mIO;
    int mMutes = 0;
    int mUnmutes = 0;
    int mPresentAfterMove = -1; ///< playing: whether the first redraw after the short move presented
    int mFirstRand = 0;         ///< the standard generator's first number after Init
};

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

/// Sets one value in registry.bin as a separate run would.
void EditRegistryFile(const std::string& folder, const std::string& name, int value)
{
    UnloadRegistry();
    LoadRegistryFile(folder + "registry.bin");
    ASSERT_TRUE(RegistryWriteInt("SOFTWARE\\Kelvo\\SettingsTest", name, value));
    ASSERT_TRUE(SaveRegistryFile());
    UnloadRegistry();
}

class DemoSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = KovaTest::FreshDataFolder();
        WriteAll(mFolder + "input.txt", "recorded input");
    }

    /// Records the session; returns the widget log and the I/O log.
    void Record()
    {
        auto app = std::make_unique<SessionApp>(std::vector<std::string>{"test", "-record", "-demofile=session.dmo"},
                                                mFolder);
        app->mScript->mClipboard = "clip from recording";
        app->RunSession();
        EXPECT_TRUE(app->mRecordingDemo);
        EXPECT_EQ(app->mDemoFileName, mFolder + "session.dmo");
        mRecordedLog = app->mLog.mLog;
        mRecordedIO = app->mIO;
        mRecordedMusic = app->mMusicVolume;
        app.reset();
        ASSERT_FALSE(ReadAll(mFolder + "session.dmo").empty());
    }

    std::unique_ptr<SessionApp> Player(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{"test", "-play", "-demofile=session.dmo"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto app = std::make_unique<SessionApp>(args, mFolder);
        app->mScript->mClipboard = "live clipboard";
        return app;
    }

    std::string mFolder;
    std::string mRecordedLog;
    std::string mRecordedIO;
    double mRecordedMusic = 0;
};

TEST_F(DemoSessionTest, PlaybackRepeatsTheRecordedSessionFromTheStream)
{
    Record();
    EXPECT_EQ(mRecordedIO, "clip=clip from recording read=1:recorded input regw=1 filew=1 exists=1 ");
    EXPECT_EQ(mRecordedLog, "M100,100 M110,95 D1@110,95 U1@110,95 K65 C97 k65 W-2 M500,400 D-1@500,400 "
                            "U-1@531,369 D2@531,369 C9786 ");

    // Between the runs the world changes: playback must not see any of it.
    WriteAll(mFolder + "input.txt", "changed");
    std::remove((mFolder + "output.txt").c_str());
    EditRegistryFile(mFolder, "MusicVolume", 10);
    EditRegistryFile(mFolder, "InProgress", 5);
    const std::string registryBefore = ReadAll(mFolder + "registry.bin");

    auto player = Player();
    player->RunSession();
    EXPECT_TRUE(player->mPlayingDemo);
    EXPECT_FALSE(player->mDemoAborted);
    EXPECT_EQ(player->mPresentAfterMove, 1) << "a replayed move shows the drawn cursor at once";
    EXPECT_EQ(player->mLog.mLog, mRecordedLog);
    EXPECT_EQ(player->mIO, mRecordedIO);
    EXPECT_EQ(player->mScript->mClipboardReads, 0) << "the platform's clipboard is not asked during playback";
    EXPECT_DOUBLE_EQ(player->mMusicVolume, mRecordedMusic) << "settings reads come from the stream";
    EXPECT_EQ(player->mUpdateCount, 100);
    player.reset();

    EXPECT_EQ(ReadAll(mFolder + "registry.bin"), registryBefore);
    EXPECT_EQ(ReadAll(mFolder + "output.txt"), "") << "a write through the demo never reaches the disk";
    EXPECT_EQ(ReadAll(mFolder + "input.txt"), "changed");
}

// A plain -record and -play name the demo without a folder. Taken in the
// folder the game was started from, a recording made from one folder (a
// launcher's) was not found by a playback started from another (a
// terminal's), and the run ended on "Demo file not found": both are in the
// save folder.
TEST_F(DemoSessionTest, APlainDemoIsFoundWhicheverFolderTheGameStartsIn)
{
    const std::filesystem::path here = std::filesystem::current_path();
    for (const char* folder : {"launcher", "terminal"})
        std::filesystem::create_directories(mFolder + folder);
    std::filesystem::current_path(mFolder + "launcher");
    auto recorder = std::make_unique<SessionApp>(std::vector<std::string>{"test", "-record"}, mFolder);
    recorder->RunSession();
    const std::string recorded = recorder->mLog.mLog;
    EXPECT_EQ(recorder->mDemoFileName, mFolder + "kovaapp.dmo");
    recorder.reset();

    std::filesystem::current_path(mFolder + "terminal");
    auto player = std::make_unique<SessionApp>(std::vector<std::string>{"test", "-play"}, mFolder);
    player->RunSession();
    std::filesystem::current_path(here);
    EXPECT_TRUE(player->mPlayingDemo);
    EXPECT_FALSE(recorded.empty());
    EXPECT_EQ(player->mLog.mLog, recorded);
}

TEST_F(DemoSessionTest, FastForwardMutesOnceAndUnmutesOnce)
{
    Record();
    auto player = Player();
    auto* sounds = new CountingSounds(player->mUnmutes); // the application owns it
    player->mSoundManager = sounds;
    player->Init();
    ASSERT_EQ(player->mSoundManager, sounds);
    // Making the window applies the focus state (an unmute at count 0): count the fast-forward only.
    player->mMutes = 0;
    player->mUnmutes = 0;
    player->HandleDemoPlaybackKey('0');
    EXPECT_EQ(player->mFastForwardToUpdateNum, 100);
    player->mRunning = true;
    player->mLoopActive = true;
    for (int step = 0; step < 200000 && !player->mShutdown; ++step)
        player->StepMainLoop();
    player->FinishMainLoop();
    EXPECT_EQ(player->mMutes, 1);
    EXPECT_EQ(player->mUnmutes, 1);
    // The sounds started while skipping ahead stop before the sound comes back.
    EXPECT_GE(sounds->mStops, 1);
    EXPECT_EQ(sounds->mUnmutesAtStop, 0);
    EXPECT_EQ(player->mLog.mLog, mRecordedLog);
}

TEST_F(DemoSessionTest, TheStandardGeneratorRepeatsWithTheDemosSeed)
{
    auto recorder = std::make_unique<SessionApp>(std::vector<std::string>{"test", "-record", "-demofile=session.dmo"},
                                                 mFolder);
    recorder->RunSession();
    std::srand(unsigned(recorder->mRandomSeed));
    EXPECT_EQ(recorder->mFirstRand, std::rand());
    recorder.reset();

    // Another seed in the file (it follows the magic and the version): a
    // playback in another second than the recording's must still draw the
    // recorded numbers.
    std::string file = ReadAll(mFolder + "session.dmo");
    ASSERT_GT(file.size(), 12u);
    const uint32_t seed = 12345;
    for (size_t i = 0; i < 4; ++i)
        file[8 + i] = char((seed >> (8 * i)) & 0xFF);
    WriteAll(mFolder + "session.dmo", file);
    auto player = Player();
    player->RunSession();
    EXPECT_EQ(player->mRandomSeed, int(seed));
    std::srand(seed);
    EXPECT_EQ(player->mFirstRand, std::rand());
}

TEST_F(DemoSessionTest, LiveCloseAbortsPlaybackWithoutTouchingTheStreamAgain)
{
    Record();
    const std::string registryBefore = ReadAll(mFolder + "registry.bin");
    auto player = Player();
    player->Init();
    player->mRunning = true;
    player->mLoopActive = true;
    while (player->mUpdateCount < 25)
        player->StepMainLoop();
    player->PostAppMessage(AppMsg_Close, 0, 0, 0);
    for (int step = 0; step < 1000 && !player->mShutdown; ++step)
        player->StepMainLoop();
    player->FinishMainLoop();
    EXPECT_TRUE(player->mDemoAborted);
    EXPECT_TRUE(player->WriteRegistryInt("After", 1)) << "writes report success without the stream";
    int value = 0;
    EXPECT_FALSE(player->ReadRegistryInt("MusicVolume", value)) << "reads report failure without the stream";
    player.reset();
    EXPECT_EQ(ReadAll(mFolder + "registry.bin"), registryBefore);
}

// A demo cut short (at every tenth of its length, and by its last byte) is
// told and ends the run with status 1, within a time limit: the run must
// neither wait for ever for the next command nor end as if all went well
// (the last byte holds the end of what the run's shutdown asks of the stream).
TEST_F(DemoSessionTest, ACutDemoIsToldAndEndsTheRunWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Record();
    const std::string whole = ReadAll(mFolder + "session.dmo");
    DemoFileContents contents;
    std::string error;
    ASSERT_TRUE(
        ParseDemoFile(reinterpret_cast<const uint8_t*>(whole.data()), whole.size(), "1.0.test", contents, error));
    const size_t streamStart = whole.size() - contents.mStream.size();
    std::vector<size_t> cuts;
    for (size_t tenth = 1; tenth <= 9; ++tenth)
        cuts.push_back(whole.size() * tenth / 10);
    for (size_t cut : cuts) {
        WriteAll(mFolder + "cut.dmo", whole.substr(0, cut));
        // A cut inside the header is refused before the run; one inside the
        // stream says where it ends (in the last update: what is missing).
        using Told = ::testing::Matcher<const std::string&>;
        const Told told = cut <= streamStart ? Told(::testing::HasSubstr("Invalid demo file."))
                                             : Told(::testing::AnyOf(::testing::HasSubstr("It ends at update "),
                                                                     ::testing::HasSubstr("It is cut short: ")));
        EXPECT_EXIT(
            {
                alarm(20); // a run that hangs is killed: it does not end with status 1
                SessionApp player({"test", "-play", "-demofile=cut.dmo"}, mFolder);
                player.RunMainLoop();
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), ::testing::AllOf(::testing::HasSubstr("Invalid demo file"), told))
            << "cut to " << cut << " of " << whole.size() << " bytes";
    }
    EXPECT_EXIT(
        {
            alarm(20);
            WriteAll(mFolder + "cut.dmo", whole.substr(0, whole.size() - 1));
            SessionApp player({"test", "-play", "-demofile=cut.dmo"}, mFolder);
            player.RunMainLoop();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        ::testing::HasSubstr("Invalid demo file: " + mFolder +
                             "cut.dmo\nIt is cut short: the last commands it recorded, those of its last update "
                             "100, are missing."));
}

} // namespace

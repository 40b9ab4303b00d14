// A whole session of the game recorded to a demo file and played back: a
// fresh start names the first player, opens and closes the options dialog,
// plays (the transition to the first story), pages twice through the story
// and closes the window. The playback must pass through the same screens and
// dialogs at the same updates, and leave the files the recording saved
// exactly as they were.

#include "game/app/MainMenu.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/screens/StoryDialog.h"
#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileNameDialog.h"
#include "tests/game/app/MenuTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <typeinfo>

namespace {

using namespace Kova;
using Clock = std::chrono::steady_clock;

/// The game whose updates are traced; while recording it also plays the
/// script through posted input messages, as the platform would.
class DemoGameApp : public KovaTest::StartApp
{
public:
    void UpdateFrames() override
    {
        MyApp::UpdateFrames();
        Trace();
        if (mRecordingDemo)
            RunScript();
    }

    /// Init, then the real main loop until the game shuts down (or a minute passes).
    void RunSession()
    {
        Init();
        mRunning = true;
        mLoopActive = true;
        const auto until = Clock::now() + std::chrono::seconds(120);
        while (!mShutdown && Clock::now() < until && StepMainLoop())
            ;
        FinishMainLoop();
    }

    /// One line per change of what is on the screen.
    std::string mTrace;
    int mStep = 0;

private:
    void Trace()
    {
        std::string now;
        for (Widget* w : mWidgetManager->mChildren)
            now += std::string(typeid(*w).name()) + " ";
        for (Dialog* d : mDialogList)
            now += "dialog" + std::to_string(d->mId) + " ";
        if (auto* menu = KovaTest::Menu(*this))
            now += "intro" + std::to_string(menu->GetIntroCount() > 0);
        if (now != mLastState)
            mTrace += std::to_string(mUpdateCount) + ": " + now + "\n";
        mLastState = now;
    }

    /// Clicks the middle of a widget through posted messages.
    void Click(Widget* widget)
    {
        const Point at = widget->GetAbsolutePosition();
        const int x = at.mX + widget->mWidth / 2;
        const int y = at.mY + widget->mHeight / 2;
        PostAppMessage(AppMsg_MouseMove, 0, x, y);
        PostAppMessage(AppMsg_LeftDown, 0, x, y);
        PostAppMessage(AppMsg_LeftUp, 0, x, y);
    }

    /// Moves to the next step once its condition has held for `wait` updates.
    bool Ready(bool condition, int wait)
    {
        mHeld = condition ? mHeld + 1 : 0;
        if (mHeld < wait)
            return false;
        mHeld = 0;
        ++mStep;
        return true;
    }

    void RunScript()
    {
        auto* menu = KovaTest::Menu(*this);
        Dialog* name = GetDialog(ProfileDialogNewName);
        Dialog* options = GetDialog(MySimpleOptionsDialog::kId);
        auto* story = dynamic_cast<StoryDialog*>(GetDialog(StoryDialog::kId));
        switch (mStep)
        {
        case 0:
            if (Ready(name != nullptr, 20))
                Click(name->mYesButton.get());
            break;
        case 1:
            if (Ready(menu && menu->GetIntroCount() == 0 && !name, 10))
                Click(menu->GetButton(MainMenu::kOptions));
            break;
        case 2:
            if (Ready(options != nullptr, 60))
                Click(options->mYesButton.get());
            break;
        case 3:
            if (Ready(menu && !options && mDialogList.empty(), 20))
                Click(menu->GetButton(MainMenu::kPlay));
            break;
        case 4: // the first story: two pages on with its arrow
        case 5:
            if (Ready(!menu && !mTransition && story && story->mPanel == mStep - 4, 20))
                Click(story->mNextButton.get());
            break;
        case 6:
            if (Ready(story && story->mPanel == 2, 20))
                PostAppMessage(AppMsg_Close, 0, 0, 0);
            break;
        default:
            break;
        }
    }

    std::string mLastState;
    int mHeld = 0;
};

/// Every file under a folder but the demo, by path relative to the folder.
std::map<std::string, std::string> SavedFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file() || entry.path().extension() == ".dmo")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), folder).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

class GameDemoTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mUserData, ignored);
    }

    std::unique_ptr<DemoGameApp> RunApp(const char* mode)
    {
        auto app = std::make_unique<DemoGameApp>();
        app->HandleCommandLineParam(mode, "");
        app->HandleCommandLineParam("-demofile", mUserData + "/session.dmo");
        app->RunSession();
        return app;
    }

    std::string mUserData;
};

TEST_F(GameDemoTest, RecordedSessionReplaysIdentically)
{
#ifndef PELMORRA_TEST_DATA_DIR
    GTEST_SKIP() << "this build makes no game data";
#else
    mUserData = KovaTest::UseEmptyUserData();
    KovaTest::WorkingFolder folder(PELMORRA_TEST_DATA_DIR);

    auto recorder = RunApp("-record");
    ASSERT_EQ(recorder->mStep, 7) << "the script stopped at a step; trace:\n" << recorder->mTrace;
    ASSERT_TRUE(recorder->mShutdown);
    const std::string recorded = recorder->mTrace;
    const int updates = recorder->mUpdateCount;
    recorder.reset(); // writes the demo file
    const auto saved = SavedFiles(mUserData);
    ASSERT_FALSE(saved.empty()) << "the session saved nothing";

    auto player = RunApp("-play");
    EXPECT_TRUE(player->mPlayingDemo);
    EXPECT_FALSE(player->mDemoAborted);
    EXPECT_TRUE(player->mShutdown);
    EXPECT_EQ(player->mUpdateCount, updates);
    EXPECT_EQ(player->mTrace, recorded);
    player.reset();
    EXPECT_EQ(SavedFiles(mUserData), saved) << "the playback changed a saved file";
#endif
}

} // namespace

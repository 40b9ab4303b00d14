// Whole sessions of the game recorded to a demo file and played back, one
// script of a table each: a fresh start names the first player, then goes
// through the options (the first story, the help pages, the recipe pages,
// the jukebox or the credits) and closes the window. The playback must pass
// through the same screens and dialogs at the same updates, and leave the
// files the recording saved exactly as they were.

#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/widgets/controls/HyperlinkWidget.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileNameDialog.h"
#include "game/app/MainMenu.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/HelpDialog.h"
#include "game/screens/JukeboxDialog.h"
#include "game/screens/RecipeIndex.h"
#include "game/screens/StoryDialog.h"
#include "game/screens/TutorialDialog.h"
#include "tests/game/app/MenuTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <typeinfo>
#include <vector>

namespace {

using namespace Kova;
using Clock = std::chrono::steady_clock;

class DemoGameApp;

/// One step of a script: once its condition has held for `mWait` updates in
/// a row, it posts its input and the next step begins.
struct DemoStep {
    std::function<bool(DemoGameApp&)> mReady;
    int mWait;
    std::function<void(DemoGameApp&)> mAct;
};

/// A named session: the steps the recording plays.
struct DemoScript {
    const char* mName;
    std::vector<DemoStep> mSteps;
};

/// The game whose updates are traced; while recording it also plays the
/// script through posted input messages, as the platform would.
class DemoGameApp : public KovaTest::StartApp {
public:
    explicit DemoGameApp(const DemoScript& script) : mScript(script) {}

    void UpdateFrames() override
    {
        MyApp::UpdateFrames();
        Trace();
        if (mRecordingDemo)
            RunScript();
    }

    /// Init, then the real main loop until the game shuts down (or two minutes pass).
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

    /// Types a word through posted character messages.
    void Type(const char* word)
    {
        for (const char* c = word; *c; ++c)
            PostAppMessage(AppMsg_Char, uint8_t(*c), 0, 0);
    }

    /// The main menu when it is on the screen, its intro over and nothing on top.
    MainMenu* IdleMenu()
    {
        auto* menu = KovaTest::Menu(*this);
        return menu && menu->GetIntroCount() == 0 && mDialogList.empty() && !mTransition ? menu : nullptr;
    }
    /// The open options dialog, alone on the screen.
    MySimpleOptionsDialog* Options()
    {
        return mDialogList.size() == 1 ? dynamic_cast<MySimpleOptionsDialog*>(GetDialog(MySimpleOptionsDialog::kId))
                                       : nullptr;
    }
    template <class T> T* Open() { return dynamic_cast<T*>(GetDialog(T::kId)); }
    CreditsScreen* Credits() { return mTransition ? nullptr : dynamic_cast<CreditsScreen*>(mCreditsScreen); }

    /// One line per change of what is on the screen.
    std::string mTrace;
    size_t mStep = 0;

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

    void RunScript()
    {
        if (mStep >= mScript.mSteps.size())
            return;
        const DemoStep& step = mScript.mSteps[mStep];
        mHeld = step.mReady(*this) ? mHeld + 1 : 0;
        if (mHeld < step.mWait)
            return;
        mHeld = 0;
        ++mStep;
        step.mAct(*this);
    }

    const DemoScript& mScript;
    std::string mLastState;
    int mHeld = 0;
};

using Target = std::function<Widget*(DemoGameApp&)>;

/// Clicks the target once it exists and the condition has held for `wait`
/// updates; the condition is asked only while the target exists.
DemoStep ClickWhen(std::function<bool(DemoGameApp&)> ready, int wait, Target target)
{
    return {[ready, target](DemoGameApp& app) { return target(app) && ready(app); }, wait,
            [target](DemoGameApp& app) { app.Click(target(app)); }};
}

DemoStep NameFirstPlayer()
{
    return ClickWhen([](DemoGameApp&) { return true; }, 20,
                     [](DemoGameApp& app) -> Widget* {
                         Dialog* name = app.GetDialog(ProfileDialogNewName);
                         return name ? name->mYesButton.get() : nullptr;
                     });
}

DemoStep OpenOptions()
{
    return ClickWhen([](DemoGameApp&) { return true; }, 10,
                     [](DemoGameApp& app) -> Widget* {
                         MainMenu* menu = app.IdleMenu();
                         return menu ? menu->GetButton(MainMenu::kOptions) : nullptr;
                     });
}

/// Clicks a button of the options dialog once it has slid in.
DemoStep OptionsButton(std::function<Widget*(MySimpleOptionsDialog&)> button)
{
    return ClickWhen([](DemoGameApp&) { return true; }, 60,
                     [button](DemoGameApp& app) -> Widget* {
                         MySimpleOptionsDialog* options = app.Options();
                         return options ? button(*options) : nullptr;
                     });
}

DemoStep CloseOptions()
{
    return OptionsButton([](MySimpleOptionsDialog& options) { return options.mYesButton.get(); });
}

DemoStep CloseWindow()
{
    return {[](DemoGameApp& app) { return app.IdleMenu() != nullptr; }, 20,
            [](DemoGameApp& app) { app.PostAppMessage(AppMsg_Close, 0, 0, 0); }};
}

/// A script that names the first player, plays its steps and closes the window at the menu.
DemoScript FromTheMenu(const char* name, std::vector<DemoStep> steps)
{
    DemoScript script{name, {NameFirstPlayer()}};
    script.mSteps.insert(script.mSteps.end(), steps.begin(), steps.end());
    script.mSteps.push_back(CloseWindow());
    return script;
}

DemoScript FirstStory()
{
    auto story = [](DemoGameApp& app) { return app.Open<StoryDialog>(); };
    auto page = [story](int panel) {
        return ClickWhen(
            [story, panel](DemoGameApp& app) { return !app.mTransition && story(app)->mPanel == panel; }, 20,
            [story](DemoGameApp& app) -> Widget* { return story(app) ? story(app)->mNextButton.get() : nullptr; });
    };
    return {"FirstStory",
            {NameFirstPlayer(),
             OpenOptions(),
             CloseOptions(),
             ClickWhen([](DemoGameApp&) { return true; }, 20,
                       [](DemoGameApp& app) -> Widget* {
                           MainMenu* menu = app.IdleMenu();
                           return menu ? menu->GetButton(MainMenu::kPlay) : nullptr;
                       }),
             page(0),
             page(1),
             {[story](DemoGameApp& app) { return story(app) && story(app)->mPanel == 2; }, 20,
              [](DemoGameApp& app) { app.PostAppMessage(AppMsg_Close, 0, 0, 0); }}}};
}

/// Through all ten help pages with the arrow, and closed on the last.
DemoScript HelpPages()
{
    std::vector<DemoStep> steps = {OpenOptions(),
                                   OptionsButton([](MySimpleOptionsDialog& o) { return o.mHelpButton.get(); })};
    // Every page by its Next arrow; the last page, which has none, is closed.
    for (int page = 0; page < 10; ++page)
        steps.push_back(
            ClickWhen([page](DemoGameApp& app) { return app.Open<HelpDialog>()->GetCurrentPage() == page; },
                      page == 0 ? 60 : 8,
                      [page](DemoGameApp& app) -> Widget* {
                          HelpDialog* help = app.Open<HelpDialog>();
                          if (!help)
                              return nullptr;
                          return page < 9 ? static_cast<Widget*>(help->mNextButton) : help->mYesButton.get();
                      }));
    steps.push_back(CloseOptions());
    return FromTheMenu("HelpPages", steps);
}

/// The recipe index: its second page, a link, back to the index, two recipes on, closed.
DemoScript RecipePages()
{
    auto tutorial = [](std::function<Widget*(TutorialDialog&)> button, std::function<bool(TutorialDialog&)> ready,
                       int wait = 10) {
        return ClickWhen([ready](DemoGameApp& app) { return ready(*app.Open<TutorialDialog>()); }, wait,
                         [button](DemoGameApp& app) -> Widget* {
                             TutorialDialog* dialog = app.Open<TutorialDialog>();
                             return dialog ? button(*dialog) : nullptr;
                         });
    };
    auto index = [](TutorialDialog& d) { return d.mIndexButton.get(); };
    auto next = [](TutorialDialog& d) { return d.mNextButton.get(); };
    auto position = [](int at) { return [at](TutorialDialog& d) { return d.mPosition == at; }; };
    return FromTheMenu("RecipePages",
                       {OpenOptions(), OptionsButton([](MySimpleOptionsDialog& o) { return o.mRecipeButton.get(); }),
                        tutorial(index, position(0), 60), tutorial(next, position(-2)),
                        tutorial([](TutorialDialog& d) -> Widget* { return d.mIndexPage2->mLinks.at(2); },
                                 [](TutorialDialog& d) { return d.mIndexPage2->mVisible; }),
                        tutorial(index, [](TutorialDialog& d) { return d.mPosition >= 0; }),
                        tutorial(next, position(-1)), tutorial(next, position(0)), tutorial(next, position(1)),
                        tutorial([](TutorialDialog& d) { return d.mCloseButton.get(); }, position(2)), CloseOptions()});
}

/// One song unticked, another played at once, and the jukebox closed.
DemoScript Jukebox()
{
    auto jukebox = [](std::function<Widget*(JukeboxDialog&)> control, int wait) {
        return ClickWhen([](DemoGameApp&) { return true; }, wait,
                         [control](DemoGameApp& app) -> Widget* {
                             JukeboxDialog* dialog = app.Open<JukeboxDialog>();
                             return dialog ? control(*dialog) : nullptr;
                         });
    };
    auto song = [](const auto& controls, int id) -> Widget* {
        for (const auto& control : controls)
            if (control->mId == id)
                return control.get();
        return nullptr;
    };
    return FromTheMenu(
        "Jukebox",
        {OpenOptions(), OptionsButton([](MySimpleOptionsDialog& o) { return o.mJukeboxButton.get(); }),
         jukebox([song](JukeboxDialog& d) { return song(d.mSongCheckboxes, JukeboxDialog::kSongCheckboxBase + 13); },
                 60),
         jukebox([song](JukeboxDialog& d) { return song(d.mPlayButtons, 11); }, 20),
         jukebox([](JukeboxDialog& d) { return d.mYesButton.get(); }, 20), CloseOptions()});
}

/// The credits from the options and back, then by the word typed at the menu and back.
DemoScript Credits()
{
    auto back = ClickWhen([](DemoGameApp&) { return true; }, 120,
                          [](DemoGameApp& app) -> Widget* {
                              CreditsScreen* credits = app.Credits();
                              return credits ? credits->mBackButton.get() : nullptr;
                          });
    return FromTheMenu("Credits", {OpenOptions(),
                                   OptionsButton([](MySimpleOptionsDialog& o) { return o.mCreditsButton.get(); }),
                                   back,
                                   {[](DemoGameApp& app) { return app.IdleMenu() != nullptr; }, 20,
                                    [](DemoGameApp& app) { app.Type("credits"); }},
                                   back});
}

/// Every file under a folder but the demo, by path relative to the folder.
std::map<std::string, std::string> SavedFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".dmo")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), folder).string()] = std::string(
            std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

class GameDemoTest : public ::testing::TestWithParam<DemoScript> {
protected:
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mUserData, ignored);
    }

    std::unique_ptr<DemoGameApp> RunApp(const char* mode)
    {
        auto app = std::make_unique<DemoGameApp>(GetParam());
        app->HandleCommandLineParam(mode, "");
        app->HandleCommandLineParam("-demofile", mUserData + "/session.dmo");
        app->RunSession();
        return app;
    }

    std::string mUserData;
};

TEST_P(GameDemoTest, RecordedSessionReplaysIdentically)
{
#ifndef PELMORRA_TEST_DATA_DIR
    GTEST_SKIP() << "this build makes no game data";
#else
    mUserData = KovaTest::UseEmptyUserData();
    KovaTest::WorkingFolder folder(PELMORRA_TEST_DATA_DIR);

    auto recorder = RunApp("-record");
    ASSERT_EQ(recorder->mStep, GetParam().mSteps.size()) << "the script stopped at a step; trace:\n"
                                                         << recorder->mTrace;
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

INSTANTIATE_TEST_SUITE_P(Sessions, GameDemoTest,
                         ::testing::Values(FirstStory(), HelpPages(), RecipePages(), Jukebox(), Credits()),
                         [](const ::testing::TestParamInfo<DemoScript>& info) { return info.param.mName; });

} // namespace

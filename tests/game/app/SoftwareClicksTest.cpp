// Clicks through the real main loop with software drawing (OpenGL switched
// off, as for a player whose driver has none): the game runs on the real
// clock in an X window, sleeps between redraws where the player only looks,
// and a click pushed as the window system's events must bring the next
// screen soon. The mode screen's Menu button and the begin-level page's map
// button are the clicks a script once waited 20 s for in vain.

#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/render/SDLDisplay.h"
#include "game/screens/BeginLevelScreen.h"
#include "game/screens/ModeScreen.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/kova/render/GLDeviceWindow.h"
#include "tests/kova/render/GLWindowFixture.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace Kova;
using Clock = std::chrono::steady_clock;

class SoftwareClicksTest : public KovaTest::MenuFixture {
protected:
    /// The game in an X window drawing in software, a player whose modes are open.
    void StartInSoftware()
    {
        ASSERT_NO_FATAL_FAILURE(StartGameOnX(20, false));
        if (!mApp)
            return;
        // Shift+F8, the developer key's switch, which also stops the display choosing OpenGL again.
        mApp->mDebugKeysEnabled = true;
        mApp->mWidgetManager->mKeyDown[KEY_SHIFT] = true;
        EXPECT_TRUE(mApp->HandleDebugKey(KEY_F1 + 7));
        mApp->mWidgetManager->mKeyDown[KEY_SHIFT] = false;
        mApp->mDebugKeysEnabled = false;
        mApp->mMessages.clear(); // the box naming the new mode
        ASSERT_FALSE(mApp->Is3D());
        mApp->mHasFocus = true;
        mApp->mWindowFocused = true;
        mApp->mWidgetManager->GotAppFocus();
    }

    /// Runs the real main loop for `seconds`, or until `done` holds; whether it held.
    bool RunLoop(double seconds, const std::function<bool()>& done)
    {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until) {
            if (done && done())
                return true;
            mApp->RunFrame();
        }
        return done && done();
    }

    /// A left click at a point of the 800x600 window, as SDL reports the X server's.
    void PushClick(int x, int y)
    {
        const uint32_t window = SDL_GetWindowID(static_cast<SDLDisplay*>(mApp->mDisplay)->mWindow);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = window;
        motion.motion.x = x;
        motion.motion.y = y;
        SDL_PushEvent(&motion);
        for (uint32_t type : {uint32_t(SDL_MOUSEBUTTONDOWN), uint32_t(SDL_MOUSEBUTTONUP)}) {
            SDL_Event button{};
            button.type = type;
            button.button.windowID = window;
            button.button.button = SDL_BUTTON_LEFT;
            button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            button.button.clicks = 1;
            button.button.x = x;
            button.button.y = y;
            SDL_PushEvent(&button);
        }
    }

    /// Leaves the screen alone for a while, as a player looking at it, then
    /// clicks and expects the screen `arrived` within 5 s of the real loop.
    void ClickAfterLooking(int x, int y, const std::function<bool()>& arrived, const char* what)
    {
        ASSERT_FALSE(RunLoop(8.0, arrived)) << what << " came before the click";
        PushClick(x, y);
        const auto start = Clock::now();
        EXPECT_TRUE(RunLoop(5.0, arrived)) << what << " did not come within 5 s of the click";
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0) << what;
    }
};

TEST_F(SoftwareClicksTest, TheModeScreensMenuAndTheBeginLevelPagesMapButtonsAnswer)
{
    StartInSoftware();
    if (!mApp || IsSkipped())
        return;
    mApp->GoToModeScreen(true);
    ASSERT_TRUE(RunLoop(10.0, [&] { return mApp->mModeScreen != nullptr && mApp->mTransition == nullptr; }));
    ASSERT_EQ(mApp->mMainMenu, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickAfterLooking(
        749, 575, [&] { return mApp->mMainMenu != nullptr && mApp->mTransition == nullptr; }, "the main menu"));

    mProfile->mPlayLevel = mProfile->mGames[0].mMaxLevel;
    mApp->GoToLevelStart();
    ASSERT_TRUE(RunLoop(10.0, [&] { return mApp->mBeginLevelScreen != nullptr && mApp->mTransition == nullptr; }));
    ASSERT_EQ(mApp->mMapScreen, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickAfterLooking(
        92, 557, [&] { return mApp->mMapScreen != nullptr && mApp->mTransition == nullptr; }, "the map"));
}

} // namespace

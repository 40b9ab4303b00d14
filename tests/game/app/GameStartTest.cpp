// The game starting headless on its real data: the order of the start-up
// steps, the loading thread starting at the 40th loading update and not
// before, both thread groups extracted, the language font and the game's
// skin published before the finished flag, and the hand-over ten updates
// after the thread ended.

#include "game/app/LoadingScreen.h"
#include "game/app/MyDialogSkin.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "tests/game/app/StartAppSupport.h"

#include <chrono>
#include <thread>

namespace {

using namespace Kova;
using KovaTest::StartApp;
using KovaTest::WorkingFolder;

/// Updates until the loading thread reports it finished (at most a minute).
bool WaitForLoadingThread(StartApp& app)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!app.mLoadingThreadDone.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(GameStartTest, LoadsThreadGroupsAtUpdateFortyAndHandsOverTenUpdatesLater)
{
#ifndef PELMORRA_TEST_DATA_DIR
    GTEST_SKIP() << "this build makes no game data";
#else
    WorkingFolder folder(PELMORRA_TEST_DATA_DIR);
    StartApp app;
    app.Init();
    ASSERT_TRUE(app.mMessages.empty()) << app.mMessages.front();
    const std::vector<std::string> expected = {
        "itemdb", "params",        "strings",       "coords",   "complexitems", "data",    "loadingmusic",
        "playlistmusic", "manifest", "Init",         "LoadingScreen", "cursors", "users", "playlist",
        "highscores",    "loadingscreen"};
    EXPECT_EQ(app.mStartSteps, expected);
    EXPECT_NE(IMAGE_LOADING_LOADINGBAR, nullptr) << "Init is extracted";
    EXPECT_NE(IMAGE_LOADING_KELVO_KELVO, nullptr) << "LoadingScreen is extracted";
    auto* screen = dynamic_cast<LoadingScreen*>(app.mLoadingScreen);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(app.mAutoStartLoadingThread);
    EXPECT_EQ(app.mCurrentSong, 0) << "the parameters ask for the loading music";

    for (int update = 1; update < LoadingScreen::kThreadStartUpdate; ++update) {
        ASSERT_TRUE(app.UpdateOnce());
        ASSERT_FALSE(app.mLoadingThreadStarted) << "update " << update;
    }
    ASSERT_TRUE(app.UpdateOnce());
    EXPECT_EQ(screen->mLoadCount, LoadingScreen::kThreadStartUpdate);
    ASSERT_TRUE(app.mLoadingThreadStarted);

    ASSERT_TRUE(WaitForLoadingThread(app));
    EXPECT_FALSE(app.mLoadingFailed);
    EXPECT_EQ(gLanguageFont.load(std::memory_order_acquire), FONT_NANO);
    EXPECT_NE(FONT_NANO, nullptr) << "LoadingThread is extracted";
    EXPECT_NE(IMAGE_MAP_BACKGROUND_TOP, nullptr) << "Map is extracted";
    EXPECT_NE(dynamic_cast<MyDialogSkin*>(gDialogSkin.Get()), nullptr);

    ASSERT_TRUE(app.UpdateOnce());
    EXPECT_EQ(screen->mDoneCount, 1);
    EXPECT_DOUBLE_EQ(app.GetLoadingProgress(), 1.0);
    for (int update = 1; update < LoadingScreen::kHandOverUpdates; ++update) {
        ASSERT_TRUE(app.UpdateOnce());
        EXPECT_FALSE(app.mHandedOver) << "update " << update << " after the thread's end";
    }
    ASSERT_TRUE(app.UpdateOnce());
    EXPECT_TRUE(app.mHandedOver);
    EXPECT_EQ(app.mLoadingScreen, nullptr) << "the main menu replaces the loading screen";
    EXPECT_NE(app.mMainMenu, nullptr);
    app.Shutdown();
    EXPECT_EQ(app.mMainMenu, nullptr);
#endif
}

} // namespace

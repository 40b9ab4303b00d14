#pragma once
// The game started headless on its real data and run to the main menu, for
// the tests of the menus and the screen switching: updates are the clock,
// clicks and keys go through the widget manager, the sounds of the game are
// recorded, and screenshots are drawn in software.

#include "game/app/GameQueries.h"
#include "game/app/MyDialogSkin.h"
#include "game/app/MainMenu.h"
#include "game/app/TozzleProfile.h"
#include "game/app/MyProfileMgr.h"
#include "game/screens/MapScreen.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "KovaAppFramework/app/AudioControl.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/game/app/StartAppSupport.h"
#include "tests/kova/render/GLDeviceWindow.h"
#include "tests/game/board/RecordingSounds.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <thread>
#include <utility>

namespace KovaTest {

/// Points the widget manager's screen at an 800x600 picture of the test's own
/// until the end of the scope, so a test reads what each draw leaves there.
class OwnScreen
{
public:
    explicit OwnScreen(Kova::WidgetManager& manager)
        : mManager(manager), mSaved(std::exchange(manager.mScreenImage, Sized(mPicture)))
    {
    }
    ~OwnScreen() { mManager.mScreenImage = mSaved; }
    OwnScreen(const OwnScreen&) = delete;
    OwnScreen& operator=(const OwnScreen&) = delete;

    /// The picture the screen is drawn into.
    Kova::MemoryImage& Picture() { return mPicture; }

private:
    static Kova::MemoryImage* Sized(Kova::MemoryImage& picture)
    {
        picture.Create(800, 600);
        return &picture;
    }

    Kova::MemoryImage mPicture;
    Kova::WidgetManager& mManager;
    Kova::Image* mSaved;
};

/// Gives this test process a user-data folder of its own, empty, so the game
/// starts as on a new installation and parallel test processes never share
/// players; returns it.
inline std::string UseEmptyUserData()
{
    const std::string dir = std::string(::testing::TempDir()) + "kova_menu_" + std::to_string(getpid());
    setenv("KOVA_DATA_DIR", dir.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return dir;
}

/// Runs n updates; false when the application stopped updating.
inline bool RunUpdates(Kova::KovaAppBase& app, int n)
{
    for (int i = 0; i < n; ++i)
        if (!app.UpdateOnce())
            return false;
    return true;
}

/// Updates the loading screen until it hands over (at most five minutes of
/// loading: the sanitizer build on a busy machine is slow).
inline bool RunToHandOver(StartApp& app)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!app.mHandedOver)
    {
        if (std::chrono::steady_clock::now() > until || !app.UpdateOnce())
            return false;
        if (app.mLoadingThreadStarted && !app.mLoadingThreadDone.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// Adds a player and makes it the current one; its base game at `maxLevel`.
inline Kova::TozzleProfile* AddPlayer(Kova::MyApp& app, const char* name, int maxLevel)
{
    Kova::Profile* added = app.mProfileMgr->AddProfile(Kova::DualString(name), false);
    auto* profile = static_cast<Kova::TozzleProfile*>(added);
    if (!profile)
        return nullptr;
    app.mProfileMgr->SetCurrentProfile(profile);
    profile->mGames[0].mMaxLevel = maxLevel;
    profile->mGames[0].mCurLevel = maxLevel;
    return profile;
}



/// Replaces the application's sounds by a recording manager for the scope.
class RecordedAppSounds
{
public:
    explicit RecordedAppSounds(Kova::KovaAppBase& app)
        : mApp(app), mSavedAudio(std::move(app.mAudio)), mSavedManager(app.mSoundManager)
    {
        mSounds = new RecordingSoundManager;
        app.mAudio = std::make_unique<Kova::AudioControl>();
        app.mAudio->Init(mSounds, nullptr); // the control owns the recorder
        app.mSoundManager = mSounds;
    }
    ~RecordedAppSounds()
    {
        mApp.mAudio = std::move(mSavedAudio);
        mApp.mSoundManager = mSavedManager;
    }
    RecordedAppSounds(const RecordedAppSounds&) = delete;
    RecordedAppSounds& operator=(const RecordedAppSounds&) = delete;

    RecordingSoundManager* mSounds;

private:
    Kova::KovaAppBase& mApp;
    std::unique_ptr<Kova::AudioControl> mSavedAudio;
    Kova::SoundManager* mSavedManager;
};

/// The path of a golden picture of the game's tests: `folder` below
/// tests/game ("app", "screens"), `name` without ".png".
inline std::string GameGolden(const std::string& folder, const std::string& name)
{
    return std::string(KOVA_TEST_DIR) + "/game/" + folder + "/golden/" + name + ".png";
}

/// A click in the middle of a widget, through the widget manager.
inline void ClickWidget(Kova::KovaAppBase& app, Kova::Widget* widget)
{
    ASSERT_NE(widget, nullptr);
    const Kova::Point at = widget->GetAbsolutePosition();
    const int x = at.mX + widget->mWidth / 2;
    const int y = at.mY + widget->mHeight / 2;
    app.mWidgetManager->MouseMove(x, y);
    app.mWidgetManager->MouseDown(x, y, 1);
    app.mWidgetManager->MouseUp(x, y, 1);
}

/// Types characters through the widget manager.
inline void TypeText(Kova::KovaAppBase& app, const std::string& text)
{
    for (char c : text)
        app.mWidgetManager->KeyChar(uint16_t(static_cast<unsigned char>(c)));
}

/// The whole screen drawn in software.
inline std::unique_ptr<Kova::MemoryImage> Screenshot(Kova::KovaAppBase& app)
{
    auto image = std::make_unique<Kova::MemoryImage>();
    image->Create(app.mWidth, app.mHeight);
    Kova::Graphics g(image.get());
    app.mWidgetManager->DrawAllTo(&g);
    return image;
}

/// The main menu on the screen, or null.
inline Kova::MainMenu* Menu(Kova::MyApp& app)
{
    return dynamic_cast<Kova::MainMenu*>(app.mMainMenu);
}

/// The game started on its data and run to the main menu; null when the
/// build made no game data.
class MenuFixture : public ::testing::Test
{
protected:
    /// Starts the game; with a level of 0 or more a player of that level is
    /// added first, whose notices were all seen unless `notices`.
    void StartGame(int maxLevel, bool notices = false,
                   const std::function<void(Kova::TozzleProfile&)>& prepare = nullptr)
    {
#ifndef PELMORRA_TEST_DATA_DIR
        (void)maxLevel;
        (void)notices;
        (void)prepare;
        GTEST_SKIP() << "this build makes no game data";
#else
        mUserData = UseEmptyUserData();
        mFolder = std::make_unique<WorkingFolder>(PELMORRA_TEST_DATA_DIR);
        mApp = std::make_unique<StartApp>();
        if (mOnX)
        {
            // The test application started SDL's video with its dummy driver, which has no window to read.
            std::string error;
            ASSERT_TRUE(Kova::Test::SwitchVideoToX11(&error)) << error;
            mApp->mDefaultIs3D = mOnXIn3D;
        }
        mApp->Init();
        if (maxLevel >= 0)
        {
            mProfile = AddPlayer(*mApp, "Ann", maxLevel);
            ASSERT_NE(mProfile, nullptr);
            mProfile->mExpansionLockSeen = !notices;
            mProfile->mExpansionIntroShown = !notices;
            if (prepare)
                prepare(*mProfile);
        }
        ASSERT_TRUE(RunToHandOver(*mApp));
        ASSERT_NE(Menu(*mApp), nullptr);
#endif
    }
    /// The same in a real X window, drawn through OpenGL when is3D and in
    /// software otherwise, for tests that read back what the window shows.
    void StartGameOnX(int maxLevel, bool is3D)
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        mOnX = true;
        mOnXIn3D = is3D;
        StartGame(maxLevel);
    }
    /// Shift+F8, the developer key that switches between OpenGL and software.
    void PressShiftF8()
    {
        const bool was3D = mApp->Is3D();
        mApp->mWidgetManager->mKeyDown[Kova::KEY_SHIFT] = true;
        EXPECT_TRUE(mApp->HandleDebugKey(Kova::KEY_F1 + 7));
        mApp->mWidgetManager->mKeyDown[Kova::KEY_SHIFT] = false;
        mApp->mMessages.clear(); // the box naming the new mode
        ASSERT_NE(mApp->Is3D(), was3D);
    }
    /// Runs the menu's intro to its end.
    void FinishIntro() { ASSERT_TRUE(RunUpdates(*mApp, Kova::MainMenu::kIntroEnd + 1)); }
    /// Opens the map afresh (no stage shown before, so it starts at the
    /// profile's newest level) on a focused window.
    Kova::MapScreen* ShowMapAfresh()
    {
        mApp->mHasFocus = true;
        mApp->mMapStage = -1;
        mApp->ShowMap();
        return dynamic_cast<Kova::MapScreen*>(mApp->mMapScreen);
    }
    void RecordSounds() { mSounds = std::make_unique<RecordedAppSounds>(*mApp); }

    void TearDown() override
    {
        Kova::gCheatSwitch = true; // the switch's value at program start
        mSounds.reset();
        if (mApp)
            mApp->Shutdown();
        mApp.reset();
        // The game's loading points the label font at one of its fonts, which the shutdown
        // deleted: a later test in this process would dress its buttons with the freed font.
        Kova::gLanguageFont.store(mSavedLanguageFont);
        mFolder.reset();
        if (!mUserData.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(mUserData, ignored);
        }
    }

    std::string mUserData;
    std::unique_ptr<WorkingFolder> mFolder;
    std::unique_ptr<StartApp> mApp;
    std::unique_ptr<RecordedAppSounds> mSounds;
    Kova::TozzleProfile* mProfile = nullptr;

private:
    Kova::Font* mSavedLanguageFont = Kova::gLanguageFont.load();
    bool mOnX = false;
    bool mOnXIn3D = true;
};

/// The reveal the map screen was shown with: the stage whose building zooms
/// in, -1 when the dialog zooms in, -100 when nothing does; "" without a map.
inline std::string MapReveal(Kova::MyApp& app)
{
    auto* map = dynamic_cast<Kova::MapScreen*>(app.mMapScreen);
    if (!map)
        return "";
    if (map->mRevealStage > 0)
        return std::to_string(map->mRevealStage);
    return app.mMapStage == 0 ? "-1" : "-100";
}

// The sparkles of a dialog's skin that lie on any of the boxes, named with the box: "" when none.
inline std::string SparklesOn(Kova::SimpleDialog& dialog, const std::vector<Kova::Rect>& boxes)
{
    auto* skin = dynamic_cast<Kova::MyDialogSkinInst*>(dialog.mSkinInst.Get());
    Kova::Image* sparkle = Kova::IMAGE_DIALOG_SPARKLE;
    if (!skin || !sparkle)
        return "no skin";
    const int w = sparkle->GetCellWidth(), h = sparkle->GetCellHeight();
    std::string covered;
    for (const Kova::DialogSparkle& s : skin->mSparkles)
        for (const Kova::Rect& box : boxes)
            if (!box.Intersection(Kova::Rect(s.mX - w / 2, s.mY - h / 2, w, h)).IsEmpty())
                covered += " sparkle (" + std::to_string(s.mX) + "," + std::to_string(s.mY) + ") on (" +
                           std::to_string(box.mX) + "," + std::to_string(box.mY) + " " + std::to_string(box.mWidth) +
                           "x" + std::to_string(box.mHeight) + ")";
    return covered;
}

} // namespace KovaTest

// A real window on an X server (run under xvfb-run; skipped without one): the
// main loop on the real clock keeps 100 updates a second while it draws and
// presents, ends on SDL_QUIT, and the display switches between windowed and
// desktop full screen with the picture letterboxed on a wide screen.

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/platform/PlatformSDL.h"
#include "KovaAppFramework/render/SDLDisplay.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace {

using namespace Kova;

/// SDL's X11 driver makes Mesa load its software GL driver and unloads it at
/// SDL_Quit; the allocations Mesa keeps for the process would then be
/// reported as leaks of an unknown module that no suppression can name.
/// Keeping the driver loaded lets the leak checker attribute them.
void PinMesaDriver()
{
    const char* folder = std::getenv("LIBGL_DRIVERS_PATH");
    std::string path = std::string(folder && *folder ? folder : "/usr/lib/x86_64-linux-gnu/dri") + "/swrast_dri.so";
    dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
}

/// Chooses the X11 video driver before SDL starts; false when there is no X server.
bool UseX11()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    PinMesaDriver();
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KOVA_DATA_DIR", (std::string(::testing::TempDir()) + "kova_real_window").c_str(), 1);
    return true;
}

/// A widget that changes every update, so that every draw has work.
class Ticker : public Widget {
public:
    void Update() override
    {
        ++mUpdates;
        MarkDirty();
    }
    void Draw(Graphics* g) override
    {
        g->SetColor(Color((mUpdates * 5) & 0xFF, 80, 160));
        g->FillRect(0, 0, mWidth, mHeight);
        ++mDraws;
    }
    int mUpdates = 0;
    int mDraws = 0;
};

class RealApp : public KovaAppBase {
public:
    RealApp()
    {
        mWidth = 800;
        mHeight = 600;
        mAutoStartLoadingThread = false;
        mTitle = DualString("Kova window test");
        // The test runner's own arguments are no options of the application.
        mCommandLineParsed = true;
        // A message box would wait for a person: answer it and fail the test.
        PlatformSDL::SetMessageBoxHook([](const DualString& text, const DualString&, int) {
            ADD_FAILURE() << "message box: " << text.ToNarrow();
            return 1;
        });
    }
    ~RealApp() override { PlatformSDL::SetMessageBoxHook(nullptr); }
    void UpdateFrames() override
    {
        KovaAppBase::UpdateFrames();
        if (mStart == 0)
            mStart = SDL_GetTicks();
        ++mUpdates;
        if (!mQuitSent && SDL_GetTicks() - mStart >= mRunMs) {
            mQuitSent = true;
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    uint32_t mStart = 0;
    uint32_t mRunMs = 5000;
    int mUpdates = 0;
    bool mQuitSent = false;
};

TEST(RealWindowTest, FiveSecondsRunAboutFiveHundredUpdatesAndEndOnQuit)
{
    if (!UseX11())
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    RealApp app;
    app.Init();
    ASSERT_NE(app.mDisplay, nullptr);
    Ticker ticker;
    ticker.Resize(100, 100, 200, 150);
    app.mWidgetManager->AddChild(&ticker);
    app.Start();
    uint32_t elapsed = SDL_GetTicks() - app.mStart;
    app.mWidgetManager->RemoveChild(&ticker);
    EXPECT_TRUE(app.mShutdown);
    EXPECT_TRUE(app.mQuitSent);
    // Generous: a loaded machine may lose time beyond the 200 ms catch-up.
    EXPECT_GE(app.mUpdates, 400) << "in " << elapsed << " ms";
    EXPECT_LE(app.mUpdates, 505) << "in " << elapsed << " ms";
    EXPECT_GE(ticker.mDraws, 50) << "draws between the updates";
    EXPECT_FALSE(gDisplayLost);
}

TEST(RealWindowTest, WindowedAndDesktopFullScreenSwitches)
{
    if (!UseX11())
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    RealApp app;
    app.Init();
    auto* display = static_cast<SDLDisplay*>(app.mDisplay);
    ASSERT_NE(display, nullptr);
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
    EXPECT_TRUE(app.Redraw(true));
    for (int round = 0; round < 2; ++round) {
        app.SwitchScreenMode(false);
        EXPECT_TRUE(display->mDesktopFullscreen);
        EXPECT_EQ(display->mModeWidth, mode.w);
        Rect expected = mode.w * 600 > mode.h * 800
                            ? Rect((mode.w - mode.h * 800 / 600) / 2, 0, mode.h * 800 / 600, mode.h)
                            : Rect(0, 0, mode.w, mode.h);
        EXPECT_EQ(display->GetPresentRect(), expected);
        EXPECT_TRUE(app.Redraw(true));
        int x = expected.mX + expected.mWidth / 2;
        int y = expected.mY + expected.mHeight / 2;
        app.mWidgetManager->WindowToApp(x, y);
        EXPECT_NEAR(x, 400, 1);
        EXPECT_NEAR(y, 300, 1);
        app.SwitchScreenMode(true);
        EXPECT_FALSE(display->mFullscreen);
        EXPECT_EQ(display->GetPresentRect(), Rect(0, 0, 800, 600));
        EXPECT_TRUE(app.Redraw(true));
    }
    EXPECT_FALSE(gDisplayLost);
}

} // namespace

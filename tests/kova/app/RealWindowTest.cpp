// A real window on an X server (run under xvfb-run; skipped without one): the
// main loop on the real clock keeps 100 updates a second while it draws and
// presents, ends on SDL_QUIT, and the display switches between windowed and
// desktop full screen with the picture letterboxed on a wide screen. The
// window draws through OpenGL (Mesa's software driver under Xvfb): what the
// screen image gets reaches the window's back buffer, the developer key
// switches 3D off and on, and the window's place and the 3D choice are kept
// for the next run.

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "KovaAppFramework/render/SDLDisplay.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/kova/render/GLWindowFixture.h"

namespace {

using namespace Kova;

/// Chooses the X11 video driver before SDL starts; false when there is no X server.
bool UseX11()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    Test::PinMesaDriver();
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
        gMessageBoxHook = [](const DualString& text, const DualString&, int) {
            ADD_FAILURE() << "message box: " << text.ToNarrow();
            return 1;
        };
    }
    ~RealApp() override { gMessageBoxHook = nullptr; }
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

/// Paints the screen image: a dark red picture with a white square at
/// (100, 100, 50, 50), and ends the 3D scene without swapping.
void PaintMarker(SDLDisplay& display)
{
    Graphics g(display.GetScreenImage());
    g.SetColor(Color(200, 40, 60));
    g.FillRect(0, 0, 800, 600);
    g.SetColor(Color(255, 255, 255));
    g.FillRect(100, 100, 50, 50);
    display.mX3DInterface->EndScene();
    display.mX3DInterface->FinishFrame();
}

/// The back buffer's pixel at window position (x, y) as 0xRRGGBB.
uint32_t BackBufferPixel(const SDLDisplay& display, int x, int y)
{
    uint8_t rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, display.mDrawableHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
}

/// Clears the screen image to black and draws "Kova" in white at (40, 40)
/// with the font; in 3D the scene ends without swapping.
void PaintText(SDLDisplay& display, Font& font)
{
    Graphics g(display.GetScreenImage());
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, 800, 600);
    g.SetFont(&font);
    g.SetColor(Color(255, 255, 255));
    g.DrawString(DualString("Kova"), 40, 40);
    if (display.mIs3D) {
        display.mX3DInterface->EndScene();
        display.mX3DInterface->FinishFrame();
    }
}

/// The screen's pixels in (0, 0, 120, 80) as bright (1) or dark (0): read
/// from the back buffer in 3D, from the software screen image in 2D.
std::vector<int> TextInk(SDLDisplay& display)
{
    std::vector<int> ink;
    auto* software = dynamic_cast<MemoryImage*>(display.GetScreenImage());
    const uint32_t* bits = display.mIs3D || !software ? nullptr : software->GetBits();
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint32_t rgb = bits ? bits[y * software->GetBitsWidth() + x] & 0xFFFFFF
                                      : BackBufferPixel(display, x, y);
            ink.push_back(((rgb >> 8) & 0xFF) > 128 ? 1 : 0);
        }
    return ink;
}

/// Runs the event pump until done() or 20 seconds passed (generous: the X
/// server may get little time on a loaded machine; done() ends it early).
template <typename Done> bool PumpUntil(KovaAppBase& app, Done done)
{
    uint32_t start = SDL_GetTicks();
    while (!done() && SDL_GetTicks() - start < 20000) {
        app.mPlatform->PumpEvents();
        SDL_Delay(5);
    }
    return done();
}

/// Queues the window event a window manager would cause.
void PushWindowEvent(SDL_Window* window, uint8_t kind, int data1, int data2)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.data1 = data1;
    event.window.data2 = data2;
    SDL_PushEvent(&event);
}

/// Presses Shift+F8 with the developer keys; answers the message box text.
std::string PressShiftF8(KovaAppBase& app)
{
    static std::string sText;
    sText.clear();
    gMessageBoxHook = [](const DualString& text, const DualString&, int) {
        sText = text.ToNarrow();
        return 1;
    };
    app.mWidgetManager->mKeyDown[KEY_SHIFT] = true;
    EXPECT_TRUE(app.HandleDebugKey(KEY_F1 + 7));
    app.mWidgetManager->mKeyDown[KEY_SHIFT] = false;
    gMessageBoxHook = [](const DualString& text, const DualString&, int) {
        ADD_FAILURE() << "message box: " << text.ToNarrow();
        return 1;
    };
    return sText;
}

/// Starts SDL's video ahead of the next application, trying for up to 20
/// seconds: just after the previous application's SDL_Quit closed its
/// connection, a busy X server may refuse the next one ("x11 not
/// available"). The application's own SDL_Init then finds video running;
/// its SDL_Quit ends both starts.
bool WaitForVideo()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        SDL_Delay(20);
    }
    return true;
}

/// A test on the X server; skipped without one.
class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!UseX11())
            GTEST_SKIP() << "no X server (run under xvfb-run)";
        ASSERT_TRUE(WaitForVideo()) << SDL_GetError();
    }
    // The video started in SetUp when the test made no application.
    void TearDown() override { SDL_Quit(); }
    /// Starts the application (with what the test set on it before) and returns its display.
    static SDLDisplay* InitDisplay(RealApp& app)
    {
        app.Init();
        return static_cast<SDLDisplay*>(app.mDisplay);
    }
};

TEST_F(RealWindowTest, FiveSecondsRunAboutFiveHundredUpdatesAndEndOnQuit)
{
    RealApp app;
    ASSERT_NE(InitDisplay(app), nullptr);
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
    // The clock starts at the first update; a slow first frame leaves up to
    // 200 ms (20 updates) of backlog that runs right after it.
    EXPECT_LE(app.mUpdates, 521) << "in " << elapsed << " ms";
    EXPECT_GE(ticker.mDraws, 50) << "draws between the updates";
    EXPECT_FALSE(gDisplayLost);
}

TEST_F(RealWindowTest, AtRestTheLoopSleepsThroughTheTimerYetKeepsTheUpdateCount)
{
    RealApp app;
    ASSERT_NE(InitDisplay(app), nullptr);
    app.mIdleWaits = true;
    app.mLoaded = true;
    app.mRunMs = 3000;
    rusage before = {};
    getrusage(RUSAGE_THREAD, &before);
    app.Start();
    rusage after = {};
    getrusage(RUSAGE_THREAD, &after);
    // Window events end a wait, so the timer message needs no wake-up of its own.
    EXPECT_EQ(app.mPlatform->GetMsUntilTimer(), INT_MAX);
    // Nothing changes, so it wakes about once a second for the picture; awake it
    // would sleep and wake 300 times. The updates slept through still all run.
    EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 150);
    EXPECT_GE(app.mUpdates, 240);
    EXPECT_LE(app.mUpdates, 321 + 100) << "the updates slept through before the quit run before it is read";
    EXPECT_TRUE(app.mShutdown);
}

TEST_F(RealWindowTest, AnEventEndsTheWaitForIt)
{
    RealApp app;
    ASSERT_NE(InitDisplay(app), nullptr);
    // The events of the window's opening come first.
    (void)PumpUntil(app, [start = SDL_GetTicks()] { return SDL_GetTicks() - start > 500; });
    std::thread pusher([] {
        SDL_Delay(300);
        SDL_Event event = {};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    });
    const uint32_t start = SDL_GetTicks();
    app.mPlatform->WaitForEvent(10000);
    const uint32_t waited = SDL_GetTicks() - start;
    pusher.join();
    EXPECT_GE(waited, 250u);
    EXPECT_LT(waited, 5000u);
}

TEST_F(RealWindowTest, WindowedAndDesktopFullScreenSwitches)
{
    RealApp app;
    SDLDisplay* display = InitDisplay(app);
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

TEST_F(RealWindowTest, ScreenImageReachesTheWindowThroughOpenGL)
{
    RealApp app;
    SDLDisplay* display = InitDisplay(app);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->mIs3D) << display->mErrorText;
    ASSERT_TRUE(display->GetScreenImage()->IsHardwareImage());
    EXPECT_EQ(display->mDrawableWidth, 800);
    PaintMarker(*display);
    EXPECT_EQ(BackBufferPixel(*display, 125, 125), 0xFFFFFFu);
    EXPECT_EQ(BackBufferPixel(*display, 10, 10), 0xC8283Cu);
    EXPECT_EQ(BackBufferPixel(*display, 799, 599), 0xC8283Cu);
    EXPECT_TRUE(display->Present());

    // A larger window: drawn into the screen texture and scaled into the
    // window at the end of the scene. (Desktop full screen takes the same
    // path, but without a window manager the X window keeps its size.)
    app.mWindowWidth = 1000;
    app.mWindowHeight = 750;
    app.ReapplyScreenMode();
    ASSERT_TRUE(display->mIsScaled);
    ASSERT_EQ(display->mDrawableWidth, 1000);
    PaintMarker(*display);
    EXPECT_EQ(BackBufferPixel(*display, 125 * 1000 / 800, 125 * 750 / 600), 0xFFFFFFu);
    EXPECT_EQ(BackBufferPixel(*display, 500 * 1000 / 800, 500 * 750 / 600), 0xC8283Cu);
    EXPECT_EQ(BackBufferPixel(*display, 5, 745), 0xC8283Cu);
    EXPECT_TRUE(display->Present());
    EXPECT_FALSE(gDisplayLost);
}

TEST_F(RealWindowTest, DeveloperKeySwitchesThreeDOffAndOn)
{
    RealApp app;
    SDLDisplay* display = InitDisplay(app);
    ASSERT_NE(display, nullptr);
    app.mDebugKeysEnabled = true;
    ASSERT_TRUE(app.Is3D()) << display->mErrorText;
    EXPECT_TRUE(app.IsAlways3D());

    EXPECT_EQ(PressShiftF8(app), "3D-Mode: OFF");
    EXPECT_FALSE(app.Is3D());
    EXPECT_FALSE(app.IsAlways3D());
    EXPECT_FALSE(display->GetScreenImage()->IsHardwareImage());
    EXPECT_TRUE(app.Redraw(true));
    EXPECT_EQ(app.GetOverlayDrawCount(), 0);

    EXPECT_EQ(PressShiftF8(app), "3D-Mode: ON");
    EXPECT_TRUE(app.Is3D());
    EXPECT_TRUE(app.IsAlways3D());
    EXPECT_TRUE(display->GetScreenImage()->IsHardwareImage());
    app.mWidgetManager->MarkTreeDirty();
    EXPECT_TRUE(app.Redraw(true));
    PaintMarker(*display);
    EXPECT_EQ(BackBufferPixel(*display, 125, 125), 0xFFFFFFu);
    EXPECT_GT(app.GetOverlayDrawCount(), 0) << "the scene's device draw calls";
    EXPECT_FALSE(gDisplayLost);
}

// A font page whose pixels live only in its texture once drawn: switching
// 3D off and on and re-creating the display for a new size must bring the
// pixels back each time, or the text comes out blank.
TEST_F(RealWindowTest, TextKeepsItsPixelsAcrossThreeDSwitchesAndResizes)
{
    RealApp app;
    SDLDisplay* display = InitDisplay(app);
    ASSERT_NE(display, nullptr);
    app.mDebugKeysEnabled = true;
    ASSERT_TRUE(app.Is3D()) << display->mErrorText;
    ImageFont font(app.GetFontHost(), std::string(KOVA_TEST_DIR) + "/kova/fonts/fixtures/dejavu10.txt");
    PaintText(*display, font);
    font.EnablePurgeBits(); // the page has its texture now: its bits go
    PaintText(*display, font);
    const std::vector<int> reference = TextInk(*display);
    const int lit = int(std::count(reference.begin(), reference.end(), 1));
    ASSERT_GT(lit, 20) << "the text is drawn";

    EXPECT_EQ(PressShiftF8(app), "3D-Mode: OFF");
    PaintText(*display, font);
    // Software drawing may round an edge pixel differently from OpenGL.
    const std::vector<int> software = TextInk(*display);
    int same = 0;
    for (size_t i = 0; i < software.size(); ++i)
        same += software[i] == 1 && reference[i] == 1;
    EXPECT_GE(same, lit * 9 / 10) << "software drawing after the switch";

    EXPECT_EQ(PressShiftF8(app), "3D-Mode: ON");
    PaintText(*display, font);
    EXPECT_EQ(TextInk(*display), reference) << "3D again";

    app.mWindowWidth = 1000;
    app.mWindowHeight = 750;
    app.ReapplyScreenMode();
    app.mWindowWidth = 800;
    app.mWindowHeight = 600;
    app.ReapplyScreenMode();
    ASSERT_EQ(display->mDrawableWidth, 800);
    PaintText(*display, font);
    EXPECT_EQ(TextInk(*display), reference) << "after two new displays";
    EXPECT_FALSE(gDisplayLost);
}

TEST_F(RealWindowTest, WindowPlaceAndThreeDChoiceAreKeptForTheNextRun)
{
    const std::string key = "KovaTests\\RealWindowRoundTrip";
    {
        RealApp app;
        app.mRegKey = key;
        SDLDisplay* display = InitDisplay(app);
        ASSERT_NE(display, nullptr);
        app.mDebugKeysEnabled = true;
        SDL_Window* window = display->mWindow;
        ASSERT_NE(window, nullptr);
        // A person dragging the window: the window manager moves it and SDL
        // reports the move (without a window manager only the first happens).
        SDL_SetWindowPosition(window, 300, 200);
        PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 300, 200);
        EXPECT_TRUE(PumpUntil(app, [&] { return app.mPreferredX == 300 && app.mPreferredY == 200; }))
            << app.mPreferredX << "," << app.mPreferredY;
        EXPECT_EQ(PressShiftF8(app), "3D-Mode: OFF");
        app.Shutdown();
    }
    ASSERT_TRUE(WaitForVideo()) << SDL_GetError();
    RealApp next;
    next.mRegKey = key;
    SDLDisplay* nextDisplay = InitDisplay(next);
    ASSERT_NE(nextDisplay, nullptr);
    EXPECT_EQ(next.mPreferredX, 300);
    EXPECT_EQ(next.mPreferredY, 200);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(nextDisplay->mWindow, &x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    int is3D = -1;
    EXPECT_TRUE(next.ReadRegistryInt("Is3D", is3D));
    EXPECT_EQ(is3D, 0) << "the choice made with the developer key";
    // The display of this platform always draws in 3D when it can.
    EXPECT_TRUE(next.Is3D());
}

TEST_F(RealWindowTest, UserResizeFollowsWithTheViewportThenANewDisplay)
{
    RealApp app;
    app.mResizable = true;
    SDLDisplay* display = InitDisplay(app);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->mIs3D) << display->mErrorText;
    SDL_Window* window = display->mWindow;
    // The person drags the window's corner: it grows, SDL reports the new size.
    SDL_SetWindowSize(window, 1000, 750);
    PushWindowEvent(window, SDL_WINDOWEVENT_RESIZED, 1000, 750);
    ASSERT_TRUE(PumpUntil(app, [&] {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        return viewport[2] == 1000 && viewport[3] == 750;
    })) << "the viewport follows at once";
    EXPECT_EQ(display->mWindowWidth, 800) << "the display is re-created only once the size settled";

    app.mPlatform->CheckPendingResize();
    EXPECT_EQ(display->mWindowWidth, 1000);
    EXPECT_EQ(display->mDrawableHeight, 750);
    EXPECT_EQ(app.mPreferredWidth, 1000) << "the size the settings keep";
    EXPECT_EQ(app.mPreferredHeight, 750);
    EXPECT_TRUE(display->mIsScaled);
    PaintMarker(*display);
    EXPECT_EQ(BackBufferPixel(*display, 125 * 1000 / 800, 125 * 750 / 600), 0xFFFFFFu);
    EXPECT_TRUE(display->Present());
    EXPECT_FALSE(gDisplayLost);
}

/// An application whose driver cannot make the OpenGL context it asks for.
class NoContextApp : public RealApp {
public:
    void BeforeDisplayChange() override
    {
        RealApp::BeforeDisplayChange();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 99);
    }
};

TEST(RealWindowDeathTest, AFailedOpenGLContextEndsTheProgramNamingWhatFailed)
{
    if (!UseX11())
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            NoContextApp app;
            // The box's text reaches the test through standard error.
            gMessageBoxHook = [](const DualString& text, const DualString&, int) {
                std::fprintf(stderr, "%s\n", text.ToNarrow().c_str());
                return 1;
            };
            app.Init();
        },
        ::testing::ExitedWithCode(1), "3D init error: OpenGL context creation failed \\(SDL_GL_CreateContext\\)");
}

} // namespace

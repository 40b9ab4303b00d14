// The SDL platform with no application: everything it needs of one comes
// through a recording PlatformHost, and with no host installed it answers
// through the inert one.

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/platform/PlatformHost.h"
#include "KovaAppFramework/platform/SocialPost.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"

namespace {

using namespace Kova;

// Stands in for the application. The tests set the fields that answer the platform's questions,
// and read the others to see what the platform reported. Fields that record a report start out
// false or empty, so a changed value proves that a call was made.
class RecordingHost : public PlatformHost {
public:
    bool IsWindowed() const override { return mWindowed; }
    void SetWindowed(bool windowed) override { mWindowed = windowed; }
    bool HasDisplay() const override { return mHasDisplay; }
    bool DisplayUsesDesktopResolution() const override { return mDesktopResolution; }
    bool IsCtrlDown() const override { return mCtrl; }
    void SetWindowFocused(bool focused) override { mFocused = focused; }
    void SetMousePresent() override { mMousePresent = true; }
    void PostAppMessage(int type, int param, int /*x*/, int /*y*/) override
    {
        // Timer messages are dropped because their number depends on timing, and the tests compare
        // the whole list.
        if (type != AppMsg_Timer)
            mMessages.emplace_back(type, param);
    }
    // Only records the request and leaves mWindowed alone, so a test that set full screen still
    // sees full screen after the switch.
    void SwitchScreenMode(bool windowed) override { mSwitches.push_back(windowed); }
    void SetDisplay(NativeDisplay* display) override { mDisplaySet = display != nullptr; }
    // Each social answer adds a word and a space to one string, so a test can check both the
    // answers and their order.
    void SocialLoginFailed() override { mSocial += "login-failed "; }
    void SocialLoggedOut() override { mSocial += "logged-out "; }
    void SocialRequestDone(bool success) override { mSocial += success ? "sent " : "not-sent "; }

    bool mWindowed = true;
    bool mHasDisplay = false;
    bool mDesktopResolution = false;
    bool mCtrl = false;
    bool mFocused = false;
    bool mMousePresent = false;
    bool mDisplaySet = false;
    std::vector<std::pair<int, int>> mMessages;
    std::vector<bool> mSwitches;
    std::string mSocial;
};

class PlatformHostTest : public ::testing::Test {
protected:
    // Chooses SDL's dummy video driver before the first test of the suite runs, so no real screen
    // is needed.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    // SDL's event queue is shared by the whole process, so events left by an earlier test are
    // flushed. Setting the click ticks back by 10000 works even right after start-up: at tick 200
    // the unsigned value wraps to 4294957496, and the unsigned difference is still 10000.
    void SetUp() override
    {
        SetPlatformHost(&mHost);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // No earlier press to pair with, however soon after start-up this runs.
        for (uint32_t& tick : mPlatform.mLastClickTick)
            tick = mPlatform.GetTicks() - 10000;
    }
    // The host is a member of the fixture, so it has to be uninstalled before the fixture is
    // destroyed.
    void TearDown() override { SetPlatformHost(nullptr); }

    void PushButton(uint8_t button)
    {
        // SDL_PushEvent copies the event, so a local one will do. Nothing reaches the platform
        // until PumpEvents is called.
        SDL_Event e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = button;
        SDL_PushEvent(&e);
    }

    RecordingHost mHost;
    PlatformSDL mPlatform{nullptr};
};

TEST_F(PlatformHostTest, InitTellsTheHostAboutFocusAndMouse)
{
    const char* old = std::getenv("KOVA_DATA_DIR");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer is only compared with null.
    std::string saved = old ? old : "";
    setenv("KOVA_DATA_DIR", ::testing::TempDir().c_str(), 1);
    mPlatform.Init();
    if (old)
        setenv("KOVA_DATA_DIR", saved.c_str(), 1);
    else
        unsetenv("KOVA_DATA_DIR");
    EXPECT_TRUE(mHost.mFocused);
    EXPECT_TRUE(mHost.mMousePresent);
}

TEST_F(PlatformHostTest, ExclusiveFullscreenFollowsTheHostsModeAndDisplay)
{
    struct Case {
        bool mWindowed;
        bool mHasDisplay;
        bool mDesktopResolution;
        bool mExclusive;
    };
    // Each of the first three rows differs from the last in a single field, so each condition is
    // shown to be enough to rule out exclusive mode.
    const Case cases[] = {
        {true, true, false, false},   // windowed
        {false, false, false, false}, // no display yet
        {false, true, true, false},   // full screen at the desktop's own resolution
        {false, true, false, true},   // full screen with a mode change
    };
    for (const Case& c : cases) {
        mHost.mWindowed = c.mWindowed;
        mHost.mHasDisplay = c.mHasDisplay;
        mHost.mDesktopResolution = c.mDesktopResolution;
        EXPECT_EQ(mPlatform.IsExclusiveFullscreen(), c.mExclusive)
            << c.mWindowed << c.mHasDisplay << c.mDesktopResolution;
    }
}

// The first call asks the host for windowed mode and puts the shutdown off. The recording host
// still reports full screen at the second call, so the platform has to remember by itself that it
// has already deferred once.
TEST_F(PlatformHostTest, ShutdownInFullScreenIsDeferredOnceThroughTheHost)
{
    mHost.mWindowed = false;
    EXPECT_TRUE(mPlatform.DeferShutdown());
    EXPECT_EQ(mHost.mSwitches, std::vector<bool>{true});
    EXPECT_FALSE(mPlatform.DeferShutdown()); // the second time shuts down
}

TEST_F(PlatformHostTest, EventsArePostedToTheHost)
{
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushButton(SDL_BUTTON_LEFT);
    mPlatform.PumpEvents();
    // Set only after the first pump has handled the plain press, so that one still counts as a
    // left press.
    mHost.mCtrl = true; // Ctrl+click is a right click
    PushButton(SDL_BUTTON_LEFT);
    mPlatform.PumpEvents();
    std::vector<std::pair<int, int>> expected = {{AppMsg_Close, 0}, {AppMsg_LeftDown, 0}, {AppMsg_RightDown, 0}};
    EXPECT_EQ(mHost.mMessages, expected);
}

// RecordingHost does not override CreateDisplayHost, so the platform gets no display host:
// creation must fail, leave no window behind and report no display.
TEST_F(PlatformHostTest, NoDisplayIsMadeWithoutADisplayHost)
{
    EXPECT_EQ(mPlatform.CreateDisplay(), RESULT_DD_CREATE_FAIL);
    EXPECT_FALSE(mHost.mDisplaySet);
    EXPECT_EQ(mPlatform.GetWindow(), nullptr);
}

TEST_F(PlatformHostTest, DesktopServicesWithoutAWindow)
{
    EXPECT_EQ(mPlatform.GetNativeWindow(), nullptr) << "no display, no window";
    EXPECT_FALSE(mPlatform.HasHighResolutionScreen()) << "the dummy screen tells no density";
    // The caller owns the new font, hence the unique_ptr.
    std::unique_ptr<SysFont> font(mPlatform.CreateSysFont(DualString("Tahoma"), 8, false, false, false));
    ASSERT_NE(font, nullptr) << "the platform makes system fonts";
    EXPECT_GT(font->GetHeight(), 0);
    // The memory limit is 0, and the three calls after it are only checked to return without a
    // display or a window.
    Platform& base = mPlatform;
    EXPECT_EQ(base.GetMemoryLimit(), 0);
    base.OnMemoryLow();
    base.BeginOverlayDraw();
    base.ThreadTaskHook();
}

TEST_F(PlatformHostTest, SocialCallsAreAnsweredThroughTheHost)
{
    mPlatform.SocialLogin();
    mPlatform.SocialLogout();
    mPlatform.SocialRequest(SocialPost());
    EXPECT_EQ(mHost.mSocial, "login-failed logged-out not-sent ");
}

// Uses no fixture, so no recording host is involved. After SetPlatformHost(nullptr),
// GetPlatformHost still returns a usable object. It reports windowed mode, so the platform is not
// in exclusive full screen and has no reason to defer a shutdown.
TEST(PlatformHostInertTest, WithoutAHostThePlatformAnswersQuietly)
{
    SetPlatformHost(nullptr);
    PlatformHost& inert = GetPlatformHost();
    EXPECT_TRUE(inert.IsWindowed());
    EXPECT_EQ(inert.CreateDisplayHost(), nullptr);
    PlatformSDL platform(nullptr);
    EXPECT_FALSE(platform.IsExclusiveFullscreen());
    EXPECT_FALSE(platform.DeferShutdown());
}

} // namespace

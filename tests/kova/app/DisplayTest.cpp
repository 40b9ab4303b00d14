// The application's display side on SDL's dummy video driver: the window and
// its software screen, mode switches, window sizing against the desktop,
// redraw pacing, present failures and their bounded recovery, the cursor
// images, and the fatal end of a display that cannot be made.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/render/SDLDisplay.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/MersenneTwister.h"
#include "tests/kova/app/TestApp.h"
#include "tests/kova/platform/ScopedEnv.h"

namespace {

using namespace Kova;

/// The fake-clock platform with a scripted desktop, present results and display results.
class DisplayPlatform : public KovaTest::FakeClockPlatform {
public:
    using FakeClockPlatform::FakeClockPlatform;
    // The same scripted size comes back for the work area and for the full desktop, so a sizing
    // test need not care which one the application asks for.
    PlatformSize GetDesktopSize(bool /*workArea*/) override { return mDesktop; }
    // Every call is counted and timed before the result is chosen, so failed presents show up in
    // mPresents and mPresentTimes too. A scripted failure returns without reaching the base class.
    bool PresentScreen(int flags) override
    {
        ++mPresents;
        mPresentTimes.push_back(mNow);
        return mPresentFails ? false : FakeClockPlatform::PresentScreen(flags);
    }
    int CreateDisplay() override
    {
        ++mCreates;
        // A forced result needs both a code of 0 or more and a count that is not zero. Counting
        // down from 1 gives one failure and then real creations. Counting down from -1 moves away
        // from zero, so every creation gets the forced code.
        if (mForcedResult >= 0 && mForcedTimes != 0) {
            --mForcedTimes;
            return mForcedResult;
        }
        return FakeClockPlatform::CreateDisplay();
    }

    PlatformSize mDesktop{1440, 900};
    bool mPresentFails = false;
    int mForcedResult = -1;
    int mForcedTimes = -1; ///< how many creations get mForcedResult (negative: all)
    int mPresents = 0;
    int mCreates = 0;
    std::vector<uint32_t> mPresentTimes;
};

/// A widget that fills itself and notes what it saw while drawing.
class Panel : public Widget {
public:
    // The fill starts at the panel's own (0, 0), so the red lands at the panel's place on the
    // screen only if the manager has moved the origin. The forbidden depth is copied here because
    // it is back to 0 once the redraw has returned.
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(255, 0, 0));
        g->FillRect(0, 0, mWidth, mHeight);
        mForbiddenDepth = gRandomForbiddenDepth.load();
        ++mDraws;
    }
    int mForbiddenDepth = -1;
    int mDraws = 0;
};

class DisplayApp : public KovaTest::TestApp {
public:
    // The base class has already made a platform, so it is swapped here for the scripted one.
    // mPlatform owns the new object, while mDisplayPlatform and mClock are plain pointers to it
    // and must change together with it. The main thread's id is then read again from the new
    // platform.
    DisplayApp()
    {
        mPlatform.reset(); // the old platform goes first, as it must
        mDisplayPlatform = new DisplayPlatform(this);
        mClock = mDisplayPlatform;
        mPlatform.reset(mDisplayPlatform);
        mWidth = 800;
        mHeight = 600;
        mMainThreadId = mPlatform->GetCurrentThreadId();
    }
    // Collects messages instead of showing them and lets the process live on after a fatal one, so
    // a test can look at what follows. mFatal stays set once any message was fatal.
    void Popup(const DualString& text, bool fatal) override
    {
        mPopups.push_back(text.ToNarrow());
        mFatal = mFatal || fatal;
    }
    /// A new platform started under the current environment (its driver choice).
    void RestartPlatform()
    {
        // The old platform is destroyed before the new one is constructed. A single reset with a
        // new object would construct it while the old one still existed.
        mPlatform.reset();
        mDisplayPlatform = new DisplayPlatform(this);
        mClock = mDisplayPlatform;
        mPlatform.reset(mDisplayPlatform);
    }
    // Gives null until a display exists. The cast relies on the display's screen being a
    // MemoryImage, which is what lets the tests read pixels directly.
    MemoryImage* Screen() { return mDisplay ? static_cast<MemoryImage*>(mDisplay->GetScreenImage()) : nullptr; }

    DisplayPlatform* mDisplayPlatform;
    std::vector<std::string> mPopups;
    bool mFatal = false;
};

TEST(DisplayTest, WindowedDisplayShowsTheSoftwareScreen)
{
    DisplayApp app;
    app.MakeWindow();
    ASSERT_NE(app.mDisplay, nullptr);
    auto* display = static_cast<SDLDisplay*>(app.mDisplay);
    EXPECT_TRUE(display->mInitialized);
    EXPECT_FALSE(display->mIsScaled);
    // The window has the application's own size, so the picture fills it one to one: no offset, no
    // scaling, and a display scale of 1.
    EXPECT_EQ(display->GetPresentRect(), Rect(0, 0, 800, 600));
    ASSERT_NE(app.Screen(), nullptr);
    EXPECT_EQ(app.Screen()->mWidth, 800);
    EXPECT_EQ(app.mWidgetManager->mScreenImage, app.Screen());
    EXPECT_FALSE(app.Is3D()) << "no 3D drawing interface";
    EXPECT_FALSE(app.mFatal);
    EXPECT_EQ(gDisplayWidth, 800);
    EXPECT_FLOAT_EQ(gAppToDisplayScaleX, 1.0f);
}

TEST(DisplayTest, MappingBeforeTheDisplayExistsLeavesCoordinatesAlone)
{
    DisplayApp app;
    // The second rectangle is empty, as it is when no display has set a size yet. A mapping that
    // divided by its width or height would fail here, so both directions have to leave the point
    // as it is.
    app.mWidgetManager->SetViewRects(Rect(0, 0, 800, 600), Rect());
    int x = 123;
    int y = 45;
    app.mWidgetManager->WindowToApp(x, y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    app.mWidgetManager->AppToWindow(x, y);
    EXPECT_EQ(x, 123);
}

TEST(DisplayTest, ModeSwitchesKeepTheWindowAndLetterboxTheDesktop)
{
    DisplayApp app;
    app.MakeWindow();
    auto* display = static_cast<SDLDisplay*>(app.mDisplay);
    SDL_Window* window = display->mWindow;
    app.SwitchScreenMode(false);
    EXPECT_FALSE(app.mIsWindowed);
    EXPECT_TRUE(display->mFullscreen);
    EXPECT_TRUE(display->mDesktopFullscreen);
    EXPECT_EQ(display->mWindow, window) << "the window survives reconfiguration";
    // The picture keeps its 4:3 shape and takes the full height of the mode, with any spare width
    // left as bars at the sides. In a 1920 x 1080 mode, for example, 800 x 600 would become 1440 x
    // 1080.
    Rect rect = display->GetPresentRect();
    EXPECT_EQ(rect.mHeight, display->mModeHeight);
    EXPECT_LE(rect.mWidth, display->mModeWidth);
    app.SwitchScreenMode(true);
    EXPECT_TRUE(app.mIsWindowed);
    EXPECT_FALSE(display->mFullscreen);
    EXPECT_EQ(display->GetPresentRect(), Rect(0, 0, 800, 600));
    EXPECT_FALSE(app.mFatal);
}

TEST(DisplayTest, ForcedFullscreenWinsOverAWindowedRequest)
{
    DisplayApp app;
    app.mIsWindowed = false;
    app.MakeWindow();
    app.mForceFullscreen = true;
    // The call asks for a window, but the force flag set just before it has the last word, so the
    // mode stays fullscreen.
    app.SetScreenMode(true, false, false);
    EXPECT_FALSE(app.mIsWindowed);
}

TEST(DisplayTest, DefaultWindowSizeFromTheDesktop)
{
    // The scale is a share of the desktop, limited by its shorter fit. 1200 * 0.75 gives a height
    // of 900 and, at 4:3, a width of 1200. On the portrait desktop 1200 * 0.8 gives a width of 960
    // and a height of 720. For 900 * 0.55 = 495 the application's 600 is larger and wins. Without
    // a scale no window size is set, so both values stay 0.
    const struct {
        const char* mName;
        int mDesktopWidth, mDesktopHeight;
        float mScale;
        int mWidth, mHeight;
    } kCases[] = {
        {"already large enough", 1440, 900, 0.55f, 800, 600},
        {"grows to the height share", 1920, 1200, 0.75f, 1200, 900},
        {"portrait desktop grows to the width share", 1200, 1920, 0.8f, 960, 720},
        {"no scale", 1920, 1200, 0.0f, 0, 0},
    };
    for (const auto& c : kCases) {
        DisplayApp app;
        app.mResizable = true;
        app.mDefaultWindowScale = c.mScale;
        app.mDisplayPlatform->mDesktop = {c.mDesktopWidth, c.mDesktopHeight};
        app.FitWindowToDesktop();
        EXPECT_EQ(app.mWindowWidth, c.mWidth) << c.mName;
        EXPECT_EQ(app.mWindowHeight, c.mHeight) << c.mName;
    }
}

TEST(DisplayTest, SavedWindowSizeIsKeptInsideTheDesktop)
{
    // The height decides and the width follows at 4:3, rounded down: 800 * 4 / 3 = 1066.7 becomes
    // 1066. A height of 1050 is first cut to the desktop's 900, which gives 1200. A size that
    // already fits at 4:3 comes back unchanged.
    const struct {
        int mPreferredWidth, mPreferredHeight;
        int mWidth, mHeight;
    } kCases[] = {
        {1000, 750, 1000, 750},
        {1000, 800, 1066, 800},  // aspect kept from the height
        {1400, 1050, 1200, 900}, // capped by the desktop height
    };
    for (const auto& c : kCases) {
        DisplayApp app;
        app.mDisplayPlatform->mDesktop = {1440, 900};
        app.mPreferredWidth = c.mPreferredWidth;
        app.mPreferredHeight = c.mPreferredHeight;
        app.FitWindowToDesktop();
        EXPECT_EQ(app.mWindowWidth, c.mWidth) << c.mPreferredWidth;
        EXPECT_EQ(app.mWindowHeight, c.mHeight) << c.mPreferredWidth;
    }
}

TEST(DisplayTest, ResizeSmallerThanTheApplicationGivesTheApplicationSize)
{
    DisplayApp app;
    app.mResizable = true;
    app.MakeWindow();
    // Both sides are below 800 x 600, so the request is raised to the application's size. The
    // preferred size takes the corrected value and not the requested one, so a later start would
    // not begin with the small size.
    app.ApplyWindowSize(300, 200, false);
    EXPECT_EQ(app.mWindowWidth, 800);
    EXPECT_EQ(app.mWindowHeight, 600);
    EXPECT_EQ(app.mPreferredWidth, 800);
    app.ApplyWindowSize(1000, 750, false);
    EXPECT_EQ(app.mPreferredWidth, 1000);
    EXPECT_EQ(app.mPreferredHeight, 750);
    auto* display = static_cast<SDLDisplay*>(app.mDisplay);
    EXPECT_TRUE(display->mIsScaled);
    // The window is now 1000 x 750, a factor of 1.25 over the application, so 500 / 1.25 = 400 and
    // 375 / 1.25 = 300.
    int x = 500;
    int y = 375;
    app.mWidgetManager->WindowToApp(x, y);
    EXPECT_EQ(x, 400) << "window points map back to the 800 x 600 area";
    EXPECT_EQ(y, 300);
}

TEST(DisplayTest, RedrawPaintsDirtyWidgetsWithTheFrameStampAndNoRandomNumbers)
{
    DisplayApp app;
    app.MakeWindow();
    Panel panel;
    panel.Resize(10, 10, 20, 20);
    app.mWidgetManager->AddChild(&panel);
    // An arbitrary count that differs from the initial one, so finding it in gFrameNumber shows
    // that the redraw stamped the frame.
    app.mUpdateCount = 77;
    EXPECT_TRUE(app.Redraw(false));
    EXPECT_EQ(gFrameNumber.load(), 77);
    // While widgets draw, the depth is 1 and random numbers are off limits; after the redraw it
    // must be back to 0, or the ban would carry on into the updates.
    EXPECT_EQ(panel.mForbiddenDepth, 1);
    EXPECT_EQ(gRandomForbiddenDepth.load(), 0);
    // Pixels lie row by row, 800 to a row, so this is the point (15, 15). The panel covers 10 to
    // 29 in both directions, which puts it well inside.
    EXPECT_EQ(app.Screen()->GetBits()[15 * 800 + 15], 0xFFFF0000u);
    // The panel is declared after the application and so is destroyed before it. It has to leave
    // the manager first, or the manager would still hold a pointer to a dead widget.
    app.mWidgetManager->RemoveChild(&panel);
}

/// A font of fixed metrics that draws nothing.
class BlankFont : public Font {
public:
    // The overlay needs a height and an ascent to lay out its box. Fixed numbers keep that layout
    // independent of any font file, and drawing nothing leaves the box plain black for the pixel
    // checks.
    BlankFont()
    {
        mAscent = 7;
        mHeight = 9;
    }
    void DrawString(Graphics&, int, int, const DualString&, const Color&, const Rect&) override {}
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<BlankFont>(*this); }
};

TEST(DisplayTest, RedrawRefreshesTheDeveloperOverlayAndDrawsItOverTheScreen)
{
    DisplayApp app;
    app.MakeWindow();
    Panel panel;
    // The panel covers the whole screen in red, so every pixel the overlay does not touch has a
    // known colour.
    panel.Resize(0, 0, 800, 600);
    app.mWidgetManager->AddChild(&panel);
    app.SetOverlayFont(BlankFont());
    app.SetShowOverlay(true, 0, false);
    EXPECT_TRUE(app.Redraw(true));
    ASSERT_NE(app.GetOverlayImage(0), nullptr) << "the frame-rate image is made by the redraw";
    const uint32_t* bits = app.Screen()->GetBits();
    // A 10 pixel margin puts the box's right and bottom edges at 790 and 590. The point (785, 585)
    // is therefore inside it, while (795, 595) in the next check lies in the margin.
    EXPECT_EQ(bits[585 * 800 + 785], 0xFF000000u) << "the black frame-rate box sits 10 pixels in from the corner";
    EXPECT_EQ(bits[595 * 800 + 795], 0xFFFF0000u) << "the margin keeps the widgets' pixels";
    EXPECT_EQ(bits[10 * 800 + 10], 0xFFFF0000u);
    app.mWidgetManager->RemoveChild(&panel);
}

TEST(DisplayTest, ViewsDrawnForAnotherReferenceSizeAreScaledToTheApplicationArea)
{
    DisplayApp app;
    MemoryImage source;
    source.Create(2, 2);
    std::fill_n(source.GetBits(), 4, 0xFFFF0000u);
    MemoryImage screen;
    screen.Create(800, 600);
    Graphics g(&screen);
    // The view is 400 x 300 on an 800 x 600 area, so positions and sizes double. The 2 x 2 image
    // placed at (1, 1) covers the pixels 2 to 5 in both directions. The checks take both inner
    // corners and the pixels just outside them, at 1 and 6, which must still be transparent.
    g.DrawImageScaledToView(&source, Rect(0, 0, 2, 2), 1, 1, 400, 300);
    const uint32_t* bits = screen.GetBits();
    // The stretch may round the red down by one.
    EXPECT_EQ(bits[2 * 800 + 2] & 0xFFF0FFFFu, 0xFFF00000u) << "a 400 x 300 view doubles onto 800 x 600";
    EXPECT_EQ(bits[5 * 800 + 5] & 0xFFF0FFFFu, 0xFFF00000u);
    EXPECT_EQ(bits[6 * 800 + 6] >> 24, 0u);
    EXPECT_EQ(bits[1 * 800 + 1] >> 24, 0u);
}

TEST(DisplayTest, NothingDirtyPresentsAtMostOnceASecond)
{
    DisplayApp app;
    app.MakeWindow();
    // A forced redraw presents once and so starts the one-second interval from which the later
    // presents are counted.
    app.Redraw(true);
    int before = app.mDisplayPlatform->mPresents;
    for (int i = 0; i < 50; ++i) {
        app.Redraw(false);
        app.mClock->Advance(10);
    }
    EXPECT_EQ(app.mDisplayPlatform->mPresents - before, 0) << "500 ms";
    // These rounds carry the clock from 500 ms to 1100 ms, past the one-second mark once, so
    // exactly one present is due although nothing on the screen has changed.
    for (int i = 0; i < 60; ++i) {
        app.Redraw(false);
        app.mClock->Advance(10);
    }
    EXPECT_EQ(app.mDisplayPlatform->mPresents - before, 1) << "1100 ms";
}

TEST(DisplayTest, WaitForVSyncSpacesWindowedPresentsOnly)
{
    for (bool windowed : {true, false}) {
        DisplayApp app;
        app.mWaitForVSync = true;
        app.mIsWindowed = windowed;
        app.MakeWindow();
        // Presents made while the window was set up are dropped, so the list holds exactly the
        // five from the loop below.
        app.mDisplayPlatform->mPresentTimes.clear();
        for (int i = 0; i < 5; ++i)
            app.Redraw(true);
        const auto& times = app.mDisplayPlatform->mPresentTimes;
        ASSERT_EQ(times.size(), 5u);
        // The loop does not advance the clock itself, so a gap of 16 ms, about one frame at 60 Hz,
        // has to come from waiting inside the redraw. The last two presents are compared because
        // the first ones may still depend on how the start went.
        int gap = static_cast<int>(times[4] - times[3]);
        if (windowed)
            EXPECT_GE(gap, 16);
        else
            EXPECT_LT(gap, 16);
    }
}

TEST(DisplayTest, FailedPresentWithoutFocusRetriesAtMostOnceASecond)
{
    DisplayApp app;
    app.MakeWindow();
    app.mWindowFocused = false;
    app.mDisplayPlatform->mPresentFails = true;
    // Creations are counted from here, leaving out the one that made the window.
    int before = app.mDisplayPlatform->mCreates;
    // 150 rounds of 10 ms make 1.5 s. With one attempt a second that leaves room for a first try
    // and one more, although every one of the 150 redraws fails.
    for (int i = 0; i < 150; ++i) {
        app.Redraw(true);
        app.mClock->Advance(10);
    }
    EXPECT_TRUE(gDisplayLost);
    int created = app.mDisplayPlatform->mCreates - before;
    EXPECT_GE(created, 1);
    EXPECT_LE(created, 2) << "1.5 s";
    app.mDisplayPlatform->mPresentFails = false;
    // One present that succeeds is enough to clear the lost state. gDisplayLost is global, so
    // leaving it set would also reach the tests that run later.
    app.Redraw(true);
    EXPECT_FALSE(gDisplayLost);
}

TEST(DisplayTest, RecoveryThatNeverHelpsGivesUpScalingThenStops)
{
    DisplayApp app;
    app.mResizable = true;
    app.MakeWindow();
    // 1000 x 750 makes the display scaled, which gives the recovery something to give up when
    // re-creating the display does not help.
    app.ApplyWindowSize(1000, 750, false);
    app.mWindowFocused = true;
    app.mDisplayPlatform->mPresentFails = true;
    int before = app.mDisplayPlatform->mCreates;
    // 1000 rounds of 20 ms are 20 s of failing presents. An attempt every second would already be
    // about 20 creations, so the limit of 10 checked below shows that the attempts come to an end.
    for (int i = 0; i < 1000; ++i) {
        app.Redraw(true);
        app.mClock->Advance(20);
    }
    EXPECT_FALSE(app.mAllowWindowScaling) << "fell back to the unscaled window";
    EXPECT_LE(app.mDisplayPlatform->mCreates - before, 10) << "no endless re-creation";
    EXPECT_FALSE(static_cast<SDLDisplay*>(app.mDisplay)->mIsScaled);
    app.mDisplayPlatform->mPresentFails = false;
    // Giving up on re-creation does not give up on presenting: the next redraw still tries, and
    // its success ends the lost state.
    app.Redraw(true);
    EXPECT_FALSE(gDisplayLost);
}

TEST(DisplayTest, DisplayThatCannotBeMadeIsOneFatalMessage)
{
    for (int result : {RESULT_3D_FAIL, RESULT_DD_CREATE_FAIL, RESULT_SURFACE_FAIL}) {
        DisplayApp app;
        // mForcedTimes keeps its negative default, so every creation would fail. A count of
        // exactly 1 therefore means that the application did not try again.
        app.mDisplayPlatform->mForcedResult = result;
        app.MakeWindow();
        EXPECT_TRUE(app.mFatal) << result;
        // An ASSERT, because the next line reads the first message and needs it to exist.
        ASSERT_EQ(app.mPopups.size(), 1u) << result;
        EXPECT_NE(app.mPopups[0].find(NativeDisplay::ResultCodeName(result)), std::string::npos) << app.mPopups[0];
        EXPECT_EQ(app.mDisplayPlatform->mCreates, 1) << "no retry in another mode";
    }
}

// A display that cannot be made while 3D is on is made again in 2D, once;
// only a 2D failure is fatal.
TEST(DisplayTest, DisplayFailingIn3DIsMadeAgainIn2D)
{
    for (int result : {RESULT_3D_FAIL, RESULT_SURFACE_FAIL}) {
        DisplayApp app;
        app.MakeWindow();
        ASSERT_NE(app.mDisplay, nullptr);
        // The flag is set by hand, as the software display has no 3D of its own. It makes the next
        // creation look like a failure with 3D on.
        app.mDisplay->mIs3D = true;
        app.mDisplayPlatform->mForcedResult = result;
        // Just the first creation fails, and the retry reaches the real platform. The counter
        // therefore rises by 2, and no message is shown.
        app.mDisplayPlatform->mForcedTimes = 1;
        const int before = app.mDisplayPlatform->mCreates;
        app.MakeWindow();
        EXPECT_FALSE(app.mFatal) << result;
        EXPECT_FALSE(app.Is3D()) << result;
        EXPECT_TRUE(app.m3DChangedThisRun) << result;
        EXPECT_EQ(app.mDisplayPlatform->mCreates - before, 2) << "one retry in 2D";
        app.mDisplay->mIs3D = true;
        // After the single forced failure the count stands at 0, which means off. A negative value
        // makes both the 3D attempt and its 2D retry fail, and the two together give one message.
        app.mDisplayPlatform->mForcedTimes = -1;
        app.MakeWindow();
        EXPECT_TRUE(app.mFatal) << "the 2D retry failed too";
        EXPECT_EQ(app.mPopups.size(), 1u);
    }
}

// A driver that cannot start (none of that name; X11 without a server):
// the one fatal message gives SDL's own reason, not a later consequence.
TEST(DisplayTest, VideoThatCannotStartNamesSDLsReason)
{
    const struct {
        const char* mDriver;
        const char* mDisplay;
    } kCases[] = {{"nosuchdriver", ":0"}, {"x11", ":98765"}};
    for (const auto& c : kCases) {
        DisplayApp app;
        {
            // Both variables are set only around the platform's start. MakeWindow runs after the
            // block, so the reason it reports has to have been kept from that start.
            KovaTest::ScopedEnv driver("SDL_VIDEODRIVER", c.mDriver);
            KovaTest::ScopedEnv display("DISPLAY", c.mDisplay);
            app.RestartPlatform();
        }
        app.MakeWindow();
        EXPECT_TRUE(app.mFatal) << c.mDriver;
        ASSERT_EQ(app.mPopups.size(), 1u) << c.mDriver;
        const std::string& text = app.mPopups[0];
        EXPECT_NE(text.find("RESULT_DD_CREATE_FAIL"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("SDL video could not start: ") + c.mDriver), std::string::npos) << text;
        // "Not been initialized" is what SDL says to a call made after its video failed to start.
        // Finding it would mean that the first error had been overwritten by this later one.
        EXPECT_EQ(text.find("not been initialized"), std::string::npos) << text;
    }
}

TEST(DisplayTest, CursorImagesAndTheSoftwareCursor)
{
    DisplayApp app;
    app.MakeWindow();
    MemoryImage cursor;
    cursor.Create(4, 4);
    std::fill(cursor.GetBits(), cursor.GetBits() + 16, 0xFF00FF00u);
    cursor.MarkBitsChanged();
    // 13 is not a slot of the cursor table, so the call has to be ignored. The loop below checks
    // that no slot was written in its place.
    app.SetCursorImage(13, &cursor);
    for (Image* image : app.mCursorImages)
        EXPECT_EQ(image, nullptr);
    app.SetCursorImage(CURSOR_POINTER, &cursor);
    app.mMouseIn = true;
    app.SetCustomCursors(true);
    EXPECT_TRUE(app.mCustomCursorDirty);
    app.mWidgetManager->mLastMouseX = 100;
    app.mWidgetManager->mLastMouseY = 50;
    EXPECT_TRUE(app.Redraw(false));
    EXPECT_FALSE(app.mCustomCursorDirty);
    // The pointer is at (100, 50) and the image is 4 x 4, so half its size is taken off each way:
    // 100 - 2 = 98 and 50 - 2 = 48. The row above, 47, must still be empty.
    uint32_t pixel = app.Screen()->GetBits()[48 * 800 + 98];
    // The shift by 8 picks the green byte. Comparing with 0xF0 instead of 0xFF allows for a little
    // rounding in the blend.
    EXPECT_GE((pixel >> 8) & 0xFF, 0xF0u) << "drawn centred on the pointer: " << std::hex << pixel;
    EXPECT_EQ(app.Screen()->GetBits()[47 * 800 + 98], 0u) << "its top-left corner at (98, 48)";
    // The application does not own the cursor image, a local that is destroyed before the
    // application. The slot is emptied so that it does not keep a pointer to it.
    app.SetCursorImage(CURSOR_POINTER, nullptr);
}

} // namespace

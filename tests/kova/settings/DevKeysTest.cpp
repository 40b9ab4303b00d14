// Developer keys, the status overlay and the image-memory list.

#include <unistd.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "KovaAppFramework/app/Profiler.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/kova/settings/SettingsTestApp.h"

namespace {

using namespace Kova;

// The function keys are counted from F1, which relies on their codes following one another without
// a gap.
constexpr int kF3 = KEY_F1 + 2;
constexpr int kF9 = KEY_F1 + 8;
constexpr int kF11 = KEY_F1 + 10;

/// A font that draws nothing and logs the texts it was asked to draw.
class LogFont : public Font {
public:
    explicit LogFont(std::shared_ptr<std::string> log) : mLog(std::move(log))
    {
        // Fixed metrics keep the size of the overlay images the same on every machine, so the
        // tests can check exact sizes and pixels.
        mAscent = 7;
        mHeight = 9;
    }
    // The bar after each text shows where one call ended, so two lines drawn separately can be
    // told from one long line.
    void DrawString(Graphics&, int, int, const DualString& text, const Color&, const Rect&) override
    {
        *mLog += text.ToNarrow() + "|";
    }
    // The copy shares the log through its pointer. A test can therefore hand the app a temporary
    // font and still read what the app's own copy was asked to draw.
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<LogFont>(*this); }
    std::shared_ptr<std::string> mLog;
};

/// Counts updates and draws.
class KeysApp : public KovaTest::SettingsApp {
public:
    void UpdateFrames() override
    {
        // The count goes up before the base class runs, so it counts calls, whatever the base
        // class then does with them.
        ++mUpdates;
        KovaAppBase::UpdateFrames();
    }
    bool Redraw(bool forceAll) override
    {
        ++mDraws;
        return KovaAppBase::Redraw(forceAll);
    }
    int MsgBox(const DualString& text, const DualString& title, int /*flags*/) override
    {
        // The base class is not called, so no box opens and waits for an answer during the test.
        mBoxes.push_back(title.ToNarrow() + ": " + text.ToNarrow());
        return 0;
    }
    int mUpdates = 0;
    int mDraws = 0;
    std::vector<std::string> mBoxes;
};

uint32_t Pixel(MemoryImage& image, int x, int y)
{
    // Pixels lie row by row, mWidth to a row. Nothing is checked here, so x and y must be inside
    // the image.
    return image.GetBits()[y * image.mWidth + x];
}

class DevKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = KovaTest::FreshDataFolder();
        mApp = std::make_unique<KeysApp>();
    }
    void Modifiers(bool shift, bool ctrl, bool alt)
    {
        // The modifiers are written straight into the key table that the developer keys look at,
        // with no key messages sent. They stay set until the next call.
        mApp->mWidgetManager->mKeyDown[KEY_SHIFT] = shift;
        mApp->mWidgetManager->mKeyDown[KEY_CONTROL] = ctrl;
        mApp->mWidgetManager->mKeyDown[KEY_MENU] = alt;
    }
    std::string mFolder;
    std::unique_ptr<KeysApp> mApp;
};

TEST_F(DevKeysTest, F9RunsOneUpdateAndOneDrawPerPress)
{
    for (int press = 1; press <= 2; ++press) {
        EXPECT_TRUE(mApp->HandleDebugKey(kF9));
        // Twenty turns of the main loop must yield just one update and one draw. The second press
        // shows that the app is still in step mode and is let go for exactly one more.
        for (int step = 0; step < 20; ++step)
            mApp->StepMainLoop();
        EXPECT_EQ(mApp->mUpdates, press);
        EXPECT_EQ(mApp->mDraws, press);
    }
}

TEST_F(DevKeysTest, F2StartsTheProfilerAndThenShowsItsReport)
{
    const int f2 = KEY_F1 + 1;
    // The profiler is shared by the whole program, so it is stopped first in case an earlier test
    // left it running; otherwise the first F2 would show the report.
    Profiler::Finish();
    EXPECT_FALSE(mApp->HandleDebugKey(f2)) << "F2 is not taken";
    EXPECT_TRUE(Profiler::IsActive());
    EXPECT_TRUE(mApp->mBoxes.empty());
    mApp->HandleDebugKey(f2);
    EXPECT_FALSE(Profiler::IsActive());
    ASSERT_EQ(mApp->mBoxes.size(), 1u);
    // The time that follows differs from run to run, so only the start of the text is compared.
    EXPECT_EQ(mApp->mBoxes[0].rfind("Perf Results: Total Time: ", 0), 0u) << mApp->mBoxes[0];
}

TEST_F(DevKeysTest, SpeedPauseAndOverlayKeys)
{
    // Ctrl+F9 is a switch: the first press goes to quarter speed and the second back to normal.
    Modifiers(false, true, false);
    EXPECT_TRUE(mApp->HandleDebugKey(kF9));
    EXPECT_DOUBLE_EQ(mApp->mUpdateMultiplier, 0.25);
    EXPECT_TRUE(mApp->HandleDebugKey(kF9));
    EXPECT_DOUBLE_EQ(mApp->mUpdateMultiplier, 1.0);

    // The overlay starts hidden in mode 3, so a single Shift+F3 has to show it and also wrap the
    // mode round to 0.
    mApp->SetShowOverlay(false, 3, false);
    Modifiers(true, false, false);
    EXPECT_FALSE(mApp->HandleDebugKey(kF3)) << "F3 is not taken";
    EXPECT_TRUE(mApp->mShowOverlay);
    EXPECT_EQ(mApp->mOverlayMode, 0);
    Modifiers(false, true, false);
    mApp->HandleDebugKey(kF3);
    EXPECT_TRUE(mApp->mOverlayMemorySinceNow);
    Modifiers(false, false, false);
    mApp->HandleDebugKey(kF3);
    EXPECT_FALSE(mApp->mShowOverlay);
    mApp->SetShowOverlay(true, 9, false);
    EXPECT_EQ(mApp->mOverlayMode, 0) << "unknown modes become 0";

    mApp->mPlayingDemo = true;
    // For playback the Shift key is taken from mShiftDown; the key table has had all modifiers off
    // since the plain F3 above. The first F9 pauses, and only then does the one without Shift
    // step.
    mApp->mShiftDown = true;
    mApp->HandleDebugKey(kF9);
    EXPECT_TRUE(mApp->mPaused);
    mApp->mShiftDown = false;
    mApp->HandleDebugKey(kF9);
    EXPECT_EQ(mApp->mFastForwardToUpdateNum, mApp->mUpdateCount + 1) << "paused playback steps one update";
    EXPECT_TRUE(mApp->mFastForwardStep);
    mApp->mPlayingDemo = false;

    Modifiers(false, false, true);
    mApp->mWidgetManager->mKeyDown[int('A')] = true;
    EXPECT_FALSE(mApp->HandleDebugKey('R'));
    EXPECT_FALSE(mApp->mWidgetManager->mKeyDown[int('A')]) << "Alt+R clears the key table";
    EXPECT_FALSE(mApp->HandleDebugKey('Q'));
}

TEST_F(DevKeysTest, FunctionKeysReachTheWidgetWhileTheKeysAreOff)
{
    struct Probe : Widget {
        void KeyDown(int key) override { mKeys += std::to_string(key) + " "; }
        std::string mKeys;
    } probe;
    probe.Resize(0, 0, 10, 10);
    probe.mWantsFocus = true;
    mApp->mWidgetManager->AddChild(&probe);
    mApp->mWidgetManager->SetFocus(&probe);
    // The key is posted as a message and not given to HandleDebugKey, because the test is about
    // the dispatch that chooses between the developer keys and the focused widget.
    mApp->PostAppMessage(AppMsg_KeyDown, kF9, 0, 0);
    mApp->ProcessAppMessages(false);
    EXPECT_EQ(probe.mKeys, std::to_string(kF9) + " ");
    EXPECT_EQ(mApp->mStepMode, 0);
    // The probe lives on this test's stack while the app lives on in the fixture, so it has to be
    // taken out before it goes out of scope.
    mApp->mWidgetManager->RemoveChild(&probe);
}

TEST_F(DevKeysTest, OverlayTextsAndPlacement)
{
    auto log = std::make_shared<std::string>();
    EXPECT_EQ(mApp->GetOverlayImage(0), nullptr);
    mApp->SetOverlayFont(LogFont(log));
    mApp->SetShowOverlay(true, 0, false);
    mApp->RefreshStatusOverlay();
    EXPECT_EQ(*log, "FPS: 0|") << "the first measurement shows 0";
    ASSERT_NE(mApp->GetOverlayImage(0), nullptr);
    EXPECT_EQ(mApp->GetOverlayImage(0)->mWidth, 50);
    EXPECT_EQ(mApp->GetOverlayImage(0)->mHeight, 13);

    log->clear();
    // Thirty frames of 40 ms make 1200 ms. The 25th completes the first second and draws the text;
    // the last five add only 200 ms, so there is no second entry in the log.
    for (int frame = 0; frame < 30; ++frame) {
        mApp->mClock->Advance(40);
        mApp->RefreshStatusOverlay();
    }
    EXPECT_EQ(*log, "FPS: 25|") << "25 frames in the first whole second";

    log->clear();
    // 1572864 bytes are 1.5 times 1048576, which gives "1 . 50". The registry is shared by the
    // whole program, so the value is put back to 0 afterwards.
    ImageRegistry::Get().mTrackedMemory = 1572864;
    mApp->SetShowOverlay(true, 2, false);
    mApp->RefreshStatusOverlay();
    EXPECT_EQ(*log, "1 . 50|0 . 00|");
    ImageRegistry::Get().mTrackedMemory = 0;

    log->clear();
    mApp->SetShowOverlay(false, 0, false);
    mApp->mPlayingDemo = true;
    // The expected 01:02:00 is 3720 seconds, so 372000 updates are counted at 100 to the second.
    mApp->mDemoLength = 372000;
    mApp->mClock->Advance(2000);
    mApp->RefreshStatusOverlay();
    EXPECT_EQ(*log, "01:02:00|") << "the playback clock runs without the overlay";

    MemoryImage screen;
    screen.Create(800, 600);
    Graphics g(&screen);
    mApp->DrawStatusOverlay(g);
    // The image is 50 by 13, so its left edge is at 800 - 10 - 50 = 740 and its last row at 589.
    // It starts at row 577; five empty rows above it, 572 to 576, put the last row of the clock at
    // 571. The shift leaves the alpha value, which is 0 where nothing was drawn.
    EXPECT_EQ(Pixel(screen, 740, 589) >> 24, 0xFFu) << "first image: right edge 10 from the right, bottom 10 up";
    EXPECT_EQ(Pixel(screen, 739, 589) >> 24, 0u);
    EXPECT_EQ(Pixel(screen, 740, 571) >> 24, 0xFFu) << "the clock sits 5 pixels above the first image";
    EXPECT_EQ(Pixel(screen, 740, 572) >> 24, 0u);
    mApp->mPlayingDemo = false;
}

TEST_F(DevKeysTest, PaletteMemoryList)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The list is written to the working directory, so the test moves into its own folder. It must
    // read the file before it goes back, since the name is relative.
    ASSERT_EQ(chdir(mFolder.c_str()), 0);
    {
        // The images must still exist when the key is pressed to appear in the list, and the block
        // ends their life right after it.
        MemoryImage direct;
        direct.Create(100, 50);
        direct.mFilePath = "direct.png";
        MemoryImage palettised;
        palettised.Create(10, 10);
        palettised.mColorTable = std::make_unique<uint32_t[]>(256);
        palettised.mFilePath = "pal.gif";
        Modifiers(true, true, false);
        EXPECT_TRUE(mApp->HandleDebugKey(kF11));
    }
    std::ifstream in("_pal.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(chdir(previous), 0);
    std::string rule(58, '-');
    // The direct image counts four bytes for each of its 5000 pixels, 20,000 in all. The one with
    // a colour table counts one byte for each of its 100 pixels, and the table itself is not
    // included.
    EXPECT_NE(text.find("Pal Mem: 100\nNot Pal Mem: 20,000\nTotal Mem: 20,100\n\n" + rule + "\n\n"), std::string::npos)
        << text;
    // The 15,000 is not the image's size but what a palette would save: three of the four bytes
    // for each of 5000 pixels.
    EXPECT_NE(text.find("direct.png\t15,000\t\tdim=(100 50)\n" + rule + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("--------------------Already palletted---------------------\n" + rule +
                        "\n\npal.gif\t100\t\tdim=(10 10)\n"),
              std::string::npos)
        << text;
}

} // namespace

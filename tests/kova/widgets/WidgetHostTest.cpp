// The widgets reach the application only through the installed WidgetHost:
// with a recording host and no application object, the manager and the
// controls work and every request lands in the host.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/platform/CursorNumber.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"

namespace {

using Kova::WidgetHost;

/// Answers from its fields and notes every request in mLog.
class RecordingHost : public WidgetHost {
public:
    int GetWidth() const override { return 640; }
    int GetHeight() const override { return 480; }
    bool HasFocus() const override { return true; }
    void SetCursor(int number) override { mLog += "cursor" + std::to_string(number) + " "; }
    void PlaySample(int id) override { mLog += "sample" + std::to_string(id) + " "; }
    // The key is noted before the answer is given, so a taken key shows in the log as well.
    // Returning true keeps the manager from passing it on.
    bool InterceptKey(int keyCode, int, bool isDown) override
    {
        mLog += "key" + std::to_string(keyCode) + (isDown ? "d " : "u ");
        return mTakeKeys;
    }
    void HandleAppEvent(int code, Kova::AppEvent*) override { mLog += "event" + std::to_string(code) + " "; }

    std::string mLog;
    bool mTakeKeys = false;
};

/// Notes the keys that reach it.
class KeyWidget : public Kova::Widget {
public:
    // Tests hand in the host's own log, so one string shows the order between host and widget, as
    // in "key65d widget65 ".
    explicit KeyWidget(std::string* log) : mLog(log) { Resize(0, 0, 50, 50); }
    void KeyDown(int key) override { *mLog += "widget" + std::to_string(key) + " "; }
    std::string* mLog;
};

/// Installs a recording host for one test and removes it afterwards.
class WidgetHostTest : public ::testing::Test {
protected:
    // The host has to be in place before a test builds its manager, because the manager already
    // reads the focus while it is constructed.
    void SetUp() override { Kova::SetWidgetHost(&mHost); }
    // Lets go of mHost before it is destroyed. GetWidgetHost still gives a usable host after this,
    // one that does nothing.
    void TearDown() override { Kova::SetWidgetHost(nullptr); }

    RecordingHost mHost;
};

TEST_F(WidgetHostTest, ManagerTakesSizeAndFocusFromTheHost)
{
    Kova::WidgetManager manager(nullptr);
    EXPECT_TRUE(manager.mAppActive);
    // The window rectangle is twice as large on purpose: the manager's size must stay 640 x 480
    // and not follow the window.
    manager.SetViewRects(Kova::Rect(0, 0, 640, 480), Kova::Rect(0, 0, 1280, 960));
    EXPECT_EQ(manager.mWidth, 640);
    EXPECT_EQ(manager.mHeight, 480);
}

struct InterceptCase {
    bool mTake;
    const char* mLog;
};

TEST_F(WidgetHostTest, AKeyTheHostTakesNeverReachesTheFocus)
{
    // The host is asked first in both cases; its answer decides whether "widget65" follows.
    const InterceptCase cases[] = {{false, "key65d widget65 "}, {true, "key65d "}};
    for (const InterceptCase& c : cases) {
        Kova::WidgetManager manager(nullptr);
        KeyWidget widget(&mHost.mLog);
        manager.AddChild(&widget);
        manager.SetFocus(&widget);
        // Both cases share one host, so the text of the case before has to go, along with anything
        // that adding and focusing wrote.
        mHost.mLog.clear();
        mHost.mTakeKeys = c.mTake;
        manager.KeyDown(65);
        EXPECT_EQ(mHost.mLog, c.mLog) << "host takes keys: " << c.mTake;
        // The widget was declared after the manager and is destroyed first, so it must be taken
        // out while it is still alive.
        manager.RemoveChild(&widget);
    }
}

TEST_F(WidgetHostTest, ButtonClickSoundAndHandCursorGoToTheHost)
{
    Kova::WidgetManager manager(nullptr);
    manager.SetViewRects(Kova::Rect(0, 0, 640, 480), Kova::Rect(0, 0, 640, 480));
    Kova::ButtonListener listener;
    Kova::ButtonWidget button(1, &listener);
    button.Resize(10, 10, 100, 40);
    button.mClickSound = 7;
    manager.AddChild(&button);
    mHost.mLog.clear();
    // No release is sent: the click sound is asked for on the press itself, and the button plays
    // it through the host, not through an application.
    manager.MouseDown(20, 20, 1);
    button.ShowHandCursor(true);
    EXPECT_EQ(mHost.mLog, "sample7 cursor" + std::to_string(Kova::CURSOR_HAND) + " ");
    manager.RemoveChild(&button);
}

// A plain TEST without the fixture, so no host is installed. The manager then starts inactive
// because nothing reports focus, yet a key still reaches the focused widget because nothing claims
// it.
TEST(WidgetHostInertTest, WithoutAnApplicationTheManagerIsInactiveAndKeysPassThrough)
{
    std::string log;
    Kova::WidgetManager manager(nullptr);
    EXPECT_FALSE(manager.mAppActive);
    KeyWidget widget(&log);
    manager.AddChild(&widget);
    manager.SetFocus(&widget);
    manager.KeyDown(66);
    EXPECT_EQ(log, "widget66 ");
    EXPECT_FALSE(Kova::GetWidgetHost().SafeDeleteWidget(&widget)); // still the caller's
    manager.RemoveChild(&widget);
}

} // namespace

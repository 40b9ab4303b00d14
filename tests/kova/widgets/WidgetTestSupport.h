/*
 * Turns what a widget manager does into text that a test can compare. LogWidgets usually share one
 * string, so a single comparison covers which widget was called, with what values and in which
 * order across widgets. The string is borrowed and must outlive the widgets' time in the manager,
 * because detaching still writes to it. WidgetApp supplies a manager that is sized, focused and
 * has the mouse inside from construction on, so a test can add widgets and send events at once.
 */
#pragma once
// A recording widget and a test application holding a widget manager.

#include <string>

#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/kova/app/TestApp.h"

namespace KovaTest {

/// Appends every event it receives to a shared log as "name:event ".
class LogWidget : public Kova::Widget {
public:
    LogWidget(std::string* log, const char* name, int x, int y, int w, int h) : mLog(log), mName(name)
    {
        Resize(x, y, w, h);
    }
    using Widget::MouseDown;
    using Widget::MouseUp;

    void Update() override
    {
        Widget::Update();
        Note("upd");
        // The hook runs last because it may remove or reorder this very widget; "upd" is then in
        // the log before "detached".
        if (mOnUpdate)
            mOnUpdate(this);
    }
    void MouseDown(int x, int y, int button, int clicks) override
    {
        // A double click with button 1 at 5,6 reads "down1x2@5,6".
        Note("down" + std::to_string(button) + "x" + std::to_string(clicks) + "@" + std::to_string(x) + "," +
             std::to_string(y));
    }
    void MouseUp(int x, int y, int button, int) override
    {
        Note("up" + std::to_string(button) + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseDrag(int x, int y) override { Note("drag@" + std::to_string(x) + "," + std::to_string(y)); }
    void MouseEnter() override { Note("enter"); }
    void MouseLeave() override { Note("leave"); }
    void GotFocus() override
    {
        Widget::GotFocus();
        Note("focus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Note("blur");
    }
    void KeyDown(int key) override
    {
        Widget::KeyDown(key);
        Note("key" + std::to_string(key));
    }
    void KeyUp(int key) override { Note("keyup" + std::to_string(key)); }
    void KeyChar(uint16_t ch) override { Note("char" + std::to_string(ch)); }
    void MouseWheel(int delta) override { Note("wheel" + std::to_string(delta)); }
    void TouchEvent(int type, int index, int x, int y) override
    {
        Note("touch" + std::to_string(type) + "#" + std::to_string(index) + "@" + std::to_string(x) + "," +
             std::to_string(y));
    }
    void DetachedFromManager(Kova::WidgetManager* manager) override
    {
        Widget::DetachedFromManager(manager);
        Note("detached");
    }

    void Note(const std::string& what) { *mLog += mName + ":" + what + " "; }

    std::string* mLog;
    std::string mName;
    // A plain function pointer, so a lambda given here cannot capture anything; it gets the widget
    // as its argument and works from there.
    void (*mOnUpdate)(LogWidget*) = nullptr;
};

/// An 800 x 600 application whose widget manager is active.
class WidgetApp : public TestApp {
public:
    WidgetApp()
    {
        mWidth = 800;
        mHeight = 600;
        // Equal rectangles make window and application coordinates the same, so tests can pass
        // layout positions straight to the mouse and touch calls.
        mWidgetManager->SetViewRects(Kova::Rect(0, 0, 800, 600), Kova::Rect(0, 0, 800, 600));
        mWidgetManager->GotAppFocus();
        mWidgetManager->mMouseIn = true;
    }
    Kova::WidgetManager& Manager() { return *mWidgetManager; }
};

} // namespace KovaTest

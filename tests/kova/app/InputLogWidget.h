#pragma once
// A widget that logs the input calls reaching it, for tests that check what
// the application's message handling passes on to the widgets.

#include <string>

#include "KovaAppFramework/widgets/Widget.h"

namespace KovaTest {

/// An 800 x 600 focusable widget; each call adds an entry to mLog: "K<key> "
/// and "k<key> " for key down and up, "C<char> ", "W<delta> " and
/// "D<clicks>@x,y " / "U<clicks>@x,y " for mouse buttons.
class InputLogWidget : public Kova::Widget {
public:
    InputLogWidget()
    {
        Resize(0, 0, 800, 600);
        mWantsFocus = true;
    }
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int clicks) override { mLog += "D" + Clicks(x, y, clicks); }
    void MouseUp(int x, int y, int clicks) override { mLog += "U" + Clicks(x, y, clicks); }
    void KeyDown(int key) override { mLog += "K" + std::to_string(key) + " "; }
    void KeyUp(int key) override { mLog += "k" + std::to_string(key) + " "; }
    void KeyChar(uint16_t ch) override { mLog += "C" + std::to_string(ch) + " "; }
    void MouseWheel(int delta) override { mLog += "W" + std::to_string(delta) + " "; }

    std::string mLog;

private:
    static std::string Clicks(int x, int y, int clicks)
    {
        return std::to_string(clicks) + "@" + std::to_string(x) + "," + std::to_string(y) + " ";
    }
};

} // namespace KovaTest

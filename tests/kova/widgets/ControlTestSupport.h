#pragma once
// What the control tests share: a font with simple fixed metrics, a listener
// that logs every call, and a fixture with an active 800 x 600 manager.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "tests/kova/widgets/WidgetTestSupport.h"

namespace KovaTest {

/// Every character mCharWidth (6) pixels wide except '~' (missing: width 0);
/// height 12, ascent 9. Drawing fills a 4 x 7 box per character so pixels can be checked.
class CellFont : public Kova::Font {
public:
    static constexpr uint16_t kMissing = '~';

    explicit CellFont(int charWidth = 6) : mCharWidth(charWidth)
    {
        mHeight = 12;
        mAscent = 9;
    }
    int CharWidth(uint16_t ch) const override { return ch == kMissing ? 0 : mCharWidth; }
    int StringWidth(const Kova::DualString& text) const override
    {
        int w = 0;
        for (int32_t i = 0; i < text.Length(); ++i)
            w += CharWidth(static_cast<uint16_t>(text.CharAt(i)));
        return w;
    }
    bool HasAllChars(const Kova::DualString& text) const override { return text.Find(kMissing) < 0; }
    void ReplaceMissingChars(Kova::DualString& text, uint16_t replacement) const override
    {
        for (int32_t i = 0; i < text.Length(); ++i)
            if (text.CharAt(i) == kMissing)
                text.SetCharAt(i, replacement);
    }
    void DrawString(Kova::Graphics& g, int x, int y, const Kova::DualString& text, const Kova::Color& color,
                    const Kova::Rect& /*clip*/) override
    {
        Kova::Color saved = g.GetColor();
        g.SetColor(color);
        for (int32_t i = 0; i < text.Length(); ++i)
            g.FillRect(x + i * mCharWidth + 1, y - 7, 4, 7);
        g.SetColor(saved);
    }
    std::unique_ptr<Kova::Font> Duplicate() const override { return std::make_unique<CellFont>(*this); }

    int mCharWidth;
};

/// Logs every button event as "name(id[,args]) ".
class ButtonLog : public Kova::ButtonListener {
public:
    using ButtonListener::ButtonDown;
    void ButtonDown(int id, int clicks) override { Note("down", id, clicks); }
    void ButtonActivated(int id) override { Note("act", id); }
    void ButtonHeld(int id) override
    {
        ++mHeld;
        (void)id;
    }
    void ButtonHoverEnter(int id) override { Note("enter", id); }
    void ButtonHoverLeave(int id) override { Note("leave", id); }
    void ButtonHoverMove(int id, int x, int y) override { mLastMove = {id, x, y}; }

    void Note(const char* what, int id, int arg = -999)
    {
        mLog += std::string(what) + "(" + std::to_string(id) + (arg != -999 ? "," + std::to_string(arg) : "") + ") ";
    }
    std::string Take()
    {
        std::string s = mLog;
        mLog.clear();
        return s;
    }

    std::string mLog;
    int mHeld = 0;
    std::vector<int> mLastMove;
};

/// The fake-clock platform with a clipboard in memory (the dummy driver has none).
class ClipboardPlatform : public FakeClockPlatform {
public:
    using FakeClockPlatform::FakeClockPlatform;
    void SetClipboardText(const Kova::DualString& text) override { mClipboard = text.ToNarrow(); }
    std::string GetClipboardText() override { return mClipboard; }
    void ShowKeyboard(bool show, const Kova::DualString& /*text*/) override { mKeyboardRequests += show ? "+" : "-"; }
    std::string mClipboard;
    std::string mKeyboardRequests;
};

/// The widget application, recording the samples it is asked to play.
class ControlApp : public WidgetApp {
public:
    ControlApp()
    {
        mPlatform.reset(); // the old platform goes first, as it must
        mPlatformHere = new ClipboardPlatform(this);
        mClock = mPlatformHere;
        mPlatform.reset(mPlatformHere);
    }
    void PlaySample(int id) override { mSamples.push_back(id); }
    /// Closes every open dialog, newest first, and deletes them.
    void KillAllDialogs()
    {
        while (!mDialogList.empty())
            KillDialog(mDialogList.back());
        ProcessDeferredDeletes();
    }
    std::vector<int> mSamples;
    ClipboardPlatform* mPlatformHere;
};

/// An active manager over a test application, plus helpers for scripted input.
class ControlTest : public ::testing::Test {
protected:
    /// Runs input through the manager, steps separated by ';':
    /// "m x y" move (a drag while pressed), "d x y c" press, "u x y c" release
    /// (c is the signed click count), "t n" n updates, "T k x y" touch of type k.
    void Run(const std::string& script)
    {
        std::istringstream steps(script);
        std::string step;
        while (std::getline(steps, step, ';')) {
            std::istringstream in(step);
            std::string op;
            in >> op;
            int a = 0, b = 0, c = 1;
            in >> a >> b >> c;
            if (op == "m")
                M().MouseMove(a, b);
            else if (op == "d")
                M().MouseDown(a, b, c);
            else if (op == "u")
                M().MouseUp(a, b, c);
            else if (op == "t")
                Updates(a);
            else if (op == "T")
                M().TouchEvent(a, 0, b, c);
            else if (!op.empty())
                ADD_FAILURE() << "unknown step " << step;
        }
    }
    void TearDown() override { mApp.Manager().RemoveAllChildren(false, true); }
    Kova::WidgetManager& M() { return mApp.Manager(); }
    void Updates(int n)
    {
        for (int i = 0; i < n; ++i)
            M().UpdateFrame();
    }

    ControlApp mApp;
};

} // namespace KovaTest

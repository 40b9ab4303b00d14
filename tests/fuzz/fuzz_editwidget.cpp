// Drives an edit field with arbitrary key presses, typed characters, clipboard
// texts, mouse input and limits. Nothing may crash, and the cursor and the
// selection must always lie inside the text (a limit set between edits only
// applies from the next edit on, so lengths are not checked here).
#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace {

// The clipboard in memory (the dummy video driver has none).
class ClipboardPlatform : public Kova::PlatformSDL {
public:
    using PlatformSDL::PlatformSDL;
    void SetClipboardText(const Kova::DualString& text) override { mClipboard = text.ToNarrow(); }
    std::string GetClipboardText() override { return mClipboard; }
    std::string mClipboard;
};

class FuzzApp : public Kova::KovaAppBase {
public:
    FuzzApp()
    {
        mPlatform.reset(); // the old platform goes first, as it must
        mClipboardPlatform = new ClipboardPlatform(this);
        mPlatform.reset(mClipboardPlatform);
        mAutoStartLoadingThread = false;
        mWidth = 800;
        mHeight = 600;
        mWidgetManager->SetViewRects(Kova::Rect(0, 0, 800, 600), Kova::Rect(0, 0, 800, 600));
        mWidgetManager->GotAppFocus();
    }
    ClipboardPlatform* mClipboardPlatform;
};

// Widths 3 to 10 by character, 0 for '~' (a character the font lacks).
class VaryingFont : public Kova::Font {
public:
    VaryingFont()
    {
        mHeight = 12;
        mAscent = 9;
    }
    int CharWidth(uint16_t ch) const override { return ch == '~' ? 0 : 3 + ch % 8; }
    int StringWidth(const Kova::DualString& text) const override
    {
        int w = 0;
        for (int32_t i = 0; i < text.Length(); ++i)
            w += CharWidth(static_cast<uint16_t>(text.CharAt(i)));
        return w;
    }
    std::unique_ptr<Kova::Font> Duplicate() const override { return std::make_unique<VaryingFont>(*this); }
};

// Keys the field knows, plus modifiers and a few it ignores.
const int kKeys[] = {8, 9, 13, 16, 17, 35, 36, 37, 38, 39, 40, 46, 65, 91, 27, 255};

FuzzApp& App()
{
    static FuzzApp* app = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return new FuzzApp();
    }();
    return *app;
}

void CheckInvariants(const Kova::EditWidget& edit)
{
    const int length = edit.mString.Length();
    if (edit.mCursorPos < 0 || edit.mCursorPos > length)
        std::abort();
    if (edit.mHilitePos != -1 && (edit.mHilitePos < 0 || edit.mHilitePos > length))
        std::abort();
}

// One step from the input; returns the bytes used.
size_t Step(Kova::WidgetManager& m, Kova::EditWidget& edit, const uint8_t* data, size_t size)
{
    const uint8_t op = data[0];
    const uint8_t arg = size > 1 ? data[1] : 0;
    switch (op % 10) {
    case 0: m.KeyDown(kKeys[arg % 16]); return 2;
    case 1: m.KeyUp(kKeys[arg % 16]); return 2;
    case 2: m.KeyChar(arg); return 2;
    case 3: m.KeyChar(static_cast<uint16_t>(arg * 257)); return 2;
    case 4: {
        const size_t n = size > 2 ? std::min<size_t>(arg, size - 2) : 0;
        App().mClipboardPlatform->mClipboard.assign(reinterpret_cast<const char*>(data + 2), n);
        return 2 + n;
    }
    case 5: m.MouseDown(100 + arg, 110, op & 0x10 ? 2 : 1); return 2;
    case 6: m.MouseMove(100 + arg, 110); return 2;
    case 7: m.MouseUp(100 + arg, 110, 1); return 2;
    // Unlimited only rarely: long texts make every key cost time that grows with the length.
    case 8: edit.mMaxChars = arg == 0 ? -1 : arg < 128 ? 1000 : arg - 128; return 2;
    default:
        edit.mPasswordChar = arg & 1 ? '*' : 0;
        edit.mSubstituteChar = arg & 2 ? '?' : 0;
        edit.mAllowMissingChars = (arg & 4) != 0;
        edit.mMaxPixels = arg & 8 ? 60 + arg : -1;
        return 2;
    }
}

} // namespace

KOVA_FUZZ_TARGET(editwidget)
{
    Kova::WidgetManager& m = *App().mWidgetManager;
    App().mClipboardPlatform->mClipboard.clear();
    Kova::EditListener listener;
    Kova::EditWidget edit(1, &listener);
    VaryingFont font;
    edit.SetFont(&font, (size & 1) ? &font : nullptr);
    edit.Resize(100, 100, 120, 20);
    edit.mMaxChars = 1000;
    m.AddChild(&edit);
    m.SetFocus(&edit);
    Kova::Graphics g;
    for (size_t pos = 0; pos < size;) {
        pos += Step(m, edit, data + pos, size - pos);
        CheckInvariants(edit);
        m.UpdateFrame();
    }
    edit.Draw(&g);
    m.ReleaseMouseDown();
    m.RemoveChild(&edit);
    for (int key = 0; key < Kova::WidgetManager::kKeyCount; ++key)
        m.mKeyDown[key] = false;
    return 0;
}

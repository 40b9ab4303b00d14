// Desktop services of the SDL platform: message boxes, clipboard text and
// screen geometry.

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

#include "KovaAppFramework/platform/PlatformHost.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "KovaAppFramework/render/WindowManagerCheck.h"

namespace Kova {

MessageBoxHook gMessageBoxHook;

namespace {

constexpr int kClipboardMaxUnits = 512;

// SDL shows a box from a process of its own (a fork), which keeps SDL's
// SIGTERM handler: a game killed while a box is up left the box behind, and
// neither ended on SIGTERM, since the handler only queues a quit that nothing
// reads while the box waits. While a box is up, SIGTERM ends the game, and the
// box's process ends with the game.
std::atomic<pid_t> gBoxParent{0};

void EndWithTheGame()
{
    const pid_t parent = gBoxParent.load();
    if (parent == 0)
        return;
    std::signal(SIGTERM, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) // the game ended before the line above
        _exit(1);
}

class TermEndsBox {
public:
    TermEndsBox()
    {
        static std::once_flag registered;
        std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, EndWithTheGame); });
        gBoxParent = getpid();
        mOld = std::signal(SIGTERM, SIG_DFL);
    }
    ~TermEndsBox()
    {
        std::signal(SIGTERM, mOld);
        gBoxParent = 0;
    }
    TermEndsBox(const TermEndsBox&) = delete;
    TermEndsBox& operator=(const TermEndsBox&) = delete;

private:
    void (*mOld)(int) = SIG_DFL;
};

/// Buttons of one set: default, alternate and other (null = none), with their results.
struct ButtonSet {
    const char* mTitles[3];
    int mResults[3];
};

ButtonSet ButtonsOfSet(int buttons)
{
    switch (buttons) {
    case MsgBoxButtons_OkCancel:
        return {{"Cancel", "Ok", nullptr}, {2, 1, 2}};
    case MsgBoxButtons_AbortRetryIgnore:
        return {{"Ignore", "Abort", "Retry"}, {5, 3, 4}};
    case MsgBoxButtons_YesNoCancel:
        return {{"Cancel", "Yes", "No"}, {2, 6, 7}};
    case MsgBoxButtons_YesNo:
        return {{"No", "Yes", nullptr}, {7, 6, 2}};
    case MsgBoxButtons_RetryCancel:
        return {{"Cancel", "Retry", nullptr}, {2, 4, 2}};
    default:
        return {{"OK", nullptr, nullptr}, {2, 2, 2}};
    }
}

/// True when no real display can show a box (tests, CI, no X server).
bool IsHeadless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

/// Decodes one UTF-8 sequence; an invalid one yields 0xFFFD and consumes one byte.
uint32_t NextUtf8(const unsigned char*& p, const unsigned char* end)
{
    unsigned char lead = *p++;
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || end - p < extra)
        return 0xFFFD;
    uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return code;
}
} // namespace

int PlatformSDL::MessageBox(const DualString& text, const DualString& title, int buttons)
{
    if (GetCurrentThreadId() != Host().GetMainThreadId())
        return MsgBoxResult_Cancel;
    // An error box is said on standard error too: a box can go unseen (a
    // game started from a terminal or a script that ends at once).
    const bool said = IsHeadless() || (buttons & 16) != 0;
    if (said)
        std::fprintf(stderr, "%s: %s\n", title.ToUtf8().c_str(), text.ToUtf8().c_str());
    if (gMessageBoxHook)
        return gMessageBoxHook(text, title, buttons);
    ButtonSet set = ButtonsOfSet(buttons);
    if (IsHeadless())
        return set.mResults[0];
    SDL_MessageBoxButtonData data[3];
    int count = 0;
    // SDL lays buttons out in the order given; the default one answers Return.
    for (int i = 2; i >= 0; --i) {
        if (!set.mTitles[i])
            continue;
        data[count].flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        data[count].buttonid = set.mResults[i];
        data[count].text = set.mTitles[i];
        ++count;
    }
    std::string titleText = title.ToUtf8();
    std::string bodyText = text.ToUtf8();
    SDL_MessageBoxData box = {};
    box.flags = (buttons & 16) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    box.window = GetWindow();
    box.title = titleText.c_str();
    box.message = bodyText.c_str();
    box.numbuttons = count;
    box.buttons = data;
    int pressed = -1;
    const TermEndsBox termEndsBox;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        if (!said) // a box that cannot be shown is said once, where it can be read
            std::fprintf(stderr, "%s: %s\n", titleText.c_str(), bodyText.c_str());
        return set.mResults[0];
    }
    return pressed > 0 ? pressed : MsgBoxResult_Cancel;
}

void PlatformSDL::SetClipboardText(const DualString& text)
{
    // Characters are 16-bit units already; UTF-8 is what SDL's clipboard takes.
    SDL_SetClipboardText(text.ToUtf8().c_str());
}

std::string PlatformSDL::GetClipboardText()
{
    char* raw = SDL_GetClipboardText();
    if (!raw)
        return {};
    std::string result;
    const auto* p = reinterpret_cast<const unsigned char*>(raw);
    const unsigned char* end = p + std::strlen(raw);
    // At most 512 UTF-16 units; a character outside 16 bits takes two units and yields one '?'.
    int units = 0;
    while (p < end) {
        uint32_t code = NextUtf8(p, end);
        units += code > 0xFFFF ? 2 : 1;
        if (units > kClipboardMaxUnits)
            break;
        result += code <= 255 ? static_cast<char>(code) : '?';
    }
    SDL_free(raw);
    return result;
}

bool PlatformSDL::HasHighResolutionScreen()
{
    // A screen's scale is its horizontal density against the desktop's base
    // of 96 dots per inch; a screen that cannot tell counts as scale 1.
    constexpr float kBaseDpi = 96.0f;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        float horizontal = 0.0f;
        if (SDL_GetDisplayDPI(i, nullptr, &horizontal, nullptr) == 0 && horizontal / kBaseDpi > 1.0f)
            return true;
    }
    return false;
}

PlatformSize PlatformSDL::GetDesktopSize(bool workArea)
{
    if (workArea) {
        PlatformRect area = GetScreenWorkArea();
        return {area.mWidth - mDecorationWidth, area.mHeight - mDecorationHeight};
    }
    PlatformSize largest;
    int modes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < modes; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            continue;
        largest.mWidth = std::max(largest.mWidth, mode.w);
        largest.mHeight = std::max(largest.mHeight, mode.h);
    }
    if (largest.mWidth == 0 || largest.mHeight == 0)
        return Platform::GetDesktopSize(false);
    return largest;
}

void* PlatformSDL::GetNativeWindow()
{
    return NativeWindowHandle(GetWindow());
}

PlatformRect PlatformSDL::GetScreenWorkArea()
{
    int display = 0;
    if (SDL_Window* window = GetNativeWindow() ? GetWindow() : nullptr) {
        display = std::max(0, SDL_GetWindowDisplayIndex(window));
    } else {
        PlatformPoint preferred = Host().GetPreferredPosition();
        int px = preferred.mX == -1 ? 0 : preferred.mX;
        int py = preferred.mX == -1 ? 0 : preferred.mY;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && px >= bounds.x && px < bounds.x + bounds.w && py >= bounds.y &&
                py < bounds.y + bounds.h) {
                display = i;
                break;
            }
        }
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return {};
    return {usable.x, usable.y, usable.w, usable.h};
}

PlatformSize PlatformSDL::GetWindowDecorationSize()
{
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_Window* window = GetWindow();
    if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        return {100, 100};
    return {left + right, top + bottom};
}

void PlatformSDL::ApplyWindowConstraints()
{
    SDL_Window* window = GetWindow();
    if (!window || !Host().IsResizable())
        return;
    PlatformSize view = Host().GetViewSize();
    SDL_SetWindowMinimumSize(window, view.mWidth, view.mHeight);
}

} // namespace Kova

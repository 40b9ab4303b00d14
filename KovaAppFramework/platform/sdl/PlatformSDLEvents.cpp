// The event pump: SDL events become application messages; key symbols become
// the framework's key numbers; double clicks and Ctrl+click are recognised.

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <string>

#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/platform/PlatformHost.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "KovaAppFramework/render/SDLDisplay.h"
#include "OruLib/TextUtil.h"

namespace Kova {

namespace {
// Takes SDL's queued events and turns them into messages posted to the host, with a timer message
// mixed in about every 100 ms. PumpEvents runs the timer and drains the queue into HandleEvent,
// which sends each event to the handler for its kind. GetMsUntilTimer and WaitForEvent let a loop
// sleep between pumps. Clicks share the last tick per button and a moved flag, which together
// decide what is a double click. A window resize takes two steps: OnWindowResized adapts the
// viewport and notes the tick, and CheckPendingResize applies the new size later.
constexpr uint32_t kTimerPeriodMs = 100;

// Indexes into mLastClickTick, so a left click and a right click in quick succession do not make a
// pair.
enum MouseSlot { SlotLeft = 0, SlotMiddle = 1, SlotRight = 2 };

/// Key numbers of the SDL symbols outside the printable range.
int TranslateSpecialKey(SDL_Keycode key)
{
    static const struct {
        SDL_Keycode mKey;
        int mCode;
    } kTable[] = {
        {SDLK_CAPSLOCK, KEY_CAPITAL},
        {SDLK_PRINTSCREEN, KEY_SNAPSHOT},
        {SDLK_SCROLLLOCK, KEY_SCROLL},
        {SDLK_PAUSE, KEY_PAUSE},
        {SDLK_INSERT, KEY_INSERT},
        {SDLK_HOME, KEY_HOME},
        {SDLK_PAGEUP, KEY_PRIOR},
        {SDLK_END, KEY_END},
        {SDLK_PAGEDOWN, KEY_NEXT},
        {SDLK_RIGHT, KEY_RIGHT},
        {SDLK_LEFT, KEY_LEFT},
        {SDLK_DOWN, KEY_DOWN},
        {SDLK_UP, KEY_UP},
        {SDLK_KP_DIVIDE, KEY_DIVIDE},
        {SDLK_KP_MULTIPLY, KEY_MULTIPLY},
        {SDLK_KP_MINUS, KEY_SUBTRACT},
        {SDLK_KP_PLUS, KEY_ADD},
        {SDLK_KP_0, KEY_NUMPAD0},
        {SDLK_KP_PERIOD, KEY_DECIMAL},
        {SDLK_HELP, KEY_HELP},
        {SDLK_APPLICATION, KEY_APPS},
        {SDLK_CANCEL, KEY_CANCEL},
        {SDLK_CLEAR, KEY_CLEAR},
        {SDLK_LCTRL, KEY_CONTROL},
        {SDLK_RCTRL, KEY_CONTROL},
        {SDLK_LSHIFT, KEY_SHIFT},
        {SDLK_RSHIFT, KEY_SHIFT},
        {SDLK_LALT, KEY_MENU},
        {SDLK_RALT, KEY_MENU},
        {SDLK_LGUI, KEY_LWIN},
        {SDLK_RGUI, KEY_RWIN},
    };
    // The function keys need two ranges because SDL's numbers for F13 and up do not follow on from
    // F12.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return KEY_F1 + (key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F15)
        return KEY_F13 + (key - SDLK_F13);
    // SDL numbers keypad 1 to 9 in a row but puts 0 after 9, so 0 is in the table instead. Keypad
    // 5 gives KEY_NUMPAD0 + 5.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return KEY_NUMPAD0 + 1 + (key - SDLK_KP_1);
    for (const auto& entry : kTable) {
        if (entry.mKey == key)
            return entry.mCode;
    }
    return KEY_UNKNOWN;
}

/// Key numbers of the printable SDL symbols (the ASCII range).
int TranslatePrintableKey(SDL_Keycode key)
{
    static const struct {
        int mKey;
        int mCode;
    } kTable[] = {
        {'\'', KEY_QUOTE},       {',', KEY_COMMA},     {'-', KEY_MINUS},  {'.', KEY_PERIOD},      {'/', KEY_SLASH},
        {';', KEY_SEMICOLON},    {'<', KEY_LESS},      {'=', KEY_EQUALS}, {'[', KEY_LEFTBRACKET}, {'\\', KEY_BACKSLASH},
        {']', KEY_RIGHTBRACKET}, {'`', KEY_BACKQUOTE}, {127, KEY_DELETE},
    };
    // These keys have the same number on both sides and pass through unchanged.
    if (key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE ||
        (key >= '0' && key <= '9'))
        return key;
    // SDL names letter keys by their small letter, the framework by the capital: 'a' (97) becomes
    // 65. TranslateKey relies on this for Ctrl+letter.
    if (key >= 'a' && key <= 'z')
        return key - 'a' + 'A';
    for (const auto& entry : kTable) {
        if (entry.mKey == key)
            return entry.mCode;
    }
    return KEY_UNKNOWN;
}
} // namespace

/// The framework's key number of an SDL key symbol (0 for keys without one).
int TranslateKeyCode(int32_t key)
{
    // SDL sets a high bit in the symbols of keys that have no character, so they go to the special
    // table. So does a letter beyond ASCII, such as 233 for é, which ends as KEY_UNKNOWN there.
    if (key >= 0 && key < 128)
        return TranslatePrintableKey(key);
    return TranslateSpecialKey(key);
}

void PlatformSDL::PumpEvents()
{
    uint32_t now = GetTicks();
    // The first call only starts the clock, so the first timer message comes at least one period
    // later.
    if (!mTimerStarted) {
        mTimerStarted = true;
        mLastTimerTick = now;
    }
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x54 is
    // 100.
    if (now - mLastTimerTick >= kTimerPeriodMs && !Host().IsShutdown()) {
        // A deferred shutdown is carried out here, at a timer step and outside event handling. It
        // leaves full screen first and reads no more events.
        if (mShutdownDeferred) {
            Host().SetWindowed(false);
            Host().Shutdown();
            return;
        }
        // Counting on from now, not from the missed due time, gives one message after a long
        // pause: 350 ms without a pump posts one, not three.
        mLastTimerTick = now;
        Host().PostAppMessage(AppMsg_Timer, 100, 0, 0);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Handling an event may shut the host down, so this is asked before each one. The event
        // just polled is dropped and the rest stay queued.
        if (Host().IsShutdown())
            break;
        HandleEvent(event);
    }
}

int PlatformSDL::GetMsUntilTimer()
{
    // The timer message looks for the mouse entering or leaving the window. A
    // window system tells that by window events, which end the wait anyway; only
    // a deferred shutdown needs the timer on time.
    if (mWaitBlocks && !mShutdownDeferred)
        return INT_MAX;
    if (!mTimerStarted)
        return 0;
    // The cast to int makes an overdue timer negative instead of huge: due at 1100 and now 1130
    // gives -30, which becomes 0.
    return std::max(static_cast<int>(mLastTimerTick + kTimerPeriodMs - GetTicks()), 0);
}

void PlatformSDL::WaitForEvent(uint32_t ms)
{
    // The null pointer leaves the event in the queue for PumpEvents to read. The other branch
    // sleeps the whole time, even when an event comes in.
    if (mWaitBlocks)
        (void)SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    else
        Delay(ms);
}

void PlatformSDL::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        Host().PostAppMessage(AppMsg_Close, 0, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        PostTextInput(event.text);
        break;
    case SDL_MOUSEMOTION:
        // A motion that fails this test posts nothing and does not spoil a double click either.
        if (IsMouseInWindow(true)) {
            mMovedSinceClick = true;
            Host().PostAppMessage(AppMsg_MouseMove, 0, event.motion.x, event.motion.y);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = event.button.button;
        // Changed before press and release part ways, so a Ctrl+click also counts in the right
        // button's slot and can become a right double click.
        if (button == SDL_BUTTON_LEFT && Host().IsCtrlDown())
            button = SDL_BUTTON_RIGHT;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            PostMouseDown(event.button, button);
        else
            PostMouseUp(event.button, button);
        break;
    }
    case SDL_MOUSEWHEEL:
        // One wheel step is 120 units, so two steps down post -240. Purely sideways scrolling has
        // y 0 and posts nothing.
        if (event.wheel.y != 0)
            Host().PostAppMessage(AppMsg_MouseWheel, event.wheel.y * 120, 0, 0);
        break;
    default:
        break;
    }
}

void PlatformSDL::HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
        // A switch to full screen that was put off waits for the window to appear. The flag is
        // cleared first, so the switch is made once.
        if (mFullscreenPending) {
            mFullscreenPending = false;
            Host().SetScreenMode(false, Host().Is3D(), true);
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (Host().IsRedrawAll()) {
            Host().RedrawEverything();
        } else {
            PresentScreen(0);
        }
        break;
    case SDL_WINDOWEVENT_MOVED:
        OnWindowMovedSDL(event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_RESIZED:
        OnWindowResized(event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Host().PostAppMessage(AppMsg_Activate, 0, 0, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        Host().PostAppMessage(AppMsg_Activate, 1, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Host().PostAppMessage(AppMsg_Focus, 1, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Host().PostAppMessage(AppMsg_Focus, 0, 0, 0);
        break;
    default:
        break;
    }
}

void PlatformSDL::TranslateKey(const SDL_KeyboardEvent& event)
{
    int code = TranslateKeyCode(event.keysym.sym);
    bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
    // Repeats are not told apart, so a held key posts a key-down message for each one SDL sends.
    bool down = event.type == SDL_KEYDOWN;
    int type = down ? (alt ? AppMsg_AltKeyDown : AppMsg_KeyDown) : (alt ? AppMsg_AltKeyUp : AppMsg_KeyUp);
    Host().PostAppMessage(type, code, 0, 0);
    if (!down)
        return;
    // Ctrl+letter posts its control character, such as 67 - 64 = 3 for Ctrl+C, since SDL sends no
    // text input for those.
    if (ctrl && !alt && code >= 'A' && code <= 'Z')
        Host().PostAppMessage(AppMsg_Char, code - 64, 0, 0);
    if (alt && code == KEY_F4)
        Host().PostAppMessage(AppMsg_Close, 0, 0, 0);
}

void PlatformSDL::PostTextInput(const SDL_TextInputEvent& event)
{
    std::string bytes(event.text);
    if (bytes.empty())
        return;
    // A single byte of UTF-8 is plain ASCII and needs no decoding.
    if (bytes.size() == 1) {
        Host().PostAppMessage(AppMsg_Char, static_cast<uint8_t>(bytes[0]), 0, 0);
        return;
    }
    DualString text = Utf8ToText(bytes.c_str());
    for (int i = 0; i < text.Length(); ++i) {
        int ch = static_cast<int>(text.CharAt(i));
        // A byte order mark is skipped only at the start of the text; elsewhere it is posted like
        // any other character.
        if (i == 0 && ch == 0xFEFF)
            continue;
        Host().PostAppMessage(AppMsg_Char, ch, 0, 0);
    }
}

void PlatformSDL::PostMouseDown(const SDL_MouseButtonEvent& event, int button)
{
    uint32_t now = GetTicks();
    int slot = button == SDL_BUTTON_MIDDLE ? SlotMiddle : (button == SDL_BUTTON_RIGHT ? SlotRight : SlotLeft);
    bool pairable = button == SDL_BUTTON_LEFT || button == SDL_BUTTON_RIGHT;
    // The press is a double click if the same button was last pressed less than mDoubleClickTime
    // ago and the mouse has not moved since. The message replaces the button-down one, yet the
    // release still posts its usual up message. The middle button does not pair.
    if (!mMovedSinceClick && pairable && now - mLastClickTick[slot] < static_cast<uint32_t>(mDoubleClickTime)) {
        int type = button == SDL_BUTTON_LEFT ? AppMsg_LeftDoubleClick : AppMsg_RightDoubleClick;
        // The pair is consumed: a third click starts a new one.
        mLastClickTick[slot] = now - 10000;
        mMovedSinceClick = false;
        Host().PostAppMessage(type, 0, event.x, event.y);
        return;
    }
    mLastClickTick[slot] = now;
    mMovedSinceClick = false;
    if (button == SDL_BUTTON_LEFT)
        Host().PostAppMessage(AppMsg_LeftDown, 0, event.x, event.y);
    else if (button == SDL_BUTTON_RIGHT)
        Host().PostAppMessage(AppMsg_RightDown, 0, event.x, event.y);
    else if (button == SDL_BUTTON_MIDDLE)
        Host().PostAppMessage(AppMsg_MiddleDown, 0, event.x, event.y);
}

void PlatformSDL::PostMouseUp(const SDL_MouseButtonEvent& event, int button)
{
    if (button == SDL_BUTTON_LEFT)
        Host().PostAppMessage(AppMsg_LeftUp, 0, event.x, event.y);
    else if (button == SDL_BUTTON_RIGHT)
        Host().PostAppMessage(AppMsg_RightUp, 0, event.x, event.y);
    else if (button == SDL_BUTTON_MIDDLE)
        Host().PostAppMessage(AppMsg_MiddleUp, 0, event.x, event.y);
}

void PlatformSDL::OnWindowMovedSDL(int x, int y)
{
    // Moves made while in full screen must not overwrite the position remembered for the window.
    if (!Host().IsWindowed())
        return;
    PlatformPoint position{x, y};
    // The event may have waited in the queue, so the window is asked where it is now; the event's
    // values serve when there is no window.
    if (SDL_Window* window = GetWindow())
        SDL_GetWindowPosition(window, &position.mX, &position.mY);
    Host().SetPreferredPosition(position);
}

void PlatformSDL::OnWindowResized(int width, int height)
{
    if (!Host().IsResizable() || !mDisplay || !mDisplay->WindowSizeChanged())
        return;
    mResizeTick = GetTicks();
    // Zero means that no resize is pending, so a resize at tick 0 is stored as 1.
    if (mResizeTick == 0)
        mResizeTick = 1;
    mDisplay->SetViewport(width, height);
    Host().Redraw(true);
}

void PlatformSDL::CheckPendingResize()
{
    // The size is applied once the clock has left the tick of the last resize. Several resizes
    // within one tick thus cost one application, and each later one restarts the wait.
    if (mResizeTick != 0 && GetTicks() != mResizeTick)
        ApplyPendingResize();
}

void PlatformSDL::ApplyPendingResize()
{
    // Cleared before the size is applied, so a resize that comes up meanwhile is kept as a new
    // pending one.
    mResizeTick = 0;
    if (!mDisplay)
        return;
    DisplaySize size = mDisplay->GetWindowSize();
    PlatformSize view = Host().GetViewSize();
    // Falling short in one direction is enough: a window of 790 by 700 with a view of 800 by 600
    // is forced.
    bool force = size.mWidth < view.mWidth || size.mHeight < view.mHeight;
    Host().ApplyWindowSize(size.mWidth, size.mHeight, force);
}

} // namespace Kova

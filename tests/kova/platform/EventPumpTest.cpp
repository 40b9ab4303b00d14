// SDL events injected into the pump and the application messages they become.

#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/platform/KeyCode.h"
#include "tests/kova/app/TestApp.h"

namespace {

using Kova::AppMessage;

// Fakes SDL input and checks the application messages that come out. Each test pushes hand-made
// events into SDL's queue, has the platform drain that queue, and compares the result as (type,
// param) pairs in order. Time comes from the test app's clock, which moves only when a test
// advances it, so click and timer limits can be checked to the millisecond. The key table is
// tested separately, by calling the translation function directly.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL's queue belongs to the process, so events left over from an earlier test would
        // otherwise show up in this test's first Pump.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mApp.mLoopActive = true;
    }

    /// Pumps and returns (type, param) of every queued message, emptying the queue.
    std::vector<std::pair<int, int>> Pump()
    {
        mApp.mPlatform->PumpEvents();
        std::vector<std::pair<int, int>> out;
        for (const AppMessage& m : mApp.mMessageQueue) {
            // Timer messages depend on how far a test has moved the clock, so they are left out
            // here. The timer test reads the queue itself.
            if (m.mType != Kova::AppMsg_Timer)
                out.emplace_back(m.mType, m.mParam);
        }
        mApp.mMessageQueue.clear();
        return out;
    }

    void PushButton(bool down, uint8_t button, int x = 10, int y = 20)
    {
        // Zeroing leaves SDL's own click count at 0, so a double click can only come from the
        // pump's timing. SDL_PushEvent copies the event, so a local is enough.
        SDL_Event e = {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    // Pushed events don't change SDL's keyboard state, so a held modifier has to be given in mod.
    void PushKey(bool down, SDL_Keycode key, uint16_t mod = KMOD_NONE)
    {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    KovaTest::TestApp mApp;
};

using Messages = std::vector<std::pair<int, int>>;

TEST_F(EventPumpTest, DoubleClickPairsAreConsumedAndMotionBreaksThem)
{
    PushButton(true, SDL_BUTTON_LEFT);
    EXPECT_EQ(Pump(), (Messages{{3, 0}}));
    mApp.mClock->Advance(250);
    PushButton(true, SDL_BUTTON_LEFT);
    EXPECT_EQ(Pump(), (Messages{{6, 0}}));
    // This press is also within the time limit, but the double click has used up the one before
    // it.
    mApp.mClock->Advance(100);
    PushButton(true, SDL_BUTTON_LEFT);
    EXPECT_EQ(Pump(), (Messages{{3, 0}})) << "a third click starts a new pair";

    mApp.mClock->Advance(1000);
    PushButton(true, SDL_BUTTON_LEFT);
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 12;
    motion.motion.y = 34;
    SDL_PushEvent(&motion);
    // The events wait in SDL's queue while the clock moves, and one Pump takes them all. The gap
    // is at most 250 ms, which was short enough above, so only the motion explains the second 3.
    mApp.mClock->Advance(250);
    PushButton(true, SDL_BUTTON_LEFT);
    EXPECT_EQ(Pump(), (Messages{{3, 0}, {11, 0}, {3, 0}})) << "motion between the presses";
    mApp.mClock->mMouseInside = false;
    SDL_PushEvent(&motion);
    EXPECT_EQ(Pump(), Messages{}) << "no motion messages without the pointer in the window";

    mApp.mClock->Advance(1000);
    PushButton(true, SDL_BUTTON_MIDDLE);
    mApp.mClock->Advance(50);
    PushButton(true, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(Pump(), (Messages{{5, 0}, {5, 0}})) << "the middle button never double-clicks";

    Messages rights;
    // Pumping after each press lets the pump see each gap: 299 ms makes a pair and 300 ms does
    // not, so the limit is exclusive.
    for (uint32_t gap : {1000u, 299u, 1000u, 300u}) {
        mApp.mClock->Advance(gap);
        PushButton(true, SDL_BUTTON_RIGHT);
        for (const auto& m : Pump())
            rights.push_back(m);
    }
    EXPECT_EQ(rights, (Messages{{4, 0}, {7, 0}, {4, 0}, {4, 0}})) << "300 ms is too slow";
}

TEST_F(EventPumpTest, CtrlLeftClickIsTheRightButton)
{
    PushKey(true, SDLK_LCTRL, KMOD_LCTRL);
    PushButton(true, SDL_BUTTON_LEFT);
    PushButton(false, SDL_BUTTON_LEFT);
    PushKey(true, SDLK_c, KMOD_LCTRL);
    // Ctrl+C gives its key message and then character 3, which is 67 - 64, although no text event
    // was pushed.
    EXPECT_EQ(Pump(), (Messages{{12, 17}, {4, 0}, {9, 0}, {12, 67}, {16, 3}}));
}

struct KeyCase {
    SDL_Keycode mKey;
    int mCode;
};

class KeyCodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodeTest, SdlSymbolsMapToWindowsStyleNumbers)
{
    EXPECT_EQ(Kova::TranslateKeyCode(GetParam().mKey), GetParam().mCode);
}

// Keys without a number, such as keypad Enter and F16, give 0. Test names must be unique, and
// codes repeat (both Ctrl keys give 17), so the index is part of the name.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyCodeTest,
    ::testing::Values(
        KeyCase{SDLK_a, 65}, KeyCase{SDLK_z, 90}, KeyCase{SDLK_0, 48}, KeyCase{SDLK_9, 57}, KeyCase{SDLK_BACKSPACE, 8},
        KeyCase{SDLK_TAB, 9}, KeyCase{SDLK_RETURN, 13}, KeyCase{SDLK_ESCAPE, 27}, KeyCase{SDLK_SPACE, 32},
        KeyCase{SDLK_QUOTE, 222}, KeyCase{SDLK_COMMA, 188}, KeyCase{SDLK_MINUS, 189}, KeyCase{SDLK_PERIOD, 190},
        KeyCase{SDLK_SLASH, 191}, KeyCase{SDLK_SEMICOLON, 186}, KeyCase{SDLK_LESS, 226}, KeyCase{SDLK_EQUALS, 187},
        KeyCase{SDLK_LEFTBRACKET, 219}, KeyCase{SDLK_BACKSLASH, 220}, KeyCase{SDLK_RIGHTBRACKET, 221},
        KeyCase{SDLK_BACKQUOTE, 223}, KeyCase{SDLK_DELETE, 46}, KeyCase{SDLK_CAPSLOCK, 20}, KeyCase{SDLK_F1, 112},
        KeyCase{SDLK_F12, 123}, KeyCase{SDLK_F13, 124}, KeyCase{SDLK_F15, 126}, KeyCase{SDLK_PRINTSCREEN, 42},
        KeyCase{SDLK_SCROLLLOCK, 145}, KeyCase{SDLK_PAUSE, 19}, KeyCase{SDLK_INSERT, 45}, KeyCase{SDLK_HOME, 36},
        KeyCase{SDLK_PAGEUP, 33}, KeyCase{SDLK_END, 35}, KeyCase{SDLK_PAGEDOWN, 34}, KeyCase{SDLK_RIGHT, 39},
        KeyCase{SDLK_LEFT, 37}, KeyCase{SDLK_DOWN, 40}, KeyCase{SDLK_UP, 38}, KeyCase{SDLK_KP_DIVIDE, 111},
        KeyCase{SDLK_KP_MULTIPLY, 106}, KeyCase{SDLK_KP_MINUS, 109}, KeyCase{SDLK_KP_PLUS, 107}, KeyCase{SDLK_KP_1, 97},
        KeyCase{SDLK_KP_9, 105}, KeyCase{SDLK_KP_0, 96}, KeyCase{SDLK_KP_PERIOD, 110}, KeyCase{SDLK_HELP, 47},
        KeyCase{SDLK_APPLICATION, 93}, KeyCase{SDLK_CANCEL, 3}, KeyCase{SDLK_CLEAR, 12}, KeyCase{SDLK_LCTRL, 17},
        KeyCase{SDLK_RCTRL, 17}, KeyCase{SDLK_LSHIFT, 16}, KeyCase{SDLK_RSHIFT, 16}, KeyCase{SDLK_LALT, 18},
        KeyCase{SDLK_RALT, 18}, KeyCase{SDLK_LGUI, 91}, KeyCase{SDLK_RGUI, 92}, KeyCase{SDLK_KP_ENTER, 0},
        KeyCase{SDLK_F16, 0}),
    [](const auto& info) { return "Sdl" + std::to_string(info.index) + "To" + std::to_string(info.param.mCode); });

TEST_F(EventPumpTest, AltF4GivesTheKeyAndACloseRequest)
{
    PushKey(true, SDLK_F4, KMOD_LALT);
    PushKey(false, SDLK_F4, KMOD_LALT);
    PushKey(false, SDLK_F4, KMOD_NONE);
    // F4 is 112 + 3 = 115. The two releases would otherwise give messages of type 15 and 14, as
    // the next test shows.
    EXPECT_EQ(Pump(), (Messages{{13, 115}, {17, 0}})) << "nothing enters the queue after a close request";
}

TEST_F(EventPumpTest, KeyUpWithAndWithoutAlt)
{
    PushKey(true, SDLK_x, KMOD_LALT);
    PushKey(false, SDLK_x, KMOD_LALT);
    // A second release with no press before it still gives a message: the type follows the event's
    // modifier, not a remembered press.
    PushKey(false, SDLK_x, KMOD_NONE);
    EXPECT_EQ(Pump(), (Messages{{13, 88}, {15, 88}, {14, 88}}));
}

TEST_F(EventPumpTest, TextInputBecomesCharacters)
{
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "a", sizeof(e.text.text));
    SDL_PushEvent(&e);
    // Two UTF-8 bytes make one character: (0x03 << 6) | 0x29 = 233. The next text holds two
    // characters and gives two messages, and the empty one gives none.
    SDL_strlcpy(e.text.text, "\xC3\xA9", sizeof(e.text.text));
    SDL_PushEvent(&e);
    SDL_strlcpy(e.text.text, "\xE2\x82\xAC!", sizeof(e.text.text));
    SDL_PushEvent(&e);
    SDL_strlcpy(e.text.text, "", sizeof(e.text.text));
    SDL_PushEvent(&e);
    EXPECT_EQ(Pump(), (Messages{{16, 'a'}, {16, 233}, {16, 0x20AC}, {16, '!'}}));
}

TEST_F(EventPumpTest, WheelFocusMinimiseAndQuit)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    SDL_PushEvent(&e);
    // A purely horizontal scroll gives no message. The vertical one gives 120 per step, so -2
    // becomes -240.
    e.wheel.y = 0;
    e.wheel.x = 3;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    for (Uint8 sub : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED,
                      SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_ENTER}) {
        e.window.event = sub;
        SDL_PushEvent(&e);
    }
    // Quit goes last because nothing enters the queue after a close request.
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(Pump(), (Messages{{18, -240}, {21, 0}, {21, 1}, {0, 0}, {0, 1}, {17, 0}}));
}

TEST_F(EventPumpTest, TimerEvery100Milliseconds)
{
    // This first pump sets the starting point for the 100 ms count, and anything it queued is
    // dropped.
    mApp.mPlatform->PumpEvents();
    mApp.mMessageQueue.clear();
    mApp.mClock->Advance(99);
    mApp.mPlatform->PumpEvents();
    EXPECT_TRUE(mApp.mMessageQueue.empty());
    mApp.mClock->Advance(1);
    mApp.mPlatform->PumpEvents();
    // The first timer message is still queued when the next falls due, so the queue must not be
    // cleared here.
    mApp.mClock->Advance(150);
    mApp.mPlatform->PumpEvents();
    ASSERT_EQ(mApp.mMessageQueue.size(), 1u) << "a second timer message is coalesced";
    EXPECT_EQ(mApp.mMessageQueue.front().mType, Kova::AppMsg_Timer);
    EXPECT_EQ(mApp.mMessageQueue.front().mParam, 100);
}

TEST_F(EventPumpTest, QuitEventEndsTheMainLoop)
{
    mApp.Init();
    SDL_Event e = {};
    e.type = SDL_QUIT;
    // Queued before Start, so the loop finds it while running. Without it, Start would have
    // nothing here to make it return.
    SDL_PushEvent(&e);
    mApp.Start();
    EXPECT_TRUE(mApp.mShutdown);
    EXPECT_FALSE(mApp.mRunning);
}

} // namespace

#pragma once
// Key numbers from the platform up: the Windows-style virtual-key numbering
// that the widgets and the game's key handlers use.

#include <cstdint>

namespace Kova {

/// Key numbers ('A'-'Z' are 65-90 and the digits 48-57; the rest named here).
enum KeyCode : int {
    KEY_UNKNOWN = 0,
    KEY_CANCEL = 3,
    KEY_BACK = 8,
    KEY_TAB = 9,
    KEY_CLEAR = 12,
    KEY_RETURN = 13,
    KEY_SHIFT = 16,
    KEY_CONTROL = 17,
    KEY_MENU = 18, ///< Alt
    KEY_PAUSE = 19,
    KEY_CAPITAL = 20,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_PRIOR = 33,
    KEY_NEXT = 34,
    KEY_END = 35,
    KEY_HOME = 36,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_SNAPSHOT = 42,
    KEY_INSERT = 45,
    KEY_DELETE = 46,
    KEY_HELP = 47,
    KEY_LWIN = 91,
    KEY_RWIN = 92,
    KEY_APPS = 93,
    KEY_NUMPAD0 = 96,
    KEY_MULTIPLY = 106,
    KEY_ADD = 107,
    KEY_SUBTRACT = 109,
    KEY_DECIMAL = 110,
    KEY_DIVIDE = 111,
    KEY_F1 = 112,
    KEY_F4 = 115,
    KEY_F12 = 123,
    KEY_F13 = 124,
    KEY_F15 = 126,
    KEY_SCROLL = 145,
    KEY_SEMICOLON = 186,
    KEY_EQUALS = 187,
    KEY_COMMA = 188,
    KEY_MINUS = 189,
    KEY_PERIOD = 190,
    KEY_SLASH = 191,
    KEY_BACKQUOTE = 223,
    KEY_LEFTBRACKET = 219,
    KEY_BACKSLASH = 220,
    KEY_RIGHTBRACKET = 221,
    KEY_QUOTE = 222,
    KEY_LESS = 226
};

/// The key number of an SDL key symbol (0 for keys without one).
int TranslateKeyCode(int32_t sdlKey);

} // namespace Kova

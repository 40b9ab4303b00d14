#pragma once
// The built-in cursors by number, shared by the platform that shows them, the
// widgets that ask for them and the application that picks one per frame.

namespace Kova {

/// Cursor numbers of SetCursor.
enum CursorNumber : int {
    CURSOR_POINTER = 0,
    CURSOR_HAND = 1,
    CURSOR_DRAGGING = 2,
    CURSOR_TEXT = 3,
    CURSOR_FORBIDDEN = 4,
    CURSOR_MOVE = 5,
    CURSOR_RESIZE_NESW = 6,
    CURSOR_RESIZE_NS = 7,
    CURSOR_RESIZE_NWSE = 8,
    CURSOR_RESIZE_WE = 9,
    CURSOR_WAIT = 10,
    CURSOR_BLANK = 11,
    CURSOR_IMAGE = 12,
    CURSOR_COUNT = 13
};

} // namespace Kova

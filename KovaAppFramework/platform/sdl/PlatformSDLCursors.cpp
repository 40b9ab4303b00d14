// The built-in cursors, drawn as 1-bit images with masks, and the cursor
// visibility rule.
//
// Each shape is a body mask computed per pixel; the outline is the ring of
// pixels around the body. SDL's 1-bit cursors read: image and mask set =
// black, mask only = white, neither = transparent, image only = inverted.

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "KovaAppFramework/platform/CursorNumber.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"

namespace Kova {

namespace {
// Draws every cursor in code on a 32 by 32 grid and hands the bits to SDL. A shape function
// answers for one pixel, Outlined or Inverted turns those answers into an image and a mask, and
// MakeCursor makes the SDL cursor from them. InitCursors fills mCursors this way, and SetCursor
// later picks from that table, so the table has to be filled first. Visibility rests on two flags,
// one for having a cursor and one for wanting it shown, which meet in SetCursorFlag.
constexpr int kSize = 32;
using Shape = std::function<bool(int x, int y)>;
using Bits = std::array<uint8_t, kSize * kSize / 8>;

struct CursorBitmap {
    Bits mImage{};
    Bits mMask{};

    // A row is 4 bytes and the leftmost pixel is the highest bit. Pixel (10, 10) lands in byte 10
    // * 4 + 1 = 41 as 0x80 >> 2 = 0x20. Nothing checks the range, so x and y must be within 0 to
    // 31.
    void Set(Bits& bits, int x, int y) { bits[y * 4 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); }
};

bool Inside(const Shape& shape, int x, int y)
{
    // The bounds come first, so a neighbour at -1 or 32 counts as empty and the shape is not asked
    // about it.
    return x >= 0 && y >= 0 && x < kSize && y < kSize && shape(x, y);
}

// Diagonal neighbours count too, which keeps the outline closed at corners.
bool NextToShape(const Shape& shape, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (Inside(shape, x + dx, y + dy))
                return true;
        }
    }
    return false;
}

/// A body of one colour with a one-pixel outline of the other.
CursorBitmap Outlined(const Shape& shape, bool blackBody)
{
    CursorBitmap bitmap;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            bool body = shape(x, y);
            if (!body && !NextToShape(shape, x, y))
                continue;
            bitmap.Set(bitmap.mMask, x, y);
            // With a white body (blackBody false) the outline pixels match and get the image bit,
            // so they turn black while the body stays mask only. With a black body it is the other
            // way round.
            if (body == blackBody)
                bitmap.Set(bitmap.mImage, x, y);
        }
    }
    return bitmap;
}

/// Inverting pixels only (image set, mask clear).
CursorBitmap Inverted(const Shape& shape)
{
    CursorBitmap bitmap;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (shape(x, y))
                bitmap.Set(bitmap.mImage, x, y);
        }
    }
    return bitmap;
}

bool Arrow(int x, int y)
{
    // Tip at (10, 10): a triangle 12 rows tall with a short stem.
    int dy = y - 10;
    int dx = x - 10;
    // The right edge moves out two pixels every three rows: the tip row has dx 0 only, the last
    // row (dy 11) has dx 0 to 7.
    bool head = dy >= 0 && dy < 12 && dx >= 0 && dx <= dy * 2 / 3;
    // The stem is three pixels wide and leans right one pixel every three rows, from dx 3-5 at dy
    // 9 to dx 5-7 at dy 16. Its first three rows overlap the head.
    bool stem = dy >= 9 && dy < 17 && dx >= dy / 3 && dx <= dy / 3 + 2;
    return head || stem;
}

bool Hand(int x, int y)
{
    // Index finger up from (10, 10), the palm below it.
    bool finger = x >= 9 && x <= 12 && y >= 10 && y < 20;
    bool palm = x >= 6 && x <= 18 && y >= 18 && y < 27;
    bool knuckles = x >= 12 && x <= 18 && y >= 15 && y < 19;
    return finger || palm || knuckles;
}

bool OpenHand(int x, int y)
{
    bool palm = x >= 9 && x <= 21 && y >= 17 && y < 26;
    // Every third column is left out, giving four fingers two pixels wide (10-11, 13-14, 16-17,
    // 19-20). The one-pixel gaps are filled by the outline.
    bool fingers = x >= 10 && x <= 21 && y >= 10 && y < 18 && ((x - 10) % 3) != 2;
    bool thumb = x >= 6 && x <= 9 && y >= 15 && y < 21;
    return palm || fingers || thumb;
}

bool IBeam(int x, int y)
{
    bool bar = x == 10 && y >= 2 && y < 18;
    bool serifs = (y == 2 || y == 17) && x >= 8 && x <= 12 && x != 10;
    return bar || serifs;
}

bool Forbidden(int x, int y)
{
    int dx = x - 10;
    int dy = y - 10;
    int r2 = dx * dx + dy * dy;
    // Squared distances avoid a root: the ring runs from radius 10 inwards to about 7.5, so dx 8
    // (64) is in and dx 7 (49) is out on the middle row.
    bool ring = r2 <= 100 && r2 >= 56;
    bool bar = r2 <= 100 && std::abs(dx - dy) <= 1;
    return ring || bar;
}

/// A double arrow along a direction through (10, 10), 21 pixels long.
bool DoubleArrow(int x, int y, int ux, int uy)
{
    int dx = x - 10;
    int dy = y - 10;
    // On a diagonal the dot product grows by 2 per step, so it is halved; on an axis the factor 2
    // cancels the division. The pixel at dx 7, dy 7 gives 14 / 2 = 7 for direction (1, 1).
    int along = (dx * ux + dy * uy) * (ux && uy ? 1 : 2) / 2;
    int across = dx * uy - dy * ux;
    // Seven diagonal steps are about as long as ten straight ones, so all the arrows look the same
    // size.
    int reach = (ux && uy) ? 7 : 10;
    if (std::abs(along) > reach)
        return false;
    // This is the distance from the tip. At 3 the head is widest, 3 to each side; from 4 on only
    // the shaft, 1 to each side, is left.
    int head = reach - std::abs(along);
    return std::abs(across) <= 1 || (head < 4 && std::abs(across) <= head);
}

bool Move(int x, int y)
{
    return DoubleArrow(x, y, 1, 0) || DoubleArrow(x, y, 0, 1);
}

bool Hourglass(int x, int y)
{
    int dy = y - 10;
    bool bars = (y == 0 || y == 20) && x >= 3 && x <= 17;
    // The glass is 3 pixels wide at the waist (half 1) and 13 wide next to the bars, where dy 9
    // gives 54 / 10 + 1 = 6.
    int half = std::abs(dy) * 6 / 10 + 1;
    bool glass = y > 0 && y < 20 && std::abs(x - 10) <= half;
    return bars || glass;
}

SDL_Cursor* MakeCursor(const CursorBitmap& bitmap, int hotX, int hotY)
{
    return SDL_CreateCursor(bitmap.mImage.data(), bitmap.mMask.data(), kSize, kSize, hotX, hotY);
}
} // namespace

void PlatformSDL::InitCursors()
{
    mCursors[CURSOR_POINTER] = MakeCursor(Outlined(Arrow, false), 10, 10);
    mCursors[CURSOR_HAND] = MakeCursor(Outlined(Hand, false), 10, 10);
    // The hot spot is at x 15, the middle of the four finger tips, not at 10 as for the others.
    mCursors[CURSOR_DRAGGING] = MakeCursor(Outlined(OpenHand, false), 15, 10);
    mCursors[CURSOR_TEXT] = MakeCursor(Inverted(IBeam), 10, 10);
    mCursors[CURSOR_FORBIDDEN] = MakeCursor(Outlined(Forbidden, true), 10, 10);
    mCursors[CURSOR_MOVE] = MakeCursor(Outlined(Move, true), 10, 10);
    mCursors[CURSOR_RESIZE_NESW] = MakeCursor(Outlined([](int x, int y) { return DoubleArrow(x, y, 1, -1); }, true), 10,
                                              10);
    mCursors[CURSOR_RESIZE_NS] = MakeCursor(Outlined([](int x, int y) { return DoubleArrow(x, y, 0, 1); }, true), 10,
                                            10);
    mCursors[CURSOR_RESIZE_NWSE] = MakeCursor(Outlined([](int x, int y) { return DoubleArrow(x, y, 1, 1); }, true), 10,
                                              10);
    mCursors[CURSOR_RESIZE_WE] = MakeCursor(Outlined([](int x, int y) { return DoubleArrow(x, y, 1, 0); }, true), 10,
                                            10);
    mCursors[CURSOR_WAIT] = MakeCursor(Outlined(Hourglass, false), 10, 10);
    mCursors[CURSOR_BLANK] = MakeCursor(CursorBitmap(), 10, 10);
}

void PlatformSDL::SetCursor(int number)
{
    SDL_Cursor* cursor = nullptr;
    // An unknown number falls back to the pointer, but a known one whose cursor could not be made
    // falls back to the blank one. If the fallback is null as well, the cursor gets hidden below.
    if (number < 0 || number >= CURSOR_COUNT)
        cursor = mCursors[CURSOR_POINTER];
    else
        cursor = mCursors[number] ? mCursors[number] : mCursors[CURSOR_BLANK];
    if (cursor == mCurrentCursor)
        return;
    mCurrentCursor = cursor;
    if (cursor)
        SDL_SetCursor(cursor);
    SetCursorFlag(mCursorHasImage, cursor != nullptr);
}

void PlatformSDL::ShowCursor(bool show)
{
    SetCursorFlag(mCursorShown, show);
}

// The flag must be one of the two members read below, as SDL is told their combination. A cursor
// hidden by ShowCursor(false) therefore stays hidden when SetCursor picks another shape.
void PlatformSDL::SetCursorFlag(bool& flag, bool value)
{
    if (flag == value)
        return;
    flag = value;
    SDL_ShowCursor(mCursorHasImage && mCursorShown ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace Kova

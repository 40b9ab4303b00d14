#pragma once
// The arithmetic of the display's window placement and picture placement,
// kept apart from SDL so that it can be checked without a window.

#include "KovaAppFramework/graphics/Rect.h"

namespace Kova {

/// Where the application's picture goes inside a mode (or window) of
/// modeWidth x modeHeight. In desktop full screen: the whole mode, except
/// without stretching on a desktop wider than the picture's aspect, which
/// shows bars left and right. In a window: as large as fits with the
/// picture's aspect kept, centred, with bars left and right or above and below.
Rect ComputePresentRect(int modeWidth, int modeHeight, int displayWidth, int displayHeight, bool desktopFullscreen,
                        bool stretch);

/// A window position kept 4 pixels inside the usable area (x, y the window's
/// position, width/height its size); answers the corrected position.
void KeepWindowInArea(int& x, int& y, int width, int height, const Rect& area);

/// The picture rectangle in drawable pixels when the drawable (high-DPI) is
/// larger than the window it belongs to.
Rect ScaleToDrawable(const Rect& rect, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

} // namespace Kova

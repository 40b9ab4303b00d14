#pragma once
// Dark text on the game's light boxes (the map's billboard and pop-up, the
// trophy texts, the dialogs' bodies) reads better without the black rim that
// the small fonts carry for light text on pictures.

#include <memory>

namespace Kova {

class Font;

/// A copy of the font whose outline is white and whose shadow is hidden;
/// null for a null font. The caller owns the copy.
std::unique_ptr<Font> MakeInkFont(Font* font);

} // namespace Kova

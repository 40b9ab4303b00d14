#pragma once
// The ten pictures of the how-to-play dialog, each composed from the game's
// own art: a heading, a few short texts and the kitchen, machines, dishes and
// customers they talk about.

namespace Kova {

class HelpCanvas;
class Image;

/// What the pages draw on besides the game's pictures: the diner room.
struct HelpPageArt
{
    Image* mRoom = nullptr;
};

constexpr int kHelpPageCount = 10;
constexpr int kHelpPageWidth = 500;
constexpr int kHelpPageHeight = 283;

/// Draws page n (0..9) on the canvas.
void DrawHelpPage(HelpCanvas& canvas, const HelpPageArt& art, int page);

} // namespace Kova

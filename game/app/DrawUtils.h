#pragma once
// Drawing passes the items, stations, customers, board and screens share:
// additive brightening, coloured highlight and shadow passes, centred and
// right-aligned text, the text box, the screen frame and the tiled rule.

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "OruLib/DualString.h"

namespace Kova {

class Graphics;
class Image;
class Widget;

// What BeginAdditiveTint saved for EndAdditiveTint: one slot, so the pair does not nest.
struct SavedTintState
{
    Color mColor;
    int mDrawMode = 0;
    bool mTint = false;
};
extern SavedTintState gSavedTintState;

// Saves colour, mode and tint, then draws additively in grey (level, level, level).
void BeginAdditiveTint(Graphics& g, int level);
// Restores what BeginAdditiveTint saved.
void EndAdditiveTint(Graphics& g);
// One additive grey pass of the picture; the graphics state is restored.
void DrawImageAdditive(Graphics& g, Image* image, int x, int y, int level);
// The same pass at a fractional position.
void DrawImageAdditive(Graphics& g, Image* image, float x, float y, int level);
// The same for a part of the picture.
void DrawImageCelAdditive(Graphics& g, Image* image, int x, int y, const Rect& source, int level);
// The picture, then with glow an additive pass of the level.
void DrawImageWithGlow(Graphics& g, Image* image, int x, int y, int level, bool glow);
void DrawImageCelWithGlow(Graphics& g, Image* image, int x, int y, const Rect& source, int level, bool glow);
// The picture tinted red (or green) with the alpha, offset up and left; the
// colour stays as set, tinting ends off.
void DrawImageHighlight(Graphics& g, Image* image, int x, int y, int offset, bool red, int alpha);
// The picture in the shadow colour, its alpha changed by alphaChange within
// 0..255; nothing while shadows are off.
void DrawShadowImage(Graphics& g, Image* image, int x, int y, int alphaChange);

// The text with the current font, centred on x (integer halving).
void DrawStringCentered(Graphics& g, const DualString& text, int x, int y);
void DrawStringCentered2(Graphics& g, const DualString& text, int x, int y);
// The text ending at rightX; returns where it starts.
int DrawStringRightAligned(Graphics& g, const DualString& text, int rightX, int y);
// The text as it fits in the width with the current font: whole, or cut and
// ended with "..." (only "..." when not even one letter fits).
DualString FitStringToWidth(const Graphics& g, const DualString& text, int width);
// A framed, word-wrapped text box in one of four font kinds; returns the
// text height plus the frame's extra, or 10 for an unknown kind.
int DrawTextBox(Graphics& g, const DualString& text, int x, int y, int width, int height, int justification,
                int fontKind);

// The game's screen, in pixels.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// The five frame pictures of the 800 x 600 screen.
void DrawScreenFrame(Graphics& g, bool menuCorner);
// The rule picture tiled over the box in the current colour; a height of 0
// or less means the picture's own height.
void DrawHorizontalLine(Graphics& g, int x, int y, int width, int height);
// Lets the widget draw itself at its position.
void DrawWidgetTranslated(Graphics& g, Widget& widget);
// The fixed offset between the oven's position and its picture.
void GetOvenOffset(Point& out);

} // namespace Kova

/*
 * Draws pictures, text and frames through a Graphics whose colour, draw mode, tint flag and font
 * are shared state, so the helpers differ mainly in what they leave behind. Additive picture
 * passes go through AdditivePass, which restores the state by scope, while BeginAdditiveTint and
 * EndAdditiveTint keep it in one global slot between two calls. The text helpers measure with the
 * font already set in the Graphics, so callers choose it first. DrawTextBox and DrawImageHighlight
 * leave their own colour behind.
 */
#include "game/app/DrawUtils.h"

#include "game/app/GameGlobals.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/InkFont.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/widgets/Widget.h"

#include <algorithm>
#include <memory>

namespace Kova {

namespace {

// Saves colour, draw mode and tint flag for one pass and restores them.
class PassState
{
public:
    // The state is read on construction, so the object must exist before a pass changes anything;
    // AdditivePass builds it ahead of SetAdditiveGrey.
    explicit PassState(Graphics& g) : mG(g), mColor(g.GetColor()), mMode(g.GetDrawMode()), mTint(g.GetTintImages()) {}
    ~PassState()
    {
        mG.SetColor(mColor);
        mG.SetDrawMode(mMode);
        mG.SetTintImages(mTint);
    }
    // A copy would restore the same state a second time when it is destroyed, undoing whatever was
    // set in between.
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

private:
    Graphics& mG;
    Color mColor;
    int mMode;
    bool mTint;
};

void SetAdditiveGrey(Graphics& g, int level)
{
    g.SetDrawMode(DrawMode_Additive);
    g.SetTintImages(true);
    g.SetColor(Color(level, level, level));
}

// One additive grey pass of a picture drawn by draw; the graphics state is restored.
template <typename Draw>
void AdditivePass(Graphics& g, Image* image, int level, Draw draw)
{
    // A null picture leaves the graphics state untouched, and the additive wrappers rely on this
    // check instead of making their own.
    if (!image)
        return;
    PassState saved(g);
    SetAdditiveGrey(g, level);
    draw();
}

struct TextBoxStyle
{
    // Points at the font global, not at the font: the style table is built once, and this way each
    // call reads the font that is current then.
    Font** mFont;
    int mInset;
    int mExtra;
};

} // namespace

void BeginAdditiveTint(Graphics& g, int level)
{
    // Passes that save through PassState may run before EndAdditiveTint, because they keep their
    // state on the stack and not in this slot.
    gSavedTintState.mColor = g.GetColor();
    gSavedTintState.mDrawMode = g.GetDrawMode();
    gSavedTintState.mTint = g.GetTintImages();
    SetAdditiveGrey(g, level);
}

void EndAdditiveTint(Graphics& g)
{
    g.SetColor(gSavedTintState.mColor);
    g.SetDrawMode(gSavedTintState.mDrawMode);
    g.SetTintImages(gSavedTintState.mTint);
}

void DrawImageAdditive(Graphics& g, Image* image, int x, int y, int level)
{
    AdditivePass(g, image, level, [&] { g.DrawImage(image, x, y); });
}

void DrawImageAdditive(Graphics& g, Image* image, float x, float y, int level)
{
    AdditivePass(g, image, level, [&] { g.DrawImageFloat(image, x, y); });
}

void DrawImageCelAdditive(Graphics& g, Image* image, int x, int y, const Rect& source, int level)
{
    AdditivePass(g, image, level, [&] { g.DrawImage(image, x, y, source); });
}

void DrawImageWithGlow(Graphics& g, Image* image, int x, int y, int level, bool glow)
{
    if (!image)
        return;
    g.DrawImage(image, x, y);
    if (glow)
        DrawImageAdditive(g, image, x, y, level);
}

void DrawImageCelWithGlow(Graphics& g, Image* image, int x, int y, const Rect& source, int level, bool glow)
{
    if (!image)
        return;
    g.DrawImage(image, x, y, source);
    if (glow)
        DrawImageCelAdditive(g, image, x, y, source, level);
}

void DrawImageHighlight(Graphics& g, Image* image, int x, int y, int offset, bool red, int alpha)
{
    if (!image)
        return;
    g.SetColor(Color(red ? 0xFF0000u : 0x00FF00u, alpha));
    g.SetTintImages(true);
    // An outline picture with a margin of 4 surrounds its original when offset is 4: for an item
    // at (100, 50) it is drawn at (96, 46).
    g.DrawImage(image, x - offset, y - offset);
    g.SetTintImages(false);
}

void DrawShadowImage(Graphics& g, Image* image, int x, int y, int alphaChange)
{
    if (!gShadowsOn || !image)
        return;
    const Color savedColor = g.GetColor();
    const bool savedTint = g.GetTintImages();
    Color shadow = gShadowColor;
    // Only the local copy changes, so the level's shadow colour stays as set. From an alpha of
    // 128, a change of 200 gives 255 and one of -200 gives 0.
    if (alphaChange != 0)
        shadow.mAlpha = std::clamp(shadow.mAlpha + alphaChange, 0, 255);
    g.SetTintImages(true);
    g.SetColor(shadow);
    g.DrawImage(image, x, y);
    g.SetTintImages(savedTint);
    g.SetColor(savedColor);
}

void DrawStringCentered(Graphics& g, const DualString& text, int x, int y)
{
    // A text 51 pixels wide centred on 100 starts at 75, since 51 / 2 gives 25.
    g.DrawString(text, x - g.StringWidth(text) / 2, y);
}

void DrawStringCentered2(Graphics& g, const DualString& text, int x, int y)
{
    DrawStringCentered(g, text, x, y);
}

int DrawStringRightAligned(Graphics& g, const DualString& text, int rightX, int y)
{
    const int left = rightX - g.StringWidth(text);
    g.DrawString(text, left, y);
    return left;
}

DualString FitStringToWidth(const Graphics& g, const DualString& text, int width)
{
    if (g.StringWidth(text) <= width)
        return text;
    const DualString ellipsis("...");
    // The whole text has already failed, so cutting starts one character shorter and goes down;
    // the first cut that fits is therefore the longest. Each try measures the text together with
    // the dots.
    for (int32_t kept = text.Length() - 1; kept > 0; --kept) {
        DualString cut = text.Substr(0, kept);
        cut += ellipsis;
        if (g.StringWidth(cut) <= width)
            return cut;
    }
    // Returned without a check against the width, so the result can still be wider than asked.
    return ellipsis;
}

int DrawTextBox(Graphics& g, const DualString& text, int x, int y, int width, int height, int justification,
                int fontKind)
{
    // Indexed by fontKind, so the order of the rows is part of the function's contract.
    static const TextBoxStyle kStyles[] = {
        {&FONT_SMALL, 16, 36}, {&FONT_MEDIUM, 12, 34}, {&FONT_LABEL_SMALL, 14, 34}, {&FONT_LABEL, 14, 34}};
    g.SetColor(Color(0x202020u));
    if (fontKind < 0 || fontKind > 3)
        return 10;
    const TextBoxStyle& style = kStyles[fontKind];
    // Dark text on the light box: a white rim reads, the fonts' own black rim
    // smears the letters together.
    const std::unique_ptr<Font> ink = MakeInkFont(*style.mFont);
    g.SetFont(ink ? ink.get() : *style.mFont);
    if (IMAGE_LS_CHARBOX_SMALL)
        g.DrawImageTiledBox(Rect(x, y, width, height), IMAGE_LS_CHARBOX_SMALL);
    const Rect inner(x + 18, y + style.mInset, width - 36, height - 2 * style.mInset);
    const int textHeight = g.DrawStringWrapped(inner, text, -1, justification);
    // The ink font is destroyed on return, so the graphics is switched to the lasting font first.
    // The caller's earlier font is not put back.
    g.SetFont(*style.mFont);
    // For kind 0, a text 40 pixels high returns 40 + 36 = 76.
    return textHeight + style.mExtra;
}

void DrawScreenFrame(Graphics& g, bool menuCorner)
{
    Image* left = IMAGE_SCREENFRAME_LEFT;
    Image* corner = menuCorner ? IMAGE_SCREENFRAME_MENUCORNER : IMAGE_SCREENFRAME_CORNER;
    // Without a left picture the top and bottom pieces start at x = 0.
    const int leftWidth = left ? left->GetWidth() : 0;
    if (left)
        g.DrawImage(left, 0, 0);
    if (IMAGE_SCREENFRAME_TOP)
        g.DrawImage(IMAGE_SCREENFRAME_TOP, leftWidth, 0);
    if (IMAGE_SCREENFRAME_RIGHT)
        g.DrawImage(IMAGE_SCREENFRAME_RIGHT, 800 - IMAGE_SCREENFRAME_RIGHT->GetWidth(), 0);
    if (IMAGE_SCREENFRAME_BOTTOM)
        g.DrawImage(IMAGE_SCREENFRAME_BOTTOM, leftWidth, 600 - IMAGE_SCREENFRAME_BOTTOM->GetHeight());
    // Drawn last, so the corner lies over the right and bottom pieces wherever they overlap.
    if (corner)
        g.DrawImage(corner, 800 - corner->GetWidth(), 600 - corner->GetHeight());
}

void DrawHorizontalLine(Graphics& g, int x, int y, int width, int height)
{
    Image* line = IMAGE_HORZLINE;
    if (!line)
        return;
    const bool savedTint = g.GetTintImages();
    g.SetTintImages(true);
    g.DrawImageTiledBox(Rect(x, y, width, height > 0 ? height : line->GetHeight()), line);
    g.SetTintImages(savedTint);
}

void DrawWidgetTranslated(Graphics& g, Widget& widget)
{
    g.Translate(widget.mX, widget.mY);
    widget.Draw(&g);
    // Undoes the shift by negating the position as it is now, so the widget must not move itself
    // while drawing.
    g.Translate(-widget.mX, -widget.mY);
}

void GetOvenOffset(Point& out)
{
    out = Point(55, 100);
}

} // namespace Kova

/*
 * Supplies neutral defaults for the font interface: drawing and the setters do nothing, and text
 * has no width. CharWidthKern falls back to CharWidth and that to StringWidth, so a derived font
 * that overrides StringWidth alone gets matching character widths.
 */
#include "KovaAppFramework/graphics/fonts/Font.h"

namespace Kova {

int Font::StringWidth(const DualString&) const
{
    return 0;
}

int Font::CharWidth(uint16_t ch) const
{
    return StringWidth(DualString(1, ch));
}

int Font::CharWidthKern(uint16_t ch, uint16_t) const
{
    return CharWidth(ch);
}

void Font::DrawString(Graphics&, int, int, const DualString&, const Color&, const Rect&) {}
void Font::SetLayerColor(const char*, const Color&) {}
void Font::SetLayerColorMult(const char*, const Color&) {}
void Font::SetTextureGroup(int) {}
void Font::SetSpacing(int) {}
void Font::PrepareImages(bool) {}
void Font::PurgeImages() {}
bool Font::HasAllChars(const DualString&) const
{
    return true;
}
void Font::ReplaceMissingChars(DualString&, uint16_t) const {}

DualString Font::WithMissingCharsReplaced(const DualString& text, uint16_t replacement) const
{
    DualString copy = text;
    ReplaceMissingChars(copy, replacement);
    return copy;
}

bool Font::IsSameFont(const Font&) const
{
    return false;
}

void Font::SetSubPixelOffset(float x, float y)
{
    mSubPixel = true;
    // The fraction keeps the sign of the input: 2.75 leaves 0.75 and -2.75 leaves -0.75.
    mSubPixelX = x - float(int(x));
    mSubPixelY = y - float(int(y));
}

} // namespace Kova

#pragma once
// A line of text that stands among the pictures of a recipe page: a "+" or
// "=" between items, a heading, or an explanation that takes a row of its
// own and wraps to the page's width.

#include "game/items/Element.h"
#include "OruLib/DualString.h"

#include <cstdint>

namespace Kova {

class Font;

class Element_Text : public Element
{
public:
    Element_Text(Font* font, const DualString& text, uint32_t color, bool ownLine);

    /// One line with its baseline at the position, or an own-line text
    /// wrapped and centred in the wrap width.
    void Draw(Graphics& g) override;
    FPoint GetPosition() const override { return FPoint(float(mX), float(mY)); }
    /// One-line text: from the ascent above the baseline; own-line text: the
    /// wrapped block, empty until it has a wrap width.
    Rect GetRect() override;
    void SetPosition(float x, float y) override;

    Font* mFont;
    DualString mText;
    int mX = 0;
    int mY = 0;
    uint32_t mColor;      ///< 0xRRGGBB
    int mWrapWidth = 0;   ///< 0 = not set yet
    int mLineOffset = 0;
    bool mOwnLine;
};

} // namespace Kova

#pragma once
// A word-wrapped block of text with per-line indents, as used by help pages,
// story panels and the credits.

#include <utility>
#include <vector>

#include "KovaAppFramework/graphics/Rect.h"
#include "OruLib/DualString.h"

namespace Kova {

class Font;
class Graphics;

// Lays out and draws a text inside mRect, line by line.
class TextBlock {
public:
    int mCurLine = 0;           // the line being laid out
    int mBlankLineSpacing = -1; // advance of an empty line ended by "\n"; -1: line spacing
    int mJustification = -1;    // -1 left, 0 centred, 1 right
    std::vector<int> mLeftIndents;
    int mLineSpacing = -1; // -1: the font's
    Rect mRect;
    std::vector<int> mRightIndents;
    int mHeight = 0; // results of the last layout
    int mLineCount = 0;
    int mWidestLine = 0;

    TextBlock() = default;
    explicit TextBlock(const Rect& rect) : mRect(rect) {}

    // Indents the next lineCount lines by indent on both sides.
    void AddIndent(int indent, int lineCount);
    // The rect of line mCurLine after its indents.
    Rect GetLineRect() const;
    // Lays out and draws the text through the graphics' font; returns mHeight.
    int Draw(Graphics& g, const DualString& text);
    // (widest line, height) of the text without drawing it.
    std::pair<int, int> Measure(Font* font, const DualString& text);
    std::pair<int, int> Measure(Graphics& g, const DualString& text);

private:
    int DrawLine(Graphics& g, int32_t s, int32_t e, int y, int32_t oldColor, const DualString& text);
};

} // namespace Kova

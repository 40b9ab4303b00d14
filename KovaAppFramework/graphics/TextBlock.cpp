/*
 * Breaks a text into lines that fit a rect narrowed by per-line indents, and draws them through a
 * Graphics. Draw scans characters to find where a line ends, hands the range to DrawLine and then
 * moves mCurLine on. GetLineRect picks the indents from mCurLine, so that counter has to be right
 * before a line's width limit is read. Measure runs the same loop on a temporary Graphics and
 * returns the totals it leaves in mWidestLine and mHeight.
 */
#include "KovaAppFramework/graphics/TextBlock.h"

#include <algorithm>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/TextLayout.h"
#include "KovaAppFramework/graphics/fonts/Font.h"

namespace Kova {

namespace {

int IndentAt(const std::vector<int>& indents, int line)
{
    if (indents.empty())
        return 0;
    return indents[size_t(std::min<int64_t>(line, int64_t(indents.size()) - 1))];
}

} // namespace

void TextBlock::AddIndent(int indent, int lineCount)
{
    for (int i = 0; i < lineCount; ++i) {
        mLeftIndents.push_back(indent);
        mRightIndents.push_back(indent);
    }
}

Rect TextBlock::GetLineRect() const
{
    const int left = IndentAt(mLeftIndents, mCurLine);
    const int right = IndentAt(mRightIndents, mCurLine);
    return Rect(mRect.mX + left, mRect.mY, mRect.mWidth - left - right, mRect.mHeight);
}

int TextBlock::DrawLine(Graphics& g, int32_t s, int32_t e, int y, int32_t oldColor, const DualString& text)
{
    const Rect line = GetLineRect();
    const int width = g.DrawStringJustified(text, line.mX, line.mY + y, line.mWidth, mJustification, true, s, e - s,
                                            oldColor);
    mWidestLine = std::max(mWidestLine, width);
    ++mLineCount;
    return width;
}

// Kept whole: the block's line loop, read top to bottom.
int TextBlock::Draw(Graphics& g, const DualString& text)
{
    mWidestLine = 0;
    mLineCount = 0;
    mCurLine = 0;
    Font* font = g.GetFont();
    if (!font)
        return mHeight = 0;
    const Color saved = g.GetColor();
    const int32_t oldColor = OldColorForCodes(saved);
    int y = font->GetAscent();
    const int spacing = mLineSpacing == -1 ? font->GetLineSpacing() : mLineSpacing;
    const int32_t length = text.Length();
    int32_t s = 0;
    bool endedWithNewline = false;
    while (s < length) {
        const int limit = GetLineRect().mWidth;
        int w = 0;
        // b is where the line may end, or -1 while no break was seen. A space or newline stores
        // its own index and is left out of the drawn range; a hyphen stores the index after it and
        // is drawn.
        int32_t b = -1, i = 0;
        bool forced = false, last = false;
        uint16_t previous = 0;
        for (;; ++i) {
            const uint16_t c = uint16_t(text.CharAt(s + i));
            if (c == ' ')
                b = s + i;
            if (c == '\n') {
                b = s + i;
                forced = true;
            }
            w += font->CharWidthKern(c, previous);
            // Tested before a hyphen is recorded, so a hyphen that does not fit itself is no
            // break, while an overflowing space still is.
            if (w > limit || forced)
                break;
            if (c == '-')
                b = s + i + 1;
            previous = c;
            if (s + i + 1 >= length) {
                last = true;
                break;
            }
        }
        endedWithNewline = false;
        if (last) {
            DrawLine(g, s, length, y, oldColor, text);
            y += spacing;
            break;
        }
        int advance = spacing;
        if (b < 0) {
            // A word wider than the line is cut before the character that overflowed. Taking at
            // least one character keeps the loop moving when not even one fits.
            DrawLine(g, s, s + std::max(i, 1), y, oldColor, text);
            s += std::max(i, 1);
        } else {
            DrawLine(g, s, b, y, oldColor, text);
            if (text.CharAt(b) == '\n') {
                if (b == s && mBlankLineSpacing != -1)
                    advance = mBlankLineSpacing;
                s = b + 1;
                endedWithNewline = s >= length;
            } else {
                for (s = b; s < length && text.CharAt(s) == ' ';)
                    ++s;
            }
        }
        ++mCurLine;
        y += advance;
    }
    if (endedWithNewline) {
        // A newline at the very end opens one more empty line, which counts in the height though
        // nothing is drawn for it.
        y += spacing;
        ++mLineCount;
    }
    g.SetColor(saved);
    // y already stands one spacing past the last baseline. With ascent 10, descent 3 and spacing
    // 15, two lines leave y at 40 and the height is 40 + 3 - 15 = 28.
    mHeight = y + font->GetDescent() - spacing;
    return mHeight;
}

std::pair<int, int> TextBlock::Measure(Font* font, const DualString& text)
{
    Graphics measure;
    measure.SetFont(font);
    Draw(measure, text);
    return {mWidestLine, mHeight};
}

std::pair<int, int> TextBlock::Measure(Graphics& g, const DualString& text)
{
    return Measure(g.GetFont(), text);
}

} // namespace Kova

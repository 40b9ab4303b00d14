// The text operations of Graphics: plain strings, inline colour codes,
// justification and word wrap.

#include <algorithm>
#include <cmath>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/TextLayout.h"
#include "KovaAppFramework/graphics/fonts/Font.h"

namespace Kova {

namespace {

// Any other character counts as 0, so a malformed code still yields some colour.
int HexDigit(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    return 0;
}

// The first digit is the high one: "1A" gives 1 * 16 + 10 = 26.
int HexByte(const DualString& text, int32_t pos)
{
    return HexDigit(text.CharAt(pos)) * 16 + HexDigit(text.CharAt(pos + 1));
}

// The colour a code at pos (the caret) stands for, as packed RGB.
uint32_t CodeColor(const DualString& text, int32_t pos, uint32_t oldColor)
{
    // 'o' is no hex digit, so it can tell the two forms apart. A word starting with 'o' other than
    // "oldclr" gives black.
    if (text.CharAt(pos + 1) == 'o')
        return text.CompareRange(pos + 1, 6, "oldclr") == 0 ? oldColor : 0;
    return uint32_t(HexByte(text, pos + 1) << 16 | HexByte(text, pos + 3) << 8 | HexByte(text, pos + 5));
}

} // namespace

// Opaque white would pack to 0xFFFFFFFF, which is -1 as a signed value; with the alpha removed it
// becomes 0x00FFFFFF. A red with alpha 128 keeps it and packs to 0x80FF0000.
int32_t OldColorForCodes(const Color& color)
{
    uint32_t packed = uint32_t(color.mAlpha & 0xFF) << 24 | uint32_t(color.mRed & 0xFF) << 16 |
                      uint32_t(color.mGreen & 0xFF) << 8 | uint32_t(color.mBlue & 0xFF);
    if (color.mAlpha == 255)
        packed &= 0xFFFFFF; // keeps -1 free for "the current colour"
    return int32_t(packed);
}

void Graphics::DrawString(const DualString& text, int x, int y)
{
    if (mFont)
        mFont->DrawString(*this, x, y, text, mDrawColor, mClip);
}

int Graphics::StringWidth(const DualString& text) const
{
    return mFont ? mFont->StringWidth(text) : 0;
}

// Justification 1 is right, 0 is centred and -1 is left. The text is split at colour codes into
// pieces, each drawn where the previous one ended, and the sum of their widths is returned. The
// colour of the last code stays set, so callers that need the earlier colour must save it.
int Graphics::DrawStringJustified(const DualString& text, int x, int y, int width, int justification, bool draw,
                                  int first, int count, int32_t oldColor)
{
    if (!mFont)
        return 0;
    const int32_t length = text.Length();
    // The sum is formed in 64 bits so that a large count cannot overflow; a negative count means
    // up to the end of the text.
    const int32_t end = count < 0 ? length : int32_t(std::min<int64_t>(int64_t(first) + count, length));
    if (draw && (justification == 1 || justification == 0)) {
        // Measures first by calling itself with justification -1 and draw off, so the recursion
        // goes one level deep. For width 200 and a measured 50, x moves by 150 to the right or by
        // 75 when centred.
        const int measured = DrawStringJustified(text, x, y, width, -1, false, first, count, oldColor);
        x += justification == 1 ? width - measured : (width - measured) / 2;
    }
    // Fixed before the loop, because the codes change the current colour while "oldclr" has to
    // lead back to the one at the start.
    const uint32_t old = oldColor == -1 ? uint32_t(OldColorForCodes(mDrawColor)) : uint32_t(oldColor);
    DualString piece;
    int done = 0;
    for (int32_t p = std::max(first, 0); p < end;) {
        const uint32_t c = text.CharAt(p);
        if (c != '^' || !mColorCodes) {
            piece.AppendChar(c);
            ++p;
            continue;
        }
        // A doubled caret stands for one literal caret and must be tested before the colour code.
        if (p + 1 < end && text.CharAt(p + 1) == '^') {
            piece.AppendChar('^');
            p += 2;
            continue;
        }
        // A code takes 8 characters, a caret, six for the colour and a closing one. With end 20, a
        // code at 12 still fits and one at 13 does not; the piece collected so far is still drawn
        // after the loop.
        if (p > end - 8)
            break; // a code cut short: the rest is neither drawn nor measured
        const Color code(CodeColor(text, p, old), 255);
        if (draw) {
            mFont->DrawString(*this, x + done, y, piece, mDrawColor, mClip);
            // Only red, green and blue come from the code; keeping the alpha lets translucent text
            // stay translucent. The piece before the code is drawn first, in its own colour.
            SetColor(Color(code.mRed, code.mGreen, code.mBlue, mColor.mAlpha));
        }
        done += mFont->StringWidth(piece);
        piece.Clear();
        p += 8;
    }
    if (draw)
        mFont->DrawString(*this, x + done, y, piece, mDrawColor, mClip);
    return done + mFont->StringWidth(piece);
}

int Graphics::DrawStringCoded(const DualString& text, int x, int y, int32_t oldColor)
{
    const Color saved = mColor;
    const int width = DrawStringJustified(text, x, y, -1, -1, true, 0, -1, oldColor);
    SetColor(saved);
    return width;
}

// DrawStringJustified is not const and may change the colour, so the measuring runs on a separate
// Graphics with the same font.
int Graphics::StringWidthCoded(const DualString& text) const
{
    Graphics measure;
    measure.SetFont(mFont);
    return measure.DrawStringJustified(text, 0, 0, -1, -1, false, 0, -1, -1);
}

// A colour code stays in force across line breaks, so the colour is put back after the whole
// layout and not after each line. startOffset is read as the indent of the first line and then
// receives the width of the last line laid out.
int Graphics::DrawStringWrapped(const Rect& rect, const DualString& text, int lineSpacing, int justification,
                                int* widestLine, int maxChars, int* startOffset)
{
    if (!mFont)
        return 0;
    const Color saved = mColor;
    WrapLayout layout(*this, rect, text, lineSpacing, justification, maxChars, startOffset);
    const int height = layout.Run(OldColorForCodes(saved));
    SetColor(saved);
    if (widestLine)
        *widestLine = layout.mWidest;
    return height;
}

int Graphics::DrawStringWrapped(const DualString& text, int x, int y, int width, int lineSpacing, int justification,
                                int* widestLine)
{
    if (!mFont)
        return 0;
    int left = x;
    if (justification == 1)
        left = x - width;
    else if (justification == 0)
        left = x - width / 2;
    // Here y is the baseline of the first line. Run starts ascent minus padding below the
    // rectangle's top, so the same amount is taken off: with ascent 12 and padding 2, the top is y
    // - 10 and the first line lands on y again.
    const Rect rect(left, y - mFont->GetAscent() + mFont->GetAscentPadding(), width, 0);
    return DrawStringWrapped(rect, text, lineSpacing, justification, widestLine);
}

int Graphics::MeasureWrappedHeight(int width, const DualString& text, int lineSpacing, int* widestLine) const
{
    Graphics measure;
    measure.SetFont(mFont);
    // Runs the same layout as drawing does, so both break lines by the same rules. The zero height
    // does no harm, as the layout does not read it.
    return measure.DrawStringWrapped(Rect(0, 0, width, 0), text, lineSpacing, -1, widestLine);
}

// ---- WrapLayout ----

WrapLayout::WrapLayout(Graphics& g, const Rect& rect, const DualString& text, int lineSpacing, int justification,
                       int maxChars, int* startOffset)
    : mG(g), mFont(*g.GetFont()), mRect(rect), mText(text), mJustification(justification), mStartOffset(startOffset)
{
    mLineSpacing = lineSpacing == -1 ? mFont.GetLineSpacing() : lineSpacing;
    mLength = text.Length();
    // Limits what is drawn, not how lines are broken: the layout still covers the whole text, so
    // breaks and height do not shift as maxChars grows.
    mLimit = maxChars < 0 ? mLength : std::min(maxChars, mLength);
}

// Scans one line from s; returns the end position reached (the character
// that did not fit, or the text length) and sets the break and newline flag.
int32_t WrapLayout::ScanLine(int32_t s, int w, int32_t& b, bool& newline) const
{
    uint32_t previous = 0;
    b = -1;
    newline = false;
    int32_t i = s;
    while (i < mLength) {
        uint32_t c = mText.CharAt(i);
        int step = 1;
        // Noted before the fit test, so a space that itself no longer fits can still be the break.
        if (c == ' ')
            b = i;
        if (c == '^' && mG.mColorCodes && i + 1 < mLength) {
            if (mText.CharAt(i + 1) != '^') {
                i = std::min(i + 8, mLength); // a code takes no room
                continue;
            }
            step = 2; // "^^" is one caret
        }
        if (c == '\n') {
            b = i;
            newline = true;
        }
        const int width = mFont.CharWidthKern(uint16_t(c), uint16_t(previous));
        if (w + width > mRect.mWidth || newline)
            return i;
        w += width;
        previous = c;
        i += step;
        // Set after stepping on, so the break lies behind the hyphen and the hyphen stays on its
        // line.
        if (c == '-')
            b = i;
    }
    return i;
}

// With s 10, e 25 and a limit of 18, 8 characters are drawn. A line that is empty or wholly beyond
// the limit leaves the widest width and the start offset as they are.
int WrapLayout::DrawLine(int32_t s, int32_t e, int g, int y, bool draw)
{
    e = std::min(e, mLimit);
    if (e - s < 1)
        return 0;
    const int width = mG.DrawStringJustified(mText, mRect.mX + g, mRect.mY + y, mRect.mWidth, mJustification, draw, s,
                                             e - s, mOldColor);
    mWidest = std::max(mWidest, width);
    if (mStartOffset)
        *mStartOffset = width;
    return width;
}

// A line outside the clip is still measured, just not drawn. The extra line spacing at the bottom
// admits text that reaches up into the clip: with a clip from 0 to 100 and spacing 20, positions 0
// to 119 count as visible.
bool WrapLayout::LineVisible(int y) const
{
    if (!mG.mTransforms.empty())
        return true;
    const int top = int(std::trunc(mRect.mY + y + mG.mOffsetY));
    return top >= mG.mClip.mY && top < mG.mClip.mY + mG.mClip.mHeight + mLineSpacing;
}

// Kept whole: the line loop of the word wrap, read top to bottom.
int WrapLayout::Run(int32_t oldColor)
{
    mOldColor = oldColor;
    int y = mFont.GetAscent() - mFont.GetAscentPadding();
    int g = mStartOffset ? *mStartOffset : 0;
    int32_t s = 0;
    bool endedWithNewline = false;
    while (s < mLength) {
        int32_t b = -1;
        bool newline = false;
        const int32_t e = ScanLine(s, g, b, newline);
        endedWithNewline = false;
        if (e >= mLength && !newline) {
            DrawLine(s, mLength, g, y, true); // the last line, always drawn
            y += mLineSpacing;
            break;
        }
        if (b < 0) {
            // No break was found, so the word is cut where it stopped fitting. At least one
            // character is taken, or a glyph wider than the rectangle would keep the loop at the
            // same place forever.
            const int32_t lineEnd = std::max(e, s + 1);
            DrawLine(s, lineEnd, g, y, true);
            s = lineEnd;
        } else {
            DrawLine(s, b, g, y, LineVisible(y));
            // A newline uses up just itself, so further newlines make empty lines, while after a
            // soft break the run of spaces is swallowed and the next line starts with a word.
            if (newline) {
                s = b + 1;
                endedWithNewline = s >= mLength;
            } else {
                s = b;
                while (s < mLength && mText.CharAt(s) == ' ')
                    ++s;
            }
        }
        y += mLineSpacing;
        g = 0;
    }
    // A newline at the very end opens one more, empty line. With a first baseline at 10, spacing
    // 15 and descent 3, "a" is 13 high and "a" plus newline is 28.
    if (endedWithNewline) {
        y += mLineSpacing;
        if (mStartOffset)
            *mStartOffset = 0;
    }
    return y - mLineSpacing + mFont.GetDescent();
}

} // namespace Kova

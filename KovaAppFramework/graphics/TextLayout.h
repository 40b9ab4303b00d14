#pragma once
// Internals of the word wrap shared by Graphics and TextBlock.

#include <cstdint>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "OruLib/DualString.h"

namespace Kova {

class Font;
class Graphics;

// The colour-code "old colour" for a colour: packed 0xAARRGGBB, without the
// alpha byte when it is opaque (so it never collides with -1).
int32_t OldColorForCodes(const Color& color);

// One run of Graphics::DrawStringWrapped: lays the text out line by line
// from character widths and draws each line justified.
class WrapLayout {
public:
    WrapLayout(Graphics& g, const Rect& rect, const DualString& text, int lineSpacing, int justification, int maxChars,
               int* startOffset);
    // Lays out and draws; returns the block height.
    int Run(int32_t oldColor);

    int mWidest = 0;

private:
    Graphics& mG;
    const Font& mFont;
    Rect mRect;
    const DualString& mText;
    int mJustification;
    int* mStartOffset;
    int mLineSpacing = 0;
    int32_t mLength = 0;
    int32_t mLimit = 0;
    int32_t mOldColor = -1;

    int32_t ScanLine(int32_t s, int w, int32_t& b, bool& newline) const;
    int DrawLine(int32_t s, int32_t e, int g, int y, bool draw);
    bool LineVisible(int y) const;
};

} // namespace Kova

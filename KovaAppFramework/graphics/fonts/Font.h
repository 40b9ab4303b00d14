#pragma once

#include <cstdint>
#include <memory>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "OruLib/DualString.h"

namespace Kova {

class Graphics;

// The abstract font through which every text is measured and drawn: four
// vertical metrics, an optional fractional drawing offset, and the virtual
// interface Graphics and the text functions call.
class Font {
public:
    int mAscent = 0;            // top of a line to the baseline
    int mAscentPadding = 0;     // empty space at the top of the ascent layout may trim
    int mHeight = 0;            // line height
    int mLineSpacingOffset = 0; // extra distance between baselines
    bool mSubPixel = false;     // image fonts draw at a fractional position
    float mSubPixelX = 0;       // fractional parts added to the position when mSubPixel is set
    float mSubPixelY = 0;

    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    virtual ~Font() = default;

    virtual int GetAscent() const { return mAscent; }
    virtual int GetAscentPadding() const { return mAscentPadding; }
    virtual int GetDescent() const { return mHeight - mAscent; }
    virtual int GetHeight() const { return mHeight; }
    virtual int GetLineSpacingOffset() const { return mLineSpacingOffset; }
    virtual int GetLineSpacing() const { return mHeight + mLineSpacingOffset; }
    virtual int GetSpacing() const { return 0; }
    virtual int StringWidth(const DualString& text) const;
    virtual int CharWidth(uint16_t ch) const;
    // The previous character is ignored by the base.
    virtual int CharWidthKern(uint16_t ch, uint16_t previous) const;
    virtual void DrawString(Graphics& g, int x, int y, const DualString& text, const Color& color, const Rect& clip);
    virtual void SetLayerColor(const char* layer, const Color& color);
    virtual void SetLayerColorMult(const char* layer, const Color& color);
    virtual void SetTextureGroup(int group);
    virtual void SetSpacing(int spacing);
    virtual void PrepareImages(bool flag);
    virtual void PurgeImages();
    virtual bool HasAllChars(const DualString& text) const;
    virtual void ReplaceMissingChars(DualString& text, uint16_t replacement) const;
    // A copy of the text passed through ReplaceMissingChars.
    virtual DualString WithMissingCharsReplaced(const DualString& text, uint16_t replacement) const;
    // A new copy of this font, owned by the caller.
    virtual std::unique_ptr<Font> Duplicate() const = 0;
    virtual bool IsSameFont(const Font& other) const;

    // Sets the flag and keeps the fractional parts (truncated toward zero).
    void SetSubPixelOffset(float x, float y);
    // Clears the flag; the offsets stay.
    void ClearSubPixelOffset() { mSubPixel = false; }
};

} // namespace Kova

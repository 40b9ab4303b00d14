#pragma once
// Small drawing helpers shared by the game's screens and effects: pixel
// reads for hit tests, a scoped font spacing, the fallback UI font, debug
// image dumps and colour interpolation.

#include <cstdint>
#include <string>

#include "KovaAppFramework/graphics/Color.h"
#include "OruLib/DualString.h"

namespace Kova {

class Font;
class Graphics;
class Image;
class MemoryImage;
class SysFont;

// The pixel at logical (x, y) as 0xAARRGGBB; 0 outside the image.
uint32_t GetImagePixel(MemoryImage* image, int x, int y);

// Changes a font's character spacing for a scope and puts it back.
class FontSpacingScope {
public:
    FontSpacingScope(Font* font, int spacing, bool skipWhenZero = true, bool applyNow = true);
    ~FontSpacingScope() { Restore(); }
    FontSpacingScope(const FontSpacingScope&) = delete;
    FontSpacingScope& operator=(const FontSpacingScope&) = delete;

    void Apply(int spacing);
    void Reapply();
    void Restore();

private:
    Font* mFont;
    bool mApplied = false;
    int mSaved = 0;
    int mValue;
};

// The shared fallback UI font ("Tahoma", 8), made on first use.
SysFont* GetDefaultSysFont();
void SetDefaultSysFont(SysFont* font, bool deleteOld);

// Writes the image's pixels to "_ImageUtil/<name>.png" below the user-data
// folder once per name (again with force). Without an image: whether the
// name was dumped before.
bool DumpImagePng(Image* image, const std::string& name, bool force);

// a for t <= 0, b for t >= 1; alpha interpolated only when either is not opaque.
Color LerpColor(const Color& a, const Color& b, float t);
// The text in the shadow colour at (x + dx, y + dy), then in the graphics' colour.
void DrawStringShadowed(Graphics& g, const DualString& text, int x, int y, const Color& shadow, int dx, int dy);
// A filled rectangle in the current colour with a border in borderColor.
void FillRectWithBorder(Graphics& g, int x, int y, int width, int height, const Color& borderColor);

} // namespace Kova

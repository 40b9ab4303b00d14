#pragma once
// The software fast path of image font drawing. Text is hundreds of tiny
// blits of a few layer images in a few colours, so for glyphs drawn at their
// own size in the normal mode into a plain software image without a
// transform the painter blends them itself: the layer image, its colour and
// the blend are resolved once for a run of glyphs that share them, each
// glyph is only clipped and blended, and the destination is marked changed
// once at the end. The pixels are exactly those Graphics::DrawImage and
// MemoryImage::Blit make; anything else is left to them.

#include <cstddef>
#include <cstdint>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/graphics/fonts/GlyphRows.h"

namespace Kova {

class Graphics;
class MemoryImage;

class GlyphPainter {
public:
    explicit GlyphPainter(Graphics& g);
    // Marks the destination changed when a glyph reached it.
    ~GlyphPainter();
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;

    // Draws the src rect of image at (x, y) in colour like DrawImage with
    // tinting on; false (nothing drawn) when Graphics must draw it instead.
    bool Paint(MemoryImage* image, int x, int y, const Rect& src, const Color& color, int drawMode);

private:
    bool SetLayer(MemoryImage* image, const Color& color);
    void BlendRows(int x, int y, const Rect& src);
    const uint32_t* SourceRow(int y, int x, int n, uint32_t* scratch) const;

    Graphics& mGraphics;
    MemoryImage* mDest = nullptr; // null: every glyph takes the general path
    uint32_t* mDestBits = nullptr;
    size_t mDestPitch = 0;
    Rect mDestRect;
    Rect mArea; // the clip within the destination's bits
    bool mOpaqueDest = false;
    bool mDrew = false;

    // The layer of the current run.
    MemoryImage* mImage = nullptr;
    Color mColor;
    bool mLayerUsable = false;
    GlyphBlend mBlend = GlyphBlend::Copy;
    uint32_t mTint[4] = {};
    const uint32_t* mSrcBits = nullptr;
    const uint8_t* mSrcIndices = nullptr; // with mSrcTable: a palettised layer
    const uint8_t* mSrcAlpha = nullptr;   // a white layer's coverage, in place of its bits
    const uint32_t* mSrcTable = nullptr;
    // Where a kernel reads the layer: its alphas, indices or pixels, and
    // log2 of the bytes each pixel takes there.
    const uint8_t* mInkSource = nullptr;
    int mInkShift = 0;
    size_t mSrcPitch = 0;
    Rect mSrcRect;
    // Every blend but a copy: the kernel of the source kind and the table
    // of what each source pixel does in the run's blend and colour.
    GlyphInkBlend mInkBlend = nullptr;
    const GlyphInkTable* mInk = nullptr;
};

} // namespace Kova

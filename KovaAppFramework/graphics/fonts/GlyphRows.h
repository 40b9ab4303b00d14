#pragma once
// The row kernels of the glyph painter. A run of glyphs draws one layer in
// one colour, so what a source pixel does to the destination is worked out
// once per run for every entry of a palettised layer, or for every alpha of
// a layer drawn in white (as the font maker draws them; other pixels are
// worked out as they come). A pixel is then a lookup and a mix, four, two
// or one at a time in SSE2, with the exact results of the blit kernels
// (BlitRows.h) that the general path runs.

#include <cstddef>
#include <cstdint>

#include "KovaAppFramework/platform/SimdLevel.h"

namespace Kova {

// How a layer's pixels meet the destination, as MemoryImage::BlitNormal chooses.
enum class GlyphBlend { Copy, OverOpaque, Over, Tinted };

// What each source pixel of a run does.
struct GlyphInkTable {
    // In 16-bit lanes (blue, green, red, alpha): the colour laid down times
    // its weight k (0-256) and 256 - k, so that a channel over an opaque
    // destination pixel is (ink + d x keep) >> 8. A weighted entry gives
    // alpha 255 (ink 0xFF00, keep 0); an entry of weight 0 keeps the
    // destination pixel whole (ink 0, keep 256).
    struct alignas(16) Entry {
        uint16_t mInk[4];
        uint16_t mKeep[4];
    };
    // Per palette entry, or per alpha of a white pixel.
    Entry mEntries[256];
    // The same with the colour and its weight (at most 255) as alpha, for
    // the alpha-correct blend over a destination pixel that is not opaque.
    uint32_t mOver[256];
    // White over a destination taken as opaque: every pixel is the mix.
    bool mAssumeOpaque = false;
    // A white pixel of alpha 255 gives mSolidPixel over any opaque
    // destination pixel (a table made without a palette only).
    bool mSolid = false;
    uint32_t mSolidPixel = 0;
    GlyphBlend mBlend = GlyphBlend::Over;
    uint32_t mTint[4] = {};

    // Fills the table for blend (not Copy) from a palette of 256 entries,
    // or with palette null for white pixels of each alpha; tint holds red,
    // green, blue and alpha (0-255) of a Tinted blend.
    void Resolve(const uint32_t* palette, GlyphBlend blend, const uint32_t tint[4]);
    // The entry and over-colour of any source pixel.
    void ResolvePixel(uint32_t s, Entry& entry, uint32_t& over) const;
};

// The table of a run, resolved or taken from the few most recent tables of
// this thread (a text draws each layer as a run, and texts repeat their
// fonts and colours). Valid until the thread asks for another table.
const GlyphInkTable& GlyphInkTableFor(const uint32_t* palette, GlyphBlend blend, const uint32_t tint[4]);

// A glyph's rows blended into the destination: width x height pixels from
// palette indices, alphas or 32-bit pixels, each side stepping by its pitch (in pixels).
struct GlyphInkBlock {
    uint32_t* mOut;
    size_t mOutPitch;
    const void* mSource;
    size_t mSourcePitch;
    int mWidth, mHeight;
    // Pixels past the width that every row may read on both sides (and
    // write back unchanged): with 3 or more, a row of alphas ends in one
    // group of four whose extra pixels are taken as clear.
    int mSpare = 0;
    // Every destination pixel is opaque (and stays so): the rows mix every
    // pixel as over an opaque one without testing it.
    bool mOpaqueOut = false;
};
using GlyphInkBlend = void (*)(const GlyphInkBlock& block, const GlyphInkTable& table);

// The kernels of a level: the scalar reference, or SSE2 (which AVX2 also runs).
struct GlyphInkKernels {
    GlyphInkBlend mPalette; // the source is palette indices, the table per entry
    GlyphInkBlend mPixels;  // the source is 32-bit pixels, the table per alpha of white
    GlyphInkBlend mAlphas;  // the source is the alphas of a white layer, the table per alpha
};
const GlyphInkKernels& GlyphInkKernelsFor(SimdLevel level);

} // namespace Kova

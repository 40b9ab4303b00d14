// MemoryImage blits at an integer position, normal and additive, optionally
// tinted, from 32-bit or palettised sources; and the plain copies.
#include <algorithm>
#include <cstring>

#include <vector>

#include "KovaAppFramework/graphics/BlitClip.h"
#include "KovaAppFramework/graphics/BlitRows.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/PixelBlend.h"

namespace Kova {

namespace {

// Source rows read as 32-bit words, directly or through a palette.
struct BitsSource {
    const uint32_t* mBits;
    size_t mPitch;
    const uint32_t* Row(int y) const { return mBits + size_t(y) * mPitch; }
    static uint32_t At(const uint32_t* row, int x) { return row[x]; }
    // n words of row y from x on.
    const uint32_t* Words(int y, int x, int) const { return Row(y) + x; }
};

struct PaletteSource {
    const uint8_t* mIndices;
    const uint32_t* mTable;
    size_t mPitch;
    struct RowRef {
        const uint8_t* mIndices;
        const uint32_t* mTable;
    };
    RowRef Row(int y) const { return RowRef{mIndices + size_t(y) * mPitch, mTable}; }
    static uint32_t At(const RowRef& row, int x) { return row.mTable[row.mIndices[x]]; }
    // n words of row y from x on, looked up into a scratch row.
    const uint32_t* Words(int y, int x, int n) const
    {
        static thread_local std::vector<uint32_t> scratch;
        scratch.resize(size_t(n));
        RowRef row = Row(y);
        for (int i = 0; i < n; ++i)
            scratch[size_t(i)] = At(row, x + i);
        return scratch.data();
    }
};

using BlitClip::Channel;
using BlitClip::ClipBlit;
using BlitClip::IsWhite;

struct BlitTarget {
    uint32_t* mBits;
    size_t mPitch;
    uint32_t* Row(int y, int x) const { return mBits + size_t(y) * mPitch + size_t(x); }
};

// Opaque destination, white colour: runs of opaque pixels are copied,
// transparent runs skipped, partial ones blended as over an opaque pixel.
template <class Source>
void BlitRuns(const BlitTarget& dest, const Source& source, const uint8_t* runs, size_t runPitch, int x, int y,
              const Rect& src)
{
    for (int j = 0; j < src.mHeight; ++j) {
        auto row = source.Row(src.mY + j);
        const uint8_t* run = runs + size_t(src.mY + j) * runPitch;
        uint32_t* out = dest.Row(y + j, x);
        for (int i = 0; i < src.mWidth;) {
            int sx = src.mX + i;
            int n = std::min<int>(run[sx], src.mWidth - i);
            uint32_t first = Source::At(row, sx);
            uint32_t a = first >> 24;
            if (a == 255) {
                std::memcpy(out + i, source.Words(src.mY + j, sx, n), size_t(n) * sizeof(uint32_t));
            } else if (a != 0) {
                BlitRows().mBlendOpaque(out + i, source.Words(src.mY + j, sx, n), n);
            }
            i += n;
        }
    }
}

// An opaque source, white colour, onto an opaque destination: every pixel
// is an opaque run, so each row is one copy.
template <class Source> void BlitCopy(const BlitTarget& dest, const Source& source, int x, int y, const Rect& src)
{
    for (int j = 0; j < src.mHeight; ++j)
        std::memcpy(dest.Row(y + j, x), source.Words(src.mY + j, src.mX, src.mWidth),
                    size_t(src.mWidth) * sizeof(uint32_t));
}

// White colour over any destination: the alpha-correct blend per pixel.
template <class Source> void BlitWhite(const BlitTarget& dest, const Source& source, int x, int y, const Rect& src)
{
    const BlitRowKernels& rows = BlitRows();
    for (int j = 0; j < src.mHeight; ++j)
        rows.mBlendOver(dest.Row(y + j, x), source.Words(src.mY + j, src.mX, src.mWidth), src.mWidth);
}

// Tinted: each source channel multiplied by its colour channel (>> 8), at
// alpha p / 255 with p = colour alpha x source alpha; p <= 254 is skipped.
template <class Source>
void BlitTinted(const BlitTarget& dest, const Source& source, int x, int y, const Rect& src, const Color& color)
{
    const uint32_t tint[4] = {Channel(color, 0), Channel(color, 1), Channel(color, 2), Channel(color, 3)};
    const BlitRowKernels& rows = BlitRows();
    for (int j = 0; j < src.mHeight; ++j)
        rows.mBlendTinted(dest.Row(y + j, x), source.Words(src.mY + j, src.mX, src.mWidth), src.mWidth, tint);
}

// Additive: each channel through the saturation table (the row kernel
// gives the same results); the destination alpha is kept. factor[c] is the
// colour's o = alpha x channel / 255, or 256 for white (s x 256 >> 8 = s).
template <class Source>
void BlitAdd(const BlitTarget& dest, const Source& source, int x, int y, const Rect& src, const uint32_t factor[3],
             bool useAlpha)
{
    const BlitRowKernels& rows = BlitRows();
    for (int j = 0; j < src.mHeight; ++j)
        rows.mAdd(dest.Row(y + j, x), source.Words(src.mY + j, src.mX, src.mWidth), src.mWidth, factor, useAlpha);
}

} // namespace

void MemoryImage::Blit(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    auto* src = dynamic_cast<MemoryImage*>(image);
    if (!src || (drawMode != DrawMode_Normal && drawMode != DrawMode_Additive))
        return;
    src->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    src->ScanTransparency();
    Rect s = srcRect;
    if (src->HasSeparateBitsSize()) {
        // Its pixels do not map one to one: the rasteriser scales them to
        // the logical size, always blending with the source's alpha.
        if (ClipBlit(GetBitsRect(), Rect(0, 0, src->mWidth, src->mHeight), x, y, s))
            BlitQuadAt(src, float(x), float(y), s, color, drawMode, true);
    } else if (ClipBlit(GetBitsRect(), src->GetBitsRect(), x, y, s)) {
        if (drawMode == DrawMode_Normal)
            BlitNormal(src, x, y, s, color);
        else
            BlitAdditive(src, x, y, s, color);
    }
    MarkBitsChanged();
}

void MemoryImage::BlitNormal(MemoryImage* src, int x, int y, const Rect& s, const Color& color)
{
    bool opaqueDest = !mHasTrans && !mHasAlpha;
    BlitTarget dest{GetBits(), size_t(GetBitsWidth())};
    auto run = [&](const auto& source) {
        if (opaqueDest && IsWhite(color) && !src->mHasTrans && !src->mHasAlpha)
            BlitCopy(dest, source, x, y, s);
        else if (opaqueDest && IsWhite(color))
            BlitRuns(dest, source, src->GetAlphaRuns(), size_t(src->mWidth), x, y, s);
        else if (IsWhite(color))
            BlitWhite(dest, source, x, y, s);
        else
            BlitTinted(dest, source, x, y, s, color);
    };
    if (src->mColorTable && src->mColorIndices)
        run(PaletteSource{src->mColorIndices, src->mColorTable.get(), size_t(src->GetBitsWidth())});
    else
        run(BitsSource{src->GetBits(), size_t(src->GetBitsWidth())});
}

void MemoryImage::BlitAdditive(MemoryImage* src, int x, int y, const Rect& s, const Color& color)
{
    BlitTarget dest{GetBits(), size_t(GetBitsWidth())};
    uint32_t factor[3] = {256, 256, 256};
    if (!IsWhite(color))
        for (int c = 0; c < 3; ++c)
            factor[c] = Channel(color, 3) * Channel(color, c) / 255;
    auto run = [&](const auto& source) { BlitAdd(dest, source, x, y, s, factor, src->mHasAlpha); };
    if (src->mColorTable && src->mColorIndices)
        run(PaletteSource{src->mColorIndices, src->mColorTable.get(), size_t(src->GetBitsWidth())});
    else
        run(BitsSource{src->GetBits(), size_t(src->GetBitsWidth())});
}

void MemoryImage::CopyImage(MemoryImage* src, int x, int y, const Rect& srcRect)
{
    if (!src)
        return;
    Rect s = srcRect;
    if (ClipBlit(GetBitsRect(), src->GetBitsRect(), x, y, s)) {
        const uint32_t* from = src->GetBits();
        uint32_t* to = GetBits();
        size_t fromPitch = size_t(src->GetBitsWidth()), toPitch = size_t(GetBitsWidth());
        for (int j = 0; j < s.mHeight; ++j)
            std::memcpy(to + size_t(y + j) * toPitch + size_t(x), from + size_t(s.mY + j) * fromPitch + size_t(s.mX),
                        size_t(s.mWidth) * sizeof(uint32_t));
    }
    MarkBitsChanged();
}

void MemoryImage::CopyImage(MemoryImage* src, int x, int y)
{
    if (src)
        CopyImage(src, x, y, src->GetBitsRect());
}

} // namespace Kova

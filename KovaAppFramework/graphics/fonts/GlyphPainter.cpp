#include "KovaAppFramework/graphics/fonts/GlyphPainter.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "KovaAppFramework/graphics/BlitRows.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/PixelBlend.h"

namespace Kova {

namespace {

bool IsWhite(const Color& c)
{
    return c.mRed == 255 && c.mGreen == 255 && c.mBlue == 255 && c.mAlpha == 255;
}

uint32_t Channel(const Color& c, int i)
{
    return uint32_t(std::clamp(c[i], 0, 255));
}

// The part of a blit on both images, cut as MemoryImage::Blit cuts it.
bool ClipToBoth(const Rect& destArea, const Rect& srcArea, int& x, int& y, Rect& src)
{
    Rect s = src.Intersection(srcArea);
    x += s.mX - src.mX;
    y += s.mY - src.mY;
    Rect d = Rect(x, y, s.mWidth, s.mHeight).Intersection(destArea);
    src = Rect(s.mX + d.mX - x, s.mY + d.mY - y, d.mWidth, d.mHeight);
    x = d.mX;
    y = d.mY;
    return !src.IsEmpty();
}

// Over an opaque destination in white: opaque pixels copied, transparent
// ones left, the rest mixed at their alpha (MemoryImage's run blit, pixel by
// pixel, which suits rows a few pixels wide).
void OverOpaqueRow(uint32_t* out, const uint32_t* src, int n)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i], a = s >> 24;
        if (a == 255)
            out[i] = s;
        else if (a != 0)
            out[i] = Pixel::BlendOpaque(out[i], s, a);
    }
}

// Tinted, pixel by pixel: rows narrower than a vector block are most of a
// glyph's rows, and they cost less this way than padded into a block.
void TintedRow(uint32_t* out, const uint32_t* src, int n, const uint32_t tint[4])
{
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t p = tint[3] * (s >> 24);
        if (p <= 254)
            continue;
        const uint32_t tinted = ((((s >> 16) & 0xFF) * tint[0] >> 8) << 16) |
                                ((((s >> 8) & 0xFF) * tint[1] >> 8) << 8) | ((s & 0xFF) * tint[2] >> 8);
        out[i] = Pixel::BlendOver(out[i], tinted, Pixel::Div255(p));
    }
}

constexpr int kNarrowRow = 8; // narrower rows are blended here, wider ones by the vector kernels

} // namespace

GlyphPainter::GlyphPainter(Graphics& g) : mGraphics(g)
{
    Image* dest = g.mDestImage;
    if (!g.mTransforms.empty() || dest == nullptr || typeid(*dest) != typeid(MemoryImage))
        return;
    mDest = static_cast<MemoryImage*>(dest);
    mDestBits = mDest->GetBits();
    if (mDestBits == nullptr) {
        mDest = nullptr;
        return;
    }
    mDestPitch = size_t(mDest->GetBitsWidth());
    mDestRect = mDest->GetBitsRect();
    mOpaqueDest = !mDest->mHasTrans && !mDest->mHasAlpha;
}

GlyphPainter::~GlyphPainter()
{
    if (mDrew)
        mDest->MarkBitsChanged();
}

bool GlyphPainter::SetLayer(MemoryImage* image, const Color& color)
{
    mImage = image;
    mColor = color;
    mLayerUsable = image != mDest && !image->HasSeparateBitsSize();
    if (!mLayerUsable)
        return false;
    image->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    image->ScanTransparency();
    const bool opaqueSource = !image->mHasTrans && !image->mHasAlpha;
    if (!IsWhite(color))
        mBlend = Blend::Tinted;
    else if (!mOpaqueDest)
        mBlend = Blend::Over;
    else
        mBlend = opaqueSource ? Blend::Copy : Blend::OverOpaque;
    for (int c = 0; c < 4; ++c)
        mTint[c] = Channel(color, c);
    mSrcPitch = size_t(image->GetBitsWidth());
    mSrcRect = image->GetBitsRect();
    const bool palette = image->mColorTable && image->mColorIndices;
    mSrcIndices = palette ? image->mColorIndices : nullptr;
    mSrcTable = palette ? image->mColorTable.get() : nullptr;
    mSrcBits = palette ? nullptr : image->GetBits();
    return true;
}

bool GlyphPainter::Paint(MemoryImage* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (mDest == nullptr || drawMode != DrawMode_Normal || image == nullptr)
        return false;
    Color drawn = color;
    if (mGraphics.mOpacity < 1)
        drawn.mAlpha = int(mGraphics.mOpacity * float(color.mAlpha));
    if ((image != mImage || !(drawn == mColor)) && !SetLayer(image, drawn))
        return false;
    if (!mLayerUsable)
        return false;
    // Graphics::DrawImage: the source must lie in the image, the glyph is cut to the clip.
    if (srcRect.mX + srcRect.mWidth > image->mWidth || srcRect.mY + srcRect.mHeight > image->mHeight)
        return true;
    const Rect dest(int(float(x) + mGraphics.mOffsetX), int(float(y) + mGraphics.mOffsetY), srcRect.mWidth,
                    srcRect.mHeight);
    const Rect clipped = dest.Intersection(mGraphics.mClip);
    if (clipped.IsEmpty())
        return true;
    Rect s(srcRect.mX + clipped.mX - dest.mX, srcRect.mY + clipped.mY - dest.mY, clipped.mWidth, clipped.mHeight);
    int bx = clipped.mX, by = clipped.mY;
    mDrew = true;
    if (ClipToBoth(mDestRect, mSrcRect, bx, by, s))
        BlendRows(bx, by, s);
    return true;
}

const uint32_t* GlyphPainter::SourceRow(int y, int x, int n, uint32_t* scratch) const
{
    if (mSrcBits != nullptr)
        return mSrcBits + size_t(y) * mSrcPitch + size_t(x);
    const uint8_t* indices = mSrcIndices + size_t(y) * mSrcPitch + size_t(x);
    for (int i = 0; i < n; ++i)
        scratch[i] = mSrcTable[indices[i]];
    return scratch;
}

void GlyphPainter::BlendRows(int x, int y, const Rect& src)
{
    constexpr int kPiece = 64; // palettised rows are looked up this many pixels at a time
    const BlitRowKernels& rows = BlitRows();
    uint32_t scratch[kPiece];
    for (int j = 0; j < src.mHeight; ++j) {
        uint32_t* out = mDestBits + size_t(y + j) * mDestPitch + size_t(x);
        for (int i = 0; i < src.mWidth; i += kPiece) {
            const int n = std::min(kPiece, src.mWidth - i);
            const uint32_t* in = SourceRow(src.mY + j, src.mX + i, n, scratch);
            switch (mBlend) {
            case Blend::Copy:
                std::memcpy(out + i, in, size_t(n) * sizeof(uint32_t));
                break;
            case Blend::OverOpaque:
                OverOpaqueRow(out + i, in, n);
                break;
            case Blend::Over:
                rows.mBlendOver(out + i, in, n);
                break;
            case Blend::Tinted:
                if (n < kNarrowRow)
                    TintedRow(out + i, in, n, mTint);
                else
                    rows.mBlendTinted(out + i, in, n, mTint);
                break;
            }
        }
    }
}

} // namespace Kova

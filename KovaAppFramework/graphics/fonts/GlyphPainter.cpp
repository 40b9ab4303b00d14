#include "KovaAppFramework/graphics/fonts/GlyphPainter.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "KovaAppFramework/graphics/BlitClip.h"
#include "KovaAppFramework/graphics/BlitRows.h"
#include "KovaAppFramework/graphics/BlitRowsSimd.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/PixelBlend.h"

namespace Kova {

namespace {

using BlitClip::Channel;
using BlitClip::IsWhite;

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
    if (BlitClip::ClipBlit(mDestRect, mSrcRect, bx, by, s))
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
                // Most of a glyph's rows are narrower than a vector block:
                // the reference kernel runs them for less than a padded block.
                if (n < kNarrowRow)
                    BlitRowsScalar::BlendTinted(out + i, in, n, mTint);
                else
                    rows.mBlendTinted(out + i, in, n, mTint);
                break;
            }
        }
    }
}

} // namespace Kova

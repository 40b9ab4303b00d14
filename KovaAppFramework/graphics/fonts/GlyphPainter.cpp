/*
 * Blends glyph rectangles of a layer image straight into the destination's pixels. The constructor
 * fixes the destination, its pitch and the clip; Paint then turns a glyph away, or reloads the
 * layer state through SetLayer when image or colour differs from the last glyph, cuts the
 * rectangle and hands it to BlendRows. BlendRows runs the kernel SetLayer chose, or copies rows
 * when there is none. The clip is read once, so it must not change while the painter lives,
 * whereas offset and opacity are read for each glyph.
 */
#include "KovaAppFramework/graphics/fonts/GlyphPainter.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "KovaAppFramework/graphics/BlitClip.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

namespace {

using BlitClip::Channel;
using BlitClip::IsWhite;

} // namespace

GlyphPainter::GlyphPainter(Graphics& g) : mGraphics(g)
{
    Image* dest = g.mDestImage;
    // The exact type is compared, so an image of a class derived from MemoryImage is turned away
    // too.
    if (!g.mTransforms.empty() || dest == nullptr || typeid(*dest) != typeid(MemoryImage))
        return;
    mDest = static_cast<MemoryImage*>(dest);
    mDestBits = mDest->GetBits();
    if (mDestBits == nullptr) {
        // A null mDest is the one sign Paint tests for.
        mDest = nullptr;
        return;
    }
    mDestPitch = size_t(mDest->GetBitsWidth());
    mDestRect = mDest->GetBitsRect();
    mArea = g.mClip.Intersection(mDestRect);
    mOpaqueDest = !mDest->mHasTrans && !mDest->mHasAlpha;
}

GlyphPainter::~GlyphPainter()
{
    // mDrew is set only after Paint has found mDest non-null, so no further test is needed.
    if (mDrew)
        mDest->MarkBitsChanged();
}

bool GlyphPainter::SetLayer(MemoryImage* image, const Color& color)
{
    // The key is kept even for a refused layer, so later glyphs of the same run are turned away by
    // mLayerUsable without repeating this work.
    mImage = image;
    mColor = color;
    mLayerUsable = image != mDest && !image->HasSeparateBitsSize();
    if (!mLayerUsable)
        return false;
    image->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    image->ScanTransparency();
    const bool opaqueSource = !image->mHasTrans && !image->mHasAlpha;
    if (!IsWhite(color))
        mBlend = GlyphBlend::Tinted;
    else if (!mOpaqueDest)
        mBlend = GlyphBlend::Over;
    else
        mBlend = opaqueSource ? GlyphBlend::Copy : GlyphBlend::OverOpaque;
    for (int c = 0; c < 4; ++c)
        mTint[c] = Channel(color, c);
    mSrcPitch = size_t(image->GetBitsWidth());
    mSrcRect = image->GetBitsRect();
    // A layer in white (as the font maker draws them) blends from its 8-bit
    // coverage; other layers from their palette indices or their pixels.
    mSrcAlpha = mBlend == GlyphBlend::Copy ? nullptr : image->GetWhiteAlpha();
    // At most one of alphas, indices and pixels is set below, in that order of preference;
    // BlendRows and SourceRow rely on it.
    const bool palette = !mSrcAlpha && image->mColorTable && image->mColorIndices;
    mSrcIndices = palette ? image->mColorIndices : nullptr;
    mSrcTable = palette ? image->mColorTable.get() : nullptr;
    mSrcBits = palette || mSrcAlpha ? nullptr : image->GetBits();
    mInkBlend = nullptr;
    if (mBlend != GlyphBlend::Copy) {
        const GlyphInkKernels& kernels = GlyphInkKernelsFor(ActiveSimdLevel());
        mInkBlend = mSrcAlpha ? kernels.mAlphas : palette ? kernels.mPalette : kernels.mPixels;
        // The table stays in the thread's small cache and is only borrowed, so it is fetched anew
        // for each run.
        mInk = &GlyphInkTableFor(mSrcTable, mBlend, mTint);
        mInkSource = mSrcAlpha ? mSrcAlpha : mSrcBits ? reinterpret_cast<const uint8_t*>(mSrcBits) : mSrcIndices;
        mInkShift = mSrcBits ? 2 : 0;
    }
    return true;
}

bool GlyphPainter::Paint(MemoryImage* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (mDest == nullptr || drawMode != DrawMode_Normal || image == nullptr)
        return false;
    Color drawn = color;
    // Opacity is folded into the alpha and truncated: 0.5 x 255 gives 127. A change of opacity
    // therefore counts as a new colour and reloads the layer.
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
    // A source inside the layer's bits (as glyphs are) is cut with the clip
    // and the destination at once; any other goes through both cuts.
    const bool inside = srcRect.mX >= 0 && srcRect.mY >= 0;
    const Rect clipped = dest.Intersection(inside ? mArea : mGraphics.mClip);
    if (clipped.IsEmpty())
        return true;
    // What the clip cut off the left or top moves the source by as much: a glyph at -3 cut to 0
    // starts 3 columns further into its rectangle.
    Rect s(srcRect.mX + clipped.mX - dest.mX, srcRect.mY + clipped.mY - dest.mY, clipped.mWidth, clipped.mHeight);
    int bx = clipped.mX, by = clipped.mY;
    mDrew = true;
    if (inside || BlitClip::ClipBlit(mDestRect, mSrcRect, bx, by, s))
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
    if (mInkBlend) {
        const void* source = mInkSource + ((size_t(src.mY) * mSrcPitch + size_t(src.mX)) << mInkShift);
        // Pixels to the right of the block that exist in both rows. With a destination pitch of
        // 100, x 90, a source pitch of 64, source x 40 and width 8 it is min(10, 24) - 8 = 2, too
        // few for the masked group of four.
        const int spare = std::min(int(mDestPitch) - x, int(mSrcPitch) - src.mX) - src.mWidth;
        mInkBlend(GlyphInkBlock{mDestBits + size_t(y) * mDestPitch + size_t(x), mDestPitch, source, mSrcPitch,
                                src.mWidth, src.mHeight, spare, mOpaqueDest},
                  *mInk);
        return;
    }
    // A copy: an opaque layer in white over an opaque destination.
    constexpr int kPiece = 64; // palettised rows are looked up this many pixels at a time
    uint32_t scratch[kPiece];
    for (int j = 0; j < src.mHeight; ++j) {
        uint32_t* out = mDestBits + size_t(y + j) * mDestPitch + size_t(x);
        // A row of 150 pixels goes as 64, 64 and 22; scratch never has to hold more than one
        // piece.
        for (int i = 0; i < src.mWidth; i += kPiece) {
            const int n = std::min(kPiece, src.mWidth - i);
            std::memcpy(out + i, SourceRow(src.mY + j, src.mX + i, n, scratch), size_t(n) * sizeof(uint32_t));
        }
    }
}

} // namespace Kova

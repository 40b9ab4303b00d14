// Stretched blits into the native copy: nearest-neighbour loops in 16.16
// fixed point over the source's premultiplied native pixels (plain and
// mirrored), a scaled copy of native pixels for opaque native sources, the
// smooth road through an area-filtered temporary image, and one smoothed
// rasteriser quad for sources whose pixel data has another size.
#include <algorithm>
#include <cmath>
#include <memory>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImageTransform.h"
#include "KovaAppFramework/native/NativeBlitRows.h"
#include "KovaAppFramework/native/NativeImage.h"
#include "KovaAppFramework/native/NativePixels.h"

namespace Kova {

namespace {

// The clipped destination Q and the matching source part S; false when
// either is empty. The mirrored form takes the part the clip cuts off on
// the right from the left of the source.
bool StretchClip(const Rect& destRect, const Rect& srcRect, const Rect& clip, bool mirror, Rect& q, DRect& s)
{
    q = destRect.Intersection(clip);
    if (q.IsEmpty() || destRect.mWidth <= 0 || destRect.mHeight <= 0)
        return false;
    const double fx = double(srcRect.mWidth) / destRect.mWidth, fy = double(srcRect.mHeight) / destRect.mHeight;
    const int cutLeft = mirror ? destRect.mX + destRect.mWidth - q.mX - q.mWidth : q.mX - destRect.mX;
    s = DRect{srcRect.mX + cutLeft * fx, srcRect.mY + (q.mY - destRect.mY) * fy,
              srcRect.mWidth + (q.mWidth - destRect.mWidth) * fx,
              srcRect.mHeight + (q.mHeight - destRect.mHeight) * fy};
    return s.mWidth > 0 && s.mHeight > 0;
}

// 16.16 stepping of a stretch: start positions and steps, truncated toward zero.
struct StretchSteps {
    int32_t mX0, mY0, mXStep, mYStep;
    StretchSteps(const Rect& q, const DRect& s)
        : mX0(int32_t(s.mX * 65536)), mY0(int32_t(s.mY * 65536)), mXStep(int32_t(s.mWidth * 65536 / q.mWidth)),
          mYStep(int32_t(s.mHeight * 65536 / q.mHeight))
    {
    }
};

// The source positions the steps reach lie inside an area of w x h pixels.
bool StepsInside(const StretchSteps& st, const Rect& q, int w, int h)
{
    const int64_t lastX = int64_t(st.mX0) + int64_t(st.mXStep) * (q.mWidth - 1);
    const int64_t lastY = int64_t(st.mY0) + int64_t(st.mYStep) * (q.mHeight - 1);
    return st.mX0 >= 0 && st.mY0 >= 0 && lastX >= 0 && lastY >= 0 && (lastX >> 16) < w && (lastY >> 16) < h &&
           (st.mX0 >> 16) < w && (st.mY0 >> 16) < h;
}

enum class StretchBlend { White, Tinted, AddWhite, AddTinted };

struct StretchColor {
    uint32_t mAlpha;
    uint32_t mScaled[3]; // channel x alpha / 255
    explicit StretchColor(const Color& color) : mAlpha(ColorChannel(color, 3))
    {
        for (int i = 0; i < 3; ++i)
            mScaled[i] = ColorChannel(color, i) * mAlpha / 255;
    }
};

// One nearest-neighbour blend of texel t over pixel d; false leaves d alone.
template <StretchBlend Mode> bool StretchPixel(const NativeChannels& ch, const StretchColor& c, uint32_t t, uint32_t& d)
{
    const uint32_t a = t >> 24;
    uint32_t out = 0;
    if constexpr (Mode == StretchBlend::White) {
        if (a == 0)
            return false;
        // An opaque texel: inv = 1 leaves nothing of the destination's channels.
        if (a == 255) {
            d = t;
            return true;
        }
        for (int i = 0; i < 3; ++i)
            out += (((d & ch[i].mMask) * (256 - a)) >> 8) & ch[i].mMask;
        d = out + t;
    } else if constexpr (Mode == StretchBlend::Tinted) {
        if (a * c.mAlpha < 255)
            return false;
        const uint32_t inv = 256 - a * c.mAlpha / 255;
        for (int i = 0; i < 3; ++i)
            out += (((t & ch[i].mMask) * c.mScaled[i] + (d & ch[i].mMask) * inv) >> 8) & ch[i].mMask;
        d = out;
    } else {
        if (t == 0)
            return false;
        for (int i = 0; i < 3; ++i) {
            const uint32_t s = Mode == StretchBlend::AddWhite
                                   ? ((d & ch[i].mMask) + (t & ch[i].mMask)) >> ch[i].mShift
                                   : ((((t & ch[i].mMask) >> ch[i].mShift) * c.mScaled[i]) >> 8) +
                                         ((d & ch[i].mMask) >> ch[i].mShift);
            out |= uint32_t(ch[i].mAddTable[s]) << ch[i].mShift;
        }
        d = out;
    }
    return true;
}

// The texel fetch of the loops: the source's own word or its palette entry.
template <bool Palette> uint32_t StretchTexel(const WordSource& pre, size_t index)
{
    if constexpr (Palette)
        return pre.mWords[pre.mIndices[index]];
    else
        return pre.mWords[index];
}

template <class P, StretchBlend Mode, bool Palette>
void StretchRows(const NativeRows& rows, const WordSource& pre, const Rect& q, const StretchSteps& st, bool mirror,
                 const NativeChannels& ch, const StretchColor& color)
{
    int32_t sy = st.mY0;
    for (int j = 0; j < q.mHeight; ++j, sy += st.mYStep) {
        P* out = rows.Row<P>(q.mY + j) + (mirror ? q.mX + q.mWidth - 1 : q.mX);
        const int step = mirror ? -1 : 1;
        const size_t rowStart = size_t(sy >> 16) * pre.mPitch;
        int32_t sx = st.mX0;
        for (int k = 0; k < q.mWidth; ++k, sx += st.mXStep, out += step) {
            uint32_t d = *out;
            if (StretchPixel<Mode>(ch, color, StretchTexel<Palette>(pre, rowStart + size_t(sx >> 16)), d))
                *out = P(d);
        }
    }
}

template <class P, StretchBlend Mode>
void StretchRowsOf(const NativeRows& rows, const WordSource& pre, const Rect& q, const StretchSteps& st, bool mirror,
                   const NativeChannels& ch, const StretchColor& color)
{
    if (pre.mIndices != nullptr)
        StretchRows<P, Mode, true>(rows, pre, q, st, mirror, ch, color);
    else
        StretchRows<P, Mode, false>(rows, pre, q, st, mirror, ch, color);
}

template <class P>
void StretchRowsFor(StretchBlend mode, const NativeRows& rows, const WordSource& pre, const Rect& q,
                    const StretchSteps& st, bool mirror, const NativeChannels& ch, const StretchColor& color)
{
    switch (mode) {
    case StretchBlend::White:
        return StretchRowsOf<P, StretchBlend::White>(rows, pre, q, st, mirror, ch, color);
    case StretchBlend::Tinted:
        return StretchRowsOf<P, StretchBlend::Tinted>(rows, pre, q, st, mirror, ch, color);
    case StretchBlend::AddWhite:
        return StretchRowsOf<P, StretchBlend::AddWhite>(rows, pre, q, st, mirror, ch, color);
    case StretchBlend::AddTinted:
        return StretchRowsOf<P, StretchBlend::AddTinted>(rows, pre, q, st, mirror, ch, color);
    }
}

// The white and additive-white loops onto 8-8-8 pixels through the row
// kernels: a block of texels is gathered, then blended as StretchPixel
// blends each of them. A mirrored row is filled left to right from the last
// texel backwards, which visits the same positions.
void StretchRowsByBlocks(const NativeRows& rows, const WordSource& pre, const Rect& q, const StretchSteps& st,
                         bool mirror, bool additive)
{
    const NativeRowKernels& kernels = NativeBlitRows();
    const auto blend = additive ? kernels.mAddOver : kernels.mPremulOver;
    constexpr int kBlock = 256;
    uint32_t texels[kBlock];
    const uint32_t step = mirror ? 0u - uint32_t(st.mXStep) : uint32_t(st.mXStep);
    const uint32_t start = uint32_t(st.mX0) + (mirror ? uint32_t(q.mWidth - 1) * uint32_t(st.mXStep) : 0u);
    int32_t sy = st.mY0;
    for (int j = 0; j < q.mHeight; ++j, sy += st.mYStep) {
        uint32_t* out = rows.Row<uint32_t>(q.mY + j) + q.mX;
        const size_t rowStart = size_t(sy >> 16) * pre.mPitch;
        for (int b = 0; b < q.mWidth; b += kBlock) {
            const int n = std::min(kBlock, q.mWidth - b);
            const uint32_t x = start + uint32_t(b) * step;
            if (pre.mIndices == nullptr) {
                kernels.mGather(texels, pre.mWords + rowStart, x, step, n);
            } else {
                for (int k = 0; k < n; ++k)
                    texels[k] = StretchTexel<true>(pre, rowStart + ((x + uint32_t(k) * step) >> 16));
            }
            blend(out + b, texels, n);
        }
    }
}

} // namespace

void NativeImage::StretchNearestLoops(MemoryImage* src, const Rect& q, const DRect& s, const Color& color, int drawMode,
                                      bool mirror)
{
    src->ScanTransparency();
    const StretchSteps st(q, s);
    // Source rects reaching outside the source are refused rather than read past its end.
    if (!StepsInside(st, q, std::min(src->mWidth, src->GetBitsWidth()), std::min(src->mHeight, src->GetBitsHeight())))
        return;
    const WordSource pre = PremultipliedSource(*src, mFormat);
    if (!EnsureNativeData() || !Lock())
        return;
    const bool white = IsWhiteColor(color);
    const StretchBlend mode = drawMode == 0 ? (white ? StretchBlend::White : StretchBlend::Tinted)
                                            : (white ? StretchBlend::AddWhite : StretchBlend::AddTinted);
    const NativeChannels ch(mFormat);
    const StretchColor stretchColor(color);
    const NativeRows rows(*this);
    if ((mode == StretchBlend::White || mode == StretchBlend::AddWhite) && mFormat.IsStandard32())
        StretchRowsByBlocks(rows, pre, q, st, mirror, mode == StretchBlend::AddWhite);
    else if (mFormat.mRGBBits == 32)
        StretchRowsFor<uint32_t>(mode, rows, pre, q, st, mirror, ch, stretchColor);
    else
        StretchRowsFor<uint16_t>(mode, rows, pre, q, st, mirror, ch, stretchColor);
    Unlock();
}

// Every texel of an opaque native source is opaque, so the loops would give
// its native pixels unchanged: they are copied.
void NativeImage::StretchNativeCopy(NativeImage* src, const Rect& q, const DRect& s)
{
    const StretchSteps st(q, s);
    if (src->mFormat.mRGBBits != mFormat.mRGBBits || !StepsInside(st, q, src->GetBitsWidth(), src->GetBitsHeight()) ||
        !EnsureNativeData() || !Lock())
        return;
    if (!src->Lock()) {
        Unlock();
        return;
    }
    const NativeRows from(*src), to(*this);
    const bool wide = mFormat.mRGBBits == 32;
    int32_t sy = st.mY0;
    for (int j = 0; j < q.mHeight; ++j, sy += st.mYStep) {
        int32_t sx = st.mX0;
        for (int k = 0; k < q.mWidth; ++k, sx += st.mXStep) {
            if (wide)
                to.Row<uint32_t>(q.mY + j)[q.mX + k] = from.Row<uint32_t>(sy >> 16)[sx >> 16];
            else
                to.Row<uint16_t>(q.mY + j)[q.mX + k] = from.Row<uint16_t>(sy >> 16)[sx >> 16];
        }
    }
    src->Unlock();
    Unlock();
}

namespace {

// The smooth stretch's rows drawn into the native pixels of the rectangle q,
// a row of two first-pass rows mixed on the way.
class SmoothPixels final : public SmoothRowSink {
public:
    SmoothPixels(const NativeRows& rows, const Rect& q) : mRows(rows), mQ(q), mKernels(NativeBlitRows()) {}
    void Cells(int i, const uint32_t* cells) override { mKernels.mSmoothCells(Out(i), cells, mQ.mWidth); }
    bool Mix(int i, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB) override
    {
        mKernels.mSmoothMix(Out(i), a, weightA, b, weightB, mQ.mWidth);
        return true;
    }

private:
    uint32_t* Out(int i) const { return mRows.Row<uint32_t>(mQ.mY + i) + mQ.mX; }

    NativeRows mRows;
    Rect mQ;
    const NativeRowKernels& mKernels;
};

} // namespace

// A white, normal smooth stretch onto 8-8-8 pixels without the temporary
// image: each resampled cell becomes the pixel the temporary image would
// hold (blended over transparent black), premultiplied as its copy would be
// ((c x (a + 1)) >> 8), and is drawn as the alpha-run blit draws it.
void NativeImage::StretchSmoothDirect(MemoryImage* src, const Rect& q, const DRect& s)
{
    if (!EnsureNativeData() || !Lock())
        return;
    SmoothPixels sink(NativeRows(*this), q);
    StretchSmoothRows(*src, q.mWidth, q.mHeight, s, sink);
    Unlock();
    DropSoftwareCopies();
}

void NativeImage::StretchSmooth(MemoryImage* src, const Rect& q, const DRect& s, const Color& color, int drawMode)
{
    if (IsWhiteColor(color) && drawMode == DrawMode_Normal && mFormat.IsStandard32()) {
        StretchSmoothDirect(src, q, s);
        return;
    }
    MemoryImage temp(mApp);
    temp.Create(q.mWidth, q.mHeight);
    MemoryImage::BlitStretchedFiltered(&temp, src, Rect(0, 0, q.mWidth, q.mHeight), s, color, DrawMode_Normal);
    Blit(&temp, q.mX, q.mY, Rect(0, 0, q.mWidth, q.mHeight), color, drawMode);
}

void NativeImage::BlitStretched(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                const Color& color, int drawMode, bool nearest)
{
    image->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    ScanTransparency();
    if (!CanDrawNative()) {
        MemoryImage::BlitStretched(image, destRect, srcRect, clip, color, drawMode, nearest);
        return;
    }
    Rect q;
    DRect s;
    auto* src = dynamic_cast<MemoryImage*>(image);
    if (src == nullptr || !StretchClip(destRect, srcRect, clip.Intersection(GetBitsRect()), false, q, s))
        return;
    if (src->mBitsWidth != 0) {
        BlitRectToNative(src, color, drawMode, s, q);
        return;
    }
    if (!nearest) {
        // Blit applies the colour and mode and drops the software copies itself.
        StretchSmooth(src, q, s, color, drawMode);
        return;
    }
    auto* nativeSrc = dynamic_cast<NativeImage*>(src);
    if (nativeSrc != nullptr && nativeSrc->HasNativeData() && IsWhiteColor(color) && drawMode == 0 && !src->mHasAlpha)
        StretchNativeCopy(nativeSrc, q, s);
    else
        StretchNearestLoops(src, q, s, color, drawMode, false);
    DropSoftwareCopies();
}

void NativeImage::BlitStretchedMirrored(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                        const Color& color, int drawMode, bool)
{
    image->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    ScanTransparency();
    if (!CanDrawNative())
        return;
    Rect q;
    DRect s;
    auto* src = dynamic_cast<MemoryImage*>(image);
    // A source whose pixel data has another size cannot be read by its
    // logical width: the mirrored stretch draws nothing for it.
    if (src == nullptr || src->mBitsWidth != 0 ||
        !StretchClip(destRect, srcRect, clip.Intersection(GetBitsRect()), true, q, s))
        return;
    StretchNearestLoops(src, q, s, color, drawMode, true);
    DropSoftwareCopies();
}

} // namespace Kova

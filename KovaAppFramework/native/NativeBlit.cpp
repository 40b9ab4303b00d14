// The native blitters at an integer position: normal and additive, plain
// and mirrored, from 32-bit or palettised sources, into 32-bit or 16-bit
// native pixels. Runs of equal alpha class let the loops skip transparent
// stretches and copy opaque ones without per-pixel tests.
#include <algorithm>
#include <cstring>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/native/NativeBlitRows.h"
#include "KovaAppFramework/native/NativeImage.h"
#include "KovaAppFramework/native/NativePixels.h"
#include "KovaAppFramework/native/NativeQuad.h"

namespace Kova {

bool ClipNativeBlit(const Rect& destArea, const Rect& srcArea, bool mirror, int& x, int& y, Rect& srcRect)
{
    const Rect s = srcRect.Intersection(srcArea);
    if (s.IsEmpty())
        return false;
    // Where the kept source columns land before the destination clip.
    const int left = mirror ? x + (srcRect.mX + srcRect.mWidth) - (s.mX + s.mWidth) : x + s.mX - srcRect.mX;
    const int top = y + s.mY - srcRect.mY;
    const Rect d = Rect(left, top, s.mWidth, s.mHeight).Intersection(destArea);
    if (d.IsEmpty())
        return false;
    const int srcX = mirror ? s.mX + (left + s.mWidth) - (d.mX + d.mWidth) : s.mX + d.mX - left;
    srcRect = Rect(srcX, s.mY + d.mY - top, d.mWidth, d.mHeight);
    x = d.mX;
    y = d.mY;
    return true;
}

namespace {

// Source pixels every table of the source covers: its logical size, cut to
// its pixel-data size.
Rect SourceArea(const MemoryImage& src)
{
    return Rect(0, 0, std::min(src.mWidth, src.GetBitsWidth()), std::min(src.mHeight, src.GetBitsHeight()));
}

MemoryImage* StampSource(Image* image)
{
    image->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    return dynamic_cast<MemoryImage*>(image);
}

// Premultiplied blend (formula 2): p plus the destination scaled by 256 - a.
template <class P> struct PremulBlend;

template <> struct PremulBlend<uint32_t> {
    static uint32_t Apply(const NativeChannels&, uint32_t d, uint32_t p, uint32_t a) { return PremulBlend32(d, p, a); }
};

template <> struct PremulBlend<uint16_t> {
    static uint32_t Apply(const NativeChannels& ch, uint32_t d, uint32_t p, uint32_t a)
    {
        const uint32_t inv = 256 - a;
        uint32_t out = p;
        for (int i = 0; i < 3; ++i)
            out += (((d & ch[i].mMask) * inv) >> 8) & ch[i].mMask;
        return out;
    }
};

// The tint of one call (formula 4): factors f = channel x colour alpha / 255.
struct TintFactors {
    uint32_t f[3];
    uint32_t mAlpha;
    explicit TintFactors(const Color& color) : mAlpha(ColorChannel(color, 3))
    {
        for (int i = 0; i < 3; ++i)
            f[i] = ColorChannel(color, i) * mAlpha / 255;
    }
    uint32_t Apply(const NativeChannels& ch, uint32_t d, uint32_t p, uint32_t a) const
    {
        uint32_t out = 0;
        if (a == 255 && mAlpha == 255) {
            for (int i = 0; i < 3; ++i)
                out |= (((p & ch[i].mMask) * f[i]) >> 8) & ch[i].mMask;
            return out;
        }
        const uint32_t k = 256 - a * mAlpha / 255;
        for (int i = 0; i < 3; ++i)
            out |= (((d & ch[i].mMask) * k + (p & ch[i].mMask) * f[i]) >> 8) & ch[i].mMask;
        return out;
    }
};

// Destination pixels of one row, left to right (step 1) or mirrored from
// the row's right end (step -1).
template <class P, int Step> struct DestRow {
    using Pixel = P;
    static constexpr int kStep = Step;
    P* mFirst;
    P& operator[](int i) const { return mFirst[i * Step]; }
};

// Every destination row of a clipped blit handed to the kernel with its
// source row, at one pixel width.
template <class P, class Kernel>
void KernelRows(const NativeRows& rows, const Kernel& kernel, int x, int y, const Rect& s, bool mirror)
{
    for (int j = 0; j < s.mHeight; ++j) {
        P* row = rows.Row<P>(y + j) + x;
        if (mirror)
            kernel.Row(DestRow<P, -1>{row + s.mWidth - 1}, s.mX, s.mY + j, s.mWidth);
        else
            kernel.Row(DestRow<P, 1>{row}, s.mX, s.mY + j, s.mWidth);
    }
}

// The frame every integer-position blit shares: the clip (mirrored or not),
// the destination's lock, then the kernel, made from (src, format, args...)
// once the copy is locked, draws each row through its
// `template <class Out> void Row(Out out, int srcX, int srcY, int width) const`.
template <class Kernel, class... Args>
void BlitRows(NativeImage& dest, MemoryImage& src, int x, int y, const Rect& srcRect, bool mirror, const Args&... args)
{
    Rect s = srcRect;
    if (!ClipNativeBlit(dest.GetBitsRect(), SourceArea(src), mirror, x, y, s))
        return;
    if (!dest.EnsureNativeData() || !dest.Lock())
        return;
    const Kernel kernel(src, dest.mFormat, args...);
    const NativeRows rows(dest);
    if (dest.mFormat.mRGBBits == 32)
        KernelRows<uint32_t>(rows, kernel, x, y, s, mirror);
    else
        KernelRows<uint16_t>(rows, kernel, x, y, s, mirror);
    dest.Unlock();
}

// Normal blit along the alpha runs: transparent runs skipped, opaque runs
// copied (white) or tinted, partial pixels blended one by one.
class AlphaRunKernel {
public:
    // The premultiplied words come first: the runs are classed from them.
    AlphaRunKernel(MemoryImage& src, const NativeFormat& format, const Color& color)
        : mPre(PremultipliedSource(src, format)), mRuns(src.GetAlphaRuns()), mRunPitch(size_t(src.mWidth)), mCh(format),
          mTint(color), mTinted(!IsWhiteColor(color))
    {
    }

    template <class Out> void Row(Out out, int srcX, int srcY, int width) const
    {
        const size_t rowStart = size_t(srcY) * mPre.mPitch;
        const uint8_t* runs = mRuns + size_t(srcY) * mRunPitch;
        for (int i = 0; i < width;) {
            const size_t at = rowStart + size_t(srcX + i);
            const int n = std::min<int>(std::max<int>(runs[srcX + i], 1), width - i);
            const uint32_t a = mPre.At(at) >> 24;
            if (a != 0)
                DrawRun(out, at, i, n, a == 255);
            i += n;
        }
    }

private:
    // Straight left-to-right 32-bit rows of a white, unpaletted source go
    // through the row kernels.
    template <class Out> bool Contiguous() const
    {
        return sizeof(typename Out::Pixel) == 4 && Out::kStep == 1 && !mTinted && mPre.mIndices == nullptr;
    }

    template <class Out> void DrawRun(Out out, size_t at, int i, int n, bool opaque) const
    {
        using P = typename Out::Pixel;
        if (Contiguous<Out>()) {
            auto* row = reinterpret_cast<uint32_t*>(&out[i]);
            if (opaque)
                std::memcpy(row, mPre.mWords + at, size_t(n) * 4);
            else
                NativeBlitRows().mPremulBlend(row, mPre.mWords + at, n);
        } else if (opaque && !mTinted) {
            for (int k = 0; k < n; ++k)
                out[i + k] = P(mPre.At(at + size_t(k)));
        } else {
            for (int k = 0; k < n; ++k) {
                const uint32_t p = mPre.At(at + size_t(k));
                out[i + k] = P(mTinted ? mTint.Apply(mCh, out[i + k], p, p >> 24)
                                       : PremulBlend<P>::Apply(mCh, out[i + k], p, p >> 24));
            }
        }
    }

    WordSource mPre;
    const uint8_t* mRuns;
    size_t mRunPitch;
    NativeChannels mCh;
    TintFactors mTint;
    bool mTinted;
};

// Additive blit along the additive runs: runs without colour are skipped,
// the others added through the saturation tables (formula 5 or 6); white
// onto the standard 32-bit layout adds three channels at once.
class AdditiveRunKernel {
public:
    // The premultiplied words come first, as for the alpha runs.
    AdditiveRunKernel(MemoryImage& src, const NativeFormat& format, const Color& color)
        : mPre(PremultipliedSource(src, format)), mRuns(src.GetAdditiveRuns(format.ToDisplay())),
          mRunPitch(size_t(src.mWidth)), mCh(format), mTinted(!IsWhiteColor(color)),
          mPaired(format.IsStandard32() && !mTinted && mPre.mIndices == nullptr)
    {
        const uint32_t alpha = ColorChannel(color, 3);
        for (int c = 0; c < 3; ++c)
            mFactor[c] = alpha * ColorChannel(color, c) / 255;
    }

    template <class Out> void Row(Out out, int srcX, int srcY, int width) const
    {
        const size_t rowStart = size_t(srcY) * mPre.mPitch;
        const uint8_t* runs = mRuns + size_t(srcY) * mRunPitch;
        const uint32_t colourMask = mCh[0].mMask | mCh[1].mMask | mCh[2].mMask;
        for (int i = 0; i < width;) {
            const size_t at = rowStart + size_t(srcX + i);
            const int n = std::min<int>(std::max<int>(runs[srcX + i], 1), width - i);
            if ((mPre.At(at) & colourMask) != 0)
                AddRun(out, at, i, n);
            i += n;
        }
    }

private:
    template <class Out> void AddRun(Out out, size_t at, int i, int n) const
    {
        using P = typename Out::Pixel;
        if (sizeof(P) == 4 && mPaired) {
            const uint32_t* words = mPre.mWords + at;
            if (Out::kStep == 1) {
                NativeBlitRows().mAddSaturate(reinterpret_cast<uint32_t*>(&out[i]), words, n);
                return;
            }
            for (int k = 0; k < n; ++k)
                out[i + k] = P(AddSaturate888(words[k], out[i + k]));
            return;
        }
        for (int k = 0; k < n; ++k) {
            const uint32_t p = mPre.At(at + size_t(k)), d = out[i + k];
            uint32_t v = 0;
            for (int c = 0; c < 3; ++c) {
                const uint32_t s = (p & mCh[c].mMask) >> mCh[c].mShift;
                v |= AddThroughTable(mCh[c], mTinted ? mFactor[c] * s / 256 : s, d);
            }
            out[i + k] = P(v);
        }
    }

    WordSource mPre;
    const uint8_t* mRuns;
    size_t mRunPitch;
    NativeChannels mCh;
    bool mTinted;
    bool mPaired;
    uint32_t mFactor[3];
};

// Formula 1 over straight ARGB pixels (the blit-hint path).
template <class P> uint32_t HintBlend(const NativeChannels& ch, uint32_t d, uint32_t argb)
{
    const uint32_t a = argb >> 24;
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t m = ch[i].mMask, c = (argb >> (16 - 8 * i)) & 0xFF;
        if constexpr (sizeof(P) == 4)
            out += ((((d & m) * (256 - a) + (m >> 1)) + m * ((c * a) >> 8)) >> 8) & m;
        else
            out += (((d & m) * (256 - a) + (m >> 1) + ((a * m * c) >> 8)) >> 8) & m;
    }
    return out;
}

// The blit-hint path: straight ARGB source pixels blended one by one.
class HintKernel {
public:
    HintKernel(MemoryImage& src, const NativeFormat& format) : mArgb(ArgbSource(src)), mCh(format) {}

    template <class Out> void Row(Out out, int srcX, int srcY, int width) const
    {
        using P = typename Out::Pixel;
        for (int i = 0; i < width; ++i)
            out[i] = P(HintBlend<P>(mCh, out[i], mArgb.At(srcX + i, srcY)));
    }

private:
    WordSource mArgb;
    NativeChannels mCh;
};

// Opaque source, white: its premultiplied words copied (alpha-0 entries
// skipped when the source has any), whole rows at once where they match.
class OpaqueKernel {
public:
    OpaqueKernel(MemoryImage& src, const NativeFormat& format)
        : mPre(PremultipliedSource(src, format)), mSkipClear(src.mHasTrans)
    {
    }

    template <class Out> void Row(Out out, int srcX, int srcY, int width) const
    {
        using P = typename Out::Pixel;
        const size_t at = size_t(srcY) * mPre.mPitch + size_t(srcX);
        if (sizeof(P) == 4 && Out::kStep == 1 && !mSkipClear && mPre.mIndices == nullptr) {
            std::memcpy(&out[0], mPre.mWords + at, size_t(width) * 4);
            return;
        }
        for (int i = 0; i < width; ++i) {
            const uint32_t p = mPre.At(at + size_t(i));
            if (!mSkipClear || (p >> 24) != 0)
                out[i] = P(p);
        }
    }

private:
    WordSource mPre;
    bool mSkipClear;
};

} // namespace

// A native-to-native copy when the source has its own copy, else the
// opaque kernel.
void NativeImage::NativeBltOpaque(MemoryImage* src, int x, int y, const Rect& srcRect)
{
    auto* nativeSrc = dynamic_cast<NativeImage*>(src);
    if (nativeSrc != nullptr && nativeSrc->HasNativeData() && !(nativeSrc->mKeepSoftwareBlit && !mKeepSoftwareBlit)) {
        const bool outerLock = mLockCount > 0;
        if (outerLock)
            (void)UnlockNativeData();
        BltNativeData(src, srcRect, Rect(x, y, srcRect.mWidth, srcRect.mHeight));
        if (outerLock)
            (void)LockNativeData();
        return;
    }
    BlitRows<OpaqueKernel>(*this, *src, x, y, srcRect, false);
}

void NativeImage::BltQuadToNative(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (!EnsureNativeData() || !Lock())
        return;
    DrawNativeQuad(*this, *src, float(x), float(y), srcRect, color, drawMode);
    Unlock();
    DropSoftwareCopies();
}

void NativeImage::NativeBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = StampSource(image);
    if (src == nullptr)
        return;
    if (src->mBitsWidth != 0) {
        BltQuadToNative(src, x, y, srcRect, color, DrawMode_Normal);
        return;
    }
    src->ScanTransparency();
    const bool white = IsWhiteColor(color);
    auto* nativeSrc = dynamic_cast<NativeImage*>(src);
    const bool srcHasNative = nativeSrc != nullptr && nativeSrc->HasNativeData();
    if (src->mBlitHint && !srcHasNative && white)
        BlitRows<HintKernel>(*this, *src, x, y, srcRect, false);
    else if (src->mHasAlpha || !white)
        BlitRows<AlphaRunKernel>(*this, *src, x, y, srcRect, false, color);
    else
        NativeBltOpaque(src, x, y, srcRect);
}

void NativeImage::NativeBltAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = StampSource(image);
    if (src == nullptr)
        return;
    if (src->mBitsWidth != 0) {
        BltQuadToNative(src, x, y, srcRect, color, DrawMode_Additive);
        return;
    }
    BlitRows<AdditiveRunKernel>(*this, *src, x, y, srcRect, false, color);
}

void NativeImage::NativeBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = StampSource(image);
    if (src == nullptr)
        return;
    src->ScanTransparency();
    BlitRows<AlphaRunKernel>(*this, *src, x, y, srcRect, true, color);
}

void NativeImage::NativeBltMirrorAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = StampSource(image);
    if (src == nullptr)
        return;
    BlitRows<AdditiveRunKernel>(*this, *src, x, y, srcRect, true, color);
}

} // namespace Kova

// The native blitters at an integer position: normal and additive, plain
// and mirrored, from 32-bit or palettised sources, into 32-bit or 16-bit
// native pixels. Runs of equal alpha class let the loops skip transparent
// stretches and copy opaque ones without per-pixel tests.
#include <algorithm>
#include <cstring>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/native/NativeImage.h"
#include "KovaAppFramework/native/NativePixels.h"
#include "KovaAppFramework/native/NativeQuad.h"

namespace Kova {

bool ClipNativeBlit(const Rect& destArea, const Rect& srcArea, bool mirror, int& x, int& y, Rect& srcRect) {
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
Rect SourceArea(const MemoryImage& src) {
    return Rect(0, 0, std::min(src.mWidth, src.GetBitsWidth()), std::min(src.mHeight, src.GetBitsHeight()));
}

MemoryImage* StampSource(Image* image) {
    image->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    return dynamic_cast<MemoryImage*>(image);
}

// Premultiplied blend (formula 2): p plus the destination scaled by 256 - a.
template <class P> struct PremulBlend;

template <> struct PremulBlend<uint32_t> {
    static uint32_t Apply(const NativeChannels&, uint32_t d, uint32_t p, uint32_t a) {
        const uint32_t inv = 256 - a;
        return p + ((((d & 0xFF00FF) * inv) >> 8) & 0xFF00FF) + ((((d & 0xFF00) * inv) >> 8) & 0xFF00);
    }
};

template <> struct PremulBlend<uint16_t> {
    static uint32_t Apply(const NativeChannels& ch, uint32_t d, uint32_t p, uint32_t a) {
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
    explicit TintFactors(const Color& color) : mAlpha(ColorChannel(color, 3)) {
        for (int i = 0; i < 3; ++i)
            f[i] = ColorChannel(color, i) * mAlpha / 255;
    }
    uint32_t Apply(const NativeChannels& ch, uint32_t d, uint32_t p, uint32_t a) const {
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

// Destination pixels of one row, left to right or mirrored from the right end.
template <class P> struct DestRow {
    P* mFirst;
    int mStep;
    P& operator[](int i) const { return mFirst[i * mStep]; }
};

template <class P> DestRow<P> MakeDestRow(const NativeRows& rows, int x, int y, int width, bool mirror) {
    P* row = rows.Row<P>(y);
    return mirror ? DestRow<P>{row + x + width - 1, -1} : DestRow<P>{row + x, 1};
}

// One row of the alpha-run path: transparent runs skipped, opaque runs
// copied (white) or tinted, partial pixels blended one by one.
template <class P>
void AlphaRunRow(DestRow<P> out, const WordSource& pre, const uint8_t* runs, size_t rowStart, int srcX, int width,
                 const NativeChannels& ch, const TintFactors* tint) {
    for (int i = 0; i < width;) {
        const size_t at = rowStart + size_t(srcX + i);
        const int n = std::min<int>(std::max<int>(runs[srcX + i], 1), width - i);
        const uint32_t a = pre.At(at) >> 24;
        if (a == 255 && tint == nullptr) {
            for (int k = 0; k < n; ++k)
                out[i + k] = P(pre.At(at + size_t(k)));
        } else if (a != 0) {
            for (int k = 0; k < n; ++k) {
                const uint32_t p = pre.At(at + size_t(k));
                out[i + k] = P(tint != nullptr ? tint->Apply(ch, out[i + k], p, p >> 24)
                                               : PremulBlend<P>::Apply(ch, out[i + k], p, p >> 24));
            }
        }
        i += n;
    }
}

// One row of the additive-run path: runs without colour are skipped, the
// others added through the saturation tables (formula 5 or 6).
template <class P>
void AdditiveRunRow(DestRow<P> out, const WordSource& pre, const uint8_t* runs, size_t rowStart, int srcX, int width,
                    const NativeChannels& ch, const uint32_t* factor, bool paired) {
    for (int i = 0; i < width;) {
        const size_t at = rowStart + size_t(srcX + i);
        const int n = std::min<int>(std::max<int>(runs[srcX + i], 1), width - i);
        if ((pre.At(at) & (ch[0].mMask | ch[1].mMask | ch[2].mMask)) == 0) {
            i += n;
            continue;
        }
        if (paired && factor == nullptr && pre.mIndices == nullptr) {
            const uint32_t* words = pre.mWords + at;
            for (int k = 0; k < n; ++k)
                out[i + k] = P(AddSaturate888(words[k], out[i + k]));
            i += n;
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const uint32_t p = pre.At(at + size_t(k)), d = out[i + k];
            uint32_t v = 0;
            for (int c = 0; c < 3; ++c) {
                const uint32_t s = (p & ch[c].mMask) >> ch[c].mShift;
                v |= AddThroughTable(ch[c], factor != nullptr ? factor[c] * s / 256 : s, d);
            }
            out[i + k] = P(v);
        }
        i += n;
    }
}

// Formula 1 over straight ARGB pixels (the blit-hint path).
template <class P> uint32_t HintBlend(const NativeChannels& ch, uint32_t d, uint32_t argb) {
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

} // namespace

void NativeImage::NativeBltRuns(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color,
                                bool mirror) {
    Rect s = srcRect;
    if (!ClipNativeBlit(GetBitsRect(), SourceArea(*src), mirror, x, y, s))
        return;
    if (!EnsureNativeData() || !Lock())
        return;
    const WordSource pre = PremultipliedSource(*src, mFormat);
    const uint8_t* runs = src->GetAlphaRuns();
    const NativeChannels ch(mFormat);
    const TintFactors tint(color);
    const TintFactors* tintOrNull = IsWhiteColor(color) ? nullptr : &tint;
    const NativeRows rows(*this);
    for (int j = 0; j < s.mHeight; ++j) {
        const size_t rowStart = size_t(s.mY + j) * pre.mPitch;
        const uint8_t* runRow = runs + size_t(s.mY + j) * size_t(src->mWidth);
        if (mFormat.mRGBBits == 32)
            AlphaRunRow(MakeDestRow<uint32_t>(rows, x, y + j, s.mWidth, mirror), pre, runRow, rowStart, s.mX,
                        s.mWidth, ch, tintOrNull);
        else
            AlphaRunRow(MakeDestRow<uint16_t>(rows, x, y + j, s.mWidth, mirror), pre, runRow, rowStart, s.mX,
                        s.mWidth, ch, tintOrNull);
    }
    Unlock();
}

void NativeImage::NativeBltAdditiveRuns(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color,
                                        bool mirror) {
    Rect s = srcRect;
    if (!ClipNativeBlit(GetBitsRect(), SourceArea(*src), mirror, x, y, s))
        return;
    if (!EnsureNativeData() || !Lock())
        return;
    const WordSource pre = PremultipliedSource(*src, mFormat);
    const uint8_t* runs = src->GetAdditiveRuns(mFormat.ToDisplay());
    const NativeChannels ch(mFormat);
    const uint32_t alpha = ColorChannel(color, 3);
    const uint32_t factor[3] = {alpha * ColorChannel(color, 0) / 255, alpha * ColorChannel(color, 1) / 255,
                                alpha * ColorChannel(color, 2) / 255};
    const uint32_t* factorOrNull = IsWhiteColor(color) ? nullptr : factor;
    const bool paired = mFormat.IsStandard32();
    const NativeRows rows(*this);
    for (int j = 0; j < s.mHeight; ++j) {
        const size_t rowStart = size_t(s.mY + j) * pre.mPitch;
        const uint8_t* runRow = runs + size_t(s.mY + j) * size_t(src->mWidth);
        if (mFormat.mRGBBits == 32)
            AdditiveRunRow(MakeDestRow<uint32_t>(rows, x, y + j, s.mWidth, mirror), pre, runRow, rowStart, s.mX,
                           s.mWidth, ch, factorOrNull, paired);
        else
            AdditiveRunRow(MakeDestRow<uint16_t>(rows, x, y + j, s.mWidth, mirror), pre, runRow, rowStart, s.mX,
                           s.mWidth, ch, factorOrNull, false);
    }
    Unlock();
}

void NativeImage::NativeBltHint(MemoryImage* src, int x, int y, const Rect& srcRect) {
    Rect s = srcRect;
    if (!ClipNativeBlit(GetBitsRect(), SourceArea(*src), false, x, y, s))
        return;
    if (!EnsureNativeData() || !Lock())
        return;
    const WordSource argb = ArgbSource(*src);
    const NativeChannels ch(mFormat);
    const NativeRows rows(*this);
    for (int j = 0; j < s.mHeight; ++j) {
        for (int i = 0; i < s.mWidth; ++i) {
            const uint32_t texel = argb.At(s.mX + i, s.mY + j);
            if (mFormat.mRGBBits == 32) {
                uint32_t& d = rows.Row<uint32_t>(y + j)[x + i];
                d = HintBlend<uint32_t>(ch, d, texel);
            } else {
                uint16_t& d = rows.Row<uint16_t>(y + j)[x + i];
                d = uint16_t(HintBlend<uint16_t>(ch, d, texel));
            }
        }
    }
    Unlock();
}

// Opaque source, white: a native-to-native copy when the source has its own
// copy, else its premultiplied words copied (alpha-0 entries skipped).
void NativeImage::NativeBltOpaque(MemoryImage* src, int x, int y, const Rect& srcRect) {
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
    Rect s = srcRect;
    if (!ClipNativeBlit(GetBitsRect(), SourceArea(*src), false, x, y, s))
        return;
    if (!EnsureNativeData() || !Lock())
        return;
    const WordSource pre = PremultipliedSource(*src, mFormat);
    const bool skipClear = src->mHasTrans;
    const NativeRows rows(*this);
    for (int j = 0; j < s.mHeight; ++j) {
        const size_t at = size_t(s.mY + j) * pre.mPitch + size_t(s.mX);
        if (mFormat.mRGBBits == 32 && !skipClear && pre.mIndices == nullptr) {
            std::memcpy(rows.Row<uint32_t>(y + j) + x, pre.mWords + at, size_t(s.mWidth) * 4);
            continue;
        }
        for (int i = 0; i < s.mWidth; ++i) {
            const uint32_t p = pre.At(at + size_t(i));
            if (skipClear && (p >> 24) == 0)
                continue;
            if (mFormat.mRGBBits == 32)
                rows.Row<uint32_t>(y + j)[x + i] = p;
            else
                rows.Row<uint16_t>(y + j)[x + i] = uint16_t(p);
        }
    }
    Unlock();
}

void NativeImage::BltQuadToNative(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color,
                                  int drawMode) {
    if (!EnsureNativeData() || !Lock())
        return;
    DrawNativeQuad(*this, *src, float(x), float(y), srcRect, color, drawMode);
    Unlock();
    DropSoftwareCopies();
}

void NativeImage::NativeBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color) {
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
        NativeBltHint(src, x, y, srcRect);
    else if (src->mHasAlpha || !white)
        NativeBltRuns(src, x, y, srcRect, color, false);
    else
        NativeBltOpaque(src, x, y, srcRect);
}

void NativeImage::NativeBltAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color) {
    MemoryImage* src = StampSource(image);
    if (src == nullptr)
        return;
    if (src->mBitsWidth != 0) {
        BltQuadToNative(src, x, y, srcRect, color, DrawMode_Additive);
        return;
    }
    NativeBltAdditiveRuns(src, x, y, srcRect, color, false);
}

void NativeImage::NativeBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color) {
    MemoryImage* src = StampSource(image);
    if (src == nullptr)
        return;
    src->ScanTransparency();
    NativeBltRuns(src, x, y, srcRect, color, true);
}

void NativeImage::NativeBltMirrorAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color) {
    MemoryImage* src = StampSource(image);
    if (src == nullptr)
        return;
    NativeBltAdditiveRuns(src, x, y, srcRect, color, true);
}

} // namespace Kova

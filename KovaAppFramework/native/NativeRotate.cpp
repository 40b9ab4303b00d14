// The rotated (and fractional-position) blit into the native copy: each
// destination row is mapped back into the source once, stepped in 16.16
// fixed point and filtered bilinearly. A per-row span keeps every sampled
// 2 x 2 neighbourhood inside the source rect, so the inner loop has no
// bounds tests. Opaque texels at whole positions give 254/256 of
// themselves: the weights are truncated, never rounded.
#include <algorithm>
#include <cmath>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/native/NativeImage.h"
#include "KovaAppFramework/native/NativePixels.h"

namespace Kova {

namespace {

enum class RotateBlend { White, Tinted, Additive };

// What every row of one rotated blit shares.
struct RotateSetup {
    const uint32_t* mTexels; // ARGB words, or the colour table
    const uint8_t* mIndices; // palettised: index bytes, else null
    size_t mBase;            // texel index of the source rect's corner
    int64_t mPitch;          // the source's logical width
    NativeChannels mCh;
    uint32_t mColor[4]; // red, green, blue, alpha of the colour
    uint32_t mAdd[3];   // additive: channel x alpha / 255
};

template <bool Palette> uint32_t Texel(const RotateSetup& s, size_t i)
{
    if constexpr (Palette)
        return s.mTexels[s.mIndices[i]];
    else
        return s.mTexels[i];
}

// A channel of the layout: the display's, or constants for the 32-bit
// 8-8-8 layout so that the compiler folds the shifts and masks.
template <bool Std32> NativeChannel LayoutChannel(const RotateSetup& s, int i)
{
    if constexpr (Std32)
        return NativeChannel{0xFFu << (16 - 8 * i), 16 - 8 * i, 8, s.mCh[i].mAddTable};
    else
        return s.mCh[i];
}

// One bilinear sample and its blend over the destination pixel d.
template <bool Palette, RotateBlend Mode, bool Std32>
uint32_t RotatedPixel(const RotateSetup& s, uint32_t u, uint32_t v, uint32_t d)
{
    const uint32_t fu = (u & 0xFFFE) | 1, fv = (v & 0xFFFE) | 1;
    const size_t at = size_t(int64_t(int32_t(u) >> 16) + int64_t(int32_t(v) >> 16) * s.mPitch) + s.mBase;
    const uint32_t p[4] = {Texel<Palette>(s, at), Texel<Palette>(s, at + 1), Texel<Palette>(s, at + size_t(s.mPitch)),
                           Texel<Palette>(s, at + size_t(s.mPitch) + 1)};
    uint32_t w[4] = {((((0x10000 - fv) * (0x10000 - fu)) >> 16) * (p[0] >> 24)) >> 16,
                     ((((0x10000 - fv) * fu) >> 16) * (p[1] >> 24)) >> 16,
                     ((((0x10000 - fu) * fv) >> 16) * (p[2] >> 24)) >> 16, (((fv * fu) >> 16) * (p[3] >> 24)) >> 16};
    if constexpr (Mode == RotateBlend::Tinted)
        for (uint32_t& weight : w)
            weight = (weight * s.mColor[3]) >> 8;
    uint32_t sr = 0, sg = 0, sb = 0;
    for (int i = 0; i < 4; ++i) {
        sr += (p[i] & 0xFF0000) * w[i];
        sg += (p[i] & 0xFF00) * w[i];
        sb += (p[i] & 0xFF) * w[i];
    }
    const NativeChannel r = LayoutChannel<Std32>(s, 0), g = LayoutChannel<Std32>(s, 1), b = LayoutChannel<Std32>(s, 2);
    if constexpr (Mode == RotateBlend::Additive) {
        return uint32_t(r.mAddTable[((d & r.mMask) >> r.mShift) + (((sr >> (32 - r.mBits)) * s.mAdd[0]) >> 8)])
                   << r.mShift |
               uint32_t(g.mAddTable[((d & g.mMask) >> g.mShift) + ((sg * s.mAdd[1]) >> (32 - g.mBits))]) << g.mShift |
               uint32_t(b.mAddTable[((d & b.mMask) >> b.mShift) + ((sb * s.mAdd[2]) >> (24 - b.mBits))]) << b.mShift;
    } else {
        const uint32_t inv = 256 - (w[0] + w[1] + w[2] + w[3]);
        if constexpr (Mode == RotateBlend::Tinted) {
            sr = (sr >> 8) * (s.mColor[0] + 1);
            sg = (sg >> 8) * (s.mColor[1] + 1);
            sb = (sb >> 8) * (s.mColor[2] + 1);
        }
        return ((((d & r.mMask) * inv) >> 8 & r.mMask) + ((sr >> (32 - r.mBits)) << r.mShift)) |
               ((((d & g.mMask) * inv) >> 8 & g.mMask) + ((sg >> (24 - g.mBits)) << g.mShift)) |
               ((((d & b.mMask) * inv) >> 8 & b.mMask) + ((sb >> (16 - b.mBits)) << b.mShift));
    }
}

template <class P, bool Palette, RotateBlend Mode, bool Std32>
void RotatedSpan(const RotateSetup& s, P* row, int64_t lo, int64_t hi, int64_t u, int64_t v, int64_t du, int64_t dv)
{
    // The span keeps every position within 16.16 range of the source rect.
    uint32_t pu = uint32_t(u + lo * du), pv = uint32_t(v + lo * dv);
    const uint32_t su = uint32_t(du), sv = uint32_t(dv);
    for (int64_t i = lo; i <= hi; ++i, pu += su, pv += sv)
        row[i] = P(RotatedPixel<Palette, Mode, Std32>(s, pu, pv, row[i]));
}

using SpanFn = void (*)(const RotateSetup&, void*, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t);

template <class P, bool Palette, RotateBlend Mode, bool Std32>
void RotatedSpanErased(const RotateSetup& s, void* row, int64_t lo, int64_t hi, int64_t u, int64_t v, int64_t du,
                       int64_t dv)
{
    RotatedSpan<P, Palette, Mode, Std32>(s, static_cast<P*>(row), lo, hi, u, v, du, dv);
}

// The loop variant: pixel width x source kind x blend (twelve in all, the
// 32-bit ones also built for the fixed 8-8-8 layout).
template <class P, bool Palette, bool Std32> SpanFn PickBlend(RotateBlend mode)
{
    switch (mode) {
    case RotateBlend::White:
        return &RotatedSpanErased<P, Palette, RotateBlend::White, Std32>;
    case RotateBlend::Tinted:
        return &RotatedSpanErased<P, Palette, RotateBlend::Tinted, Std32>;
    default:
        return &RotatedSpanErased<P, Palette, RotateBlend::Additive, Std32>;
    }
}

SpanFn PickSpan(const NativeFormat& format, bool palette, RotateBlend mode)
{
    if (format.IsStandard32())
        return palette ? PickBlend<uint32_t, true, true>(mode) : PickBlend<uint32_t, false, true>(mode);
    if (format.mRGBBits == 32)
        return palette ? PickBlend<uint32_t, true, false>(mode) : PickBlend<uint32_t, false, false>(mode);
    return palette ? PickBlend<uint16_t, true, false>(mode) : PickBlend<uint16_t, false, false>(mode);
}

// Narrows [lo, hi] to the steps whose 2 x 2 neighbourhood lies inside a
// source side of `size` texels along one coordinate; false when the row
// has none. Every division truncates toward zero.
bool NarrowSpan(int64_t p, int64_t dp, int64_t size, bool fallingStopsAtHalf, int64_t& lo, int64_t& hi)
{
    const int64_t full = size * 65536;
    if (dp < 0) {
        if (p < 0)
            return false;
        hi = std::min(hi, ((fallingStopsAtHalf ? 0x7FFF : 0) - p) / dp);
        lo = std::max(lo, (full - 0x27FFF - p) / dp);
    } else if (dp == 0) {
        if (p < 0 || p >= full - 65536)
            return false;
    } else {
        if ((p >> 16) >= size - 1)
            return false;
        lo = std::max(lo, (0x10000 - p) / dp);
        hi = std::min(hi, (full - 0x17FFF - p) / dp);
    }
    return true;
}

DRect IntersectBox(const DRect& a, const DRect& b)
{
    const double left = std::max(a.mX, b.mX), top = std::max(a.mY, b.mY);
    const double width = std::min(a.mX + a.mWidth, b.mX + b.mWidth) - left;
    const double height = std::min(a.mY + a.mHeight, b.mY + b.mHeight) - top;
    if (width < 0 || height < 0)
        return DRect{};
    return DRect{left, top, width, height};
}

// The destination box of the turned source rect (single precision, as the
// rows are placed), clipped.
DRect RotatedBox(float x, float y, const Rect& srcRect, const Rect& clip, double angle, float cx, float cy)
{
    const float c = std::cos(float(angle)), s = std::sin(float(angle));
    const float w = float(srcRect.mWidth), h = float(srcRect.mHeight);
    const float px[4] = {0, w, w, 0}, py[4] = {0, 0, h, h};
    float minX = 10000000.0f, minY = 10000000.0f, maxX = -10000000.0f, maxY = -10000000.0f;
    for (int i = 0; i < 4; ++i) {
        const float qx = c * (px[i] - cx) + s * (py[i] - cy) + cx + x;
        const float qy = -s * (px[i] - cx) + c * (py[i] - cy) + cy + y;
        minX = std::min(minX, qx);
        maxX = std::max(maxX, qx);
        minY = std::min(minY, qy);
        maxY = std::max(maxY, qy);
    }
    return IntersectBox(DRect{minX, minY, double(maxX) - minX, double(maxY) - minY},
                        DRect{double(clip.mX), double(clip.mY), double(clip.mWidth), double(clip.mHeight)});
}

} // namespace

void NativeImage::BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                            int drawMode)
{
    src->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    BlitRotated(src, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void NativeImage::BlitRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                              int drawMode, double angle, float centerX, float centerY)
{
    image->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    ScanTransparency();
    if (!CanDrawNative()) {
        MemoryImage::BlitRotated(image, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
        return;
    }
    auto* src = dynamic_cast<MemoryImage*>(image);
    if (src == nullptr)
        return;
    if (src->mBitsWidth != 0) {
        const float w = float(srcRect.mWidth), h = float(srcRect.mHeight);
        const float a = centerX - w * 0.5f, b = centerY - h * 0.5f;
        Matrix3 m(true);
        m.Translate(-a, -b);
        m.Rotate(float(angle));
        m.Translate(a + x + w * 0.5f, b + y + h * 0.5f);
        BlitMatrix(src, 0.0f, 0.0f, m, clip, color, drawMode, srcRect, true);
        return;
    }
    src->ScanTransparency();
    // The clip is kept on the image even when a caller's reaches outside.
    const DRect box = RotatedBox(x, y, srcRect, clip.Intersection(GetBitsRect()), angle, centerX, centerY);
    if (box.mWidth <= 0 || box.mHeight <= 0)
        return;
    RotateLoops(src, x, y, srcRect, box, color, drawMode, angle, centerX, centerY);
}

// Kept whole: the row set-up and span clipping read top to bottom as the
// rotation is defined.
void NativeImage::RotateLoops(MemoryImage* src, float x, float y, const Rect& srcRect, const DRect& box,
                              const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    // The source rect must lie on the source: its far sides are cut to it
    // (nothing changes for rects inside), a rect starting outside draws nothing.
    const int64_t W = std::min(srcRect.mWidth, src->mWidth - srcRect.mX);
    const int64_t H = std::min(srcRect.mHeight, src->mHeight - srcRect.mY);
    if (srcRect.mX < 0 || srcRect.mY < 0 || W < 2 || H < 2 || src->mWidth > src->GetBitsWidth() ||
        src->mHeight > src->GetBitsHeight() || !EnsureNativeData() || !Lock())
        return;
    const bool palette = src->mColorTable && src->mColorIndices != nullptr;
    RotateSetup s{palette ? src->mColorTable.get() : src->GetBits(),
                  palette ? src->mColorIndices : nullptr,
                  size_t(srcRect.mY) * size_t(src->mWidth) + size_t(srcRect.mX),
                  src->mWidth,
                  NativeChannels(mFormat),
                  {ColorChannel(color, 0), ColorChannel(color, 1), ColorChannel(color, 2), ColorChannel(color, 3)},
                  {}};
    for (int i = 0; i < 3; ++i)
        s.mAdd[i] = s.mColor[i] * s.mColor[3] / 255;
    const RotateBlend mode = drawMode != 0         ? RotateBlend::Additive
                             : IsWhiteColor(color) ? RotateBlend::White
                                                   : RotateBlend::Tinted;
    const SpanFn span = PickSpan(mFormat, palette, mode);
    const double c = std::cos(angle), sn = std::sin(angle);
    const int64_t du = int64_t(c * 65536.0), dv = int64_t(sn * 65536.0);
    const int X0 = int(box.mX), Y0 = int(box.mY);
    const int64_t last = int64_t(box.mWidth - 1.0);
    const NativeRows rows(*this);
    for (int j = 0; double(j) < box.mHeight; ++j) {
        const int Y = Y0 + j;
        const float dx0 = float(X0) - centerX - x, dy = float(Y) - centerY - y;
        const double uf = (double(dx0) * c - double(dy) * sn + centerX) * 65536.0;
        const double vf = (double(dy) * c + double(dx0) * sn + centerY) * 65536.0;
        if (!(std::fabs(uf) < 0x1p40) || !(std::fabs(vf) < 0x1p40))
            continue;
        const int64_t uRow = int64_t(uf), vRow = int64_t(vf);
        int64_t lo = 0, hi = last;
        if (!NarrowSpan(uRow, du, W, true, lo, hi) || !NarrowSpan(vRow, dv, H, false, lo, hi) || lo > hi)
            continue;
        void* row = mFormat.mRGBBits == 32 ? static_cast<void*>(rows.Row<uint32_t>(Y) + X0)
                                           : static_cast<void*>(rows.Row<uint16_t>(Y) + X0);
        span(s, row, lo, hi, uRow, vRow, du, dv);
    }
    Unlock();
    DropSoftwareCopies();
}

} // namespace Kova

// Rectangle fills and lines written straight into the native copy, in the
// display's channel precision (the rounding of each formula is part of the
// result: an opaque white fill of a 32-bit copy gives 0xFEFEFE).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "KovaAppFramework/native/NativeImage.h"
#include "KovaAppFramework/native/NativePixels.h"

namespace Kova {

namespace {

// A pixel operation d -> new d applied over a rectangle of the copy.
template <class P, class Op> void ForEachPixel(const NativeRows& rows, const Rect& r, Op op)
{
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        P* row = rows.Row<P>(y) + r.mX;
        for (int x = 0; x < r.mWidth; ++x)
            row[x] = P(op(uint32_t(row[x])));
    }
}

// The operation over the part of a rectangle on the copy; nothing when the
// copy cannot be made or locked.
template <class Op> void ForEachPixel(NativeImage& image, const Rect& rect, Op op)
{
    const Rect r = rect.Intersection(image.GetBitsRect());
    if (r.IsEmpty() || !image.EnsureNativeData() || !image.Lock())
        return;
    const NativeRows rows(image);
    if (image.mFormat.mRGBBits == 32)
        ForEachPixel<uint32_t>(rows, r, op);
    else
        ForEachPixel<uint16_t>(rows, r, op);
    image.Unlock();
}

// Amounts added per channel by the additive fill and line: (c x A / 255)
// reduced to the channel's width.
struct AddAmounts {
    uint32_t v[3];
    AddAmounts(const NativeChannels& ch, const Color& color)
    {
        const uint32_t a = ColorChannel(color, 3);
        for (int i = 0; i < 3; ++i)
            v[i] = (ColorChannel(color, i) * a / 255) >> (8 - ch[i].mBits);
    }
    uint32_t Apply(const NativeChannels& ch, uint32_t d) const
    {
        return AddThroughTable(ch[0], v[0], d) | AddThroughTable(ch[1], v[1], d) | AddThroughTable(ch[2], v[2], d);
    }
};

// The plotting colour of NativeDrawLine: value, alpha and the blend.
struct LineColor {
    uint32_t mValue = 0;
    uint32_t mAlpha;
    LineColor(const NativeChannels& ch, const Color& color) : mAlpha(ColorChannel(color, 3))
    {
        for (int i = 0; i < 3; ++i) {
            const uint32_t m = ch[i].mMask, c = ColorChannel(color, i);
            const uint32_t scaled = mAlpha == 255 ? c : (c * mAlpha + 128) >> 8;
            mValue += (((m >> 1) + m * scaled) >> 8) & m;
        }
    }
    uint32_t Apply(const NativeChannels& ch, uint32_t d) const
    {
        if (mAlpha == 255)
            return mValue;
        uint32_t out = mValue;
        for (int i = 0; i < 3; ++i)
            out += (((ch[i].mMask >> 1) + (256 - mAlpha) * (d & ch[i].mMask)) >> 8) & ch[i].mMask;
        return out;
    }
};

// Walks a line one pixel per step along its major axis (the fractional
// start position feeds the first error term when asked). Kept whole: the
// walk reads top to bottom as the steps go.
template <class Plot> void WalkNativeLine(double x1, double y1, double x2, double y2, bool fractionalStart, Plot plot)
{
    double dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = std::abs(int(dy)) < std::abs(int(dx));
    if ((xMajor ? dx : dy) < 0) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        dx = -dx;
        dy = -dy;
    }
    const double minorDelta = xMajor ? dy : dx;
    const int step = minorDelta < 0 ? -1 : 1;
    const double m = std::fabs(minorDelta), majorDelta = xMajor ? dx : dy;
    const double minorStart = xMajor ? y1 : x1, minorEnd = xMajor ? y2 : x2, majorEnd = xMajor ? x2 : y2;
    const double minorLow = std::min(minorStart, minorEnd), minorHigh = std::max(minorStart, minorEnd);
    int major = int(xMajor ? x1 : y1), minor = int(minorStart);
    const int twoM = int(2 * m), twoMD = int(2 * (m - majorDelta));
    int e = int(2 * m - majorDelta);
    if (fractionalStart)
        e = int(double(e) + double(twoM) * (minorStart - double(int(minorStart))));
    for (;;) {
        if (xMajor)
            plot(major, minor);
        else
            plot(minor, major);
        if (double(major + 1) > majorEnd)
            return;
        if (e <= 0) {
            e += twoM;
        } else {
            minor += step;
            e += twoMD;
            if (double(minor) < minorLow || double(minor) > minorHigh)
                return;
        }
        ++major;
    }
}

// Blends the anti-aliasing colour over a pixel with a weight 0-255: 8-bit
// channels in pairs for 32-bit pixels, the weight cut to 5 bits for 16-bit.
uint32_t BlendWeighted(const NativeImage& image, uint32_t color, uint32_t d, uint32_t w)
{
    if (image.mFormat.mRGBBits == 32)
        return ((((color & 0xFF00FF) * w + (d & 0xFF00FF) * (256 - w)) >> 8) & 0xFF00FF) |
               ((((color & 0xFF00) * w + (d & 0xFF00) * (256 - w)) >> 8) & 0xFF00);
    const NativeChannels ch(image.mFormat);
    const uint32_t w5 = w >> 3;
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i)
        out |= (((color & ch[i].mMask) * w5 + (d & ch[i].mMask) * (32 - w5)) >> 5) & ch[i].mMask;
    return out;
}

// Applies a pixel operation at one point. Plots stay inside the copy:
// callers clip lines to the image, and a walk that strays by rounding must
// not write outside.
template <class Op> void PlotNative(const NativeImage& image, const NativeRows& rows, int px, int py, Op op)
{
    if (px < 0 || py < 0 || px >= image.GetBitsWidth() || py >= image.GetBitsHeight())
        return;
    if (image.mFormat.mRGBBits == 32) {
        uint32_t& d = rows.Row<uint32_t>(py)[px];
        d = op(d);
    } else {
        uint16_t& d = rows.Row<uint16_t>(py)[px];
        d = uint16_t(op(uint32_t(d)));
    }
}

// The pixel operation on every pixel of a walked line that lies on the copy.
template <class Op>
void PlotLine(NativeImage& image, double x1, double y1, double x2, double y2, bool fractionalStart, Op op)
{
    if (!image.EnsureNativeData() || !image.Lock())
        return;
    const NativeRows rows(image);
    WalkNativeLine(x1, y1, x2, y2, fractionalStart, [&](int px, int py) { PlotNative(image, rows, px, py, op); });
    image.Unlock();
}

} // namespace

void NativeImage::NativeFillRect(const Rect& rect, const Color& color)
{
    const NativeChannels ch(mFormat);
    const uint32_t a = ColorChannel(color, 3);
    const bool wide = mFormat.mRGBBits == 32;
    uint32_t k = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t m = ch[i].mMask, c = ColorChannel(color, i);
        if (a == 255)
            k += (wide ? (c * m) >> 8 : (c * m + m) >> 8) & m;
        else
            k += ((m * ((c * a + (wide ? 127 : 128)) >> 8) + m) >> 8) & m;
    }
    if (a == 255) {
        ForEachPixel(*this, rect, [k](uint32_t) { return k; });
    } else {
        ForEachPixel(*this, rect, [&](uint32_t d) {
            uint32_t out = k;
            for (int i = 0; i < 3; ++i)
                out += ((((d & ch[i].mMask) * (256 - a)) + (wide ? 0 : ch[i].mMask)) >> 8) & ch[i].mMask;
            return out;
        });
    }
}

void NativeImage::NativeFillRectAdditive(const Rect& rect, const Color& color)
{
    const NativeChannels ch(mFormat);
    const AddAmounts add(ch, color);
    ForEachPixel(*this, rect, [&](uint32_t d) { return add.Apply(ch, d); });
}

void NativeImage::NativeDrawLine(double x1, double y1, double x2, double y2, const Color& color)
{
    const NativeChannels ch(mFormat);
    const LineColor line(ch, color);
    PlotLine(*this, x1, y1, x2, y2, true, [&](uint32_t d) { return line.Apply(ch, d); });
}

void NativeImage::NativeDrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    const NativeChannels ch(mFormat);
    const AddAmounts add(ch, color);
    PlotLine(*this, x1, y1, x2, y2, false, [&](uint32_t d) { return add.Apply(ch, d); });
}

void NativeImage::NativeDrawLineAAAdditive(double, double, double, double, const Color&) {}

// The anti-aliased line shares each step's coverage between two
// neighbouring pixels through a 16.16 fraction. Kept whole: the steps read
// top to bottom as the algorithm goes.
void NativeImage::NativeDrawLineAA(double x1, double y1, double x2, double y2, const Color& color)
{
    if (!EnsureNativeData() || !Lock())
        return;
    if (int(y2) < int(y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int ixt = int(x1), iyt = int(y1), ixb = int(x2), iyb = int(y2);
    int nx = ixb - ixt, dir = 1;
    double xDelta = x2 - x1;
    if (nx < 0) {
        nx = -nx;
        xDelta = -xDelta;
        dir = -1;
    }
    const int ny = iyb - iyt;
    const NativeChannels ch(mFormat);
    uint32_t native = 0;
    for (int i = 0; i < 3; ++i)
        native |= ((ColorChannel(color, i) * ch[i].mMask) >> 8) & ch[i].mMask;
    const uint32_t alpha = ColorChannel(color, 3);
    const NativeRows rows(*this);
    // Every plot, the neighbours included, is guarded by the image's width
    // and height (not the pitch): a line drawn leftwards at column 0 must not
    // touch column -1.
    auto plot = [&](int px, int py, uint32_t w) {
        const uint32_t weight = alpha == 255 ? w : (w * (alpha + 1)) >> 8;
        PlotNative(*this, rows, px, py, [&](uint32_t d) { return BlendWeighted(*this, native, d, weight); });
    };
    uint32_t f = uint32_t(std::fabs(x1 - ixt) * std::fabs(y1 - iyt) * 65536.0);
    int col = ixt, row = iyt;
    plot(col, row, 255 - ((f >> 8) & 255));
    if (nx < ny && ny > 1) {
        const uint32_t step = uint32_t(int32_t((xDelta / (y2 - y1)) * 65536.0));
        for (int i = 0; i < ny - 1; ++i, ++row) {
            f += step;
            if (f > 0xFFFF) {
                col += dir;
                f &= 0xFFFF;
            }
            const uint32_t g = (f >> 8) & 255;
            plot(col, row + 1, 255 - g);
            plot(col + dir, row + 1, g);
        }
    } else if (nx >= ny && nx > 1) {
        const uint32_t step = uint32_t(int32_t(((y2 - y1) / xDelta) * 65536.0));
        for (int i = 0; i < nx - 1; ++i, col += dir) {
            f += step;
            if (f > 0xFFFF) {
                ++row;
                f &= 0xFFFF;
            }
            const uint32_t g = (f >> 8) & 255;
            plot(col + dir, row, 255 - g);
            plot(col + dir, row + 1, g);
        }
    }
    plot(ixb, iyb, 255 - ((f >> 8) & 255));
    Unlock();
}

} // namespace Kova

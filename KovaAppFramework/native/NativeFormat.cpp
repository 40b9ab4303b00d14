/*
 * Turns the masks and shifts a display reports into the pixel format that native images and the
 * rasteriser both draw with. The constructor derives each channel's width and saturation table
 * from its mask, then copies the three channels into mLayout, so the two descriptions agree as
 * long as neither is changed alone. The colour conversions and the format queries read those
 * stored channels.
 */
#include "KovaAppFramework/native/NativeFormat.h"

#include "KovaAppFramework/raster/RasterLayout.h"

namespace Kova {

namespace {

// The channel width the display counts: the largest i + 1 for which
// mask >> (shift + i) is not zero, capped at the 8 bits a table covers.
int ChannelWidth(uint32_t mask, int shift)
{
    // Mask 0x7E0 at shift 5 leaves 63, whose highest set bit is bit 5, so the width is 6. A zero
    // mask gives width 0. The loop's second bound keeps the shift count below 32.
    int width = 0;
    for (int i = 0; i < 32 && shift + i <= 31; ++i)
        if ((mask >> (shift + i)) != 0)
            width = i + 1;
    return width < 8 ? width : 8;
}

NativeChannel MakeChannel(uint32_t mask, int shift)
{
    NativeChannel c;
    c.mMask = mask;
    // A shift outside 0-31 would be undefined on a 32-bit value, so it becomes 0.
    c.mShift = shift >= 0 && shift < 32 ? shift : 0;
    c.mBits = ChannelWidth(mask, c.mShift);
    c.mAddTable = RasterChannelAddTable(c.mBits);
    return c;
}

RasterChannelLayout ToRaster(const NativeChannel& c)
{
    return RasterChannelLayout{c.mMask, c.mBits, c.mShift, c.mAddTable};
}

// The parameter top is the bit just above the channel in ARGB. For red 0x80 in 5-6-5, shifting
// down by 24 - 5 and up by 11 puts 0x10 at bit 11, giving 0x8000; the mask removes the alpha bits
// that came along.
uint32_t ChannelFromArgb(uint32_t argb, int top, const NativeChannel& c)
{
    return ((argb >> (top - c.mBits)) << c.mShift) & c.mMask;
}

// The 0xFF cut removes the channels lying above this one. A full 5-bit channel, 31, comes back as
// 248.
uint32_t ChannelToArgb(uint32_t native, const NativeChannel& c, int at)
{
    return (((native >> c.mShift) << (8 - c.mBits)) & 0xFF) << at;
}

} // namespace

NativeFormat::NativeFormat() : NativeFormat(DisplayPixelFormat{}) {}

// Any depth other than 16 is treated as 32 bits.
NativeFormat::NativeFormat(const DisplayPixelFormat& display)
    : mRGBBits(display.mBitsPerPixel == 16 ? 16 : 32), mRed(MakeChannel(display.mRedMask, display.mRedShift)),
      mGreen(MakeChannel(display.mGreenMask, display.mGreenShift)),
      mBlue(MakeChannel(display.mBlueMask, display.mBlueShift))
{
    mLayout.mAddTable = RasterSaturationTable();
    mLayout.mRed = ToRaster(mRed);
    mLayout.mGreen = ToRaster(mGreen);
    mLayout.mBlue = ToRaster(mBlue);
}

NativeFormat NativeFormat::Rgb565()
{
    return NativeFormat(DisplayPixelFormat{16, 0xF800, 0x7E0, 0x1F, 5, 6, 5, 11, 5, 0});
}

NativeFormat NativeFormat::Rgb555()
{
    return NativeFormat(DisplayPixelFormat{16, 0x7C00, 0x3E0, 0x1F, 5, 5, 5, 10, 5, 0});
}

DisplayPixelFormat NativeFormat::ToDisplay() const
{
    return DisplayPixelFormat{mRGBBits,     mRed.mMask,  mGreen.mMask, mBlue.mMask,   mRed.mBits,
                              mGreen.mBits, mBlue.mBits, mRed.mShift,  mGreen.mShift, mBlue.mShift};
}

int NativeFormat::FormatCode() const
{
    if (mRGBBits == 32)
        return 0x888;
    if (mRed.mMask == 0xF800 && mGreen.mMask == 0x7E0 && mBlue.mMask == 0x1F)
        return 0x565;
    if (mRed.mMask == 0x7C00 && mGreen.mMask == 0x3E0 && mBlue.mMask == 0x1F)
        return 0x555;
    return 0x888;
}

bool NativeFormat::IsStandard32() const
{
    return mRGBBits == 32 && mRed.mMask == 0xFF0000 && mGreen.mMask == 0xFF00 && mBlue.mMask == 0xFF;
}

bool NativeFormat::RasterCanDraw() const
{
    // The depth is tested first because FormatCode also answers 0x888 for 16-bit masks it does not
    // recognise.
    return (mRGBBits == 32 || FormatCode() != 0x888) && RasterLayoutIsValid(mLayout);
}

uint32_t NativeFormat::FromArgb(uint32_t argb) const
{
    return ChannelFromArgb(argb, 24, mRed) | ChannelFromArgb(argb, 16, mGreen) | ChannelFromArgb(argb, 8, mBlue);
}

uint32_t NativeFormat::ToArgb(uint32_t native) const
{
    return 0xFF000000u | ChannelToArgb(native, mRed, 16) | ChannelToArgb(native, mGreen, 8) |
           ChannelToArgb(native, mBlue, 0);
}

} // namespace Kova

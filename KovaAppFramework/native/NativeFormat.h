#pragma once

#include <cstdint>

#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/raster/RasterTypes.h"

namespace Kova {

// One colour channel of a display-format pixel: where it lies, how wide it
// is and the table that clamps the sum of two channel values to its maximum
// (entry i = min(i, 2^bits - 1)).
struct NativeChannel {
    uint32_t mMask = 0;
    int mShift = 0;
    int mBits = 0;
    const int32_t* mAddTable = nullptr;
};

// The display's pixel format as native images draw in it: 32-bit pixels
// (8-8-8 at 16, 8 and 0, top byte unused) or 16-bit pixels (5-6-5 or 5-5-5).
// The display hands it over as a DisplayPixelFormat; the channel widths and
// saturation tables follow from the masks.
struct NativeFormat {
    int mRGBBits = 32;
    NativeChannel mRed;
    NativeChannel mGreen;
    NativeChannel mBlue;
    RasterPixelLayout mLayout; // the same format as the rasteriser reads it

    NativeFormat();
    explicit NativeFormat(const DisplayPixelFormat& display);

    // 16-bit 5-6-5 and 5-5-5 formats, for drawing without a display.
    static NativeFormat Rgb565();
    static NativeFormat Rgb555();

    // The format the display publishes (what GetPremultiplied is handed).
    DisplayPixelFormat ToDisplay() const;
    // Code the rasteriser takes for this destination: 0x888 for 32 bits,
    // 0x565 or 0x555 for those 16-bit layouts, 0x888 for other 16-bit masks.
    int FormatCode() const;
    // 32-bit pixels with 8-bit channels at 16, 8 and 0 (this platform's
    // display), for which the loops may work on channels in pairs.
    bool IsStandard32() const;
    // The rasteriser can write this format: 32 bits, or a 16-bit layout it
    // knows (a 16-bit copy must never be written as 32-bit pixels).
    bool RasterCanDraw() const;

    // Conversions between ARGB (0xAARRGGBB) and native pixels. To native
    // drops alpha and the low bits; back fills no low bits and sets alpha 255.
    uint32_t FromArgb(uint32_t argb) const;
    uint32_t ToArgb(uint32_t native) const;
};

} // namespace Kova

#pragma once

#include "KovaAppFramework/raster/RasterTypes.h"

namespace Kova {

// The 512-byte saturation table of 32-bit ARGB destinations: entry i is
// min(i, 255). It is a constant, so it exists before any drawing can run.
const uint8_t* RasterSaturationTable();

// The saturation table of a display field of the given width (0-8 bits):
// 2^(bits+1) - 1 entries, entry i = min(i, 2^bits - 1). Constant; null for
// a width outside 0-8.
const int32_t* RasterChannelAddTable(int bits);

// The layout for 32-bit ARGB destinations and 32-bit displays: the
// saturation table above and fields 8-8-8 at 16, 8 and 0.
RasterPixelLayout RasterDefaultLayout();

// Builds a display layout from three channel masks, deriving each field's
// width and position and pointing at the constant saturation tables.
// Fails (leaving out unchanged) when a mask is not one run of 1 to 8 bits
// within the low 24 bits.
[[nodiscard]] bool RasterLayoutFromMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                                         RasterPixelLayout& out);

// True when the layout's display fields keep the invariant the fillers rely
// on: each mask is (2^bits - 1) << shift inside the low 24 bits, with a
// saturation table; and the ARGB saturation table is present.
[[nodiscard]] bool RasterLayoutIsValid(const RasterPixelLayout& layout);

} // namespace Kova

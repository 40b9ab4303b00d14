#pragma once
// Sizes a reader accepts from a file header. A damaged header must not be able
// to ask for gigabytes: the game's largest pictures are a few megapixels.

#include <cstdint>

namespace Kova::ImageLib {

/// Largest width or height a reader accepts.
inline constexpr int kMaxImageDimension = 16384;
/// Largest pixel count a reader accepts (128 MiB of 32-bit pixels).
inline constexpr int64_t kMaxImagePixels = int64_t(1) << 25;

/// True when a width x height image may be allocated: both positive and
/// within the caps above.
constexpr bool IsImageSizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageDimension && height <= kMaxImageDimension &&
           width * height <= kMaxImagePixels;
}

} // namespace Kova::ImageLib

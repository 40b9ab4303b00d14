#pragma once
// What alphas a run of 0xAARRGGBB pixels holds, read as fast as the machine
// allows: every picture is scanned once when it is loaded.

#include <cstddef>
#include <cstdint>

namespace Kova {

struct AlphaKinds {
    /// Some pixel has alpha 0.
    bool mTransparent = false;
    /// Some pixel has an alpha strictly between 0 and 255.
    bool mPartial = false;
};

AlphaKinds ScanAlphaKinds(const uint32_t* pixels, size_t count);

} // namespace Kova

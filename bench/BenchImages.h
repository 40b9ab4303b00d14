#pragma once
// Images shared by the benchmarks that compare our drawing with pixman's:
// a smooth source, a noisy opaque destination and pixman's premultiplied
// copy of an image.
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "KovaAppFramework/graphics/MemoryImage.h"

namespace KovaBench {

enum class SourceKind { Opaque, Translucent };

// A size x size source with smooth colours; translucent sources carry alphas 1-254.
inline std::unique_ptr<Kova::MemoryImage> MakeSource(SourceKind kind, int size)
{
    auto image = std::make_unique<Kova::MemoryImage>();
    image->Create(size, size);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint32_t a = kind == SourceKind::Opaque ? 255 : 1 + uint32_t((x + y) % 254);
            bits[y * size + x] = (a << 24) | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) |
                                 uint32_t((x ^ y) & 0xFF);
        }
    image->MarkBitsChanged();
    image->ScanTransparency();
    return image;
}

// An opaque destination of noisy colours.
inline std::unique_ptr<Kova::MemoryImage> MakeDest(int width, int height)
{
    auto image = std::make_unique<Kova::MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < width * height; ++i)
        bits[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    image->MarkBitsChanged();
    image->ScanTransparency();
    return image;
}

// pixman wants premultiplied pixels; the copies are made once, outside the
// timing. An opaque picture is handed over as x8r8g8b8, so pixman knows, as
// our blitter does from its alpha scan, that there is nothing to blend.
inline pixman_image_t* PremultipliedCopy(Kova::MemoryImage& image, std::vector<uint32_t>& store,
                                         pixman_format_code_t format = PIXMAN_a8r8g8b8)
{
    int w = image.mWidth, h = image.mHeight;
    store.resize(size_t(w) * size_t(h));
    const uint32_t* bits = image.GetBits();
    for (size_t i = 0; i < store.size(); ++i) {
        uint32_t p = bits[i], a = p >> 24;
        auto c = [&](int s) { return (((p >> s) & 0xFF) * a / 255) << s; };
        store[i] = (a << 24) | c(16) | c(8) | c(0);
    }
    return pixman_image_create_bits(format, w, h, store.data(), w * 4);
}

} // namespace KovaBench

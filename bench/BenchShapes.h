#pragma once
// Simple shapes standing in for food pictures in the game's benchmarks.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "KovaAppFramework/graphics/MemoryImage.h"

namespace KovaBench {

// A w x h ellipse in one colour, transparent around it.
inline std::unique_ptr<Kova::MemoryImage> MakeBlob(int w, int h, uint32_t argb)
{
    auto image = std::make_unique<Kova::MemoryImage>();
    auto bits = std::make_unique<uint32_t[]>(size_t(w) * size_t(h) + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - (w - 1) / 2.0f) / (w / 2.0f), dy = (y - (h - 1) / 2.0f) / (h / 2.0f);
            bits[size_t(y) * size_t(w) + size_t(x)] = dx * dx + dy * dy <= 1.0f ? argb : 0;
        }
    image->SetBits(std::move(bits), w, h);
    return image;
}

} // namespace KovaBench

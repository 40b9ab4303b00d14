/*
 * Builds small in-memory images for the graphics tests and reads single pixels back. The 32-bit
 * builders write raw pixels, then report the change and rescan transparency; the palette builder
 * hands over index and colour arrays instead.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "KovaAppFramework/graphics/MemoryImage.h"

namespace KovaTest {

// A 32-bit image filled with one pixel value.
inline std::unique_ptr<Kova::MemoryImage> MakeImage(int w, int h, uint32_t fill)
{
    auto image = std::make_unique<Kova::MemoryImage>();
    image->Create(w, h);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < w * h; ++i)
        bits[i] = fill;
    image->MarkBitsChanged();
    image->ScanTransparency();
    return image;
}

// A 32-bit image from pixels given row by row.
inline std::unique_ptr<Kova::MemoryImage> MakeImage(int w, int h, const std::vector<uint32_t>& pixels)
{
    // The vector must hold at least w * h entries, because the loop indexes it unchecked.
    auto image = MakeImage(w, h, 0u);
    for (int i = 0; i < w * h; ++i)
        image->GetBits()[i] = pixels[size_t(i)];
    image->MarkBitsChanged();
    image->ScanTransparency();
    return image;
}

inline uint32_t PixelAt(Kova::MemoryImage& image, int x, int y)
{
    // Row-major without a bounds check: in a 4-wide image, (1, 2) is entry 2 x 4 + 1 = 9.
    return image.GetBits()[size_t(y) * size_t(image.GetBitsWidth()) + size_t(x)];
}

// A palettised image from indices and a table (unlisted entries 0).
inline std::unique_ptr<Kova::MemoryImage> MakePaletteImage(int w, int h, const std::vector<uint8_t>& indices,
                                                           const std::vector<uint32_t>& table)
{
    auto image = std::make_unique<Kova::MemoryImage>();
    // make_unique zeroes both arrays, so short lists are fine, but at most w * h indices and 256
    // colours fit.
    auto idx = std::make_unique<uint8_t[]>(size_t(w) * size_t(h));
    for (size_t i = 0; i < indices.size(); ++i)
        idx[i] = indices[i];
    auto colors = std::make_unique<uint32_t[]>(256);
    for (size_t i = 0; i < table.size(); ++i)
        colors[i] = table[i];
    image->SetIndexedBits(std::move(idx), w, h, std::move(colors));
    return image;
}

} // namespace KovaTest

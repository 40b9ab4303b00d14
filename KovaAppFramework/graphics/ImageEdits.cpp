/*
 * Edits the stored pixels of software images in place, or blends two of them into a third. Tint
 * and hue edits fetch a run of colour words and rewrite each one; mirroring and flipping move
 * cells and leave the colours alone. The in-place edits finish with MarkBitsChanged, after the
 * last word is written, while a blend hands a finished buffer to SetBits.
 */
#include "KovaAppFramework/graphics/ImageEdits.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "KovaAppFramework/graphics/ImageFilters.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

namespace {

// The words a colour edit works on: the palette of a palettised image, else its bits.
uint32_t* ColourWords(MemoryImage& image, size_t& count)
{
    // Changing a palette entry recolours every pixel that refers to it, so 256 words are enough
    // whatever the image size.
    if (image.mColorIndices != nullptr && image.mColorTable) {
        count = 256;
        return image.mColorTable.get();
    }
    count = size_t(std::max(image.GetBitsWidth(), 0)) * size_t(std::max(image.GetBitsHeight(), 0));
    return image.GetBits();
}

// Reverses rows (mirror) or swaps rows (flip) of a width x height grid of cells.
template <class Cell> void ReverseGrid(Cell* cells, int width, int height, bool rows)
{
    if (cells == nullptr || width <= 0 || height <= 0)
        return;
    if (rows) {
        for (int y = 0; y < height; ++y)
            std::reverse(cells + size_t(y) * size_t(width), cells + size_t(y + 1) * size_t(width));
        return;
    }
    // The two row numbers close in on each other, so with an odd height the middle row stays put:
    // of 3 rows, 0 and 2 swap.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(cells + size_t(top) * size_t(width), cells + size_t(top + 1) * size_t(width),
                         cells + size_t(bottom) * size_t(width));
}

void ReverseImage(MemoryImage& image, bool rows)
{
    const int width = image.GetBitsWidth(), height = image.GetBitsHeight();
    if (image.mColorIndices != nullptr && image.mColorTable) {
        // Reversing shared indices in place would turn the other image round as well.
        if (!image.mOwnsColorIndices) {
            // Indices shared with another image: this one gets its own to reverse.
            const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
            auto* own = new uint8_t[count];
            std::memcpy(own, image.mColorIndices, count);
            image.mColorIndices = own;
            image.mOwnsColorIndices = true;
        }
        ReverseGrid(image.mColorIndices, width, height, rows);
    } else
        ReverseGrid(image.GetBits(), width, height, rows);
    image.MarkBitsChanged();
}

bool InsideBits(const MemoryImage& image, const Rect& rect)
{
    return !rect.IsEmpty() && rect.mX >= 0 && rect.mY >= 0 && rect.mX + rect.mWidth <= image.GetBitsWidth() &&
           rect.mY + rect.mHeight <= image.GetBitsHeight();
}

} // namespace

uint32_t TintColor(uint32_t argb, const Color& color)
{
    const int factors[4] = {color.mAlpha, color.mRed, color.mGreen, color.mBlue};
    // One channel of 256 or more switches all four to the dividing form. With small factors 200 x
    // 128 >> 8 gives 100; in the other form 100 x 510 / 255 gives 200.
    const bool small = std::all_of(std::begin(factors), std::end(factors), [](int k) { return k < 256; });
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        const int shift = 24 - 8 * i;
        // The product is 64 bits wide because a factor may be any int; a negative factor counts as
        // 0.
        const int64_t product = int64_t((argb >> shift) & 0xFF) * std::max(factors[i], 0);
        const int64_t channel = small ? product >> 8 : std::min<int64_t>(product / 255, 255);
        result |= uint32_t(channel) << shift;
    }
    return result;
}

void TintImage(MemoryImage& image, const Color& color)
{
    size_t count = 0;
    uint32_t* words = ColourWords(image, count);
    for (size_t i = 0; i < count; ++i)
        words[i] = TintColor(words[i], color);
    image.MarkBitsChanged();
}

void MirrorImage(MemoryImage& image)
{
    ReverseImage(image, true);
}

void FlipImage(MemoryImage& image)
{
    ReverseImage(image, false);
}

void RotateImageHue(MemoryImage& image, int offset)
{
    // ShiftColorHSL corrects the hue by one turn at most, so the offset is brought into 0..255
    // first; -10 becomes 246.
    const int turn = ((offset % 256) + 256) % 256;
    size_t count = 0;
    uint32_t* words = ColourWords(image, count);
    for (size_t i = 0; i < count; ++i)
        words[i] = ShiftColorHSL(words[i], turn, 0, 0);
    image.MarkBitsChanged();
}

uint32_t BlendColors(uint32_t a, uint32_t b, int w)
{
    w = std::clamp(w, 0, 256);
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // The weights add up to 256, so a channel can't spill into its neighbour, and w = 256
        // gives b exactly. Channels 100 and 200 with w = 64 give (19200 + 12800) >> 8 = 125.
        result |= ((ca * uint32_t(256 - w) + cb * uint32_t(w)) >> 8) << shift;
    }
    return result;
}

bool BlendImageRects(MemoryImage& dest, MemoryImage& a, const Rect& rectA, MemoryImage& b, const Rect& rectB,
                     double weight)
{
    if (rectA.mWidth != rectB.mWidth || rectA.mHeight != rectB.mHeight || !InsideBits(a, rectA) ||
        !InsideBits(b, rectB))
        return false;
    const int w = int(std::clamp(weight, 0.0, 1.0) * 256);
    const uint32_t* bitsA = a.GetBits();
    const uint32_t* bitsB = b.GetBits();
    if (bitsA == nullptr || bitsB == nullptr)
        return false;
    // The result has its own buffer and reaches dest only after the last read, so dest may be a or
    // b itself.
    auto out = std::make_unique<uint32_t[]>(size_t(rectA.mWidth) * size_t(rectA.mHeight) + 1);
    for (int y = 0; y < rectA.mHeight; ++y) {
        const uint32_t* rowA = bitsA + size_t(rectA.mY + y) * size_t(a.GetBitsWidth()) + size_t(rectA.mX);
        const uint32_t* rowB = bitsB + size_t(rectB.mY + y) * size_t(b.GetBitsWidth()) + size_t(rectB.mX);
        uint32_t* rowOut = out.get() + size_t(y) * size_t(rectA.mWidth);
        for (int x = 0; x < rectA.mWidth; ++x)
            rowOut[x] = BlendColors(rowA[x], rowB[x], w);
    }
    dest.SetBits(std::move(out), rectA.mWidth, rectA.mHeight);
    return true;
}

} // namespace Kova

#pragma once
// The decoded form of an image file: what the format readers produce and the
// software image takes over.

#include <cstdint>
#include <memory>
#include <string>

namespace Kova::ImageLib {

/// Frees 32-bit pixel bits: those made with new[], and those the decoded-image
/// store handed out as a private mapping of what it kept.
void FreePixelBits(uint32_t* bits);

/// The deleter of owned pixel bits; a plain new[] array converts to it.
struct PixelBitsDelete {
    PixelBitsDelete() = default;
    PixelBitsDelete(std::default_delete<uint32_t[]> /*plain*/) {}
    void operator()(uint32_t* bits) const { FreePixelBits(bits); }
};

/// Owned 32-bit pixel bits, from new[] or from the decoded-image store.
using PixelBits = std::unique_ptr<uint32_t[], PixelBitsDelete>;

/// Bits of `Image::mFormatFlags`.
enum ImageFormatFlag : int {
    ImageFormat_Palettised = 1, ///< the file stores palette indices
    ImageFormat_Grey = 2        ///< the file stores grey samples
};

/// Tag for the constructor that leaves new pixels unset, for readers that
/// write every pixel anyway (a full-size image is megabytes to clear).
struct UnsetPixels {};

/// A decoded image: either 32-bit ARGB pixels (0xAARRGGBB) or 8-bit palette
/// indices with a 256-entry ARGB table, or neither (a size-only result).
/// Owned buffers are allocated with new[] (owned bits may also come from the
/// decoded-image store); a taker that clears the owns flag frees the indices
/// and table with delete[] and the bits with FreePixelBits. The bits hold width x height + 1 words, the spare
/// word being the software image's guard word.
class Image {
public:
    /// Empty image: no pixels, size 0.
    Image();
    /// Allocates owned, zero-filled indices plus table, or bits.
    Image(int width, int height, bool palettised);
    /// The same with the indices or bits left unset (the table is still zero).
    Image(int width, int height, bool palettised, UnsetPixels);
    /// Wraps a pixel buffer (null allowed for a size-only result).
    Image(uint32_t* bits, int width, int height, bool owns);
    /// Frees the owned buffers.
    virtual ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// Replaces the pixels by 32-bit bits; any palette form is freed.
    void SetBits(uint32_t* bits, int width, int height, bool owns);
    /// Replaces the pixels by palette indices; the bits are freed first.
    void SetIndices(uint8_t* indices, int width, int height, bool owns);
    /// Replaces the 256-entry table (the old one freed when owned).
    void SetColorTable(uint32_t* table, bool owns);
    /// Sets all 256 table entries to value.
    void FillColorTable(uint32_t value);
    /// Size at which the image is drawn when it differs from the pixel size.
    void SetLogicalSize(int width, int height);

    /// Forgets the bits without freeing them (the caller has taken them).
    void DetachBits();
    /// Forgets indices and table without freeing them.
    void DetachPalette();
    void FreeBits();
    void FreeColorIndices();
    void FreeColorTable();

    /// The 32-bit pixels, expanding a palettised image first; null when the
    /// image holds no pixels.
    uint32_t* GetBits();
    /// Turns a palettised image into 32-bit bits (table[index] per pixel).
    void ExpandPalette();
    /// Writes row y as ARGB words without changing the image's form.
    void CopyRowArgb(int y, uint32_t* out) const;
    /// True when the image holds bits or a palette with indices.
    bool HasPixels() const;
    bool IsPalettised() const { return mColorIndices != nullptr && mColorTable != nullptr; }

    /// Turns a grey image into a mask in colour: its blue channel becomes alpha.
    [[nodiscard]] bool MakeAlphaOnly(uint32_t color);
    /// Copies alphaImage's blue channel into this image's alpha; same size only.
    [[nodiscard]] bool MergeAlpha(const Image& alphaImage);
    /// Repeats alphaImage's blue channel as alpha over a grid of equal cells.
    [[nodiscard]] bool MergeAlphaGrid(const Image& alphaImage, int columns, int rows);

    uint32_t* mBits = nullptr;        ///< ARGB pixels, or null
    uint32_t* mColorTable = nullptr;  ///< 256 ARGB entries, or null
    uint8_t* mColorIndices = nullptr; ///< one index per pixel, or null
    int mHeight = 0;
    bool mOwnsBits = false;
    bool mOwnsColorIndices = false;
    bool mOwnsColorTable = false;
    int mLogicalHeight = 0; ///< 0 = drawn at the pixel size
    int mLogicalWidth = 0;
    int mWidth = 0;
    std::string mAlphaFileName; ///< file that supplied the alpha channel
    std::string mFileName;      ///< path of the file that was read
    int mFormatFlags = 0;       ///< ImageFormatFlag bits

private:
    void Allocate(bool palettised, bool zeroPixels);
    /// Blue byte of the alpha source's pixel i (bits or palette entry).
    static uint8_t AlphaSourceAt(const Image& alphaImage, int64_t i);
    /// The alpha source has a form MergeAlpha can read.
    static bool IsAlphaSourceUsable(const Image& alphaImage);
};

} // namespace Kova::ImageLib

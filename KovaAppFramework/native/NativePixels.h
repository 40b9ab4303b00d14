#pragma once

// Internal to the native blitters: row access to a locked native copy and
// the per-channel pixel arithmetic they share. All channel arithmetic is
// unsigned 32-bit; a 16-bit pixel is stored cut to its low 16 bits.

#include <cstdint>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/native/NativeImage.h"

namespace Kova {

// Rows of a locked native copy; the pitch is used in whole pixels.
class NativeRows {
public:
    explicit NativeRows(const NativeImage& image) : mBits(image.mNativeBits), mPitch(image.mNativePitch) {}
    template <class P> P* Row(int y) const
    {
        return reinterpret_cast<P*>(mBits) + size_t(y) * size_t(mPitch / int(sizeof(P)));
    }

private:
    uint8_t* mBits;
    int mPitch;
};

// The three channels of a format, for loops over them.
struct NativeChannels {
    NativeChannel c[3];
    explicit NativeChannels(const NativeFormat& f) : c{f.mRed, f.mGreen, f.mBlue} {}
    const NativeChannel& operator[](int i) const { return c[i]; }
};

// A colour channel (red, green, blue, alpha for 0-3) limited to 0-255.
inline uint32_t ColorChannel(const Color& color, int index)
{
    const int v = color[index];
    return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

inline bool IsWhiteColor(const Color& c)
{
    return c == Color(255, 255, 255, 255);
}

// Saturating add of one channel of two native pixels through its table.
inline uint32_t AddThroughTable(const NativeChannel& c, uint32_t amount, uint32_t d)
{
    return uint32_t(c.mAddTable[amount + ((d & c.mMask) >> c.mShift)]) << c.mShift;
}

// The additive white blend of two pixels of the 32-bit 8-8-8 layout, the
// three channels at once: each channel sum clamped to 255, exactly what the
// saturation tables give; the top byte comes out 0 as from the tables.
inline uint32_t AddSaturate888(uint32_t p, uint32_t d)
{
    uint32_t rb = (p & 0xFF00FF) + (d & 0xFF00FF);
    uint32_t g = (p & 0xFF00) + (d & 0xFF00);
    const uint32_t rbOver = rb & 0x1000100, gOver = g & 0x10000;
    rb = (rb | (rbOver - (rbOver >> 8))) & 0xFF00FF;
    g = (g | (gOver - (gOver >> 8))) & 0xFF00;
    return rb | g;
}

// The premultiplied blend of 32-bit pixels: p plus the destination's
// channels scaled by 256 - a, as one 32-bit sum (p keeps its top byte).
inline uint32_t PremulBlend32(uint32_t d, uint32_t p, uint32_t a)
{
    const uint32_t inv = 256 - a;
    return p + ((((d & 0xFF00FF) * inv) >> 8) & 0xFF00FF) + ((((d & 0xFF00) * inv) >> 8) & 0xFF00);
}

// Texel source of a MemoryImage: 32-bit words or palette entries through
// one index byte per pixel, over the logical width.
struct WordSource {
    const uint32_t* mWords = nullptr;
    const uint8_t* mIndices = nullptr;
    size_t mPitch = 0;
    uint32_t At(size_t index) const { return mIndices != nullptr ? mWords[mIndices[index]] : mWords[index]; }
    uint32_t At(int x, int y) const { return At(size_t(y) * mPitch + size_t(x)); }
};

// The premultiplied display-format words of a source (256 entries with
// indices for a palettised one).
inline WordSource PremultipliedSource(MemoryImage& src, const NativeFormat& format)
{
    const uint32_t* words = src.GetPremultiplied(format.ToDisplay());
    const bool palette = src.mColorTable && src.mColorIndices != nullptr;
    return WordSource{words, palette ? src.mColorIndices : nullptr, size_t(palette ? src.GetBitsWidth() : src.mWidth)};
}

// The ARGB words of a source (its colour table with indices when palettised).
inline WordSource ArgbSource(MemoryImage& src)
{
    if (src.mColorTable && src.mColorIndices != nullptr)
        return WordSource{src.mColorTable.get(), src.mColorIndices, size_t(src.GetBitsWidth())};
    return WordSource{src.GetBits(), nullptr, size_t(src.GetBitsWidth())};
}

// The part of a source rect that lies on the source's logical area and whose
// destination (from x, or mirrored leftwards from x + width - 1) lies on the
// destination; x, y and the rect are cut together. False when nothing is left.
bool ClipNativeBlit(const Rect& destArea, const Rect& srcArea, bool mirror, int& x, int& y, Rect& srcRect);

} // namespace Kova

/*
 * Supplies the inputs and the drawing target for comparing triangle fillers: pixel layouts,
 * fixed-point vertices, textures and a small destination surface. TestTexture holds one image both
 * directly and palettised, and Record exposes either form. Surface stores pixels at the
 * destination's own depth but reads them back as 32-bit words, so both depths are compared the
 * same way.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "KovaAppFramework/raster/RasterLayout.h"
#include "KovaAppFramework/raster/RasterTable.h"
#include "KovaAppFramework/raster/RasterTypes.h"

namespace Kova::RasterTest {

enum LayoutKind { Layout888 = 0, Layout565 = 1, Layout555 = 2 };

inline RasterPixelLayout MakeLayout(int kind)
{
    // Kinds other than the two 16-bit ones keep the default layout.
    RasterPixelLayout layout = RasterDefaultLayout();
    if (kind == Layout565)
        (void)RasterLayoutFromMasks(0xF800, 0x07E0, 0x001F, layout);
    else if (kind == Layout555)
        (void)RasterLayoutFromMasks(0x7C00, 0x03E0, 0x001F, layout);
    return layout;
}

// Destination format of a table index.
inline int DestOfIndex(int index)
{
    // Must keep the numbering of RefMode::FromIndex: index 100 gives (82 % 54) / 18 = 1 in both.
    if (index < 18)
        return index / 6;
    return ((index - 18) % 54) / 18;
}

inline RasterFixedVertex Fixed(int32_t x, int32_t y, int32_t u = 0, int32_t v = 0, uint32_t argb = 0)
{
    RasterFixedVertex f;
    f.mX = x;
    f.mY = y;
    f.mU = u;
    f.mV = v;
    // Each 8-bit channel lands in bits 16 to 23, the integer part of a 16.16 value: 0x80FF4020
    // gives mA 0x800000 and mB 0x200000.
    f.mA = int32_t((argb >> 8) & 0xFF0000u);
    f.mR = int32_t(argb & 0xFF0000u);
    f.mG = int32_t((argb << 8) & 0xFF0000u);
    f.mB = int32_t((argb << 16) & 0xFF0000u);
    return f;
}

// A destination of w x h pixels of 32 or 16 bits, kept in 32-bit words for
// comparison; Bits() gives the storage the fillers write.
class Surface {
public:
    Surface(int w, int h, bool wide, uint32_t fill) : mW(w), mH(h), mWide(wide)
    {
        // Only the vector for the chosen depth is filled; the other stays empty, so each access
        // has to choose by mWide.
        if (wide)
            mWords.assign(size_t(w) * h, fill);
        else
            mHalves.assign(size_t(w) * h, uint16_t(fill));
    }
    void* Bits() { return mWide ? static_cast<void*>(mWords.data()) : static_cast<void*>(mHalves.data()); }
    // In bytes, with no padding between rows.
    int32_t Pitch() const { return mW * (mWide ? 4 : 2); }
    uint32_t At(int x, int y) const { return mWide ? mWords[size_t(y) * mW + x] : mHalves[size_t(y) * mW + x]; }
    void Set(int x, int y, uint32_t v)
    {
        if (mWide)
            mWords[size_t(y) * mW + x] = v;
        else
            mHalves[size_t(y) * mW + x] = uint16_t(v);
    }
    std::vector<uint32_t> All() const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < mH; ++y)
            for (int x = 0; x < mW; ++x)
                out.push_back(At(x, y));
        return out;
    }
    int Width() const { return mW; }
    int Height() const { return mH; }

private:
    int mW, mH;
    bool mWide;
    std::vector<uint32_t> mWords;
    std::vector<uint16_t> mHalves;
};

// A texture as ARGB texels and, for the palettised twin, as indices into a
// table of its distinct colours (at most 256).
struct TestTexture {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mTexels;
    std::vector<uint8_t> mIndices;
    std::vector<uint32_t> mTable = std::vector<uint32_t>(256, 0);

    static TestTexture FromTexels(int w, int h, std::vector<uint32_t> texels)
    {
        TestTexture t;
        t.mWidth = w;
        t.mHeight = h;
        t.mTexels = std::move(texels);
        int used = 0;
        for (uint32_t texel : t.mTexels) {
            int k = 0;
            // The search stops at used, not in the zero-filled tail, so a texel of 0 also gets its
            // own entry: texels 5, 0, 5 give indices 0, 1, 0.
            while (k < used && t.mTable[k] != texel)
                ++k;
            if (k == used)
                t.mTable[used++] = texel;
            t.mIndices.push_back(uint8_t(k));
        }
        return t;
    }
    RasterTexture Record(bool palettised) const
    {
        RasterTexture r;
        // The record points into this texture's vectors, so the texture must outlive it and keep
        // them unchanged in size.
        r.mBits = palettised ? static_cast<const void*>(mIndices.data()) : mTexels.data();
        r.mColorTable = palettised ? mTable.data() : nullptr;
        r.mWidth = mWidth;
        r.mHeight = mHeight;
        r.mPixelCount = uint32_t(mWidth * mHeight);
        return r;
    }
};

} // namespace Kova::RasterTest

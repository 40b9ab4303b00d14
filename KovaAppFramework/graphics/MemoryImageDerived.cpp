// Derived pixel forms of MemoryImage: the premultiplied copy, run tables,
// palette conversion, dropping bits, purging and memory usage.
#include <algorithm>
#include <cstring>

#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

namespace {

// One premultiplied word: channels scaled by (a + 1) >> 8, reduced to the
// format's bit counts and moved to their shifts; alpha in the top byte.
uint32_t Premultiply(uint32_t pixel, const DisplayPixelFormat& f, int minAlpha16)
{
    uint32_t a = pixel >> 24;
    if (minAlpha16 > 0 && f.mBitsPerPixel == 16 && a < uint32_t(minAlpha16))
        return 0;
    auto channel = [&](int shiftIn, uint32_t mask, int count, int shift) {
        uint32_t c = (((pixel >> shiftIn) & 0xFF) * (a + 1)) >> 8;
        return ((c >> (8 - count)) << shift) & mask;
    };
    return (a << 24) | channel(16, f.mRedMask, f.mRedBits, f.mRedShift) |
           channel(8, f.mGreenMask, f.mGreenBits, f.mGreenShift) | channel(0, f.mBlueMask, f.mBlueBits, f.mBlueShift);
}

// Writes the run lengths of one row of classes: the pixels from each one to
// the end of its run, capped at 255.
template <class ClassOf> void WriteRunRow(uint8_t* out, int width, ClassOf classOf)
{
    int runEnd = width;
    for (int x = width - 1; x >= 0; --x) {
        if (x + 1 < width && classOf(x) != classOf(x + 1))
            runEnd = x + 1;
        out[x] = uint8_t(std::min(runEnd - x, 255));
    }
}

int AlphaClass(uint32_t pixel)
{
    uint32_t a = pixel >> 24;
    return a == 0 ? 0 : a == 255 ? 1 : 2;
}

} // namespace

uint32_t* MemoryImage::GetPremultiplied(const DisplayPixelFormat& format)
{
    if (mPremultiplied)
        return mPremultiplied.get();
    ScanTransparency();
    if (mColorTable) {
        mPremultiplied = std::make_unique<uint32_t[]>(256);
        for (int i = 0; i < 256; ++i)
            mPremultiplied[i] = Premultiply(mColorTable[i], format, mMinAlpha16);
        return mPremultiplied.get();
    }
    const uint32_t* bits = GetBits();
    size_t count = size_t(mWidth) * size_t(mHeight);
    size_t available = size_t(GetBitsWidth()) * size_t(GetBitsHeight());
    auto copy = std::make_unique<uint32_t[]>(count);
    for (size_t i = 0; i < count; ++i)
        copy[i] = i < available ? Premultiply(bits[i], format, mMinAlpha16) : 0;
    mPremultiplied = std::move(copy);
    return mPremultiplied.get();
}

// Builds one run table over the logical size, reading palette entries
// through the indices. Alpha classes come from the premultiplied copy when
// it exists; additive classes always do.
void MemoryImage::BuildRuns(std::unique_ptr<uint8_t[]>& table, bool additive, const DisplayPixelFormat& format)
{
    if (additive)
        GetPremultiplied(format);
    const uint32_t* words = mPremultiplied ? mPremultiplied.get() : mColorTable ? mColorTable.get() : GetBits();
    const uint8_t* indices = mColorTable ? mColorIndices : nullptr;
    size_t w = size_t(mWidth), pitch = indices || !mPremultiplied ? size_t(GetBitsWidth()) : w;
    auto runs = std::make_unique<uint8_t[]>(w * size_t(mHeight));
    for (size_t y = 0; y < size_t(mHeight); ++y) {
        auto classOf = [&](int x) {
            size_t at = y * pitch + size_t(x);
            uint32_t word = indices ? words[indices[at]] : words[at];
            return additive ? int((word & 0xFFFFFF) != 0) : AlphaClass(word);
        };
        WriteRunRow(&runs[y * w], int(w), classOf);
    }
    table = std::move(runs);
}

const uint8_t* MemoryImage::GetAlphaRuns()
{
    if (!mAlphaRuns)
        BuildRuns(mAlphaRuns, false, mApp->GetHost().GetPixelFormat());
    return mAlphaRuns.get();
}

namespace {

// The alphas of n pixels, from bits or through a palette, when each is white
// or fully clear; null otherwise.
std::unique_ptr<uint8_t[]> ReadWhiteAlpha(const uint32_t* bits, const uint32_t* table, const uint8_t* indices, size_t n)
{
    auto alpha = std::make_unique<uint8_t[]>(std::max<size_t>(n, 1));
    for (size_t i = 0; i < n; ++i) {
        const uint32_t pixel = table ? table[indices[i]] : bits[i];
        if (pixel >> 24 != 0 && (pixel & 0x00FFFFFFu) != 0x00FFFFFFu)
            return nullptr;
        alpha[i] = uint8_t(pixel >> 24);
    }
    return alpha;
}

} // namespace

const uint8_t* MemoryImage::GetWhiteAlpha()
{
    const bool palette = mColorTable && mColorIndices;
    constexpr size_t kPaletteBytes = 256 * sizeof(uint32_t);
    // A palette may be changed in place: what was read through it holds only while it is the same.
    const bool samePalette = palette ? mWhiteAlphaPalette &&
                                           std::memcmp(mWhiteAlphaPalette.get(), mColorTable.get(), kPaletteBytes) == 0
                                     : !mWhiteAlphaPalette;
    if (mWhiteAlphaScanned && samePalette)
        return mWhiteAlpha.get();
    mWhiteAlphaScanned = true;
    mWhiteAlphaPalette.reset();
    mWhiteAlpha.reset();
    const size_t n = size_t(GetBitsWidth()) * size_t(GetBitsHeight());
    if (palette) {
        mWhiteAlphaPalette = std::make_unique<uint32_t[]>(256);
        std::memcpy(mWhiteAlphaPalette.get(), mColorTable.get(), kPaletteBytes);
        mWhiteAlpha = ReadWhiteAlpha(nullptr, mColorTable.get(), mColorIndices, n);
    } else if (const uint32_t* bits = GetBits()) {
        mWhiteAlpha = ReadWhiteAlpha(bits, nullptr, nullptr, n);
    }
    return mWhiteAlpha.get();
}

const uint8_t* MemoryImage::GetAdditiveRuns(const DisplayPixelFormat& format)
{
    if (!mAdditiveRuns)
        BuildRuns(mAdditiveRuns, true, format);
    return mAdditiveRuns.get();
}

namespace {

// The colours of a paletted image in the order first met, found in one pass:
// a small open-addressed table stops at the 257th colour, where sorting every
// pixel of a true-colour picture cost more than its decoding.
class ColourSlots {
public:
    // The entry of colour, added when new; -1 once a 257th colour is met.
    int Find(uint32_t colour)
    {
        size_t at = Hash(colour);
        while (mEntry[at] != 0) {
            if (mTable[mEntry[at] - 1] == colour)
                return mEntry[at] - 1;
            at = (at + 1) & (kSlots - 1);
        }
        if (mUsed == 256)
            return -1;
        mTable[mUsed] = colour;
        mEntry[at] = uint16_t(++mUsed);
        return mUsed - 1;
    }
    std::unique_ptr<uint32_t[]> TakeTable()
    {
        auto table = std::make_unique<uint32_t[]>(256);
        std::copy(mTable, mTable + mUsed, table.get());
        return table;
    }

private:
    static constexpr size_t kSlots = 1024; // at most a quarter full
    static size_t Hash(uint32_t colour) { return size_t((colour * 0x9E3779B1u) >> 22); }
    uint32_t mTable[256] = {};
    uint16_t mEntry[kSlots] = {}; // entry + 1; 0 = free
    int mUsed = 0;
};

} // namespace

bool MemoryImage::ConvertToPalette()
{
    ScanTransparency();
    if (mColorTable)
        return true;
    const uint32_t* bits = GetBits();
    if (!bits)
        return false;
    size_t count = size_t(GetBitsWidth()) * size_t(GetBitsHeight());
    ColourSlots slots;
    auto indices = std::make_unique<uint8_t[]>(count);
    int entry = 0;
    for (size_t i = 0; i < count; ++i) {
        // Runs of one colour are common: the last entry is kept.
        if (i == 0 || bits[i] != bits[i - 1])
            entry = slots.Find(bits[i]);
        if (entry < 0) {
            mWantPalette = false;
            return false;
        }
        indices[i] = uint8_t(entry);
    }
    mBits.reset();
    mPremultiplied.reset();
    mColorIndices = indices.release();
    mOwnsColorIndices = true;
    mColorTable = slots.TakeTable();
    mWantPalette = true;
    return true;
}

void MemoryImage::PurgeBits()
{
    if (!mBitsPurgeable)
        return;
    mPurgeBits = true;
    GraphicsHost& host = mApp->GetHost();
    if (!host.Is3D()) {
        if (!mBits && !mColorIndices)
            return;
        GetPremultiplied(host.GetPixelFormat());
    } else if (!mTexture) {
        return;
    }
    mBits.reset();
    if (mTexture)
        DeletePalette();
}

void MemoryImage::FreeDerivedBuffers()
{
    if (!mBits && !mColorIndices)
        GetBits();
    FreeDerivedCaches();
}

void MemoryImage::ReleaseTextures()
{
    mApp->RemoveImageTexture(this);
}

void MemoryImage::FreeDerivedBuffersAndTextures()
{
    FreeDerivedBuffers();
    ReleaseTextures();
}

void MemoryImage::FreePremultiplied()
{
    if (!mBits) {
        if (!mColorTable && !mPremultiplied && !mTexture)
            return;
        if (!mColorIndices)
            GetBits();
    }
    mPremultiplied.reset();
    mAdditiveRuns.reset();
}

void MemoryImage::Restore()
{
    if (!HasData())
        return;
    if (mWantPalette)
        (void)ConvertToPalette();
    if (mPurgeBits)
        PurgeBits();
}

void MemoryImage::Purge()
{
    bool mayGo = mPurgePolicy != 0 && (mPurgePolicy != -1 || mLoadRequest);
    if (!mayGo && !mBits && !mColorTable)
        return;
    // The derived data goes without rebuilding bits from it first (the image
    // counts as holding bits meanwhile). An image in a texture group whose
    // texture lives on a shared page keeps that texture.
    FreeDerivedCaches();
    bool sharedTexture = mTextureGroup > 0 && mTexture && mTexture->GetByteCount() == 0;
    if (!sharedTexture)
        ReleaseTextures();
    if (mayGo) {
        mBits.reset();
        DeletePalette();
    }
    if (!mTexture) {
        mNeedsTransScan = true;
        ++mBitsChangedCount;
    }
}

int MemoryImage::GetMemoryUsage() const
{
    if (!mLive)
        return 0;
    int n = GetBitsWidth() * GetBitsHeight();
    int usage = 0;
    if (mBits)
        usage += 4 * n;
    if (mColorTable)
        usage += 1024;
    if (mColorIndices && mOwnsColorIndices)
        usage += n;
    if (mAlphaRuns)
        usage += n;
    if (mPremultiplied)
        usage += mColorTable ? 1024 : 4 * n;
    if (mAdditiveRuns)
        usage += n;
    if (mWhiteAlpha)
        usage += n;
    if (mTexture)
        usage += mTexture->GetByteCount();
    return usage;
}

} // namespace Kova

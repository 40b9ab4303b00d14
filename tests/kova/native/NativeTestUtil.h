#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/native/NativeImage.h"
#include "KovaAppFramework/render/SDLImage.h"

namespace KovaTest {

// A display layout under test.
struct NativeFormatCase {
    std::string mName;
    Kova::NativeFormat mFormat;
};

inline void PrintTo(const NativeFormatCase& c, std::ostream* os)
{
    *os << c.mName;
}

inline std::vector<NativeFormatCase> AllNativeFormats()
{
    return {{"Rgb32", Kova::NativeFormat()},
            {"Rgb565", Kova::NativeFormat::Rgb565()},
            {"Rgb555", Kova::NativeFormat::Rgb555()}};
}

// A native image whose copy is a plain buffer, counting the storage calls;
// its lock can be made to fail, and rows can carry padding.
class BufferNativeImage : public Kova::NativeImage {
public:
    std::vector<uint8_t> mStore;
    bool mHasStore = false;
    bool mFailLock = false;
    int mPadding = 0; // bytes after each row
    int mCreateCalls = 0;
    int mLockCalls = 0;
    int mUnlockCalls = 0;

    explicit BufferNativeImage(const Kova::NativeFormat& format) : NativeImage(&Kova::ImageRegistry::Get(), format) {}
    ~BufferNativeImage() override { FreeNativeData(); }

    int Pitch() const { return GetBitsWidth() * (mFormat.mRGBBits / 8) + mPadding; }
    bool CreateNativeData() override
    {
        ++mCreateCalls;
        mStore.assign(size_t(Pitch()) * size_t(GetBitsHeight()), 0);
        mHasStore = true;
        return true;
    }
    bool LockNativeData() override
    {
        ++mLockCalls;
        if (!mHasStore || mFailLock)
            return false;
        mNativeBits = mStore.data();
        mNativePitch = Pitch();
        return true;
    }
    bool UnlockNativeData() override
    {
        ++mUnlockCalls;
        return mHasStore;
    }
    bool HasNativeData() const override { return mHasStore; }
    void FreeNativeData() override
    {
        mStore.clear();
        mHasStore = false;
    }
    void BltNativeData(Kova::Image*, const Kova::Rect&, const Kova::Rect&) override {}
};

// Fills an image's ARGB bits with one value and rescans it.
template <class T> void FillBits(T& image, uint32_t argb)
{
    uint32_t* bits = image.GetBits();
    for (int i = 0; i < image.GetBitsWidth() * image.GetBitsHeight(); ++i)
        bits[i] = argb;
    image.MarkBitsChanged();
    image.ScanTransparency();
}

// An SDL-surface image of the format filled with an ARGB value.
inline std::unique_ptr<Kova::SDLImage> MakeSDLImage(const Kova::NativeFormat& format, int w, int h, uint32_t argb)
{
    auto image = std::make_unique<Kova::SDLImage>(&Kova::ImageRegistry::Get(), format, nullptr);
    image->Create(w, h);
    FillBits(*image, argb);
    return image;
}

inline std::unique_ptr<BufferNativeImage> MakeBufferImage(const Kova::NativeFormat& format, int w, int h, uint32_t argb)
{
    auto image = std::make_unique<BufferNativeImage>(format);
    image->Create(w, h);
    FillBits(*image, argb);
    return image;
}

// A software image from ARGB pixels row by row.
inline std::unique_ptr<Kova::MemoryImage> MakeSource(int w, int h, const std::vector<uint32_t>& pixels)
{
    auto image = std::make_unique<Kova::MemoryImage>();
    image->Create(w, h);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < w * h; ++i)
        bits[i] = pixels[size_t(i) % pixels.size()];
    image->MarkBitsChanged();
    image->ScanTransparency();
    return image;
}

// The raw native pixel at (x, y), the copy made from the bits when missing.
inline uint32_t NativeAt(Kova::NativeImage& image, int x, int y)
{
    if (!image.EnsureNativeData() || !image.Lock())
        return 0xDEADBEEF;
    const uint8_t* row = image.mNativeBits + size_t(y) * size_t(image.mNativePitch);
    uint32_t value = image.mFormat.mRGBBits == 32 ? reinterpret_cast<const uint32_t*>(row)[x]
                                                  : reinterpret_cast<const uint16_t*>(row)[x];
    image.Unlock();
    return value;
}

// Red, green and blue of a native pixel in the channels' own precision.
struct Rgb {
    uint32_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline Rgb Channels(const Kova::NativeFormat& f, uint32_t native)
{
    return Rgb{(native & f.mRed.mMask) >> f.mRed.mShift, (native & f.mGreen.mMask) >> f.mGreen.mShift,
               (native & f.mBlue.mMask) >> f.mBlue.mShift};
}

inline Rgb ChannelsAt(Kova::NativeImage& image, int x, int y)
{
    return Channels(image.mFormat, NativeAt(image, x, y));
}

// An 8-bit channel value cut to the channel's width.
inline uint32_t Cut(const Kova::NativeChannel& c, uint32_t value)
{
    return value >> (8 - c.mBits);
}

inline Rgb CutRgb(const Kova::NativeFormat& f, uint32_t r, uint32_t g, uint32_t b)
{
    return Rgb{Cut(f.mRed, r), Cut(f.mGreen, g), Cut(f.mBlue, b)};
}

// Installs a graphics host for the life of the object (the registry's is global).
class ScopedHost {
public:
    explicit ScopedHost(Kova::GraphicsHost* host) { Kova::ImageRegistry::Get().SetHost(host); }
    ~ScopedHost() { Kova::ImageRegistry::Get().SetHost(nullptr); }
};

class Host3D : public Kova::GraphicsHost {
public:
    bool Is3D() const override { return true; }
};

} // namespace KovaTest

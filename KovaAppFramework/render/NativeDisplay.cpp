/*
 * Keeps the display state that needs no window: the pixel format, its saturation tables and the
 * frame timing. Masks and shifts come first, channel widths are counted from them, and
 * BuildColorTables sizes the tables from those widths, so SetFormat32 has to run before it. The
 * texture and viewport calls are handed to the 3D interface and do nothing when there is none.
 */
#include "KovaAppFramework/render/NativeDisplay.h"

#include <algorithm>

namespace Kova {

namespace {
/// Table of 2^(bits+1) - 1 entries: entry i is min(i, 2^bits - 1).
std::vector<int> MakeAddTable(int bits)
{
    if (bits <= 0)
        return {};
    // For 8 bits top is 255 and the table has 511 entries, which covers the largest sum of two
    // channel values, 255 + 255 = 510.
    int top = (1 << bits) - 1;
    std::vector<int> table(static_cast<size_t>(2 * top + 1));
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = std::min(static_cast<int>(i), top);
    return table;
}
} // namespace

NativeDisplay::NativeDisplay(std::unique_ptr<DisplayHost> host) : mAppHost(std::move(host)) {}

NativeDisplay::~NativeDisplay() = default;

void NativeDisplay::SetViewport(int width, int height)
{
    if (mIs3D && mX3DInterface)
        mX3DInterface->SetViewport(width, height);
}

bool NativeDisplay::CanRenderScaled()
{
    return mIs3D && mX3DInterface && mX3DInterface->CanRenderSceneToTexture();
}

void NativeDisplay::RemoveImageTexture(MemoryImage* image)
{
    // Tests the interface rather than mIs3D, so an image's data can be dropped while 3D is off
    // too.
    if (mX3DInterface)
        mX3DInterface->RemoveImage(image);
}

void NativeDisplay::CreateImageTextures(MemoryImage& image)
{
    if (X3DInterfaceImpl* iface = Get3DInterface())
        (void)iface->CreateImageTextures(&image);
}

std::string NativeDisplay::ResultCodeName(int code)
{
    static const char* const kNames[] = {
        "RESULT_OK",
        "RESULT_FAIL",
        "RESULT_DD_CREATE_FAIL",
        "RESULT_SURFACE_FAIL",
        "RESULT_EXCLUSIVE_FAIL",
        "RESULT_DISPCHANGE_FAIL",
        "RESULT_INVALID_COLORDEPTH",
    };
    if (code >= 0 && code < static_cast<int>(std::size(kNames)))
        return kNames[code];
    if (code == RESULT_DISPLAY_SCALE_FAIL)
        return "RESULT_DISPLAY_SCALE_FAIL";
    return "RESULT_UNKNOWN";
}

int NativeDisplay::ChannelWidth(uint32_t mask, int shift)
{
    int width = 0;
    for (int i = 0; i < 32 && shift + i <= 31; ++i) {
        // A bit left anywhere at or above position i raises the width to i + 1, so the highest set
        // bit decides: mask 0xFF00 at shift 8 gives 8. The loop bound keeps the shift count at 31
        // or less, as shifting a 32-bit value by 32 is undefined.
        if ((mask >> (shift + i)) != 0)
            width = i + 1;
    }
    return width;
}

void NativeDisplay::BuildColorTables()
{
    mRedAddTable = MakeAddTable(mRedBits);
    mGreenAddTable = MakeAddTable(mGreenBits);
    mBlueAddTable = MakeAddTable(mBlueBits);
    // Judged before the clamp hides the real rate. The clamp also keeps the division below away
    // from zero: a rate of 0 becomes 60, giving 16 ms per frame.
    bool unreliable = mRefreshRate < 60 || mRefreshRate > 100;
    mRefreshRate = std::clamp(mRefreshRate, 60, 100);
    if (mAppHost)
        mAppHost->SetVSyncUnreliable(unreliable);
    mMillisPerFrame = 1000 / mRefreshRate;
}

bool NativeDisplay::PresentCoversMode() const
{
    return mPresentRect.mWidth == mModeWidth && mPresentRect.mHeight == mModeHeight;
}

void NativeDisplay::SetFormat32()
{
    mRGBBits = 32;
    mRedMask = 0xFF0000;
    mGreenMask = 0xFF00;
    mBlueMask = 0xFF;
    mRedShift = 16;
    mGreenShift = 8;
    mBlueShift = 0;
    mRedBits = ChannelWidth(mRedMask, mRedShift);
    mGreenBits = ChannelWidth(mGreenMask, mGreenShift);
    mBlueBits = ChannelWidth(mBlueMask, mBlueShift);
}

void NativeDisplay::SetDefaultPixelFormat()
{
    SetFormat32();
    BuildColorTables();
}

DisplayPixelFormat NativeDisplay::GetPixelFormat() const
{
    DisplayPixelFormat format;
    // Zero bits means that no format has been set yet; the caller then gets the
    // default-constructed one.
    if (mRGBBits == 0)
        return format;
    format.mBitsPerPixel = mRGBBits;
    format.mRedMask = mRedMask;
    format.mGreenMask = mGreenMask;
    format.mBlueMask = mBlueMask;
    format.mRedBits = mRedBits;
    format.mGreenBits = mGreenBits;
    format.mBlueBits = mBlueBits;
    format.mRedShift = mRedShift;
    format.mGreenShift = mGreenShift;
    format.mBlueShift = mBlueShift;
    return format;
}

} // namespace Kova

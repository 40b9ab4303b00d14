// The native copy's life: locking, making it from the ARGB bits, rebuilding
// the bits from it, purging and restoring, and the dispatch of fills and
// lines between the native copy and the ARGB bits.
#include "KovaAppFramework/native/NativeImage.h"

#include <algorithm>
#include <cmath>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/native/NativePixels.h"

namespace Kova {

NativeImage::NativeImage(ImageRegistry* app, const NativeFormat& format, NativeDisplay* display)
    : MemoryImage(app), mDisplay(display), mFormat(format)
{
}

NativeImage::~NativeImage() = default;

bool NativeImage::Is3DNow() const
{
    return mApp->GetHost().Is3D();
}

// In 3D mode a native copy that already exists is still drawn into, but a fill or line does not
// cause one to be made.
bool NativeImage::CanDrawNative() const
{
    return !mHasTrans && !mHasAlpha && (!Is3DNow() || HasNativeData());
}

// Locks nest: only the outermost call locks the data, and each success needs its own Unlock. A
// failed lock leaves the count at 0.
bool NativeImage::Lock()
{
    if (mLockCount > 0) {
        ++mLockCount;
        return true;
    }
    if (!LockNativeData())
        return false;
    mLockCount = 1;
    return true;
}

bool NativeImage::Unlock()
{
    // An Unlock without a matching Lock is ignored and reports success, so the count cannot go
    // negative.
    if (mLockCount <= 0)
        return true;
    if (--mLockCount == 0)
        (void)UnlockNativeData();
    return true;
}

// The caller must hold the lock and have mBits set. Alpha is lost here, which is why
// EnsureNativeData turns away images with transparency first.
void NativeImage::ConvertBitsToNative()
{
    const int w = GetBitsWidth(), h = GetBitsHeight();
    const uint32_t* bits = mBits.get();
    NativeRows rows(*this);
    for (int y = 0; y < h; ++y) {
        const uint32_t* from = bits + size_t(y) * size_t(w);
        if (mFormat.mRGBBits == 32) {
            uint32_t* to = rows.Row<uint32_t>(y);
            for (int x = 0; x < w; ++x)
                to[x] = mFormat.FromArgb(from[x]);
        } else {
            uint16_t* to = rows.Row<uint16_t>(y);
            for (int x = 0; x < w; ++x)
                to[x] = uint16_t(mFormat.FromArgb(from[x]));
        }
    }
}

bool NativeImage::EnsureNativeData()
{
    if (HasNativeData())
        return true;
    ScanTransparency();
    if (mHasAlpha || mHasTrans)
        return false;
    // Tells PurgeBits and Restore that they may rely on a native copy. It is set before creation,
    // so it stays set even if creation fails and a later call can try again.
    mNativeFromBits = true;
    // ConvertBitsToNative reads only mBits, so a paletted image asks for its ARGB bits first.
    if (mColorTable)
        GetBits();
    if (!CreateNativeData())
        return false;
    if (!Lock()) {
        // An unfilled copy must not stand in for the pixels later.
        FreeNativeData();
        return false;
    }
    // A newly created image may have no bits; its copy then stays as CreateNativeData left it.
    if (mBits)
        ConvertBitsToNative();
    Unlock();
    return true;
}

// Existing bits win, then the base class when there is no native copy, and only then are the bits
// rebuilt from the copy. The copy stays in place, so afterwards both hold the image. Rebuilt
// pixels have the display's precision: red 0xFF stored as 5-6-5 returns as 0xF8.
uint32_t* NativeImage::GetBits()
{
    if (mBits)
        return mBits.get();
    if (!HasNativeData())
        return MemoryImage::GetBits();
    if (!Lock())
        return nullptr;
    const int w = GetBitsWidth(), h = GetBitsHeight();
    const size_t count = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    // One word more than the pixels is allocated for the guard: a 4 x 3 image gets 13 words with
    // the guard at index 12. A negative size counts as 0 and leaves just the guard.
    auto bits = std::make_unique<uint32_t[]>(count + 1);
    bits[count] = kBitsGuardWord;
    NativeRows rows(*this);
    for (int y = 0; y < h; ++y) {
        uint32_t* to = bits.get() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            to[x] = mFormat.ToArgb(mFormat.mRGBBits == 32 ? rows.Row<uint32_t>(y)[x] : rows.Row<uint16_t>(y)[x]);
    }
    Unlock();
    mBits = std::move(bits);
    return mBits.get();
}

// The copy is freed directly and not through DropNativeData, which could first read the outdated
// pixels back into mBits. Create depends on this, since it has already cleared the bits and
// changed the size.
void NativeImage::MarkBitsChanged()
{
    MemoryImage::MarkBitsChanged();
    FreeNativeData();
}

// While a native copy exists the flags from the earlier scan stand, because native pixels carry no
// alpha to examine.
void NativeImage::ScanTransparency()
{
    if (!HasNativeData())
        MemoryImage::ScanTransparency();
}

void NativeImage::Create(int width, int height)
{
    mBits.reset();
    mWidth = width;
    mHeight = height;
    MarkBitsChanged();
    // The blank image is opaque black to the native copy; a scan of the
    // missing bits would call it transparent and refuse the copy.
    mHasTrans = false;
    mHasAlpha = false;
    mNeedsTransScan = false;
}

int NativeImage::GetMemoryUsage() const
{
    int usage = MemoryImage::GetMemoryUsage();
    // A 640 x 480 copy with 16-bit pixels adds 614400 bytes.
    if (HasNativeData())
        usage += GetBitsWidth() * GetBitsHeight() * (mFormat.mRGBBits / 8);
    return usage;
}

void NativeImage::DropNativeData()
{
    if (!HasNativeData())
        return;
    // When no palette, bits or texture remain, the native copy is the last holder of the pixels,
    // so they are read back before it is freed.
    if (!mColorTable && !mBits && !mTexture)
        GetBits();
    FreeNativeData();
}

// Runs after drawing into the native copy, when the other software forms still show the earlier
// pixels. GetBits rebuilds the ARGB bits from the copy when they are next needed.
void NativeImage::DropSoftwareCopies()
{
    // Without a native copy (it could not be made or locked) the software
    // copies are the only pixels: they stay.
    if (!HasNativeData())
        return;
    mBits.reset();
    mPremultiplied.reset();
    mAdditiveRuns.reset();
    mAlphaRuns.reset();
    DeletePalette();
}

void NativeImage::SetKeepSoftwareBlit(bool keep)
{
    if (keep == mKeepSoftwareBlit)
        return;
    mKeepSoftwareBlit = keep;
    // The bits are fetched while the native copy can still supply them.
    GetBits();
    DropNativeData();
}

void NativeImage::PurgeBits()
{
    if (mSurfaceNotOwned)
        return;
    mPurgeBits = true;
    // The scan has to happen before the pixels it reads are released.
    ScanTransparency();
    if (Is3DNow()) {
        if (HasNativeData()) {
            // DropNativeData would skip the read-back if a texture existed, so the bits are
            // requested explicitly before the base class purges.
            GetBits();
            DropNativeData();
        }
        MemoryImage::PurgeBits();
        return;
    }
    // Outside 3D the native copy takes over as the holder of the pixels, so bits and palette go
    // only once the copy is known to exist.
    if (mNativeFromBits && EnsureNativeData()) {
        mBits.reset();
        DeletePalette();
        return;
    }
    MemoryImage::PurgeBits();
}

void NativeImage::Restore()
{
    MemoryImage::Restore();
    // Failure is ignored here because native fills and lines call EnsureNativeData again before
    // they draw.
    if (mNativeFromBits && !Is3DNow())
        (void)EnsureNativeData();
}

void NativeImage::FreePremultiplied()
{
    if (mSurfaceNotOwned)
        return;
    MemoryImage::FreePremultiplied();
    DropNativeData();
}

void NativeImage::FreeDerivedBuffersAndTextures()
{
    if (mSurfaceNotOwned)
        return;
    // The base class goes first so that DropNativeData judges what is left by the state after that
    // release.
    MemoryImage::FreeDerivedBuffersAndTextures();
    DropNativeData();
}

bool NativeImage::ConvertToPalette()
{
    if (!MemoryImage::ConvertToPalette())
        return false;
    DropNativeData();
    return true;
}

// --- Drawing dispatch of fills and lines ---

void NativeImage::FillRectDispatch(const Rect& rect, const Color& color, int drawMode)
{
    ScanTransparency();
    if (drawMode == DrawMode_Normal)
        NativeFillRect(rect, color);
    else if (drawMode == DrawMode_Additive)
        NativeFillRectAdditive(rect, color);
    // This must follow the drawing: the fill may have just made the native copy, and it is filled
    // from the bits dropped here.
    DropSoftwareCopies();
}

void NativeImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (!CanDrawNative()) {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    FillRectDispatch(rect, color, drawMode);
}

// Horizontal and vertical lines are rectangle fills; true when the line was one.
bool NativeImage::AxisLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    // Both ends are included: x from 10 to 20 gives a width of 20 + 1 - 10 = 11 and a height of 1.
    // A single point also takes this branch, as a 1 x 1 rectangle.
    if (y1 == y2) {
        const int x = int(std::min(x1, x2));
        FillRectDispatch(Rect(x, int(y1), int(std::max(x1, x2)) + 1 - x, int(y2 - y1 + 1)), color, drawMode);
        return true;
    }
    if (x1 == x2) {
        const int y = int(std::min(y1, y2));
        FillRectDispatch(Rect(int(x1), y, 1, int(std::max(y1, y2)) + 1 - y), color, drawMode);
        return true;
    }
    return false;
}

void NativeImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!CanDrawNative()) {
        MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    // AxisLine has then already drawn and dropped the software copies; going on would blend a
    // translucent colour twice.
    if (AxisLine(x1, y1, x2, y2, color, drawMode))
        return;
    ScanTransparency();
    if (drawMode == DrawMode_Normal)
        NativeDrawLine(x1, y1, x2, y2, color);
    else if (drawMode == DrawMode_Additive)
        NativeDrawLineAdditive(x1, y1, x2, y2, color);
    DropSoftwareCopies();
}

void NativeImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!CanDrawNative()) {
        MemoryImage::DrawLineAA(x1, y1, x2, y2, color, drawMode);
        return;
    }
    // Axis-aligned lines get no smoothing even at fractional positions: a horizontal line at y =
    // 3.5 fills row 3 alone.
    if (AxisLine(x1, y1, x2, y2, color, drawMode))
        return;
    ScanTransparency();
    if (drawMode == DrawMode_Normal)
        NativeDrawLineAA(x1, y1, x2, y2, color);
    else if (drawMode == DrawMode_Additive)
        NativeDrawLineAAAdditive(x1, y1, x2, y2, color);
    DropSoftwareCopies();
}

} // namespace Kova

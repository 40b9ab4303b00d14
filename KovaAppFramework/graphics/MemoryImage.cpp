/*
 * Holds an image's pixels in whichever form is at hand (32-bit words, palette indices, a
 * premultiplied copy or a texture) and converts to 32-bit words when GetBits asks. Setters that
 * replace pixels end in MarkBitsChanged, which drops derived caches and the load request and asks
 * for a new transparency scan. An image without data can be loaded again through its kept request
 * by EnsureBitsLoaded. A separate bits size of 0 means that the stored pixels have the logical
 * size; SetLogicalSize and ReloadSize set it when the two part.
 */
#include "KovaAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstring>

#include "KovaAppFramework/graphics/AlphaScan.h"
#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"

namespace Kova {

namespace {

// Allocates one word more than the pixels need and puts the guard word there. Negative sizes count
// as 0, which still leaves room for the guard, and the pixels start as zeros.
std::unique_ptr<uint32_t[]> AllocBits(int width, int height)
{
    size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    auto bits = std::make_unique<uint32_t[]>(count + 1);
    bits[count] = kBitsGuardWord;
    return bits;
}

template <class T> std::unique_ptr<T[]> CloneArray(const T* from, size_t count)
{
    if (!from)
        return nullptr;
    auto copy = std::make_unique<T[]>(count);
    std::memcpy(copy.get(), from, count * sizeof(T));
    return copy;
}

int CurrentFrame()
{
    return gFrameNumber.load(std::memory_order_relaxed);
}

} // namespace

MemoryImage::MemoryImage() : MemoryImage(&ImageRegistry::Get()) {}

MemoryImage::MemoryImage(ImageRegistry* app) : mApp(app)
{
    Register();
}

// Registers last, so a registry pass on another thread cannot reach the copy before its pixels are
// in place.
MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), mBitsChangedCount(other.mBitsChangedCount), mBitsWidth(other.mBitsWidth),
      mBitsHeight(other.mBitsHeight), mFlags(other.mFlags), mHasTrans(other.mHasTrans), mHasAlpha(other.mHasAlpha),
      mBlitHint(other.mBlitHint), mPurgeBits(other.mPurgeBits), mBitsPurgeable(other.mBitsPurgeable),
      mPurgePolicy(other.mPurgePolicy), mWantPalette(other.mWantPalette), mMinAlpha16(other.mMinAlpha16),
      mNeedsTransScan(other.mNeedsTransScan), mApp(other.mApp)
{
    CopyPixelData(const_cast<MemoryImage&>(other));
    Register();
}

void MemoryImage::Register()
{
    mLive = true;
    mApp->AddMemoryImage(this);
}

// Deep copy of another image's pixel forms. A source that holds neither
// bits nor a palette gets bits built for the copy and dropped again.
void MemoryImage::CopyPixelData(MemoryImage& from)
{
    // Building bits changes the source for a moment, which is why the copy constructor casts its
    // const away.
    bool built = !from.mBits && !from.mColorTable;
    if (built)
        from.GetBits();
    size_t bitsCount = size_t(from.GetBitsWidth()) * size_t(from.GetBitsHeight());
    size_t logicalCount = size_t(from.mWidth) * size_t(from.mHeight);
    // The extra word carries the guard along with the pixels.
    mBits = CloneArray(from.mBits.get(), from.mBits ? bitsCount + 1 : 0);
    mColorTable = CloneArray(from.mColorTable.get(), 256);
    if (from.mColorIndices) {
        mColorIndices = new uint8_t[bitsCount];
        std::memcpy(mColorIndices, from.mColorIndices, bitsCount);
        mOwnsColorIndices = true;
    }
    // With a palette the premultiplied copy has one entry per colour; without one it has an entry
    // per logical pixel.
    mPremultiplied = CloneArray(from.mPremultiplied.get(), from.mColorTable ? 256 : logicalCount);
    mAlphaRuns = CloneArray(from.mAlphaRuns.get(), logicalCount);
    mAdditiveRuns = CloneArray(from.mAdditiveRuns.get(), logicalCount);
    if (from.mLoadRequest)
        mLoadRequest = from.mLoadRequest->Clone();
    if (built)
        from.mBits.reset();
}

MemoryImage::~MemoryImage()
{
    // Leaves the registry first: the call waits for the lock, so no pass meets the image while its
    // buffers are being freed.
    mApp->RemoveMemoryImage(this);
    DeletePalette();
    mLive = false;
}

void MemoryImage::DeletePalette()
{
    // Borrowed indices, as CloneSharingIndices hands out, belong to the source image and must not
    // be freed here.
    if (mOwnsColorIndices)
        delete[] mColorIndices;
    mColorIndices = nullptr;
    mColorTable.reset();
    mOwnsColorIndices = true;
}

// Names the forms GetBits can rebuild pixels from; the alpha runs and white-alpha caches do not
// count.
bool MemoryImage::HasData() const
{
    return mBits || mColorTable || mPremultiplied || mTexture;
}

void MemoryImage::FreeDerivedCaches()
{
    mPremultiplied.reset();
    mAlphaRuns.reset();
    mAdditiveRuns.reset();
    mWhiteAlpha.reset();
    mWhiteAlphaPalette.reset();
    mWhiteAlphaScanned = false;
}

// Code that writes into the buffer from GetBits must call this afterwards, as Clear does, or the
// caches keep showing the old pixels. The load request goes too, because reloading the file would
// undo the change.
void MemoryImage::MarkBitsChanged()
{
    mNeedsTransScan = true;
    ++mBitsChangedCount;
    mLastUsedFrame = CurrentFrame();
    FreeDerivedCaches();
    mLoadRequest.reset();
}

// Takes over the buffer, which needs room for one word past the stored pixels, since the guard
// word is written there.
void MemoryImage::SetBits(ImageLib::PixelBits bits, int width, int height)
{
    DeletePalette();
    mBits = std::move(bits);
    mWidth = width;
    mHeight = height;
    if (mBits)
        mBits[size_t(GetBitsWidth()) * size_t(GetBitsHeight())] = kBitsGuardWord;
    MarkBitsChanged();
}

// Takes ownership of both arrays. The colour table must have 256 entries, because scanning and
// copying read them all. Old bits are dropped, as GetBits would otherwise return them before
// looking at the palette.
void MemoryImage::SetIndexedBits(std::unique_ptr<uint8_t[]> indices, int width, int height,
                                 std::unique_ptr<uint32_t[]> colorTable)
{
    DeletePalette();
    mBits.reset();
    mColorIndices = indices.release();
    mOwnsColorIndices = true;
    mColorTable = std::move(colorTable);
    mWidth = width;
    mHeight = height;
    MarkBitsChanged();
}

void MemoryImage::CopyBits(const uint32_t* bits, int width, int height, bool scan)
{
    // Copying the image's own buffer onto itself is a no-op and does not count as a change.
    if (bits == mBits.get())
        return;
    DeletePalette();
    if (!mBits || width != mWidth || height != mHeight) {
        mWidth = width;
        mHeight = height;
        // The new buffer has the logical size, so no separate bits size applies.
        mBitsWidth = mBitsHeight = 0;
        mBits = AllocBits(width, height);
    }
    size_t count = size_t(width) * size_t(height);
    std::memcpy(mBits.get(), bits, count * sizeof(uint32_t));
    mBits[count] = kBitsGuardWord;
    MarkBitsChanged();
    // Has to follow MarkBitsChanged, which sets mNeedsTransScan; without that flag
    // ScanTransparency returns at once.
    if (scan)
        ScanTransparency();
}

void MemoryImage::Create(int width, int height)
{
    mBits.reset();
    mWidth = width;
    mHeight = height;
    // Both flags stay on as the cautious answer until a scan has looked at real pixels.
    mHasTrans = true;
    mHasAlpha = true;
    MarkBitsChanged();
}

void MemoryImage::Clear()
{
    uint32_t* bits = GetBits();
    std::fill_n(bits, size_t(mWidth) * size_t(mHeight), 0u);
    MarkBitsChanged();
}

// Consumes the palette: once the words are written, the indices and colour table are released and
// the caller's buffer takes their place.
void MemoryImage::ExpandPalette(uint32_t* bits)
{
    size_t count = size_t(GetBitsWidth()) * size_t(GetBitsHeight());
    for (size_t i = 0; i < count; ++i)
        bits[i] = mColorTable[mColorIndices[i]];
    DeletePalette();
    // This copy was indexed by palette colour, so it has no meaning once the palette is gone.
    mPremultiplied.reset();
}

// Undoes the premultiplied copy with the display's pixel format.
void MemoryImage::UnpremultiplyInto(uint32_t* bits)
{
    DisplayPixelFormat f = mApp->GetHost().GetPixelFormat();
    const uint32_t masks[3] = {f.mRedMask, f.mGreenMask, f.mBlueMask};
    const int counts[3] = {f.mRedBits, f.mGreenBits, f.mBlueBits};
    const int shifts[3] = {f.mRedShift, f.mGreenShift, f.mBlueShift};
    size_t count = size_t(mWidth) * size_t(mHeight);
    size_t bitsCount = size_t(GetBitsWidth()) * size_t(GetBitsHeight());
    // The smaller count keeps both the read and the write in bounds; pixels past it stay zero from
    // the allocation.
    for (size_t i = 0; i < std::min(count, bitsCount); ++i) {
        uint32_t word = mPremultiplied[i];
        uint32_t a = word >> 24;
        uint32_t pixel = a << 24;
        for (int c = 0; c < 3; ++c) {
            // Dividing by a + 1 reverses the alpha scaling and cannot divide by zero. With 8-bit
            // channels and alpha 127, a stored 100 becomes 100 * 256 / 128 = 200. The final shift
            // widens shorter channels to 8 bits, so a 5-bit 31 becomes 248.
            uint64_t value = ((uint64_t(masks[c] & word) * 256 / (a + 1)) & masks[c]) * 256;
            pixel |= uint32_t(value >> (shifts[c] + counts[c])) << (16 - 8 * c);
        }
        bits[i] = pixel;
    }
}

// Does not return null: it tries existing bits, a load from the request, the palette, the
// premultiplied copy and a texture read, in that order, and falls back to zeroed pixels.
uint32_t* MemoryImage::GetBits()
{
    if (mBits)
        return mBits.get();
    if (!mColorTable && !mPremultiplied && !mTexture) {
        if (EnsureBitsLoaded(false) && mBits)
            return mBits.get();
    }
    // Read after the load attempt, because loading can change the size.
    int w = GetBitsWidth(), h = GetBitsHeight();
    auto bits = AllocBits(w, h);
    if (mColorTable && mColorIndices)
        ExpandPalette(bits.get());
    else if (mPremultiplied)
        UnpremultiplyInto(bits.get());
    else if (mTexture && mApp->GetHost().Is3D() && mApp->GetHost().ReadTextureBits(*this, bits.get()))
        ;
    else
        std::fill_n(bits.get(), size_t(w) * size_t(h), 0u);
    mBits = std::move(bits);
    return mBits.get();
}

// Returns true at once if some pixel form is present. A failed load keeps the request, so a later
// call can try again.
bool MemoryImage::EnsureBitsLoaded(bool restore)
{
    if (HasData())
        return true;
    if (!mLoadRequest)
        return false;
    // Loading replaces the kept request; set it aside so it survives.
    std::unique_ptr<ImageLoadSource> request = std::move(mLoadRequest);
    bool loaded = request->LoadInto(*this);
    mLoadRequest = std::move(request);
    if (!loaded)
        return false;
    mLastUsedFrame = CurrentFrame();
    if (restore)
        Restore();
    mApp->GetHost().ResetFrameTiming();
    return true;
}

bool MemoryImage::ReloadSize()
{
    std::string fileName;
    int width = 0, height = 0;
    if (!mLoadRequest || !mLoadRequest->ReadSize(fileName, width, height) || fileName == mFilePath)
        return false;
    // Taken before the purge and the new size, since pixels that survive the purge still have
    // these dimensions.
    const int oldBitsWidth = GetBitsWidth(), oldBitsHeight = GetBitsHeight();
    if (HasData())
        Purge();
    mFilePath = fileName;
    mBitsWidth = mBitsHeight = 0;
    mWidth = width;
    mHeight = height;
    // An image that may not be purged keeps its pixels: they keep their own
    // size as the bits size, so nothing reads them at the new size.
    if ((mBits || mColorIndices) && (oldBitsWidth != width || oldBitsHeight != height)) {
        mBitsWidth = oldBitsWidth;
        mBitsHeight = oldBitsHeight;
    }
    return true;
}

void MemoryImage::ScanBits()
{
    const size_t count = size_t(GetBitsWidth()) * size_t(GetBitsHeight());
    const AlphaKinds kinds = ScanAlphaKinds(mBits.get(), count);
    mHasTrans = kinds.mTransparent;
    mHasAlpha = kinds.mPartial;
}

// Every entry counts, used or not: spare transparent entries mark the image.
void MemoryImage::ScanPalette()
{
    // Alpha 0 sets one flag and alpha 1 to 254 the other; fully opaque entries set neither.
    mHasTrans = mHasAlpha = false;
    for (int i = 0; i < 256; ++i) {
        uint32_t a = mColorTable[i] >> 24;
        if (a == 0)
            mHasTrans = true;
        else if (a != 255)
            mHasAlpha = true;
    }
}

void MemoryImage::ScanTransparency()
{
    if (!mNeedsTransScan)
        return;
    if (!HasData())
        (void)EnsureBitsLoaded(true);
    // Tested after the load, so flags fixed while loading are respected as well.
    if (mTransFlagsSet)
        return;
    if (mBits)
        ScanBits();
    else if (mColorTable)
        ScanPalette();
    else {
        // Only a premultiplied copy, a texture or nothing is left here, so the image is taken as
        // having transparent pixels but no partial alpha.
        mHasTrans = true;
        mHasAlpha = false;
    }
    mNeedsTransScan = false;
}

// Fixes the flags by hand: while mTransFlagsSet is on, ScanTransparency does not overwrite them.
void MemoryImage::SetTransparencyFlags(bool hasTrans, bool hasAlpha)
{
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
    mTransFlagsSet = true;
}

void MemoryImage::SetBlitHint(bool on)
{
    mBlitHint = on;
}

void MemoryImage::Prepare(bool createTextures)
{
    // Scanning comes first so that the host finds current transparency flags when it creates the
    // textures.
    ScanTransparency();
    if (createTextures)
        mApp->GetHost().CreateImageTextures(*this);
}

// Copies everything but the indices, which both images then use. The source stays the owner, so it
// must keep its palette for as long as the copy uses it.
std::unique_ptr<MemoryImage> MemoryImage::CloneSharingIndices()
{
    if (!mColorIndices)
        return nullptr;
    uint8_t* indices = mColorIndices;
    // Hidden during the copy so that the copy constructor does not duplicate the array.
    mColorIndices = nullptr;
    auto copy = std::make_unique<MemoryImage>(*this);
    mColorIndices = indices;
    copy->mColorIndices = indices;
    copy->mOwnsColorIndices = false;
    return copy;
}

void MemoryImage::SetLogicalSize(int width, int height)
{
    // Only the first resize records the bits size: a 100x50 image set to 200x100 and then 300x150
    // still has 100x50 stored pixels.
    if (mBitsWidth == 0) {
        if (width == mWidth && height == mHeight)
            return;
        mBitsWidth = mWidth;
        mBitsHeight = mHeight;
    }
    mWidth = width;
    mHeight = height;
}

Point MemoryImage::MapLogicalPoint(const Point& p) const
{
    if (mBitsWidth == 0 || mWidth == 0 || mHeight == 0)
        return p;
    // Adding 0.5 before truncating rounds to the nearest pixel: with 100 stored columns shown as
    // 200, x = 51 gives 25.5 + 0.5 = 26.
    return Point(int(float(p.mX) * float(mBitsWidth) / float(mWidth) + 0.5f),
                 int(float(p.mY) * float(mBitsHeight) / float(mHeight) + 0.5f));
}

namespace {

// Scales a rectangle's edges from one size to another, capping the far
// edges at the target size.
Rect ScaleRect(const Rect& r, int fromW, int fromH, int toW, int toH)
{
    if (fromW == 0 || fromH == 0)
        return r;
    auto sx = [&](int v) { return int(float(v) * float(toW) / float(fromW) + 0.5f); };
    auto sy = [&](int v) { return int(float(v) * float(toH) / float(fromH) + 0.5f); };
    // Scaling edges instead of widths lets neighbouring rectangles meet without gaps: 3 columns
    // stretched to 10 get edges 0, 3, 7 and 10.
    int left = sx(r.mX), top = sy(r.mY);
    int right = std::min(sx(r.mX + r.mWidth), toW), bottom = std::min(sy(r.mY + r.mHeight), toH);
    return Rect(left, top, right - left, bottom - top);
}

} // namespace

Rect MemoryImage::BitsToLogicalRect(const Rect& r) const
{
    return mBitsWidth == 0 ? r : ScaleRect(r, mBitsWidth, mBitsHeight, mWidth, mHeight);
}

void MemoryImage::SetTextureGroup(int group)
{
    // Releases the textures while the old group is still recorded; setting the same group again
    // keeps them.
    if (group != mTextureGroup && mTexture)
        ReleaseTextures();
    mTextureGroup = group;
}

} // namespace Kova

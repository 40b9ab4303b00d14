// Texture pieces of an image: their sizes under the device limits, their
// creation and upload, and the conversion of pixels into texels.
#include "KovaAppFramework/render/X3DTextureData.h"

#include <algorithm>
#include <cstring>

#include "KovaAppFramework/render/X3DInterfaceImpl.h"

namespace Kova {

// Cuts an image into a row-major grid of device textures and keeps their texels in step with the
// image's bits. CheckTextures compares size, format, change count and flags with the last upload
// and calls CreateTextures only when something differs. CreateTextures picks a texel format, has
// CreatePieces lay out a new grid when the old one no longer fits, and then fills the pieces one
// by one. The limits below steer the piece sizes, so they must be set before a grid is built.
// GetTexture and GetTextureF find pieces for drawing and rely on the grid CreatePieces laid out.
int gMinTextureWidth = 64;
int gMinTextureHeight = 64;
int gMaxTextureWidth = 64;
int gMaxTextureHeight = 64;
int gMaxTextureAspectRatio = 1;
bool gTexturePow2Required = true;
bool gNonPow2Textures = false;
int gTextureFormats = 0;

int BytesPerTexel(TexturePixelFormat format)
{
    switch (format) {
    case PixelFormat_A8R8G8B8:
        return 4;
    case PixelFormat_A4R4G4B4:
    case PixelFormat_R5G6B5:
        return 2;
    case PixelFormat_Palette8:
        return 1;
    default:
        return 0;
    }
}

// Gives 1 for n of 1 or less. n must not exceed 2^30, the largest power of two an int holds, or
// the shift overflows before the loop can end.
int NextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

int ReduceTextureWaste(int n)
{
    int p = NextPowerOfTwo(n);
    if (p - n < 64)
        return p;
    // Halves p until the remainder fits its own power of two closely. For n = 300, 512 wastes 212
    // texels; at 256 the remainder 44 needs 64 and wastes 20, so 256 is returned. At p = 64 the
    // waste is at most 63, so the loop ends there at the latest.
    while (p > 64) {
        p /= 2;
        int r = n % p;
        int q = r == 0 ? 1 : NextPowerOfTwo(r);
        if (q - r < 64)
            break;
    }
    return p;
}

namespace {

int PickSize(int n, int maximum, bool exactPow2, bool pow2, bool minSubdivide)
{
    if (!pow2)
        return std::min(n, maximum);
    // The maximum is returned unrounded, so it has to be a power of two itself when pow2 is set.
    if (n >= maximum)
        return maximum;
    // exactPow2 is passed for the leftover column and row. They are not subdivided again, so they
    // must cover all of n, which ReduceTextureWaste does not promise.
    return (exactPow2 || minSubdivide) ? NextPowerOfTwo(n) : ReduceTextureWaste(n);
}

} // namespace

void ChooseTextureSize(int* width, int* height, bool exactPow2, bool pow2, int imageFlags)
{
    // This fixed size skips the device limits and the aspect ratio below.
    if (imageFlags & ImageFlag_Use64By64) {
        *width = *height = 64;
        return;
    }
    bool minSubdivide = (imageFlags & ImageFlag_MinSubdivide) != 0;
    int w = PickSize(*width, gMaxTextureWidth, exactPow2, pow2, minSubdivide);
    int h = PickSize(*height, gMaxTextureHeight, exactPow2, pow2, minSubdivide);
    w = std::max(w, gMinTextureWidth);
    h = std::max(h, gMinTextureHeight);
    // Only the shorter side grows, so the image part still fits. With a ratio of 1, 256 x 64
    // becomes 256 x 128 and then 256 x 256.
    if (w > h) {
        while (w > gMaxTextureAspectRatio * h)
            h *= 2;
    } else if (h > w) {
        while (h > gMaxTextureAspectRatio * w)
            w *= 2;
    }
    *width = w;
    *height = h;
}

void ClampTextureLimits()
{
    gMaxTextureWidth = std::min(gMaxTextureWidth, 1024);
    gMaxTextureHeight = std::min(gMaxTextureHeight, 1024);
    // Without powers of two a zero image side stays 0 in PickSize. A minimum of 1 lifts it, so the
    // doubling in ChooseTextureSize can end and CreatePieces does not divide by zero.
    if (gMinTextureWidth <= 0)
        gMinTextureWidth = 1;
    if (gMinTextureHeight <= 0)
        gMinTextureHeight = 1;
}

// ---- Pieces ---------------------------------------------------------------

void X3DTextureDataPiece::UploadFromImage(X3DInterfaceImpl* iface, MemoryImage* image, int x, int y, int width,
                                          int height, TexturePixelFormat format)
{
    int pitch = 0;
    // The rectangle is relative to the piece, while x and y are positions in the image.
    Rect rect(0, 0, width, height);
    void* buffer = LockForWrite(iface, &pitch, rect, 2);
    // A null buffer leaves the piece as it was, and neither UnlockWrite nor UploadDone runs.
    if (!buffer)
        return;
    ConvertPieceFromImage(image, x, y, width, height, format, buffer, pitch);
    UnlockWrite(iface, rect, 2);
    UploadDone(iface, image);
}

namespace {

// Keeps the top bits of each channel without rounding: 0xFF8040C0 becomes 0xF84C as A4R4G4B4 and
// 0x8218 as R5G6B5, which drops alpha. Any other format gets the value unchanged.
uint32_t ConvertTexel(uint32_t c, TexturePixelFormat format)
{
    switch (format) {
    case PixelFormat_A4R4G4B4:
        return ((c >> 16) & 0xF000) | ((c >> 12) & 0x0F00) | ((c >> 8) & 0x00F0) | ((c >> 4) & 0x000F);
    case PixelFormat_R5G6B5:
        return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
    default:
        return c;
    }
}

void StoreTexel(uint8_t* row, int i, uint32_t value, int bytes)
{
    if (bytes == 4)
        reinterpret_cast<uint32_t*>(row)[i] = value;
    else if (bytes == 2)
        reinterpret_cast<uint16_t*>(row)[i] = uint16_t(value);
    else
        row[i] = uint8_t(value);
}

} // namespace

void ConvertPieceFromImage(MemoryImage* image, int x, int y, int width, int height, TexturePixelFormat format,
                           void* buffer, int pitch)
{
    int bw = image->GetBitsWidth(), bh = image->GetBitsHeight();
    // Only texels that exist in the image are read. A piece 128 wide at x = 0 of an image 100 wide
    // gets n = 100.
    int n = std::min(width, bw - x), m = std::min(height, bh - y);
    if (n <= 0 || m <= 0)
        return;
    bool indexed = image->mColorTable && image->mColorIndices;
    // An indexed image is read through its color table, so GetBits is not called for it.
    const uint32_t* bits = indexed ? nullptr : image->GetBits();
    const uint32_t* table = image->mColorTable.get();
    int bytes = BytesPerTexel(format);
    bool extraColumn = bw - x < width, extraRow = bh - y < height;
    auto* out = static_cast<uint8_t*>(buffer);
    for (int r = 0; r < m; ++r) {
        uint8_t* row = out + size_t(r) * size_t(pitch);
        // src counts texels in the image's bits, while pitch counts bytes and may be larger than a
        // row of the piece.
        size_t src = size_t(y + r) * size_t(bw) + size_t(x);
        for (int c = 0; c < n; ++c) {
            uint32_t value;
            if (format == PixelFormat_Palette8)
                value = image->mColorIndices[src + size_t(c)];
            else
                value = ConvertTexel(indexed ? table[image->mColorIndices[src + size_t(c)]] : bits[src + size_t(c)],
                                     format);
            StoreTexel(row, c, value, bytes);
        }
        // With n = 100, column 100 repeats column 99. A linear filter at the image's edge also
        // reads the texel beyond it, which would otherwise hold whatever was in the buffer.
        if (extraColumn)
            std::memcpy(row + size_t(n) * size_t(bytes), row + size_t(n - 1) * size_t(bytes), size_t(bytes));
    }
    if (extraRow) {
        // Takes in the repeated column as well, so the corner texel is filled too.
        size_t rowBytes = size_t(n + (extraColumn ? 1 : 0)) * size_t(bytes);
        std::memcpy(out + size_t(m) * size_t(pitch), out + size_t(m - 1) * size_t(pitch), rowBytes);
    }
}

// ---- Texture data ---------------------------------------------------------

X3DTextureData::~X3DTextureData()
{
    // Does not go through ReleasePieces: in a destructor the call would not reach an override, so
    // a derived class has to give back its own resources in its own destructor.
    mPaletteTexture.Reset();
    mPieces.clear();
}

void X3DTextureData::ReleasePieces()
{
    mPieces.clear();
    mTexMemSize = 0;
    mPaletteTexture.Reset();
}

void X3DTextureData::CreatePieces(X3DInterfaceImpl* iface, MemoryImage* image)
{
    int W = image->GetBitsWidth(), H = image->GetBitsHeight();
    bool pow2 = true;
    // Other sizes than powers of two need both the device's consent and the switch, and an image
    // can still ask for powers of two by flag.
    if (!gTexturePow2Required && gNonPow2Textures)
        pow2 = (mImageFlags & ImageFlag_Pow2) != 0;
    mPieceWidth = W;
    mPieceHeight = H;
    ChooseTextureSize(&mPieceWidth, &mPieceHeight, false, pow2, mImageFlags);
    int cw = mPieceWidth, ch = mPieceHeight, rw = mPieceWidth, rh = mPieceHeight;
    // The last column is sized to its remainder. With wide limits, a 300 x 200 image gets 256 x
    // 256 base pieces; 300 % 256 leaves 44, so the last column becomes 64 x 256. ch can grow
    // through the aspect ratio.
    if (W % mPieceWidth > 0) {
        cw = W % mPieceWidth;
        ChooseTextureSize(&cw, &ch, true, pow2, mImageFlags);
    }
    if (H % mPieceHeight > 0) {
        rh = H % mPieceHeight;
        ChooseTextureSize(&rw, &rh, true, pow2, mImageFlags);
    }
    // cw and rh were each fitted to another partner, so the corner piece needs a check of its own
    // as a pair.
    int kw = cw, kh = rh;
    ChooseTextureSize(&kw, &kh, true, pow2, mImageFlags);
    // Rounds up so that a partial piece counts: 300 texels in steps of 256 give 2 columns, 200
    // give 1 row.
    mColumns = (W + mPieceWidth - 1) / mPieceWidth;
    mRows = (H + mPieceHeight - 1) / mPieceHeight;
    mPieces.clear();
    for (int i = 0; i < mColumns * mRows; ++i) {
        X3DTextureDataPiece* piece = iface->CreateTexturePiece();
        piece->mWidth = mPieceWidth;
        piece->mHeight = mPieceHeight;
        mPieces.emplace_back(piece);
    }
    auto setSize = [](X3DTextureDataPiece* piece, int w, int h) {
        piece->mWidth = w;
        piece->mHeight = h;
    };
    // The order matters: the row pass overwrites the corner set by the column pass, and the
    // corner's own size has to come last.
    for (int r = 0; r < mRows; ++r)
        setSize(mPieces[size_t(r * mColumns + mColumns - 1)].Get(), cw, ch);
    for (int c = 0; c < mColumns; ++c)
        setSize(mPieces[size_t((mRows - 1) * mColumns + c)].Get(), rw, rh);
    if (!mPieces.empty())
        setSize(mPieces.back().Get(), kw, kh);
    // A width of 300 over 256 gives 1.171875, which DrawTriangles multiplies with u to get a
    // position in the grid.
    mMaxTotalU = float(W) / float(mPieceWidth);
    mMaxTotalV = float(H) / float(mPieceHeight);
    // Counts texels only; CreateTextures multiplies by the bytes per texel once the grid is made.
    mTexMemSize = 0;
    for (const X3DPieceHandle& piece : mPieces)
        mTexMemSize += piece->mWidth * piece->mHeight;
}

void X3DTextureData::CheckTextures(MemoryImage* image, X3DInterfaceImpl* iface)
{
    // PixelFormat_None marks a failed creation, so such an image is tried again on the next call.
    if (mPixelFormat != PixelFormat_None && image->GetBitsWidth() == mWidth && image->GetBitsHeight() == mHeight &&
        image->mBitsChangedCount == mBitsChangedCount) {
        // Flags above the low 16 bits do not affect the texels.
        if ((image->mFlags & 0xFFFF) == (mImageFlags & 0xFFFF)) {
            // The stored flags are refreshed even without an upload, because drawing reads them
            // too.
            mImageFlags = image->mFlags;
            return;
        }
    }
    CreateTextures(image, iface);
}

namespace {

TexturePixelFormat ChooseFormat(MemoryImage* image, int caps)
{
    TexturePixelFormat f = PixelFormat_A8R8G8B8;
    // A render target keeps the 32-bit format and its bits are not scanned.
    if (image->mFlags & ImageFlag_RenderTarget)
        return f;
    image->FreeDerivedBuffers();
    // Must come before the test below, which relies on up-to-date transparency flags.
    image->ScanTransparency();
    if (!image->mHasAlpha && !image->mHasTrans && (caps & PixelFormat_R5G6B5) && !(image->mFlags & ImageFlag_A8R8G8B8))
        f = PixelFormat_R5G6B5;
    return f;
}

} // namespace

// Follows the build order of the pieces top to bottom: format, reuse or
// rebuild of the grid, then one upload per piece.
void X3DTextureData::CreateTextures(MemoryImage* image, X3DInterfaceImpl* iface)
{
    iface->BindTexture(nullptr);
    int caps = GetSupportedFormats();
    TexturePixelFormat f = ChooseFormat(image, caps);
    bool renderTarget = (image->mFlags & ImageFlag_RenderTarget) != 0;
    X3DPieceHandle palette;
    if (image->mColorIndices && (caps & PixelFormat_Palette8)) {
        // When the palette cannot be made, the format bit is cleared for later images and this one
        // goes on with the format ChooseFormat gave.
        palette = iface->CreatePaletteTexture(image);
        if (palette)
            f = PixelFormat_Palette8;
        else
            gTextureFormats &= ~PixelFormat_Palette8;
    }
    if (!palette) {
        if ((image->mFlags & ImageFlag_A4R4G4B4) && f == PixelFormat_A8R8G8B8 && (caps & PixelFormat_A4R4G4B4))
            f = PixelFormat_A4R4G4B4;
        if (f == PixelFormat_A8R8G8B8 && !(caps & PixelFormat_A8R8G8B8))
            f = PixelFormat_A4R4G4B4;
    }
    int W = image->GetBitsWidth(), H = image->GetBitsHeight();
    // With the same size, format and low flags the existing textures are kept and only refilled.
    bool rebuild = !(W == mWidth && H == mHeight && f == mPixelFormat &&
                     (image->mFlags & 0xFFFF) == (mImageFlags & 0xFFFF));
    if (rebuild) {
        ReleasePieces();
        mPixelFormat = f;
        // Must be set before CreatePieces, which takes its size rules from mImageFlags.
        mImageFlags = image->mFlags;
        CreatePieces(iface, image);
        mTexMemSize *= BytesPerTexel(f);
    } else {
        mImageFlags = image->mFlags;
    }
    // Stored only now because ReleasePieces resets the member; until here the local handle holds
    // the palette.
    mPaletteTexture = palette;
    iface->BeginTextureUpload(image);
    size_t i = 0;
    // Steps by the base piece size in the row-major order of mPieces, so i and (x, y) name the
    // same cell.
    for (int y = 0; y < H; y += mPieceHeight)
        for (int x = 0; x < W && i < mPieces.size(); x += mPieceWidth, ++i) {
            X3DTextureDataPiece* piece = mPieces[i].Get();
            if (rebuild) {
                piece->mX = x;
                piece->mY = y;
                if (!piece->CreateTexture(iface, piece->mWidth, piece->mHeight, f, palette.Get(),
                                          (image->mFlags & ImageFlag_GenMipmap) != 0)) {
                    // Makes both CheckTextures and the rebuild test fail to match next time. The
                    // upload is still ended, to pair with BeginTextureUpload.
                    mPixelFormat = PixelFormat_None;
                    iface->EndTextureUpload(image);
                    return;
                }
            }
            if (!renderTarget)
                piece->UploadFromImage(iface, image, x, y, piece->mWidth, piece->mHeight, f);
        }
    iface->EndTextureUpload(image);
    // Recorded only after the whole grid succeeded, so an early return never passes for an
    // up-to-date texture.
    mWidth = W;
    mHeight = H;
    mBitsChangedCount = image->mBitsChangedCount;
    mPixelFormat = f;
    // Cleared again when the bits return to the image's size, so a texture
    // rebuilt at the logical size is not drawn with stale scale factors.
    mScaled = W != image->mWidth || H != image->mHeight;
    // Bits 150 wide for an image 300 wide give 0.5, the factor from logical units to texels.
    mScaleX = mScaled ? float(W) / float(image->mWidth) : 1.0f;
    mScaleY = mScaled ? float(H) / float(image->mHeight) : 1.0f;
}

X3DTextureDataPiece* X3DTextureData::GetTexture(int x, int y, int* width, int* height, X3DTexBounds* bounds)
{
    // The caller must keep (x, y) inside the grid, as the index is not checked.
    int column = x / mPieceWidth, row = y / mPieceHeight;
    X3DTextureDataPiece* piece = mPieces[size_t(row * mColumns + column)].Get();
    int lx = x % mPieceWidth, ly = y % mPieceHeight;
    // Cuts the request at the piece's edge. At x = 250 with width 20 and a piece 256 wide, width
    // becomes 6; the next call at 256 gets the other 14. A position beyond a smaller last piece
    // gives a negative width, which WalkPieces takes as a stop.
    int r = std::min(piece->mWidth, lx + *width), b = std::min(piece->mHeight, ly + *height);
    *width = r - lx;
    *height = b - ly;
    float pw = float(piece->mWidth), ph = float(piece->mHeight);
    *bounds = {float(lx) / pw, float(ly) / ph, float(r) / pw, float(b) / ph};
    return piece;
}

X3DTextureDataPiece* X3DTextureData::GetTextureF(int column, int row, X3DVertex* vertices, int count,
                                                 X3DTexBounds* bounds)
{
    X3DTextureDataPiece* piece = mPieces[size_t(row * mColumns + column)].Get();
    *bounds = {0, 0, 1, 1};
    // Smaller edge pieces need their coordinates stretched: with a 256 base and a piece 64 wide,
    // su is 4, so u = 1.171875 in column 1 becomes 0.6875, which is 44 / 64.
    float su = float(mPieceWidth) / float(piece->mWidth), sv = float(mPieceHeight) / float(piece->mHeight);
    for (int i = 0; i < count; ++i) {
        // Overwrites the vertices, so a caller that visits several cells needs a fresh copy for
        // each.
        vertices[i].mU = (vertices[i].mU - float(column)) * su;
        vertices[i].mV = (vertices[i].mV - float(row)) * sv;
    }
    return piece;
}

} // namespace Kova

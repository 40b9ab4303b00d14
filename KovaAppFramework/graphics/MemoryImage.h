#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"

namespace Kova {

class ImageRegistry;
class TextureData;
struct DisplayPixelFormat;

// Texture hints from the resource manifest, read by the 3D back end.
enum ImageFlags : int {
    ImageFlag_MinSubdivide = 0x1,   // "minsubdivide"
    ImageFlag_Use64By64 = 0x2,      // every texture piece 64 x 64
    ImageFlag_A4R4G4B4 = 0x4,       // prefer 16-bit texels with alpha
    ImageFlag_A8R8G8B8 = 0x8,       // "a8r8g8b8"
    ImageFlag_GenMipmap = 0x10,     // "genmipmap"
    ImageFlag_RenderTarget = 0x20,  // drawn into through the 3D interface: pixels not read
    ImageFlag_Pow2 = 0x40,          // power-of-two pieces even where others are allowed
    ImageFlag_Rotated = 0x10000,    // drawn turned; above the low 16 bits, so texture pieces stay
    ImageFlag_ScreenAlign = 0x20000 // "screenalign"
};

// Guard word written after the last pixel of every bits buffer.
inline constexpr uint32_t kBitsGuardWord = 0x4BEEFADE;

// Where a software image's pixels came from, kept so that a purged image can
// load them again. The image loader's request implements it.
class ImageLoadSource {
public:
    virtual ~ImageLoadSource() = default;
    virtual std::unique_ptr<ImageLoadSource> Clone() const = 0;
    // Loads the file into the image (through SetFromDecodedImage); false on failure.
    [[nodiscard]] virtual bool LoadInto(class MemoryImage& image) const = 0;
    // Looks the file up without decoding pixels: the name of the file found
    // (its last path component) and its logical size; false when none is found.
    [[nodiscard]] virtual bool ReadSize(std::string& fileName, int& width, int& height) const = 0;
};

// Rectangle of doubles, for sub-pixel source rectangles.
struct DRect {
    double mX = 0;
    double mY = 0;
    double mWidth = 0;
    double mHeight = 0;
};

// The software image: pixels in main memory, held as 32-bit bits, as a
// 256-colour palette with indices, as a premultiplied copy in the display
// format or as a texture, and rebuilt from any of them (or reloaded through
// the kept load request) on demand. Every live MemoryImage is registered
// with the image registry.
class MemoryImage : public Image {
public:
    ImageLib::PixelBits mBits; // 0xAARRGGBB, bits size, then the guard word
    int mBitsChangedCount = 0; // bumped on every pixel change
    int mBitsWidth = 0;        // bits size when it differs from the logical size
    int mBitsHeight = 0;
    TextureData* mTexture = nullptr;         // owned by the 3D back end
    int mFlags = 0;                          // ImageFlags
    int mTextureGroup = 0;                   // 0 = none
    std::unique_ptr<uint32_t[]> mColorTable; // 256 ARGB entries of a palettised image
    uint8_t* mColorIndices = nullptr;        // one index per pixel (bits size)
    bool mOwnsColorIndices = true;
    bool mTransFlagsSet = false; // flags set explicitly, not scanned
    bool mHasTrans = false;      // some pixel has alpha 0
    bool mHasAlpha = false;      // some pixel has alpha 1-254
    bool mBlitHint = false;
    bool mPurgeBits = false; // drop the bits once a derived form exists
    bool mBitsPurgeable = true;
    int mPurgePolicy = -1;                          // -1: with a load request; 0: never; else always
    bool mWantPalette = false;                      // convert to a palette again after Restore
    int mMinAlpha16 = 0;                            // alpha threshold for 16-bit premultiplied copies
    std::unique_ptr<uint32_t[]> mPremultiplied;     // display format: 256 entries or one per pixel
    std::unique_ptr<uint8_t[]> mAlphaRuns;          // run table of alpha classes
    std::unique_ptr<uint8_t[]> mAdditiveRuns;       // run table of black / non-black pixels
    std::unique_ptr<uint8_t[]> mWhiteAlpha;         // the alphas of an image that is only white or clear
    std::unique_ptr<uint32_t[]> mWhiteAlphaPalette; // the palette mWhiteAlpha was read through
    bool mWhiteAlphaScanned = false;                // mWhiteAlpha is built, or null because the image is not so
    bool mNeedsTransScan = true;
    ImageRegistry* mApp;                           // the registry the image is registered with
    std::unique_ptr<ImageLoadSource> mLoadRequest; // null once the pixels no longer match a file
    bool mLive = false;                            // construction complete, not yet destroying
    bool mInMemoryScope = false;                   // a MemoryScope is open on the image

    MemoryImage();
    explicit MemoryImage(ImageRegistry* app);
    // Deep copy of the pixel data and derived forms (no texture); registers itself.
    MemoryImage(const MemoryImage& other);
    ~MemoryImage() override;

    // Fills, lines and blits (the destination side).
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                   const uint8_t* coverage, int coverX, int coverY, int coverWidth,
                                   int coverHeight) override;
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    // Rotated, stretched, matrix and triangle drawing (through the software
    // rasteriser or fixed-point loops).
    void BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode) override;
    void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                     int drawMode, double angle, float centerX, float centerY) override;
    void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                       int drawMode, bool nearest) override;
    void BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                    int drawMode, const Rect& srcRect, bool bilinear) override;
    void BlitTriangles(Image* src, const TriVertex (*triangles)[3], int count, const Rect& clip, const Color& color,
                       int drawMode, float tx, float ty, bool bilinear) override;
    void Prepare(bool createTextures) override;
    void Purge() override;

    // Derived forms and purging.
    virtual uint32_t* GetPremultiplied(const DisplayPixelFormat& format);
    virtual const uint8_t* GetAlphaRuns();
    virtual const uint8_t* GetAdditiveRuns(const DisplayPixelFormat& format);
    // One alpha byte per pixel (bits size) when every pixel is white of some
    // alpha or fully clear, as font layers are: glyphs then blend from 8-bit
    // coverage. Null for any other image.
    const uint8_t* GetWhiteAlpha();
    virtual void PurgeBits();
    virtual void FreeDerivedBuffers();
    virtual void ReleaseTextures();
    virtual void FreeDerivedBuffersAndTextures();
    virtual void Restore();
    virtual int GetMemoryUsage() const;
    // Notes a change of the pixels: rescan, new change count, frame stamp,
    // derived copies and the load request dropped. Every drawing ends with it.
    virtual void MarkBitsChanged();
    // Rescans mHasTrans and mHasAlpha when the pixels changed.
    virtual void ScanTransparency();
    virtual void FreePremultiplied();

    // Pixel data.
    virtual void Clear();
    // Takes a buffer of width x height + 1 words (room for the guard word).
    virtual void SetBits(ImageLib::PixelBits bits, int width, int height);
    // Takes width x height indices and a 256-entry table.
    virtual void SetIndexedBits(std::unique_ptr<uint8_t[]> indices, int width, int height,
                                std::unique_ptr<uint32_t[]> colorTable);
    // Copies width x height words in; scans transparency when asked.
    virtual void CopyBits(const uint32_t* bits, int width, int height, bool scan);
    // Sets the size; the bits come zero-filled on the next GetBits.
    virtual void Create(int width, int height);
    // The 32-bit bits, built from another form (or reloaded) when missing.
    virtual uint32_t* GetBits();
    // Sets both flags for good: scans stop changing them.
    virtual void SetTransparencyFlags(bool hasTrans, bool hasAlpha);
    virtual void SetBlitHint(bool on);
    // Exact palette of at most 256 colours; false (bits kept) for more.
    [[nodiscard]] virtual bool ConvertToPalette();

    // Takes a decoded image file's pixels and names (defined with the image loader).
    void SetFromDecodedImage(ImageLib::Image& decoded, const ImageLoadSource* request);

    // Frees the indices when owned, then the table.
    void DeletePalette();
    // Bits, a palette, a premultiplied copy or a texture exist.
    bool HasData() const;
    // Loads the pixels through the kept request when the image holds none.
    [[nodiscard]] bool EnsureBitsLoaded(bool restore);
    // Looks for the kept request's file again, size only: when another file
    // answers now (a new extension, a localised copy), the pixels are purged
    // and the image takes that file's name and size. True when it changed.
    bool ReloadSize();
    // A copy whose indices point at this image's buffer without owning it (null without indices).
    std::unique_ptr<MemoryImage> CloneSharingIndices();

    // Size of the bits (the logical size unless a separate bits size is kept).
    int GetBitsWidth() const { return mBitsWidth != 0 ? mBitsWidth : mWidth; }
    int GetBitsHeight() const { return mBitsWidth != 0 ? mBitsHeight : mHeight; }
    bool HasSeparateBitsSize() const { return mBitsWidth != 0; }
    // Changes the logical size, keeping the bits size from the first change on.
    void SetLogicalSize(int width, int height);
    // Logical point to bits point (nearest integer).
    Point MapLogicalPoint(const Point& point) const;
    Rect BitsToLogicalRect(const Rect& rect) const;
    void SetTextureGroup(int group);
    void SetPurgePolicy(bool purgeable) { mPurgePolicy = purgeable ? 1 : 0; }

    // Plain copies without blending (palette expanded), clipped to this image.
    void CopyImage(MemoryImage* src, int x, int y, const Rect& srcRect);
    void CopyImage(MemoryImage* src, int x, int y);

    // Rasteriser quads (also used by the display-format image): the source
    // rect at a float position, and a clipped destination rect from a
    // sub-pixel source rect; both use the whole destination as clip.
    void BlitQuadAt(MemoryImage* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                    bool blend);
    void BlitStretchedQuad(MemoryImage* src, const Rect& destRect, const DRect& srcRect, const Color& color,
                           int drawMode, bool blend);
    // Area-filtered stretch of the source part into destRect of dest,
    // composited over dest's ARGB bits with straight alpha. Colour and mode
    // apply only to a source whose pixel data has another size than its
    // logical size (one smoothed rasteriser quad); nothing for a source that
    // is not a software image.
    static void BlitStretchedFiltered(MemoryImage* dest, Image* src, const Rect& destRect, const DRect& srcRect,
                                      const Color& color, int drawMode);
    // Destination bounds of a rotated source rect, intersected with the clip.
    static DRect GetRotatedBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle, float centerX,
                                  float centerY);
    // Destination rect clipped, with the matching source rect; false when empty.
    [[nodiscard]] static bool GetStretchClip(const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                             Rect& clippedDest, DRect& clippedSrc);
    [[nodiscard]] static bool GetStretchClipMirrored(const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                                     Rect& clippedDest, DRect& clippedSrc);

    // Destination rectangle of the bits: (0, 0, bits width, bits height).
    Rect GetBitsRect() const { return Rect(0, 0, GetBitsWidth(), GetBitsHeight()); }

private:
    void Register();
    void CopyPixelData(MemoryImage& from);
    void ExpandPalette(uint32_t* bits);
    void UnpremultiplyInto(uint32_t* bits);
    void FreeDerivedCaches();
    void ScanBits();
    void ScanPalette();
    void FillPixels(const Rect& r, uint32_t color, int alpha);
    void BlitNormal(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
    void BlitAdditive(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
    void DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    void DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void DrawLineWu(double x1, double y1, double x2, double y2, const Color& color);
    void BuildRuns(std::unique_ptr<uint8_t[]>& table, bool additive, const DisplayPixelFormat& format);
};

} // namespace Kova

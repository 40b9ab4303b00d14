#pragma once
// Image textures: an image's pixels copied into a grid of device texture
// pieces sized to the device's limits, kept up to date with the image, and
// turned into textured quads and triangles for the batch.

#include <cstdint>
#include <vector>

#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/render/X3DInterface.h"
#include "OruLib/RefCount.h"

namespace Kova {

class X3DInterfaceImpl;

// Device texture limits, set by the device probe.
extern int gMinTextureWidth; // 64 at load
extern int gMinTextureHeight;
extern int gMaxTextureWidth; // 64 at load; the device maximum (at most 1024) after the probe
extern int gMaxTextureHeight;
extern int gMaxTextureAspectRatio; // 1 at load
extern bool gTexturePow2Required;  // true at load
extern bool gNonPow2Textures;      // developer switch: pieces may have other sizes than powers of two
extern int gTextureFormats;        // bit mask of TexturePixelFormat values the device takes

// Texel formats; 0 means no texture (creation failed).
enum TexturePixelFormat : int {
    PixelFormat_None = 0,
    PixelFormat_A8R8G8B8 = 1,
    PixelFormat_A4R4G4B4 = 2,
    PixelFormat_R5G6B5 = 4,
    PixelFormat_Palette8 = 8,
};

// Bytes per texel of a format (0 for none).
int BytesPerTexel(TexturePixelFormat format);

// Size rules of texture pieces.
int NextPowerOfTwo(int n);
// The largest power-of-two piece size that wastes fewer than 64 texels on
// the remainder of n (800 -> 256, 600 -> 512, 100 -> 128).
int ReduceTextureWaste(int n);
void ChooseTextureSize(int* width, int* height, bool exactPow2, bool pow2, int imageFlags);
// Limits the maxima to 1024 and raises minima below 1 to 1.
void ClampTextureLimits();

// One device texture of an image's grid (or a cell of a shared page).
class X3DTextureDataPiece : public RefCount {
public:
    int mX = 0; // first texel in the image's bits
    int mY = 0;
    int mWidth = 0; // size of the texture
    int mHeight = 0;

    [[nodiscard]] virtual bool CreateTexture(X3DInterfaceImpl* iface, int width, int height, TexturePixelFormat format,
                                             X3DTextureDataPiece* paletteTexture, bool mipmap) = 0;
    // Copies the image's texels at (x, y) into the piece.
    virtual void UploadFromImage(X3DInterfaceImpl* iface, MemoryImage* image, int x, int y, int width, int height,
                                 TexturePixelFormat format);
    virtual void UploadDone(X3DInterfaceImpl*, MemoryImage*) {}
    // The piece's texels (32-bit, pitch in bytes), or null.
    virtual void* LockForRead(X3DInterfaceImpl*, int*) { return nullptr; }
    virtual void UnlockRead(X3DInterfaceImpl*) {}
    virtual uint32_t* GetPaletteColors(X3DTextureDataPiece*) { return nullptr; }
    // A buffer for the rectangle's texels (pitch in bytes), uploaded by UnlockWrite.
    virtual void* LockForWrite(X3DInterfaceImpl*, int*, const Rect&, int) { return nullptr; }
    virtual void UnlockWrite(X3DInterfaceImpl*, const Rect&, int) {}
};

using X3DPieceHandle = RefHandle<X3DTextureDataPiece>;

// Texture coordinate bounds of a piece lookup.
struct X3DTexBounds {
    float mUMin = 0;
    float mVMin = 0;
    float mUMax = 0;
    float mVMax = 0;
};

// The grid of texture pieces of one image, owned by the image (mTexture).
class X3DTextureData : public TextureData {
public:
    int mWidth = 0; // bits size when the pieces were made
    int mHeight = 0;
    int mColumns = 0;
    int mRows = 0;
    int mPieceWidth = 64; // base piece size (all but the last column and row)
    int mPieceHeight = 64;
    int mBitsChangedCount = 0; // the image's count at the last upload
    int mTexMemSize = 0;       // bytes of device memory
    float mMaxTotalU = 0;      // image extent in base-piece units
    float mMaxTotalV = 0;
    TexturePixelFormat mPixelFormat = PixelFormat_None;
    int mImageFlags = 0;                 // the image's flags at the last build
    std::vector<X3DPieceHandle> mPieces; // row-major, mColumns x mRows
    X3DPieceHandle mPaletteTexture;
    bool mScaled = false; // the bits size differs from the image size
    float mScaleX = 1.0f; // bits size / image size
    float mScaleY = 1.0f;

    ~X3DTextureData() override;

    int GetBitsChangedCount() const override { return mBitsChangedCount; }
    int GetByteCount() const override { return mTexMemSize; }

    virtual void ReleasePieces();
    virtual void CreatePieces(X3DInterfaceImpl* iface, MemoryImage* image);
    virtual int GetSupportedFormats() const { return gTextureFormats; }
    // The piece holding texel (x, y); width and height are cut to it.
    virtual X3DTextureDataPiece* GetTexture(int x, int y, int* width, int* height, X3DTexBounds* bounds);
    // The piece of a grid cell; the vertices' u, v turn from grid units into its coordinates.
    virtual X3DTextureDataPiece* GetTextureF(int column, int row, X3DVertex* vertices, int count, X3DTexBounds* bounds);

    // Brings the pieces up to date with the image.
    void CheckTextures(MemoryImage* image, X3DInterfaceImpl* iface);
    // (Re)builds and fills the pieces.
    void CreateTextures(MemoryImage* image, X3DInterfaceImpl* iface);

    // Geometry for the batch; the interface has set blend mode and filter.
    void Blt(X3DInterfaceImpl* iface, float x, float y, const Rect& src, const Color& color);
    void StretchBlt(X3DInterfaceImpl* iface, const DRect& dest, const Rect& src, const Color& color);
    void BltTransformed(X3DInterfaceImpl* iface, const Matrix3& m, const Rect& src, const Color& color,
                        const Rect* clip, float x, float y, bool center);
    void DrawTriangles(X3DInterfaceImpl* iface, const TriVertex (*triangles)[3], int count, uint32_t color, float x,
                       float y, const Rect* clip);

private:
    struct TexelRect;
    [[nodiscard]] bool GetScaledTexelRect(const Rect& src, TexelRect& out) const;
    template <class EmitQuad> void WalkPieces(int left, int top, int right, int bottom, EmitQuad emit);
    void DrawTriangleOverPieces(X3DInterfaceImpl* iface, const X3DVertex* tri, const Rect* clip);
};

// Converts width x height texels of the image at (x, y) into a piece buffer,
// repeating the last column and row once where the image ends inside it.
void ConvertPieceFromImage(MemoryImage* image, int x, int y, int width, int height, TexturePixelFormat format,
                           void* buffer, int pitch);

} // namespace Kova

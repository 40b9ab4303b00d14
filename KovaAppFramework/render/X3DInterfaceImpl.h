#pragma once
// The device-independent half of the 3D interface: drawing requests become
// X3DVertex records, device state is cached so it changes only when needed,
// and consecutive primitives collect into one batch per device call. A
// device derives from it and supplies the pure operations.

#include <memory>
#include <set>
#include <vector>

#include "KovaAppFramework/render/X3DInterface.h"
#include "KovaAppFramework/render/X3DTextureData.h"

namespace Kova {

// Packs a colour as 0xAARRGGBB (channels taken as bytes).
uint32_t PackColor(const Color& color);
// A triangle vertex's colour under a draw colour d: 0 takes d, a white d
// leaves it, otherwise each channel is (c * d) >> 8.
uint32_t TintVertexColor(uint32_t c, uint32_t d);
// While on (the default) each image blit sets the filter it asks for; while
// off blits keep the filter that is set, so a caller can hold one for a run
// of blits.
extern bool gApplyBlitFilter;

class X3DInterfaceImpl : public X3DInterface {
public:
    int mScreenWidth = 0; // drawing-surface size, read at Init
    int mScreenHeight = 0;
    bool mInScene = false;
    X3DTextureDataPiece* mCurTexture = nullptr; // piece bound on the device
    bool mBatchColorsVary = false;              // the pending vertices differ in colour
    bool mVertexColors = false;                 // colour checks are made (single-colour batches need no colour array)
    bool mDrawPrimAccum = true;                 // batching on
    std::vector<X3DVertex> mBatch;              // pending vertices
    std::vector<X3DVertex> mBatchScratch;
    PrimitiveType mBatchType = PointList;
    bool mSharedTextures = false;              // images of a texture group go to shared pages
    std::set<MemoryImage*> mImages;            // every image with texture data made here
    std::unique_ptr<MemoryImage> mCircleImage; // the texture of DrawLineAA, made at its first use

    explicit X3DInterfaceImpl(X3DHost* host);
    ~X3DInterfaceImpl() override;

    [[nodiscard]] bool Init() override;
    void Cleanup() override;
    // Reads every render target's picture back into its image's bits and
    // makes it a plain image again, so that the picture outlives the
    // device's textures (Cleanup, a new context, software drawing): a
    // render target's pixels live only in its texture. Needs the context.
    void KeepRenderTargets();
    void EndScene() override;
    void RemoveImage(MemoryImage* image) override;
    [[nodiscard]] bool RecoverBits(MemoryImage* image, uint32_t* bits) override;

    void Blt(MemoryImage* image, float x, float y, const Rect& src, const Color& color, int drawMode,
             bool linearFilter) override;
    void BltClipF(MemoryImage* image, float x, float y, const Rect& src, const Rect* clip, const Color& color,
                  int drawMode) override;
    void BltMirror(MemoryImage* image, float x, float y, const Rect& src, const Color& color, int drawMode,
                   bool linearFilter) override;
    void StretchBlt(MemoryImage* image, const Rect& dest, const Rect& src, const Rect* clip, const Color& color,
                    int drawMode, bool fastStretch, bool mirror) override;
    void BltRotated(MemoryImage* image, float x, float y, const Rect* clip, const Color& color, int drawMode,
                    double angle, float centerX, float centerY, const Rect& src) override;
    void BltTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode, const Rect& src,
                        const Matrix3& m, bool linearFilter, float x, float y, bool center) override;
    void DrawLine(double x0, double y0, double x1, double y1, const Color& color, int drawMode) override;
    // A line with soft edges: a strip whose sides sample the soft rim of a
    // circle texture; a plain line when that texture cannot be made.
    void DrawLineAA(double x0, double y0, double x1, double y1, const Color& color, int drawMode) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawTriangle(const TriVertex& t1, const TriVertex& t2, const TriVertex& t3, const Color& color,
                      int drawMode) override;
    void DrawTriangleTex(const TriVertex& t1, const TriVertex& t2, const TriVertex& t3, const Rect* clip,
                         const Color& color, int drawMode, MemoryImage* image, bool linearFilter) override;
    void DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Rect* clip, const Color& color,
                          int drawMode, MemoryImage* image, float x, float y, bool linearFilter) override;
    void DrawTrianglesTexStrip(const TriVertex* vertices, int count, const Rect* clip, const Color& color, int drawMode,
                               MemoryImage* image, float x, float y, bool linearFilter) override;
    void FillPoly(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int x,
                  int y) override;
    // A scaled draw with src in the image's bits coordinates.
    virtual void StretchBltF(MemoryImage* image, const DRect& dest, const Rect& src, const Color& color, int drawMode,
                             bool linearFilter);

    // Device operations.
    virtual void ReleaseDeviceObjects() = 0;
    // No palettised textures: null.
    virtual X3DTextureDataPiece* CreatePaletteTexture(MemoryImage*) { return nullptr; }
    virtual void BeginTextureUpload(MemoryImage*) {}
    // A new, empty piece of the device's kind.
    virtual X3DTextureDataPiece* CreateTexturePiece() = 0;
    virtual void EndTextureUpload(MemoryImage*) {}
    [[nodiscard]] virtual bool InitDevice() = 0;
    [[nodiscard]] virtual bool BeginDeviceScene() = 0;
    virtual void EndDeviceScene() = 0;
    // One device draw call with the current device state.
    virtual void DrawPrimitives(PrimitiveType type, X3DVertex* vertices, int count) = 0;
    virtual void SetDeviceBlendMode(int drawMode) = 0;
    virtual void SetDeviceFilter(bool linear) = 0;
    virtual void SetDeviceTexture(X3DTextureDataPiece* piece) = 0;
    virtual void SetTextureAddressMode(bool wrapU, bool wrapV) = 0;

    // Begins a scene unless one is running; false while minimised or when the device refuses.
    [[nodiscard]] bool BeginScene();
    // Makes or refreshes the image's texture; false when it has none usable.
    [[nodiscard]] bool CreateImageTextures(MemoryImage* image);

    // Batching and cached device state.
    void DrawPrimitive(PrimitiveType type, X3DTextureDataPiece* piece, X3DVertex* vertices, int count,
                       bool checkColors);
    void AddToBatch(PrimitiveType type, X3DTextureDataPiece* piece, X3DVertex* vertices, int count, bool checkColors);
    void FlushBatch();
    void BindTexture(X3DTextureDataPiece* piece);
    void SetBlendModeCached(int mode);
    void SetFilterCached(bool linear);
    // SetFilterCached for an image blit, unless gApplyBlitFilter is off.
    void ApplyBlitFilter(bool linear);

    // Shared texture pages.
    void SetSharedTextures(bool enable);
    // Drops the textures of every image of a texture group (-1: all groups) and their pages.
    void FreeSharedTextures(int group);

    // A clip that covers the whole screen counts as none.
    const Rect* EffectiveClip(const Rect* clip) const;

private:
    void CheckBatchColors(const X3DVertex* vertices, int count);
    void AppendAsList(PrimitiveType type, const X3DVertex* vertices, int count);
    X3DTextureData* TextureOf(MemoryImage* image) const;
    void DropImageTexture(MemoryImage* image);
    // The circle texture's one piece; null when it cannot be made in one piece.
    X3DTextureDataPiece* CirclePiece();
};

} // namespace Kova

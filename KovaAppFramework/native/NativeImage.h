#pragma once

#include <cstdint>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/native/NativeFormat.h"

namespace Kova {

class NativeDisplay;

// A software image that can also keep its pixels in the display's own pixel
// format (the native copy) and draw into that copy with integer blitters,
// fills and lines. Only opaque images get a native copy, and only while the
// application draws without 3D or the copy already exists; a native draw
// drops the ARGB bits and everything derived from them (GetBits rebuilds
// them from the copy), and changing the ARGB bits drops the copy. Where the
// copy cannot be used the MemoryImage operation draws on the ARGB bits.
//
// The display's pixel format is handed over as a NativeFormat (the display
// publishes it through GraphicsHost::GetPixelFormat); whether drawing goes
// through 3D is the registry host's Is3D, so mDisplay (which this layer
// cannot look into) is only carried for the display's own code. Kinds of
// native copy (an SDL surface) implement the storage operations.
class NativeImage : public MemoryImage {
public:
    NativeDisplay* mDisplay = nullptr; // the display the copy is made for, not owned; may be null
    NativeFormat mFormat;              // the display's pixel format
    bool mSurfaceNotOwned = false;     // the native data belongs to somebody else
    bool mKeepSoftwareBlit = false;    // see SetKeepSoftwareBlit
    bool mNativeFromBits = false;      // the copy was made from the ARGB bits
    int mLockCount = 0;                // nesting depth of Lock
    uint8_t* mNativeBits = nullptr;    // first native pixel, valid while locked
    int mNativePitch = 0;              // bytes from one native row to the next, valid while locked

    // An image on the registry drawing for a display of the given format.
    NativeImage(ImageRegistry* app, const NativeFormat& format, NativeDisplay* display = nullptr);
    ~NativeImage() override;

    // --- Drawing (native path when it applies, else the MemoryImage one) ---
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                   const uint8_t* coverage, int coverX, int coverY, int coverWidth,
                                   int coverHeight) override;
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode) override;
    void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                     int drawMode, double angle, float centerX, float centerY) override;
    void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                       int drawMode, bool nearest) override;
    void BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                    int drawMode, const Rect& srcRect, bool bilinear) override;
    // triangleCount vertex triples, each moved by (tx, ty).
    void BlitTriangles(Image* src, const TriVertex (*triangles)[3], int triangleCount, const Rect& clip,
                       const Color& color, int drawMode, float tx, float ty, bool bilinear) override;
    // Mirrored drawing exists only on native copies; elsewhere it draws nothing.
    void BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    // Always nearest-neighbour; the flag is not used.
    void BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool nearest) override;

    // --- Pixel stores and their life ---
    void PurgeBits() override;
    void FreeDerivedBuffersAndTextures() override;
    void Restore() override;
    int GetMemoryUsage() const override;
    void MarkBitsChanged() override;
    void ScanTransparency() override;
    void FreePremultiplied() override;
    // Sets the size without marking the image transparent: a blank native
    // image is opaque and can get a native copy.
    void Create(int width, int height) override;
    // The ARGB bits, rebuilt from the native copy (alpha 255) when missing;
    // null when the copy cannot be locked.
    uint32_t* GetBits() override;
    // The palette becomes the only copy of the pixels when it succeeds.
    [[nodiscard]] bool ConvertToPalette() override;

    // --- The native copy's storage, implemented by its kind ---
    [[nodiscard]] virtual bool CreateNativeData() = 0;
    // Sets mNativeBits and mNativePitch; false when there is no copy or it cannot be locked.
    [[nodiscard]] virtual bool LockNativeData() = 0;
    [[nodiscard]] virtual bool UnlockNativeData() = 0;
    virtual bool HasNativeData() const = 0;
    virtual void FreeNativeData() = 0;
    // Copies a rectangle of another image's native copy into this one's.
    virtual void BltNativeData(Image* src, const Rect& srcRect, const Rect& destRect) = 0;

    // Makes the native copy from the ARGB bits when missing; false for an
    // image with any transparency or when the copy cannot be made or locked.
    [[nodiscard]] bool EnsureNativeData();
    // While set on a source (and not on the destination), blits read the
    // source's ARGB bits even when it has a native copy.
    void SetKeepSoftwareBlit(bool keep);
    // Nested locking of the native copy; every successful Lock is paired with one Unlock.
    [[nodiscard]] bool Lock();
    bool Unlock();
    // Frees the native copy, keeping the pixels in ARGB bits first when
    // nothing else holds them.
    void DropNativeData();
    // Frees the ARGB bits and everything derived from them (after a native draw).
    void DropSoftwareCopies();

    // --- Native drawing (the caller has checked that the native path applies) ---
    void NativeFillRect(const Rect& rect, const Color& color);
    void NativeFillRectAdditive(const Rect& rect, const Color& color);
    void NativeBlt(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    void NativeBltAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    void NativeDrawLine(double x1, double y1, double x2, double y2, const Color& color);
    void NativeDrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void NativeDrawLineAA(double x1, double y1, double x2, double y2, const Color& color);
    // Diagonal additive anti-aliased lines are not drawn, as on the ARGB bits.
    void NativeDrawLineAAAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void NativeBltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    void NativeBltMirrorAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    // Draws the source part S into the destination rect Q as one smoothed
    // quad through the rasteriser (sources with a separate bits size).
    void BlitRectToNative(MemoryImage* src, const Color& color, int drawMode, const DRect& srcPart,
                          const Rect& destRect);

    // True when a drawing may go to the native copy: no transparency and,
    // in 3D, a copy that already exists.
    bool CanDrawNative() const;
    // Whether the application draws through 3D now.
    bool Is3DNow() const;

private:
    // A native draw's frame: make and lock the copy, draw, unlock, drop the
    // software copies. Nothing is drawn (and the bits stay) when the lock fails.
    template <class Draw> void DrawNativeFrame(Draw draw);
    void FillRectDispatch(const Rect& rect, const Color& color, int drawMode);
    [[nodiscard]] bool AxisLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    void BltQuadToNative(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    void NativeBltOpaque(MemoryImage* src, int x, int y, const Rect& srcRect);
    void StretchNearestLoops(MemoryImage* src, const Rect& q, const DRect& s, const Color& color, int drawMode,
                             bool mirror);
    void StretchNativeCopy(NativeImage* src, const Rect& q, const DRect& s);
    void StretchSmooth(MemoryImage* src, const Rect& q, const DRect& s, const Color& color, int drawMode);
    // The white, normal smooth stretch onto standard 32-bit pixels.
    void StretchSmoothDirect(MemoryImage* src, const Rect& q, const DRect& s);
    void RotateLoops(MemoryImage* src, float x, float y, const Rect& srcRect, const DRect& box, const Color& color,
                     int drawMode, double angle, float centerX, float centerY);
    void ConvertBitsToNative();
};

} // namespace Kova

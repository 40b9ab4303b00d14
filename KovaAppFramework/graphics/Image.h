#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/ImageAnim.h"
#include "KovaAppFramework/graphics/Matrix.h"
#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"

namespace Kova {

class Graphics;

// Draw modes shared by Graphics and every image.
enum DrawMode : int {
    DrawMode_Normal = 0,   // source-over with the source alpha
    DrawMode_Additive = 1, // the colour is added to the destination
};

// One horizontal run of pixels on row mY from mX, mWidth pixels long.
struct Span {
    int mY = 0;
    int mX = 0;
    int mWidth = 0;
};

// A vertex of a textured triangle: position, texture coordinates (0-1 over
// the texture image), a fifth float (1.0 wherever the framework builds
// vertices itself) and a packed 0xAARRGGBB colour (0 = use the draw colour).
struct TriVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    float w = 1.0f;
    uint32_t color = 0;
};

// Abstract base of everything that can be drawn or drawn into. Graphics works
// out positions, clipping and colours and calls exactly one of the virtual
// operations below on its destination. The base draws nothing, except that
// outlines and span lists fall back to rectangle fills.
class Image {
public:
    int mLastUsedFrame;         // frame at which the image was last used
    std::string mFilePath;      // last path component of the file it came from
    std::string mAlphaFilePath; // likewise for its alpha companion
    int mWidth = 0;             // logical size in pixels
    int mHeight = 0;
    int mNumRows = 1; // the image is a grid of equal cells
    int mNumCols = 1;
    std::unique_ptr<ImageAnim> mAnim; // null when not animated

    Image();
    // Copies size, grid and animation record; fresh frame stamp, no paths.
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetCellWidth() const { return mNumCols != 0 ? mWidth / mNumCols : 0; }
    int GetCellHeight() const { return mNumRows != 0 ? mHeight / mNumRows : 0; }
    // Rows when there are several, else columns (grids are strips).
    int GetCellCount() const { return mNumRows > 1 ? mNumRows : mNumCols; }
    // Rectangle of cell n counted across the columns, row by row.
    Rect GetCellRect(int n) const;
    Rect GetCellRect(int col, int row) const;
    // Cell to show at a time (0 without animation).
    int GetAnimFrame(int time) const;
    // Source rectangle of the animation frame at a time: a vertical strip
    // for fewer than two columns, else a horizontal one.
    Rect GetAnimFrameRect(int time) const;
    // Takes the other's grid and a copy of its animation record.
    void CopyAttributes(const Image& other);
    // A new drawing context on this image.
    std::unique_ptr<Graphics> GetGraphics();

    // The drawing operations. Blit and BlitMirrored copy an already clipped
    // source rect to (x, y); the others clip to the clip rectangle given.
    [[nodiscard]] virtual bool FillPolygon(const Point* points, int count, const Rect& clip, const Color& color,
                                           int drawMode, int tx, int ty, bool convex);
    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void FillScanLines(const Span* spans, int count, const Color& color, int drawMode);
    virtual void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                           const uint8_t* coverage, int coverX, int coverY, int coverWidth,
                                           int coverHeight);
    virtual void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                           int drawMode);
    // Source rect's top-left at (x, y), turned by angle about (x + cx, y + cy).
    virtual void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                             int drawMode, double angle, float centerX, float centerY);
    virtual void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool nearest);
    // Source rect centred on the origin, transformed, then moved by (x, y).
    virtual void BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                            int drawMode, const Rect& srcRect, bool bilinear);
    // Triangles (count vertex triples) moved by (tx, ty).
    virtual void BlitTriangles(Image* src, const TriVertex (*triangles)[3], int count, const Rect& clip,
                               const Color& color, int drawMode, float tx, float ty, bool bilinear);
    virtual void BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                       const Color& color, int drawMode, bool nearest);
    virtual void Prepare(bool createTextures);
    virtual void Purge();
    virtual bool IsHardwareImage() const;

    // The image a Graphics without a destination draws into: 0 x 0, draws nothing.
    static Image& Dummy();
};

} // namespace Kova

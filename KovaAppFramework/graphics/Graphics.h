#pragma once

#include <list>
#include <memory>
#include <vector>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/Matrix.h"
#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/graphics/Transform.h"
#include "OruLib/DualString.h"

namespace Kova {

class Font;

// The drawing state of a Graphics, copied as a whole by the state stack.
class GraphicsState {
public:
    Image* mDestImage = nullptr; // never null once constructed (the dummy image at worst)
    float mOpacity = 1.0f;       // scales the colour's alpha when below 1
    float mOffsetX = 0;          // translation added to every coordinate
    float mOffsetY = 0;
    Rect mClip;            // destination pixels outside are never touched
    Color mDrawColor;      // mColor with its alpha scaled by mOpacity
    Color mColor;          // the colour as set
    Font* mFont = nullptr; // not owned
    int mDrawMode = DrawMode_Normal;
    bool mTintImages = false;         // images drawn multiplied by mDrawColor
    bool mNearestStretch = false;     // nearest flag of stretched image operations
    bool mColorCodes = true;          // text interprets "^" colour codes
    bool mBilinear = false;           // bilinear flag of matrix and triangle operations
    bool mHardware = false;           // the destination is a hardware image
    std::vector<Matrix3> mTransforms; // each entry the product of all pushed; last in force
    // The part of the destination this context may draw at all: SetClip and
    // ResetClip stay inside it (a screen redrawn only where it changed).
    Rect mClipLimit{-100000, -100000, 200000, 200000};
};

// The drawing context: one destination image and the current state. Every
// call turns its arguments into destination coordinates, clips, picks the
// colour and calls one virtual operation of the destination.
class Graphics : public GraphicsState {
public:
    // A context on the image, or on the dummy image (draws nothing) for null.
    explicit Graphics(Image* destImage = nullptr);
    // Takes the other's whole state; the state stack starts empty.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();
    // A heap copy of another context, owned by the caller.
    static std::unique_ptr<Graphics> Create(const Graphics& other);

    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetDrawMode(int drawMode) { mDrawMode = drawMode; }
    int GetDrawMode() const { return mDrawMode; }
    void SetTintImages(bool on) { mTintImages = on; }
    bool GetTintImages() const { return mTintImages; }
    void SetNearestStretch(bool on) { mNearestStretch = on; }
    bool GetNearestStretch() const { return mNearestStretch; }
    void SetBilinear(bool on) { mBilinear = on; }
    bool GetBilinear() const { return mBilinear; }
    void SetColorizeCodes(bool on) { mColorCodes = on; }
    // The colour as set (not scaled by the opacity).
    const Color& GetColor() const { return mColor; }

    // Sets the colour; the draw alpha is scaled by an opacity below 1.
    void SetColor(const Color& color);
    // Sets (or, with multiply, scales) the opacity and recomputes the draw colour.
    void SetOpacity(float opacity, bool multiply = false);

    void PushState();
    // Restores the last pushed state; nothing when none is left.
    void PopState();

    void Translate(int dx, int dy);
    void Translate(float dx, float dy);
    // Pushes a transform applied to points before the ones in force.
    void PushTransform(const Matrix3& matrix);
    void PopTransform();
    // A scale about (cx, cy) in the caller's coordinates.
    void PushScaleAbout(float sx, float sy, float cx, float cy);
    // The scale from logical to bits size of a MemoryImage destination.
    void PushBitsScale();

    // The destination's own rectangle (its bits size for a MemoryImage).
    Rect GetDestRect() const;
    void ResetClip();
    void SetClip(int x, int y, int w, int h);
    void SetClip(const Rect& rect) { SetClip(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void IntersectClip(int x, int y, int w, int h);
    void IntersectClip(const Rect& rect) { IntersectClip(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    // Confines this context and every later clip to rect (destination pixels, no offset).
    void LimitClip(const Rect& rect);
    // Whether any of the rectangle can show inside the clip.
    bool IsRectVisible(int x, int y, int w, int h) const;
    // Applies the current transform's whole-pixel bounds to a rectangle.
    void TransformRect(Rect& rect) const;

    // Render-to-texture through the 3D interface (hardware mode only).
    [[nodiscard]] bool BeginRenderToImage(bool flag);
    [[nodiscard]] bool NextRenderPiece();
    void EndRenderToImage();

    // Rectangles and lines in the draw colour and mode.
    void FillRect(int x, int y, int w, int h);
    void FillRect(const Rect& r) { FillRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    // An outline covering (w + 1) x (h + 1) pixels.
    void DrawRect(int x, int y, int w, int h);
    void DrawRect(const Rect& r) { DrawRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    // Sets the pixels to transparent black (transforms not applied).
    void ClearRect(int x, int y, int w, int h);
    void ClearRect(const Rect& r) { ClearRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    void DrawLine(int x1, int y1, int x2, int y2);
    // Anti-aliased; the offset applies but not the transform stack.
    void DrawLineAA(int x1, int y1, int x2, int y2);

    // Polygon fill by pixel centres, even-odd rule; the convex flag lets the
    // destination fill it itself.
    void FillPolygon(const Point* points, int count, bool convex);
    void FillPolygonAA(const Point* points, int count, bool convex);

    // Image drawing.
    void DrawImage(Image* image, int x, int y);
    void DrawImage(Image* image, int x, int y, const Rect& srcRect);
    void DrawImageFloat(Image* image, float x, float y);
    void DrawImageFloat(Image* image, float x, float y, const Rect& srcRect);
    void DrawImageMirrored(Image* image, int x, int y, bool mirror = true);
    void DrawImageMirrored(Image* image, int x, int y, const Rect& srcRect, bool mirror = true);
    void DrawImageStretched(Image* image, const Rect& destRect, const Rect& srcRect);
    void DrawImageStretched(Image* image, int x, int y, int w, int h);
    void DrawImageStretchedMirrored(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror);
    void DrawImageRotated(Image* image, int x, int y, double angle);
    void DrawImageRotated(Image* image, int x, int y, double angle, const Rect& srcRect);
    void DrawImageRotatedF(Image* image, float x, float y, double angle);
    void DrawImageRotatedF(Image* image, float x, float y, double angle, const Rect& srcRect);
    // Turned about (centerX, centerY), relative to the source rect's top-left.
    void DrawImageRotated(Image* image, float x, float y, double angle, float centerX, float centerY);
    void DrawImageRotated(Image* image, float x, float y, double angle, float centerX, float centerY,
                          const Rect& srcRect);
    void DrawImageMatrix(Image* image, const Matrix3& matrix, float x, float y);
    void DrawImageMatrix(Image* image, const Matrix3& matrix, float x, float y, const Rect& srcRect);
    // The source centre is placed at (x, y) plus the transform's translations;
    // the first form snaps to whole pixels, the float form does not.
    void DrawImageTransform(Image* image, Transform2D& transform, float x, float y);
    void DrawImageTransform(Image* image, Transform2D& transform, float x, float y, const Rect& srcRect);
    void DrawImageTransformFloat(Image* image, Transform2D& transform, float x, float y);
    void DrawImageTransformFloat(Image* image, Transform2D& transform, float x, float y, const Rect& srcRect);
    void DrawTexturedTriangle(Image* texture, const TriVertex& v1, const TriVertex& v2, const TriVertex& v3);
    void DrawTexturedTriangles(Image* texture, const TriVertex (*triangles)[3], int count);
    // A strip of triangleCount triangles over triangleCount + 2 vertices.
    void DrawTexturedTriangleStrip(Image* texture, const TriVertex* vertices, int triangleCount);
    void DrawImageQuad(Image* image, float x1, float y1, float x2, float y2);
    void DrawImageQuad(Image* image, float x1, float y1, float x2, float y2, const Rect& srcRect);
    void DrawImageCell(Image* image, int x, int y, int cell);
    void DrawImageCell(Image* image, int x, int y, int col, int row);
    void DrawImageCellStretched(Image* image, const Rect& destRect, int cell);
    void DrawImageCellStretched(Image* image, const Rect& destRect, int col, int row);
    void DrawImageAnimFrame(Image* image, int x, int y, int time);
    // 9-slice box: corners, tiled edges and a tiled centre.
    void DrawImageTiledBox(const Rect& srcRect, const Rect& destRect, Image* image);
    void DrawImageTiledBox(const Rect& destRect, Image* image);
    // 9-slice box with the slice lines given.
    void DrawImageTiledBoxInsets(const Rect& destRect, Image* image, int left, int right, int top, int bottom);
    void DrawImageTiledBoxInsets(const Rect& destRect, Image* image, int left, int right, int top, int bottom,
                                 const Rect& srcRect);
    // Draws the source rect placed at (x, y) on a screen of referenceWidth x
    // referenceHeight, scaled to the application's screen size (as is when
    // that size is unknown or matches).
    void DrawImageScaledToView(Image* image, const Rect& srcRect, int x, int y, int referenceWidth,
                               int referenceHeight);

    // Text through the current font (nothing without one); colour codes are
    // not interpreted here.
    void DrawString(const DualString& text, int x, int y);
    int StringWidth(const DualString& text) const;
    // Draws (or with draw false only measures) characters [first, first +
    // count) with colour codes, justified in width (-1 left, 0 centred, 1
    // right); count < 0 runs to the end; oldColor is packed 0xAARRGGBB or -1
    // for the current draw colour. Returns the width, codes excluded.
    int DrawStringJustified(const DualString& text, int x, int y, int width, int justification, bool draw, int first,
                            int count, int32_t oldColor);
    // The whole text with colour codes; the colour is restored afterwards.
    int DrawStringCoded(const DualString& text, int x, int y, int32_t oldColor = -1);
    // The width DrawStringCoded would draw.
    int StringWidthCoded(const DualString& text) const;
    // Word-wraps the text into the rect's width from its top and draws it;
    // startOffset shortens the first line and receives the last line's
    // width. Returns the height of the block.
    int DrawStringWrapped(const Rect& rect, const DualString& text, int lineSpacing = -1, int justification = -1,
                          int* widestLine = nullptr, int maxChars = -1, int* startOffset = nullptr);
    // The same with the first baseline at y; x is the left edge, the centre
    // or the right edge by justification.
    int DrawStringWrapped(const DualString& text, int x, int y, int width, int lineSpacing = -1, int justification = -1,
                          int* widestLine = nullptr);
    // The height DrawStringWrapped would return for a left-justified block at (0, 0).
    int MeasureWrappedHeight(int width, const DualString& text, int lineSpacing = -1, int* widestLine = nullptr) const;

private:
    // Scan-conversion scratch of one polygon fill.
    struct ActiveEdge {
        double mX;
        double mDX;
        int mIndex;
        double mIntercept;
    };
    std::vector<ActiveEdge> mActiveEdges;
    int mPolyCount = 0;
    std::list<GraphicsState> mStateStack;
    bool mRenderTarget = false;

    bool HasTransform() const { return !mTransforms.empty(); }
    const Matrix3& CurrentTransform() const { return mTransforms.back(); }
    Color ImageColor() const;
    Rect OffsetRect(int x, int y, int w, int h) const;
    Rect TransformedBounds(float x, float y, float w, float h, const Matrix3& m) const;
    void FillRectTransformed(int x, int y, int w, int h);
    void DrawImageThroughMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect);
    void DrawTiles(Image* image, const Rect& src, int destX, int destY, int destW, int destH);
    void DrawImageTiledBoxLayout(Image* image, const Rect& s, const Rect& d, int leftW, int topH, int rightW,
                                 int bottomH);
    void DrawImageTransformImpl(Image* image, Transform2D& t, float x, float y, const Rect& srcRect, bool snap);
    bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;
    void FillPolygonImpl(const Point* points, int count, bool convex, bool antiAlias);
    void ScanConvert(const Point* points, int count, bool antiAlias);
    void InsertEdge(const Point* points, int count, int index, int row);
    void RemoveEdge(int index);
};

} // namespace Kova

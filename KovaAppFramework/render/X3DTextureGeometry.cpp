// Textured quads and triangles: one draw of an image becomes one quad (or
// clipped polygon) per texture piece it touches, each bound to its piece.
#include <algorithm>
#include <cmath>

#include "KovaAppFramework/render/X3DInterfaceImpl.h"
#include "KovaAppFramework/render/X3DPolygon.h"
#include "KovaAppFramework/render/X3DTextureData.h"

namespace Kova {

// A source rectangle in texels, with the logical size of one texel.
struct X3DTextureData::TexelRect {
    // The right and bottom edges are exclusive, as the loops in WalkPieces expect.
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
    float mXs = 1.0f;
    float mYs = 1.0f;
};

namespace {

X3DVertex TexVertex(float x, float y, uint32_t color, float u, float v)
{
    X3DVertex vertex;
    vertex.mX = x;
    vertex.mY = y;
    vertex.mColor = color;
    vertex.mU = u;
    vertex.mV = v;
    return vertex;
}

// Quad corners in the order top-left, bottom-left, top-right, bottom-right.
void MakeQuad(X3DVertex* v, float l, float t, float r, float b, uint32_t c, const X3DTexBounds& tb)
{
    v[0] = TexVertex(l, t, c, tb.mUMin, tb.mVMin);
    v[1] = TexVertex(l, b, c, tb.mUMin, tb.mVMax);
    v[2] = TexVertex(r, t, c, tb.mUMax, tb.mVMin);
    v[3] = TexVertex(r, b, c, tb.mUMax, tb.mVMax);
}

// Turns a logical span into texel edges, rounded to the nearest and cut at limit. A span that
// rounds to nothing is widened to one texel: position 11, size 1 at scale 0.5 gives 6 and 6, so lo
// becomes 5. The test for hi > 0 keeps lo from going below zero there.
void ScaledEdges(float pos, int size, float scale, int limit, int* lo, int* hi)
{
    *lo = int(pos * scale + 0.5f);
    *hi = int(std::min(float(limit), (pos + float(size)) * scale + 0.5f));
    if (*hi > 0 && *lo == *hi)
        *lo = *hi - 1;
}

// The right and bottom clip edges count as outside. Testing corners is enough to skip clipping,
// since a quad whose corners all lie in a rectangle lies wholly in it.
bool CornerOutside(const X3DVertex& v, const Rect& clip)
{
    return v.mX < float(clip.mX) || v.mX >= float(clip.mX + clip.mWidth) || v.mY < float(clip.mY) ||
           v.mY >= float(clip.mY + clip.mHeight);
}

} // namespace

bool X3DTextureData::GetScaledTexelRect(const Rect& src, TexelRect& out) const
{
    ScaledEdges(float(src.mX), src.mWidth, mScaleX, mWidth, &out.mLeft, &out.mRight);
    ScaledEdges(float(src.mY), src.mHeight, mScaleY, mHeight, &out.mTop, &out.mBottom);
    if (out.mLeft >= out.mRight || out.mTop >= out.mBottom)
        return false;
    // Divides by the rounded texel count, so the quads still span the full logical size: 5 units
    // at scale 0.5 become 3 texels of 5/3 units each.
    out.mXs = float(src.mWidth) / float(out.mRight - out.mLeft);
    out.mYs = float(src.mHeight) / float(out.mBottom - out.mTop);
    return true;
}

// Visits the pieces under a texel rectangle row by row, letting GetTexture cut each step to what
// its piece holds. Over 300 texels with a 256 base, emit is called with widths 256 and 44.
template <class EmitQuad> void X3DTextureData::WalkPieces(int left, int top, int right, int bottom, EmitQuad emit)
{
    for (int ty = top; ty < bottom;) {
        int rowHeight = 0;
        for (int tx = left; tx < right;) {
            int cw = right - tx, ch = bottom - ty;
            X3DTexBounds bounds;
            X3DTextureDataPiece* piece = GetTexture(tx, ty, &cw, &ch, &bounds);
            // A step of zero or less would never move tx or ty forward, so the walk ends here.
            if (cw <= 0 || ch <= 0)
                return;
            emit(piece, tx, ty, cw, ch, bounds);
            tx += cw;
            rowHeight = ch;
        }
        // Uses the height cut for the last piece of the row, so the next row starts where this one
        // ended.
        ty += rowHeight;
    }
}

void X3DTextureData::Blt(X3DInterfaceImpl* iface, float x, float y, const Rect& src, const Color& color)
{
    float o = gPixelOffset;
    uint32_t c = PackColor(color);
    X3DVertex v[4];
    // Bits of the image's own size need no conversion: one texel covers one unit, and src is used
    // as it is.
    if (!mScaled) {
        if (src.mWidth < 1 || src.mHeight < 1)
            return;
        WalkPieces(src.mX, src.mY, src.mX + src.mWidth, src.mY + src.mHeight,
                   [&](X3DTextureDataPiece* piece, int tx, int ty, int cw, int ch, const X3DTexBounds& b) {
                       float l = x + float(tx - src.mX) - o, t = y + float(ty - src.mY) - o;
                       MakeQuad(v, l, t, l + float(cw), t + float(ch), c, b);
                       iface->DrawPrimitive(TriangleStrip, piece, v, 4, false);
                   });
        return;
    }
    // Snaps the position to whole window pixels, rounding toward zero. At a window scale of 2, x =
    // 10.3 becomes 20.6, then 20, and returns as 10. Unscaled images have already left above.
    if (mImageFlags & ImageFlag_ScreenAlign) {
        float kx = 1, ky = 1;
        iface->mHost->GetAppToWindowScale(kx, ky);
        x = float(int(x * kx)) * (1.0f / kx);
        y = float(int(y * ky)) * (1.0f / ky);
    }
    TexelRect tr;
    if (!GetScaledTexelRect(src, tr))
        return;
    WalkPieces(tr.mLeft, tr.mTop, tr.mRight, tr.mBottom,
               [&](X3DTextureDataPiece* piece, int tx, int ty, int cw, int ch, const X3DTexBounds& b) {
                   // The right edge uses the same formula as the next quad's left edge, with tx +
                   // cw in place of tx, so neighbours meet without a gap.
                   MakeQuad(v, x + float(tx - tr.mLeft) * tr.mXs - o, y + float(ty - tr.mTop) * tr.mYs - o,
                            x + float(tx + cw - tr.mLeft) * tr.mXs - o, y + float(ty + ch - tr.mTop) * tr.mYs - o, c,
                            b);
                   iface->DrawPrimitive(TriangleStrip, piece, v, 4, false);
               });
}

void X3DTextureData::StretchBlt(X3DInterfaceImpl* iface, const DRect& dest, const Rect& src, const Color& color)
{
    TexelRect tr;
    tr.mRight = src.mX + src.mWidth;
    // A source of zero width takes the one texel before its right edge: x = 10 with width 0 reads
    // texel 9. A negative width fails the test below and draws nothing.
    tr.mLeft = (src.mWidth == 0 && tr.mRight >= 1) ? tr.mRight - 1 : src.mX;
    tr.mBottom = src.mY + src.mHeight;
    tr.mTop = (src.mHeight == 0 && tr.mBottom >= 1) ? tr.mBottom - 1 : src.mY;
    if (tr.mLeft >= tr.mRight || tr.mTop >= tr.mBottom)
        return;
    // The destination alone sets the scale, so mXs and mYs of tr stay unused. 300 texels drawn 600
    // wide give 2 units per texel, and pieces of 256 and 44 cover 512 and 88.
    float xs = float(dest.mWidth) / float(tr.mRight - tr.mLeft), ys = float(dest.mHeight) / float(tr.mBottom - tr.mTop);
    float x = float(dest.mX), y = float(dest.mY), o = gPixelOffset;
    uint32_t c = PackColor(color);
    X3DVertex v[4];
    WalkPieces(tr.mLeft, tr.mTop, tr.mRight, tr.mBottom,
               [&](X3DTextureDataPiece* piece, int tx, int ty, int cw, int ch, const X3DTexBounds& b) {
                   MakeQuad(v, x + float(tx - tr.mLeft) * xs - o, y + float(ty - tr.mTop) * ys - o,
                            x + float(tx + cw - tr.mLeft) * xs - o, y + float(ty + ch - tr.mTop) * ys - o, c, b);
                   iface->DrawPrimitive(TriangleStrip, piece, v, 4, false);
               });
}

void X3DTextureData::BltTransformed(X3DInterfaceImpl* iface, const Matrix3& m, const Rect& src, const Color& color,
                                    const Rect* clip, float x, float y, bool center)
{
    float o = gPixelOffset;
    TexelRect tr;
    if (!mScaled) {
        if (src.mWidth <= 0 || src.mHeight <= 0)
            return;
        tr = {src.mX, src.mY, src.mX + src.mWidth, src.mY + src.mHeight, 1.0f, 1.0f};
    } else {
        if (!GetScaledTexelRect(src, tr))
            return;
        // o is subtracted from the vertices later, so this moves a centered, scaled image half a
        // unit right and down.
        if (center)
            o -= 0.5f;
    }
    // Centering puts the middle of src at the origin before the matrix is applied, so a rotation
    // turns the image about its middle. src is in logical units, which match the quad because mXs
    // and mYs convert texels back.
    float ox = center ? -float(src.mWidth) * 0.5f : 0, oy = center ? -float(src.mHeight) * 0.5f : 0;
    uint32_t c = PackColor(color);
    WalkPieces(tr.mLeft, tr.mTop, tr.mRight, tr.mBottom,
               [&](X3DTextureDataPiece* piece, int tx, int ty, int cw, int ch, const X3DTexBounds& b) {
                   X3DVertex v[4];
                   MakeQuad(v, ox + float(tx - tr.mLeft) * tr.mXs, oy + float(ty - tr.mTop) * tr.mYs,
                            ox + float(tx + cw - tr.mLeft) * tr.mXs, oy + float(ty + ch - tr.mTop) * tr.mYs, c, b);
                   bool outside = false;
                   for (X3DVertex& vertex : v) {
                       // The matrix works on positions around the origin; x and y are added
                       // afterwards and are not transformed by it.
                       FPoint p = m.TransformPoint(FPoint(vertex.mX, vertex.mY));
                       vertex.mX = p.mX + x - o;
                       vertex.mY = p.mY + y - o;
                       outside = outside || (clip && CornerOutside(vertex, *clip));
                   }
                   // outside can be true only with a clip, which is why *clip may be read further
                   // down.
                   if (!outside) {
                       iface->DrawPrimitive(TriangleStrip, piece, v, 4, false);
                       return;
                   }
                   // Swaps the last two corners: the strip order zigzags, while a polygon needs
                   // its corners in order around the edge.
                   const X3DVertex ring[4] = {v[0], v[1], v[3], v[2]};
                   ClipAndDrawPolygon(piece, iface, *clip, X3DPolygon(ring, 4));
               });
}

void X3DTextureData::DrawTriangles(X3DInterfaceImpl* iface, const TriVertex (*triangles)[3], int count, uint32_t color,
                                   float x, float y, const Rect* clip)
{
    float o = gPixelOffset;
    for (int i = 0; i < count; ++i) {
        X3DVertex v[3];
        for (int k = 0; k < 3; ++k) {
            const TriVertex& t = triangles[i][k];
            // Scales u and v from image fractions to grid units: u = 1 on a 300-wide image with a
            // 256 base becomes 1.171875, a point in column 1.
            v[k] = TexVertex(t.x + x - o, t.y + y - o, TintVertexColor(t.color, color), t.u * mMaxTotalU,
                             t.v * mMaxTotalV);
        }
        if (mPieces.size() != 1) {
            DrawTriangleOverPieces(iface, v, clip);
            continue;
        }
        X3DTexBounds bounds;
        // Rewrites v in place, which is fine because v is built anew for each triangle.
        X3DTextureDataPiece* piece = GetTextureF(0, 0, v, 3, &bounds);
        if (clip)
            ClipAndDrawPolygon(piece, iface, *clip, X3DPolygon(v, 3));
        else
            iface->DrawPrimitive(TriangleList, piece, v, 3, true);
    }
}

// A triangle over several pieces is cut to each grid cell its box touches.
void X3DTextureData::DrawTriangleOverPieces(X3DInterfaceImpl* iface, const X3DVertex* tri, const Rect* clip)
{
    float minU = std::min({tri[0].mU, tri[1].mU, tri[2].mU}), maxU = std::max({tri[0].mU, tri[1].mU, tri[2].mU});
    float minV = std::min({tri[0].mV, tri[1].mV, tri[2].mV}), maxV = std::max({tri[0].mV, tri[1].mV, tri[2].mV});
    // Covers the columns from the floor of the smallest u up to, but not including, the ceiling of
    // the largest: 0.4 to 1.1 gives columns 0 and 1, while 0.4 to 1.0 gives column 0 alone. The
    // limits drop whatever lies outside the grid, so the image does not repeat.
    int c0 = std::max(0, int(std::floor(minU))), c1 = std::min(mColumns, int(std::ceil(maxU)));
    int r0 = std::max(0, int(std::floor(minV))), r1 = std::min(mRows, int(std::ceil(maxV)));
    for (int row = r0; row < r1; ++row)
        for (int column = c0; column < c1; ++column) {
            // GetTextureF changes the coordinates for one cell, so each cell starts from the
            // untouched triangle.
            X3DVertex copy[3] = {tri[0], tri[1], tri[2]};
            X3DTexBounds b;
            X3DTextureDataPiece* piece = GetTextureF(column, row, copy, 3, &b);
            X3DPolygon a(copy, 3), c;
            // Cuts the triangle by the four sides of the cell in turn, passing the result back and
            // forth between a and c. After an even number of cuts it ends up in a.
            ClipPolygonMin(ClipU, b.mUMin, a, c);
            ClipPolygonMin(ClipV, b.mVMin, c, a);
            ClipPolygonMax(ClipU, b.mUMax, a, c);
            ClipPolygonMax(ClipV, b.mVMax, c, a);
            // The box can touch cells that the triangle itself misses, and fewer than three
            // corners enclose no area.
            if (a.Count() < 3)
                continue;
            // Cutting a triangle by straight edges leaves a convex polygon, here of at most 3 + 4
            // = 7 corners, so a fan from its first corner fills it.
            if (clip)
                ClipAndDrawPolygon(piece, iface, *clip, a);
            else
                iface->DrawPrimitive(TriangleFan, piece, a.Data(), a.Count(), true);
        }
}

} // namespace Kova

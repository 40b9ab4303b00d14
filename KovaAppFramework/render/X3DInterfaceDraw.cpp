// The drawing operations of X3DInterfaceImpl: each begins the scene, sets
// the cached device state and hands geometry to the batch (textured
// geometry through the image's texture data).
#include <algorithm>
#include <cmath>

#include "KovaAppFramework/render/X3DInterfaceImpl.h"
#include "KovaAppFramework/render/X3DPolygon.h"

namespace Kova {

namespace {

Matrix3 Identity()
{
    return Matrix3(true);
}

FPoint Transformed(const Matrix3& m, float x, float y)
{
    return m.TransformPoint(FPoint(x, y));
}

// Depth and texture coordinates keep their zero defaults, as untextured geometry wants.
X3DVertex MakeVertex(float x, float y, uint32_t color)
{
    X3DVertex v;
    v.mX = x;
    v.mY = y;
    v.mColor = color;
    return v;
}

} // namespace

// Multiplies two packed colours channel by channel, dividing by 256 with a shift: 0x80 times 0x40
// is 0x2000, which gives 0x20.
uint32_t TintVertexColor(uint32_t c, uint32_t d)
{
    // Zero means the vertex has no colour of its own and takes the draw colour, so transparent
    // black cannot be asked for as a vertex colour.
    if (c == 0)
        return d;
    // Needed for exactness as well as speed: in the loop 255 * 255 >> 8 is 254, so white would
    // darken c slightly.
    if (d == 0xFFFFFFFFu)
        return c;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= ((((c >> shift) & 0xFF) * ((d >> shift) & 0xFF)) >> 8) << shift;
    return result;
}

void X3DInterfaceImpl::Blt(MemoryImage* image, float x, float y, const Rect& src, const Color& color, int drawMode,
                           bool linearFilter)
{
    // Order matters: BeginScene resets the cached state when it opens a scene, and
    // CreateImageTextures must succeed before image->mTexture may be used below.
    if (!BeginScene() || !CreateImageTextures(image))
        return;
    // The texture's own Blt knows nothing of the stack, so a transformed blit goes through the
    // matrix path, which filters linearly whatever linearFilter says.
    if (HasTransform()) {
        BltClipF(image, x, y, src, nullptr, color, drawMode);
        return;
    }
    SetBlendModeCached(drawMode);
    ApplyBlitFilter(linearFilter);
    static_cast<X3DTextureData*>(image->mTexture)->Blt(this, x, y, src, color);
}

// The position goes into the matrix, so the separate offset passed on is zero.
void X3DInterfaceImpl::BltClipF(MemoryImage* image, float x, float y, const Rect& src, const Rect* clip,
                                const Color& color, int drawMode)
{
    BltTransformed(image, clip, color, drawMode, src, Matrix3::MakeTranslate(x, y), true, 0, 0, false);
}

void X3DInterfaceImpl::BltMirror(MemoryImage* image, float x, float y, const Rect& src, const Color& color,
                                 int drawMode, bool linearFilter)
{
    Matrix3 m = Identity();
    // Each step acts on the result of the one before. Shifting left by the width and then flipping
    // x puts the image back on 0 to width, reversed: in a 10 wide source, 2 becomes -8 and then 8.
    m.Translate(-float(src.mWidth), 0);
    m.Scale(-1, 1);
    m.Translate(x, y);
    BltTransformed(image, nullptr, color, drawMode, src, m, linearFilter, 0, 0, false);
}

void X3DInterfaceImpl::StretchBlt(MemoryImage* image, const Rect& dest, const Rect& src, const Rect* clip,
                                  const Color& color, int drawMode, bool fastStretch, bool mirror)
{
    // Source sides must not be zero, as they divide here. A 20 wide source on a 50 wide
    // destination gives sx 2.5.
    float sx = float(dest.mWidth) / float(src.mWidth), sy = float(dest.mHeight) / float(src.mHeight);
    Matrix3 m = Identity();
    if (mirror) {
        // With those numbers the left edge goes from 0 to -20 and on to 50, the right edge from 20
        // to 0, so the flipped image still fills the destination before the last translation.
        m.Translate(-float(src.mWidth), 0);
        m.Scale(-sx, sy);
    } else {
        m.Scale(sx, sy);
    }
    m.Translate(float(dest.mX), float(dest.mY));
    BltTransformed(image, clip, color, drawMode, src, m, !fastStretch, 0, 0, false);
}

void X3DInterfaceImpl::BltRotated(MemoryImage* image, float x, float y, const Rect* clip, const Color& color,
                                  int drawMode, double angle, float centerX, float centerY, const Rect& src)
{
    Matrix3 m = Identity();
    // The pivot counts from the image's corner. It moves to the origin, the turn happens there,
    // and the last step puts it at x + centerX, so it stays fixed for any angle: centerX 8 at x
    // 100 keeps it at 108.
    m.Translate(-centerX, -centerY);
    m.Rotate(float(angle));
    m.Translate(x + centerX, y + centerY);
    BltTransformed(image, clip, color, drawMode, src, m, true, 0, 0, false);
}

void X3DInterfaceImpl::StretchBltF(MemoryImage* image, const DRect& dest, const Rect& src, const Color& color,
                                   int drawMode, bool linearFilter)
{
    if (!BeginScene() || !CreateImageTextures(image))
        return;
    if (HasTransform()) {
        // The matrix path takes a whole-pixel destination, so fractions are cut off: 10.7 becomes
        // 10. src is converted too, since StretchBlt expects logical coordinates.
        Rect d(int(dest.mX), int(dest.mY), int(dest.mWidth), int(dest.mHeight));
        StretchBlt(image, d, image->BitsToLogicalRect(src), nullptr, color, drawMode, !linearFilter, false);
        return;
    }
    SetBlendModeCached(drawMode);
    ApplyBlitFilter(linearFilter);
    static_cast<X3DTextureData*>(image->mTexture)->StretchBlt(this, dest, src, color);
}

// Common end of the clipped, mirrored, stretched and rotated blits, which differ in the matrix
// they build. x and y are an extra offset applied after m, and center asks for the source's middle
// rather than its corner to be placed there.
void X3DInterfaceImpl::BltTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode,
                                      const Rect& src, const Matrix3& m, bool linearFilter, float x, float y,
                                      bool center)
{
    if (!BeginScene() || !CreateImageTextures(image))
        return;
    clip = EffectiveClip(clip);
    SetBlendModeCached(drawMode);
    Matrix3 matrix = m;
    if (HasTransform()) {
        // Set directly, so a transformed image is filtered even when gApplyBlitFilter is off or
        // the caller asked for none.
        SetFilterCached(true);
        if (x != 0 || y != 0) {
            Matrix3 k = center ? Matrix3::MakeTranslate(-float(src.mWidth) * 0.5f, -float(src.mHeight) * 0.5f)
                               : Identity();
            // The rightmost matrix acts first: centring, then m, then the offset, then the stack.
            // With m as identity, a 10 wide source at x 100 has its left edge go to -5 and then 95
            // before the top transform applies.
            matrix = TopTransform() * (Matrix3::MakeTranslate(x, y) * m * k);
            // Offset and centring are now inside the matrix; passing them on as well would apply
            // them twice.
            x = y = 0;
            center = false;
        } else {
            matrix = TopTransform() * m;
        }
    } else {
        ApplyBlitFilter(linearFilter);
    }
    static_cast<X3DTextureData*>(image->mTexture)->BltTransformed(this, matrix, src, color, clip, x, y, center);
}

void X3DInterfaceImpl::DrawLine(double x0, double y0, double x1, double y1, const Color& color, int drawMode)
{
    if (!BeginScene())
        return;
    SetBlendModeCached(drawMode);
    FPoint p0{float(x0), float(y0)}, p1{float(x1), float(y1)};
    if (HasTransform()) {
        p0 = TopTransform().TransformPoint(p0);
        p1 = TopTransform().TransformPoint(p1);
    }
    uint32_t c = PackColor(color);
    // The short second segment lights the end pixel.
    X3DVertex v[3] = {MakeVertex(p0.mX, p0.mY, c), MakeVertex(p1.mX, p1.mY, c),
                      MakeVertex(p1.mX + 0.5f, p1.mY + 0.5f, c)};
    // The half pixel was added after the transform, so the extra segment keeps its length on
    // screen at any scale. All three vertices share one colour, so no colour check is needed.
    DrawPrimitive(LineStrip, nullptr, v, 3, false);
}

void X3DInterfaceImpl::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (!BeginScene())
        return;
    SetBlendModeCached(drawMode);
    float o = gPixelOffset;
    float l = float(rect.mX) - o, t = float(rect.mY) - o;
    float r = float(rect.mX + rect.mWidth) - o, b = float(rect.mY + rect.mHeight) - o;
    // A strip needs this zigzag order: corners 0, 1, 2 and 1, 2, 3 form two triangles that meet
    // along the diagonal. Going round the edge instead would leave part of the rectangle
    // uncovered.
    FPoint corners[4] = {{l, t}, {l, b}, {r, t}, {r, b}};
    uint32_t c = PackColor(color);
    X3DVertex v[4];
    for (int i = 0; i < 4; ++i) {
        FPoint p = corners[i];
        if (HasTransform()) {
            p = TopTransform().TransformPoint(p);
            p = FPoint(p.mX - o, p.mY - o);
        }
        v[i] = MakeVertex(p.mX, p.mY, c);
    }
    DrawPrimitive(TriangleStrip, nullptr, v, 4, false);
}

void X3DInterfaceImpl::DrawTriangle(const TriVertex& t1, const TriVertex& t2, const TriVertex& t3, const Color& color,
                                    int drawMode)
{
    if (!BeginScene())
        return;
    SetBlendModeCached(drawMode);
    uint32_t d = PackColor(color);
    const TriVertex* t[3] = {&t1, &t2, &t3};
    X3DVertex v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = MakeVertex(t[i]->x, t[i]->y, TintVertexColor(t[i]->color, d));
    DrawPrimitive(TriangleStrip, nullptr, v, 3, false);
}

void X3DInterfaceImpl::FillPoly(const Point* points, int count, const Rect* clip, const Color& color, int drawMode,
                                int x, int y)
{
    // Fewer than three points enclose no area, and testing that first avoids opening a scene for
    // nothing.
    if (count < 3 || !BeginScene())
        return;
    SetBlendModeCached(drawMode);
    uint32_t c = PackColor(color);
    X3DPolygon polygon;
    for (int i = 0; i < count; ++i) {
        FPoint p(float(points[i].mX + x), float(points[i].mY + y));
        if (HasTransform())
            p = TopTransform().TransformPoint(p);
        polygon.Add(MakeVertex(p.mX, p.mY, c));
    }
    // The points are in screen coordinates by now, after the offset and any transform, so the clip
    // applies to screen positions and is not transformed itself.
    clip = EffectiveClip(clip);
    if (clip)
        ClipAndDrawPolygon(nullptr, this, *clip, polygon);
    else
        DrawPrimitive(TriangleFan, nullptr, polygon.Data(), polygon.Count(), false);
}

void X3DInterfaceImpl::DrawTriangleTex(const TriVertex& t1, const TriVertex& t2, const TriVertex& t3, const Rect* clip,
                                       const Color& color, int drawMode, MemoryImage* image, bool linearFilter)
{
    const TriVertex triangle[1][3] = {{t1, t2, t3}};
    DrawTrianglesTex(triangle, 1, clip, color, drawMode, image, 0, 0, linearFilter);
}

void X3DInterfaceImpl::DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Rect* clip,
                                        const Color& color, int drawMode, MemoryImage* image, float x, float y,
                                        bool linearFilter)
{
    if (!BeginScene() || !CreateImageTextures(image))
        return;
    SetBlendModeCached(drawMode);
    ApplyBlitFilter(linearFilter);
    clip = EffectiveClip(clip);
    uint32_t d = PackColor(color);
    auto* data = static_cast<X3DTextureData*>(image->mTexture);
    // Without a transform the caller's array can go down whole. Otherwise each triangle is copied,
    // because the input is const, and x and y are replaced while its colour and texture
    // coordinates stay.
    if (!HasTransform()) {
        data->DrawTriangles(this, triangles, count, d, x, y, clip);
        return;
    }
    for (int i = 0; i < count; ++i) {
        TriVertex one[1][3];
        for (int k = 0; k < 3; ++k) {
            one[0][k] = triangles[i][k];
            FPoint p = Transformed(TopTransform(), triangles[i][k].x, triangles[i][k].y);
            one[0][k].x = p.mX;
            one[0][k].y = p.mY;
        }
        data->DrawTriangles(this, one, 1, d, x, y, clip);
    }
}

// count is the number of triangles, not of vertices: triangle i uses vertices i, i + 1 and i + 2,
// so the array must hold count + 2 of them.
void X3DInterfaceImpl::DrawTrianglesTexStrip(const TriVertex* vertices, int count, const Rect* clip, const Color& color,
                                             int drawMode, MemoryImage* image, float x, float y, bool linearFilter)
{
    TriVertex group[100][3];
    // Works through a fixed buffer to avoid allocating. 150 triangles go out as 100 and then 50,
    // the last one ending at vertex index 151; no vertex is lost between groups because each
    // triangle is copied whole.
    for (int start = 0; start < count; start += 100) {
        int n = std::min(100, count - start);
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < 3; ++j)
                group[k][j] = vertices[start + k + j];
        DrawTrianglesTex(group, n, clip, color, drawMode, image, x, y, linearFilter);
    }
}

} // namespace Kova

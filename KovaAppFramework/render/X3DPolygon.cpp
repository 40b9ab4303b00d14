/*
 * Holds polygons as vertex lists and cuts them against axis-aligned bounds before they are drawn.
 * Each pass walks the edges of its input, keeps the vertices inside one bound and interpolates a
 * new vertex where an edge crosses it. ClipAndDrawPolygon chains four passes through two buffers;
 * a pass clears its output first, so input and output must be different objects.
 */
#include "KovaAppFramework/render/X3DPolygon.h"

#include <algorithm>

#include "KovaAppFramework/render/X3DInterfaceImpl.h"

namespace Kova {

X3DPolygon::X3DPolygon(const X3DVertex* vertices, int count)
{
    for (int i = 0; i < count; ++i)
        Add(vertices[i]);
}

void X3DPolygon::Add(const X3DVertex& vertex)
{
    // The 101st vertex moves the whole list to the heap, so Data() still returns one contiguous
    // array.
    if (mHeap.empty() && mCount == 100)
        mHeap.assign(mInline, mInline + 100);
    // Clear leaves mHeap allocated, so a refilled list overwrites its old slots from index 0
    // before it grows.
    if (mHeap.empty())
        mInline[mCount] = vertex;
    else if (size_t(mCount) < mHeap.size())
        mHeap[size_t(mCount)] = vertex;
    else
        mHeap.push_back(vertex);
    ++mCount;
}

namespace {

float AxisValue(const X3DVertex& v, int axis)
{
    switch (axis) {
    case ClipX:
        return v.mX;
    case ClipY:
        return v.mY;
    case ClipZ:
        return v.mZ;
    case ClipU:
        return v.mU;
    default:
        return v.mV;
    }
}

uint32_t LerpColor(uint32_t p, uint32_t q, float t)
{
    // Both products below round down, so equal colours would darken: 0xFF at t = 0.5 gives 127 +
    // 127 = 254.
    if (p == q)
        return p;
    uint32_t t8 = uint32_t(int(t * 256.0f));
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t pc = (p >> shift) & 0xFF, qc = (q >> shift) & 0xFF;
        uint32_t c = (qc * t8 / 256 + pc * (256 - t8) / 256) & 0xFF;
        result |= c << shift;
    }
    return result;
}

X3DVertex Intersect(const X3DVertex& p, const X3DVertex& q, int axis, float bound)
{
    // Called only for ends on opposite sides of the bound, so the divisor is not zero.
    float t = (bound - AxisValue(p, axis)) / (AxisValue(q, axis) - AxisValue(p, axis));
    X3DVertex r;
    r.mX = p.mX + (q.mX - p.mX) * t;
    r.mY = p.mY + (q.mY - p.mY) * t;
    r.mZ = p.mZ;
    r.mU = p.mU + (q.mU - p.mU) * t;
    r.mV = p.mV + (q.mV - p.mV) * t;
    r.mColor = LerpColor(p.mColor, q.mColor, t);
    return r;
}

template <class Inside> void ClipPass(int axis, float bound, const X3DPolygon& in, X3DPolygon& out, Inside inside)
{
    out.Clear();
    int n = in.Count();
    if (n < 2)
        return;
    const X3DVertex* v = in.Data();
    // Starting at the last vertex makes the closing edge the first one tested.
    const X3DVertex* p = &v[n - 1];
    for (int i = 0; i < n; ++i) {
        const X3DVertex& q = v[i];
        bool pIn = inside(AxisValue(*p, axis)), qIn = inside(AxisValue(q, axis));
        if (pIn && qIn) {
            out.Add(q);
        } else if (pIn) {
            out.Add(Intersect(*p, q, axis, bound));
        } else if (qIn) {
            out.Add(Intersect(*p, q, axis, bound));
            out.Add(q);
        }
        p = &q;
    }
}

} // namespace

void ClipPolygonMin(int axis, float bound, const X3DPolygon& in, X3DPolygon& out)
{
    ClipPass(axis, bound, in, out, [bound](float value) { return value >= bound; });
}

void ClipPolygonMax(int axis, float bound, const X3DPolygon& in, X3DPolygon& out)
{
    ClipPass(axis, bound, in, out, [bound](float value) { return value < bound; });
}

void ClipAndDrawPolygon(X3DTextureDataPiece* piece, X3DInterfaceImpl* iface, const Rect& clip,
                        const X3DPolygon& polygon)
{
    X3DPolygon a, b;
    ClipPolygonMin(ClipX, float(clip.mX), polygon, a);
    ClipPolygonMin(ClipY, float(clip.mY), a, b);
    ClipPolygonMax(ClipX, float(clip.mX + clip.mWidth), b, a);
    ClipPolygonMax(ClipY, float(clip.mY + clip.mHeight), a, b);
    // Fewer than three vertices enclose no area.
    if (b.Count() >= 3)
        iface->DrawPrimitive(TriangleFan, piece, b.Data(), b.Count(), false);
}

} // namespace Kova

#pragma once
// Polygons of the textured-geometry code: a vertex list with room for 100
// vertices inline, and one Sutherland-Hodgman clipping pass.

#include <vector>

#include "KovaAppFramework/render/X3DInterface.h"

namespace Kova {

class X3DInterfaceImpl;
class X3DTextureDataPiece;

// Vertex list that holds up to 100 vertices without allocating.
class X3DPolygon {
public:
    X3DPolygon() = default;
    X3DPolygon(const X3DVertex* vertices, int count);
    X3DPolygon(const X3DPolygon&) = delete;
    X3DPolygon& operator=(const X3DPolygon&) = delete;

    void Add(const X3DVertex& vertex);
    void Clear() { mCount = 0; }
    int Count() const { return mCount; }
    X3DVertex* Data() { return mHeap.empty() ? mInline : mHeap.data(); }
    const X3DVertex* Data() const { return mHeap.empty() ? mInline : mHeap.data(); }

private:
    X3DVertex mInline[100];
    std::vector<X3DVertex> mHeap; // used once the inline room is full
    int mCount = 0;
};

// Clipping axes: 0 x, 1 y, 2 z, 3 u, 4 v.
enum ClipAxis : int { ClipX = 0, ClipY = 1, ClipZ = 2, ClipU = 3, ClipV = 4 };

// One clipping pass keeping value >= bound (Min) or value < bound (Max).
void ClipPolygonMin(int axis, float bound, const X3DPolygon& in, X3DPolygon& out);
void ClipPolygonMax(int axis, float bound, const X3DPolygon& in, X3DPolygon& out);
// Clips to the rectangle and draws what is left as one fan.
void ClipAndDrawPolygon(X3DTextureDataPiece* piece, X3DInterfaceImpl* iface, const Rect& clip,
                        const X3DPolygon& polygon);

} // namespace Kova

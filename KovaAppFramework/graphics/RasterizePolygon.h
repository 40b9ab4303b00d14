#pragma once

#include "KovaAppFramework/raster/RasterPolygon.h"

namespace Kova {

class Color;
class MemoryImage;
class Rect;
struct TriVertex;

// The rasteriser's entry point for software images: draws a triangle strip
// of count vertices into target, clipped to clipRect (the callers pass a
// rectangle inside the target), textured from texture (null: untextured,
// filled with color), tinted by color, normally or additively (drawMode 1),
// with bilinear filtering when asked and the vertices' own colours when
// perVertexColors is set. A palettised texture is read through its colour
// table; the texture's transparency flags are brought up to date first.
void RasterizePolygon(const RasterVertex* vertices, int count, MemoryImage* texture, const Color& color, int drawMode,
                      const Rect& clipRect, const RasterTarget& target, bool bilinear, bool perVertexColors);

// Draws count separate triangles (image coordinates moved by tx, ty; the
// rasteriser samples pixel centres, hence the half-pixel shift) the same way;
// a triangle with any non-zero vertex colour uses the vertices' colours.
void RasterizeTriangles(const TriVertex (*triangles)[3], int count, float tx, float ty, MemoryImage* texture,
                        const Color& color, int drawMode, const Rect& clipRect, const RasterTarget& target,
                        bool bilinear);

// The target for drawing into a software image's own 32-bit ARGB bits.
RasterTarget RasterTargetForImage(MemoryImage& image);

} // namespace Kova

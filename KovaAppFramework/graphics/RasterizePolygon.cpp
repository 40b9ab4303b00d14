/*
 * Connects software images to the strip rasteriser by describing a MemoryImage as texture or
 * target and converting the colour and clip. RasterizeTriangles sends its triangles one by one
 * through RasterizePolygon, so both share one texture setup. Marking the target image changed is
 * left to the caller.
 */
#include "KovaAppFramework/graphics/RasterizePolygon.h"

#include <algorithm>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/raster/RasterLayout.h"

namespace Kova {

void RasterizePolygon(const RasterVertex* vertices, int count, MemoryImage* texture, const Color& color, int drawMode,
                      const Rect& clipRect, const RasterTarget& target, bool bilinear, bool perVertexColors)
{
    RasterSourceImage source;
    if (texture != nullptr) {
        // Has to come before the two flags are read on the next line.
        texture->ScanTransparency();
        source.mHasTransparency = texture->mHasTrans || texture->mHasAlpha;
        source.mWidth = texture->GetBitsWidth();
        source.mHeight = texture->GetBitsHeight();
        // Palette reading needs both the indices and the table; otherwise the pixels come from
        // GetBits.
        if (texture->mColorIndices != nullptr && texture->mColorTable != nullptr) {
            source.mColorIndices = texture->mColorIndices;
            source.mColorTable = texture->mColorTable.get();
        } else {
            source.mBits = texture->GetBits();
        }
    }
    // Colour components are ints and may lie outside a byte: 300 becomes 255 and -5 becomes 0.
    const auto k = [](int v) { return std::clamp(v, 0, 255); };
    const RasterColor rasterColor{k(color.mAlpha), k(color.mRed), k(color.mGreen), k(color.mBlue)};
    const RasterRect clip{clipRect.mX, clipRect.mY, clipRect.mWidth, clipRect.mHeight};
    RasterizeStrip(vertices, count, texture != nullptr ? &source : nullptr, rasterColor, drawMode, clip, target,
                   bilinear, perVertexColors);
}

void RasterizeTriangles(const TriVertex (*triangles)[3], int count, float tx, float ty, MemoryImage* texture,
                        const Color& color, int drawMode, const Rect& clipRect, const RasterTarget& target,
                        bool bilinear)
{
    for (int t = 0; t < count; ++t) {
        RasterVertex tri[3];
        bool colored = false;
        for (int i = 0; i < 3; ++i) {
            const TriVertex& v = triangles[t][i];
            tri[i] = RasterVertex{v.x + tx - 0.5f, v.y + ty - 0.5f, v.u, v.v, v.color};
            // One non-zero colour switches the whole triangle to vertex colours, so its other
            // vertices then count with their colour 0.
            colored = colored || v.color != 0;
        }
        RasterizePolygon(tri, 3, texture, color, drawMode, clipRect, target, bilinear, colored);
    }
}

RasterTarget RasterTargetForImage(MemoryImage& image)
{
    RasterTarget target;
    target.mBits = image.GetBits();
    target.mWidth = image.GetBitsWidth();
    target.mHeight = image.GetBitsHeight();
    // The pitch is in bytes, four per pixel: a width of 100 gives 400.
    target.mPitch = target.mWidth * 4;
    target.mFormat = 0x8888;
    target.mLayout = RasterDefaultLayout();
    // Replaces the default layout's table with a pointer to the shared gAddTable.
    target.mLayout.mAddTable = gAddTable.data();
    return target;
}

} // namespace Kova

/*
 * Acts as a drawing target that writes no pixels: the blits drop their position, colour and mode
 * and pass the source to PrecacheSource, which asks the host to build its textures. The 3D setting
 * is read from the host once, at construction, so the host must be ready by then.
 */
#include "KovaAppFramework/graphics/PrecacheImage.h"

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

PrecacheImage::PrecacheImage() : mEnabled(ImageRegistry::Get().GetHost().Is3D()) {}

void PrecacheImage::SetHugeClip(Graphics& g)
{
    // Reaches from -1000000 to 1000000 on both axes, which keeps the sums of position and size
    // well inside an int.
    g.mClip = Rect(-1000000, -1000000, 2000000, 2000000);
}

// Only software images have textures to build, and only in 3D.
void PrecacheImage::PrecacheSource(Image* image)
{
    auto* memoryImage = dynamic_cast<MemoryImage*>(image);
    if (mEnabled && memoryImage)
        ImageRegistry::Get().GetHost().CreateImageTextures(*memoryImage);
}

// A fill has no source image to prepare, so it only reports success.
bool PrecacheImage::FillPolygon(const Point*, int, const Rect&, const Color&, int, int, int, bool)
{
    return true;
}
void PrecacheImage::Blit(Image* src, int, int, const Rect&, const Color&, int)
{
    PrecacheSource(src);
}
void PrecacheImage::BlitFloat(Image* src, float, float, const Rect&, const Rect&, const Color&, int)
{
    PrecacheSource(src);
}
void PrecacheImage::BlitRotated(Image* src, float, float, const Rect&, const Rect&, const Color&, int, double, float,
                                float)
{
    PrecacheSource(src);
}
void PrecacheImage::BlitStretched(Image* src, const Rect&, const Rect&, const Rect&, const Color&, int, bool)
{
    PrecacheSource(src);
}
void PrecacheImage::BlitMatrix(Image* src, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&,
                               bool)
{
    PrecacheSource(src);
}
void PrecacheImage::BlitMirrored(Image* src, int, int, const Rect&, const Color&, int)
{
    PrecacheSource(src);
}
void PrecacheImage::BlitStretchedMirrored(Image* src, const Rect&, const Rect&, const Rect&, const Color&, int, bool)
{
    PrecacheSource(src);
}

} // namespace Kova

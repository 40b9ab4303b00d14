#pragma once
// Pictures derived from others: the outline drawn behind highlighted items
// and the grey copies drawn for unavailable things.

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "game/resources/ResourceIdTypes.h"

#include <memory>

namespace Kova {

class Image;
class MemoryImage;

// A palettised white picture whose alpha is the source's alpha grown by
// t - 2 pixels, inside a margin of t on every side: t - 1 passes of a 3 x 3
// maximum that spread only values of 64 or more. The game passes t = 4 (a
// 2-pixel halo). The colour is not used: outlines are tinted when drawn.
// Null for a null source or one whose pixels cannot be read.
std::unique_ptr<MemoryImage> CreateOutlineImage(Image* image, const Color& color, int thickness,
                                                const Rect* source);
// Recreates the image's bits at the size, which becomes its logical size.
void ResizeMemoryImage(MemoryImage& image, int width, int height);
// A grey copy: g = 0.58 green + 0.29 red + 0.13 blue in single precision,
// truncated; alpha kept; a palette stays a palette.
std::unique_ptr<MemoryImage> CreateGrayCopy(MemoryImage& source);
// The picture of the id, or with grey its cached grey copy (dark drinks are
// desaturated and lightened instead). Null for an id outside the table or a
// picture that is not loaded.
Image* GetGrayImage(ResourceId id, bool grey);
// Deletes every grey copy.
void FreeGrayImageCache();
// The part of the picture holding every pixel that is not wholly transparent,
// grown by the margin within the picture: drawing only that part leaves the
// same pixels. The whole picture when its pixels cannot be read; empty when
// every pixel is transparent or for a null picture.
Rect VisibleArea(Image* image, int margin);

} // namespace Kova

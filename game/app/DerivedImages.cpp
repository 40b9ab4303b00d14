/*
 * Makes new pictures out of loaded ones: white outlines, grey copies and blank canvases, and finds
 * the visible part of a picture. Pixels are read either through a palette or straight from 32-bit
 * values, and an image that is not a MemoryImage cannot be read at all. Outlines and grey copies
 * belong to the caller, except those from GetGrayImage, which stay in a cache shared by resource
 * id until FreeGrayImageCache empties it.
 */
#include "game/app/DerivedImages.h"

#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/ImageFilters.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Kova {

namespace {

// One slot for each resource id, null until its grey picture is first asked for. The array owns
// the pictures.
std::array<std::unique_ptr<MemoryImage>, RESOURCE_ID_NONE> gGrayImageCache;

// Alpha plane of width x height bytes.
using AlphaPlane = std::vector<uint8_t>;

// Copies the alpha of the source area into the plane at (margin, margin);
// parts of the area outside the source's bits read as transparent.
void CopySourceAlpha(MemoryImage& src, const Rect& area, int margin, int planeWidth, AlphaPlane& plane)
{
    const int bw = src.GetBitsWidth(), bh = src.GetBitsHeight();
    const bool palettised = src.mColorIndices && src.mColorTable;
    const uint32_t* bits = palettised ? nullptr : src.GetBits();
    if (!palettised && !bits)
        return;
    // The area is clipped to the source, but the target place still counts from the area's own
    // corner. With the area at (10, 5) and a margin of 2, source pixel (10, 5) lands at (2, 2).
    for (int y = std::max(area.mY, 0); y < std::min(area.mY + area.mHeight, bh); ++y)
        for (int x = std::max(area.mX, 0); x < std::min(area.mX + area.mWidth, bw); ++x)
        {
            const size_t i = size_t(y) * size_t(bw) + size_t(x);
            const uint32_t argb = palettised ? src.mColorTable[src.mColorIndices[i]] : bits[i];
            plane[size_t(y - area.mY + margin) * size_t(planeWidth) + size_t(x - area.mX + margin)] =
                uint8_t(argb >> 24);
        }
}

// One growth pass: each inner pixel of `to` takes the 3 x 3 maximum of `from`
// where that maximum is 64 or more. Row maxima first, then column maxima.
void GrowPass(const AlphaPlane& from, AlphaPlane& to, int w, int h, std::vector<uint8_t>& rowMax)
{
    // Every row gets its maxima, as the column step reads the rows above and below. The outermost
    // columns of rowMax stay unset and are not read.
    for (int y = 0; y < h; ++y)
    {
        const uint8_t* row = &from[size_t(y) * size_t(w)];
        uint8_t* out = &rowMax[size_t(y) * size_t(w)];
        for (int x = 1; x < w - 1; ++x)
            out[x] = std::max({row[x - 1], row[x], row[x + 1]});
    }
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
        {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const uint8_t m = std::max({rowMax[i - size_t(w)], rowMax[i], rowMax[i + size_t(w)]});
            // Below 64 the target keeps what it held, so faint edges do not spread: a lone pixel
            // of 255 becomes a 3 x 3 block, one of 63 adds nothing.
            if (m >= 64)
                to[i] = m;
        }
}

std::unique_ptr<MemoryImage> MakeWhiteAlphaImage(const AlphaPlane& plane, int w, int h)
{
    // Entry i is white with alpha i, so the alpha plane serves unchanged as the index plane: alpha
    // 128 reads as 0x80FFFFFF.
    auto table = std::make_unique<uint32_t[]>(256);
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = (i << 24) | 0xFFFFFFu;
    auto indices = std::make_unique<uint8_t[]>(plane.size());
    std::copy(plane.begin(), plane.end(), indices.get());
    auto image = std::make_unique<MemoryImage>();
    image->SetIndexedBits(std::move(indices), w, h, std::move(table));
    return image;
}

uint32_t GrayOf(uint32_t argb)
{
    const float red = float((argb >> 16) & 0xFF), green = float((argb >> 8) & 0xFF), blue = float(argb & 0xFF);
    // The weights add up to 1, so the result fits in a byte. The fraction is cut off: pure red
    // gives 73.95, stored as 73, and alpha is kept.
    const float sum = 0.58f * green + 0.29f * red + 0.13f * blue;
    const uint32_t g = uint32_t(sum);
    return (argb & 0xFF000000u) | (g << 16) | (g << 8) | g;
}

// Dark drinks would turn almost black in plain grey.
bool IsDarkDrinkPicture(ResourceId id)
{
    static const ResourceId kDrinks[] = {IMAGE_FOOD_CoffeeMug_ID,
                                         IMAGE_FOOD_SmallCola_ID,
                                         IMAGE_FOOD_LargeCola_ID,
                                         IMAGE_FOOD_SmallVanillaColaFloat_ID,
                                         IMAGE_FOOD_LargeVanillaColaFloat_ID,
                                         IMAGE_FOOD_Coffee_ID,
                                         IMAGE_FOOD_MilkMug_ID,
                                         IMAGE_FOOD_FudgeMug_ID,
                                         IMAGE_FOOD_HotChocolate_ID};
    return std::find(std::begin(kDrinks), std::end(kDrinks), id) != std::end(kDrinks);
}

} // namespace

// Returns null for an unreadable image or a negative thickness. Without a source rectangle the
// whole picture is used. The colour is ignored: the outline is always white.
std::unique_ptr<MemoryImage> CreateOutlineImage(Image* image, const Color& /*color*/, int thickness,
                                                const Rect* source)
{
    auto* src = dynamic_cast<MemoryImage*>(image);
    if (!src || thickness < 0)
        return nullptr;
    const Rect area = source ? *source : Rect(0, 0, src->GetBitsWidth(), src->GetBitsHeight());
    const int t = thickness;
    // The plane has a border of t pixels on each side, giving growth room: a 40 x 30 area with
    // thickness 3 makes 46 x 36.
    const int w = std::max(area.mWidth, 0) + 2 * t, h = std::max(area.mHeight, 0) + 2 * t;
    AlphaPlane first(size_t(w) * size_t(h), 0), second(first.size(), 0);
    std::vector<uint8_t> rowMax(first.size(), 0);
    CopySourceAlpha(*src, area, t, w, second);
    // Passes alternate: read second write first, read first write second...
    // The result is the plane the last pass read (the first plane, all
    // zero, when there is no pass).
    AlphaPlane* read = &second;
    AlphaPlane* written = &first;
    for (int pass = 0; pass < t - 1; ++pass)
    {
        GrowPass(*read, *written, w, h, rowMax);
        std::swap(read, written);
    }
    // With thickness 3, the first pass grows second into first, the next grows first into second,
    // and the last swap leaves written at first: one growth. With thickness 2 it is second, the
    // copied alpha itself.
    AlphaPlane& result = t - 1 > 0 ? *written : first;
    std::unique_ptr<MemoryImage> outline = MakeWhiteAlphaImage(result, w, h);
    // A source rectangle is measured in stored pixels, so only an outline of the whole picture
    // takes over the separate logical size, widened by the same border.
    if (!source && src->HasSeparateBitsSize())
        outline->SetLogicalSize(src->GetWidth() + 2 * t, src->GetHeight() + 2 * t);
    return outline;
}

// The old pixels are not kept: the image becomes fully transparent at the new size, and negative
// sizes count as 0.
void ResizeMemoryImage(MemoryImage& image, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    auto bits = std::make_unique<uint32_t[]>(size_t(width) * size_t(height) + 1);
    // The palette has to go, as the readers here prefer indices and table over plain bits when
    // both are set.
    image.DeletePalette();
    image.SetBits(std::move(bits), width, height);
}

std::unique_ptr<MemoryImage> CreateGrayCopy(MemoryImage& source)
{
    const int w = source.GetBitsWidth(), h = source.GetBitsHeight();
    auto copy = std::make_unique<MemoryImage>();
    const size_t count = size_t(w) * size_t(h);
    if (source.mColorIndices && source.mColorTable)
    {
        // Only the 256 colours are converted; the indices are copied as they are, so the copy
        // stays palettised.
        auto table = std::make_unique<uint32_t[]>(256);
        for (int i = 0; i < 256; ++i)
            table[size_t(i)] = GrayOf(source.mColorTable[size_t(i)]);
        auto indices = std::make_unique<uint8_t[]>(count);
        std::copy_n(source.mColorIndices, count, indices.get());
        copy->SetIndexedBits(std::move(indices), w, h, std::move(table));
    }
    else
    {
        const uint32_t* bits = source.GetBits();
        // The array starts zeroed, so a source without bits gives a transparent copy. The extra
        // element keeps it from being empty at size 0.
        auto grey = std::make_unique<uint32_t[]>(count + 1);
        for (size_t i = 0; bits && i < count; ++i)
            grey[i] = GrayOf(bits[i]);
        copy->SetBits(std::move(grey), w, h);
    }
    if (source.HasSeparateBitsSize())
        copy->SetLogicalSize(source.GetWidth(), source.GetHeight());
    return copy;
}

// The caller must not delete the result: it is either the loaded picture or one owned by the
// cache.
Image* GetGrayImage(ResourceId id, bool grey)
{
    Image* picture = ResourceIds::GetImageById(id);
    if (!grey || id < 0 || id >= RESOURCE_ID_NONE)
        return picture;
    std::unique_ptr<MemoryImage>& cached = gGrayImageCache[size_t(id)];
    // A cached picture is returned without looking at the loaded one, so a picture replaced under
    // the same id shows its old grey until the cache is freed.
    if (cached)
        return cached.get();
    auto* source = dynamic_cast<MemoryImage*>(picture);
    // Nothing is cached here, so a later call tries again once the picture is loaded.
    if (!source)
        return picture; // not loaded (null) or not readable: drawn as it is
    cached = IsDarkDrinkPicture(id) ? CreateHSLAdjustedImage(*source, 0, -255, 50) : CreateGrayCopy(*source);
    return cached.get();
}

// Pointers handed out by GetGrayImage are invalid after this; the next request builds the picture
// anew.
void FreeGrayImageCache()
{
    for (std::unique_ptr<MemoryImage>& image : gGrayImageCache)
        image.reset();
}

Rect VisibleArea(Image* image, int margin)
{
    auto* memory = dynamic_cast<MemoryImage*>(image);
    // Without readable pixels the full size is returned and the margin is not applied.
    if (!memory)
        return image ? Rect(0, 0, image->GetWidth(), image->GetHeight()) : Rect();
    const int w = memory->GetBitsWidth(), h = memory->GetBitsHeight();
    const bool palettised = memory->mColorIndices && memory->mColorTable;
    const uint32_t* bits = palettised ? nullptr : memory->GetBits();
    if (!palettised && !bits)
        return Rect(0, 0, memory->GetWidth(), memory->GetHeight());
    // The limits start inside out, so the first visible pixel sets all four; right stays -1 when
    // there is none.
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const uint32_t argb = palettised ? memory->mColorTable[memory->mColorIndices[i]] : bits[i];
            if ((argb >> 24) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0)
        return Rect();
    // The margin is clipped to the picture: visible columns 3 to 97 of 100 with margin 5 become 0
    // to 99. Both ends are included, hence the + 1 in the size.
    left = std::max(left - margin, 0);
    top = std::max(top - margin, 0);
    right = std::min(right + margin, w - 1);
    bottom = std::min(bottom + margin, h - 1);
    return Rect(left, top, right - left + 1, bottom - top + 1);
}

} // namespace Kova

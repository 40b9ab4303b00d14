// MemoryImage as a destination: rectangle fills, clears, lines and spans
// with coverage. Each operation clips to the image's own pixels as well:
// a caller's clip rectangle that reaches outside must never write outside.
#include <algorithm>
#include <cmath>

#include "KovaAppFramework/graphics/BlitRows.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/PixelBlend.h"

namespace Kova {

// Does no clipping itself, so the caller must pass a rectangle already inside the pixel buffer, as
// FillRect does. Rows are stepped by GetBitsWidth(), not by mWidth as in the line and clear code.
// Alpha 255 takes the plain fill; a smaller alpha goes to the blending kernel.
void MemoryImage::FillPixels(const Rect& r, uint32_t color, int alpha)
{
    uint32_t* bits = GetBits();
    size_t pitch = size_t(GetBitsWidth());
    const BlitRowKernels& rows = BlitRows();
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        uint32_t* row = bits + size_t(y) * pitch + size_t(r.mX);
        if (alpha == 255)
            rows.mFill(row, r.mWidth, color);
        else
            rows.mFillBlend(row, r.mWidth, color, uint32_t(alpha));
    }
}

void MemoryImage::FillRect(const Rect& rect, const Color& color, int)
{
    // This intersection is the only bounds check before FillPixels writes. The unnamed draw mode
    // is ignored, so a fill requested as additive blends like any other.
    Rect r = rect.Intersection(GetBitsRect());
    if (!r.IsEmpty() && color.mAlpha > 0)
        FillPixels(r, color.ToInt(), std::min(color.mAlpha, 255));
    MarkBitsChanged();
}

// The area that the operations stepping rows by the logical width may touch.
static Rect LogicalArea(const MemoryImage& image)
{
    size_t count = size_t(image.GetBitsWidth()) * size_t(image.GetBitsHeight());
    // Counts only the rows that fit when the buffer is stepped by mWidth. With 100 x 50 stored
    // pixels and a logical size of 128 x 60, 5000 / 128 gives 39 rows, so the last index stays
    // below 5000. A width of zero gives no rows and avoids the division.
    int rows = image.mWidth > 0 ? int(std::min<size_t>(size_t(image.mHeight), count / size_t(image.mWidth))) : 0;
    return Rect(0, 0, image.mWidth, rows);
}

void MemoryImage::ClearRect(const Rect& rect)
{
    Rect r = rect.Intersection(LogicalArea(*this));
    uint32_t* bits = GetBits();
    // Rows start at multiples of mWidth, which is why the clip above uses LogicalArea and not
    // GetBitsRect.
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        std::fill_n(bits + size_t(y) * size_t(mWidth) + size_t(r.mX), r.mWidth, 0u);
    MarkBitsChanged();
}

// Axis-parallel lines are rectangle fills; true when the line was one.
static bool FillAxisLine(MemoryImage& image, double x1, double y1, double x2, double y2, const Color& color,
                         int drawMode)
{
    // Both endpoints are included: from (2, 7) to (2, 3) the rectangle is x 2, y 3, one wide and 5
    // high. Coinciding endpoints also end here as a single pixel, which keeps WalkLine from
    // dividing by zero steps.
    if (x1 == x2) {
        image.FillRect(Rect(int(x1), int(std::min(y1, y2)), 1, int(std::fabs(y2 - y1)) + 1), color, drawMode);
        return true;
    }
    if (y1 == y2) {
        image.FillRect(Rect(int(std::min(x1, x2)), int(y1), int(std::fabs(x2 - x1)) + 1, 1), color, drawMode);
        return true;
    }
    return false;
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (FillAxisLine(*this, x1, y1, x2, y2, color, drawMode))
        return;
    // Any other mode draws nothing here, though the image is still marked as changed. The early
    // return above needs no mark because FillRect makes its own.
    if (drawMode == DrawMode_Normal)
        DrawLineNormal(x1, y1, x2, y2, color);
    else if (drawMode == DrawMode_Additive)
        DrawLineAdditive(x1, y1, x2, y2, color);
    MarkBitsChanged();
}

void MemoryImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (FillAxisLine(*this, x1, y1, x2, y2, color, drawMode))
        return;
    if (drawMode == DrawMode_Normal)
        DrawLineWu(x1, y1, x2, y2, color);
    MarkBitsChanged();
}

namespace {

// Walks a line over double coordinates along its major axis, one pixel a
// step, until the next point would leave the endpoints' bounding box.
template <class Plot> void WalkLine(double x1, double y1, double x2, double y2, Plot plot)
{
    double dx = x2 - x1, dy = y2 - y1;
    // The longer axis moves by one whole pixel a step and the other by a fraction. From (0, 0) to
    // (4, 2) the steps are 1 and 0.5, which plots (0,0), (1,0), (2,1), (3,1) and (4,2).
    double steps = std::max(std::fabs(dx), std::fabs(dy));
    double sx = dx / steps, sy = dy / steps;
    double minX = std::min(x1, x2), maxX = std::max(x1, x2), minY = std::min(y1, y2), maxY = std::max(y1, y2);
    double x = x1, y = y1;
    for (;;) {
        plot(int(x), int(y));
        double nx = x + sx, ny = y + sy;
        if (nx < minX || nx > maxX || ny < minY || ny > maxY)
            break;
        x = nx;
        y = ny;
    }
}

} // namespace

void MemoryImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    Rect area = LogicalArea(*this);
    uint32_t a = uint32_t(std::clamp(color.mAlpha, 0, 255));
    uint32_t rgb[3] = {uint32_t(color.mRed) & 0xFF, uint32_t(color.mGreen) & 0xFF, uint32_t(color.mBlue) & 0xFF};
    uint32_t src[3];
    // The colour is multiplied by alpha once, before the walk. Red 200 at alpha 128 becomes 100
    // here; over a destination red of 50 the walk adds 25, giving 125.
    for (int c = 0; c < 3; ++c) {
        uint32_t scaled = a == 255 ? rgb[c] : (rgb[c] * a + 128) >> 8;
        src[c] = (scaled * 255 + 127) >> 8;
    }
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        // The walk itself is not clipped, so each point is tested here before the buffer is
        // indexed.
        if (x < 0 || y < 0 || x >= area.mWidth || y >= area.mHeight)
            return;
        uint32_t& d = bits[size_t(y) * size_t(mWidth) + size_t(x)];
        // The result is opaque whatever alpha the destination pixel had.
        uint32_t out = 0xFF000000;
        for (int c = 0; c < 3; ++c) {
            uint32_t value = src[c];
            if (a != 255)
                value = std::min<uint32_t>(255, value + ((((d >> (16 - 8 * c)) & 0xFF) * (256 - a) + 127) >> 8));
            out |= value << (16 - 8 * c);
        }
        d = out;
    });
}

void MemoryImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    Rect area = LogicalArea(*this);
    uint32_t a = uint32_t(std::clamp(color.mAlpha, 0, 255));
    uint32_t add[3] = {Pixel::Div255((uint32_t(color.mRed) & 0xFF) * a),
                       Pixel::Div255((uint32_t(color.mGreen) & 0xFF) * a),
                       Pixel::Div255((uint32_t(color.mBlue) & 0xFF) * a)};
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= area.mWidth || y >= area.mHeight)
            return;
        uint32_t& d = bits[size_t(y) * size_t(mWidth) + size_t(x)];
        uint32_t out = 0xFF000000;
        for (int c = 0; c < 3; ++c)
            out |= uint32_t(Pixel::AddChannel((d >> (16 - 8 * c)) & 0xFF, add[c])) << (16 - 8 * c);
        d = out;
    });
}

// Wu's anti-aliased line with a 16-bit fraction accumulator along the minor
// axis. Kept whole: the steps read top to bottom as the algorithm goes.
void MemoryImage::DrawLineWu(double x1, double y1, double x2, double y2, const Color& color)
{
    // Makes y run downwards, so only x can need a negative direction below.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    uint32_t* bits = GetBits();
    Rect area = LogicalArea(*this);
    uint32_t rgb = color.ToIntMasked() & 0xFFFFFF;
    int alpha = std::clamp(color.mAlpha, 0, 255);
    auto plot = [&](int x, int y, uint32_t coverage) {
        if (x < 0 || y < 0 || x >= area.mWidth || y >= area.mHeight)
            return;
        // Adding 1 to alpha lets the shift by 8 stand in for a division: alpha 127 with coverage
        // 200 gives 100.
        uint32_t a = alpha == 255 ? coverage : ((uint32_t(alpha) + 1) * coverage) >> 8;
        if (a == 0)
            return;
        uint32_t& d = bits[size_t(y) * size_t(mWidth) + size_t(x)];
        d = Pixel::BlendOver(d, rgb, a);
    };
    int xs = int(x1), ys = int(y1), xe = int(x2), ye = int(y2);
    int dx = xe - xs, dy = ye - ys;
    bool steep = std::abs(dx) < std::abs(dy);
    int major = steep ? dy : std::abs(dx);
    int minorDelta = steep ? std::abs(dx) : dy;
    int majorDir = steep ? 1 : (dx < 0 ? -1 : 1);
    int minorDir = steep ? (dx < 0 ? -1 : 1) : 1;
    // Minor-axis movement per major step, in 1/65536 pixel: dx 8 and dy 2 give 16384, a whole
    // pixel every fourth step. When both ends truncate to one pixel, major is 0 and the division
    // is skipped.
    uint32_t step = major > 0 ? uint32_t(double(minorDelta) / major * 65536.0) : 0;
    double fx = x1 - std::floor(x1), fy = y1 - std::floor(y1);
    uint32_t acc = uint32_t(fx * fy * 65536.0) & 0xFFFF;
    int x = xs, y = ys;
    plot(x, y, 255 - (acc >> 8));
    for (int i = 1; i < major; ++i) {
        acc += step;
        // The step is at most 65536, so one carry per iteration is enough, and the mask keeps the
        // remainder.
        if (acc > 0xFFFF) {
            (steep ? x : y) += minorDir;
            acc &= 0xFFFF;
        }
        (steep ? y : x) += majorDir;
        // The top eight bits split a total of 255 between two neighbours on the minor axis: an
        // accumulator of 16384 gives 191 and 64.
        uint32_t f = acc >> 8;
        plot(x, y, 255 - f);
        plot(steep ? x + minorDir : x, steep ? y : y + minorDir, f);
    }
    plot(xe, ye, 255 - (acc >> 8));
}

void MemoryImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int,
                                            const uint8_t* coverage, int coverX, int coverY, int coverWidth,
                                            int coverHeight)
{
    uint32_t* bits = GetBits();
    // Intersecting with the coverage rectangle as well keeps reads of the mask in range, not just
    // writes to the image.
    Rect area = GetBitsRect().Intersection(Rect(coverX, coverY, coverWidth, coverHeight));
    uint32_t rgb = color.ToIntMasked() & 0xFFFFFF;
    uint32_t colorAlpha = uint32_t(std::clamp(color.mAlpha, 0, 255));
    size_t pitch = size_t(GetBitsWidth());
    for (int i = 0; i < count; ++i) {
        Rect r = Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1).Intersection(area);
        if (r.IsEmpty())
            continue;
        // The mask has its own origin and row length, so image coordinates are shifted by coverX
        // and coverY first.
        const uint8_t* cover = coverage + size_t(r.mY - coverY) * size_t(coverWidth) + size_t(r.mX - coverX);
        uint32_t* row = bits + size_t(r.mY) * pitch + size_t(r.mX);
        for (int x = 0; x < r.mWidth; ++x) {
            // The added 2 makes full values reach full weight: 255 x 257 is 65535, and the shift
            // by 8 gives 255. Products below 256 would shift to 0 and are skipped.
            uint32_t w = colorAlpha * (uint32_t(cover[x]) + 2);
            if (w >= 256)
                row[x] = Pixel::BlendOver(row[x], rgb, w >> 8);
        }
    }
    MarkBitsChanged();
}

} // namespace Kova

// Polygon fill of Graphics: active-edge scan conversion sampling pixel
// centres (even-odd rule), optionally with anti-aliased edges through a
// coverage buffer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "KovaAppFramework/graphics/Graphics.h"

namespace Kova {

namespace {

// When this many spans have been collected, later ones are left out, but the edges go on stepping
// through the remaining rows.
constexpr int kMaxSpans = 8192;
constexpr int kSmallCoverage = 256;

// Coverage over the polygon's box (limited to the clip, so a huge polygon
// never asks for a huge buffer): a reused 256 x 256 buffer for small boxes,
// a buffer of exactly the box otherwise.
class CoverageBuffer {
public:
    // Points either into the thread's small buffer or at mLarge, and stays null until Reset, which
    // a fill without anti-aliasing does not call.
    uint8_t* mBytes = nullptr;
    int mLeft = 0;
    int mTop = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mStride = 0;

    // The small buffer is static per thread, so two CoverageBuffers on one thread would share it;
    // a fill has to finish with its coverage before the next one resets it. A 100 x 20 box uses
    // stride 256 and clears 256 * 20 = 5120 bytes, while a 300 x 10 box gets stride 300 and 3000
    // bytes of its own.
    void Reset(const Rect& box)
    {
        mLeft = box.mX;
        mTop = box.mY;
        mWidth = std::max(box.mWidth, 0);
        mHeight = std::max(box.mHeight, 0);
        static thread_local uint8_t small[kSmallCoverage * kSmallCoverage];
        if (mWidth <= kSmallCoverage && mHeight <= kSmallCoverage) {
            mStride = kSmallCoverage;
            mBytes = small;
        } else {
            mStride = mWidth;
            mLarge.assign(size_t(mWidth) * size_t(mHeight), 0);
            mBytes = mLarge.data();
        }
        std::memset(mBytes, 0, size_t(mStride) * size_t(mHeight));
    }
    // Null outside the box, which lets Add and Set ignore such pixels without a check in their
    // callers.
    uint8_t* At(int x, int y)
    {
        if (x < mLeft || y < mTop || x >= mLeft + mWidth || y >= mTop + mHeight)
            return nullptr;
        return &mBytes[size_t(y - mTop) * size_t(mStride) + size_t(x - mLeft)];
    }
    // Sums saturate at 255 instead of wrapping round, because both ends of a span, or several
    // spans, may add to the same pixel. Negative values count as 0.
    void Add(int x, int y, int value)
    {
        if (uint8_t* p = At(x, y))
            *p = uint8_t(std::min(255, *p + std::max(value, 0)));
    }
    void Set(int x, int y)
    {
        if (uint8_t* p = At(x, y))
            *p = 255;
    }

private:
    std::vector<uint8_t> mLarge;
};

} // namespace

void Graphics::FillPolygon(const Point* points, int count, bool convex)
{
    FillPolygonImpl(points, count, convex, false);
}

void Graphics::FillPolygonAA(const Point* points, int count, bool convex)
{
    FillPolygonImpl(points, count, convex, true);
}

// Under a transform the vertices are offset, mapped and truncated first,
// and the fill runs with the offsets cleared.
void Graphics::FillPolygonImpl(const Point* points, int count, bool convex, bool antiAlias)
{
    if (count < 1)
        return;
    std::vector<Point> mapped;
    float savedX = mOffsetX, savedY = mOffsetY;
    if (HasTransform()) {
        mapped.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            FPoint p = CurrentTransform().TransformPoint(
                FPoint(float(points[i].mX) + mOffsetX, float(points[i].mY) + mOffsetY));
            // The vector is declared outside this block because points refers to its data until
            // the fill has finished.
            mapped.emplace_back(int(p.mX), int(p.mY));
        }
        points = mapped.data();
        mOffsetX = mOffsetY = 0;
    }
    // The destination image gets the first try at a convex polygon. A false result, which is what
    // the base Image returns, leads to the scan conversion below.
    bool done = convex && mDestImage->FillPolygon(points, count, mClip, mDrawColor, mDrawMode, int(mOffsetX),
                                                  int(mOffsetY), true);
    if (!done)
        ScanConvert(points, count, antiAlias);
    mOffsetX = savedX;
    mOffsetY = savedY;
}

// Edge i runs from point i to the next one, the last edge closing the polygon. The caller passes
// edges with one end at or above the row's centre and the other below it, so the height difference
// is never zero. For (10,0) to (20,5) without offset, dx is 2, row 0 starts at x = 10 + 0.5 * 2 =
// 11, and the intercept is 0 - 10 / 2 = -5, so the line reads y = x / 2 - 5.
void Graphics::InsertEdge(const Point* points, int count, int index, int row)
{
    const Point& p = points[index];
    const Point& q = points[index + 1 < count ? index + 1 : 0];
    const Point& a = p.mY < q.mY ? p : q;
    const Point& b = p.mY < q.mY ? q : p;
    double ox = mOffsetX, oy = mOffsetY;
    double dx = double(b.mX - a.mX) / double(b.mY - a.mY);
    ActiveEdge edge;
    edge.mDX = dx;
    // Taken at the centre of the given row, not at the edge's upper end, so an edge that starts
    // above the clip enters at the right x.
    edge.mX = ox + a.mX + (row + 0.5 - a.mY - oy) * dx;
    edge.mIndex = index;
    edge.mIntercept = dx != 0 ? (a.mY + oy) - (a.mX + ox) / dx : 0;
    mActiveEdges.push_back(edge);
}

// An edge that is not in the list is ignored: one lying wholly above the first visible row was
// never inserted.
void Graphics::RemoveEdge(int index)
{
    auto it = std::find_if(mActiveEdges.begin(), mActiveEdges.end(),
                           [index](const ActiveEdge& e) { return e.mIndex == index; });
    if (it != mActiveEdges.end())
        mActiveEdges.erase(it);
}

namespace {

// Coverage of the pixels at one end of a span: a flat edge (|dx| > 1)
// walks up to ceil(|dx|) pixels by their distance from the edge line,
// otherwise the end pixel takes the end's coverage. Returns the pixels done.
int CoverEnd(CoverageBuffer& cover, int from, int limit, int step, int row, double dx, double intercept,
             int endCoverage)
{
    if (std::fabs(dx) <= 1) {
        cover.Add(from, row, endCoverage);
        return 1;
    }
    int most = int(std::ceil(std::fabs(dx)));
    int done = 0;
    for (int px = from; done < most && (step > 0 ? px <= limit : px >= limit); px += step, ++done) {
        // The height of the edge line at px against the row's centre. With dx 2 and intercept -5
        // in row 0, px 11 gives 5.5 - 5 - 0.5 = 0 and px 12 gives 0.5, stored as 127.
        double distance = std::fabs(px / dx + intercept - row - 0.5);
        cover.Add(px, row, std::min(255, int(distance * 255)));
    }
    return done;
}

} // namespace

// The scan conversion proper, kept whole: the edge bookkeeping of each row
// and the span pairing read best as one loop.
void Graphics::ScanConvert(const Point* points, int count, bool antiAlias)
{
    double ox = mOffsetX, oy = mOffsetY;
    // The right and bottom limits are inclusive, hence the -1.
    int left = mClip.mX, top = mClip.mY, right = mClip.mX + mClip.mWidth - 1, bottom = mClip.mY + mClip.mHeight - 1;
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Only the indices are sorted; the points keep their order, since the neighbours of a vertex
    // are found by index.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return points[a].mY < points[b].mY; });
    double ymin = points[order.front()].mY, ymax = points[order.back()].mY;
    // The rows whose centres lie between the lowest and highest vertex, cut to the clip. A polygon
    // from y = 0 to y = 5 gives ceil(-0.5) = 0 and floor(4.5) = 4, so rows 0 to 4.
    int y0 = std::max(top, int(std::ceil(ymin - 0.5 + oy)));
    int y1 = std::min(bottom, int(std::floor(ymax - 0.5 + oy)));
    if (y1 < y0)
        return;
    CoverageBuffer cover;
    if (antiAlias) {
        int minX = points[0].mX, maxX = points[0].mX;
        for (int i = 1; i < count; ++i) {
            minX = std::min(minX, points[i].mX);
            maxX = std::max(maxX, points[i].mX);
        }
        int bx = int(minX + ox), by = int(ymin + oy);
        Rect box(bx, by, int(maxX + ox) - bx + 1, int(ymax + oy) - by + 1);
        cover.Reset(box.Intersection(mClip));
    }
    mActiveEdges.clear();
    mActiveEdges.reserve(size_t(count));
    mPolyCount = count;
    std::vector<Span> spans;
    spans.reserve(256);
    int next = 0;
    for (int y = y0; y <= y1; ++y) {
        // Takes in the vertices this row's centre has reached. In the first row that includes
        // those above the clip.
        while (next < count && points[order[size_t(next)]].mY + oy <= y + 0.5) {
            int i = order[size_t(next++)];
            int p = i > 0 ? i - 1 : count - 1;
            int q = i + 1 < count ? i + 1 : 0;
            // A neighbour already passed by the previous row's centre means the shared edge ends
            // here; one still below this centre means it starts here. If the neighbour lies
            // between the two centres, the edge crosses neither and is left out, which covers
            // horizontal edges.
            if (points[p].mY + oy <= y - 0.5)
                RemoveEdge(p);
            else if (points[p].mY + oy > y + 0.5)
                InsertEdge(points, count, p, y);
            if (points[q].mY + oy <= y - 0.5)
                RemoveEdge(i);
            else if (points[q].mY + oy > y + 0.5)
                InsertEdge(points, count, i, y);
        }
        // Sorted again in each row, since edges may cross, and the pairing below takes neighbours
        // in x order as the two sides of a span.
        std::sort(mActiveEdges.begin(), mActiveEdges.end(),
                  [](const ActiveEdge& a, const ActiveEdge& b) { return a.mX < b.mX; });
        for (size_t e = 0; e + 1 < mActiveEdges.size(); e += 2) {
            ActiveEdge& first = mActiveEdges[e];
            ActiveEdge& second = mActiveEdges[e + 1];
            // Picks the pixels whose centres lie between the edges: for 10.25 and 14.25,
            // ceil(9.75) = 10 and floor(13.75) = 13.
            double leftEdge = std::ceil(first.mX - 0.5), rightEdge = std::floor(second.mX - 0.5);
            int xl = std::max(left, int(leftEdge)), xr = std::min(right, int(rightEdge));
            if (xl <= xr && int(spans.size()) < kMaxSpans) {
                spans.push_back(Span{y, xl, xr - xl + 1});
                if (antiAlias) {
                    // An end cut off by the clip counts as full, because the clip and not the
                    // polygon's edge bounds it there.
                    int lc = leftEdge < left ? 255 : int(std::fabs((first.mX - 0.5) - leftEdge) * 255);
                    int rc = rightEdge > right ? 255 : int(std::fabs((second.mX - 0.5) - rightEdge) * 255);
                    if (xl == xr) {
                        // One pixel holds both ends, so their coverages are multiplied: 63 and 191
                        // give 12033 >> 8 = 47.
                        cover.Add(xl, y, (rc * lc) >> 8);
                    } else {
                        int doneLeft = CoverEnd(cover, xl, xr, 1, y, first.mDX, first.mIntercept, lc);
                        int doneRight = CoverEnd(cover, xr, xl, -1, y, second.mDX, second.mIntercept, rc);
                        for (int px = xl + doneLeft; px <= xr - doneRight; ++px)
                            cover.Set(px, y);
                    }
                }
            }
            // Steps even when the span was empty or clipped away; otherwise the edge would be at
            // the wrong x in the next row.
            first.mX += first.mDX;
            second.mX += second.mDX;
        }
    }
    mActiveEdges.clear();
    mPolyCount = 0;
    // Spans and coverage are valid only during this call. The box origin and stride let the image
    // find the byte belonging to a pixel.
    if (antiAlias)
        mDestImage->FillScanLinesWithCoverage(spans.data(), int(spans.size()), mDrawColor, mDrawMode, cover.mBytes,
                                              cover.mLeft, cover.mTop, cover.mStride, cover.mHeight);
    else
        mDestImage->FillScanLines(spans.data(), int(spans.size()), mDrawColor, mDrawMode);
}

} // namespace Kova

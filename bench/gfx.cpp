// Software blits, fills and polygon fills against pixman on the same
// buffers: a 256 x 256 ARGB source onto an 800 x 600 destination (opaque,
// translucent, tinted, additive), a large rectangle fill and a polygon.
// Run once as is and once with PIXMAN_DISABLE="mmx sse2 ssse3" for pixman's
// plain C paths. Items per second are pixels per second.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchImages.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

using namespace Kova;
using KovaBench::PremultipliedCopy;
using KovaBench::SourceKind;

namespace {

constexpr int kDestW = 800, kDestH = 600, kSrcSize = 256;

std::unique_ptr<MemoryImage> MakeSource(SourceKind kind)
{
    return KovaBench::MakeSource(kind, kSrcSize);
}
std::unique_ptr<MemoryImage> MakeDest()
{
    return KovaBench::MakeDest(kDestW, kDestH);
}

void SetPixels(benchmark::State& state, int64_t perIteration)
{
    state.SetItemsProcessed(state.iterations() * perIteration);
}

void OurBlit(benchmark::State& state, SourceKind kind, Color color, int mode)
{
    auto src = MakeSource(kind);
    auto dest = MakeDest();
    Graphics g(dest.get());
    g.SetTintImages(true);
    g.SetColor(color);
    g.SetDrawMode(mode);
    int i = 0;
    for (auto _ : state) {
        g.DrawImage(src.get(), (i * 37) % (kDestW - kSrcSize), (i * 53) % (kDestH - kSrcSize));
        ++i;
    }
    benchmark::DoNotOptimize(dest->GetBits()[0]);
    SetPixels(state, kSrcSize * kSrcSize);
}

// A colour other than white as pixman's unified solid mask: every channel
// of each source pixel multiplied by the colour's alpha before the OVER.
void PixmanBlit(benchmark::State& state, SourceKind kind, Color color, pixman_op_t op)
{
    auto src = MakeSource(kind);
    auto dest = MakeDest();
    std::vector<uint32_t> srcStore, destStore;
    pixman_image_t* psrc = PremultipliedCopy(*src, srcStore,
                                             kind == SourceKind::Opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8);
    pixman_image_t* pdest = PremultipliedCopy(*dest, destStore);
    pixman_image_t* mask = nullptr;
    if (color != Color(255, 255, 255)) {
        const auto alpha = uint16_t(color.mAlpha * 257);
        const pixman_color_t c = {alpha, alpha, alpha, alpha};
        mask = pixman_image_create_solid_fill(&c);
    }
    int i = 0;
    for (auto _ : state) {
        pixman_image_composite32(op, psrc, mask, pdest, 0, 0, 0, 0, (i * 37) % (kDestW - kSrcSize),
                                 (i * 53) % (kDestH - kSrcSize), kSrcSize, kSrcSize);
        ++i;
    }
    benchmark::DoNotOptimize(destStore[0]);
    SetPixels(state, kSrcSize * kSrcSize);
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(psrc);
    pixman_image_unref(pdest);
}

const Color kWhite(255, 255, 255);
const Color kTint(200, 150, 100, 200);

// The opaque pair: our blit copies the source's opaque runs; pixman is told
// the source has no alpha (x8r8g8b8), so its OVER is the same copy.
void BM_OurOpaqueBlit(benchmark::State& s)
{
    OurBlit(s, SourceKind::Opaque, kWhite, DrawMode_Normal);
}
void BM_PixmanOpaqueBlit(benchmark::State& s)
{
    PixmanBlit(s, SourceKind::Opaque, kWhite, PIXMAN_OP_OVER);
}
// The translucent, tinted and additive pairs: the same premultiplied
// source at the same places, OVER or ADD, the operation our draw mode
// performs. Tinted: our blit multiplies each channel of a source pixel by
// the tint's channel and its alpha by the tint's alpha, then blends it over;
// pixman multiplies each source pixel by a unified solid mask of the tint's
// alpha (its over_8888_n_8888 fast path), then blends it over. Both scale
// every source pixel by constants and blend once; the colours differ, as
// pixman's one mask alpha cannot tint.
void BM_OurTranslucentBlit(benchmark::State& s)
{
    OurBlit(s, SourceKind::Translucent, kWhite, DrawMode_Normal);
}
void BM_PixmanTranslucentBlit(benchmark::State& s)
{
    PixmanBlit(s, SourceKind::Translucent, kWhite, PIXMAN_OP_OVER);
}
void BM_OurTintedBlit(benchmark::State& s)
{
    OurBlit(s, SourceKind::Translucent, kTint, DrawMode_Normal);
}
void BM_PixmanTintedBlit(benchmark::State& s)
{
    PixmanBlit(s, SourceKind::Translucent, kTint, PIXMAN_OP_OVER);
}
void BM_OurAdditiveBlit(benchmark::State& s)
{
    OurBlit(s, SourceKind::Translucent, kWhite, DrawMode_Additive);
}
void BM_PixmanAdditiveBlit(benchmark::State& s)
{
    PixmanBlit(s, SourceKind::Translucent, kWhite, PIXMAN_OP_ADD);
}

// The fill pairs: the whole destination in one colour, SRC when opaque
// (our fill writes it) and OVER when translucent (our fill blends it).
void OurFill(benchmark::State& state, int alpha)
{
    auto dest = MakeDest();
    Graphics g(dest.get());
    g.SetColor(Color(30, 60, 90, alpha));
    for (auto _ : state)
        g.FillRect(0, 0, kDestW, kDestH);
    benchmark::DoNotOptimize(dest->GetBits()[0]);
    SetPixels(state, kDestW * kDestH);
}

void PixmanFill(benchmark::State& state, int alpha)
{
    auto dest = MakeDest();
    std::vector<uint32_t> store;
    pixman_image_t* pdest = PremultipliedCopy(*dest, store);
    pixman_color_t c = {uint16_t(30 * alpha / 255 * 257), uint16_t(60 * alpha / 255 * 257),
                        uint16_t(90 * alpha / 255 * 257), uint16_t(alpha * 257)};
    pixman_image_t* solid = pixman_image_create_solid_fill(&c);
    for (auto _ : state)
        pixman_image_composite32(alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, solid, nullptr, pdest, 0, 0, 0, 0, 0, 0,
                                 kDestW, kDestH);
    benchmark::DoNotOptimize(store[0]);
    SetPixels(state, kDestW * kDestH);
    pixman_image_unref(solid);
    pixman_image_unref(pdest);
}

void BM_OurOpaqueFill(benchmark::State& s)
{
    OurFill(s, 255);
}
void BM_PixmanOpaqueFill(benchmark::State& s)
{
    PixmanFill(s, 255);
}
void BM_OurTranslucentFill(benchmark::State& s)
{
    OurFill(s, 128);
}
void BM_PixmanTranslucentFill(benchmark::State& s)
{
    PixmanFill(s, 128);
}

// A 64-gon of radius 280 centred on the destination.
std::vector<Point> Polygon()
{
    std::vector<Point> points;
    for (int i = 0; i < 64; ++i) {
        double a = i * 2 * 3.14159265358979 / 64;
        points.emplace_back(int(400 + 280 * std::cos(a)), int(300 + 280 * std::sin(a)));
    }
    return points;
}

constexpr int64_t kPolygonPixels = 245000; // about pi x 280 x 280

void OurPolygon(benchmark::State& state, bool antiAlias)
{
    auto dest = MakeDest();
    Graphics g(dest.get());
    g.SetColor(Color(30, 60, 90, 128));
    std::vector<Point> points = Polygon();
    for (auto _ : state) {
        if (antiAlias)
            g.FillPolygonAA(points.data(), int(points.size()), false);
        else
            g.FillPolygon(points.data(), int(points.size()), false);
    }
    benchmark::DoNotOptimize(dest->GetBits()[0]);
    SetPixels(state, kPolygonPixels);
}

// Where a line crosses the height y (both in 16.16 fixed point).
double XAt(const pixman_line_fixed_t& line, double y)
{
    const double x1 = line.p1.x, y1 = line.p1.y, x2 = line.p2.x, y2 = line.p2.y;
    return x1 + (x2 - x1) * (y - y1) / (y2 - y1);
}

// pixman fills a polygon as trapezoids; its best way, as a vector library
// on pixman does it: cut the polygon at each vertex's height into bands and
// pair the edges crossing a band left to right (even-odd, as our fill) into
// trapezoids that share no area. (A fan of triangles, each cut in two, makes
// long thin trapezoids that overlap in rows and cost pixman more rows.)
void PolygonTrapezoids(const std::vector<Point>& points, std::vector<pixman_line_fixed_t>& edges,
                       std::vector<pixman_fixed_t>& cuts, std::vector<const pixman_line_fixed_t*>& crossing,
                       std::vector<pixman_trapezoid_t>& traps)
{
    edges.clear();
    cuts.clear();
    traps.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        cuts.push_back(pixman_int_to_fixed(a.mY));
        if (a.mY == b.mY)
            continue; // a level edge bounds no band
        const bool down = a.mY < b.mY;
        const Point& top = down ? a : b;
        const Point& bottom = down ? b : a;
        // Each edge runs downwards, as a trapezoid's sides do.
        edges.push_back({{pixman_int_to_fixed(top.mX), pixman_int_to_fixed(top.mY)},
                         {pixman_int_to_fixed(bottom.mX), pixman_int_to_fixed(bottom.mY)}});
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const pixman_fixed_t top = cuts[c], bottom = cuts[c + 1];
        const double middle = (double(top) + double(bottom)) / 2;
        crossing.clear();
        for (const pixman_line_fixed_t& e : edges)
            if (e.p1.y <= top && e.p2.y >= bottom)
                crossing.push_back(&e);
        std::sort(crossing.begin(), crossing.end(),
                  [middle](const auto* l, const auto* r) { return XAt(*l, middle) < XAt(*r, middle); });
        for (size_t i = 0; i + 1 < crossing.size(); i += 2)
            traps.push_back({top, bottom, *crossing[i], *crossing[i + 1]});
    }
}

// The pixels whose centres the trapezoids cover, as boxes one row high.
void RowSpans(const std::vector<pixman_trapezoid_t>& traps, std::vector<pixman_box32_t>& boxes)
{
    constexpr double kOne = pixman_fixed_1;
    boxes.clear();
    for (const pixman_trapezoid_t& t : traps)
        for (int y = int(std::ceil(t.top / kOne - 0.5)); y + 0.5 < t.bottom / kOne; ++y) {
            const double centre = (y + 0.5) * kOne;
            const int left = int(std::ceil(XAt(t.left, centre) / kOne - 0.5));
            const int right = int(std::ceil(XAt(t.right, centre) / kOne - 0.5));
            if (right > left)
                boxes.push_back({left, y, right, y + 1});
        }
}

// The polygon scene of the pixman peers: the premultiplied destination, the
// solid colour, the polygon and the buffers its trapezoids are cut into.
struct PixmanPolygonScene {
    std::unique_ptr<MemoryImage> mDest = MakeDest();
    std::vector<uint32_t> mStore;
    pixman_image_t* mPixmanDest = PremultipliedCopy(*mDest, mStore);
    pixman_color_t mColor = {uint16_t(15 * 257), uint16_t(30 * 257), uint16_t(45 * 257), uint16_t(128 * 257)};
    pixman_image_t* mSolid = pixman_image_create_solid_fill(&mColor);
    const std::vector<Point> mPoints = Polygon();
    std::vector<pixman_line_fixed_t> mEdges;
    std::vector<pixman_fixed_t> mCuts;
    std::vector<const pixman_line_fixed_t*> mCrossing;
    std::vector<pixman_trapezoid_t> mTraps;

    PixmanPolygonScene() = default;
    PixmanPolygonScene(const PixmanPolygonScene&) = delete;
    PixmanPolygonScene& operator=(const PixmanPolygonScene&) = delete;
    ~PixmanPolygonScene()
    {
        pixman_image_unref(mSolid);
        pixman_image_unref(mPixmanDest);
    }
    // The cutting is timed too, as our fill's edge setup is.
    void Cut() { PolygonTrapezoids(mPoints, mEdges, mCuts, mCrossing, mTraps); }
    void Finish(benchmark::State& state)
    {
        benchmark::DoNotOptimize(mStore[0]);
        SetPixels(state, kPolygonPixels);
    }
};

// The trapezoids rasterised by pixman into one mask of their extent and
// composited once. An a1 mask samples each pixel's centre (no antialiasing,
// as our FillPolygon), an a8 mask takes each pixel's coverage (antialiased,
// as our FillPolygonAA).
void PixmanPolygon(benchmark::State& state, pixman_format_code_t maskFormat)
{
    PixmanPolygonScene scene;
    for (auto _ : state) {
        scene.Cut();
        pixman_composite_trapezoids(PIXMAN_OP_OVER, scene.mSolid, scene.mPixmanDest, maskFormat, 0, 0, 0, 0,
                                    int(scene.mTraps.size()), scene.mTraps.data());
    }
    scene.Finish(state);
}

// pixman's fastest fill without antialiasing, though the rows are cut by
// the caller, not by pixman: the pixels whose centres the polygon covers as
// a clip region of row boxes, and the solid composited through it once
// (pixman blends each box with its solid OVER fast path; the a1 mask above
// has no such path).
void BM_PixmanPolygonSpans(benchmark::State& state)
{
    PixmanPolygonScene scene;
    std::vector<pixman_box32_t> boxes;
    for (auto _ : state) {
        scene.Cut();
        RowSpans(scene.mTraps, boxes);
        pixman_region32_t region;
        pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
        const pixman_box32_t* box = pixman_region32_extents(&region);
        pixman_image_set_clip_region32(scene.mPixmanDest, &region);
        pixman_image_composite32(PIXMAN_OP_OVER, scene.mSolid, nullptr, scene.mPixmanDest, 0, 0, 0, 0, box->x1, box->y1,
                                 box->x2 - box->x1, box->y2 - box->y1);
        pixman_image_set_clip_region32(scene.mPixmanDest, nullptr);
        pixman_region32_fini(&region);
    }
    scene.Finish(state);
}

void BM_OurPolygon(benchmark::State& s)
{
    OurPolygon(s, false);
}
void BM_OurPolygonAA(benchmark::State& s)
{
    OurPolygon(s, true);
}
void BM_PixmanPolygon(benchmark::State& s)
{
    PixmanPolygon(s, PIXMAN_a1);
}
void BM_PixmanPolygonAA(benchmark::State& s)
{
    PixmanPolygon(s, PIXMAN_a8);
}

} // namespace

BENCHMARK(BM_OurOpaqueBlit);
BENCHMARK(BM_PixmanOpaqueBlit);
BENCHMARK(BM_OurTranslucentBlit);
BENCHMARK(BM_PixmanTranslucentBlit);
BENCHMARK(BM_OurTintedBlit);
BENCHMARK(BM_PixmanTintedBlit);
BENCHMARK(BM_OurAdditiveBlit);
BENCHMARK(BM_PixmanAdditiveBlit);
BENCHMARK(BM_OurOpaqueFill);
BENCHMARK(BM_PixmanOpaqueFill);
BENCHMARK(BM_OurTranslucentFill);
BENCHMARK(BM_PixmanTranslucentFill);
BENCHMARK(BM_OurPolygon);
BENCHMARK(BM_PixmanPolygon);
BENCHMARK(BM_PixmanPolygonSpans);
BENCHMARK(BM_OurPolygonAA);
BENCHMARK(BM_PixmanPolygonAA);

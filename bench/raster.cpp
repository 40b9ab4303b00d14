// The software rasteriser against its peers, in one run:
// - transformed blits of a 256 x 256 ARGB source onto an 800 x 600 opaque
//   destination (rotated by 30 degrees, and scaled by 1.5), bilinear and
//   nearest, against pixman's transformed OVER composite of the same image
//   into the same destination;
// - per-vertex-coloured triangles (a mesh of 900 triangles over the
//   destination, opaque and translucent, untextured and textured) against
//   SDL_RenderGeometry on SDL's software renderer drawing into the same
//   pixels.
// Items per second are destination pixels covered per second; the
// triangle benchmarks also count triangles per second. For the transformed
// blits both sides are credited with the area the image covers, although
// pixman walks the whole bounding box of the rotated image.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchImages.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/raster/RasterTable.h"

using namespace Kova;
using KovaBench::SourceKind;

namespace {

constexpr int kDestW = 800, kDestH = 600, kSrcSize = 256;
constexpr float kCentreX = 400, kCentreY = 300;
constexpr float kAngle = 0.5235988f; // 30 degrees

enum class Shape { Rotated, Scaled };

Matrix3 ShapeMatrix(Shape shape)
{
    return shape == Shape::Rotated ? Matrix3::MakeRotate(kAngle) : Matrix3::MakeScale(1.5f, 1.5f);
}

// Pixels the transformed image covers (rotation keeps the area).
int64_t ShapePixels(Shape shape)
{
    const double side = shape == Shape::Rotated ? kSrcSize : kSrcSize * 1.5;
    return int64_t(side * side);
}

void SetPixels(benchmark::State& state, int64_t perIteration)
{
    state.SetItemsProcessed(state.iterations() * perIteration);
}

// Our path as Graphics takes it: BlitMatrix into the rasteriser.
void OurTransformed(benchmark::State& state, Shape shape, bool bilinear)
{
    InitRasterTable();
    auto src = KovaBench::MakeSource(SourceKind::Translucent, kSrcSize);
    auto dest = KovaBench::MakeDest(kDestW, kDestH);
    Graphics g(dest.get());
    g.SetBilinear(bilinear);
    const Matrix3 m = ShapeMatrix(shape);
    for (auto _ : state)
        g.DrawImageMatrix(src.get(), m, kCentreX, kCentreY);
    benchmark::DoNotOptimize(dest->GetBits()[0]);
    SetPixels(state, ShapePixels(shape));
}

// The fixed-point bilinear rotation that Graphics::DrawImageRotated uses on
// software images (no rasteriser involved). Paired with
// BM_PixmanRotatedBilinear: the same turn about the same centre, bilinear,
// OVER the same destination.
void BM_OurRotatedFixedPoint(benchmark::State& state)
{
    auto src = KovaBench::MakeSource(SourceKind::Translucent, kSrcSize);
    auto dest = KovaBench::MakeDest(kDestW, kDestH);
    Graphics g(dest.get());
    for (auto _ : state)
        g.DrawImageRotatedF(src.get(), kCentreX - kSrcSize / 2, kCentreY - kSrcSize / 2, kAngle);
    benchmark::DoNotOptimize(dest->GetBits()[0]);
    SetPixels(state, ShapePixels(Shape::Rotated));
}

// The white stretch paths of Graphics::DrawImageStretched (smooth resample
// or nearest), for the scaled shape.
void OurStretched(benchmark::State& state, bool nearest)
{
    auto src = KovaBench::MakeSource(SourceKind::Translucent, kSrcSize);
    auto dest = KovaBench::MakeDest(kDestW, kDestH);
    Graphics g(dest.get());
    g.SetNearestStretch(nearest);
    const int side = kSrcSize * 3 / 2;
    for (auto _ : state)
        g.DrawImageStretched(src.get(), int(kCentreX) - side / 2, int(kCentreY) - side / 2, side, side);
    benchmark::DoNotOptimize(dest->GetBits()[0]);
    SetPixels(state, ShapePixels(Shape::Scaled));
}

// pixman maps destination pixels to source pixels: the inverse of
// T(centre) x M x T(-source centre), composited over the bounding box.
void PixmanTransformed(benchmark::State& state, Shape shape, bool bilinear)
{
    auto src = KovaBench::MakeSource(SourceKind::Translucent, kSrcSize);
    auto dest = KovaBench::MakeDest(kDestW, kDestH);
    std::vector<uint32_t> srcStore, destStore;
    pixman_image_t* psrc = KovaBench::PremultipliedCopy(*src, srcStore);
    pixman_image_t* pdest = KovaBench::PremultipliedCopy(*dest, destStore);
    const Matrix3 m = ShapeMatrix(shape);
    pixman_f_transform forward, inverse;
    pixman_f_transform_init_identity(&forward);
    forward.m[0][0] = m.m[0][0];
    forward.m[0][1] = m.m[0][1];
    forward.m[1][0] = m.m[1][0];
    forward.m[1][1] = m.m[1][1];
    forward.m[0][2] = kCentreX - (m.m[0][0] + m.m[0][1]) * kSrcSize / 2;
    forward.m[1][2] = kCentreY - (m.m[1][0] + m.m[1][1]) * kSrcSize / 2;
    pixman_f_transform_invert(&inverse, &forward);
    pixman_transform_t fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &inverse);
    pixman_image_set_transform(psrc, &fixed);
    pixman_image_set_filter(psrc, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Our sampling clamps to the edge texels, which pixman calls padding. The
    // scaled box holds nothing but the image, so pixman pads as we clamp; a
    // turned image leaves corners of its box empty, which only no repeat
    // keeps empty.
    pixman_image_set_repeat(psrc, shape == Shape::Scaled ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    pixman_box16_t box = {0, 0, int16_t(kSrcSize), int16_t(kSrcSize)};
    pixman_f_transform_bounds(&forward, &box);
    const int x0 = std::max<int>(0, box.x1), y0 = std::max<int>(0, box.y1);
    const int x1 = std::min<int>(kDestW, box.x2), y1 = std::min<int>(kDestH, box.y2);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, psrc, nullptr, pdest, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    benchmark::DoNotOptimize(destStore[0]);
    SetPixels(state, ShapePixels(shape));
    pixman_image_unref(psrc);
    pixman_image_unref(pdest);
}

// The transformed pairs: both sides map the same translucent source
// through the same matrix about the same centre, with the same filter, and
// blend it OVER the same opaque destination. The scaled pairs also treat
// the image's edges alike (clamped) and cover the same 384 x 384 box.
void BM_OurRotatedBilinear(benchmark::State& s)
{
    OurTransformed(s, Shape::Rotated, true);
}
void BM_PixmanRotatedBilinear(benchmark::State& s)
{
    PixmanTransformed(s, Shape::Rotated, true);
}
void BM_OurRotatedNearest(benchmark::State& s)
{
    OurTransformed(s, Shape::Rotated, false);
}
void BM_PixmanRotatedNearest(benchmark::State& s)
{
    PixmanTransformed(s, Shape::Rotated, false);
}
void BM_OurScaledBilinear(benchmark::State& s)
{
    OurTransformed(s, Shape::Scaled, true);
}
void BM_PixmanScaledBilinear(benchmark::State& s)
{
    PixmanTransformed(s, Shape::Scaled, true);
}
void BM_OurScaledNearest(benchmark::State& s)
{
    OurTransformed(s, Shape::Scaled, false);
}
void BM_PixmanScaledNearest(benchmark::State& s)
{
    PixmanTransformed(s, Shape::Scaled, false);
}
// Paired with BM_PixmanScaledBilinear: scaled up by 1.5 the smooth stretch
// reads two texels a side for each pixel at linear weights, as bilinear
// filtering does, into the same 384 x 384 box over the same destination.
void BM_OurStretchedSmooth(benchmark::State& s)
{
    OurStretched(s, false);
}
// Paired with BM_PixmanScaledNearest: one texel per pixel, the same box.
void BM_OurStretchedNearest(benchmark::State& s)
{
    OurStretched(s, true);
}

// A mesh of 25 x 18 cells of 32 pixels, two triangles each, with colours
// that change from vertex to vertex.
constexpr int kCell = 32, kCols = kDestW / kCell, kRows = kDestH / kCell;
constexpr int kTriangles = kCols * kRows * 2;
constexpr int64_t kMeshPixels = int64_t(kCols) * kCell * kRows * kCell;

struct MeshVertex {
    float x, y, u, v;
    uint32_t color; // 0xAARRGGBB
};

std::vector<MeshVertex> Mesh(uint32_t alpha)
{
    std::vector<MeshVertex> triangles;
    auto vertex = [&](int col, int row) {
        uint32_t h = uint32_t(col * 73856093) ^ uint32_t(row * 19349663);
        h *= 2654435761u;
        return MeshVertex{float(col * kCell), float(row * kCell), float(col % 9) / 8.0f, float(row % 9) / 8.0f,
                          (alpha << 24) | (h >> 8)};
    };
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            for (const MeshVertex& v : {vertex(col, row), vertex(col + 1, row), vertex(col, row + 1)})
                triangles.push_back(v);
            for (const MeshVertex& v : {vertex(col + 1, row), vertex(col + 1, row + 1), vertex(col, row + 1)})
                triangles.push_back(v);
        }
    return triangles;
}

void SetTriangleCounters(benchmark::State& state)
{
    SetPixels(state, kMeshPixels);
    state.counters["triangles/s"] = benchmark::Counter(double(state.iterations()) * kTriangles,
                                                       benchmark::Counter::kIsRate);
}

void OurTriangles(benchmark::State& state, uint32_t alpha, bool textured)
{
    InitRasterTable();
    auto texture = KovaBench::MakeSource(SourceKind::Opaque, kSrcSize);
    auto dest = KovaBench::MakeDest(kDestW, kDestH);
    std::vector<MeshVertex> mesh = Mesh(alpha);
    std::vector<std::array<TriVertex, 3>> triangles(kTriangles);
    for (size_t i = 0; i < mesh.size(); ++i) {
        const MeshVertex& v = mesh[i];
        triangles[i / 3][i % 3] = TriVertex{v.x, v.y, v.u, v.v, 1.0f, v.color};
    }
    const auto* list = reinterpret_cast<const TriVertex(*)[3]>(triangles.data());
    const Rect clip(0, 0, kDestW, kDestH);
    for (auto _ : state)
        dest->BlitTriangles(textured ? texture.get() : nullptr, list, kTriangles, clip, Color(255, 255, 255),
                            DrawMode_Normal, 0, 0, false);
    benchmark::DoNotOptimize(dest->GetBits()[0]);
    SetTriangleCounters(state);
}

// SDL's software renderer drawing into the same kind of 32-bit ARGB pixels.
void SdlTriangles(benchmark::State& state, uint32_t alpha, bool textured)
{
    auto dest = KovaBench::MakeDest(kDestW, kDestH);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(dest->GetBits(), kDestW, kDestH, 32, kDestW * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Texture* texture = nullptr;
    if (textured) {
        auto image = KovaBench::MakeSource(SourceKind::Opaque, kSrcSize);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSrcSize, kSrcSize);
        SDL_UpdateTexture(texture, nullptr, image->GetBits(), kSrcSize * 4);
        // The picture is opaque: like our side, blend only when the vertex
        // colours are translucent.
        SDL_SetTextureBlendMode(texture, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    std::vector<SDL_Vertex> vertices;
    for (const MeshVertex& v : Mesh(alpha)) {
        const SDL_Color c = {Uint8(v.color >> 16), Uint8(v.color >> 8), Uint8(v.color), Uint8(v.color >> 24)};
        vertices.push_back(SDL_Vertex{{v.x, v.y}, c, {v.u, v.v}});
    }
    for (auto _ : state) {
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), nullptr, 0);
        SDL_RenderFlush(renderer);
    }
    benchmark::DoNotOptimize(dest->GetBits()[0]);
    SetTriangleCounters(state);
    if (texture)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void BM_OurColoredTriangles(benchmark::State& s)
{
    OurTriangles(s, 255, false);
}
void BM_SdlColoredTriangles(benchmark::State& s)
{
    SdlTriangles(s, 255, false);
}
void BM_OurTranslucentColoredTriangles(benchmark::State& s)
{
    OurTriangles(s, 128, false);
}
void BM_SdlTranslucentColoredTriangles(benchmark::State& s)
{
    SdlTriangles(s, 128, false);
}
void BM_OurTexturedColoredTriangles(benchmark::State& s)
{
    OurTriangles(s, 255, true);
}
void BM_SdlTexturedColoredTriangles(benchmark::State& s)
{
    SdlTriangles(s, 255, true);
}

} // namespace

BENCHMARK(BM_OurRotatedBilinear);
BENCHMARK(BM_PixmanRotatedBilinear);
BENCHMARK(BM_OurRotatedFixedPoint);
BENCHMARK(BM_OurRotatedNearest);
BENCHMARK(BM_PixmanRotatedNearest);
BENCHMARK(BM_OurScaledBilinear);
BENCHMARK(BM_PixmanScaledBilinear);
BENCHMARK(BM_OurStretchedSmooth);
BENCHMARK(BM_OurScaledNearest);
BENCHMARK(BM_PixmanScaledNearest);
BENCHMARK(BM_OurStretchedNearest);
BENCHMARK(BM_OurColoredTriangles);
BENCHMARK(BM_SdlColoredTriangles);
BENCHMARK(BM_OurTranslucentColoredTriangles);
BENCHMARK(BM_SdlTranslucentColoredTriangles);
BENCHMARK(BM_OurTexturedColoredTriangles);
BENCHMARK(BM_SdlTexturedColoredTriangles);

// Native blitters against pixman on the same buffers: a 256 x 256 sprite
// onto an 800 x 600 32-bit destination (plain copy, alpha blend, additive,
// rotated bilinear, stretched nearest and smooth). Run once as is and once
// with PIXMAN_DISABLE="mmx sse2 ssse3 avx2" for pixman's plain C paths.
// Items per second are pixels per second: source pixels for the blits at
// one-to-one scale and turned, destination pixels for the stretches.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <memory>
#include <vector>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/raster/RasterTable.h"
#include "KovaAppFramework/render/SDLImage.h"

using namespace Kova;

namespace {

constexpr int kDestW = 800, kDestH = 600, kSrcSize = 256;
constexpr int kStretchW = 512, kStretchH = 384;
constexpr double kAngle = 0.3;

enum class SourceKind { Opaque, Translucent };

uint32_t SourcePixel(SourceKind kind, int x, int y)
{
    const uint32_t a = kind == SourceKind::Opaque ? 255 : 1 + uint32_t((x + y) % 254);
    return (a << 24) | (uint32_t(x) << 16) | (uint32_t(y) << 8) | uint32_t((x ^ y) & 0xFF);
}

std::unique_ptr<MemoryImage> MakeSource(SourceKind kind)
{
    auto image = std::make_unique<MemoryImage>();
    image->Create(kSrcSize, kSrcSize);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < kSrcSize; ++y)
        for (int x = 0; x < kSrcSize; ++x)
            bits[y * kSrcSize + x] = SourcePixel(kind, x, y);
    image->MarkBitsChanged();
    image->ScanTransparency();
    return image;
}

uint32_t DestPixel(int i)
{
    return 0xFF000000u | uint32_t(uint32_t(i) * 2654435761u >> 8);
}

// The destination with its native copy made (the state of an opaque image drawn in 2D).
std::unique_ptr<SDLImage> MakeDest()
{
    auto image = std::make_unique<SDLImage>(&ImageRegistry::Get(), NativeFormat(), nullptr);
    image->Create(kDestW, kDestH);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < kDestW * kDestH; ++i)
        bits[i] = DestPixel(i);
    image->MarkBitsChanged();
    image->ScanTransparency();
    if (!image->EnsureNativeData())
        std::abort();
    return image;
}

struct PixmanImages {
    std::vector<uint32_t> mSrcStore, mDestStore;
    pixman_image_t* mSrc = nullptr;
    pixman_image_t* mDest = nullptr;
    explicit PixmanImages(SourceKind kind)
    {
        mSrcStore.resize(size_t(kSrcSize) * kSrcSize);
        for (int y = 0; y < kSrcSize; ++y)
            for (int x = 0; x < kSrcSize; ++x) {
                const uint32_t p = SourcePixel(kind, x, y), a = p >> 24;
                auto c = [&](int s) { return (((p >> s) & 0xFF) * a / 255) << s; };
                mSrcStore[size_t(y) * kSrcSize + size_t(x)] = (a << 24) | c(16) | c(8) | c(0);
            }
        mDestStore.resize(size_t(kDestW) * kDestH);
        for (int i = 0; i < kDestW * kDestH; ++i)
            mDestStore[size_t(i)] = DestPixel(i);
        const pixman_format_code_t srcFormat = kind == SourceKind::Opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
        mSrc = pixman_image_create_bits(srcFormat, kSrcSize, kSrcSize, mSrcStore.data(), kSrcSize * 4);
        mDest = pixman_image_create_bits(PIXMAN_x8r8g8b8, kDestW, kDestH, mDestStore.data(), kDestW * 4);
    }
    ~PixmanImages()
    {
        pixman_image_unref(mSrc);
        pixman_image_unref(mDest);
    }
};

int PosX(int i)
{
    return (i * 37) % (kDestW - kSrcSize);
}
int PosY(int i)
{
    return (i * 53) % (kDestH - kSrcSize);
}

void Count(benchmark::State& state, int64_t perIteration)
{
    state.SetItemsProcessed(state.iterations() * perIteration);
}

const Color kWhite(255, 255, 255, 255);

void OurBlit(benchmark::State& state, SourceKind kind, int mode)
{
    auto src = MakeSource(kind);
    auto dest = MakeDest();
    int i = 0;
    for (auto _ : state) {
        dest->Blit(src.get(), PosX(i), PosY(i), Rect(0, 0, kSrcSize, kSrcSize), kWhite, mode);
        ++i;
    }
    Count(state, int64_t(kSrcSize) * kSrcSize);
}

void PixmanBlit(benchmark::State& state, SourceKind kind, pixman_op_t op)
{
    PixmanImages images(kind);
    int i = 0;
    for (auto _ : state) {
        pixman_image_composite32(op, images.mSrc, nullptr, images.mDest, 0, 0, 0, 0, PosX(i), PosY(i), kSrcSize,
                                 kSrcSize);
        ++i;
    }
    benchmark::DoNotOptimize(images.mDestStore[0]);
    Count(state, int64_t(kSrcSize) * kSrcSize);
}

// The one-to-one pairs: the same sprite at the same places; a plain copy
// is pixman's SRC, an alpha blit its OVER, an additive blit its ADD.
void BM_OurPlain(benchmark::State& s)
{
    OurBlit(s, SourceKind::Opaque, 0);
}
void BM_PixmanPlain(benchmark::State& s)
{
    PixmanBlit(s, SourceKind::Opaque, PIXMAN_OP_SRC);
}
void BM_OurAlpha(benchmark::State& s)
{
    OurBlit(s, SourceKind::Translucent, 0);
}
void BM_PixmanAlpha(benchmark::State& s)
{
    PixmanBlit(s, SourceKind::Translucent, PIXMAN_OP_OVER);
}
void BM_OurAdditive(benchmark::State& s)
{
    OurBlit(s, SourceKind::Translucent, 1);
}
void BM_PixmanAdditive(benchmark::State& s)
{
    PixmanBlit(s, SourceKind::Translucent, PIXMAN_OP_ADD);
}

void BM_OurRotatedBilinear(benchmark::State& state)
{
    auto src = MakeSource(SourceKind::Translucent);
    auto dest = MakeDest();
    for (auto _ : state)
        dest->BlitRotated(src.get(), 272, 172, Rect(0, 0, kSrcSize, kSrcSize), Rect(0, 0, kDestW, kDestH), kWhite, 0,
                          kAngle, kSrcSize / 2.0f, kSrcSize / 2.0f);
    Count(state, int64_t(kSrcSize) * kSrcSize);
}

// The same turn about the sprite's centre, placed at the same spot.
void BM_PixmanRotatedBilinear(benchmark::State& state)
{
    PixmanImages images(SourceKind::Translucent);
    const double c = std::cos(kAngle), s = std::sin(kAngle), half = kSrcSize / 2.0;
    const double cx = 272 + half, cy = 172 + half;
    // Destination (X, Y) -> source: R'(X - cx, Y - cy) + half, R' the inverse turn.
    pixman_transform_t t = {
        {{pixman_double_to_fixed(c), pixman_double_to_fixed(-s), pixman_double_to_fixed(-c * cx + s * cy + half)},
         {pixman_double_to_fixed(s), pixman_double_to_fixed(c), pixman_double_to_fixed(-s * cx - c * cy + half)},
         {0, 0, pixman_fixed_1}}};
    pixman_image_set_transform(images.mSrc, &t);
    pixman_image_set_filter(images.mSrc, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // The turned sprite's own bounding box, whole pixels: our side walks the
    // same box row by row, so neither composites pixels the other skips.
    const double reach = half * (std::fabs(c) + std::fabs(s));
    const int x0 = int(std::floor(cx - reach)), y0 = int(std::floor(cy - reach));
    const int x1 = int(std::ceil(cx + reach)), y1 = int(std::ceil(cy + reach));
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, images.mSrc, nullptr, images.mDest, x0, y0, 0, 0, x0, y0, x1 - x0,
                                 y1 - y0);
    benchmark::DoNotOptimize(images.mDestStore[0]);
    Count(state, int64_t(kSrcSize) * kSrcSize);
}

// The stretch pairs: the same opaque sprite scaled to the same 512 x 384
// box; pixman's SRC is our copy of an opaque source, nearest against
// nearest and bilinear against the smooth stretch (two texels a side at
// linear weights when scaling up).
void OurStretch(benchmark::State& state, bool nearest)
{
    auto src = MakeSource(SourceKind::Opaque);
    auto dest = MakeDest();
    for (auto _ : state)
        dest->BlitStretched(src.get(), Rect(100, 80, kStretchW, kStretchH), Rect(0, 0, kSrcSize, kSrcSize),
                            Rect(0, 0, kDestW, kDestH), kWhite, 0, nearest);
    Count(state, int64_t(kStretchW) * kStretchH);
}

void PixmanStretch(benchmark::State& state, pixman_filter_t filter)
{
    PixmanImages images(SourceKind::Opaque);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kSrcSize) / kStretchW),
                                pixman_double_to_fixed(double(kSrcSize) / kStretchH));
    pixman_image_set_transform(images.mSrc, &t);
    pixman_image_set_filter(images.mSrc, filter, nullptr, 0);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_SRC, images.mSrc, nullptr, images.mDest, 0, 0, 0, 0, 100, 80, kStretchW,
                                 kStretchH);
    benchmark::DoNotOptimize(images.mDestStore[0]);
    Count(state, int64_t(kStretchW) * kStretchH);
}

void BM_OurStretchedNearest(benchmark::State& s)
{
    OurStretch(s, true);
}
void BM_PixmanStretchedNearest(benchmark::State& s)
{
    PixmanStretch(s, PIXMAN_FILTER_NEAREST);
}
void BM_OurStretchedSmooth(benchmark::State& s)
{
    OurStretch(s, false);
}
void BM_PixmanStretchedSmooth(benchmark::State& s)
{
    PixmanStretch(s, PIXMAN_FILTER_BILINEAR);
}

} // namespace

BENCHMARK(BM_OurPlain);
BENCHMARK(BM_PixmanPlain);
BENCHMARK(BM_OurAlpha);
BENCHMARK(BM_PixmanAlpha);
BENCHMARK(BM_OurAdditive);
BENCHMARK(BM_PixmanAdditive);
BENCHMARK(BM_OurRotatedBilinear);
BENCHMARK(BM_PixmanRotatedBilinear);
BENCHMARK(BM_OurStretchedNearest);
BENCHMARK(BM_PixmanStretchedNearest);
BENCHMARK(BM_OurStretchedSmooth);
BENCHMARK(BM_PixmanStretchedSmooth);

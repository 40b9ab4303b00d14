// Soft-edged lines of the 3D interface: a strip across the line whose outer
// sides sample the anti-aliased rim of a circle texture.

#include <cmath>
#include <memory>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/render/X3DInterfaceImpl.h"

namespace Kova {

namespace {

constexpr int kCircleSize = 128;
constexpr int kCircleCentre = 96;
constexpr int kCircleRadius = 31;

// 128 x 128 palettised: entry i is white of alpha i; a disc of radius 31
// about (96, 96) whose rim pixels keep what the circle leaves of them.
std::unique_ptr<MemoryImage> MakeCircleImage()
{
    auto table = std::make_unique<uint32_t[]>(256);
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = (i << 24) + 0xFFFFFFu;
    auto indices = std::make_unique<uint8_t[]>(size_t(kCircleSize) * kCircleSize);
    for (int y = 0; y < kCircleSize; ++y)
        for (int x = 0; x < kCircleSize; ++x) {
            const double d = std::hypot(double(x - kCircleCentre), double(y - kCircleCentre));
            const double f = d - kCircleRadius; // the part of the pixel the circle cuts off
            const int alpha = f <= 0 ? 255 : f >= 1 ? 0 : int((1.0 - f) * 255);
            indices[size_t(y) * kCircleSize + size_t(x)] = uint8_t(alpha);
        }
    auto image = std::make_unique<MemoryImage>();
    image->SetIndexedBits(std::move(indices), kCircleSize, kCircleSize, std::move(table));
    image->mFlags = ImageFlag_MinSubdivide | ImageFlag_GenMipmap;
    return image;
}

// Texels across the rim along the disc's middle row: outside it, and
// inside it where the disc is solid.
constexpr float kRimOutsideX = float(kCircleCentre - kCircleRadius - 3);
constexpr float kRimInsideX = float(kCircleCentre - kCircleRadius + 3);

} // namespace

X3DTextureDataPiece* X3DInterfaceImpl::CirclePiece()
{
    if (!mCircleImage)
        mCircleImage = MakeCircleImage();
    if (!CreateImageTextures(mCircleImage.get()))
        return nullptr;
    const X3DTextureData* data = TextureOf(mCircleImage.get());
    return data && data->mPieces.size() == 1 ? data->mPieces[0].Get() : nullptr;
}

void X3DInterfaceImpl::DrawLineAA(double x0, double y0, double x1, double y1, const Color& color, int drawMode)
{
    if (color.mAlpha == 0 || !BeginScene())
        return;
    X3DTextureDataPiece* piece = CirclePiece();
    FPoint p0{float(x0), float(y0)}, p1{float(x1), float(y1)};
    if (HasTransform()) {
        p0 = TopTransform().TransformPoint(p0);
        p1 = TopTransform().TransformPoint(p1);
    }
    const float dx = p1.mX - p0.mX, dy = p1.mY - p0.mY;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!piece || !(length > 0.0f) || !std::isfinite(length)) {
        DrawLine(x0, y0, x1, y1, color, drawMode);
        return;
    }
    FlushBatch();
    SetBlendModeCached(drawMode);
    BindTexture(piece);
    SetTextureAddressMode(false, false);
    const bool filter = mLinearFilter;
    SetFilterCached(true);
    // Across the line: a solid core half a pixel each side of it, and a
    // pixel of rim beyond that on each side.
    const float nx = -dy / length, ny = dx / length;
    const float offsets[4] = {-1.5f, -0.5f, 0.5f, 1.5f};
    const float outsideU = kRimOutsideX / float(piece->mWidth), insideU = kRimInsideX / float(piece->mWidth);
    const float us[4] = {outsideU, insideU, insideU, outsideU};
    const float rimV = float(kCircleCentre) / float(piece->mHeight);
    const uint32_t c = PackColor(color);
    X3DVertex strip[8];
    for (int side = 0; side < 4; ++side)
        for (int end = 0; end < 2; ++end) {
            const FPoint& p = end == 0 ? p0 : p1;
            X3DVertex& v = strip[side * 2 + end];
            v.mX = p.mX + nx * offsets[side];
            v.mY = p.mY + ny * offsets[side];
            v.mColor = c;
            v.mU = us[side];
            v.mV = rimV;
        }
    DrawPrimitives(TriangleStrip, strip, 8);
    SetFilterCached(filter);
    SetTextureAddressMode(true, true);
    BindTexture(nullptr);
}

} // namespace Kova

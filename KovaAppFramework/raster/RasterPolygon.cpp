#include "KovaAppFramework/raster/RasterPolygon.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "KovaAppFramework/raster/RasterLayout.h"
#include "KovaAppFramework/raster/RasterTable.h"

namespace Kova {

namespace {

// A clipped triangle has at most seven vertices; clipping creates at most
// two per edge.
constexpr int kMaxPolygon = 64;

// The selection of filler for one call.
struct Selection {
    int mTexMode = RasterTexNone;
    int mDestFormat = DestARGB8888;
    int mColorMode = ColorWhite;
    int mAdditive = 0;
    int mTexAlpha = SampleOpaque;
};

// Vertices that clipping creates, valid while one strip triangle is drawn.
// It lives on the caller's stack: no state is shared between calls.
struct ClipPool {
    RasterVertex mVertices[kMaxPolygon];
    int mCount = 0;
};

enum class ClipEdge { Left, Right, Top, Bottom };

bool Inside(const RasterVertex& p, ClipEdge edge, float value)
{
    switch (edge) {
    case ClipEdge::Left:
        return p.mX >= value;
    case ClipEdge::Right:
        return p.mX <= value;
    case ClipEdge::Top:
        return p.mY >= value;
    case ClipEdge::Bottom:
        return p.mY <= value;
    }
    return false;
}

// A colour byte from a float, truncated toward zero; anything outside
// 0-255 (or not a number) is clamped so the conversion is always defined.
uint32_t ChannelFromFloat(float f)
{
    if (!(f > 0.0f))
        return 0;
    if (f >= 255.0f)
        return 255;
    return uint32_t(f);
}

uint32_t LerpColor(uint32_t o, uint32_t n, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int oc = int((o >> shift) & 0xFF);
        const int nc = int((n >> shift) & 0xFF);
        out |= ChannelFromFloat(float(oc) + float(nc - oc) * t) << shift;
    }
    return out;
}

// The point where the edge from the outside vertex o to the inside vertex n
// crosses the clip line, computed from o towards n whichever way the polygon
// runs.
RasterVertex Intersect(const RasterVertex& o, const RasterVertex& n, ClipEdge edge, float value)
{
    const bool vertical = edge == ClipEdge::Left || edge == ClipEdge::Right;
    const float oc = vertical ? o.mX : o.mY;
    const float nc = vertical ? n.mX : n.mY;
    const float t = (value - oc) / (nc - oc);
    RasterVertex p;
    p.mX = o.mX + (n.mX - o.mX) * t;
    p.mY = o.mY + (n.mY - o.mY) * t;
    p.mU = o.mU + (n.mU - o.mU) * t;
    p.mV = o.mV + (n.mV - o.mV) * t;
    p.mColor = LerpColor(o.mColor, n.mColor, t);
    return p;
}

// One pass of polygon clipping against one edge; returns the output count.
int ClipPass(const RasterVertex* const* in, int n, const RasterVertex** out, ClipEdge edge, float value, ClipPool& pool)
{
    int count = 0;
    const auto emitNew = [&](const RasterVertex& o, const RasterVertex& inside) {
        RasterVertex& p = pool.mVertices[pool.mCount++];
        p = Intersect(o, inside, edge, value);
        out[count++] = &p;
    };
    for (int i = 0; i < n; ++i) {
        const RasterVertex& cur = *in[i];
        const RasterVertex& next = *in[(i + 1) % n];
        const bool curIn = Inside(cur, edge, value);
        const bool nextIn = Inside(next, edge, value);
        if (curIn)
            out[count++] = &cur;
        if (curIn && !nextIn)
            emitNew(next, cur);
        else if (!curIn && nextIn)
            emitNew(cur, next);
    }
    return count;
}

bool IsFinite(const RasterVertex& p)
{
    return std::isfinite(p.mX) && std::isfinite(p.mY) && std::isfinite(p.mU) && std::isfinite(p.mV);
}

// float -> int32 truncated toward zero, saturating; a NaN gives 0.
int32_t FixedFromFloat(float f)
{
    if (!(f == f))
        return 0;
    if (f >= 2147483648.0f)
        return INT32_MAX;
    if (f <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(f);
}

RasterFixedVertex ToFixed(const RasterVertex& p, const RasterSourceImage* texture, bool perVertexColors)
{
    RasterFixedVertex f;
    f.mX = FixedFromFloat(p.mX * 65536.0f);
    f.mY = FixedFromFloat(p.mY * 65536.0f);
    if (texture != nullptr) {
        f.mU = FixedFromFloat((p.mU * float(texture->mWidth)) * 65536.0f);
        f.mV = FixedFromFloat((p.mV * float(texture->mHeight)) * 65536.0f);
    }
    if (perVertexColors) {
        const uint32_t c = p.mColor;
        f.mA = int32_t((c >> 8) & 0xFF0000u);
        f.mR = int32_t(c & 0xFF0000u);
        f.mG = int32_t((c << 8) & 0xFF0000u);
        f.mB = int32_t((c << 16) & 0xFF0000u);
    }
    return f;
}

RasterTexture MakeTexture(const RasterSourceImage& image, Selection& sel)
{
    RasterTexture t;
    const bool palettised = image.mColorIndices != nullptr && image.mColorTable != nullptr;
    sel.mTexMode = palettised ? RasterTexPalette : RasterTexARGB;
    t.mBits = palettised ? static_cast<const void*>(image.mColorIndices) : image.mBits;
    t.mColorTable = palettised ? image.mColorTable : nullptr;
    t.mWidth = std::max(image.mWidth, 0);
    t.mHeight = std::max(image.mHeight, 0);
    t.mPixelCount = uint32_t(t.mWidth) * uint32_t(t.mHeight);
    return t;
}

RasterColor ClampedColor(const RasterColor& c)
{
    const auto k = [](int32_t v) { return std::clamp<int32_t>(v, 0, 255); };
    return RasterColor{k(c.mA), k(c.mR), k(c.mG), k(c.mB)};
}

Selection Select(const RasterSourceImage* texture, const RasterColor& color, int drawMode, int32_t format,
                 bool bilinear, bool perVertexColors)
{
    Selection sel;
    if (texture != nullptr) {
        sel.mTexMode = RasterTexARGB;
        sel.mTexAlpha = bilinear ? SampleBilinear : texture->mHasTransparency ? SampleAlpha : SampleOpaque;
    }
    sel.mAdditive = drawMode == 1 ? 1 : 0;
    sel.mDestFormat = format == 0x8888 ? DestARGB8888 : format == 0x888 ? DestRGB888 : Dest16Bit;
    const bool white = color.mA == 255 && color.mR == 255 && color.mG == 255 && color.mB == 255;
    sel.mColorMode = perVertexColors ? ColorPerVertex : white ? ColorWhite : ColorModulate;
    return sel;
}

// The clip rectangle cut to the destination and to what 16.16 can address.
RasterRect BoundedClip(const RasterRect& clip, const RasterTarget& target)
{
    const int64_t right = std::min<int64_t>(int64_t(clip.mX) + clip.mWidth, std::min(target.mWidth, kRasterMaxSide));
    const int64_t bottom = std::min<int64_t>(int64_t(clip.mY) + clip.mHeight, std::min(target.mHeight, kRasterMaxSide));
    const int32_t left = std::max(clip.mX, 0);
    const int32_t top = std::max(clip.mY, 0);
    return RasterRect{left, top, int32_t(std::max<int64_t>(right - left, 0)),
                      int32_t(std::max<int64_t>(bottom - top, 0))};
}

// Everything one strip triangle needs besides its vertices.
struct StripContext {
    float mEdges[4]; // left, right, top, bottom
    const RasterSourceImage* mTexture;
    Selection mSel;
    RasterTexture mTex;
    RasterColor mColor;
    const RasterTarget* mTarget;
    RasterPixelLayout mLayout;
    bool mPerVertex;
};

// Clips one strip triangle, converts it and draws it as a fan.
void DrawStripTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, StripContext& ctx)
{
    if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c))
        return;
    ClipPool pool;
    const RasterVertex* lists[2][kMaxPolygon];
    lists[0][0] = &a;
    lists[0][1] = &b;
    lists[0][2] = &c;
    int n = 3;
    const ClipEdge edges[4] = {ClipEdge::Left, ClipEdge::Right, ClipEdge::Top, ClipEdge::Bottom};
    for (int pass = 0; pass < 4; ++pass) {
        n = ClipPass(lists[pass & 1], n, lists[(pass + 1) & 1], edges[pass], ctx.mEdges[pass], pool);
        if (n < 3)
            return;
    }
    RasterFixedVertex fixed[kMaxPolygon];
    for (int i = 0; i < n; ++i) {
        RasterVertex p = *lists[0][i];
        if (!IsFinite(p))
            return; // huge inputs can overflow while clipping
        // With huge inputs the float intersections can land far from the
        // clip line; keep every vertex inside the clip rectangle so that no
        // filler can write outside it. Ordinary inputs are off by rounding
        // only, which no pixel notices.
        p.mX = std::clamp(p.mX, ctx.mEdges[0], ctx.mEdges[1]);
        p.mY = std::clamp(p.mY, ctx.mEdges[2], ctx.mEdges[3]);
        fixed[i] = ToFixed(p, ctx.mTexture, ctx.mPerVertex);
    }
    const Selection& s = ctx.mSel;
    const RasterTarget& t = *ctx.mTarget;
    RasterFixedVertex tri[3] = {fixed[0], fixed[1], fixed[2]};
    for (int k = 1; k + 1 < n; ++k) {
        tri[1] = fixed[k];
        tri[2] = fixed[k + 1];
        DrawRasterTriangle(s.mTexMode, s.mDestFormat, s.mColorMode, s.mAdditive, s.mTexAlpha, tri, t.mBits, t.mPitch,
                           ctx.mTex, ctx.mColor, ctx.mLayout);
    }
}

// The layout the fillers will read, with the constant tables standing in
// for any that are missing; false when a display layout is unusable.
bool UsableLayout(const RasterTarget& target, int destFormat, RasterPixelLayout& layout)
{
    layout = target.mLayout;
    if (layout.mAddTable == nullptr)
        layout.mAddTable = RasterSaturationTable();
    if (destFormat == DestARGB8888)
        return true;
    for (RasterChannelLayout* c : {&layout.mRed, &layout.mGreen, &layout.mBlue}) {
        if (c->mAddTable == nullptr)
            c->mAddTable = RasterChannelAddTable(c->mBits);
    }
    return RasterLayoutIsValid(layout) &&
           (destFormat != Dest16Bit || (layout.mRed.mMask | layout.mGreen.mMask | layout.mBlue.mMask) <= 0xFFFF);
}

} // namespace

void RasterizeStrip(const RasterVertex* vertices, int count, const RasterSourceImage* texture, const RasterColor& color,
                    int drawMode, const RasterRect& clip, const RasterTarget& target, bool bilinear,
                    bool perVertexColors)
{
    const RasterRect box = BoundedClip(clip, target);
    assert(box.mX == clip.mX && box.mY == clip.mY && box.mWidth == clip.mWidth && box.mHeight == clip.mHeight);
    if (box.mWidth <= 0 || box.mHeight <= 0 || count < 3 || target.mBits == nullptr || vertices == nullptr)
        return;
    StripContext ctx;
    ctx.mEdges[0] = float(box.mX) - 0.5f;
    ctx.mEdges[1] = float(box.mX + box.mWidth) - 0.5f;
    ctx.mEdges[2] = float(box.mY) - 0.5f;
    ctx.mEdges[3] = float(box.mY + box.mHeight) - 0.5f;
    ctx.mTexture = texture;
    ctx.mColor = ClampedColor(color);
    ctx.mSel = Select(texture, ctx.mColor, drawMode, target.mFormat, bilinear, perVertexColors);
    if (texture != nullptr)
        ctx.mTex = MakeTexture(*texture, ctx.mSel);
    ctx.mTarget = &target;
    ctx.mPerVertex = perVertexColors;
    if (!UsableLayout(target, ctx.mSel.mDestFormat, ctx.mLayout))
        return;
    for (int i = 0; i + 2 < count; ++i) {
        const RasterVertex& a = vertices[i];
        const RasterVertex& b = vertices[i + ((i & 1) ? 2 : 1)];
        const RasterVertex& c = vertices[i + ((i & 1) ? 1 : 2)];
        DrawStripTriangle(a, b, c, ctx);
    }
}

} // namespace Kova

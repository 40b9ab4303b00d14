// Feeds the rasteriser's driver random strips (any float bits: NaN,
// infinities, huge values), textures, colours, formats and clip rectangles
// inside a destination, and checks that nothing outside the clip changes.

#include "FuzzTarget.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "KovaAppFramework/raster/RasterLayout.h"
#include "KovaAppFramework/raster/RasterPolygon.h"
#include "KovaAppFramework/raster/RasterTable.h"
#include "tests/fuzz/FuzzReader.h"

namespace {

using Kova::Fuzz::Reader;

constexpr uint32_t kGuard = 0xA5A5A5A5u;
// Sixteen guard words, 64 bytes, sit on each side of the pixels, so a write just before the first
// row or just past the last one changes a known value.
constexpr size_t kGuardWords = 16;

} // namespace

KOVA_FUZZ_TARGET(raster) {
    using namespace Kova;
    // A function-local static, so the table is built on the first input and kept for all later
    // ones.
    static const bool init = (InitRasterTable(), true);
    (void)init;
    Reader in(data, size);
    const int32_t width = 1 + in.Byte() % 48;
    const int32_t height = 1 + in.Byte() % 48;
    const int32_t formats[4] = {0x8888, 0x888, 0x565, 0x555};
    const int32_t format = formats[in.Byte() % 4];
    const bool wide = format == 0x8888 || format == 0x888;
    // Rows get 0, 4 or 8 bytes of padding. A 16-bit target 5 pixels wide has a pitch of 10, 14 or
    // 18, so rows need not start on a 4-byte boundary.
    const int32_t pitch = width * (wide ? 4 : 2) + (in.Byte() % 3) * 4;

    RasterRect clip;
    // The origin lies inside the target and the size may be zero but never reaches past the edge:
    // with width 10 and mX 7, mWidth is 0 to 3.
    clip.mX = in.Byte() % width;
    clip.mY = in.Byte() % height;
    clip.mWidth = in.Byte() % (width - clip.mX + 1);
    clip.mHeight = in.Byte() % (height - clip.mY + 1);

    const size_t bytes = size_t(pitch) * size_t(height);
    std::vector<uint32_t> store(kGuardWords * 2 + (bytes + 3) / 4, kGuard);
    uint8_t* dest = reinterpret_cast<uint8_t*>(store.data() + kGuardWords);
    for (size_t i = 0; i < bytes; ++i)
        dest[i] = in.Byte();
    // The copy includes the guards, so pixels are found in it at the same kGuardWords offset.
    const std::vector<uint32_t> before = store;

    RasterTarget target;
    target.mBits = dest;
    target.mPitch = pitch;
    target.mFormat = format;
    target.mWidth = width;
    target.mHeight = height;
    target.mLayout = RasterDefaultLayout();
    if (format == 0x565)
        (void)RasterLayoutFromMasks(0xF800, 0x07E0, 0x001F, target.mLayout);
    else if (format == 0x555)
        (void)RasterLayoutFromMasks(0x7C00, 0x03E0, 0x001F, target.mLayout);

    // Either side may be 0, an empty texture; the extra element in the vectors below keeps their
    // data pointers non-null even then.
    const int32_t texW = in.Byte() % 5, texH = in.Byte() % 5;
    std::vector<uint32_t> texels(size_t(texW * texH) + 1);
    std::vector<uint8_t> indices(size_t(texW * texH) + 1);
    std::vector<uint32_t> table(256);
    for (uint32_t& t : texels)
        t = in.U32();
    for (uint8_t& i : indices)
        i = in.Byte();
    // Entries not picked stay 0. The table has 256 entries because an index may be any byte.
    for (int i = 0; i < 8; ++i)
        table[size_t(in.Byte())] = in.U32();
    const uint8_t flags = in.Byte();
    RasterSourceImage image{texels.data(), (flags & 1) ? indices.data() : nullptr, table.data(), texW, texH,
                            (flags & 2) != 0};
    // The first component spans -8 to 247 and the last 8 to 263, so both can fall slightly outside
    // the byte range.
    const RasterColor color{int32_t(in.Byte()) - 8, in.Byte(), in.Byte(), int32_t(in.Byte()) + 8};

    const int count = in.Byte() % 9;
    std::vector<RasterVertex> vertices(size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        RasterVertex& v = vertices[size_t(i)];
        const bool raw = (in.Byte() & 1) != 0;
        // Raw coordinates take any bit pattern; the others run from -96 to 95.25 in steps of 0.75,
        // so many strips land on or near a target of at most 48 pixels a side.
        v.mX = raw ? in.Float() : float(int8_t(in.Byte())) * 0.75f;
        v.mY = raw ? in.Float() : float(int8_t(in.Byte())) * 0.75f;
        v.mU = in.Float();
        v.mV = in.Float();
        v.mColor = in.U32();
    }
    // Flags 0x85, for example, pass an indexed texture (bits 0 and 2) and the value 2 from the top
    // two bits, with both booleans false.
    RasterizeStrip(vertices.data(), count, (flags & 4) ? &image : nullptr, color, flags >> 6, clip, target,
                   (flags & 8) != 0, (flags & 16) != 0);

    // Guards and every pixel outside the clip keep their bytes.
    for (size_t i = 0; i < kGuardWords; ++i)
        if (store[i] != kGuard || store[store.size() - 1 - i] != kGuard)
            std::abort();
    const int32_t pixelBytes = wide ? 4 : 2;
    for (int32_t y = 0; y < height; ++y) {
        // Columns run over the whole pitch, so row padding counts as outside the clip and must
        // stay unchanged too.
        for (int32_t x = 0; x < pitch / pixelBytes; ++x) {
            const bool inside = x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY &&
                                y < clip.mY + clip.mHeight;
            const size_t at = size_t(y) * size_t(pitch) + size_t(x) * size_t(pixelBytes);
            const uint8_t* old = reinterpret_cast<const uint8_t*>(before.data() + kGuardWords);
            if (!inside && std::memcmp(dest + at, old + at, size_t(pixelBytes)) != 0)
                std::abort();
        }
    }
    return 0;
}

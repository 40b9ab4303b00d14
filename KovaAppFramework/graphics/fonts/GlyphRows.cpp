#include "KovaAppFramework/graphics/fonts/GlyphRows.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "KovaAppFramework/graphics/PixelBlend.h"

namespace Kova {

namespace {

using Entry = GlyphInkTable::Entry;

Entry MakeEntry(uint32_t color, uint32_t weight)
{
    if (weight == 0)
        return Entry{{0, 0, 0, 0}, {256, 256, 256, 256}};
    const auto times = [&](int shift) { return uint16_t(((color >> shift) & 0xFF) * weight); };
    const auto keep = uint16_t(256 - weight);
    return Entry{{times(0), times(8), times(16), 0xFF00}, {keep, keep, keep, 0}};
}

// The mix of an entry over an opaque destination pixel (over another one
// when the table assumes it opaque), channel by channel.
uint32_t MixEntry(const Entry& e, uint32_t d)
{
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
        out |= ((e.mInk[c] + ((d >> (8 * c)) & 0xFF) * e.mKeep[c]) >> 8) << (8 * c);
    return out;
}

// One pixel by the definition: the mix over an opaque pixel, the
// alpha-correct blend over another (a weight of 0 leaves it alone).
template <bool kAssumeOpaque> void BlendPixel(uint32_t& out, const Entry& e, uint32_t over)
{
    if (kAssumeOpaque || out >> 24 == 255)
        out = MixEntry(e, out);
    else if (over >> 24 != 0)
        out = Pixel::BlendOver(out, over, over >> 24);
}

// The two sources: palette indices looked up in the table, or 32-bit
// pixels looked up by alpha when white (or clear, which any colour is at
// alpha 0) and worked out one by one otherwise.
struct PaletteSource {
    static constexpr bool kMaskedTail = false;
    const uint8_t* mIndices;
    void Pixel(const GlyphInkTable& table, int i, Entry& e, uint32_t& over) const
    {
        e = table.mEntries[mIndices[i]];
        over = table.mOver[mIndices[i]];
    }
    uint8_t Key(int i) const { return mIndices[i]; }
    PaletteSource From(int i) const { return PaletteSource{mIndices + i}; }
    static bool Looked(__m128i) { return true; }
    static bool Clear(__m128i) { return false; }
    static bool Solid(__m128i) { return false; }
    __m128i Load4(int) const { return _mm_setzero_si128(); }
    __m128i Load2(int) const { return _mm_setzero_si128(); }
    __m128i Load1(int) const { return _mm_setzero_si128(); }
};

struct PixelSource {
    static constexpr bool kMaskedTail = false;
    const uint32_t* mPixels;
    void Pixel(const GlyphInkTable& table, int i, Entry& e, uint32_t& over) const
    {
        table.ResolvePixel(mPixels[i], e, over);
    }
    uint8_t Key(int i) const { return uint8_t(mPixels[i] >> 24); }
    PixelSource From(int i) const { return PixelSource{mPixels + i}; }
    // Every pixel of s is white or clear (the unloaded lanes are zero).
    static bool Looked(__m128i s)
    {
        const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
        const __m128i white = _mm_cmpeq_epi32(_mm_or_si128(s, alpha), _mm_set1_epi32(-1));
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(s, alpha), _mm_setzero_si128());
        return _mm_movemask_epi8(_mm_or_si128(white, clear)) == 0xFFFF;
    }
    // Every pixel of s is clear: the group leaves the destination as it is.
    static bool Clear(__m128i s)
    {
        const __m128i alpha = _mm_and_si128(s, _mm_set1_epi32(int(0xFF000000u)));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF;
    }
    static bool Solid(__m128i) { return false; }
    __m128i Load4(int i) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(mPixels + i)); }
    __m128i Load2(int i) const { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mPixels + i)); }
    __m128i Load1(int i) const { return _mm_cvtsi32_si128(int(mPixels[i])); }
};

// 8-bit coverage of a white layer, looked up in the table per alpha: a font
// layer's alphas kept beside its picture (MemoryImage::GetWhiteAlpha).
struct AlphaSource {
    static constexpr bool kMaskedTail = true; // its row may end in a masked group of four
    const uint8_t* mAlpha;
    void Pixel(const GlyphInkTable& table, int i, Entry& e, uint32_t& over) const
    {
        e = table.mEntries[mAlpha[i]];
        over = table.mOver[mAlpha[i]];
    }
    uint8_t Key(int i) const { return mAlpha[i]; }
    AlphaSource From(int i) const { return AlphaSource{mAlpha + i}; }
    static bool Looked(__m128i) { return true; }
    static bool Clear(__m128i s) { return _mm_cvtsi128_si32(s) == 0; }
    static bool Solid(__m128i s) { return _mm_cvtsi128_si32(s) == -1; }
    __m128i Load4(int i) const
    {
        int32_t four;
        std::memcpy(&four, mAlpha + i, sizeof(four));
        return _mm_cvtsi32_si128(four);
    }
    __m128i Load2(int i) const { return _mm_cvtsi32_si128(mAlpha[i] | mAlpha[i + 1] << 8); }
    __m128i Load1(int i) const { return _mm_cvtsi32_si128(mAlpha[i]); }
};

template <bool kAssumeOpaque, class Source>
void ScalarRow(uint32_t* out, const Source& source, int n, const GlyphInkTable& table)
{
    for (int i = 0; i < n; ++i) {
        Entry e;
        uint32_t over = 0;
        source.Pixel(table, i, e, over);
        BlendPixel<kAssumeOpaque>(out[i], e, over);
    }
}

// Two pixels in 16-bit lanes: (ink + d x keep) >> 8 for entries a and b.
__m128i MixPair(const Entry* entries, uint8_t a, uint8_t b, __m128i d16)
{
    const __m128i ea = _mm_load_si128(reinterpret_cast<const __m128i*>(&entries[a]));
    const __m128i eb = _mm_load_si128(reinterpret_cast<const __m128i*>(&entries[b]));
    const __m128i ink = _mm_unpacklo_epi64(ea, eb), keep = _mm_unpackhi_epi64(ea, eb);
    return _mm_srli_epi16(_mm_add_epi16(ink, _mm_mullo_epi16(d16, keep)), 8);
}

// The movemask bits of the pixels whose alpha is 255.
int OpaqueMask(__m128i d)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(d, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi32(-1)));
}

// A group of count pixels goes through the table unless a source pixel
// must be worked out or (without kAssumeOpaque) a destination pixel is not
// opaque, when the reference takes it.
template <bool kAssumeOpaque, class Source> bool TableGroup(__m128i d, __m128i s, int count)
{
    const int bits = (1 << (4 * count)) - 1;
    return (kAssumeOpaque || (OpaqueMask(d) & bits) == bits) && Source::Looked(s);
}

// The last 1-3 pixels of a row of alphas as one group of four, the pixels
// past the row taken as clear: their entry keeps the destination pixel
// whole, so it is written back as it was read.
template <bool kAssumeOpaque>
void Sse2MaskedTail(uint32_t* out, const AlphaSource& source, int count, const GlyphInkTable& table)
{
    uint32_t four;
    std::memcpy(&four, source.mAlpha, sizeof(four));
    four &= 0xFFFFFFFFu >> (8 * (4 - count));
    if (four == 0)
        return;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    if (!TableGroup<kAssumeOpaque, AlphaSource>(d, _mm_setzero_si128(), count)) {
        ScalarRow<kAssumeOpaque>(out, source, count, table);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = MixPair(table.mEntries, uint8_t(four), uint8_t(four >> 8), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = MixPair(table.mEntries, uint8_t(four >> 16), uint8_t(four >> 24), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
}

// Four, two, then one pixel at a time, so a row of any width is read and
// written exactly (or, with masked, its last 1-3 pixels as a group of four
// when the row may be read past its end); four clear source pixels are passed over.
template <bool kAssumeOpaque, class Source>
void Sse2Row(uint32_t* out, const Source& source, int n, const GlyphInkTable& table, bool masked)
{
    const Entry* entries = table.mEntries;
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = source.Load4(i);
        if (Source::Clear(s))
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        if (!TableGroup<kAssumeOpaque, Source>(d, s, 4)) {
            ScalarRow<kAssumeOpaque>(out + i, source.From(i), 4, table);
            continue;
        }
        // Four pixels of full coverage whose mix does not depend on what lies under them.
        if (table.mSolid && Source::Solid(s)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_set1_epi32(int(table.mSolidPixel)));
            continue;
        }
        const __m128i lo = MixPair(entries, source.Key(i), source.Key(i + 1), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = MixPair(entries, source.Key(i + 2), source.Key(i + 3), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    if constexpr (Source::kMaskedTail) {
        if (masked && i < n) {
            Sse2MaskedTail<kAssumeOpaque>(out + i, source.From(i), n - i, table);
            return;
        }
    }
    if (i + 2 <= n) {
        const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + i));
        if (!TableGroup<kAssumeOpaque, Source>(d, source.Load2(i), 2)) {
            ScalarRow<kAssumeOpaque>(out + i, source.From(i), 2, table);
        } else {
            const __m128i mixed = MixPair(entries, source.Key(i), source.Key(i + 1), _mm_unpacklo_epi8(d, zero));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(mixed, mixed));
        }
        i += 2;
    }
    if (i < n) {
        const __m128i d = _mm_cvtsi32_si128(int(out[i]));
        if (!TableGroup<kAssumeOpaque, Source>(d, source.Load1(i), 1)) {
            ScalarRow<kAssumeOpaque>(out + i, source.From(i), 1, table);
        } else {
            const __m128i mixed = MixPair(entries, source.Key(i), source.Key(i), _mm_unpacklo_epi8(d, zero));
            out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
        }
    }
}

// Each row of the block through the row kernel of its source kind.
template <template <bool, class> class Row, class Source, class Element>
void EachRow(const GlyphInkBlock& block, const GlyphInkTable& table)
{
    uint32_t* out = block.mOut;
    const auto* in = static_cast<const Element*>(block.mSource);
    const bool masked = block.mSpare >= 3;
    for (int j = 0; j < block.mHeight; ++j, out += block.mOutPitch, in += block.mSourcePitch) {
        if (table.mAssumeOpaque || block.mOpaqueOut)
            Row<true, Source>::Run(out, Source{in}, block.mWidth, table, masked);
        else
            Row<false, Source>::Run(out, Source{in}, block.mWidth, table, masked);
    }
}

template <bool kAssumeOpaque, class Source> struct Scalar {
    static void Run(uint32_t* out, const Source& s, int n, const GlyphInkTable& t, bool)
    {
        ScalarRow<kAssumeOpaque>(out, s, n, t);
    }
};
template <bool kAssumeOpaque, class Source> struct Sse2 {
    static void Run(uint32_t* out, const Source& s, int n, const GlyphInkTable& t, bool masked)
    {
        Sse2Row<kAssumeOpaque>(out, s, n, t, masked);
    }
};

// A resolved table with what it was resolved from.
struct CachedInk {
    bool mUsed = false;
    bool mPalettised = false;
    GlyphBlend mBlend = GlyphBlend::Over;
    uint32_t mTint[4] = {};
    uint32_t mPalette[256] = {};
    GlyphInkTable mTable;

    bool Matches(const uint32_t* palette, GlyphBlend blend, const uint32_t tint[4]) const
    {
        return mUsed && mBlend == blend && std::equal(tint, tint + 4, mTint) && mPalettised == (palette != nullptr) &&
               (!palette || std::memcmp(palette, mPalette, sizeof(mPalette)) == 0);
    }
};

constexpr int kCachedInks = 4;

const GlyphInkKernels kScalarKernels{EachRow<Scalar, PaletteSource, uint8_t>, EachRow<Scalar, PixelSource, uint32_t>,
                                     EachRow<Scalar, AlphaSource, uint8_t>};
const GlyphInkKernels kSse2Kernels{EachRow<Sse2, PaletteSource, uint8_t>, EachRow<Sse2, PixelSource, uint32_t>,
                                   EachRow<Sse2, AlphaSource, uint8_t>};

} // namespace

void GlyphInkTable::ResolvePixel(uint32_t s, Entry& entry, uint32_t& over) const
{
    // Tinted: at Div255(tint alpha x source alpha), a product of 254 or less
    // skipped; white: at the source's alpha, copied when opaque over a
    // destination taken as opaque.
    uint32_t k = s >> 24, color = s & 0x00FFFFFFu;
    if (mBlend == GlyphBlend::Tinted) {
        const uint32_t p = mTint[3] * k;
        k = p <= 254 ? 0 : Pixel::Div255(p);
        color = (((s >> 16) & 0xFF) * mTint[0] >> 8) << 16 | (((s >> 8) & 0xFF) * mTint[1] >> 8) << 8 |
                ((s & 0xFF) * mTint[2] >> 8);
    }
    entry = MakeEntry(color, mAssumeOpaque && k == 255 ? 256 : k);
    over = k << 24 | color;
}

void GlyphInkTable::Resolve(const uint32_t* palette, GlyphBlend blend, const uint32_t tint[4])
{
    mAssumeOpaque = blend == GlyphBlend::OverOpaque;
    mBlend = blend;
    for (int c = 0; c < 4; ++c)
        mTint[c] = tint[c];
    for (uint32_t i = 0; i < 256; ++i)
        ResolvePixel(palette ? palette[i] : i << 24 | 0x00FFFFFFu, mEntries[i], mOver[i]);
    // Full coverage of white may give one pixel whatever the opaque pixel under it:
    // the mix is the same for the lightest and the darkest destination.
    const Entry& full = mEntries[255];
    mSolid = palette == nullptr && MixEntry(full, 0xFF000000u) == MixEntry(full, 0xFFFFFFFFu);
    mSolidPixel = MixEntry(full, 0xFF000000u);
}

const GlyphInkTable& GlyphInkTableFor(const uint32_t* palette, GlyphBlend blend, const uint32_t tint[4])
{
    thread_local CachedInk cache[kCachedInks];
    thread_local int next = 0;
    for (const CachedInk& cached : cache)
        if (cached.Matches(palette, blend, tint))
            return cached.mTable;
    CachedInk& slot = cache[next];
    next = (next + 1) % kCachedInks;
    slot.mUsed = true;
    slot.mPalettised = palette != nullptr;
    slot.mBlend = blend;
    std::copy(tint, tint + 4, slot.mTint);
    if (palette)
        std::copy(palette, palette + 256, slot.mPalette);
    slot.mTable.Resolve(palette, blend, tint);
    return slot.mTable;
}

const GlyphInkKernels& GlyphInkKernelsFor(SimdLevel level)
{
    return level == SimdLevel::Scalar ? kScalarKernels : kSse2Kernels;
}

} // namespace Kova

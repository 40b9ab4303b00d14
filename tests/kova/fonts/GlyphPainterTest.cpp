// The glyph painter against MemoryImage's own blit, which Graphics runs
// for every image that is not a plain software image: the same pixels for
// every blend it picks, every source kind, glyph rows of every width, glyphs
// cut at each edge of the destination, at every vector level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontTestHost.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/GlyphPainter.h"
#include "KovaAppFramework/platform/SimdLevel.h"
#include "tests/kova/platform/ForcedSimdLevel.h"

namespace Kova {
namespace {

using FontTest::GeneralPathImage;
using KovaTest::ForceSimdLevel;

constexpr int kSrcW = 16, kSrcH = 9, kDestW = 20, kDestH = 12;

uint32_t Noise(int i)
{
    return uint32_t(i) * 2654435761u >> 5;
}

// What a layer image holds.
enum class SourceKind {
    Palette,         // white in at most 256 colours: its coverage read through the palette
    ColouredPalette, // coloured in at most 256 colours: read through the palette
    White,           // white of every alpha and clear black, as the font maker draws
    Covered,         // white with runs of full coverage, as thick strokes have
    Coloured,        // with coloured and opaque pixels, worked out one by one
    OpaqueWhite,     // no transparency: a copy in white over an opaque destination
};

void MakeSource(MemoryImage& image, SourceKind kind)
{
    image.Create(kSrcW, kSrcH);
    uint32_t* bits = image.GetBits();
    for (int i = 0; i < kSrcW * kSrcH; ++i) {
        const bool covered = kind == SourceKind::Covered && i % 16 < 9;
        const uint32_t alpha = covered ? 255 : i % 7 == 0 ? 0 : i % 5 == 0 ? 255 : Noise(i) >> 24;
        bits[i] = alpha << 24 | 0x00FFFFFFu;
        if ((kind == SourceKind::White || kind == SourceKind::Covered) && alpha == 0 && i % 2 == 0)
            bits[i] = 0; // clear black beside clear white
        const bool coloured = kind == SourceKind::Coloured || kind == SourceKind::ColouredPalette;
        if (coloured && i % 3 == 0)
            bits[i] = alpha << 24 | (Noise(i + 7) & 0x00FFFFFFu);
        if (kind == SourceKind::OpaqueWhite)
            bits[i] |= 0xFF000000u;
    }
    image.MarkBitsChanged();
    if (kind == SourceKind::Palette || kind == SourceKind::ColouredPalette) {
        ASSERT_TRUE(image.ConvertToPalette());
    }
    image.ScanTransparency();
}

// A plain software image: Graphics draws into it through the glyph painter.
template <class Dest> void MakeDest(Dest& image, bool opaque)
{
    image.Create(kDestW, kDestH);
    uint32_t* bits = image.GetBits();
    for (int i = 0; i < kDestW * kDestH; ++i) {
        const uint32_t alpha = opaque || i % 4 == 0 ? 255 : Noise(i + 3) >> 24;
        bits[i] = alpha << 24 | (Noise(i + 11) & 0x00FFFFFFu);
    }
    image.MarkBitsChanged();
    image.ScanTransparency();
}

// Where a glyph lands and which part of the layer it shows.
struct Placement {
    const char* mName;
    int mX, mY;
    Rect mSrc;
};

// Rows of every width from one pixel to past two vectors, and glyphs cut
// at each edge of the destination.
const Placement kPlacements[] = {
    {"one pixel wide", 3, 2, Rect(0, 0, 1, 9)},
    {"two wide", 5, 1, Rect(2, 0, 2, 9)},
    {"three wide", 0, 0, Rect(1, 1, 3, 8)},
    {"four wide", 9, 3, Rect(4, 0, 4, 9)},
    {"five wide", 2, 2, Rect(3, 2, 5, 6)},
    {"seven wide", 6, 0, Rect(0, 0, 7, 9)},
    {"eight wide", 1, 3, Rect(8, 0, 8, 9)},
    {"nine wide", 4, 1, Rect(5, 0, 9, 9)},
    {"whole layer", 2, 2, Rect(0, 0, 16, 9)},
    {"cut at the left", -3, 2, Rect(0, 0, 7, 9)},
    {"cut at the right", kDestW - 4, 1, Rect(2, 0, 9, 9)},
    {"cut at the top", 5, -4, Rect(1, 0, 6, 9)},
    {"cut at the bottom", 8, kDestH - 3, Rect(0, 0, 5, 9)},
    {"past every edge", -2, -2, Rect(0, 0, 16, 9)},
};

// The colours a font layer is drawn in: the fill in white or a text
// colour, an outline in black, a shadow in half-transparent black.
const Color kColors[] = {Color::White, Color(255, 64, 64, 255), Color(0, 0, 0, 255), Color(0, 0, 0, 128),
                         Color(40, 200, 90, 77)};

std::vector<uint32_t> Painted(MemoryImage& src, const Placement& p, const Color& color, bool opaqueDest)
{
    MemoryImage dest;
    MakeDest(dest, opaqueDest);
    Graphics g(&dest);
    {
        GlyphPainter painter(g);
        EXPECT_TRUE(painter.Paint(&src, p.mX, p.mY, p.mSrc, color, DrawMode_Normal));
    }
    return std::vector<uint32_t>(dest.GetBits(), dest.GetBits() + kDestW * kDestH);
}

std::vector<uint32_t> Blitted(MemoryImage& src, const Placement& p, const Color& color, bool opaqueDest)
{
    GeneralPathImage dest;
    MakeDest(dest, opaqueDest);
    dest.Blit(&src, p.mX, p.mY, p.mSrc, color, DrawMode_Normal);
    return std::vector<uint32_t>(dest.GetBits(), dest.GetBits() + kDestW * kDestH);
}

TEST(GlyphPainter, MatchesTheGeneralBlitAtEveryLevel)
{
    const SimdLevel before = ActiveSimdLevel();
    for (const SourceKind kind : {SourceKind::Palette, SourceKind::ColouredPalette, SourceKind::White,
                                  SourceKind::Covered, SourceKind::Coloured, SourceKind::OpaqueWhite}) {
        MemoryImage src;
        MakeSource(src, kind);
        for (int level = 0; level <= int(DetectedSimdLevel()); ++level) {
            ForceSimdLevel(SimdLevel(level));
            for (const bool opaqueDest : {true, false})
                for (const Color& color : kColors)
                    for (const Placement& p : kPlacements)
                        EXPECT_EQ(Painted(src, p, color, opaqueDest), Blitted(src, p, color, opaqueDest))
                            << p.mName << ", source kind " << int(kind) << ", colour " << color.mRed << " "
                            << color.mGreen << " " << color.mBlue << " " << color.mAlpha
                            << (opaqueDest ? ", opaque" : ", translucent") << " destination at "
                            << SimdLevelName(SimdLevel(level));
        }
    }
    ForceSimdLevel(before);
}

// Runs of one layer and colour reuse a resolved table: a changed palette,
// colour or blend must not draw with a stale one.
TEST(GlyphPainter, ChangedPaletteOrColourIsNotDrawnStale)
{
    MemoryImage src;
    MakeSource(src, SourceKind::Palette);
    const Placement p{"whole layer", 2, 2, Rect(0, 0, 16, 9)};
    for (const Color& color : {Color(255, 64, 64, 255), Color(40, 200, 90, 77), Color(255, 64, 64, 255)}) {
        EXPECT_EQ(Painted(src, p, color, true), Blitted(src, p, color, true));
        for (int i = 0; i < 256; ++i)
            src.mColorTable[i] ^= 0x00402010u; // the palette changes under the same image
        EXPECT_EQ(Painted(src, p, color, true), Blitted(src, p, color, true));
        EXPECT_EQ(Painted(src, p, color, false), Blitted(src, p, color, false));
    }
}

} // namespace
} // namespace Kova

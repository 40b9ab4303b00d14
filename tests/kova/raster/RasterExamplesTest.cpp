// The pixel values, selections and index cases the rasteriser is defined
// by, one table row each. Every textured ARGB case is also run through its
// palettised twin (index + 54), which must give the same pixel.

#include <gtest/gtest.h>

#include "tests/kova/raster/RasterTestUtil.h"

namespace Kova {
namespace {

using namespace RasterTest;

// Names the one texture position that a case gives its whole triangle; CaseVertex turns it into u
// and v. The texture is 2 x 2, so AtCentre hits the first texel exactly, AtHalf and AtHalfBoth
// fall between texels to exercise the bilinear weights, and the last three leave the row or the
// texture to check what a filler does with a column or row that is not there.
enum SamplePos { AtCentre, AtOutside, AtHalf, AtHalfBoth, AtNextRow, AtMinusOne };

// One row of kCases: a filler, the pixel it starts from, its inputs and the exact pixel it must
// leave. Rows are aggregate-initialised by position, so a new field or a changed order shifts the
// values of the whole table.
struct PixelCase {
    // Shown through SCOPED_TRACE when the case fails; the leading number in many names is the
    // table index under test.
    const char* mName;
    // Index into RasterTriangleTable. For a textured filler it is 18 + 54 for a palette + 18 x
    // destination + 6 x colour mode + 3 if additive + alpha mode, so 33 = 18 + 12 + 3 is an ARGB
    // texture added to an ARGB destination with per-vertex colour. Rows stay below 72, because the
    // test derives the palettised entries itself.
    int mIndex;
    // Selects the channel layout handed to the filler. The 565 and 555 rows differ in the green
    // width and in bit 15: white stores 0xFFFF in 565 but 0x7FFF in 555, even over a destination
    // of 0xFFFF.
    int mLayout;
    // Pixel value the surface holds before the draw. Rows that must leave the pixel alone use an
    // uneven value such as 0x12345678, so that a stray write to one channel shows up.
    uint32_t mDest;
    // Texel of the first column in both rows, as packed ARGB. Its alpha is often set on a
    // threshold: 8 leaves the destination as it was and 9 blends, while at the upper end entry 22
    // adds 0x64 in full at alpha 240 but 100 x 239 / 256 = 93 (0x5D) at alpha 239.
    uint32_t mTexel0;
    // Because 0 stands for a copy, a second column of clear black cannot be expressed; the halfway
    // case uses 0xFF000000 for its black.
    uint32_t mTexel1; // second column of the 2 x 2 texture; 0 means same as mTexel0
    // Applies to the three vertices alike, so u and v have no gradient and the result does not
    // depend on how the filler steps them.
    SamplePos mAt;
    // Constant colour of the draw. Its alpha has an upper threshold too: over black, {241, 100,
    // 100, 100} stores 100 x 255 / 256 = 99 (0x63) unblended, while alpha 240 blends that 99 by
    // 239 / 256 and gives 92 (0x5C). The per-vertex fillers look at it as well: with alpha 0 entry
    // 30 draws nothing even though its vertices are opaque white.
    RasterColor mColor; // alpha, red, green, blue
    // Packed ARGB given to each of the three vertices, so the interpolated colour is constant.
    // Rows for fillers with a constant colour leave it 0.
    uint32_t mVertexColor;
    // The exact result, rounding losses included; there is no tolerance. For example grey 0x80
    // added to a 565 pixel of 0 gives the fields 128 >> 3 = 16, 128 >> 2 = 32 and 16. A change
    // that rounds instead of truncating will therefore break many rows at once.
    uint32_t mExpected;
};

// The neutral constant colour. Entries 0 and 18 take white as given and store a full 255, whereas
// entry 2 multiplies by its colour and turns 255 into 255 x 255 / 256 = 254, so the choice of
// entry matters even where the colour looks the same.
constexpr RasterColor kWhite{255, 255, 255, 255};
// The same white as a packed ARGB word, for texels and vertex colours; kWhite is the four-field
// form that a filler takes as its colour argument.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// clang-format off
const PixelCase kCases[] = {
    // Untextured, 32-bit ARGB.
    {"opaque red writes 254", 2, Layout888, 0x12345678, 0, 0, AtCentre, {255, 255, 0, 0}, 0, 0xFFFE0000},
    {"opaque white fills 0xFF", 0, Layout888, 0x12345678, 0, 0, AtCentre, kWhite, 0, 0xFFFFFFFF},
    {"alpha 241 is not blended", 2, Layout888, 0xFF000000, 0, 0, AtCentre, {241, 100, 100, 100}, 0, 0xFF636363},
    {"alpha 240 blends with 239", 2, Layout888, 0xFF000000, 0, 0, AtCentre, {240, 100, 100, 100}, 0, 0xFF5C5C5C},
    {"alpha 1 leaves alpha 0", 2, Layout888, 0x00123456, 0, 0, AtCentre, {1, 9, 9, 9}, 0, 0x00123456},
    {"alpha 1 lowers opaque alpha", 2, Layout888, 0xFF102030, 0, 0, AtCentre, {1, 0, 0, 0}, 0, 0xFE0F1F2F},
    {"half black halves colour", 2, Layout888, 0xFFC8C8C8, 0, 0, AtCentre, {128, 0, 0, 0}, 0, 0xFF646464},
    {"additive white keeps alpha", 1, Layout888, 0x80102030, 0, 0, AtCentre, kWhite, 0, 0x80FFFFFF},
    {"additive never carries", 3, Layout888, 0x80C81010, 0, 0, AtCentre, {255, 100, 0, 0}, 0, 0x80FF1010},
    {"per-vertex white gives 254", 4, Layout888, 0, 0, 0, AtCentre, kWhite, 0xFFFFFFFF, 0xFFFDFDFD},
    {"display white clears top byte", 6, Layout888, 0xAB000000, 0, 0, AtCentre, kWhite, 0, 0x00FFFFFF},
    {"display additive white", 7, Layout888, 0xAB102030, 0, 0, AtCentre, kWhite, 0, 0x00FFFFFF},
    {"16-bit white 565", 12, Layout565, 0x1234, 0, 0, AtCentre, kWhite, 0, 0xFFFF},
    {"16-bit white 555 clears bit 15", 12, Layout555, 0xFFFF, 0, 0, AtCentre, kWhite, 0, 0x7FFF},
    // ARGB texels into ARGB.
    {"18 outside writes opaque black", 18, Layout888, 0x12345678, 0xFF808080, 0, AtOutside, kWhite, 0, 0xFF000000},
    {"18 alpha 0 texel made opaque", 18, Layout888, 0, 0x00112233, 0, AtCentre, kWhite, 0, 0xFF112233},
    {"18 column past width reads next row", 18, Layout888, 0, 0xFF0000FF, 0xFFFF0000, AtNextRow, kWhite, 0, 0xFF0000FF},
    {"18 u of -1 finds no texel", 18, Layout888, 0x55, 0xFF0000FF, 0, AtMinusOne, kWhite, 0, 0xFF000000},
    {"19 half red over clear", 19, Layout888, 0, 0x80FF0000, 0, AtCentre, kWhite, 0, 0x7FFE0000},
    {"19 half red over blue", 19, Layout888, 0xFF0000FF, 0x80FF0000, 0, AtCentre, kWhite, 0, 0xFF7F007F},
    {"19 alpha 8 untouched", 19, Layout888, 0xFFFFFFFF, 0x08000000, 0, AtCentre, kWhite, 0, 0xFFFFFFFF},
    {"19 alpha 9 blends", 19, Layout888, 0xFFFFFFFF, 0x09000000, 0, AtCentre, kWhite, 0, 0xFFF5F5F5},
    {"19 alpha 240 opaque", 19, Layout888, 0, 0xF0102030, 0, AtCentre, kWhite, 0, 0xFF102030},
    {"19 outside untouched", 19, Layout888, 0x12345678, 0xFF808080, 0, AtOutside, kWhite, 0, 0x12345678},
    {"19 white over white", 19, Layout888, 0xFFFFFFFF, 0x80FFFFFF, 0, AtCentre, kWhite, 0, 0xFFFEFEFE},
    {"19 alpha 100 over clear", 19, Layout888, 0, 0x64FFFFFF, 0, AtCentre, kWhite, 0, 0x63FDFDFD},
    {"20 white at centre 253", 20, Layout888, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0, 0xFFFDFDFD},
    {"20 halfway white black", 20, Layout888, 0, kOpaqueWhite, 0xFF000000, AtHalf, kWhite, 0, 0xFF7E7E7E},
    {"20 filtered 240 opaque", 20, Layout888, 0, 0xF1FFFFFF, 0, AtCentre, kWhite, 0, 0xFFEFEFEF},
    {"20 filtered 8 untouched", 20, Layout888, 0x12345678, 0x09FFFFFF, 0, AtCentre, kWhite, 0, 0x12345678},
    {"20 fractions halfway", 20, Layout888, 0, kOpaqueWhite, 0, AtHalfBoth, kWhite, 0, 0xFFFBFBFB},
    {"21 adds texel", 21, Layout888, 0x80102030, 0xFFF01005, 0, AtCentre, kWhite, 0, 0x80FF3035},
    {"21 outside adds nothing", 21, Layout888, 0x80102030, 0xFFF01005, 0, AtOutside, kWhite, 0, 0x80102030},
    {"22 alpha 240 full amount", 22, Layout888, 0, 0xF0646464, 0, AtCentre, kWhite, 0, 0x00646464},
    {"22 alpha 239 scaled", 22, Layout888, 0, 0xEF646464, 0, AtCentre, kWhite, 0, 0x005D5D5D},
    {"23 adds 253", 23, Layout888, 0x40000000, kOpaqueWhite, 0, AtCentre, kWhite, 0, 0x40FDFDFD},
    {"24 half colour over black", 24, Layout888, 0xFF000000, 0xFF102030, 0, AtCentre, {128, 255, 255, 255}, 0, 0xFF070F17},
    {"24 alpha 0 draws nothing", 24, Layout888, 0x12345678, 0xFF102030, 0, AtCentre, {0, 255, 255, 255}, 0, 0x12345678},
    {"24 alpha 1 lowers alpha", 24, Layout888, 0xC8646464, 0xFF102030, 0, AtCentre, {1, 255, 255, 255}, 0, 0xC7636363},
    {"24 alpha 1 over clear untouched", 24, Layout888, 0x00646464, 0xFF102030, 0, AtCentre, {1, 255, 255, 255}, 0, 0x00646464},
    {"24 alpha 1 over alpha 1 clears", 24, Layout888, 0x01646464, 0xFF102030, 0, AtCentre, {1, 255, 255, 255}, 0, 0},
    {"24 alpha 241 opaque", 24, Layout888, 0, kOpaqueWhite, 0, AtCentre, {241, 255, 255, 255}, 0, 0xFFFEFEFE},
    {"25 texel 240 blends", 25, Layout888, 0xFF000000, 0xF0FFFFFF, 0, AtCentre, kWhite, 0, 0xFFEDEDED},
    {"25 texel 241 opaque", 25, Layout888, 0xFF000000, 0xF1FFFFFF, 0, AtCentre, kWhite, 0, 0xFFFEFEFE},
    {"26 quotient capped at 255", 26, Layout888, 0, kOpaqueWhite, 0, AtCentre, {2, 255, 255, 255}, 0, 0x00FFFFFF},
    {"26 cap with alpha 44 texels", 26, Layout888, 0, 0x2CFFFFFF, 0, AtCentre, {125, 255, 255, 255}, 0, 0x13FFFFFF},
    {"26 half colour", 26, Layout888, 0xFF000000, kOpaqueWhite, 0, AtCentre, {128, 255, 255, 255}, 0, 0xFF7E7E7E},
    {"26 colour 254 stores", 26, Layout888, 0xFF000000, kOpaqueWhite, 0, AtCentre, {254, 255, 255, 255}, 0, 0xFFFAFAFA},
    {"27 outside adds nothing", 27, Layout888, 0x80102030, 0xFFF01005, 0, AtOutside, {128, 255, 255, 255}, 0, 0x80102030},
    {"27 modulated add", 27, Layout888, 0x80C8C8C8, 0xFF646464, 0, AtCentre, {255, 255, 128, 0}, 0, 0x80FFFAC8},
    {"27 half colour adds 126", 27, Layout888, 0, kOpaqueWhite, 0, AtCentre, {128, 255, 255, 255}, 0, 0x007E7E7E},
    {"28 alpha 239 scaled", 28, Layout888, 0, 0xEFFFFFFF, 0, AtCentre, {255, 255, 255, 200}, 0, 0x00ECECB9},
    {"29 half colour adds 126", 29, Layout888, 0, kOpaqueWhite, 0, AtCentre, {128, 255, 255, 255}, 0, 0x007E7E7E},
    {"24 outside half colour", 24, Layout888, 0xFFFFFFFF, 0xFF808080, 0, AtOutside, {128, 255, 255, 255}, 0, 0xFF7F7F7F},
    {"24 outside colour 250", 24, Layout888, 0xFFFFFFFF, 0xFF808080, 0, AtOutside, {250, 255, 255, 255}, 0, 0xFF000000},
    {"25 clear dest alpha 101", 25, Layout888, 0, 0x65FFFFFF, 0, AtCentre, {255, 201, 201, 201}, 0, 0x63C7C7C7},
    // Per-vertex colour into ARGB.
    {"30 vertex alpha 128 red", 30, Layout888, 0xFF000000, kOpaqueWhite, 0, AtCentre, kWhite, 0x80FF0000, 0xFF7C0000},
    {"33 vertex alpha 128 red", 33, Layout888, 0x80102030, kOpaqueWhite, 0, AtCentre, kWhite, 0x80FF0000, 0x808C2030},
    {"30 white vertices 253", 30, Layout888, 0, 0xFF808080, 0, AtCentre, kWhite, 0xFFFFFFFF, 0xFF7F7F7F},
    {"30 vertex alpha 242 opaque", 30, Layout888, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0xF2FFFFFF, 0xFFFDFDFD},
    {"30 vertex alpha 241 blends", 30, Layout888, 0xFF000000, kOpaqueWhite, 0, AtCentre, kWhite, 0xF1FFFFFF, 0xFFECECEC},
    {"30 vertex colour 128 white", 30, Layout888, 0xFF000000, kOpaqueWhite, 0, AtCentre, kWhite, 0x80FFFFFF, 0xFF7C7C7C},
    {"33 vertex 128 over clear", 33, Layout888, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0x80FFFFFF, 0x007C7C7C},
    {"33 vertex 128 saturates", 33, Layout888, 0x80C8C8C8, kOpaqueWhite, 0, AtCentre, kWhite, 0x80FFFFFF, 0x80FFFFFF},
    {"31 texel 128", 31, Layout888, 0xFF000000, 0x80FFFFFF, 0, AtCentre, kWhite, 0xFFFFFFFF, 0xFF7D7D7D},
    {"31 texel 128 over clear", 31, Layout888, 0, 0x80FFFFFF, 0, AtCentre, kWhite, 0xFFFFFFFF, 0x7EFBFBFB},
    {"30 red vertices", 30, Layout888, 0xFFFF0000, kOpaqueWhite, 0, AtCentre, kWhite, 0xFFFF0000, 0xFFFD0000},
    {"32 white bilinear 249", 32, Layout888, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0xFFFFFFFF, 0xFFF9F9F9},
    {"32 half vertices", 32, Layout888, 0xFF000000, kOpaqueWhite, 0, AtCentre, kWhite, 0x80FFFFFF, 0xFF7C7C7C},
    {"35 half vertices add", 35, Layout888, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0x80FFFFFF, 0x007C7C7C},
    {"30 vertex alpha 0 lowers alpha", 30, Layout888, 0xFFC8C8C8, kOpaqueWhite, 0, AtCentre, kWhite, 0x00FFFFFF, 0xFEC7C7C7},
    {"30 colour alpha 0 draws nothing", 30, Layout888, 0x12345678, kOpaqueWhite, 0, AtCentre, {0, 255, 255, 255}, 0xFFFFFFFF, 0x12345678},
    // ARGB texels into the 32-bit display layout.
    {"36 clears top byte", 36, Layout888, 0xAB000000, 0xFF336699, 0, AtCentre, kWhite, 0, 0x00336699},
    {"36 outside writes 0", 36, Layout888, 0xAB123456, 0xFF336699, 0, AtOutside, kWhite, 0, 0},
    {"37 mix truncates blue", 37, Layout888, 0x00010101, 0x80010101, 0, AtCentre, kWhite, 0, 0x00010100},
    {"37 white 128 over white", 37, Layout888, 0x00FFFFFF, 0x80FFFFFF, 0, AtCentre, kWhite, 0, 0x00FFFFFE},
    {"37 white 128 over black", 37, Layout888, 0, 0x80FFFFFF, 0, AtCentre, kWhite, 0, 0x007F7F7F},
    {"37 black 9 over white", 37, Layout888, 0x00FFFFFF, 0x09000000, 0, AtCentre, kWhite, 0, 0x00F6F6F6},
    {"37 outside untouched", 37, Layout888, 0xAB123456, 0x80FFFFFF, 0, AtOutside, kWhite, 0, 0xAB123456},
    {"38 bilinear 253", 38, Layout888, 0xAB000000, kOpaqueWhite, 0, AtCentre, kWhite, 0, 0x00FDFDFD},
    {"39 adds and clears top", 39, Layout888, 0xFF102030, 0xFF010203, 0, AtCentre, kWhite, 0, 0x00112233},
    {"39 saturates", 39, Layout888, 0x00102030, 0xFFF0F0F0, 0, AtCentre, kWhite, 0, 0x00FFFFFF},
    {"39 outside rewrites", 39, Layout888, 0xAB102030, 0xFFF0F0F0, 0, AtOutside, kWhite, 0, 0x00102030},
    {"41 adds 253", 41, Layout888, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0, 0x00FDFDFD},
    {"42 alpha 1 keeps channels", 42, Layout888, 0xAB123456, kOpaqueWhite, 0, AtCentre, {1, 255, 255, 255}, 0, 0x00123456},
    {"42 colour 255 254 0", 42, Layout888, 0, kOpaqueWhite, 0, AtCentre, {255, 255, 255, 0}, 0, 0x00FEFE00},
    {"43 texel 9 colour 1", 43, Layout888, 0xAB123456, 0x09FFFFFF, 0, AtCentre, {1, 255, 255, 255}, 0, 0x00123456},
    {"43 texel 240 blends", 43, Layout888, 0, 0xF0FFFFFF, 0, AtCentre, {255, 255, 255, 0}, 0, 0x00EDED00},
    {"43 texel 239 blends", 43, Layout888, 0, 0xEFFFFFFF, 0, AtCentre, {255, 255, 255, 0}, 0, 0x00ECEC00},
    {"43 texel 241 stores", 43, Layout888, 0, 0xF1FFFFFF, 0, AtCentre, {255, 255, 255, 0}, 0, 0x00FEFE00},
    {"45 alpha 1 adds nothing", 45, Layout888, 0xAB123456, kOpaqueWhite, 0, AtCentre, {1, 255, 255, 255}, 0, 0x00123456},
    {"48 vertex alpha 128 red", 48, Layout888, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0x80FF0000, 0x007C0000},
    {"48 white vertices 253", 48, Layout888, 0xAB000000, kOpaqueWhite, 0, AtCentre, kWhite, 0xFFFFFFFF, 0x00FDFDFD},
    // ARGB texels into 16-bit pixels.
    {"54 red 565", 54, Layout565, 0, 0xFFFF0000, 0, AtCentre, kWhite, 0, 0xF800},
    {"54 green 565", 54, Layout565, 0, 0xFF00FF00, 0, AtCentre, kWhite, 0, 0x07E0},
    {"54 blue 565", 54, Layout565, 0, 0xFF0000FF, 0, AtCentre, kWhite, 0, 0x001F},
    {"54 grey 565", 54, Layout565, 0, 0xFF808080, 0, AtCentre, kWhite, 0, 0x8410},
    {"54 white 565", 54, Layout565, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0, 0xFFFF},
    {"54 red 555", 54, Layout555, 0, 0xFFFF0000, 0, AtCentre, kWhite, 0, 0x7C00},
    {"54 green 555", 54, Layout555, 0, 0xFF00FF00, 0, AtCentre, kWhite, 0, 0x03E0},
    {"54 grey 555", 54, Layout555, 0, 0xFF808080, 0, AtCentre, kWhite, 0, 0x4210},
    {"54 white 555", 54, Layout555, 0xFFFF, kOpaqueWhite, 0, AtCentre, kWhite, 0, 0x7FFF},
    {"54 outside writes 0", 54, Layout565, 0x1234, kOpaqueWhite, 0, AtOutside, kWhite, 0, 0},
    {"54 channels 51 102 153", 54, Layout565, 0, 0x00336699, 0, AtCentre, kWhite, 0, (6 << 11) | (25 << 5) | 19},
    {"55 white 128 over black", 55, Layout565, 0, 0x80FFFFFF, 0, AtCentre, kWhite, 0, 0x7BEF},
    {"55 black 128 over white", 55, Layout565, 0xFFFF, 0x80000000, 0, AtCentre, kWhite, 0, 0x7BEF},
    {"55 white 128 over white", 55, Layout565, 0xFFFF, 0x80FFFFFF, 0, AtCentre, kWhite, 0, 0xFFFE},
    {"55 blend truncates", 55, Layout565, 0x0821, 0x80080408, 0, AtCentre, kWhite, 0, 0x0820},
    {"55 black 9 over white", 55, Layout565, 0xFFFF, 0x09000000, 0, AtCentre, kWhite, 0, (29 << 11) | (60 << 5) | 29},
    {"55 alpha 8 untouched", 55, Layout565, 0x1234, 0x08FFFFFF, 0, AtCentre, kWhite, 0, 0x1234},
    {"56 filtered 8 untouched", 56, Layout565, 0x1234, 0x09FFFFFF, 0, AtCentre, kWhite, 0, 0x1234},
    {"56 white stores 0xFFFF", 56, Layout565, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0, 0xFFFF},
    {"56 alpha 245 premultiplied", 56, Layout565, 0, 0xF5FFFFFF, 0, AtCentre, kWhite, 0, (30 << 11) | (60 << 5) | 30},
    {"57 red saturates", 57, Layout565, 30 << 11, 0xFFFF0000, 0, AtCentre, kWhite, 0, 0xF800},
    {"57 green stays full", 57, Layout565, 0x07E0, 0xFF00FF00, 0, AtCentre, kWhite, 0, 0x07E0},
    {"57 grey adds 16 32 16", 57, Layout565, 0, 0xFF808080, 0, AtCentre, kWhite, 0, (16 << 11) | (32 << 5) | 16},
    {"57 outside 555 clears bit 15", 57, Layout555, 0xFFFF, 0xFF808080, 0, AtOutside, kWhite, 0, 0x7FFF},
    {"58 alpha 128 adds 15", 58, Layout565, 0, 0x80FF0000, 0, AtCentre, kWhite, 0, 15 << 11},
    {"58 alpha 240 adds 31", 58, Layout565, 0, 0xF0FF0000, 0, AtCentre, kWhite, 0, 31 << 11},
    {"58 alpha 239 white", 58, Layout565, 0, 0xEFFFFFFF, 0, AtCentre, kWhite, 0, (28 << 11) | (58 << 5) | 28},
    {"60 colour 1 keeps 555 fields", 60, Layout555, 0xFFFF, kOpaqueWhite, 0, AtCentre, {1, 255, 255, 255}, 0, 0x7FFF},
    {"60 colour 254 stores white", 60, Layout565, 0, kOpaqueWhite, 0, AtCentre, {254, 255, 255, 255}, 0, 0xFFFF},
    {"61 texel 9 colour 1", 61, Layout555, 0xFFFF, 0x09FFFFFF, 0, AtCentre, {1, 255, 255, 255}, 0, 0x7FFF},
    {"66 vertex alpha 129 over black", 66, Layout565, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0x81FFFFFF, 0x7BEF},
    {"66 vertex alpha 129 over white", 66, Layout565, 0xFFFF, kOpaqueWhite, 0, AtCentre, kWhite, 0x81FFFFFF, (31 << 11) | (62 << 5) | 30},
    {"66 white vertices store 0xFFFF", 66, Layout565, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0xFFFFFFFF, 0xFFFF},
    {"68 bilinear white 249", 68, Layout565, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0xFFFFFFFF, (31 << 11) | (62 << 5) | 31},
    {"69 vertex alpha 129 adds", 69, Layout565, 0, kOpaqueWhite, 0, AtCentre, kWhite, 0x81FFFFFF, 0x7BEF},
};
// clang-format on

RasterFixedVertex CaseVertex(int32_t x, int32_t y, const PixelCase& c)
{
    // Coordinates are 16.16 fixed point in texels, so 0x8000 is 0.5, the centre of the texel in
    // column 0, row 0. The bilinear fetch samples half a texel up and left, which makes this the
    // point where one texel carries the whole weight.
    int32_t u = 0x8000;
    int32_t v = 0x8000;
    switch (c.mAt) {
    case AtCentre:
        break;
    case AtOutside:
        // Row 5 of a two-row texture: the texel index would be 5 x 2 + 0 = 10, beyond the 4
        // texels, so the nearest fetch finds none.
        v = 5 << 16;
        break;
    case AtHalf:
        // After the half-texel shift this samples 0.5, midway between the two columns. White
        // beside black then gives 0x7E, not 0x80, because the weights are truncated.
        u = 0x10000;
        break;
    case AtHalfBoth:
        // Midway in both directions, so the four texels share the weight equally. Four truncated
        // quarters lose more than one full weight: white comes out as 0xFB here and as 0xFD at a
        // centre.
        u = v = 0x10000;
        break;
    case AtNextRow:
        // Column 2 equals the width, but the bound is on the texel index and not on the column: 0
        // x 2 + 2 = 2 is the first texel of row 1. The case expects that texel, mTexel0, and gives
        // the second column another colour to tell them apart.
        u = 2 << 16;
        break;
    case AtMinusOne:
        // Exactly -1.0. The negative column reads as a huge one, so no texel is found and entry 18
        // writes opaque black, not the texel at the border.
        u = -65536;
        break;
    }
    // Position and texture coordinates are both 16.16 here, and the colour goes in unchanged.
    return Fixed(x, y, u, v, c.mVertexColor);
}

// Fills a right triangle over pixels (0, 0), (1, 0) and (0, 1) of a 2 x 2
// destination with every value constant across it; returns pixel (0, 0).
uint32_t DrawCase(const PixelCase& c, int index)
{
    // Row-major texels: both rows hold the same pair, so only the column decides which colour is
    // read while v stays inside the texture.
    const TestTexture texture = TestTexture::FromTexels(
        2, 2, {c.mTexel0, c.mTexel1 ? c.mTexel1 : c.mTexel0, c.mTexel0, c.mTexel1 ? c.mTexel1 : c.mTexel0});
    // The filler takes the layout with every call, so the ARGB rows need one too; they pass
    // Layout888.
    const RasterPixelLayout layout = MakeLayout(c.mLayout);
    // The pixel size comes from the index and not from the case, so a palettised twin gets the
    // same kind of surface as its ARGB entry. A new surface per call also means that the twin does
    // not start from the first draw's result.
    Surface surface(2, 2, DestOfIndex(index) != Dest16Bit, c.mDest);
    const RasterFixedVertex tri[3] = {CaseVertex(0, 0, c), CaseVertex(2 << 16, 0, c), CaseVertex(0, 2 << 16, c)};
    // Entries from 72 up read palette indices and a colour table, the ones below read ARGB texels,
    // so the record must match the index. The call goes straight through the table with no check
    // of the index; the caller has to pass a valid one after InitRasterTable.
    RasterTriangleTable[index](tri, surface.Bits(), surface.Pitch(), texture.Record(index >= 72), c.mColor, layout);
    return surface.At(0, 0);
}

// Draws each row on its own surface and compares the one pixel. A textured row is drawn a second
// time through its palettised entry and must give the same value, so one expected pixel pins down
// two fillers.
TEST(RasterPixelCases, EachCaseGivesTheDefinedPixel)
{
    // DrawCase calls through the table directly, so its entries have to be filled first.
    InitRasterTable();
    for (const PixelCase& c : kCases) {
        // The cases share the same EXPECT lines, so without the trace a failure would not say
        // which row it came from.
        SCOPED_TRACE(c.mName);
        // The failure message prints integers in decimal; the hex copy makes the channels
        // readable.
        EXPECT_EQ(DrawCase(c, c.mIndex), c.mExpected) << std::hex << c.mExpected;
        // Only entries 18 to 71 draw from ARGB texels. Those below 18 have no texture and so no
        // twin; for the rest the twin lies 54 further on, for example 30 and 84.
        if (c.mIndex >= 18 && c.mIndex < 72) {
            EXPECT_EQ(DrawCase(c, c.mIndex + 54), c.mExpected) << "palettised twin " << c.mIndex + 54;
        }
    }
}

// Arguments of RasterVariantIndex in their order, followed by the index expected. The out-of-range
// test reuses the type and leaves mIndex at 0 without reading it.
struct IndexCase {
    int mTex, mDest, mColor, mAdditive, mAlpha, mIndex;
};

// Pins the index numbers that the pixel cases and the palette twins rely on; a renumbering would
// make those tests call other fillers.
TEST(RasterVariantIndex, FollowsTheIndexFormula)
{
    // Without a texture the index is 6 x destination + 2 x colour + additive, and the alpha mode
    // has no say: {0, 2, 2, 1} is 12 + 4 + 1 = 17 with alpha 0 or 2. With one, {1, 1, 2, 0, 0} is
    // 18 + 18 + 12 = 48 and the last entry is 71 + 54 = 125.
    const IndexCase cases[] = {
        {0, 0, 0, 0, 0, 0},   {0, 2, 2, 1, 0, 17}, {0, 2, 2, 1, 2, 17}, {1, 0, 0, 0, 0, 18},
        {2, 2, 2, 1, 2, 125}, {1, 2, 2, 1, 2, 71}, {2, 0, 0, 0, 0, 72}, {1, 1, 2, 0, 0, 48},
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(RasterVariantIndex(c.mTex, c.mDest, c.mColor, c.mAdditive, c.mAlpha), c.mIndex);
    // The unsigned cast accepts either way of being out of range: an index of 126 or more, or a
    // negative one, which becomes a huge number.
    EXPECT_GE(unsigned(RasterVariantIndex(3, 0, 0, 0, 0)), 126u);
}

// A gap in the table would otherwise show up as a call through a null pointer in the tests that
// index it directly.
TEST(RasterVariantTable, InitFillsEveryEntry)
{
    InitRasterTable();
    for (int i = 0; i < kRasterVariantCount; ++i)
        EXPECT_NE(RasterTriangleTable[i], nullptr) << i;
}

// Goes through DrawRasterTriangle, which unlike a direct table call has to refuse a bad selection.
// The triangle covers pixel (0, 0), so a filler that ran could change it.
TEST(RasterVariantTable, OutOfRangeSelectionDrawsNothing)
{
    InitRasterTable();
    Surface surface(2, 2, true, 0x12345678);
    const RasterFixedVertex tri[3] = {Fixed(0, 0), Fixed(2 << 16, 0), Fixed(0, 2 << 16)};
    const RasterPixelLayout layout = RasterDefaultLayout();
    // The three miss in different ways. By the formula texture 3 gives 18 + 108 = 126, past the
    // end, and alpha -40 gives 18 - 40 = -22. Destination 9 gives 54, which is a valid index of
    // another filler, so a check of the index alone would not catch it.
    for (const IndexCase& c : {IndexCase{3, 0, 0, 0, 0, 0}, IndexCase{1, 0, 0, 0, -40, 0}, IndexCase{0, 9, 0, 0, 0, 0}})
        DrawRasterTriangle(c.mTex, c.mDest, c.mColor, c.mAdditive, c.mAlpha, tri, surface.Bits(), surface.Pitch(),
                           RasterTexture{}, RasterColor{255, 255, 255, 255}, layout);
    EXPECT_EQ(surface.At(0, 0), 0x12345678u);
}

} // namespace
} // namespace Kova

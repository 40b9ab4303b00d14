/*
 * Turns a range of character codes into a bitmap font: one PNG of white glyphs and a text
 * descriptor that maps characters to rectangles in it. MakeFont runs the steps in a fixed order
 * over one vector of Glyph: RenderGlyphs fills the bitmaps and bearings, Pack adds the picture
 * positions, then WritePicture and Descriptor both read those positions. The order of that vector
 * also ties the descriptor's lists together, since rectangles, offsets and widths are matched to
 * the characters by place.
 */
#include "GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"

namespace FontGen {

namespace {

constexpr int kAtlasWidth = 512; // the picture wraps its glyph rows at this width
constexpr int kPadding = 1;      // clear pixels between glyphs

// Whole pixels, rounded up from FreeType's 26.6 fixed-point values. The descent is kept positive,
// as a distance below the baseline.
struct Metrics {
    int mAscent = 0, mDescent = 0, mLineHeight = 0;
};

// Lets a unique_ptr close the face on the early returns of MakeFont.
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

// Appends glyphs in code order. A code the face lacks is no failure: FreeType loads glyph 0 in its
// place, so false means a real load or render error.
bool RenderGlyphs(FT_Face face, const Options& options, std::vector<Glyph>& glyphs, std::string& error)
{
    for (int code = options.mFirst; code <= options.mLast; ++code) {
        if (code >= 127 && code <= 159)
            continue; // control codes of Latin-1: never drawn, and the face has no glyphs for them
        if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
            error = "cannot render character " + std::to_string(code);
            return false;
        }
        // The slot belongs to the face and is overwritten by the next load, so what is needed
        // later is copied out here.
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.mCode = code;
        glyph.mWidth = int(slot->bitmap.width);
        glyph.mHeight = int(slot->bitmap.rows);
        glyph.mLeft = slot->bitmap_left;
        glyph.mTop = slot->bitmap_top;
        // Rounds 26.6 fixed point to the nearest pixel: 608 stands for 9.5, and (608 + 32) >> 6
        // gives 10.
        glyph.mAdvance = int((slot->advance.x + 32) >> 6);
        glyph.mCoverage.resize(size_t(glyph.mWidth) * size_t(glyph.mHeight));
        // Copied row by row because pitch, the byte step between bitmap rows, can be larger than
        // the width; mCoverage is packed without gaps.
        for (int y = 0; y < glyph.mHeight; ++y)
            std::copy_n(slot->bitmap.buffer + y * slot->bitmap.pitch, glyph.mWidth,
                        glyph.mCoverage.begin() + y * glyph.mWidth);
        glyphs.push_back(std::move(glyph));
    }
    return true;
}

// Looks up every ordered pair, as kerning of "AV" differs from "VA"; 95 glyphs mean 9025 lookups.
// Pairs that round to zero are dropped to keep the descriptor short.
std::vector<KerningPair> ReadKerning(FT_Face face, const std::vector<Glyph>& glyphs)
{
    std::vector<KerningPair> pairs;
    if (!FT_HAS_KERNING(face))
        return pairs;
    for (const Glyph& a : glyphs)
        for (const Glyph& b : glyphs) {
            FT_Vector delta{};
            const FT_UInt ia = FT_Get_Char_Index(face, FT_ULong(a.mCode));
            const FT_UInt ib = FT_Get_Char_Index(face, FT_ULong(b.mCode));
            if (FT_Get_Kerning(face, ia, ib, FT_KERNING_DEFAULT, &delta) != 0)
                continue;
            // From 64ths of a pixel to whole pixels: -128 becomes -2. The result is then held
            // within the range of a signed byte.
            const int offset = int(std::lround(delta.x / 64.0));
            if (offset != 0)
                pairs.push_back({a.mCode, b.mCode, std::clamp(offset, -128, 127)});
        }
    return pairs;
}

// Places each glyph (and its outline, grown by r) in rows; returns the picture height.
int Pack(std::vector<Glyph>& glyphs, int r)
{
    // The next free spot and the tallest glyph so far in the current row; the lambda below updates
    // them across both loops.
    int x = 0, y = 0, rowHeight = 0;
    auto place = [&](int w, int h, int& outX, int& outY) {
        // With x at 500, a glyph 11 wide ends at 512 with its padding and fits; one 12 wide
        // reaches 513 and starts a new row.
        if (x + w + kPadding > kAtlasWidth) {
            x = 0;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        outX = x;
        outY = y;
        x += w + kPadding;
        rowHeight = std::max(rowHeight, h);
    };
    for (Glyph& g : glyphs)
        place(g.mWidth, g.mHeight, g.mAtlasX, g.mAtlasY);
    // x and y are not reset, so the outlines carry on in the row where the fills stopped. Each
    // needs r more pixels on all four sides.
    if (r > 0)
        for (Glyph& g : glyphs)
            place(g.mWidth + 2 * r, g.mHeight + 2 * r, g.mOutlineX, g.mOutlineY);
    // The last row gets no padding below it. The result is 0 when no glyph has pixels, as with a
    // lone space.
    return y + rowHeight;
}

// Reads 0 outside the bitmap, which lets OutlineAt probe beyond the glyph's edges without checks
// of its own.
uint8_t CoverageAt(const Glyph& g, int x, int y)
{
    if (x < 0 || y < 0 || x >= g.mWidth || y >= g.mHeight)
        return 0;
    return g.mCoverage[size_t(y) * size_t(g.mWidth) + size_t(x)];
}

// The glyph grown by radius r: each pixel takes the largest coverage within the disc.
uint8_t OutlineAt(const Glyph& g, int x, int y, int r)
{
    uint8_t best = 0;
    // The extra r in the limit rounds the disc outwards: for r = 1 the limit is 2, so the diagonal
    // neighbours count; for r = 2 it is 6, which takes (2, 1) but not the corner (2, 2).
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r + r)
                best = std::max(best, CoverageAt(g, x + dx, y + dy));
    return best;
}

// Needs the positions and the height from Pack, made with the same r; other values would write
// outside the buffer.
bool WritePicture(const std::vector<Glyph>& glyphs, int r, int height, const std::string& path)
{
    const int width = kAtlasWidth;
    // The trailing () zeroes the buffer, so gaps stay fully transparent. A height of 0 is raised
    // to 1 to give a valid picture.
    auto* bits = new uint32_t[size_t(width) * size_t(std::max(height, 1)) + 1]();
    for (const Glyph& g : glyphs) {
        for (int y = 0; y < g.mHeight; ++y)
            for (int x = 0; x < g.mWidth; ++x)
                bits[size_t(g.mAtlasY + y) * width + size_t(g.mAtlasX + x)] =
                    uint32_t(CoverageAt(g, x, y)) << 24 | 0xFFFFFF;
        // The outline box starts r pixels up and left of the glyph, hence x - r and y - r: its
        // pixel (0, 0) is glyph pixel (-r, -r).
        for (int y = 0; r > 0 && y < g.mHeight + 2 * r; ++y)
            for (int x = 0; x < g.mWidth + 2 * r; ++x)
                bits[size_t(g.mOutlineY + y) * width + size_t(g.mOutlineX + x)] =
                    uint32_t(OutlineAt(g, x - r, y - r, r)) << 24 | 0xFFFFFF;
    }
    Kova::ImageLib::Image image(bits, width, std::max(height, 1), true);
    return Kova::WritePngImage(path, image);
}

// The character as a quoted token of the command language.
std::string Quoted(int code)
{
    // A double quote goes inside single quotes, and a backslash is doubled inside double quotes.
    // Other codes are written as one raw byte, so 128 and up come out as Latin-1, not UTF-8.
    if (code == '"')
        return "'\"'";
    if (code == '\\')
        return "\"\\\\\"";
    return std::string("\"") + char(code) + "\"";
}

// Joins item(glyph) for the glyphs in vector order, breaking the line after each sixteenth, so
// that lists made from one vector correspond entry by entry.
template <class F> std::string ListOf(const std::vector<Glyph>& glyphs, F item)
{
    std::string text = "(";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        text += item(glyphs[i]);
        text += (i + 1) % 16 == 0 ? "\n    " : " ";
    }
    text += ")";
    return text;
}

std::string LayerGlyphs(const char* layer, const std::vector<Glyph>& glyphs, int r, bool outline, int ascent)
{
    const std::string chars = ListOf(glyphs, [](const Glyph& g) { return Quoted(g.mCode); });
    const std::string rects = ListOf(glyphs, [&](const Glyph& g) {
        const int x = outline ? g.mOutlineX : g.mAtlasX, y = outline ? g.mOutlineY : g.mAtlasY;
        const int grow = outline ? 2 * r : 0;
        // A glyph without pixels, such as the space, gets a 0 x 0 rectangle even in the outline
        // layer, where growing it would give a box of 2 * r.
        const bool empty = g.mWidth == 0 || g.mHeight == 0;
        return "(" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(empty ? 0 : g.mWidth + grow) +
               " " + std::to_string(empty ? 0 : g.mHeight + grow) + ")";
    });
    // Offsets run from the top of the line down: with ascent 20 and mTop 14 the fill starts at 6,
    // and an outline of radius 2 at 4, so the two stay concentric.
    const std::string offsets = ListOf(glyphs, [&](const Glyph& g) {
        const int grow = outline ? r : 0;
        return "(" + std::to_string(g.mLeft - grow) + " " + std::to_string(ascent - g.mTop - grow) + ")";
    });
    return std::string("LayerSetImageMap ") + layer + " Chars\n    " + rects + ";\n" + "LayerSetCharOffsets " + layer +
           " Chars\n    " + offsets + ";\n";
}

// Main is described in full before the CreateLayerFrom commands that name it. Base orders put the
// shadow (-1) under the outline (0) under the fill (1).
std::string Descriptor(const Options& options, const std::vector<Glyph>& glyphs,
                       const std::vector<KerningPair>& kerning, const Metrics& m)
{
    std::string d = "# " + options.mName + ": made by fontgen at " + std::to_string(options.mPixelSize) + " px\n";
    d += "SetDefaultPointSize " + std::to_string(options.mPixelSize) + ";\n";
    d += "Define Chars " + ListOf(glyphs, [](const Glyph& g) { return Quoted(g.mCode); }) + ";\n";
    d += "CreateLayer Main;\nLayerSetImage Main \"" + options.mName + ".png\";\n";
    d += "LayerSetAscent Main " + std::to_string(m.mAscent) + ";\n";
    d += "LayerSetHeight Main " + std::to_string(m.mAscent + m.mDescent) + ";\n";
    // What the face's line height adds to ascent plus descent: 15 + 4 with a line height of 20
    // gives 1. It can be negative.
    d += "LayerSetLineSpacingOffset Main " + std::to_string(m.mLineHeight - m.mAscent - m.mDescent) + ";\n";
    d += LayerGlyphs("Main", glyphs, 0, false, m.mAscent);
    d += "LayerSetCharWidths Main Chars\n    " +
         ListOf(glyphs, [](const Glyph& g) { return std::to_string(g.mAdvance); }) + ";\n";
    if (!kerning.empty()) {
        // Two parallel lists: the nth offset belongs to the nth pair.
        std::string pairs = "(", offsets = "(";
        for (const KerningPair& k : kerning) {
            pairs += "\"" + std::string(1, char(k.mFirst)) + char(k.mSecond) + "\" ";
            offsets += std::to_string(k.mOffset) + " ";
        }
        // Pairs holding a double quote or a backslash are left out: they would need escapes.
        d += "LayerSetKerningPairs Main " + pairs + ") " + offsets + ");\n";
    }
    d += "LayerSetBaseOrder Main 1;\n";
    if (options.mOutline > 0) {
        d += "CreateLayerFrom Outline Main;\n";
        d += LayerGlyphs("Outline", glyphs, options.mOutline, true, m.mAscent);
        d += "LayerSetColorMult Outline (0 0 0 1);\nLayerSetBaseOrder Outline 0;\n";
    }
    if (options.mShadow) {
        d += "CreateLayerFrom Shadow Main;\n";
        d += "LayerSetOffset Shadow (" + std::to_string(options.mShadowX) + " " + std::to_string(options.mShadowY) +
             ");\n";
        d += "LayerSetColorMult Shadow (0 0 0 0.5);\nLayerSetBaseOrder Shadow -1;\n";
    }
    return d;
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // too, because buffered data may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

// Descriptor writes pairs as plain two-character strings without escapes, so these two characters
// must be gone before it runs.
std::vector<KerningPair> WithoutQuoteChars(std::vector<KerningPair> pairs)
{
    std::erase_if(pairs, [](const KerningPair& k) {
        return k.mFirst == '"' || k.mSecond == '"' || k.mFirst == '\\' || k.mSecond == '\\';
    });
    return pairs;
}

} // namespace

// The picture is written before the descriptor, so a failure on the second file leaves the first
// in the folder.
bool MakeFont(const Options& options, std::string& error)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        error = "FreeType does not start";
        return false;
    }
    std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(rawLibrary, options.mFontFile.c_str(), 0, &rawFace) != 0) {
        error = "cannot open " + options.mFontFile;
        return false;
    }
    // Declared after library and so destroyed before it: FT_Done_FreeType also frees the faces
    // still open, and closing this one afterwards would free it twice.
    std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
    // A width of 0 means the same as the height. The size must be set before rendering, kerning
    // and the metrics below, which depend on it.
    if (FT_Set_Pixel_Sizes(rawFace, 0, FT_UInt(options.mPixelSize)) != 0) {
        error = "cannot set the size";
        return false;
    }
    std::vector<Glyph> glyphs;
    if (!RenderGlyphs(rawFace, options, glyphs, error))
        return false;
    const std::vector<KerningPair> kerning =
        options.mKerning ? WithoutQuoteChars(ReadKerning(rawFace, glyphs)) : std::vector<KerningPair>();
    Metrics m;
    // Adding 63 before the shift rounds up: 909 (14.2 px) gives 15. The descender is negative in
    // FreeType, hence the sign change.
    m.mAscent = int((rawFace->size->metrics.ascender + 63) >> 6);
    m.mDescent = int((-rawFace->size->metrics.descender + 63) >> 6);
    m.mLineHeight = int((rawFace->size->metrics.height + 63) >> 6);
    const int height = Pack(glyphs, options.mOutline);
    const std::string base = options.mOutFolder + "/" + options.mName;
    if (!WritePicture(glyphs, options.mOutline, height, base + ".png")) {
        error = "cannot write " + base + ".png";
        return false;
    }
    if (!WriteText(base + ".txt", Descriptor(options, glyphs, kerning, m))) {
        error = "cannot write " + base + ".txt";
        return false;
    }
    return true;
}

} // namespace FontGen

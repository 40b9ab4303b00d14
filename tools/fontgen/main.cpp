// fontgen: renders a bitmap font from a scalable font file with FreeType.
//
//   fontgen --font <file.ttf> --size <pixels> --out <folder> --name <name>
//           [--first <code>] [--last <code>] [--outline <radius>]
//           [--shadow <dx>,<dy>] [--no-kerning]
//
// Writes <folder>/<name>.png (the glyphs, white with their coverage as
// alpha; an outline row below when asked) and <folder>/<name>.txt, a font
// descriptor in the command-list language: a fill layer "Main" with the
// character map, widths, offsets and the font's kerning pairs, an optional
// "Outline" layer (the glyphs grown by the radius, drawn in black under the
// fill) and an optional "Shadow" layer (the fill glyphs, offset, translucent
// black, drawn first). Characters are codes first..last (default 32..126; 255 for all of
// Latin-1), without the control codes 127..159.

#include "GlyphAtlas.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Usage()
{
    std::fprintf(stderr, "usage: fontgen --font FILE --size PX --out DIR --name NAME [--first C] [--last C]\n"
                         "               [--outline R] [--shadow DX,DY] [--no-kerning]\n");
}

bool ParseArgs(int argc, char** argv, FontGen::Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--no-kerning") {
            options.mKerning = false;
            continue;
        }
        if (!value)
            return false;
        ++i;
        if (arg == "--font")
            options.mFontFile = value;
        else if (arg == "--size")
            options.mPixelSize = std::atoi(value);
        else if (arg == "--out")
            options.mOutFolder = value;
        else if (arg == "--name")
            options.mName = value;
        else if (arg == "--first")
            options.mFirst = std::atoi(value);
        else if (arg == "--last")
            options.mLast = std::atoi(value);
        else if (arg == "--outline")
            options.mOutline = std::atoi(value);
        else if (arg == "--shadow") {
            if (std::sscanf(value, "%d,%d", &options.mShadowX, &options.mShadowY) != 2)
                return false;
            options.mShadow = true;
        } else
            return false;
    }
    return !options.mFontFile.empty() && !options.mOutFolder.empty() && !options.mName.empty() &&
           options.mPixelSize > 0 && options.mPixelSize <= 256 && options.mFirst >= 1 &&
           options.mLast <= 255 && options.mFirst <= options.mLast && options.mOutline >= 0 &&
           options.mOutline <= 8;
}

} // namespace

int main(int argc, char** argv)
{
    FontGen::Options options;
    if (!ParseArgs(argc, argv, options)) {
        Usage();
        return 2;
    }
    std::string error;
    if (!FontGen::MakeFont(options, error)) {
        std::fprintf(stderr, "fontgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

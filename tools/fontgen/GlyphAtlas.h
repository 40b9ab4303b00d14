#pragma once
// Renders glyphs with FreeType, packs them into one picture and writes the
// picture and its font descriptor.

#include <cstdint>
#include <string>
#include <vector>

namespace FontGen {

struct Options {
    std::string mFontFile;
    std::string mOutFolder;
    std::string mName;
    int mPixelSize = 0;
    int mFirst = 32;
    int mLast = 126;
    int mOutline = 0; // radius in pixels; 0 = no outline layer
    bool mShadow = false;
    int mShadowX = 0;
    int mShadowY = 0;
    bool mKerning = true;
};

// One rendered glyph: coverage bitmap and placement.
struct Glyph {
    int mCode = 0;
    int mWidth = 0, mHeight = 0;  // bitmap size
    int mLeft = 0, mTop = 0;      // bearing: pen to left edge, baseline to top edge
    int mAdvance = 0;
    std::vector<uint8_t> mCoverage;
    int mAtlasX = 0, mAtlasY = 0; // fill position in the picture
    int mOutlineX = 0, mOutlineY = 0;
};

struct KerningPair {
    int mFirst = 0, mSecond = 0, mOffset = 0;
};

// Renders, packs and writes <name>.png and <name>.txt; false with the reason.
bool MakeFont(const Options& options, std::string& error);

} // namespace FontGen

#pragma once

// What MemoryImage's blits and the glyph painter share: the cut of a blit to
// both images and the colour tests of a tinted draw.

#include <algorithm>
#include <cstdint>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Rect.h"

namespace Kova::BlitClip {

inline bool IsWhite(const Color& c)
{
    return c.mRed == 255 && c.mGreen == 255 && c.mBlue == 255 && c.mAlpha == 255;
}

inline uint32_t Channel(const Color& c, int i)
{
    return uint32_t(std::clamp(c[i], 0, 255));
}

// The part of a blit that lies on both images: the destination position
// and source rect are cut together so neither is read or written outside.
inline bool ClipBlit(const Rect& destArea, const Rect& srcArea, int& x, int& y, Rect& src)
{
    Rect s = src.Intersection(srcArea);
    x += s.mX - src.mX;
    y += s.mY - src.mY;
    Rect d = Rect(x, y, s.mWidth, s.mHeight).Intersection(destArea);
    src = Rect(s.mX + d.mX - x, s.mY + d.mY - y, d.mWidth, d.mHeight);
    x = d.mX;
    y = d.mY;
    return !src.IsEmpty();
}

} // namespace Kova::BlitClip

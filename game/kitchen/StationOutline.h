#pragma once
// The highlight outline a station with one body picture draws round itself,
// and the lit body drawn with it.

#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/board/Station.h"
#include "game/items/Item.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

#include <memory>

namespace Kova {

/// Builds the highlight outline of the picture into `outline` unless it is
/// already there; false while the picture is not loaded.
inline bool CreateOutlineOnce(std::unique_ptr<Image>& outline, Image* picture)
{
    if (outline)
        return true;
    if (!picture)
        return false;
    outline = CreateOutlineImage(picture, Color(GetHighlightColor()), GetHighlightWidth(), nullptr);
    return outline != nullptr;
}

/// The station's body lit: its outline round the picture at (x, y), then the
/// picture with the highlight's glow (glow false: plain).
inline void DrawLitBody(Station& station, Graphics& g, Image* picture, int x, int y, bool glow)
{
    if (station.CreateHighlightImage())
        station.DrawHighlight(g, station.mHighlightImage.get(), x, y);
    DrawImageWithGlow(g, picture, x, y, station.GetAppearAlpha(64), glow);
}

} // namespace Kova

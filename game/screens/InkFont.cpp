/*
 * Recolours the outline and shadow layers of a duplicate, so the font passed in keeps its own
 * look.
 */
#include "game/screens/InkFont.h"

#include "KovaAppFramework/graphics/fonts/Font.h"

namespace Kova {

std::unique_ptr<Font> MakeInkFont(Font* font)
{
    if (!font)
        return nullptr;
    std::unique_ptr<Font> copy = font->Duplicate();
    copy->SetLayerColor("Outline", Color(0xFFFFFFu));
    copy->SetLayerColorMult("Shadow", Color(0, 0, 0, 0));
    return copy;
}

} // namespace Kova

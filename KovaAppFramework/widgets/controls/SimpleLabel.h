#pragma once
// A static line of text in its own font copy; it takes no mouse input.

#include <memory>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

/// One line of text, sized to the text's width and the font's height.
class SimpleLabel : public Widget {
public:
    /// Keeps a copy of the font (none when null).
    SimpleLabel(Font* font, const DualString& text);

    /// Stores the text; a font replaces the copy. The size follows the text.
    void SetText(const DualString& text, Font* font = nullptr);
    /// Changes only when told.
    int GetIdleUpdates() override { return kIdleForever; }
    /// The text with its baseline at the font's ascent.
    void Draw(Graphics* g) override;

    std::unique_ptr<Font> mFont;
    DualString mText;
    Color mColor = Color::White;
};

} // namespace Kova

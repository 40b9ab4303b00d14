// The text helpers that screens and dialogs share.

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

bool Widget::WidgetColorCodesDefault = true;

namespace {
/// Sets the colour-code switch for one call and restores it afterwards.
class ColorCodeScope {
public:
    explicit ColorCodeScope(Graphics* g) : mGraphics(g), mSaved(g->mColorCodes)
    {
        g->SetColorizeCodes(Widget::WidgetColorCodesDefault);
    }
    ~ColorCodeScope() { mGraphics->SetColorizeCodes(mSaved); }
    ColorCodeScope(const ColorCodeScope&) = delete;
    ColorCodeScope& operator=(const ColorCodeScope&) = delete;

private:
    Graphics* mGraphics;
    bool mSaved;
};
} // namespace

Rect Widget::DrawCenteredLine(Graphics* g, int y, const DualString& text)
{
    Font* font = g->GetFont();
    const int w = g->StringWidth(text);
    const int x = (mWidth - w) / 2;
    g->DrawString(text, x, y);
    return font ? Rect(x, y - font->GetAscent(), w, font->GetHeight()) : Rect(x, y, w, 0);
}

int Widget::DrawWordWrapped(Graphics* g, const Rect& area, const DualString& text, int lineSpacing, int justification)
{
    ColorCodeScope scope(g);
    return g->DrawStringWrapped(area, text, lineSpacing, justification);
}

int Widget::MeasureWordWrappedHeight(Graphics* g, int width, const DualString& text, int lineSpacing)
{
    return g->MeasureWrappedHeight(width, text, lineSpacing);
}

} // namespace Kova

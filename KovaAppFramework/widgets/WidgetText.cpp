// The text and number helpers that screens and dialogs share.

#include <algorithm>
#include <cstdlib>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

bool Widget::WidgetColorCodesDefault = true;

namespace {
/// Sets the colour-code switch for one call and restores it afterwards.
class ColorCodeScope {
public:
    // The initialiser saves the old switch before the body changes it. The scope keeps a bare
    // pointer, so g must not be null and must outlive it.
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
    // A widget 100 wide and a text 40 wide give x = 30. A text wider than the widget gives a
    // negative x and overhangs both sides.
    const int x = (mWidth - w) / 2;
    g->DrawString(text, x, y);
    return font ? Rect(x, y - font->GetAscent(), w, font->GetHeight()) : Rect(x, y, w, 0);
}

Rect Widget::DrawCenteredLine(Graphics* g, int y, const DualString& text, const Color& textColor,
                              const Color& shadowColor, const Point& shadowOffset)
{
    Font* font = g->GetFont();
    const int w = g->StringWidth(text);
    const int x = (mWidth - w) / 2;
    // The shadow goes first so that the text covers it where the two overlap.
    g->SetColor(shadowColor);
    g->DrawString(text, x + shadowOffset.mX, y + shadowOffset.mY);
    g->SetColor(textColor);
    g->DrawString(text, x, y);
    const int ascent = font ? font->GetAscent() : 0;
    const int height = font ? font->GetHeight() : 0;
    // The answer encloses both copies. A shadow offset of (-2, 3) moves the left edge 2 to the
    // left and widens the box by 2, while the top stays and the height grows by 3.
    return Rect(x + std::min(shadowOffset.mX, 0), y - ascent + std::min(shadowOffset.mY, 0),
                w + std::abs(shadowOffset.mX), height + std::abs(shadowOffset.mY));
}

int Widget::DrawStringJustified(Graphics* g, const DualString& text, int x, int y, int width, int justification,
                                bool draw, int first, int length)
{
    ColorCodeScope scope(g);
    return g->DrawStringJustified(text, x, y, width, justification, draw, first, length, -1);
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

void Widget::DrawNumberFromStrip(Graphics* g, int number, int x, int y, Image* digitStrip, int spacing)
{
    // The strip holds ten cells of equal width, 0 to 9 from left to right.
    const int cell = digitStrip->GetWidth() / 10;
    int place = 1;
    for (int i = CountDigits(number); i > 1; --i)
        place *= 10;
    for (; place > 0; place /= 10) {
        // With place starting at 100, the number 305 yields 3, 0 and 5; place then becomes 0 and
        // ends the loop.
        const int digit = number / place % 10;
        // The strip is drawn whole, shifted so that only the digit's cell
        // falls inside this copy's clip.
        Graphics cellGraphics(*g);
        // The clip is narrowed on a fresh copy for each digit. Narrowing g itself would leave the
        // next cell outside the clip already set.
        cellGraphics.IntersectClip(x, y, cell, digitStrip->GetHeight());
        cellGraphics.DrawImage(digitStrip, x - digit * cell, y);
        x += cell + spacing;
    }
}

} // namespace Kova

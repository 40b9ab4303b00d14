/*
 * Shows a single line of text and resizes itself to fit whenever the text or font is set.
 */
#include "KovaAppFramework/widgets/controls/SimpleLabel.h"

#include "KovaAppFramework/graphics/Graphics.h"

namespace Kova {

SimpleLabel::SimpleLabel(Font* font, const DualString& text)
{
    mAcceptsMouse = false;
    mClip = false;
    SetText(text, font);
}

// A null font keeps the present copy. If there is none, the text is stored but the size stays as
// it was and nothing is drawn.
void SimpleLabel::SetText(const DualString& text, Font* font)
{
    if (font)
        mFont = font->Duplicate();
    mText = text;
    if (mFont)
        Resize(mX, mY, mFont->StringWidth(mText), mFont->GetHeight());
}

void SimpleLabel::Draw(Graphics* g)
{
    if (!mFont || mText.IsEmpty())
        return;
    g->SetFont(mFont.get());
    g->SetColor(mColor);
    g->DrawString(mText, 0, mFont->GetAscent());
}

} // namespace Kova

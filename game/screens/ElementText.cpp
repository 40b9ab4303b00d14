/*
 * Draws and measures a text element either as one unwrapped line or as a block wrapped to
 * mWrapWidth, as mOwnLine decides. SetPosition fixes the point that Draw and GetRect both work
 * from, and an own-line text also needs mWrapWidth set before GetRect can report a real size.
 */
#include "game/screens/ElementText.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "game/app/GameQueries.h"

namespace Kova {

Element_Text::Element_Text(Font* font, const DualString& text, uint32_t color, bool ownLine)
    : mFont(font), mText(text), mColor(color), mOwnLine(ownLine)
{
}

void Element_Text::Draw(Graphics& g)
{
    if (!mFont)
        return;
    g.SetFont(mFont);
    g.SetColor(Color(mColor & 0xFFFFFFu));
    if (mOwnLine)
        g.DrawStringWrapped(Rect(mX, mY + mLineOffset, mWrapWidth, 0), mText, mFont->GetLineSpacing(), 0);
    else
        g.DrawString(mText, mX, mY + mLineOffset);
}

Rect Element_Text::GetRect()
{
    Font* font = mFont ? GetScaledFont(mFont, mScale, 0) : nullptr;
    if (!font)
        return Rect(mX, mY, 0, 0);
    // mY is the baseline here, so the box starts one ascent higher: baseline 100 with ascent 12
    // gives a top of 88.
    if (!mOwnLine)
        return Rect(mX, mY - font->GetAscent(), font->StringWidth(mText), font->GetHeight() + mLineOffset);
    if (mWrapWidth <= 0)
        return Rect(0, 0, 0, 0);
    Graphics measure;
    measure.SetFont(font);
    const int height = measure.MeasureWrappedHeight(mWrapWidth, mText, font->GetLineSpacing());
    return Rect(mX, mY, mWrapWidth, height + mLineOffset);
}

void Element_Text::SetPosition(float x, float y)
{
    mX = int(x);
    mY = int(y);
}

} // namespace Kova

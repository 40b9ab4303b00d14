/*
 * Draws the label centred with underlines below it, in a colour picked by the hover state, and
 * creates a fallback font on the first draw when none is set; entering and leaving also mark the
 * widget dirty so that the colour change is painted.
 */
#include "KovaAppFramework/widgets/controls/HyperlinkWidget.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"

namespace Kova {

HyperlinkWidget::HyperlinkWidget(int id, ButtonListener* listener) : ButtonWidget(id, listener)
{
    mHandCursor = true;
}

void HyperlinkWidget::Draw(Graphics* g)
{
    if (!mFont)
        mFont = SysFont::Create("Arial Unicode MS", 10, false, false, false);
    const int textWidth = mFont->StringWidth(mLabel);
    const int x = (mWidth - textWidth) / 2;
    // This is the text's baseline: height 20, ascent 10 and no offset give 14.
    const int y = (mHeight + mFont->GetAscent()) / 2 + mTextOffsetY - 1;
    g->SetFont(mFont.get());
    g->SetColor(mHovered ? mOverColor : mColor);
    g->DrawString(mLabel, x, y);
    for (int i = 0; i < mUnderlineSize; ++i)
        g->FillRect(x, y + mUnderlineOffset + i, textWidth, 1);
}

void HyperlinkWidget::MouseEnter()
{
    ButtonWidget::MouseEnter();
    MarkDirtyWithOverlaps();
}

void HyperlinkWidget::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirtyWithOverlaps();
}

} // namespace Kova

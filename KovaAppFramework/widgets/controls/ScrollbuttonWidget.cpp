/*
 * Draws a scrollbar's arrow button in code, as a raised or pressed face with a four-slice arrow on
 * it, and leaves the drawing to ButtonWidget once an image is set.
 */
#include "KovaAppFramework/widgets/controls/ScrollbuttonWidget.h"

#include "KovaAppFramework/graphics/Graphics.h"

namespace Kova {

bool ScrollbuttonWidget::PointsBack() const
{
    return mId == 0 || mArrowDirection == 1 || mArrowDirection == 3;
}

void ScrollbuttonWidget::Draw(Graphics* g)
{
    if (mButtonImage || mDownImage) {
        ButtonWidget::Draw(g);
        return;
    }
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(Color(212, 212, 212));
    g->FillRect(0, 0, w, h);
    int offset = 0;
    // The button looks pressed only while the pointer is still over it; offset then shifts the
    // arrow one pixel right and down.
    if (mPressed && mHovered && !mDisabled) {
        g->SetColor(Color(132, 132, 132));
        g->DrawRect(0, 0, w - 1, h - 1);
        offset = 1;
    } else {
        // The same raised box as a scrollbar thumb.
        g->SetColor(Color(255, 255, 255));
        g->FillRect(1, 1, w - 2, 1);
        g->FillRect(1, 1, 1, h - 2);
        g->SetColor(Color(0, 0, 0));
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(Color(132, 132, 132));
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
    }
    g->SetColor(mDisabled ? Color(132, 132, 132) : Color(0, 0, 0));
    const bool back = PointsBack();
    if (mHorizontal || mArrowDirection == 3 || mArrowDirection == 4) {
        for (int j = 0; j < 4; ++j) {
            const int x = offset + (w - 4) / 2 + (back ? j : 3 - j);
            g->FillRect(x, h / 2 - j - (1 - offset), 1, 2 * j + 1);
        }
    } else {
        // The rows are 1, 3, 5 and 7 pixels wide, widening downwards for an up arrow and upwards
        // for a down arrow. On a raised 16 x 16 button the up arrow's tip is at (7, 6) and its
        // base starts at (4, 9).
        for (int i = 0; i < 4; ++i) {
            const int y = offset + (h - 4) / 2 + (back ? i : 3 - i);
            g->FillRect(w / 2 - i - (1 - offset), y, 2 * i + 1, 1);
        }
    }
}

} // namespace Kova

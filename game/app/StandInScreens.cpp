/*
 * Fills a screen with one dark colour, and sizes a one-button dialog by measuring its height for
 * the same width, 300, that it then gets.
 */
#include "game/app/StandInScreens.h"

#include "KovaAppFramework/graphics/Graphics.h"

namespace Kova {

void StandInScreen::Draw(Graphics* g)
{
    g->SetColor(Color(40, 40, 48));
    g->FillRect(0, 0, mWidth, mHeight);
}

StandInDialog::StandInDialog(int id, const char* name)
    : SimpleDialog(id, true, DualString(name), DualString(""), DualString("OK"), 3)
{
    Resize(250, 150, 300, MeasureHeight(300));
}

} // namespace Kova

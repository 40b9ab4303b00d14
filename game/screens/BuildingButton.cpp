/*
 * Makes a place on the map clickable while the map's markers keep their own clicks.
 */
#include "game/screens/BuildingButton.h"

#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "game/screens/MapScreen.h"

namespace Kova {

BuildingButton::BuildingButton(MapScreen* screen, int id) : ButtonWidget(id, screen), mScreen(screen)
{
    mHandCursor = true;
    if (gDialogSkin)
        mClickSound = gDialogSkin->mClickSoundId;
}

void BuildingButton::MouseEnter()
{
    ButtonWidget::MouseEnter();
    MarkDirty();
}

void BuildingButton::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirty();
}

bool BuildingButton::IsHitAt(int x, int y)
{
    // The point is relative to the button, so its corner is added to search in the screen's
    // coordinates.
    return mScreen->FindMarkerAt(x + mX, y + mY, true) == nullptr;
}

} // namespace Kova

/*
 * Sets the player list's minimum size and spacing, and lays out its buttons after each resize.
 */
#include "game/app/MyProfileUserDialog.h"

#include "game/app/BuildSwitches.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"

#include <algorithm>

namespace Kova {

MyProfileUserDialog::MyProfileUserDialog(ProfileMgr* mgr) : ProfileUserDialog(mgr)
{
    const bool big = UseBigDialogButtons();
    // A wider base dialog keeps its width, while the height is replaced outright.
    mWidth = std::max(mWidth, 500);
    mHeight = big ? 520 : 500;
    if (mList)
        mList->mJustify = 1;
    mListAdjust = Rect(10, 10, -10, -10);
    mButtonAreaHeight = big ? 180 : 160;
}

void MyProfileUserDialog::Resize(int x, int y, int w, int h)
{
    ListDialog::Resize(x, y, w, h);
    PlaceExtraButtons(5);
}

} // namespace Kova

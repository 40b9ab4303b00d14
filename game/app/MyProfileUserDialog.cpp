#include "game/app/MyProfileUserDialog.h"

#include "game/app/BuildSwitches.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"

#include <algorithm>

namespace Kova {

MyProfileUserDialog::MyProfileUserDialog(ProfileMgr* mgr) : ProfileUserDialog(mgr)
{
    const bool big = UseBigDialogButtons();
    mWidth = std::max(mWidth, 500);
    mHeight = big ? 520 : 500;
    if (mList)
        mList->mJustify = 1;
    mListAdjust = Rect(10, 10, -10, -10);
    mButtonAreaHeight = big ? 180 : 160;
}

} // namespace Kova

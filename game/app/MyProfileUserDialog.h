#pragma once
// The game's player list: at least 500 pixels wide and 500 high, names
// centred in their lines, room for three buttons below the list.

#include "KovaAppFramework/widgets/profiles/ProfileUserDialog.h"

namespace Kova {

class MyProfileUserDialog : public ProfileUserDialog
{
public:
    explicit MyProfileUserDialog(ProfileMgr* mgr);
};

} // namespace Kova

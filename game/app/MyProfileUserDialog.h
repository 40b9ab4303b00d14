#pragma once
// The game's player list: at least 500 pixels wide and 500 high, names
// centred in their lines, room for three buttons below the list.

#include "KovaAppFramework/widgets/profiles/ProfileUserDialog.h"

namespace Kova {

class MyProfileUserDialog : public ProfileUserDialog
{
public:
    explicit MyProfileUserDialog(ProfileMgr* mgr);

    /// The list's layout, then the three player buttons in rows 5 pixels apart
    /// above OK and Cancel.
    void Resize(int x, int y, int w, int h) override;
    using ProfileUserDialog::Resize;
};

} // namespace Kova

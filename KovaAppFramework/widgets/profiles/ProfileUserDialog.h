#pragma once
// The player list: the players' names in order (letter case ignored), with
// Rename, Delete and Create New Player buttons above OK and Cancel.

#include <vector>

#include "KovaAppFramework/widgets/dialogs/ListDialog.h"
#include "OruLib/RefCount.h"

namespace Kova {

class DialogButton;
class Profile;
class ProfileMgr;

/// The player list of a profile manager.
class ProfileUserDialog : public ListDialog {
public:
    static constexpr int kRenameButtonId = 0;
    static constexpr int kDeleteButtonId = 1;
    static constexpr int kNewButtonId = 2;

    explicit ProfileUserDialog(ProfileMgr* mgr);

    /// One line per profile, sorted ignoring letter case.
    virtual void SetProfiles(const std::vector<RefHandle<Profile>>& profiles);
    /// Replaces the selected line by the name at its sorted place, selected and centred.
    virtual void RenameSelected(const DualString& name);
    /// Removes the selected line; selects and answers the line now in its place (or above).
    virtual DualString RemoveSelected();
    /// The selected name, or an empty text.
    virtual DualString GetSelectedName();

    void ButtonActivated(int id) override;
    /// Ctrl+P with the developer keys on: creates (Shift: removes) the debug profiles.
    void KeyDown(int keyCode) override;
    /// The dialog keeps the height it has.
    int MeasureHeight(int width) override
    {
        (void)width;
        return mHeight;
    }
    void Resize(int x, int y, int w, int h) override;
    using ListDialog::Resize;

    ProfileMgr* mMgr;
    DialogButton* mRenameButton = nullptr;
    DialogButton* mDeleteButton = nullptr;
    DialogButton* mNewButton = nullptr;

protected:
    /// Rename and Delete one row above OK and Cancel, Create New Player a row
    /// higher across both; rows `gap` pixels apart.
    void PlaceExtraButtons(int gap);

private:
    DialogButton* MakeExtraButton(int id, int textIndex);
};

} // namespace Kova

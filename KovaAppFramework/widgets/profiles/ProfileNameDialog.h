#pragma once
// The dialog in which a player types a name, for a new player or a rename.
// Return in the name field acts as OK; the name is read normalised.

#include "KovaAppFramework/widgets/controls/EditListener.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

namespace Kova {

class EditWidget;
class ProfileMgr;

/// Longest player name the name field takes (the game sets 30).
extern int gProfileNameMaxLength;

/// The name dialog; it deletes its name field.
class ProfileNameDialog : public SimpleDialog, public EditListener {
public:
    /// mgr may be null: the texts then come from the shared table.
    ProfileNameDialog(bool rename, ProfileMgr* mgr);
    ~ProfileNameDialog() override;

    /// Return in the name field: OK.
    void EditTextEntered(int id, DualString& text) override;
    /// The entered name without leading, trailing or doubled spaces (may be empty).
    virtual DualString GetName();
    /// Collapses runs of spaces and trims white space at both ends.
    static DualString NormaliseName(const DualString& text);

    void AttachedToManager(WidgetManager* manager) override;
    int MeasureHeight(int width) override;
    void Resize(int x, int y, int w, int h) override;
    using SimpleDialog::Resize;

    ProfileMgr* mMgr;
    EditWidget* mNameEdit = nullptr;
};

} // namespace Kova

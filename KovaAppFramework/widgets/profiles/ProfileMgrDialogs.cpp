// The dialog side of the profile manager: the player list, the name dialogs,
// the delete confirmation and the messages, and what their buttons do to the
// list of profiles. A rename looks names up without reading any player file,
// and a player file that could not be read is never saved over here: Save
// itself refuses while the file is kept.

#include <algorithm>

#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileHost.h"
#include "KovaAppFramework/widgets/profiles/ProfileListener.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "KovaAppFramework/widgets/profiles/ProfileNameDialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileUserDialog.h"

namespace Kova {

namespace {
constexpr int kStackOffsetY = 40;

/// The format with every "%s1" replaced by the text.
DualString FormatWithName(const DualString& format, const DualString& name)
{
    DualString result;
    for (int32_t i = 0; i < format.Length(); ++i) {
        if (format.CompareRange(i, 3, "%s1") == 0) {
            result += name;
            i += 2;
        } else {
            result.AppendChar(format.CharAt(i));
        }
    }
    return result;
}
} // namespace

Dialog* ProfileMgr::MakeConfirmDialog(Profile* profile)
{
    Dialog* dialog = GetWidgetHost().NewDialog(0, true, GetString(0), FormatWithName(GetString(1), profile->mName),
                                               DualString(), OkCancelButtons);
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = GetString(2);
    if (dialog->mNoButton)
        dialog->mNoButton->mLabel = Dialog::DialogCancelLabel;
    return dialog;
}

ProfileNameDialog* ProfileMgr::MakeNameDialog(bool rename)
{
    return new ProfileNameDialog(rename, nullptr);
}

ProfileUserDialog* ProfileMgr::MakeUserDialog()
{
    return new ProfileUserDialog(this);
}

void ProfileMgr::SaveFocus()
{
    if (GetWidgetHost().GetDialogCount() == 0)
        mSavedFocus = GetWidgetHost().GetWidgetManager()->mFocusWidget;
}

void ProfileMgr::StackDialog()
{
    const std::list<Dialog*>& dialogs = GetWidgetHost().GetDialogList();
    if (dialogs.size() < 2)
        return;
    auto newest = dialogs.rbegin();
    Dialog* top = *newest;
    Dialog* previous = *std::next(newest);
    top->Move(previous->mX + (previous->mWidth - top->mWidth) / 2, previous->mY + kStackOffsetY);
}

void ProfileMgr::CloseProfileDialog(int dialogId)
{
    WidgetHost& host = GetWidgetHost();
    host.KillDialog(dialogId);
    WidgetManager* manager = host.GetWidgetManager();
    const std::list<Dialog*>& dialogs = host.GetDialogList();
    if (dialogs.empty()) {
        manager->SetFocus(mSavedFocus);
        mSavedFocus = nullptr;
        return;
    }
    Dialog* newest = dialogs.back();
    if (auto* list = dynamic_cast<ProfileUserDialog*>(newest); list && newest->mId == ProfileDialogUsers)
        manager->SetFocus(list->mList);
    else if (auto* name = dynamic_cast<ProfileNameDialog*>(newest))
        manager->SetFocus(name->mNameEdit);
    else
        manager->SetFocus(newest);
}

ProfileUserDialog* ProfileMgr::OpenUserDialog()
{
    return dynamic_cast<ProfileUserDialog*>(GetWidgetHost().GetDialog(ProfileDialogUsers));
}

void ProfileMgr::ShowUserDialog(ProfileListener* listener)
{
    mUserListener = listener;
    SaveFocus();
    ProfileUserDialog* dialog = MakeUserDialog();
    dialog->mId = ProfileDialogUsers;
    const int y = dialog->mHeight < GetWidgetHost().GetHeight() / 2 ? 100 : 20;
    dialog->Resize((GetWidgetHost().GetWidth() - dialog->mWidth) / 2, y, dialog->mWidth, dialog->mHeight);
    dialog->mDialogListener = this;
    dialog->SlideInFromTop();
    GetWidgetHost().AddDialog(ProfileDialogUsers, dialog);
    dialog->SetProfiles(mProfiles);
    dialog->Relayout();
    if (mCurrentProfile && !dialog->SelectText(mCurrentProfile->mName))
        dialog->SelectIndex(0);
    GetWidgetHost().GetWidgetManager()->SetFocus(dialog);
}

void ProfileMgr::ShowNameDialog(bool rename, const DualString& name, ProfileListener* listener)
{
    mNameListener = listener;
    SaveFocus();
    ProfileNameDialog* dialog = MakeNameDialog(rename);
    dialog->mId = rename ? ProfileDialogRename : ProfileDialogNewName;
    if (!name.IsEmpty() && dialog->mNameEdit->mString.IsEmpty())
        dialog->mNameEdit->SetText(name, true, true);
    dialog->Move((GetWidgetHost().GetWidth() - dialog->mWidth) / 2, mDialogY);
    dialog->mDialogListener = this;
    GetWidgetHost().AddDialog(dialog->mId, dialog);
}

void ProfileMgr::ShowRenameDialog(const DualString& name, ProfileListener* listener)
{
    mPendingProfile = FindProfile(name, false);
    if (mPendingProfile)
        ShowNameDialog(true, name, listener);
}

void ProfileMgr::ConfirmDelete(const DualString& name)
{
    mPendingProfile = FindProfile(name, false);
    if (!mPendingProfile)
        return;
    SaveFocus();
    Dialog* dialog = MakeConfirmDialog(mPendingProfile.Get());
    dialog->mId = ProfileDialogConfirmDelete;
    dialog->mDialogListener = this;
    GetWidgetHost().AddDialog(dialog);
    StackDialog();
}

void ProfileMgr::ShowMessage(const DualString& title, const DualString& text)
{
    SaveFocus();
    Dialog* dialog = GetWidgetHost().DoDialog(ProfileDialogMessage, true, title, text, Dialog::DialogOkLabel,
                                              FooterButton);
    dialog->mDialogListener = this;
    StackDialog();
}

void ProfileMgr::ShowError(const DualString& title, const DualString& text)
{
    ShowMessage(title, text);
}

void ProfileMgr::ShowEmptyNameError()
{
    ShowMessage(GetString(4), GetString(5));
}

void ProfileMgr::ShowNameConflict()
{
    ShowMessage(GetString(6), GetString(7));
}

void ProfileMgr::DialogButtonActivated(int dialogId, int buttonId)
{
    const bool ok = buttonId == DialogButtonYes;
    switch (dialogId) {
    case ProfileDialogUsers:
        OnUserDialogButton(ok);
        break;
    case ProfileDialogNewName:
        OnNewNameButton(ok);
        break;
    case ProfileDialogRename:
        OnRenameButton(ok);
        break;
    case ProfileDialogConfirmDelete:
        OnDeleteButton(ok);
        break;
    default:
        CloseProfileDialog(dialogId);
        break;
    }
}

void ProfileMgr::OnUserDialogButton(bool ok)
{
    ProfileUserDialog* dialog = OpenUserDialog();
    if (!dialog)
        return;
    if (ok) {
        (void)SaveCurrentIfDirty(); // a failed save stays dirty on that profile
        // Read from its file again, also when it was current already.
        mCurrentProfile = FindProfile(dialog->GetSelectedName(), true);
        SavePlayerChange();
    }
    CloseProfileDialog(ProfileDialogUsers);
    if (ProfileListener* listener = mUserListener) {
        mUserListener = nullptr;
        listener->PlayerListClosed(ok);
    }
}

void ProfileMgr::OnNewNameButton(bool ok)
{
    if (!ok) {
        // Without a current profile the dialog cannot be cancelled.
        if (!mCurrentProfile) {
            ShowEmptyNameError();
            return;
        }
        CloseProfileDialog(ProfileDialogNewName);
        if (mNameListener)
            mNameListener->NewProfileFinished(nullptr);
        return;
    }
    auto* dialog = dynamic_cast<ProfileNameDialog*>(GetWidgetHost().GetDialog(ProfileDialogNewName));
    if (!dialog)
        return;
    const DualString name = dialog->GetName();
    if (name.IsEmpty())
        ShowEmptyNameError();
    else
        AddNamedProfile(name);
}

void ProfileMgr::AddNamedProfile(const DualString& name)
{
    Profile* profile = AddProfile(name, true);
    if (!profile) {
        ShowNameConflict();
        return;
    }
    CloseProfileDialog(ProfileDialogNewName);
    if (mNameListener) {
        mNameListener->NewProfileFinished(profile);
        return;
    }
    SetCurrentProfile(profile); // saves the outgoing one when dirty
    SavePlayerChange();
    if (OpenUserDialog())
        CloseProfileDialog(ProfileDialogUsers);
}

void ProfileMgr::OnRenameButton(bool ok)
{
    Profile* pending = mPendingProfile.Get();
    if (!ok) {
        CloseProfileDialog(ProfileDialogRename);
        if (mNameListener)
            mNameListener->RenameFinished(pending, false);
        return;
    }
    auto* dialog = dynamic_cast<ProfileNameDialog*>(GetWidgetHost().GetDialog(ProfileDialogRename));
    if (!dialog)
        return;
    const DualString name = dialog->GetName();
    if (name.IsEmpty()) {
        ShowEmptyNameError();
        return;
    }
    // Looked up without loading: reading the file again would drop unsaved progress.
    Profile* found = FindProfile(name, false);
    if (found && found != pending) {
        ShowNameConflict();
        return;
    }
    if (pending && RenameProfile(pending, name)) // no other profile has the name: cannot fail
        SavePlayerChange();                      // a rename is kept at once, like a new player
    CloseProfileDialog(ProfileDialogRename);
    if (ProfileUserDialog* list = OpenUserDialog())
        list->RenameSelected(name);
    if (mNameListener)
        mNameListener->RenameFinished(pending, true);
}

void ProfileMgr::OnDeleteButton(bool ok)
{
    CloseProfileDialog(ProfileDialogConfirmDelete);
    if (!ok || !mPendingProfile)
        return;
    Profile* pending = mPendingProfile.Get();
    if (std::find(mProfiles.begin(), mProfiles.end(), mPendingProfile) != mProfiles.end())
        DeleteProfile(pending);
    ChooseAfterDelete();
    SavePlayerChange();
}

// The current player's progress is left to its own saves: a change in the
// list does not count as playing. The settings file takes the chosen player
// from the host, which writes it unless a demo records or plays (the values
// then go at the exit, as in the recording).
void ProfileMgr::SavePlayerChange()
{
    if (gProfileFolder.empty())
        return;
    if (mUsersDirty)
        (void)WriteUsersFile(); // a failure is told and retried at the next save
    (void)mHost->SaveSettingsFile();
}

void ProfileMgr::ChooseAfterDelete()
{
    if (ProfileUserDialog* list = OpenUserDialog()) {
        const DualString name = list->RemoveSelected();
        if (mCurrentProfile)
            list->SelectText(mCurrentProfile->mName);
        else
            mCurrentProfile = FindProfile(name, true);
    }
    if (!mCurrentProfile && !mProfiles.empty())
        mCurrentProfile = GetLastProfile();
    if (!mCurrentProfile && mRequireProfile)
        ShowNameDialog(false, DualString(), nullptr);
}

} // namespace Kova

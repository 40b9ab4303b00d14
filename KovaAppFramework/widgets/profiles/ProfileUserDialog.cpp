/*
 * Shows the players' names in a sorted list and passes the New, Delete and Rename buttons on to
 * the profile manager. The dialog does not change any profile itself: RenameSelected and
 * RemoveSelected only bring the list lines up to date. Both work on the current selection and
 * leave a line selected as long as one remains. The extra buttons are placed from OK and Cancel on
 * every resize, so the base layout has to run first.
 */
#include "KovaAppFramework/widgets/profiles/ProfileUserDialog.h"

#include <algorithm>

#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/Listbox.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"

namespace Kova {

namespace {
constexpr int kKeyP = 80;
constexpr int kButtonGap = 10;
} // namespace

ProfileUserDialog::ProfileUserDialog(ProfileMgr* mgr)
    : ListDialog(0, true, DualString(), DualString(), DualString(), OkCancelButtons), mMgr(mgr)
{
    mTitle = ProfileMgr::GetProfileString(mgr, 11);
    mButtonAreaHeight = 140;
    // The same order as the sort in SetProfiles, so a line that RenameSelected inserts later fits
    // among the lines sorted there.
    mList->mSortFunc = [](const DualString& a, const DualString& b) { return a.CompareNoCase(b); };
    mList->mSubstituteChar = '?';
    if (mWidth == 0)
        Resize(mX, mY, 350, 350);
    mRenameButton = MakeExtraButton(kRenameButtonId, 3);
    mDeleteButton = MakeExtraButton(kDeleteButtonId, 2);
    mNewButton = MakeExtraButton(kNewButtonId, 12);
    if (mYesButton)
        mYesButton->mLabel = DialogOkLabel;
    if (mNoButton)
        mNoButton->mLabel = DialogCancelLabel;
    // Comes after the three buttons are made: during the Resize above mRenameButton was still
    // null, so PlaceExtraButtons did nothing.
    Relayout();
}

DialogButton* ProfileUserDialog::MakeExtraButton(int id, int textIndex)
{
    DialogButton* button = mSkin->MakeButton(id, this, ProfileMgr::GetProfileString(mMgr, textIndex), nullptr);
    AddChild(button);
    return button;
}

void ProfileUserDialog::SetProfiles(const std::vector<RefHandle<Profile>>& profiles)
{
    for (const RefHandle<Profile>& profile : profiles)
        mList->AddLine(profile->mName, false);
    // Lines are added unsorted and sorted once. The sort is stable, so names that differ only in
    // letter case keep the order they were given in.
    std::stable_sort(mList->mLines.begin(), mList->mLines.end(),
                     [](const DualString& a, const DualString& b) { return a.CompareNoCase(b) < 0; });
    mList->LinesChanged();
    mList->MarkDirty();
}

DualString ProfileUserDialog::GetSelectedName()
{
    return GetSelectedText();
}

void ProfileUserDialog::RenameSelected(const DualString& name)
{
    const int selected = GetSelectedIndex();
    if (selected < 0)
        return;
    // The old line goes first, as the new place is counted among the remaining ones: renaming Ann
    // to Dan in Ann, Bob, Cid leaves Bob, Cid and puts Dan at 2.
    mList->RemoveLine(selected);
    const int line = mList->AddLine(name, true);
    mList->LinesChanged();
    SelectIndex(line);
}

DualString ProfileUserDialog::RemoveSelected()
{
    const int selected = GetSelectedIndex();
    if (selected < 0)
        return DualString();
    mList->RemoveLine(selected);
    mList->LinesChanged();
    const int count = mList->GetLineCount();
    const int next = selected < count ? selected : count - 1;
    if (next < 0) {
        mList->SetSelect(-1);
        return DualString();
    }
    SelectIndex(next);
    return mList->GetStringAt(next);
}

void ProfileUserDialog::ButtonActivated(int id)
{
    // The three extra buttons need a non-null mMgr; other ids, OK and Cancel among them, go to the
    // base.
    switch (id) {
    case kNewButtonId:
        mMgr->ShowNameDialog(false, DualString(), nullptr);
        break;
    case kDeleteButtonId:
        mMgr->ConfirmDelete(GetSelectedName());
        break;
    case kRenameButtonId:
        mMgr->ShowRenameDialog(GetSelectedName(), nullptr);
        break;
    default:
        ListDialog::ButtonActivated(id);
        break;
    }
}

void ProfileUserDialog::KeyDown(int keyCode)
{
    ListDialog::KeyDown(keyCode);
    WidgetHost& host = GetWidgetHost();
    if (!mMgr->mApp || !host.DebugKeysEnabled() || keyCode != kKeyP || !host.IsCtrlDown())
        return;
    // Copied to a local because the calls after KillDialog must not read a member.
    ProfileMgr* mgr = mMgr;
    mgr->DebugProfiles(!host.IsShiftDown());
    host.KillDialog(mId); // queued for deletion: nothing of this dialog is used below
    mgr->ShowUserDialog(nullptr);
}

void ProfileUserDialog::Resize(int x, int y, int w, int h)
{
    ListDialog::Resize(x, y, w, h);
    PlaceExtraButtons(kButtonGap);
}

void ProfileUserDialog::PlaceExtraButtons(int gap)
{
    DialogButton* ok = GetOkButton();
    DialogButton* cancel = GetCancelButton();
    if (!ok || !cancel || !mRenameButton)
        return;
    // OK and Cancel are in the manager's coordinates, the three buttons are children.
    const int h1 = ok->mHeight;
    // With OK at y 300 and 24 high, a gap of 10 and the dialog at y 50, row1 is 300 - 34 - 50 =
    // 216 and row2 is 182.
    const int row1 = ok->mY - (h1 + gap) - mY;
    const int row2 = row1 - (h1 + gap);
    mRenameButton->Resize(ok->mX - mX, row1, ok->mWidth, h1);
    mDeleteButton->Resize(cancel->mX - mX, row1, ok->mWidth, h1);
    mNewButton->Resize(ok->mX - mX, row2, cancel->mX + cancel->mWidth - ok->mX, h1);
}

} // namespace Kova

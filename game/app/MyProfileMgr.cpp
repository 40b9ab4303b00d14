#include "game/app/MyProfileMgr.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/widgets/EditWidget.h"
#include "KovaAppFramework/widgets/ProfileNameDialog.h"
#include "KovaAppFramework/widgets/ProfileUserDialog.h"
#include "game/app/TozzleProfile.h"

namespace Kova {

Profile* MyProfileMgr::MakeTozzleProfile()
{
    return new TozzleProfile();
}

MyProfileMgr::MyProfileMgr(KovaAppBase* app, Factory factory)
    : ProfileMgr(app ? app->GetProfileHost() : nullptr, std::move(factory))
{
    mApp = app;
}

ProfileNameDialog* MyProfileMgr::MakeNameDialog(bool rename)
{
    auto* dialog = new ProfileNameDialog(rename, this);
    dialog->Resize(dialog->mX, dialog->mY, rename ? kRenameDialogWidth : kNewNameDialogWidth,
                   kNameDialogHeight);
    EditWidget* field = dialog->mNameEdit;
    if (Font* font = GetNameFont()) {
        field->SetFont(font);
        field->mMaxPixels = kNameMaxPixels;
    }
    // Characters the font lacks are taken and shown as the substitute character.
    field->mAllowMissingChars = true;
    if (!rename && mProfiles.empty())
        field->SetText(GetProposedName(), true, true);
    return dialog;
}

ProfileUserDialog* MyProfileMgr::MakeUserDialog()
{
    return new ProfileUserDialog(this);
}

Font* MyProfileMgr::GetNameFont() const
{
    return nullptr;
}

DualString MyProfileMgr::GetProposedName() const
{
    return DualString();
}

} // namespace Kova

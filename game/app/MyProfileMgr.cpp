#include "game/app/MyProfileMgr.h"

#include "game/app/MyProfileUserDialog.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/profiles/ProfileNameDialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileUserDialog.h"
#include "game/app/BuildSwitches.h"
#include "game/app/TozzleProfile.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/InkFont.h"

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
    // Before the fonts are loaded the field keeps the skin's font.
    if (FONT_LABEL) {
        if (mNameFontSource != FONT_LABEL) {
            mNameFont = MakeInkFont(FONT_LABEL);
            mNameFontSource = FONT_LABEL;
        }
        field->SetFont(mNameFont ? mNameFont.get() : FONT_LABEL);
        field->mMaxPixels = kNameMaxPixels;
    }
    // Characters the font lacks are taken and shown as the substitute character.
    field->mAllowMissingChars = true;
    if (IsSmallScreen()) {
        if (FONT_LABEL)
            dialog->SetBodyFont(FONT_LABEL);
        dialog->Resize(dialog->mX, dialog->mY, dialog->mWidth, dialog->mHeight + kSmallScreenExtraHeight);
    }
    // The first player of an installation is offered a name; typing replaces it.
    if (!rename && mProfiles.empty())
        field->SetText(GameStrings::Get(StringId::kFamePlayerHeader), true, true);
    return dialog;
}

ProfileUserDialog* MyProfileMgr::MakeUserDialog()
{
    return new MyProfileUserDialog(this);
}

} // namespace Kova

/*
 * Sends the social post event at once when gSocialFirstName is filled, and otherwise opens a
 * dialog that checks the name on each update and sends the same event when it appears.
 */
#include "game/app/FacebookWaitDialog.h"

#include "game/resources/StringIds.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/app/SocialLogin.h"
#include "KovaAppFramework/resources/GameStrings.h"

namespace Kova {

FacebookWaitDialog::FacebookWaitDialog()
    : SimpleDialog(kId, true, GameStrings::Get(StringId::kSocialWaitTitle), GameStrings::Get(StringId::kSocialWaitText),
                   GameStrings::Get(StringId::kCancel), 3)
{
    const int h = MeasureHeight(mWidth);
    Resize((gKovaApp->mWidth - mWidth) / 2, 100, mWidth, h);
}

void FacebookWaitDialog::Update()
{
    SimpleDialog::Update();
    if (gSocialFirstName.IsEmpty())
        return;
    AppEvent empty{};
    // Closed before the event goes out, so the handler runs after the wait has ended; no member is
    // used past this call.
    gKovaApp->KillDialog(this);
    gKovaApp->HandleAppEvent(kSocialPostEvent, &empty);
}

void PostToFacebookOrWait()
{
    if (!gSocialFirstName.IsEmpty())
    {
        AppEvent empty{};
        gKovaApp->HandleAppEvent(kSocialPostEvent, &empty);
        return;
    }
    gKovaApp->AddDialog(new FacebookWaitDialog());
}

} // namespace Kova

// Social-login state in the settings, outcomes as application events.

#include "KovaAppFramework/app/SocialLogin.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/Platform.h"

namespace Kova {

DualString gSocialAppId;
DualString gSocialToken;
int gSocialTokenExpiry = 0;
DualString gSocialFirstName;
int gSocialLoginCount = 0;
bool gSocialBusy = false;
int gSocialPlatformState = 0;

namespace {
void SendSocialEvent(int code)
{
    // The code alone carries the outcome. The event is a local object and ends with this call.
    AppEvent event(0, 0);
    SendAppEvent(code, &event);
}

Platform* SocialPlatform()
{
    // Null while there is no application or no platform; the callers then report an outcome
    // themselves.
    return gKovaApp ? gKovaApp->mPlatform.get() : nullptr;
}
} // namespace

void SocialClearSession()
{
    gSocialToken.Clear();
    gSocialFirstName.Clear();
    gSocialTokenExpiry = 0;
}

bool SocialIsLoggedIn()
{
    return !gSocialToken.IsEmpty();
}

void SocialBeginLogin()
{
    gSocialBusy = true;
    // The old session goes first, so a failed login leaves the player logged out.
    SocialClearSession();
    Platform* platform = SocialPlatform();
    // Without an app id or platform the failure is reported on the spot, so its event can be sent
    // before this function returns.
    if (gSocialAppId.IsEmpty() || !platform)
        SocialOnLoginFailed();
    else
        platform->SocialLogin();
}

void SocialOnLoginFailed()
{
    gSocialBusy = false;
    SendSocialEvent(SocialEvent_LoginFailed);
}

void SocialOnLoginSucceeded(const DualString& token, int expiry)
{
    gSocialBusy = false;
    // The state is complete before the event goes out, so a handler already sees the new token and
    // count.
    gSocialToken = token;
    gSocialTokenExpiry = expiry;
    ++gSocialLoginCount;
    SendSocialEvent(SocialEvent_LoginSucceeded);
}

void SocialBeginLogout()
{
    SocialClearSession();
    Platform* platform = SocialPlatform();
    if (gSocialAppId.IsEmpty() || !platform)
        SocialOnLoggedOut();
    else
        platform->SocialLogout();
}

void SocialOnLoggedOut()
{
    // Repeats the clearing done by SocialBeginLogout, so the session is also gone when this is
    // called on its own.
    SocialClearSession();
    SendSocialEvent(SocialEvent_LoggedOut);
}

void SocialPostRequest(const SocialPost& post)
{
    gSocialBusy = true;
    Platform* platform = SocialPlatform();
    // As with a login, a post that cannot start still ends in an event, and SocialOnRequestDone
    // lowers the busy flag again.
    if (gSocialAppId.IsEmpty() || !platform)
        SocialOnRequestDone(false);
    else
        platform->SocialRequest(post);
}

void SocialOnRequestDone(bool success)
{
    gSocialBusy = false;
    SendSocialEvent(success ? SocialEvent_RequestSucceeded : SocialEvent_RequestFailed);
}

void SocialLoadState()
{
    if (gSocialAppId.IsEmpty() || !gKovaApp)
        return;
    // "fb_authtoken" is deliberately not read: a token is never kept between runs.
    int value = 0;
    // Each value is taken over only when its read succeeds; otherwise the global keeps what it
    // had. Since the token is not touched, loading does not log anyone in.
    if (gKovaApp->ReadRegistryInt("fb_authexp", value))
        gSocialTokenExpiry = value;
    DualString text;
    if (gKovaApp->ReadRegistryText("fb_firstname", text))
        gSocialFirstName = text;
    if (gKovaApp->ReadRegistryInt("fb_logincount", value))
        gSocialLoginCount = value;
    gSocialPlatformState = gKovaApp->mPlatform->GetSocialState();
}

void SocialSaveState()
{
    // The app id must be set before loading or saving, or both do nothing.
    if (gSocialAppId.IsEmpty() || !gKovaApp)
        return;
    gKovaApp->WriteRegistryInt("fb_authexp", gSocialTokenExpiry);
    gKovaApp->WriteRegistryText("fb_firstname", gSocialFirstName);
    gKovaApp->WriteRegistryInt("fb_logincount", gSocialLoginCount);
    // A token an older build stored in the clear is removed (outside playback,
    // which never touches the registry).
    if (!gKovaApp->mPlayingDemo)
        gKovaApp->RegistryEraseValue("fb_authtoken");
}

} // namespace Kova

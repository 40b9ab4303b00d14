#pragma once
// The state of a social-network login that lets the game offer to post
// achievements, and the calls that start a login, a logout or a post. Every
// outcome reaches the application as an application event (codes below).
// The login token is kept in memory only: it is never written to the settings.

#include "KovaAppFramework/platform/SocialPost.h"
#include "OruLib/DualString.h"

namespace Kova {

/// Application event codes of the social calls.
enum SocialEventCode : int {
    SocialEvent_LoginSucceeded = 7,
    SocialEvent_LoginFailed = 8,
    SocialEvent_RequestSucceeded = 9,
    SocialEvent_RequestFailed = 10,
    SocialEvent_LoggedOut = 11
};

/// The social application id; empty switches the feature off.
extern DualString gSocialAppId;
/// The access token; non-empty means logged in. Never persisted.
extern DualString gSocialToken;
extern int gSocialTokenExpiry;
extern DualString gSocialFirstName;
extern int gSocialLoginCount;
/// A login or request is under way.
extern bool gSocialBusy;
/// The platform's social state at the last load.
extern int gSocialPlatformState;

/// Forgets the token, its expiry and the first name.
void SocialClearSession();
/// True while a token is held.
bool SocialIsLoggedIn();
/// Starts a login; the outcome is event 7 or 8.
void SocialBeginLogin();
void SocialOnLoginFailed();
/// Called by a platform that performs logins.
void SocialOnLoginSucceeded(const DualString& token, int expiry);
/// Starts a logout; the outcome is event 11.
void SocialBeginLogout();
void SocialOnLoggedOut();
/// Starts a post; the outcome is event 9 or 10.
void SocialPostRequest(const SocialPost& post);
void SocialOnRequestDone(bool success);
/// Reads the stored social values (only with an app id).
void SocialLoadState();
/// Stores the social values except the token (only with an app id).
void SocialSaveState();

} // namespace Kova

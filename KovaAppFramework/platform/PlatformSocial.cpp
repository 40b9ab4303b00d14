// The social-network service stands in as "not available": no login ever
// completes and no post is ever sent, and the caller learns so at once
// instead of waiting for an answer that cannot come.

#include "KovaAppFramework/app/SocialLogin.h"
#include "KovaAppFramework/platform/Platform.h"

namespace Kova {

void Platform::SocialLogin()
{
    SocialOnLoginFailed();
}

void Platform::SocialLogout()
{
    SocialOnLoggedOut();
}

void Platform::SocialRequest(const SocialPost& /*post*/)
{
    SocialOnRequestDone(false);
}

} // namespace Kova

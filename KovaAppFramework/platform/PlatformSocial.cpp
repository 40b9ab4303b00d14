// The social-network service stands in as "not available": no login ever
// completes and no post is ever sent, and the caller learns so at once
// instead of waiting for an answer that cannot come.

#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/platform/PlatformHost.h"

namespace Kova {

void Platform::SocialLogin()
{
    Host().SocialLoginFailed();
}

void Platform::SocialLogout()
{
    Host().SocialLoggedOut();
}

void Platform::SocialRequest(const SocialPost& /*post*/)
{
    Host().SocialRequestDone(false);
}

} // namespace Kova

#pragma once
// The one place where the platform back end of this build is chosen.

#include <memory>

#include "KovaAppFramework/platform/Platform.h"

namespace Kova {

/// Makes the platform back end of this build for the application.
std::unique_ptr<Platform> CreatePlatform(KovaAppBase* app);

} // namespace Kova

#pragma once
// The texts of one social-network post, as the platform's service takes them.

#include "OruLib/DualString.h"

namespace Kova {

/// The texts of one post, handed unchanged to the platform.
struct SocialPost {
    DualString mName;
    DualString mCaption;
    DualString mDescription;
    DualString mLink;
    DualString mPicture;
};

} // namespace Kova

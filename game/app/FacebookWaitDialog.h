#pragma once
// Shown when a trophy is to be posted to the social network before a user is
// logged in: it closes itself and lets the post go out once a user name is
// known. Login does nothing on this platform, so the name can only come from
// the stored settings; otherwise the dialog stays until its button closes it.

#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

namespace Kova {

class FacebookWaitDialog : public SimpleDialog
{
public:
    static constexpr int kId = 22;
    FacebookWaitDialog();
    void Update() override;
    /// Its own update steps what it shows: the loop wakes for each one.
    int GetIdleUpdates() override { return 0; }
};

/// Posts at once when a user is known, else opens the wait dialog.
void PostToFacebookOrWait();

/// The application event that posts to the social network.
inline constexpr int kSocialPostEvent = 10000;

} // namespace Kova

#pragma once
// Stand-ins of the screens and dialogs that later parts of the game bring:
// each keeps what the application's screen switching and the main menu call
// on it, remembers how it was made so tests can see which screen is up, and
// does nothing else.

#include "game/app/StandIn.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

class MyApp;
class TozzleProfile;

/// A full-screen stand-in that only draws a plain colour.
class StandInScreen : public Widget, public StandIn
{
public:
    void Draw(Graphics* g) override;
};

/// A stand-in dialog: a one-button message with the dialog's name.
class StandInDialog : public SimpleDialog, public StandIn
{
public:
    StandInDialog(int id, const char* name);
};

} // namespace Kova

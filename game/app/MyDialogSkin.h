#pragma once
// The game's dialog skin. For now the framework's built-in look stands in
// for the game's pictures of dialogs and controls.

#include "game/app/StandIn.h"
#include "KovaAppFramework/widgets/DialogSkin.h"

namespace Kova {

class MyDialogSkin : public DialogSkinDef, public StandIn
{
public:
    const char* StandInName() const override { return "MyDialogSkin"; }
};

} // namespace Kova

#pragma once
// Stand-in of the level board: a widget the application can hold.

#include "game/app/StandIn.h"
#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

class Board : public Widget, public StandIn
{
public:
    const char* StandInName() const override { return "Board"; }
    /// The application went to the background.
    void HandleAppDeactivated() {}
};

} // namespace Kova

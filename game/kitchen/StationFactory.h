#pragma once
// Every machine of the kitchen is built in code: its class, machine type,
// recipes, sounds, timing and picture parts at the screen positions of its
// home. The layout reader calls the makers and then places the machine,
// which moves all its parts with it.

#include "game/board/Station.h"

namespace Kova {

class FillingStation;

/// Drink, side and ice-cream machines get their shadows only while set (the level loader sets it).
extern bool gMachineShadows;

/// The machine of a type 2..30; null outside.
RefHandle<Station> CreateStation(int type);
RefHandle<Station> MakeMilkshakeMachine();
/// The two-slot toaster (type 4).
RefHandle<Station> MakeToaster();
RefHandle<Station> MakeHotFudgeMachine();
/// With bottom the oven stands on its feet and has its shadow.
RefHandle<Station> MakeOven(bool hasBottom);
RefHandle<Station> MakeBoilingPot();
/// Types 7..12.
RefHandle<Station> MakeDrinkMachine(int type);
/// Types 13..21.
RefHandle<Station> MakeSideMachine(int type);
/// Types 22..24.
RefHandle<Station> MakeIceCreamMachine(int type);
/// Types 25..30.
RefHandle<Station> MakeCondimentMachine(int type);
/// Called by the layout reader while it builds a picture station; nothing to do.
inline void OnPictureStationBuilt() {}

} // namespace Kova

#pragma once
// The kitchen stations the board holds by name, included here for the
// files that expect every one of them.

#include "game/board/Station.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/TipMeter.h"
#include "game/kitchen/TozzleTron.h"
#include "game/kitchen/TrashCan.h"
#include "game/kitchen/TreatStation.h"

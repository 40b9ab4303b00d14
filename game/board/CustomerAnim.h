#pragma once
// Stand-ins of the customer drawing: the animation record and the room
// picture loader, inert until the play drawing is written.

#include "game/app/StandIn.h"

namespace Kova {

class LevelSettings;

class CustomerAnim : public StandIn
{
public:
    const char* StandInName() const override { return "CustomerAnim"; }
};

/// Loads the level's room, cloud and shadow pictures; loads nothing yet.
inline void LoadRoomImage(const LevelSettings&) {}

} // namespace Kova

#pragma once
// Marks the classes that only stand in for subsystems still to be written:
// each keeps the interface the application calls and does nothing else (no
// data file is read). Each subsystem, when written, drops its stand-in and
// its name from RemainingStandIns.

#include <string>
#include <vector>

namespace Kova {

/// Base of every stand-in class.
class StandIn
{
public:
    virtual ~StandIn() = default;
    /// The class name of the stand-in.
    virtual const char* StandInName() const = 0;
};

/// The class names of the stand-ins still in the game.
const std::vector<std::string>& RemainingStandIns();

} // namespace Kova

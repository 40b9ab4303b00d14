#pragma once
// The sounds side of the application's memory purge: a graphics host that
// can reach the sound manager offers its idle decoded sounds beside the
// unused images.

#include <vector>

namespace Kova {

struct PurgeCandidate;

/// Offered by a graphics host that knows the sound manager.
class SoundPurgeSource {
public:
    virtual ~SoundPurgeSource() = default;
    /// Appends the idle decoded sounds the memory purge may unload.
    virtual void CollectPurgeableSounds(std::vector<PurgeCandidate>& list) = 0;
};

} // namespace Kova

#pragma once
// Optional listener of the profile dialogs' outcomes.

namespace Kova {

class Profile;

/// Told how a profile dialog ended; every operation has an empty default.
class ProfileListener {
public:
    virtual ~ProfileListener() = default;
    /// The new-player dialog closed with the new profile, or none when cancelled.
    virtual void NewProfileFinished(Profile* /*profile*/) {}
    /// The player list closed with OK (true) or Cancel.
    virtual void PlayerListClosed(bool /*ok*/) {}
    /// The rename dialog closed; ok tells whether the name was changed.
    virtual void RenameFinished(Profile* /*profile*/, bool /*ok*/) {}
};

} // namespace Kova

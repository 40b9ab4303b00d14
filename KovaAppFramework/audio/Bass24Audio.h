#pragma once

namespace Kova {

// The audio output shared by the sound manager and the music player,
// started and stopped by reference count.

// Counts a user; the first one starts the output at 44100 Hz with a 2000 ms
// stream buffer. Returns whether the output is running. A failed start is
// counted too and must be matched by Bass24Shutdown.
[[nodiscard]] bool Bass24Startup();
// Uncounts a user; the last one stops the output.
void Bass24Shutdown();
// Pauses or restarts the whole output (sounds and music).
void Bass24PauseAll(bool paused);

} // namespace Kova

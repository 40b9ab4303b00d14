#pragma once
// Decoded Ogg Vorbis files kept in memory, so a process that starts the
// application many times over (a test program) decodes each sound once.
// Off by default: the game itself decodes each sound once and keeps a WAV
// copy on disk for its next run.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "KovaAppFramework/audio/PcmSound.h"

namespace Kova {

// The process-wide store, keyed by the encoded bytes themselves; thread-safe.
class DecodedSoundStore {
public:
    // Switches keeping on or off; off also forgets what was kept.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // A copy of what was decoded from exactly these bytes, or null.
    static std::unique_ptr<PcmSound> FindCopy(const uint8_t* data, size_t size);
    // Keeps a copy of pcm, decoded from these bytes.
    static void Keep(const uint8_t* data, size_t size, const PcmSound& pcm);
};

} // namespace Kova

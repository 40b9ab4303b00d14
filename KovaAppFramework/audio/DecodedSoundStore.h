#pragma once
// Decoded Ogg Vorbis files kept in memory, so a process that starts the
// application many times over (a test program) decodes each sound once.
// Off by default: the game itself decodes each sound once and keeps a WAV
// copy on disk for its next run.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "KovaAppFramework/audio/PcmSound.h"

namespace Kova {

// Whether the store keeps and hands out decodes; a program that starts the
// application many times sets it before its first start.
extern std::atomic<bool> gKeepDecodedSounds;

// The process-wide store, keyed by the encoded bytes themselves; thread-safe.
class DecodedSoundStore {
public:
    static bool IsEnabled();
    // A copy of what was decoded from exactly these bytes, or null.
    static std::unique_ptr<PcmSound> FindCopy(const uint8_t* data, size_t size);
    // Keeps a copy of pcm, decoded from these bytes.
    static void Keep(const uint8_t* data, size_t size, const PcmSound& pcm);
};

} // namespace Kova

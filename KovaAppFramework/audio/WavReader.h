#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "KovaAppFramework/audio/PcmSound.h"

namespace Kova {

// Decodes a RIFF/WAVE file held in memory: PCM with 8, 16, 24 or 32 bits or
// 32-bit float, mono or stereo, into 16-bit frames. On failure `out` is left
// untouched and `error` says why.
[[nodiscard]] bool ReadWav(const uint8_t* data, size_t size, PcmSound& out, std::string& error);

// True when the bytes start like a RIFF/WAVE file.
[[nodiscard]] bool LooksLikeWav(const uint8_t* data, size_t size);

} // namespace Kova

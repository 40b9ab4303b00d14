#pragma once
// Encodes float samples as Ogg Vorbis with libvorbisenc. The stream serial
// number is given, so the same samples always make the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace AudioGen {

// Interleaved samples in -1..1 to Ogg Vorbis bytes; false with the reason.
[[nodiscard]] bool EncodeOgg(const std::vector<float>& interleaved, int channels, int rate, float quality,
                             uint32_t serial, std::vector<uint8_t>& out, std::string& error);

// Writes bytes to path (through a temporary file, so a failed run leaves no half file).
[[nodiscard]] bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// A stable 32-bit hash of a text (FNV-1a), for serial numbers and seeds.
[[nodiscard]] uint32_t TextHash(const std::string& text);

} // namespace AudioGen

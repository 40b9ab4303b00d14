#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Kova::AudioTest {

// The sample rate the audio tests make their sounds at and mix at.
constexpr int kRate = 44100;

// A sine of `hz` as interleaved 16-bit values (same value on each channel).
std::vector<int16_t> Sine(double hz, int rate, int channels, int frames, double amplitude);
// A RIFF/WAVE file of 16-bit PCM holding `pcm`.
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& pcm, int rate, int channels);
// An Ogg Vorbis file (encoded with libvorbisenc) holding `pcm`.
std::vector<uint8_t> MakeOgg(const std::vector<int16_t>& pcm, int rate, int channels);
// Writes bytes to a file; false on failure.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Sign changes of the left channel of stereo frames [from, to).
int ZeroCrossings(const std::vector<int16_t>& stereo, size_t from, size_t to);
// Largest absolute left value of stereo frames [from, to).
int Peak(const std::vector<int16_t>& stereo, size_t from, size_t to);

} // namespace Kova::AudioTest

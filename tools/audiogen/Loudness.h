#pragma once
// Loudness as a listener hears it: the A-weighting curve (the ear's
// sensitivity at moderate levels, which also stands for what small speakers
// leave out below a few hundred hertz) before the level is taken. The
// generator sets every sound's and song's level by it and the data checker
// measures with the same functions.

#include <vector>

namespace AudioGen {

// The interleaved samples through the A-weighting curve, per channel (0 dB
// at 1 kHz). The curve's two poles above 12 kHz are matched rather than
// warped, so it stays within about 1 dB of the standard up to 10 kHz at any
// rate from 22050 Hz.
[[nodiscard]] std::vector<float> AWeighted(const std::vector<float>& interleaved, int channels, int rate);
// A-weighted loudness in dB(A) relative to full scale: the active loudness
// (see ActiveLoudnessDb) of the A-weighted samples.
[[nodiscard]] double PerceivedLoudnessDb(const std::vector<float>& interleaved, int channels, int rate);
// The share (0..1) of the samples' energy below `hertz` (a fourth-order
// low-pass split; 0 for silence).
[[nodiscard]] double ShareBelow(const std::vector<float>& interleaved, int channels, int rate, double hertz);

} // namespace AudioGen

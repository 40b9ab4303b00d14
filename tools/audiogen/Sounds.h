#pragma once
// The sound effects: a small vocabulary of synthesis recipes (clicks, pops,
// bells, pours, whooshes, fanfares...) turned into finished mono samples.

#include <map>
#include <string>
#include <vector>

#include "Synth.h"

namespace AudioGen {

constexpr int kSoundRate = 22050;
// Loudness (A-weighted RMS over the active part, dB(A); see Loudness.h) of
// every sound; a recipe's loud=-6..0 sets one quieter (the loops that run
// under the rest take loud=-4). Alerts (alert=1) stand above them all.
constexpr double kSoundLoudnessDb = -20.0;
constexpr double kAlertLoudnessDb = -16.0;
// A looping sound (loop=1) is rendered this much longer at each end and
// cross-faded into a seamless loop of its len.
constexpr double kLoopPad = 0.35;

// Renders the recipe (its "synth" word names the kind); false with the reason
// for an unknown kind, a malformed or unknown parameter. Besides the kind's
// own words every recipe may hold loop=1 (played looping: seamless, no
// silence at either end), loud=-6..0 (dB below the common loudness),
// alert=1 (a warning, louder than the rest) and match=ID (for the checker).
[[nodiscard]] bool RenderSound(const std::map<std::string, std::string>& words, Samples& out, std::string& error);

// The kinds RenderSound knows, in name order.
[[nodiscard]] std::vector<std::string> SoundKinds();

} // namespace AudioGen

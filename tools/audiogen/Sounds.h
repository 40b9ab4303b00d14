#pragma once
// The sound effects: a small vocabulary of synthesis recipes (clicks, pops,
// bells, pours, whooshes, fanfares...) turned into finished mono samples.

#include <map>
#include <string>
#include <vector>

#include "Synth.h"

namespace AudioGen {

constexpr int kSoundRate = 22050;
constexpr double kSoundPeakDb = -3.0; // leaves room for the encoder's overshoot

// Renders the recipe (its "synth" word names the kind); false with the reason
// for an unknown kind, a malformed or unknown parameter.
[[nodiscard]] bool RenderSound(const std::map<std::string, std::string>& words, Samples& out, std::string& error);

// The kinds RenderSound knows, in name order.
[[nodiscard]] std::vector<std::string> SoundKinds();

} // namespace AudioGen

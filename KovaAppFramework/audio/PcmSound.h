#pragma once
#include <cstdint>
#include <vector>

namespace Kova {

// A decoded sound: interleaved signed 16-bit frames at its own rate. Every
// sample the mixer plays is held in this form, whatever file it came from.
struct PcmSound {
    int mFrequency = 0;            // frames per second
    int mChannels = 0;             // 1 (mono) or 2 (stereo)
    std::vector<int16_t> mSamples; // mChannels values per frame

    // Number of frames held.
    [[nodiscard]] size_t FrameCount() const { return mChannels > 0 ? mSamples.size() / size_t(mChannels) : 0; }
};

// Limits every decoder applies to outside data.
constexpr int kMaxPcmFrequency = 384000;
constexpr size_t kMaxPcmBytes = size_t(256) << 20; // decoded size cap

} // namespace Kova

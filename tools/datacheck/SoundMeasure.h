#pragma once
// Measures of a decoded sound that the data checker judges: level, DC
// offset, the ends, the loop point, and a magnitude spectrum to compare
// sounds with each other.

#include <cstddef>
#include <vector>

#include "KovaAppFramework/audio/PcmSound.h"

namespace DataCheck {

// All levels are fractions of full scale (32768).
struct SoundStats {
    size_t mFrames = 0;
    int mRate = 0;
    int mChannels = 0;
    double mPeak = 0;       // largest magnitude
    double mDc = 0;         // largest channel mean, magnitude
    double mFirst = 0;      // largest magnitude in the first frame
    double mLast = 0;       // largest magnitude in the last frame
    double mLoopJump = 0;   // largest change from the last frame to the first

    // Length in seconds.
    [[nodiscard]] double Seconds() const { return mRate > 0 ? double(mFrames) / mRate : 0; }
};

// The measures of a decoded sound (zeros for an empty one).
[[nodiscard]] SoundStats Measure(const Kova::PcmSound& sound);
// Decibels relative to full scale of a level (-inf for 0 is given as -200).
[[nodiscard]] double ToDb(double level);
// The sound's average magnitude spectrum in log-spaced bands (mono mix),
// scaled to unit length, so sounds of any loudness compare alike.
[[nodiscard]] std::vector<double> BandSpectrum(const Kova::PcmSound& sound);
// Pearson correlation of two spectra of the same length (0 when either is flat).
[[nodiscard]] double Correlation(const std::vector<double>& a, const std::vector<double>& b);

} // namespace DataCheck

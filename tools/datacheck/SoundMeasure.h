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
    double mPeak = 0;          // largest magnitude
    double mDc = 0;            // largest channel mean, magnitude
    double mFirst = 0;         // largest magnitude in the first frame
    double mLast = 0;          // largest magnitude in the last frame
    double mLoopJump = 0;      // largest change from the last frame to the first
    double mSeamStep = 0;      // the typical (RMS) change between frames next to the loop point
    double mSeamLargestStep = 0; // the largest change between frames next to the loop point, across it left out
    double mLoudnessDb = -200; // A-weighted RMS over the active part, dB(A) (as the generator normalises)
    double mRmsDb = -200;      // the same without the weighting, dBFS
    double mShareBelow250 = 0; // share of the energy below 250 Hz (what small speakers barely play)
    double mShareBelow125 = 0; // share of the energy below 125 Hz (what they do not play)
    double mOnset = -1;        // seconds to the first sample above -40 dBFS, -1 when none is
    double mWorstFallDb =
        0; // largest fall of the 1 ms level within 1 ms (to the loudest 1 ms of the next 10, floored at -50 dBFS)
    double mWorstFallAt = 0; // where that fall starts, seconds
    double mSeamFallDb = 0;  // the same across the loop point, end running into start
    double mHeadDb = -200;   // RMS level of the first 10 ms, dBFS
    double mTailDb = -200;   // RMS level of the last 10 ms, dBFS
    double mEndOffset = 0;   // mean magnitude of the 50 ms before the last 30 ms (the fade-out and silence):
                             // a level the ending holds instead of falling to silence
    double mDecay = 0;       // seconds from the last 10 ms within 10 dB of the loudness to the end
    double mRingOutFrom =
        0; // where the ending rings out from: the end of the last 50 ms within 10 dB of the loudness, seconds
    double mRingOut = 0;     // seconds from there to the first 50 ms 40 dB below the loudness (or the end)
    double mHeldFor = 0;     // seconds the level held within 10 dB of the loudness, without a break, up to there
    double mLetGo = 0;       // the ring-out timed in 10 ms windows (a one-shot's release)
    double mCorrelation = 1; // left/right correlation (1 for mono)

    // Length in seconds.
    [[nodiscard]] double Seconds() const { return mRate > 0 ? double(mFrames) / mRate : 0; }
};

// The measures of a decoded sound (zeros for an empty one).
[[nodiscard]] SoundStats Measure(const Kova::PcmSound& sound);
// Thresholds of the measures.
constexpr double kOnsetLevelDb = -40.0;
constexpr double kFallFloorDb = -50.0;

// Decibels relative to full scale of a level (-inf for 0 is given as -200).
[[nodiscard]] double ToDb(double level);
// The sound's average magnitude spectrum in log-spaced bands (mono mix),
// scaled to unit length, so sounds of any loudness compare alike.
[[nodiscard]] std::vector<double> BandSpectrum(const Kova::PcmSound& sound);
// Where the sound's sections start, seconds: 2 s windows where the level of
// the octaves changes by more than 2 dB (RMS) from the 4 s before to the 4 s
// after, most there (the first section starts at 0, sections last 6 s or more).
[[nodiscard]] std::vector<double> SectionStarts(const Kova::PcmSound& sound);
// The A-weighted level (dB(A)) of each whole window of the given length.
[[nodiscard]] std::vector<double> WindowLevels(const Kova::PcmSound& sound, double seconds);
// How far a song's sections differ in level: the range of its window
// levels before its ring-out (`ringOutStart` seconds from the start) from
// the 10th to the 90th percentile, so a short intro or one loud hit does not count.
[[nodiscard]] double SectionSpreadDb(const std::vector<double>& windowDb, double windowSeconds, double ringOutStart);
// Pearson correlation of two spectra of the same length (0 when either is flat).
[[nodiscard]] double Correlation(const std::vector<double>& a, const std::vector<double>& b);

} // namespace DataCheck

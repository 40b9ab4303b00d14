#pragma once
// Building blocks of the sound and music generators: deterministic noise,
// oscillators, envelopes, filters and the finishing steps every sound gets.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace AudioGen {

using Samples = std::vector<float>;

constexpr double kPi = 3.14159265358979323846;

// Deterministic white noise in -1..1 (xorshift), the same on every build.
class Noise {
public:
    explicit Noise(uint32_t seed) : mState(seed ? seed : 0x9E3779B9u) {}
    // Next value in -1..1.
    float Next();
    // Next value in 0..1.
    float Unit() { return 0.5f * (Next() + 1.0f); }

private:
    uint32_t mState;
};

// Two-pole filter (the cookbook biquads), run one sample at a time.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };
    Biquad(Type type, double rate, double freq, double q);
    // Moves the corner without clearing the filter's state (sweeps).
    void Set(double freq, double q);
    float Process(float x);

private:
    Type mType;
    double mRate;
    double mB0 = 0, mB1 = 0, mB2 = 0, mA1 = 0, mA2 = 0;
    double mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
};

// Attack-decay-sustain-release level at time t of a note held for `hold`
// seconds; the release is eased, so it ends without a corner.
double Adsr(double t, double attack, double decay, double sustain, double release, double hold);
// A percussive envelope: linear attack, then exponential decay with the given time constant.
double Perc(double t, double attack, double tau);
// Frequency of a MIDI note number.
double NoteFreq(double note);
// A band-limited-ish saw and square (a few harmonics, enough at these rates).
double SoftSaw(double phase, int harmonics);
double SoftSquare(double phase, int harmonics);

// Subtracts the mean.
void RemoveDc(Samples& s);
// Smooth (raised-cosine) fades over the first and last frames of
// interleaved samples, ending exactly at 0.
void FadeEnds(Samples& s, int channels, int fadeIn, int fadeOut);
// Scales so that the largest magnitude is `peak` (linear, 0..1).
void Normalise(Samples& s, double peak);
// Loudness in dBFS: the RMS of the interleaved samples over their active
// part, the 10 ms windows within 20 dB of the loudest one (-200 for silence).
// Taken of A-weighted samples it is the loudness the generator sets and the
// data checker measures (PerceivedLoudnessDb).
[[nodiscard]] double ActiveLoudnessDb(const std::vector<float>& interleaved, int channels, int rate);
// Scales to the A-weighted loudness `targetDb` (dB(A)), less when the peak
// would pass `peakCapDb`.
void NormaliseLoudness(Samples& s, int channels, int rate, double targetDb, double peakCapDb);
// The finishing of a sound played once: DC removed, normalised to the
// loudness, the quiet lead-in cut so it starts within a millisecond, the
// end faded smoothly to silence.
void Finish(Samples& s, int rate, double loudnessDb);
// The finishing of a sound played looping: `s` holds the loop's `frames`
// frames from `start` plus a run-out after them, which is cross-faded into
// the loop's first frames, so the last frame leads straight into the first.
void FinishLoop(Samples& s, size_t start, size_t frames, int rate, double loudnessDb);

} // namespace AudioGen

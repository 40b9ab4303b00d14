#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "Loudness.h"

namespace AudioGen {

float Noise::Next()
{
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return float(mState) / 2147483648.0f - 1.0f;
}

Biquad::Biquad(Type type, double rate, double freq, double q) : mType(type), mRate(rate) { Set(freq, q); }

void Biquad::Set(double freq, double q)
{
    freq = std::clamp(freq, 10.0, mRate * 0.45);
    const double w = 2.0 * kPi * freq / mRate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    switch (mType) {
    case Type::LowPass:
        mB0 = (1.0 - c) / 2.0, mB1 = 1.0 - c, mB2 = (1.0 - c) / 2.0;
        break;
    case Type::HighPass:
        mB0 = (1.0 + c) / 2.0, mB1 = -(1.0 + c), mB2 = (1.0 + c) / 2.0;
        break;
    case Type::BandPass:
        mB0 = alpha, mB1 = 0.0, mB2 = -alpha;
        break;
    }
    mB0 /= a0, mB1 /= a0, mB2 /= a0;
    mA1 = -2.0 * c / a0;
    mA2 = (1.0 - alpha) / a0;
}

float Biquad::Process(float x)
{
    const double y = mB0 * x + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
    mX2 = mX1, mX1 = x, mY2 = mY1, mY1 = y;
    return float(y);
}

double Adsr(double t, double attack, double decay, double sustain, double release, double hold)
{
    if (t < 0)
        return 0;
    double level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    else
        level = sustain;
    if (t > hold) {
        // The release eases out (raised cosine), so a note never stops on a corner.
        const double held = Adsr(hold, attack, decay, sustain, release, hold + 1e9);
        const double left = release > 0 ? std::max(0.0, 1.0 - (t - hold) / release) : 0.0;
        level = held * (0.5 - 0.5 * std::cos(kPi * left));
    }
    return level;
}

double Perc(double t, double attack, double tau)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / tau);
}

double NoteFreq(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double SoftSaw(double phase, int harmonics)
{
    double v = 0;
    for (int k = 1; k <= harmonics; ++k)
        v += std::sin(2.0 * kPi * k * phase) / k;
    return v * (2.0 / kPi);
}

double SoftSquare(double phase, int harmonics)
{
    double v = 0;
    for (int k = 1; k <= harmonics; k += 2)
        v += std::sin(2.0 * kPi * k * phase) / k;
    return v * (4.0 / kPi);
}

void RemoveDc(Samples& s)
{
    if (s.empty())
        return;
    double sum = 0;
    for (float v : s)
        sum += v;
    const float mean = float(sum / double(s.size()));
    for (float& v : s)
        v -= mean;
}

namespace {

// A raised-cosine ramp from 0 (x = 0) to 1 (x = 1): no corner at either end.
float Ramp(double x) { return float(0.5 - 0.5 * std::cos(kPi * std::clamp(x, 0.0, 1.0))); }

// The loudness-normalised peak limit of every sound: the encoder overshoots a little.
constexpr double kPeakCapDb = -3.0;
// Where a sound is taken to start: its first sample at this level (above the checker's -40 dBFS).
constexpr double kOnsetDb = -36.0;

} // namespace

void FadeEnds(Samples& s, int channels, int fadeIn, int fadeOut)
{
    const int frames = int(s.size()) / channels;
    fadeIn = std::min(fadeIn, frames / 2);
    fadeOut = std::min(fadeOut, frames / 2);
    for (int i = 0; i < fadeIn; ++i)
        for (int c = 0; c < channels; ++c)
            s[size_t(i * channels + c)] *= Ramp(double(i) / fadeIn);
    for (int i = 0; i < fadeOut; ++i)
        for (int c = 0; c < channels; ++c)
            s[size_t((frames - 1 - i) * channels + c)] *= Ramp(double(i) / fadeOut);
}

void Normalise(Samples& s, double peak)
{
    float top = 0;
    for (float v : s)
        top = std::max(top, std::fabs(v));
    if (top <= 0)
        return;
    const float gain = float(peak / top);
    for (float& v : s)
        v *= gain;
}

double ActiveLoudnessDb(const std::vector<float>& interleaved, int channels, int rate)
{
    const size_t window = size_t(std::max(1, rate / 100)) * size_t(channels);
    std::vector<double> powers;
    for (size_t at = 0; at < interleaved.size(); at += window) {
        const size_t end = std::min(interleaved.size(), at + window);
        double sum = 0;
        for (size_t i = at; i < end; ++i)
            sum += double(interleaved[i]) * interleaved[i];
        powers.push_back(sum / double(end - at));
    }
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    double sum = 0;
    size_t count = 0;
    for (double p : powers)
        if (p > 0 && p >= loudest * 0.01)
            sum += p, ++count;
    return count > 0 && sum > 0 ? 10 * std::log10(sum / double(count)) : -200.0;
}

void NormaliseLoudness(Samples& s, int channels, int rate, double targetDb, double peakCapDb)
{
    const double loudness = PerceivedLoudnessDb(s, channels, rate);
    float top = 0;
    for (float v : s)
        top = std::max(top, std::fabs(v));
    if (loudness <= -200 || top <= 0)
        return;
    const double gain = std::min(std::pow(10.0, (targetDb - loudness) / 20), std::pow(10.0, peakCapDb / 20) / top);
    for (float& v : s)
        v = float(v * gain);
}

// The coder's short blocks overlap by this many samples: an attack that far
// after the first sample leaves it silent. At the sounds' rate that is 6 ms,
// a quarter of one buffer of the game's audio device: the sound still starts
// at once.
constexpr size_t kCoderLead = 128;

void Finish(Samples& s, int rate, double loudnessDb)
{
    RemoveDc(s);
    NormaliseLoudness(s, 1, rate, loudnessDb, kPeakCapDb);
    // Start on the click: whatever lies before the first audible sample goes,
    // bar a millisecond that rises smoothly into it.
    const float onset = float(std::pow(10.0, kOnsetDb / 20));
    const auto first = std::find_if(s.begin(), s.end(), [&](float v) { return std::fabs(v) >= onset; });
    const size_t lead = size_t(rate / 1000);
    const size_t cut = first == s.end() ? 0 : size_t(first - s.begin()) - std::min(size_t(first - s.begin()), lead);
    s.erase(s.begin(), s.begin() + std::ptrdiff_t(cut));
    FadeEnds(s, 1, int(lead), rate / 50);
    // A little silence before the start keeps the coder's noise of the
    // attack off the first sample.
    s.insert(s.begin(), kCoderLead, 0.0f);
    // The cut and the lead moved the windows the loudness is measured over: measured again.
    NormaliseLoudness(s, 1, rate, loudnessDb, kPeakCapDb);
    // A little silence after the end keeps the encoder's last block quiet.
    s.insert(s.end(), size_t(rate / 100), 0.0f);
}

void FinishLoop(Samples& s, size_t start, size_t frames, int rate, double loudnessDb)
{
    const size_t fade = std::min(frames / 4, size_t(rate / 12));
    frames = std::min(frames, s.size() - std::min(s.size(), start + fade));
    Samples loop(s.begin() + std::ptrdiff_t(start), s.begin() + std::ptrdiff_t(start + frames));
    // Equal-power cross-fade: the run-out and the loop's start are unrelated noise as often as not.
    for (size_t i = 0; i < fade; ++i) {
        const double x = (double(i) + 0.5) / double(fade) * kPi / 2;
        loop[i] = float(loop[i] * std::sin(x) + s[start + frames + i] * std::cos(x));
    }
    RemoveDc(loop);
    NormaliseLoudness(loop, 1, rate, loudnessDb, kPeakCapDb);
    s = std::move(loop);
}

} // namespace AudioGen

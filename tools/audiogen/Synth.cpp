#include "Synth.h"

#include <algorithm>
#include <cmath>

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
        const double held = Adsr(hold, attack, decay, sustain, release, hold + 1e9);
        level = release > 0 ? held * std::max(0.0, 1.0 - (t - hold) / release) : 0.0;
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

void FadeEnds(Samples& s, int fadeIn, int fadeOut)
{
    const int n = int(s.size());
    fadeIn = std::min(fadeIn, n / 2);
    fadeOut = std::min(fadeOut, n / 2);
    for (int i = 0; i < fadeIn; ++i)
        s[size_t(i)] *= float(i) / float(fadeIn);
    for (int i = 0; i < fadeOut; ++i)
        s[size_t(n - 1 - i)] *= float(i) / float(fadeOut);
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

void Finish(Samples& s, int rate, double peakDb)
{
    RemoveDc(s);
    FadeEnds(s, rate / 300, rate / 50);
    // Silence at each end keeps the encoder's edges quiet: the lossy coder
    // smears a sharp attack a little backwards in time.
    s.insert(s.begin(), size_t(rate / 40), 0.0f);
    s.insert(s.end(), size_t(rate / 100), 0.0f);
    Normalise(s, std::pow(10.0, peakDb / 20.0));
}

} // namespace AudioGen

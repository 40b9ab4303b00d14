#include "SoundMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace DataCheck {

namespace {

constexpr double kFull = 32768.0;
constexpr size_t kFrame = 1024;
constexpr int kBands = 48;

void Fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn(1);
            for (size_t k = 0; k < len / 2; ++k, wn *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

std::vector<double> MonoMix(const Kova::PcmSound& sound)
{
    std::vector<double> mono(sound.FrameCount());
    for (size_t f = 0; f < mono.size(); ++f) {
        double sum = 0;
        for (int c = 0; c < sound.mChannels; ++c)
            sum += sound.mSamples[f * size_t(sound.mChannels) + size_t(c)];
        mono[f] = sum / (sound.mChannels * kFull);
    }
    return mono;
}

// The average magnitude of each FFT bin over Hann-windowed, half-overlapping frames.
std::vector<double> AverageBins(const std::vector<double>& mono)
{
    std::vector<double> bins(kFrame / 2, 0.0);
    for (size_t start = 0; start == 0 || start + kFrame <= mono.size(); start += kFrame / 2) {
        std::vector<std::complex<double>> frame(kFrame);
        for (size_t i = 0; i < kFrame; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kFrame);
            frame[i] = start + i < mono.size() ? mono[start + i] * w : 0.0;
        }
        Fft(frame);
        for (size_t k = 0; k < bins.size(); ++k)
            bins[k] += std::abs(frame[k]);
    }
    return bins;
}

} // namespace

SoundStats Measure(const Kova::PcmSound& sound)
{
    SoundStats s;
    s.mFrames = sound.FrameCount();
    s.mRate = sound.mFrequency;
    s.mChannels = sound.mChannels;
    if (s.mFrames == 0)
        return s;
    const size_t ch = size_t(sound.mChannels), last = (s.mFrames - 1) * ch;
    for (size_t c = 0; c < ch; ++c) {
        double sum = 0;
        for (size_t f = 0; f < s.mFrames; ++f) {
            const double v = sound.mSamples[f * ch + c] / kFull;
            sum += v;
            s.mPeak = std::max(s.mPeak, std::fabs(v));
        }
        s.mDc = std::max(s.mDc, std::fabs(sum / double(s.mFrames)));
        s.mFirst = std::max(s.mFirst, std::fabs(sound.mSamples[c] / kFull));
        s.mLast = std::max(s.mLast, std::fabs(sound.mSamples[last + c] / kFull));
        s.mLoopJump = std::max(s.mLoopJump, std::fabs(double(sound.mSamples[last + c]) - sound.mSamples[c]) / kFull);
    }
    return s;
}

double ToDb(double level) { return level > 0 ? 20 * std::log10(level) : -200.0; }

std::vector<double> BandSpectrum(const Kova::PcmSound& sound)
{
    std::vector<double> bands(kBands, 0.0);
    if (sound.FrameCount() == 0 || sound.mFrequency <= 0)
        return bands;
    const std::vector<double> bins = AverageBins(MonoMix(sound));
    const double nyquist = sound.mFrequency / 2.0, low = 40.0;
    for (size_t k = 1; k < bins.size(); ++k) {
        const double freq = nyquist * double(k) / double(bins.size());
        if (freq < low)
            continue;
        const int band = std::min(kBands - 1, int(kBands * std::log(freq / low) / std::log(nyquist / low)));
        bands[size_t(band)] += bins[k];
    }
    double norm = 0;
    for (double b : bands)
        norm += b * b;
    for (double& b : bands)
        b = norm > 0 ? b / std::sqrt(norm) : 0;
    return bands;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t n = std::min(a.size(), b.size());
    if (n == 0)
        return 0;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i)
        ma += a[i], mb += b[i];
    ma /= double(n), mb /= double(n);
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

} // namespace DataCheck

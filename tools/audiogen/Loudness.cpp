#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "Synth.h"

namespace AudioGen {

namespace {

// y = b0 x + b1 x[-1] - a1 y[-1]: one pole and one zero of the weighting curve.
struct FirstOrder {
    double mB0 = 1, mB1 = 0, mA1 = 0;
    double mX1 = 0, mY1 = 0;

    double Process(double x)
    {
        const double y = mB0 * x + mB1 * mX1 - mA1 * mY1;
        mX1 = x, mY1 = y;
        return y;
    }
    [[nodiscard]] std::complex<double> Response(double radians) const
    {
        const std::complex<double> z1 = std::polar(1.0, -radians);
        return (mB0 + mB1 * z1) / (1.0 + mA1 * z1);
    }
};

// The analogue s / (s + wc), by the bilinear transform warped to keep its corner.
FirstOrder HighPass(double corner, int rate)
{
    const double k = std::tan(kPi * corner / rate);
    return {1 / (1 + k), -1 / (1 + k), (k - 1) / (k + 1)};
}

// The analogue wc / (s + wc) by its matched pole: the corner may lie above half the rate.
FirstOrder LowPass(double corner, int rate)
{
    const double a = std::exp(-2 * kPi * corner / rate);
    return {1 - a, 0, -a};
}

// The A-weighting curve's sections, scaled to 0 dB at 1 kHz.
std::vector<FirstOrder> AWeighting(int rate)
{
    std::vector<FirstOrder> curve = {HighPass(20.6, rate),  HighPass(20.6, rate),   HighPass(107.7, rate),
                                     HighPass(737.9, rate), LowPass(12194.0, rate), LowPass(12194.0, rate)};
    std::complex<double> at1k = 1;
    for (const FirstOrder& section : curve)
        at1k *= section.Response(2 * kPi * 1000.0 / rate);
    const double scale = 1 / std::abs(at1k);
    curve.front().mB0 *= scale, curve.front().mB1 *= scale;
    return curve;
}

} // namespace

std::vector<float> AWeighted(const std::vector<float>& interleaved, int channels, int rate)
{
    std::vector<float> out(interleaved.size());
    const size_t step = size_t(std::max(1, channels));
    for (size_t c = 0; c < step; ++c) {
        std::vector<FirstOrder> curve = AWeighting(std::max(1, rate));
        for (size_t i = c; i < interleaved.size(); i += step) {
            double v = interleaved[i];
            for (FirstOrder& section : curve)
                v = section.Process(v);
            out[i] = float(v);
        }
    }
    return out;
}

double PerceivedLoudnessDb(const std::vector<float>& interleaved, int channels, int rate)
{
    return ActiveLoudnessDb(AWeighted(interleaved, channels, rate), channels, rate);
}

double ShareBelow(const std::vector<float>& interleaved, int channels, int rate, double hertz)
{
    const size_t step = size_t(std::max(1, channels));
    double low = 0, all = 0;
    for (size_t c = 0; c < step; ++c) {
        // A fourth-order Butterworth low-pass: two biquads of Q 0.54 and 1.31.
        Biquad first(Biquad::Type::LowPass, rate, hertz, 0.5412), second(Biquad::Type::LowPass, rate, hertz, 1.3066);
        for (size_t i = c; i < interleaved.size(); i += step) {
            const double v = second.Process(first.Process(interleaved[i]));
            low += v * v, all += double(interleaved[i]) * interleaved[i];
        }
    }
    return all > 0 ? std::min(1.0, low / all) : 0;
}

} // namespace AudioGen

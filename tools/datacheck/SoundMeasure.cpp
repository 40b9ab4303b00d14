/*
 * Turns a decoded sound into numbers that checks can compare: peaks, offsets, loudness, falls,
 * ring-out, loop seam, spectrum and section starts. Measure takes the per-channel figures from the
 * raw samples, then passes the same SoundStats through MeasureShape and MeasureRingOut, which fill
 * in the rest. Those two work on a mono mix scaled to full scale 1, and MeasureRingOut reads the
 * loudness MeasureShape has stored, so that order matters. Spectra take another path, from
 * AverageBins through Bands to BandSpectrum and SectionStarts. WindowLevels yields the list of
 * levels that SectionSpreadDb can reduce to one figure.
 */
#include "SoundMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "tools/audiogen/Loudness.h"
#include "tools/audiogen/Synth.h"

namespace DataCheck {

namespace {

// Dividing a sample by this puts -32768 at -1.0, so levels in dB are relative to full scale.
constexpr double kFull = 32768.0;
// Must stay a power of two, because Fft halves and doubles its way through the length.
constexpr size_t kFrame = 1024;
// Must stay a multiple of 6: SectionStarts groups the bands by six.
constexpr int kBands = 48;

// In-place radix-2 transform: it reorders the input by bit-reversed index, then merges blocks of
// 2, 4, 8 and so on up to n. The length must be a power of two.
void Fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // j counts upwards with its bits mirrored: the inner loop carries from the top bit down. For n
    // = 8, j runs 4, 2, 6, 1 as i runs 1 to 4, so 1 swaps with 4 and 3 with 6.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping when i < j handles a pair once; a second swap would undo the first.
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

// Averages the channels frame by frame, so the result stays within full scale, and parts in
// opposite phase cancel out.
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
    // Bins from 0 Hz up to just below half the sample rate; for real input the upper half of the
    // transform mirrors these.
    std::vector<double> bins(kFrame / 2, 0.0);
    // The first frame is taken even when the sound is shorter than 1024 samples, with zeros
    // filling it up. Later frames must fit whole: 1500 samples give one frame, as a second would
    // need 1536.
    for (size_t start = 0; start == 0 || start + kFrame <= mono.size(); start += kFrame / 2) {
        std::vector<std::complex<double>> frame(kFrame);
        for (size_t i = 0; i < kFrame; ++i) {
            // Two such windows half a frame apart add up to 1, so samples away from the ends weigh
            // the same wherever frames fall.
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kFrame);
            frame[i] = start + i < mono.size() ? mono[start + i] * w : 0.0;
        }
        Fft(frame);
        for (size_t k = 0; k < bins.size(); ++k)
            bins[k] += std::abs(frame[k]);
    }
    // The magnitudes are summed without dividing by the frame count; Bands scales to unit length,
    // which cancels that factor.
    return bins;
}

// The spectrum of a mono stretch in log-spaced bands, scaled to unit length.
std::vector<double> Bands(const std::vector<double>& mono, int rate)
{
    std::vector<double> bands(kBands, 0.0);
    const std::vector<double> bins = AverageBins(mono);
    const double nyquist = rate / 2.0, low = 40.0;
    // Bin 0 is the constant offset and has no place on a log scale, so counting starts at 1.
    for (size_t k = 1; k < bins.size(); ++k) {
        const double freq = nyquist * double(k) / double(bins.size());
        if (freq < low)
            continue;
        // At 44100 Hz the bins lie about 43 Hz apart: bin 1 (43 Hz) lands in band 0 and bin 2 (86
        // Hz) in band 5, so some low bands stay empty. The clamp keeps rounding near the top from
        // reaching past the last band.
        const int band = std::min(kBands - 1, int(kBands * std::log(freq / low) / std::log(nyquist / low)));
        bands[size_t(band)] += bins[k];
    }
    double norm = 0;
    for (double b : bands)
        norm += b * b;
    // Unit length makes spectra comparable whatever the volume; silence stays all zeros instead of
    // dividing by zero.
    for (double& b : bands)
        b = norm > 0 ? b / std::sqrt(norm) : 0;
    return bands;
}

// The largest fall from the 1 ms RMS level before a moment to the loudest
// 1 ms after it, within the next 10 ms (levels floored): a sound cut off
// falls, a low note whose level swings within its period does not.
// `at` gets the moment's frame.
double WorstFall(const std::vector<double>& mono, int rate, size_t& at)
{
    // At 44100 Hz a window is 44 samples and a hop 11, a quarter of a window, so 40 hops ahead
    // make 10 ms.
    const size_t w = size_t(std::max(4, rate / 1000)), hop = w / 4, ahead = 40;
    // Running sums of squares give any window's energy by one subtraction.
    std::vector<double> sums(mono.size() + 1, 0.0);
    for (size_t i = 0; i < mono.size(); ++i)
        sums[i + 1] = sums[i] + mono[i] * mono[i];
    std::vector<double> levels;
    for (size_t from = 0; from + w <= mono.size(); from += hop)
        levels.push_back(
            std::max(kFallFloorDb, 10 * std::log10(std::max(1e-30, (sums[from + w] - sums[from]) / double(w)))));
    double worst = 0;
    at = 0;
    // The window four hops back ends about where window k begins, so the two sides of the moment
    // do not mix.
    for (size_t k = 4; k < levels.size(); ++k) {
        double after = kFallFloorDb;
        // The last window looked at starts 36 hops after k and is four hops long, so it ends at
        // the 40-hop limit. Near the end of the sound fewer windows remain.
        for (size_t j = k; j < std::min(levels.size(), k + ahead - 3); ++j)
            after = std::max(after, levels[j]);
        if (levels[k - 4] - after > worst)
            worst = levels[k - 4] - after, at = k * hop;
    }
    return worst;
}

double RmsDb(const std::vector<double>& mono, size_t from, size_t count)
{
    double sum = 0;
    // Clamps the stretch to the samples there are; a start at or past the end leaves none and
    // gives -200 dB.
    count = std::min(count, mono.size() - std::min(from, mono.size()));
    for (size_t i = from; i < from + count; ++i)
        sum += mono[i] * mono[i];
    return count > 0 ? ToDb(std::sqrt(sum / double(count))) : -200.0;
}

// Left/right Pearson correlation of a stereo sound.
double StereoCorrelation(const Kova::PcmSound& sound)
{
    // Anything but two channels counts as fully correlated, and so does a pair where one channel
    // never varies, since its variance of zero cannot be divided by.
    if (sound.mChannels != 2)
        return 1;
    double sl = 0, sr = 0, sll = 0, srr = 0, slr = 0;
    const size_t n = sound.FrameCount();
    for (size_t f = 0; f < n; ++f) {
        const double l = sound.mSamples[2 * f], r = sound.mSamples[2 * f + 1];
        sl += l, sr += r, sll += l * l, srr += r * r, slr += l * r;
    }
    const double cov = slr - sl * sr / double(n), vl = sll - sl * sl / double(n), vr = srr - sr * sr / double(n);
    return vl > 0 && vr > 0 ? cov / std::sqrt(vl * vr) : 1;
}

// The mean square of each whole window of `window` samples.
std::vector<double> WindowPowers(const std::vector<float>& mono, size_t window)
{
    // A partial window at the end is dropped, and a window of 0 samples gives an empty list.
    std::vector<double> powers;
    for (size_t at = 0; window > 0 && at + window <= mono.size(); at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i)
            sum += double(mono[i]) * mono[i];
        powers.push_back(sum / double(window));
    }
    return powers;
}

std::vector<float> WeightedMono(const Kova::PcmSound& sound)
{
    const std::vector<double> mono = MonoMix(sound);
    return AudioGen::AWeighted(std::vector<float>(mono.begin(), mono.end()), 1, std::max(1, sound.mFrequency));
}

// Where the ending rings out from, and for how long: from the last 50 ms
// within 10 dB of the loudness to the first 50 ms after it 40 dB below it;
// how long the level held before it; and that fall in 10 ms windows.
void MeasureRingOut(const Kova::PcmSound& sound, SoundStats& s)
{
    // Needs s.mLoudnessDb to be set already. Windows are 50 ms, a twentieth of the rate.
    const size_t window = size_t(std::max(1, sound.mFrequency / 20));
    const std::vector<double> powers = WindowPowers(WeightedMono(sound), window);
    // Thresholds are mean squares, hence the division by 10 and not 20: a loudness of -20 dB gives
    // 0.001 for body and 0.000001 for gone.
    const double body = std::pow(10.0, (s.mLoudnessDb - 10) / 10), gone = std::pow(10.0, (s.mLoudnessDb - 40) / 10);
    size_t from = 0;
    for (size_t k = 0; k < powers.size(); ++k)
        if (powers[k] >= body)
            from = k + 1;
    // Example: windows 2 to 5 reach body, 6 to 9 lie between the thresholds and 10 is below gone.
    // Then from is 6, to is 10 and held is 2: the ring-out starts at 0.3 s and lasts 0.2 s, after
    // a level held for 0.2 s. A sound that never drops below gone rings out to its end.
    size_t to = from, held = from;
    while (to < powers.size() && powers[to] >= gone)
        ++to;
    while (held > 0 && powers[held - 1] >= body)
        --held;
    const double seconds = double(window) / std::max(1, sound.mFrequency);
    s.mRingOutFrom = double(from) * seconds;
    s.mRingOut = double(to - from) * seconds;
    s.mHeldFor = double(from - held) * seconds;
    // The same fall, timed more finely: in 10 ms windows.
    const size_t fine = size_t(std::max(1, sound.mFrequency / 100));
    const std::vector<double> finePowers = WindowPowers(WeightedMono(sound), fine);
    size_t fineFrom = 0;
    for (size_t k = 0; k < finePowers.size(); ++k)
        if (finePowers[k] >= body)
            fineFrom = k + 1;
    size_t fineTo = fineFrom;
    while (fineTo < finePowers.size() && finePowers[fineTo] >= gone)
        ++fineTo;
    s.mLetGo = double(fineTo - fineFrom) * double(fine) / std::max(1, sound.mFrequency);
}

// The mean of the 50 ms before the sound's last 30 ms (where a one-shot fades
// out into silence): an ending that holds an offset there thumps as it is cut.
double EndOffset(const std::vector<double>& mono, int rate)
{
    // At 44100 Hz this skips the last 1323 samples and averages the 2205 before them; a sound
    // shorter than both together gives 0.
    const size_t tail = size_t(rate) * 3 / 100, window = size_t(rate) / 20;
    if (mono.size() < tail + window)
        return 0;
    const auto from = mono.end() - std::ptrdiff_t(tail + window);
    double sum = 0;
    for (auto it = from; it != from + std::ptrdiff_t(window); ++it)
        sum += *it;
    return std::fabs(sum / double(window));
}

// The measures over time: onset, loudness, falls, ends, loop point.
void MeasureShape(const Kova::PcmSound& sound, SoundStats& s)
{
    const std::vector<double> mono = MonoMix(sound);
    const int rate = std::max(1, sound.mFrequency);
    std::vector<float> all(sound.mSamples.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = float(sound.mSamples[i] / kFull);
    // Stored first because the decay below and MeasureRingOut set their thresholds from it.
    s.mLoudnessDb = AudioGen::PerceivedLoudnessDb(all, sound.mChannels, rate);
    s.mRmsDb = AudioGen::ActiveLoudnessDb(all, sound.mChannels, rate);
    s.mShareBelow250 = AudioGen::ShareBelow(all, sound.mChannels, rate, 250);
    s.mShareBelow125 = AudioGen::ShareBelow(all, sound.mChannels, rate, 125);
    // The threshold is scaled up to raw sample units, and any channel may cross it. Dividing the
    // sample index by the channel count then gives the frame.
    const double onset = std::pow(10.0, kOnsetLevelDb / 20) * kFull;
    for (size_t i = 0; i < sound.mSamples.size() && s.mOnset < 0; ++i)
        if (std::abs(int(sound.mSamples[i])) > onset)
            s.mOnset = double(i / size_t(sound.mChannels)) / rate;
    size_t at = 0;
    s.mWorstFallDb = WorstFall(mono, rate, at);
    // Must be read before the seam's WorstFall call, which overwrites at.
    s.mWorstFallAt = double(at) / rate;
    const size_t edge = size_t(rate / 100), seam = std::min(mono.size(), size_t(rate / 20));
    s.mHeadDb = RmsDb(mono, 0, edge);
    s.mTailDb = RmsDb(mono, mono.size() - std::min(mono.size(), edge), edge);
    s.mEndOffset = EndOffset(mono, rate);
    // Lays the last 50 ms in front of the first 50 ms, as a loop plays them, so a dip across the
    // join shows up. Shorter sounds use their whole length on both sides.
    std::vector<double> across(mono.end() - std::ptrdiff_t(seam), mono.end());
    across.insert(across.end(), mono.begin(), mono.begin() + std::ptrdiff_t(seam));
    s.mSeamFallDb = WorstFall(across, rate, at);
    double steps = 0;
    for (size_t i = 1; i < across.size(); ++i) {
        const double step = across[i] - across[i - 1];
        steps += step * step;
        // Index seam is the step over the join itself. It is kept out of the largest step, which
        // thus tells how far the sound moves by itself nearby, but it does count in the RMS step.
        if (i != seam)
            s.mSeamLargestStep = std::max(s.mSeamLargestStep, std::fabs(step));
    }
    s.mSeamStep = across.size() > 1 ? std::sqrt(steps / double(across.size() - 1)) : 0;
    const double body = std::pow(10.0, (s.mLoudnessDb - 10) / 10);
    size_t last = 0;
    for (size_t from = 0; from + edge <= mono.size(); from += edge) {
        double power = 0;
        for (size_t i = from; i < from + edge; ++i)
            power += mono[i] * mono[i];
        if (power / double(edge) >= body)
            last = from + edge;
    }
    // Time from the end of the last 10 ms window within 10 dB of the loudness to the end of the
    // sound; if no window gets there, the whole length.
    s.mDecay = double(mono.size() - last) / rate;
    MeasureRingOut(sound, s);
    s.mCorrelation = StereoCorrelation(sound);
}

} // namespace

// Peak, offset, first and last sample and loop jump each keep the worst channel, so a fault on one
// side is not averaged away.
SoundStats Measure(const Kova::PcmSound& sound)
{
    SoundStats s;
    s.mFrames = sound.FrameCount();
    s.mRate = sound.mFrequency;
    s.mChannels = sound.mChannels;
    // An empty sound has no last frame: the index below would wrap round, and the means would
    // divide by zero.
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
    MeasureShape(sound, s);
    return s;
}

// Takes an amplitude, not a power: 0.5 gives about -6 dB. Zero gives -200 in place of minus
// infinity.
double ToDb(double level)
{
    return level > 0 ? 20 * std::log10(level) : -200.0;
}

// An empty sound still returns the full number of bands, so callers can compare the lists by
// position.
std::vector<double> BandSpectrum(const Kova::PcmSound& sound)
{
    if (sound.FrameCount() == 0 || sound.mFrequency <= 0)
        return std::vector<double>(kBands, 0.0);
    return Bands(MonoMix(sound), sound.mFrequency);
}

// Returns the starts in seconds, the first always 0. Comparing two windows on both sides takes at
// least four whole windows, so a sound under 8 s gives just that one.
std::vector<double> SectionStarts(const Kova::PcmSound& sound)
{
    // Per 2 s window, the level in dB of each octave (six of the spectrum's bands):
    // a new section moves whole octaves (instruments come and go), a new note does not.
    constexpr double kWindow = 2.0, kChangeDb = 2.0, kMinSection = 6.0;
    constexpr size_t kOctaves = kBands / 6;
    const std::vector<double> mono = MonoMix(sound);
    const size_t window = size_t(std::max(1, sound.mFrequency) * kWindow);
    std::vector<std::vector<double>> octaves;
    for (size_t at = 0; at + window <= mono.size(); at += window) {
        const std::vector<double> part(mono.begin() + std::ptrdiff_t(at), mono.begin() + std::ptrdiff_t(at + window));
        const std::vector<double> bands = Bands(part, sound.mFrequency);
        double power = 0;
        for (double v : part)
            power += v * v;
        std::vector<double> levels(kOctaves, 0.0);
        for (size_t o = 0; o < kOctaves; ++o) {
            double share = 0;
            for (size_t b = o * 6; b < o * 6 + 6; ++b)
                share += bands[b] * bands[b];
            // The bands' squares sum to 1, so share is the octave's part of the window's power.
            // The floor holds silent octaves at -120 dB.
            levels[o] = 10 * std::log10(std::max(1e-12, power / double(window) * share));
        }
        octaves.push_back(levels);
    }
    // The change at window k: the 4 s before against the 4 s from k on, RMS over the octaves.
    std::vector<double> change(octaves.size(), 0.0);
    for (size_t k = 2; k + 2 <= octaves.size(); ++k) {
        double sum = 0;
        for (size_t o = 0; o < kOctaves; ++o) {
            const double d = (octaves[k - 2][o] + octaves[k - 1][o] - octaves[k][o] - octaves[k + 1][o]) / 2;
            sum += d * d;
        }
        // If one octave of eight moves by 8 dB and the others hold, the change is 2.8 dB and
        // counts; a move of 5 dB gives 1.8 and does not.
        change[k] = std::sqrt(sum / double(kOctaves));
    }
    std::vector<double> starts = {0.0};
    // A start must be a local peak of the change. Equal neighbours both pass that test, and the 6
    // s minimum then drops the later one. It also rules out window 2, at 4 s.
    for (size_t k = 2; k + 2 <= octaves.size(); ++k)
        if (change[k] > kChangeDb && change[k] >= change[k - 1] && change[k] >= change[k + 1] &&
            double(k) * kWindow - starts.back() >= kMinSection)
            starts.push_back(double(k) * kWindow);
    return starts;
}

// Levels in dB of the weighted mono mix, one per whole window; a length of zero or less gives an
// empty list.
std::vector<double> WindowLevels(const Kova::PcmSound& sound, double seconds)
{
    std::vector<double> levels;
    for (double power : WindowPowers(WeightedMono(sound), size_t(std::max(0.0, seconds * sound.mFrequency))))
        levels.push_back(power > 0 ? 10 * std::log10(power) : -200.0);
    return levels;
}

// Leaves out windows that end after the ring-out starts, so a fading end does not count as spread.
double SectionSpreadDb(const std::vector<double>& windowDb, double windowSeconds, double ringOutStart)
{
    std::vector<double> body;
    for (size_t k = 0; k < windowDb.size() && double(k + 1) * windowSeconds <= ringOutStart; ++k)
        body.push_back(windowDb[k]);
    if (body.empty())
        return 0;
    std::sort(body.begin(), body.end());
    // Drops a tenth of the windows at both ends of the sorted list: of 20, the spread runs from
    // the third lowest to the third highest. Below 10 windows nothing is dropped.
    const size_t trim = body.size() / 10;
    return body[body.size() - 1 - trim] - body[trim];
}

// Pearson correlation over the length both lists share. A list that never varies gives 0 here,
// where StereoCorrelation gives 1.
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

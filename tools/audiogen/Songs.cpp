#include "Songs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <sstream>

#include "Synth.h"

namespace AudioGen {

namespace {

// The music's sample rate as a double, for the formulas below.
constexpr double kSongRate = kMusicRate;
constexpr int kScale[7] = {0, 2, 4, 5, 7, 9, 11};

// Semitones above the tonic of a major-scale degree (1 = tonic, 8 = its octave, 0 = the seventh below).
int DegreeSemis(int degree)
{
    const int index = degree - 1;
    const int octave = index >= 0 ? index / 7 : -((6 - index) / 7);
    return kScale[index - octave * 7] + 12 * octave;
}

// Sine by table: the songs need millions of them.
double FastSin(double phase)
{
    constexpr int kSize = 4096;
    static const std::vector<double> table = [] {
        std::vector<double> t(kSize + 1);
        for (int i = 0; i <= kSize; ++i)
            t[size_t(i)] = std::sin(2 * kPi * i / kSize);
        return t;
    }();
    const double x = (phase - std::floor(phase)) * kSize;
    const int i = int(x);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * (x - i);
}

double Harmonics(double phase, int count, bool oddOnly)
{
    double v = 0;
    for (int k = 1; k <= count; k += oddOnly ? 2 : 1)
        v += FastSin(phase * k) / k;
    return v * 0.6;
}

// The eased fall of a note let go at `hold` over `release` seconds: 1 while held, then down to 0.
double Release(double t, double hold, double release)
{
    return t <= hold ? 1.0 : 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - hold) / release));
}

// The level of a struck note held for `hold` seconds: decays while held, then releases.
double StruckLevel(double t, double hold, double tau, double release)
{
    return Perc(std::min(t, hold), 0.004, tau) * Release(t, hold, release);
}

void Pluck(Samples& out, double freq, uint32_t seed)
{
    const size_t period = std::max<size_t>(2, size_t(kSongRate / freq));
    Samples line(period);
    Noise noise(seed);
    for (float& v : line)
        v = noise.Next();
    // The string starts at rest on average: the noise's own mean would stay in
    // the loop as an offset thumping under every note.
    RemoveDc(line);
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t at = i % period;
        const float next = line[(at + 1) % period];
        out[i] = line[at];
        line[at] = 0.497f * (line[at] + next);
    }
}

// One note of an instrument, with its release tail.
Samples RenderNote(Instrument ins, double freq, double hold, uint32_t seed)
{
    const bool sustained = ins == Instrument::Organ || ins == Instrument::Pad || ins == Instrument::Strings ||
                           ins == Instrument::Square || ins == Instrument::Saw || ins == Instrument::Flute ||
                           ins == Instrument::SynthBass;
    const double tail = sustained ? (ins == Instrument::Pad ? 0.6 : 0.12) : 0.25;
    Samples s(size_t((hold + tail) * kSongRate), 0.0f);
    if (ins == Instrument::Pluck) {
        Pluck(s, freq, seed);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] *= float(StruckLevel(double(i) / kSongRate, hold, 1.0, tail));
        return s;
    }
    Noise breath(seed);
    Biquad filter(Biquad::Type::LowPass, kSongRate, ins == Instrument::SynthBass ? 1200 : 2500, 0.9);
    double sung = 0; // the phase of the instruments that have a vibrato
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSongRate, p = freq * t;
        // The vibrato moves the frequency, so the phase is its running sum
        // (freq * vib * t would swing wider the longer the note is held).
        const double vib = 1 + 0.005 * FastSin(5.2 * t) * std::min(1.0, t * 3);
        sung += freq * vib / kSongRate;
        double v = 0;
        switch (ins) {
        case Instrument::Piano: {
            static const double kWeights[7] = {0, 1, 0.406, 0.240, 0.165, 0.123, 0.097}; // 1 / k^1.3
            const double release = Release(t, hold, 0.12);
            for (int k = 1; k <= 6; ++k)
                v += FastSin(p * k * (1 + 0.0004 * k * k)) * kWeights[k] * release *
                     Perc(std::min(t, hold), 0.004, 1.1 / (1 + 0.5 * k));
            break;
        }
        case Instrument::EPiano: {
            const double env = StruckLevel(t, hold, 0.9, 0.15);
            v = env * FastSin(p + 0.25 * env * FastSin(p) / kPi);
            break;
        }
        case Instrument::Marimba:
            v = StruckLevel(t, hold, 0.3, 0.08) * FastSin(p) + 0.3 * Perc(t, 0.001, 0.04) * FastSin(4 * p);
            break;
        case Instrument::Bell: {
            const double env = StruckLevel(t, hold, 0.7, 0.3);
            v = env * FastSin(p + 0.4 * env * FastSin(3.5 * p));
            break;
        }
        case Instrument::Organ:
            v = Adsr(t, 0.01, 0.05, 0.9, tail, hold) * (0.6 * FastSin(p) + 0.35 * FastSin(2 * p) + 0.2 * FastSin(3 * p) + 0.1 * FastSin(4 * p));
            break;
        case Instrument::Pad:
            v = Adsr(t, 0.3, 0.3, 0.8, tail, hold) * (Harmonics(p, 6, false) + Harmonics(p * 1.004, 6, false)) * 0.5;
            v = filter.Process(float(v));
            break;
        case Instrument::Strings:
            v = Adsr(t, 0.12, 0.2, 0.85, tail, hold) * Harmonics(sung, 8, false);
            v = filter.Process(float(v));
            break;
        case Instrument::Square:
            v = Adsr(t, 0.01, 0.1, 0.7, tail, hold) * Harmonics(sung, 7, true);
            break;
        case Instrument::Saw:
            v = filter.Process(float(Adsr(t, 0.01, 0.1, 0.75, tail, hold) * Harmonics(sung, 10, false)));
            break;
        case Instrument::Flute:
            v = Adsr(t, 0.05, 0.1, 0.85, tail, hold) * (FastSin(sung) + 0.15 * FastSin(2 * sung) + 0.04 * breath.Next());
            break;
        case Instrument::Bass:
            v = StruckLevel(t, hold, 0.6, 0.06) * (FastSin(p) + 0.3 * FastSin(2 * p) + 0.1 * FastSin(3 * p));
            break;
        case Instrument::SynthBass:
            filter.Set(300 + 1500 * std::exp(-t * 12), 1.2);
            v = filter.Process(float(Adsr(t, 0.005, 0.15, 0.6, tail, hold) * Harmonics(p, 8, false)));
            break;
        case Instrument::Pluck:
            break;
        }
        s[i] = float(v);
    }
    return s;
}

// Percussion, one hit: k kick, n snare, h hat, s shaker, r rim, c crash.
Samples RenderDrum(char kind, uint32_t seed)
{
    Samples s(size_t((kind == 'c' ? 1.6 : 0.3) * kSongRate), 0.0f);
    Noise noise(seed);
    Biquad hp(Biquad::Type::HighPass, kSongRate, kind == 'h' ? 7000 : 1500, 0.7);
    Biquad bp(Biquad::Type::BandPass, kSongRate, kind == 's' ? 4500 : 1800, 2.0);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSongRate;
        switch (kind) {
        case 'k':
            // The drum's boom, and the beater's knock that small speakers play of it.
            phase += (50 + 100 * std::exp(-t * 30)) / kSongRate;
            s[i] = float(0.8 * Perc(t, 0.002, 0.1) * FastSin(phase) + 0.5 * Perc(t, 0.0005, 0.006) * hp.Process(noise.Next()));
            break;
        case 'n':
            s[i] = float(0.6 * Perc(t, 0.001, 0.08) * hp.Process(noise.Next()) + 0.4 * Perc(t, 0.001, 0.05) * FastSin(185 * t));
            break;
        case 'h':
            s[i] = float(Perc(t, 0.001, 0.025) * hp.Process(noise.Next()));
            break;
        case 's':
            s[i] = float(Perc(t, 0.008, 0.035) * bp.Process(noise.Next()) * 2);
            break;
        case 'c':
            s[i] = float(Perc(t, 0.001, 0.35) * hp.Process(noise.Next()) * 0.8);
            break;
        default:
            s[i] = float(Perc(t, 0.0005, 0.012) * bp.Process(noise.Next()) * 3);
            break;
        }
    }
    // What is left of the decay at the end of the buffer eases out.
    const size_t fade = s.size() / 4;
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(fade)));
    return s;
}

// The stereo mix being written, and the send to its reverb. A looping
// song's notes past the end wrap to the start; a song played once keeps
// what fits.
struct Mix {
    std::vector<float> mLeft, mRight, mSend;
    bool mWraps = false;
    double mGain = 1; // the section's strength, on everything added

    void Add(double start, const Samples& note, double level, double pan, double send)
    {
        level *= mGain;
        const size_t n = mLeft.size(), at = size_t(start * kSongRate);
        const float l = float(level * std::cos((pan + 1) * kPi / 4)), r = float(level * std::sin((pan + 1) * kPi / 4));
        const float toReverb = float(level * send);
        if (n == 0 || (!mWraps && at >= n))
            return;
        for (size_t i = 0, k = at % n; i < note.size(); ++i, ++k) {
            if (k == n && !mWraps)
                break;
            if (k == n)
                k = 0;
            mLeft[k] += l * note[i];
            mRight[k] += r * note[i];
            mSend[k] += toReverb * note[i];
        }
    }
};

// A small room (parallel damped combs into all-passes), with different
// delays left and right so that it widens what it is sent.
class Reverb {
public:
    explicit Reverb(int spread)
    {
        for (int d : {1116, 1188, 1277, 1356})
            mCombs.push_back({std::vector<float>(size_t(d + spread), 0.0f)});
        for (int d : {556, 441})
            mPasses.push_back({std::vector<float>(size_t(d + spread), 0.0f)});
    }

    float Process(float in)
    {
        float out = 0;
        for (Line& c : mCombs) {
            const float delayed = c.mBuffer[c.mAt];
            c.mStore = delayed * 0.75f + c.mStore * 0.25f;
            c.mBuffer[c.mAt] = in + c.mStore * 0.78f;
            c.mAt = (c.mAt + 1) % c.mBuffer.size();
            out += delayed;
        }
        for (Line& a : mPasses) {
            const float delayed = a.mBuffer[a.mAt];
            a.mBuffer[a.mAt] = out + delayed * 0.5f;
            a.mAt = (a.mAt + 1) % a.mBuffer.size();
            out = delayed - out;
        }
        return out * 0.25f;
    }

private:
    struct Line {
        std::vector<float> mBuffer;
        size_t mAt = 0;
        float mStore = 0;
    };
    std::vector<Line> mCombs, mPasses;
};

// Runs the send through a reverb for each side and adds it to the mix; a
// looping song's room is run over the loop twice, so its tail wraps too.
void AddReverb(Mix& mix)
{
    Reverb left(0), right(23);
    // The room's damped combs keep their lowest modes longest: what is sent
    // loses its lows first, or the tail of every bright attack booms.
    Biquad lowCut(Biquad::Type::HighPass, kSongRate, 300, 0.7);
    const size_t n = mix.mSend.size();
    for (int pass = mix.mWraps ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            const float sent = lowCut.Process(mix.mSend[i]);
            const float l = left.Process(sent), r = right.Process(sent);
            if (pass == 1)
                mix.mLeft[i] += l, mix.mRight[i] += r;
        }
}

struct Note {
    int mDegree = 0;
    bool mRest = true;
    int mEighths = 0;
};

bool ReadInt(const std::string& text, int low, int high, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    out = int(v);
    return !text.empty() && *end == 0 && v >= low && v <= high;
}

bool ParseBar(const std::string& text, std::vector<Note>& notes, std::string& why)
{
    std::istringstream in(text);
    std::string word;
    int total = 0;
    while (in >> word) {
        Note note;
        const size_t colon = word.find(':');
        if (colon == std::string::npos || colon == 0) {
            why = "bad melody word '" + word + "'";
            return false;
        }
        const std::string pitch = word.substr(0, colon), length = word.substr(colon + 1);
        note.mRest = pitch == "r";
        if ((!note.mRest && !ReadInt(pitch, -7, 15, note.mDegree)) || !ReadInt(length, 1, 32, note.mEighths)) {
            why = "bad melody word '" + word + "'";
            return false;
        }
        total += note.mEighths;
        notes.push_back(note);
    }
    if (total != 8) {
        why = "a bar holds " + std::to_string(total) + " eighths instead of 8: '" + text + "'";
        return false;
    }
    return true;
}

bool ParseMelody(const std::string& text, size_t bars, std::vector<Note>& notes, std::string& why)
{
    std::istringstream in(text);
    std::string bar;
    size_t count = 0;
    while (std::getline(in, bar, '|')) {
        if (!ParseBar(bar, notes, why))
            return false;
        ++count;
    }
    if (count != bars) {
        why = "the melody has " + std::to_string(count) + " bars, its chords " + std::to_string(bars);
        return false;
    }
    return true;
}

// The note nearest to `centre` with the pitch class of `semis` above the tonic.
int Voice(int tonic, int semis, int low)
{
    int n = tonic + semis;
    while (n < low)
        n += 12;
    while (n >= low + 12)
        n -= 12;
    return n;
}

// Where each part sits in the mix, and how much of it goes to the room.
constexpr double kBassLevel = 0.4, kLeadLevel = 0.42, kLeadSend = 0.35, kCompSend = 0.3, kDrumSend = 0.12;

// Which texture a section is played in, at what key and how strongly (1..4, see SongSpec::mDynamics).
struct Texture {
    Instrument mLead, mComp;
    std::string mPattern;
    int mDrums = 0;
    double mLeadPan = 0;
    int mLift = 0;
    int mStrength = 3;
};

// The gain of each strength: about 4, 3 and 2 dB between the steps.
double StrengthGain(int strength)
{
    static const double kGains[5] = {1.0, 0.35, 0.56, 0.8, 1.0};
    return kGains[std::clamp(strength, 1, 4)];
}

// A copy of the note that rings out: from `from` seconds on it falls by
// the time constant `tau` (about 8.7 dB a second for 1 s).
Samples RingingOut(const Samples& note, double from, double tau)
{
    Samples out = note;
    for (size_t i = size_t(from * kSongRate); i < out.size(); ++i)
        out[i] *= float(std::exp(-(double(i) / kSongRate - from) / tau));
    return out;
}

struct Writer {
    const SongSpec& mSong;
    Mix& mMix;
    double mEighth;
    uint32_t mSeed = 1;
    // Rendered notes and hits by instrument, pitch, length and variant: the
    // parts repeat, so most notes are rendered once (a few variants keep the
    // noise of plucks, breath and drums from repeating exactly).
    std::map<std::tuple<int, long, long, uint32_t>, Samples> mNotes{};

    const Samples& Rendered(Instrument ins, double freq, double hold)
    {
        const bool noisy = ins == Instrument::Pluck || ins == Instrument::Flute;
        const uint32_t variant = noisy ? ++mSeed % 2 : 0;
        const auto key = std::make_tuple(int(ins), std::lround(freq * 100), std::lround(hold * 1000), variant);
        auto it = mNotes.find(key);
        if (it == mNotes.end())
            it = mNotes.emplace(key, RenderNote(ins, freq, hold, variant + 1)).first;
        return it->second;
    }

    const Samples& Hit(char kind)
    {
        const uint32_t variant = ++mSeed % 4;
        const auto key = std::make_tuple(-int(kind), 0L, 0L, variant);
        auto it = mNotes.find(key);
        if (it == mNotes.end())
            it = mNotes.emplace(key, RenderDrum(kind, variant * 7919 + 1)).first;
        return it->second;
    }

    void Melody(double start, const std::vector<Note>& notes, const Texture& x)
    {
        double at = start;
        for (const Note& n : notes) {
            if (!n.mRest) {
                const double freq = NoteFreq(mSong.mTonic + x.mLift + DegreeSemis(n.mDegree));
                const double accent = std::fmod(at - start, 2 * mEighth) < 1e-6 ? 1.0 : 0.85;
                const double hold = n.mEighths * mEighth * 0.92;
                mMix.Add(at, Rendered(x.mLead, freq, hold), kLeadLevel * accent, x.mLeadPan, kLeadSend);
                // At the peak the tune is doubled an octave up, on the other side.
                if (x.mStrength >= 4)
                    mMix.Add(at, Rendered(x.mLead, 2 * freq, hold), 0.4 * kLeadLevel * accent, -x.mLeadPan, kLeadSend);
            }
            at += n.mEighths * mEighth;
        }
    }

    // The chord's hits of the texture's pattern that start within `eighths` of the bar.
    void Chord(double start, int degree, const Texture& x, int eighths = 8)
    {
        static const std::vector<std::pair<int, int>> kWhole = {{0, 8}}, kHalf = {{0, 4}, {4, 4}},
            kOff = {{1, 1}, {3, 1}, {5, 1}, {7, 1}}, kPulse = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}},
            kCharleston = {{0, 3}, {3, 5}};
        // Soft, the band only holds the chords.
        const std::string& p = x.mStrength <= 1 ? std::string("whole") : x.mPattern;
        const auto& hits = p == "half" ? kHalf : p == "offbeat" ? kOff : p == "pulse" ? kPulse : p == "charleston" ? kCharleston : kWhole;
        for (const auto& [eighth, length] : hits)
            if (eighth < eighths)
                for (int k = 0; k < 3; ++k)
                    ChordNote(start + eighth * mEighth, degree + 2 * k, k, std::min(length, eighths - eighth) * mEighth * 0.9,
                              x, p == "whole" ? 0.16 : 0.13);
    }

    void ChordNote(double at, int degree, int voice, double hold, const Texture& x, double level)
    {
        const int note = Voice(mSong.mTonic + x.mLift, DegreeSemis(degree), mSong.mTonic - 7);
        mMix.Add(at, Rendered(x.mComp, NoteFreq(note), hold), level, mSong.mCompPan + 0.35 * (voice - 1),
                 kCompSend);
    }

    void Bass(double start, int degree, const Texture& x, int eighths = 8)
    {
        struct Step { int mEighth, mDegree, mLength; };
        static const std::vector<Step> kHalf = {{0, 0, 4}, {4, 4, 4}}, kEighths = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 4, 1}, {7, 0, 1}},
            kWalk = {{0, 0, 2}, {2, 2, 2}, {4, 4, 2}, {6, 5, 2}}, kOffbeat = {{0, 0, 3}, {3, 0, 1}, {4, 4, 2}, {6, 7, 2}};
        const std::string& p = mSong.mBassPattern;
        const auto& steps = p == "eighths" ? kEighths : p == "walk" ? kWalk : p == "offbeat" ? kOffbeat : kHalf;
        for (const Step& s : steps)
            if (s.mEighth < eighths)
                BassNote(start + s.mEighth * mEighth, degree + s.mDegree, std::min(s.mLength, eighths - s.mEighth) * mEighth * 0.85, x);
    }

    void BassNote(double at, int degree, double hold, const Texture& x)
    {
        const int note = Voice(mSong.mTonic + x.mLift, DegreeSemis(degree), mSong.mTonic - 26);
        mMix.Add(at, Rendered(mSong.mBass, NoteFreq(note), hold), kBassLevel, 0.0, 0.0);
    }

    // One bar of the style; `light` keeps only the kick's downbeat and the
    // hats (the intro), `fill` rolls the snare into the next bar.
    void Drums(double start, int style, bool light = false, bool fill = false)
    {
        // Per style: kick, snare, hat, shaker, rim over sixteen sixteenths.
        static const char* kStyles[7][5] = {
            {"x.......x.......", "................", "................", "..x...x...x...x.", "................"},
            {"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "................", "................"},
            {"x.......x.....x.", "....x.......x...", "x..xx..xx..xx..x", "................", "................"},
            {"x.......x.......", "................", "................", "xxxxxxxxxxxxxxxx", "....x.......x..."},
            {"....x.......x...", "................", "..x...x...x...x.", "................", "....x.......x..."},
            {"x...x...x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx", "................", "................"},
            {"x.........x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "................", "................"},
        };
        static const char kKinds[5] = {'k', 'n', 'h', 's', 'r'};
        static const double kLevels[5] = {0.55, 0.3, 0.1, 0.08, 0.15}, kPans[5] = {0, 0.1, 0.5, -0.5, -0.3};
        style = std::clamp(style, 0, 6);
        for (int d = 0; d < 5; ++d)
            for (int i = 0; i < 16; ++i) {
                const bool rolled = fill && d == 1 && i >= 12;
                const bool kept = !light || d == 2 || d == 3 || (d == 0 && i == 0);
                if ((kStyles[style][d][i] == 'x' && kept) || rolled)
                    mMix.Add(start + i * mEighth / 2, Hit(kKinds[d]),
                             kLevels[d] * (i % 4 == 0 ? 1.0 : 0.8) * (light ? 0.7 : 1.0), kPans[d], d == 0 ? 0.0 : kDrumSend);
            }
    }

    // The ending: a cadence bar (IV, then V, the melody falling to the
    // leading note) and the tonic chord struck together by everyone and
    // held under a pad, ringing out over a few seconds.
    void Ending(double start, const Texture& x)
    {
        std::vector<Note> cadence;
        std::string why;
        (void)ParseBar("6:2 4:2 2:2 7:2", cadence, why);
        Melody(start, cadence, x);
        Chord(start, 4, x, 4);
        Chord(start + 4 * mEighth, 5, x, 4);
        Bass(start, 4, x, 4);
        Bass(start + 4 * mEighth, 5, x, 4);
        Drums(start, x.mDrums, false, true);
        const double last = start + 8 * mEighth;
        const auto ring = [&](Instrument ins, int note, double level, double pan, double send) {
            mMix.Add(last, RingingOut(Rendered(ins, NoteFreq(note), kRingHold), kRingFrom, kRingTau), level, pan, send);
        };
        const int tonic = mSong.mTonic + x.mLift;
        ring(x.mLead, tonic + 12, kLeadLevel, x.mLeadPan, kLeadSend);
        for (int k = 0; k < 3; ++k) {
            const int note = Voice(tonic, DegreeSemis(1 + 2 * k), mSong.mTonic - 7);
            ring(x.mComp, note, 0.16, mSong.mCompPan + 0.35 * (k - 1), kCompSend);
            ring(Instrument::Pad, note, 0.12, 0.35 * (k - 1), kCompSend);
        }
        ring(mSong.mBass, Voice(tonic, 0, mSong.mTonic - 26), kBassLevel, 0.0, 0.0);
        mMix.Add(last, Hit('k'), 0.55, 0.0, 0.0);
        mMix.Add(last, Hit('c'), 0.2, 0.3, kDrumSend);
    }

    // The last chord: held this long, falling from kRingFrom on by kRingTau.
    static constexpr double kRingHold = 4.6, kRingFrom = 0.25, kRingTau = 1.0;
};

size_t SectionBars(const SongSpec& song, char section)
{
    switch (section) {
    case 'I':
        return size_t(song.mIntroBars);
    case 'A':
    case 'a':
        return song.mChordsA.size();
    case 'B':
    case 'b':
        return song.mChordsB.size();
    case 'E':
        return 2;
    default:
        return 0;
    }
}

// A gentle limiter for the rare peak: the level below `knee` is untouched.
void SoftLimit(std::vector<float>& samples)
{
    constexpr float kKnee = 0.5f, kRoom = 0.25f;
    for (float& v : samples) {
        const float a = std::fabs(v);
        if (a > kKnee)
            v = std::copysign(kKnee + kRoom * std::tanh((a - kKnee) / kRoom), v);
    }
}

// The form's letters, checked: false with the reason.
bool CheckForm(const SongSpec& song, std::string& why)
{
    if (song.mForm.find_first_not_of("IABab+E") != std::string::npos) {
        why = "the form '" + song.mForm + "' holds a letter other than I, A, B, a, b, + and E";
        return false;
    }
    if (song.mIntroBars < 1 || size_t(song.mIntroBars) > song.mChordsA.size()) {
        why = "the intro's bars are not among A's chords";
        return false;
    }
    const size_t letters = song.mForm.size() - size_t(std::count(song.mForm.begin(), song.mForm.end(), '+'));
    if (!song.mDynamics.empty() &&
        (song.mDynamics.size() != letters || song.mDynamics.find_first_not_of("1234") != std::string::npos)) {
        why = "the dynamics '" + song.mDynamics + "' are not one digit 1..4 for each of the form's " +
              std::to_string(letters) + " sections";
        return false;
    }
    return true;
}

} // namespace

const char* InstrumentName(Instrument instrument)
{
    static const char* kNames[] = {"piano", "electric piano", "marimba", "bell", "plucked string", "organ", "pad",
                                   "strings", "square lead", "saw lead", "flute", "bass", "synth bass"};
    return kNames[int(instrument)];
}

std::string DescribeSong(const SongSpec& song)
{
    char text[600];
    std::snprintf(text, sizeof text,
                  "%-8s %-13s %3.0f BPM  form %-8s dynamics %-7s %s, melody at %.1f s%s%s; lead %s (pan %+.2f), then %s "
                  "(pan %+.2f); chords %s %s, then %s %s (centre %+.2f, voices 0.35 apart); bass %s %s (centre); "
                  "drums style %d, then %d (kick centre, hats %+.2f, shaker %+.2f)",
                  song.mName.c_str(), song.mKey.c_str(), song.mBpm, song.mForm.c_str(),
                  song.mDynamics.empty() ? "3" : song.mDynamics.c_str(),
                  song.mLoops ? "a seamless loop" : ("intro " + std::to_string(song.mIntroBars) + " bars").c_str(),
                  MelodyEntry(song), song.mLift ? ", key change +" : "", song.mLift ? std::to_string(song.mLift).c_str() : "",
                  InstrumentName(song.mLead), song.mLeadPan, InstrumentName(song.mLead2), song.mLead2Pan,
                  InstrumentName(song.mComp), song.mCompPattern.c_str(), InstrumentName(song.mComp2),
                  song.mCompPattern2.c_str(), song.mCompPan, InstrumentName(song.mBass), song.mBassPattern.c_str(),
                  song.mDrums, song.mDrums2, 0.5, -0.5);
    return text;
}

double MelodyEntry(const SongSpec& song)
{
    size_t bars = 0;
    for (char section : song.mForm) {
        if (section == 'A' || section == 'B' || section == 'a' || section == 'b')
            break;
        bars += SectionBars(song, section);
    }
    return double(bars) * 4 * 60.0 / song.mBpm;
}

bool RenderSong(const SongSpec& song, std::vector<float>& stereo, std::string& error)
{
    std::vector<Note> melodyA, melodyB;
    if (!CheckForm(song, error) || !ParseMelody(song.mMelodyA, song.mChordsA.size(), melodyA, error) ||
        !ParseMelody(song.mMelodyB, song.mChordsB.size(), melodyB, error)) {
        error = song.mName + ": " + error;
        return false;
    }
    const double bar = 4 * 60.0 / song.mBpm;
    size_t bars = 0;
    for (char section : song.mForm)
        bars += SectionBars(song, section);
    // A song played once ends on its last bar's downbeat and the chord ringing out after it.
    constexpr double kTail = 5.2;
    const bool ends = song.mForm.find('E') != std::string::npos;
    Mix mix;
    mix.mWraps = song.mLoops;
    mix.mLeft.assign(size_t((ends ? double(bars - 1) * bar + kTail : double(bars) * bar) * kSongRate), 0.0f);
    mix.mRight = mix.mSend = mix.mLeft;
    Writer w{song, mix, bar / 8};
    const Texture first{song.mLead, song.mComp, song.mCompPattern, song.mDrums, song.mLeadPan, 0};
    const Texture second{song.mLead2, song.mComp2, song.mCompPattern2, song.mDrums2, song.mLead2Pan, 0};
    int lift = 0;
    double at = 0;
    size_t index = 0; // the section's place among the letters that have a strength
    for (char section : song.mForm) {
        Texture x = section == 'a' || section == 'b' ? second : first;
        x.mLift = lift;
        if (section != '+') {
            x.mStrength = song.mDynamics.empty() ? 3 : song.mDynamics[index++] - '0';
            mix.mGain = StrengthGain(x.mStrength);
        }
        if (x.mStrength >= 4 && section != '+')
            mix.Add(at, w.Hit('c'), 0.2, 0.3, kDrumSend);
        if (section == '+')
            lift += song.mLift;
        else if (section == 'E')
            w.Ending(at, x);
        else {
            const std::vector<int>& chords = section == 'B' || section == 'b' ? song.mChordsB : song.mChordsA;
            if (section != 'I')
                w.Melody(at, section == 'B' || section == 'b' ? melodyB : melodyA, x);
            for (size_t k = 0; k < SectionBars(song, section); ++k) {
                w.Chord(at + double(k) * bar, chords[k], x);
                w.Bass(at + double(k) * bar, chords[k], x);
                w.Drums(at + double(k) * bar, x.mDrums, section == 'I' || x.mStrength <= 2);
            }
        }
        at += double(SectionBars(song, section)) * bar;
    }
    AddReverb(mix);
    stereo.resize(mix.mLeft.size() * 2);
    for (size_t i = 0; i < mix.mLeft.size(); ++i)
        stereo[2 * i] = mix.mLeft[i], stereo[2 * i + 1] = mix.mRight[i];
    RemoveDc(stereo);
    NormaliseLoudness(stereo, 2, kMusicRate, kSongLoudnessDb, 6.0); // the limiter takes the peaks
    SoftLimit(stereo);
    if (ends)
        FadeEnds(stereo, 2, 0, int(0.6 * kSongRate));
    return true;
}

} // namespace AudioGen

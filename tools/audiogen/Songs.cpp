#include "Songs.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Synth.h"

namespace AudioGen {

namespace {

// The music's sample rate as a double, for the formulas below.
constexpr double kSongRate = kMusicRate;
constexpr int kScale[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr double kSongPeak = 0.7; // about -3 dBFS, room for the encoder's overshoot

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

// The level of a struck note held for `hold` seconds: decays while held, then releases.
double StruckLevel(double t, double hold, double tau, double release)
{
    const double held = Perc(std::min(t, hold), 0.004, tau);
    return t <= hold ? held : held * std::max(0.0, 1.0 - (t - hold) / release);
}

void Pluck(Samples& out, double freq, uint32_t seed)
{
    const size_t period = std::max<size_t>(2, size_t(kSongRate / freq));
    Samples line(period);
    Noise noise(seed);
    for (float& v : line)
        v = noise.Next();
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
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSongRate, p = freq * t;
        const double vib = 1 + 0.005 * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, t * 3);
        double v = 0;
        switch (ins) {
        case Instrument::Piano:
            for (int k = 1; k <= 6; ++k)
                v += FastSin(p * k * (1 + 0.0004 * k * k)) / std::pow(k, 1.3) * StruckLevel(t, hold, 1.1 / (1 + 0.5 * k), 0.12);
            break;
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
            v = Adsr(t, 0.12, 0.2, 0.85, tail, hold) * Harmonics(p * vib, 8, false);
            v = filter.Process(float(v));
            break;
        case Instrument::Square:
            v = Adsr(t, 0.01, 0.1, 0.7, tail, hold) * Harmonics(freq * vib * t, 7, true);
            break;
        case Instrument::Saw:
            v = filter.Process(float(Adsr(t, 0.01, 0.1, 0.75, tail, hold) * Harmonics(freq * vib * t, 10, false)));
            break;
        case Instrument::Flute:
            v = Adsr(t, 0.05, 0.1, 0.85, tail, hold) * (FastSin(freq * vib * t) + 0.15 * FastSin(2 * freq * vib * t) + 0.04 * breath.Next());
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

// Percussion, one hit.
Samples RenderDrum(char kind, uint32_t seed)
{
    Samples s(size_t(0.3 * kSongRate), 0.0f);
    Noise noise(seed);
    Biquad hp(Biquad::Type::HighPass, kSongRate, kind == 'h' ? 7000 : 1500, 0.7);
    Biquad bp(Biquad::Type::BandPass, kSongRate, kind == 's' ? 4500 : 1800, 2.0);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSongRate;
        switch (kind) {
        case 'k':
            phase += (50 + 100 * std::exp(-t * 30)) / kSongRate;
            s[i] = float(Perc(t, 0.002, 0.12) * FastSin(phase));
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
        default:
            s[i] = float(Perc(t, 0.0005, 0.012) * bp.Process(noise.Next()) * 3);
            break;
        }
    }
    return s;
}

// The stereo loop being written: notes past the end wrap to the start.
struct Loop {
    std::vector<float> mLeft, mRight;

    void Add(double start, const Samples& note, double level, double pan)
    {
        const size_t n = mLeft.size(), at = size_t(start * kSongRate);
        const float l = float(level * std::cos((pan + 1) * kPi / 4)), r = float(level * std::sin((pan + 1) * kPi / 4));
        for (size_t i = 0; i < note.size(); ++i) {
            mLeft[(at + i) % n] += l * note[i];
            mRight[(at + i) % n] += r * note[i];
        }
    }
};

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

struct Writer {
    const SongSpec& mSong;
    Loop& mLoop;
    double mEighth;
    uint32_t mSeed = 1;

    void Melody(double start, const std::vector<Note>& notes)
    {
        double at = start;
        for (const Note& n : notes) {
            if (!n.mRest) {
                const double freq = NoteFreq(mSong.mTonic + DegreeSemis(n.mDegree));
                const double accent = std::fmod(at - start, 2 * mEighth) < 1e-6 ? 1.0 : 0.85;
                mLoop.Add(at, RenderNote(mSong.mLead, freq, n.mEighths * mEighth * 0.92, ++mSeed), 0.42 * accent, 0.1);
            }
            at += n.mEighths * mEighth;
        }
    }

    void Chord(double start, int degree)
    {
        static const std::vector<std::pair<int, int>> kWhole = {{0, 8}}, kHalf = {{0, 4}, {4, 4}},
            kOff = {{1, 1}, {3, 1}, {5, 1}, {7, 1}}, kPulse = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}},
            kCharleston = {{0, 3}, {3, 5}};
        const std::string& p = mSong.mCompPattern;
        const auto& hits = p == "half" ? kHalf : p == "offbeat" ? kOff : p == "pulse" ? kPulse : p == "charleston" ? kCharleston : kWhole;
        for (const auto& [eighth, length] : hits)
            for (int k = 0; k < 3; ++k) {
                const int note = Voice(mSong.mTonic, DegreeSemis(degree + 2 * k), mSong.mTonic - 7);
                mLoop.Add(start + eighth * mEighth, RenderNote(mSong.mComp, NoteFreq(note), length * mEighth * 0.9, ++mSeed),
                          p == "whole" ? 0.16 : 0.13, -0.3 + 0.1 * k);
            }
    }

    void Bass(double start, int degree)
    {
        struct Step { int mEighth, mDegree, mLength; };
        static const std::vector<Step> kHalf = {{0, 0, 4}, {4, 4, 4}}, kEighths = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 4, 1}, {7, 0, 1}},
            kWalk = {{0, 0, 2}, {2, 2, 2}, {4, 4, 2}, {6, 5, 2}}, kOffbeat = {{0, 0, 3}, {3, 0, 1}, {4, 4, 2}, {6, 7, 2}};
        const std::string& p = mSong.mBassPattern;
        const auto& steps = p == "eighths" ? kEighths : p == "walk" ? kWalk : p == "offbeat" ? kOffbeat : kHalf;
        for (const Step& s : steps) {
            const int note = Voice(mSong.mTonic, DegreeSemis(degree + s.mDegree), mSong.mTonic - 26);
            mLoop.Add(start + s.mEighth * mEighth, RenderNote(mSong.mBass, NoteFreq(note), s.mLength * mEighth * 0.85, ++mSeed), 0.5, 0.0);
        }
    }

    void Drums(double start)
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
        static const double kLevels[5] = {0.55, 0.3, 0.1, 0.08, 0.15}, kPans[5] = {0, 0.05, 0.35, -0.35, -0.1};
        const int style = std::clamp(mSong.mDrums, 0, 6);
        for (int d = 0; d < 5; ++d)
            for (int i = 0; i < 16; ++i)
                if (kStyles[style][d][i] == 'x')
                    mLoop.Add(start + i * mEighth / 2, RenderDrum(kKinds[d], ++mSeed), kLevels[d] * (i % 4 == 0 ? 1.0 : 0.8), kPans[d]);
    }
};

// The loop point: the tails of the last bar wrap into the first, so the
// music runs on unbroken; the few milliseconds on either side of the join
// dip to silence, hidden under the downbeat, so that the lossy coder's
// edges cannot leave an audible jump there.
void SealLoop(std::vector<float>& stereo)
{
    const size_t frames = stereo.size() / 2, in = size_t(0.004 * kSongRate), out = size_t(0.012 * kSongRate);
    for (size_t i = 0; i < in && i < frames; ++i)
        for (size_t c = 0; c < 2; ++c)
            stereo[2 * i + c] *= float(i) / float(in);
    for (size_t i = 0; i < out && i < frames; ++i)
        for (size_t c = 0; c < 2; ++c)
            stereo[2 * (frames - 1 - i) + c] *= float(i) / float(out);
}

} // namespace

const char* InstrumentName(Instrument instrument)
{
    static const char* kNames[] = {"piano", "electric piano", "marimba", "bell", "plucked string", "organ", "pad",
                                   "strings", "square lead", "saw lead", "flute", "bass", "synth bass"};
    return kNames[int(instrument)];
}

bool RenderSong(const SongSpec& song, std::vector<float>& stereo, std::string& error)
{
    std::vector<Note> melodyA, melodyB;
    if (!ParseMelody(song.mMelodyA, song.mChordsA.size(), melodyA, error) ||
        !ParseMelody(song.mMelodyB, song.mChordsB.size(), melodyB, error)) {
        error = song.mName + ": " + error;
        return false;
    }
    const double bar = 4 * 60.0 / song.mBpm;
    size_t bars = 0;
    for (char section : song.mForm)
        bars += section == 'B' ? song.mChordsB.size() : song.mChordsA.size();
    Loop loop;
    loop.mLeft.assign(size_t(double(bars) * bar * kSongRate), 0.0f);
    loop.mRight = loop.mLeft;
    Writer w{song, loop, bar / 8};
    double at = 0;
    for (char section : song.mForm) {
        const std::vector<int>& chords = section == 'B' ? song.mChordsB : song.mChordsA;
        if (section != 'I')
            w.Melody(at, section == 'B' ? melodyB : melodyA);
        for (int degree : chords) {
            w.Chord(at, degree);
            w.Bass(at, degree);
            w.Drums(at);
            at += bar;
        }
    }
    stereo.resize(loop.mLeft.size() * 2);
    for (size_t i = 0; i < loop.mLeft.size(); ++i)
        stereo[2 * i] = loop.mLeft[i], stereo[2 * i + 1] = loop.mRight[i];
    RemoveDc(stereo);
    SealLoop(stereo);
    Normalise(stereo, kSongPeak);
    return true;
}

} // namespace AudioGen

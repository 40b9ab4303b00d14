#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Params.h"

namespace AudioGen {

namespace {

constexpr double R = kSoundRate;
using Kind = std::function<Samples(Params&)>;

// Sounds are short: lengths are kept to 10 ms .. 10 s whatever the recipe says.
Samples Blank(double seconds) { return Samples(size_t(std::clamp(seconds, 0.01, 10.0) * R), 0.0f); }

double T(size_t i) { return double(i) / R; }

// Adds a sine whose frequency follows f(t), with level a(t).
void AddSweep(Samples& s, double start, const std::function<double(double)>& f,
              const std::function<double(double)>& a, double phase0 = 0)
{
    double phase = phase0;
    for (size_t i = size_t(std::max(0.0, start) * R); i < s.size(); ++i) {
        const double t = T(i) - start;
        phase += f(t) / R;
        s[i] += float(a(t) * std::sin(2 * kPi * phase));
    }
}

// A struck bell: inharmonic partials with their own decays.
void AddBell(Samples& s, double start, double freq, double tau, double level)
{
    static const double kRatios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static const double kLevels[] = {1.0, 0.5, 0.35, 0.2, 0.12};
    for (int k = 0; k < 5; ++k)
        AddSweep(s, start, [&](double) { return freq * kRatios[k]; },
                 [&](double t) { return level * kLevels[k] * Perc(t, 0.002, tau / (1 + k * 0.7)); });
}

// How long a held sound takes to let go: the fall from 10 to 40 dB below
// its level takes a third of it, a tenth of a second, which the ear hears as
// an ending; a fall within 50 ms after half a second held is heard as a cut.
constexpr double kLetGo = 0.35;

// A sound too short to take that long lets go over its second half.
double LetGo(double len) { return std::min(kLetGo, len / 2); }

// How long a ringing brass note takes to die away once let go.
constexpr double kBrassRing = 0.9;

// The level of a brass note: a plain release, or, when it rings, a fall by
// 30 dB in the first half second that eases into silence.
double BrassLevel(double t, double hold, bool rings)
{
    if (!rings || t <= hold)
        return Adsr(t, 0.03, 0.1, 0.75, 0.12, hold);
    const double after = t - hold;
    return Adsr(hold, 0.03, 0.1, 0.75, 0.12, hold) * std::exp(-after / 0.13) *
           (0.5 + 0.5 * std::cos(kPi * std::min(1.0, after / kBrassRing)));
}

// A brass-like note: FM with the index following the envelope. Its 1:1
// modulation has a partial at 0 Hz: whoever adds brass removes it (HighPass).
void AddBrass(Samples& s, double start, double freq, double hold, double level, bool rings = false)
{
    double phase = 0, mod = 0;
    for (size_t i = size_t(start * R); i < s.size(); ++i) {
        const double t = T(i) - start;
        const double env = BrassLevel(t, hold, rings);
        if (t > hold + (rings ? kBrassRing : 0.12))
            break;
        mod += freq / R;
        phase += freq * (1 + 0.004 * std::sin(2 * kPi * 5.5 * t)) / R;
        s[i] += float(level * env * std::sin(2 * kPi * phase + 2.5 * env * std::sin(2 * kPi * mod)));
    }
}

// Noise through a band-pass whose centre follows f(t), level a(t).
void AddNoiseBand(Samples& s, uint32_t seed, double q, const std::function<double(double)>& f,
                  const std::function<double(double)>& a, double start = 0)
{
    Noise noise(seed);
    Biquad band(Biquad::Type::BandPass, R, f(0), q);
    for (size_t i = size_t(start * R); i < s.size(); ++i) {
        const double t = T(i) - start;
        if ((i & 15) == 0)
            band.Set(f(t), q);
        s[i] += float(a(t)) * band.Process(noise.Next());
    }
}

// Takes out what lies below `corner` Hz (a 0 Hz partial would hold the ending
// at an offset until the last fade cuts it).
void HighPass(Samples& s, double corner)
{
    Biquad filter(Biquad::Type::HighPass, R, corner, 0.707);
    for (float& v : s)
        v = filter.Process(v);
}

Samples Click(Params& p)
{
    Samples s = Blank(p.Len(0.04));
    const double f = p.Num("freq", 1800, 20, 20000);
    AddSweep(s, 0, [&](double t) { return f * (1 - 2 * t); }, [&](double t) { return Perc(t, 0.0008, 0.006); });
    AddNoiseBand(s, 7, 2.0, [&](double) { return f * 1.5; }, [](double t) { return 0.6 * Perc(t, 0.0005, 0.003); });
    return s;
}

Samples Pop(Params& p)
{
    Samples s = Blank(p.Len(0.12));
    const double f = p.Num("freq", 600, 20, 20000);
    AddSweep(s, 0, [&](double t) { return f * (0.6 + 6 * t); }, [](double t) { return Perc(t, 0.002, 0.03); });
    return s;
}

Samples Boing(Params& p)
{
    const double len = p.Len(0.7), f = p.Num("freq", 220, 20, 20000);
    Samples s = Blank(len);
    AddSweep(s, 0, [&](double t) { return f * (1.6 - 0.6 * std::exp(-t * 8)) * (1 + 0.12 * std::sin(2 * kPi * 11 * t) * std::exp(-t * 3)); },
             [&](double t) { return Perc(t, 0.004, len / 3); });
    // The spring's twang: overtones that die before the note.
    for (int k = 2; k <= 4; ++k)
        AddSweep(s, 0, [&](double t) { return (k + 0.01 * k) * f * (1.6 - 0.6 * std::exp(-t * 8)); },
                 [&](double t) { return 0.6 / k * Perc(t, 0.004, len / (2 + 2 * k)); });
    return s;
}

Samples Zap(Params& p)
{
    const double len = p.Len(0.25), f = p.Num("freq", 1500, 20, 20000), drop = p.Num("drop", 4, 0, 50);
    Samples s = Blank(len);
    double phase = 0, mod = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i), freq = f * std::exp(-drop * t / len);
        mod += freq * 0.5 / R;
        phase += freq / R;
        s[i] = float(Perc(t, 0.002, len / 2.5) * std::sin(2 * kPi * phase + 3 * std::sin(2 * kPi * mod)));
    }
    // A deep drop ends on a few hertz: an offset, not a tone, until the last fade cuts it.
    HighPass(s, 40);
    return s;
}

// A rising chirp with a quick decay: a bubble bursting or a gulp of air in a thick liquid.
void AddBubble(Samples& s, double start, double freq, double rise, double tau, double level)
{
    AddSweep(s, start, [=](double t) { return freq * (1 + rise * t); }, [=](double t) { return level * Perc(t, 0.001, tau); });
}

Samples Pour(Params& p)
{
    const double len = p.Len(1.2), f = p.Num("freq", 400, 20, 20000), fizz = p.Num("fizz", 0, 0, 10);
    const double glug = p.Num("glug", 0, 0, 20);
    Samples s = Blank(len);
    // The stream, and the resonance of the filling cup that rises as it fills
    // (steady when looping).
    const double rise = p.Looping() ? 0.0 : 1.0;
    auto level = [&](double t) { return Adsr(t, 0.05, 0.1, 0.8, LetGo(len), len - LetGo(len)); };
    AddNoiseBand(s, 11, 6.0, [&](double t) { return f * (1 + rise * t / len) * (1 + 0.08 * std::sin(2 * kPi * 9 * t)); },
                 [&](double t) { return 3.0 * level(t); });
    AddNoiseBand(s, 12, 0.7, [](double) { return 2500; }, [&](double t) { return 0.35 * level(t); });
    Noise n(23);
    // Fizz: a fast crowd of small bubbles breaking at the top of a soda.
    for (double at = 0.02; fizz > 0 && at < len - 0.2; at += (0.3 + 1.4 * n.Unit()) / (fizz * 40))
        AddBubble(s, at, 1200 + 2800 * n.Unit(), 25, 0.006, 0.35 * level(at) * (0.4 + 0.6 * n.Unit()));
    // Glugs: the slow, deep gulps of a thick liquid.
    for (double at = 0.05; glug > 0 && at < len - 0.2; at += (0.7 + 0.6 * n.Unit()) / glug)
        AddBubble(s, at, f * (0.9 + 0.3 * n.Unit()), 3, 0.05, 1.2 * level(at));
    return s;
}

// One struck note's partials: frequency ratio, level, and decay as a share of the note's.
struct Partial {
    double mRatio, mLevel, mDecay;
};

// How a struck note sounds: its partials, attack, tremolo and a knock of the striker.
struct Timbre {
    std::vector<Partial> mPartials;
    double mAttack = 0.002, mTremolo = 0, mKnock = 0;
};

// The "done" dings: each machine its own struck instrument, not only its own pitch.
const std::map<std::string, Timbre>& Timbres()
{
    static const std::map<std::string, Timbre> timbres = {
        {"bell", {{{1, 1, 1}, {2, 0.5, 0.59}, {2.76, 0.35, 0.42}, {4.07, 0.2, 0.32}, {5.4, 0.12, 0.26}}}},
        {"glass", {{{1, 1, 1.4}, {2.32, 0.6, 0.7}, {4.25, 0.45, 0.4}, {6.63, 0.3, 0.25}}, 0.001}},
        {"wood", {{{1, 1, 0.5}, {3.0, 0.6, 0.15}, {6.0, 0.35, 0.06}}, 0.001, 0, 0.5}},
        {"vibes", {{{1, 1, 1.6}, {4.0, 0.6, 0.5}, {10.0, 0.2, 0.15}}, 0.003, 0.35}},
        {"musicbox", {{{1, 1, 1}, {2.0, 0.1, 0.6}, {7.1, 0.6, 0.3}, {11.3, 0.3, 0.15}}, 0.001, 0, 0.3}},
        {"triangle", {{{1, 0.5, 2}, {2.76, 0.45, 1.8}, {3.01, 0.4, 1.6}, {5.4, 0.35, 1.4}, {5.7, 0.3, 1.2}, {8.9, 0.2, 1}}, 0.001}},
        {"steel", {{{1, 1, 0.9}, {2, 0.6, 0.7}, {3, 0.35, 0.5}, {4.02, 0.2, 0.35}}, 0.004, 0, 0.15}},
        {"kalimba", {{{1, 1, 0.8}, {5.8, 0.7, 0.4}, {12.4, 0.4, 0.2}}, 0.001, 0, 0.6}},
    };
    return timbres;
}

void AddStruck(Samples& s, double start, double freq, double tau, const Timbre& timbre)
{
    for (const Partial& k : timbre.mPartials)
        AddSweep(s, start, [&](double t) { return freq * k.mRatio * (1 + 0.004 * std::exp(-t * 60)); }, [&](double t) {
            return k.mLevel * Perc(t, timbre.mAttack, tau * k.mDecay) * (1 - timbre.mTremolo * (0.5 - 0.5 * std::cos(2 * kPi * 6 * t)));
        });
    if (timbre.mKnock > 0)
        AddNoiseBand(s, uint32_t(freq), 2, [&](double) { return freq * 3; },
                     [&](double t) { return timbre.mKnock * 2 * Perc(t, 0.0005, 0.004); }, start);
}

Samples Ding(Params& p)
{
    Samples s = Blank(p.Len(0.7));
    std::vector<std::string> names;
    for (const auto& [name, timbre] : Timbres())
        names.push_back(name);
    const Timbre& timbre = Timbres().at(p.Choice("timbre", "bell", names));
    AddStruck(s, 0, NoteFreq(p.Num("note", 84, 0, 127)), p.Num("decay", 0.25, 0.01, 5), timbre);
    // A long-ringing instrument is still sounding at the end: it is damped, not cut.
    const size_t damp = std::min(s.size(), size_t(kLetGo * R));
    for (size_t i = 0; i < damp; ++i)
        s[s.size() - damp + i] *= float(0.5 + 0.5 * std::cos(kPi * double(i) / double(damp)));
    return s;
}

Samples Chime(Params& p)
{
    const std::vector<double> notes = p.List("notes", {79, 84}, 0, 127);
    const double step = p.Num("step", 0.15, 0.01, 5), decay = p.Num("decay", 0.3, 0.01, 5);
    Samples s = Blank(step * double(notes.size()) + 4 * decay);
    for (size_t k = 0; k < notes.size(); ++k)
        AddBell(s, step * double(k), NoteFreq(notes[k]), decay, 1.0);
    return s;
}

Samples Sparkle(Params& p)
{
    const std::vector<double> notes = p.List("notes", {72, 76, 79, 84}, 0, 127);
    const double step = p.Num("step", 0.07, 0.01, 5);
    Samples s = Blank(step * double(notes.size()) + 0.6);
    for (size_t k = 0; k < notes.size(); ++k) {
        const double f = NoteFreq(notes[k]);
        AddSweep(s, step * double(k), [&](double) { return f; }, [](double t) { return 0.6 * Perc(t, 0.003, 0.15); });
        AddSweep(s, step * double(k), [&](double) { return f * 3.01; }, [](double t) { return 0.2 * Perc(t, 0.003, 0.06); });
    }
    AddNoiseBand(s, 5, 3, [](double) { return 7000; }, [&](double t) { return 0.4 * Perc(t, 0.2, 0.2); });
    return s;
}

Samples Fanfare(Params& p)
{
    const std::vector<double> notes = p.List("notes", {67, 72, 76, 79}, 0, 127);
    const std::vector<double> beats = p.List("beats", {1, 1, 1, 3}, 0.05, 16);
    const double beat = 60.0 / p.Num("tempo", 160, 20, 400), bells = p.Num("bells", 0, 0, 8);
    double at = 0;
    for (size_t k = 0; k < notes.size(); ++k)
        at += beat * (k < beats.size() ? beats[k] : 1.0);
    // The last note rings and its bell rings longer: the jingle rings out.
    Samples s = Blank(at + kBrassRing + 0.1);
    at = 0;
    for (size_t k = 0; k < notes.size(); ++k) {
        const bool last = k + 1 == notes.size();
        const double hold = beat * (k < beats.size() ? beats[k] : 1.0) * 0.9;
        AddBrass(s, at, NoteFreq(notes[k]), hold, 0.6, last);
        AddBrass(s, at, NoteFreq(notes[k] - 12), hold, 0.35, last);
        if (bells > 0)
            AddBell(s, at, NoteFreq(notes[k] + 12), last ? 0.6 : 0.3, 0.25 * bells);
        at += hold / 0.9;
    }
    HighPass(s, 40);
    return s;
}

Samples Sting(Params& p)
{
    const std::vector<double> notes = p.List("notes", {67, 66, 65, 64}, 0, 127);
    const double step = p.Num("step", 0.35, 0.01, 5);
    // The last note is held twice as long and dies away as slowly as a brass note rings.
    Samples s = Blank(step * double(notes.size()) + step + kBrassRing + 0.05);
    for (size_t k = 0; k < notes.size(); ++k) {
        const double f = NoteFreq(notes[k]);
        const bool last = k + 1 == notes.size();
        const double hold = last ? step * 2 : step * 0.85;
        double phase = 0;
        for (size_t i = size_t(step * double(k) * R); i < s.size(); ++i) {
            const double t = T(i) - step * double(k);
            const double wah = last ? 1 + 0.02 * std::sin(2 * kPi * 6 * t) : 1.0;
            phase += f * wah / R;
            s[i] += float(0.5 * Adsr(t, 0.02, 0.05, 0.8, last ? kBrassRing : 0.1, hold) * SoftSaw(phase, 8));
        }
    }
    Biquad lp(Biquad::Type::LowPass, R, 1800, 0.8);
    for (float& v : s)
        v = lp.Process(v);
    return s;
}

Samples Register(Params& p)
{
    const double bells = p.Num("bells", 1, 0, 8);
    Samples s = Blank(0.45 + 0.25 * bells);
    // The drawer's mechanical clicks, then the "ching".
    for (int k = 0; k < 3; ++k)
        AddNoiseBand(s, 31 + k, 3, [&](double) { return 2500.0 + 700 * k; },
                     [](double t) { return 1.5 * Perc(t, 0.0005, 0.006); }, 0.03 * k);
    for (int b = 0; b < int(bells); ++b) {
        AddBell(s, 0.1 + 0.12 * b, 2637 + 300 * b, 0.18, 0.8);
        AddBell(s, 0.1 + 0.12 * b, 3520 + 300 * b, 0.12, 0.5);
    }
    return s;
}

Samples Coin(Params& p)
{
    const std::vector<double> notes = p.List("notes", {88, 95}, 0, 127);
    const double repeat = p.Num("repeat", 1, 1, 16);
    Samples s = Blank(0.1 * double(notes.size()) * repeat + 0.4);
    double at = 0;
    for (int r = 0; r < int(repeat); ++r)
        for (double n : notes) {
            const double f = NoteFreq(n);
            AddSweep(s, at, [&](double) { return f; }, [](double t) { return 0.5 * Perc(t, 0.001, 0.12); });
            AddSweep(s, at, [&](double) { return f * 2; }, [](double t) { return 0.2 * Perc(t, 0.001, 0.05); });
            at += 0.08;
        }
    return s;
}

Samples Rattle(Params& p)
{
    const double len = p.Len(0.8), rate = p.Num("rate", 60, 0.5, 200), f = p.Num("freq", 3000, 20, 20000);
    Samples s = Blank(len);
    Noise n(41);
    // The hiss of the stream of grains, under the pieces that strike loudest.
    AddNoiseBand(s, 43, 2, [&](double) { return f * 0.5; }, [&](double t) { return 0.3 * Adsr(t, 0.1, 0.1, 1, LetGo(len), len - LetGo(len)); });
    for (double at = 0; at < len - 0.05; at += 1.0 / rate * (0.5 + n.Unit())) {
        const double pitch = f * (0.6 + 0.8 * n.Unit()), level = 0.3 + 0.7 * n.Unit();
        AddNoiseBand(s, uint32_t(at * 1000) + 1, 8, [&](double) { return pitch; },
                     [&](double t) { return 3 * level * Perc(t, 0.0005, 0.004) * Adsr(at, 0.1, 0.1, 1, LetGo(len), len - LetGo(len)); }, at);
    }
    return s;
}

Samples Squirt(Params& p)
{
    const double len = p.Len(0.5), f = p.Num("freq", 600, 20, 20000);
    Samples s = Blank(len);
    AddNoiseBand(s, 13, 4, [&](double t) { return f * (1 + 0.5 * std::sin(2 * kPi * 3 * t / len)); },
                 [&](double t) { return 2.5 * Adsr(t, 0.02, 0.1, 0.7, LetGo(len), len - LetGo(len)) * (0.7 + 0.3 * std::sin(2 * kPi * 23 * t)); });
    AddSweep(s, 0, [&](double t) { return f * 0.3 * (1 + t); }, [&](double t) { return 0.1 * Adsr(t, 0.02, 0.1, 0.7, LetGo(len), len - LetGo(len)); });
    return s;
}

Samples Blender(Params& p)
{
    const double len = p.Len(1.5), f = p.Num("freq", 90, 20, 20000), slurps = p.Num("slurp", 0, 0, 10);
    Samples s = Blank(len);
    auto level = [&](double t) { return Adsr(t, 0.1, 0.1, 0.9, LetGo(len), len - LetGo(len)); };
    double phase = 0;
    // The motor heard through the jug: its low fundamental thinned out.
    Biquad jug(Biquad::Type::HighPass, R, 3 * f, 0.7);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i), spin = f * (1 + 0.5 * std::min(1.0, t * 4)) * (1 + 0.03 * std::sin(2 * kPi * 4 * t));
        phase += spin / R;
        s[i] = float(0.5 * level(t)) * jug.Process(float(SoftSquare(phase, 9)));
    }
    AddNoiseBand(s, 17, 1.5, [](double) { return 1500; }, [&](double t) { return 0.8 * level(t); });
    // A thick shake being drawn up: formants that slide down, over deep gulps.
    for (double at = 0.1; slurps > 0 && at < len - 0.3; at += 1 / slurps) {
        AddNoiseBand(s, uint32_t(at * 1000) + 19, 6, [](double t) { return 1400 * std::exp(-t * 6); },
                     [](double t) { return 4 * Adsr(t, 0.03, 0.05, 0.8, 0.08, 0.15); }, at);
        AddBubble(s, at + 0.1, 320, 2, 0.06, 0.8);
    }
    return s;
}

Samples Motor(Params& p)
{
    const double len = p.Len(1.5), f = p.Num("freq", 60, 20, 20000);
    Samples s = Blank(len);
    auto level = [&](double t) { return Adsr(t, 0.15, 0.1, 0.9, 0.2, len - 0.2); };
    // The motor's hum, under its gears' whine (what a small speaker plays of it).
    AddSweep(s, 0, [&](double) { return f; }, [&](double t) { return 0.08 * level(t); });
    AddSweep(s, 0, [&](double) { return 2 * f; }, [&](double t) { return 0.06 * level(t); });
    AddSweep(s, 0, [&](double) { return 7.5 * f; }, [&](double t) { return 0.12 * level(t) * (1 + 0.3 * std::sin(2 * kPi * 8 * t)); });
    // The belt running over its rollers: a soft rush, and a clack per link.
    AddNoiseBand(s, 2, 1.2, [](double) { return 1400; }, [&](double t) { return 0.25 * level(t); });
    for (double at = 0.05; at < len - 0.1; at += 0.125)
        AddNoiseBand(s, uint32_t(at * 977) + 3, 5, [](double) { return 900; },
                     [&](double t) { return 2.5 * level(at) * Perc(t, 0.001, 0.008); }, at);
    return s;
}

Samples Buzz(Params& p)
{
    const double len = p.Len(0.35), f = p.Num("freq", 120, 20, 20000), pulses = p.Num("pulses", 2, 1, 16);
    Samples s = Blank(len);
    const double piece = len / pulses;
    double phase = 0;
    // The low tone itself goes (small speakers do not play it): its harmonics
    // carry the buzz, and the ear still hears its pitch in them.
    Biquad low(Biquad::Type::HighPass, R, 2.5 * f, 0.54), lower(Biquad::Type::HighPass, R, 2.5 * f, 1.31);
    // Saturated first, shaped after: a clipped tone cut by its envelope would click.
    for (size_t i = 0; i < s.size(); ++i) {
        const double local = std::fmod(T(i), piece);
        phase += f / R;
        const float tone = lower.Process(low.Process(float(std::tanh(4 * std::sin(2 * kPi * phase)))));
        s[i] = float(0.6 * tone * Adsr(local, 0.004, 0.02, 0.8, 0.03, piece * 0.65));
    }
    return s;
}

Samples Crunch(Params& p)
{
    const double len = p.Len(0.5), bites = p.Num("bites", 3, 1, 16);
    Samples s = Blank(len);
    Noise n(53);
    for (int b = 0; b < int(bites); ++b) {
        const double at = len * b / bites;
        // The jaw's thump, then the crumbs.
        AddSweep(s, at, [](double t) { return 140 * (1 + 2 * std::exp(-t * 50)); }, [](double t) { return 0.8 * Perc(t, 0.002, 0.03); });
        for (int k = 0; k < 12; ++k) {
            const double dt = at + 0.06 * n.Unit(), pitch = 600 + 2000 * n.Unit();
            AddNoiseBand(s, uint32_t(b * 100 + k + 1), 3, [&](double) { return pitch; },
                         [](double t) { return 2.0 * Perc(t, 0.0005, 0.007); }, dt);
        }
    }
    return s;
}

// A voiced vowel: a buzzy source through two formant band-passes.
void AddVoice(Samples& s, double start, double len, const std::function<double(double)>& pitch, double f1, double f2)
{
    Samples v = Blank(len);
    const double release = LetGo(len);
    double phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        phase += pitch(T(i)) / R;
        v[i] = float(SoftSaw(phase, 20) * Adsr(T(i), 0.03, 0.05, 0.9, release, len - release));
    }
    Biquad a(Biquad::Type::BandPass, R, f1, 5), b(Biquad::Type::BandPass, R, f2, 6);
    for (size_t i = 0; i < v.size() && i + size_t(start * R) < s.size(); ++i)
        s[i + size_t(start * R)] += 2.0f * a.Process(v[i]) + 1.2f * b.Process(v[i]);
}

Samples Grumble(Params& p)
{
    const double len = p.Len(0.6), f = p.Num("freq", 140, 20, 20000);
    Samples s = Blank(len);
    AddVoice(s, 0, len, [&](double t) { return f * (1.1 - 0.3 * t / len) * (1 + 0.05 * std::sin(2 * kPi * 7 * t)); },
             p.Num("f1", 500, 20, 10000), p.Num("f2", 1000, 20, 10000));
    return s;
}

Samples Voice(Params& p)
{
    const double len = p.Len(0.5), f = p.Num("freq", 180, 20, 20000), rise = p.Num("rise", 0.3, -0.9, 4);
    Samples s = Blank(len);
    AddVoice(s, 0, len, [&](double t) { return f * (1 + rise * std::sin(kPi * t / len)); }, p.Num("f1", 700, 20, 10000), p.Num("f2", 1200, 20, 10000));
    return s;
}

Samples Sweep(Params& p)
{
    const double len = p.Len(0.6), from = p.Num("from", 300, 20, 20000), to = p.Num("to", 1200, 20, 20000);
    Samples s = Blank(len);
    AddSweep(s, 0, [&](double t) { return from * std::pow(to / from, t / len) * (1 + 0.03 * std::sin(2 * kPi * 18 * t)); },
             [&](double t) { return Adsr(t, 0.02, 0.1, 0.8, LetGo(len), len - LetGo(len)); });
    AddSweep(s, 0, [&](double t) { return 1.5 * from * std::pow(to / from, t / len); },
             [&](double t) { return 0.3 * Adsr(t, 0.02, 0.1, 0.8, LetGo(len), len - LetGo(len)); });
    return s;
}

Samples Beep(Params& p)
{
    const double f = p.Num("freq", 1000, 20, 20000), len = p.Len(0.1), pulses = p.Num("pulses", 1, 1, 16);
    Samples s = Blank(len * pulses * 1.6);
    for (int k = 0; k < int(pulses); ++k) {
        double phase = 0;
        const double at = len * 1.6 * k;
        for (size_t i = size_t(at * R); i < s.size(); ++i) {
            const double t = T(i) - at;
            phase += f / R;
            s[i] += float(0.5 * Adsr(t, 0.003, 0.01, 0.8, 0.01, len) * SoftSquare(phase, 5));
        }
    }
    return s;
}

Samples Whoosh(Params& p)
{
    const double len = p.Len(0.5), from = p.Num("from", 400, 20, 20000), to = p.Num("to", 2000, 20, 20000);
    const double q = p.Num("q", 2.5, 0.3, 20), thud = p.Num("thud", 0, 0, 2);
    // air: a swell of wind; jet: a thruster's whine over it; blade: a blade whirling through the air.
    const std::string texture = p.Choice("texture", "air", {"air", "jet", "blade"});
    Samples s = Blank(len + (thud > 0 ? 0.3 : 0));
    auto centre = [&](double t) { return from * std::pow(to / from, std::min(t, len) / len); };
    auto swell = [&](double t) { return t < len ? std::sin(kPi * t / len) : 0.0; };
    const double chop = texture == "blade" ? 0.7 : 0.0;
    AddNoiseBand(s, uint32_t(from + to), texture == "jet" ? q * 0.5 : q, centre, [&](double t) {
        return 2.5 * swell(t) * swell(t) * (1 - chop * (0.5 - 0.5 * std::cos(2 * kPi * 28 * t)));
    });
    if (texture == "jet")
        AddSweep(s, 0, [&](double t) { return 0.5 * centre(t); }, [&](double t) { return 0.5 * swell(t); });
    // Something big landing at the end of the swing.
    if (thud > 0)
        AddSweep(s, len * 0.8, [](double t) { return 70 * (1 + 1.5 * std::exp(-t * 40)); }, [&](double t) { return thud * Perc(t, 0.002, 0.08); });
    return s;
}

Samples Slide(Params& p)
{
    const double len = p.Len(0.5), from = p.Num("from", 72, 0, 127), to = p.Num("to", 60, 0, 127);
    Samples s = Blank(len);
    AddSweep(s, 0, [&](double t) { return NoteFreq(from + (to - from) * t / len); },
             [&](double t) { return Adsr(t, 0.01, 0.05, 0.8, LetGo(len), len - LetGo(len)); });
    AddSweep(s, 0, [&](double t) { return 2 * NoteFreq(from + (to - from) * t / len); },
             [&](double t) { return 0.25 * Adsr(t, 0.01, 0.05, 0.8, LetGo(len), len - LetGo(len)); });
    return s;
}

Samples Spray(Params& p)
{
    // A can's nozzle: a narrow hiss that falls as the can empties.
    const double len = p.Len(0.8), f = p.Num("freq", 1800, 20, 20000);
    Samples s = Blank(len);
    AddNoiseBand(s, 61, 2.5, [&](double t) { return f * (1.2 - 0.4 * t / len); },
                 [&](double t) { return 2.5 * Adsr(t, 0.03, 0.1, 0.6, LetGo(len), len - LetGo(len)) * (0.8 + 0.2 * std::sin(2 * kPi * 13 * t)); });
    return s;
}

Samples Clunk(Params& p)
{
    const double f = p.Num("freq", 150, 20, 20000), len = p.Len(0.3);
    Samples s = Blank(len);
    AddSweep(s, 0, [&](double t) { return f * (1 + 2 * std::exp(-t * 60)); }, [&](double t) { return Perc(t, 0.001, len / 5); });
    AddNoiseBand(s, 71, 2, [&](double) { return f * 8; }, [](double t) { return 1.2 * Perc(t, 0.0005, 0.01); });
    return s;
}

Samples Tick(Params& p)
{
    const double len = p.Len(1.0), rate = p.Num("rate", 6, 0.5, 200);
    Samples s = Blank(len);
    for (int k = 0; k < int(len * rate); ++k) {
        const double f = k % 2 ? 3200 : 2600;
        AddNoiseBand(s, uint32_t(k + 5), 12, [&](double) { return f; }, [](double t) { return 4 * Perc(t, 0.0005, 0.004); }, k / rate);
    }
    // The clockwork's faint whirr between the ticks.
    AddNoiseBand(s, 4, 3, [](double) { return 1800; }, [&](double t) { return 0.15 * (1 + 0.3 * std::sin(2 * kPi * rate * t)); });
    return s;
}

Samples Bubble(Params& p)
{
    const double len = p.Len(1.5), rate = p.Num("rate", 8, 0.5, 200), f = p.Num("freq", 300, 20, 20000);
    Samples s = Blank(len);
    Noise n(uint32_t(f + rate));
    // Steady when looping; played once, the pot lets go of its simmer and its bubbles.
    const bool once = !p.Looping();
    auto level = [&](double t) { return once ? Adsr(t, 0.05, 0.1, 1, LetGo(len), len - LetGo(len)) : 1.0; };
    for (double at = 0.02; at < len - 0.1; at += 1.0 / rate * (0.4 + 1.2 * n.Unit())) {
        const double base = f * (0.7 + 0.8 * n.Unit()), gain = 0.5 * level(at);
        AddSweep(s, at, [&](double t) { return base * (1 + 12 * t); }, [&](double t) { return gain * Perc(t, 0.002, 0.025); });
    }
    AddNoiseBand(s, 3, 1, [&](double) { return f * 2; }, [&](double t) { return 0.15 * level(t); });
    return s;
}

Samples Sizzle(Params& p)
{
    const double len = p.Len(1.0), f = p.Num("freq", 2500, 20, 20000);
    Samples s = Blank(len);
    Noise n(83), crackle(89);
    Biquad hp(Biquad::Type::HighPass, R, f, 0.7);
    for (size_t i = 0; i < s.size(); ++i) {
        const double env = Adsr(T(i), 0.05, 0.2, 0.5, 0.3, len - 0.3);
        const float pop = crackle.Unit() < 0.01f ? 3.0f * crackle.Next() : 0.0f;
        s[i] = float(env) * hp.Process(0.6f * n.Next() + pop);
    }
    return s;
}

Samples Creak(Params& p)
{
    const double len = p.Len(0.5), f = p.Num("freq", 300, 20, 20000);
    Samples s = Blank(len);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        phase += f * (1 + 0.4 * t / len + 0.1 * std::sin(2 * kPi * 7 * t)) / R;
        // Stick-slip: short bursts at the pitch rate.
        const double frac = phase - std::floor(phase);
        s[i] = float(Adsr(t, 0.03, 0.05, 0.8, LetGo(len), len - LetGo(len)) * std::exp(-frac * 3) * std::sin(2 * kPi * frac * 5));
    }
    // The bursts are all of one sign: what they hold of 0 Hz goes.
    HighPass(s, 40);
    return s;
}

Samples Bark(Params& p)
{
    const double f = p.Num("freq", 260, 20, 20000), barks = p.Num("barks", 2, 1, 16);
    Samples s = Blank(0.25 * barks + 0.1);
    for (int b = 0; b < int(barks); ++b) {
        AddVoice(s, 0.25 * b, 0.16, [&](double t) { return f * (1.3 - 2.5 * t); }, 800, 1600);
        AddNoiseBand(s, uint32_t(b + 9), 1.5, [](double) { return 1200; }, [](double t) { return 0.6 * Perc(t, 0.005, 0.04); }, 0.25 * b);
    }
    return s;
}

Samples Freeze(Params& p)
{
    const double len = p.Len(1.0);
    Samples s = Blank(len + 0.3);
    Noise n(97);
    for (int k = 0; k < 16; ++k)
        AddBell(s, len * k / 16.0, 2000 + 4000 * n.Unit(), 0.12, 0.3);
    AddNoiseBand(s, 101, 4, [&](double t) { return 6000 - 3000 * t / len; }, [&](double t) { return 0.8 * Adsr(t, 0.1, 0.2, 0.5, 0.3, len - 0.3); });
    return s;
}

Samples Swish(Params& p)
{
    const double len = p.Len(0.3);
    Samples s = Blank(len);
    AddNoiseBand(s, 113, 0.8, [&](double t) { return 1500 + 2500 * t / len; }, [&](double t) { return 1.5 * std::sin(kPi * t / len) * (0.6 + 0.4 * std::sin(2 * kPi * 30 * t)); });
    return s;
}

Samples Airplane(Params& p)
{
    const double len = p.Len(2.0), f = p.Num("freq", 110, 20, 20000);
    Samples s = Blank(len);
    // Played once it flies past (Doppler drop, swelling and fading); looping,
    // it is the steady drone of an engine overhead.
    const bool pass = !p.Looping();
    auto doppler = [&](double t) { return pass ? 1 + 0.08 * std::tanh(6 * (len / 2 - t) / len) : 1.0; };
    auto level = [&](double t) { return pass ? std::exp(-std::pow((t - len / 2) / (len / 3), 2)) : 1.0; };
    auto throb = [&](double t) { return level(t) * (0.8 + 0.2 * std::sin(2 * kPi * 4 * t)); };
    AddSweep(s, 0, [&](double t) { return f * doppler(t); }, [&](double t) { return 0.4 * throb(t); });
    AddSweep(s, 0, [&](double t) { return 2 * f * doppler(t); }, [&](double t) { return 0.3 * throb(t); });
    AddSweep(s, 0, [&](double t) { return 3 * f * doppler(t); }, [&](double t) { return 0.2 * level(t); });
    AddNoiseBand(s, 127, 1, [&](double t) { return 800 * doppler(t); }, [&](double t) { return 0.8 * level(t); });
    return s;
}

Samples Blip(Params& p)
{
    const double len = p.Len(0.08), from = p.Num("from", 600, 20, 20000), to = p.Num("to", 1000, 20, 20000);
    Samples s = Blank(len);
    AddSweep(s, 0, [&](double t) { return from + (to - from) * t / len; }, [&](double t) { return Adsr(t, 0.002, 0.01, 0.7, 0.02, len - 0.02); });
    return s;
}

Samples Slurp(Params& p)
{
    const double len = p.Len(0.6);
    Samples s = Blank(len);
    AddNoiseBand(s, 131, 7, [&](double t) { return 1500 * std::exp(-2 * t / len) * (1 + 0.2 * std::sin(2 * kPi * 17 * t)); },
                 [&](double t) { return 3 * Adsr(t, 0.04, 0.1, 0.8, 0.15, len - 0.15); });
    return s;
}

const std::map<std::string, Kind>& Kinds()
{
    static const std::map<std::string, Kind> kinds = {
        {"airplane", Airplane}, {"bark", Bark},     {"beep", Beep},       {"blender", Blender}, {"blip", Blip},
        {"boing", Boing},       {"bubble", Bubble}, {"buzz", Buzz},       {"chime", Chime},     {"click", Click},
        {"clunk", Clunk},       {"coin", Coin},     {"creak", Creak},     {"crunch", Crunch},   {"ding", Ding},
        {"fanfare", Fanfare},   {"freeze", Freeze}, {"grumble", Grumble}, {"motor", Motor},     {"pop", Pop},
        {"pour", Pour},         {"rattle", Rattle}, {"register", Register}, {"sizzle", Sizzle}, {"slide", Slide},
        {"slurp", Slurp},       {"sparkle", Sparkle}, {"spray", Spray},   {"squirt", Squirt},   {"sting", Sting},
        {"sweep", Sweep},       {"swish", Swish},   {"tick", Tick},       {"voice", Voice},     {"whoosh", Whoosh},
        {"zap", Zap},
    };
    return kinds;
}

} // namespace

std::vector<std::string> SoundKinds()
{
    std::vector<std::string> names;
    for (const auto& [name, kind] : Kinds())
        names.push_back(name);
    return names;
}

bool RenderSound(const std::map<std::string, std::string>& words, Samples& out, std::string& error)
{
    Params p(words);
    const std::string kind = p.Str("synth", "");
    (void)p.Str("match", ""); // read by the data checker: pairs meant to sound alike
    const bool loop = p.Num("loop", 0, 0, 1) > 0, alert = p.Num("alert", 0, 0, 1) > 0;
    const double loudness = alert ? kAlertLoudnessDb : kSoundLoudnessDb + p.Num("loud", 0, -6, 0);
    const auto it = Kinds().find(kind);
    if (it == Kinds().end()) {
        error = kind.empty() ? "the recipe does not start with synth=<kind>" : "unknown synth kind '" + kind + "'";
        return false;
    }
    if (loop)
        p.SetLoopPad(kLoopPad);
    Samples s = it->second(p);
    if (!p.Error().empty() || !p.Unused().empty()) {
        error = !p.Error().empty() ? p.Error() : "unknown parameter(s) for synth=" + kind + ": " + p.Unused();
        return false;
    }
    if (loop && p.LoopLength() <= 0) {
        error = "synth=" + kind + " has no len, so it cannot loop";
        return false;
    }
    if (loop)
        FinishLoop(s, size_t(kLoopPad * R), size_t(p.LoopLength() * R), kSoundRate, loudness);
    else
        Finish(s, kSoundRate, loudness);
    out = std::move(s);
    return true;
}

} // namespace AudioGen

#pragma once
// The game's music: each song is written as note sequences (a melody over a
// chord progression, a bass pattern, a comping pattern and a drum pattern)
// and rendered as a seamless stereo loop.

#include <string>
#include <vector>

namespace AudioGen {

constexpr int kMusicRate = 44100;

// The instruments the composer plays.
enum class Instrument { Piano, EPiano, Marimba, Bell, Pluck, Organ, Pad, Strings, Square, Saw, Flute, Bass, SynthBass };

// One song's composer inputs.
struct SongSpec {
    std::string mName;            // file name without extension, e.g. "music1"
    std::string mKey;             // key name, for the notes
    int mTonic = 60;              // MIDI note of the melody's tonic
    double mBpm = 120;            // beats per minute, four beats a bar
    std::vector<int> mChordsA;    // chord degree per bar of section A (major scale, 1..7)
    std::vector<int> mChordsB;    // the same for section B
    std::string mMelodyA;         // "degree:eighths" words, bars split by '|'; "r" rests
    std::string mMelodyB;
    std::string mForm;            // sections in order: I (intro: A's chords, no melody), A, B
    Instrument mLead = Instrument::Piano, mComp = Instrument::Piano, mBass = Instrument::Bass;
    std::string mCompPattern;     // whole, half, offbeat, pulse, charleston
    std::string mBassPattern;     // half, eighths, walk, offbeat
    int mDrums = 0;               // drum style 0..6
};

// The songs the game loads: "loading" and "music1".."music6".
[[nodiscard]] const std::vector<SongSpec>& Songs();
// The song of that name, or null.
[[nodiscard]] const SongSpec* FindSong(const std::string& name);
// A readable name of an instrument.
[[nodiscard]] const char* InstrumentName(Instrument instrument);
// Renders the loop as interleaved stereo; false with the reason for a
// malformed melody (a bar that is not eight eighths long, a bad word).
[[nodiscard]] bool RenderSong(const SongSpec& song, std::vector<float>& stereo, std::string& error);

} // namespace AudioGen

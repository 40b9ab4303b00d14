#pragma once
// The game's music: each song is written as note sequences (a melody over a
// chord progression, a bass pattern, a comping pattern and a drum pattern)
// in sections, from an intro to an ending, and rendered in stereo; the
// loading screen's song is a seamless loop.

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
    // The sections in order: I the intro (A's first mIntroBars chords, the
    // band without the melody), A and B (melody and full band), a and b (the
    // same in the second texture), '+' lifts what follows by mLift semitones
    // (a key change), E the ending (a cadence, IV V | I, and the tonic chord
    // held by the whole band, ringing out over a few seconds to silence).
    std::string mForm;
    // How strongly each section is played: one digit per letter of mForm
    // ('+' has none), empty for 3 throughout. 1 soft (the band held back:
    // chords held, drums reduced to the hats and the kick's downbeat), 2
    // gentle (the texture's own comping over the reduced drums), 3 full, 4
    // the peak (full, the lead doubled an octave up, a crash on the first
    // beat). Each step is a few decibels louder than the one before.
    std::string mDynamics;
    int mIntroBars = 2;
    int mLift = 0;
    bool mLoops = false;          // played looping (the loading screen): no intro, no ending
    Instrument mLead = Instrument::Piano, mComp = Instrument::Piano, mBass = Instrument::Bass;
    std::string mCompPattern;     // whole, half, offbeat, pulse, charleston
    std::string mBassPattern;     // half, eighths, walk, offbeat
    int mDrums = 0;               // drum style 0..6
    // The second texture (sections a and b): another lead, comping and drum style.
    Instrument mLead2 = Instrument::Flute, mComp2 = Instrument::Strings;
    std::string mCompPattern2 = "whole";
    int mDrums2 = 0;
    // Places in the stereo field, -1 (left) .. 1 (right): the leads, and the
    // centre the chord's notes spread around. Bass and kick stay in the middle.
    double mLeadPan = 0.3, mLead2Pan = -0.4, mCompPan = -0.3;
};

// The songs the game loads: "loading" and "music1".."music6".
[[nodiscard]] const std::vector<SongSpec>& Songs();
// The song of that name, or null.
[[nodiscard]] const SongSpec* FindSong(const std::string& name);
// A readable name of an instrument.
[[nodiscard]] const char* InstrumentName(Instrument instrument);
// The song's composer inputs in one line: key, tempo, sections, instruments and pans.
[[nodiscard]] std::string DescribeSong(const SongSpec& song);
// Seconds from the start to the melody's first section.
[[nodiscard]] double MelodyEntry(const SongSpec& song);
// Loudness of every song (A-weighted RMS over the active part, dB(A)).
constexpr double kSongLoudnessDb = -20.0;
// Renders the song as interleaved stereo; false with the reason for a
// malformed melody (a bar that is not eight eighths long, a bad word) or form.
[[nodiscard]] bool RenderSong(const SongSpec& song, std::vector<float>& stereo, std::string& error);

} // namespace AudioGen

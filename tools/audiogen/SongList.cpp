// The composer's inputs for every song: key, tempo, progression, melody,
// form, instruments, patterns and places in the stereo field. Melody words
// are "scale degree:eighths".
#include "Songs.h"

namespace AudioGen {

// The table is built on the first call and then shared by every caller, so references and pointers
// into it stay good until the program's static objects are destroyed. Being a const function-local
// static, it is set up once even if threads race to the first call, and it can't be changed
// afterwards. The fields are named initialisers, which C++ requires in the order SongSpec declares
// them: a new field has to be slotted in at its declared place in each entry, not just appended.
const std::vector<SongSpec>& Songs()
{
    using I = Instrument;
    // Parts that must agree when a song is edited: each melody has eight bars split by "|", one
    // for each chord of its section, and each bar adds up to 8 eighths, as in "5:3 4:1 3:2 1:2"
    // (3+1+2+2). A word with r in place of a degree takes up its time too. mDynamics has one digit
    // for each letter of mForm, while "+" takes none: "IABa+bE" has six letters and goes with
    // "123144". The "+" appears just in the songs whose mLift is not 0. mTonic is the key's note
    // in MIDI numbering, so F major has 65 and A major 69.
    static const std::vector<SongSpec> songs = {
        {.mName = "loading", .mKey = "C major", .mTonic = 72, .mBpm = 110,
         .mChordsA = {1, 6, 4, 5, 1, 6, 2, 5}, .mChordsB = {4, 5, 3, 6, 2, 5, 1, 1},
         .mMelodyA = "5:2 3:2 1:2 3:2 | 6:3 5:1 3:4 | 4:2 6:2 8:2 6:2 | 5:6 r:2 | 3:2 5:2 8:3 7:1 | 6:2 5:2 3:2 1:2 | 2:2 4:2 6:2 4:2 | 5:4 7:2 9:2",
         .mMelodyB = "8:2 6:2 4:2 6:2 | 7:2 5:2 2:2 5:2 | 3:3 5:1 7:4 | 6:6 r:2 | 4:2 6:2 9:2 8:2 | 7:3 6:1 5:4 | 3:2 5:2 8:4 | 8:4 7:2 6:2",
         .mForm = "AB", .mDynamics = "33", .mIntroBars = 2, .mLift = 0, .mLoops = true,
         .mLead = I::Marimba, .mComp = I::Pad, .mBass = I::Bass, .mCompPattern = "whole", .mBassPattern = "half", .mDrums = 0,
         .mLead2 = I::Marimba, .mComp2 = I::Pad, .mCompPattern2 = "whole", .mDrums2 = 0,
         .mLeadPan = 0.35, .mLead2Pan = 0.35, .mCompPan = -0.35},
        {.mName = "music1", .mKey = "F major", .mTonic = 65, .mBpm = 124,
         .mChordsA = {1, 5, 6, 4, 1, 5, 4, 5}, .mChordsB = {6, 4, 1, 5, 6, 4, 2, 5},
         .mMelodyA = "1:1 3:1 5:2 5:1 6:1 5:2 | 7:1 5:1 2:2 5:4 | 6:1 8:1 6:1 5:1 3:2 1:2 | 4:2 6:2 8:4 | 8:1 7:1 5:2 3:1 5:1 8:2 | 9:2 7:2 5:4 | 6:1 5:1 4:2 6:1 8:1 6:2 | 5:6 r:2",
         .mMelodyB = "3:2 6:2 8:2 6:2 | 4:2 6:1 8:1 6:4 | 5:1 3:1 1:2 3:1 5:1 8:2 | 7:4 5:2 7:2 | 8:2 10:2 8:2 6:2 | 6:1 8:1 6:1 4:1 6:4 | 2:2 4:2 6:2 9:2 | 7:4 5:2 r:2",
         .mForm = "IABa+bE", .mDynamics = "123144", .mIntroBars = 2, .mLift = 1, .mLoops = false,
         .mLead = I::Square, .mComp = I::Piano, .mBass = I::SynthBass, .mCompPattern = "offbeat", .mBassPattern = "eighths", .mDrums = 1,
         .mLead2 = I::Flute, .mComp2 = I::Strings, .mCompPattern2 = "whole", .mDrums2 = 6,
         .mLeadPan = 0.35, .mLead2Pan = -0.4, .mCompPan = -0.3},
        {.mName = "music2", .mKey = "G major", .mTonic = 67, .mBpm = 132,
         .mChordsA = {1, 4, 1, 5, 1, 4, 5, 1}, .mChordsB = {4, 4, 1, 1, 2, 5, 1, 5},
         .mMelodyA = "5:3 4:1 3:2 1:2 | 4:2 6:2 8:2 6:2 | 5:2 3:2 5:2 8:2 | 7:6 r:2 | 8:3 7:1 6:2 5:2 | 6:2 4:2 6:2 8:2 | 7:2 5:2 2:2 7:2 | 8:6 r:2",
         .mMelodyB = "8:2 10:2 11:4 | 10:2 8:2 6:4 | 5:2 8:2 10:4 | 8:6 r:2 | 6:2 9:2 8:2 6:2 | 5:2 7:2 9:4 | 8:2 5:2 3:2 1:2 | 2:2 5:2 7:4",
         .mForm = "IABaE", .mDynamics = "12413", .mIntroBars = 4, .mLift = 0, .mLoops = false,
         .mLead = I::Marimba, .mComp = I::Organ, .mBass = I::Bass, .mCompPattern = "charleston", .mBassPattern = "walk", .mDrums = 2,
         .mLead2 = I::Flute, .mComp2 = I::Piano, .mCompPattern2 = "offbeat", .mDrums2 = 5,
         .mLeadPan = -0.45, .mLead2Pan = 0.45, .mCompPan = 0.4},
        {.mName = "music3", .mKey = "D major", .mTonic = 62, .mBpm = 104,
         .mChordsA = {1, 3, 4, 1, 6, 2, 5, 5}, .mChordsB = {4, 1, 6, 5, 4, 1, 5, 1},
         .mMelodyA = "3:4 2:2 1:2 | 5:6 3:2 | 6:3 5:1 4:4 | 3:6 r:2 | 1:2 3:2 6:4 | 4:3 5:1 6:4 | 5:8 | 7:4 5:4",
         .mMelodyB = "6:4 8:4 | 8:3 7:1 5:4 | 6:2 5:2 3:4 | 5:6 r:2 | 4:2 6:2 8:4 | 8:3 9:1 10:4 | 9:4 7:4 | 8:6 r:2",
         .mForm = "IAb+aE", .mDynamics = "12144", .mIntroBars = 2, .mLift = 2, .mLoops = false,
         .mLead = I::Flute, .mComp = I::Strings, .mBass = I::Bass, .mCompPattern = "whole", .mBassPattern = "half", .mDrums = 3,
         .mLead2 = I::Bell, .mComp2 = I::Pad, .mCompPattern2 = "whole", .mDrums2 = 4,
         .mLeadPan = 0.3, .mLead2Pan = -0.35, .mCompPan = -0.3},
        {.mName = "music4", .mKey = "B-flat major", .mTonic = 70, .mBpm = 116,
         .mChordsA = {1, 4, 5, 4, 1, 4, 5, 1}, .mChordsB = {6, 5, 4, 5, 6, 5, 4, 5},
         .mMelodyA = "r:1 5:1 5:1 3:1 5:2 8:2 | 8:1 6:1 4:2 6:4 | 7:1 5:1 2:2 5:2 7:2 | 6:4 4:2 r:2 | r:1 3:1 5:1 8:1 10:2 8:2 | 6:2 8:2 6:2 4:2 | 5:2 2:2 7:2 5:2 | 8:6 r:2",
         .mMelodyB = "6:2 8:2 10:2 8:2 | 7:2 5:2 7:4 | 6:1 5:1 4:2 6:4 | 5:6 r:2 | 3:2 6:2 8:2 10:2 | 9:2 7:2 5:4 | 4:2 6:2 8:2 11:2 | 9:6 r:2",
         .mForm = "IABa+AE", .mDynamics = "123144", .mIntroBars = 3, .mLift = 2, .mLoops = false,
         .mLead = I::Bell, .mComp = I::EPiano, .mBass = I::Bass, .mCompPattern = "offbeat", .mBassPattern = "offbeat", .mDrums = 4,
         .mLead2 = I::Flute, .mComp2 = I::Organ, .mCompPattern2 = "whole", .mDrums2 = 3,
         .mLeadPan = -0.3, .mLead2Pan = 0.4, .mCompPan = 0.35},
        {.mName = "music5", .mKey = "A major", .mTonic = 69, .mBpm = 140,
         .mChordsA = {1, 1, 4, 4, 6, 5, 4, 5}, .mChordsB = {4, 5, 6, 6, 4, 5, 1, 1},
         .mMelodyA = "1:2 1:1 3:1 5:2 3:2 | 8:2 7:1 5:1 3:4 | 4:2 4:1 6:1 8:2 6:2 | 9:4 8:4 | 6:2 8:2 10:2 8:2 | 7:2 5:2 9:4 | 8:1 6:1 4:2 6:2 8:2 | 7:6 r:2",
         .mMelodyB = "8:2 8:2 8:1 9:1 10:2 | 9:4 7:4 | 10:2 10:2 10:1 11:1 12:2 | 10:6 r:2 | 11:2 10:2 8:2 6:2 | 7:2 9:2 12:4 | 10:2 8:2 5:2 3:2 | 1:6 r:2",
         .mForm = "IABabE", .mDynamics = "123144", .mIntroBars = 4, .mLift = 0, .mLoops = false,
         .mLead = I::Saw, .mComp = I::Piano, .mBass = I::SynthBass, .mCompPattern = "pulse", .mBassPattern = "eighths", .mDrums = 5,
         .mLead2 = I::Square, .mComp2 = I::Organ, .mCompPattern2 = "charleston", .mDrums2 = 2,
         .mLeadPan = 0.35, .mLead2Pan = -0.4, .mCompPan = -0.3},
        {.mName = "music6", .mKey = "E-flat major", .mTonic = 63, .mBpm = 100,
         .mChordsA = {1, 5, 6, 3, 4, 1, 2, 5}, .mChordsB = {4, 5, 3, 6, 2, 5, 1, 1},
         .mMelodyA = "3:2 2:1 1:1 5:4 | 2:2 3:1 4:1 5:4 | 6:2 5:2 3:2 1:2 | 3:6 r:2 | 4:2 6:2 8:2 6:2 | 5:3 3:1 1:4 | 2:2 4:2 6:2 5:2 | 5:6 r:2",
         .mMelodyB = "6:2 8:2 10:4 | 9:2 7:2 5:4 | 5:2 7:2 10:2 9:2 | 8:6 r:2 | 6:2 9:2 8:2 6:2 | 7:2 9:2 11:4 | 10:4 8:4 | 8:6 r:2",
         .mForm = "IAB+aE", .mDynamics = "13144", .mIntroBars = 2, .mLift = 1, .mLoops = false,
         .mLead = I::Piano, .mComp = I::Pad, .mBass = I::Bass, .mCompPattern = "half", .mBassPattern = "walk", .mDrums = 6,
         .mLead2 = I::Strings, .mComp2 = I::EPiano, .mCompPattern2 = "offbeat", .mDrums2 = 1,
         .mLeadPan = -0.3, .mLead2Pan = 0.35, .mCompPan = 0.3},
    };
    return songs;
}

// Looks a song up by its exact name, case included, so "Music1" finds nothing. The result points
// into the shared table: the caller must not delete it, and may keep it without copying the song.
const SongSpec* FindSong(const std::string& name)
{
    // The loop variable has to be a reference, since the address of a copy would dangle as soon as
    // the loop moved on. A plain walk is enough for seven entries; if two shared a name, the
    // earlier would win and the later could not be reached from here.
    for (const SongSpec& song : Songs())
        if (song.mName == name)
            return &song;
    // An unknown or empty name ends here, because no entry has an empty mName; callers have to
    // test for null before using the result.
    return nullptr;
}

} // namespace AudioGen

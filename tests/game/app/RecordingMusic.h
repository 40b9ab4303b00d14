#pragma once
// A music player for tests that plays nothing and notes what it was asked.

#include "KovaAppFramework/audio/MusicInterface.h"

#include <set>
#include <utility>
#include <vector>

namespace KovaTest {

/// Plays nothing; notes what was asked and reports songs as loaded.
class RecordingMusic : public Kova::MusicInterface {
public:
    void PlayMusic(int song, int offset, bool loop) override { mPlayed.push_back({song, offset, loop}); }
    void StopAllMusic() override { ++mStops; }
    bool IsLoaded(int song) override { return mLoaded.count(song) > 0; }
    bool IsPlaying(int) override { return false; }
    bool TakeMusicEndedFlag() override { return std::exchange(mEnded, false); }

    struct Play {
        int mSong;
        int mOffset;
        bool mLoop;
    };
    std::vector<Play> mPlayed;
    std::set<int> mLoaded;
    int mStops = 0;
    bool mEnded = false;
};

} // namespace KovaTest

#pragma once
// The game's layer over the application's sound manager: sound effects with
// volume, pan and pitch, delayed by game ticks, and kept from stacking when
// the same sound at the same pan starts again within a few updates.

#include <list>
#include <map>
#include <utility>

namespace Kova {

/// One sound to play; copied by value.
struct SoundRequest
{
    /// Ticks to wait; above 0 the request is queued.
    int mDelay = 0;
    /// Fewest application updates between two starts of the same sound at the
    /// same pan; below 1 nothing is suppressed.
    int mMinGap = 1;
    /// -1 (left) .. 1 (right).
    float mPan = 0.0f;
    /// Pitch change in semitones.
    float mPitch = 0.0f;
    /// The sound's id in the application's sound manager; -1 none.
    int mSoundId = -1;
    /// Volume factor.
    float mVolume = 1.0f;
};

/// The board's usual gap: the same sound again within 5 updates is dropped.
constexpr int kSoundGap = 5;

/// Plays sound effects for one owner (the board, a screen).
class SoundMgr
{
public:
    SoundMgr() = default;
    virtual ~SoundMgr() = default;

    /// Starts the request now when its delay is 0 or less, else queues a copy.
    void Play(const SoundRequest& request);
    /// Plays a sound at once, centred, at full volume.
    void PlaySound(int soundId, int minGap);
    /// Plays a sound, centred, at full volume, after `delay` ticks.
    void PlaySoundDelayed(int soundId, int delay, int minGap);
    /// Counts the queued requests down; once per game tick.
    void Update();
    /// How many coming updates start no queued sound.
    [[nodiscard]] int GetIdleUpdates() const;
    /// Drops every queued request.
    void ClearQueue();
    /// Starts a request now unless its gap forbids it.
    void PlayNow(const SoundRequest& request);

    /// Requests waiting for their delay, in order of arrival.
    [[nodiscard]] const std::list<SoundRequest>& GetQueue() const { return mQueue; }

private:
    // Update count of the last start of each (sound id, pan).
    std::map<std::pair<int, float>, int> mLastStart;
    std::list<SoundRequest> mQueue;
};

} // namespace Kova

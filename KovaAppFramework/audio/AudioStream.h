#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KovaAppFramework/audio/AudioFileProcs.h"
#include "KovaAppFramework/audio/OggDecoder.h"

namespace Kova {

// A music stream: an Ogg decoder feeding a ring of stereo 16-bit frames at
// the output rate. One thread fills the ring (the feeder, or the caller of
// `Fill`), the audio thread drains it; the two meet only through the atomic
// read and write counts. Repositioning needs the audio thread kept away (the
// mixer holds the stream's voice while `Reset` runs).
class AudioStream {
public:
    // ringMs: how much decoded audio the ring holds ahead of playback.
    AudioStream(int outFrequency, int ringMs);
    // Opens the stream; the stream owns `user` from then on, also on failure.
    [[nodiscard]] bool Open(const AudioFileProcs& procs, void* user, std::string& error);

    // Decodes until at least `frames` output frames are buffered or the ring
    // is full (frames < 0: until full). Not on the audio thread.
    void Fill(int64_t frames);
    // Decodes about `frames` more output frames (fewer when the ring fills or
    // the stream ends); true when all of them went in, so more may fit.
    [[nodiscard]] bool FillMore(int64_t frames);
    // Milliseconds of decoded audio ahead of playback; -1 once the end is
    // queued (nothing more to decode).
    [[nodiscard]] int64_t MsAhead() const;
    // Drops what is buffered and decodes from a source frame next; the audio
    // thread must not be reading the stream meanwhile.
    void Reset(uint64_t sourceFrame);
    // Loop at the end instead of ending.
    void SetLoop(bool loop) { mLoop.store(loop, std::memory_order_relaxed); }

    // Audio thread: adds up to `frames` buffered frames times `volume` into
    // `mix` (stereo floats); returns the frames taken.
    int MixInto(float* mix, int frames, float volume);
    // Audio thread: nothing buffered and nothing more will come.
    [[nodiscard]] bool Finished() const;

    // Source-format facts: position and length in decoded bytes.
    [[nodiscard]] uint64_t PositionBytes() const;
    [[nodiscard]] uint64_t LengthBytes() const { return mDecoder.TotalFrames() * FrameBytes(); }
    [[nodiscard]] uint64_t BytesToFrame(uint64_t bytes) const { return bytes / FrameBytes(); }
    // Output frames per millisecond, for prebuffer requests.
    [[nodiscard]] int64_t FramesForMs(int ms) const { return int64_t(mOutFrequency) * ms / 1000; }

private:
    [[nodiscard]] uint64_t FrameBytes() const { return uint64_t(mDecoder.Channels()) * 2; }
    [[nodiscard]] uint64_t Buffered() const;
    [[nodiscard]] bool DecodeChunk();
    void Resample(const std::vector<int16_t>& stereo);
    size_t PushPending();

    OggDecoder mDecoder;
    int mOutFrequency;
    std::vector<int16_t> mRing; // stereo frames
    uint64_t mRingFrames;
    std::atomic<uint64_t> mWritten{0};   // frames ever written since the last reset
    std::atomic<uint64_t> mRead{0};      // frames ever read since the last reset
    std::atomic<bool> mAllQueued{false}; // the end is decoded and all of it is in the ring
    std::atomic<bool> mLoop{false};
    uint64_t mBaseFrame = 0; // source frame that ring frame 0 started at

    // Feeder-side state: converted frames not yet in the ring and the
    // resampler's carry between chunks.
    bool mDecodeEnded = false;
    std::vector<int16_t> mPending;
    size_t mPendingUsed = 0;
    int16_t mCarry[2] = {0, 0};
    bool mHaveCarry = false;
    double mFrac = 0.0;
};

} // namespace Kova

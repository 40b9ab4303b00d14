/*
 * Decodes source audio into stereo 16-bit frames at the output rate and passes them from a filling
 * thread to the audio thread. Fill repeats DecodeChunk, which sends its frames through Resample
 * into mPending; PushPending moves them into the ring, and MixInto drains it. mWritten and mRead
 * grow from zero after a Reset and index the ring modulo its size, so their difference is the fill
 * level. Open sizes the ring and must succeed before the first fill.
 */
#include "KovaAppFramework/audio/AudioStream.h"

#include <algorithm>

namespace Kova {
namespace {
constexpr int kDecodeFrames = 2048; // source frames decoded per step
}

// The rate is first cut to whole frames per millisecond: 44100 Hz and 2000 ms give 44 * 2000 =
// 88000 frames. The minimum of 1 keeps the ring's modulo off zero.
AudioStream::AudioStream(int outFrequency, int ringMs)
    : mOutFrequency(outFrequency), mRingFrames(uint64_t(std::max(1, outFrequency / 1000 * std::max(ringMs, 50))))
{
}

bool AudioStream::Open(const AudioFileProcs& procs, void* user, std::string& error)
{
    if (!mDecoder.Open(procs, user, error))
        return false;
    mRing.assign(size_t(mRingFrames) * 2, 0);
    return true;
}

uint64_t AudioStream::Buffered() const
{
    return mWritten.load(std::memory_order_acquire) - mRead.load(std::memory_order_acquire);
}

void AudioStream::Fill(int64_t frames)
{
    uint64_t want = frames < 0 ? mRingFrames : std::min<uint64_t>(uint64_t(frames), mRingFrames);
    for (;;) {
        PushPending();
        bool pending = mPendingUsed < mPending.size();
        // The end is announced only when mPending is empty as well; otherwise Finished could
        // report true while converted frames still wait for room.
        if (mDecodeEnded && !pending)
            mAllQueued.store(true, std::memory_order_release);
        if (pending || Buffered() >= want || mDecodeEnded)
            return;
        if (!DecodeChunk())
            mDecodeEnded = true;
    }
}

bool AudioStream::FillMore(int64_t frames)
{
    const uint64_t before = mWritten.load(std::memory_order_relaxed);
    Fill(int64_t(std::min<uint64_t>(Buffered() + uint64_t(std::max<int64_t>(frames, 1)), mRingFrames)));
    // Counted on mWritten, because the audio thread may drain the ring meanwhile and Buffered
    // would understate what was added.
    const uint64_t added = mWritten.load(std::memory_order_relaxed) - before;
    return added >= uint64_t(frames) && !mAllQueued.load(std::memory_order_relaxed);
}

int64_t AudioStream::MsAhead() const
{
    if (mAllQueued.load(std::memory_order_acquire))
        return -1;
    return int64_t(Buffered()) * 1000 / mOutFrequency;
}

// Decodes one chunk into mPending; false once the stream has ended.
bool AudioStream::DecodeChunk()
{
    const int channels = mDecoder.Channels();
    std::vector<int16_t> decoded(size_t(kDecodeFrames * channels));
    int64_t got = mDecoder.Read(decoded.data(), kDecodeFrames);
    // Only a plain end (0) wraps to the start; a negative result ends even a looping stream.
    if (got == 0 && mLoop.load(std::memory_order_relaxed) && mDecoder.TotalFrames() > 0 && mDecoder.SeekFrame(0))
        got = mDecoder.Read(decoded.data(), kDecodeFrames);
    if (got <= 0)
        return false; // the end, or damaged data, which ends the stream too
    std::vector<int16_t> stereo(size_t(got) * 2);
    for (int64_t i = 0; i < got; ++i) {
        stereo[size_t(i) * 2] = decoded[size_t(i * channels)];
        // For mono both indexes are equal, so the one channel goes to both sides.
        stereo[size_t(i) * 2 + 1] = decoded[size_t(i * channels + channels - 1)];
    }
    Resample(stereo);
    return true;
}

// Linear resampling to the output rate; a copy when the rates agree. The last
// source frame is carried over so that chunks join without a seam.
void AudioStream::Resample(const std::vector<int16_t>& stereo)
{
    mPending.erase(mPending.begin(), mPending.begin() + ptrdiff_t(mPendingUsed));
    mPendingUsed = 0;
    if (mDecoder.Frequency() == mOutFrequency) {
        mPending.insert(mPending.end(), stereo.begin(), stereo.end());
        return;
    }
    std::vector<int16_t> src;
    if (mHaveCarry)
        src.assign(mCarry, mCarry + 2);
    src.insert(src.end(), stereo.begin(), stereo.end());
    const size_t count = src.size() / 2;
    const double step = double(mDecoder.Frequency()) / mOutFrequency;
    double t = mFrac;
    // Each output frame blends frames i and i + 1, so the loop stops before i + 1 runs out. From
    // 22050 to 44100 Hz the step is 0.5, and a first chunk of 2048 frames yields 4094. What t
    // overshoots is kept in mFrac, relative to the carried frame.
    for (; t + 1.0 < double(count); t += step) {
        size_t i = size_t(t);
        double f = t - double(i);
        for (int c = 0; c < 2; ++c)
            mPending.push_back(int16_t(src[i * 2 + c] + (src[i * 2 + 2 + c] - src[i * 2 + c]) * f));
    }
    mFrac = t - double(count - 1);
    mCarry[0] = src[(count - 1) * 2];
    mCarry[1] = src[(count - 1) * 2 + 1];
    mHaveCarry = true;
}

// Moves converted frames into the ring as far as it has room.
size_t AudioStream::PushPending()
{
    uint64_t written = mWritten.load(std::memory_order_relaxed);
    uint64_t space = mRingFrames - (written - mRead.load(std::memory_order_acquire));
    size_t frames = std::min<size_t>((mPending.size() - mPendingUsed) / 2, size_t(space));
    for (size_t i = 0; i < frames; ++i) {
        size_t slot = size_t((written + i) % mRingFrames) * 2;
        mRing[slot] = mPending[mPendingUsed + i * 2];
        mRing[slot + 1] = mPending[mPendingUsed + i * 2 + 1];
    }
    mPendingUsed += frames * 2;
    // Stored after the copies with release order, so the audio thread sees the samples before the
    // count that covers them.
    mWritten.store(written + frames, std::memory_order_release);
    return frames;
}

void AudioStream::Reset(uint64_t sourceFrame)
{
    uint64_t total = mDecoder.TotalFrames();
    sourceFrame = std::min(sourceFrame, total);
    mRead.store(0, std::memory_order_relaxed);
    mWritten.store(0, std::memory_order_relaxed);
    mPending.clear();
    mPendingUsed = 0;
    // A kept carry would blend the first frame after the seek with one from the old position.
    mHaveCarry = false;
    mFrac = 0.0;
    mBaseFrame = sourceFrame;
    mDecodeEnded = !mDecoder.SeekFrame(sourceFrame);
    mAllQueued.store(mDecodeEnded, std::memory_order_release);
}

int AudioStream::MixInto(float* mix, int frames, float volume)
{
    uint64_t read = mRead.load(std::memory_order_relaxed);
    uint64_t avail = mWritten.load(std::memory_order_acquire) - read;
    int n = int(std::min<uint64_t>(avail, uint64_t(frames)));
    for (int i = 0; i < n; ++i) {
        size_t slot = size_t((read + uint64_t(i)) % mRingFrames) * 2;
        mix[i * 2] += float(mRing[slot]) * volume;
        mix[i * 2 + 1] += float(mRing[slot + 1]) * volume;
    }
    mRead.store(read + uint64_t(n), std::memory_order_release);
    return n;
}

bool AudioStream::Finished() const
{
    // The flag is read first: once it is set no more frames are written, so an empty ring is then
    // final.
    return mAllQueued.load(std::memory_order_acquire) && Buffered() == 0;
}

uint64_t AudioStream::PositionBytes() const
{
    uint64_t total = mDecoder.TotalFrames();
    // Converts output frames to source frames: 44100 frames read at 44100 Hz from a 22050 Hz
    // source are 22050 source frames.
    uint64_t played = mRead.load(std::memory_order_acquire) * uint64_t(mDecoder.Frequency()) / uint64_t(mOutFrequency);
    uint64_t frame = mBaseFrame + played;
    if (total > 0)
        frame = mLoop.load(std::memory_order_relaxed) ? frame % total : std::min(frame, total);
    return frame * FrameBytes();
}

} // namespace Kova

#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "KovaAppFramework/audio/AudioFileProcs.h"
#include "KovaAppFramework/audio/PcmSound.h"

namespace Kova {

// Incremental Ogg Vorbis decoder over a file reached through AudioFileProcs,
// giving interleaved 16-bit frames. Used whole for samples and piecewise for
// music streams.
class OggDecoder {
public:
    OggDecoder();
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // Opens the stream; from then on the decoder owns `user` and closes it,
    // also when opening fails.
    [[nodiscard]] bool Open(const AudioFileProcs& procs, void* user, std::string& error);
    // Channels (1 or 2), rate and total length of the opened stream.
    [[nodiscard]] int Channels() const { return mChannels; }
    [[nodiscard]] int Frequency() const { return mFrequency; }
    [[nodiscard]] uint64_t TotalFrames() const { return mTotalFrames; }
    // Decodes up to `frames` frames into `out`; returns the frames given,
    // 0 at the end of the stream and -1 on damaged data.
    int64_t Read(int16_t* out, int frames);
    // Moves decoding to a frame from the start.
    [[nodiscard]] bool SeekFrame(uint64_t frame);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    int mChannels = 0;
    int mFrequency = 0;
    uint64_t mTotalFrames = 0;
};

// True when the bytes start like an Ogg file.
[[nodiscard]] bool LooksLikeOgg(const uint8_t* data, size_t size);

// Decodes a whole Ogg Vorbis file held in memory. On failure `out` is left
// untouched and `error` says why.
[[nodiscard]] bool DecodeOgg(const uint8_t* data, size_t size, PcmSound& out, std::string& error);

} // namespace Kova

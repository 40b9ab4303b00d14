/*
 * Decodes Ogg Vorbis through libvorbisfile into interleaved 16-bit frames. Open stores the
 * caller's file procs in Impl and passes Impl itself as the data source, so the library's reads,
 * seeks and tells go through the static callbacks there, which keep mPos in step. Read and
 * SeekFrame then work on the stream that Open set up. DecodeOgg takes the same path over a memory
 * buffer, reading chunks until Read returns 0.
 */
#include "KovaAppFramework/audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Kova {

struct OggDecoder::Impl {
    OggVorbis_File mFile{};
    bool mOpen = false;
    AudioFileProcs mProcs;
    void* mUser = nullptr;
    // Byte position in the source: it moves only by bytes read or by a successful seek, and both
    // SEEK_CUR and TellFunc answer from it.
    uint64_t mPos = 0;
    uint64_t mLength = 0;

    ~Impl()
    {
        // The library state goes first, while the source is still open. ov_clear does not close
        // the source, since Open passes a null close callback, so mClose below runs once.
        if (mOpen)
            ov_clear(&mFile);
        if (mUser && mProcs.mClose)
            mProcs.mClose(mUser);
    }

    static size_t ReadFunc(void* ptr, size_t size, size_t count, void* source)
    {
        auto* self = static_cast<Impl*>(source);
        // A zero size would divide by zero in the return below.
        if (size == 0)
            return 0;
        size_t want = std::min<size_t>(size * count, std::numeric_limits<uint32_t>::max());
        uint32_t got = self->mProcs.mRead(ptr, uint32_t(want), self->mUser);
        // A count above the request is cut, so mPos and the returned item count never exceed the
        // buffer.
        got = uint32_t(std::min<size_t>(got, want));
        self->mPos += got;
        return got / size;
    }

    static int SeekFunc(void* source, ogg_int64_t offset, int whence)
    {
        auto* self = static_cast<Impl*>(source);
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(self->mPos) : int64_t(self->mLength);
        int64_t target = base + offset;
        // A target equal to mLength is allowed: SEEK_END with offset 0 lands there. On either
        // failure mPos keeps its old value.
        if (target < 0 || uint64_t(target) > self->mLength)
            return -1;
        if (!self->mProcs.mSeek(uint64_t(target), self->mUser))
            return -1;
        self->mPos = uint64_t(target);
        return 0;
    }

    static long TellFunc(void* source) { return long(static_cast<Impl*>(source)->mPos); }
};

OggDecoder::OggDecoder() : mImpl(std::make_unique<Impl>()) {}
OggDecoder::~OggDecoder() = default;

bool OggDecoder::Open(const AudioFileProcs& procs, void* user, std::string& error)
{
    mImpl->mProcs = procs;
    mImpl->mUser = user;
    mImpl->mLength = procs.mLength(user);
    ov_callbacks callbacks{&Impl::ReadFunc, &Impl::SeekFunc, nullptr, &Impl::TellFunc};
    if (ov_open_callbacks(mImpl.get(), &mImpl->mFile, nullptr, 0, callbacks) != 0) {
        error = "not a readable Ogg Vorbis stream";
        return false;
    }
    mImpl->mOpen = true;
    vorbis_info* info = ov_info(&mImpl->mFile, -1);
    // Read sizes its output by mChannels, so the format is checked before the fields are set.
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1 || info->rate > kMaxPcmFrequency) {
        error = "unsupported channel count or rate";
        return false;
    }
    mChannels = info->channels;
    mFrequency = int(info->rate);
    ogg_int64_t total = ov_pcm_total(&mImpl->mFile, -1);
    // ov_pcm_total reports failure as a negative number, which becomes a length of 0 here.
    mTotalFrames = total > 0 ? uint64_t(total) : 0;
    return true;
}

int64_t OggDecoder::Read(int16_t* out, int frames)
{
    if (!mImpl->mOpen || frames <= 0)
        return mImpl->mOpen ? 0 : -1;
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    const int frameBytes = 2 * mChannels;
    int got = 0;
    int holes = 0;
    while (got < frames) {
        int section = 0;
        // At most 4096 frames are asked for at once, 16384 bytes in stereo, which also keeps the
        // product within int.
        int want = std::min(frames - got, 4096) * frameBytes;
        // ov_read may give fewer bytes than asked, hence the loop; the arguments 2 and 1 select
        // signed 16-bit samples.
        long n = ov_read(&mImpl->mFile, reinterpret_cast<char*>(out + size_t(got) * size_t(mChannels)), want, bigEndian,
                         2, 1, &section);
        if (n == 0)
            break;
        // Each call tolerates 63 gaps; the 64th falls through and returns -1.
        if (n == OV_HOLE && ++holes < 64)
            continue; // a gap in the data: decoding goes on after it
        // Errors leave info null. A chained section with another channel count or rate also fails,
        // because the caller holds one format for the whole stream. Frames already decoded in this
        // call are then not reported.
        vorbis_info* info = n > 0 ? ov_info(&mImpl->mFile, section) : nullptr;
        if (!info || info->channels != mChannels || info->rate != mFrequency)
            return -1;
        // ov_read counts bytes: 4096 bytes of stereo are 1024 frames.
        got += int(n / frameBytes);
    }
    return got;
}

bool OggDecoder::SeekFrame(uint64_t frame)
{
    return mImpl->mOpen && ov_pcm_seek(&mImpl->mFile, ogg_int64_t(frame)) == 0;
}

bool LooksLikeOgg(const uint8_t* data, size_t size)
{
    return size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

namespace {

struct MemoryFile {
    const uint8_t* mData;
    size_t mSize;
    size_t mPos;
};

const AudioFileProcs kMemoryProcs{[](void* user) { delete static_cast<MemoryFile*>(user); },
                                  [](void* user) -> uint64_t { return static_cast<MemoryFile*>(user)->mSize; },
                                  [](void* buffer, uint32_t length, void* user) -> uint32_t {
                                      auto* f = static_cast<MemoryFile*>(user);
                                      // mPos never passes mSize, as the seek below refuses larger
                                      // offsets, so this subtraction cannot wrap.
                                      size_t n = std::min<size_t>(length, f->mSize - f->mPos);
                                      if (n > 0)
                                          std::memcpy(buffer, f->mData + f->mPos, n);
                                      f->mPos += n;
                                      return uint32_t(n);
                                  },
                                  [](uint64_t offset, void* user) {
                                      auto* f = static_cast<MemoryFile*>(user);
                                      if (offset > f->mSize)
                                          return false;
                                      f->mPos = size_t(offset);
                                      return true;
                                  }};

} // namespace

bool DecodeOgg(const uint8_t* data, size_t size, PcmSound& out, std::string& error)
{
    OggDecoder decoder;
    // The decoder deletes the MemoryFile when it goes out of scope, on failure too; the bytes at
    // data stay the caller's.
    if (!decoder.Open(kMemoryProcs, new MemoryFile{data, size, 0}, error))
        return false;
    PcmSound pcm;
    pcm.mFrequency = decoder.Frequency();
    pcm.mChannels = decoder.Channels();
    constexpr int kChunk = 4096;
    for (;;) {
        size_t used = pcm.mSamples.size();
        // The cap is tested for a full chunk before growing, at 2 bytes per value, so the buffer
        // never exceeds kMaxPcmBytes.
        if ((used + size_t(kChunk * pcm.mChannels)) * 2 > kMaxPcmBytes) {
            error = "decoded sound too large";
            return false;
        }
        pcm.mSamples.resize(used + size_t(kChunk * pcm.mChannels));
        int64_t n = decoder.Read(pcm.mSamples.data() + used, kChunk);
        if (n < 0) {
            error = "damaged Ogg Vorbis data";
            return false;
        }
        // Drops the part of the chunk that Read did not fill, so the next pass appends directly
        // after the last real frame.
        pcm.mSamples.resize(used + size_t(n) * size_t(pcm.mChannels));
        if (n == 0)
            break;
    }
    out = std::move(pcm);
    return true;
}

} // namespace Kova

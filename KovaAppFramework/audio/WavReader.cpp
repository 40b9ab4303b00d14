/*
 * Turns a RIFF/WAVE file in memory into 16-bit frames. ReadWav checks the signature, lets
 * FindChunks locate the format and data chunks, has ParseFormat reject what ConvertOne cannot
 * handle, and then converts value by value. That order matters: ConvertOne and the size arithmetic
 * rely on the bit depth and channel count having been checked.
 */
#include "KovaAppFramework/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kova {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct WavFormat {
    uint16_t mTag = 0;
    int mChannels = 0;
    int mFrequency = 0;
    int mBits = 0;
};

struct WavChunks {
    const uint8_t* mFmt = nullptr;
    size_t mFmtSize = 0;
    const uint8_t* mData = nullptr;
    size_t mDataSize = 0;
};

// Walks the chunk list; sizes are capped by the bytes that are really there.
void FindChunks(const uint8_t* data, size_t size, WavChunks& chunks)
{
    // The first chunk follows the 12 bytes of RIFF tag, size and WAVE tag.
    size_t pos = 12;
    // The padding byte can carry pos one past size, so pos is compared first; otherwise size - pos
    // would wrap to a huge value.
    while (pos <= size && size - pos >= 8) {
        const uint8_t* id = data + pos;
        size_t body = std::min<size_t>(Get32(data + pos + 4), size - pos - 8);
        const uint8_t* start = data + pos + 8;
        // The first chunk of each kind wins; later duplicates are skipped.
        if (std::memcmp(id, "fmt ", 4) == 0 && !chunks.mFmt) {
            chunks.mFmt = start;
            chunks.mFmtSize = body;
        } else if (std::memcmp(id, "data", 4) == 0 && !chunks.mData) {
            chunks.mData = start;
            chunks.mDataSize = body;
        }
        // Chunks start at even offsets: a body of 5 bytes advances by 8 + 5 + 1 = 14.
        pos += 8 + body + (body & 1);
    }
}

[[nodiscard]] bool ParseFormat(const WavChunks& chunks, WavFormat& fmt, std::string& error)
{
    if (!chunks.mFmt || chunks.mFmtSize < 16) {
        error = "missing or short fmt chunk";
        return false;
    }
    const uint8_t* p = chunks.mFmt;
    fmt.mTag = Get16(p);
    fmt.mChannels = Get16(p + 2);
    uint32_t rate = Get32(p + 4);
    fmt.mBits = Get16(p + 14);
    // The extensible format keeps its real tag in the first two bytes of the sub-format field at
    // offset 24. A chunk too short for that keeps the extensible tag and is rejected below.
    if (fmt.mTag == kFormatExtensible && chunks.mFmtSize >= 26)
        fmt.mTag = Get16(p + 24);
    bool pcmOk = fmt.mTag == kFormatPcm && (fmt.mBits == 8 || fmt.mBits == 16 || fmt.mBits == 24 || fmt.mBits == 32);
    bool floatOk = fmt.mTag == kFormatFloat && fmt.mBits == 32;
    if (!pcmOk && !floatOk) {
        error = "unsupported sample format";
        return false;
    }
    // The rate is compared while still unsigned, so a huge value cannot turn negative in the cast
    // to int.
    if (fmt.mChannels < 1 || fmt.mChannels > 2 || rate < 1 || rate > uint32_t(kMaxPcmFrequency)) {
        error = "unsupported channel count or rate";
        return false;
    }
    fmt.mFrequency = int(rate);
    return true;
}

int16_t ConvertOne(const uint8_t* p, const WavFormat& fmt)
{
    switch (fmt.mBits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -32768, 128 gives 0 and 255
        // gives 32512.
        return int16_t((int(p[0]) - 128) * 256);
    case 16:
        return int16_t(Get16(p));
    case 24:
        // Skips the lowest byte of the little-endian value and keeps the upper 16 bits.
        return int16_t(Get16(p + 1));
    default:
        break;
    }
    uint32_t raw = Get32(p);
    if (fmt.mTag == kFormatPcm)
        return int16_t(raw >> 16);
    float f;
    std::memcpy(&f, &raw, 4);
    // NaN would pass through the clamp, and lround has no defined result for it.
    if (!(f == f))
        return 0; // NaN
    return int16_t(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

bool LooksLikeWav(const uint8_t* data, size_t size)
{
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool ReadWav(const uint8_t* data, size_t size, PcmSound& out, std::string& error)
{
    if (!LooksLikeWav(data, size)) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    WavChunks chunks;
    FindChunks(data, size, chunks);
    WavFormat fmt;
    if (!ParseFormat(chunks, fmt, error))
        return false;
    if (!chunks.mData) {
        error = "missing data chunk";
        return false;
    }
    size_t bytesPer = size_t(fmt.mBits / 8);
    // Only whole frames count: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, so 4 values, and
    // the last 2 bytes are dropped.
    size_t values = chunks.mDataSize / (bytesPer * size_t(fmt.mChannels)) * size_t(fmt.mChannels);
    PcmSound pcm;
    pcm.mFrequency = fmt.mFrequency;
    pcm.mChannels = fmt.mChannels;
    pcm.mSamples.resize(values);
    for (size_t i = 0; i < values; ++i)
        pcm.mSamples[i] = ConvertOne(chunks.mData + i * bytesPer, fmt);
    out = std::move(pcm);
    return true;
}

} // namespace Kova

/*
 * Checks the WAV reader and the Ogg decoder on files built in memory. Good files must give the
 * expected rate, channel count, frame count and values; damaged or unsupported ones must be
 * refused, and for WAV also with an error text and the output left as it was. MakeWav and MakeOgg
 * supply ordinary files, while WavWith writes whatever format fields a case asks for.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AudioTestSounds.h"
#include "KovaAppFramework/audio/OggDecoder.h"
#include "KovaAppFramework/audio/WavReader.h"

namespace Kova {
namespace {

using namespace AudioTest;

// A WAV of two frames in the given layout, for the conversion table.
struct WavCase {
    const char* name;
    // The format tag from the fmt chunk: 1 for PCM, 3 for float.
    uint16_t tag;
    uint16_t bits;
    std::vector<uint8_t> data; // two mono values
    // The 16-bit values the two inputs must turn into.
    int16_t first, second;
};

// Writes the fields without checking them, so a test can ask for formats that must be refused. The
// RIFF size stays 0, so the cases that are accepted also show that the reader does not insist on
// it.
std::vector<uint8_t> WavWith(uint16_t tag, uint16_t channels, uint16_t bits, const std::vector<uint8_t>& data,
                             uint32_t rate = 22050)
{
    std::vector<uint8_t> out{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0};
    auto put16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(uint16_t(v));
        put16(uint16_t(v >> 16));
    };
    put16(tag);
    put16(channels);
    put32(rate);
    put32(rate * channels * bits / 8);
    // Whole bytes only: 4-bit mono gives a frame size of 0.
    put16(uint16_t(channels * bits / 8));
    put16(bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(WavReader, ConvertsEverySupportedLayoutTo16Bits)
{
    float half = 0.5f, minus = -1.0f;
    std::vector<uint8_t> floats(8);
    // Copies the bytes as the host stores them, which matches the file format on a little-endian
    // machine.
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &minus, 4);
    // 8-bit WAV is unsigned around 128, so 0xFF becomes (255 - 128) * 256. The wider integers keep
    // their top 16 bits: 00 34 12 is 0x123400 and gives 0x1234. The floats fit a scale of 32767
    // with rounding: 0.5 gives 16383.5 and so 16384, and -1 gives -32767.
    const WavCase cases[] = {
        {"8-bit", 1, 8, {0x80, 0xFF}, 0, 127 * 256},
        {"16-bit", 1, 16, {0x34, 0x12, 0x00, 0x80}, 0x1234, -32768},
        {"24-bit", 1, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}, 0x1234, -1},
        {"32-bit", 1, 32, {0, 0, 0x34, 0x12, 0, 0, 0, 0x80}, 0x1234, -32768},
        {"float", 3, 32, floats, 16384, -32767},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        PcmSound pcm;
        std::string error;
        std::vector<uint8_t> file = WavWith(c.tag, 1, c.bits, c.data);
        ASSERT_TRUE(ReadWav(file.data(), file.size(), pcm, error)) << error;
        EXPECT_EQ(pcm.mFrequency, 22050);
        EXPECT_EQ(pcm.mChannels, 1);
        ASSERT_EQ(pcm.mSamples.size(), 2u);
        EXPECT_EQ(pcm.mSamples[0], c.first);
        EXPECT_EQ(pcm.mSamples[1], c.second);
    }
}

TEST(WavReader, RejectsDamagedFilesAndLeavesOutputAlone)
{
    std::vector<uint8_t> good = MakeWav(Sine(440, 8000, 2, 100, 1000), 8000, 2);
    // 36 bytes are the RIFF header of 12 and the fmt chunk of 24, so the file ends where the data
    // chunk should begin.
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    // 12 bytes are two whole frames of three 16-bit values, which leaves the channel count as the
    // reason to refuse.
    std::vector<uint8_t> threeChannels = WavWith(1, 3, 16, std::vector<uint8_t>(12));
    std::vector<uint8_t> adpcm = WavWith(2, 1, 4, std::vector<uint8_t>(4));
    std::vector<uint8_t> zeroRate = WavWith(1, 1, 16, std::vector<uint8_t>(4), 0);
    std::vector<uint8_t> hugeChunk = good;
    // Bytes 16 to 19 are the size of the fmt chunk. The largest 32-bit value would wrap around if
    // it were added to an offset in 32 bits.
    hugeChunk[16] = 0xFF, hugeChunk[17] = 0xFF, hugeChunk[18] = 0xFF, hugeChunk[19] = 0xFF;
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"not riff", std::vector<uint8_t>(64, 'x')},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"no data chunk", noData},
        {"three channels", threeChannels},
        {"compressed", adpcm},
        {"zero rate", zeroRate},
        {"fmt size past the end", hugeChunk},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        PcmSound pcm;
        // A marker that no case contains; it must still be there after the refusal.
        pcm.mFrequency = 7;
        std::string error;
        EXPECT_FALSE(ReadWav(bytes.data(), bytes.size(), pcm, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(pcm.mFrequency, 7);
    }
}

TEST(WavReader, TruncatedDataKeepsTheWholeFrames)
{
    std::vector<uint8_t> file = MakeWav(Sine(440, 8000, 2, 100, 1000), 8000, 2);
    // The header still claims 400 bytes while 397 are left, which is 99 whole frames of 4 bytes.
    file.resize(file.size() - 3); // the last frame loses 3 of its 4 bytes
    PcmSound pcm;
    std::string error;
    ASSERT_TRUE(ReadWav(file.data(), file.size(), pcm, error));
    EXPECT_EQ(pcm.FrameCount(), 99u);
}

TEST(OggDecoder, DecodesLengthRateAndLevel)
{
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::vector<uint8_t> ogg = MakeOgg(Sine(1000, 44100, channels, 22050, 16000), 44100, channels);
        PcmSound pcm;
        std::string error;
        ASSERT_TRUE(DecodeOgg(ogg.data(), ogg.size(), pcm, error)) << error;
        EXPECT_EQ(pcm.mFrequency, 44100);
        EXPECT_EQ(pcm.mChannels, channels);
        // The count is exact although the coding is lossy, because the end of an Ogg stream
        // records the true length.
        EXPECT_EQ(pcm.FrameCount(), 22050u);
        int peak = 0;
        for (int16_t v : pcm.mSamples)
            peak = std::max(peak, std::abs(int(v)));
        EXPECT_NEAR(peak, 16000, 1600);
    }
}

TEST(OggDecoder, RejectsDamagedStreams)
{
    std::vector<uint8_t> ogg = MakeOgg(Sine(1000, 22050, 1, 4000, 16000), 22050, 1);
    // 58 bytes are the first Ogg page: 27 of header, one segment length and the 30-byte
    // identification packet. The comment and setup headers are cut off.
    std::vector<uint8_t> headerOnly(ogg.begin(), ogg.begin() + 58);
    std::vector<uint8_t> flipped = ogg;
    // Starts inside the body of the first page. XOR with a nonzero value changes each byte it
    // touches, so the page checksum no longer matches.
    for (size_t i = 30; i < 200 && i < flipped.size(); ++i)
        flipped[i] ^= 0x5A;
    for (const auto& bytes : {std::vector<uint8_t>{}, headerOnly, flipped, std::vector<uint8_t>(100, 'O')}) {
        PcmSound pcm;
        std::string error;
        EXPECT_FALSE(DecodeOgg(bytes.data(), bytes.size(), pcm, error));
    }
}

} // namespace
} // namespace Kova

/*
 * Makes the sounds the audio tests use and measures what comes out. Sine gives interleaved 16-bit
 * values, which MakeWav or MakeOgg wraps into a complete file in memory and WriteFile can put on
 * disk. ZeroCrossings and Peak then read pitch and level from rendered stereo output, looking at
 * the left channel only.
 */
#include "AudioTestSounds.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Kova::AudioTest {
namespace {

// Least significant byte first, as RIFF wants it, whatever the byte order of the host: 0x11223344
// becomes 44 33 22 11.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// Writes exactly four characters without the terminator, so the tag must have at least four.
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

// The page points into memory that libogg owns and reuses, so it has to be copied before the next
// call on the stream.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<int16_t> Sine(double hz, int rate, int channels, int frames, double amplitude)
{
    std::vector<int16_t> pcm;
    for (int i = 0; i < frames; ++i) {
        // The amplitude must fit 16 bits, as the cast does not clamp. At 441 Hz and 44100 frames a
        // second, frame 25 is the first crest.
        auto v = int16_t(std::lround(amplitude * std::sin(2.0 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c)
            pcm.push_back(v);
    }
    return pcm;
}

std::vector<uint8_t> MakeWav(const std::vector<int16_t>& pcm, int rate, int channels)
{
    std::vector<uint8_t> out;
    uint32_t bytes = uint32_t(pcm.size() * 2);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: of the 44 bytes before the samples, 36
    // count. 400 bytes of samples give 436 here and a file of 444.
    Put32(out, bytes + 36);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    // Format tag 1 is uncompressed PCM.
    Put16(out, 1);
    Put16(out, uint16_t(channels));
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate * channels * 2));
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, bytes);
    for (int16_t v : pcm)
        Put16(out, uint16_t(v));
    return out;
}

std::vector<uint8_t> MakeOgg(const std::vector<int16_t>& pcm, int rate, int channels)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    // There is no error result, so settings the encoder refuses end the test program.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.6f) != 0)
        std::abort();
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    std::vector<uint8_t> out;
    ogg_page page;
    // Flushing closes the page after the headers, because Vorbis audio must begin on a fresh page.
    while (ogg_stream_flush(&os, &page))
        AppendPage(out, page);
    int frames = int(pcm.size()) / channels;
    float** buffer = vorbis_analysis_buffer(&vd, frames);
    // The encoder wants one float array per channel, within -1 to 1: 16384 becomes 0.5.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buffer[c][i] = float(pcm[size_t(i * channels + c)]) / 32768.0f;
    vorbis_analysis_wrote(&vd, frames);
    // Writing zero frames marks the end of the stream. Without it the last blocks would stay in
    // the encoder and the decoded length would not match the input.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        // A null packet hands the result to the bitrate management, which the inner loop then
        // drains packet by packet.
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            while (ogg_stream_pageout(&os, &page))
                AppendPage(out, page);
        }
    }
    while (ogg_stream_flush(&os, &page))
        AppendPage(out, page);
    // Torn down in reverse: the block and the encoder state refer to vi, so vi goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may fail to reach the disk only on closing, so that result counts too. fclose
    // stands first so that the file is closed after a short write as well.
    return std::fclose(f) == 0 && ok;
}

int ZeroCrossings(const std::vector<int16_t>& stereo, size_t from, size_t to)
{
    int count = 0;
    int last = 0;
    for (size_t i = from; i < to; ++i) {
        int v = stereo[i * 2];
        // Zeros are skipped and the last real sign is kept: 5, 0, -3 is one change, while 5, 0, 3
        // is none.
        int sign = v > 0 ? 1 : v < 0 ? -1 : 0;
        if (sign != 0 && last != 0 && sign != last)
            ++count;
        if (sign != 0)
            last = sign;
    }
    return count;
}

int Peak(const std::vector<int16_t>& stereo, size_t from, size_t to)
{
    int peak = 0;
    // Widened to int first, since the absolute value of -32768 does not fit 16 bits. An empty
    // range gives 0.
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(int(stereo[i * 2])));
    return peak;
}

} // namespace Kova::AudioTest

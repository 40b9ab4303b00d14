/*
 * Turns float samples into an in-memory Ogg Vorbis stream, and also writes finished bytes to disk
 * and hashes text. EncodeOgg sends the headers first, then feeds the samples in chunks and drains
 * after each: blocks become packets, packets become pages, and pages are appended to the output.
 * One Encoder holds the libvorbis state throughout and frees it on return.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace AudioGen {

namespace {

// Owns the libvorbis encoder state for one stream.
struct Encoder {
    vorbis_info mInfo{};
    vorbis_comment mComment{};
    vorbis_dsp_state mDsp{};
    vorbis_block mBlock{};
    ogg_stream_state mStream{};
    bool mStarted = false;

    Encoder() { vorbis_info_init(&mInfo); vorbis_comment_init(&mComment); }
    ~Encoder()
    {
        // These three exist only once the settings were accepted; a refused encode has just the
        // info and comment to clear. The info goes last, since the analysis state was set up from
        // it.
        if (mStarted) {
            ogg_stream_clear(&mStream);
            vorbis_block_clear(&mBlock);
            vorbis_dsp_clear(&mDsp);
        }
        vorbis_comment_clear(&mComment);
        vorbis_info_clear(&mInfo);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

void AppendPage(const ogg_page& page, std::vector<uint8_t>& out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Runs after each vorbis_analysis_wrote. Only full pages come out here; the rest waits in the
// stream for a later call or the final flush.
void DrainBlocks(Encoder& e, std::vector<uint8_t>& out)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.mDsp, &e.mBlock) == 1) {
        vorbis_analysis(&e.mBlock, nullptr);
        vorbis_bitrate_addblock(&e.mBlock);
        while (vorbis_bitrate_flushpacket(&e.mDsp, &packet)) {
            ogg_stream_packetin(&e.mStream, &packet);
            while (ogg_stream_pageout(&e.mStream, &page))
                AppendPage(page, out);
        }
    }
}

void WriteHeaders(Encoder& e, std::vector<uint8_t>& out)
{
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.mDsp, &e.mComment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.mStream, &header);
    ogg_stream_packetin(&e.mStream, &comments);
    ogg_stream_packetin(&e.mStream, &codebooks);
    ogg_page page;
    // Flushing ends the header pages here, so that the audio starts on a fresh page as Vorbis in
    // Ogg requires.
    while (ogg_stream_flush(&e.mStream, &page))
        AppendPage(page, out);
}

} // namespace

bool EncodeOgg(const std::vector<float>& interleaved, int channels, int rate, float quality, uint32_t serial,
               std::vector<uint8_t>& out, std::string& error)
{
    Encoder e;
    if (channels < 1 || channels > 2 || vorbis_encode_init_vbr(&e.mInfo, channels, rate, quality) != 0) {
        error = "the Vorbis encoder refuses these settings";
        return false;
    }
    vorbis_analysis_init(&e.mDsp, &e.mInfo);
    vorbis_block_init(&e.mDsp, &e.mBlock);
    ogg_stream_init(&e.mStream, int(serial & 0x7FFFFFFF));
    e.mStarted = true;
    out.clear();
    WriteHeaders(e, out);
    // A trailing part frame is dropped: 5 stereo samples make 2 frames.
    const size_t frames = interleaved.size() / size_t(channels);
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < frames; at += kChunk) {
        const size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&e.mDsp, int(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = std::clamp(interleaved[(at + i) * size_t(channels) + size_t(c)], -1.0f, 1.0f);
        vorbis_analysis_wrote(&e.mDsp, int(n));
        DrainBlocks(e, out);
    }
    // Zero samples marks the end of input, which releases the encoder's last blocks.
    vorbis_analysis_wrote(&e.mDsp, 0);
    DrainBlocks(e, out);
    ogg_page page;
    while (ogg_stream_flush(&e.mStream, &page))
        AppendPage(page, out);
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    const std::string temp = path + ".part";
    std::error_code ec;
    // An error here is not final: rename sets ec anew, and a folder that is really missing makes
    // fopen fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    FILE* file = std::fopen(temp.c_str(), "wb");
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing writes out buffered bytes, so its result counts; fclose stands first so that it runs
    // even after a short write.
    if (file)
        ok = std::fclose(file) == 0 && ok;
    if (ok)
        std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::remove(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

uint32_t TextHash(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

} // namespace AudioGen

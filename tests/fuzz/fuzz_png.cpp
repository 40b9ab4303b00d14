// Feeds PNG files to the PNG reader, in full and size-only mode. When both
// read a file they agree on its size, and the full read gives palette
// indices exactly when the header says palette or grey.
//
// libpng refuses a chunk whose CRC does not match, so plain byte mutations
// would almost never get past the first chunk. The custom mutator therefore
// mends every chunk's length and CRC after mutating, and half the time
// mutates the inflated image data (filter bytes and samples) or the header's
// colour type and bit depth instead of the raw bytes, so that mutations
// reach the row decoding and every colour branch.
#include "FuzzTarget.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "OruLib/MemFile.h"

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>


namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The colour types and bit depths a header may name.
constexpr std::pair<uint8_t, uint8_t> kHeaderKinds[] = {
    {0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
    {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16},
};
// Inflated image data larger than this is left alone.
constexpr size_t kMaxInflated = 1 << 20;

uint32_t ReadBE32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void WriteBE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (24 - 8 * i));
}

struct Chunk {
    std::string mType;
    Bytes mData;
};

// The chunks after the signature; a chunk whose length runs past the end
// takes what is left.
std::vector<Chunk> SplitChunks(const uint8_t* data, size_t size)
{
    std::vector<Chunk> chunks;
    size_t pos = kSignature.size();
    while (pos + 12 <= size) {
        const size_t length = std::min<size_t>(ReadBE32(data + pos), size - pos - 12);
        Chunk chunk;
        chunk.mType.assign(reinterpret_cast<const char*>(data + pos + 4), 4);
        chunk.mData.assign(data + pos + 8, data + pos + 8 + length);
        chunks.push_back(std::move(chunk));
        pos += 12 + length;
    }
    return chunks;
}

Bytes JoinChunks(const std::vector<Chunk>& chunks)
{
    Bytes out(kSignature.begin(), kSignature.end());
    for (const Chunk& chunk : chunks) {
        const size_t at = out.size();
        out.resize(at + 12 + chunk.mData.size());
        WriteBE32(&out[at], uint32_t(chunk.mData.size()));
        std::memcpy(&out[at + 4], chunk.mType.data(), 4);
        if (!chunk.mData.empty())
            std::memcpy(&out[at + 8], chunk.mData.data(), chunk.mData.size());
        const uLong crc = crc32(0, &out[at + 4], uInt(4 + chunk.mData.size()));
        WriteBE32(&out[at + 8 + chunk.mData.size()], uint32_t(crc));
    }
    return out;
}

bool Inflate(const Bytes& in, Bytes& out)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytes::value_type*>(in.data());
    stream.avail_in = uInt(in.size());
    int result = Z_OK;
    std::array<uint8_t, 4096> block;
    while (result == Z_OK && out.size() <= kMaxInflated) {
        stream.next_out = block.data();
        stream.avail_out = uInt(block.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), block.data(), block.data() + (block.size() - stream.avail_out));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

Bytes Deflate(const Bytes& in)
{
    uLongf length = compressBound(uLong(in.size()));
    Bytes out(length);
    if (compress2(out.data(), &length, in.data(), uLong(in.size()), 6) != Z_OK)
        return {};
    out.resize(length);
    return out;
}

// Mutates the inflated image data and puts it back as one IDAT chunk where
// the first one was. False when the file has no image data that inflates.
bool MutateImageData(std::vector<Chunk>& chunks)
{
    Bytes compressed;
    size_t first = chunks.size();
    for (size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].mType == "IDAT") {
            first = std::min(first, i);
            compressed.insert(compressed.end(), chunks[i].mData.begin(), chunks[i].mData.end());
        }
    Bytes raw;
    if (first == chunks.size() || !Inflate(compressed, raw))
        return false;
    const size_t size = raw.size();
    raw.resize(std::min(kMaxInflated, std::max<size_t>(size * 2, 64)));
    raw.resize(LLVMFuzzerMutate(raw.data(), size, raw.size()));
    chunks[first].mData = Deflate(raw);
    std::vector<Chunk> kept;
    for (size_t i = 0; i < chunks.size(); ++i)
        if (i == first || chunks[i].mType != "IDAT")
            kept.push_back(std::move(chunks[i]));
    chunks = std::move(kept);
    return true;
}

// Gives the header another colour type and bit depth. False without one.
bool MutateHeaderKind(std::vector<Chunk>& chunks, unsigned pick)
{
    if (chunks.empty() || chunks[0].mType != "IHDR" || chunks[0].mData.size() < 10)
        return false;
    const auto& [colorType, depth] = kHeaderKinds[pick % std::size(kHeaderKinds)];
    chunks[0].mData[8] = depth;
    chunks[0].mData[9] = colorType;
    return true;
}

} // namespace

KOVA_FUZZ_MUTATOR(png)
{
    std::vector<Chunk> chunks = SplitChunks(data, size);
    bool mutated = false;
    switch (seed % 4) {
    case 0:
        mutated = MutateImageData(chunks);
        break;
    case 1:
        mutated = MutateHeaderKind(chunks, seed / 4);
        break;
    default:
        break;
    }
    if (!mutated) {
        size = LLVMFuzzerMutate(data, size, maxSize);
        chunks = SplitChunks(data, size);
    }
    Bytes out = JoinChunks(chunks);
    if (out.size() > maxSize)
        return size; // the mutated bytes as they are, CRCs unmended
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

KOVA_FUZZ_TARGET(png)
{
    Kova::MemFile sizeFile(data, int(size));
    Kova::ImageRequest sizeRequest("fuzz.png");
    sizeRequest.mSizeOnly = true;
    const auto header = Kova::ReadPngImage(sizeFile, "fuzz.png", sizeRequest);

    Kova::MemFile file(data, int(size));
    Kova::ImageRequest request("fuzz.png");
    const auto image = Kova::ReadPngImage(file, "fuzz.png", request);
    if (image == nullptr)
        return 0;
    if (header == nullptr || header->mWidth != image->mWidth || header->mHeight != image->mHeight)
        __builtin_trap();
    const bool indexed = (header->mFormatFlags & Kova::ImageLib::ImageFormat_Palettised) != 0;
    if (image->IsPalettised() != indexed)
        __builtin_trap();
    return 0;
}

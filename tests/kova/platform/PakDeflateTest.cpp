/*
 * Checks the streams made by DeflateForFastInflate for correctness and size. Small generators
 * build noise, periodic bytes, XML-like text and window-edge repeats, and DeflateCases gathers
 * them with a few tiny inputs under names. The test packs every case, unpacks it with zlib and
 * with libdeflate, compares both results with the input, and then holds the packed size against
 * what ZlibBest gets from zlib for the same bytes.
 */
#include "KovaAppFramework/platform/PakDeflate.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <string>
#include <vector>

using namespace Kova;

namespace {

// The same seed gives the same bytes on every run, so a failing case can be repeated. Only the top
// 8 bits of each 32-bit state are used, as the low bits of such a generator repeat with short
// periods.
std::vector<uint8_t> NoiseBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = uint8_t(seed >> 24);
    }
    return bytes;
}

std::vector<uint8_t> Repeated(const std::string& unit, size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(unit[i % unit.size()]);
    return bytes;
}

// Text with short, varied repeats: numbers in XML lines, as the game's data.
std::vector<uint8_t> XmlLines(size_t count)
{
    std::string text;
    uint32_t seed = 7;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        text += "<item id=\"" + std::to_string(i) + "\" x=\"" + std::to_string(seed % 800) + "\" kind=\"" +
                (seed & 0x100 ? "plate" : "cup") + "\"/>\r\n";
    }
    return {text.begin(), text.end()};
}

// Noise followed by a copy of itself exactly one window back.
std::vector<uint8_t> RepeatAtWindowEdge()
{
    // 32768 is the farthest distance a deflate match can reach, so byte 32768 can just be coded as
    // a copy of byte 0. One more noise byte in front of the tail would put the repeat out of
    // reach.
    std::vector<uint8_t> bytes = NoiseBytes(32768, 3);
    const std::vector<uint8_t> tail(bytes.begin(), bytes.begin() + 1000);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

std::vector<uint8_t> ZlibBest(const std::vector<uint8_t>& bytes)
{
    // compressBound gives room for the worst case; compress2 then lowers size to the length really
    // written.
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, bytes.data(), uLong(bytes.size()), Z_BEST_COMPRESSION), Z_OK);
    packed.resize(size);
    return packed;
}

struct DeflateCase {
    const char* mName;
    std::vector<uint8_t> mBytes;
};

std::vector<DeflateCase> DeflateCases()
{
    std::vector<uint8_t> everyValue(256);
    for (size_t i = 0; i < everyValue.size(); ++i)
        everyValue[i] = uint8_t(i);
    // The data turns from text to noise midway, so codes that suit the first part fit the second
    // badly.
    std::vector<uint8_t> textThenNoise = XmlLines(2000);
    const std::vector<uint8_t> noise = NoiseBytes(70000, 5);
    textThenNoise.insert(textThenNoise.end(), noise.begin(), noise.end());
    return {
        {"empty", {}},
        {"one byte", {'x'}},
        {"three bytes", {'a', 'a', 'a'}},
        {"every byte value", everyValue},
        {"one value repeated", std::vector<uint8_t>(100000, 0)},
        {"a line repeated (period 30)", Repeated("<item name=\"x\" value=\"42\"/>\r\n", 48 * 1024)},
        {"a period of 7", Repeated("abcdefg", 5000)},
        {"noise longer than a stored block", NoiseBytes(200000, 1)},
        {"XML over many blocks", XmlLines(20000)},
        {"text then noise", textThenNoise},
        {"a repeat exactly one window back", RepeatAtWindowEdge()},
    };
}

} // namespace

// Every stream is a standard zlib stream: zlib's own inflate and libdeflate
// both give back exactly the bytes, checksum checked; and it is about as
// small as zlib's best level makes it (a long match from a distance that
// inflates fast costs a few bits more: about 70 bytes on the repeated line).
TEST(PakDeflate, StreamsInflateWithEveryInflaterAndStaySmall)
{
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    ASSERT_NE(decompressor, nullptr);
    for (const DeflateCase& c : DeflateCases()) {
        SCOPED_TRACE(c.mName);
        const std::vector<uint8_t> packed = DeflateForFastInflate(c.mBytes.data(), c.mBytes.size());

        // The spare byte gives the empty case a real buffer, and lets a stream that yields one
        // byte too many show up as a size mismatch.
        std::vector<uint8_t> zlibOut(c.mBytes.size() + 1);
        uLongf zlibSize = uLongf(zlibOut.size());
        ASSERT_EQ(uncompress(zlibOut.data(), &zlibSize, packed.data(), uLong(packed.size())), Z_OK);
        zlibOut.resize(zlibSize);
        EXPECT_EQ(zlibOut, c.mBytes);

        // No spare room here: a longer result fails the call, and a shorter one shows in produced.
        std::vector<uint8_t> deflateOut(c.mBytes.size());
        size_t produced = 0;
        EXPECT_EQ(libdeflate_zlib_decompress(decompressor, packed.data(), packed.size(), deflateOut.data(),
                                             deflateOut.size(), &produced),
                  LIBDEFLATE_SUCCESS);
        EXPECT_EQ(produced, c.mBytes.size());
        EXPECT_EQ(deflateOut, c.mBytes);

        const size_t zlibBest = ZlibBest(c.mBytes).size();
        // The slack is 2 percent plus 128 bytes: against 1000 bytes from zlib, up to 1148 pass.
        // For tiny streams the division gives 0 and only the 128 counts.
        EXPECT_LE(packed.size(), zlibBest + zlibBest / 50 + 128) << "zlib's best level: " << zlibBest;
    }
    libdeflate_free_decompressor(decompressor);
}

// Demo files: the header and marker block, then a walk over the bit-packed
// command stream reading every payload the way playback does.

#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "KovaAppFramework/app/DemoStream.h"

namespace {
/// The version text the file claims, so the fuzzer gets past that check.
std::string ClaimedVersion(const uint8_t* data, size_t size)
{
    if (size < 14)
        return {};
    size_t length = data[12] | (size_t(data[13]) << 8);
    length = std::min<size_t>({length, Kova::kDemoMaxVersionText, size - 14});
    return std::string(reinterpret_cast<const char*>(data + 14), length);
}
} // namespace

KOVA_FUZZ_TARGET(demo)
{
    Kova::DemoFileContents contents;
    std::string error;
    if (!Kova::ParseDemoFile(data, size, ClaimedVersion(data, size), contents, error))
        return 0;
    Kova::Buffer stream;
    stream.AssignVector(contents.mStream);
    stream.RewindRead();
    while (Kova::DemoHeaderFits(stream)) {
        Kova::DemoCommandHeader header = Kova::ReadDemoCommandHeader(stream);
        if (!Kova::DemoPayloadFits(stream, header.mShortForm, header.mCommand)
            || !Kova::SkipDemoPayload(stream, header.mShortForm, header.mCommand))
            break;
    }
    return 0;
}

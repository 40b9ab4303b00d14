#include "KovaAppFramework/audio/DecodedSoundStore.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Kova {

namespace {

std::atomic<bool> gEnabled{false};
std::mutex gMutex;
// Encoded bytes -> the sound decoded from them.
std::map<std::string, PcmSound, std::less<>> gKept;

std::string_view BytesOf(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace

void DecodedSoundStore::SetEnabled(bool enabled)
{
    std::lock_guard lock(gMutex);
    gEnabled = enabled;
    if (!enabled)
        gKept.clear();
}

bool DecodedSoundStore::IsEnabled()
{
    return gEnabled;
}

std::unique_ptr<PcmSound> DecodedSoundStore::FindCopy(const uint8_t* data, size_t size)
{
    std::lock_guard lock(gMutex);
    auto found = gKept.find(BytesOf(data, size));
    return found == gKept.end() ? nullptr : std::make_unique<PcmSound>(found->second);
}

void DecodedSoundStore::Keep(const uint8_t* data, size_t size, const PcmSound& pcm)
{
    PcmSound copy = pcm;
    std::lock_guard lock(gMutex);
    if (gEnabled)
        gKept.insert_or_assign(std::string(BytesOf(data, size)), std::move(copy));
}

} // namespace Kova

/*
 * Holds a process-wide map from the encoded bytes of a sound to its decoded form. One mutex guards
 * the map, and lookups return copies, so a caller may change its result freely.
 */
#include "KovaAppFramework/audio/DecodedSoundStore.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Kova {

std::atomic<bool> gKeepDecodedSounds{false};

namespace {

std::mutex gMutex;
// Encoded bytes -> the sound decoded from them.
std::map<std::string, PcmSound, std::less<>> gKept;

std::string_view BytesOf(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace

bool DecodedSoundStore::IsEnabled()
{
    return gKeepDecodedSounds;
}

std::unique_ptr<PcmSound> DecodedSoundStore::FindCopy(const uint8_t* data, size_t size)
{
    std::lock_guard lock(gMutex);
    auto found = gKept.find(BytesOf(data, size));
    return found == gKept.end() ? nullptr : std::make_unique<PcmSound>(found->second);
}

void DecodedSoundStore::Keep(const uint8_t* data, size_t size, const PcmSound& pcm)
{
    // The copy is made before locking, so other threads do not wait for it.
    PcmSound copy = pcm;
    std::lock_guard lock(gMutex);
    // Tested here too, so Keep stores nothing while the store is off.
    if (gKeepDecodedSounds)
        gKept.insert_or_assign(std::string(BytesOf(data, size)), std::move(copy));
}

} // namespace Kova

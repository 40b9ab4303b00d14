/*
 * Translates between resource ids, their names and the contents of their global slots. Lookups by
 * id go through SlotOf, which rejects ids outside the table. The reverse directions use maps built
 * on demand: names once, contents again whenever gIdFromPointerStale is set.
 */
#include "game/resources/ResourceIds.h"

#include <cstring>
#include <map>
#include <string_view>
#include <utility>

namespace Kova {

// Must be set after slot contents change and before the next IdFromPointer. Until it is first set,
// the content map is empty and lookups give RESOURCE_ID_NONE.
bool gIdFromPointerStale = false;

namespace ResourceIds {

namespace {

// Ids are checked as unsigned so negative ones fall outside too.
const ResourceSlot* SlotOf(ResourceId id)
{
    if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(RESOURCE_ID_NONE))
        return nullptr;
    return &gResourceSlots[id];
}

// A slot's content as the reverse map keys it. The kind is part of the key:
// a null image and a null font (or sound id 0) are different answers.
using ContentKey = std::pair<ResourceKind, uintptr_t>;

ContentKey ContentOf(const ResourceSlot& slot)
{
    switch (slot.mKind)
    {
    case ResourceKind::Image:
        return {slot.mKind, reinterpret_cast<uintptr_t>(*slot.mImage)};
    case ResourceKind::Font:
        return {slot.mKind, reinterpret_cast<uintptr_t>(*slot.mFont)};
    case ResourceKind::Sound:
        break;
    }
    // Widened through the signed type so that -1 gives the same key here as in IdFromPointer(int).
    return {slot.mKind, static_cast<uintptr_t>(static_cast<intptr_t>(*slot.mSound))};
}

// Ascending ids, so the highest id among equal contents wins.
ResourceId LookUpContent(const ContentKey& key)
{
    static std::map<ContentKey, ResourceId> reverse;
    if (gIdFromPointerStale)
    {
        gIdFromPointerStale = false;
        // Without this, pointers that slots no longer hold would still be found.
        reverse.clear();
        for (ResourceId id = 0; id < RESOURCE_ID_NONE; ++id)
            reverse[ContentOf(gResourceSlots[id])] = id;
    }
    const auto found = reverse.find(key);
    return found == reverse.end() ? RESOURCE_ID_NONE : found->second;
}

} // namespace

const char* NameFromId(ResourceId id)
{
    return SlotOf(id) ? gResourceIdNames[id] : "";
}

ResourceId IdFromName(const char* name)
{
    static std::map<std::string_view, ResourceId> names;
    if (names.empty())
    {
        // emplace keeps an existing entry, so the lowest id wins for a repeated name, unlike in
        // the content map.
        for (ResourceId id = 0; id < RESOURCE_ID_NONE; ++id)
            names.emplace(gResourceIdNames[id], id);
    }
    // Must precede the lookup, because a string_view cannot be made from a null pointer.
    if (!name)
        return RESOURCE_ID_NONE;
    const auto found = names.find(name);
    return found == names.end() ? RESOURCE_ID_NONE : found->second;
}

Image** GetImageSlotById(ResourceId id)
{
    const ResourceSlot* slot = SlotOf(id);
    // Also null for a valid id of another kind, whose image pointer is unset.
    return slot ? slot->mImage : nullptr;
}

Font** GetFontSlotById(ResourceId id)
{
    const ResourceSlot* slot = SlotOf(id);
    return slot ? slot->mFont : nullptr;
}

int* GetSoundSlotById(ResourceId id)
{
    const ResourceSlot* slot = SlotOf(id);
    return slot ? slot->mSound : nullptr;
}

Image* GetImageById(ResourceId id)
{
    Image** slot = GetImageSlotById(id);
    return slot ? *slot : nullptr;
}

Font* GetFontById(ResourceId id)
{
    Font** slot = GetFontSlotById(id);
    return slot ? *slot : nullptr;
}

int GetSoundById(ResourceId id)
{
    int* slot = GetSoundSlotById(id);
    // -1 stands for an id that has no sound slot.
    return slot ? *slot : -1;
}

ResourceId IdFromPointer(const Image* image)
{
    // A null image is looked up like any other content and can match an id whose image slot was
    // empty at the last rebuild.
    return LookUpContent({ResourceKind::Image, reinterpret_cast<uintptr_t>(image)});
}

ResourceId IdFromPointer(const Font* font)
{
    return LookUpContent({ResourceKind::Font, reinterpret_cast<uintptr_t>(font)});
}

ResourceId IdFromPointer(int soundId)
{
    return LookUpContent({ResourceKind::Sound, static_cast<uintptr_t>(static_cast<intptr_t>(soundId))});
}

} // namespace ResourceIds

} // namespace Kova

#pragma once

#include <cstdint>

namespace Kova {

class Image;
class Font;
class ResourceManager;

// A resource's fixed number: its row in the id table.
using ResourceId = int32_t;

// What an id's slot holds.
enum class ResourceKind : uint8_t { Image, Font, Sound };

// Where an id's global lives. Exactly the pointer of the id's kind is set, so
// reading an id through the wrong kind finds no slot.
struct ResourceSlot {
    ResourceKind mKind;
    Image** mImage;
    Font** mFont;
    int* mSound;
};

// One manifest group's run of ids and the order its extraction fetches them.
struct ResourceGroupInfo {
    const char* mName;       // the group's name in the manifest
    ResourceId mFirst;       // first id of the run
    int mCount;              // ids in the run
    const ResourceId* mFetch; // the run's ids in byte order of their id strings
};

} // namespace Kova

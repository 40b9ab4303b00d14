#pragma once

// The game's resources by fixed id: constants `<ID>_ID`, one global per id
// (an `Image*`, a `Font*` or a sound id) named like its id string, and the
// lookups by id and by name. The ids, globals and tables are generated at
// build time from data/resource_table.tsv.

#include "game/resources/ResourceIdTable.h"

#include <cstdint>

namespace Kova {

// Set by every extraction; the reverse lookup rebuilds its map when set.
extern bool gIdFromPointerStale;

namespace ResourceIds {

// The id string of an id; "" for any id outside the table.
const char* NameFromId(ResourceId id);
// The id whose id string is exactly `name` (case counts); RESOURCE_ID_NONE if none.
ResourceId IdFromName(const char* name);

// The current content of an id's global. An id outside the table, or of
// another kind, gives null (images, fonts) or -1 (sounds).
Image* GetImageById(ResourceId id);
Font* GetFontById(ResourceId id);
int GetSoundById(ResourceId id);

// The address of an id's global, to read or set it; null for an id outside
// the table or of another kind.
Image** GetImageSlotById(ResourceId id);
Font** GetFontSlotById(ResourceId id);
int* GetSoundSlotById(ResourceId id);

// The id whose global holds the value (the highest such id when several do);
// RESOURCE_ID_NONE when none does. The map behind it is rebuilt after each
// extraction and stays empty before the first.
ResourceId IdFromPointer(const Image* image);
ResourceId IdFromPointer(const Font* font);
ResourceId IdFromPointer(int soundId);

} // namespace ResourceIds

} // namespace Kova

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

// Fetches the group's ids, in its fetch order, from the manager into their
// globals; false (with the manager's error text naming the id) at the first
// id the manager has not loaded. The globals fetched before it keep their
// new values. Every Extract<Group> function runs this for its group.
bool ExtractGroupIds(ResourceManager& manager, const ResourceGroupInfo& group);
// Runs the extraction of the group named exactly `name`; false for any other name.
bool ExtractGroup(ResourceManager& manager, const char* name);

// Loads the image of an id on demand and stores it in the id's global;
// null (stored too) when the manifest lacks it, the load fails, or the id
// is outside the table or no image id.
Image* LoadImageById(ResourceManager& manager, ResourceId id);
// Gives the manager a program-made image for an id and stores it in the
// id's global; an id outside the table or no image id does nothing.
void ReplaceImageById(ResourceManager& manager, ResourceId id, Image* image);
// Reloads the resources marked for reload (all with `all`) and points their
// globals at the new objects. A manifest that no longer parses is fatal; a
// failed resource is reported and the game goes on.
void ReloadAll(ResourceManager& manager, bool all);

} // namespace ResourceIds

} // namespace Kova

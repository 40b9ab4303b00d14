#pragma once
// Process-wide objects of the game next to its game-wide functions: the item
// coordinates pointer, the shadow colour, the room pictures, the derived-
// picture cache and a few flags. They are built before main and released by
// the application at shutdown.

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Point.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace Kova {

class Image;
class Localizer;
class ItemCoords;

// The records of the application's coordinates parser, indexed by item type;
// null until "levels/Coords.xml" has loaded. Read them through GetItemCoords.
extern const ItemCoords* gItemCoords;

// Colour of shadow passes; the board sets it per level.
extern Color gShadowColor;
// Shadow passes draw only while this is set.
extern bool gShadowsOn;
// The level's four room pictures, owned here; the board loads them.
extern std::array<Image*, 4> gRoomImages;
// A zero point that stations, particles and customers copy as a start value.
extern const FPoint gZeroPoint;

// Texts for posting a trophy; nothing loads entries into it.
extern Localizer gShareTexts;

// Owned objects under an 8-byte key; nothing in the game adds entries.
class DerivedObject
{
public:
    virtual ~DerivedObject() = default;
};
extern std::map<uint64_t, std::unique_ptr<DerivedObject>> gDerivedCache;

// Deletes the room pictures that exist and clears all four pointers.
void FreeRoomImages();
// Deletes every object of the derived cache and empties it.
void ReleaseDerivedCache();
// Empties the item combiner's prototypes, then the menu-item choice records;
// both stay usable.
void ClearItemGlobals();

} // namespace Kova

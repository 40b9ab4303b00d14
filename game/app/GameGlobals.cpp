#include "game/app/GameGlobals.h"

#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/resources/Localizer.h"
#include "game/app/DrawUtils.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/ItemChoiceMgr.h"

namespace Kova {

// Defined in one file so that they are built in this order before main and
// destroyed in the reverse order at exit.
const FPoint gZeroPoint(0.0f, 0.0f);
Color gShadowColor(0, 0, 0, 128);
Localizer gShareTexts;
ItemNameMap gItemTypeByName;
SavedTintState gSavedTintState;
std::map<uint64_t, std::unique_ptr<DerivedObject>> gDerivedCache;

const ItemCoords* gItemCoords = nullptr;
bool gShadowsOn = true;
std::array<Image*, 4> gRoomImages{};

void FreeRoomImages()
{
    for (Image*& image : gRoomImages)
    {
        delete image;
        image = nullptr;
    }
}

void ReleaseDerivedCache()
{
    gDerivedCache.clear();
}

void ClearItemGlobals()
{
    gItemCombiner.Clear();
    gItemChoiceMgr.Clear();
}

} // namespace Kova

// Feeds arbitrary bytes to the item coordinates reader as a file, with the
// item database filled, and reads back every record and display type.
#include "FuzzTarget.h"
#include "FuzzXml.h"

#include "game/items/CoordParser.h"
#include "game/items/ItemDatabase.h"

KOVA_FUZZ_TARGET(coords)
{
    static Kova::Fuzz::NamedInput input("Coords.xml");
    static const bool ready = (Kova::InitItemDatabase(), true);
    (void)ready;
    input.Set(data, size);
    Kova::CoordParser parser;
    if (!parser.LoadFile(input.Folder() + "Coords.xml", false))
        return 0;
    long sum = 0;
    for (Kova::ItemType type = 0; type < Kova::ITEM_TYPE_COUNT; ++type) {
        const Kova::ItemCoords& coords = parser.GetItems()[size_t(type)];
        sum += coords.mAnchorX + coords.mOY + long(coords.mSubItems.size());
        sum += coords.mBadge + coords.mBadgeX + coords.mBadgeY + coords.mBadgeSize;
        sum += coords.FindSubItem("Small")->mHeight;
        sum += parser.FindDisplayType("belt", type);
    }
    return sum == 42 ? 0 : 0;
}

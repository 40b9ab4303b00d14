#pragma once
// Reader of the item coordinates file ("levels/Coords.xml"): one ItemCoords
// record per item type and the display-type table. The file is a sequence of
// top-level Item, SubItem and DisplayType elements; the directives of
// OruParser may stand between them.

#include "game/items/ItemCoords.h"
#include "game/items/ItemTypes.h"
#include "OruLib/xml/OruParser.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Kova {

class CoordParser : public OruParser
{
public:
    // (display name, type) to the type whose picture and record are used.
    using DisplayTypeMap = std::map<std::pair<std::string, ItemType>, ItemType>;
    using ItemCoordsTable = std::array<ItemCoords, ITEM_TYPE_COUNT>;

    CoordParser();
    ~CoordParser() override;

    // The display type recorded for the name (exact, case included) and
    // type, or the type itself when there is none.
    ItemType FindDisplayType(const std::string& displayName, ItemType type) const;
    // The records, indexed by type. Their address never changes, so the
    // game's global pointer to them stays valid across loads.
    const ItemCoordsTable& GetItems() const { return mItems; }
    const DisplayTypeMap& GetDisplayTypes() const { return mDisplayTypes; }

protected:
    // Reads the whole document into scratch tables and takes them over only
    // when the whole file has been read: a failed load leaves the records of
    // the last good load in place.
    void ParseDocument() override;

private:
    void Reset();
    void ReadTopElement();
    void ReadItem();
    void ReadItemCoords(ItemCoords& coords);
    void ReadSubItemCoords(SubItemCoords& coords);
    void ReadSubItem();
    void ReadDisplayType();
    void ReadRecipe();
    void ReadItemBody(ItemCoords& coords);
    void ApplyAnchorPass();
    ItemType RequireType(const char* attribute);
    [[noreturn]] void ThrowUnexpectedElement();

    DisplayTypeMap mDisplayTypes;
    ItemCoordsTable mItems;
    // What the load in progress builds; swapped in at its end.
    std::unique_ptr<DisplayTypeMap> mNewDisplayTypes;
    std::unique_ptr<ItemCoordsTable> mNewItems;
};

} // namespace Kova

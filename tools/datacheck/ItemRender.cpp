#include "tools/datacheck/ItemRender.h"

#include "game/app/GameGlobals.h"
#include "game/items/CoordParser.h"
#include "game/items/Item.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "tools/itemsheet/ItemPictures.h"

namespace DataCheck {

namespace {

// Big enough for the largest item with its container, as on the item sheet.
constexpr int kCellWidth = 130;
constexpr int kCellHeight = 120;

Pixels DrawItem(Kova::ItemType type)
{
    Kova::MemoryImage cell;
    cell.Create(kCellWidth, kCellHeight);
    Kova::Graphics g(&cell);
    Kova::RefHandle<Kova::Item> item(new Kova::Item(type));
    item->SetXY(float(kCellWidth / 2), float(kCellHeight - 24));
    item->InitEffects();
    item->DrawBackLayer(g);
    item->Draw(g);
    item->DrawFrontLayer(g);
    Pixels pixels;
    pixels.mWidth = kCellWidth;
    pixels.mHeight = kCellHeight;
    const uint32_t* bits = cell.GetBits();
    pixels.mArgb.assign(bits, bits + size_t(kCellWidth) * kCellHeight);
    return pixels;
}

} // namespace

bool DrawOrderableItems(const DataTable::ResourceTable& table, const std::string& dataFolder,
                        std::vector<ItemPicture>& out, std::string& error)
{
    Kova::InitItemDatabase();
    Kova::CoordParser coords;
    if (!coords.LoadFile(dataFolder + "/levels/Coords.xml", false)) {
        error = coords.GetErrorText().ToNarrow();
        return false;
    }
    Kova::gItemCoords = coords.GetItems().data();
    const auto pictures = Kova::LoadItemPictures(table, dataFolder);
    for (Kova::ItemType type = 0; type <= Kova::ITEM_TomatoSoup; ++type) {
        const char* name = Kova::GetItemName(type);
        if (!name || Kova::GetItemImageId(type) == Kova::IMAGE_BLANKIMAGE_ID || !Kova::GetItemImage(type))
            continue;
        out.push_back({type, name, DrawItem(type)});
    }
    Kova::gItemCoords = nullptr;
    return true;
}

} // namespace DataCheck

/*
 * Draws items with the game's own classes into memory images, gathers the item types that each
 * meal's menu names, and prints and saves comparisons of chosen pairs. Drawing leans on game
 * globals, so the order matters: LoadItemCoords sets up the item database and the coordinates,
 * then the pictures are loaded, and only then are items drawn. The coordinates stay owned by a
 * CoordParser, which has to outlive the drawing.
 */
#include "tools/datacheck/ItemRender.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "OruLib/xml/XMLNode.h"
#include "OruLib/xml/XMLParser.h"
#include "game/app/GameGlobals.h"
#include "game/items/CoordParser.h"
#include "game/items/Item.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/resources/ResourceIds.h"
#include "tools/itemsheet/ItemPictures.h"

#include "tools/datacheck/ItemLook.h"
#include <algorithm>
#include <cstdio>
#include <sstream>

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
    // Places the item at (65, 96), the middle of the cell and 24 pixels above its bottom edge.
    item->SetXY(float(kCellWidth / 2), float(kCellHeight - 24));
    item->InitEffects();
    // The layers are painted from back to front, each over the one before.
    item->DrawBackLayer(g);
    item->Draw(g);
    item->DrawFrontLayer(g);
    return PixelsOf(cell, kCellWidth, kCellHeight);
}

// A picture that shows a basic item in a dish, named BASIC_PLACE (the gravy
// on a steak, the cream on a mug): a player reads it in an order as well.
bool IsDisplayType(const std::string& name)
{
    const size_t cut = name.find('_');
    // A name with no underscore, or with nothing before it, has no basic item to look up.
    if (cut == std::string::npos || cut == 0)
        return false;
    const Kova::ItemType base = Kova::GetItemIdByName(name.substr(0, cut));
    // The part before the underscore must itself be a basic item, with an id no higher than
    // ITEM_TomatoSoup.
    return base != Kova::ITEM_TYPE_NONE && base <= Kova::ITEM_TomatoSoup;
}

// Adds every item the text names, and the item's display types.
void AddNamedItems(const std::string& text, std::set<int>& meal)
{
    std::string word;
    std::istringstream words(text);
    while (words >> word) {
        // Words are split at white space only, so "Toast," loses its comma here, while names
        // joined without a space stay one word and are looked up as such.
        while (!word.empty() && (word.back() == ',' || word.back() == '+'))
            word.pop_back();
        const Kova::ItemType type = Kova::GetItemIdByName(word);
        if (type == Kova::ITEM_TYPE_NONE)
            continue;
        meal.insert(type);
        // The underscore keeps longer names out: "Egg" brings in "Egg_Plate" but not
        // "EggFried_Plate".
        const std::string prefix = std::string(Kova::GetItemName(type)) + "_";
        for (Kova::ItemType other = 0; other < Kova::ITEM_TYPE_COUNT; ++other) {
            const char* name = Kova::GetItemName(other);
            if (name && std::string(name).rfind(prefix, 0) == 0)
                meal.insert(other);
        }
    }
}

bool ReadMenuFile(const std::string& path, std::set<int>& meal, std::string& error)
{
    Kova::XMLParser parser;
    if (!parser.OpenXmlFile(path, false)) {
        error = path + ": cannot be opened";
        return false;
    }
    Kova::XMLNode node;
    while (parser.NextElement(node))
        if (node.mType == Kova::XML_TEXT)
            AddNamedItems(node.mValue.ToNarrow(), meal);
    // The loop ends both at the end of the file and on a parse error, so only this check tells
    // them apart. The set may be partly filled by then; ReadMealMenus drops it.
    if (parser.HasFailed()) {
        error = path + ": " + parser.GetErrorText().ToNarrow();
        return false;
    }
    return true;
}

} // namespace

Pixels PixelsOf(Kova::MemoryImage& canvas, int width, int height)
{
    Pixels pixels;
    pixels.mWidth = width;
    pixels.mHeight = height;
    const uint32_t* bits = canvas.GetBits();
    // Copies width * height pixels as one run, so the size passed in must be the canvas's own, or
    // rows would shift or the read go past the end.
    pixels.mArgb.assign(bits, bits + size_t(width) * size_t(height));
    return pixels;
}

bool ReadMealMenus(const std::string& dataFolder, std::vector<std::set<int>>& meals, std::string& error)
{
    // The order fixes the index of each meal in the result: 0 breakfast, 1 lunch, 2 dinner. Lunch
    // merges two files into one set.
    static const std::vector<std::vector<std::string>> kMealFiles = {
        {"menu_breakfast.xml"}, {"menu_lunch.xml", "keyed_dishes.xml"}, {"menu_dinner.xml"}};
    for (const auto& files : kMealFiles) {
        std::set<int> meal;
        for (const std::string& file : files)
            if (!ReadMenuFile(dataFolder + "/levels/cust/" + file, meal, error))
                return false;
        // Sets are appended to what the caller passes in, and when a later file fails the earlier
        // meals stay there.
        meals.push_back(std::move(meal));
    }
    return true;
}

bool LoadItemCoords(const std::string& dataFolder, Kova::CoordParser& coords, std::string& error)
{
    Kova::InitItemDatabase();
    if (!coords.LoadFile(dataFolder + "/levels/Coords.xml", false)) {
        error = coords.GetErrorText().ToNarrow();
        return false;
    }
    // The global borrows the parser's own array, which is why the parser comes from the caller: it
    // must stay alive for as long as items are drawn.
    Kova::gItemCoords = coords.GetItems().data();
    return true;
}

bool PrepareDishDrawing(const std::string& dataFolder, Kova::CoordParser& coords, std::string& error)
{
    if (!LoadItemCoords(dataFolder, coords, error))
        return false;
    // The same parser also serves as the source of display types, and both globals stay set on
    // return.
    Kova::SetItemDisplayTypeSource(&coords);
    Kova::gItemCombiner.CreatePrototypes();
    return true;
}

bool DrawOrderableItems(const DataTable::ResourceTable& table, const std::string& dataFolder,
                        std::vector<ItemPicture>& out, std::string& error)
{
    Kova::CoordParser coords;
    if (!LoadItemCoords(dataFolder, coords, error))
        return false;
    // Held in a local until the function ends, so the loaded pictures last through the drawing
    // below.
    const auto pictures = Kova::LoadItemPictures(table, dataFolder);
    for (Kova::ItemType type = 0; type < Kova::ITEM_TYPE_COUNT; ++type) {
        const char* name = Kova::GetItemName(type);
        // Skips types with no name, with the blank picture or whose picture is not loaded, as
        // there is nothing to compare.
        if (!name || Kova::GetItemImageId(type) == Kova::IMAGE_BLANKIMAGE_ID || !Kova::GetItemImage(type))
            continue;
        if (type > Kova::ITEM_TomatoSoup && !IsDisplayType(name))
            continue;
        out.push_back({type, name, DrawItem(type)});
    }
    // The parser is local, so the global is cleared before its array goes away.
    Kova::gItemCoords = nullptr;
    return true;
}

bool ReportItemPairs(const DataTable::ResourceTable& table, const std::string& dataFolder,
                     const std::vector<std::string>& names, const std::string& outFolder, std::string& error)
{
    std::vector<ItemPicture> items;
    if (!DrawOrderableItems(table, dataFolder, items, error))
        return false;
    // Gives a pointer into items, which stays valid because the list no longer changes.
    auto find = [&](const std::string& name) -> const ItemPicture* {
        const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.mName == name; });
        return it == items.end() ? nullptr : &*it;
    };
    // Names are taken two by two, and an odd last one is ignored. A failure stops the run, but
    // pairs already handled stay printed and written.
    for (size_t i = 0; i + 1 < names.size(); i += 2) {
        const ItemPicture *a = find(names[i]), *b = find(names[i + 1]);
        if (!a || !b) {
            // When both names are missing, the first is reported.
            error = "no drawn item named " + (a ? names[i + 1] : names[i]);
            return false;
        }
        const ItemLook look = CompareItemPictures(a->mPixels, b->mPixels);
        std::printf("%-22s %-22s Delta E %5.1f  clearly different %5.1f%%  %s\n", a->mName.c_str(), b->mName.c_str(),
                    look.mMeanDeltaE, look.mClearShare * 100, look.TellsApart() ? "apart" : "ALIKE");
        for (const ItemPicture* item : {a, b}) {
            Kova::ImageLib::Image image(item->mPixels.mWidth, item->mPixels.mHeight, false);
            std::copy(item->mPixels.mArgb.begin(), item->mPixels.mArgb.end(), image.GetBits());
            if (!Kova::WritePngImage(outFolder + "/" + item->mName + ".png", image)) {
                error = "cannot write " + outFolder + "/" + item->mName + ".png";
                return false;
            }
        }
    }
    return true;
}

} // namespace DataCheck

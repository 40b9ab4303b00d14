// itemsheet DATA_DIR TABLE.tsv OUT.png
// Draws every item type with a picture, in type order, each in its own cell:
// the container behind, the item, the container in front, the hit rectangle
// (yellow), the picture rectangle (blue) and a red cross at the item's
// position, with the type number above. Headless: everything is drawn in
// software.

#include "game/items/CoordParser.h"
#include "game/items/Item.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/app/GameGlobals.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "tools/datatable/ResourceTable.h"
#include "tools/itemsheet/ItemPictures.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Kova;

namespace {

// Twelve columns of 130 make a sheet 1560 pixels wide; its height follows from the number of
// types.
constexpr int kCellWidth = 130;
constexpr int kCellHeight = 120;
constexpr int kColumns = 12;

// Digits 0-9 as 3 x 5 bitmaps, one row per 3 bits.
constexpr unsigned short kDigits[10] = {0x7B6F, 0x2492, 0x73E7, 0x73CF, 0x5BC9,
                                         0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

// Takes values from 0 up, since a minus sign would index outside the digit table. Each bit becomes
// a 2 x 2 block, so a digit is 6 x 10 pixels and the step of 8 leaves a gap of 2.
void DrawNumber(Graphics& g, int value, int x, int y)
{
    const std::string text = std::to_string(value);
    for (char c : text)
    {
        const unsigned short bits = kDigits[c - '0'];
        // Bit 14 is the top left dot and bit 0 the bottom right. The digit 1, 0x2492, is 010 in
        // each of its five rows: a bar down the middle.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (bits & (1 << (14 - row * 3 - col)))
                    g.FillRect(x + col * 2, y + row * 2, 2, 2);
        x += 8;
    }
}

void DrawCell(Graphics& g, ItemType type, int left, int top)
{
    RefHandle<Item> item(new Item(type));
    // The position is the middle of the cell's width, 24 pixels above its bottom edge: for the
    // cell at 0, 0 that is 65, 96.
    item->SetXY(float(left + kCellWidth / 2), float(top + kCellHeight - 24));
    item->InitEffects();
    // Back to front: a container's back has to be painted before the item and its front after it,
    // or the item would not seem to stand inside.
    item->DrawBackLayer(g);
    item->Draw(g);
    item->DrawFrontLayer(g);
    g.SetColor(Color(0xFFD000u));
    g.DrawRect(item->GetHitRect());
    g.SetColor(Color(0x4080FFu));
    // While this flag is set, the same call yields the picture rectangle instead of the hit
    // rectangle. The flag is global, so it is cleared at once, or the next cell's yellow frame
    // would come out wrong.
    gItemExactRect = true;
    g.DrawRect(item->GetHitRect());
    gItemExactRect = false;
    const int x = int(item->mX), y = int(item->mY);
    g.SetColor(Color(0xFF2020u));
    // Both bars are 9 pixels long and start 4 before the position, so they cross exactly on it.
    g.FillRect(x - 4, y, 9, 1);
    g.FillRect(x, y - 4, 1, 9);
    g.SetColor(Color(0xFFFFFFu));
    DrawNumber(g, type, left + 4, top + 4);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: itemsheet DATA_DIR TABLE.tsv OUT.png\n");
        return 2;
    }
    const std::string dataDir = argv[1];
    DataTable::ResourceTable table;
    std::string error;
    if (!table.Load(argv[2], error))
    {
        std::fprintf(stderr, "itemsheet: %s\n", error.c_str());
        return 1;
    }
    InitItemDatabase();
    CoordParser coords;
    if (!coords.LoadFile(dataDir + "/levels/Coords.xml", false))
    {
        std::fprintf(stderr, "itemsheet: %s\n", coords.GetErrorText().ToNarrow().c_str());
        return 1;
    }
    // Points into storage owned by coords, which therefore has to live until the drawing is done.
    gItemCoords = coords.GetItems().data();
    // Not used by name again, but it owns the pictures that the items draw through the globals.
    const auto pictures = LoadItemPictures(table, dataDir);

    std::vector<ItemType> types;
    for (ItemType type = 0; type < ITEM_TYPE_COUNT; ++type)
        if (GetItemImageId(type) != IMAGE_BLANKIMAGE_ID)
            types.push_back(type);
    // Rounds up, so that a part-filled last row still gets its height: 25 types give (25 + 11) /
    // 12 = 3 rows.
    const int rows = (int(types.size()) + kColumns - 1) / kColumns;
    MemoryImage sheet;
    sheet.Create(kColumns * kCellWidth, rows * kCellHeight);
    Graphics g(&sheet);
    for (size_t i = 0; i < types.size(); ++i)
    {
        const int left = int(i % kColumns) * kCellWidth, top = int(i / kColumns) * kCellHeight;
        // Row plus column, odd or even, picks the shade, so cells that share an edge differ.
        g.SetColor((i / kColumns + i % kColumns) % 2 ? Color(0x3A4652u) : Color(0x34404Cu));
        g.FillRect(left, top, kCellWidth, kCellHeight);
        DrawCell(g, types[i], left, top);
    }
    ImageLib::Image out(sheet.GetBits(), sheet.GetWidth(), sheet.GetHeight(), false);
    if (!WritePngImage(argv[3], out))
    {
        std::fprintf(stderr, "itemsheet: cannot write %s\n", argv[3]);
        return 1;
    }
    gItemCoords = nullptr;
    std::printf("itemsheet: %zu types in %s\n", types.size(), argv[3]);
    return 0;
}

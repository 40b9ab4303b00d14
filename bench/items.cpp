// Items in software: drawing a mixed row of 100 items with 20 highlighted
// (outlines cached), hit tests, outline pictures, grey copies, and reading
// the real coordinates file.
#include "BenchShapes.h"
#include "CoordsGen.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "game/app/DerivedImages.h"
#include "game/items/CoordParser.h"
#include "game/items/Item.h"
#include "game/items/ItemDatabase.h"
#include "game/resources/ResourceIds.h"
#include "tools/datatable/ResourceTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using namespace Kova;

using KovaBench::MakeBlob;

// Pictures for ten food types put into their globals for the whole run.
const std::vector<ItemType>& BenchTypes()
{
    // Kept to the end of the process: the image registry may be gone before
    // static destructors would free them.
    static auto* pictures = new std::vector<std::unique_ptr<MemoryImage>>;
    // The filled vector doubles as the "already done" mark: the library may call a benchmark
    // function several times with growing iteration counts, and only the first call here sets up
    // the database and pictures.
    static std::vector<ItemType> types;
    if (types.empty()) {
        InitItemDatabase();
        const ItemType chosen[] = {ITEM_Cheese, ITEM_BeefPatty, ITEM_Lettuce, ITEM_Tomato,      ITEM_Bacon,
                                   ITEM_TopBun, ITEM_BottomBun, ITEM_Onions,  ITEM_ChickenWing, ITEM_Donut};
        for (int i = 0; i < 10; ++i) {
            // Sizes grow from 40x24 to 76x42. From the ninth picture on, the colour product
            // carries past 24 bits (0x1F3F5F * 9 = 0x1193A57), but the carry falls into the top
            // byte, which is already 0xFF, so the result is 0xFF193A57. The vector keeps
            // ownership; the image slot gets only a raw pointer, which stays valid when the vector
            // grows.
            pictures->push_back(MakeBlob(40 + 4 * i, 24 + 2 * i, 0xFF000000u | (0x1F3F5Fu * uint32_t(i + 1))));
            *ResourceIds::GetImageSlotById(GetItemImageId(chosen[i])) = pictures->back().get();
            types.push_back(chosen[i]);
        }
    }
    return types;
}

// Lays the items out in ten columns 75 apart and ten rows 55 apart. Item 37 is in column 7, row 3,
// at (555, 205). With ten types, the type index equals the column.
std::vector<RefHandle<Item>> MakeItems()
{
    const std::vector<ItemType>& types = BenchTypes();
    std::vector<RefHandle<Item>> items;
    for (int i = 0; i < 100; ++i) {
        RefHandle<Item> item(new Item(types[size_t(i) % types.size()]));
        item->SetXY(float(30 + (i % 10) * 75), float(40 + (i / 10) * 55));
        // Marks 20 of 100. Since 5 divides the ten types, the marked items are those in columns 0
        // and 5, so just Cheese and TopBun are drawn with outlines; changing the type list changes
        // which outlines are measured.
        item->mHighlighted = i % 5 == 0;
        items.push_back(item);
    }
    return items;
}

void BM_Draw100ItemsTwentyHighlighted(benchmark::State& state)
{
    auto items = MakeItems();
    MemoryImage screen;
    screen.Create(800, 600);
    Graphics g(&screen);
    for (auto& item : items)
        item->Draw(g); // the first draw makes and caches the outlines
    for (auto _ : state)
        for (auto& item : items)
            item->Draw(g);
}
BENCHMARK(BM_Draw100ItemsTwentyHighlighted)->Unit(benchmark::kMicrosecond);

// The same items, none highlighted: the share of the plain pictures.
void BM_Draw100ItemsPlain(benchmark::State& state)
{
    // Same items, positions and screen size as the highlighted run, so the difference between the
    // two times is the cost of highlighting.
    auto items = MakeItems();
    for (auto& item : items)
        item->mHighlighted = false;
    MemoryImage screen;
    screen.Create(800, 600);
    Graphics g(&screen);
    for (auto _ : state)
        for (auto& item : items)
            item->Draw(g);
}
BENCHMARK(BM_Draw100ItemsPlain)->Unit(benchmark::kMicrosecond);

void BM_HitTest100Items(benchmark::State& state)
{
    auto items = MakeItems();
    int hits = 0;
    // The pixel test runs just for items whose ContainsPoint has accepted the point, so the time
    // is mostly that of the cheap rejection.
    for (auto _ : state)
        for (auto& item : items)
            hits += item->ContainsPoint(400, 300) && item->HitTestPixel(400, 300);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_HitTest100Items)->Unit(benchmark::kMicrosecond);

void BM_CreateOutlineImage(benchmark::State& state)
{
    // Side length of the square picture; going from 64 to 256 means 16 times the pixels.
    const int size = int(state.range(0));
    auto picture = MakeBlob(size, size, 0xFFC08040u);
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateOutlineImage(picture.get(), Color(0x00FF00u), 4, nullptr));
}
BENCHMARK(BM_CreateOutlineImage)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_GrayCopy128(benchmark::State& state)
{
    auto picture = MakeBlob(128, 128, 0xFF40A0C0u);
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateGrayCopy(*picture));
}
BENCHMARK(BM_GrayCopy128)->Unit(benchmark::kMicrosecond);

void BM_ParseRealCoords(benchmark::State& state)
{
    // Everything down to the written file is preparation outside the timing: the hand-written
    // coordinates and the resource table are merged into one text, which the loop then parses.
    InitItemDatabase();
    DataTable::ResourceTable table;
    std::string error, text;
    std::ifstream in(std::string(KOVA_SOURCE_DIR) + "/data/levels/Coords.in.xml");
    std::ostringstream hand;
    hand << in.rdbuf();
    // The table has to be loaded before BuildCoords uses it, and the short circuit ensures that;
    // whichever step fails leaves its message in error.
    if (!table.Load(std::string(KOVA_SOURCE_DIR) + "/data/resource_table.tsv", error) ||
        !CoordsGen::BuildCoords(table, hand.str(), text, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string path = "/tmp/kova_bench_coords.xml";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the first LoadFile.
    std::ofstream(path) << text;
    for (auto _ : state) {
        // A new parser for each pass, so nothing carries over; its construction and the file
        // reading are part of the measured time.
        CoordParser parser;
        benchmark::DoNotOptimize(parser.LoadFile(path, false));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ParseRealCoords)->Unit(benchmark::kMillisecond);

} // namespace

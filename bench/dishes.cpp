// Dishes in software: testing one held item against 30 stations' items,
// drawing a ten-part sandwich, and a dinner plate's display update and layout.
#include "BenchShapes.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "game/items/DinnerItem.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/LunchDishes.h"
#include "game/resources/ResourceIds.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Kova;

// Built on the first call and shared by all the benchmarks here, so its cost stays outside their
// timed loops. The item database must be filled before the prototypes are created. The combiner is
// kept until the program exits.
ItemCombiner& Combiner()
{
    static ItemCombiner* combiner = [] {
        InitItemDatabase();
        auto* made = new ItemCombiner();
        made->CreatePrototypes();
        return made;
    }();
    return *combiner;
}

using KovaBench::MakeBlob;

// The held item against what 30 stations hold: plain items and dishes of several kinds.
void BM_TestHeldItemAgainst30Stations(benchmark::State& state)
{
    ItemCombiner& combiner = Combiner();
    std::vector<RefHandle<Item>> targets;
    const ItemType plain[] = {ITEM_BottomBun, ITEM_Bowl,   ITEM_SmallFries,       ITEM_SnackTray, ITEM_PizzaDough,
                              ITEM_Coffee,    ITEM_Tomato, ITEM_PlateEntreeSmall, ITEM_Waffle,    ITEM_HotChocolate};
    // Every third target is a two-part sandwich, 10 in all. The other 20 are plain items, and as 3
    // and 10 share no factor, each of the ten types occurs exactly twice: the bottom bun at i = 0
    // and 10, while i = 20 is a sandwich.
    for (int i = 0; i < 30; ++i) {
        if (i % 3 == 2) {
            RefHandle<ComplexItem> dish(new SandwichItem());
            (void)dish->AddNewPart(ITEM_BottomBun, false);
            (void)dish->AddNewPart(ITEM_BeefPatty, false);
            targets.emplace_back(dish.Get());
        } else
            targets.emplace_back(new Item(plain[i % 10]));
    }
    RefHandle<Item> held(new Item(ItemType(state.range(0))));
    RefHandle<Item> result;
    // The same items serve every iteration, so the timing is steady only while CombineItems,
    // called with true, leaves them unchanged.
    for (auto _ : state) {
        int accepted = 0;
        for (const RefHandle<Item>& target : targets)
            accepted += combiner.CombineItems(*held, *target, true, result) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
}
BENCHMARK(BM_TestHeldItemAgainst30Stations)->Arg(ITEM_Cheese)->Arg(ITEM_Coffee)->Unit(benchmark::kMicrosecond);

void BM_DrawTenPartSandwich(benchmark::State& state)
{
    // Called only for its side effect: the item database must be ready before items are made and
    // their image ids looked up.
    Combiner();
    // Kept for the whole program, since the image slots hold plain pointers to these pictures and
    // the library may call this function several times.
    static auto* pictures = new std::vector<std::unique_ptr<MemoryImage>>;
    const ItemType types[] = {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_BeefPatty, ITEM_Cheese,
                              ITEM_Bacon,     ITEM_Lettuce,   ITEM_Tomato, ITEM_TopBun,    ITEM_CheeseMelt};
    if (pictures->empty())
        for (int i = 0; i < 10; ++i) {
            // The product outgrows 24 bits from i = 5 (0x11B7BDA), but the OR keeps the top byte
            // at 0xFF. Beef patty and cheese occur twice in the list, so their slots end up with
            // the later pictures, 21 and 22 pixels high.
            pictures->push_back(MakeBlob(64, 18 + i, 0xFF000000u | (0x2F3F4Fu * uint32_t(i + 1))));
            *ResourceIds::GetImageSlotById(GetItemImageId(types[i])) = pictures->back().get();
        }
    RefHandle<ComplexItem> sandwich(new SandwichItem());
    sandwich->BeginUpdate();
    // Adds the first nine types; the tenth part is another beef patty, not the last entry of the
    // list.
    for (int i = 0; i < 9; ++i)
        (void)sandwich->AddNewPart(types[i], false);
    (void)sandwich->AddNewPart(ITEM_BeefPatty, false);
    sandwich->EndUpdate(false);
    sandwich->SetXY(60, 150);
    MemoryImage screen;
    screen.Create(160, 200);
    Graphics g(&screen);
    for (auto _ : state)
        sandwich->Draw(g);
    // Reports the parts the sandwich really holds, which shows whether all ten additions were
    // taken.
    state.counters["parts"] = double(sandwich->GetPartCount());
}
BENCHMARK(BM_DrawTenPartSandwich)->Unit(benchmark::kMicrosecond);

void BM_DinnerDisplayUpdateAndLayout(benchmark::State& state)
{
    Combiner();
    RefHandle<DinnerItem> plate(new DinnerItem());
    for (ItemType t : {ITEM_PlateEntreeSmall, ITEM_Phouseroll, ITEM_ChickenGrilled, ITEM_ChickenGrilled, ITEM_Gravy})
        (void)plate->AddNewPart(t, false);
    // The plate is filled once beforehand, so only the two passes are timed, with the display
    // update ahead of the layout in each iteration.
    for (auto _ : state) {
        plate->UpdatePartDisplay();
        plate->LayoutParts();
    }
    state.counters["parts"] = double(plate->GetPartCount());
}
BENCHMARK(BM_DinnerDisplayUpdateAndLayout)->Unit(benchmark::kMicrosecond);

} // namespace

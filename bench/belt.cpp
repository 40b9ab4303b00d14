// The conveyor belt and its robot: the robot's choice of what to build in the
// worst case the kitchen reaches (four seated customers with four-line dish
// orders, ten queued, 20 belt items, 15 stations; aim: at most 100 us), and
// one tick of moving 20 freely running belt items with the y-sort of their
// draw order (aim: at most 2 us).
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "OruLib/TextUtil.h"
#include "game/app/GameGlobals.h"
#include "game/board/AvailableItems.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/Station.h"
#include "game/items/ComplexItem.h"
#include "game/items/CoordParser.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/TozzleTron.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace Kova;

// Sandwiches of four parts in a few kinds, so stock and orders differ.
const ItemType kFillings[] = {ITEM_BeefPatty, ITEM_ChickenPatty, ITEM_Cheese, ITEM_Lettuce, ITEM_Tomato};

RefHandle<Item> SandwichOf(int kind, int parts = 4)
{
    RefHandle<Item> item = gItemCombiner.MakeItemOfType(ITEM_Sandwich);
    auto* dish = static_cast<ComplexItem*>(item.Get());
    const ItemType layers[4] = {ITEM_BottomBun, kFillings[kind % 5], kFillings[(kind + 2) % 5], ITEM_TopBun};
    for (int i = 0; i < parts; ++i)
        (void)dish->AddNewPart(layers[i], false);
    return item;
}

// A counter or machine that offers its stock to the plan.
class StockStation : public Station {
public:
    void ReportItems(AvailableItems* available) override
    {
        for (const auto& item : mStock)
            available->AddItem(item.Get(), ITEM_TYPE_NONE, nullptr);
    }
    std::vector<RefHandle<Item>> mStock;
};

RefHandle<Customer> Hungry(int kind)
{
    RefHandle<Customer> c(new Customer);
    for (int line = 0; line < 4; ++line)
        c->AddOrderItem(SandwichOf(kind + line).Get(), false);
    c->mNeverLeaves = true;
    return c;
}

// The game's items, dishes and coordinates, loaded once.
bool LoadItems()
{
    static CoordParser coords;
    static const bool loaded = [] {
        InitItemDatabase();
        if (!coords.LoadFile(std::string(PELMORRA_DATA_DIR) + "/levels/Coords.xml", false)) {
            std::fprintf(stderr, "belt: %s\n", coords.GetErrorText().ToNarrow().c_str());
            return false;
        }
        gItemCoords = coords.GetItems().data();
        SetItemDisplayTypeSource(&coords);
        gItemCombiner.CreatePrototypes();
        return true;
    }();
    return loaded;
}

// A board in play with the kitchen of the worst case: 15 stations, each with
// a whole sandwich, a started one and two single parts, a belt of 20 items
// (sandwiches and parts), four seated customers and ten in the queue. The stock
// covers the first customers, so the look-ahead walks well into the queue.
struct BusyKitchen {
    BusyKitchen()
    {
        gDialogSkin = new DialogSkinDef();
        mBoard = std::make_unique<Board>(nullptr, nullptr);
        mBoard->SetupCustomerSlots(4);
        mBelt = RefHandle<ConveyorBelt>(new ConveyorBelt);
        for (int i = 0; i < 1200; ++i)
            mBelt->mPath->mPoints.push_back(SplinePoint{float(100 + i / 2), 200.0f + float(i % 400) / 4.0f});
        mRobot = RefHandle<TozzleTron>(new TozzleTron(mBoard.get()));
        mRobot->mBelt = mBelt;
        mBelt->SetRobot(mRobot.Get());
        mBoard->mTargets.emplace_back(mBelt.Get());
        mBoard->mTargets.emplace_back(mRobot.Get());
        for (int i = 0; i < 20; ++i) {
            RefHandle<Item> item = i % 2 ? SandwichOf(i) : RefHandle<Item>(new Item(kFillings[i % 5]));
            item->mOwnerTag = 55 * i;
            mBelt->mItems.push_back(item);
            mBelt->mDrawOrder.push_back(item.Get());
        }
        for (int i = 0; i < 15; ++i) {
            RefHandle<StockStation> station(new StockStation);
            station->mStock = {SandwichOf(i), SandwichOf(i + 1, 2), RefHandle<Item>(new Item(kFillings[i % 5])),
                               RefHandle<Item>(new Item(ITEM_TopBun))};
            mBoard->mTargets.emplace_back(station.Get());
        }
        for (size_t slot = 0; slot < 4; ++slot)
            (void)mBoard->mSlots[slot].SeatCustomer(Hungry(int(slot)).Get());
        for (int i = 0; i < 10; ++i)
            mBoard->mQueue.push_back(Hungry(4 + i));
    }
    ~BusyKitchen()
    {
        mBelt->SetRobot(nullptr);
        mRobot->mBelt.Reset();
        mBoard.reset();
        gDialogSkin = nullptr;
    }
    std::unique_ptr<Board> mBoard;
    RefHandle<ConveyorBelt> mBelt;
    RefHandle<TozzleTron> mRobot;
};

void BM_RobotChooseNextItemWorstCase(benchmark::State& state)
{
    if (!LoadItems()) {
        state.SkipWithError("no game data");
        return;
    }
    BusyKitchen kitchen;
    RandomSeed(7);
    int built = 0;
    for (auto _ : state) {
        kitchen.mRobot->ChooseNextItem();
        built += kitchen.mRobot->mBuildItem ? 1 : 0;
        kitchen.mRobot->mBuildItem.Reset();
    }
    if (built == 0)
        state.SkipWithError("the robot found nothing to build");
}
BENCHMARK(BM_RobotChooseNextItemWorstCase)->Unit(benchmark::kMicrosecond);

// 20 items a little more than a spacing apart on a winding 2000-point path,
// all moving every tick; every batch of 50 ticks starts from the same spread.
void BM_BeltMoveAndSortTwentyItems(benchmark::State& state)
{
    constexpr int kTicks = 50;
    RefHandle<ConveyorBelt> belt(new ConveyorBelt);
    for (int i = 0; i < 2000; ++i)
        belt->mPath->mPoints.push_back(
            SplinePoint{40.0f + 0.36f * float(i), 260.0f + 150.0f * std::sin(float(i) / 45.0f)});
    std::vector<RefHandle<Item>> items;
    for (int i = 0; i < 20; ++i) {
        items.emplace_back(new Item(ITEM_BeefPatty));
        belt->mItems.push_back(items.back());
        belt->mDrawOrder.push_back(items.back().Get());
    }
    int64_t moved = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            items[size_t(i)]->mOwnerTag = 60 * i;
        for (int tick = 0; tick < kTicks; ++tick) {
            belt->MoveItems();
            belt->SortDrawOrder();
        }
        moved += items.back()->mOwnerTag;
    }
    benchmark::DoNotOptimize(moved);
    if (items.back()->mOwnerTag != 60 * 19 + 8 * kTicks)
        state.SkipWithError("the items did not all run freely");
    state.counters["per_tick"] = benchmark::Counter(double(kTicks), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_BeltMoveAndSortTwentyItems)->Unit(benchmark::kMicrosecond);

} // namespace

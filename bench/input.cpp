// The board's hover scan, run once per tick: with a sandwich in the hand over
// 16 stations and 4 seated customers (each station asked whether it accepts
// the dish, customers testing it against their orders), and with an empty
// hand over the same targets. Aim: at most 10 us per tick. The counter
// "allocs" reports heap allocations per tick.
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/Station.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/LunchDishes.h"
#include "game/levels/LevelSettings.h"

#include "BenchBoardHost.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced global allocation functions below pair malloc with free; g++
// sees only the new and delete expressions and would warn about the pairing.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

std::atomic<long> gAllocations{0};

} // namespace

void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace Kova;

// A station that accepts the held item within a radius and answers no hover.
class RadiusStation : public Station {
public:
    RadiusStation(int x, int y, int radius) : mRadius(radius) { SetBasePosition(x, y); }
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override
    {
        const float dx = item->mX - float(mX), dy = item->mY - float(mY);
        const float d = dx * dx + dy * dy;
        if (d > float(mRadius * mRadius))
            return false;
        *outDistanceSquared = d;
        return true;
    }
    bool DropItem(Item*, bool testOnly, RefHandle<Item>*) override { return testOnly; }
    int mRadius;
};

class BenchHost : public KovaBench::BenchBoardHost {
public:
    bool LoadLevelForBoard(Board& board, int) override
    {
        for (int i = 0; i < 16; ++i)
            board.mTargets.emplace_back(new RadiusStation(40 + 45 * i, 250, i % 2 ? 60 : 0));
        board.mQueue.emplace_back(new Customer);
        board.SetupCustomerSlots(4);
        return true;
    }
};

RefHandle<Item> Sandwich(ItemType filling)
{
    RefHandle<ComplexItem> dish(new SandwichItem());
    (void)dish->AddNewPart(ITEM_BottomBun, false);
    (void)dish->AddNewPart(filling, false);
    return RefHandle<Item>(dish.Get());
}

// The board's menu button comes from the dialog skin (held by its reference count).
struct SkinScope {
    SkinScope() { gDialogSkin = new DialogSkinDef(); }
    ~SkinScope() { gDialogSkin = nullptr; }
};

// A started level with 16 stations and four seated customers ordering sandwiches.
struct HoverBoard {
    HoverBoard()
    {
        InitItemDatabase();
        board.StartLevel();
        const ItemType fillings[] = {ITEM_BeefPatty, ITEM_Cheese, ITEM_Bacon, ITEM_Tomato};
        for (size_t i = 0; i < 4; ++i) {
            RefHandle<Customer> c(new Customer);
            c->AddOrderItem(Sandwich(fillings[i]).Get(), false);
            c->AddOrderItem(Sandwich(fillings[(i + 1) % 4]).Get(), false);
            c->mNeverLeaves = true;
            (void)board.mSlots[i].SeatCustomer(c.Get());
        }
        board.mMouseX = 330;
        board.mMouseY = 440;
    }
    SkinScope skin;
    BenchHost host;
    Board board{nullptr, &host};
};

void RunHover(benchmark::State& state, bool held)
{
    HoverBoard b;
    if (held) {
        b.board.SetHeldItem(Sandwich(ITEM_Cheese).Get());
        b.board.mHeld->SetXY(330, 440);
    }
    const long before = gAllocations.load();
    for (auto _ : state)
        b.board.UpdateHover();
    const long allocations = gAllocations.load() - before;
    state.counters["allocs"] = benchmark::Counter(double(allocations) / double(state.iterations()));
}

void BM_HoverScanHoldingADish(benchmark::State& state)
{
    RunHover(state, true);
}
BENCHMARK(BM_HoverScanHoldingADish)->Unit(benchmark::kMicrosecond);

void BM_HoverScanEmptyHand(benchmark::State& state)
{
    RunHover(state, false);
}
BENCHMARK(BM_HoverScanEmptyHand)->Unit(benchmark::kMicrosecond);

} // namespace

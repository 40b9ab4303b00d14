// The kitchen: building the lunch kitchen from its layout file (parse,
// spline, factory; aim: at most 5 ms, inside the 20 ms level load), one
// tick of a full kitchen with 20 belt items, four seated customers, ten
// queued and a held dish (aim: at most 20 us), and planning the tip
// meter's robot for a customer (aim: at most 200 us).
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/board/KitchenStations.h"
#include "game/items/Item.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SpecialItems.h"
#include "game/kitchen/LayoutParser.h"
#include "game/levels/LevelSettings.h"

#include "BenchBoardHost.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>

namespace {

using namespace Kova;

constexpr ItemType kCola = 92, kFries = 101, kBun = 3;

// One endless Adventure level in the lunch kitchen.
class KitchenHost : public KovaBench::BenchBoardHost {
public:
    KitchenHost()
    {
        // Customers who never give up, so that the kitchen stays full.
        mSettings.mPatienceMult = 1.0e6f;
    }
    bool LoadLevelForBoard(Board& board, int) override
    {
        LayoutParser parser(&board);
        if (!parser.LoadFile("levels/kitchen_lunch.xml", false))
            return false;
        for (int i = 0; i < 10; ++i)
            board.mQueue.emplace_back(Wanting(kCola));
        board.SetupCustomerSlots(4);
        return true;
    }
    static Customer* Wanting(ItemType type)
    {
        auto* c = new Customer;
        RefHandle<Item> item(new Item(type));
        c->AddOrderItem(item.Get(), false);
        return c;
    }
};

struct InDataDir {
    InDataDir()
    {
        InitItemDatabase();
        if (chdir(PELMORRA_DATA_DIR) != 0)
            std::abort();
    }
};

// The started lunch kitchen, full: belt items, seated and queued customers, a held dish.
struct FullKitchen {
    FullKitchen()
    {
        gDialogSkin = new DialogSkinDef();
        mBoard = std::make_unique<Board>(nullptr, &mHost);
        mBoard->StartLevel();
        for (int i = 0; i < 20; ++i) {
            RefHandle<Item> item(new Item(i % 2 ? kCola : kFries));
            mBoard->mBelt->AddItem(item.Get());
            for (int step = 0; step < 8; ++step)
                mBoard->mBelt->MoveItems();
        }
        for (size_t slot = 0; slot < mBoard->mSlots.size(); ++slot)
            mBoard->mSlots[slot].SeatCustomer(KitchenHost::Wanting(slot % 2 ? kCola : kFries));
        mBoard->mHeld = RefHandle<Item>(new Item(kBun));
        mBoard->mSeatTimer = 1000000000;
    }
    ~FullKitchen()
    {
        mBoard.reset();
        gDialogSkin = nullptr;
    }
    InDataDir mDir;
    KitchenHost mHost;
    std::unique_ptr<Board> mBoard;
};

void BM_BuildLunchKitchen(benchmark::State& state)
{
    InDataDir dir;
    KitchenHost host;
    gDialogSkin = new DialogSkinDef();
    Board board(nullptr, &host);
    for (auto _ : state) {
        LayoutParser parser(&board);
        if (!parser.LoadFile("levels/kitchen_lunch.xml", false))
            state.SkipWithError(parser.GetErrorText().ToNarrow().c_str());
        benchmark::DoNotOptimize(board.mTargets.size());
    }
    gDialogSkin = nullptr;
}
BENCHMARK(BM_BuildLunchKitchen)->Unit(benchmark::kMillisecond);

void BM_FullKitchenTick(benchmark::State& state)
{
    FullKitchen kitchen;
    for (auto _ : state)
        kitchen.mBoard->UpdateGame();
    if (!kitchen.mBoard->mRunning)
        state.SkipWithError("the level ended");
}
BENCHMARK(BM_FullKitchenTick)->Unit(benchmark::kMicrosecond);

void BM_SendRobot(benchmark::State& state)
{
    FullKitchen kitchen;
    TipMeter& meter = *kitchen.mBoard->mTipMeter;
    Customer* customer = kitchen.mBoard->mSlots[0].mCustomer.Get();
    RefHandle<Item> robot(new RobotItem());
    for (auto _ : state) {
        if (!meter.SendRobot(customer, robot.Get(), false))
            state.SkipWithError("the robot was refused");
        benchmark::DoNotOptimize(meter.mCarriedItems.size());
        meter.mTravelItem.Reset();
        meter.mTargetCustomer.Reset();
        meter.mCarriedItems.clear();
    }
}
BENCHMARK(BM_SendRobot)->Unit(benchmark::kMicrosecond);

} // namespace

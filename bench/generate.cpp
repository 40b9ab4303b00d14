// Customer generation: one batch of ten customers from a Challenge-style
// definition (two to four order lines, toppings, dishes of four parts; aim
// at most 0.5 ms, since a board tick of a 2 ms frame asks for the batch),
// and one customer whose orders are never accepted, so that it makes all
// of its 1000 attempts (the worst case; reported).
#include <benchmark/benchmark.h>

#include "game/board/Customer.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/EvalState.h"
#include "game/levels/LevelParser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace Kova;
namespace fs = std::filesystem;

const char* const kCustomerFile = R"(
<CustomerImage id="Faces">3 Standard, Punk, Cowboy, Hippy, Surfer, Mimic</CustomerImage>
<CustomerTime id="Patience">time 6000 5 800, 2 time 5000 4 700</CustomerTime>
<Flair id="Sauce">Ketchup, Mustard, 2 noflair</Flair>
<Flair id="SundaeTop">Cherry, Sprinkles, noflair</Flair>
<Item id="HouseSandwich" flair="Sauce">Sandwich BottomBun BeefPatty Cheese TopBun, Sandwich BottomBun ChickenPatty Lettuce TopBun</Item>
<Item id="Greens">Salad Bowl Lettuce Tomato Croutons</Item>
<Item id="Sundae" flair="SundaeTop">LargeVanillaSundae, SmallChocolateSundae</Item>
<Item id="Drink">LargeCola, SmallCola, LargeOrangeSoda</Item>
<Item id="Side" Secondary="true">LargeFries, SmallOnionRings</Item>
<Item id="Extras" type="PickOneOrMore">50 Drink, 40 Side, 30 Greens, 20 Sundae</Item>
<Item id="Order" type="list">HouseSandwich, Extras</Item>
<Customer id="Guest" image="Faces" time="Patience">Order</Customer>
<Customer id="Challenge" type="list" SpaceItemNum="3" SpaceCustomerNum="1">10 Guest</Customer>
<Customer id="Picky" image="Punk" SecondaryRequired="true">HouseSandwich</Customer>
)";

// The customer file in a scratch folder, read once.
class Definitions {
public:
    Definitions()
    {
        InitItemDatabase();
        gItemCombiner.CreatePrototypes();
        const fs::path path = fs::temp_directory_path() / ("generate_bench_" + std::to_string(::getpid()) + ".xml");
        std::ofstream(path) << kCustomerFile;
        mReady = mParser.LoadFile(path.string(), false);
        fs::remove(path);
        mParser.mCurLevel = &mLevel;
    }
    ~Definitions() { mParser.mCurLevel = nullptr; }
    bool Use(const std::string& id, int seed)
    {
        auto it = mParser.mCustomers.find(id);
        if (!mReady || it == mParser.mCustomers.end())
            return false;
        mParser.mCurCustomer = it->second;
        mLevel.mSeed = seed;
        return true;
    }
    LevelParser mParser;

private:
    LevelSettings mLevel;
    bool mReady = false;
};

Definitions& Defs()
{
    static Definitions defs;
    return defs;
}

void RunBatches(benchmark::State& state, const char* id, size_t expected)
{
    Definitions& defs = Defs();
    if (!defs.Use(id, 17)) {
        state.SkipWithError("the customer file did not load");
        return;
    }
    for (auto _ : state) {
        CustomerList batch;
        if (!defs.mParser.DoEvalCurCustomer(batch) || batch.size() != expected) {
            state.SkipWithError(defs.mParser.GetErrorText().ToNarrow().c_str());
            break;
        }
        LevelParser::ApplyMimicOrders(batch);
        benchmark::DoNotOptimize(batch.data());
    }
}

void BM_ChallengeBatchOfTen(benchmark::State& state)
{
    RunBatches(state, "Challenge", 10);
}
BENCHMARK(BM_ChallengeBatchOfTen)->Unit(benchmark::kMicrosecond);

void BM_ThousandRejectedAttempts(benchmark::State& state)
{
    RunBatches(state, "Picky", 1);
}
BENCHMARK(BM_ThousandRejectedAttempts)->Unit(benchmark::kMicrosecond);

} // namespace

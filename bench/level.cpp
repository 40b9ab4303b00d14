// A whole level of the game file, loaded as the game loads it and played to
// its end by the autoplayer through the board's input, with no drawing: the
// CPU time of the play against the game time it covers (one application
// update is 10 ms). Aim: at least 200 times real time.
#include "tests/game/harness/AutoPlayer.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/GameFileLevels.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kTickLimit = 60000;
constexpr double kUpdateSeconds = 0.010;

void BM_WholeLevelNoDrawing(benchmark::State& state)
{
    // The game file names its customer files from the data folder, as the game runs.
    std::filesystem::current_path(PELMORRA_DATA_DIR);
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_DATA_DIR);
    KovaTest::GameFileLevels levels(PELMORRA_DATA_DIR, "levels/Game.xml");
    if (!pictures.Ready() || !levels.Ready()) {
        state.SkipWithError("the game's data cannot be read");
        return;
    }
    int64_t updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto harness = std::make_unique<KovaTest::BoardHarness>(1u);
        harness->mBoard->mLevelParser = &levels.Parser();
        harness->Start(int(state.range(0)));
        KovaTest::AutoPlayer player(*harness);
        player.mDishStarters = {Kova::ITEM_BottomBun, Kova::ITEM_PlateEntreeSmall};
        if (!harness->mBoard->mRunning) {
            state.SkipWithError("the level did not load");
            break;
        }
        const int64_t before = harness->mApp.mUpdateCount;
        state.ResumeTiming();
        player.Play(kTickLimit);
        state.PauseTiming();
        updates += harness->mApp.mUpdateCount - before;
        const bool ended = !harness->mBoard->mRunning;
        harness->mBoard->mTargets.clear();
        harness.reset();
        state.ResumeTiming();
        if (!ended)
            state.SkipWithError("the level did not end within the tick limit");
    }
    // Game seconds played per iteration; the ratio to the CPU time per
    // iteration is how many times faster than real time the level runs.
    state.counters["game_s"] = benchmark::Counter(double(updates) * kUpdateSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeLevelNoDrawing)->Arg(0)->Arg(10)->Arg(40)->Arg(75)->Unit(benchmark::kMillisecond);

} // namespace

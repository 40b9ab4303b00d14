// The kitchen's machines in software, with the game's real pictures: the
// live drawing (everything but the cached back layer) of 15 machines in
// mid-fill, and the platform outline a machine builds on its first highlight.

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "game/app/GameGlobals.h"
#include "game/items/Item.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/StationFactory.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

using namespace Kova;

KovaTest::MachinePictures& Pictures()
{
    static KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_DATA_DIR);
    if (!pictures.Ready())
        std::fprintf(stderr, "machines: %s\n", pictures.Error().c_str());
    return pictures;
}

// Fills the machine with its first plain input and runs it to mid-fill.
bool StartMidFill(FillingStation& m)
{
    for (const auto& [input, recipe] : m.mRecipes) {
        if (input >= ITEM_TYPE_NONE || recipe.mParking || recipe.mMatchByPrimaryType)
            continue;
        RefHandle<Item> item(new Item(input));
        item->SetXY(float(m.mX), float(m.mY));
        if (!m.DropItem(item.Get(), false, nullptr))
            continue;
        while (m.mProgress < m.mDuration / 2)
            m.Update();
        return true;
    }
    return false;
}

// 15 machines of the game's layouts, mid-fill, drawn as a frame draws them.
void BM_DrawFifteenMachinesMidFill(benchmark::State& state)
{
    if (!Pictures().Ready()) {
        state.SkipWithError("no game data");
        return;
    }
    gMachineShadows = true;
    const int types[15] = {2, 3, 7, 8, 9, 13, 14, 15, 16, 22, 23, 24, 25, 26, 27};
    std::vector<RefHandle<Station>> machines;
    for (int type : types) {
        machines.push_back(CreateStation(type));
        (void)StartMidFill(*static_cast<FillingStation*>(machines.back().Get()));
    }
    MemoryImage frame;
    frame.Create(800, 600);
    auto g = frame.GetGraphics();
    int tick = 0;
    for (auto _ : state) {
        for (auto& m : machines)
            m->Draw(*g);
        // Keep the fills moving without ending them.
        if (++tick % 4 == 0)
            for (auto& m : machines) {
                auto* f = static_cast<FillingStation*>(m.Get());
                f->mProgress = f->mDuration / 4 + tick % (f->mDuration / 2);
            }
        benchmark::DoNotOptimize(frame.GetBits());
    }
}
BENCHMARK(BM_DrawFifteenMachinesMidFill)->Unit(benchmark::kMillisecond);

// The outline picture built from a machine's platform, per platform picture.
void BM_BuildPlatformOutline(benchmark::State& state)
{
    if (!Pictures().Ready()) {
        state.SkipWithError("no game data");
        return;
    }
    const int type = int(state.range(0));
    for (auto _ : state) {
        RefHandle<Station> station = CreateStation(type);
        benchmark::DoNotOptimize(station->CreateHighlightImage());
    }
    state.SetLabel(std::to_string(type));
}
BENCHMARK(BM_BuildPlatformOutline)
    ->Arg(2)
    ->Arg(3)
    ->Arg(6)
    ->Arg(7)
    ->Arg(8)
    ->Arg(9)
    ->Arg(13)
    ->Arg(14)
    ->Arg(15)
    ->Arg(22)
    ->Arg(23)
    ->Arg(24)
    ->Arg(25)
    ->Arg(26)
    ->Arg(27)
    ->Unit(benchmark::kMillisecond);

} // namespace

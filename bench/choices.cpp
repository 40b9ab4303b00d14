// The menu-item catalogue: building it (at start-up and on every string
// reload; aim at most 5 ms) and picking the choices of 120 levels
// automatically (aim at most 10 ms), with the real strings and item
// definitions.
#include <benchmark/benchmark.h>

#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"
#include "game/app/TozzleProfile.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/ItemChoiceMgr.h"

#include <cstdlib>
#include <string>

namespace {

using namespace Kova;

const std::string kData = std::string(KOVA_SOURCE_DIR) + "/data/";

void SetUpCatalogueData(ItemChoiceMgr& mgr)
{
    if (!GameStrings::TryLoad(kData + "properties/strings.xml"))
        std::abort();
    InitItemDatabase();
    gItemCombiner.CreatePrototypes();
    mgr.SetDefinedSampleMaker(DefinitionFileSamples(kData + "levels/ComplexItems.xml"));
}

void BM_BuildItemChoices(benchmark::State& state)
{
    ItemChoiceMgr mgr;
    SetUpCatalogueData(mgr);
    for (auto _ : state) {
        mgr.BuildItemChoices(nullptr);
        benchmark::DoNotOptimize(mgr.GetChoiceCount());
    }
    gItemCombiner.Clear();
}
BENCHMARK(BM_BuildItemChoices)->Unit(benchmark::kMillisecond);

void BM_AutoPickChoices120Levels(benchmark::State& state)
{
    ItemChoiceMgr mgr;
    SetUpCatalogueData(mgr);
    mgr.BuildItemChoices(nullptr);
    RandomSeed(4357);
    for (auto _ : state) {
        TozzleProfile profile;
        mgr.AutoPickChoices(profile, 119);
        benchmark::DoNotOptimize(profile.mLevelChoices.data());
    }
    gItemCombiner.Clear();
}
BENCHMARK(BM_AutoPickChoices120Levels)->Unit(benchmark::kMillisecond);

} // namespace

// Loading a level into the board (aim: at most 20 ms, of which the kitchen
// takes at most 5 ms): every level of the game's two game files, once
// whole and once phase by phase (customer file, kitchen, pruning, the first
// batch); and a further batch of a Challenge or Relax level (aim: 1 ms).
// The counters give p50, p95 and the maximum over the levels, in
// milliseconds of the thread's processor time, so that a busy machine's
// preemptions do not count.
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/kitchen/LayoutParser.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"

#include "BenchBoardHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Kova;
// The calling thread's processor time.
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
    }
};

const char* const kGameFiles[] = {"levels/Game.xml", "levels/GameExp.xml"};

// The board's host with a player who has reached every level.
class LoaderHost : public KovaBench::BenchBoardHost {
public:
    TozzleProfile* GetBoardProfile() override { return &mProfile; }
    // The benchmark loads through the game files' parsers, never through the host.
    bool LoadLevelForBoard(Board&, int) override { return false; }
    TozzleProfile mProfile;
};

// The game's data folder, catalogue and the two game files, read once.
struct LoaderWorld {
    LoaderWorld()
    {
        if (chdir(PELMORRA_DATA_DIR) != 0 || !GameStrings::TryLoad("properties/strings.xml"))
            std::abort();
        InitItemDatabase();
        gItemCombiner.CreatePrototypes();
        gItemChoiceMgr.SetDefinedSampleMaker(DefinitionFileSamples("levels/ComplexItems.xml"));
        gItemChoiceMgr.BuildItemChoices(nullptr);
        gDialogSkin = new DialogSkinDef();
        // A player at the end of the base game, with a choice on every level.
        gItemChoiceMgr.AutoPickChoices(mHost.mProfile, 119);
        mHost.mProfile.mReplaying = false;
        mHost.mProfile.CurrentGame().mCurLevel = 119;
        mBoard = std::make_unique<Board>(nullptr, &mHost);
        for (const char* file : kGameFiles) {
            auto parser = std::make_unique<LevelParser>();
            parser->mChoiceLookup = [](const std::string& name) { return gItemChoiceMgr.FindChoiceIndex(name); };
            if (parser->LoadGameFile(file))
                mParsers.push_back(std::move(parser));
        }
    }
    ~LoaderWorld()
    {
        mBoard->mTargets.clear();
        mBoard.reset();
        gDialogSkin = nullptr;
    }
    // Calls f on every level that loads; the levels that do not are counted.
    void ForEachLevel(benchmark::State& state, const std::function<void(LevelParser&, int)>& f)
    {
        int failed = 0;
        for (auto& parser : mParsers)
            for (int i = 0; i < parser->GetLevelCount(); ++i) {
                if (!parser->LoadLevelForBoard(*mBoard, i)) {
                    ++failed;
                    continue;
                }
                f(*parser, i);
            }
        state.counters["failed"] = failed;
    }

    LoaderHost mHost;
    std::unique_ptr<Board> mBoard;
    std::vector<std::unique_ptr<LevelParser>> mParsers;
};

double Milliseconds(Clock::time_point from)
{
    return Clock::now() - from;
}

// p50, p95 and the maximum of the samples as counters named after the phase.
void Report(benchmark::State& state, const std::string& name, std::vector<double> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    auto at = [&samples](double q) {
        return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))];
    };
    state.counters[name + "_p50_ms"] = at(0.50);
    state.counters[name + "_p95_ms"] = at(0.95);
    state.counters[name + "_max_ms"] = samples.back();
}

void BM_LoadEveryLevel(benchmark::State& state)
{
    LoaderWorld world;
    std::vector<double> whole, batches;
    for (auto _ : state) {
        whole.clear();
        batches.clear();
        world.ForEachLevel(state, [&](LevelParser& parser, int i) {
            Clock::time_point start = Clock::now();
            if (!parser.LoadLevelForBoard(*world.mBoard, i))
                state.SkipWithError(parser.GetErrorText().ToNarrow().c_str());
            whole.push_back(Milliseconds(start));
            const int mode = parser.GetLevel(i)->mMode;
            if (mode != LEVEL_MODE_CHALLENGE && mode != LEVEL_MODE_RELAX)
                return;
            start = Clock::now();
            (void)parser.QueueMoreCustomers(*world.mBoard);
            batches.push_back(Milliseconds(start));
        });
    }
    state.counters["levels"] = double(whole.size());
    Report(state, "load", whole);
    Report(state, "mode_batch", batches);
}
BENCHMARK(BM_LoadEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The phases of a load on the state a load of the same level leaves: the
// owned menu, its defines and the kitchen's active ids are those of the level.
void BM_LoadPhases(benchmark::State& state)
{
    LoaderWorld world;
    std::map<std::string, std::vector<double>> phases;
    for (auto _ : state) {
        phases.clear();
        world.ForEachLevel(state, [&](LevelParser& parser, int i) {
            const LevelSettings level = *parser.GetLevel(i);
            Clock::time_point start = Clock::now();
            if (!parser.LoadFile("levels/" + level.mCustomerFile, false))
                state.SkipWithError(parser.GetErrorText().ToNarrow().c_str());
            phases["parse"].push_back(Milliseconds(start));
            parser.mCurCustomer = parser.mCustomers[level.mCustomerId];
            start = Clock::now();
            LayoutParser layout(world.mBoard.get());
            layout.mActiveLayout = level.mActiveLayout;
            if (!layout.LoadFile("levels/" + level.mLayoutFile, false))
                state.SkipWithError(layout.GetErrorText().ToNarrow().c_str());
            phases["kitchen"].push_back(Milliseconds(start));
            start = Clock::now();
            if (parser.mCurCustomer)
                parser.PruneCustomerTree(*parser.mCurCustomer);
            phases["prune"].push_back(Milliseconds(start));
            start = Clock::now();
            CustomerList batch;
            if (!parser.DoEvalCurCustomer(batch))
                state.SkipWithError(parser.GetErrorText().ToNarrow().c_str());
            phases["generate"].push_back(Milliseconds(start));
        });
    }
    for (const auto& [name, samples] : phases)
        Report(state, name, samples);
}
BENCHMARK(BM_LoadPhases)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

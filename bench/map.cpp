// The level map on the data set the build makes, headless with software
// drawing: one update and draw of a frame with every stage open, so every
// building, sign and animation and the ten rotated clouds are drawn (aim: at
// most 5 ms in software, every frame), and the rebuild of the cached
// background with all 120 markers (once per selection change by the
// developer keys and once per map).
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/screens/MapScreen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace Kova;

const std::string kData = PELMORRA_BENCH_DATA_DIR;

class MapApp : public MyApp {
public:
    MapApp()
    {
        mCommandLineParsed = true;
        mDefaultIs3D = false;
    }
    void EndProgram(int status) override
    {
        std::fprintf(stderr, "the game ended with status %d\n", status);
        std::exit(1);
    }
};

// The game started to its main menu once, with a player who reached the last level.
MapApp& StartedApp()
{
    static MapApp* app = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("KOVA_DATA_DIR", (std::filesystem::temp_directory_path() / "pelmorra_bench_map").c_str(), 1);
        if (chdir(kData.c_str()) != 0)
            std::exit(1);
        auto* started = new MapApp();
        started->Init();
        while (!started->mHandedOver)
            if (!started->UpdateOnce())
                std::exit(1);
        auto* profile = static_cast<TozzleProfile*>(started->mProfileMgr->AddProfile(DualString("Bench"), false));
        if (!profile)
            std::exit(1);
        started->mProfileMgr->SetCurrentProfile(profile);
        profile->mGames[0].mMaxLevel = 119;
        profile->mGames[0].mCurLevel = 119;
        started->mHasFocus = true;
        return started;
    }();
    return *app;
}

void BM_MapFrameSoftware(benchmark::State& state)
{
    MapApp& app = StartedApp();
    MapScreen map(&app);
    map.Resize(0, 0, 800, 600);
    if (map.mOpenStages != 8)
        state.SkipWithError("not every stage is open");
    MemoryImage canvas;
    canvas.Create(800, 600);
    Graphics g(&canvas);
    for (auto _ : state) {
        map.Update();
        map.Draw(&g);
        map.DrawDeferred(&g, 0);
    }
}
BENCHMARK(BM_MapFrameSoftware)->Unit(benchmark::kMicrosecond);

void BM_MapRebuildCache(benchmark::State& state)
{
    MapApp& app = StartedApp();
    MapScreen map(&app);
    for (auto _ : state)
        map.RebuildCache();
}
BENCHMARK(BM_MapRebuildCache)->Unit(benchmark::kMicrosecond);

} // namespace

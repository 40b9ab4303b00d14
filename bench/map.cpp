// The level map on the data set the build makes: one update and draw of a
// frame with every stage open, so every building, sign and animation and the
// ten rotated clouds are drawn, headless in software (aim: at most 5 ms) and
// through the OpenGL device (aim: at most 2 ms; run under xvfb-run -a -s
// "-screen 0 1920x1080x24 +extension GLX"), and the rebuild of the cached
// background with all 120 markers (once per selection change by the
// developer keys and once per map).
#include "BenchGLWindow.h"
#include "BenchGame.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/render/X3DImage.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/screens/MapScreen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace Kova;

const std::string kData = PELMORRA_BENCH_DATA_DIR;

// The game started to its main menu once, with a player who reached the last level.
MyApp& StartedApp()
{
    static MyApp* app = [] {
        MyApp* started = KovaBench::StartHeadlessGame(kData, "map");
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
    MyApp& app = StartedApp();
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

void BM_MapFrameOpenGL(benchmark::State& state)
{
    MyApp& app = StartedApp();
    KovaBench::GLWindow window;
    if (!window.mError.empty()) {
        state.SkipWithError(window.mError.c_str());
        return;
    }
    MapScreen map(&app);
    map.Resize(0, 0, 800, 600);
    for (auto _ : state) {
        map.Update();
        X3DImage screen(window.mDevice.get(), 800, 600);
        Graphics g(&screen);
        map.Draw(&g);
        map.DrawDeferred(&g, 0);
        window.mDevice->EndScene();
    }
    state.counters["gl_draw_calls"] = window.mDevice->mDrawCalls;
    if (!KovaBench::GLWindow::FrameHasPixels())
        state.SkipWithError("the frame came back black");
}
// CPU of our thread alone, then of the whole process with Mesa's drawing threads.
BENCHMARK(BM_MapFrameOpenGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapFrameOpenGL)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_MapRebuildCache(benchmark::State& state)
{
    MyApp& app = StartedApp();
    MapScreen map(&app);
    for (auto _ : state)
        map.RebuildCache();
}
BENCHMARK(BM_MapRebuildCache)->Unit(benchmark::kMicrosecond);

} // namespace

// The credits roll, on the data set the build makes, headless with software
// drawing: laying it out from the string table (aim at most 10 ms; when it
// opens and on a layout refresh) and one update and draw of the whole screen
// in the middle of the cast (aim at most 2 ms; every frame, walking every
// entry).
#include "BenchGame.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "game/screens/CreditsScreen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Kova;

MyApp& StartedApp()
{
    static MyApp* app = [] {
        MyApp* started = KovaBench::StartHeadlessGame(PELMORRA_BENCH_DATA_DIR, "credits");
        started->mHasFocus = true; // the roll moves only while the window has the focus
        return started;
    }();
    return *app;
}

void BM_BuildCredits(benchmark::State& state)
{
    CreditsScreen credits(&StartedApp(), false);
    for (auto _ : state) {
        credits.BuildCredits(true, true);
        benchmark::DoNotOptimize(credits.mTotalHeight);
    }
    state.counters["entries"] = double(credits.mEntries.size());
}
BENCHMARK(BM_BuildCredits)->Unit(benchmark::kMillisecond);

void BM_CreditsUpdateAndDraw(benchmark::State& state)
{
    MyApp& app = StartedApp();
    CreditsScreen credits(&app, false);
    credits.Resize(0, 0, app.mWidth, app.mHeight);
    credits.mScroll = float(credits.mJumpMark / 2);
    MemoryImage canvas;
    canvas.Create(app.mWidth, app.mHeight);
    Graphics g(&canvas);
    for (auto _ : state) {
        credits.Update();
        credits.Draw(&g);
        if (credits.mScroll > float(credits.mJumpMark))
            credits.mScroll = float(credits.mJumpMark / 2);
    }
}
BENCHMARK(BM_CreditsUpdateAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace

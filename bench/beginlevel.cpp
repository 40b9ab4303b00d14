// The begin-level screen, on the data set the build makes, headless with
// software drawing: one update and draw of the whole screen with the choice
// page up and three sample dishes (aim at most 2 ms; every frame), and
// setting a customer introduction's type, which lays it out in up to four
// widths (aim at most 1 ms; a click on a character).
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "bench/BenchGame.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/screens/BeginLevelScreen.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace Kova;

const std::string kData = PELMORRA_BENCH_DATA_DIR;

// The game started to its main menu once, with a new player on level 7.
KovaBench::HeadlessGame& StartedApp()
{
    static KovaBench::HeadlessGame* app = [] {
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / "pelmorra_bench_beginlevel");
        KovaBench::HeadlessGame* started = KovaBench::StartHeadlessGame(kData, "beginlevel");
        auto* profile = static_cast<TozzleProfile*>(started->mProfileMgr->AddProfile(DualString("Bench"), false));
        if (!profile)
            std::exit(1);
        started->mProfileMgr->SetCurrentProfile(profile);
        profile->mGames[0].mMaxLevel = 7;
        profile->mGames[0].mCurLevel = 7;
        profile->mPlayLevel = 7;
        return started;
    }();
    return *app;
}

void BM_BeginLevelFrame(benchmark::State& state)
{
    KovaBench::HeadlessGame& app = StartedApp();
    auto* screen = new BeginLevelScreen(&app);
    screen->Resize(0, 0, app.mWidth, app.mHeight);
    app.mWidgetManager->AddChild(screen);
    auto* choice = dynamic_cast<ItemChooseDialog*>(app.GetDialog(ItemChooseDialog::kId));
    if (!choice || choice->mRows.size() < 3)
        state.SkipWithError("no offer of three on the newest level");
    MemoryImage canvas;
    canvas.Create(app.mWidth, app.mHeight);
    Graphics g(&canvas);
    for (auto _ : state) {
        screen->Update();
        if (choice)
            choice->Update();
        app.mWidgetManager->DrawAllTo(&g);
    }
    app.mWidgetManager->RemoveChild(screen);
    delete screen;
}
BENCHMARK(BM_BeginLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_IntroSetCustomerType(benchmark::State& state)
{
    StartedApp();
    CustomerIntroDialog intro(0);
    int type = 0;
    for (auto _ : state) {
        intro.SetCustomerType(type);
        type = (type + 1) % 21;
        benchmark::DoNotOptimize(intro.mHeight);
    }
}
BENCHMARK(BM_IntroSetCustomerType)->Unit(benchmark::kMicrosecond);

} // namespace

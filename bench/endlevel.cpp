// The end-level screen on the data set the build makes, headless with
// software drawing: one update and draw during the badge step (the badge,
// its 31 sparkles in flight, six mood rows of 20 customers); aim at most 2 ms.
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "bench/BenchGame.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/levels/LevelSettings.h"
#include "game/screens/EndLevelScreen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace Kova;

const std::string kData = PELMORRA_BENCH_DATA_DIR;

// The game started to its main menu once, with a player on level 5 whose
// progress is never saved.
KovaBench::HeadlessGame& StartedApp()
{
    static KovaBench::HeadlessGame* app = [] {
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / "pelmorra_bench_endlevel");
        KovaBench::HeadlessGame* started = KovaBench::StartHeadlessGame(kData, "endlevel");
        auto* profile = static_cast<TozzleProfile*>(started->mProfileMgr->AddProfile(DualString("Bench"), false));
        if (!profile)
            std::exit(1);
        started->mProfileMgr->SetCurrentProfile(profile);
        profile->mPlayLevel = 4;
        profile->mNoSave = true;
        return started;
    }();
    return *app;
}

Board* PerfectBoard(KovaBench::HeadlessGame& app)
{
    auto* board = new Board(&app, &app);
    board->mSettings->mStage = 2;
    board->mSettings->mMode = LEVEL_MODE_ADVENTURE;
    for (int mood = 0; mood <= 5; ++mood)
        for (int i = 0; i < 20; ++i) {
            auto* customer = new Customer;
            customer->mMood = mood;
            customer->mType = i;
            board->mDeparted.emplace_back(customer);
        }
    board->mCustomerCount = 120;
    board->mSales = 900;
    board->mTips = 120;
    board->mPassed = true;
    return board;
}

/// Starts the badge step again and runs it to the age where the sparkles fly.
void RestartBadge(EndLevelScreen& screen)
{
    screen.mParticles->Clear();
    screen.SetStep(EndLevelScreen::kStepStars, 12);
    screen.mSubStep = 7;
    screen.FinishStars();
    for (int i = 0; i < 30; ++i)
        screen.Step();
}

void BM_BadgeStepFrame(benchmark::State& state)
{
    KovaBench::HeadlessGame& app = StartedApp();
    app.mHasFocus = true;
    auto* screen = new EndLevelScreen(&app, PerfectBoard(app));
    screen->mExpert = true; // a badge over six full rows
    screen->mBonus = 100;
    screen->mRating = 4;
    RestartBadge(*screen);
    MemoryImage canvas;
    canvas.Create(800, 600);
    Graphics g(&canvas);
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 20 == 0) {
            state.PauseTiming();
            RestartBadge(*screen); // keep the badge and its sparkles in flight
            state.ResumeTiming();
        }
        screen->Step();
        screen->Draw(&g);
    }
    delete screen;
}
BENCHMARK(BM_BadgeStepFrame)->Unit(benchmark::kMicrosecond);

} // namespace

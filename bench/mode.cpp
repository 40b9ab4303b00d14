// The Challenge and Relax screen on the data set the build makes, with every
// mode level open, medals and a Relax badge: one update and draw of a frame
// of each tab (argument 1 Challenge, 0 Relax), headless in software and
// through the OpenGL device (aim: at most 2 ms; run under xvfb-run -a -s
// "-screen 0 1920x1080x24 +extension GLX"). The screen is drawn whole each
// time, as when a title light changes; at rest it is not drawn at all. And
// the screen at rest in the game's own main loop, with its real frame pacing,
// for ten seconds: the share of one core the whole process uses (aim: at most
// 2 %; headless, so the frames it presents cost no window system time).
#include "BenchGLWindow.h"
#include "BenchGame.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/render/X3DImage.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/screens/ModeScreen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sys/resource.h>

namespace {

using namespace Kova;

const std::string kData = PELMORRA_BENCH_DATA_DIR;

// The game started to its main menu once, with a player who finished the
// adventure, won medals and earned a Relax badge.
MyApp& StartedApp()
{
    static MyApp* app = [] {
        MyApp* started = KovaBench::StartHeadlessGame(kData, "mode");
        auto* profile = static_cast<TozzleProfile*>(started->mProfileMgr->AddProfile(DualString("Bench"), false));
        if (!profile)
            std::exit(1);
        started->mProfileMgr->SetCurrentProfile(profile);
        profile->mGames[0].mMaxLevel = 120;
        profile->mGames[0].mCurLevel = 120;
        profile->mChallengeBest = {100000, 5000, 400, 0, 90000, 0, 0, 0};
        profile->mRelaxMoney[0] = 12000;
        profile->mRelaxServed[0] = 1234;
        started->mHasFocus = true;
        return started;
    }();
    return *app;
}

// One frame: the lights' timers, then the whole screen drawn.
template <class Target> void RunFrames(benchmark::State& state, Target& target)
{
    ModeScreen screen(&StartedApp(), state.range(0) != 0);
    screen.Resize(0, 0, 800, 600);
    if (screen.mMaxOpenLevel != ModeScreen::kLevelCount - 1)
        state.SkipWithError("not every mode level is open");
    for (auto _ : state) {
        screen.Update();
        target.Draw(screen);
    }
}

struct SoftwareTarget {
    SoftwareTarget() { mCanvas.Create(800, 600); }
    void Draw(ModeScreen& screen)
    {
        Graphics g(&mCanvas);
        screen.Draw(&g);
    }
    MemoryImage mCanvas;
};

struct OpenGLTarget {
    void Draw(ModeScreen& screen)
    {
        X3DImage image(mWindow.mDevice.get(), 800, 600);
        Graphics g(&image);
        screen.Draw(&g);
        mWindow.mDevice->EndScene();
    }
    KovaBench::GLWindow mWindow;
};

void BM_ModeFrameSoftware(benchmark::State& state)
{
    SoftwareTarget target;
    RunFrames(state, target);
}
BENCHMARK(BM_ModeFrameSoftware)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// User and system CPU time of the whole process, in seconds.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_ModeIdleInMainLoop(benchmark::State& state)
{
    MyApp& app = StartedApp();
    // The game presents through its own headless window, which the OpenGL window replaces.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "dummy") {
        state.SkipWithError("the game's window is gone: run before the OpenGL benchmarks");
        return;
    }
    app.GoToModeScreen(state.range(0) != 0);
    using Clock = std::chrono::steady_clock;
    // The transition in, then the screen at rest.
    for (const Clock::time_point settle = Clock::now() + std::chrono::seconds(2); Clock::now() < settle;)
        (void)app.RunFrame();
    if (!dynamic_cast<ModeScreen*>(app.mModeScreen))
        state.SkipWithError("the mode screen did not open");
    for (auto _ : state) {
        const double cpu = ProcessCpuSeconds();
        const Clock::time_point start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(10))
            (void)app.RunFrame();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["core_percent"] = 100.0 * (ProcessCpuSeconds() - cpu) / wall;
    }
}
BENCHMARK(BM_ModeIdleInMainLoop)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ModeFrameOpenGL(benchmark::State& state)
{
    StartedApp();
    OpenGLTarget target;
    if (!target.mWindow.mError.empty()) {
        state.SkipWithError(target.mWindow.mError.c_str());
        return;
    }
    RunFrames(state, target);
    state.counters["gl_draw_calls"] = target.mWindow.mDevice->mDrawCalls;
    if (!KovaBench::GLWindow::FrameHasPixels())
        state.SkipWithError("the frame came back black");
}
// CPU of our thread alone, then of the whole process with Mesa's drawing threads.
BENCHMARK(BM_ModeFrameOpenGL)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModeFrameOpenGL)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace

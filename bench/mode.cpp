// The Challenge and Relax screen on the data set the build makes, with every
// mode level open, medals and a Relax badge: one update and draw of a frame
// of each tab (argument 1 Challenge, 0 Relax), headless in software and
// through the OpenGL device (aim: at most 2 ms; run under xvfb-run -a -s
// "-screen 0 1920x1080x24 +extension GLX"). The screen is drawn whole each
// time, as when a title light changes; at rest it is not drawn at all. And
// the screen at rest in the game's own main loop, with its real frame pacing,
// for ten seconds: the share of one core the whole process uses (aim: at most
// 2 %; headless, so the frames it presents cost no window system time; run in
// a fresh process of this program, so it is measured alike in any order; the
// real game's idle share on every screen: bench/idle.sh).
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
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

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

/// Set in the process that runs the idle loop itself; the file it writes the share to.
constexpr const char* kIdleOutput = "KOVA_MODE_IDLE_OUTPUT";

// The screen at rest in the game's main loop for ten seconds; the share of a
// core the process used is written to the file named by kIdleOutput.
void RunIdleHere(benchmark::State& state, const char* output)
{
    MyApp& app = StartedApp();
    app.GoToModeScreen(state.range(0) != 0);
    using Clock = std::chrono::steady_clock;
    // The transition in, then the screen at rest.
    for (const Clock::time_point settle = Clock::now() + std::chrono::seconds(2); Clock::now() < settle;)
        (void)app.RunFrame();
    if (!dynamic_cast<ModeScreen*>(app.mModeScreen)) {
        state.SkipWithError("the mode screen did not open");
        return;
    }
    for (auto _ : state) {
        const double cpu = ProcessCpuSeconds();
        const Clock::time_point start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(10))
            (void)app.RunFrame();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (FILE* file = std::fopen(output, "w")) {
            std::fprintf(file, "%f\n", 100.0 * (ProcessCpuSeconds() - cpu) / wall);
            std::fclose(file);
        }
    }
}

// The share from a fresh run of this program that runs only this tab's idle
// loop; negative when it gave none.
double IdleShareInChild(int64_t tab)
{
    char path[] = "/tmp/mode_bench_idle_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return -1.0;
    close(fd);
    setenv(kIdleOutput, path, 1);
    const std::string command = "exec /proc/" + std::to_string(getpid()) +
                                "/exe --benchmark_filter='^BM_ModeIdleInMainLoop/" + std::to_string(tab) +
                                "/' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    unsetenv(kIdleOutput);
    double share = -1.0;
    if (FILE* file = status == 0 ? std::fopen(path, "r") : nullptr) {
        if (std::fscanf(file, "%lf", &share) != 1)
            share = -1.0;
        std::fclose(file);
    }
    std::remove(path);
    return share;
}

// The idle loop runs in a process of its own: the game's headless window
// needs SDL's dummy video, which any OpenGL benchmark run before it in a
// process replaces for good, and the share counts that process alone.
void BM_ModeIdleInMainLoop(benchmark::State& state)
{
    if (const char* output = std::getenv(kIdleOutput)) {
        RunIdleHere(state, output);
        return;
    }
    for (auto _ : state) {
        const double share = IdleShareInChild(state.range(0));
        if (share < 0.0) {
            state.SkipWithError("the idle run in a process of its own gave no figure");
            break;
        }
        state.counters["core_percent"] = share;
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

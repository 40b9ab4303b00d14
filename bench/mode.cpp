// The Challenge and Relax screen on the data set the build makes, with every
// mode level open, medals and a Relax badge: one update and draw of a frame
// of each tab (argument 1 Challenge, 0 Relax), headless in software and
// through the OpenGL device (aim: at most 2 ms; run under xvfb-run -a -s
// "-screen 0 1920x1080x24 +extension GLX"). The screen is drawn whole each
// time, as when a title light changes; at rest it is not drawn at all.
#include "BenchGLWindow.h"
#include "BenchGame.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/render/X3DImage.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/screens/ModeScreen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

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
